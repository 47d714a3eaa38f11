#pragma once

#include <vector>

class TChannelTreeModel;

// Which channel of a set of duplicates stays unticked.
enum TKeepRule : int {
    krFirst,     // the first in the list
    krHD,        // the first with "HD" in its name or an H.264/H.265 picture
    krFreeToAir, // the first that is not encrypted
    krMoreTracks // the first of those with the most audio tracks
};

// The sets of top-level rows whose channels duplicate one another (as FindDuplicateRows
// groups them), each in tree order and with two rows or more, in the order of their first
// rows.
struct TDuplicateSets {
    std::vector<std::vector<int>> Sets;
    // The rows besides the one kept in each set.
    int ToTick() const;
};
TDuplicateSets FindDuplicateSets(const TChannelTreeModel& tree);

// Ticks every row of every set but the one the rule keeps (a set where no channel has what
// the rule looks for keeps its first), and unticks every other node; returns how many are
// ticked.
int CheckDuplicatesByRule(TChannelTreeModel& tree, const TDuplicateSets& sets, TKeepRule rule);
