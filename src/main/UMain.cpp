#include "main/UMain.h"

#include "channels/UChannel.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "channels/UCodePageGuess.h"
#include "document/UChannelDocument.h"
#include "document/UChannelFilter.h"
#include "document/UChannelFilterModel.h"
#include "document/UChannelIdentity.h"
#include "document/UChannelLine.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "exchange/UExchangeCommands.h"
#include "help/About.h"
#include "help/UMyHelp.h"
#include "help/UTextInfo.h"
#include "icons/UIcons.h"
#include "iptv/UMakeIPTVXepg.h"
#include "main/UApplyOrderWindow.h"
#include "main/UCodePageBar.h"
#include "main/UColumnsWindow.h"
#include "main/UEditCommands.h"
#include "main/UInformation.h"
#include "main/UMainCommands.h"
#include "main/URescanCommands.h"
#include "main/UStructureTreeView.h"
#include "main/UTreeFollower.h"
#include "main/UUndoHistory.h"
#include "restore/URestore.h"
#include "selection/UCheckCategories.h"
#include "selection/UChecking.h"
#include "selection/UGoTo.h"
#include "selection/UJumps.h"
#include "selection/USearch.h"
#include "selection/USelectionHost.h"
#include "settings/UCodePage.h"
#include "settings/USettings.h"
#include "settings/USettingsWindow.h"
#include "settings/UWindowPlace.h"
#include "structure/UMakeManHappy.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"
#include "viewer/UFolders.h"
#include "viewer/UTuning.h"
#include "viewer/UViewerEnvironment.h"
#include "views/UChannelTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include <QTreeView>
#include <QWindow>

namespace {

// Long enough to be read once the menu has closed.
constexpr int DuplicatesMessageTimeout = 10000;
constexpr int ShownOnlyMessageTimeout = 8000;

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), FPrompt(std::make_unique<TDialogPrompt>()),
      FDocument(std::make_unique<TChannelDocument>(*FPrompt)),
      FTheStructure(std::make_unique<TStructure>()), FWorkspace(std::make_unique<TWorkspace>()),
      FSelectionHost(std::make_unique<TSelectionHost>(*FWorkspace)) {
    setObjectName(QStringLiteral("frmMain"));
    FUndoHistory = new TUndoHistory(*FDocument, this);
    setWindowIcon(AppIcon());
    resize(768, 608);
    setMinimumSize(200, 200);

    CreateActions();
    CreatePanes();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    // FormCreate: the list, the structure and the tuning manager live in the document.
    UpdateCaption(QString());
    // Names are converted in the code page in force at each conversion, so a changed code
    // page shows at once; the separators likewise come from the settings each time.
    SetNameCodePageProvider([] { return EffectiveCodePage(); });
    SetChannelSeparatorProvider([] { return Settings().ChannelSeparator; });
    SetRootSeparatorProvider([] { return Settings().RootSeparator; });
    ShowInfoPane();

    FDocument->SetTreeSelection(tvChannels->selectionModel());
    FWorkspace->SetMainTree(FDocument->MainTree());
    tvStructure->SetMainTree(FDocument->MainTree());

    CreateSelectionWindows();
    FEditCommands = new TEditCommands(*FDocument, *FWorkspace, this);
    ConnectCommands();
    ConnectEditCommands();
    FRescan = new TRescanCommands(*FDocument, *FWorkspace, *statusBar(), this);
    FRescan->Connect(*FCommands);
    FRescan->ConnectHeader(*tvChannels->header());
    connect(FRescan, &TRescanCommands::ComparisonChanged, this, &TfrmMain::UpdateActions);
    connect(FRescan, &TRescanCommands::TicksChanged, this, [this] {
        FSelectionHost->UpdateGoToWindow();
        UpdateActions();
    });

    connect(&TuningManager(), &TTuningManager::ChannelsRead, this, &TfrmMain::ViewerChannelsRead);
    connect(&TuningManager(), &TTuningManager::ViewerCallFailed, this, &TfrmMain::ViewerCallFailed);
    tiEnabled = new QTimer(this);
    tiEnabled->setObjectName(QStringLiteral("tiEnabled"));
    tiEnabled->setInterval(EnabledTimerInterval);
    connect(tiEnabled, &QTimer::timeout, this, &TfrmMain::tiEnabledTimer);
    tiEnabled->start();

    // The window sees keys before its controls.
    qApp->installEventFilter(this);
    UpdateActions();
    Command(cmSaveDVBViewerFile)->setEnabled(false);
    Command(cmTune)->setEnabled(false);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    tiEnabled->stop();
    // Hidden first, so that their places reach the settings; their visibility stays
    // remembered for the next start.
    for (QDialog* window : {static_cast<QDialog*>(FfrmGoTo), static_cast<QDialog*>(FfrmChecking)}) {
        window->hide();
        delete window;
    }
    FfrmGoTo = nullptr;
    FfrmChecking = nullptr;
    // The restore window and the structure pane borrow channels and the structure, which go
    // before the child widgets do.
    delete FRestoreWindow.data();
    // The history reaches into the document, which goes before the child objects do.
    delete FUndoHistory;
    FUndoHistory = nullptr;
    tvStructure->setModel(nullptr);
    // The settings reach the file once, at the end of the run.
    RunGuarded([] { SaveSettings(); });
}

