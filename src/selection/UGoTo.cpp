/*
 * Builds the GoTo window: six boxes, one for each channel property, each with a previous and a
 * next button whose clicks ask the host to select the next matching channel. After any jump, tick
 * change or key passed to the host, ShowSelectedTick and SetEnabledControls run again, because
 * both depend on the selected node of the active tree. Button states come from JumpAvailability,
 * worked out from the selected node's row. showEvent puts the window beside the active tree
 * through TFinderPlace and records in the settings that it is visible; hideEvent stores its place.
 * FormClose and closeEvent clear that flag and emit VisibilityChanged(false).
 */
#include "selection/UGoTo.h"

#include "document/UChannelTreeModel.h"
#include "icons/UIcons.h"
#include "selection/USelectionHost.h"
#include "settings/USettings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Object names and caption of one group box and its two buttons; the key texts are portable key
// sequences that the constructor turns into native text.
struct TGroupText {
    const char* Group;
    const char* Caption;
    const char* Previous;
    const char* Next;
    const char* PreviousKey;
    const char* NextKey;
};

// In JumpProperty order.
constexpr TGroupText Groups[] = {
    {"gbBookmark", QT_TRANSLATE_NOOP("TfrmGoTo", "BookMark"), "btnPrevBookmark", "btnNextBookmark",
     "F3", "F4"},
    {"gbChecked", QT_TRANSLATE_NOOP("TfrmGoTo", "Checked"), "btnPrevChecked", "btnNextChecked",
     "F5", "F6"},
    {"gbEncryptted", QT_TRANSLATE_NOOP("TfrmGoTo", "Encrypted"), "btnPrevEncrypted",
     "btnNextEncrypted", "F7", "F8"},
    {"gbFTA", QT_TRANSLATE_NOOP("TfrmGoTo", "FTA"), "btnPrevFTA", "btnNextFTA", "Ctrl+F3",
     "Ctrl+F4"},
    {"gbRadio", QT_TRANSLATE_NOOP("TfrmGoTo", "Radio"), "btnPrevRadio", "btnNextRadio", "Ctrl+F5",
     "Ctrl+F6"},
    {"gbTV", QT_TRANSLATE_NOOP("TfrmGoTo", "TV"), "btnPrevTV", "btnNextTV", "Ctrl+F7", "Ctrl+F8"},
};

// A fixed 48 by 48 label with the icon centred, so the three header pictures line up over the
// columns below.
QLabel* Picture(const QIcon& icon, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(48, 48));
    label->setFixedSize(48, 48);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmGoTo::TfrmGoTo(TSelectionHost& host, QWidget* parent) : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowTitle(tr("GoTo (Ctrl+G)"));
    // A tool window with only a title and a close box.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Three pictures above the columns: what the jumps are about, back, forward.
    grid->addWidget(Picture(CommandIcon(QStringLiteral("actGoTo")), this), 0, 0, Qt::AlignCenter);
    grid->addWidget(Picture(CommandIcon(QStringLiteral("actMoveCheckedToTop")), this), 0, 1,
                    Qt::AlignCenter);
    grid->addWidget(Picture(CommandIcon(QStringLiteral("actMoveCheckedToBottom")), this), 0, 2,
                    Qt::AlignCenter);
    auto* previous = new QLabel(tr("Previous"), this);
    previous->setObjectName(QStringLiteral("lblPrevious"));
    auto* next = new QLabel(tr("Next"), this);
    next->setObjectName(QStringLiteral("lblNext"));
    grid->addWidget(previous, 1, 1, Qt::AlignCenter);
    grid->addWidget(next, 1, 2, Qt::AlignCenter);

    QGroupBox** groupFields[] = {&gbBookmark, &gbChecked, &gbEncryptted, &gbFTA, &gbRadio, &gbTV};
    QPushButton** buttonFields[] = {&btnPrevBookmark, &btnNextBookmark,  &btnPrevChecked,
                                    &btnNextChecked,  &btnPrevEncrypted, &btnNextEncrypted,
                                    &btnPrevFTA,      &btnNextFTA,       &btnPrevRadio,
                                    &btnNextRadio,    &btnPrevTV,        &btnNextTV};
    // JumpKindCount / 2 gives six groups; g is both the index into Groups and the property. For
    // example, g = 3 (FTA) with direction 1 gives JumpKindOf(3, true) = 7, jkNextFTA, and the box
    // goes to grid row 5.
    for (int g = 0; g < JumpKindCount / 2; ++g) {
        const TGroupText& text = Groups[g];
        auto* group = new QGroupBox(tr(text.Caption), this);
        group->setObjectName(QLatin1String(text.Group));
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(6, 2, 6, 4);
        for (int direction = 0; direction < 2; ++direction) {
            const TJumpKind kind = JumpKindOf(g, direction == 1);
            // The keys as the system names them in the language in force ("Strg+F3").
            auto* button = new QPushButton(
                QKeySequence(QLatin1String(direction == 0 ? text.PreviousKey : text.NextKey))
                    .toString(QKeySequence::NativeText),
                group);
            button->setObjectName(QLatin1String(direction == 0 ? text.Previous : text.Next));
            button->setAccessibleName(tr(text.Caption) +
                                      (direction == 0 ? tr(" previous") : tr(" next")));
            // Without auto default, Enter does not press a jump button; with TabFocus, a mouse
            // click does not take the focus from where it was.
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
            row->addWidget(button);
            // FJumpButtons is indexed by kind for SetEnabledControls and JumpButton; buttonFields
            // is in enum order, so the named field points at the same button.
            FJumpButtons[static_cast<size_t>(kind)] = button;
            *buttonFields[kind] = button;
            connect(button, &QPushButton::clicked, this, [this, kind] { JumpClick(kind); });
        }
        *groupFields[g] = group;
        grid->addWidget(group, 2 + g, 0, 1, 3);
    }

    btnMakeSelectedVisible = new QPushButton(tr("Make selected channel visible"), this);
    btnMakeSelectedVisible->setObjectName(QStringLiteral("btnMakeSelectedVisible"));
    btnMakeSelectedVisible->setAutoDefault(false);
    chbChecked = new QCheckBox(tr("Checked (F12)"), this);
    chbChecked->setObjectName(QStringLiteral("chbChecked"));
    chbChecked->setToolTip(tr("Use to check/uncheck selected channel"));
    btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chbChecked);
    bottom->addStretch();
    bottom->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(grid);
    layout->addSpacing(4);
    layout->addWidget(btnMakeSelectedVisible);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnMakeSelectedVisible, &QPushButton::clicked, this,
            &TfrmGoTo::btnMakeSelectedVisibleClick);
    connect(chbChecked, &QCheckBox::clicked, this, &TfrmGoTo::chbCheckedClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmGoTo::FormClose);

    // The window's keys reach FormKeyDown through TKeyPreview; the lambda passes on its result,
    // which tells whether the key was used.
    FKeyPreview = new TKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
}

