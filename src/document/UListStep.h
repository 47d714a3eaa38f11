#pragma once

#include "channels/UChannelRec.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

class TChannel;
class TChannels;
class TChannelTreeModel;

// What a command may change: anything; or where channels and nodes stand, their ticks,
// states and bookmarks, and the records of the ticked channels and of audio tracks; or only
// where channels and nodes stand and their flags. A command that writes no record (a move, a
// sort, a reorder), or only those of the ticked channels (a rename of the ticked), spares its
// step a copy and a comparison of the records it cannot have written.
enum class TChangeReach { Everything, CheckedRecords, OrderAndFlags };

// The list as a command found it: the list order, every record and run-time flag, and the
// main tree's shape. Taken before a command and compared with the list after it; kept
// between commands so that its buffers are allocated once.
class TListPicture {
public:
    void Take(const TChannels& channels, const TChannelTreeModel& tree,
              TChangeReach reach = TChangeReach::Everything);

    // The tree as it was: its top-level nodes, each a main channel and its audio tracks.
    int NodeCount() const { return int(FNodeStarts.size()) - 1; }
    TChannel* NodeChannel(int k) const { return FTree[size_t(FNodeStarts[size_t(k)])]; }
    std::span<TChannel* const> NodeSubs(int k) const {
        const size_t start = size_t(FNodeStarts[size_t(k)]) + 1;
        return std::span<TChannel* const>(FTree).subspan(start, size_t(FNodeStarts[size_t(k) + 1]) -
                                                                    start);
    }

private:
    friend class TListStep;
    // Where the record of the channel at list position i is held: FRecs[FRecAt[i]] when the
    // command may write it; FRecs[-FRecAt[i] - 2] when it may not and a debug build holds it
    // anyway, to check that the command did not write it; -1 when it is not held.
    static constexpr qint32 NotHeld = -1;
    static qint32 HeldToCheck(qint32 at) { return -at - 2; }

    std::vector<TChannel*> FList;
    std::vector<qint32> FRecAt;
    std::vector<TChannelRec> FRecs;
    std::vector<quint8> FFlags;
    // Per node: the main channel, then its audio tracks; FNodeStarts[k] is where node k begins.
    std::vector<TChannel*> FTree;
    std::vector<int> FNodeStarts;
};

// What one command changed, as the side of the change the list is not on now: before the
// command while it stands done, after it while it stands undone. Exchange swaps that side
// with the list's, so the same call undoes and redoes. Only what changed is kept: the stretch
// of the list order and of the tree between the parts that stayed, the records and flags that
// differ, and the channels the list does not hold at the moment (an undone append).
class TListStep {
public:
    TListStep();
    ~TListStep();
    TListStep(const TListStep&) = delete;
    TListStep& operator=(const TListStep&) = delete;

    // What changed from before to the list and tree as they are now; the result holds the
    // before side.
    static std::unique_ptr<TListStep> Between(const TListPicture& before, const TChannels& channels,
                                              const TChannelTreeModel& tree);

    // The step of a change that did nothing but move the node at row from of a tree of count
    // nodes to row to (its row after the move): the move alone says what the tree was, and
    // the list and the records, which the move does not touch, need no picture.
    static std::unique_ptr<TListStep> NodeMoved(int from, int to, int count);

    bool IsEmpty() const;
    // The first top-level row whose node the step changes, or -1 when it keeps the tree.
    int FirstChangedNode() const;
    // True when the step keeps the tree's nodes and changes only their order.
    bool IsReorder() const { return FTreeIsOrder; }
    // Swaps the side held here with the list's. The tree's ticks follow the channels' ticks.
    void Exchange(TChannels& channels, TChannelTreeModel& tree);
    // What the step keeps in memory, roughly.
    size_t MemoryBytes() const;

private:
    struct TRange {
        bool Present = false;
        int First = 0;  // positions before the stretch, alike on both sides
        int Suffix = 0; // positions after it, alike on both sides
    };

    // The list order: the held side's stretch, and its channels the list does not hold now.
    TRange FListRange;
    std::vector<TChannel*> FListStretch;
    std::vector<std::unique_ptr<TChannel>> FOwned;
    // Records and flags (state, tick, bookmark) of channels on both sides; of the flags only
    // the bits the step changed (FFlagMasks), so that what changed since is left alone.
    std::vector<TChannel*> FRecChannels;
    std::vector<TChannelRec> FRecs;
    std::vector<TChannel*> FFlagChannels;
    std::vector<quint8> FFlagMasks;
    std::vector<quint8> FFlags;
    // The tree's stretch on the held side. When both sides hold the same nodes there (a
    // move), FTreeIsOrder: for each place, the place in the list's stretch of the node that
    // goes there. Otherwise each node's channel by its position in the held side's list,
    // audio tracks as -(position + 1) after their main channel.
    TRange FTreeRange;
    bool FTreeIsOrder = false;
    std::vector<qint32> FTreeStretch;
};

// Where a document's steps go: the program's undo stack.
class TListHistory {
public:
    virtual ~TListHistory();
    // A command changed the list; caption names it ("Move Checked To Top").
    virtual void Record(std::unique_ptr<TListStep> step, const QString& caption) = 0;
    // A list was opened or loaded: what came before cannot be undone.
    virtual void Clear() = 0;
    // The list changed and no step could be kept: the older steps no longer fit the list,
    // and nothing left is the saved state.
    virtual void Forget() = 0;
    // The whole list was saved: this is the state without unsaved changes.
    virtual void MarkSaved() = 0;
    // The files on disk no longer hold any state of the list the history knows (a save that
    // was only half done, or a file replaced by part of the list): none is without unsaved
    // changes.
    virtual void MarkNothingSaved() = 0;
};
