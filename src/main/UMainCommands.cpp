/*
 * Turns one static table of command rows into the window's QActions, its menu bar, its toolbar
 * order and the commands' enabled state. The constructor makes one action per row: its name, icon,
 * shortcuts, tooltip and status tip (split on '|'), and checkable state with exclusive groups. It
 * stores each action by its command id. BuildMenus, ToolBarActions, Connect and Update all read
 * those stored actions, so they can only be used after the constructor has run. Update is called
 * repeatedly with a TState and sets each action's enabled state from its row's Enabling rule,
 * except for ByViewer rows, which it leaves alone. Row looks up a row by id through an array built
 * on first use.
 */
#include "main/UMainCommands.h"

#include "icons/UIcons.h"
#include "ui/UMessages.h"

#include <QCoreApplication>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

// As plain ints, Ctrl | Qt::Key_D combines into a single int key code, which the rows' Keys hold
// and the QKeySequence(int) constructor below takes.
constexpr int Ctrl = static_cast<int>(Qt::CTRL);
constexpr int Shift = static_cast<int>(Qt::SHIFT);

using E = TEnabling;
using M = TMenuPlace;

// In the order of the menus; a command in no menu of the bar comes last. Each row names the
// fields it sets and leaves the others at their defaults, which GCC would warn about.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
// Table order decides the order within each menu, while ToolBarPlace alone decides toolbar order.
// For example, Save As comes before Save here, but it sits at place 5 after Save at place 4. The
// rows under "After a channel scan" name Edit, Check and WithChecked as their menus, so they land
// at the ends of those menus: Replace in Names follows Make IPTV External EPG Ready. CheckGroup 0
// gives a plain command, -1 a checkable one on its own, and a positive number an exclusive group
// shared by the rows with that number.
const std::vector<TCommandRow> CommandTable = {
    // File.
    {.Id = cmOpenDVBViewerFile,
     .Name = "actOpenDVBViewerFile",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Open DVBViewer"),
     .Keys = {Ctrl | Qt::Key_D},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Opens DVBViewer channel list"),
     .Menu = M::File,
     .ToolBarPlace = 1},
    {.Id = cmSaveDVBViewerFile,
     .Name = "actSaveDVBViewerFile",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Save DVBViewer"),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Close DVBViewer (and stop RS) to enable"),
     .Enabling = E::ByViewer,
     .Menu = M::File,
     .ToolBarPlace = 2},
    {.Id = cmFileOpen,
     .Name = "actFileOpen",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Open..."),
     .Keys = {Ctrl | Qt::Key_O},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Opens an existing file in work folder"),
     .Menu = M::File,
     .SeparatorBefore = true,
     .ToolBarPlace = 3},
    {.Id = cmFileSaveAs,
     .Name = "actFileSaveAs",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Save As..."),
     .Keys = {Ctrl | Qt::Key_V},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Saves the file in work folder with a new name"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File,
     .ToolBarPlace = 5},
    {.Id = cmFileSave,
     .Name = "actFileSave",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Save"),
     .Keys = {Ctrl | Qt::Key_S},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Saves the file in work folder with current name"),
     .Enabling = E::CanSave,
     .Menu = M::File,
     .ToolBarPlace = 4},
    {.Id = cmAppendChecked,
     .Name = "actAppendChecked",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Append as Checked..."),
     .Enabling = E::MainHasNodes,
     .Menu = M::File,
     .SeparatorBefore = true},
    {.Id = cmAppendUnchecked,
     .Name = "actAppendUnchecked",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Append as Unchecked..."),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmApplyOrder,
     .Name = "actApplyOrder",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Apply Order From..."),
     .Hint = QT_TRANSLATE_NOOP(
         "TMainCommands",
         "Sorts the list like another channel list|Sorts the list like another channel list, "
         "for example the backup from before a new channel scan"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File,
     .SeparatorBefore = true},
    {.Id = cmExport,
     .Name = "actExport",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Export..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Exports the channels as a table (CSV) for spreadsheet programs"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmAppendM3u,
     .Name = "actAppendM3u",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Append M3U Playlist..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Appends the udp:// and rtp:// channels of an M3U playlist, ticked"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File,
     .SeparatorBefore = true},
    {.Id = cmAppendReceiverList,
     .Name = "actAppendReceiverList",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Append Receiver List..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Appends the channels of a satellite receiver's list (Enigma2 "
                               "lamedb or VDR channels.conf), ticked"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmExportM3u,
     .Name = "actExportM3u",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Export M3U..."),
     .Hint = QT_TRANSLATE_NOOP(
         "TMainCommands", "Writes the channels as an M3U playlist for IPTV and SAT>IP players"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmExportPdf,
     .Name = "actExportPdf",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Export PDF..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Writes the channels as a printable PDF table"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmApplyCsv,
     .Name = "actApplyCsv",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Apply CSV..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Sorts the list like a table written by Export... and edited in a "
                               "spreadsheet, and takes its names where you choose"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmChanges,
     .Name = "actChanges",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Changes..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Shows what saving would change in the list file"),
     .Enabling = E::ListOrFile,
     .Menu = M::File,
     .SeparatorBefore = true},
    {.Id = cmCompareWith,
     .Name = "actCompareWith",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Compare With..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Marks what is new, changed or renamed since another list|Marks "
                               "the channels that are new, retuned or renamed since another "
                               "list, for example the backup from before a new channel scan"),
     .Enabling = E::MainHasNodes,
     .Menu = M::File},
    {.Id = cmClearComparison,
     .Name = "actClearComparison",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Clear Comparison"),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Removes the marks of the comparison"),
     .Enabling = E::Compared,
     .Menu = M::File},
    {.Id = cmAddMissing,
     .Name = "actAddMissing",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Add Missing Channels..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Adds channels of the compared list that this list lacks"),
     .Enabling = E::Compared,
     .Menu = M::File},
    {.Id = cmInformation,
     .Name = "actInformation",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Information..."),
     .Menu = M::File},
    {.Id = cmExit,
     .Name = "actExit",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Exit"),
     .Keys = {Ctrl | Qt::Key_X},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Exit|Quits the application"),
     .Menu = M::File,
     .SeparatorBefore = true},
    // Edit.
    {.Id = cmUndo,
     .Name = "actUndo",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Undo"),
     .Keys = {Ctrl | Qt::Key_Z},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Undoes the last change of the list"),
     .Enabling = E::CanUndo,
     .Menu = M::Edit},
    // Both keys that programs use for it.
    {.Id = cmRedo,
     .Name = "actRedo",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Redo"),
     .Keys = {Ctrl | Qt::Key_Y, Ctrl | Shift | Qt::Key_Z},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Makes the change undone last again"),
     .Enabling = E::CanRedo,
     .Menu = M::Edit},
    {.Id = cmSearch,
     .Name = "actSearch",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Search..."),
     .Keys = {Ctrl | Qt::Key_Q},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Search by Root/Category/channel name"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Edit,
     .SeparatorBefore = true,
     .ToolBarPlace = 7},
    {.Id = cmGoTo,
     .Name = "actGoTo",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "GoTo..."),
     .Keys = {Ctrl | Qt::Key_G},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Goto channel by property"),
     .Menu = M::Edit,
     .ToolBarPlace = 9},
    {.Id = cmToggleBookmark,
     .Name = "actToggleBookmark",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Toggle Bookmark"),
     .Keys = {Qt::Key_F2},
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Edit,
     .SeparatorBefore = true},
    {.Id = cmDeleteAllBookmarks,
     .Name = "actDeleteAllBookmarks",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Delete All Bookmarks"),
     .Keys = {Shift | Qt::Key_Delete},
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Edit},
    {.Id = cmRestoreDeleted,
     .Name = "actRestoreDeleted",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Restore Deleted..."),
     .Enabling = E::MainHasNodes,
     .Menu = M::Edit,
     .SeparatorBefore = true},
    {.Id = cmMakeManHappy,
     .Name = "actMakeManHappy",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Make the Man Happy (Preview)..."),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Edit},
    {.Id = cmMakeIPTVXepgReady,
     .Name = "actMakeIPTVXepgReady",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Make IPTV External EPG Ready..."),
     .Enabling = E::MainHasNodes,
     .Menu = M::Edit},
    // View.
    {.Id = cmNoPath,
     .Name = "actNoPath",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "No Path"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::View,
     .CheckGroup = 1},
    {.Id = cmSmallPath,
     .Name = "actSmallPath",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Small Path"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::View,
     .CheckGroup = 1},
    {.Id = cmFullPath,
     .Name = "actFullPath",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Full Path"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::View,
     .CheckGroup = 1,
     .Checked = true},
    {.Id = cmViewStructure,
     .Name = "actViewStructure",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Structure"),
     .Keys = {Ctrl | Qt::Key_R},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "View Channel list as Treeview"),
     .Enabling = E::MainHasNodes,
     .Menu = M::View,
     .SeparatorBefore = true,
     .ToolBarPlace = 10,
     .CheckGroup = 2,
     .Checked = true},
    {.Id = cmViewChannelInfo,
     .Name = "actViewChannelInfo",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Channel Info"),
     .Keys = {Ctrl | Qt::Key_F},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "View detailed channel information"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::View,
     .ToolBarPlace = 11,
     .CheckGroup = 2},
    {.Id = cmShowChannelNumbers,
     .Name = "actShowChannelNumbers",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Channel Numbers"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::View,
     .SeparatorBefore = true,
     .CheckGroup = -1,
     .Checked = true},
    {.Id = cmViewChecking,
     .Name = "actViewChecking",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Check/Uncheck by channel properties"),
     .Menu = M::View,
     .CheckGroup = -1},
    {.Id = cmViewGoTo,
     .Name = "actViewGoTo",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "GoTo"),
     .Menu = M::View,
     .CheckGroup = -1},
    {.Id = cmColumns,
     .Name = "actColumns",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Columns..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Chooses the values shown in columns beside each channel"),
     .Menu = M::View,
     .SeparatorBefore = true},
    // Check/Uncheck.
    {.Id = cmChecking,
     .Name = "actChecking",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "By channel properties..."),
     .Keys = {Ctrl | Qt::Key_P},
     .Menu = M::Check},
    // Ctrl+R is "Structure"'s, whose menu comes first in the menu bar. This menu still shows it
    // beside "By Root and Category...", as text only: a second shortcut of the same keys
    // would make every press ambiguous, and then neither command runs.
    {.Id = cmCheckingByCategoryAndRoot,
     .Name = "actCheckingByCategoryAndRoot",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "By Root and Category...\tCtrl+R"),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "By Root and Category"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Check},
    {.Id = cmCheckDuplicates,
     .Name = "actCheckDuplicates",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "By Duplicates..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Checks the repeats of channels, keeping one of each|Checks every "
                               "channel with the same IDs (IPTV: address and port) as another, "
                               "keeping the first, the HD, the free-to-air one or the one with "
                               "more audio tracks of each set, and unchecks the rest"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Check},
    {.Id = cmUncheckAll,
     .Name = "actUncheckAll",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Uncheck All"),
     .Keys = {Ctrl | Qt::Key_U},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Unchecks all channels"),
     .Enabling = E::AnyChecked,
     .Menu = M::Check,
     .SeparatorBefore = true,
     .ToolBarPlace = 6},
    {.Id = cmCheckAll,
     .Name = "actCheckAll",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Check All"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Check},
    {.Id = cmInvertChecking,
     .Name = "actInvertChecking",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Invert Checking"),
     .Enabling = E::ActiveHasNodes,
     .Menu = M::Check},
    // With Checked do.
    {.Id = cmKeepMovedChannelsChecked,
     .Name = "actKeepMovedChannelsChecked",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Keep Moved Channels Checked"),
     .Menu = M::WithChecked,
     .CheckGroup = -1,
     .Checked = true},
    {.Id = cmRenameCategories,
     .Name = "actRenameCategories",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Rename Categories..."),
     .Keys = {Ctrl | Qt::Key_E},
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked,
     .SeparatorBefore = true},
    {.Id = cmRenameRoots,
     .Name = "actRenameRoots",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Rename Roots..."),
     .Keys = {Ctrl | Qt::Key_M},
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    {.Id = cmMoveCheckedToTop,
     .Name = "actMoveCheckedToTop",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Move Checked To Top"),
     .Keys = {Ctrl | Qt::Key_T},
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked,
     .SeparatorBefore = true},
    {.Id = cmMoveCheckedToBottom,
     .Name = "actMoveCheckedToBottom",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Move Checked To Bottom"),
     .Keys = {Ctrl | Qt::Key_B},
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    {.Id = cmDeleteChecked,
     .Name = "actDeleteChecked",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Delete Checked"),
     .Keys = {Ctrl | Qt::Key_Delete},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands", "Deletes checked channels"),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked,
     .SeparatorBefore = true,
     .ToolBarPlace = 8},
    {.Id = cmSaveCheckedAs,
     .Name = "actSaveCheckedAs",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Save Checked As..."),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    {.Id = cmSetGroup,
     .Name = "actSetGroup",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Set Channel Group (ABCDEFGH)..."),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked,
     .SeparatorBefore = true},
    {.Id = cmSetAutoUpdate,
     .Name = "actSetAutoUpdate",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Set Auto Update (DVBViewer 5.6.0+)..."),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    {.Id = cmSetEPGFlags,
     .Name = "actSetEPGFlags",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Set EPG Flags..."),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    {.Id = cmSetSpeakers,
     .Name = "actSetSpeakers",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Set Speakers (Default audio track)..."),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    {.Id = cmSetRDS,
     .Name = "actSetRDS",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Set RDS (Radio Data System)..."),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked},
    // After a channel scan.
    {.Id = cmReplaceInNames,
     .Name = "actReplaceInNames",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Replace in Names..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Replaces text in the names, categories or roots of channels"),
     .Enabling = E::MainHasNodes,
     .Menu = M::Edit,
     .SeparatorBefore = true},
    {.Id = cmCheckByComparison,
     .Name = "actCheckByComparison",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "By Comparison..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Checks the channels the comparison found new, changed or renamed"),
     .Enabling = E::Compared,
     .Menu = M::Check},
    {.Id = cmSortChecked,
     .Name = "actSortChecked",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Sort Checked By..."),
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Sorts the checked channels among the places they hold"),
     .Enabling = E::AnyChecked,
     .Menu = M::WithChecked,
     .SeparatorBefore = true},
    // Options and Help.
    {.Id = cmFolders,
     .Name = "actFolders",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Folders..."),
     .Menu = M::Options},
    {.Id = cmSettings,
     .Name = "actSettings",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Settings..."),
     .Menu = M::Options},
    {.Id = cmCodepage,
     .Name = "actCodepage",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Codepage (Advanced)..."),
     .Menu = M::Options},
    {.Id = cmHelp,
     .Name = "actHelp",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Help..."),
     .Keys = {Qt::Key_F1},
     .Menu = M::Help},
    {.Id = cmAbout,
     .Name = "actAbout",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "About..."),
     .Menu = M::Help},
    // The tree's popup menus and keys.
    {.Id = cmInsertCheckedBefore,
     .Name = "actInsertCheckedBefore",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Insert Checked channels before:"),
     .Enabling = E::AnyChecked},
    {.Id = cmInsertCheckedAfter,
     .Name = "actInsertCheckedAfter",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Insert Checked channels after:"),
     .Enabling = E::AnyChecked},
    {.Id = cmTune,
     .Name = "actTune",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Tune"),
     .Keys = {Qt::Key_F9},
     .Enabling = E::ByViewer},
    {.Id = cmEditChannelName,
     .Name = "actEditChannelName",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Edit Channel Name..."),
     .Enabling = E::ActiveHasNodes},
    {.Id = cmDefaultAudioTrack,
     .Name = "actDefaultAudioTrack",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Default Audio Track"),
     .Keys = {Qt::Key_F11}},
    {.Id = cmExpandTreeView,
     .Name = "actExpandTreeView",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Expand TreeView"),
     .Enabling = E::ActiveHasNodes},
    {.Id = cmCollapseTreeView,
     .Name = "actCollapseTreeView",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Collapse TreeView"),
     .Enabling = E::ActiveHasNodes},
    {.Id = cmFocusMainForm,
     .Name = "actFocusMainForm",
     .Caption = "",
     .Keys = {Ctrl | Qt::Key_F12}},
    // Ctrl+C is no other command's; in a text field the field's own copy goes first.
    {.Id = cmCopyLine,
     .Name = "actCopyLine",
     .Caption = QT_TRANSLATE_NOOP("TMainCommands", "Copy Line"),
     .Keys = {Ctrl | Qt::Key_C},
     .Hint = QT_TRANSLATE_NOOP("TMainCommands",
                               "Copies the selected channel's line as shown, its columns "
                               "separated by tabs"),
     .Enabling = E::MainHasNodes},
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Pairs a menu place with the object name and translatable title of its menu in the bar. A row
// whose Menu matches no entry here appears in no menu.
struct TMenuTitle {
    TMenuPlace Place;
    const char* Name;
    const char* Title;
};
// The menu bar's order, left to right. BuildMenus adds the menus in this order.
const TMenuTitle MenuTitles[] = {
    {M::File, "mnFile", QT_TRANSLATE_NOOP("TMainCommands", "&File")},
    {M::Edit, "mnEdit", QT_TRANSLATE_NOOP("TMainCommands", "&Edit")},
    {M::View, "mnView", QT_TRANSLATE_NOOP("TMainCommands", "&View")},
    {M::Check, "mnCheck", QT_TRANSLATE_NOOP("TMainCommands", "&Check/Uncheck")},
    {M::WithChecked, "mnWithChecked", QT_TRANSLATE_NOOP("TMainCommands", "&With Checked do")},
    {M::Options, "mnOptions", QT_TRANSLATE_NOOP("TMainCommands", "&Options")},
    {M::Help, "mnHelp", QT_TRANSLATE_NOOP("TMainCommands", "&Help")},
};

} // namespace

// Hands out the table itself, so callers see the same rows, in the same order, that the
// constructor used.
const std::vector<TCommandRow>& TMainCommands::Table() {
    return CommandTable;
}

// The id must be one of the table's ids. If two rows shared an id, the later row would win in the
// lookup.
const TCommandRow& TMainCommands::Row(TCommandId id) {
    // The table lists every command once, in any order.
    static const std::array<const TCommandRow*, CommandCount> rows = [] {
        // Value-initialised, so every slot starts as nullptr until its row fills it.
        std::array<const TCommandRow*, CommandCount> byId{};
        // The row's Id is used as the index, so every id must lie in the range 0 to CommandCount -
        // 1.
        for (const TCommandRow& row : CommandTable)
            byId[row.Id] = &row;
        return byId;
    }();
    // The lookup is constant time. The array is built only once, on the first call, as a
    // function-local static.
    return *rows[id];
}

// Parented to the window, so Qt deletes this object along with the window. The actions are
// children of the window itself, and the groups are children of this object.
TMainCommands::TMainCommands(QWidget& window) : QObject(&window) {
    // Maps a check group number to its QActionGroup, so all rows with the same positive number end
    // up in one group. The map is only needed while the actions are being built.
    std::map<int, QActionGroup*> groups;
    for (const TCommandRow& row : CommandTable) {
        // tr here uses the TMainCommands context, which is the context the table's
        // QT_TRANSLATE_NOOP marks name, so the marked strings find their translations at run time.
        auto* action = new QAction(tr(row.Caption), &window);
        // The object name is the row's Name. CommandIcon picks the icon by it, and code elsewhere
        // in the window can find the action by name.
        action->setObjectName(QLatin1String(row.Name));
        action->setIcon(CommandIcon(action->objectName()));
        QList<QKeySequence> keys;
        // A zero entry stands for no key and is skipped. Redo's two entries become two shortcuts:
        // Ctrl+Y and Ctrl+Shift+Z.
        for (int key : row.Keys)
            if (key != 0)
                keys.append(QKeySequence(key));
        // A row without keys keeps the action's default of no shortcut.
        if (!keys.isEmpty())
            action->setShortcuts(keys);
        // A null or empty hint sets no tips at all. The text is translated before it is split, so
        // the '|' is looked for in the translated text.
        const QString hint = row.Hint && row.Hint[0] ? tr(row.Hint) : QString();
        if (!hint.isEmpty()) {
            // Text before the first '|' becomes the tooltip and text after it becomes the status
            // tip. "Exit|Quits the application" gives the tooltip "Exit" and the status tip "Quits
            // the application". A hint without '|', such as "Deletes checked channels", becomes
            // both tips unchanged.
            const qsizetype bar = hint.indexOf(QLatin1Char('|'));
            action->setToolTip(bar < 0 ? hint : hint.left(bar));
            action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        // Any nonzero CheckGroup makes the action checkable, starting in the row's Checked state.
        // Channel Numbers (group -1) starts ticked and toggles on its own.
        if (row.CheckGroup != 0) {
            action->setCheckable(true);
            action->setChecked(row.Checked);
        }
        // A positive number joins an exclusive group. Since QActionGroup is exclusive by default,
        // checking Small Path unchecks Full Path, and checking Channel Info unchecks Structure.
        if (row.CheckGroup > 0) {
            // operator[] inserts a null pointer the first time a number is seen. The group is then
            // created only once, and the reference writes the new group straight into the map.
            QActionGroup*& group = groups[row.CheckGroup];
            if (!group) {
                group = new QActionGroup(this);
                // Recorded in FGroups besides being parented to this object, so the groups can be
                // reached after the local map is gone.
                FGroups.push_back(group);
            }
            // Each group's rows set Checked on just one action (Full Path in group 1, Structure in
            // group 2), so every exclusive group starts with exactly one ticked action.
            group->addAction(action);
        }
        // Shortcuts work wherever the focus is in the window, menus open or not.
        window.addAction(action);
        // Stored by command id. Row-driven methods like BuildMenus and Update look the action up
        // here.
        FActions[row.Id] = action;
    }
    // The viewer's state enables these once the timer has looked at it.
    for (const TCommandRow& row : CommandTable)
        if (row.Enabling == E::ByViewer)
            FActions[row.Id]->setEnabled(false);
}

// Nothing to release by hand: Qt's parent-child ownership frees the actions with the window and
// the groups with this object.
TMainCommands::~TMainCommands() = default;

// Adds one menu per MenuTitles entry, then scans the whole table for each menu, so the items keep
// table order. The Edit menu comes out as: Undo, Redo, separator, Search, GoTo, separator, Toggle
// Bookmark, Delete All Bookmarks, separator, Restore Deleted, Make the Man Happy, Make IPTV
// External EPG Ready, separator, Replace in Names.
void TMainCommands::BuildMenus(QMenuBar& bar) const {
    for (const TMenuTitle& title : MenuTitles) {
        QMenu* menu = bar.addMenu(tr(title.Title));
        // Named so the menu can be found by name, as the actions can.
        menu->setObjectName(QLatin1String(title.Name));
        for (const TCommandRow& row : CommandTable) {
            if (row.Menu != title.Place)
                continue;
            // No menu's first row sets SeparatorBefore, so no menu opens with a separator.
            if (row.SeparatorBefore)
                menu->addSeparator();
            // The same QAction can appear in a menu and on the toolbar, sharing one enabled and
            // checked state.
            menu->addAction(FActions[row.Id]);
        }
    }
}

// Gathers the rows with a positive ToolBarPlace and sorts them by that place. Places 1 to 11 give:
// Open DVBViewer, Save DVBViewer, Open, Save, Save As, Uncheck All, Search, Delete Checked, GoTo,
// Structure, Channel Info. No separators are added here.
std::vector<QAction*> TMainCommands::ToolBarActions() const {
    std::vector<const TCommandRow*> rows;
    for (const TCommandRow& row : CommandTable)
        if (row.ToolBarPlace > 0)
            rows.push_back(&row);
    // std::sort is not stable, so two rows with the same place would come out in unspecified
    // order. Every place in the table is distinct.
    std::sort(rows.begin(), rows.end(), [](const TCommandRow* a, const TCommandRow* b) {
        return a->ToolBarPlace < b->ToolBarPlace;
    });
    std::vector<QAction*> actions;
    for (const TCommandRow* row : rows)
        actions.push_back(FActions[row->Id]);
    return actions;
}

// The handler is moved into the slot, and each trigger runs it through RunGuarded. Because the
// connection's context is this object, it ends when this object is destroyed. Connecting one id
// twice adds a second connection, and both handlers then run.
void TMainCommands::Connect(TCommandId id, std::function<void()> body) {
    connect(FActions[id], &QAction::triggered, this,
            [body = std::move(body)] { RunGuarded([&body] { body(); }); });
}

// Called with a fresh TState each time. Every row except the ByViewer ones is set, whether its
// state changed or not.
void TMainCommands::Update(const TState& state) {
    for (const TCommandRow& row : CommandTable) {
        // Starts as true, so an Enabling value with no case below leaves its action enabled.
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
        // Changes... stays available with an empty tree as long as a list file is known, or with
        // nodes and no file.
        case E::ListOrFile:
            enabled = state.MainHasNodes || state.HasListFile;
            break;
        // Skipped with continue, so the enabled state of Save DVBViewer and Tune stays as the
        // constructor or other code last set it.
        case E::ByViewer:
            continue;
        case E::Compared:
            enabled = state.HasComparison;
            break;
        }
        // Each action's state is set on every call, so a state that flips back and forth between
        // calls is always followed.
        FActions[row.Id]->setEnabled(enabled);
    }
}
