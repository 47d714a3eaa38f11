/*
 * Presents a dialog listing the document's deleted main channels with check boxes, from which the
 * checked ones are restored or marked permanently deleted. While shown, its tree is the
 * workspace's active tree, so commands borrowed from the main window, such as search, bookmarks,
 * check all and tune, act on it. showEvent makes that switch and fills the model, and hideEvent
 * switches back to the main tree and empties the model. Forwarded actions mirror the enabled state
 * of the host's actions on a half-second timer, which also enables the local commands by the
 * checked count. Keys reach the dialog through an application-wide event filter before its
 * controls see them.
 */
#include "restore/URestore.h"

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelDocument.h"
#include "document/UWorkspace.h"
#include "help/UMyHelp.h"
#include "icons/UIcons.h"
#include "selection/UChecking.h"
#include "selection/UGoTo.h"
#include "selection/USelectionHost.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Milliseconds between refreshes of the commands' enabled state.
constexpr int TimerInterval = 500;

// Puts a tree in place as the active one and the other back when the scope ends, also when
// the work in between raises.
class TActiveTreeSwitch {
public:
    TActiveTreeSwitch(TWorkspace& workspace, const TChannelTree& during, const TChannelTree& after)
        : FWorkspace(workspace), FAfter(after) {
        FWorkspace.SetActiveTree(during);
    }
    ~TActiveTreeSwitch() { FWorkspace.SetActiveTree(FAfter); }
    TActiveTreeSwitch(const TActiveTreeSwitch&) = delete;
    TActiveTreeSwitch& operator=(const TActiveTreeSwitch&) = delete;

private:
    TWorkspace& FWorkspace;
    // Stored as a copy, since callers pass a temporary such as Tree() that is gone before the
    // destructor runs.
    TChannelTree FAfter;
};

} // namespace

// Top-level rows show the channel's full name instead of the base model's text; other rows and
// roles fall back to the base model.
QVariant TRestoreTreeModel::data(const QModelIndex& index, int role) const {
    if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && IsTopLevel(index)) {
        if (const TChannel* channel = ChannelOf(index))
            return channel->FullName();
    }
    return TChannelTreeModel::data(index, role);
}

TfrmRestore::TfrmRestore(TChannelDocument& document, TSelectionHost& selection, TRestoreHost host,
                         QWidget* parent)
    : QDialog(parent), FDocument(document), FSelection(selection), FHost(std::move(host)) {
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(tr("Check channels to Restore or Delete permanently"));
    // Modal to its own window only: a help page opened from here is a window of its own and
    // must stay usable beside it.
    setWindowModality(Qt::WindowModal);
    // Drops the title-bar help button; help is reached through F1 and the menu.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FModel = new TRestoreTreeModel(this);
    FModel->SetShowChannelNumbers(false);
    FModel->SetDecorationProvider([](int nodeImage, int selectedImage) {
        return QVariant(NodeIcon(nodeImage, selectedImage));
    });
    tvDeleted = new TChannelTreeView(this);
    tvDeleted->setObjectName(QStringLiteral("tvDeleted"));
    tvDeleted->setModel(FModel);

    // Order matters: the menus add actions made here, and the layout below uses the toolbar and
    // menu bar that CreateMenus creates.
    CreateActions();
    CreateMenus();

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbRestore"));
    status->setSizeGripEnabled(true);
    // Pixel widths of the three panels; the first panel's text is rewritten by ShowCheckedCount.
    const int widths[3] = {100, 200, 70};
    const QString texts[3] = {tr("Checked: 0"), tr("Shift+Up/Down: Toggle checkboxes"),
                              tr("ESC: Exit")};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(texts[i], status);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Never narrower than its first text, which a translation may make longer.
        panel->setMinimumWidth(qMax(widths[i], panel->sizeHint().width()));
        status->addWidget(panel);
        FStatusPanels[i] = panel;
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(tbDeleted);
    body->addWidget(tvDeleted, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mmRestore);
    layout->addLayout(body, 1);
    layout->addWidget(status);

    tiEnabled = new QTimer(this);
    tiEnabled->setObjectName(QStringLiteral("tiEnabled"));
    tiEnabled->setInterval(TimerInterval);
    connect(tiEnabled, &QTimer::timeout, this, &TfrmRestore::tiEnabledTimer);
    // Count changes from the model update the panel at once rather than at the next tick.
    connect(FModel, &TChannelTreeModel::CheckedCountChanged, this, &TfrmRestore::ShowCheckedCount);

    resize(426, 570);
    // Tree() needs the view's selection model, which exists only after setModel; the destructor
    // clears this registration with an empty tree.
    FSelection.Workspace().SetRestoreTree(Tree());
    // The window sees keys before its controls.
    qApp->installEventFilter(this);
}

