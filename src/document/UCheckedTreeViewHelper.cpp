/*
 * Implements the channel tree's selection helpers and the free tick helpers. Nodes of the tree
 * model are mapped to the view's indexes and back through the selection model's model when that
 * model is a QAbstractProxyModel, and passed through unchanged otherwise. When that model is a
 * TChannelFilterModel, a node the filter hides is kept as the filter's hidden selection, so
 * SelectedNode can still return it. The tick helpers act only on top-level nodes of a
 * TChannelTreeModel and pass the row on to the model.
 */
#include "document/UCheckedTreeViewHelper.h"

#include "document/UChannelFilterModel.h"
#include "document/UChannelTreeModel.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>

namespace {

// Null for an invalid index, for a child (audio track) index and for an index of any model other
// than a TChannelTreeModel; the const_cast lets the tick helpers change the model that
// QModelIndex::model() only hands out as const.
TChannelTreeModel* WritableModelOf(const QModelIndex& node) {
    if (!node.isValid() || !TChannelTreeModel::IsTopLevel(node))
        return nullptr;
    return qobject_cast<TChannelTreeModel*>(const_cast<QAbstractItemModel*>(node.model()));
}

// Null without a selection or when the view shows the model directly, so both mapping methods then
// return the index they were given.
const QAbstractProxyModel* ProxyOf(const QItemSelectionModel* selection) {
    return selection ? qobject_cast<const QAbstractProxyModel*>(selection->model()) : nullptr;
}

TChannelFilterModel* FilterOf(const QItemSelectionModel* selection) {
    return selection ? qobject_cast<TChannelFilterModel*>(
                           const_cast<QAbstractItemModel*>(selection->model()))
                     : nullptr;
}

} // namespace

bool TChannelTree::HasNodes() const {
    return Model && !Model->IsEmpty();
}

QModelIndex TChannelTree::SelectedNode() const {
    if (!Selection)
        return QModelIndex();
    // A click on a column's cell makes that cell current: the node is its row's first cell.
    const QModelIndex current = Selection->currentIndex();
    // The current index counts only while it is selected; otherwise the first selected index is
    // used, and with nothing selected the filter's hidden selection, so a node selected while
    // hidden stays the selected node.
    if (current.isValid() && Selection->isSelected(current))
        return NodeOfViewIndex(current.siblingAtColumn(0));
    const QModelIndexList selected = Selection->selectedIndexes();
    if (!selected.isEmpty())
        return NodeOfViewIndex(selected.constFirst().siblingAtColumn(0));
    const TChannelFilterModel* filter = FilterOf(Selection);
    return filter ? filter->HiddenSelection() : QModelIndex();
}

QModelIndex TChannelTree::ViewIndexOf(const QModelIndex& node) const {
    const QAbstractProxyModel* proxy = ProxyOf(Selection);
    return proxy ? proxy->mapFromSource(node) : node;
}

QModelIndex TChannelTree::NodeOfViewIndex(const QModelIndex& viewIndex) const {
    const QAbstractProxyModel* proxy = ProxyOf(Selection);
    return proxy ? proxy->mapToSource(viewIndex) : viewIndex;
}

TChannel* TChannelTree::SelectedChannel() const {
    return Model ? Model->ChannelOf(SelectedNode()) : nullptr;
}

void TChannelTree::Select(const QModelIndex& node) const {
    if (!Selection)
        return;
    TChannelFilterModel* filter = FilterOf(Selection);
    const QModelIndex shown = ViewIndexOf(node);
    // An invalid view index means the proxy hides the node (or the node itself is invalid): the
    // visible selection is cleared and the node is kept unseen by the filter.
    if (!shown.isValid()) {
        Selection->clear();
        if (filter)
            filter->SetHiddenSelection(node);
        return;
    }
    // A shown node clears the hidden selection, so SelectedNode never falls back to an older
    // hidden one.
    if (filter)
        filter->SetHiddenSelection(QModelIndex());
    Selection->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
}

bool IsNodeChecked(const QModelIndex& node) {
    TChannelTreeModel* model = WritableModelOf(node);
    return model && model->IsNodeChecked(node.row());
}

void ToggleNodeChecked(const QModelIndex& node) {
    if (TChannelTreeModel* model = WritableModelOf(node))
        model->ToggleNodeChecked(node.row());
}

void CheckNode(const QModelIndex& node) {
    if (TChannelTreeModel* model = WritableModelOf(node))
        model->CheckNode(node.row());
}

void UncheckNode(const QModelIndex& node) {
    if (TChannelTreeModel* model = WritableModelOf(node))
        model->UncheckNode(node.row());
}
