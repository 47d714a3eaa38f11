#pragma once

#include "document/UCheckedTreeViewHelper.h"
#include "document/UListStep.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TChannel;
class TChannels;
class TChannelTreeModel;
class TChannelDocument;
class TTuningManager;
class TUserPrompt;
struct TChangeReport;

// The channel list of the run with its main tree and the file commands on them. The main
// window owns one and shows its tree; the commands here need no window, so that they run
// (and are tested) headless. What they ask or tell the user goes through the prompt, which
// outlives the document.
class TChannelDocument : public QObject {
    Q_OBJECT

public:
    explicit TChannelDocument(TUserPrompt& prompt, QObject* parent = nullptr);
    ~TChannelDocument() override;

    // The unsaved-changes mark: set by every command that changes the list or its order,
    // cleared by loading and by saving the whole list, and by undoing back to that state.
    bool IsModified() const { return FModified; }
    void SetModified(bool modified);

    // Every command that changes the list runs between BeginChange and EndChange (or inside
    // a TListChange): what changed between the two is one step of the history, named by the
    // caption, and sets the unsaved mark. Changes may nest; the outermost one is the step.
    // reach: what the command may change; a change inside another may not reach further.
    void BeginChange(const QString& caption, TChangeReach reach = TChangeReach::Everything);
    void EndChange();
    // The change under way put this channel and the count - 1 nodes after it in new places:
    // NodesMoved names their rows once the change ends. Without such a note, a change that
    // only reorders the tree names the first row it changed.
    void NoteMoved(const TChannel* first, int count = 1);
    // Moves the tree's node at row from so that it stands directly before the node now at
    // row before, as one step named by the caption. Nothing else changes, so the step is the
    // move itself and no picture of the list is taken: a drag stays quick in a long list.
    void MoveNode(int from, int before, const QString& caption);
    // Where the steps go; none (the default) keeps no history.
    void SetHistory(TListHistory* history) { FHistory = history; }
    TListHistory* History() const { return FHistory; }
    // Undoes or redoes the step (whichever side it holds), then refreshes as after a command.
    void ExchangeStep(TListStep& step);

    TChannels& Channels() { return *FChannels; }
    TChannelTreeModel& Tree() { return *FTree; }
    TTuningManager& TuningManager() { return *FTuningManager; }
    // The main tree with the selection of its view (the main window sets the selection).
    TChannelTree MainTree() const;
    void SetTreeSelection(class QItemSelectionModel* selection);

    // Full path of the list last loaded or saved whole; empty until then.
    const QString& FileName() const { return FFileName; }

    // True when path names the viewer's channels.dat.
    static bool IsDVBViewerFile(const QString& path);
    static QString DVBViewerFileName();
    // The list's path with its extension replaced by ".Odel".
    static QString DeletedFileName(const QString& path);

    // The file commands. Reading and writing errors propagate as exceptions (the caller
    // shows them), except in SaveDVBViewer, which shows its own messages.
    void LoadChannelList(const QString& path);
    void SaveChannelList(const QString& path, bool showInfo);
    void SaveCheckedToFile(const QString& path, bool showInfo);
    void AppendFile(const QString& path, bool asChecked);
    // Writes the new backups of the viewer's files beside their places in the program data
    // folder, to be rotated in once the viewer's list is saved; false (after telling the
    // user) when that failed, and nothing has changed then.
    bool BackupDVBViewerFiles(class TViewerBackups& backups);
    // "Save DVBViewer" after its confirmation: backups, the write, the tuning table.
    // Returns true when the list was written.
    bool SaveDVBViewer();

