/*
 * Builds the Search window: three text fields and the ignore-case box form a TSearchCriteria. Any
 * change searches the active tree forward from row -1 and selects the match. Previous and Next
 * step from the selected node's row, and RefreshButtons runs the same step without selecting to
 * enable them. F7, F8, F12 and Esc reach FormKeyDown through TKeyPreview. showEvent places the
 * window beside the active tree and clears the fields without searching.
 */
#include "selection/USearch.h"

#include "channels/UChannel.h"
#include "document/UChannelTreeModel.h"
#include "icons/UIcons.h"
#include "selection/USelectionHost.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSearch::TfrmSearch(TSelectionHost& host, QWidget* parent) : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(tr("Search"));
    // Removes the context help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Five pictures across the top: the search and the three fields it looks at.
    auto* pictures = new QHBoxLayout;
    for (const char* name :
         {"actSearch", "actRenameRoots", "actRenameCategories", "actEditChannelName", "actGoTo"}) {
        auto* label = new QLabel(this);
        label->setPixmap(CommandIcon(QLatin1String(name)).pixmap(48, 48));
        label->setFixedSize(48, 48);
        pictures->addWidget(label);
    }

    gbSearchSettings = new QGroupBox(tr("Search Settings"), this);
    gbSearchSettings->setObjectName(QStringLiteral("gbSearchSettings"));
    edtChannelName = new QLineEdit(gbSearchSettings);
    edtChannelName->setObjectName(QStringLiteral("edtChannelName"));
    edtCategory = new QLineEdit(gbSearchSettings);
    edtCategory->setObjectName(QStringLiteral("edtCategory"));
    edtRoot = new QLineEdit(gbSearchSettings);
    edtRoot->setObjectName(QStringLiteral("edtRoot"));
    chbIgnoreCase = new QCheckBox(tr("&Ignore Upper/Lower case"), gbSearchSettings);
    chbIgnoreCase->setObjectName(QStringLiteral("chbIgnoreCase"));
    // Searches ignore case until the user unticks this.
    chbIgnoreCase->setChecked(true);
    auto* form = new QFormLayout(gbSearchSettings);
    form->addRow(tr("Channel &Name:"), edtChannelName);
    form->addRow(tr("&Category"), edtCategory);
    form->addRow(tr("&Root:"), edtRoot);
    form->addRow(chbIgnoreCase);

    gbNavigation = new QGroupBox(tr("Navigation"), this);
    gbNavigation->setObjectName(QStringLiteral("gbNavigation"));
    btnPrev = new QPushButton(tr("&Previous (F7)"), gbNavigation);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext = new QPushButton(tr("Ne&xt (F8)"), gbNavigation);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    chbChecked = new QCheckBox(tr("C&hecked (F12)"), gbNavigation);
    chbChecked->setObjectName(QStringLiteral("chbChecked"));
    auto* navigation = new QHBoxLayout(gbNavigation);
    navigation->addWidget(btnPrev);
    navigation->addWidget(btnNext);
    navigation->addSpacing(12);
    navigation->addWidget(chbChecked);
    navigation->addStretch();

    btnClose = new QPushButton(tr("Cl&ose"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With no auto-default button, Enter in a text field presses none of these buttons.
    for (QPushButton* button : {btnPrev, btnNext, btnClose})
        button->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addWidget(gbSearchSettings);
    layout->addWidget(gbNavigation);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each keystroke in a field starts a new search through CriteriaChanged.
    for (QLineEdit* edit : {edtChannelName, edtCategory, edtRoot})
        connect(edit, &QLineEdit::textChanged, this, &TfrmSearch::CriteriaChanged);
    // clicked fires only for the user's clicks, not for setChecked.
    connect(chbIgnoreCase, &QCheckBox::clicked, this, &TfrmSearch::CriteriaChanged);
    connect(btnPrev, &QPushButton::clicked, this, &TfrmSearch::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmSearch::btnNextClick);
    connect(chbChecked, &QCheckBox::clicked, this, &TfrmSearch::chbCheckedClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    FKeyPreview = new TKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
}

TfrmSearch::~TfrmSearch() = default;

TSearchCriteria TfrmSearch::Criteria() const {
    TSearchCriteria criteria;
    criteria.ChannelName = edtChannelName->text();
    criteria.Category = edtCategory->text();
    criteria.Root = edtRoot->text();
    criteria.IgnoreCase = chbIgnoreCase->isChecked();
    return criteria;
}

// Selects and shows the row's node, lets the host update its info and windows, then shows the
// found channel's tick without emitting clicked.
void TfrmSearch::SelectMatch(const TChannelTree& tree, int row) {
    SelectAndShow(tree, tree.Model->NodeIndex(row));
    FHost.UpdateChannelInfoAndWindows();
    chbChecked->setChecked(tree.Model->ChannelAt(row)->IsChecked);
}

// Returns whether a match lies in that direction from the selected node's row; with select false
// it only probes. Without a valid tree or selection it returns false, so both buttons end up
// disabled.
bool TfrmSearch::Step(bool forward, bool select) {
    const TChannelTree& tree = FHost.ActiveTree();
    if (!tree.IsValid())
        return false;
    const QModelIndex selected = tree.SelectedNode();
    if (!selected.isValid())
        return false;
    const int row =
        SearchStep(*tree.Model, tree.Model->GetActualChannelNo(selected), forward, Criteria());
    if (row < 0)
        return false;
    if (select)
        SelectMatch(tree, row);
    return true;
}

void TfrmSearch::RefreshButtons() {
    btnPrev->setEnabled(Step(false, false));
    btnNext->setEnabled(Step(true, false));
}

// Searches forward from -1 rather than from the selection. When nothing matches, the selection
// stays where it was and only the buttons are refreshed.
void TfrmSearch::CriteriaChanged() {
    const TChannelTree& tree = FHost.ActiveTree();
    if (tree.IsValid()) {
        const int row = SearchStep(*tree.Model, -1, true, Criteria());
        if (row >= 0)
            SelectMatch(tree, row);
    }
    RefreshButtons();
}

void TfrmSearch::btnPrevClick() {
    Step(false, true);
    RefreshButtons();
}

void TfrmSearch::btnNextClick() {
    Step(true, true);
    RefreshButtons();
}

// Ticks or unticks the active tree's selected node according to the box's new state.
void TfrmSearch::chbCheckedClick() {
    const QModelIndex node = FHost.ActiveTree().SelectedNode();
    if (chbChecked->isChecked())
        CheckNode(node);
    else
        UncheckNode(node);
}

bool TfrmSearch::FormKeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Keys with any modifier other than the keypad's are not used here and are passed on without
    // refreshing the buttons.
    if (modifiers != Qt::NoModifier)
        return false;
    bool used = false;
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    // F7 and F8 are reported as used even when their button is disabled.
    case Qt::Key_F7:
        if (btnPrev->isEnabled())
            btnPrev->click();
        used = true;
        break;
    case Qt::Key_F8:
        if (btnNext->isEnabled())
            btnNext->click();
        used = true;
        break;
    case Qt::Key_F12:
        chbChecked->click();
        used = true;
        break;
    default:
        break;
    }
    // The buttons are refreshed after every unmodified key, used or not.
    RefreshButtons();
    return used;
}

void TfrmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FPlace.Restore(*this, ViewOfTree(FHost.ActiveTree()));
    for (QLineEdit* edit : {edtChannelName, edtCategory, edtRoot}) {
        // With signals blocked, clearing does not run CriteriaChanged, so opening the window does
        // not move the selection.
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    // The buttons are refreshed once for the cleared criteria.
    RefreshButtons();
}

void TfrmSearch::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Only hides from the program, such as reject, store the place; FPlace keeps the stored place
    // while the window still stands where it put it beside the tree.
    FPlace.Store(*this);
}
