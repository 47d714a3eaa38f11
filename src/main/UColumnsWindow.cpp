/*
 * A dialog listing every catalogue column as a checkable row, with the current choice first and
 * ticked. Move Up and Move Down reorder rows by taking out the current item and inserting it
 * again. None unticks every row. Columns reads the ticked rows from top to bottom. Each row
 * carries its column number in Qt::UserRole, so moving rows never loses which column a row stands
 * for.
 */
#include "main/UColumnsWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmColumns::TfrmColumns(const std::vector<TChannelColumn>& columns, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmColumns"));
    setWindowTitle(tr("Columns"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(tr("&Columns shown beside each channel, in this order:"), this);
    lbColumns = new QListWidget(this);
    lbColumns->setObjectName(QStringLiteral("lbColumns"));
    label->setBuddy(lbColumns);
    // The chosen columns first, in their order, then the others in the catalogue's.
    std::vector<TChannelColumn> order = columns;
    // std::find keeps a chosen column from being added a second time. Example: with chosen columns
    // {3, 1} and five catalogue columns, the order becomes 3, 1, 0, 2, 4, and only 3 and 1 are
    // ticked.
    for (int column = 0; column < ChannelColumnCount; ++column)
        if (std::find(order.begin(), order.end(), TChannelColumn(column)) == order.end())
            order.push_back(TChannelColumn(column));
    for (TChannelColumn column : order) {
        auto* item = new QListWidgetItem(ChannelColumnCaption(column), lbColumns);
        // The number, not the caption, identifies the column, so Columns maps each row back
        // correctly after any reordering.
        item->setData(Qt::UserRole, int(column));
        // No editable flag: a caption can be selected and ticked but not typed over.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool shown = std::find(columns.begin(), columns.end(), column) != columns.end();
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    // A current row exists from the start, so Move Down works at once and UpdateButtons below has
    // a row to judge.
    lbColumns->setCurrentRow(0);

    btnUp = new QPushButton(tr("Move &Up"), this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown = new QPushButton(tr("Move &Down"), this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnNone = new QPushButton(tr("&None"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    auto* side = new QVBoxLayout;
    side->addWidget(btnUp);
    side->addWidget(btnDown);
    side->addSpacing(12);
    side->addWidget(btnNone);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(lbColumns, 1);
    body->addLayout(side);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(360, 440);

    connect(btnUp, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
    connect(btnNone, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < lbColumns->count(); ++row)
            lbColumns->item(row)->setCheckState(Qt::Unchecked);
    });
    connect(lbColumns, &QListWidget::currentRowChanged, this, &TfrmColumns::UpdateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateButtons();
}

// Order follows the rows, so moved rows change the result. With every row unticked the vector is
// empty.
std::vector<TChannelColumn> TfrmColumns::Columns() const {
    std::vector<TChannelColumn> columns;
    for (int row = 0; row < lbColumns->count(); ++row)
        if (lbColumns->item(row)->checkState() == Qt::Checked)
            columns.push_back(TChannelColumn(lbColumns->item(row)->data(Qt::UserRole).toInt()));
    return columns;
}

// A step of -1 moves the current row up and +1 moves it down. Example: row 2 with step -1 goes to
// row 1. With no current row (-1), or a target past either end, nothing moves.
void TfrmColumns::MoveCurrent(int step) {
    const int row = lbColumns->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= lbColumns->count())
        return;
    // takeItem removes the item without deleting it, so the same item, with its tick and column
    // number, goes back in at the target.
    QListWidgetItem* item = lbColumns->takeItem(row);
    lbColumns->insertItem(target, item);
    // Setting the current row fires currentRowChanged, which runs UpdateButtons for the new
    // position.
    lbColumns->setCurrentRow(target);
}

// Up is off on the first row and Down on the last. Both are off when no row is current (-1).
void TfrmColumns::UpdateButtons() {
    const int row = lbColumns->currentRow();
    btnUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row + 1 < lbColumns->count());
}
