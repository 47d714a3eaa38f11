/*
 * Compares the channel tree with a reference list and marks each main channel as New, Changed or
 * Renamed. The constructor groups both sides into main channels with their audio tracks, pairs the
 * groups with MatchGroups and keeps, for each current main channel, the index of its reference
 * group or -1 for none. A channel object with no entry carries no mark until JoinNewcomers or
 * Adopt gives it one. Tuning differences come from comparing raw channel records under a byte mask
 * of the scan's fields. AddMissingChannels copies reference groups into the list and places each
 * one after its predecessor in the reference.
 */
#include "document/UComparison.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "document/UChannelTreeModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// Byte offset and size of one field within a TChannelRec.
struct TRange {
    size_t Offset;
    size_t Size;
};

// A TTuner field's offset is counted from the start of the record by adding the offset of
// TunerData, so the range addresses the field inside the whole TChannelRec.
#define ORVANE_TUNER_FIELD(field)                                                                  \
    TRange {                                                                                       \
        offsetof(TChannelRec, TunerData) + offsetof(TTuner, field), sizeof(TTuner::field)          \
    }

// What a scan finds out about a channel (with the encrypted and video flags). The group, the
// EPG flags, the volume, the default audio track and the other flags are the user's settings
// or the viewer's: a list the user has grouped is not "changed" against a fresh scan for that.
const TRange TuningFields[] = {
    ORVANE_TUNER_FIELD(TunerType),
    ORVANE_TUNER_FIELD(SatModulationSystem),
    ORVANE_TUNER_FIELD(Frequency),
    ORVANE_TUNER_FIELD(Symbolrate),
    ORVANE_TUNER_FIELD(LNB_LOF),
    ORVANE_TUNER_FIELD(PMT_PID),
    ORVANE_TUNER_FIELD(SatModulation),
    ORVANE_TUNER_FIELD(AVFormat),
    ORVANE_TUNER_FIELD(FEC),
    ORVANE_TUNER_FIELD(Polarity),
    ORVANE_TUNER_FIELD(OrbitalPos),
    ORVANE_TUNER_FIELD(Tone),
    ORVANE_TUNER_FIELD(DiSEqCExt),
    ORVANE_TUNER_FIELD(DiSEqC),
    ORVANE_TUNER_FIELD(Language),
    ORVANE_TUNER_FIELD(Audio_PID),
    ORVANE_TUNER_FIELD(Substream),
    ORVANE_TUNER_FIELD(Video_PID),
    ORVANE_TUNER_FIELD(TransportStream_ID),
    ORVANE_TUNER_FIELD(Teletext_PID),
    ORVANE_TUNER_FIELD(OriginalNetwork_ID),
    ORVANE_TUNER_FIELD(Service_ID),
    ORVANE_TUNER_FIELD(PCR_PID),
    TRange{offsetof(TChannelRec, Encrypted), sizeof(TChannelRec::Encrypted)},
};

#undef ORVANE_TUNER_FIELD

// Of the flags, what the scan reads from the stream; auto update and RDS are the user's.
constexpr quint8 TuningFlags = flEncrypted | flVideo;

// The bytes of TuningFields (and the flags above) set in a record-sized mask, compared a word
// at a time: the comparison runs once per channel of the list whenever the counts are shown.
struct TTuningMask {
    // The record size rounded up to whole 64-bit words, e.g. a 100-byte record gives 13 words (104
    // bytes); the padding bytes stay zero in the mask, so they never count.
    static constexpr size_t Words = (ChannelRecSize + 7) / 8;
    quint64 Bits[Words] = {};
    TTuningMask() {
        unsigned char bytes[Words * 8] = {};
        for (const TRange& r : TuningFields)
            std::memset(bytes + r.Offset, 0xFF, r.Size);
        // The Flags byte gets only the flag bits, not 0xFF, so only the encrypted and video flags
        // take part; it is set after the loop, so it has the last word on that byte.
        bytes[offsetof(TChannelRec, TunerData) + offsetof(TTuner, Flags)] = TuningFlags;
        std::memcpy(Bits, bytes, sizeof Bits);
    }
};

