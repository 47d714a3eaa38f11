/*
 * Presents the main channels of a channel list as the top-level nodes of a Qt item model, each
 * with its sub-channels as children, and keeps each node's tick in step with the channel's
 * IsChecked. A top-level index carries a null internal pointer; a child index carries its parent's
 * TNode, so parent() and the persistent-index remapping depend on every node's Row matching its
 * place in FNodes. Nodes are owned through unique_ptr in FNodes. FCheckedCount counts the ticked
 * nodes, and each batch of changes ends with NotifyCount, which emits CheckedCountChanged once if
 * the count moved. Reorderings go through ReplaceOrder or ReplaceNodes, which remap persistent
 * indexes from the nodes saved beforehand and free dropped nodes only after layoutChanged.
 */
#include "document/UChannelTreeModel.h"

#include "document/UPositionTable.h"

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "settings/USettings.h"

#include <QCoreApplication>
#include <QMimeData>
#include <algorithm>
#include <atomic>

namespace {

// SubChannelsAt returns this for a row out of range, so callers always get a valid empty vector by
// reference.
const std::vector<TChannel*> NoSubs;

// The sub-channels of the main channel at list position index: the sub-channels that
// directly follow it.
std::vector<TChannel*> SubsAfter(const TChannels& channels, int index) {
    std::vector<TChannel*> subs;
    // Stops at the first channel that is not a sub-channel. For the list main A, sub a1, sub a2,
    // main B, index 0 gives {a1, a2} and index 3 gives nothing.
    for (int i = index + 1; i < channels.Count(); ++i) {
        TChannel* c = channels.Channel(i);
        if (!c->IsSubChannel())
            break;
        subs.push_back(c);
    }
    return subs;
}

} // namespace

int TChannelTreeModel::NodeImageOf(const TChannel& c) {
    // Each flag adds its own step, so the result runs from 1 to 8. A video channel that is neither
    // encrypted nor bookmarked gives 1; an encrypted, bookmarked channel that is not video gives 1
    // + 1 + 2 + 4 = 8.
    return 1 + (c.IsVideo() ? 0 : 1) + (c.IsEncrypted() ? 2 : 0) + (c.IsBookMarked ? 4 : 0);
}

int TChannelTreeModel::SelectedImageOf(const TChannel& c) {
    // Both values lie above the 1 to 8 of NodeImageOf.
    return c.IsBookMarked ? 14 : 13;
}

namespace {

// Shared by every tree, so that a tree made where another one was never repeats its number.
quint64 NextRevision() {
    // Atomic, so trees made on different threads still get distinct numbers; the first revision
    // handed out is 1.
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

TChannelTreeModel::TChannelTreeModel(QObject* parent)
    : QAbstractItemModel(parent), FRevision(NextRevision()) {
    // Every change the views hear of is a change of revision.
    const auto changed = [this] { FRevision = NextRevision(); };
    connect(this, &QAbstractItemModel::dataChanged, this, changed);
    connect(this, &QAbstractItemModel::layoutChanged, this, changed);
    connect(this, &QAbstractItemModel::rowsInserted, this, changed);
    connect(this, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(this, &QAbstractItemModel::rowsMoved, this, changed);
    connect(this, &QAbstractItemModel::modelReset, this, changed);
}

TChannelTreeModel::~TChannelTreeModel() = default;

// Valid columns run from 0 through FColumns.size(), one per column counted by columnCount. A child
// index stores its parent's node rather than its own, which is how parent() finds the parent's
// row.
QModelIndex TChannelTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column > static_cast<int>(FColumns.size()) || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < TopCount() ? createIndex(row, column, nullptr) : QModelIndex();
    TNode* node = NodeOf(parent);
    if (!node || row >= static_cast<int>(node->Subs.size()))
        return QModelIndex();
    return createIndex(row, column, node);
}

void TChannelTreeModel::SetMarkProvider(TMarkProvider provider) {
    // DisplayRole is signalled as well as MarkRole, because the mark can be appended to the node
    // text in data().
    FMarkProvider = std::move(provider);
    EmitAllChanged({Qt::DisplayRole, MarkRole});
}

QModelIndex TChannelTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalPointer() == nullptr)
        return QModelIndex();
    const TNode* node = static_cast<const TNode*>(child.internalPointer());
    // The parent's current row comes from the node's Row, so any move of nodes must renumber Row
    // before views ask for parents again.
    return createIndex(node->Row, 0, nullptr);
}

int TChannelTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return TopCount();
    // Only column 0 has children; the extra columns are leaves.
    if (parent.column() != 0)
        return 0;
    const TNode* node = NodeOf(parent);
    return node ? static_cast<int>(node->Subs.size()) : 0;
}

