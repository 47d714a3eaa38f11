#include "settings/UWindowPlace.h"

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

void TWindowPlace::Restore(QWidget& window) const {
    const TSettings& s = Settings();
    window.move(s.*FLeft, s.*FTop);
    if (FClientWidth && FClientHeight)
        window.resize(s.*FClientWidth, s.*FClientHeight + MenuBarHeight(window));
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