// Both records are copied into zeroed word arrays, XORed and masked; any remaining bit is a
// differing tuning byte. Bytes past ChannelRecSize are zero in both arrays and so compare equal.
// The mask is built once, on the first call.
bool TuningDiffers(const TChannel& a, const TChannel& b) {
    static const TTuningMask mask;
    quint64 x[TTuningMask::Words] = {};
    quint64 y[TTuningMask::Words] = {};
    std::memcpy(x, &a.Rec, ChannelRecSize);
    std::memcpy(y, &b.Rec, ChannelRecSize);
    quint64 differ = 0;
    for (size_t i = 0; i < TTuningMask::Words; ++i)
        differ |= (x[i] ^ y[i]) & mask.Bits[i];
    return differ != 0;
}

// Changed when the main channel's tuning differs, when the track counts differ or when a track
// differs from the reference track at the same index; Renamed when a name differs on the main
// channel or on such a pair. Example: 2 tracks now against 3 in the reference gives Changed, and
// only the first 2 pairs are compared. Both marks can be set together.
unsigned Difference(const TChannel& now, const std::vector<TChannel*>& tracks,
                    const TChannelGroup& then) {
    unsigned mark = mkUnchanged;
    if (TuningDiffers(now, *then.Main) || tracks.size() != size_t(then.Tracks.size()))
        mark |= mkChanged;
    if (NamesDiffer(now, *then.Main))
        mark |= mkRenamed;
    const size_t common = std::min(tracks.size(), size_t(then.Tracks.size()));
    for (size_t i = 0; i < common; ++i) {
        if (TuningDiffers(*tracks[i], *then.Tracks[i]))
            mark |= mkChanged;
        if (NamesDiffer(*tracks[i], *then.Tracks[i]))
            mark |= mkRenamed;
    }
    return mark;
}

} // namespace

// paired[i] is the reference group of current group i, negative for none. The map is keyed by
// channel pointer, so a mark follows its channel through moves in the tree.
TComparison::TComparison(const TChannelTreeModel& tree, std::unique_ptr<TChannels> reference,
                         const QString& label)
    : FReference(std::move(reference)), FLabel(label) {
    FGroups = GroupsOf(*FReference);
    const std::vector<TChannelGroup> current = GroupsOf(tree);
    const std::vector<int> paired = MatchGroups(current, FGroups);
    FPartner.reserve(qsizetype(current.size()));
    for (size_t i = 0; i < current.size(); ++i)
        FPartner.insert(current[i].Main, paired[i]);
}

TComparison::~TComparison() = default;

bool TComparison::IsCompared(const TChannel& channel) const {
    return FPartner.contains(&channel);
}

unsigned TComparison::MarkOf(const TChannel& channel) const {
    static const std::vector<TChannel*> noTracks;
    return MarkOf(channel, noTracks);
}

// Not in the map reads as unchanged, a negative partner as new. The one-argument overload compares
// with no tracks, so a reference group that has tracks reads as Changed there.
unsigned TComparison::MarkOf(const TChannel& channel, const std::vector<TChannel*>& tracks) const {
    const auto found = FPartner.constFind(&channel);
    if (found == FPartner.constEnd())
        return mkUnchanged;
    if (found.value() < 0)
        return mkNew;
    return Difference(channel, tracks, FGroups[size_t(found.value())]);
}

// New stands alone; otherwise the set marks are joined, e.g. "Changed, Renamed", and an unchanged
// mark gives an empty string.
QString TComparison::MarkText(unsigned mark) {
    if (mark & mkNew)
        return QCoreApplication::translate("TComparison", "New");
    QStringList parts;
    if (mark & mkChanged)
        parts << QCoreApplication::translate("TComparison", "Changed");
    if (mark & mkRenamed)
        parts << QCoreApplication::translate("TComparison", "Renamed");
    return parts.join(QStringLiteral(", "));
}

