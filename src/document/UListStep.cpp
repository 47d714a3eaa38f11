#include "document/UListStep.h"

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelTreeModel.h"
#include "document/UPositionTable.h"
#include "platform/UOrvaneError.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <span>

namespace {

// The run-time flags a command may change, in one byte: state, tick, bookmark.
quint8 FlagsOf(const TChannel& c) {
    return quint8(c.State) | (c.IsChecked ? 4 : 0) | (c.IsBookMarked ? 8 : 0);
}

// The bits of the flag byte that differ between a and b, whole fields at a time: the state's
// two bits go together, since half a state is another state.
quint8 ChangedFlagBits(quint8 a, quint8 b) {
    quint8 mask = quint8((a ^ b) & 12);
    if ((a & 3) != (b & 3))
        mask |= 3;
    return mask;
}

void SetFlags(TChannel& c, quint8 flags) {
    c.State = TChannelState(flags & 3);
    c.IsChecked = (flags & 4) != 0;
    c.IsBookMarked = (flags & 8) != 0;
}

bool SameRec(const TChannelRec& a, const TChannelRec& b) {
    return std::memcmp(&a, &b, sizeof(TChannelRec)) == 0;
}

TPositionTable PositionsOf(const std::vector<TChannel*>& list, size_t first, size_t end) {
    TPositionTable positions(end - first);
    for (size_t i = first; i < end; ++i)
        positions.Insert(list[i], qint32(i));
    return positions;
}

TPositionTable PositionsOf(const TChannels& channels) {
    const auto& list = channels.Channels();
    TPositionTable positions(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        positions.Insert(list[i].get(), qint32(i));
    return positions;
}

// The common stretch at both ends of two sequences of n and m items; equal(i, j) compares
// item i of the first with item j of the second.
template <typename TEqual>
void TrimCommonEnds(int n, int m, TEqual equal, int& first, int& suffix) {
    first = 0;
    const int shorter = std::min(n, m);
    while (first < shorter && equal(first, first))
        ++first;
    suffix = 0;
    while (suffix < shorter - first && equal(n - 1 - suffix, m - 1 - suffix))
        ++suffix;
}

// One node, each channel by its list position: the main channel, then its audio tracks as
// -(position + 1).
void EncodeNode(std::vector<qint32>& encoded, const TChannel* main, std::span<TChannel* const> subs,
                const TPositionTable& positions) {
    encoded.push_back(positions.Find(main));
    for (const TChannel* sub : subs)
        encoded.push_back(-positions.Find(sub) - 1);
}

// Nodes [first, first + count) of the tree.
std::vector<qint32> EncodeNodes(const TChannelTreeModel& tree, int first, int count,
                                const TPositionTable& positions) {
    std::vector<qint32> encoded;
    encoded.reserve(static_cast<size_t>(count));
    for (int row = first; row < first + count; ++row)
        EncodeNode(encoded, tree.ChannelAt(row), tree.SubChannelsAt(row), positions);
    return encoded;
}

bool SameSubs(std::span<TChannel* const> a, const std::vector<TChannel*>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// For the before side's nodes [first, first + count), where the same node (channel and audio
// tracks) stands among the tree's rows [first, first + count); empty when the two stretches do
// not hold the same nodes. The tree's rows are walked in their order, each node read once.
std::vector<qint32> OrderOfNodes(const TListPicture& before, const TChannelTreeModel& tree,
                                 int first, int count) {
    TPositionTable places(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        places.Insert(before.NodeChannel(first + k), k);
    constexpr qint32 Unplaced = -1;
    std::vector<qint32> order(static_cast<size_t>(count), Unplaced);
    for (int j = 0; j < count; ++j) {
        const qint32 k = places.Find(tree.ChannelAt(first + j));
        if (k < 0 || order[size_t(k)] != Unplaced ||
            !SameSubs(before.NodeSubs(first + k), tree.SubChannelsAt(first + j)))
            return {};
        order[size_t(k)] = j;
    }
    return order;
}

std::vector<TChannelTreeModel::TNodeShape> DecodeNodes(const std::vector<qint32>& encoded,
                                                       const TChannels& channels) {
    std::vector<TChannelTreeModel::TNodeShape> shapes;
    for (qint32 id : encoded) {
        if (id >= 0)
            shapes.push_back({channels.Channel(id), {}});
        else if (!shapes.empty())
            shapes.back().Subs.push_back(channels.Channel(-id - 1));
    }
    return shapes;
}

} // namespace

void TListPicture::Take(const TChannels& channels, const TChannelTreeModel& tree,
                        TChangeReach reach) {
    const auto& list = channels.Channels();
#if defined(QT_NO_DEBUG)
    constexpr bool checkAll = false;
#else
    constexpr bool checkAll = true;
#endif
    // A main channel's tick is its node's; an audio track counts as ticked whatever its own
    // flag says, since a command on a ticked node writes its audio tracks too.
    const auto mayWrite = [reach](const TChannel& c) {
        return reach == TChangeReach::Everything ||
               (reach == TChangeReach::CheckedRecords && (c.IsChecked || c.IsSubChannel()));
    };
    FList.resize(list.size());
    FRecAt.resize(list.size());
    FRecs.clear();
    if (reach != TChangeReach::OrderAndFlags || checkAll)
        FRecs.reserve(list.size());
    FFlags.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const TChannel& c = *list[i];
        FList[i] = list[i].get();
        const qint32 at = qint32(FRecs.size());
        if (mayWrite(c)) {
            FRecAt[i] = at;
            FRecs.push_back(c.Rec);
        } else if (checkAll) {
            FRecAt[i] = HeldToCheck(at);
            FRecs.push_back(c.Rec);
        } else {
            FRecAt[i] = NotHeld;
        }
        FFlags[i] = FlagsOf(c);
    }
    FTree.clear();
    FNodeStarts.clear();
    FNodeStarts.reserve(static_cast<size_t>(tree.TopCount()) + 1);
    for (int row = 0; row < tree.TopCount(); ++row) {
        Q_ASSERT_X(reach != TChangeReach::CheckedRecords ||
                       tree.IsNodeChecked(row) == tree.ChannelAt(row)->IsChecked,
                   "TListPicture::Take", "a node's tick differs from its main channel's");
        FNodeStarts.push_back(int(FTree.size()));
        FTree.push_back(tree.ChannelAt(row));
        const auto& subs = tree.SubChannelsAt(row);
        FTree.insert(FTree.end(), subs.begin(), subs.end());
    }
    FNodeStarts.push_back(int(FTree.size()));
}

TListStep::TListStep() = default;
TListStep::~TListStep() = default;
TListHistory::~TListHistory() = default;

std::unique_ptr<TListStep> TListStep::Between(const TListPicture& before, const TChannels& channels,
                                              const TChannelTreeModel& tree) {
    auto step = std::make_unique<TListStep>();
    const auto& list = channels.Channels();
    const int n = int(before.FList.size());
    const int m = int(list.size());

    // The list order: what lies between the common ends.
    TRange& range = step->FListRange;
    TrimCommonEnds(
        n, m, [&](int i, int j) { return before.FList[size_t(i)] == list[size_t(j)].get(); },
        range.First, range.Suffix);
    range.Present = !(range.First == n && n == m);
    if (range.Present)
        step->FListStretch.assign(before.FList.begin() + range.First,
                                  before.FList.end() - range.Suffix);

    // Records and flags of the channels on both sides; a channel new in the list has no
    // before to go back to, it only leaves the list on undo. The changed records are noted
    // first and copied once their number is known: a command that renames 50,000 channels
    // otherwise grows a vector of records by copying it over and over.
    std::vector<qint32> changedRecs;
    const auto compare = [&](qint32 i, const TChannel* c) {
        TChannel* channel = before.FList[size_t(i)];
        if (const qint32 at = before.FRecAt[size_t(i)]; at >= 0) {
            if (!SameRec(c->Rec, before.FRecs[size_t(at)]))
                changedRecs.push_back(i);
        } else if (at != TListPicture::NotHeld) {
            Q_ASSERT_X(SameRec(c->Rec, before.FRecs[size_t(TListPicture::HeldToCheck(at))]),
                       "TListStep::Between", "a change wrote a record it said it would keep");
        }
        if (const quint8 mask = ChangedFlagBits(FlagsOf(*c), before.FFlags[size_t(i)])) {
            step->FFlagChannels.push_back(channel);
            step->FFlagMasks.push_back(mask);
            step->FFlags.push_back(before.FFlags[size_t(i)] & mask);
        }
    };
    for (int i = 0; i < range.First; ++i)
        compare(i, list[size_t(i)].get());
    for (int k = 0; k < range.Suffix; ++k)
        compare(n - 1 - k, list[size_t(m - 1 - k)].get());
    if (range.Present) {
        const TPositionTable stretch =
            PositionsOf(before.FList, size_t(range.First), size_t(n - range.Suffix));
        for (int j = range.First; j < m - range.Suffix; ++j)
            if (const qint32 i = stretch.Find(list[size_t(j)].get()); i >= 0)
                compare(i, list[size_t(j)].get());
    }
    step->FRecChannels.reserve(changedRecs.size());
    step->FRecs.reserve(changedRecs.size());
    for (const qint32 i : changedRecs) {
        step->FRecChannels.push_back(before.FList[size_t(i)]);
        step->FRecs.push_back(before.FRecs[size_t(before.FRecAt[size_t(i)])]);
    }

    // The tree: the nodes between the common ends, by their positions in the list before.
    const int nodesBefore = before.NodeCount();
    const int nodesAfter = tree.TopCount();
    const auto sameNode = [&](int k, int row) {
        return before.NodeChannel(k) == tree.ChannelAt(row) &&
               SameSubs(before.NodeSubs(k), tree.SubChannelsAt(row));
    };
    TRange& nodes = step->FTreeRange;
    TrimCommonEnds(nodesBefore, nodesAfter, sameNode, nodes.First, nodes.Suffix);
    nodes.Present = !(nodes.First == nodesBefore && nodesBefore == nodesAfter);
    const int stretchBefore = nodesBefore - nodes.First - nodes.Suffix;
    if (nodes.Present && stretchBefore == nodesAfter - nodes.First - nodes.Suffix) {
        // The same nodes in another order (every move): kept as that order.
        step->FTreeStretch = OrderOfNodes(before, tree, nodes.First, stretchBefore);
        step->FTreeIsOrder = !step->FTreeStretch.empty();
    }
    if (nodes.Present && !step->FTreeIsOrder) {
        const TPositionTable positions = PositionsOf(before.FList, 0, before.FList.size());
        step->FTreeStretch.reserve(size_t(stretchBefore));
        for (int k = nodes.First; k < nodesBefore - nodes.Suffix; ++k)
            EncodeNode(step->FTreeStretch, before.NodeChannel(k), before.NodeSubs(k), positions);
    }
    return step;
}

std::unique_ptr<TListStep> TListStep::NodeMoved(int from, int to, int count) {
    auto step = std::make_unique<TListStep>();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return step;
    // Between the two rows the nodes shifted by one place and the moved one went to the
    // other end: for each place of the stretch before the move, where its node is now.
    const int first = std::min(from, to);
    const int length = std::abs(to - from) + 1;
    step->FTreeRange = {true, first, count - first - length};
    step->FTreeIsOrder = true;
    step->FTreeStretch.resize(size_t(length));
    const int shift = from < to ? -1 : 1;
    for (int k = 0; k < length; ++k)
        step->FTreeStretch[size_t(k)] = k + shift;
    step->FTreeStretch[size_t(from - first)] = to - first;
    return step;
}

bool TListStep::IsEmpty() const {
    return !FListRange.Present && !FTreeRange.Present && FRecChannels.empty() &&
           FFlagChannels.empty();
}

int TListStep::FirstChangedNode() const {
    return FTreeRange.Present ? FTreeRange.First : -1;
}

void TListStep::Exchange(TChannels& channels, TChannelTreeModel& tree) {
    // A step that does not fit the list is refused before anything changes: every channel
    // the held side puts back must be in the list's stretch or kept here, and the tree's
    // stretch must be where the step left it.
    const int listCount = channels.Count() - FListRange.First - FListRange.Suffix;
    const int treeCount = tree.TopCount() - FTreeRange.First - FTreeRange.Suffix;
    TPositionTable available(FListRange.Present ? size_t(std::max(listCount, 0)) + FOwned.size()
                                                : 0);
    bool fits = (!FListRange.Present || listCount >= 0) &&
                (!FTreeRange.Present || treeCount >= 0) &&
                (!FTreeIsOrder || size_t(treeCount) == FTreeStretch.size());
    if (fits && FListRange.Present) {
        // Positions in the list's stretch, then in what the step keeps.
        for (int k = 0; k < listCount; ++k)
            available.Insert(channels.Channel(FListRange.First + k), k);
        for (size_t k = 0; k < FOwned.size(); ++k)
            available.Insert(FOwned[k].get(), qint32(size_t(listCount) + k));
        fits = std::all_of(FListStretch.begin(), FListStretch.end(),
                           [&](const TChannel* c) { return available.Find(c) >= 0; });
    }
    if (!fits)
        throw EChannelException(QCoreApplication::translate(
            "TListStep", "The step to undo or redo does not fit the channel list."));

    // The tree's stretch as it is now, by positions in the list as it is now: taken before
    // the list changes.
    std::vector<qint32> currentTree;
    if (FTreeRange.Present && !FTreeIsOrder)
        currentTree = EncodeNodes(tree, FTreeRange.First, treeCount, PositionsOf(channels));

    if (FListRange.Present) {
        // Every channel of either side's stretch, at the positions the table gives.
        std::vector<std::unique_ptr<TChannel>> all =
            channels.ReplaceRange(FListRange.First, listCount, {});
        std::vector<TChannel*> currentStretch;
        currentStretch.reserve(all.size());
        for (const auto& channel : all)
            currentStretch.push_back(channel.get());
        all.insert(all.end(), std::make_move_iterator(FOwned.begin()),
                   std::make_move_iterator(FOwned.end()));
        FOwned.clear();
        std::vector<std::unique_ptr<TChannel>> stretch;
        stretch.reserve(FListStretch.size());
        for (const TChannel* channel : FListStretch)
            stretch.push_back(std::move(all[size_t(available.Find(channel))]));
        channels.ReplaceRange(FListRange.First, 0, std::move(stretch));
        for (auto& channel : all)
            if (channel)
                FOwned.push_back(std::move(channel));
        FListStretch = std::move(currentStretch);
    }

    for (size_t i = 0; i < FRecChannels.size(); ++i)
        std::swap(FRecChannels[i]->Rec, FRecs[i]);
    // Ticks and bookmarks are no steps of their own: one set after this step, on a channel
    // whose state the step changed, stays as it is.
    for (size_t i = 0; i < FFlagChannels.size(); ++i) {
        const quint8 current = FlagsOf(*FFlagChannels[i]);
        const quint8 mask = FFlagMasks[i];
        SetFlags(*FFlagChannels[i], quint8((current & ~mask) | FFlags[i]));
        FFlags[i] = current & mask;
    }

    if (FTreeRange.Present && FTreeIsOrder) {
        std::vector<int> order(size_t(tree.TopCount()));
        std::iota(order.begin(), order.end(), 0);
        std::vector<qint32> inverse(FTreeStretch.size());
        for (size_t k = 0; k < FTreeStretch.size(); ++k) {
            order[size_t(FTreeRange.First) + k] = FTreeRange.First + FTreeStretch[k];
            inverse[size_t(FTreeStretch[k])] = qint32(k);
        }
        tree.ApplyOrder(order);
        FTreeStretch = std::move(inverse);
    } else if (FTreeRange.Present) {
        tree.ReplaceNodes(FTreeRange.First, treeCount, DecodeNodes(FTreeStretch, channels));
        FTreeStretch = std::move(currentTree);
    }
    tree.SyncTicksFromChannels();
    if (!FRecChannels.empty() || !FFlagChannels.empty())
        tree.RefreshAllNodes();
}

size_t TListStep::MemoryBytes() const {
    return sizeof(*this) + FListStretch.capacity() * sizeof(TChannel*) +
           FOwned.capacity() * sizeof(FOwned[0]) + FOwned.size() * sizeof(TChannel) +
           FRecChannels.capacity() * sizeof(TChannel*) + FRecs.capacity() * sizeof(TChannelRec) +
           FFlagChannels.capacity() * sizeof(TChannel*) + FFlags.capacity() +
           FFlagMasks.capacity() + FTreeStretch.capacity() * sizeof(qint32);
}
