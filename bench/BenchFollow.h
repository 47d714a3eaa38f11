#pragma once

// The figures of the window following the user: a step of the tree's selection with the
// structure pane following, a channel chosen in the structure pane, Shift+click over the
// whole list, and Copy Line with five columns shown.

#include "BenchExchange.h"

void BenchFollow(TExchangeBenchHost& host, int n, const QString& listPath);