// A channel both changed and renamed counts in both totals; channels absent from the map count
// nowhere. Every reference group that no row is paired with counts as Missing.
TComparisonCounts TComparison::Counts(const TChannelTreeModel& tree) const {
    TComparisonCounts counts;
    std::vector<bool> present(FGroups.size(), false);
    for (int row = 0; row < tree.TopCount(); ++row) {
        const TChannel& channel = *tree.ChannelAt(row);
        const auto found = FPartner.constFind(&channel);
        if (found == FPartner.constEnd())
            continue;
        if (found.value() < 0) {
            ++counts.New;
            continue;
        }
        present[size_t(found.value())] = true;
        const unsigned mark =
            Difference(channel, tree.SubChannelsAt(row), FGroups[size_t(found.value())]);
        if (mark & mkChanged)
            ++counts.Changed;
        if (mark & mkRenamed)
            ++counts.Renamed;
        if (mark == mkUnchanged)
            ++counts.Unchanged;
    }
    for (bool here : present)
        if (!here)
            ++counts.Missing;
    return counts;
}

// Reference group indexes in ascending order; new channels (-1) and channels absent from the map
// (value() defaults to -1) mark no group.
std::vector<int> TComparison::MissingGroups(const TChannelTreeModel& tree) const {
    std::vector<bool> present(FGroups.size(), false);
    for (int row = 0; row < tree.TopCount(); ++row) {
        const int partner = FPartner.value(tree.ChannelAt(row), -1);
        if (partner >= 0)
            present[size_t(partner)] = true;
    }
    std::vector<int> missing;
    for (size_t g = 0; g < present.size(); ++g)
        if (!present[g])
            missing.push_back(int(g));
    return missing;
}

// -1 for a group no row holds; if two rows hold one group, the later row is kept.
std::vector<int> TComparison::RowsOfGroups(const TChannelTreeModel& tree) const {
    std::vector<int> rowOf(FGroups.size(), -1);
    for (int row = 0; row < tree.TopCount(); ++row) {
        const int partner = FPartner.value(tree.ChannelAt(row), -1);
        if (partner >= 0)
            rowOf[size_t(partner)] = row;
    }
    return rowOf;
}

// insert replaces any earlier entry, so a channel can be moved to another group.
void TComparison::Adopt(const TChannel& channel, int group) {
    FPartner.insert(&channel, group);
}

// Channels with no entry (added since the constructor) are matched only against groups no current
// channel holds, so a newcomer never takes an already paired group. Indexes into missing are
// mapped back through groupOfMissing; a newcomer left unmatched gets -1 and reads as New.
void TComparison::JoinNewcomers(const TChannelTreeModel& tree) {
    std::vector<TChannelGroup> newcomers;
    std::vector<bool> present(FGroups.size(), false);
    for (int row = 0; row < tree.TopCount(); ++row) {
        const TChannel* channel = tree.ChannelAt(row);
        const auto found = FPartner.constFind(channel);
        if (found == FPartner.constEnd()) {
            const std::vector<TChannel*>& tracks = tree.SubChannelsAt(row);
            newcomers.push_back({channel, {tracks.begin(), tracks.end()}});
        } else if (found.value() >= 0) {
            present[size_t(found.value())] = true;
        }
    }
    if (newcomers.empty())
        return;
    std::vector<TChannelGroup> missing;
    std::vector<int> groupOfMissing;
    for (size_t g = 0; g < present.size(); ++g)
        if (!present[g]) {
            missing.push_back(FGroups[g]);
            groupOfMissing.push_back(int(g));
        }
    const std::vector<int> paired = MatchGroups(newcomers, missing);
    for (size_t i = 0; i < newcomers.size(); ++i)
        FPartner.insert(newcomers[i].Main, paired[i] < 0 ? -1 : groupOfMissing[size_t(paired[i])]);
}

// marks is a bit set: a row is ticked when its mark shares any bit with it, and every other row is
// unticked in one pass. Returns the number of ticked rows, not the number changed.
int TComparison::CheckByMarks(TChannelTreeModel& tree, unsigned marks) const {
    std::vector<bool> wanted(size_t(tree.TopCount()), false);
    int count = 0;
    for (int row = 0; row < tree.TopCount(); ++row) {
        const unsigned mark = MarkOf(*tree.ChannelAt(row), tree.SubChannelsAt(row));
        if ((mark & marks) != 0) {
            wanted[size_t(row)] = true;
            ++count;
        }
    }
    tree.SetCheckedExactly([&wanted](int row) { return wanted[size_t(row)]; });
    return count;
}

