/*
 * Lets the user keep the system's ANSI code page or force a numbered one, and stores that choice
 * in the settings when OK is pressed. The constructor builds the controls and loads the stored
 * choice through FormShow before it connects any change handler, so loading neither enables OK nor
 * triggers a preview. The number box and the name list mirror each other: NameChosen writes the
 * number, and NumberTyped selects the matching name. Every control change re-decodes the preview
 * names in the page that ChosenCodePage returns. btnOKClick checks the forced number and only then
 * writes CodepageIndex and ForcedCodePage.
 */
#include "settings/UCodePage.h"

#include "platform/UCodePages.h"
#include "settings/UCodePageNames.h"
#include "settings/USettings.h"
#include "settings/USettingsHelpPages.h"
#include "ui/UMessages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

TfrmCodePage::TfrmCodePage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCodePage"));
    setWindowTitle(tr("Force CodePage"));
    // Modal to its own window only: a help page opened from here is a window of its own and
    // must stay usable beside it.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The height is raised later by SetPreviewNames, the first time it receives names.
    setFixedSize(440, 204);

    rgCodePage = new QGroupBox(tr("&Select Codepage"), this);
    rgCodePage->setObjectName(QStringLiteral("rgCodePage"));
    rbSystemCodePage = new QRadioButton(tr("Default system CodePage:"), rgCodePage);
    rbSystemCodePage->setObjectName(QStringLiteral("rbSystemCodePage"));
    rbForcedCodePage = new QRadioButton(tr("Force another Codepage:"), rgCodePage);
    rbForcedCodePage->setObjectName(QStringLiteral("rbForcedCodePage"));
    FItems = new QButtonGroup(this);
    // Ids 0 and 1 are what ChosenCodePage and btnOKClick read through checkedId, and what
    // btnOKClick stores as CodepageIndex.
    FItems->addButton(rbSystemCodePage, 0);
    FItems->addButton(rbForcedCodePage, 1);

    edtCodePage = new QLineEdit(rgCodePage);
    edtCodePage->setObjectName(QStringLiteral("edtCodePage"));
    edtCodePage->setAccessibleName(tr("Force another Codepage:"));
    // Only digits pass, with no sign, so toInt on this text can fail only when the number is too
    // large or the box is empty.
    edtCodePage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodePage));
    edtCodePage->setMaximumWidth(70);

    cbCodePageName = new QComboBox(rgCodePage);
    cbCodePageName->setObjectName(QStringLiteral("cbCodePageName"));
    cbCodePageName->setAccessibleName(tr("Code page by name"));
    // NamedCodePages lists only pages this system can convert; each item's data is the number that
    // NameChosen reads back and that NumberTyped looks up with findData.
    for (const TNamedCodePage& page : NamedCodePages())
        cbCodePageName->addItem(page.Name, page.CodePage);
    cbCodePageName->setCurrentIndex(-1);
    cbCodePageName->setMinimumContentsLength(14);
    cbCodePageName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    // The two items share the height of the box, each on its own line.
    auto* items = new QGridLayout(rgCodePage);
    items->setColumnStretch(2, 1);
    items->setRowStretch(0, 1);
    items->setRowStretch(1, 1);
    items->addWidget(rbSystemCodePage, 0, 0, 1, 3);
    items->addWidget(rbForcedCodePage, 1, 0);
    items->addWidget(edtCodePage, 1, 1);
    items->addWidget(cbCodePageName, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgCodePage, 1);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    // F1 reaches the dialog whichever control has the focus; Esc is QDialog's own Cancel.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, &TfrmCodePage::btnHelpClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmCodePage::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &TfrmCodePage::btnHelpClick);

    // Runs before the connections below, so the setText inside it fires no handler.
    FormShow();

    connect(FItems, &QButtonGroup::idClicked, this, &TfrmCodePage::ControlChanged);
    connect(edtCodePage, &QLineEdit::textChanged, this, &TfrmCodePage::ControlChanged);
    connect(edtCodePage, &QLineEdit::textChanged, this, &TfrmCodePage::NumberTyped);
    connect(cbCodePageName, &QComboBox::activated, this, &TfrmCodePage::NameChosen);
    // Selects the name that matches the stored number, for example "Greek (1253)" when 1253 is
    // stored.
    NumberTyped();
}

