/*
 * Counts what a save would change in a list's file and words it for the user. CompareTreeWithFile
 * groups the tree's and the file's channels with their audio tracks and pairs them with
 * MatchGroups. From the paired groups it counts moves, renames and other field changes; file
 * groups left unpaired count as deleted. Tree groups left unpaired are paired against the file's
 * deleted channels, which splits them into restored and added. Deleted channels of the file that
 * are neither restored nor still deleted in the list count as gone for good. DescribeChanges turns
 * these counts into lines joined by CR LF.
 */
#include "document/UChangeSummary.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "document/UChannelMatch.h"
#include "document/UChannelTreeModel.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <vector>

namespace {

// Length of the longest strictly increasing subsequence.
int LongestIncreasingRun(const std::vector<int>& values) {
    // tails[k] holds the smallest last value of any increasing run of length k+1 found so far, so
    // tails stays sorted. Replacing the first value not below v keeps the run strict: an equal
    // value never lengthens it. Example: 0, 2, 1, 3 gives tails 0; then 0, 2; then 0, 1; then 0,
    // 1, 3, so the result is 3.
    std::vector<int> tails;
    for (int v : values) {
        // Most channels keep their order: they lengthen the run without a search.
        if (tails.empty() || v > tails.back()) {
            tails.push_back(v);
            continue;
        }
        *std::lower_bound(tails.begin(), tails.end(), v) = v;
    }
    return int(tails.size());
}

} // namespace

namespace {

// The deleted channels of the list with their audio tracks, as a save writes them.
std::vector<TChannelGroup> DeletedGroupsOf(const TChannels& list) {
    std::vector<TChannelGroup> groups;
    bool inDeleted = false; // the tracks that follow belong to a deleted channel
    for (int i = 0; i < list.Count(); ++i) {
        const TChannel* c = list.Channel(i);
        if (c->IsMainChannel()) {
            // A main channel's state decides for every track after it up to the next main channel.
            // groups.back() below is only reached after a deleted main channel has been pushed, so
            // groups is never empty there.
            inDeleted = c->State == csDeleted || c->State == csRecentlyDeleted;
            if (inDeleted)
                groups.push_back({c, {}});
        } else if (inDeleted) {
            groups.back().Tracks.push_back(c);
        }
    }
    return groups;
}

} // namespace

TChangeCounts CompareTreeWithFile(const TChannelTreeModel& tree, const TChannels& list,
                                  const std::vector<TChannel>& file, const TChannels& deleted) {
    const std::vector<TChannelGroup> current = GroupsOf(tree);
    const std::vector<TChannelGroup> onDisk = GroupsOf(file);
    TChangeCounts counts;
    counts.InTree = int(current.size());
    counts.InFile = int(onDisk.size());

    std::vector<bool> sameBytes;
    // paired[c] is the index of the file group paired with tree group c, or -1 if there is none.
    // sameBytes marks the pairs that need no field comparison.
    const std::vector<int> paired = MatchGroups(current, onDisk, &sameBytes);
    std::vector<bool> kept(onDisk.size(), false);
    std::vector<int> fileOrder;
    std::vector<TChannelGroup> unpaired;
    for (size_t c = 0; c < current.size(); ++c) {
        const int r = paired[c];
        if (r < 0) {
            unpaired.push_back(current[c]);
            continue;
        }
        kept[size_t(r)] = true;
        fileOrder.push_back(r);
        if (sameBytes[c])
            continue;
        const TChannelGroup& now = current[c];
        const TChannelGroup& was = onDisk[size_t(r)];
        // A group counts at most once as renamed and once as changed in other fields, however many
        // of its records differ. A different number of tracks counts as another field, and only
        // the tracks both groups have are compared.
        bool renamed = NamesDiffer(*now.Main, *was.Main);
        bool other =
            OtherFieldsDiffer(*now.Main, *was.Main) || now.Tracks.size() != was.Tracks.size();
        for (qsizetype t = 0; t < std::min(now.Tracks.size(), was.Tracks.size()); ++t) {
            renamed = renamed || NamesDiffer(*now.Tracks[t], *was.Tracks[t]);
            other = other || OtherFieldsDiffer(*now.Tracks[t], *was.Tracks[t]);
        }
        counts.Renamed += renamed ? 1 : 0;
        counts.OtherFields += other ? 1 : 0;
    }
    // A channel that kept its place relative to the others needs no move. Example: file positions
    // 0, 2, 1, 3 in tree order have a longest increasing run of 3, so one channel counts as moved.
    counts.Moved = int(fileOrder.size()) - LongestIncreasingRun(fileOrder);
    counts.Deleted = int(std::count(kept.begin(), kept.end(), false));

    const std::vector<TChannelGroup> wasDeleted = GroupsOf(deleted);
    // Tree channels missing from the file that match a channel in the deleted list count as
    // restored. All other unpaired channels count as added.
    const std::vector<int> restored = MatchGroups(unpaired, wasDeleted);
    counts.Restored =
        int(std::count_if(restored.begin(), restored.end(), [](int r) { return r >= 0; }));
    counts.Added = int(unpaired.size()) - counts.Restored;

    // What stays of the file's deleted channels: those restored are counted above, those
    // still deleted are written again; the rest go for good.
    std::vector<bool> accounted(wasDeleted.size(), false);
    for (int r : restored)
        if (r >= 0)
            accounted[size_t(r)] = true;
    std::vector<TChannelGroup> rest;
    std::vector<size_t> restIndex;
    for (size_t i = 0; i < wasDeleted.size(); ++i)
        if (!accounted[i]) {
            rest.push_back(wasDeleted[i]);
            restIndex.push_back(i);
        }
    // restIndex maps each index in rest back to its index in wasDeleted, so a channel still
    // deleted in the list is marked accounted in the right slot.
    const std::vector<int> stillDeleted = MatchGroups(DeletedGroupsOf(list), rest);
    for (int r : stillDeleted)
        if (r >= 0)
            accounted[restIndex[size_t(r)]] = true;
    counts.DeletedForGood = int(std::count(accounted.begin(), accounted.end(), false));
    return counts;
}

