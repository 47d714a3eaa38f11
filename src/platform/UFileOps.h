#pragma once

// Removing and reading whole files, with the system's own error code for the
// messages that must show it. Each step that changes the disk is reported to the file step
// hook of UAtomicFile.h.

#include <QByteArray>
#include <QString>

// 0 when the file was removed, else the system's error code (also when it did not exist, or
// is a folder, which is never removed).
int RemoveFile(const QString& path);
// The file's bytes; raises EFOpenError or EReadError naming the file.
QByteArray ReadFileWhole(const QString& path);
