#pragma once

#include "ui/UCommandIds.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QKeyEvent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTextEdit;
class QTimer;
class QToolBar;
class QTreeView;
class TChannelDocument;
class TCodePageBar;
class TChannelTreeModel;
class TChannelFilterModel;
class TChannelTreeView;
class TChannel;
class TEditCommands;
class TRescanCommands;
class TMainCommands;
class TChannels;
class TStructure;
class TStructureModel;
class TStructureTreeView;
class TTuningManager;
class TUserPrompt;
class TfrmRestore;
class TfrmChecking;
class TfrmGoTo;
class TUndoHistory;
class TWorkspace;
class TSelectionHost;
class TTreeFollower;

// The version's platform tag, shown in the caption.
inline constexpr const char* OrvanePlatformTag = "(x32)";

// The main window: the channel tree, the structure or channel information pane beside it,
// every command of the program as a QAction named after it, and the timer that keeps the
// commands' enabled state current.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    TChannelDocument& Document() { return *FDocument; }
    TChannels& Channels();
    TTuningManager& TuningManager();
    TChannelTreeModel& Tree();
    QString FileName() const;
    bool IsNotHappy() const { return FIsNotHappy; }
    TStructure& TheStructure() { return *FTheStructure; }
    // The trees of this window and the one the shared commands act on.
    TWorkspace& Workspace() { return *FWorkspace; }
    TSelectionHost& SelectionHost() { return *FSelectionHost; }
    TStructureModel& StructureModel() { return *FStructureModel; }
    // The editing commands of the run; their settings ("Keep Moved Channels Checked") live
    // as long as the window.
    TEditCommands& EditCommands() { return *FEditCommands; }
    // The comparison with the list before a scan, and the commands that work with it.
    TRescanCommands& Rescan() { return *FRescan; }
    // The steps of the run that Undo and Redo go through.
    TUndoHistory& UndoHistory() { return *FUndoHistory; }
    // The restore window of the run (created at start); "Restore Deleted..." shows it.
    TfrmRestore* CreateRestoreWindow();
    TfrmRestore* RestoreWindow() const;

    // The text of the caption for a list file name (empty before the first load).
    static QString CaptionFor(const QString& name);
    void UpdateCaption(const QString& name);
    void ShowInfoPane();
    void UpdateChannelInfoAndWindows();
    void UpdateStructure();
    // Shows the structure as built: the pane, the grouped-or-not state and the face.
    void ShowStructure();
    // Deleted main channels back to the end of the main tree, ticked.
    void RestoreChannels(const std::vector<TChannel*>& rc);
    void ChangeTreeViewNames();
    void ShowCheckedCount();
    // Offers another code page when the open list's names read badly in the current one.
    void CheckNameCodePage();
    // The names' code page changed: every name shows again.
    void NameCodePageChanged();
    // The columns of the settings on the channel tree, with their widths; and back.
    void ApplyColumns();
    // Hides the channels the filter text does not match (shows all for an empty text).
    void ApplyFilter();
    void ShowChannelCount();
    void StoreColumnWidths();
    // Every command's enabled state from the state of the trees and the list.
    void UpdateActions();
    // How often tiEnabled follows the viewer and the commands' states.
    static constexpr int EnabledTimerInterval = 300;
    // The narrowest either side of the splitter may be.
    static constexpr int MinimumPaneWidth = 60;
    // One tick of tiEnabled.
    void tiEnabledTimer();
    // The window's own keys (F3 to F8 with or without Ctrl); true when the key was used.
    // The tool windows pass the keys they do not use here.
    bool FormKeyDown(QKeyEvent* event);
    // Selects the next (odd kinds) or previous (even kinds) top-level node of the active tree
    // after the selected one that matches the kind; nothing moves when none does.
    void SelectNextMatching(int kind);

    // Command handlers.
    void actInformationExecute();
    void actApplyOrderExecute();
    void actMakeIPTVXepgReadyExecute();
    void actViewStructureExecute();
    void actRestoreDeletedExecute();
    void actMakeManHappyExecute();
    void actViewChannelInfoExecute();
    void actHelpExecute();
    void actSearchExecute();
    void actGoToExecute();
    void actViewGoToExecute(bool checked);
    void actCheckingExecute();
    void actViewCheckingExecute(bool checked);
    void actCheckingByCategoryAndRootExecute();
    void actCheckDuplicatesExecute();
    // The check-by-properties and GoTo windows of the run.
    TfrmChecking* CheckingWindow() const { return FfrmChecking; }
    TfrmGoTo* GoToWindow() const { return FfrmGoTo; }
    void actTuneExecute();
    void actFoldersExecute();
    void actSettingsExecute();
    void actCodepageExecute();
    void actColumnsExecute();
    void actExpandTreeViewExecute();
    void actCollapseTreeViewExecute();
    void SetPathMode(int mode);