void TfrmCodePage::SetPreviewNames(const QList<QByteArray>& names) {
    // At most five names are kept; with none, no preview label is created.
    FPreviewNames = names.mid(0, 5);
    if (FPreviewNames.isEmpty())
        return;
    // The label is created, and the window grown, only on the first call that has names; later
    // calls only replace the names and the text.
    if (!lblPreview) {
        lblPreview = new QLabel(this);
        lblPreview->setObjectName(QStringLiteral("lblPreview"));
        lblPreview->setTextFormat(Qt::PlainText);
        lblPreview->setFrameShape(QFrame::StyledPanel);
        lblPreview->setMargin(4);
        lblPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Index 1 puts the preview after the group box and before the spacing and buttons.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, lblPreview);
        // One heading line plus one per name; for example, five names at a line spacing of 16 add
        // 6 × 16 + 16 = 112 pixels.
        const int lines = int(FPreviewNames.size()) + 1;
        setFixedSize(width(), height() + lines * fontMetrics().lineSpacing() + 16);
    }
    UpdatePreview();
}

int TfrmCodePage::ChosenCodePage() const {
    if (FItems->checkedId() == 0)
        return SystemAnsiCodePage();
    bool isNumber = false;
    const int number = edtCodePage->text().toInt(&isNumber);
    // An empty box, an overflowing number or a page the system does not know all give 0.
    return isNumber && IsKnownCodePage(number) ? number : 0;
}

void TfrmCodePage::UpdatePreview() {
    if (!lblPreview)
        return;
    const int codePage = ChosenCodePage();
    if (codePage == 0) {
        lblPreview->setText(tr("Names in this code page: (no code page chosen)"));
        return;
    }
    QStringList lines{tr("Names in %1:").arg(CodePageDisplayName(codePage))};
    for (const QByteArray& name : FPreviewNames)
        lines.append(QStringLiteral("  ") + DecodeFromCodePage(name, codePage));
    lblPreview->setText(lines.join(QLatin1Char('\n')));
}

void TfrmCodePage::NameChosen(int index) {
    const int codePage = cbCodePageName->itemData(index).toInt();
    // An index with no data reads as 0 and is ignored.
    if (codePage <= 0)
        return;
    rbForcedCodePage->setChecked(true);
    // setChecked does not emit idClicked, and setText emits nothing when the text is unchanged, so
    // ControlChanged is called directly to enable OK in both cases.
    edtCodePage->setText(QString::number(codePage));
    ControlChanged();
}

void TfrmCodePage::NumberTyped() {
    bool isNumber = false;
    const int number = edtCodePage->text().toInt(&isNumber);
    // A number that is not listed, such as 437, gives -1 and clears the name list.
    cbCodePageName->setCurrentIndex(isNumber ? cbCodePageName->findData(number) : -1);
}

void TfrmCodePage::FormShow() {
    const TSettings& s = Settings();
    // Any index but 0 forces the code page, so any such value shows the second item.
    (s.CodepageIndex != 0 ? rbForcedCodePage : rbSystemCodePage)->setChecked(true);
    // -1 is stored when there is no number, and it shows as an empty box.
    edtCodePage->setText(s.ForcedCodePage == -1 ? QString() : QString::number(s.ForcedCodePage));
    rbSystemCodePage->setText(tr("Default system CodePage: ") +
                              QString::number(SystemAnsiCodePage()));
    // OK stays disabled until a control changes, so exec returns Accepted only after a change has
    // been stored.
    btnOK->setEnabled(false);
}

void TfrmCodePage::ControlChanged() {
    btnOK->setEnabled(true);
    UpdatePreview();
}

void TfrmCodePage::btnOKClick() {
    // A forced number that cannot be a code page would garble every name later, so it is
    // refused here and nothing changes until the user corrects it or cancels. With the
    // system's code page chosen the number is not used, and any number in the box will do.
    const bool forcedChosen = FItems->checkedId() == 1;
    const QString text = edtCodePage->text();
    // An empty box keeps isNumber true and forced at -1, so it passes both checks and stores -1.
    int forced = -1;
    bool isNumber = true;
    if (!text.isEmpty())
        forced = text.toInt(&isNumber);
    // The validator admits digits only, so the only way toInt can fail here is overflow, for
    // example 99999999999.
    if (forcedChosen && !isNumber) {
        ShowErrorMessage(tr("%1 is not a valid code page number: it is too large.").arg(text));
        return;
    }
    if (forcedChosen && !text.isEmpty() && !IsKnownCodePage(forced)) {
        ShowErrorMessage(tr("Code page %1 is not known on this system.").arg(forced));
        return;
    }
    TSettings& s = Settings();
    // Only 0 or 1 is ever written, whatever value was stored before.
    s.CodepageIndex = forcedChosen ? 1 : 0;
    // A number too large to keep leaves the stored one; it was not going to be used.
    if (isNumber)
        s.ForcedCodePage = forced;
    accept();
}

void TfrmCodePage::btnHelpClick() {
    // The dialog does not show help itself; whoever connects to this signal opens the page.
    Q_EMIT HelpRequested(HelpPageCodePage);
}
