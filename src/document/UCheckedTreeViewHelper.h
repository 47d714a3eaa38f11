#pragma once

#include <QModelIndex>

class QItemSelectionModel;
class TChannelTreeModel;
class TChannel;

// A channel tree as the shared commands see it: its model and the selection of its view.
// Commands speak of the model's nodes; a view that shows the model through a proxy (the main
// tree's filter) has a selection of the proxy's indexes, mapped here both ways.
struct TChannelTree {
    TChannelTreeModel* Model = nullptr;
    QItemSelectionModel* Selection = nullptr;

    bool IsValid() const { return Model != nullptr; }
    bool HasNodes() const;
    // The selected node (the view's current index), or an invalid index.
    QModelIndex SelectedNode() const;
    // The selected node's channel, or none.
    TChannel* SelectedChannel() const;
    // Makes the node the only selected and the current one.
    // A node the view's filter hides is selected unseen: the view shows no selection.
    void Select(const QModelIndex& node) const;
    // The view's index of a node of the model, invalid while the view hides it, and back.
    QModelIndex ViewIndexOf(const QModelIndex& node) const;
    QModelIndex NodeOfViewIndex(const QModelIndex& viewIndex) const;
    bool operator==(const TChannelTree& other) const { return Model == other.Model; }
};

bool IsNodeChecked(const QModelIndex& node);
// These ignore an invalid node and child nodes.
void ToggleNodeChecked(const QModelIndex& node);
void CheckNode(const QModelIndex& node);
void UncheckNode(const QModelIndex& node);