TChannels& TfrmMain::Channels() {
    return FDocument->Channels();
}
TTuningManager& TfrmMain::TuningManager() {
    return FDocument->TuningManager();
}
TChannelTreeModel& TfrmMain::Tree() {
    return FDocument->Tree();
}
QString TfrmMain::FileName() const {
    return FDocument->FileName();
}

void TfrmMain::ConnectCommands() {
    TChannelDocument* doc = FDocument.get();
    TMainCommands& c = *FCommands;
    const auto fileCommand = [&c, doc](TCommandId id, auto member) {
        c.Connect(id, [doc, member] { (doc->*member)(); });
    };
    const auto handler = [this, &c](TCommandId id, void (TfrmMain::*member)()) {
        c.Connect(id, [this, member] { (this->*member)(); });
    };
    fileCommand(cmOpenDVBViewerFile, &TChannelDocument::CommandOpenDVBViewer);
    fileCommand(cmSaveDVBViewerFile, &TChannelDocument::CommandSaveDVBViewer);
    fileCommand(cmFileOpen, &TChannelDocument::CommandFileOpen);
    fileCommand(cmFileSave, &TChannelDocument::CommandFileSave);
    fileCommand(cmFileSaveAs, &TChannelDocument::CommandFileSaveAs);
    fileCommand(cmSaveCheckedAs, &TChannelDocument::CommandSaveCheckedAs);
    fileCommand(cmExport, &TChannelDocument::CommandExport);
    fileCommand(cmChanges, &TChannelDocument::CommandChanges);
    c.Connect(cmAppendChecked, [doc] { doc->CommandAppend(true); });
    c.Connect(cmAppendUnchecked, [doc] { doc->CommandAppend(false); });
    // The exchange commands live as long as the connections that call them.
    auto exchange = std::make_shared<TExchangeCommands>(*doc, this);
    c.Connect(cmAppendM3u, [exchange] { exchange->AppendM3u(); });
    c.Connect(cmExportM3u, [exchange] { exchange->ExportM3u(); });
    c.Connect(cmExportPdf, [exchange] { exchange->ExportPdf(); });
    c.Connect(cmApplyCsv, [exchange] { exchange->ApplyCsv(); });
    c.Connect(cmAppendReceiverList, [exchange] { exchange->AppendReceiverList(); });
    c.Connect(cmExit, [this] { close(); });
    c.Connect(cmUndo, [this] { FUndoHistory->Undo(); });
    c.Connect(cmRedo, [this] { FUndoHistory->Redo(); });
    connect(FUndoHistory, &TUndoHistory::Changed, this, [this] {
        UpdateUndoCaptions();
        UpdateActions();
    });
    UpdateUndoCaptions();

    handler(cmInformation, &TfrmMain::actInformationExecute);
    handler(cmApplyOrder, &TfrmMain::actApplyOrderExecute);
    handler(cmMakeIPTVXepgReady, &TfrmMain::actMakeIPTVXepgReadyExecute);
    handler(cmViewStructure, &TfrmMain::actViewStructureExecute);
    handler(cmRestoreDeleted, &TfrmMain::actRestoreDeletedExecute);
    handler(cmMakeManHappy, &TfrmMain::actMakeManHappyExecute);
    handler(cmViewChannelInfo, &TfrmMain::actViewChannelInfoExecute);
    handler(cmHelp, &TfrmMain::actHelpExecute);
    handler(cmTune, &TfrmMain::actTuneExecute);
    handler(cmFolders, &TfrmMain::actFoldersExecute);
    handler(cmSettings, &TfrmMain::actSettingsExecute);
    handler(cmCodepage, &TfrmMain::actCodepageExecute);
    handler(cmColumns, &TfrmMain::actColumnsExecute);
    handler(cmSearch, &TfrmMain::actSearchExecute);
    handler(cmGoTo, &TfrmMain::actGoToExecute);
    handler(cmChecking, &TfrmMain::actCheckingExecute);
    handler(cmCheckingByCategoryAndRoot, &TfrmMain::actCheckingByCategoryAndRootExecute);
    handler(cmCheckDuplicates, &TfrmMain::actCheckDuplicatesExecute);
    c.Connect(cmViewGoTo, [this] { actViewGoToExecute(Command(cmViewGoTo)->isChecked()); });
    c.Connect(cmViewChecking,
              [this] { actViewCheckingExecute(Command(cmViewChecking)->isChecked()); });
    handler(cmExpandTreeView, &TfrmMain::actExpandTreeViewExecute);
    handler(cmCollapseTreeView, &TfrmMain::actCollapseTreeViewExecute);
    c.Connect(cmAbout, [this] { ShowAboutBox(this); });
    c.Connect(cmFocusMainForm, [this] {
        activateWindow();
        raise();
    });

    c.Connect(cmNoPath, [this] { SetPathMode(pmNoPath); });
    c.Connect(cmSmallPath, [this] { SetPathMode(pmSmallPath); });
    c.Connect(cmFullPath, [this] { SetPathMode(pmFullPath); });
    c.Connect(cmShowChannelNumbers,
              [this] { Tree().SetShowChannelNumbers(Command(cmShowChannelNumbers)->isChecked()); });

    connect(&Tree(), &TChannelTreeModel::CheckedCountChanged, this, &TfrmMain::ShowCheckedCount);
    connect(doc, &TChannelDocument::FileNameChanged, this, &TfrmMain::UpdateCaption);
    // A load frees the channels the structure borrows: it lets go of them first.
    connect(&Tree(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        FTheStructure->Clear();
        FStructureModel->Reset();
    });
    // A drag moves one node; the structure follows such a move far faster than it rebuilds.
    connect(&Tree(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex& parent, int start, int end, const QModelIndex& destination,
                   int row) {
                // Two moves, or one of several rows, are not one to follow.
                if (parent.isValid() || destination.isValid() || start != end ||
                    !FMovesSinceStructure.empty()) {
                    FMovesSinceStructure.resize(2);
                    return;
                }
                FMovesSinceStructure.push_back({start, row > start ? row - 1 : row});
            });
    const auto spoilMoves = [this] { FMovesSinceStructure.resize(2); };
    connect(&Tree(), &QAbstractItemModel::layoutChanged, this, spoilMoves);
    connect(&Tree(), &QAbstractItemModel::rowsInserted, this, spoilMoves);
    connect(&Tree(), &QAbstractItemModel::rowsRemoved, this, spoilMoves);
    connect(&Tree(), &QAbstractItemModel::modelReset, this, spoilMoves);
    connect(doc, &TChannelDocument::ChannelsChanged, this, [this] {
        // Channels that came in or were renamed meet the filter too.
        ApplyFilter();
        UpdateStructure();
        if (FFollower)
            FFollower->FollowSelection();
        UpdateChannelInfoAndWindows();
        UpdateActions();
    });
    connect(doc, &TChannelDocument::ModifiedChanged, this, &TfrmMain::UpdateActions);
    connect(doc, &TChannelDocument::ModifiedChanged, this, &QWidget::setWindowModified);
    connect(doc, &TChannelDocument::LoadingStarted, this, [this] { tiEnabled->stop(); });
    connect(doc, &TChannelDocument::LoadingFinished, this, [this] {
        tiEnabled->start();
        ApplyFilter();
        CheckNameCodePage();
    });
    // A node the user selects takes the place of one selected while the filter hid it. The
    // view's focus-in makes its first row current without selecting it: that chooses nothing.
    connect(tvChannels->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && tvChannels->selectionModel()->isSelected(current))
                    FFilterModel->SetHiddenSelection(QModelIndex());
            });
    connect(tvChannels, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { FExpandedNodes.insert(tvChannels->NodeOf(index)); });
    connect(tvChannels, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { FExpandedNodes.remove(tvChannels->NodeOf(index)); });
    connect(edtFilter, &QLineEdit::textChanged, this, &TfrmMain::ApplyFilter);
    connect(chbFilterColumns, &QCheckBox::toggled, this, &TfrmMain::ApplyFilter);
    // Ctrl+L: to the filter; Esc there: the whole list again, and back to the tree.
    auto* toFilter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(toFilter, &QShortcut::activated, this, [this] {
        edtFilter->setFocus(Qt::ShortcutFocusReason);
        edtFilter->selectAll();
    });
    auto* clearFilter = new QShortcut(QKeySequence(Qt::Key_Escape), edtFilter);
    clearFilter->setContext(Qt::WidgetShortcut);
    connect(clearFilter, &QShortcut::activated, this, [this] {
        edtFilter->clear();
        tvChannels->setFocus(Qt::OtherFocusReason);
    });
    connect(FCodePageBar, &TCodePageBar::UseRequested, this, [this](int codePage) {
        TSettings& s = Settings();
        s.CodepageIndex = 1;
        s.ForcedCodePage = codePage;
        NameCodePageChanged();
    });
    connect(FCodePageBar, &TCodePageBar::KeepRequested, this,
            [this] { FCodePageKeptFor = FileName(); });

    connect(tvChannels, &TChannelTreeView::NavigationKeyReleased, this,
            &TfrmMain::UpdateChannelInfoAndWindows);
    connect(tvChannels, &TChannelTreeView::NodeClicked, this,
            &TfrmMain::UpdateChannelInfoAndWindows);
    connect(tvChannels, &TChannelTreeView::PopupAboutToShow, this, &TfrmMain::PrepareChannelsPopup);
    FFollower =
        std::make_unique<TTreeFollower>(*FDocument, *tvChannels, *FTheStructure, *FStructureModel,
                                        *tvStructure, [this] { UpdateChannelInfoAndWindows(); });
    c.Connect(cmCopyLine, [this] {
        const QModelIndex node = FWorkspace->MainTree().SelectedNode();
        if (node.isValid())
            QGuiApplication::clipboard()->setText(
                ChannelLine(Tree(), node, tvChannels->ShownColumns()));
    });
}

