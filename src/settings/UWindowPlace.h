#pragma once

#include "settings/USettings.h"

#include <QPoint>
#include <QSize>

class QWidget;

// Where a window of the size, stored at the place, should stand: the place itself while enough
// of the window's top lies on a screen to grab it, else the top left of the primary screen's
// free area (a monitor it stood on was removed, or the screens shrank).
QPoint PlaceOnScreen(QPoint place, QSize size);

// Puts the window's frame (title bar and border included) at the place, also while the window
// is being shown and its frame is not known yet; what x() and y() give back later.
void MoveFrameTo(QWidget& window, QPoint place);

// Where a window stands on the screen, and its size when it keeps one, held in the settings
// record: between its showings, and through the settings file between runs. A window names
// its keys once, in a member, and hands itself to Restore as it is shown and to Store as it
// is hidden.
class TWindowPlace {
public:
    using TKey = int TSettings::*;

    // A window that keeps only its place; its layout gives its size.
    TWindowPlace(TKey left, TKey top);
    // A window that keeps its size too. The stored height is that of the client area: a menu
    // bar of the window's own (a child QMenuBar) is not part of it.
    TWindowPlace(TKey left, TKey top, TKey clientWidth, TKey clientHeight);

    void Restore(QWidget& window) const;
    void Store(const QWidget& window) const;

private:
    TKey FLeft;
    TKey FTop;
    TKey FClientWidth = nullptr;
    TKey FClientHeight = nullptr;
};
