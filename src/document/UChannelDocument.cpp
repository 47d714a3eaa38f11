#include "document/UChannelDocument.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "document/UChangeSummary.h"
#include "document/UChannelTreeModel.h"
#include "document/UCsvExport.h"
#include "document/UListFiles.h"
#include "document/UViewerBackups.h"
#include "platform/UAtomicFile.h"
#include "platform/UFileOps.h"
#include "platform/UOrvaneError.h"
#include "platform/UPathRules.h"
#include "settings/USettings.h"
#include "ui/UUserPrompt.h"
#include "viewer/UTuning.h"
#include "viewer/UViewerEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>

#include <algorithm>
#include <exception>
#include <future>

using namespace Qt::StringLiterals;

namespace {

QString DialogFilter() {
    return TChannelDocument::tr("DVBViewer channel list (*.dat)");
}

// A name typed without an extension gets the list extension, as the save dialogs promise.
QString WithDefaultExtension(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".dat");
}

QString ClassNameOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const EOrvaneError*>(&e))
        return error->ClassName();
    return QStringLiteral("Exception");
}

QString MessageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const EOrvaneError*>(&e))
        return error->Message();
    return QString::fromLocal8Bit(e.what());
}

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}
// A companion is read only when it is a file; a folder of that name is not one.
bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

void AppendRecord(QByteArray& image, const TChannel& channel) {
    image.append(reinterpret_cast<const char*>(&channel.Rec), ChannelRecSize);
}

// Tells the file this program last read or wrote from one that another program wrote since.
// Nothing hostile is guarded against, so two seeded hashes and the size do, at a fraction of
// a cryptographic digest's time (which cost an open or a save of 100,000 channels 30 ms).
// The bytes are taken a unit at a time, the header and then each record, so that the list
// in memory and its file image give the same value.
class TFingerprint {
public:
    void Add(QByteArrayView unit) {
        FLow = qHash(unit, FLow);
        FHigh = qHash(unit, FHigh);
        FSize += unit.size();
    }
    QByteArray Result() const {
        QByteArray result;
        for (quint64 part : {quint64(FLow), quint64(FHigh), quint64(FSize)})
            result.append(reinterpret_cast<const char*>(&part), sizeof(part));
        return result;
    }

private:
    size_t FLow = 0x6c62272e07bb0142u;
    size_t FHigh = 0x9e3779b97f4a7c15u;
    qint64 FSize = 0;
};

QByteArray Digest(const QByteArray& bytes) {
    TFingerprint fingerprint;
    const qsizetype header = std::min<qsizetype>(HeaderSize, bytes.size());
    fingerprint.Add(QByteArrayView(bytes).first(header));
    for (qsizetype at = header; at < bytes.size(); at += ChannelRecSize)
        fingerprint.Add(QByteArrayView(bytes).sliced(
            at, std::min<qsizetype>(ChannelRecSize, bytes.size() - at)));
    return fingerprint.Result();
}

// The fingerprint of the file the list was read from: its header and records as read.
QByteArray DigestOfList(const TChannels& channels) {
    TFingerprint fingerprint;
    fingerprint.Add(QByteArrayView(reinterpret_cast<const char*>(&channels.Header()), HeaderSize));
    for (const auto& channel : channels.Channels())
        fingerprint.Add(
            QByteArrayView(reinterpret_cast<const char*>(&channel->Rec), ChannelRecSize));
    return fingerprint.Result();
}

QByteArray HeaderImage(const TChannels& channels, qsizetype records) {
    QByteArray image;
    image.reserve(HeaderSize + records * ChannelRecSize);
    image.append(reinterpret_cast<const char*>(&channels.Header()), HeaderSize);
    return image;
}

// The enabling timer pauses while a file is read in, and runs again however the read ends.
class TLoadingGuard {
public:
    explicit TLoadingGuard(TChannelDocument& document) : FDocument(document) {
        Q_EMIT FDocument.LoadingStarted();
    }
    ~TLoadingGuard() { Q_EMIT FDocument.LoadingFinished(); }
    TLoadingGuard(const TLoadingGuard&) = delete;
    TLoadingGuard& operator=(const TLoadingGuard&) = delete;

private:
    TChannelDocument& FDocument;
};

} // namespace

