/*
 * Groups the tree's top-level rows into duplicate sets and then ticks all but one row of each set.
 * A row joins a set by its channel identity or, when it has none, by its record's bytes.
 * FindDuplicateSets keeps only sets of two rows or more. CheckDuplicatesByRule uses Kept to choose
 * the row each set keeps, then replaces every tick in the tree, so the sets' rows must still index
 * the tree's top-level rows.
 */
#include "document/UDuplicateRule.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "document/UChannelIdentity.h"
#include "document/UChannelTreeModel.h"

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>

namespace {

// An H.264 or H.265 picture, or "HD" as a word of the name ("ZDF HD", "UHD1").
bool IsHD(const TChannel& c) {
    // Built once; "UHD1" matches through the digit after HD, and the case is ignored.
    static const QRegularExpression hd(QStringLiteral("\\b(U|F)?HD(\\b|\\d)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const quint8 video = VideoFormatOf(c.Rec.TunerData.AVFormat);
    return (c.IsVideo() && (video == vfH264 || video == vfH265)) || hd.match(c.Name()).hasMatch();
}

// Every rule falls back to the first row, so the set must not be empty; krMoreTracks keeps the
// earlier row on a tie, since it takes only a strictly larger count.
int Kept(const TChannelTreeModel& tree, const std::vector<int>& set, TKeepRule rule) {
    switch (rule) {
    case krHD:
        for (int row : set)
            if (IsHD(*tree.ChannelAt(row)))
                return row;
        break;
    case krFreeToAir:
        for (int row : set)
            if (!tree.ChannelAt(row)->IsEncrypted())
                return row;
        break;
    case krMoreTracks: {
        int best = set.front();
        for (int row : set)
            if (tree.SubChannelsAt(row).size() > tree.SubChannelsAt(best).size())
                best = row;
        return best;
    }
    default:
        break;
    }
    return set.front();
}

} // namespace

// Each set keeps one row: sets of 3 and 2 rows give 2 + 1 = 3.
int TDuplicateSets::ToTick() const {
    int count = 0;
    for (const std::vector<int>& set : Sets)
        count += int(set.size()) - 1;
    return count;
}

TDuplicateSets FindDuplicateSets(const TChannelTreeModel& tree) {
    // The set each row joins, by identity or, without one, by the record's bytes.
    QHash<TChannelIdentity, int> byIdentity;
    // Keys are the whole records, so channels without identity join only when they are byte for
    // byte alike.
    QHash<QByteArray, int> byRecord;
    std::vector<std::vector<int>> all;
    for (int row = 0; row < tree.TopCount(); ++row) {
        const TChannel& channel = *tree.ChannelAt(row);
        int* set = nullptr;
        if (HasIdentity(channel)) {
            auto it = byIdentity.find(IdentityOf(channel));
            if (it == byIdentity.end())
                it = byIdentity.insert(IdentityOf(channel), int(all.size()));
            set = &it.value();
        } else {
            const QByteArray record = channel.ToBytes();
            auto it = byRecord.find(record);
            if (it == byRecord.end())
                it = byRecord.insert(record, int(all.size()));
            set = &it.value();
        }
        // The index equals all.size() only when the key was just inserted: the first row gets
        // index 0 while all is empty, and a new set is opened for it.
        if (*set == int(all.size()))
            all.emplace_back();
        all[size_t(*set)].push_back(row);
    }
    TDuplicateSets sets;
    // Singleton sets are dropped; the moved-from entries of all are not read again.
    for (std::vector<int>& set : all)
        if (set.size() > 1)
            sets.Sets.push_back(std::move(set));
    return sets;
}

int CheckDuplicatesByRule(TChannelTreeModel& tree, const TDuplicateSets& sets, TKeepRule rule) {
    std::vector<bool> tick(size_t(tree.TopCount()), false);
    int count = 0;
    for (const std::vector<int>& set : sets.Sets) {
        const int kept = Kept(tree, set, rule);
        for (int row : set)
            if (row != kept) {
                tick[size_t(row)] = true;
                ++count;
            }
    }
    // Replaces every tick: rows outside all sets become unticked.
    tree.SetCheckedExactly([&tick](int row) { return tick[size_t(row)]; });
    return count;
}