void TfrmMain::ConnectEditCommands() {
    TEditCommands* edit = FEditCommands;
    const auto command = [this, edit](TCommandId id, auto body) {
        FCommands->Connect(id, [edit, body] { body(*edit); });
    };
    command(cmMoveCheckedToTop, [](TEditCommands& c) { c.MoveCheckedToTop(); });
    command(cmMoveCheckedToBottom, [](TEditCommands& c) { c.MoveCheckedToBottom(); });
    command(cmInsertCheckedBefore, [](TEditCommands& c) { c.InsertCheckedBefore(); });
    command(cmInsertCheckedAfter, [](TEditCommands& c) { c.InsertCheckedAfter(); });
    command(cmDeleteChecked, [](TEditCommands& c) { c.DeleteChecked(); });
    command(cmRenameCategories,
            [](TEditCommands& c) { c.actRenameCategoryOrRootExecute(emCategory); });
    command(cmRenameRoots, [](TEditCommands& c) { c.actRenameCategoryOrRootExecute(emRoot); });
    command(cmEditChannelName, [](TEditCommands& c) { c.actEditChannelNameExecute(); });
    command(cmDefaultAudioTrack, [](TEditCommands& c) { c.DefaultAudioTrack(); });
    command(cmSetGroup, [](TEditCommands& c) { c.actSetGroupExecute(); });
    command(cmSetAutoUpdate, [](TEditCommands& c) { c.actSetPropertyExecute(stAutoUpdate); });
    command(cmSetRDS, [](TEditCommands& c) { c.actSetPropertyExecute(stRDS); });
    command(cmSetSpeakers, [](TEditCommands& c) { c.actSetPropertyExecute(stSpeakers); });
    command(cmSetEPGFlags, [](TEditCommands& c) { c.actSetEPGFlagsExecute(); });
    // The tick and bookmark commands act on whichever tree is active; the counts they change
    // enable other commands at once.
    const auto onActive = [this, command](TCommandId id, void (TEditCommands::*member)()) {
        command(id, [this, member](TEditCommands& c) {
            (c.*member)();
            UpdateActions();
        });
    };
    onActive(cmCheckAll, &TEditCommands::CheckAll);
    onActive(cmUncheckAll, &TEditCommands::UncheckAll);
    onActive(cmInvertChecking, &TEditCommands::InvertChecking);
    onActive(cmDeleteAllBookmarks, &TEditCommands::DeleteAllBookmarks);
    onActive(cmToggleBookmark, &TEditCommands::ToggleBookmark);

    edit->SetKeepMovedChannelsChecked(Command(cmKeepMovedChannelsChecked)->isChecked());
    connect(Command(cmKeepMovedChannelsChecked), &QAction::toggled, edit,
            &TEditCommands::SetKeepMovedChannelsChecked);
    connect(edit, &TEditCommands::ShownRowsOnly, this, [this](int changed) {
        statusBar()->showMessage(
            changed == 1
                ? tr("The filter is on: only the shown channel was changed.")
                : tr("The filter is on: only the %1 shown channels were changed.").arg(changed),
            ShownOnlyMessageTimeout);
    });
    connect(edit, &TEditCommands::NodeToShow, tvChannels, [this](const QModelIndex& node) {
        if (const QModelIndex shown = tvChannels->ViewIndexOf(node); shown.isValid())
            tvChannels->scrollTo(shown);
    });
    connect(edit, &TEditCommands::GoToWindowUpdateNeeded, this,
            [this] { FSelectionHost->UpdateGoToWindow(); });

    tvChannels->SetDropHandlers(
        [edit](const QModelIndex& dragged, const QModelIndex& target) {
            return edit->CanDrop(dragged, target);
        },
        [edit](const QModelIndex& dragged, const QModelIndex& target) {
            RunGuarded([&] { edit->Drop(dragged, target); });
        });
}

