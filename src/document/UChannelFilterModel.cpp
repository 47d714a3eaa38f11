/*
 * Shows the channel tree to its view through a filter. While it is off, every index maps to the
 * same row; while it is on, FShown marks which top rows show, and RebuildRows derives FTreeRows
 * (view to tree) and FViewRows (tree to view) from it. An index id holds only its parent's view
 * row, so the tree's row changes are either passed on as plain inserts or turned into one layout
 * change, framed by BeginLayout and EndLayout. Each handler must bring FShown in step with the
 * tree's rows before RebuildRows runs.
 */
#include "document/UChannelFilterModel.h"

#include "document/UChannelTreeModel.h"

#include <algorithm>

// Index ids: 0 for a main channel's row; for an audio track, its main channel's view row + 1.

TChannelFilterModel::TChannelFilterModel(TChannelTreeModel& tree, QObject* parent)
    : QAbstractProxyModel(parent), FTree(tree) {
    QAbstractProxyModel::setSourceModel(&tree);
    ConnectTree();
}

void TChannelFilterModel::ConnectTree() {
    TChannelTreeModel* tree = &FTree;
    connect(tree, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                // With no filter, or for audio tracks, both ends map directly; the notice is
                // dropped when its first end maps to nothing, as when the track's main channel is
                // hidden.
                if (!FOn || topLeft.parent().isValid()) {
                    const QModelIndex first = mapFromSource(topLeft);
                    if (first.isValid())
                        Q_EMIT dataChanged(first, mapFromSource(bottomRight), roles);
                    return;
                }
                // The shown rows of the range are one range of view rows.
                int first = topLeft.row();
                int last = bottomRight.row();
                // Hidden rows are trimmed from both ends: tree rows 3..7 with 3 and 7 hidden
                // become the view rows of 4 and 6, which are consecutive for the shown rows
                // between.
                while (first <= last && ViewRow(first) < 0)
                    ++first;
                while (last >= first && ViewRow(last) < 0)
                    --last;
                if (first <= last)
                    Q_EMIT dataChanged(index(ViewRow(first), topLeft.column()),
                                       index(ViewRow(last), bottomRight.column()), roles);
            });
    connect(tree, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);

    // The reset is ended only after the filter state is cleared, so the view never reads the old
    // tables against the new tree.
    connect(tree, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(tree, &QAbstractItemModel::modelReset, this, [this] {
        // A tree read anew is shown whole until the filter is applied to it.
        FOn = false;
        FShown.clear();
        RebuildRows();
        endResetModel();
    });

    // Columns span every row alike.
    connect(tree, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                beginInsertColumns(QModelIndex(), first, last);
            });
    connect(tree, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(tree, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                beginRemoveColumns(QModelIndex(), first, last);
            });
    connect(tree, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });

    // Rows. An audio track's index is named by its main channel's view row, so a change that
    // shifts main rows under held indexes of audio tracks is passed on as a layout change,
    // which moves every held index to its node; only rows added at the end, which shift
    // nothing, pass as they are without a filter. While a filter is on, new rows are shown
    // until the filter is applied again.
    connect(tree, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // Passed on only with the filter off, and only for audio tracks or for main rows
                // added at first == TopCount before the insert, because neither shifts a main
                // channel's view row.
                FInsertPassed = !FOn && (parent.isValid() || first == FTree.TopCount());
                if (FInsertPassed)
                    beginInsertRows(mapFromSource(parent), first, last);
                else
                    BeginLayout();
            });
    connect(tree, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (FInsertPassed) {
                    endInsertRows();
                    return;
                }
                // New main rows are marked shown at their places, so FShown keeps one entry per
                // tree row; added audio tracks leave it as it is.
                if (FOn && !parent.isValid())
                    FShown.insert(FShown.begin() + first, size_t(last - first + 1), char(1));
                RebuildRows();
                EndLayout();
            });
    connect(tree, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { BeginLayout(); });
    connect(tree, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                // With the filter off, FShown is empty and RebuildRows leaves both tables empty.
                if (FOn && !parent.isValid())
                    FShown.erase(FShown.begin() + first, FShown.begin() + last + 1);
                RebuildRows();
                EndLayout();
            });
    connect(tree, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { BeginLayout(); });
    connect(tree, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex& parent, int start, int end, const QModelIndex& destination,
                   int row) {
                // Only moves among main rows reorder FShown, and row counts places before the
                // move: moving 2..3 before 6 rotates entries 2..5 into 4,5,2,3. A row inside
                // start..end+1 moves nothing.
                if (FOn && !parent.isValid() && !destination.isValid()) {
                    const auto at = [this](int r) { return FShown.begin() + r; };
                    if (row > end)
                        std::rotate(at(start), at(end + 1), at(row));
                    else if (row < start)
                        std::rotate(at(row), at(start), at(end + 1));
                }
                RebuildRows();
                EndLayout();
            });
    connect(tree, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        // RememberShownChannels reads FShown and FTreeRows of the old order, so it must run before
        // the tree's rows change.
        if (FOn)
            RememberShownChannels();
        BeginLayout();
    });
    connect(tree, &QAbstractItemModel::layoutChanged, this, [this] {
        if (FOn) {
            RecallShownChannels();
            // The tables are derived from the recalled FShown; with the filter off there is
            // nothing to derive.
            RebuildRows();
        }
        EndLayout();
    });
}