TfrmRestore::~TfrmRestore() {
    // Removed first, so the application stops passing events to a dialog being destroyed.
    qApp->removeEventFilter(this);
    FSelection.Workspace().SetRestoreTree(TChannelTree());
}

// Built anew on each call from the model and the view's current selection model.
TChannelTree TfrmRestore::Tree() const {
    return TChannelTree{FModel, tvDeleted->selectionModel()};
}

// Adding the action to the dialog makes its shortcut work within the dialog even when no menu
// shows it; the icon is looked up by the object name.
QAction* TfrmRestore::MakeAction(const char* name, const QString& caption,
                                 const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setIcon(CommandIcon(action->objectName()));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    addAction(action);
    return action;
}

// When the host has no action for id, the local one stays disabled and is not recorded, so the
// timer never enables it.
QAction* TfrmRestore::Forward(TCommandId id, const char* name, const QString& caption,
                              const QKeySequence& shortcut) {
    QAction* action = MakeAction(name, caption, shortcut);
    QAction* target = FHost.Command ? FHost.Command(id) : nullptr;
    if (!target) {
        action->setEnabled(false);
        return action;
    }
    FForwarded.emplace_back(target, action);
    connect(action, &QAction::triggered, this, [this, target] {
        // The host's command acts on the active tree, which is this window's while it is
        // shown; its enabled state must be the one for this tree, not the last timer's.
        if (FHost.UpdateActions)
            FHost.UpdateActions();
        if (target->isEnabled())
            target->trigger();
        // Refreshes enabled states right after the command instead of waiting up to one timer
        // interval.
        tiEnabledTimer();
    });
    return action;
}

void TfrmRestore::CreateActions() {
    // Plain ints let a modifier and a key be combined into one QKeySequence.
    const int ctrl = static_cast<int>(Qt::CTRL);
    const int shift = static_cast<int>(Qt::SHIFT);

    actSearch = Forward(cmSearch, "actSearch", tr("Search..."), QKeySequence(ctrl | Qt::Key_Q));
    actGoTo = MakeAction("actGoTo", tr("GoTo"));
    actToggleBookmark = Forward(cmToggleBookmark, "actToggleBookmark", tr("Toggle Bookmark"),
                                QKeySequence(Qt::Key_F2));
    actDeleteAllBookmarks =
        Forward(cmDeleteAllBookmarks, "actDeleteAllBookmarks", tr("Delete All Bookmarks"),
                QKeySequence(shift | Qt::Key_Delete));

    actChecking =
        MakeAction("actChecking", tr("By Channel Properties..."), QKeySequence(ctrl | Qt::Key_P));
    actCheckingByCategoryAndRoot =
        Forward(cmCheckingByCategoryAndRoot, "actCheckingByCategoryAndRoot",
                tr("By Root and Category..."), QKeySequence(ctrl | Qt::Key_R));
    actUncheckAll = MakeAction("actUncheckAll", tr("Uncheck All"), QKeySequence(ctrl | Qt::Key_U));
    actCheckAll = Forward(cmCheckAll, "actCheckAll", tr("Check All"));
    actInvertChecking = Forward(cmInvertChecking, "actInvertChecking", tr("Invert Checking"));

    actRestore = MakeAction("actRestore", tr("Restore"));
    actDeletePermanently = MakeAction("actDeletePermanently", tr("Delete Permanently"));
    actHelp = MakeAction("actHelp", tr("Help"), QKeySequence(Qt::Key_F1));
    actTune = Forward(cmTune, "actTune", tr("Tune"), QKeySequence(Qt::Key_F9));

    // The toolbar's twins of Restore and Delete Permanently carry their own captions with
    // mnemonics; SetCommandEnabled keeps them enabled in step with the menu actions.
    FtbDeletePermanently = new QAction(CommandIcon(QStringLiteral("actDeletePermanently")),
                                       tr("Delete &Permanently"), this);
    FtbDeletePermanently->setObjectName(QStringLiteral("tbDeletePermanently"));
    FtbRestore = new QAction(CommandIcon(QStringLiteral("actRestore")), tr("&Restore"), this);
    FtbRestore->setObjectName(QStringLiteral("tbRestore"));

    // Connects an action so that its handler runs inside RunGuarded; the member pointer is
    // captured by value in each connection.
    const auto guarded = [this](QAction* action, void (TfrmRestore::*member)()) {
        connect(action, &QAction::triggered, this,
                [this, member] { RunGuarded([this, member] { (this->*member)(); }); });
    };
    guarded(actRestore, &TfrmRestore::actRestoreExecute);
    guarded(FtbRestore, &TfrmRestore::actRestoreExecute);
    guarded(actDeletePermanently, &TfrmRestore::actDeletePermanentlyExecute);
    guarded(FtbDeletePermanently, &TfrmRestore::actDeletePermanentlyExecute);
    guarded(actUncheckAll, &TfrmRestore::actUncheckAllExecute);
    guarded(actChecking, &TfrmRestore::actCheckingExecute);
    guarded(actGoTo, &TfrmRestore::actGoToExecute);
    guarded(actHelp, &TfrmRestore::actHelpExecute);
}

