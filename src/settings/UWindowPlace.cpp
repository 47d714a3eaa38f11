#include "settings/UWindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <QMenuBar>
#include <QWidget>

namespace {

// The height of the window's menu bar: the settings keep the client area below it, which the
// same stored size gives whatever height the bar takes on this system.
int MenuBarHeight(const QWidget& window) {
    const auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->sizeHint().height() : 0;
}

// The frame the window manager gives this program's windows, taken from one it has framed.
QMargins KnownFrameMargins() {
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (window->isExposed() && !window->frameMargins().isNull())
            return window->frameMargins();
    }
    return {};
}

} // namespace

TWindowPlace::TWindowPlace(TKey left, TKey top) : FLeft(left), FTop(top) {
}

TWindowPlace::TWindowPlace(TKey left, TKey top, TKey clientWidth, TKey clientHeight)
    : FLeft(left), FTop(top), FClientWidth(clientWidth), FClientHeight(clientHeight) {
}

QPoint PlaceOnScreen(QPoint place, QSize size) {
    // The strip a user drags a window by: the top 30 pixels, at least 60 of them across.
    const QRect grip(place, QSize(qMax(size.width(), 60), 30));
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect shared = screen->availableGeometry().intersected(grip);
        if (shared.width() >= qMin(60, grip.width()) && shared.height() >= 10)
            return place;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry().topLeft() : place;
}

void MoveFrameTo(QWidget& window, QPoint place) {
    // A window manager that frames windows (X11) does so only after the window is mapped. A
    // window whose system window already exists but is not framed yet (shown for the first time,
    // placed from its show event) takes move() as the client area's place, and would creep down
    // by its title bar at every start: it goes where the frame of the program's other windows
    // puts the client. Before the system window exists, and once the frame is known, move() is
    // the frame's place.
    const QWindow* native = window.windowHandle();
    if (native && !native->isExposed() && native->frameMargins().isNull()) {
        const QMargins frame = KnownFrameMargins();
        window.move(place + QPoint(frame.left(), frame.top()));
    } else {
        window.move(place);
    }
}

void TWindowPlace::Restore(QWidget& window) const {
    const TSettings& s = Settings();
    if (FClientWidth && FClientHeight)
        window.resize(s.*FClientWidth, s.*FClientHeight + MenuBarHeight(window));
    MoveFrameTo(window, PlaceOnScreen(QPoint(s.*FLeft, s.*FTop), window.size()));
}

void TWindowPlace::Store(const QWidget& window) const {
    TSettings& s = Settings();
    s.*FLeft = window.x();
    s.*FTop = window.y();
    if (FClientWidth && FClientHeight) {
        s.*FClientWidth = window.width();
        s.*FClientHeight = window.height() - MenuBarHeight(window);
    }
}