QString TfrmMain::CaptionFor(const QString& name) {
    QString caption = QFileInfo(name).fileName() + QStringLiteral(" - Orvane ") +
                      QLatin1String(OrvanePlatformTag) + QLatin1Char(' ') +
                      QLatin1String(OrvaneVersion) + tr(" (Ctrl+F12)");
    if (!name.isEmpty() && TChannelDocument::IsDVBViewerFile(name))
        caption.prepend(QStringLiteral("DVBViewer_"));
    return caption;
}

void TfrmMain::UpdateCaption(const QString& name) {
    // The platform's mark of unsaved changes stands before the caption.
    setWindowTitle(QStringLiteral("[*]") + CaptionFor(name));
}

void TfrmMain::ShowInfoPane() {
    const bool structure = Command(cmViewStructure)->isChecked();
    tvStructure->setVisible(structure);
    reChannelInfo->setVisible(!structure);
}

void TfrmMain::UpdateChannelInfoAndWindows() {
    if (Command(cmViewChannelInfo)->isChecked()) {
        if (const TChannel* channel = FWorkspace->ActiveTree().SelectedChannel()) {
            QString info = channel->AllInfo();
            info.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            reChannelInfo->setPlainText(info);
        }
    }
    FSelectionHost->UpdateGoToWindow();
}

