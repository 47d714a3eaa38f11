/*
 * Shows one group box of exclusive radios whose caption and items depend on the set type: two
 * choices for RDS and auto update, three for speakers. FormShow rebuilds the radios whenever the
 * type changes and clears any choice, so SetSetType has to come before SetItemIndex. A radio's id
 * is its position, and OK is enabled only while one is checked.
 */
#include "main/USetProperty.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSetProperty::TfrmSetProperty(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetProperty"));
    setWindowTitle(tr("Select Property to set for checked channels"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    rgProperties = new QGroupBox(this);
    rgProperties->setObjectName(QStringLiteral("rgProperties"));
    // The button group and layout are kept so that FormShow can replace the radios.
    FItems = new QButtonGroup(this);
    FItemsLayout = new QVBoxLayout(rgProperties);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgProperties);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    connect(FItems, &QButtonGroup::idToggled, this, &TfrmSetProperty::rgPropertiesClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSetProperty::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Builds the RDS items, because FSetType starts as stRDS.
    FormShow();
}

void TfrmSetProperty::SetSetType(TSetType type) {
    FSetType = type;
    FormShow();
}

void TfrmSetProperty::FormShow() {
    // Works on a copy of the list, because removing buttons changes the group; each old radio is
    // then deleted.
    const QList<QAbstractButton*> old = FItems->buttons();
    for (QAbstractButton* item : old) {
        FItems->removeButton(item);
        delete item;
    }
    QStringList items;
    // A type outside the three cases keeps the old caption and gets no items.
    switch (FSetType) {
    case stRDS:
        rgProperties->setTitle(tr("Has &RDS (Radio Data System)"));
        items = {tr("No"), tr("Yes")};
        break;
    case stAutoUpdate:
        rgProperties->setTitle(tr("&Auto Update"));
        items = {tr("Off"), tr("On")};
        break;
    case stSpeakers:
        rgProperties->setTitle(tr("&Speakers (Default audio track)"));
        items = {tr("Stereo"), tr("Left"), tr("Right")};
        break;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], rgProperties);
        FItems->addButton(item, i);
        FItemsLayout->addWidget(item);
    }
    // The new radios start unchecked, so OK is disabled until a choice is made.
    btnOK->setEnabled(false);
}

int TfrmSetProperty::ItemIndex() const {
    return FItems->checkedId();
}

void TfrmSetProperty::SetItemIndex(int index) {
    // The index must exist for the current type: 2 exists only for speakers, and other values
    // change nothing.
    if (QAbstractButton* item = FItems->button(index))
        item->setChecked(true);
}

void TfrmSetProperty::rgPropertiesClick() {
    btnOK->setEnabled(ItemIndex() >= 0);
}

void TfrmSetProperty::btnOKClick() {
    // Closes only once an item is chosen.
    if (ItemIndex() >= 0)
        accept();
}
