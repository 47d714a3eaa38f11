#include "document/UChannelMatch.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "document/UChannelIdentity.h"
#include "document/UChannelTreeModel.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <functional>
#include <future>
#include <string_view>

namespace {

// Asks the processor for the record of a channel that is read a few channels later: the
// channels of a tree lie scattered in memory, and every key made from one waited for it.
void PrefetchRecord(const TChannel& c) {
#if defined(__GNUC__)
    const char* bytes = reinterpret_cast<const char*>(&c.Rec);
    for (size_t at = 0; at < ChannelRecSize; at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + ChannelRecSize - 1);
#else
    Q_UNUSED(c);
#endif
}

constexpr size_t NamesBegin = offsetof(TChannelRec, Root);
constexpr size_t NamesEnd = offsetof(TChannelRec, Encrypted);

const char* BytesOf(const TChannel& c) {
    return reinterpret_cast<const char*>(&c.Rec);
}

bool SameBytes(const TChannel& a, const TChannel& b) {
    return std::memcmp(BytesOf(a), BytesOf(b), ChannelRecSize) == 0;
}

bool SameGroupBytes(const TChannelGroup& a, const TChannelGroup& b) {
    if (a.Tracks.size() != b.Tracks.size() || !SameBytes(*a.Main, *b.Main))
        return false;
    for (qsizetype i = 0; i < a.Tracks.size(); ++i)
        if (!SameBytes(*a.Tracks[i], *b.Tracks[i]))
            return false;
    return true;
}

// What the first step pairs by: the records of a group, byte for byte. The hash of the main
// record is worked out once per group; equal hashes of unequal groups are told apart by
// comparing the bytes.
struct TRecordKey {
    const TChannelGroup* Group = nullptr;
    size_t Hash = 0;

    friend bool operator==(const TRecordKey& a, const TRecordKey& b) {
        return a.Hash == b.Hash && SameGroupBytes(*a.Group, *b.Group);
    }
};

size_t qHash(const TRecordKey& key, size_t = 0) {
    return key.Hash;
}

// The seed of the hash tables of a pairing and of the keys Qt hashes (names, identities). Never
// 0: with a seed of 0 qHashBits takes SipHash, several times slower than its AES hash.
size_t PairingSeed() {
    return QHashSeed::globalSeed() | 1;
}

// The standard library's hash of the bytes, not Qt's: measured on the same records, Qt's
// AES hash took five times as long here once other work came between its calls (about 18 of
// the 20 ms of keying 100,000 channels), while it wins in a loop that does nothing else.
TRecordKey RecordKey(const TChannelGroup& g) {
    const size_t bytes =
        std::hash<std::string_view>()(std::string_view(BytesOf(*g.Main), ChannelRecSize));
    return {&g, bytes ^ g.Tracks.size()};
}

QString NameKey(const TChannel& c) {
    return c.Root().toCaseFolded() + QChar(0) + c.Name().toCaseFolded();
}

// A hash map from a key to an int for one pass of pairing. Pairing 100,000 channels looks up
// every channel in tables as large as the list, and each lookup that misses the processor's
// caches costs more than all the rest of the pairing of that channel: QHash's entries and
// the buckets that point to them did not fit. Here the probed table holds only a part of each
// hash and where the entry is, 8 bytes a slot; the keys and values sit in the order they came,
// which mostly is the order in which they are looked up again.
template <typename TKey> class TFlatIndex {
public:
    // Room for count keys at most.
    explicit TFlatIndex(size_t count) : FSlots(std::bit_ceil(2 * count + 2)), FSeed(PairingSeed()) {
        FEntries.reserve(count);
    }

    // The value of key; a key not yet held is added with the value missing.
    int& Value(const TKey& key, int missing) {
        const size_t hash = qHash(key, FSeed);
        TSlot& slot = SlotOf(key, hash);
        if (slot.Entry == Empty) {
            slot.Tag = TagOf(hash);
            slot.Entry = quint32(FEntries.size());
            FEntries.push_back({key, missing});
        }
        return FEntries[slot.Entry].Value;
    }
    // nullptr when the key is not held.
    int* Find(const TKey& key) {
        const TSlot& slot = SlotOf(key, qHash(key, FSeed));
        return slot.Entry == Empty ? nullptr : &FEntries[slot.Entry].Value;
    }
    // Asks the processor for the slot of a key that comes a few lookups later, so that its
    // cache miss overlaps the work on the keys before it.
    void Prefetch(const TKey& key) const {
#if defined(__GNUC__)
        __builtin_prefetch(&FSlots[qHash(key, FSeed) & (FSlots.size() - 1)]);
#else
        Q_UNUSED(key);
#endif
    }
    // In the order the keys were added.
    template <typename Visit> void ForEach(Visit visit) const {
        for (const TEntry& entry : FEntries)
            visit(entry.Key, entry.Value);
    }

private:
    static constexpr quint32 Empty = ~quint32(0);
    struct TSlot {
        quint32 Tag = 0;
        quint32 Entry = Empty;
    };
    struct TEntry {
        TKey Key;
        int Value;
    };

    static quint32 TagOf(size_t hash) {
        return quint32(quint64(hash) >> 32);
    }

    // The slot of key, or the empty one where it would go.
    TSlot& SlotOf(const TKey& key, size_t hash) {
        const size_t mask = FSlots.size() - 1;
        const quint32 tag = TagOf(hash);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (slot.Entry == Empty || (slot.Tag == tag && FEntries[slot.Entry].Key == key))
                return slot;
        }
    }

