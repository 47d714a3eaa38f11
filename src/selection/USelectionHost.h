#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QModelIndex;
class QWidget;
class TfrmGoTo;
struct TChannelTree;
class TWorkspace;

// What the selection windows need from the main window: its trees, its key handler, its
// refresh and its jumps, and its GoTo window. The main window owns one and hands it to every
// window it opens; a host whose callbacks are empty lets the windows jump and refresh on
// their own, so they also work without a main window.
class TSelectionHost {
public:
    explicit TSelectionHost(TWorkspace& workspace) : FWorkspace(workspace) {}
    TSelectionHost(const TSelectionHost&) = delete;
    TSelectionHost& operator=(const TSelectionHost&) = delete;

    TWorkspace& Workspace() const { return FWorkspace; }
    const TChannelTree& ActiveTree() const;

    // The main window's key handler; true when it used the key.
    std::function<bool(QKeyEvent*)> OnFormKeyDown;
    // Refreshes the channel information pane and the GoTo window.
    std::function<void()> OnUpdateChannelInfoAndWindows;
    // One of the twelve jumps on the active tree.
    std::function<void(int kind)> OnSelectNextMatching;

    // Call the main window's version, or do the windows' own when it has none.
    bool FormKeyDown(QKeyEvent* event) const;
    void UpdateChannelInfoAndWindows() const;
    void SelectNextMatching(int kind) const;

    // The main window's GoTo window; UpdateGoToWindow lets it re-evaluate its buttons when it
    // is visible.
    void SetGoToWindow(TfrmGoTo* window);
    TfrmGoTo* GoToWindow() const;
    void UpdateGoToWindow() const;

private:
    TWorkspace& FWorkspace;
    QPointer<TfrmGoTo> FGoToWindow;
};

// The view that shows a tree (the one whose selection the tree uses), or none.
QAbstractItemView* ViewOfTree(const TChannelTree& tree);
// Selects the node, makes it the current one and scrolls it to the middle of the view.
void SelectAndShow(const TChannelTree& tree, const QModelIndex& node);
// Scrolls the tree's selected node to the middle of the view.
void MakeSelectedVisible(const TChannelTree& tree);

// Lets a window see every key pressed in it before its controls do, once per key press.
// A key the focused control does not take travels on to the control's parents as the same
// event object, and Qt builds each new press in the same place, so a press is told from a
// travelling one by its path: the window's own handle or a fresh delivery starts a press, and
// only the next step up from the receiver it last reached continues it.
class TKeyPreview : public QObject {
    Q_OBJECT

public:
    using THandler = std::function<bool(QKeyEvent*)>;
    TKeyPreview(QWidget* window, THandler handler);
    ~TKeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the press under way reaches its next receiver.
    bool IsTravelling(const QObject* receiver, const QEvent* event) const;
    bool Preview(QObject* receiver, QEvent* event);

    QWidget* FWindow;
    THandler FHandler;
    // The press under way and the last receiver it reached; no press between deliveries.
    const QEvent* FPress = nullptr;
    QPointer<QObject> FReceiver;
};
