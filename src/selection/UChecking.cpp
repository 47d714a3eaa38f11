/*
 * A tool dialog shows the channel properties, grouped under headings, as tickable rows, plus a
 * language tick box with a code field; Check or Uncheck ticks or unticks the matching channels of
 * a tree. BuildTree fills the rows from ChannelPropertyCatalogue on the first show, and each row
 * stores its property number under PropertyRole. CheckedProperties turns the ticked rows and the
 * language box into a 64-bit mask for ApplyPropertyChecks, after which ResetChecks clears every
 * tick and the code. Settings().frmCheckingVisible tracks whether the window is shown, each change
 * is also signalled through VisibilityChanged, and ShowModal puts the setting back after a modal
 * run.
 */
#include "selection/UChecking.h"

#include "channels/UChannelInfo.h"
#include "document/UChannelTreeModel.h"
#include "help/UMyHelp.h"
#include "help/USizeGribPanel.h"
#include "selection/UPropertyChecks.h"
#include "selection/USelectionHost.h"
#include "settings/USettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The item data role that holds a row's property number; group rows do not set it.
constexpr int PropertyRole = Qt::UserRole + 1;

} // namespace

TfrmChecking::TfrmChecking(TSelectionHost& host, QWidget* parent) : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("frmChecking"));
    setWindowTitle(tr("Tick to Check/Uncheck  (Ctrl+P)"));
    // A tool window with only a title and a close button, without minimize or maximize buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    tvChecking = new QTreeWidget(this);
    tvChecking->setObjectName(QStringLiteral("tvChecking"));
    tvChecking->setAccessibleName(tr("Properties"));
    tvChecking->setHeaderHidden(true);
    tvChecking->setColumnCount(1);
    tvChecking->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvChecking->setSelectionMode(QAbstractItemView::SingleSelection);
    tvChecking->setContextMenuPolicy(Qt::CustomContextMenu);

    pmChecking = new QMenu(this);
    pmChecking->setObjectName(QStringLiteral("pmChecking"));
    QAction* expand = pmChecking->addAction(tr("Expand TreeView"));
    expand->setObjectName(QStringLiteral("actExpandChecking"));
    QAction* collapse = pmChecking->addAction(tr("Collapse TreeView"));
    collapse->setObjectName(QStringLiteral("actCollapseChecking"));
    connect(expand, &QAction::triggered, this, [this] {
        // Repainting is switched off while all rows are expanded or collapsed, so the tree
        // repaints once instead of once per row.
        tvChecking->setUpdatesEnabled(false);
        tvChecking->expandAll();
        tvChecking->setUpdatesEnabled(true);
    });
    connect(collapse, &QAction::triggered, this, [this] {
        tvChecking->setUpdatesEnabled(false);
        tvChecking->collapseAll();
        tvChecking->setUpdatesEnabled(true);
    });
    connect(tvChecking, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmChecking->popup(tvChecking->viewport()->mapToGlobal(pos));
    });

    auto* languageRow = new QWidget(this);
    languageRow->setObjectName(QStringLiteral("pnlLanguage"));
    // Language is ticked outside the tree: CheckedProperties adds PropertyBit(cpLanguage) when
    // this box is ticked, and the code comes from edtLanguage.
    chbLanguage = new QCheckBox(PropertyCaption(LanguagePropertyCaption), languageRow);
    chbLanguage->setObjectName(QStringLiteral("chbLanguage"));
    edtLanguage = new QLineEdit(languageRow);
    edtLanguage->setObjectName(QStringLiteral("edtLanguage"));
    edtLanguage->setAccessibleName(tr("Language code"));
    edtLanguage->setMaximumWidth(60);
    lblLanguage = new QLabel(tr("<-- ISO 639"), languageRow);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    auto* languageLayout = new QHBoxLayout(languageRow);
    languageLayout->setContentsMargins(4, 2, 4, 2);
    languageLayout->addWidget(chbLanguage);
    languageLayout->addWidget(edtLanguage);
    languageLayout->addWidget(lblLanguage);
    languageLayout->addStretch();

    pnlButtons = new TSizeGripPanel(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    const auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, pnlButtons);
        button->setObjectName(QLatin1String(name));
        // Enter in the language box must not press a button.
        button->setAutoDefault(false);
        // Narrower than the style's wish when the user makes the window small, but never
        // narrower than its caption (the German ones are longer).
        button->setMinimumWidth(qMax(60, button->fontMetrics().horizontalAdvance(text) + 16));
        return button;
    };
    btnCheck = makeButton("btnCheck", tr("Check"));
    btnUncheck = makeButton("btnUncheck", tr("Uncheck"));
    btnClose = makeButton("btnClose", tr("Close"));
    btnHelp = makeButton("btnHelp", tr("Help"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(6, 6, 20, 6);
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnUncheck);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tvChecking, 1);
    layout->addWidget(languageRow);
    layout->addWidget(pnlButtons);

    connect(tvChecking, &QTreeWidget::itemChanged, this, &TfrmChecking::UpdateButtons);
    connect(chbLanguage, &QCheckBox::clicked, this, &TfrmChecking::UpdateButtons);
    connect(edtLanguage, &QLineEdit::textChanged, this, &TfrmChecking::UpdateButtons);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmChecking::btnCheckClick);
    connect(btnUncheck, &QPushButton::clicked, this, &TfrmChecking::btnUncheckClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmChecking::FormClose);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpPage(hpCheckUncheck); });

    FKeyPreview = new TKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
    btnCheck->setEnabled(false);
    btnUncheck->setEnabled(false);
}

TfrmChecking::~TfrmChecking() = default;