Q_SIGNALS:
    // The window agreed to close: the run ends.
    void FormClosed();

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the first root of the structure pane all the way down and closes the rest.
    void ShowFirstRootOnly();
    // The command's action.
    QAction* Command(TCommandId id) const;
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanes();
    void CreateStatusBar();
    void ConnectCommands();
    void ConnectEditCommands();
    void CreateSelectionWindows();
    // Opens the tool windows that were open at the last end; waited is the time (ms) spent
    // waiting for the main window's frame.
    void AfterShow(int waited);
    void PrepareChannelsPopup(const QModelIndex& node);
    // The tree the expand and collapse commands act on.
    QTreeView* FocusedTree() const;
    void UpdateHappyPanel();
    // Undo and Redo name the step they would take.
    void UpdateUndoCaptions();

    // Controls.
    TChannelTreeView* tvChannels = nullptr;
    TStructureTreeView* tvStructure = nullptr;
    QTextEdit* reChannelInfo = nullptr;
    QSplitter* FSplitter = nullptr;
    TCodePageBar* FCodePageBar = nullptr;
    QLabel* lblChannelCount = nullptr;
    QLineEdit* edtFilter = nullptr;
    QCheckBox* chbFilterColumns = nullptr;
    // Rows the filter shows, counted when it was applied; -1 while no filter is on.
    int FShownCount = -1;
    // The main tree as its view shows it: the rows the filter lets through.
    TChannelFilterModel* FFilterModel = nullptr;
    // Nodes of the main tree the user expanded: the filter takes them from the view with
    // their rows, and they come back with them.
    QSet<QPersistentModelIndex> FExpandedNodes;
    // The list for which the user chose to keep the code page in force.
    QString FCodePageKeptFor;
    QToolBar* tbMain = nullptr;
    QToolBar* tbUndo = nullptr;
    QLabel* FStatusPanels[4] = {};
    QTimer* tiEnabled = nullptr;
    QMenu* pmChannels = nullptr;
    QMenu* pmSubChannels = nullptr;
    QMenu* pmStructure = nullptr;

    // Every command of the window, from its table.
    TMainCommands* FCommands = nullptr;

    // The document's questions become message boxes and file dialogs.
    std::unique_ptr<TUserPrompt> FPrompt;
    std::unique_ptr<TChannelDocument> FDocument;
    std::unique_ptr<TStructure> FTheStructure;
    std::unique_ptr<TWorkspace> FWorkspace;
    std::unique_ptr<TSelectionHost> FSelectionHost;
    TStructureModel* FStructureModel = nullptr;
    // The single node moved since the structure was last brought up to date, which it can
    // follow without a rebuild; any other change of the tree's shape spoils it.
    struct TNodeMove {
        int OldRow = -1;
        int NewRow = -1;
    };
    std::vector<TNodeMove> FMovesSinceStructure;
    TEditCommands* FEditCommands = nullptr;
    TRescanCommands* FRescan = nullptr;
    TUndoHistory* FUndoHistory = nullptr;
    QPointer<TfrmRestore> FRestoreWindow;
    // The check-by-properties window, once it exists: Help then shows its page.
    QPointer<QWidget> FCheckingWindow;
    TfrmChecking* FfrmChecking = nullptr;
    TfrmGoTo* FfrmGoTo = nullptr;
    bool FIsNotHappy = false;
    // "Tune" from the viewer's state as last seen and the selected channel.
    void UpdateTuneAction(bool running);
    void ViewerChannelsRead();
    void ViewerCallFailed(const QString& message, bool automatic);

    bool FViewerErrorShown = false;
    bool FShownOnce = false;
    // Declared last: it goes first, before the document and the views it listens to.
    std::unique_ptr<TTreeFollower> FFollower;
};
