#pragma once

#include <QModelIndex>

class QItemSelectionModel;
class TChannelTreeModel;
class TChannel;

// A channel tree as the shared commands see it: its model and the selection of its view.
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
    void Select(const QModelIndex& node) const;
    bool operator==(const TChannelTree& other) const { return Model == other.Model; }
};

bool IsNodeChecked(const QModelIndex& node);
// These ignore an invalid node and child nodes.
void ToggleNodeChecked(const QModelIndex& node);
void CheckNode(const QModelIndex& node);
void UncheckNode(const QModelIndex& node);
