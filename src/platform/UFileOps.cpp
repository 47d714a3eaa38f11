/*
 * Removes single files and reads whole files. A removal returns the system's error code. A failed
 * open or read raises a file error that names the file.
 */
#include "platform/UFileOps.h"

#include "platform/UAtomicFile.h"
#include "platform/UOrvaneError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Converts through UTF-16, so the filesystem call gets the name without a narrow local encoding in
// between.
std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

int RemoveFile(const QString& path) {
    // Files only, as the system's own call for removing a file: a folder of that name stays.
    if (QFileInfo(path).isDir()) {
#ifdef Q_OS_WIN
        return 5; // ERROR_ACCESS_DENIED, what DeleteFile says of a folder
#else
        return EISDIR;
#endif
    }
    // The step is reported before the disk is touched; "removed" follows only on success.
    ReportFileStep("remove", path);
    std::error_code error;
    // remove gives false with no error when nothing was there; that case becomes ENOENT, so a
    // missing file never counts as removed.
    if (!std::filesystem::remove(PathOf(path), error))
        return error ? error.value() : ENOENT;
    ReportFileStep("removed", path);
    return 0;
}

QByteArray ReadFileWhole(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw EFOpenError(QCoreApplication::translate("TFileOps", "Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(path), in.errorString()));
    QByteArray bytes = in.readAll();
    // readAll returns whatever it got even when reading fails, so the device's error state decides
    // whether the bytes are whole.
    if (in.error() != QFileDevice::NoError)
        throw EReadError(QCoreApplication::translate("TFileOps", "Cannot read file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path), in.errorString()));
    return bytes;
}
