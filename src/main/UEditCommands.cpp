/*
 * Carries out the main window's edit commands on the channel document. These cover moving ticked
 * channels, deleting and restoring them, renaming, setting group, properties and EPG flags, audio
 * tracks, bookmarks and ticks, and drag and drop. Each command that changes the list opens a
 * TListChange with its caption and reach before touching TChannelTreeModel, then emits the
 * document's ChannelsChanged. Commands working on the selection use the main tree. Bookmark and
 * tick commands follow the workspace's active tree when a workspace is given. The act...Execute
 * methods collect input from a dialog and hand it to the methods that do the work.
 */
#include "main/UEditCommands.h"

#include "channels/UChannel.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "main/USetEPGFlags.h"
#include "main/USetGroup.h"
#include "platform/UOrvaneError.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QWidget>

namespace {

// The rename dialogs open at this offset from the main window's top-left corner.
const QPoint RenameDialogOffset(150, 200);

// True for a valid index below the top level, that is, an audio track node under its main channel.
bool IsChild(const QModelIndex& node) {
    return node.isValid() && !TChannelTreeModel::IsTopLevel(node);
}

} // namespace

// Built without a workspace, ActiveTree always returns the main tree and ShownRowsOfActiveTree
// always returns null.
TEditCommands::TEditCommands(TChannelDocument& document, QWidget* window)
    : QObject(window), FDocument(document), FWindow(window) {
}

TEditCommands::TEditCommands(TChannelDocument& document, const TWorkspace& workspace,
                             QWidget* window)
    : QObject(window), FDocument(document), FWorkspace(&workspace), FWindow(window) {
}

TEditCommands::~TEditCommands() = default;

TChannelTree TEditCommands::MainTree() const {
    return FDocument.MainTree();
}

// Falls back to the main tree when there is no workspace or its active tree is not valid.
TChannelTree TEditCommands::ActiveTree() const {
    if (FWorkspace && FWorkspace->ActiveTree().IsValid())
        return FWorkspace->ActiveTree();
    return MainTree();
}

void TEditCommands::ChannelsChanged() {
    Q_EMIT FDocument.ChannelsChanged();
}

// --- Moving the ticked channels --------------------------------------------------------------

void TEditCommands::InsertCheckedAt(const QModelIndex& target, bool before) {
    // Indexes from another model are ignored, so only the document's own tree is reordered.
    TChannelTreeModel& tree = FDocument.Tree();
    if (!target.isValid() || target.model() != &tree)
        return;
    TListChange change(FDocument, tr("Insert Checked Channels"), TChangeReach::OrderAndFlags);
    // GetActualChannelNo gives the main channel's row, so a target on an audio track inserts
    // relative to its main channel.
    const int row = tree.GetActualChannelNo(target);
    const TChannelTree main = MainTree();
    // A persistent index follows the selected node through the move, so the same node can be
    // selected again afterwards.
    const QPersistentModelIndex selected(main.SelectedNode());
    tree.InsertCheckedAt(row, before);
    // The ticked nodes are one block now (a ticked anchor closes it): its first one leads.
    for (int r = 0; r < tree.TopCount(); ++r)
        if (tree.IsNodeChecked(r)) {
            FDocument.NoteMoved(tree.ChannelAt(r), tree.CheckedCount());
            break;
        }
    main.Select(selected);
    // The ticks stay only when the setting asks to keep the moved channels ticked.
    if (!FKeepMovedChannelsChecked)
        tree.UncheckAll();
    ChannelsChanged();
}

void TEditCommands::MoveCheckedToTop() {
    TListChange change(FDocument, tr("Move Checked To Top"), TChangeReach::OrderAndFlags);
    // The first top node with before = true puts the ticked block at the top.
    InsertCheckedAt(FDocument.Tree().NodeIndex(0), true);
}

void TEditCommands::MoveCheckedToBottom() {
    TListChange change(FDocument, tr("Move Checked To Bottom"), TChangeReach::OrderAndFlags);
    TChannelTreeModel& tree = FDocument.Tree();
    // The last top node with before = false puts the ticked block at the bottom.
    InsertCheckedAt(tree.NodeIndex(tree.TopCount() - 1), false);
}

void TEditCommands::InsertCheckedBefore() {
    TListChange change(FDocument, tr("Insert Checked Channels Before"),
                       TChangeReach::OrderAndFlags);
    InsertCheckedAt(MainTree().SelectedNode(), true);
}

void TEditCommands::InsertCheckedAfter() {
    TListChange change(FDocument, tr("Insert Checked Channels After"), TChangeReach::OrderAndFlags);
    InsertCheckedAt(MainTree().SelectedNode(), false);
}

