#include "main/URescanWindows.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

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
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// What a scan reads of a channel's place: frequency, polarisation and symbol rate, or the
// address of a stream.
QString TuningText(const TChannel& c) {
    if (c.Tuner() == ttIPTV)
        return c.IPText() + QLatin1Char(':') + QString::number(c.IPPort());
    static const char polarisation[] = {'H', 'V', 'L', 'R'};
    const TTuner& t = c.Rec.TunerData;
    QString text = QString::number(t.Frequency);
    if (c.Tuner() == ttSatellite && t.Polarity < sizeof polarisation)
        text += QLatin1Char(' ') + QLatin1Char(polarisation[t.Polarity]);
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
    lbReferences->setCurrentRow(0);
    label->setBuddy(lbReferences);

    auto* buttons = new QDialogButtonBox(this);
    btnCompare = buttons->addButton(tr("C&ompare"), QDialogButtonBox::AcceptRole);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    btnCompare->setDefault(true);
    btnOtherFile = buttons->addButton(tr("Other &File..."), QDialogButtonBox::ActionRole);
    btnOtherFile->setObjectName(QStringLiteral("btnOtherFile"));
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lbReferences);
    layout->addWidget(buttons);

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
        const TChannelGroup& group = comparison.ReferenceGroups()[size_t(g)];
        const TChannel& c = *group.Main;
        auto* item = new QTreeWidgetItem({c.Name(), c.Root(), c.Category(), TuningText(c),
                                          QString::number(group.Tracks.size())});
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
    connect(tvMissing, &QTreeWidget::itemChanged, this, &TfrmAddMissing::UpdateButtons);
    UpdateButtons();
}

void TfrmAddMissing::UpdateButtons() {
    btnOK->setEnabled(!Chosen().empty());
}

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
    for (int key = 0; key < SortKeyCount; ++key)
        cbKey->addItem(SortKeyName(TSortKey(key)), key);
    label->setBuddy(cbKey);
    rbAscending = new QRadioButton(tr("&Ascending"), this);
    rbAscending->setObjectName(QStringLiteral("rbAscending"));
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
