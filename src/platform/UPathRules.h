#pragma once

// How the system compares and splits file names: without regard to case and with '\' and
// ':' as separators on Windows, byte for byte with '/' elsewhere.

#include <QChar>
#include <QString>

bool SameFilePath(const QString& a, const QString& b);
bool IsPathSeparator(QChar c);
