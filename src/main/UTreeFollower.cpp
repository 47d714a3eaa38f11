#include "main/UTreeFollower.h"

#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "main/UStructureTreeView.h"
#include "structure/UStructure.h"
#include "views/UChannelTreeView.h"

#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int PlaceBits = 24;

qint64 PackPlace(int root, int category, int place) {
    return (qint64(root) << (2 * PlaceBits)) | (qint64(category) << PlaceBits) | qint64(place);
}

class TFollowGuard {
public:
    explicit TFollowGuard(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFollowGuard() { FFlag = false; }
    TFollowGuard(const TFollowGuard&) = delete;
    TFollowGuard& operator=(const TFollowGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

TTreeFollower::TTreeFollower(TChannelDocument& document, TChannelTreeView& tree,
                             TStructure& structure, TStructureModel& structureModel,
                             TStructureTreeView& structureView, std::function<void()> shown,
                             QObject* parent)
    : QObject(parent), FDocument(document), FTree(tree), FStructure(structure),
      FStructureModel(structureModel), FStructureView(structureView), FShown(std::move(shown)) {
    connect(&FDocument, &TChannelDocument::NodesMoved, this, [this](int row, int count) {
        // Some commands refresh the panes only after their change has ended, and one of them
        // clears the selection then: the moved channels are shown once all that is done.
        const TChannel* channel = FDocument.Tree().ChannelAt(row);
        ++FMovesToShow;
        FFollowQueued = false;
        QTimer::singleShot(0, this, [this, row, count, channel] {
            --FMovesToShow;
            ShowMoved(row, count, channel);
        });
    });
    // A list opened replaces the tree (an append only adds to it); its first root stays shown.
    connect(&FDocument, &TChannelDocument::LoadingStarted, this, [this] { FLoading = true; });
    connect(&FDocument, &TChannelDocument::LoadingFinished, this, [this] {
        FLoading = false;
        FListOpened = false;
    });
    connect(&FDocument.Tree(), &QAbstractItemModel::modelReset, this, [this] {
        if (FLoading)
            FListOpened = true;
    });
    // Only a current node the user selected: the tree's focus-in makes a node current without
    // choosing it, while the selected channel may be one the filter hides.
    connect(FTree.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (FTree.selectionModel()->isSelected(current))
                    TreeSelectionChanged(FTree.NodeOf(current));
            });
    connect(FStructureView.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { StructureSelectionChanged(current); });
    const auto stale = [this] {
        FStructureTableStale = true;
        FSearched = nullptr;
    };
    connect(&FStructureModel, &QAbstractItemModel::modelReset, this, stale);
    connect(&FStructureModel, &QAbstractItemModel::dataChanged, this, stale);
    connect(&FStructureModel, &QAbstractItemModel::layoutChanged, this, stale);
}

void TTreeFollower::ShowMoved(int row, int count, const TChannel* channel) {
    TChannelTreeModel& tree = FDocument.Tree();
    // The list may have changed again before this ran; the channel is only compared. The
    // selection stays where it was when the moved channels cannot be shown.
    const QModelIndex shown = row < tree.TopCount() && tree.ChannelAt(row) == channel
                                  ? FTree.ViewIndexOf(tree.NodeIndex(row))
                                  : QModelIndex();
    if (!shown.isValid()) {
        FollowSelectedNode();
        return;
    }
    const QModelIndex node = tree.NodeIndex(row);
    FDocument.MainTree().Select(node);
    // The last of them into view, then the first: the whole block where it fits, else its
    // start on the top line.
    const QModelIndex last =
        FTree.ViewIndexOf(tree.NodeIndex(std::min(row + count, tree.TopCount()) - 1));
    if (last.isValid())
        FTree.scrollTo(last);
    FTree.scrollTo(shown);
    // A selected channel that moved stays selected without a word from the tree, while the
    // structure pane was rebuilt under it.
    TreeSelectionChanged(node);
    FShown();
}

void TTreeFollower::TreeSelectionChanged(const QModelIndex& current) {
    if (FFollowing || !current.isValid() || !FStructureView.isVisible())
        return;
    const QModelIndex top = TChannelTreeModel::IsTopLevel(current) ? current : current.parent();
    const QModelIndex node = StructureNodeOf(FDocument.Tree().ChannelOf(top));
    if (!node.isValid())
        return;
    TFollowGuard guard(FFollowing);
    FStructureView.setCurrentIndex(node);
    FStructureView.scrollTo(node);
}

void TTreeFollower::FollowSelection() {
    // A command's moved channels take the selection and the pane with them, and their move is
    // signalled when the command's change ends, which may come after this: the pane follows
    // once the command is done, unless a move came. One channel looked up after a change walks
    // the structure; a second one builds the whole table.
    if (FListOpened || FMovesToShow > 0 || FFollowQueued)
        return;
    FFollowQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(FFollowQueued, false))
            FollowSelectedNode();
    });
}

