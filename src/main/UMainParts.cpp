#include "main/UMain.h"

#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "icons/UIcons.h"
#include "main/UStructureTreeView.h"
#include "structure/UStructure.h"
#include "views/UChannelTreeView.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

// The main window's parts: its commands, menus, tool bars, panes and status bar.

namespace {

constexpr int HappyPanelWidth = 20;
constexpr int ToolButtonWidth = 87;
constexpr int ToolButtonHeight = 52;

} // namespace

QAction* TfrmMain::MakeAction(const char* name, const QString& caption,
                              const QKeySequence& shortcut, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setIcon(CommandIcon(action->objectName()));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!hint.isEmpty()) {
        // "short|long": the short part is the tool tip, the long part the status bar text.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        action->setToolTip(bar < 0 ? hint : hint.left(bar));
        action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    }
    // Shortcuts work wherever the focus is in the window, menus open or not.
    addAction(action);
    return action;
}

void TfrmMain::CreateActions() {
    const auto key = [](int k) { return QKeySequence(k); };
    const int ctrl = static_cast<int>(Qt::CTRL);

    actOpenDVBViewerFile =
        MakeAction("actOpenDVBViewerFile", QStringLiteral("Open DVBViewer"), key(ctrl | Qt::Key_D),
                   QStringLiteral("Opens DVBViewer channel list"));
    actSaveDVBViewerFile = MakeAction("actSaveDVBViewerFile", QStringLiteral("Save DVBViewer"), {},
                                      QStringLiteral("Close DVBViewer (and stop RS) to enable"));
    actFileOpen = MakeAction("actFileOpen", QStringLiteral("Open..."), key(ctrl | Qt::Key_O),
                             QStringLiteral("Opens an existing file in work folder"));
    actFileSaveAs = MakeAction("actFileSaveAs", QStringLiteral("Save As..."), key(ctrl | Qt::Key_V),
                               QStringLiteral("Saves the file in work folder with a new name"));
    actFileSave = MakeAction("actFileSave", QStringLiteral("Save"), key(ctrl | Qt::Key_S),
                             QStringLiteral("Saves the file in work folder with current name"));
    actAppendChecked = MakeAction("actAppendChecked", QStringLiteral("Append as Checked..."));
    actAppendUnchecked = MakeAction("actAppendUnchecked", QStringLiteral("Append as Unchecked..."));
    actApplyOrder = MakeAction(
        "actApplyOrder", QStringLiteral("Apply Order From..."), {},
        QStringLiteral("Sorts the list like another channel list|Sorts the list like another "
                       "channel list, for example the backup from before a new channel scan"));
    actExport = MakeAction("actExport", QStringLiteral("Export..."), {},
                           QStringLiteral("Exports the channels as a table (CSV) for "
                                          "spreadsheet programs"));
    actChanges = MakeAction("actChanges", QStringLiteral("Changes..."), {},
                            QStringLiteral("Shows what saving would change in the list file"));
    actInformation = MakeAction("actInformation", QStringLiteral("Information..."));
    actExit = MakeAction("actExit", QStringLiteral("Exit"), key(ctrl | Qt::Key_X),
                         QStringLiteral("Exit|Quits the application"));

    actUndo = MakeAction("actUndo", QStringLiteral("Undo"), QKeySequence::Undo,
                         QStringLiteral("Undoes the last change of the list"));
    actRedo = MakeAction("actRedo", QStringLiteral("Redo"), key(ctrl | Qt::Key_Y),
                         QStringLiteral("Makes the change undone last again"));
    // Both keys that programs use for it.
    actRedo->setShortcuts(
        {key(ctrl | Qt::Key_Y), key(ctrl | static_cast<int>(Qt::SHIFT) | Qt::Key_Z)});
    // The tool bar's buttons keep their short captions; the menu names the step.
    actUndo->setIconText(QStringLiteral("Undo"));
    actRedo->setIconText(QStringLiteral("Redo"));

    actSearch = MakeAction("actSearch", QStringLiteral("Search..."), key(ctrl | Qt::Key_Q),
                           QStringLiteral("Search by Root/Category/channel name"));
    actGoTo = MakeAction("actGoTo", QStringLiteral("GoTo..."), key(ctrl | Qt::Key_G),
                         QStringLiteral("Goto channel by property"));
    actToggleBookmark =
        MakeAction("actToggleBookmark", QStringLiteral("Toggle Bookmark"), key(Qt::Key_F2));
    actDeleteAllBookmarks =
        MakeAction("actDeleteAllBookmarks", QStringLiteral("Delete All Bookmarks"),
                   key(static_cast<int>(Qt::SHIFT) | Qt::Key_Delete));
    actRestoreDeleted = MakeAction("actRestoreDeleted", QStringLiteral("Restore Deleted..."));
    actMakeManHappy =
        MakeAction("actMakeManHappy", QStringLiteral("Make the Man Happy (Preview)..."));
    actMakeIPTVXepgReady =
        MakeAction("actMakeIPTVXepgReady", QStringLiteral("Make IPTV External EPG Ready..."));

    actNoPath = MakeAction("actNoPath", QStringLiteral("No Path"));
    actSmallPath = MakeAction("actSmallPath", QStringLiteral("Small Path"));
    actFullPath = MakeAction("actFullPath", QStringLiteral("Full Path"));
    FPathGroup = new QActionGroup(this);
    for (QAction* a : {actNoPath, actSmallPath, actFullPath}) {
        a->setCheckable(true);
        FPathGroup->addAction(a);
    }
    actFullPath->setChecked(true);

    actViewStructure =
        MakeAction("actViewStructure", QStringLiteral("Structure"), key(ctrl | Qt::Key_R),
                   QStringLiteral("View Channel list as Treeview"));
    actViewChannelInfo =
        MakeAction("actViewChannelInfo", QStringLiteral("Channel Info"), key(ctrl | Qt::Key_F),
                   QStringLiteral("View detailed channel information"));
    FPaneGroup = new QActionGroup(this);
    for (QAction* a : {actViewStructure, actViewChannelInfo}) {
        a->setCheckable(true);
        FPaneGroup->addAction(a);
    }
    actViewStructure->setChecked(true);

    actShowChannelNumbers = MakeAction("actShowChannelNumbers", QStringLiteral("Channel Numbers"));
    actShowChannelNumbers->setCheckable(true);
    actShowChannelNumbers->setChecked(true);
    actViewChecking =
        MakeAction("actViewChecking", QStringLiteral("Check/Uncheck by channel  properties"));
    actViewChecking->setCheckable(true);
    actViewGoTo = MakeAction("actViewGoTo", QStringLiteral("GoTo"));
    actViewGoTo->setCheckable(true);

    actChecking = MakeAction("actChecking", QStringLiteral("By channel properties..."),
                             key(ctrl | Qt::Key_P));
    // Ctrl+R is "Structure"'s, whose menu comes first in the menu bar. This menu still shows
    // it beside "By Root and Category...", as text only: a second shortcut of the same keys
    // would make every press ambiguous, and then neither command runs.
    actCheckingByCategoryAndRoot = MakeAction("actCheckingByCategoryAndRoot",
                                              QStringLiteral("By Root and Category...\tCtrl+R"));
    actCheckingByCategoryAndRoot->setToolTip(QStringLiteral("By Root and Category"));
    actCheckDuplicates = MakeAction(
        "actCheckDuplicates", QStringLiteral("By Duplicates"), {},
        QStringLiteral("Checks every channel that repeats an earlier one|Checks every channel "
                       "with the same IDs (IPTV: address and port) as an earlier channel, and "
                       "unchecks the rest"));
    actUncheckAll = MakeAction("actUncheckAll", QStringLiteral("Uncheck All"),
                               key(ctrl | Qt::Key_U), QStringLiteral("Unchecks all channels"));
    actCheckAll = MakeAction("actCheckAll", QStringLiteral("Check All"));
    actInvertChecking = MakeAction("actInvertChecking", QStringLiteral("Invert Checking"));

    actKeepMovedChannelsChecked =
        MakeAction("actKeepMovedChannelsChecked", QStringLiteral("Keep Moved Channels Checked"));
    actKeepMovedChannelsChecked->setCheckable(true);
    actKeepMovedChannelsChecked->setChecked(true);
    actRenameCategories = MakeAction("actRenameCategories", QStringLiteral("Rename Categories..."),
                                     key(ctrl | Qt::Key_E));
    actRenameRoots =
        MakeAction("actRenameRoots", QStringLiteral("Rename Roots..."), key(ctrl | Qt::Key_M));
    actMoveCheckedToTop = MakeAction("actMoveCheckedToTop", QStringLiteral("Move Checked To Top"),
                                     key(ctrl | Qt::Key_T));
    actMoveCheckedToBottom = MakeAction(
        "actMoveCheckedToBottom", QStringLiteral("Move Checked To Bottom"), key(ctrl | Qt::Key_B));
    actDeleteChecked =
        MakeAction("actDeleteChecked", QStringLiteral("Delete Checked"), key(ctrl | Qt::Key_Delete),
                   QStringLiteral("Deletes checked channels"));
    actSaveCheckedAs = MakeAction("actSaveCheckedAs", QStringLiteral("Save Checked As..."));
    actSetGroup = MakeAction("actSetGroup", QStringLiteral("Set Channel Group (ABCDEFGH)..."));
    actSetAutoUpdate =
        MakeAction("actSetAutoUpdate", QStringLiteral("Set Auto Update (DVBViewer 5.6.0+)..."));
    actSetEPGFlags = MakeAction("actSetEPGFlags", QStringLiteral("Set EPG Flags..."));
    actSetSpeakers =
        MakeAction("actSetSpeakers", QStringLiteral("Set Speakers (Default audio track)..."));
    actSetRDS = MakeAction("actSetRDS", QStringLiteral("Set RDS (Radio Data System)..."));

    actFolders = MakeAction("actFolders", QStringLiteral("Folders..."));
    actSettings = MakeAction("actSettings", QStringLiteral("Settings..."));
    actCodepage = MakeAction("actCodepage", QStringLiteral("Codepage (Advanced)..."));
    actHelp = MakeAction("actHelp", QStringLiteral("Help..."), key(Qt::Key_F1));
    actAbout = MakeAction("actAbout", QStringLiteral("About..."));

    actInsertCheckedBefore =
        MakeAction("actInsertCheckedBefore", QStringLiteral("Insert Checked channels before:"));
    actInsertCheckedAfter =
        MakeAction("actInsertCheckedAfter", QStringLiteral("Insert Checked channels after:"));
    actTune = MakeAction("actTune", QStringLiteral("Tune"), key(Qt::Key_F9));
    actEditChannelName = MakeAction("actEditChannelName", QStringLiteral("Edit Channel Name..."));
    actDefaultAudioTrack =
        MakeAction("actDefaultAudioTrack", QStringLiteral("Default Audio Track"), key(Qt::Key_F11));
    actExpandTreeView = MakeAction("actExpandTreeView", QStringLiteral("Expand TreeView"));
    actCollapseTreeView = MakeAction("actCollapseTreeView", QStringLiteral("Collapse TreeView"));
    actFocusMainForm = MakeAction("actFocusMainForm", QString(), key(ctrl | Qt::Key_F12));
}