TChannelDocument::TChannelDocument(TUserPrompt& prompt, QObject* parent)
    : QObject(parent), FPrompt(&prompt), FChannels(std::make_unique<TChannels>()),
      FTree(std::make_unique<TChannelTreeModel>()),
      FTuningManager(std::make_unique<TTuningManager>()) {
}

TChannelDocument::~TChannelDocument() {
    // The tree borrows the channels: it goes first.
    FTree.reset();
}

void TChannelDocument::SetModified(bool modified) {
    if (FModified == modified)
        return;
    FModified = modified;
    Q_EMIT ModifiedChanged(FModified);
}

void TChannelDocument::BeginChange(const QString& caption, TChangeReach reach) {
    if (FChangeDepth++ > 0) {
        // The picture of the outer change holds only the records the outer one may write;
        // an inner change may reach no further.
        Q_ASSERT_X(FChangeReach == TChangeReach::Everything || reach == FChangeReach ||
                       reach == TChangeReach::OrderAndFlags,
                   "TChannelDocument::BeginChange",
                   "a change that may write records inside one that keeps them");
        return;
    }
    FChangeCaption = caption;
    FChangeReach = reach;
    FMovedFirst = nullptr;
    FBeforeChange.Take(*FChannels, *FTree, reach);
}

void TChannelDocument::NoteMoved(const TChannel* first, int count) {
    if (FChangeDepth > 0 && !FMovedFirst) {
        FMovedFirst = first;
        FMovedCount = count;
    }
}

void TChannelDocument::EndChange() {
    if (FChangeDepth == 0 || --FChangeDepth > 0)
        return;
    int movedRow = -1;
    int movedCount = 1;
    // Runs while a command's error unwinds too: nothing may escape from here.
    try {
        std::unique_ptr<TListStep> step = TListStep::Between(FBeforeChange, *FChannels, *FTree);
        if (step->IsEmpty())
            return;
        if (FMovedFirst) {
            // Once per command, and the step above has walked the whole list already.
            for (int row = 0; row < FTree->TopCount() && movedRow < 0; ++row)
                if (FTree->ChannelAt(row) == FMovedFirst)
                    movedRow = row;
            movedCount = std::max(FMovedCount, 1);
        } else if (step->IsReorder())
            movedRow = step->FirstChangedNode();
        SetModified(true);
        if (FHistory)
            FHistory->Record(std::move(step), FChangeCaption);
    } catch (...) {
        // Without this change's step an undo would apply older steps to a list they do
        // not fit.
        ForgetHistory();
        return;
    }
    // A command that failed half-way leaves the view where the user had it.
    if (movedRow >= 0 && std::uncaught_exceptions() == 0)
        Q_EMIT NodesMoved(movedRow, movedCount);
}

void TChannelDocument::ForgetHistory() {
    if (FHistory)
        FHistory->Forget();
    SetModified(true);
}

void TChannelDocument::MoveNode(int from, int before, const QString& caption) {
    const int count = FTree->TopCount();
    if (from < 0 || from >= count || before < 0 || before >= count)
        return;
    const int to = from < before ? before - 1 : before;
    if (to == from)
        return;
    if (FChangeDepth > 0) {
        // Part of a larger change, whose picture covers it.
        NoteMoved(FTree->ChannelAt(from));
        FTree->MoveNodeBefore(from, before);
        return;
    }
    try {
        FTree->MoveNodeBefore(from, before);
    } catch (...) {
        // A move that failed half-way is no step the history could take back.
        ForgetHistory();
        throw;
    }
    try {
        std::unique_ptr<TListStep> step = TListStep::NodeMoved(from, to, count);
        SetModified(true);
        if (FHistory)
            FHistory->Record(std::move(step), caption);
    } catch (...) {
        // As in EndChange: without this step the older ones no longer fit the list.
        ForgetHistory();
        return;
    }
    Q_EMIT NodesMoved(to, 1);
}

