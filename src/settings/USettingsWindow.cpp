/*
 * Builds the Settings dialog, fills it from the shared record and copies the values back only on
 * OK. The constructor builds the controls and layouts and wires the buttons. It then calls
 * FormShow to load the values, and only after that connects the change signals to ControlChanged,
 * so loading alone never enables OK. Cancel and Esc reject without touching the record. Help and
 * F1 emit HelpRequested with the settings page instead of opening help themselves. The dialog
 * neither saves the file nor switches the language in force.
 */
#include "settings/USettingsWindow.h"

#include "settings/ULanguage.h"
#include "settings/USettings.h"
#include "settings/USettingsHelpPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

TfrmSettings::TfrmSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tr("Settings"));
    // Modal to its own window only: a help page opened from here is a window of its own and
    // must stay usable beside it.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // This removes the title bar's help button; help goes through the Help button and F1 instead.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* grpNotifications = new QGroupBox(tr("Notifications"), this);
    grpNotifications->setObjectName(QStringLiteral("grpNotifications"));
    // The ampersand marks the Alt mnemonic letter.
    chbDoInfoFileSaved = new QCheckBox(tr("When &File is Saved"), grpNotifications);
    chbDoInfoFileSaved->setObjectName(QStringLiteral("chbDoInfoFileSaved"));
    (new QVBoxLayout(grpNotifications))->addWidget(chbDoInfoFileSaved);

    auto* grpConfirmations = new QGroupBox(tr("Confirmations"), this);
    grpConfirmations->setObjectName(QStringLiteral("grpConfirmations"));
    chbConfirmDeleteChecked = new QCheckBox(tr("&Deleting Checked channels"), grpConfirmations);
    chbConfirmDeleteChecked->setObjectName(QStringLiteral("chbConfirmDeleteChecked"));
    (new QVBoxLayout(grpConfirmations))->addWidget(chbConfirmDeleteChecked);

    auto* switches = new QHBoxLayout;
    switches->addWidget(grpNotifications);
    switches->addWidget(grpConfirmations);

    edtChannelSeparator = new QLineEdit(this);
    edtChannelSeparator->setObjectName(QStringLiteral("edtChannelSeparator"));
    edtRootSeparator = new QLineEdit(this);
    edtRootSeparator->setObjectName(QStringLiteral("edtRootSeparator"));
    auto* lblChannelSeparator = new QLabel(tr("Channel name-&Root separator:"), this);
    lblChannelSeparator->setObjectName(QStringLiteral("lblChannelSeparator"));
    // A label cannot take focus, so its mnemonic moves the focus to the buddy edit.
    lblChannelSeparator->setBuddy(edtChannelSeparator);
    auto* lblRootSeparator = new QLabel(tr("Ca&tegory-Root separator:"), this);
    lblRootSeparator->setObjectName(QStringLiteral("lblRootSeparator"));
    lblRootSeparator->setBuddy(edtRootSeparator);
    auto* separators = new QFormLayout;
    separators->addRow(lblChannelSeparator, edtChannelSeparator);
    separators->addRow(lblRootSeparator, edtRootSeparator);

    chbFreeDragAndDropAllowed = new QCheckBox(tr("&Free Drag and Drop of channels Allowed"), this);
    chbFreeDragAndDropAllowed->setObjectName(QStringLiteral("chbFreeDragAndDropAllowed"));

    // Each language by its own name, so that a user who cannot read the texts in force still
    // finds theirs.
    cbLanguage = new QComboBox(this);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    // The item data is the code stored in Settings().Language. Automatic carries an empty string,
    // which matches an empty Language.
    cbLanguage->addItem(tr("Automatic"), QString());
    cbLanguage->addItem(QStringLiteral("English"), QString::fromLatin1(LanguageEnglish));
    cbLanguage->addItem(QStringLiteral("Deutsch"), QString::fromLatin1(LanguageGerman));
    auto* lblLanguage = new QLabel(tr("&Language:"), this);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    lblLanguage->setBuddy(cbLanguage);
    lblLanguageNote = new QLabel(tr("A change of language takes effect at the next start."), this);
    lblLanguageNote->setObjectName(QStringLiteral("lblLanguageNote"));
    lblLanguageNote->setWordWrap(true);
    auto* language = new QHBoxLayout;
    language->addWidget(lblLanguage);
    // Stretch factor 1 gives the combo box the row's spare width.
    language->addWidget(cbLanguage, 1);

    auto* buttons = new QDialogButtonBox(this);
    // AcceptRole makes the box emit accepted, which is wired to btnOKClick rather than straight to
    // accept(), so the values are stored before the dialog closes.
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // HelpRole emits helpRequested without closing the dialog.
    btnHelp = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(switches);
    layout->addLayout(separators);
    layout->addWidget(chbFreeDragAndDropAllowed);
    layout->addLayout(language);
    layout->addWidget(lblLanguageNote);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // F1 reaches the dialog whichever control has the focus; Esc is QDialog's own Cancel.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The shortcut fires while the focus is anywhere in this dialog or its children.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, &TfrmSettings::btnHelpClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSettings::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &TfrmSettings::btnHelpClick);

    // This must come before the change connections below, because setChecked and setText emit
    // toggled and textChanged; wired earlier, they would enable OK at once.
    FormShow();

    for (QCheckBox* box : {chbDoInfoFileSaved, chbConfirmDeleteChecked, chbFreeDragAndDropAllowed})
        connect(box, &QCheckBox::toggled, this, &TfrmSettings::ControlChanged);
    for (QLineEdit* edit : {edtChannelSeparator, edtRootSeparator})
        connect(edit, &QLineEdit::textChanged, this, &TfrmSettings::ControlChanged);
    connect(cbLanguage, &QComboBox::currentIndexChanged, this, &TfrmSettings::ControlChanged);
}

