/*
 * Offers groups A to H as eight exclusive radios in a grid and returns the chosen one's id. OK
 * stays disabled until a radio is checked, and the accepted handler checks again before it closes.
 */
#include "main/USetGroup.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int GroupCount = 8;
// 8 groups in 4 columns make two rows.
constexpr int GroupColumns = 4;

} // namespace

TfrmSetGroup::TfrmSetGroup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetGroup"));
    setWindowTitle(tr("Channel Group"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    rgGroups = new QGroupBox(tr("G&roups"), this);
    rgGroups->setObjectName(QStringLiteral("rgGroups"));
    FItems = new QButtonGroup(this);
    auto* items = new QGridLayout(rgGroups);
    for (int i = 0; i < GroupCount; ++i) {
        // Item i has caption 'A' + i and id i, and sits at row i / 4, column i % 4. For example, i
        // = 5 gives "F" at row 1, column 1.
        auto* item = new QRadioButton(QString(QLatin1Char(char('A' + i))), rgGroups);
        FItems->addButton(item, i);
        items->addWidget(item, i / GroupColumns, i % GroupColumns);
    }

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // No radio starts checked, so OK begins disabled.
    btnOK->setEnabled(false);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgGroups);
    layout->addWidget(buttons);

    connect(FItems, &QButtonGroup::idToggled, this, &TfrmSetGroup::rgGroupsClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSetGroup::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmSetGroup::ItemIndex() const {
    return FItems->checkedId();
}

void TfrmSetGroup::SetItemIndex(int index) {
    // An id outside 0..7 has no button and changes nothing.
    if (QAbstractButton* item = FItems->button(index))
        item->setChecked(true);
}

void TfrmSetGroup::rgGroupsClick() {
    // idToggled fires for both the unchecked and the checked radio, so the state is read from
    // checkedId.
    btnOK->setEnabled(ItemIndex() >= 0);
}

void TfrmSetGroup::btnOKClick() {
    if (ItemIndex() >= 0)
        accept();
}