void TChannelDocument::ExchangeStep(TListStep& step) {
    step.Exchange(*FChannels, *FTree);
    // A node that went away took the selection with it: select where the change was. One the
    // filter hides is still there and stays selected, as the user chose it.
    if (FSelection && !MainTree().SelectedNode().isValid() && !FTree->IsEmpty())
        SelectNode(std::clamp(step.FirstChangedNode(), 0, FTree->TopCount() - 1));
    Q_EMIT ChannelsChanged();
}

TChannelTree TChannelDocument::MainTree() const {
    TChannelTree tree;
    tree.Model = FTree.get();
    tree.Selection = FSelection;
    return tree;
}

void TChannelDocument::SetTreeSelection(QItemSelectionModel* selection) {
    FSelection = selection;
}

bool TChannelDocument::IsDVBViewerFile(const QString& path) {
    return !path.isEmpty() && SameFilePath(path, DVBViewerFileName());
}

QString TChannelDocument::DVBViewerFileName() {
    return Settings().DVBViewerDataFolder + QStringLiteral("channels.dat");
}

QString TChannelDocument::DeletedFileName(const QString& path) {
    qsizetype dot = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathSeparator(path.at(i)))
            break;
        if (path.at(i) == u'.') {
            dot = i;
            break;
        }
    }
    return (dot < 0 ? path : path.left(dot)) + QStringLiteral(".Odel");
}

void TChannelDocument::SetFileName(const QString& path) {
    FFileName = path;
    Q_EMIT FileNameChanged(FFileName);
}

void TChannelDocument::SetDiskStamp(const QString& path, const QByteArray& digest) {
    FStampPath = path;
    FStampDigest = digest;
}

void TChannelDocument::SelectNode(int row) {
    if (row < 0 || row >= FTree->TopCount())
        return;
    // The view scrolls to its current index, so this also brings the node into view.
    MainTree().Select(FTree->NodeIndex(row));
}

std::vector<TChannel*> TChannelDocument::MainChannelsInTreeOrder() const {
    std::vector<TChannel*> mains;
    mains.reserve(size_t(FTree->TopCount()));
    for (int row = 0; row < FTree->TopCount(); ++row)
        mains.push_back(FTree->ChannelAt(row));
    return mains;
}

// --- Loading and appending -------------------------------------------------------------------

void TChannelDocument::LoadChannelList(const QString& path) {
    TLoadingGuard guard(*this);

    // Both files are read and checked before anything is touched: a refused file leaves the
    // list, the tree, the file name and the unsaved mark as they were.
    TChannels loaded;
    loaded.LoadFromFile(path);
    const QString deletedPath = DeletedFileName(path);
    TChannels deleted;
    if (!ReadCompanion(deletedPath, deleted, false))
        return;

    // The list is refilled, never replaced: every window borrows it. The tree lets go of the
    // old channels before they are freed. The steps of the old list end with it.
    if (FHistory)
        FHistory->Clear();
    FTree->Clear();
    FChannels->ClearChannels();
    FChannels->TakeContentsOf(loaded);
    // A list that reads without error is its file byte for byte: header and whole records.
    // The fingerprint reads only the records and the tree only points at them, so the two are
    // made side by side. The fingerprint's thread allocates nothing: a second thread that
    // frees or allocates while the tree allocates its nodes slows both.
    std::future<QByteArray> digest =
        std::async(std::launch::async, [this] { return DigestOfList(*FChannels); });
    FTree->DisplayTreeView(*FChannels);
    SetDiskStamp(path, digest.get());
    SetFileName(path);
    SelectNode(0);
    if (deleted.Count() > 0)
        FChannels->AddFromBytesAsDeleted(deleted.ToBytes(), deletedPath);

    SetModified(false);
    Q_EMIT ChannelsChanged();
}

bool TChannelDocument::ReadCompanion(const QString& deletedPath, TChannels& deleted,
                                     bool appending) {
    if (!IsFile(deletedPath))
        return true;
    try {
        deleted.AddFromFileAsDeleted(deletedPath);
        return true;
    } catch (const EOrvaneError& e) {
        // Dropped without a word, the deleted channels would be gone for good at the next
        // save, which writes the companion anew: the user decides.
        const QString readable =
            deleted.Count() == 1 ? tr("1 deleted channel could be read from it. ")
            : deleted.Count() > 0
                ? tr("%1 deleted channels could be read from it. ").arg(deleted.Count())
                : QString();
        const QString question = appending
                                     ? tr("Append the list with only the deleted channels that "
                                          "could be read?")
                                     : tr("Open the list with only the deleted channels that could "
                                          "be read? Saving the list later replaces that file.");
        return FPrompt->AskWarningQuestion(
            tr("The deleted channels file %1 cannot be read:\r\n%2\r\n\r\n")
                .arg(QDir::toNativeSeparators(deletedPath), e.Message()) +
            readable + question);
    }
}