int TChannelTreeModel::columnCount(const QModelIndex&) const {
    // Column 0 is the node text; each chosen column follows it.
    return 1 + static_cast<int>(FColumns.size());
}

void TChannelTreeModel::SetColumns(const std::vector<TChannelColumn>& columns) {
    if (columns == FColumns)
        return;
    // Columns come and go without a reset: the selection, the expanded nodes and everything
    // that holds a node keep what they have.
    if (!FColumns.empty()) {
        // Column 0 is never removed. Going from two columns to three removes columns 1 to 2, then
        // inserts columns 1 to 3.
        beginRemoveColumns(QModelIndex(), 1, static_cast<int>(FColumns.size()));
        FColumns.clear();
        endRemoveColumns();
    }
    if (!columns.empty()) {
        beginInsertColumns(QModelIndex(), 1, static_cast<int>(columns.size()));
        FColumns = columns;
        endInsertColumns();
    }
}

QVariant TChannelTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Section 0 is the node column; sections 1 to n show the captions of FColumns; any other
    // section gets no header.
    if (section == 0)
        return QCoreApplication::translate("ChannelColumns", "Channel");
    if (section > 0 && section <= static_cast<int>(FColumns.size()))
        return ChannelColumnCaption(FColumns[static_cast<size_t>(section - 1)]);
    return QVariant();
}

TChannel* TChannelTreeModel::ChannelOf(const QModelIndex& index) const {
    // An index of another model gives nullptr, even if its row would fit.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalPointer() == nullptr)
        return ChannelAt(index.row());
    const TNode* parent = static_cast<const TNode*>(index.internalPointer());
    // The child's row is checked against its parent's sub-channels, since a persistent or stale
    // index may outlive a shrinking list.
    if (index.row() < 0 || index.row() >= static_cast<int>(parent->Subs.size()))
        return nullptr;
    return parent->Subs[static_cast<size_t>(index.row())];
}

QVariant TChannelTreeModel::data(const QModelIndex& index, int role) const {
    TChannel* c = ChannelOf(index);
    if (!c)
        return QVariant();
    const bool top = IsTopLevel(index);
    // Extra columns answer only display, accessible text and tooltip; all three return the same
    // text.
    if (index.column() > 0) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
            return QVariant();
        const TChannelColumn column = FColumns[static_cast<size_t>(index.column() - 1)];
        // The comparison column shows the mark only on top-level nodes; children get an empty
        // string.
        if (column == ccComparison)
            return FMarkProvider && top
                       ? FMarkProvider(*c, FNodes[static_cast<size_t>(index.row())]->Subs)
                       : QString();
        // A top-level node passes its number of sub-channels to the column text; a child passes
        // -1.
        const int tracks =
            top ? static_cast<int>(FNodes[static_cast<size_t>(index.row())]->Subs.size()) : -1;
        return ChannelColumnText(*c, column, tracks);
    }
    // The mark follows the node text, unless a column of its own shows it.
    const bool markColumn =
        std::find(FColumns.begin(), FColumns.end(), ccComparison) != FColumns.end();
    // MarkRole always returns the mark, even an empty one. DisplayRole adds the mark only on
    // top-level nodes and only when no comparison column shows it.
    if (role == MarkRole || (role == Qt::DisplayRole && FMarkProvider && top && !markColumn)) {
        const QString mark = FMarkProvider && top
                                 ? FMarkProvider(*c, FNodes[static_cast<size_t>(index.row())]->Subs)
                                 : QString();
        if (role == MarkRole)
            return mark;
        if (!mark.isEmpty())
            return QString(data(index, Qt::AccessibleTextRole).toString() + QStringLiteral("   [") +
                           mark + QLatin1Char(']'));
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // A track without its channel is kept as a node of its own, and says so.
        if (c->IsOrphanTrack)
            return QString(GetTreeViewName(*c, top ? index.row() : 0) +
                           tr(" (audio track without its channel)"));
        // Children pass 0 as their number; a sub-channel's name is shown without path or number.
        return GetTreeViewName(*c, top ? index.row() : 0);
    case Qt::DecorationRole:
        if (FDecorationProvider)
            return FDecorationProvider(NodeImageOf(*c), SelectedImageOf(*c));
        return QVariant();
    case Qt::CheckStateRole:
        // Only top-level nodes have a check box.
        if (!top)
            return QVariant();
        return FNodes[static_cast<size_t>(index.row())]->Checked ? Qt::Checked : Qt::Unchecked;
    case ChannelRole:
        // The channel's address as an integer, for code that reads the channel back from an index.
        return QVariant::fromValue(reinterpret_cast<quintptr>(c));
    case NodeImageRole:
        return NodeImageOf(*c);
    case SelectedImageRole:
        return SelectedImageOf(*c);
    case StateImageRole:
        // 2 means ticked and 1 not ticked; -1 marks a child, which has no state image.
        if (!top)
            return -1;
        return FNodes[static_cast<size_t>(index.row())]->Checked ? 2 : 1;
    default:
        return QVariant();
    }
}