// The test runs once per top row into a new vector; if both the state and the vector are
// unchanged, no layout change is sent. A null test leaves the vector empty, which is also FShown's
// off state.
void TChannelFilterModel::SetFilter(const std::function<bool(int row)>& shows) {
    std::vector<char> shown;
    if (shows) {
        shown.resize(size_t(FTree.TopCount()));
        for (int row = 0; row < FTree.TopCount(); ++row)
            shown[size_t(row)] = shows(row) ? 1 : 0;
    }
    const bool on = bool(shows);
    if (on == FOn && shown == FShown)
        return;
    BeginLayout();
    FOn = on;
    FShown = std::move(shown);
    RebuildRows();
    EndLayout();
}

bool TChannelFilterModel::IsShown(int treeRow) const {
    return ViewRow(treeRow) >= 0;
}

// While on, a row past the tables, which have not been rebuilt yet, counts as hidden.
int TChannelFilterModel::ViewRow(int treeRow) const {
    if (treeRow < 0 || treeRow >= FTree.TopCount())
        return -1;
    if (!FOn)
        return treeRow;
    return size_t(treeRow) < FViewRows.size() ? FViewRows[size_t(treeRow)] : -1;
}

QModelIndex TChannelFilterModel::HiddenSelection() const {
    if (!FHiddenSelection.isValid())
        return QModelIndex();
    // The persistent index follows its node across reorders and becomes invalid when the node is
    // removed; it is reported only while its main channel is hidden.
    const QModelIndex node = FHiddenSelection;
    const QModelIndex top = TChannelTreeModel::IsTopLevel(node) ? node : node.parent();
    return IsShown(top.row()) ? QModelIndex() : node;
}

void TChannelFilterModel::RebuildRows() {
    FTreeRows.clear();
    FViewRows.clear();
    if (!FOn)
        return;
    // One pass builds both tables: FShown 1,0,1,1 gives FTreeRows 0,2,3 and FViewRows 0,-1,1,2.
    FViewRows.assign(FShown.size(), -1);
    for (size_t row = 0; row < FShown.size(); ++row)
        if (FShown[row]) {
            FViewRows[row] = int(FTreeRows.size());
            FTreeRows.push_back(int(row));
        }
}

void TChannelFilterModel::BeginLayout() {
    // Only rows change here, never columns. The hint lets the view's header skip remapping
    // its sections: remapped, they were sized again, and that had the view update its geometry
    // and paint everything a second time after every move, filter change or undo.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent view index is stored with its source node. The source's persistent index
    // follows the tree's change, so EndLayout can map every node back to its new view place.
    FLayoutFrom = persistentIndexList();
    FLayoutNodes.clear();
    FLayoutNodes.reserve(size_t(FLayoutFrom.size()));
    for (const QModelIndex& index : std::as_const(FLayoutFrom))
        FLayoutNodes.emplace_back(mapToSource(index));
}