void TChannelDocument::AppendFile(const QString& path, bool asChecked) {
    if (path.isEmpty())
        return;
    TLoadingGuard guard(*this);

    // Read whole before the list grows, so that a refused file leaves no channels behind
    // that have no node. The list's own header stays: the read copy only checks the ID.
    TChannels appended;
    appended.LoadFromFile(path);
    const QString deletedPath = DeletedFileName(path);
    TChannels deleted;
    if (!ReadCompanion(deletedPath, deleted, true))
        return;

    TListChange change(*this, asChecked ? tr("Append as Checked") : tr("Append as Unchecked"));
    const int first = FChannels->Count();
    FChannels->AppendFromBytes(appended.ToBytes(), path, asChecked);
    FTree->AddAppendedToTree(*FChannels, first);
    if (deleted.Count() > 0)
        FChannels->AddFromBytesAsDeleted(deleted.ToBytes(), deletedPath);
    SelectNode(FTree->TopCount() - 1);
    Q_EMIT ChannelsChanged();
}

// --- Saving ----------------------------------------------------------------------------------

QByteArray TChannelDocument::TreeImage(bool checkedOnly) const {
    QByteArray image =
        HeaderImage(*FChannels, checkedOnly ? FTree->CheckedCount() : FChannels->Count());
    // Audio tracks without their channel go first, where they were read: anywhere else the
    // next reading would take them for tracks of the channel before them. They are rare and
    // have no tracks of their own.
    QByteArray orphans;
    for (int row = 0; row < FTree->TopCount(); ++row) {
        const TChannel* channel = FTree->ChannelAt(row);
        if (checkedOnly && !channel->IsChecked)
            continue;
        if (channel->IsOrphanTrack) {
            AppendRecord(orphans, *channel);
            continue;
        }
        AppendRecord(image, *channel);
        for (const TChannel* sub : FTree->SubChannelsAt(row))
            AppendRecord(image, *sub);
    }
    if (!orphans.isEmpty())
        image.insert(HeaderSize, orphans);
    return image;
}

QByteArray TChannelDocument::DeletedImage() const {
    QByteArray image = HeaderImage(*FChannels, 0);
    QByteArray orphans; // first, as in the list file
    bool anyDeleted = false;
    const int count = FChannels->Count();
    for (int i = 0; i < count;) {
        const TChannel* channel = FChannels->Channel(i);
        // The index is at hand: finding the channel again would make this walk quadratic.
        const int subs = FChannels->GetSubChannelCountAt(i);
        if (channel->State == csDeleted || channel->State == csRecentlyDeleted) {
            anyDeleted = true;
            QByteArray& target = channel->IsOrphanTrack ? orphans : image;
            for (int k = i; k <= i + subs && k < count; ++k)
                AppendRecord(target, *FChannels->Channel(k));
        }
        i += subs + 1;
    }
    if (!orphans.isEmpty())
        image.insert(HeaderSize, orphans);
    return anyDeleted ? image : QByteArray();
}

