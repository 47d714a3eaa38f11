/*
 * Writes a channel list and its deleted-channels file together. DeletedUnion adds to a new deleted
 * image the old file's groups (a main channel with its audio tracks) that the new image lacks. The
 * constructor stages the list, the final deleted image and, when needed, that merged interim
 * image. Commit then replaces the files in an order chosen by the constructor's flags, and removes
 * an old deleted file when there is no deleted image.
 */
#include "document/UListFiles.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "platform/UFileOps.h"
#include "platform/UOrvaneError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <system_error>
#include <unordered_set>
#include <vector>

namespace {

// The records of each main channel with its audio tracks, as read.
std::vector<QByteArray> GroupsOfImage(const QByteArray& image) {
    TChannels channels;
    channels.AddFromBytesAsDeleted(image, QString());
    std::vector<QByteArray> groups;
    for (int i = 0; i < channels.Count(); ++i) {
        const TChannel* c = channels.Channel(i);
        const QByteArray bytes(reinterpret_cast<const char*>(&c->Rec), ChannelRecSize);
        // An audio track read before any main channel starts a group of its own.
        if (c->IsMainChannel() || groups.empty())
            groups.push_back(bytes);
        else
            groups.back().append(bytes);
    }
    return groups;
}

} // namespace

QByteArray DeletedUnion(const QByteArray& oldImage, const QByteArray& newImage) {
    std::vector<QByteArray> oldGroups;
    std::vector<QByteArray> newGroups;
    try {
        oldGroups = GroupsOfImage(oldImage);
        newGroups = GroupsOfImage(newImage);
    } catch (const EOrvaneError&) {
        // Nothing could have been restored from a file that cannot be read.
        return {};
    }
    // Whole groups are compared: a main channel whose audio tracks changed counts as missing from
    // the new image.
    std::unordered_set<QByteArray> present(newGroups.begin(), newGroups.end());
    QByteArray merged;
    for (const QByteArray& group : oldGroups)
        if (!present.contains(group))
            merged.append(group);
    if (merged.isEmpty())
        return {};
    // New groups first, then the missing old ones: old A, B and new B, C give B, C, A.
    return newImage + merged;
}

TListFilesWrite::TListFilesWrite(const QString& listPath, const QString& deletedPath,
                                 const QByteArray& listImage, const QByteArray& deletedImage)
    : FDeletedPath(deletedPath), FList(listPath, listImage) {
    // Checked before any file is staged for this path.
    const bool oldExists = QFileInfo(deletedPath).isFile();
    if (!deletedImage.isEmpty()) {
        FDeleted.emplace(deletedPath, deletedImage);
        QByteArray interim;
        if (oldExists) {
            // A companion that cannot be read now holds nothing the new one could miss.
            QByteArray oldImage;
            try {
                // A read failure leaves oldImage empty, so no old group can be added.
                oldImage = ReadFileWhole(deletedPath);
            } catch (const EFileError&) {
            }
            interim = DeletedUnion(oldImage, deletedImage);
        }
        // With no interim image, the final deleted file is committed before the list.
        if (!interim.isEmpty())
            FInterimDeleted.emplace(deletedPath, interim);
        else
            FDeletedFirst = true;
    } else {
        // An old deleted file is removed only if it is there.
        FRemoveDeleted = oldExists;
    }
}

void TListFilesWrite::Commit() {
    if (FInterimDeleted)
        FInterimDeleted->Commit();
    if (FDeletedFirst && FDeleted)
        FDeleted->Commit();
    FList.Commit();
    // Set only once the list commit has returned, so a later throw leaves ListReplaced() true.
    FListReplaced = true;
    if (FDeleted)
        FDeleted->Commit();
    if (FRemoveDeleted) {
        const int code = RemoveFile(FDeletedPath);
        // A failed removal is an error only while the file still exists; the code is shown as the
        // system's message.
        if (code != 0 && QFileInfo::exists(FDeletedPath))
            throw EFCreateError(
                QCoreApplication::translate("TListFiles", "Cannot remove file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(FDeletedPath))
                    .arg(QString::fromStdString(std::system_category().message(code))));
    }
}