void TfrmChecking::BuildTree() {
    // Runs once, from the first show. Signals are blocked so that setting the initial check states
    // does not run UpdateButtons; group rows are not checkable.
    tvChecking->setUpdatesEnabled(false);
    const QSignalBlocker blocker(tvChecking);
    for (const TChannelPropertyHeading& heading : ChannelPropertyCatalogue()) {
        auto* group =
            new QTreeWidgetItem(tvChecking, QStringList(PropertyCaption(heading.Caption)));
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        for (const TChannelPropertyItem& entry : heading.Items) {
            auto* item = new QTreeWidgetItem(group, QStringList(PropertyCaption(entry.Caption)));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                           Qt::ItemNeverHasChildren);
            item->setCheckState(0, Qt::Unchecked);
            // CheckedProperties shifts this number into the mask, so it must lie in 0 to 63.
            item->setData(0, PropertyRole, int(entry.Property));
        }
        group->setExpanded(heading.InitiallyExpanded);
    }
    tvChecking->setUpdatesEnabled(true);
}

// A linear search over the rows under each group; returns nullptr when no row carries that
// property.
QTreeWidgetItem* TfrmChecking::ItemOf(int property) const {
    for (int g = 0; g < tvChecking->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tvChecking->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->data(0, PropertyRole).toInt() == property)
                return group->child(i);
    }
    return nullptr;
}

// Rows with properties 3 and 5 ticked give (1<<3)|(1<<5) = 40; a ticked language box adds its own
// bit. Nothing ticked gives 0.
quint64 TfrmChecking::CheckedProperties() const {
    quint64 checks = 0;
    for (int g = 0; g < tvChecking->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = tvChecking->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* item = group->child(i);
            if (item->checkState(0) == Qt::Checked)
                checks |= quint64(1) << item->data(0, PropertyRole).toInt();
        }
    }
    if (chbLanguage->isChecked())
        checks |= PropertyBit(cpLanguage);
    return checks;
}

void TfrmChecking::UpdateButtons() {
    const bool any = CheckedProperties() != 0;
    btnCheck->setEnabled(any);
    btnUncheck->setEnabled(any);
}

void TfrmChecking::btnCheckClick() {
    CheckOrUncheck(true);
}

void TfrmChecking::btnUncheckClick() {
    CheckOrUncheck(false);
}

void TfrmChecking::CheckOrUncheck(bool check) {
    const quint64 checks = CheckedProperties();
    // With nothing ticked it returns without clearing the ticks or notifying the host.
    if (checks == 0)
        return;
    // A tree given to this window wins; otherwise the host's active tree at the moment of the
    // click is used.
    const TChannelTree tree = FTree.IsValid() ? FTree : FHost.ActiveTree();
    if (tree.IsValid())
        ApplyPropertyChecks(*tree.Model, checks, edtLanguage->text(), check);
    ResetChecks();
    FHost.UpdateGoToWindow();
}

// Clears everything without emitting the row and text signals: rows and text are changed with
// signals blocked, and setChecked does not emit clicked, so UpdateButtons does not run; the
// buttons are disabled directly instead.
void TfrmChecking::ResetChecks() {
    {
        const QSignalBlocker blocker(tvChecking);
        for (int g = 0; g < tvChecking->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tvChecking->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i)
                group->child(i)->setCheckState(0, Qt::Unchecked);
        }
    }
    tvChecking->viewport()->update();
    chbLanguage->setChecked(false);
    {
        const QSignalBlocker blocker(edtLanguage);
        edtLanguage->clear();
    }
    btnCheck->setEnabled(false);
    btnUncheck->setEnabled(false);
}

int TfrmChecking::ShowModal() {
    // showEvent sets the visibility setting to true; it is saved here and put back after exec, so
    // a modal run leaves it as it was before.
    const bool wasVisible = Settings().frmCheckingVisible;
    // Modal to the window that opened it, so a help page opened from here stays usable.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    const int result = exec();
    Settings().frmCheckingVisible = wasVisible;
    return result;
}

void TfrmChecking::FormClose() {
    // Run by the Close button. done is called only when the window is shown; the setting and the
    // signal are updated either way.
    Settings().frmCheckingVisible = false;
    Q_EMIT VisibilityChanged(false);
    if (isVisible())
        done(QDialog::Rejected);
}

void TfrmChecking::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FPlace.Restore(*this);
    // The rows are built only once; later shows keep them.
    if (tvChecking->topLevelItemCount() == 0)
        BuildTree();
    // Set on every non-spontaneous show, together with the signal.
    Settings().frmCheckingVisible = true;
    Q_EMIT VisibilityChanged(true);
    btnCheck->setEnabled(false);
    btnUncheck->setEnabled(false);
}

void TfrmChecking::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    FPlace.Store(*this);
}

// A close from the title bar updates the setting and the signal the same way as the Close button
// does.
void TfrmChecking::closeEvent(QCloseEvent* event) {
    Settings().frmCheckingVisible = false;
    Q_EMIT VisibilityChanged(false);
    QDialog::closeEvent(event);
}

void TfrmChecking::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        FIsActivated = isActiveWindow();
}

void TfrmChecking::keyPressEvent(QKeyEvent* event) {
    // Esc does not close this window: it is a tool window, closed only on purpose.
    if (event->key() == Qt::Key_Escape) {
        // Ignoring Esc keeps QDialog from rejecting and closing the window.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmChecking::FormKeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        // Every instance has this page, also the one another window opens for its own tree,
        // where the main window's help command would not know it.
        ShowHelpPage(hpCheckUncheck);
        return true;
    }
    // Every other key goes to the host's handler, whose result says whether the key was used.
    return FHost.FormKeyDown(event);
}