void TfrmRestore::CreateMenus() {
    mmRestore = new QMenuBar(this);
    mmRestore->setObjectName(QStringLiteral("mmRestore"));
    QMenu* edit = mmRestore->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    edit->addActions({actSearch, actGoTo});
    edit->addSeparator();
    edit->addActions({actToggleBookmark, actDeleteAllBookmarks});
    QMenu* check = mmRestore->addMenu(tr("Check/Uncheck"));
    check->setObjectName(QStringLiteral("mnCheck"));
    check->addActions({actChecking, actCheckingByCategoryAndRoot});
    check->addSeparator();
    check->addActions({actUncheckAll, actCheckAll, actInvertChecking});
    QMenu* withChecked = mmRestore->addMenu(tr("With Checked do"));
    withChecked->setObjectName(QStringLiteral("mnWithChecked"));
    withChecked->addActions({actRestore, actDeletePermanently});
    QAction* help = mmRestore->addAction(tr("Help"));
    help->setObjectName(QStringLiteral("mnHelp"));
    connect(help, &QAction::triggered, this, &TfrmRestore::actHelpExecute);

    tbDeleted = new QToolBar(tr("Commands"), this);
    tbDeleted->setObjectName(QStringLiteral("tbDeleted"));
    tbDeleted->setOrientation(Qt::Vertical);
    tbDeleted->setMovable(false);
    tbDeleted->setFloatable(false);
    tbDeleted->setIconSize(QSize(32, 32));
    tbDeleted->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbDeleted->addActions({actUncheckAll, actGoTo, actSearch, FtbDeletePermanently, FtbRestore});
    tbDeleted->layout()->setSpacing(0);

    pmDeleted = new QMenu(this);
    pmDeleted->setObjectName(QStringLiteral("pmDeleted"));
    pmDeleted->addAction(actTune);
    tvDeleted->SetPopupMenus(pmDeleted, pmDeleted);
}

void TfrmRestore::FillTree() {
    // Clearing first keeps repeated shows from listing channels twice.
    FModel->Clear();
    std::vector<TChannel*> listed;
    for (const auto& channel : FDocument.Channels().Channels())
        if (channel->IsMainChannel() &&
            (channel->State == csDeleted || channel->State == csRecentlyDeleted))
            listed.push_back(channel.get());
    // Every listed channel comes in ticked; the earlier batches are unticked in one pass.
    FModel->AppendRestoredNodes(listed, FDocument.Channels());
    // Rows whose channel is not recently deleted are set to unchecked. For example, if three
    // channels are listed and one of them is recently deleted, the count ends at 1.
    FModel->SetCheckedWhere(
        [this](int row) { return FModel->ChannelAt(row)->State != csRecentlyDeleted; }, false);
    ShowCheckedCount();
}

void TfrmRestore::ShowCheckedCount() {
    FStatusPanels[0]->setText(tr("Checked: ") + QString::number(FModel->CheckedCount()));
}

// Only Restore and Delete Permanently have toolbar twins; other actions change alone.
void TfrmRestore::SetCommandEnabled(QAction* action, bool enabled) {
    action->setEnabled(enabled);
    if (action == actRestore)
        FtbRestore->setEnabled(enabled);
    else if (action == actDeletePermanently)
        FtbDeletePermanently->setEnabled(enabled);
}

