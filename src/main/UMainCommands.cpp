#include "main/UMainCommands.h"

#include "icons/UIcons.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

constexpr int Ctrl = static_cast<int>(Qt::CTRL);
constexpr int Shift = static_cast<int>(Qt::SHIFT);

using E = TEnabling;
using M = TMenuPlace;

// In the order of the menus; a command in no menu of the bar comes last.
const std::vector<TCommandRow> CommandTable = {
    // File.
    {cmOpenDVBViewerFile,
     "actOpenDVBViewerFile",
     "Open DVBViewer",
     {Ctrl | Qt::Key_D, 0},
     "Opens DVBViewer channel list",
     E::Always,
     M::File,
     false,
     1,
     0,
     false},
    {cmSaveDVBViewerFile,
     "actSaveDVBViewerFile",
     "Save DVBViewer",
     {0, 0},
     "Close DVBViewer (and stop RS) to enable",
     E::ByViewer,
     M::File,
     false,
     2,
     0,
     false},
    {cmFileOpen,
     "actFileOpen",
     "Open...",
     {Ctrl | Qt::Key_O, 0},
     "Opens an existing file in work folder",
     E::Always,
     M::File,
     true,
     3,
     0,
     false},
    {cmFileSaveAs,
     "actFileSaveAs",
     "Save As...",
     {Ctrl | Qt::Key_V, 0},
     "Saves the file in work folder with a new name",
     E::MainHasNodes,
     M::File,
     false,
     5,
     0,
     false},
    {cmFileSave,
     "actFileSave",
     "Save",
     {Ctrl | Qt::Key_S, 0},
     "Saves the file in work folder with current name",
     E::CanSave,
     M::File,
     false,
     4,
     0,
     false},
    {cmAppendChecked,
     "actAppendChecked",
     "Append as Checked...",
     {0, 0},
     "",
     E::MainHasNodes,
     M::File,
     true,
     0,
     0,
     false},
    {cmAppendUnchecked,
     "actAppendUnchecked",
     "Append as Unchecked...",
     {0, 0},
     "",
     E::MainHasNodes,
     M::File,
     false,
     0,
     0,
     false},
    {cmApplyOrder,
     "actApplyOrder",
     "Apply Order From...",
     {0, 0},
     "Sorts the list like another channel list|Sorts the list like another channel list, for "
     "example the backup from before a new channel scan",
     E::MainHasNodes,
     M::File,
     true,
     0,
     0,
     false},
    {cmExport,
     "actExport",
     "Export...",
     {0, 0},
     "Exports the channels as a table (CSV) for spreadsheet programs",
     E::MainHasNodes,
     M::File,
     false,
     0,
     0,
     false},
    {cmChanges,
     "actChanges",
     "Changes...",
     {0, 0},
     "Shows what saving would change in the list file",
     E::ListOrFile,
     M::File,
     true,
     0,
     0,
     false},
    {cmInformation,
     "actInformation",
     "Information...",
     {0, 0},
     "",
     E::Always,
     M::File,
     false,
     0,
     0,
     false},
    {cmExit,
     "actExit",
     "Exit",
     {Ctrl | Qt::Key_X, 0},
     "Exit|Quits the application",
     E::Always,
     M::File,
     true,
     0,
     0,
     false},
    // Edit.
    {cmUndo,
     "actUndo",
     "Undo",
     {Ctrl | Qt::Key_Z, 0},
     "Undoes the last change of the list",
     E::CanUndo,
     M::Edit,
     false,
     0,
     0,
     false},
    // Both keys that programs use for it.
    {cmRedo,
     "actRedo",
     "Redo",
     {Ctrl | Qt::Key_Y, Ctrl | Shift | Qt::Key_Z},
     "Makes the change undone last again",
     E::CanRedo,
     M::Edit,
     false,
     0,
     0,
     false},
    {cmSearch,
     "actSearch",
     "Search...",
     {Ctrl | Qt::Key_Q, 0},
     "Search by Root/Category/channel name",
     E::ActiveHasNodes,
     M::Edit,
     true,
     7,
     0,
     false},
    {cmGoTo,
     "actGoTo",
     "GoTo...",
     {Ctrl | Qt::Key_G, 0},
     "Goto channel by property",
     E::Always,
     M::Edit,
     false,
     9,
     0,
     false},
    {cmToggleBookmark,
     "actToggleBookmark",
     "Toggle Bookmark",
     {Qt::Key_F2, 0},
     "",
     E::ActiveHasNodes,
     M::Edit,
     true,
     0,
     0,
     false},
    {cmDeleteAllBookmarks,
     "actDeleteAllBookmarks",
     "Delete All Bookmarks",
     {Shift | Qt::Key_Delete, 0},
     "",
     E::ActiveHasNodes,
     M::Edit,
     false,
     0,
     0,
     false},
    {cmRestoreDeleted,
     "actRestoreDeleted",
     "Restore Deleted...",
     {0, 0},
     "",
     E::MainHasNodes,
     M::Edit,
     true,
     0,
     0,
     false},
    {cmMakeManHappy,
     "actMakeManHappy",
     "Make the Man Happy (Preview)...",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::Edit,
     false,
     0,
     0,
     false},
    {cmMakeIPTVXepgReady,
     "actMakeIPTVXepgReady",
     "Make IPTV External EPG Ready...",
     {0, 0},
     "",
     E::MainHasNodes,
     M::Edit,
     false,
     0,
     0,
     false},
    // View.
    {cmNoPath, "actNoPath", "No Path", {0, 0}, "", E::ActiveHasNodes, M::View, false, 0, 1, false},
    {cmSmallPath,
     "actSmallPath",
     "Small Path",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::View,
     false,
     0,
     1,
     false},
    {cmFullPath,
     "actFullPath",
     "Full Path",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::View,
     false,
     0,
     1,
     true},
    {cmViewStructure,
     "actViewStructure",
     "Structure",
     {Ctrl | Qt::Key_R, 0},
     "View Channel list as Treeview",
     E::MainHasNodes,
     M::View,
     true,
     10,
     2,
     true},
    {cmViewChannelInfo,
     "actViewChannelInfo",
     "Channel Info",
     {Ctrl | Qt::Key_F, 0},
     "View detailed channel information",
     E::ActiveHasNodes,
     M::View,
     false,
     11,
     2,
     false},
    {cmShowChannelNumbers,
     "actShowChannelNumbers",
     "Channel Numbers",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::View,
     true,
     0,
     -1,
     true},
    {cmViewChecking,
     "actViewChecking",
     "Check/Uncheck by channel  properties",
     {0, 0},
     "",
     E::Always,
     M::View,
     false,
     0,
     -1,
     false},
    {cmViewGoTo, "actViewGoTo", "GoTo", {0, 0}, "", E::Always, M::View, false, 0, -1, false},
    // Check/Uncheck.
    {cmChecking,
     "actChecking",
     "By channel properties...",
     {Ctrl | Qt::Key_P, 0},
     "",
     E::Always,
     M::Check,
     false,
     0,
     0,
     false},
    // Ctrl+R is "Structure"'s, whose menu comes first in the menu bar. This menu still shows it
    // beside "By Root and Category...", as text only: a second shortcut of the same keys
    // would make every press ambiguous, and then neither command runs.
    {cmCheckingByCategoryAndRoot,
     "actCheckingByCategoryAndRoot",
     "By Root and Category...\tCtrl+R",
     {0, 0},
     "By Root and Category",
     E::ActiveHasNodes,
     M::Check,
     false,
     0,
     0,
     false},
    {cmCheckDuplicates,
     "actCheckDuplicates",
     "By Duplicates",
     {0, 0},
     "Checks every channel that repeats an earlier one|Checks every channel with the same IDs "
     "(IPTV: address and port) as an earlier channel, and unchecks the rest",
     E::ActiveHasNodes,
     M::Check,
     false,
     0,
     0,
     false},
    {cmUncheckAll,
     "actUncheckAll",
     "Uncheck All",
     {Ctrl | Qt::Key_U, 0},
     "Unchecks all channels",
     E::AnyChecked,
     M::Check,
     true,
     6,
     0,
     false},
    {cmCheckAll,
     "actCheckAll",
     "Check All",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::Check,
     false,
     0,
     0,
     false},
    {cmInvertChecking,
     "actInvertChecking",
     "Invert Checking",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::Check,
     false,
     0,
     0,
     false},
    // With Checked do.
    {cmKeepMovedChannelsChecked,
     "actKeepMovedChannelsChecked",
     "Keep Moved Channels Checked",
     {0, 0},
     "",
     E::Always,
     M::WithChecked,
     false,
     0,
     -1,
     true},
    {cmRenameCategories,
     "actRenameCategories",
     "Rename Categories...",
     {Ctrl | Qt::Key_E, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     true,
     0,
     0,
     false},
    {cmRenameRoots,
     "actRenameRoots",
     "Rename Roots...",
     {Ctrl | Qt::Key_M, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    {cmMoveCheckedToTop,
     "actMoveCheckedToTop",
     "Move Checked To Top",
     {Ctrl | Qt::Key_T, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     true,
     0,
     0,
     false},
    {cmMoveCheckedToBottom,
     "actMoveCheckedToBottom",
     "Move Checked To Bottom",
     {Ctrl | Qt::Key_B, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    {cmDeleteChecked,
     "actDeleteChecked",
     "Delete Checked",
     {Ctrl | Qt::Key_Delete, 0},
     "Deletes checked channels",
     E::AnyChecked,
     M::WithChecked,
     true,
     8,
     0,
     false},
    {cmSaveCheckedAs,
     "actSaveCheckedAs",
     "Save Checked As...",
     {0, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    {cmSetGroup,
     "actSetGroup",
     "Set Channel Group (ABCDEFGH)...",
     {0, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     true,
     0,
     0,
     false},
    {cmSetAutoUpdate,
     "actSetAutoUpdate",
     "Set Auto Update (DVBViewer 5.6.0+)...",
     {0, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    {cmSetEPGFlags,
     "actSetEPGFlags",
     "Set EPG Flags...",
     {0, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    {cmSetSpeakers,
     "actSetSpeakers",
     "Set Speakers (Default audio track)...",
     {0, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    {cmSetRDS,
     "actSetRDS",
     "Set RDS (Radio Data System)...",
     {0, 0},
     "",
     E::AnyChecked,
     M::WithChecked,
     false,
     0,
     0,
     false},
    // Options and Help.
    {cmFolders, "actFolders", "Folders...", {0, 0}, "", E::Always, M::Options, false, 0, 0, false},
    {cmSettings,
     "actSettings",
     "Settings...",
     {0, 0},
     "",
     E::Always,
     M::Options,
     false,
     0,
     0,
     false},
    {cmCodepage,
     "actCodepage",
     "Codepage (Advanced)...",
     {0, 0},
     "",
     E::Always,
     M::Options,
     false,
     0,
     0,
     false},
    {cmHelp, "actHelp", "Help...", {Qt::Key_F1, 0}, "", E::Always, M::Help, false, 0, 0, false},
    {cmAbout, "actAbout", "About...", {0, 0}, "", E::Always, M::Help, false, 0, 0, false},
    // The tree's popup menus and keys.
    {cmInsertCheckedBefore,
     "actInsertCheckedBefore",
     "Insert Checked channels before:",
     {0, 0},
     "",
     E::AnyChecked,
     M::None,
     false,
     0,
     0,
     false},
    {cmInsertCheckedAfter,
     "actInsertCheckedAfter",
     "Insert Checked channels after:",
     {0, 0},
     "",
     E::AnyChecked,
     M::None,
     false,
     0,
     0,
     false},
    {cmTune, "actTune", "Tune", {Qt::Key_F9, 0}, "", E::ByViewer, M::None, false, 0, 0, false},
    {cmEditChannelName,
     "actEditChannelName",
     "Edit Channel Name...",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::None,
     false,
     0,
     0,
     false},
    {cmDefaultAudioTrack,
     "actDefaultAudioTrack",
     "Default Audio Track",
     {Qt::Key_F11, 0},
     "",
     E::Always,
     M::None,
     false,
     0,
     0,
     false},
    {cmExpandTreeView,
     "actExpandTreeView",
     "Expand TreeView",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::None,
     false,
     0,
     0,
     false},
    {cmCollapseTreeView,
     "actCollapseTreeView",
     "Collapse TreeView",
     {0, 0},
     "",
     E::ActiveHasNodes,
     M::None,
     false,
     0,
     0,
     false},
    {cmFocusMainForm,
     "actFocusMainForm",
     "",
     {Ctrl | Qt::Key_F12, 0},
     "",
     E::Always,
     M::None,
     false,
     0,
     0,
     false},
};

struct TMenuTitle {
    TMenuPlace Place;
    const char* Name;
    const char* Title;
};
const TMenuTitle MenuTitles[] = {
    {M::File, "mnFile", "&File"},
    {M::Edit, "mnEdit", "&Edit"},
    {M::View, "mnView", "&View"},
    {M::Check, "mnCheck", "&Check/Uncheck"},
    {M::WithChecked, "mnWithChecked", "&With Checked do"},
    {M::Options, "mnOptions", "&Options"},
    {M::Help, "mnHelp", "&Help"},
};

} // namespace

const std::vector<TCommandRow>& TMainCommands::Table() {
    return CommandTable;
}

const TCommandRow& TMainCommands::Row(TCommandId id) {
    // The table lists every command once, in any order.
    static const std::array<const TCommandRow*, CommandCount> rows = [] {
        std::array<const TCommandRow*, CommandCount> byId{};
        for (const TCommandRow& row : CommandTable)
            byId[row.Id] = &row;
        return byId;
    }();
    return *rows[id];
}

TMainCommands::TMainCommands(QWidget& window) : QObject(&window) {
    std::map<int, QActionGroup*> groups;
    for (const TCommandRow& row : CommandTable) {
        auto* action = new QAction(QString::fromUtf8(row.Caption), &window);
        action->setObjectName(QLatin1String(row.Name));
        action->setIcon(CommandIcon(action->objectName()));
        QList<QKeySequence> keys;
        for (int key : row.Keys)
            if (key != 0)
                keys.append(QKeySequence(key));
        if (!keys.isEmpty())
            action->setShortcuts(keys);
        const QString hint = QString::fromUtf8(row.Hint);
        if (!hint.isEmpty()) {
            const qsizetype bar = hint.indexOf(QLatin1Char('|'));
            action->setToolTip(bar < 0 ? hint : hint.left(bar));
            action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        if (row.CheckGroup != 0) {
            action->setCheckable(true);
            action->setChecked(row.Checked);
        }
        if (row.CheckGroup > 0) {
            QActionGroup*& group = groups[row.CheckGroup];
            if (!group) {
                group = new QActionGroup(this);
                FGroups.push_back(group);
            }
            group->addAction(action);
        }
        // Shortcuts work wherever the focus is in the window, menus open or not.
        window.addAction(action);
        FActions[row.Id] = action;
    }
    // The viewer's state enables these once the timer has looked at it.
    for (const TCommandRow& row : CommandTable)
        if (row.Enabling == E::ByViewer)
            FActions[row.Id]->setEnabled(false);
}

TMainCommands::~TMainCommands() = default;

void TMainCommands::BuildMenus(QMenuBar& bar) const {
    for (const TMenuTitle& title : MenuTitles) {
        QMenu* menu = bar.addMenu(QString::fromUtf8(title.Title));
        menu->setObjectName(QLatin1String(title.Name));
        for (const TCommandRow& row : CommandTable) {
            if (row.Menu != title.Place)
                continue;
            if (row.SeparatorBefore)
                menu->addSeparator();
            menu->addAction(FActions[row.Id]);
        }
    }
}

std::vector<QAction*> TMainCommands::ToolBarActions() const {
    std::vector<const TCommandRow*> rows;
    for (const TCommandRow& row : CommandTable)
        if (row.ToolBarPlace > 0)
            rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](const TCommandRow* a, const TCommandRow* b) {
        return a->ToolBarPlace < b->ToolBarPlace;
    });
    std::vector<QAction*> actions;
    for (const TCommandRow* row : rows)
        actions.push_back(FActions[row->Id]);
    return actions;
}

void TMainCommands::Connect(TCommandId id, std::function<void()> body) {
    connect(FActions[id], &QAction::triggered, this,
            [body = std::move(body)] { RunGuarded([&body] { body(); }); });
}

void TMainCommands::Update(const TState& state) {
    for (const TCommandRow& row : CommandTable) {
        bool enabled = true;
        switch (row.Enabling) {
        case E::Always:
            enabled = true;
            break;
        case E::MainHasNodes:
            enabled = state.MainHasNodes;
            break;
        case E::ActiveHasNodes:
            enabled = state.ActiveHasNodes;
            break;
        case E::AnyChecked:
            enabled = state.AnyChecked;
            break;
        case E::CanSave:
            enabled = state.CanSave;
            break;
        case E::CanUndo:
            enabled = state.CanUndo;
            break;
        case E::CanRedo:
            enabled = state.CanRedo;
            break;
        case E::ListOrFile:
            enabled = state.MainHasNodes || state.HasListFile;
            break;
        case E::ByViewer:
            continue;
        }
        FActions[row.Id]->setEnabled(enabled);
    }
}
