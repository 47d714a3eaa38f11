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
    // Lists from and for other programs and devices.
    cmAppendM3u,
    cmExportM3u,
    cmExportPdf,
    cmApplyCsv,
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
    CommandCount
};