// Copies the record into the controls and disables OK. Its only caller is the constructor.
void TfrmSettings::FormShow() {
    const TSettings& s = Settings();
    chbDoInfoFileSaved->setChecked(s.DoInfoFileSaved);
    chbConfirmDeleteChecked->setChecked(s.ConfirmDeleteChecked);
    edtChannelSeparator->setText(s.ChannelSeparator);
    edtRootSeparator->setText(s.RootSeparator);
    chbFreeDragAndDropAllowed->setChecked(s.FreeDragAndDropAllowed);
    // A value this version does not know shows as Automatic, which is what it means.
    cbLanguage->setCurrentIndex(std::max(0, cbLanguage->findData(s.Language)));
    // OK starts disabled, so exec() can return Accepted only after some control has changed.
    btnOK->setEnabled(false);
}

// OK is never disabled again: changing a value and then changing it back still leaves OK enabled.
void TfrmSettings::ControlChanged() {
    btnOK->setEnabled(true);
}

// All six values are written, changed or not. The separators are stored exactly as typed, blanks
// included, and nothing reaches the file from here.
void TfrmSettings::btnOKClick() {
    TSettings& s = Settings();
    s.DoInfoFileSaved = chbDoInfoFileSaved->isChecked();
    s.ConfirmDeleteChecked = chbConfirmDeleteChecked->isChecked();
    s.ChannelSeparator = edtChannelSeparator->text();
    s.RootSeparator = edtRootSeparator->text();
    s.FreeDragAndDropAllowed = chbFreeDragAndDropAllowed->isChecked();
    // This is the item's data, not its text, so Automatic stores an empty string.
    s.Language = cbLanguage->currentData().toString();
    accept();
}

// The Help button and F1 both arrive here; the receiver chooses how to show HelpPageSettings.
void TfrmSettings::btnHelpClick() {
    Q_EMIT HelpRequested(HelpPageSettings);
}