void TTreeFollower::FollowSelectedNode() {
    TreeSelectionChanged(FDocument.MainTree().SelectedNode());
}

void TTreeFollower::StructureSelectionChanged(const QModelIndex& current) {
    if (FFollowing || !current.isValid())
        return;
    const QModelIndex node = FStructureView.MainNodeOf(current);
    const QModelIndex shown = FTree.ViewIndexOf(node);
    if (!shown.isValid())
        return;
    TFollowGuard guard(FFollowing);
    FDocument.MainTree().Select(node);
    FTree.scrollTo(shown);
    FShown();
}

QModelIndex TTreeFollower::StructureNodeOf(const TChannel* channel) {
    if (!channel)
        return QModelIndex();
    const auto channelAt = [this](const QModelIndex& node) {
        return reinterpret_cast<const TChannel*>(
            node.data(TStructureModel::ChannelRole).value<quintptr>());
    };
    const auto nodeAt = [&](qint64 place) {
        const QModelIndex node = place < 0 ? QModelIndex() : StructureNodeAt(place);
        return node.isValid() && channelAt(node) == channel ? node : QModelIndex();
    };
    if (!FStructureTableStale) {
        const auto found = FStructurePlaces.constFind(channel);
        if (found == FStructurePlaces.constEnd())
            return QModelIndex();
        if (const QModelIndex node = nodeAt(found.value()); node.isValid())
            return node;
    } else if (!FSearched || FSearched == channel) {
        // After a change the channel a command moved is looked up (more than once): a walk
        // over the structure finds it for a fraction of what filling the table costs, which
        // pays off only once the user goes on from channel to channel.
        if (FSearched != channel || !nodeAt(FSearchedPlace).isValid()) {
            FSearched = channel;
            FSearchedPlace = SearchPlace(channel);
        }
        return nodeAt(FSearchedPlace);
    }
    // The structure changed since the table was made.
    BuildStructureTable();
    const auto found = FStructurePlaces.constFind(channel);
    return found == FStructurePlaces.constEnd() ? QModelIndex() : nodeAt(found.value());
}

qint64 TTreeFollower::SearchPlace(const TChannel* channel) const {
    qint64 found = -1;
    ForEachPlace([&](const TChannel* c, qint64 place) {
        if (c != channel)
            return true;
        found = place;
        return false;
    });
    return found;
}

void TTreeFollower::BuildStructureTable() {
    FStructurePlaces.clear();
    FStructurePlaces.reserve(FStructure.ChannelCount());
    ForEachPlace([this](const TChannel* channel, qint64 place) {
        FStructurePlaces.insert(channel, place);
        return true;
    });
    FStructureTableStale = false;
}

template <typename Visit> void TTreeFollower::ForEachPlace(Visit visit) const {
    const auto& roots = FStructure.Roots();
    for (size_t r = 0; r < roots.size(); ++r) {
        const auto& categories = roots[r]->Categories;
        for (size_t c = 0; c < categories.size(); ++c) {
            const auto& channels = categories[c]->Channels;
            for (size_t k = 0; k < channels.size(); ++k)
                if (!visit(channels[k].Channel, PackPlace(int(r), int(c), int(k))))
                    return;
        }
    }
}

QModelIndex TTreeFollower::StructureNodeAt(qint64 place) const {
    const qint64 mask = (qint64(1) << PlaceBits) - 1;
    const QModelIndex root = FStructureModel.index(int(place >> (2 * PlaceBits)), 0);
    const QModelIndex category = FStructureModel.index(int((place >> PlaceBits) & mask), 0, root);
    return FStructureModel.index(int(place & mask), 0, category);
}