    std::vector<TSlot> FSlots;
    size_t FSeed;
    std::vector<TEntry> FEntries;
};

// Pairs current groups with reference groups; result[i] is the reference index of current
// group i, or -1. Groups with an entry already in result are left as they are.
class TMatcher {
public:
    TMatcher(const std::vector<TChannelGroup>& current, const std::vector<TChannelGroup>& reference)
        : FCurrent(current), FReference(reference), FUsed(reference.size(), false),
          FResult(current.size(), -1) {}

    std::vector<int> Run(std::vector<bool>* sameBytes) {
        PairBy(RecordKey, TOnCores::Two);
        if (sameBytes)
            *sameBytes = Paired();
        PairUniqueIdentities();
        PairBy([](const TChannelGroup& g) { return NameKey(*g.Main); });
        PairBy([](const TChannelGroup& g) { return IdentityOf(*g.Main); });
        return FResult;
    }

private:
    // Keys that read nothing but the records can be made on a second core; names are read
    // through the shared code page, one thread at a time.
    enum class TOnCores { One, Two };

    static constexpr int None = -1;

    // The unpaired reference groups of each key wait in a chain, in their order: the first by
    // key, each next one through Next. A list of its own per key cost an allocation per
    // channel.
    template <typename TKey> struct TWaiting {
        TFlatIndex<TKey> First;
        std::vector<int> Next;
    };

    template <typename KeyOf> auto WaitingFor(KeyOf keyOf) const {
        const auto keys = KeysOf(FReference, FUsed, keyOf);
        using TKey = decltype(keys.front().Key);
        TWaiting<TKey> waiting{TFlatIndex<TKey>(keys.size()),
                               std::vector<int>(FReference.size(), None)};
        for (size_t i = keys.size(); i-- > 0;) {
            if (i >= LookAhead)
                waiting.First.Prefetch(keys[i - LookAhead].Key);
            const int r = keys[i].Index;
            int& first = waiting.First.Value(keys[i].Key, None);
            waiting.Next[size_t(r)] = first;
            first = r;
        }
        return waiting;
    }

    // Pairs, in order, the unpaired groups of equal key. On two cores the reference's chains
    // are made on a second thread while this one makes the keys of the current groups.
    template <typename KeyOf> void PairBy(KeyOf keyOf, TOnCores cores = TOnCores::One) {
        if (Waiting() == 0 || Unpaired() == 0)
            return;
        auto made = std::async(cores == TOnCores::Two ? std::launch::async : std::launch::deferred,
                               [&] { return WaitingFor(keyOf); });
        const auto unpaired = KeysOf(FCurrent, Paired(), keyOf);
        auto waiting = made.get();
        for (size_t i = 0; i < unpaired.size(); ++i) {
            if (i + LookAhead < unpaired.size())
                waiting.First.Prefetch(unpaired[i + LookAhead].Key);
            int* first = waiting.First.Find(unpaired[i].Key);
            if (first == nullptr || *first == None)
                continue;
            const int r = *first;
            *first = waiting.Next[size_t(r)];
            Pair(size_t(unpaired[i].Index), r);
        }
    }

    // How many keys ahead the table is asked for: enough for the cache misses to overlap.
    static constexpr size_t LookAhead = 16;

    template <typename TKey> struct TKeyed {
        int Index;
        TKey Key;
    };

    // The keys of the groups that are not yet paired (taken[i] false), in their order.
    template <typename KeyOf>
    static auto KeysOf(const std::vector<TChannelGroup>& groups, const std::vector<bool>& taken,
                       KeyOf keyOf) {
        std::vector<TKeyed<decltype(keyOf(groups.front()))>> keys;
        keys.reserve(groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            if (i + LookAhead < groups.size())
                PrefetchRecord(*groups[i + LookAhead].Main);
            if (!taken[i])
                keys.push_back({int(i), keyOf(groups[i])});
        }
        return keys;
    }