// The host's pointer is cleared only when it points at this instance, so destroying a modal
// instance leaves the main window's instance registered.
TfrmGoTo::~TfrmGoTo() {
    if (FHost.GoToWindow() == this)
        FHost.SetGoToWindow(nullptr);
}

// The flag also gates F12 in FormKeyDown, so a hidden box cannot be ticked by key.
void TfrmGoTo::SetCheckedBoxVisible(bool visible) {
    FCheckedBoxVisible = visible;
    chbChecked->setVisible(visible);
}

// showEvent sets frmGoToVisible and FormClose sets it false. Saving it before exec and putting it
// back afterwards keeps a modal instance from changing what is remembered for the main window's
// instance.
int TfrmGoTo::ShowModal() {
    const bool wasVisible = Settings().frmGoToVisible;
    // Modal to the window that opened it, so a help page opened from here stays usable.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    const int result = exec();
    Settings().frmGoToVisible = wasVisible;
    return result;
}

// Without a valid tree or selection, available stays all false and all twelve buttons are
// disabled, while the tick box keeps its enabled state.
void TfrmGoTo::SetEnabledControls() {
    const TChannelTree& tree = FHost.ActiveTree();
    const QModelIndex selected = tree.IsValid() ? tree.SelectedNode() : QModelIndex();
    std::array<bool, JumpKindCount> available{};
    if (selected.isValid())
        available = JumpAvailability(*tree.Model, tree.Model->GetActualChannelNo(selected));
    for (int kind = 0; kind < JumpKindCount; ++kind)
        FJumpButtons[static_cast<size_t>(kind)]->setEnabled(available[static_cast<size_t>(kind)]);
    if (selected.isValid())
        chbChecked->setEnabled(TChannelTreeModel::IsTopLevel(selected));
}

// setChecked does not emit clicked, so showing the tick never reaches chbCheckedClick and never
// ticks anything.
void TfrmGoTo::ShowSelectedTick() {
    chbChecked->setChecked(IsNodeChecked(FHost.ActiveTree().SelectedNode()));
}

void TfrmGoTo::JumpClick(int kind) {
    FHost.SelectNextMatching(kind);
    ShowSelectedTick();
    SetEnabledControls();
}

// When clicked fires, isChecked already holds the new state. The Checked jumps depend on ticks, so
// the buttons are refreshed afterwards.
void TfrmGoTo::chbCheckedClick() {
    const QModelIndex node = FHost.ActiveTree().SelectedNode();
    if (chbChecked->isChecked())
        CheckNode(node);
    else
        UncheckNode(node);
    SetEnabledControls();
}

void TfrmGoTo::btnMakeSelectedVisibleClick() {
    MakeSelectedVisible(FHost.ActiveTree());
}

// done runs only while the window is shown: called from the main window's view command on a hidden
// window, this only clears the flag and emits the signal.
void TfrmGoTo::FormClose() {
    Settings().frmGoToVisible = false;
    Q_EMIT VisibilityChanged(false);
    if (isVisible())
        done(QDialog::Rejected);
}

void TfrmGoTo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows from the window system (such as restoring a minimized window) are skipped, so the
    // place and the flag are not set again.
    if (event->spontaneous())
        return;
    FPlace.Restore(*this, ViewOfTree(FHost.ActiveTree()));
    Settings().frmGoToVisible = true;
    Q_EMIT VisibilityChanged(true);
    ShowSelectedTick();
    SetEnabledControls();
}

void TfrmGoTo::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Only hides from the program, such as done, store the place.
    FPlace.Store(*this);
}

void TfrmGoTo::closeEvent(QCloseEvent* event) {
    Settings().frmGoToVisible = false;
    Q_EMIT VisibilityChanged(false);
    QDialog::closeEvent(event);
}

void TfrmGoTo::keyPressEvent(QKeyEvent* event) {
    // Esc is the main window's key here, like every key the window does not use.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmGoTo::FormKeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad modifier is masked off, so only Ctrl, Shift, Alt or Meta make F12 something else.
    // F12 is reported as used even when the box is disabled, so it never reaches the host.
    if (event->key() == Qt::Key_F12 && modifiers == Qt::NoModifier && FCheckedBoxVisible) {
        if (chbChecked->isEnabled())
            chbChecked->click();
        return true;
    }
    // Every other key goes to the host's key handling, and the tick and the buttons are refreshed
    // whether or not the host used the key.
    const bool used = FHost.FormKeyDown(event);
    ShowSelectedTick();
    SetEnabledControls();
    return used;
}
