#include "settings/UWindowPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include <QMenuBar>
#include <QWidget>

namespace {

// The height of the window's menu bar: the settings keep the client area below it, which the
// same stored size gives whatever height the bar takes on this system.
int MenuBarHeight(const QWidget& window) {
    const auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->sizeHint().height() : 0;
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

void TWindowPlace::Restore(QWidget& window) const {
    const TSettings& s = Settings();
    if (FClientWidth && FClientHeight)
        window.resize(s.*FClientWidth, s.*FClientHeight + MenuBarHeight(window));
    window.move(PlaceOnScreen(QPoint(s.*FLeft, s.*FTop), window.size()));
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
