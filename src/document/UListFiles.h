#pragma once

#include "platform/UAtomicFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A list file and its deleted-channels file, written as one. Both images are written whole
// beside their targets before either replaces its old file, so a failure to write leaves both
// old files as they were. The renames that follow keep every channel in at least one of the
// two files at every moment: when a channel moved from the old deleted file into the list and
// another from the list into the deleted file, the deleted file first becomes both old and new
// deleted channels, then the list is replaced, then the deleted file takes its final bytes.
class TListFilesWrite {
public:
    // deletedImage empty: the list has no deleted channels, and its deleted file goes.
    TListFilesWrite(const QString& listPath, const QString& deletedPath,
                    const QByteArray& listImage, const QByteArray& deletedImage);

    // Raises the error of the step that failed. ListReplaced() then tells whether the list
    // file already holds the new list (only the deleted file failed).
    void Commit();
    bool ListReplaced() const { return FListReplaced; }

private:
    QString FDeletedPath;
    TStagedFile FList;
    std::optional<TStagedFile> FInterimDeleted;
    std::optional<TStagedFile> FDeleted;
    bool FRemoveDeleted = false;
    bool FDeletedFirst = false;
    bool FListReplaced = false;
};

// The old deleted file's channels (main channel and audio tracks, as groups of records) that
// the new image lacks, appended to it; empty when it lacks none or the old file cannot be read.
QByteArray DeletedUnion(const QByteArray& oldImage, const QByteArray& newImage);
