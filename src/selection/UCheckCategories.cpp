/*
 * A dialog lists the roots of a channel tree in a combo box and shows the categories of the chosen
 * root as tickable rows; Check or Uncheck applies the ticked categories to that tree. Each
 * non-spontaneous show rebuilds FCS from the tree and refills the combo box. A change of root
 * refills the rows through FillCategories, and ticking a row enables or disables the buttons
 * through UpdateButtons. CheckOrUncheck collects the ticks, clears them, calls ApplyCategoryChecks
 * and then has the host update its go-to window.
 */
#include "selection/UCheckCategories.h"

#include "document/UChannelTreeModel.h"
#include "help/USizeGribPanel.h"
#include "selection/USelectionHost.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmCheckCategories::TfrmCheckCategories(TSelectionHost& host, QWidget* parent)
    : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("frmCheckCategories"));
    setWindowTitle(tr("Tick Categories to Check or Uncheck"));
    // Removes the title bar's context-help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblRoot = new QLabel(tr("Select &Root:"), this);
    lblRoot->setObjectName(QStringLiteral("lblRoot"));
    cboRoot = new QComboBox(this);
    cboRoot->setObjectName(QStringLiteral("cboRoot"));
    cboRoot->setEditable(false);
    cboRoot->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblRoot->setBuddy(cboRoot);

    tvCategories = new QTreeWidget(this);
    tvCategories->setObjectName(QStringLiteral("tvCategories"));
    tvCategories->setAccessibleName(tr("Categories"));
    tvCategories->setHeaderHidden(true);
    tvCategories->setRootIsDecorated(false);
    tvCategories->setUniformRowHeights(true);
    tvCategories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter see key presses before the tree does, for the Shift+arrow ticking.
    tvCategories->installEventFilter(this);

    pnlButtons = new TSizeGripPanel(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    const auto makeButton = [this](const char* name, const QString& text, const QString& hint) {
        auto* button = new QPushButton(text, pnlButtons);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        // No auto-default, so a button that only has focus is not pressed by Enter.
        button->setAutoDefault(false);
        return button;
    };
    btnCheck =
        makeButton("btnCheck", tr("&Check"), tr("Check channels in ticked category/categories"));
    btnUncheck = makeButton("btnUncheck", tr("&Uncheck"),
                            tr("Uncheck channels in ticked category/categories"));
    btnClose = makeButton("btnClose", tr("Cl&ose"), QString());
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(6, 6, 24, 6);
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnUncheck);
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto* rootRow = new QHBoxLayout;
    rootRow->setContentsMargins(6, 6, 6, 6);
    rootRow->addWidget(lblRoot);
    rootRow->addWidget(cboRoot, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(rootRow);
    layout->addWidget(tvCategories, 1);
    layout->addWidget(pnlButtons);

    // Changing the root refills the list. showEvent blocks this signal while it refills the combo
    // box and then calls FillCategories once itself.
    connect(cboRoot, &QComboBox::currentIndexChanged, this, &TfrmCheckCategories::FillCategories);
    connect(tvCategories, &QTreeWidget::itemChanged, this, &TfrmCheckCategories::UpdateButtons);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmCheckCategories::btnCheckClick);
    connect(btnUncheck, &QPushButton::clicked, this, &TfrmCheckCategories::btnUncheckClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    btnCheck->setEnabled(false);
    btnUncheck->setEnabled(false);
}

TfrmCheckCategories::~TfrmCheckCategories() = default;

TChannelTree TfrmCheckCategories::Tree() const {
    // A tree set through SetTree wins; otherwise the host's active tree is asked on each call, so
    // it can differ between showing the dialog and pressing a button.
    return FTree.IsValid() ? FTree : FHost.ActiveTree();
}

void TfrmCheckCategories::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as un-minimizing, skip the rebuild, so the current ticks are kept.
    if (event->spontaneous())
        return;
    FPlace.Restore(*this);
    FCS.Clear();
    if (const TChannelTree tree = Tree(); tree.IsValid())
        FCS.Fill(*tree.Model);
    {
        const QSignalBlocker blocker(cboRoot);
        cboRoot->clear();
        cboRoot->addItems(FCS.Roots());
        // With no roots nothing is selected, the current text is empty and FillCategories leaves
        // the list empty.
        cboRoot->setCurrentIndex(FCS.Roots().isEmpty() ? -1 : 0);
    }
    FillCategories();
}

void TfrmCheckCategories::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    FPlace.Store(*this);
}

void TfrmCheckCategories::FillCategories() {
    // Signals are blocked so that clearing the list and adding unticked rows does not call
    // UpdateButtons once per row; the buttons are disabled once at the end instead.
    const QSignalBlocker blocker(tvCategories);
    tvCategories->clear();
    if (const QStringList* categories = FCS.GetCategories(cboRoot->currentText())) {
        QList<QTreeWidgetItem*> items;
        items.reserve(categories->size());
        for (const QString& category : *categories) {
            auto* item = new QTreeWidgetItem(QStringList(category));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                           Qt::ItemNeverHasChildren);
            item->setCheckState(0, Qt::Unchecked);
            items.append(item);
        }
        tvCategories->addTopLevelItems(items);
        if (!items.isEmpty())
            tvCategories->setCurrentItem(items.constFirst());
    }
    btnCheck->setEnabled(false);
    btnUncheck->setEnabled(false);
}

void TfrmCheckCategories::UpdateButtons() {
    bool any = false;
    // Stops at the first ticked row.
    for (int i = 0; i < tvCategories->topLevelItemCount() && !any; ++i)
        any = tvCategories->topLevelItem(i)->checkState(0) == Qt::Checked;
    btnCheck->setEnabled(any);
    btnUncheck->setEnabled(any);
}

bool TfrmCheckCategories::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tvCategories && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that the keypad's arrow keys act like the main ones.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Shift+Up and Shift+Down tick the node being left; the move itself still happens.
        if (modifiers == Qt::ShiftModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            if (QTreeWidgetItem* item = tvCategories->currentItem())
                item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked
                                                                          : Qt::Checked);
            // Returning false lets the tree still move the current row; the tick change emits
            // itemChanged, which updates the buttons.
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCheckCategories::btnCheckClick() {
    CheckOrUncheck(true);
}

void TfrmCheckCategories::btnUncheckClick() {
    CheckOrUncheck(false);
}

void TfrmCheckCategories::CheckOrUncheck(bool check) {
    QStringList categories;
    {
        // Signals are blocked so that unticking each row does not run UpdateButtons; the viewport
        // is repainted once afterwards.
        const QSignalBlocker blocker(tvCategories);
        for (int i = 0; i < tvCategories->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tvCategories->topLevelItem(i);
            if (item->checkState(0) != Qt::Checked)
                continue;
            // The row text is the shown spelling, but matching folds it, so every spelling of that
            // category in the tree is hit.
            categories.append(item->text(0));
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    tvCategories->viewport()->update();
    const QString root = cboRoot->currentText();
    // With no tree or no ticked rows nothing is applied, yet the buttons are still disabled and
    // the host is still told to update.
    if (const TChannelTree tree = Tree(); tree.IsValid() && !categories.isEmpty())
        ApplyCategoryChecks(*tree.Model, root, categories, check);
    btnCheck->setEnabled(false);
    btnUncheck->setEnabled(false);
    FHost.UpdateGoToWindow();
}