bool TChannelTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only ticks of top-level nodes can be set; every other role or index is refused.
    if (role != Qt::CheckStateRole || !IsTopLevel(index) || !NodeOf(index))
        return false;
    // Any value other than Qt::Checked, including a partial check, unticks. The result is false
    // when the node already had the wanted tick.
    const bool want = value.toInt() == Qt::Checked;
    return want ? CheckNode(index.row()) : UncheckNode(index.row());
}

Qt::ItemFlags TChannelTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (IsTopLevel(index))
        return NodeFlags(index.row(), index.column());
    // Children can be dragged and dropped on but never have children of their own.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren | Qt::ItemIsDropEnabled;
}

Qt::ItemFlags TChannelTreeModel::NodeFlags(int row, int column) const {
    if (row < 0 || row >= TopCount())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Extra columns of a node have no check box and no children.
    if (column > 0)
        return f | Qt::ItemNeverHasChildren | Qt::ItemIsDropEnabled;
    f |= Qt::ItemIsUserCheckable | Qt::ItemIsDropEnabled;
    // A node without sub-channels tells the view it needs no expand arrow.
    if (FNodes[static_cast<size_t>(row)]->Subs.empty())
        f |= Qt::ItemNeverHasChildren;
    return f;
}

Qt::DropActions TChannelTreeModel::supportedDragActions() const {
    return Qt::MoveAction;
}

Qt::DropActions TChannelTreeModel::supportedDropActions() const {
    return Qt::MoveAction;
}

const QString TChannelTreeModel::NodeMimeType = QStringLiteral("application/x-orvane-channel-node");

QStringList TChannelTreeModel::mimeTypes() const {
    return {NodeMimeType};
}

QMimeData* TChannelTreeModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first index is encoded, as its row ("5") for a top-level node or "parent/sub" for a
    // child, so the third sub-channel of row 5 gives "5/2". Qt's drag code takes ownership of the
    // returned object.
    if (indexes.isEmpty() || !indexes.front().isValid())
        return nullptr;
    const QModelIndex& node = indexes.front();
    const QString position = IsTopLevel(node) ? QString::number(node.row())
                                              : QString::number(node.parent().row()) + u'/' +
                                                    QString::number(node.row());
    auto* data = new QMimeData;
    data->setData(NodeMimeType, position.toLatin1());
    return data;
}

void TChannelTreeModel::SetDecorationProvider(TDecorationProvider provider) {
    FDecorationProvider = std::move(provider);
    EmitAllChanged({Qt::DecorationRole});
}

void TChannelTreeModel::SetShowChannelNumbers(bool show) {
    // Nothing is signalled when the setting does not change.
    if (FShowChannelNumbers == show)
        return;
    FShowChannelNumbers = show;
    ChangeTreeViewNames();
}

const std::vector<TChannel*>& TChannelTreeModel::SubChannelsAt(int row) const {
    if (row < 0 || row >= TopCount())
        return NoSubs;
    return FNodes[static_cast<size_t>(row)]->Subs;
}

bool TChannelTreeModel::IsNodeChecked(int row) const {
    if (row < 0 || row >= TopCount())
        return false;
    return FNodes[static_cast<size_t>(row)]->Checked;
}

QModelIndex TChannelTreeModel::NodeIndex(int row) const {
    return index(row, 0);
}

QModelIndex TChannelTreeModel::SubIndex(int row, int sub) const {
    return index(sub, 0, NodeIndex(row));
}

int TChannelTreeModel::GetActualChannelNo(const QModelIndex& index) const {
    // Gives the row of a top-level node, or of a child's parent.
    if (index.isValid() && index.model() == this) {
        const int row = IsTopLevel(index) ? index.row() : parent(index).row();
        if (row >= 0 && row < TopCount())
            return row;
    }
    // An invalid or foreign index gives the last row, which is -1 when the tree is empty.
    return TopCount() - 1;
}

QString TChannelTreeModel::GetTreeViewName(const TChannel& c, int no) const {
    if (c.IsSubChannel())
        return c.Name();
    QString text;
    // The path mode is read from the settings on every call, so a change of mode shows after the
    // next repaint.
    switch (Settings().PathMode) {
    case pmNoPath:
        text = c.Name();
        break;
    case pmSmallPath:
        text = c.SmallName();
        break;
    default:
        text = c.FullName();
        break;
    }
    if (FShowChannelNumbers)
        return QLatin1Char('[') + QString::number(no) + QLatin1String("] ") + text;
    return text;
}