void TChannelDocument::WriteWholeList(const QString& path,
                                      const std::function<void()>& afterListReplaced) {
    const QString deletedPath = DeletedFileName(path);
    // A list named like its own companion would be overwritten or removed right after it
    // was written.
    if (SameFilePath(deletedPath, path))
        throw EFCreateError(tr("Cannot save the channel list as \"%1\": that name "
                               "is kept for the deleted channels. Choose another "
                               "name.")
                                .arg(path));

    const QByteArray image = TreeImage(false);
    // Both files are written whole before either replaces its old file: a failure here
    // changes nothing on the disk.
    TListFilesWrite write(path, deletedPath, image, DeletedImage());
    try {
        write.Commit();
    } catch (...) {
        if (write.ListReplaced()) {
            // The list now lives under this name, but its deleted channels are not on the
            // disk: no state of the list is saved, whatever undo or redo brings back.
            SetDiskStamp(path, Digest(image));
            SetFileName(path);
            if (FHistory)
                FHistory->MarkNothingSaved();
            SetModified(true);
            if (afterListReplaced)
                afterListReplaced();
        }
        throw;
    }
    SetDiskStamp(path, Digest(image));
    SetFileName(path);
    SetModified(false);
    if (FHistory)
        FHistory->MarkSaved();
    if (afterListReplaced)
        afterListReplaced();
}

void TChannelDocument::SaveChannelList(const QString& path, bool showInfo) {
    if (FTree->IsEmpty())
        return;
    WriteWholeList(path, {});
    if (showInfo)
        FPrompt->ShowInfoMessage(path + tr("\r\nSaved."));
}

void TChannelDocument::SaveCheckedToFile(const QString& path, bool showInfo) {
    if (FTree->IsEmpty())
        return;
    const QByteArray image = TreeImage(true);
    // The open list's own file: it keeps its deleted channels, and it no longer holds the
    // list, which is then unsaved however it was before.
    const bool ownFile = !FFileName.isEmpty() && SameFilePath(path, FFileName);
    WriteFileAtomically(path, image);
    // The file last loaded may be the one replaced: this program wrote it, no other.
    if (SameFilePath(path, FStampPath))
        SetDiskStamp(path, Digest(image));
    if (ownFile) {
        if (FHistory)
            FHistory->MarkNothingSaved();
        SetModified(true);
        if (showInfo)
            FPrompt->ShowInfoMessage(path + tr("\r\nSaved."));
        return;
    }

    // Ticked channels are saved without deleted channels. A companion left from an older list
    // of this name would join the new list at its next load with channels it never had.
    const QString deletedPath = DeletedFileName(path);
    const bool staleCompanion = !SameFilePath(deletedPath, path) && IsFile(deletedPath);
    if (staleCompanion && RemoveFile(deletedPath) != 0 && Exists(deletedPath))
        throw EFCreateError(
            tr("Cannot remove file \"%1\", which belongs to the "
               "list that \"%2\" replaced. Remove it, or its "
               "deleted channels join that list when it is opened.")
                .arg(QDir::toNativeSeparators(deletedPath), QDir::toNativeSeparators(path)));
    const QString removedNote = staleCompanion
                                    ? tr("The deleted channels file %1 of the list it replaced "
                                         "was removed: checked channels are saved without "
                                         "deleted channels.")
                                          .arg(QDir::toNativeSeparators(deletedPath))
                                    : QString();
    if (showInfo)
        FPrompt->ShowInfoMessage(
            path + tr("\r\nSaved.") +
            (removedNote.isEmpty() ? QString() : QStringLiteral("\r\n") + removedNote));
    else if (!removedNote.isEmpty())
        FPrompt->ShowInfoMessage(removedNote);
}

// --- Backups ---------------------------------------------------------------------------------

namespace {

QString BackupFailure(const std::exception& e) {
    return TChannelDocument::tr("Backup Process Failed:\r\nClassName: ") + ClassNameOf(e) +
           TChannelDocument::tr("\r\nMessage: ") + MessageOf(e);
}

} // namespace

bool TChannelDocument::BackupDVBViewerFiles(TViewerBackups& backups) {
    try {
        backups.Prepare();
    } catch (const std::exception& e) {
        FPrompt->ShowErrorMessage(BackupFailure(e));
        return false;
    }
    return true;
}

