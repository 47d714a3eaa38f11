#include "exchange/UExchangeOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmExchangeOptions::TfrmExchangeOptions(const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmExchangeOptions"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    FForm = new QFormLayout;
    layout->addLayout(FForm);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void TfrmExchangeOptions::AddText(const char* name, const QString& label, const QString& value) {
    auto* edit = new QLineEdit(value, this);
    edit->setObjectName(QLatin1StringView(name));
    FForm->addRow(label, edit);
}

void TfrmExchangeOptions::AddCheck(const char* name, const QString& label, bool checked,
                                   bool enabled) {
    auto* box = new QCheckBox(label, this);
    box->setObjectName(QLatin1StringView(name));
    box->setChecked(checked);
    box->setEnabled(enabled);
    FForm->addRow(box);
}

void TfrmExchangeOptions::AddNumber(const char* name, const QString& label, int minimum,
                                    int maximum, int value) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QLatin1StringView(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    FForm->addRow(label, spin);
}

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
