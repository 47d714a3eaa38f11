#include "selection/USelectionHost.h"

#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "selection/UGoTo.h"
#include "selection/UJumps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QWindow>

const TChannelTree& TSelectionHost::ActiveTree() const {
    return FWorkspace.ActiveTree();
}

bool TSelectionHost::FormKeyDown(QKeyEvent* event) const {
    if (OnFormKeyDown)
        return OnFormKeyDown(event);
    // Without a main window the jump keys are the only keys a window passes on.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;
    const int key = event->key();
    if (key < Qt::Key_F3 || key > Qt::Key_F8)
        return false;
    SelectNextMatching((key - Qt::Key_F3) + (modifiers == Qt::ControlModifier ? 6 : 0));
    return true;
}

void TSelectionHost::UpdateChannelInfoAndWindows() const {
    if (OnUpdateChannelInfoAndWindows)
        OnUpdateChannelInfoAndWindows();
    else
        UpdateGoToWindow();
}

void TSelectionHost::SelectNextMatching(int kind) const {
    if (OnSelectNextMatching) {
        OnSelectNextMatching(kind);
        return;
    }
    const TChannelTree& tree = ActiveTree();
    if (!tree.IsValid())
        return;
    const QModelIndex selected = tree.SelectedNode();
    if (!selected.isValid())
        return;
    const int row = FindNextMatching(*tree.Model, tree.Model->GetActualChannelNo(selected), kind);
    if (row < 0)
        return;
    SelectAndShow(tree, tree.Model->NodeIndex(row));
    UpdateChannelInfoAndWindows();
}

void TSelectionHost::SetGoToWindow(TfrmGoTo* window) {
    FGoToWindow = window;
}

TfrmGoTo* TSelectionHost::GoToWindow() const {
    return FGoToWindow;
}

void TSelectionHost::UpdateGoToWindow() const {
    if (FGoToWindow && FGoToWindow->isVisible())
        FGoToWindow->SetEnabledControls();
}

QAbstractItemView* ViewOfTree(const TChannelTree& tree) {
    if (!tree.Selection)
        return nullptr;
    // Only a few hundred widgets exist, and this runs once per jump, not per channel.
    const QWidgetList widgets = QApplication::allWidgets();
    // A tree's header shares its selection model; it is not the view that shows the nodes.
    for (QWidget* widget : widgets)
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            if (view->selectionModel() == tree.Selection && !qobject_cast<QHeaderView*>(view))
                return view;
    return nullptr;
}

void SelectAndShow(const TChannelTree& tree, const QModelIndex& node) {
    tree.Select(node);
    MakeSelectedVisible(tree);
}

void MakeSelectedVisible(const TChannelTree& tree) {
    // In the middle: on the bottom line it would lie under the window that found it.
    const QModelIndex node = tree.SelectedNode();
    if (QAbstractItemView* view = ViewOfTree(tree); view && node.isValid())
        view->scrollTo(tree.ViewIndexOf(node), QAbstractItemView::PositionAtCenter);
}

TKeyPreview::TKeyPreview(QWidget* window, THandler handler)
    : QObject(window), FWindow(window), FHandler(std::move(handler)) {
    qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
    qApp->removeEventFilter(this);
}

bool TKeyPreview::IsTravelling(const QObject* receiver, const QEvent* event) const {
    if (event != FPress || !FReceiver)
        return false;
    // The window's handle hands a press to the control that has the focus.
    if (FReceiver == FWindow->windowHandle())
        return receiver->isWidgetType();
    if (!FReceiver->isWidgetType())
        return false;
    // From a control the press goes to its parent, one step at a time, and ends at the window.
    const auto* last = static_cast<const QWidget*>(FReceiver.data());
    return !last->isWindow() && receiver == last->parentWidget();
}

bool TKeyPreview::Preview(QObject* receiver, QEvent* event) {
    FPress = event;
    FReceiver = receiver;
    return FHandler(static_cast<QKeyEvent*>(event));
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Qt asks about shortcuts before it delivers a press: whatever travelled before has
        // arrived, and the press that follows is a new one even where it reuses an address.
        FPress = nullptr;
        FReceiver = nullptr;
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    // A press from the window system reaches the window's handle before any control.
    if (watched == FWindow->windowHandle())
        return Preview(watched, event);
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != FWindow)
        return false;
    if (IsTravelling(watched, event)) {
        FReceiver = watched;
        return false;
    }
    // A press sent straight to a control.
    return Preview(watched, event);
}