bool TChannelDocument::SaveDVBViewer() {
    // An empty tree writes nothing, so there is nothing to back up for it either.
    if (FTree->IsEmpty())
        return false;
    TViewerBackups backups(Settings().DVBViewerDataFolder, GetProgramDataFolder());
    if (!BackupDVBViewerFiles(backups)) {
        FPrompt->ShowErrorMessage(tr("Backup of DVBViewer Channel list (channels.dat) failed.\r\n"
                                     "The Channels are NOT saved.\r\n"
                                     "Try Save As instead."));
        return false;
    }
    const QString viewerList = DVBViewerFileName();
    bool listReplaced = false;
    QString rotationFailure;
    // The backups move up only once the viewer's list is new: before that, a failure would
    // cost the oldest backup for nothing.
    const auto rotate = [&] {
        listReplaced = true;
        try {
            backups.Rotate();
        } catch (const std::exception& e) {
            rotationFailure = BackupFailure(e);
        }
    };
    try {
        WriteWholeList(viewerList, rotate);
        FPrompt->ShowInfoMessage(viewerList + tr("\r\nSaved."));
    } catch (const std::exception& e) {
        if (listReplaced) {
            FPrompt->ShowErrorMessage(tr("Failed to overwrite channels.Odel:\r\nClassName: ") +
                                      ClassNameOf(e) + tr(" Message: ") + MessageOf(e));
            FPrompt->ShowWarningMessage(
                tr("channels.dat was saved, but its deleted channels could not be "
                   "written to channels.Odel.\r\n"
                   "The list stays marked as changed: save it again once the cause "
                   "is removed, or use Save As."));
        } else {
            FPrompt->ShowErrorMessage(tr("Failed to overwrite channels.dat:\r\nClassName: ") +
                                      ClassNameOf(e) + tr(" Message: ") + MessageOf(e));
            FPrompt->ShowWarningMessage(
                tr("channels.dat/channels.Odel might be corrupted.\r\n"
                   "---------------\r\n"
                   "Proberly OK if \"Access denied\" error.\r\n"
                   "In that case use Save As and Run Orvane as Administrator.\r\n"
                   "---------------\r\n"
                   "In other cases you have up 3 backups in Orvane Data Folder:\r\n"
                   "channels.dat, channels1.dat and channels2.dat."));
        }
    }
    if (!rotationFailure.isEmpty())
        FPrompt->ShowErrorMessage(rotationFailure + tr("\r\nThe channel list itself was saved."));
    if (!listReplaced)
        return false;
    // The viewer numbers its channels by the list now on its disk.
    const std::vector<TChannel*> mains = MainChannelsInTreeOrder();
    FTuningManager->GetChannelsFromChannels(std::span<TChannel* const>(mains));
    return true;
}

// --- Commands --------------------------------------------------------------------------------

bool TChannelDocument::MayDiscardChanges() {
    return !FModified || FPrompt->AskWarningQuestion(tr("Changes are not saved!!! Load anyway?"));
}

bool TChannelDocument::MayOverwrite(const QString& path) {
    if (!Exists(path) || !Settings().ConfirmOverwriteFile)
        return true;
    return FPrompt->AskWarningQuestion(tr("File %1 exists! Overwrite?").arg(path));
}

void TChannelDocument::CommandOpenDVBViewer() {
    if (!MayDiscardChanges())
        return;
    LoadChannelList(DVBViewerFileName());
    FTuningManager->GetChannelsFromCOM();
}

void TChannelDocument::CommandFileOpen() {
    if (!MayDiscardChanges())
        return;
    const QString path = FPrompt->AskOpenFileName(tr("Open DVBViewer channel list"),
                                                  Settings().DefaultWorkFolder, DialogFilter());
    if (path.isEmpty())
        return;
    LoadChannelList(path);
}

void TChannelDocument::CommandFileSave() {
    if (FFileName.isEmpty() || IsDVBViewerFile(FFileName)) {
        CommandFileSaveAs();
        return;
    }
    try {
        SaveChannelList(FFileName, Settings().DoInfoFileSaved);
    } catch (EOrvaneError& e) {
        // The list is unchanged in memory; another place is the way on.
        if (e.AccessDenied())
            e.AppendToMessage(u"\r\n"_s + tr("You may not change this file or its folder. "
                                             "Use \"Save As...\" to save the list elsewhere."));
        throw;
    }
}

void TChannelDocument::CommandFileSaveAs() {
    const QString path = WithDefaultExtension(FPrompt->AskSaveFileName(
        tr("Save DVBViewer channel list as"), Settings().DefaultWorkFolder, DialogFilter()));
    if (path.isEmpty() || !MayOverwrite(path))
        return;
    SaveChannelList(path, Settings().DoInfoFileSaved);
}