    // The whole commands as the menu runs them: questions, dialogs, the operation above and
    // its messages. Errors other than those SaveDVBViewer handles propagate.
    void CommandOpenDVBViewer();
    void CommandFileOpen();
    void CommandFileSave();
    void CommandFileSaveAs();
    void CommandSaveCheckedAs();
    void CommandAppend(bool asChecked);
    // True when the list was written (not declined, not failed).
    bool CommandSaveDVBViewer();
    // "Changes...": what saving the tree would change in the list file (the file last loaded
    // or saved, or else the viewer's), shown in an information box.
    void CommandChanges();
    // What writing the tree to path would change there, read from the file as it is now.
    TChangeReport ChangesAgainstFile(const QString& path) const;
    // "Export...": the list as a table for spreadsheet programs. With ticked channels the
    // user chooses between them and the whole list; the list itself is not touched.
    void CommandExport();

    // The open dialog of the append commands; the chosen path, or empty when cancelled.
    QString AskAppendFileName(bool asChecked) const;

    // The main channels of the tree in tree order (what the viewer will number).
    std::vector<class TChannel*> MainChannelsInTreeOrder() const;

Q_SIGNALS:
    // The unsaved-changes mark was set or cleared.
    void ModifiedChanged(bool modified);
    // FileName changed: the caption follows.
    void FileNameChanged(const QString& fileName);
    // Channels or their order changed: the structure and the information panes follow.
    void ChannelsChanged();
    // The change that just ended moved nodes of the tree (a move, an insert, a drag, a
    // restore, a reorder): count nodes from row on.
    void NodesMoved(int row, int count);
    // A load or an append starts or ends (the enabling timer pauses meanwhile).
    void LoadingStarted();
    void LoadingFinished();

private:
    // After a change whose step could not be kept: older steps no longer fit the list, and
    // the list is not what was saved.
    void ForgetHistory();
    // The file images of a save: the tree's channels (or its ticked ones), and the deleted
    // channels (empty when there are none).
    QByteArray TreeImage(bool checkedOnly) const;
    QByteArray DeletedImage() const;
    // Writes the tree to path and the deleted channels to its companion as one; the file
    // name, the unsaved mark and the history's saved state follow what reached the disk.
    // afterListReplaced runs as soon as the list file holds the new list, also when its
    // companion then fails.
    void WriteWholeList(const QString& path, const std::function<void()>& afterListReplaced);
    // Reads the deleted-channels file of a list being opened or appended, if there is one.
    // One that cannot be read whole is not dropped silently: false when the user then stops.
    bool ReadCompanion(const QString& deletedPath, TChannels& deleted, bool appending);
    void SetFileName(const QString& path);
    // Remembers what the file at path holds as this program last read or wrote it.
    void SetDiskStamp(const QString& path, const QByteArray& digest);
    void SelectNode(int row);
    // The questions before a load drops unsaved changes and before a save replaces a file.
    bool MayDiscardChanges();
    bool MayOverwrite(const QString& path);

    TUserPrompt* FPrompt;
    bool FModified = false;
    TListHistory* FHistory = nullptr;
    int FChangeDepth = 0;
    QString FChangeCaption;
    TListPicture FBeforeChange;
    TChangeReach FChangeReach = TChangeReach::Everything;
    const TChannel* FMovedFirst = nullptr;
    int FMovedCount = 0;
    std::unique_ptr<TChannels> FChannels;
    std::unique_ptr<TChannelTreeModel> FTree;
    std::unique_ptr<TTuningManager> FTuningManager;
    class QItemSelectionModel* FSelection = nullptr;
    QString FFileName;
    // The file last loaded or saved whole, and a digest of its bytes then: a file that no
    // longer matches it was written by another program meanwhile.
    QString FStampPath;
    QByteArray FStampDigest;
};

// One command's change of the list, from construction to destruction: one step of the
// history, also when the command ends with an error half-way.
class TListChange {
public:
    TListChange(TChannelDocument& document, const QString& caption,
                TChangeReach reach = TChangeReach::Everything)
        : FDocument(document) {
        FDocument.BeginChange(caption, reach);
    }
    ~TListChange() { FDocument.EndChange(); }
    TListChange(const TListChange&) = delete;
    TListChange& operator=(const TListChange&) = delete;

private:
    TChannelDocument& FDocument;
};