void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnFile"));
    file->addActions({actOpenDVBViewerFile, actSaveDVBViewerFile});
    file->addSeparator();
    file->addActions({actFileOpen, actFileSaveAs, actFileSave});
    file->addSeparator();
    file->addActions({actAppendChecked, actAppendUnchecked});
    file->addSeparator();
    file->addActions({actApplyOrder, actExport});
    file->addSeparator();
    file->addActions({actChanges, actInformation});
    file->addSeparator();
    file->addAction(actExit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    edit->addActions({actUndo, actRedo});
    edit->addSeparator();
    edit->addActions({actSearch, actGoTo});
    edit->addSeparator();
    edit->addActions({actToggleBookmark, actDeleteAllBookmarks});
    edit->addSeparator();
    edit->addActions({actRestoreDeleted, actMakeManHappy, actMakeIPTVXepgReady});

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnView"));
    view->addActions({actNoPath, actSmallPath, actFullPath});
    view->addSeparator();
    view->addActions({actViewStructure, actViewChannelInfo});
    view->addSeparator();
    view->addActions({actShowChannelNumbers, actViewChecking, actViewGoTo});

    QMenu* check = bar->addMenu(QStringLiteral("&Check/Uncheck"));
    check->setObjectName(QStringLiteral("mnCheck"));
    check->addActions({actChecking, actCheckingByCategoryAndRoot, actCheckDuplicates});
    check->addSeparator();
    check->addActions({actUncheckAll, actCheckAll, actInvertChecking});

    QMenu* withChecked = bar->addMenu(QStringLiteral("&With Checked do"));
    withChecked->setObjectName(QStringLiteral("mnWithChecked"));
    withChecked->addAction(actKeepMovedChannelsChecked);
    withChecked->addSeparator();
    withChecked->addActions({actRenameCategories, actRenameRoots});
    withChecked->addSeparator();
    withChecked->addActions({actMoveCheckedToTop, actMoveCheckedToBottom});
    withChecked->addSeparator();
    withChecked->addActions({actDeleteChecked, actSaveCheckedAs});
    withChecked->addSeparator();
    withChecked->addActions(
        {actSetGroup, actSetAutoUpdate, actSetEPGFlags, actSetSpeakers, actSetRDS});

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnOptions"));
    options->addActions({actFolders, actSettings, actCodepage});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnHelp"));
    help->addActions({actHelp, actAbout});

    pmChannels = new QMenu(this);
    pmChannels->setObjectName(QStringLiteral("pmChannels"));
    pmChannels->addActions({actInsertCheckedBefore, actInsertCheckedAfter});
    pmChannels->addSeparator();
    pmChannels->addActions({actMoveCheckedToTop, actMoveCheckedToBottom, actUncheckAll, actTune,
                            actEditChannelName, actExpandTreeView, actCollapseTreeView,
                            actToggleBookmark});

    pmSubChannels = new QMenu(this);
    pmSubChannels->setObjectName(QStringLiteral("pmSubChannels"));
    pmSubChannels->addActions({actEditChannelName, actDefaultAudioTrack});

    pmStructure = new QMenu(this);
    pmStructure->setObjectName(QStringLiteral("pmStructure"));
    pmStructure->addActions({actExpandTreeView, actCollapseTreeView});

    tvChannels->SetPopupMenus(pmChannels, pmSubChannels);
    tvStructure->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvStructure, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex node = tvStructure->indexAt(pos);
        if (!node.isValid())
            return;
        tvStructure->setCurrentIndex(node);
        pmStructure->popup(tvStructure->viewport()->mapToGlobal(pos));
    });
}

