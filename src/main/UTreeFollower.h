#pragma once

#include <QHash>
#include <QModelIndex>
#include <QObject>

#include <functional>

class TChannel;
class TChannelDocument;
class TChannelTreeView;
class TStructure;
class TStructureModel;
class TStructureTreeView;

// Keeps the main window's views on what the user works with: the channels a command moved
// come into view in the channel tree, selected; a channel chosen in the structure pane is
// chosen in the channel tree, and the pane follows the tree's selection.
class TTreeFollower : public QObject {
    Q_OBJECT

public:
    // shown: the selection of the channel tree moved here; the panes that show the selected
    // channel refresh. A channel the tree's filter hides is not selected.
    TTreeFollower(TChannelDocument& document, TChannelTreeView& tree, TStructure& structure,
                  TStructureModel& structureModel, TStructureTreeView& structureView,
                  std::function<void()> shown, QObject* parent = nullptr);

    // The structure pane's node of a main channel, or an invalid index.
    QModelIndex StructureNodeOf(const TChannel* channel);
    // After a change the structure pane is rebuilt on its first root: it goes back to the
    // channel selected in the tree, which an undo or an edit leaves where it was. A list just
    // opened keeps its first root, as the pane always showed it.
    void FollowSelection();

private:
    void ShowMoved(int row, int count, const TChannel* channel);
    void TreeSelectionChanged(const QModelIndex& current);
    void FollowSelectedNode();
    void StructureSelectionChanged(const QModelIndex& current);
    void BuildStructureTable();
    // Where the channel stands in the structure (as the table keeps it), or -1.
    qint64 SearchPlace(const TChannel* channel) const;
    // Each channel of the structure with its place, in the structure's order, while visit
    // returns true.
    template <typename Visit> void ForEachPlace(Visit visit) const;
    QModelIndex StructureNodeAt(qint64 place) const;

    TChannelDocument& FDocument;
    TChannelTreeView& FTree;
    TStructure& FStructure;
    TStructureModel& FStructureModel;
    TStructureTreeView& FStructureView;
    std::function<void()> FShown;
    // Where each channel stands in the structure: root, category and place packed in one
    // number, built once per structure so that following a selection is one lookup.
    QHash<const TChannel*, qint64> FStructurePlaces;
    bool FStructureTableStale = true;
    // The channel looked up without the table since the structure changed, and its place.
    const TChannel* FSearched = nullptr;
    qint64 FSearchedPlace = -1;
    // A selection this class makes in one view must not come back from the other.
    bool FFollowing = false;
    bool FLoading = false;
    // The load under way has opened a list (not appended to it).
    bool FListOpened = false;
    // Moves signalled whose channels are not shown yet.
    int FMovesToShow = 0;
    // The pane follows the selection once the command that changed the list is done.
    bool FFollowQueued = false;
};
