/*
 * Joins a node's texts in the given columns with tabs, or gives only its first column's text when
 * no columns are given; an invalid node gives an empty string.
 */
#include "document/UChannelLine.h"

#include <QAbstractItemModel>
#include <QStringList>

QString ChannelLine(const QAbstractItemModel& tree, const QModelIndex& node,
                    const std::vector<int>& columns) {
    if (!node.isValid())
        return QString();
    if (columns.empty())
        return node.siblingAtColumn(0).data().toString();
    QStringList cells;
    for (const int column : columns)
        cells.append(tree.index(node.row(), column, node.parent()).data().toString());
    return cells.join(u'\t');
}