// --- Deleting and restoring ------------------------------------------------------------------

void TEditCommands::DeleteChecked() {
    if (Settings().ConfirmDeleteChecked && !AskConfirmation(tr("Delete checked channels?")))
        return;
    TChannelTreeModel& tree = FDocument.Tree();
    if (tree.IsEmpty())
        return;
    TListChange change(FDocument, tr("Delete Checked"), TChangeReach::OrderAndFlags);
    // The previous batch is no longer the latest: the restore window shows it unticked.
    for (const auto& channel : FDocument.Channels().Channels())
        if (channel->IsMainChannel() && channel->State == csRecentlyDeleted)
            channel->State = csDeleted;
    // The channels keep their tick: the restore window offers the latest batch ticked.
    for (TChannel* channel : tree.RemoveCheckedNodes())
        channel->State = csRecentlyDeleted;
    ChannelsChanged();
}

// Skips null entries, audio tracks and channels already csNormal. When nothing is left, the tree
// is not touched and no ChannelsChanged is emitted.
void TEditCommands::RestoreChannels(const std::vector<TChannel*>& rc) {
    TListChange change(FDocument, tr("Restore"), TChangeReach::OrderAndFlags);
    std::vector<TChannel*> restored;
    restored.reserve(rc.size());
    for (TChannel* channel : rc) {
        // A channel that is not deleted already has its node; a second one would save it
        // twice. An audio track comes back only with its main channel.
        if (!channel || channel->IsSubChannel() || channel->State == csNormal)
            continue;
        channel->State = csNormal;
        restored.push_back(channel);
    }
    if (restored.empty())
        return;
    TChannelTreeModel& tree = FDocument.Tree();
    // NoteMoved receives the first restored channel and the count before the nodes are appended at
    // the end of the tree.
    FDocument.NoteMoved(restored.front(), int(restored.size()));
    tree.AppendRestoredNodes(restored, FDocument.Channels());
    ChannelsChanged();
}

// --- Names -----------------------------------------------------------------------------------

bool TEditCommands::RenameCategoryOrRoot(TEditMode mode, const QString& text) {
    // Only root and category renames go through here. An empty text or any other mode changes
    // nothing and returns false.
    if (text.isEmpty() || (mode != emRoot && mode != emCategory))
        return false;
    // The name dialog refuses such a text; a caller that bypasses it must not get a rename
    // that fails half-way through the channels.
    // Encoded once for every channel.
    const QByteArray encoded = EncodeName(text);
    // Both the capacity check and each channel's fit test use the byte count of the encoded text,
    // not its character count.
    const int typed = int(encoded.size());
    if (typed > ShortStringCapacity) {
        ShowErrorMessage(tr("Name is too long"));
        return false;
    }
    if (const QString unstorable = UnstorableNameCharacters(text); !unstorable.isEmpty()) {
        ShowErrorMessage(UnstorableNameMessage(unstorable));
        return false;
    }
    TChannelTreeModel& tree = FDocument.Tree();
    const bool root = mode == emRoot;
    TListChange change(FDocument, root ? tr("Rename Roots") : tr("Rename Categories"),
                       TChangeReach::CheckedRecords);
    // The same test as the setters make, so that no setter can refuse in the change pass.
    auto fits = [&](const TChannel& c) {
        const int r = root ? typed : c.RootByteCount();
        const int k = root ? c.CategoryByteCount() : typed;
        return FreeNameByteCount(r, k, c.NameByteCount()) >= 0;
    };
    // Selects and shows the channel that does not fit, then reports it. Returning false here ends
    // the rename before any channel was written.
    auto refuse = [&](const QModelIndex& node, const TChannel& c) {
        MainTree().Select(node);
        Q_EMIT NodeToShow(node);
        ShowErrorMessage(tr("Channel name: %1 is too long for %2").arg(c.Name(), text));
        return false;
    };

    // The first pass only checks every ticked main channel and each of its tracks. The second pass
    // only writes, so the rename either changes every ticked channel or none.
    for (int row = 0; row < tree.TopCount(); ++row) {
        if (!tree.IsNodeChecked(row))
            continue;
        if (!fits(*tree.ChannelAt(row)))
            return refuse(tree.NodeIndex(row), *tree.ChannelAt(row));
        const std::vector<TChannel*>& subs = tree.SubChannelsAt(row);
        for (size_t k = 0; k < subs.size(); ++k)
            if (!fits(*subs[k]))
                return refuse(tree.SubIndex(row, int(k)), *subs[k]);
    }

    for (int row = 0; row < tree.TopCount(); ++row) {
        if (!tree.IsNodeChecked(row))
            continue;
        TChannel* main = tree.ChannelAt(row);
        // The same encoded bytes go to the main channel and all its tracks, so a channel and its
        // tracks keep one root or category.
        root ? main->SetRootEncoded(encoded, text) : main->SetCategoryEncoded(encoded, text);
        for (TChannel* sub : tree.SubChannelsAt(row))
            root ? sub->SetRootEncoded(encoded, text) : sub->SetCategoryEncoded(encoded, text);
    }
    // Node texts are rebuilt from the new names so the tree shows them.
    tree.ChangeTreeViewNames();
    ChannelsChanged();
    return true;
}