void TfrmMain::UpdateStructure() {
    const bool followed = FMovesSinceStructure.size() == 1 &&
                          FTheStructure->MoveNode(Tree(), FMovesSinceStructure[0].OldRow,
                                                  FMovesSinceStructure[0].NewRow);
    FMovesSinceStructure.clear();
    if (!followed)
        FTheStructure->UpdateStructure(Tree());
    ShowStructure();
}

void TfrmMain::ShowStructure() {
    FStructureModel->Refresh();
    const QModelIndex first = FStructureModel->index(0, 0);
    if (first.isValid()) {
        // Also after a reset: opening the first root recursively would mark each of its
        // channels open too, a persistent index per channel that every later change pays for.
        ShowFirstRootOnly();
        tvStructure->setCurrentIndex(first);
        tvStructure->scrollTo(first);
    }
    FIsNotHappy = !FTheStructure->IsHappy();
    UpdateHappyPanel();
}

void TfrmMain::ShowFirstRootOnly() {
    // The pane as a reset and a fresh expansion would leave it: the first root open all the
    // way down, everything else closed. Only nodes whose state differs are touched, since
    // each change makes the view lay its rows out again.
    const int roots = FStructureModel->rowCount();
    for (int r = 0; r < roots; ++r) {
        const QModelIndex root = FStructureModel->index(r, 0);
        const bool open = r == 0;
        const int categories = FStructureModel->rowCount(root);
        for (int c = 0; c < categories; ++c) {
            const QModelIndex category = FStructureModel->index(c, 0, root);
            if (tvStructure->isExpanded(category) != open)
                tvStructure->setExpanded(category, open);
        }
        if (tvStructure->isExpanded(root) != open)
            tvStructure->setExpanded(root, open);
    }
}

void TfrmMain::RestoreChannels(const std::vector<TChannel*>& rc) {
    FEditCommands->RestoreChannels(rc);
}

TfrmRestore* TfrmMain::CreateRestoreWindow() {
    TRestoreHost host;
    host.Command = [this](TCommandId id) { return Command(id); };
    host.UpdateActions = [this] { UpdateActions(); };
    host.RestoreChannels = [this](const std::vector<TChannel*>& rc) { RestoreChannels(rc); };
    host.FormKeyDown = [this](QKeyEvent* event) { return FormKeyDown(event); };
    FRestoreWindow = new TfrmRestore(*FDocument, *FSelectionHost, std::move(host), this);
    return FRestoreWindow;
}

TfrmRestore* TfrmMain::RestoreWindow() const {
    return FRestoreWindow;
}

void TfrmMain::UpdateHappyPanel() {
    if (FStatusPanels[0])
        FStatusPanels[0]->setPixmap(HappyImage(FIsNotHappy ? 1 : 0).pixmap(16, 16));
}

void TfrmMain::UpdateUndoCaptions() {
    Command(cmUndo)->setText(FUndoHistory->UndoCaption());
    Command(cmRedo)->setText(FUndoHistory->RedoCaption());
    // The tool bar shows the hint: it names the step too.
    Command(cmUndo)->setToolTip(Command(cmUndo)->text());
    Command(cmRedo)->setToolTip(Command(cmRedo)->text());
}

void TfrmMain::ChangeTreeViewNames() {
    Tree().ChangeTreeViewNames();
}

void TfrmMain::CheckNameCodePage() {
    if (FileName().isEmpty() || FileName() == FCodePageKeptFor) {
        FCodePageBar->hide();
        return;
    }
    const TCodePageGuess guess = GuessNameCodePage(NamesBeyondAscii(Channels()), NameCodePage());
    if (guess.CodePage == 0)
        FCodePageBar->hide();
    else
        FCodePageBar->Offer(guess.CodePage);
}

void TfrmMain::NameCodePageChanged() {
    ChangeTreeViewNames();
    UpdateStructure();
    UpdateChannelInfoAndWindows();
}

void TfrmMain::ShowCheckedCount() {
    FStatusPanels[1]->setText(tr("Checked: ") + QString::number(FWorkspace->CheckedCount()));
}

void TfrmMain::UpdateActions() {
    // Constant work: every value is a count or a flag, never a walk of the tree.
    TMainCommands::TState state;
    state.MainHasNodes = FWorkspace->MainTree().HasNodes();
    ShowChannelCount();
    state.ActiveHasNodes = FWorkspace->ActiveTree().HasNodes();
    state.AnyChecked = FWorkspace->CheckedCount() > 0;
    state.CanSave = FDocument->IsModified() && !TChannelDocument::IsDVBViewerFile(FileName());
    state.CanUndo = FUndoHistory->CanUndo();
    state.CanRedo = FUndoHistory->CanRedo();
    // A list emptied by deleting shows there what a save would remove.
    state.HasListFile = !FileName().isEmpty();
    state.HasComparison = FRescan && FRescan->HasComparison();
    FCommands->Update(state);
}

