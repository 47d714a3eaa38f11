#pragma once

#include <QString>

#include <vector>

class QAbstractItemModel;
class QModelIndex;

// A node's line as the tree shows it: the texts of the columns, in the order given (the
// view's), separated by tabs; an empty column list means the node text alone.
QString ChannelLine(const QAbstractItemModel& tree, const QModelIndex& node,
                    const std::vector<int>& columns);
