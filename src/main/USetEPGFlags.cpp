/*
 * Offers eight check boxes, one for each bit of an EPG flag byte, and returns the byte that they
 * form. A table pairs each box with its member field, object name and caption, and position in
 * that table is the bit number. FBits keeps the boxes in bit order for Flags().
 */
#include "main/USetEPGFlags.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSetEPGFlags::TfrmSetEPGFlags(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetEPGFlags"));
    setWindowTitle(tr("Set EPG Flags for checked channels"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    gbEPGFlags = new QGroupBox(tr("&EPG Flags"), this);
    gbEPGFlags->setObjectName(QStringLiteral("gbEPGFlags"));
    auto* boxes = new QVBoxLayout(gbEPGFlags);
    struct TBit {
        QCheckBox** Box;
        const char* Name;
        const char* Caption;
    };
    // Entry i becomes bit i of Flags(). Each entry fills both its named member and FBits[i].
    const TBit bits[] = {
        {&chbDVBEPG, "chbDVBEPG", QT_TR_NOOP("Forbid &DVB EPG")},
        {&chbMHWEpg, "chbMHWEpg", QT_TR_NOOP("Forbid &MHW (+) EPG")},
        {&chbExternalEPG, "chbExternalEPG", QT_TR_NOOP("Forbid &External EPG")},
        {&chbBit3, "chbBit3", QT_TR_NOOP("Forbid future Bit&3 EPG")},
        {&chbBit4, "chbBit4", QT_TR_NOOP("Forbid future Bit&4 EPG")},
        {&chbBit5, "chbBit5", QT_TR_NOOP("Forbid future Bit&5 EPG")},
        {&chbBit6, "chbBit6", QT_TR_NOOP("Forbid future Bit&6 EPG")},
        {&chbBit7, "chbBit7", QT_TR_NOOP("Forbid future Bit&7 EPG")},
    };
    // FBits has 8 slots, the same number as the table has entries.
    for (size_t i = 0; i < FBits.size(); ++i) {
        // QT_TR_NOOP only marks the captions for translation, and tr() translates them here at run
        // time.
        auto* box = new QCheckBox(tr(bits[i].Caption), gbEPGFlags);
        box->setObjectName(QString::fromLatin1(bits[i].Name));
        *bits[i].Box = box;
        FBits[i] = box;
        boxes->addWidget(box);
    }

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbEPGFlags);
    layout->addWidget(buttons);
    setMinimumWidth(320);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

quint8 TfrmSetEPGFlags::Flags() const {
    quint8 flags = 0;
    // Bit i is set when box i is checked. For example, DVB and External checked give bits 0 and 2,
    // which is 5.
    for (size_t i = 0; i < FBits.size(); ++i)
        if (FBits[i]->isChecked())
            flags |= quint8(1u << i);
    return flags;
}