// Runs on every tick while the dialog is shown and after each forwarded command. With nothing
// checked, Uncheck All, Restore and Delete Permanently are disabled; with an empty model, the
// checking dialog is too.
void TfrmRestore::tiEnabledTimer() {
    const bool anyChecked = FModel->CheckedCount() > 0;
    for (QAction* a : {actUncheckAll, actDeletePermanently, actRestore})
        SetCommandEnabled(a, anyChecked);
    SetCommandEnabled(actChecking, !FModel->IsEmpty());
    // The main window's commands are enabled as that window finds them for this tree.
    for (const auto& [target, action] : FForwarded)
        action->setEnabled(target->isEnabled());
    ShowCheckedCount();
}

void TfrmRestore::actRestoreExecute() {
    // The checked nodes leave this tree before the host acts on them.
    const std::vector<TChannel*> rc = FModel->RemoveCheckedNodes();
    {
        // The host restores with the main tree active. This dialog's tree becomes active again
        // when the scope ends, even if the host throws.
        TActiveTreeSwitch active(FSelection.Workspace(), FSelection.Workspace().MainTree(), Tree());
        if (FHost.RestoreChannels)
            FHost.RestoreChannels(rc);
    }
    ShowCheckedCount();
}

void TfrmRestore::actDeletePermanentlyExecute() {
    // Nothing changes unless the user confirms, and an empty model leaves nothing to do.
    if (!AskConfirmation(tr("Delete checked channels permanently?")))
        return;
    if (FModel->IsEmpty())
        return;
    {
        // The state changes are made while this TListChange, titled Delete Permanently, is alive.
        TListChange change(FDocument, tr("Delete Permanently"));
        // Their audio tracks keep their own state; the deleted file leaves them out with them.
        for (TChannel* channel : FModel->RemoveCheckedNodes())
            channel->State = csPermanentlyDeleted;
    }
    ShowCheckedCount();
}

void TfrmRestore::actUncheckAllExecute() {
    FModel->UncheckAll();
    ShowCheckedCount();
}

void TfrmRestore::actCheckingExecute() {
    // An instance of its own, so that the main window's one keeps its place and visibility.
    TfrmChecking window(FSelection, this);
    // The checking dialog works on this dialog's tree.
    window.SetTree(Tree());
    window.ShowModal();
}

void TfrmRestore::actGoToExecute() {
    TfrmGoTo window(FSelection, this);
    window.SetCheckedBoxVisible(true);
    window.ShowModal();
}

void TfrmRestore::actHelpExecute() {
    ShowHelpPage(hpRestore);
}

// Returns true when the key was consumed. The keypad modifier is masked out, so keypad keys count
// as unmodified; keys the host does not take return false and reach their control.
bool TfrmRestore::FormKeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        // Escape closes the dialog as rejected.
        reject();
        return true;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_F1) {
        actHelpExecute();
        return true;
    }
    if (!FHost.FormKeyDown || !FHost.FormKeyDown(event))
        return false;
    // The main window's jumps select in this tree; the node found must also be in view.
    tvDeleted->scrollTo(tvDeleted->currentIndex());
    return true;
}

bool TfrmRestore::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees events of every object in the application, so only key presses in widgets of
    // this visible dialog are taken; popup menus are windows of their own and pass through.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && isVisible()) {
        if (FormKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRestore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show from the program refills the tree; a show from the window system, such as
    // un-minimizing, leaves the lists as they are.
    if (event->spontaneous())
        return;
    FPlace.Restore(*this);
    // The columns the main tree shows, with the same widths.
    tvDeleted->ApplyColumns(Settings().ChannelColumns, Settings().ChannelColumnWidths);
    // The tree is made active before filling and selecting, so commands run during the fill act on
    // this tree.
    FSelection.Workspace().SetActiveTree(Tree());
    FillTree();
    // The first top-level node is selected when there is one.
    if (FModel->TopCount() > 0)
        Tree().Select(FModel->NodeIndex(0));
    // The main window's GoTo window jumps in the active tree: its buttons follow the switch.
    FSelection.UpdateGoToWindow();
    // Sets the enabled states at once instead of at the first tick.
    tiEnabledTimer();
    tiEnabled->start();
}

void TfrmRestore::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Mirrors showEvent: the timer stops, the place is stored, the main tree becomes active again
    // and the GoTo window follows.
    tiEnabled->stop();
    FPlace.Store(*this);
    FSelection.Workspace().SetActiveTree(FSelection.Workspace().MainTree());
    FSelection.UpdateGoToWindow();
    // The channels it lists may be freed by the next load; the tree lets go of them now.
    FModel->Clear();
}