void TChannelTreeModel::NotifyCount(int before) {
    // Compared with the count saved before a batch, so a batch that ticks one node and unticks
    // another emits nothing.
    if (FCheckedCount != before)
        Q_EMIT CheckedCountChanged(FCheckedCount);
}

void TChannelTreeModel::SetChecked(TNode& node, bool checked) {
    // The count moves only on an actual change. The channel's IsChecked is written every time, so
    // channel and node always agree afterwards.
    if (node.Checked != checked)
        FCheckedCount += checked ? 1 : -1;
    node.Checked = checked;
    node.Channel->IsChecked = checked;
}

void TChannelTreeModel::EmitAllChanged(const QList<int>& roles) {
    // An empty tree emits nothing; NodeIndex(0) would be invalid.
    if (!FNodes.empty())
        EmitRangeChanged(0, TopCount() - 1, roles);
}

void TChannelTreeModel::EmitRangeChanged(int first, int last, const QList<int>& roles) {
    // A change of the channels' data reaches the columns too; a tick only the node text.
    const int lastColumn = roles.isEmpty() ? static_cast<int>(FColumns.size()) : 0;
    // Only top-level rows first to last are covered: roles {DisplayRole} reach column 0 only,
    // while an empty role list reaches columns 0 to FColumns.size(). Children are not named.
    Q_EMIT dataChanged(NodeIndex(first), index(last, lastColumn), roles);
}

void TChannelTreeModel::Clear() {
    // The count is saved before the reset, so listeners hear of the drop to zero only after the
    // views have been reset.
    const int before = FCheckedCount;
    beginResetModel();
    FNodes.clear();
    FCheckedCount = 0;
    endResetModel();
    NotifyCount(before);
}

void TChannelTreeModel::AddNode(TChannel* channel, bool checked, std::vector<TChannel*> subs) {
    auto node = std::make_unique<TNode>();
    node->Channel = channel;
    // Row is set before the push, so it equals the node's index in FNodes.
    node->Row = TopCount();
    node->Subs = std::move(subs);
    // Goes through SetChecked so that FCheckedCount and the channel's IsChecked follow the tick.
    SetChecked(*node, checked);
    FNodes.push_back(std::move(node));
}

void TChannelTreeModel::DisplayTreeView(const TChannels& channels) {
    const int before = FCheckedCount;
    beginResetModel();
    FNodes.clear();
    FCheckedCount = 0;
    FNodes.reserve(static_cast<size_t>(channels.Count()));
    for (int i = 0; i < channels.Count(); ++i) {
        TChannel* c = channels.Channel(i);
        // Sub-channels are skipped here, since SubsAfter collects them under their main channel; a
        // track before any main channel becomes no node.
        if (!c->IsMainChannel())
            continue;
        // A fresh tree starts unticked, whatever the channel says; the channel follows.
        AddNode(c, false, SubsAfter(channels, i));
    }
    // The reserve was for every channel, but only main channels became nodes.
    FNodes.shrink_to_fit();
    endResetModel();
    NotifyCount(before);
}

void TChannelTreeModel::AddAppendedToTree(const TChannels& channels, int first) {
    // Main channels are collected first so that beginInsertRows can name the exact rows. With 10
    // nodes and 3 new main channels, the rows are 10 to 12.
    std::vector<int> mains;
    for (int i = std::max(first, 0); i < channels.Count(); ++i)
        if (channels.Channel(i)->IsMainChannel())
            mains.push_back(i);
    if (mains.empty())
        return;
    const int before = FCheckedCount;
    beginInsertRows(QModelIndex(), TopCount(), TopCount() + static_cast<int>(mains.size()) - 1);
    for (int i : mains) {
        TChannel* c = channels.Channel(i);
        // Unlike DisplayTreeView, an appended node keeps the channel's own tick.
        AddNode(c, c->IsChecked, SubsAfter(channels, i));
    }
    endInsertRows();
    NotifyCount(before);
}

void TChannelTreeModel::AppendRestoredNodes(const std::vector<TChannel*>& mains,
                                            const TChannels& channels) {
    if (mains.empty())
        return;
    // One pass to find every channel's list position: restoring many channels must not
    // search the list once per channel. Filled from the end, so that a channel the list held
    // twice is found at its first place.
    TPositionTable position(static_cast<size_t>(channels.Count()));
    for (int i = channels.Count() - 1; i >= 0; --i)
        position.Insert(channels.Channel(i), i);
    const int before = FCheckedCount;
    beginInsertRows(QModelIndex(), TopCount(), TopCount() + static_cast<int>(mains.size()) - 1);
    for (TChannel* c : mains) {
        const int at = position.Find(c);
        // Every restored node starts ticked. A channel not found in the list gets no sub-channels.
        AddNode(c, true, at >= 0 ? SubsAfter(channels, at) : std::vector<TChannel*>());
    }
    endInsertRows();
    NotifyCount(before);
}