void TChannelFilterModel::EndLayout() {
    QModelIndexList to;
    to.reserve(FLayoutFrom.size());
    // Removed nodes, and nodes whose main channel is now hidden, map to invalid indexes.
    for (const QPersistentModelIndex& node : FLayoutNodes)
        to.append(mapFromSource(node));
    changePersistentIndexList(FLayoutFrom, to);
    FLayoutFrom.clear();
    FLayoutNodes.clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TChannelFilterModel::RememberShownChannels() {
    const size_t shown = FTreeRows.size();
    // Keeps the smaller set: 3 shown of 100 keeps the 3 shown, and 90 shown keeps the 10 hidden; a
    // tie keeps the shown.
    FRememberedAreShown = shown <= FShown.size() - shown;
    FRememberedChannels.clear();
    FRememberedChannels.reserve(FRememberedAreShown ? shown : FShown.size() - shown);
    for (size_t row = 0; row < FShown.size(); ++row)
        if (bool(FShown[row]) == FRememberedAreShown)
            FRememberedChannels.push_back(FTree.ChannelAt(int(row)));
    // Sorted by pointer for the binary search in RecallShownChannels.
    std::sort(FRememberedChannels.begin(), FRememberedChannels.end());
}

void TChannelFilterModel::RecallShownChannels() {
    // A channel new to the tree is shown as one the filter never saw would be; when only
    // the shown channels were kept, it is not known as shown and stays hidden until the
    // filter is applied again.
    FShown.assign(size_t(FTree.TopCount()), char(0));
    for (int row = 0; row < FTree.TopCount(); ++row) {
        const bool remembered = std::binary_search(FRememberedChannels.begin(),
                                                   FRememberedChannels.end(), FTree.ChannelAt(row));
        FShown[size_t(row)] = remembered == FRememberedAreShown ? 1 : 0;
    }
    FRememberedChannels.clear();
}

QModelIndex TChannelFilterModel::index(int row, int column, const QModelIndex& parent) const {
    // A child exists only under column 0 of a main row, and its id is that main row's view row +
    // 1.
    if (row < 0 || column < 0 || column >= FTree.columnCount())
        return QModelIndex();
    if (!parent.isValid())
        return row < ShownCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.column() != 0 || row >= rowCount(parent))
        return QModelIndex();
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex TChannelFilterModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    // The parent is rebuilt from the id alone, without asking the tree.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

QModelIndex TChannelFilterModel::sibling(int row, int column, const QModelIndex& index) const {
    return this->index(row, column, parent(index));
}

int TChannelFilterModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return ShownCount();
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    // All of a main channel's audio tracks are counted from the tree, since none is filtered.
    return FTree.rowCount(mapToSource(parent));
}

int TChannelFilterModel::columnCount(const QModelIndex&) const {
    return FTree.columnCount();
}

bool TChannelFilterModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

Qt::ItemFlags TChannelFilterModel::flags(const QModelIndex& index) const {
    if (index.isValid() && index.internalId() == 0)
        return FTree.NodeFlags(TreeRow(index.row()), index.column());
    return FTree.flags(mapToSource(index));
}

QVariant TChannelFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return FTree.headerData(section, orientation, role);
}

QModelIndex TChannelFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid())
        return QModelIndex();
    if (proxyIndex.internalId() == 0)
        return FTree.index(TreeRow(proxyIndex.row()), proxyIndex.column());
    // The track's id gives its main channel's view row, which is turned into a tree row to find
    // the parent node; the track's own row and column are the same in both models.
    const int treeRow = TreeRow(int(proxyIndex.internalId() - 1));
    return FTree.index(proxyIndex.row(), proxyIndex.column(), FTree.NodeIndex(treeRow));
}

QModelIndex TChannelFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &FTree)
        return QModelIndex();
    if (TChannelTreeModel::IsTopLevel(sourceIndex)) {
        const int row = ViewRow(sourceIndex.row());
        return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column(), quintptr(0));
    }
    // An audio track maps only while its main channel is shown.
    const int parentRow = ViewRow(sourceIndex.parent().row());
    if (parentRow < 0)
        return QModelIndex();
    return createIndex(sourceIndex.row(), sourceIndex.column(), quintptr(parentRow) + 1);
}