void TChannelDocument::CommandSaveCheckedAs() {
    const QString path = WithDefaultExtension(FPrompt->AskSaveFileName(
        tr("Save Checked channels as"), Settings().DefaultWorkFolder, DialogFilter()));
    if (path.isEmpty() || !MayOverwrite(path))
        return;
    SaveCheckedToFile(path, Settings().DoInfoFileSaved);
}

QString TChannelDocument::AskAppendFileName(bool asChecked) const {
    return FPrompt->AskOpenFileName(asChecked ? tr("Append DVBViewer channel list as Checked")
                                              : tr("Append DVBViewer channel list as Unchecked"),
                                    Settings().DefaultWorkFolder, DialogFilter());
}

void TChannelDocument::CommandAppend(bool asChecked) {
    AppendFile(AskAppendFileName(asChecked), asChecked);
}

bool TChannelDocument::CommandSaveDVBViewer() {
    if (Settings().ConfirmSaveDVBViewer &&
        !FPrompt->AskConfirmation(tr("Overwrite DVBViewer channel list?\r\n\r\n") +
                                  DescribeChanges(ChangesAgainstFile(DVBViewerFileName()))))
        return false;
    return SaveDVBViewer();
}

namespace {

QString ExportedText(int count) {
    return count == 1 ? TChannelDocument::tr("Exported: 1 channel.")
                      : TChannelDocument::tr("Exported: %1 channels.").arg(count);
}

} // namespace

void TChannelDocument::CommandExport() {
    if (FTree->IsEmpty())
        return;
    const int checked = FTree->CheckedCount();
    // Yes takes the ticked channels, as "Save Checked As..." would; No the whole list.
    const bool checkedOnly =
        checked > 0 &&
        FPrompt->AskConfirmation(
            (checked == 1 ? tr("Export only the checked channel?")
                          : tr("Export only the %1 checked channels?").arg(checked)) +
            QStringLiteral("\r\n") + tr("(No exports all %1 channels.)").arg(FTree->TopCount()));
    QString path = FPrompt->AskSaveFileName(tr("Export channels as CSV"),
                                            Settings().DefaultWorkFolder, tr("CSV file (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (!MayOverwrite(path))
        return;
    TStagedFileWriter file(path);
    CsvExport::WriteChannelsAsCsv(*FTree, checkedOnly,
                                  [&file](QByteArrayView piece) { file.Write(piece); });
    file.Finish().Commit();
    if (Settings().DoInfoFileSaved)
        FPrompt->ShowInfoMessage(path + QStringLiteral("\r\n") +
                                 ExportedText(checkedOnly ? checked : FTree->TopCount()));
}

TChangeReport TChannelDocument::ChangesAgainstFile(const QString& path) const {
    TChangeReport report;
    report.Path = path;
    report.Counts.InTree = FTree->TopCount();
    QFile file(path);
    report.FileExists = IsFile(path);
    if (!report.FileExists)
        return report;
    if (!file.open(QIODevice::ReadOnly)) {
        report.ReadError = file.errorString();
        return report;
    }
    const QByteArray bytes = file.readAll();
    report.ChangedOnDisk = SameFilePath(path, FStampPath) && Digest(bytes) != FStampDigest;
    try {
        const std::vector<TChannel> onDisk = TChannels::ValuesFromBytes(bytes, path);
        // Unreadable deleted channels only cost the restored count its accuracy.
        TChannels deleted;
        const QString deletedPath = DeletedFileName(path);
        if (IsFile(deletedPath)) {
            try {
                deleted.AddFromFileAsDeleted(deletedPath);
            } catch (const std::exception&) {
                deleted.ClearChannels();
            }
        }
        report.Counts = CompareTreeWithFile(*FTree, *FChannels, onDisk, deleted);
    } catch (const std::exception& e) {
        report.ReadError = MessageOf(e);
    }
    return report;
}

void TChannelDocument::CommandChanges() {
    const QString path = FFileName.isEmpty() ? DVBViewerFileName() : FFileName;
    FPrompt->ShowInfoMessage(DescribeChanges(ChangesAgainstFile(path)));
}
