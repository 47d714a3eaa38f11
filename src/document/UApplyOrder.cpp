#include "document/UApplyOrder.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "document/UChannelMatch.h"
#include "document/UChannelTreeModel.h"

#include <cstddef>
#include <cstring>
#include <future>
#include <vector>

namespace {

constexpr size_t NamesBegin = offsetof(TChannelRec, Root);
constexpr size_t NamesEnd = offsetof(TChannelRec, Encrypted);

// Sets a byte and tells whether it changed.
bool Assign(quint8& field, quint8 value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

bool SameNameFields(const TChannelRec& a, const TChannelRec& b) {
    return std::memcmp(reinterpret_cast<const char*>(&a) + NamesBegin,
                       reinterpret_cast<const char*>(&b) + NamesBegin, NamesEnd - NamesBegin) == 0;
}

bool TakeOver(TChannel& now, const std::vector<TChannel*>& tracks, const TChannel& from,
              const TTakeOver& what, TApplyOrderResult& result) {
    bool changed = false;
    if (what.Names) {
        auto* to = reinterpret_cast<char*>(&now.Rec) + NamesBegin;
        const auto* source = reinterpret_cast<const char*>(&from.Rec) + NamesBegin;
        if (std::memcmp(to, source, NamesEnd - NamesBegin) != 0) {
            // The reference's record is a valid one: its three names fit together as they are.
            std::memcpy(to, source, NamesEnd - NamesBegin);
            changed = true;
        }
        // The audio tracks stand under their channel's root and category in the viewer's
        // tree; each keeps its own name.
        const QByteArray root = from.RootBytes();
        const QByteArray category = from.CategoryBytes();
        for (TChannel* track : tracks) {
            const TChannelRec before = track->Rec;
            if (!track->TrySetRootAndCategory(root, category))
                ++result.TracksKeptNames;
            else if (!SameNameFields(before, track->Rec))
                changed = true;
        }
    }
    const auto both = [&](auto set) {
        bool any = set(now);
        for (TChannel* track : tracks)
            any = set(*track) || any;
        return any;
    };
    if (what.Group)
        changed = both([&from](TChannel& c) {
                      return Assign(c.Rec.TunerData.ChannelGroup, from.Rec.TunerData.ChannelGroup);
                  }) ||
                  changed;
    if (what.EpgFlags)
        changed = both([&from](TChannel& c) {
                      return Assign(c.Rec.TunerData.EPGFlags, from.Rec.TunerData.EPGFlags);
                  }) ||
                  changed;
    return changed;
}

} // namespace

TApplyOrderResult ApplyOrderFrom(TChannelTreeModel& tree, const std::vector<TChannel>& reference,
                                 const TTakeOver& takeOver) {
    // The reference is read on a second core while this one walks the tree: both only read.
    auto wantedMade = std::async(std::launch::async, [&reference] { return GroupsOf(reference); });
    const std::vector<TChannelGroup> current = GroupsOf(tree);
    const std::vector<TChannelGroup> wanted = wantedMade.get();
    const std::vector<int> paired = MatchGroups(current, wanted);

    TApplyOrderResult result;
    std::vector<int> rowOf(wanted.size(), -1);
    for (size_t row = 0; row < paired.size(); ++row)
        if (paired[row] >= 0)
            rowOf[size_t(paired[row])] = int(row);

    const bool takesAny = takeOver.Any();
    std::vector<int> order;
    order.reserve(current.size());
    for (size_t r = 0; r < wanted.size(); ++r) {
        const int row = rowOf[r];
        if (row < 0) {
            ++result.Missing;
            continue;
        }
        order.push_back(row);
        // Taking nothing over leaves the channels unread: in the reference's order each lies
        // somewhere else in memory.
        if (takesAny && TakeOver(*tree.ChannelAt(row), tree.SubChannelsAt(row), *wanted[r].Main,
                                 takeOver, result))
            result.Changed = true;
    }
    result.Matched = int(order.size());
    std::vector<bool> isNew(current.size(), false);
    for (size_t row = 0; row < paired.size(); ++row)
        if (paired[row] < 0) {
            order.push_back(int(row));
            isNew[row] = true;
        }
    result.New = int(current.size()) - result.Matched;

    bool reordered = false;
    for (size_t i = 0; i < order.size() && !reordered; ++i)
        reordered = order[i] != int(i);
    if (reordered) {
        tree.ApplyOrder(order);
        result.Changed = true;
    } else if (result.Changed) {
        tree.ChangeTreeViewNames();
    }
    // After the move, row i holds the channel that was at order[i].
    tree.SetCheckedExactly([&](int row) { return isNew[size_t(order[size_t(row)])]; });
    return result;
}