bool TChannelTreeModel::CheckNode(int row) {
    if (row < 0 || row >= TopCount())
        return false;
    TNode& node = *FNodes[static_cast<size_t>(row)];
    // Only a real change signals the views; the result tells the caller whether one took place.
    const bool changed = !node.Checked;
    const int before = FCheckedCount;
    SetChecked(node, true);
    if (changed)
        EmitRangeChanged(row, row, {Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
    return changed;
}

bool TChannelTreeModel::UncheckNode(int row) {
    if (row < 0 || row >= TopCount())
        return false;
    TNode& node = *FNodes[static_cast<size_t>(row)];
    const bool changed = node.Checked;
    const int before = FCheckedCount;
    SetChecked(node, false);
    if (changed)
        EmitRangeChanged(row, row, {Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
    return changed;
}

bool TChannelTreeModel::ToggleNodeChecked(int row) {
    if (row < 0 || row >= TopCount())
        return false;
    // The row is checked here too, so an out-of-range row returns false rather than reaching
    // CheckNode through IsNodeChecked's false.
    return IsNodeChecked(row) ? UncheckNode(row) : CheckNode(row);
}

void TChannelTreeModel::CheckAll() {
    const int before = FCheckedCount;
    for (auto& node : FNodes)
        SetChecked(*node, true);
    // Every row is signalled even when none changed; the count signal still fires only on a
    // change.
    EmitAllChanged({Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
}

void TChannelTreeModel::UncheckAll() {
    const int before = FCheckedCount;
    for (auto& node : FNodes)
        SetChecked(*node, false);
    EmitAllChanged({Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
}

void TChannelTreeModel::InvertChecking() {
    const int before = FCheckedCount;
    for (auto& node : FNodes)
        SetChecked(*node, !node->Checked);
    EmitAllChanged({Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
}

int TChannelTreeModel::InvertCheckingWhere(const std::function<bool(int row)>& predicate) {
    const int before = FCheckedCount;
    int first = -1;
    int last = -1;
    int changed = 0;
    // The predicate is asked once per row, in row order.
    for (int row = 0; row < TopCount(); ++row) {
        if (!predicate(row))
            continue;
        TNode& node = *FNodes[static_cast<size_t>(row)];
        SetChecked(node, !node.Checked);
        if (first < 0)
            first = row;
        last = row;
        ++changed;
    }
    if (changed > 0)
        EmitRangeChanged(first, last, {Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
    return changed;
}

int TChannelTreeModel::SetCheckedWhere(const std::function<bool(int row)>& predicate,
                                       bool checked) {
    // Nodes already so are not asked about.
    return SetCheckedExactly([&](int row) {
        const bool now = FNodes[static_cast<size_t>(row)]->Checked;
        return now != checked && predicate(row) ? checked : now;
    });
}

// ticked gives the wanted tick of every row. Only rows whose tick differs are changed and counted,
// and the number of them is returned.
int TChannelTreeModel::SetCheckedExactly(const std::function<bool(int row)>& ticked) {
    const int before = FCheckedCount;
    int first = -1;
    int last = -1;
    int changed = 0;
    for (int row = 0; row < TopCount(); ++row) {
        TNode& node = *FNodes[static_cast<size_t>(row)];
        const bool checked = ticked(row);
        if (node.Checked == checked)
            continue;
        SetChecked(node, checked);
        if (first < 0)
            first = row;
        last = row;
        ++changed;
    }
    if (changed > 0)
        EmitRangeChanged(first, last, {Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
    return changed;
}

void TChannelTreeModel::ToggleBookmark(int row) {
    TChannel* c = ChannelAt(row);
    // ChannelAt gives null for a row without a node, and then nothing changes.
    if (!c)
        return;
    c->IsBookMarked = !c->IsBookMarked;
    // The bookmark changes the node's image, so the node and its children are repainted with all
    // roles.
    RefreshNode(row);
}

void TChannelTreeModel::DeleteAllBookmarks() {
    for (auto& node : FNodes)
        node->Channel->IsBookMarked = false;
    EmitAllChanged({Qt::DecorationRole, NodeImageRole, SelectedImageRole});
}

void TChannelTreeModel::RefreshNode(int row) {
    if (row < 0 || row >= TopCount())
        return;
    // The top-level row across all columns with every role, then the children from the first to
    // the last sub-channel, up to the last column.
    EmitRangeChanged(row, row);
    const int subs = static_cast<int>(SubChannelsAt(row).size());
    if (subs > 0)
        Q_EMIT dataChanged(
            SubIndex(row, 0),
            SubIndex(row, subs - 1).siblingAtColumn(static_cast<int>(FColumns.size())));
}

void TChannelTreeModel::RefreshAllNodes() {
    EmitAllChanged();
}

void TChannelTreeModel::Renumber(int from) {
    // Keeps each Row equal to its index, which parent() and MovePersistentIndexes read.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < FNodes.size(); ++i)
        FNodes[i]->Row = static_cast<int>(i);
}

std::vector<TChannelTreeModel::TNode*>
TChannelTreeModel::NodesOf(const QModelIndexList& persistent) const {
    std::vector<TNode*> nodes;
    nodes.reserve(static_cast<size_t>(persistent.size()));
    for (const QModelIndex& idx : persistent)
        nodes.push_back(idx.internalPointer() ? static_cast<TNode*>(idx.internalPointer())
                                              : NodeOf(idx));
    return nodes;
}

void TChannelTreeModel::MovePersistentIndexes(const QModelIndexList& persistent,
                                              const std::vector<TNode*>& nodes) {
    QModelIndexList to;
    to.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        const QModelIndex& idx = persistent[i];
        TNode* node = nodes[static_cast<size_t>(i)];
        // A node that was dropped (Row -1) or never found loses its indexes.
        if (!node || node->Row < 0)
            to << QModelIndex();
        else if (idx.internalPointer() == nullptr)
            to << createIndex(node->Row, idx.column(), nullptr);
        else
            to << (idx.row() < static_cast<int>(node->Subs.size())
                       ? createIndex(idx.row(), idx.column(), node)
                       : QModelIndex());
    }
    // Must run between layoutAboutToBeChanged and layoutChanged, while the saved nodes are still
    // alive.
    changePersistentIndexList(persistent, to);
}

void TChannelTreeModel::ReplaceOrder(const std::vector<int>& oldRows) {
    // oldRows gives, for each new row, its old row. With 4 rows and {2, 0}, new row 0 is old row
    // 2, new row 1 is old row 0, and old rows 1 and 3 are dropped.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    const QModelIndexList persistent = persistentIndexList();
    const std::vector<TNode*> persistentNodes = NodesOf(persistent);

    std::vector<std::unique_ptr<TNode>> newNodes;
    newNodes.reserve(oldRows.size());
    for (int old : oldRows)
        newNodes.push_back(std::move(FNodes[static_cast<size_t>(old)]));
    // Whatever was not taken is dropped; mark it so that its indexes become invalid.
    std::vector<std::unique_ptr<TNode>> dropped;
    for (auto& node : FNodes) {
        if (node) {
            node->Row = -1;
            // A dropped node's tick leaves the count, but its channel's IsChecked is left as it
            // was.
            if (node->Checked)
                --FCheckedCount;
            dropped.push_back(std::move(node));
        }
    }
    FNodes = std::move(newNodes);
    // Every Row is renumbered before the persistent indexes are moved, because
    // MovePersistentIndexes reads the new rows.
    Renumber(0);

    MovePersistentIndexes(persistent, persistentNodes);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The dropped nodes die only now, after no index can reach them any more.
    dropped.clear();
}

void TChannelTreeModel::InsertCheckedAt(int targetRow, bool before) {
    const int n = TopCount();
    if (targetRow < 0 || targetRow >= n)
        return;
    const bool targetTicked = IsNodeChecked(targetRow);
    // A ticked target is left out of the block as the anchor, so without these cases it would not
    // lead or end its own block.
    const bool firstCase = targetRow == 0 && targetTicked && before;
    const bool lastCase = targetRow == n - 1 && targetTicked && !before;

    // The anchor stays where it is; the ticked block goes directly before it, or to the end.
    int anchor = targetRow;
    bool append = false;
    if (!before) {
        if (targetRow + 1 < n)
            anchor = targetRow + 1;
        else
            append = true;
    }

    std::vector<int> block;
    std::vector<int> rest;
    block.reserve(static_cast<size_t>(FCheckedCount));
    rest.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        // The anchor never joins the block, even when ticked, so it keeps its place in rest.
        if (FNodes[static_cast<size_t>(r)]->Checked && r != anchor)
            block.push_back(r);
        else
            rest.push_back(r);
    }
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    // The block keeps its tree order. With 5 rows, ticks on 1 and 3, and target 0 before, block
    // {1, 3} and rest {0, 2, 4} give {1, 3, 0, 2, 4}.
    if (append) {
        order = rest;
        order.insert(order.end(), block.begin(), block.end());
    } else {
        for (int r : rest) {
            if (r == anchor)
                order.insert(order.end(), block.begin(), block.end());
            order.push_back(r);
        }
    }
    // With ticks on 0 and 2, target 0 before gives {2, 0, 1, 3, 4}, and row 0 is then moved to the
    // front: {0, 2, 1, 3, 4}. With ticks on 1 and 4 of 5 rows, target 4 after gives {0, 2, 3, 4,
    // 1}, and row 4 is then moved to the end: {0, 2, 3, 1, 4}.
    if (firstCase || lastCase) {
        auto it = std::find(order.begin(), order.end(), targetRow);
        order.erase(it);
        if (firstCase)
            order.insert(order.begin(), targetRow);
        else
            order.push_back(targetRow);
    }
    ReplaceOrder(order);
    // Row numbers changed, so the names are repainted for trees that show numbers.
    ChangeTreeViewNames();
}

void TChannelTreeModel::MoveNodeBefore(int from, int before) {
    const int n = TopCount();
    if (from < 0 || from >= n || before < 0 || before >= n || from == before)
        return;
    // Only the rows between the two positions change; move them with one range signal.
    const int destination = before;
    // The destination counts rows before the removal, as Qt expects. Qt refuses a move that
    // changes nothing, such as before == from + 1, and then nothing is moved.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination))
        return;
    auto node = std::move(FNodes[static_cast<size_t>(from)]);
    FNodes.erase(FNodes.begin() + from);
    // Moving from 1 before 4 erases row 1 first, so the node goes in at 3, and rows 1 to 3 get new
    // Row values.
    const int insertAt = from < before ? before - 1 : before;
    FNodes.insert(FNodes.begin() + insertAt, std::move(node));
    for (int r = std::min(from, insertAt); r <= std::max(from, insertAt); ++r)
        FNodes[static_cast<size_t>(r)]->Row = r;
    endMoveRows();
}

void TChannelTreeModel::ApplyOrder(const std::vector<int>& newOrderOfOldRows) {
    // Only an order as long as the tree is taken.
    if (static_cast<int>(newOrderOfOldRows.size()) != TopCount())
        return;
    ReplaceOrder(newOrderOfOldRows);
    ChangeTreeViewNames();
}

void TChannelTreeModel::ReplaceNodes(int first, int count, std::vector<TNodeShape> shapes) {
    const int n = TopCount();
    // Written as first > n - count so that first + count cannot overflow. Rows first to first +
    // count - 1 are replaced by one node per shape, and the number of shapes may differ from
    // count.
    if (first < 0 || count < 0 || first > n - count)
        return;
    const int before = FCheckedCount;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    const QModelIndexList persistent = persistentIndexList();
    const std::vector<TNode*> persistentNodes = NodesOf(persistent);

    // The nodes of the stretch by channel, so that a node that stays is the same node.
    std::vector<std::unique_ptr<TNode>> old(static_cast<size_t>(count));
    TPositionTable oldByChannel(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        auto& node = old[static_cast<size_t>(k)];
        node = std::move(FNodes[static_cast<size_t>(first + k)]);
        // Ticks of the old stretch leave the count here; the kept and new nodes add theirs back
        // from their channels.
        if (node->Checked)
            --FCheckedCount;
        oldByChannel.Insert(node->Channel, k);
    }
    std::vector<std::unique_ptr<TNode>> stretch;
    stretch.reserve(shapes.size());
    for (TNodeShape& shape : shapes) {
        std::unique_ptr<TNode> node;
        // A channel that stays keeps its node, and with it the persistent indexes on it. A channel
        // listed twice gets a fresh node the second time, since its old one has already been
        // taken.
        if (const int k = oldByChannel.Find(shape.Channel); k >= 0 && old[static_cast<size_t>(k)])
            node = std::move(old[static_cast<size_t>(k)]);
        else
            node = std::make_unique<TNode>();
        node->Channel = shape.Channel;
        node->Subs = std::move(shape.Subs);
        // The tick comes from the channel, not from the old node.
        node->Checked = shape.Channel->IsChecked;
        if (node->Checked)
            ++FCheckedCount;
        stretch.push_back(std::move(node));
    }
    std::vector<std::unique_ptr<TNode>> dropped;
    for (auto& node : old) {
        if (!node)
            continue;
        node->Row = -1;
        dropped.push_back(std::move(node));
    }
    FNodes.erase(FNodes.begin() + first, FNodes.begin() + first + count);
    FNodes.insert(FNodes.begin() + first, std::make_move_iterator(stretch.begin()),
                  std::make_move_iterator(stretch.end()));
    // Only rows from first on moved, so only they are renumbered. With first 2, count 3 and 2
    // shapes, the rows after the stretch move up by one.
    Renumber(first);

    MovePersistentIndexes(persistent, persistentNodes);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    dropped.clear();
    ChangeTreeViewNames();
    NotifyCount(before);
}

// Copies each channel's IsChecked into its node without writing back, and signals only the rows
// that changed.
void TChannelTreeModel::SyncTicksFromChannels() {
    const int before = FCheckedCount;
    int first = -1;
    int last = -1;
    for (int row = 0; row < TopCount(); ++row) {
        TNode& node = *FNodes[static_cast<size_t>(row)];
        if (node.Checked == node.Channel->IsChecked)
            continue;
        node.Checked = node.Channel->IsChecked;
        FCheckedCount += node.Checked ? 1 : -1;
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        EmitRangeChanged(first, last, {Qt::CheckStateRole, StateImageRole});
    NotifyCount(before);
}

std::vector<TChannel*> TChannelTreeModel::RemoveCheckedNodes() {
    std::vector<int> rows;
    for (int r = 0; r < TopCount(); ++r)
        if (FNodes[static_cast<size_t>(r)]->Checked)
            rows.push_back(r);
    // Ticked rows in tree order, so the channels come back in tree order.
    return RemoveNodes(std::move(rows));
}

std::vector<TChannel*> TChannelTreeModel::RemoveNodes(std::vector<int> rows) {
    std::vector<TChannel*> removed;
    if (rows.empty())
        return removed;
    std::vector<char> drop(FNodes.size(), 0);
    // Rows out of range are ignored, and a row named twice is removed once.
    for (int r : rows)
        if (r >= 0 && r < TopCount())
            drop[static_cast<size_t>(r)] = 1;
    std::vector<int> keep;
    keep.reserve(FNodes.size());
    for (int r = 0; r < TopCount(); ++r) {
        if (drop[static_cast<size_t>(r)])
            removed.push_back(FNodes[static_cast<size_t>(r)]->Channel);
        else
            keep.push_back(r);
    }
    // No valid row named means no layout change and no signals.
    if (removed.empty())
        return removed;
    const int before = FCheckedCount;
    // ReplaceOrder takes the dropped ticks out of the count, so NotifyCount sees the difference.
    ReplaceOrder(keep);
    ChangeTreeViewNames();
    NotifyCount(before);
    return removed;
}

void TChannelTreeModel::ExchangeMainAndSub(int row, int sub) {
    if (row < 0 || row >= TopCount())
        return;
    TNode& node = *FNodes[static_cast<size_t>(row)];
    if (sub < 0 || sub >= static_cast<int>(node.Subs.size()))
        return;
    // Only the pointers are swapped; the node keeps its row, its tick and its other sub-channels.
    std::swap(node.Channel, node.Subs[static_cast<size_t>(sub)]);
    // The tick belongs to the node: the new main channel carries it.
    node.Channel->IsChecked = node.Checked;
    RefreshNode(row);
}

void TChannelTreeModel::SwapSubs(int row, int subA, int subB) {
    if (row < 0 || row >= TopCount())
        return;
    TNode& node = *FNodes[static_cast<size_t>(row)];
    const int count = static_cast<int>(node.Subs.size());
    if (subA < 0 || subB < 0 || subA >= count || subB >= count || subA == subB)
        return;
    std::swap(node.Subs[static_cast<size_t>(subA)], node.Subs[static_cast<size_t>(subB)]);
    // Signals the sub-rows from the lower to the higher of the two, across all columns.
    Q_EMIT dataChanged(
        SubIndex(row, std::min(subA, subB)),
        SubIndex(row, std::max(subA, subB)).siblingAtColumn(static_cast<int>(FColumns.size())));
}

void TChannelTreeModel::ChangeTreeViewNames() {
    // One range signal repaints the view, children included (they are drawn from data() on
    // every paint); a signal per parent would cost a signal per channel.
    EmitAllChanged({Qt::DisplayRole});
}

void TChannelTreeModel::ChangeTreeViewNamesBetween(int a, int b) {
    if (!FShowChannelNumbers || IsEmpty())
        return;
    // Either order of a and b works, and both are clamped to the rows there are. With 5 rows, a =
    // 7 and b = 2 repaint rows 2 to 4.
    const int first = std::clamp(std::min(a, b), 0, TopCount() - 1);
    const int last = std::clamp(std::max(a, b), 0, TopCount() - 1);
    EmitRangeChanged(first, last, {Qt::DisplayRole});
}
