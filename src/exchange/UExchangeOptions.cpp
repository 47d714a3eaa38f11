/*
 * Builds a small options dialog whose rows the calling command adds one at a time. Each control
 * gets an object name, and after exec() the command reads the value back by that name through
 * findChild. Asking for a name that was never added gives an empty string, false or 0 instead of
 * an error. The first enabled field takes the keyboard focus, and the tab order runs through the
 * fields before OK and Cancel.
 */
#include "exchange/UExchangeOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The form sits above the buttons. Only OK leads to accept(), so exec() returns Accepted only
// through OK.
TfrmExchangeOptions::TfrmExchangeOptions(const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmExchangeOptions"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    FForm = new QFormLayout;
    layout->addLayout(FForm);
    auto* buttons = new QDialogButtonBox(this);
    FOK = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

// Check boxes pass an empty label, so the box spans the whole row and shows its own text.
void TfrmExchangeOptions::AddRow(const QString& label, QWidget* field) {
    if (label.isEmpty())
        FForm->addRow(field);
    else
        FForm->addRow(label, field);
    // Each new field is placed just before OK, so Tab goes through the fields in the order they
    // were added, then OK, then Cancel.
    setTabOrder(field, FOK);
    setTabOrder(FOK, FCancel);
    // The window would give the keys to its default button on opening.
    if (field->isEnabled() && focusWidget() == nullptr)
        field->setFocus();
}

void TfrmExchangeOptions::AddText(const char* name, const QString& label, const QString& value) {
    auto* edit = new QLineEdit(value, this);
    edit->setObjectName(QLatin1StringView(name));
    AddRow(label, edit);
}

void TfrmExchangeOptions::AddCheck(const char* name, const QString& label, bool checked,
                                   bool enabled) {
    auto* box = new QCheckBox(label, this);
    box->setObjectName(QLatin1StringView(name));
    box->setChecked(checked);
    box->setEnabled(enabled);
    AddRow(QString(), box);
}

void TfrmExchangeOptions::AddNumber(const char* name, const QString& label, int minimum,
                                    int maximum, int value) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QLatin1StringView(name));
    // The range is set before the value, so a starting value outside it is clamped into the range.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    AddRow(label, spin);
}

// Returns an empty string when no line edit has that name, for example a check box's name.
QString TfrmExchangeOptions::Text(const char* name) const {
    const auto* edit = findChild<QLineEdit*>(QLatin1StringView(name));
    return edit ? edit->text() : QString();
}

bool TfrmExchangeOptions::IsChecked(const char* name) const {
    const auto* box = findChild<QCheckBox*>(QLatin1StringView(name));
    return box && box->isChecked();
}

int TfrmExchangeOptions::Number(const char* name) const {
    const auto* spin = findChild<QSpinBox*>(QLatin1StringView(name));
    return spin ? spin->value() : 0;
}
