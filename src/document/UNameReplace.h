#pragma once

#include "channels/UChannel.h"

#include <QString>

#include <vector>

class TChannelTreeModel;

struct TReplaceRule {
    QString Find;
    QString Replace;
    // Find is a regular expression, and Replace may name its groups (\1, \2, ...).
    bool RegExp = false;
    bool CaseSensitive = false;
    // Which of a channel's three names it works on.
    TNameField Field = nfName;
    // Only the ticked channels, or all.
    bool CheckedOnly = true;
};

// Why a result cannot be stored.
enum TReplaceProblem : int {
    rpNone,
    rpTooLong,     // more bytes than the field, or the name would no longer fit beside the others
    rpUnstorable,  // characters the name code page cannot hold
    rpEmptyName,   // a channel without a name
    rpTrackTooLong // an audio track's name would no longer fit
};

// One main channel whose text the rule changes.
struct TReplaceChange {
    int Row = 0;
    QString Old;
    QString New;
    // Bytes still free once the new text is in place (the name's spare room beside root and
    // category; for a category or root also its own field's); negative when it does not fit.
    int BytesLeft = 0;
    TReplaceProblem Problem = rpNone;
};

struct TReplacePreview {
    std::vector<TReplaceChange> Changes;
    // Changes without a problem: what applying writes.
    int Applicable = 0;
    // Why the rule cannot run (a regular expression that does not read); empty when it can.
    QString Error;
};

// What the rule would change, channel by channel in tree order; channels it leaves as they
// are do not appear. Audio tracks take the same replacement in the same field.
TReplacePreview PreviewReplace(const TChannelTreeModel& tree, const TReplaceRule& rule);

// Writes the changes without a problem, and the same replacement in the audio tracks of
// those channels; returns how many channels changed. The preview must be of this tree as it
// is now.
int ApplyReplace(TChannelTreeModel& tree, const TReplaceRule& rule, const TReplacePreview& preview);

// The problem as the user reads it; empty for none.
QString ReplaceProblemText(TReplaceProblem problem);