void TfrmMain::tiEnabledTimer() {
    // Constant work: two looks at the runtime folder and at most the start of one call, whose
    // answer comes later (ViewerChannelsRead); nothing here waits for the viewer.
    const bool running = IsViewerRunning();
    if (running)
        TuningManager().GetChannelsIfNone();
    else
        FViewerErrorShown = false;
    const bool mainHasNodes = FWorkspace->MainTree().HasNodes();
    bool saveAllowed = mainHasNodes && !running;
    if (saveAllowed)
        saveAllowed = !IsRecorderServiceRunning();
    // A viewer the program cannot reach may still hold the list open. Listing the processes
    // is the dearest look of a tick, so it comes last and only when it can still decide.
    if (saveAllowed)
        saveAllowed = !IsViewerProcessRunning();
    Command(cmSaveDVBViewerFile)->setEnabled(saveAllowed);
    UpdateTuneAction(running);
    UpdateActions();
}

void TfrmMain::UpdateTuneAction(bool running) {
    const TChannel* selected = FWorkspace->ActiveTree().SelectedChannel();
    Command(cmTune)->setEnabled(running && selected && TuningManager().CanTune(*selected));
}

void TfrmMain::ViewerChannelsRead() {
    FViewerErrorShown = false;
    UpdateTuneAction(IsViewerRunning());
}

void TfrmMain::ViewerCallFailed(const QString& message, bool automatic) {
    // A viewer that stays unreachable would otherwise raise a box every few seconds: the
    // user hears of it once, and again only after the viewer answered or stopped running.
    // A command the user gave always tells how it ended.
    if (automatic && FViewerErrorShown)
        return;
    FViewerErrorShown = true;
    ShowErrorMessage(message);
}

bool TfrmMain::FormKeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;
    const int key = event->key();
    if (key < Qt::Key_F3 || key > Qt::Key_F8)
        return false;
    // F3 to F8 jump by bookmark, tick and encryption; with Ctrl by free-to-air, radio and TV.
    const int kind = (key - Qt::Key_F3) + (modifiers == Qt::ControlModifier ? jkPrevFTA : 0);
    SelectNextMatching(kind);
    return true;
}

void TfrmMain::SelectNextMatching(int kind) {
    // Whichever tree is active scrolls, the restore window's too.
    FSelectionHost->SelectNextMatching(kind);
}

void TfrmMain::SetPathMode(int mode) {
    Settings().PathMode = static_cast<quint8>(mode);
    ChangeTreeViewNames();
}

void TfrmMain::PrepareChannelsPopup(const QModelIndex& node) {
    const TChannel* channel = Tree().ChannelOf(node);
    if (!channel || !TChannelTreeModel::IsTopLevel(node))
        return;
    Command(cmInsertCheckedBefore)
        ->setText(tr("Insert checked channels before: ") + channel->Name());
    Command(cmInsertCheckedAfter)->setText(tr("Insert checked channels after: ") + channel->Name());
    UpdateChannelInfoAndWindows();
}

void TfrmMain::actInformationExecute() {
    TfrmInfo window(this);
    FillInformation(window, InformationRuns(Channels(), Tree(), FileName()));
    window.exec();
}

void TfrmMain::actApplyOrderExecute() {
    ApplyOrderFromCommand(*FDocument, this);
}

void TfrmMain::actMakeIPTVXepgReadyExecute() {
    const TChannelTreeModel& tree = Tree();
    bool found = false;
    for (int row = 0; row < tree.TopCount() && !found; ++row)
        found = tree.ChannelAt(row)->Tuner() == ttIPTV;
    if (!found) {
        ShowErrorMessage(tr("No IPTV channels found."));
        return;
    }
    TfrmMakeIPTVXepg window(Document(), this);
    connect(&window, &TfrmMakeIPTVXepg::SavedToDVBViewer, this,
            &TfrmMain::UpdateChannelInfoAndWindows);
    window.exec();
}

void TfrmMain::actViewStructureExecute() {
    Command(cmViewStructure)->setChecked(true);
    ShowInfoPane();
    UpdateStructure();
}

void TfrmMain::actRestoreDeletedExecute() {
    // The restore window is made at start; a main window on its own gets one here.
    if (!FRestoreWindow)
        CreateRestoreWindow();
    // The shared commands act on the restore tree while the window is open, and on the main
    // tree again afterwards, whatever happened meanwhile.
    struct TActiveTreeGuard {
        TWorkspace& Workspace;
        ~TActiveTreeGuard() { Workspace.SetActiveTree(Workspace.MainTree()); }
    } guard{*FWorkspace};
    FWorkspace->SetActiveTree(FRestoreWindow->Tree());
    FRestoreWindow->exec();
}

void TfrmMain::actMakeManHappyExecute() {
    // The preview reads the structure the pane shows, so the pane must be the one in use.
    if (!Command(cmViewStructure)->isChecked()) {
        struct TWaitCursor {
            TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
        } wait;
        actViewStructureExecute();
    }
    TfrmMakeManHappy window(*FDocument, *FTheStructure, this);
    connect(&window, &TfrmMakeManHappy::Reordered, this, [this] {
        // The reorder leaves no node of the main tree selected and every node collapsed.
        // Collapsing lays the rows out at once; cleared first, the selection would have the
        // view lay out every row once more just to find what to repaint.
        tvChannels->collapseAll();
        FExpandedNodes.clear();
        tvChannels->selectionModel()->clear();
        FFilterModel->SetHiddenSelection(QModelIndex());
        ShowStructure();
        UpdateChannelInfoAndWindows();
        UpdateActions();
    });
    window.exec();
}