    std::vector<bool> Paired() const {
        std::vector<bool> paired(FResult.size());
        for (size_t c = 0; c < FResult.size(); ++c)
            paired[c] = FResult[c] >= 0;
        return paired;
    }

    void PairUniqueIdentities() {
        if (Waiting() == 0 || Unpaired() == 0)
            return;
        TFlatIndex<TChannelIdentity> reference(Waiting());
        for (size_t r = 0; r < FReference.size(); ++r) {
            if (FUsed[r] || !HasIdentity(*FReference[r].Main))
                continue;
            Note(reference, IdentityOf(*FReference[r].Main), int(r));
        }
        TFlatIndex<TChannelIdentity> current(Unpaired());
        for (size_t c = 0; c < FCurrent.size(); ++c) {
            if (FResult[c] >= 0 || !HasIdentity(*FCurrent[c].Main))
                continue;
            Note(current, IdentityOf(*FCurrent[c].Main), int(c));
        }
        current.ForEach([&](const TChannelIdentity& identity, int c) {
            const int* r = reference.Find(identity);
            if (c >= 0 && r != nullptr && *r >= 0)
                Pair(size_t(c), *r);
        });
    }

    static constexpr int Unseen = -1;
    static constexpr int NotUnique = -2;

    // The index of the one group with this identity, or NotUnique once a second one turns up.
    static void Note(TFlatIndex<TChannelIdentity>& seen, const TChannelIdentity& identity,
                     int index) {
        int& value = seen.Value(identity, Unseen);
        value = value == Unseen ? index : NotUnique;
    }

    void Pair(size_t c, int r) {
        FResult[c] = r;
        FUsed[size_t(r)] = true;
        ++FPairs;
    }
    size_t Waiting() const { return FReference.size() - FPairs; }
    size_t Unpaired() const { return FCurrent.size() - FPairs; }

    const std::vector<TChannelGroup>& FCurrent;
    const std::vector<TChannelGroup>& FReference;
    std::vector<bool> FUsed;
    std::vector<int> FResult;
    size_t FPairs = 0;
};

} // namespace

namespace {

// channelAt(i) for i from 0 to count - 1 gives the list's channels in order.
template <typename ChannelAt>
std::vector<TChannelGroup> GroupsOfList(size_t count, ChannelAt channelAt) {
    std::vector<TChannelGroup> groups;
    groups.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const TChannel* c = channelAt(i);
        if (c->IsMainChannel())
            groups.push_back({c, {}});
        else if (!groups.empty())
            groups.back().Tracks.push_back(c);
        // A track before any main channel belongs to none: the tree leaves it out as well.
    }
    return groups;
}

} // namespace

std::vector<TChannelGroup> GroupsOf(const TChannels& list) {
    return GroupsOfList(size_t(list.Count()), [&list](size_t i) { return list.Channel(int(i)); });
}

std::vector<TChannelGroup> GroupsOf(const std::vector<TChannel>& list) {
    return GroupsOfList(list.size(), [&list](size_t i) { return &list[i]; });
}

std::vector<TChannelGroup> GroupsOf(const TChannelTreeModel& tree) {
    std::vector<TChannelGroup> groups;
    groups.reserve(size_t(tree.TopCount()));
    for (int row = 0; row < tree.TopCount(); ++row) {
        const std::vector<TChannel*>& subs = tree.SubChannelsAt(row);
        groups.push_back({tree.ChannelAt(row), {subs.begin(), subs.end()}});
    }
    return groups;
}

bool NamesDiffer(const TChannel& a, const TChannel& b) {
    if (std::memcmp(BytesOf(a) + NamesBegin, BytesOf(b) + NamesBegin, NamesEnd - NamesBegin) == 0)
        return false;
    // Bytes past a name's end may differ while the names read the same.
    return a.Name() != b.Name() || a.Root() != b.Root() || a.Category() != b.Category();
}

bool OtherFieldsDiffer(const TChannel& a, const TChannel& b) {
    return std::memcmp(BytesOf(a), BytesOf(b), NamesBegin) != 0 ||
           std::memcmp(BytesOf(a) + NamesEnd, BytesOf(b) + NamesEnd, ChannelRecSize - NamesEnd) !=
               0;
}

std::vector<int> MatchGroups(const std::vector<TChannelGroup>& current,
                             const std::vector<TChannelGroup>& reference,
                             std::vector<bool>* sameBytes) {
    return TMatcher(current, reference).Run(sameBytes);
}