void TEditCommands::actRenameCategoryOrRootExecute(TEditMode mode) {
    QString text;
    {
        // The dialog lives in an inner scope, so it is gone before the rename runs. Cancel or an
        // empty name ends the command.
        TfrmEditName dialog(FDocument.Tree(), FWindow);
        dialog.SetEditMode(mode);
        dialog.SetName(QString());
        if (FWindow)
            dialog.move(FWindow->pos() + RenameDialogOffset);
        if (dialog.exec() != QDialog::Accepted)
            return;
        text = dialog.Name();
    }
    if (text.isEmpty())
        return;
    RunGuarded([&] { RenameCategoryOrRoot(mode, text); });
}

void TEditCommands::EditChannelName(const QModelIndex& node, const QString& text) {
    TChannelTreeModel& tree = FDocument.Tree();
    TChannel* channel = tree.ChannelOf(node);
    if (!channel)
        return;
    // The name as shown is not always its bytes (a code page that cannot read them shows
    // replacement characters): setting it again would rewrite them.
    if (!text.isEmpty() && text != channel->Name()) {
        const QString unstorable = UnstorableNameCharacters(text);
        if (!unstorable.isEmpty())
            throw EChannelException(UnstorableNameMessage(unstorable));
        TListChange change(FDocument, tr("Edit Channel Name"));
        channel->SetName(text);
        // The node is refreshed by its main channel's row, which also covers an edited audio
        // track.
        tree.RefreshNode(tree.GetActualChannelNo(node));
    }
    // ChannelsChanged is emitted even when the name stayed unchanged.
    ChannelsChanged();
}

void TEditCommands::actEditChannelNameExecute() {
    TChannelTreeModel& tree = FDocument.Tree();
    // The persistent index stays attached to the node while the modal dialog runs.
    const QPersistentModelIndex node(MainTree().SelectedNode());
    if (!node.isValid())
        return;
    QString text;
    {
        TfrmEditName dialog(tree, FWindow);
        dialog.SetEditMode(emChannelName);
        dialog.SetChannelToEdit(tree.ChannelOf(node));
        dialog.SetChannelNo(tree.GetActualChannelNo(node));
        if (dialog.exec() != QDialog::Accepted)
            return;
        text = dialog.Name();
    }
    RunGuarded([&] { EditChannelName(node, text); });
}

// --- Property dialogs ------------------------------------------------------------------------

void TEditCommands::ChangeCheckedChannels(const QString& caption, TTrackReach reach,
                                          const std::function<void(TChannel&)>& change) {
    // One TListChange covers every ticked row. With trWithAudioTracks the change also reaches each
    // of the row's tracks; with trMainChannel it reaches the main channel only.
    TListChange step(FDocument, caption, TChangeReach::CheckedRecords);
    TChannelTreeModel& tree = FDocument.Tree();
    for (int row = 0; row < tree.TopCount(); ++row) {
        if (!tree.IsNodeChecked(row))
            continue;
        change(*tree.ChannelAt(row));
        if (reach == trWithAudioTracks)
            for (TChannel* sub : tree.SubChannelsAt(row))
                change(*sub);
    }
    ChannelsChanged();
}

void TEditCommands::SetGroup(quint8 group) {
    ChangeCheckedChannels(tr("Set Channel Group"), trWithAudioTracks,
                          [group](TChannel& c) { c.SetGroup(group); });
}

void TEditCommands::SetProperty(TSetType type, int item) {
    // A negative item means nothing was chosen. For RDS and auto update, item 1 switches the
    // property on and any other item switches it off. For speakers the item itself is stored: item
    // 3 sets speakers to 3.
    if (item < 0)
        return;
    const bool on = item == 1;
    switch (type) {
    case stRDS:
        ChangeCheckedChannels(tr("Set RDS"), trWithAudioTracks,
                              [on](TChannel& c) { c.SetHasRDS(on); });
        break;
    case stAutoUpdate:
        ChangeCheckedChannels(tr("Set Auto Update"), trWithAudioTracks,
                              [on](TChannel& c) { c.SetIsAutoUpdate(on); });
        break;
    case stSpeakers:
        // The default audio track is the main channel's choice among its tracks.
        ChangeCheckedChannels(tr("Set Speakers"), trMainChannel,
                              [item](TChannel& c) { c.SetSpeakers(quint8(item)); });
        break;
    }
}

