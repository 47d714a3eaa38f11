#pragma once

#include "document/UChannelMatch.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TChannel;
class TChannels;
class TChannelTreeModel;

// What became of a channel of the list since the reference list (the one before a scan).
// A channel can be both retuned and renamed, so the marks are bits.
enum TComparisonMark : unsigned {
    mkUnchanged = 0,
    mkNew = 1,     // the reference lacks it
    mkChanged = 2, // paired, and some byte outside the names differs (tuning, IDs, PIDs, ...)
    mkRenamed = 4, // paired, and the name, category or root reads differently
};

struct TComparisonCounts {
    int New = 0;
    int Changed = 0;
    int Renamed = 0;
    int Unchanged = 0;
    int Missing = 0;
    friend bool operator==(const TComparisonCounts&, const TComparisonCounts&) = default;
};

// One comparison of the tree with a reference list. The channels are paired as Apply Order
// pairs them; each main channel of the tree keeps its partner, so its mark is worked out
// from its record as it is now: a channel an edit did not touch keeps its mark wherever it
// moves, and one the edit did touch shows what it now differs in. Channels that join the
// list later (an import, an append, a restore) are paired when they come, among the
// reference's channels the tree lacks (JoinNewcomers): a channel the reference does not hold
// is new, whenever it came; channels added back from the reference are paired with their
// source.
class TComparison {
public:
    // Takes the reference over; label names it for the user (a file, a backup).
    TComparison(const TChannelTreeModel& tree, std::unique_ptr<TChannels> reference,
                const QString& label);
    ~TComparison();
    TComparison(const TComparison&) = delete;
    TComparison& operator=(const TComparison&) = delete;

    const QString& Label() const { return FLabel; }
    const TChannels& Reference() const { return *FReference; }
    const std::vector<TChannelGroup>& ReferenceGroups() const { return FGroups; }

    // Whether the channel was in the list when compared (or added from the reference since).
    bool IsCompared(const TChannel& channel) const;
    // mkUnchanged for a channel that is not compared. Without its tracks, only the main
    // channel's record counts.
    unsigned MarkOf(const TChannel& channel) const;
    unsigned MarkOf(const TChannel& channel, const std::vector<TChannel*>& tracks) const;
    // The mark as the tree shows it: "New", "Changed", "Renamed", "Changed, Renamed"; empty
    // for unchanged and uncompared channels.
    static QString MarkText(unsigned mark);

    // The counts over the tree as it is now; Missing counts the reference's channels that
    // no channel of the tree stands for any more.
    TComparisonCounts Counts(const TChannelTreeModel& tree) const;

    // The reference groups that no main channel of the tree stands for, in reference order.
    std::vector<int> MissingGroups(const TChannelTreeModel& tree) const;
    // For each reference group, the tree row of the channel that stands for it, or -1.
    std::vector<int> RowsOfGroups(const TChannelTreeModel& tree) const;
    // A channel added back from reference group `group` stands for it from now on.
    void Adopt(const TChannel& channel, int group);
    // Pairs the main channels of the tree that the comparison has not seen yet with the
    // reference groups no main channel of the tree stands for, as comparing anew would pair
    // them; the others are new.
    void JoinNewcomers(const TChannelTreeModel& tree);

    // Ticks exactly the main channels whose mark has one of the given bits; returns how
    // many are ticked.
    int CheckByMarks(TChannelTreeModel& tree, unsigned marks) const;

private:
    // The current main channel -> its reference group, or -1 for a new one.
    QHash<const TChannel*, int> FPartner;
    std::unique_ptr<TChannels> FReference;
    std::vector<TChannelGroup> FGroups;
    QString FLabel;
};

// Adds the given missing reference groups (reference order) back to the list, ticked, each
// main channel with its audio tracks and every record as the reference holds it. Each goes
// after the channel that directly precedes it in the reference when the tree holds that
// one (also when it was added back in the same call), else at the end. Unticks every other
// node, so that the added ones stand out; returns how many main channels were added.
int AddMissingChannels(TChannels& list, TChannelTreeModel& tree, TComparison& comparison,
                       const std::vector<int>& groups);

// A list to compare with that the program knows of: the backups of the viewer's list.
struct TReferenceOffer {
    QString Path;
    QString Label; // what it is to the user: "Before the last save", ...
};
// The backups in backupFolder that exist, the newest first.
std::vector<TReferenceOffer> BackupReferences(const QString& backupFolder);