void TfrmMain::actViewChannelInfoExecute() {
    ShowInfoPane();
    UpdateChannelInfoAndWindows();
}

void TfrmMain::actHelpExecute() {
    const bool checking = FCheckingWindow && QApplication::activeWindow() == FCheckingWindow;
    ShowHelpPage(checking ? hpCheckUncheck : hpMain);
}

void TfrmMain::CreateSelectionWindows() {
    FfrmChecking = new TfrmChecking(*FSelectionHost, this);
    FCheckingWindow = FfrmChecking;
    FfrmGoTo = new TfrmGoTo(*FSelectionHost, this);
    FfrmGoTo->SetCheckedBoxVisible(false);
    FSelectionHost->SetGoToWindow(FfrmGoTo);
    connect(FfrmGoTo, &TfrmGoTo::VisibilityChanged, Command(cmViewGoTo), &QAction::setChecked);
    connect(FfrmChecking, &TfrmChecking::VisibilityChanged, Command(cmViewChecking),
            &QAction::setChecked);

    FSelectionHost->OnFormKeyDown = [this](QKeyEvent* event) { return FormKeyDown(event); };
    FSelectionHost->OnUpdateChannelInfoAndWindows = [this] { UpdateChannelInfoAndWindows(); };
}

void TfrmMain::actSearchExecute() {
    TfrmSearch window(*FSelectionHost, this);
    window.exec();
}

void TfrmMain::actGoToExecute() {
    FfrmGoTo->show();
    FfrmGoTo->raise();
    FfrmGoTo->activateWindow();
}

void TfrmMain::actViewGoToExecute(bool checked) {
    if (checked)
        actGoToExecute();
    else
        FfrmGoTo->FormClose();
}

void TfrmMain::actCheckingExecute() {
    FfrmChecking->show();
    FfrmChecking->raise();
    FfrmChecking->activateWindow();
}

void TfrmMain::actViewCheckingExecute(bool checked) {
    if (checked)
        actCheckingExecute();
    else
        FfrmChecking->FormClose();
}

void TfrmMain::actCheckingByCategoryAndRootExecute() {
    TfrmCheckCategories window(*FSelectionHost, this);
    window.exec();
}

void TfrmMain::actCheckDuplicatesExecute() {
    const TChannelTree& tree = FWorkspace->ActiveTree();
    if (!tree.IsValid())
        return;
    const int found = CheckDuplicatesWithRule(*tree.Model, this);
    if (found < 0)
        return;
    FSelectionHost->UpdateGoToWindow();
    UpdateActions();
    statusBar()->showMessage(found == 0 ? tr("No duplicates found.")
                                        : tr("Duplicates checked: %1").arg(found),
                             DuplicatesMessageTimeout);
}

void TfrmMain::actTuneExecute() {
    if (const TChannel* channel = FWorkspace->ActiveTree().SelectedChannel())
        TuningManager().Tune(*channel);
}

void TfrmMain::actFoldersExecute() {
    TfrmFolders window(this);
    window.exec();
}

void TfrmMain::actSettingsExecute() {
    TfrmSettings window(this);
    connect(&window, &TfrmSettings::HelpRequested, this, [](int page) { ShowHelpPage(page); });
    if (window.exec() == QDialog::Accepted)
        ChangeTreeViewNames();
}

void TfrmMain::actCodepageExecute() {
    TfrmCodePage window(this);
    connect(&window, &TfrmCodePage::HelpRequested, this, [](int page) { ShowHelpPage(page); });
    QList<QByteArray> names = NamesBeyondAscii(Channels(), 5);
    for (int i = 0; names.size() < 5 && i < Channels().Count(); ++i)
        names.append(Channels().Channel(i)->NameBytes());
    window.SetPreviewNames(names);
    if (window.exec() == QDialog::Accepted) {
        FCodePageBar->hide();
        NameCodePageChanged();
    }
}

void TfrmMain::actColumnsExecute() {
    StoreColumnWidths();
    TfrmColumns window(Tree().Columns(), this);
    if (window.exec() != QDialog::Accepted)
        return;
    Settings().ChannelColumns = ChannelColumnsToKeys(window.Columns());
    ApplyColumns();
}

void TfrmMain::ShowChannelCount() {
    lblChannelCount->setText(FShownCount < 0
                                 ? tr("Channels: %1").arg(Tree().TopCount())
                                 : tr("%1 of %2 shown").arg(FShownCount).arg(Tree().TopCount()));
}