void TEditCommands::SetEPGFlags(quint8 flags) {
    ChangeCheckedChannels(tr("Set EPG Flags"), trWithAudioTracks,
                          [flags](TChannel& c) { c.SetEpgFlags(flags); });
}

void TEditCommands::actSetGroupExecute() {
    TfrmSetGroup dialog(FWindow);
    // The index is checked to be non-negative before it is narrowed to quint8.
    if (dialog.exec() == QDialog::Accepted && dialog.ItemIndex() >= 0)
        SetGroup(quint8(dialog.ItemIndex()));
}

void TEditCommands::actSetPropertyExecute(TSetType type) {
    TfrmSetProperty dialog(FWindow);
    dialog.SetSetType(type);
    if (dialog.exec() == QDialog::Accepted)
        SetProperty(type, dialog.ItemIndex());
}

void TEditCommands::actSetEPGFlagsExecute() {
    TfrmSetEPGFlags dialog(FWindow);
    if (dialog.exec() == QDialog::Accepted)
        SetEPGFlags(dialog.Flags());
}

// --- Audio tracks ----------------------------------------------------------------------------

void TEditCommands::SetMainAudioTrack(const QModelIndex& subNode, const QModelIndex& mainNode) {
    TChannelTreeModel& tree = FDocument.Tree();
    // The track must be a child of mainNode in the document's own tree. Any other pair is ignored.
    if (!IsChild(subNode) || subNode.model() != &tree || tree.parent(subNode) != mainNode)
        return;
    const int row = mainNode.row();
    TChannel* sub = tree.ChannelOf(subNode);
    TChannel* main = tree.ChannelAt(row);
    if (!sub || !main)
        return;
    TListChange change(FDocument, tr("Default Audio Track"));
    // The channel list is changed first, then the tree nodes are exchanged to match it. Then the
    // main row, which now holds the chosen track, is selected.
    FDocument.Channels().MakeMainAudioTrack(sub, main);
    tree.ExchangeMainAndSub(row, subNode.row());
    MainTree().Select(tree.NodeIndex(row));
}

void TEditCommands::DefaultAudioTrack() {
    const QModelIndex node = MainTree().SelectedNode();
    if (!IsChild(node))
        return;
    // The selected track's parent is its main channel. ChannelsChanged is emitted here, because
    // SetMainAudioTrack itself does not emit it.
    SetMainAudioTrack(node, node.parent());
    ChannelsChanged();
}

void TEditCommands::SwapAudioTrackNodes(const QModelIndex& node1, const QModelIndex& node2) {
    TChannelTreeModel& tree = FDocument.Tree();
    // Both nodes must be distinct audio tracks of the same main channel in the document's tree.
    if (!IsChild(node1) || !IsChild(node2) || node1.model() != &tree || node2.model() != &tree ||
        node1.parent() != node2.parent() || node1 == node2)
        return;
    TListChange change(FDocument, tr("Swap Audio Tracks"));
    const int row = node1.parent().row();
    // sub2 is read before the swap. Selecting that position afterwards keeps the selection on the
    // track that node1 held, now at its new place.
    const int sub2 = node2.row();
    FDocument.Channels().SwapAudioTracks(tree.ChannelOf(node1), tree.ChannelOf(node2));
    tree.SwapSubs(row, node1.row(), sub2);
    MainTree().Select(tree.SubIndex(row, sub2));
    ChannelsChanged();
}

// --- Bookmarks and ticks ---------------------------------------------------------------------

void TEditCommands::ToggleBookmark() {
    const TChannelTree tree = ActiveTree();
    const QModelIndex node = tree.SelectedNode();
    if (!tree.Model || !node.isValid())
        return;
    // An audio track stands for its main channel.
    tree.Model->ToggleBookmark(tree.Model->GetActualChannelNo(node));
    Q_EMIT GoToWindowUpdateNeeded();
}

void TEditCommands::DeleteAllBookmarks() {
    if (TChannelTreeModel* model = ActiveTree().Model)
        model->DeleteAllBookmarks();
    Q_EMIT GoToWindowUpdateNeeded();
}

