/*
 * Builds the dialog that previews the list in grouped order and reorders the tree on request. Each
 * show started by the program restores the window's place, fills the view from the structure's
 * DisplayHappyMan and sets which buttons apply; each such hide stores the place back. Button
 * clicks other than Close run through RunGuarded. Accept wraps the structure's reorder in a
 * TListChange on the document, then emits Reordered and rebuilds the preview. An application-wide
 * event filter hands Escape and F1, pressed in any widget of this window, to FormKeyDown before
 * the focused control sees them.
 */
#include "structure/UMakeManHappy.h"

#include "document/UChannelDocument.h"
#include "help/UMyHelp.h"
#include "help/USizeGribPanel.h"
#include "structure/UHappyManView.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the wait cursor for the lifetime of the guard, also when a step raises.
struct TWaitCursor {
    // Each guard pushes one override cursor and its destructor pops it, so nested guards stack and
    // each removes only its own.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so that one push can never be popped twice.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

TfrmMakeManHappy::TfrmMakeManHappy(TChannelDocument& document, TStructure& structure,
                                   QWidget* parent)
    : QDialog(parent), FDocument(document), FStructure(structure) {
    setObjectName(QStringLiteral("frmMakeManHappy"));
    setWindowTitle(tr("Make the Man Happy"));
    // Modal to its own window only: a help page opened from here is a window of its own and
    // must stay usable beside it.
    setWindowModality(Qt::WindowModal);
    // No title-bar help button: F1 and the Help button open the help page instead.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(false); // the panel carries the grip

    reHappyMan = new THappyManView(this);
    reHappyMan->setObjectName(QStringLiteral("reHappyMan"));
    // Both bars stay shown, so the view's client area does not change size as the preview's length
    // or width changes.
    reHappyMan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reHappyMan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    pnlButtons = new TSizeGripPanel(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(44);
    // A button that is not auto-default never becomes the dialog's default when it takes the
    // focus, so Enter does not press it.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlButtons);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnAccept = button("btnAccept", tr("&Accept"));
    btnFind = button("btnFind", tr("&Find"));
    btnCopy = button("btnCopy", tr("C&opy"));
    btnClose = button("btnClose", tr("&Close"));
    btnHelp = button("btnHelp", tr("&Help"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(8, 0, 16, 0);
    // Accept, Find and Copy sit at the left; the stretch pushes Close and Help to the right edge.
    for (QPushButton* b : {btnAccept, btnFind, btnCopy})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(reHappyMan);
    layout->addWidget(pnlButtons);

    // Connects a button to a member run inside RunGuarded; the member is taken by pointer so one
    // helper serves four buttons, while Close goes straight to reject.
    const auto guarded = [this](QPushButton* b, void (TfrmMakeManHappy::*member)()) {
        connect(b, &QPushButton::clicked, this,
                [this, member] { RunGuarded([this, member] { (this->*member)(); }); });
    };
    guarded(btnAccept, &TfrmMakeManHappy::btnAcceptClick);
    guarded(btnFind, &TfrmMakeManHappy::btnFindClick);
    guarded(btnCopy, &TfrmMakeManHappy::btnCopyClick);
    guarded(btnHelp, &TfrmMakeManHappy::btnHelpClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The window sees keys before its controls.
    qApp->installEventFilter(this);
}

TfrmMakeManHappy::~TfrmMakeManHappy() {
    // Pairs with the installEventFilter in the constructor.
    qApp->removeEventFilter(this);
}

void TfrmMakeManHappy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring from minimised; it keeps
    // the text and caret as they were instead of rebuilding.
    if (event->spontaneous())
        return;
    // The place is restored before the wait cursor and the slow build, so the window appears where
    // it last stood.
    FPlace.Restore(*this);
    TWaitCursor wait;
    DisplayHappyMan();
    UpdateButtons();
}

void TfrmMakeManHappy::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Only a hide by the program stores the place, so minimising records nothing.
    if (event->spontaneous())
        return;
    FPlace.Store(*this);
}

void TfrmMakeManHappy::DisplayHappyMan() {
    TStructure& structure = FStructure;
    // The text shown goes first: a long list's old and new text together would double what
    // the window holds.
    reHappyMan->SetText(TStructureText());
    reHappyMan->SetText(structure.DisplayHappyMan());
    // DisplayHappyMan sets this: the preview line of the first channel that would move, or -1 when
    // none would.
    FScrollTo = structure.ScrollTo();
    if (FScrollTo >= 0)
        PutCaretOnScrollTo();
}

void TfrmMakeManHappy::PutCaretOnScrollTo() {
    // A line past the end of the text is ignored, so the caret never moves to a line that is not
    // there.
    if (FScrollTo >= reHappyMan->LineCount())
        return;
    reHappyMan->PutCaretOnLine(FScrollTo);
    reHappyMan->setFocus();
}

void TfrmMakeManHappy::UpdateButtons() {
    // Accept is offered only while the structure is not happy; Find only while there is a moved
    // line to go to.
    btnAccept->setEnabled(!FStructure.IsHappy());
    btnFind->setEnabled(FScrollTo != -1);
}

void TfrmMakeManHappy::btnAcceptClick() {
    if (!AskConfirmation(tr("Are you sure you want to reorder channels?")))
        return;
    TWaitCursor wait;
    {
        TListChange change(FDocument, tr("Make the Man Happy"), TChangeReach::OrderAndFlags);
        FStructure.MakeManHappy(FDocument.Tree());
    }
    Q_EMIT Reordered();
    // MakeManHappy rebuilt the structure from the reordered tree; the preview and the buttons
    // follow that new structure.
    DisplayHappyMan();
    UpdateButtons();
}

void TfrmMakeManHappy::btnFindClick() {
    if (FScrollTo >= 0)
        PutCaretOnScrollTo();
}

void TfrmMakeManHappy::btnCopyClick() {
    // Copy takes the whole preview: every line is selected first, replacing the user's selection.
    reHappyMan->selectAll();
    reHappyMan->CopySelection();
}

void TfrmMakeManHappy::btnHelpClick() {
    ShowHelpPage(hpHappyMan);
}

bool TfrmMakeManHappy::FormKeyDown(QKeyEvent* event) {
    // Any modifier but the keypad one lets the key through, so Shift+Escape or Ctrl+F1 still reach
    // the controls.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        btnHelpClick();
        return true;
    default:
        return false;
    }
}

bool TfrmMakeManHappy::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees key presses for every widget of the application; only those aimed at a
    // widget of this window while it is visible are taken, and a key FormKeyDown handles is eaten
    // before its target gets it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && isVisible()) {
        if (FormKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