QString DescribeChanges(const TChangeReport& report) {
    QStringList lines;
    const QString path = QDir::toNativeSeparators(report.Path);
    const TChangeCounts& n = report.Counts;
    // A missing file or a read error ends the text at once. The line about a change on disk comes
    // before every count.
    if (!report.FileExists) {
        lines << QCoreApplication::translate("TChangeSummary",
                                             "There is no file %1 yet: all %2 channels are new.")
                     .arg(path)
                     .arg(n.InTree);
        return lines.join(QStringLiteral("\r\n"));
    }
    if (!report.ReadError.isEmpty()) {
        lines << QCoreApplication::translate(
                     "TChangeSummary", "The file %1 cannot be read, so its changes are unknown:")
                     .arg(path)
              << report.ReadError;
        return lines.join(QStringLiteral("\r\n"));
    }
    if (report.ChangedOnDisk)
        lines << QCoreApplication::translate(
                     "TChangeSummary", "The file %1 has changed since Orvane loaded or saved it: "
                                       "another program has written it.")
                     .arg(path);
    if (n.IsNone()) {
        lines << QCoreApplication::translate("TChangeSummary",
                                             "No changes compared with %1 (%2 channels).")
                     .arg(path)
                     .arg(n.InFile);
        return lines.join(QStringLiteral("\r\n"));
    }
    lines << QCoreApplication::translate("TChangeSummary", "Changes compared with %1:").arg(path)
          << QCoreApplication::translate("TChangeSummary", "Moved: %1").arg(n.Moved)
          << QCoreApplication::translate("TChangeSummary", "Renamed: %1").arg(n.Renamed)
          << QCoreApplication::translate("TChangeSummary", "Changed in other fields: %1")
                 .arg(n.OtherFields)
          << QCoreApplication::translate("TChangeSummary", "Deleted: %1").arg(n.Deleted)
          << QCoreApplication::translate("TChangeSummary", "Restored: %1").arg(n.Restored)
          << QCoreApplication::translate("TChangeSummary", "Added: %1").arg(n.Added);
    // Only where it happens: the specified summary has no such line.
    if (n.DeletedForGood > 0)
        lines << QCoreApplication::translate("TChangeSummary",
                                             "Removed for good from the deleted channels: %1")
                     .arg(n.DeletedForGood);
    lines << QCoreApplication::translate("TChangeSummary",
                                         "Channels: %1 in the file, %2 in the list.")
                 .arg(n.InFile)
                 .arg(n.InTree);
    return lines.join(QStringLiteral("\r\n"));
}