void TfrmMain::CreateToolBar() {
    tbMain = new QToolBar(QStringLiteral("Commands"), this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setOrientation(Qt::Vertical);
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setIconSize(QSize(32, 32));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::LeftToolBarArea, tbMain);
    for (QAction* a : {actOpenDVBViewerFile, actSaveDVBViewerFile, actFileOpen, actFileSave,
                       actFileSaveAs, actUncheckAll, actSearch, actDeleteChecked, actGoTo,
                       actViewStructure, actViewChannelInfo}) {
        tbMain->addAction(a);
        if (QWidget* button = tbMain->widgetForAction(a))
            button->setFixedSize(ToolButtonWidth, ToolButtonHeight);
    }
    // The captions must fit the fixed buttons whole, whatever the user's font: the bar takes
    // the largest size, up to the window's, at which the longest caption fits.
    QFont font = tbMain->font();
    const auto widest = [this](const QFont& f) {
        const QFontMetrics metrics(f);
        int width = 0;
        for (const QAction* a : tbMain->actions())
            width = qMax(width, metrics.horizontalAdvance(a->iconText()));
        return width;
    };
    while (font.pointSizeF() > 6.0 && widest(font) > ToolButtonWidth - 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    tbMain->setFont(font);
    tbMain->layout()->setSpacing(0);
    tbMain->layout()->setContentsMargins(0, 0, 0, 0);

    // Undo and Redo sit at the right end of the menu bar: the bar on the left has no room for
    // another row at the window's usual size.
    tbUndo = new QToolBar(QStringLiteral("Undo"), this);
    tbUndo->setObjectName(QStringLiteral("tbUndo"));
    tbUndo->setMovable(false);
    tbUndo->setFloatable(false);
    tbUndo->setIconSize(QSize(16, 16));
    tbUndo->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbUndo->addActions({actUndo, actRedo});
    tbUndo->layout()->setContentsMargins(0, 0, 0, 0);
    menuBar()->setCornerWidget(tbUndo, Qt::TopRightCorner);
}

void TfrmMain::CreatePanes() {
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setOpaqueResize(true);

    tvChannels = new TChannelTreeView(FSplitter);
    tvChannels->setObjectName(QStringLiteral("tvChannels"));
    tvChannels->setModel(&FDocument->Tree());
    tvChannels->SetF12TogglesTick(true);
    tvChannels->setMinimumWidth(MinimumPaneWidth);
    // The selection stays visible when the tree loses the focus.
    QPalette palette = tvChannels->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    tvChannels->setPalette(palette);
    FDocument->Tree().SetDecorationProvider([](int nodeImage, int selectedImage) {
        return QVariant(NodeIcon(nodeImage, selectedImage));
    });

    auto* right = new QWidget(FSplitter);
    right->setMinimumWidth(MinimumPaneWidth);
    auto* layout = new QHBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    tvStructure = new TStructureTreeView(right);
    tvStructure->setObjectName(QStringLiteral("tvStructure"));
    tvStructure->setHeaderHidden(true);
    tvStructure->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvStructure->setUniformRowHeights(true);
    FStructureModel = new TStructureModel(*FTheStructure, this);
    FStructureModel->SetDecorationProvider([](int nodeImage, int selectedImage) {
        return QVariant(NodeIcon(nodeImage, selectedImage));
    });
    tvStructure->setModel(FStructureModel);
    reChannelInfo = new QTextEdit(right);
    reChannelInfo->setObjectName(QStringLiteral("reChannelInfo"));
    reChannelInfo->setReadOnly(true);
    reChannelInfo->setLineWrapMode(QTextEdit::NoWrap);
    reChannelInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reChannelInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(tvStructure);
    layout->addWidget(reChannelInfo);

    FSplitter->addWidget(tvChannels);
    FSplitter->addWidget(right);
    FSplitter->setStretchFactor(1, 1);
    setCentralWidget(FSplitter);
}

void TfrmMain::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    const int widths[4] = {HappyPanelWidth, 100, 200, 100};
    const QString texts[4] = {QString(), QStringLiteral("Checked: 0"),
                              QStringLiteral("Shift+Up/Down: Toggle checkboxes"),
                              QStringLiteral("F1: Help")};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 0)
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel);
        FStatusPanels[i] = panel;
    }
    UpdateHappyPanel();
}
