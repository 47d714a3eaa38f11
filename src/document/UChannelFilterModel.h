#pragma once

#include "document/UChannelTreeModel.h"

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>

#include <functional>
#include <vector>

class TChannel;

// The main channel tree as its view shows it: only the main channels the filter lets
// through, each with all its audio tracks. With no filter every row is itself.
//
// A view that hides rows itself keeps a persistent index per hidden row, and every later
// change of the tree remaps them all; here a filter change is one layout change over two row
// tables, and the tree's own changes pass through or, while a filter is on, become one
// layout change of the shown rows.
class TChannelFilterModel final : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit TChannelFilterModel(TChannelTreeModel& tree, QObject* parent = nullptr);

    TChannelTreeModel& Tree() const { return FTree; }

    // Shows the main channels whose tree rows the test accepts; no test shows them all.
    // Nothing changes for the views when the same rows stay shown.
    void SetFilter(const std::function<bool(int row)>& shows);
    bool IsOn() const { return FOn; }
    int ShownCount() const { return FOn ? int(FTreeRows.size()) : FTree.TopCount(); }
    bool IsShown(int treeRow) const;
    // The view's top-level row of a tree row, or -1 while the filter hides it.
    int ViewRow(int treeRow) const;

    // The node selected while the filter hides it: the view cannot show it selected, yet it
    // stays the selected node for the commands, as a search or a jump chose it, until
    // another is selected. Invalid while the node is shown.
    QModelIndex HiddenSelection() const;
    void SetHiddenSelection(const QModelIndex& node) { FHiddenSelection = node; }

    // QAbstractProxyModel
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // The view asks for every row's flags as it lays out, several times: a main channel's
    // are read by its row, without making the tree's index.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    int TreeRow(int viewRow) const {
        if (!FOn)
            return viewRow;
        return viewRow >= 0 && size_t(viewRow) < FTreeRows.size() ? FTreeRows[size_t(viewRow)] : -1;
    }
    void ConnectTree();
    // A change of the shown rows, or of the tree while a filter is on: the views' persistent
    // indexes follow their nodes, and those of rows now hidden become invalid.
    void BeginLayout();
    void EndLayout();
    void RebuildRows();
    // Before and after a change of the tree's order the filter cannot follow row by row: the
    // shown rows are found again by their channels.
    void RememberShownChannels();
    void RecallShownChannels();

    TChannelTreeModel& FTree;
    bool FOn = false;
    // While on: per tree row whether it is shown, the tree row of each view row and the view
    // row of each tree row (-1 when hidden).
    std::vector<char> FShown;
    std::vector<int> FTreeRows;
    std::vector<int> FViewRows;
    // Between BeginLayout and EndLayout.
    QModelIndexList FLayoutFrom;
    std::vector<QPersistentModelIndex> FLayoutNodes;
    // The fewer of the shown and the hidden channels, kept across a reorder of the tree.
    std::vector<const TChannel*> FRememberedChannels;
    bool FRememberedAreShown = false;
    // Whether the insertion under way is passed on as it is.
    bool FInsertPassed = false;
    QPersistentModelIndex FHiddenSelection;
};