// Returns the row filter only when the workspace has one set and the active tree is the main tree.
// Otherwise it returns null, and the tick commands act on every row of the model.
const std::function<bool(int)>* TEditCommands::ShownRowsOfActiveTree() const {
    if (!FWorkspace || !FWorkspace->ShownMainRows() || !(ActiveTree() == MainTree()))
        return nullptr;
    return &FWorkspace->ShownMainRows();
}

void TEditCommands::CheckAll() {
    if (TChannelTreeModel* model = ActiveTree().Model) {
        if (const auto* shown = ShownRowsOfActiveTree())
            Q_EMIT ShownRowsOnly(model->SetCheckedWhere(*shown, true));
        else
            model->CheckAll();
    }
    Q_EMIT GoToWindowUpdateNeeded();
}

void TEditCommands::UncheckAll() {
    if (TChannelTreeModel* model = ActiveTree().Model) {
        if (const auto* shown = ShownRowsOfActiveTree())
            Q_EMIT ShownRowsOnly(model->SetCheckedWhere(*shown, false));
        else
            model->UncheckAll();
    }
    Q_EMIT GoToWindowUpdateNeeded();
}

void TEditCommands::InvertChecking() {
    if (TChannelTreeModel* model = ActiveTree().Model) {
        if (const auto* shown = ShownRowsOfActiveTree())
            Q_EMIT ShownRowsOnly(model->InvertCheckingWhere(*shown));
        else
            model->InvertChecking();
    }
    Q_EMIT GoToWindowUpdateNeeded();
}

// --- Drag and drop ---------------------------------------------------------------------------

bool TEditCommands::IsDropInGroup(const QModelIndex& dragged, const QModelIndex& target) const {
    // With free dragging allowed, any top-level drop is accepted, whatever the groups are.
    if (Settings().FreeDragAndDropAllowed)
        return true;
    const TChannelTreeModel& tree = FDocument.Tree();
    const TChannel* d = tree.ChannelOf(dragged);
    const TChannel* t = tree.ChannelOf(target);
    if (!d || !t)
        return false;
    const QString category = d->Category();
    const QString root = d->Root();
    // Same category and root means the same group.
    if (category == t->Category() && root == t->Root())
        return true;
    // A drop lands before the target, so the node after a group's last channel also ends
    // the drag inside that group.
    if (!TChannelTreeModel::IsTopLevel(target))
        return false;
    // Example: dropping a channel of a group onto the first node after that group's last channel
    // is accepted, because the node before the target belongs to the group.
    const TChannel* previous = tree.ChannelAt(target.row() - 1);
    return previous && category == previous->Category() && root == previous->Root();
}

bool TEditCommands::CanDrop(const QModelIndex& dragged, const QModelIndex& target) const {
    const TChannelTreeModel& tree = FDocument.Tree();
    if (!dragged.isValid() || !target.isValid() || dragged.model() != &tree ||
        target.model() != &tree)
        return false;
    // Four cases are accepted or refused. A top node onto a top node is accepted within its group.
    // A track onto its own main channel makes it the default track. A track onto a sibling track
    // swaps the two. A top node onto a track is refused.
    const bool draggedTop = TChannelTreeModel::IsTopLevel(dragged);
    const bool targetTop = TChannelTreeModel::IsTopLevel(target);
    if (draggedTop && targetTop)
        return IsDropInGroup(dragged, target);
    if (!draggedTop && targetTop)
        return dragged.parent() == target;
    if (!draggedTop && !targetTop)
        return dragged.parent() == target.parent();
    return false;
}

void TEditCommands::Drop(const QModelIndex& dragged, const QModelIndex& target) {
    if (!CanDrop(dragged, target))
        return;
    TChannelTreeModel& tree = FDocument.Tree();
    const bool draggedTop = TChannelTreeModel::IsTopLevel(dragged);
    const bool targetTop = TChannelTreeModel::IsTopLevel(target);
    if (draggedTop && targetTop) {
        // Example: with dragged row b = 4, a target row of 4 or 5 leaves the list as it is, and a
        // target row of 2 moves the node before row 2.
        const int a = target.row();
        const int b = dragged.row();
        // Before itself or before the node that follows it, the node stays where it is.
        if (a == b || a == b + 1)
            return;
        FDocument.MoveNode(b, a, tr("Move Channel"));
        // Only the node names from a to b are rebuilt, since only those rows moved.
        tree.ChangeTreeViewNamesBetween(a, b);
        ChannelsChanged();
    } else if (targetTop) {
        SetMainAudioTrack(dragged, target);
        ChannelsChanged();
    } else if (dragged != target) {
        SwapAudioTrackNodes(dragged, target);
    }
}
