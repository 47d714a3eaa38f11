/*
 * Holds the dialogs that the rescan and list commands open: choosing a backup to compare with,
 * which comparison marks to tick, which missing channels to add back, the key for sorting checked
 * channels, a find-and-replace over names with a live preview, and which duplicate to keep. Each
 * constructor builds its widgets and connections, and the caller reads the result through getters
 * after the dialog closes. PlainDialog and OkCancel give every dialog the same frame and buttons.
 * TReplacePreviewModel holds the preview that TfrmReplaceNames recomputes on each input change.
 */
#include "main/URescanWindows.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"

#include "document/UChannelTreeModel.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Returns the button box and hands back the OK button through the reference, so the caller can
// enable or disable it later. OK is made the default button, so Enter accepts.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& okCaption, const QString& cancelCaption,
                           QPushButton*& ok) {
    auto* buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton(okCaption, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(cancelCaption, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void PlainDialog(QDialog* dialog, const char* name, const QString& title) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    // Removes the context help button from the title bar.
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// What a scan reads of a channel's place: frequency, polarisation and symbol rate, or the
// address of a stream.
QString TuningText(const TChannel& c) {
    // Stream channels show their address text, a colon and the port, and skip the tuner data
    // entirely.
    if (c.Tuner() == ttIPTV)
        return c.IPText() + QLatin1Char(':') + QString::number(c.IPPort());
    static const char polarisation[] = {'H', 'V', 'L', 'R'};
    const TTuner& t = c.Rec.TunerData;
    QString text = QString::number(t.Frequency);
    // A letter is added only for satellite channels whose polarity is below 4, the size of the
    // table; any other value leaves it out. For example, frequency 11493, polarity 1 and symbol
    // rate 22000 give "11493 V 22000".
    if (c.Tuner() == ttSatellite && t.Polarity < sizeof polarisation)
        text += QLatin1Char(' ') + QLatin1Char(polarisation[t.Polarity]);
    // A symbol rate of 0 is left out of the text.
    if (t.Symbolrate != 0)
        text += QLatin1Char(' ') + QString::number(t.Symbolrate);
    return text;
}

} // namespace

// --- Compare With ----------------------------------------------------------------------------

TfrmCompareWith::TfrmCompareWith(const std::vector<TReferenceOffer>& offers, QWidget* parent)
    : QDialog(parent) {
    PlainDialog(this, "frmCompareWith", tr("Compare With"));
    auto* label = new QLabel(tr("Compare the list with its backup from:"), this);
    lbReferences = new QListWidget(this);
    lbReferences->setObjectName(QStringLiteral("lbReferences"));
    for (const TReferenceOffer& offer : offers)
        lbReferences->addItem(offer.Label);
    // Selects the first offer. With no offers no row becomes current, so Compare then also yields
    // -1.
    lbReferences->setCurrentRow(0);
    label->setBuddy(lbReferences);

    auto* buttons = new QDialogButtonBox(this);
    btnCompare = buttons->addButton(tr("C&ompare"), QDialogButtonBox::AcceptRole);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    btnCompare->setDefault(true);
    // Other File has ActionRole, so it does not raise accepted or rejected; its own clicked
    // handler below sets the result.
    btnOtherFile = buttons->addButton(tr("Other &File..."), QDialogButtonBox::ActionRole);
    btnOtherFile->setObjectName(QStringLiteral("btnOtherFile"));
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lbReferences);
    layout->addWidget(buttons);

    // Every accepting path sets FChosen before accept(), so Chosen() is valid once exec returns.
    // Compare and activating a row give the current row. Other File gives -1. Cancel leaves
    // FChosen at its initial -1.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        FChosen = lbReferences->currentRow();
        accept();
    });
    connect(btnOtherFile, &QPushButton::clicked, this, [this] {
        FChosen = -1;
        accept();
    });
    connect(lbReferences, &QListWidget::itemActivated, this, [this] {
        FChosen = lbReferences->currentRow();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// --- By Comparison ---------------------------------------------------------------------------

TfrmCheckByComparison::TfrmCheckByComparison(const TComparisonCounts& counts, QWidget* parent)
    : QDialog(parent) {
    PlainDialog(this, "frmCheckByComparison", tr("Check by Comparison"));
    auto* label = new QLabel(tr("Check the channels that are:"), this);
    // Each caption shows its count, and all three boxes start checked.
    chbNew = new QCheckBox(tr("&New (%1)").arg(counts.New), this);
    chbNew->setObjectName(QStringLiteral("chbNew"));
    chbNew->setChecked(true);
    chbChanged = new QCheckBox(tr("C&hanged: other tuning (%1)").arg(counts.Changed), this);
    chbChanged->setObjectName(QStringLiteral("chbChanged"));
    chbChanged->setChecked(true);
    chbRenamed = new QCheckBox(tr("&Renamed (%1)").arg(counts.Renamed), this);
    chbRenamed->setObjectName(QStringLiteral("chbRenamed"));
    chbRenamed->setChecked(true);
    auto* note = new QLabel(tr("Every other channel is unchecked."), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(chbNew);
    layout->addWidget(chbChanged);
    layout->addWidget(chbRenamed);
    layout->addWidget(note);
    layout->addWidget(OkCancel(this, tr("&OK"), tr("&Cancel"), btnOK));
}

// ORs together the bit of each checked box. For example, New and Renamed checked give mkNew |
// mkRenamed; no box checked gives 0.
unsigned TfrmCheckByComparison::Marks() const {
    return (chbNew->isChecked() ? unsigned(mkNew) : 0u) |
           (chbChanged->isChecked() ? unsigned(mkChanged) : 0u) |
           (chbRenamed->isChecked() ? unsigned(mkRenamed) : 0u);
}

// --- Add Missing -----------------------------------------------------------------------------

TfrmAddMissing::TfrmAddMissing(const TComparison& comparison, const std::vector<int>& groups,
                               QWidget* parent)
    : QDialog(parent), FGroups(groups) {
    PlainDialog(this, "frmAddMissing", tr("Add Missing Channels"));
    resize(640, 420);
    auto* label = new QLabel(tr("Channels of %1 that the list lacks. The checked ones are added, "
                                "checked, after the channel they followed there:")
                                 .arg(comparison.Label()),
                             this);
    label->setWordWrap(true);
    tvMissing = new QTreeWidget(this);
    tvMissing->setObjectName(QStringLiteral("tvMissing"));
    tvMissing->setRootIsDecorated(false);
    tvMissing->setUniformRowHeights(true);
    tvMissing->setHeaderLabels(
        {tr("Name"), tr("Root"), tr("Category"), tr("Tuning"), tr("Audio tracks")});
    QList<QTreeWidgetItem*> items;
    for (int g : groups) {
        // g indexes the comparison's reference groups. The group's Main channel fills the row, and
        // its Tracks count fills the last column.
        const TChannelGroup& group = comparison.ReferenceGroups()[size_t(g)];
        const TChannel& c = *group.Main;
        auto* item = new QTreeWidgetItem({c.Name(), c.Root(), c.Category(), TuningText(c),
                                          QString::number(group.Tracks.size())});
        // Rows start unchecked, so Add starts disabled. Sorting is never switched on, so row i
        // stays FGroups[i], which Chosen() depends on.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    tvMissing->addTopLevelItems(items);
    tvMissing->header()->resizeSections(QHeaderView::ResizeToContents);
    label->setBuddy(tvMissing);

    btnCheckAll = new QPushButton(tr("Check &All"), this);
    btnCheckAll->setObjectName(QStringLiteral("btnCheckAll"));
    btnUncheckAll = new QPushButton(tr("&Uncheck All"), this);
    btnUncheckAll->setObjectName(QStringLiteral("btnUncheckAll"));
    auto* row = new QHBoxLayout;
    row->addWidget(btnCheckAll);
    row->addWidget(btnUncheckAll);
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(tvMissing, 1);
    layout->addLayout(row);
    layout->addWidget(OkCancel(this, tr("A&dd"), tr("&Cancel"), btnOK));

    // Blocking signals stops itemChanged from firing for every row, and each firing would rescan
    // all rows in Chosen(). The earlier block state is restored, and the buttons are updated once
    // at the end.
    const auto setAll = [this](Qt::CheckState state) {
        // One look at the result, not one per item.
        const bool blocked = tvMissing->blockSignals(true);
        for (int i = 0; i < tvMissing->topLevelItemCount(); ++i)
            tvMissing->topLevelItem(i)->setCheckState(0, state);
        tvMissing->blockSignals(blocked);
        UpdateButtons();
    };
    connect(btnCheckAll, &QPushButton::clicked, this, [setAll] { setAll(Qt::Checked); });
    connect(btnUncheckAll, &QPushButton::clicked, this, [setAll] { setAll(Qt::Unchecked); });
    // itemChanged also fires when a user toggles a box, so Add follows every change.
    connect(tvMissing, &QTreeWidget::itemChanged, this, &TfrmAddMissing::UpdateButtons);
    // Disables Add at the start, because nothing is checked yet.
    UpdateButtons();
}

void TfrmAddMissing::UpdateButtons() {
    btnOK->setEnabled(!Chosen().empty());
}

// Maps checked rows back to group indexes and keeps reference order. For example, groups {4, 9,
// 12} with rows 0 and 2 checked give {4, 12}.
std::vector<int> TfrmAddMissing::Chosen() const {
    std::vector<int> chosen;
    for (int i = 0; i < tvMissing->topLevelItemCount(); ++i)
        if (tvMissing->topLevelItem(i)->checkState(0) == Qt::Checked)
            chosen.push_back(FGroups[size_t(i)]);
    return chosen;
}

// --- Sort Checked By -------------------------------------------------------------------------

TfrmSortChecked::TfrmSortChecked(int checkedCount, QWidget* parent) : QDialog(parent) {
    PlainDialog(this, "frmSortChecked", tr("Sort Checked By"));
    auto* label = new QLabel(
        tr("Sort the %1 checked channels among the places they hold by:").arg(checkedCount), this);
    cbKey = new QComboBox(this);
    cbKey->setObjectName(QStringLiteral("cbKey"));
    // Each item carries its key as data, and Key() reads that data back rather than the row text.
    for (int key = 0; key < SortKeyCount; ++key)
        cbKey->addItem(SortKeyName(TSortKey(key)), key);
    label->setBuddy(cbKey);
    rbAscending = new QRadioButton(tr("&Ascending"), this);
    rbAscending->setObjectName(QStringLiteral("rbAscending"));
    // Ascending is the default; Descending() is true only when its own radio is checked.
    rbAscending->setChecked(true);
    rbDescending = new QRadioButton(tr("&Descending"), this);
    rbDescending->setObjectName(QStringLiteral("rbDescending"));
    auto* directions = new QHBoxLayout;
    directions->addWidget(rbAscending);
    directions->addWidget(rbDescending);
    directions->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cbKey);
    layout->addLayout(directions);
    layout->addWidget(OkCancel(this, tr("&OK"), tr("&Cancel"), btnOK));
}

TSortKey TfrmSortChecked::Key() const {
    return TSortKey(cbKey->currentData().toInt());
}

bool TfrmSortChecked::Descending() const {
    return rbDescending->isChecked();
}

// --- Replace in Names ------------------------------------------------------------------------

// The preview as a table: one row per change, without a widget per cell, so that tens of
// thousands of changes show at once.
class TReplacePreviewModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Swaps in the whole preview inside a reset, so attached views ask for the row count again.
    void SetPreview(TReplacePreview preview) {
        beginResetModel();
        FPreview = std::move(preview);
        endResetModel();
    }
    const TReplacePreview& Preview() const { return FPreview; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : int(FPreview.Changes.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Guards against rows outside the current preview.
        if (!index.isValid() || size_t(index.row()) >= FPreview.Changes.size())
            return QVariant();
        const TReplaceChange& change = FPreview.Changes[size_t(index.row())];
        // Rows with a problem are shown red in every column; roles other than foreground and
        // display get nothing.
        if (role == Qt::ForegroundRole && change.Problem != rpNone)
            return QColor(Qt::red);
        if (role != Qt::DisplayRole)
            return QVariant();
        switch (index.column()) {
        case 0:
            return change.Old;
        case 1:
            return change.New;
        case 2:
            return change.BytesLeft;
        default:
            // The note column stays empty for a change that is applied. The text is translated in
            // the context of TfrmReplaceNames, together with the dialog's own strings.
            return change.Problem == rpNone ? QString()
                                            : TfrmReplaceNames::tr("Left out: %1")
                                                  .arg(ReplaceProblemText(change.Problem));
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Vertical headers and other roles fall back to the base class.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case 0:
            return TfrmReplaceNames::tr("Old");
        case 1:
            return TfrmReplaceNames::tr("New");
        case 2:
            return TfrmReplaceNames::tr("Bytes left");
        default:
            return TfrmReplaceNames::tr("Note");
        }
    }

private:
    TReplacePreview FPreview;
};

// The tree is kept by reference and must outlive the dialog, because every input change recomputes
// the preview from it.
TfrmReplaceNames::TfrmReplaceNames(const TChannelTreeModel& tree, QWidget* parent)
    : QDialog(parent), FTree(tree) {
    PlainDialog(this, "frmReplaceNames", tr("Replace in Names"));
    resize(640, 480);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtReplace = new QLineEdit(this);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    chbRegExp =
        new QCheckBox(tr("Regular e&xpression (\\1 in the replacement: the first group)"), this);
    chbRegExp->setObjectName(QStringLiteral("chbRegExp"));
    chbCaseSensitive = new QCheckBox(tr("Match c&ase"), this);
    chbCaseSensitive->setObjectName(QStringLiteral("chbCaseSensitive"));
    cbField = new QComboBox(this);
    cbField->setObjectName(QStringLiteral("cbField"));
    cbField->addItem(tr("Channel names"), int(nfName));
    cbField->addItem(tr("Categories"), int(nfCategory));
    cbField->addItem(tr("Roots"), int(nfRoot));
    rbChecked = new QRadioButton(tr("C&hecked channels (%1)").arg(tree.CheckedCount()), this);
    rbChecked->setObjectName(QStringLiteral("rbChecked"));
    rbAll = new QRadioButton(tr("A&ll channels (%1)").arg(tree.TopCount()), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    // With nothing checked, the Checked choice is disabled and All is selected instead.
    rbChecked->setEnabled(tree.CheckedCount() > 0);
    (tree.CheckedCount() > 0 ? rbChecked : rbAll)->setChecked(true);
    auto* scope = new QHBoxLayout;
    scope->addWidget(rbChecked);
    scope->addWidget(rbAll);
    scope->addStretch();

    auto* form = new QFormLayout;
    form->addRow(tr("&Find:"), edtFind);
    form->addRow(tr("Replace &with:"), edtReplace);
    form->addRow(QString(), chbRegExp);
    form->addRow(QString(), chbCaseSensitive);
    form->addRow(tr("&In:"), cbField);
    form->addRow(tr("Of:"), scope);

    FModel = new TReplacePreviewModel(this);
    tblPreview = new QTableView(this);
    tblPreview->setObjectName(QStringLiteral("tblPreview"));
    tblPreview->setModel(FModel);
    tblPreview->verticalHeader()->hide();
    tblPreview->horizontalHeader()->setStretchLastSection(true);
    tblPreview->setSelectionMode(QAbstractItemView::NoSelection);
    tblPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPreview->setWordWrap(false);
    // Word wrap is off and the row height is fixed from the font, so every row stays one line
    // high.
    tblPreview->verticalHeader()->setDefaultSectionSize(tblPreview->fontMetrics().height() + 6);
    tblPreview->setColumnWidth(0, 180);
    tblPreview->setColumnWidth(1, 180);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(tblPreview, 1);
    layout->addWidget(lblSummary);
    layout->addWidget(OkCancel(this, tr("&Replace"), tr("&Cancel"), btnOK));
    // OkCancel made Replace the default button; this takes that back, so Enter in the fields does
    // not apply the replacement by default.
    btnOK->setDefault(false);

    // Every input that feeds Rule() triggers UpdatePreview, so the preview always matches the
    // current rule.
    for (QLineEdit* edit : {edtFind, edtReplace})
        connect(edit, &QLineEdit::textChanged, this, &TfrmReplaceNames::UpdatePreview);
    for (QAbstractButton* box :
         std::initializer_list<QAbstractButton*>{chbRegExp, chbCaseSensitive, rbChecked, rbAll})
        connect(box, &QAbstractButton::toggled, this, &TfrmReplaceNames::UpdatePreview);
    connect(cbField, &QComboBox::currentIndexChanged, this, &TfrmReplaceNames::UpdatePreview);
    // Builds the first preview before the dialog is shown.
    UpdatePreview();
}

TfrmReplaceNames::~TfrmReplaceNames() = default;

TReplaceRule TfrmReplaceNames::Rule() const {
    TReplaceRule rule;
    rule.Find = edtFind->text();
    rule.Replace = edtReplace->text();
    rule.RegExp = chbRegExp->isChecked();
    rule.CaseSensitive = chbCaseSensitive->isChecked();
    // The field comes from the combo item's data, not from its position.
    rule.Field = TNameField(cbField->currentData().toInt());
    rule.CheckedOnly = rbChecked->isChecked();
    return rule;
}

const TReplacePreview& TfrmReplaceNames::Preview() const {
    return FModel->Preview();
}

void TfrmReplaceNames::UpdatePreview() {
    // Recomputes from the tree and the current rule. An expression error replaces the counts in
    // the summary. Otherwise the left-out number is the changes minus the applicable ones: for
    // example, 120 changes with 115 applicable show "to change: 115; left out: 5".
    FModel->SetPreview(PreviewReplace(FTree, Rule()));
    const TReplacePreview& preview = FModel->Preview();
    if (!preview.Error.isEmpty())
        lblSummary->setText(tr("The expression does not read: %1").arg(preview.Error));
    else
        lblSummary->setText(tr("Channels to change: %1; left out: %2")
                                .arg(preview.Applicable)
                                .arg(int(preview.Changes.size()) - preview.Applicable));
    // Replace is enabled only when at least one change can be applied.
    btnOK->setEnabled(preview.Applicable > 0);
}

// --- By Duplicates ---------------------------------------------------------------------------

TfrmCheckDuplicates::TfrmCheckDuplicates(const TDuplicateSets& sets, QWidget* parent)
    : QDialog(parent) {
    PlainDialog(this, "frmCheckDuplicates", tr("Check Duplicates"));
    // Shows the number of sets and how many channels would be ticked.
    lblCounts = new QLabel(tr("Sets of duplicates: %1\nChannels to check: %2")
                               .arg(int(sets.Sets.size()))
                               .arg(sets.ToTick()),
                           this);
    lblCounts->setObjectName(QStringLiteral("lblCounts"));
    auto* label = new QLabel(tr("Of each set keep unchecked:"), this);
    rbKeepFirst = new QRadioButton(tr("The &first in the list"), this);
    rbKeepFirst->setObjectName(QStringLiteral("rbKeepFirst"));
    // Keeping the first channel is the preselected choice.
    rbKeepFirst->setChecked(true);
    rbKeepHD = new QRadioButton(tr("The &HD one (HD in the name, or H.264/H.265 video)"), this);
    rbKeepHD->setObjectName(QStringLiteral("rbKeepHD"));
    rbKeepFreeToAir = new QRadioButton(tr("The f&ree-to-air one"), this);
    rbKeepFreeToAir->setObjectName(QStringLiteral("rbKeepFreeToAir"));
    rbKeepMoreTracks = new QRadioButton(tr("The one with &more audio tracks"), this);
    rbKeepMoreTracks->setObjectName(QStringLiteral("rbKeepMoreTracks"));
    auto* note = new QLabel(tr("Where no channel of a set is such a one, the first is kept. "
                               "Every other channel is unchecked."),
                            this);
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCounts);
    layout->addWidget(label);
    for (QWidget* w : std::initializer_list<QWidget*>{rbKeepFirst, rbKeepHD, rbKeepFreeToAir,
                                                      rbKeepMoreTracks, note})
        layout->addWidget(w);
    layout->addWidget(OkCancel(this, tr("&OK"), tr("&Cancel"), btnOK));
}

// Maps the checked radio to its rule; when none of the other three is checked, the result is
// krFirst.
TKeepRule TfrmCheckDuplicates::Rule() const {
    if (rbKeepHD->isChecked())
        return krHD;
    if (rbKeepFreeToAir->isChecked())
        return krFreeToAir;
    if (rbKeepMoreTracks->isChecked())
        return krMoreTracks;
    return krFirst;
}
