#pragma once

#include <vector>

class TChannel;
class TChannelTreeModel;

// What the paired channels take from the reference list besides its order.
struct TTakeOver {
    // Channel name, category and root, byte for byte as the reference has them; the audio
    // tracks take its category and root too.
    bool Names = false;
    // Channel group and EPG flags; the audio tracks follow their main channel.
    bool Group = false;
    bool EpgFlags = false;

    // Whether any record may change.
    bool Any() const { return Names || Group || EpgFlags; }
};

struct TApplyOrderResult {
    // Channels of the tree found in the reference.
    int Matched = 0;
    // Channels of the tree that the reference lacks: they follow the others, ticked.
    int New = 0;
    // Channels of the reference that the tree lacks.
    int Missing = 0;
    // Audio tracks that keep their root and category although their channel took the
    // reference's: their own names would not fit beside the new ones.
    int TracksKeptNames = 0;
    // Whether the order or any byte changed: a reference that the list already follows
    // leaves it as it was.
    bool Changed = false;
};

// Puts the tree's main channels into the reference's order (channels paired as
// MatchGroups pairs them), the new ones after them in their present order; ticks exactly the
// new ones. The reference is a list's channels in list order (TChannels::ValuesFromFile).
TApplyOrderResult ApplyOrderFrom(TChannelTreeModel& tree, const std::vector<TChannel>& reference,
                                 const TTakeOver& takeOver);