// Each added group follows the row of the reference group before it, or that group's added node
// when it came earlier in groups; group 0, or one whose predecessor is neither present nor added
// earlier, goes to the end. Example: groups {3, 4} with group 2 at row 5: group 3's node follows
// row 5 and group 4's node follows group 3's node.
int AddMissingChannels(TChannels& list, TChannelTreeModel& tree, TComparison& comparison,
                       const std::vector<int>& groups) {
    if (groups.empty())
        return 0;
    const std::vector<TChannelGroup>& reference = comparison.ReferenceGroups();
    const std::vector<int> rowOf = comparison.RowsOfGroups(tree);
    const int oldCount = tree.TopCount();

    // Nodes 0..oldCount-1 are the tree's; oldCount + i is the i-th added group. after[n]
    // holds the added nodes that follow node n; the others go to the end.
    std::vector<std::vector<int>> after(size_t(oldCount) + groups.size());
    std::vector<int> atEnd;
    std::vector<int> addedNodeOf(reference.size(), -1);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int g = groups[i];
        const int node = oldCount + int(i);
        addedNodeOf[size_t(g)] = node;
        int anchor = -1;
        if (g > 0)
            anchor = rowOf[size_t(g - 1)] >= 0 ? rowOf[size_t(g - 1)] : addedNodeOf[size_t(g - 1)];
        if (anchor >= 0)
            after[size_t(anchor)].push_back(node);
        else
            atEnd.push_back(node);
    }

    // Unticking first leaves only the added channels ticked, since they are created ticked and
    // AddAppendedToTree takes their ticks.
    tree.UncheckAll();
    const int first = list.Count();
    for (int g : groups) {
        const TChannelGroup& source = reference[size_t(g)];
        // Adopt runs before the move into the list; the object itself stays where it is, so the
        // pointer key stays valid and the group no longer reads as missing.
        auto main = std::make_unique<TChannel>(source.Main->Rec);
        main->IsChecked = true;
        comparison.Adopt(*main, g);
        list.Add(std::move(main));
        for (const TChannel* track : source.Tracks)
            list.Add(std::make_unique<TChannel>(track->Rec));
    }
    // Node oldCount + i stands for the i-th group only because one top-level node is appended per
    // main channel, in the order added.
    tree.AddAppendedToTree(list, first);

    std::vector<int> order;
    order.reserve(after.size());
    // Depth first: an added channel's own followers come right after it.
    std::vector<int> stack;
    // Followers are pushed in reverse so they pop in their own order; depth first, an added node's
    // chain comes right after it. Example: row 5 followed by A, A by B gives 5, A, B, 6.
    const auto emit = [&](int node) {
        stack.push_back(node);
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            order.push_back(n);
            const std::vector<int>& next = after[size_t(n)];
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                stack.push_back(*it);
        }
    };
    // Every added node sits in exactly one follower list or in atEnd, and each anchor is an old
    // row or an earlier node, so order is a permutation of all rows, as ApplyOrder needs.
    for (int row = 0; row < oldCount; ++row)
        emit(row);
    for (int node : atEnd)
        emit(node);
    tree.ApplyOrder(order);
    return int(groups.size());
}

// Offers only files that exist, in the listed order. The folder is joined to the file name
// directly, so it must end with a separator. QT_TRANSLATE_NOOP only marks the labels; they are
// translated here under the same context.
std::vector<TReferenceOffer> BackupReferences(const QString& backupFolder) {
    // The names the save's rotation gives them (TViewerBackups).
    const struct {
        const char* File;
        const char* Label;
    } slots[] = {
        {"channels1.dat", QT_TRANSLATE_NOOP("TComparison", "Before the last save")},
        {"channels2.dat", QT_TRANSLATE_NOOP("TComparison", "Before the save before")},
        {"channels.dat", QT_TRANSLATE_NOOP("TComparison", "Before the first save")},
    };
    std::vector<TReferenceOffer> offers;
    for (const auto& slot : slots) {
        const QString path = backupFolder + QLatin1String(slot.File);
        if (QFileInfo(path).isFile())
            offers.push_back({path, QCoreApplication::translate("TComparison", slot.Label)});
    }
    return offers;
}
