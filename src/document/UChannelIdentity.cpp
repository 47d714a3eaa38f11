/*
 * Builds channel identities, tells which channels have one, and hashes them for QSet. With these
 * it finds the repeated top-level channels of the tree in one pass and ticks them.
 */
#include "document/UChannelIdentity.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "document/UChannelTreeModel.h"

#include <QByteArray>
#include <QSet>

TChannelIdentity IdentityOf(const TChannel& channel) {
    TChannelIdentity identity;
    identity.Id = channel.EPGChannelID();
    // The identity holds the tuner type, so two channels with equal identities are either
    // both IPTV or both not.
    if (channel.Tuner() == ttIPTV) {
        // Address and port are set only for IPTV; other identities stay zero there and differ by
        // Id alone.
        identity.Address = channel.IPInt();
        identity.Port = channel.IPPort();
    }
    return identity;
}

bool HasIdentity(const TChannel& c) {
    return c.SID() != 0 || c.TID() != 0 || c.NID() != 0 || (c.Tuner() == ttIPTV && c.IPInt() != 0);
}

size_t qHash(const TChannelIdentity& identity, size_t seed) {
    return qHashMulti(seed, identity.Id, identity.Address, identity.Port);
}

std::vector<int> FindDuplicateRows(const TChannelTreeModel& tree) {
    std::vector<int> rows;
    QSet<TChannelIdentity> seen;
    seen.reserve(tree.TopCount());
    QSet<QByteArray> seenRecords;
    for (int row = 0; row < tree.TopCount(); ++row) {
        const TChannel& channel = *tree.ChannelAt(row);
        bool repeat = false;
        // Channels with an identity are grouped by it, and the rest by their whole record bytes.
        // The two sets are kept apart, so the two kinds never match each other, and the first
        // channel of each group is never reported.
        if (HasIdentity(channel)) {
            const TChannelIdentity identity = IdentityOf(channel);
            repeat = seen.contains(identity);
            if (!repeat)
                seen.insert(identity);
        } else {
            const QByteArray record = channel.ToBytes();
            repeat = seenRecords.contains(record);
            if (!repeat)
                seenRecords.insert(record);
        }
        if (repeat)
            rows.push_back(row);
    }
    return rows;
}

int CheckDuplicates(TChannelTreeModel& tree) {
    const std::vector<int> rows = FindDuplicateRows(tree);
    // A flag per row makes the tick test a direct lookup for each row.
    std::vector<bool> duplicate(static_cast<size_t>(tree.TopCount()), false);
    for (int row : rows)
        duplicate[static_cast<size_t>(row)] = true;
    tree.SetCheckedExactly([&duplicate](int row) { return duplicate[static_cast<size_t>(row)]; });
    return static_cast<int>(rows.size());
}
