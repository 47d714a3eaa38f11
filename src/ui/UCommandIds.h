#pragma once

// The main window's commands by identifier: the windows that offer some of them again (the
// restore window) ask for them by these, never by an object name.
enum TCommandId : int {
    // File.
    cmOpenDVBViewerFile,
    cmSaveDVBViewerFile,
    cmFileOpen,
    cmFileSaveAs,
    cmFileSave,
    cmAppendChecked,
    cmAppendUnchecked,
    cmApplyOrder,
    cmExport,
    cmChanges,
    cmInformation,
    cmExit,
    // Edit.
    cmUndo,
    cmRedo,
    cmSearch,
    cmGoTo,
    cmToggleBookmark,
    cmDeleteAllBookmarks,
    cmRestoreDeleted,
    cmMakeManHappy,
    cmMakeIPTVXepgReady,
    // View.
    cmNoPath,
    cmSmallPath,
    cmFullPath,
    cmViewStructure,
    cmViewChannelInfo,
    cmShowChannelNumbers,
    cmViewChecking,
    cmViewGoTo,
    // Check/Uncheck.
    cmChecking,
    cmCheckingByCategoryAndRoot,
    cmCheckDuplicates,
    cmUncheckAll,
    cmCheckAll,
    cmInvertChecking,
    // With Checked do.
    cmKeepMovedChannelsChecked,
    cmRenameCategories,
    cmRenameRoots,
    cmMoveCheckedToTop,
    cmMoveCheckedToBottom,
    cmDeleteChecked,
    cmSaveCheckedAs,
    cmSetGroup,
    cmSetAutoUpdate,
    cmSetEPGFlags,
    cmSetSpeakers,
    cmSetRDS,
    // Options and Help.
    cmFolders,
    cmSettings,
    cmCodepage,
    cmHelp,
    cmAbout,
    // In no menu of the menu bar.
    cmInsertCheckedBefore,
    cmInsertCheckedAfter,
    cmTune,
    cmEditChannelName,
    cmDefaultAudioTrack,
    cmExpandTreeView,
    cmCollapseTreeView,
    cmFocusMainForm,
    // After a channel scan: the comparison with the list before and what builds on it.
    cmCompareWith,
    cmClearComparison,
    cmAddMissing,
    cmCheckByComparison,
    CommandCount
};