void TfrmMain::ApplyFilter() {
    chbFilterColumns->setVisible(!Tree().Columns().empty());
    std::vector<TChannelColumn> columns;
    if (chbFilterColumns->isChecked())
        columns = Tree().Columns();
    const TChannelFilter filter(edtFilter->text(), std::move(columns));
    if (!filter.IsOn() && FShownCount < 0)
        return;
    TChannelTreeModel& tree = Tree();
    const TChannelTree mainTree = FWorkspace->MainTree();
    const QPersistentModelIndex selected = mainTree.SelectedNode();
    if (filter.IsOn())
        FFilterModel->SetFilter([&](int row) {
            return filter.Matches(*tree.ChannelAt(row),
                                  static_cast<int>(tree.SubChannelsAt(row).size()));
        });
    else
        FFilterModel->SetFilter(nullptr);
    for (auto node = FExpandedNodes.begin(); node != FExpandedNodes.end();) {
        if (!node->isValid()) {
            node = FExpandedNodes.erase(node);
            continue;
        }
        const QModelIndex shown = tvChannels->ViewIndexOf(*node);
        if (shown.isValid() && !tvChannels->isExpanded(shown))
            tvChannels->expand(shown);
        ++node;
    }
    if (filter.IsOn()) {
        FShownCount = FFilterModel->ShownCount();
        FWorkspace->SetShownMainRows([this](int row) { return FFilterModel->IsShown(row); });
    } else {
        FShownCount = -1;
        FWorkspace->SetShownMainRows(nullptr);
    }
    ShowChannelCount();
    // The selected channel stays selected while the filter hides it, and in view when it is
    // shown.
    if (!selected.isValid())
        return;
    const QModelIndex shown = tvChannels->ViewIndexOf(selected);
    if (!shown.isValid()) {
        FFilterModel->SetHiddenSelection(selected);
        return;
    }
    if (!tvChannels->selectionModel()->hasSelection())
        mainTree.Select(selected);
    tvChannels->scrollTo(shown);
}

void TfrmMain::ApplyColumns() {
    tvChannels->ApplyColumns(Settings().ChannelColumns, Settings().ChannelColumnWidths);
    ApplyFilter();
}

void TfrmMain::StoreColumnWidths() {
    if (Tree().Columns().empty())
        return;
    TSettings& s = Settings();
    s.ChannelColumns = ChannelColumnsToKeys(Tree().Columns());
    s.ChannelColumnWidths = tvChannels->ColumnWidths(s.ChannelColumnWidths);
}

QTreeView* TfrmMain::FocusedTree() const {
    return tvStructure->hasFocus() ? tvStructure : static_cast<QTreeView*>(tvChannels);
}

void TfrmMain::actExpandTreeViewExecute() {
    FocusedTree()->expandAll();
}

void TfrmMain::actCollapseTreeViewExecute() {
    if (FocusedTree() == tvChannels)
        FExpandedNodes.clear();
    FocusedTree()->collapseAll();
}

void TfrmMain::setVisible(bool visible) {
    // The place is the frame's; it is given before the system window exists, so the window
    // manager puts the frame there and not the client area.
    if (visible && !isVisible()) {
        const TSettings& s = Settings();
        // The stored height is that of the client area below the menu bar.
        resize(s.frmMainClientWidth, s.frmMainClientHeight + menuBar()->sizeHint().height());
        MoveFrameTo(*this, PlaceOnScreen(QPoint(s.frmMainLeft, s.frmMainTop), size()));
    }
    QMainWindow::setVisible(visible);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    const TSettings& s = Settings();
    ApplyColumns();
    const int treeWidth = s.tvChannelsWidth;
    FSplitter->setSizes(
        {treeWidth,
         qMax(MinimumPaneWidth, FSplitter->width() - FSplitter->handleWidth() - treeWidth)});
    switch (s.PathMode) {
    case pmNoPath:
        Command(cmNoPath)->setChecked(true);
        break;
    case pmSmallPath:
        Command(cmSmallPath)->setChecked(true);
        break;
    default:
        Command(cmFullPath)->setChecked(true);
        break;
    }
    // The tool windows open once the main window is on screen.
    QMetaObject::invokeMethod(
        this, [this] { AfterShow(0); }, Qt::QueuedConnection);
}

void TfrmMain::AfterShow(int waited) {
    // An X11 window manager frames the main window a moment after it is mapped; the tool
    // windows wait for it (half a second at most), as they take their frame's place from it.
    const int step = 25;
    const QWindow* native = windowHandle();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && native &&
        native->frameMargins().isNull() && waited < 500) {
        QTimer::singleShot(step, this, [this, waited] { AfterShow(waited + step); });
        return;
    }
    if (Settings().frmGoToVisible)
        FfrmGoTo->show();
    if (Settings().frmCheckingVisible)
        FfrmChecking->show();
    activateWindow();
}

void TfrmMain::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    TSettings& s = Settings();
    s.frmMainLeft = x();
    s.frmMainTop = y();
    s.frmMainClientHeight = height() - menuBar()->sizeHint().height();
    s.frmMainClientWidth = width();
    s.tvChannelsWidth = FSplitter->sizes().value(0, s.tvChannelsWidth);
    StoreColumnWidths();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (FDocument->IsModified() &&
        !AskWarningQuestion(tr("Changes are not saved!!! Exit anyway?"))) {
        event->ignore();
        return;
    }
    event->accept();
    // The tool windows are hidden, not closed: the end of the run would close them and they
    // would forget that they were open, which the next start shows them by.
    FfrmGoTo->hide();
    FfrmChecking->hide();
    Q_EMIT FormClosed();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (FormKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
