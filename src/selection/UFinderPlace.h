#pragma once

#include "settings/UWindowPlace.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Where a window that finds channels (GoTo, Search) opens: beside the tree it searches, on the
// side where the screen has room, so that the channel it finds is never under it. Once the
// user has moved it, the place the settings keep wins, as it always did; a window the user
// leaves where it was put keeps the stored place untouched.
class TFinderPlace {
public:
    TFinderPlace(TWindowPlace::TKey left, TWindowPlace::TKey top);

    // tree: the view the window searches; none puts the window at its stored place.
    void Restore(QWidget& window, const QWidget* tree);
    void Store(const QWidget& window);

    // The top left of a window of the frame size beside the tree's area (global
    // coordinates), right of it or else left of it, within the screen's free area; none when
    // neither side has room.
    static std::optional<QPoint> BesideTree(const QRect& tree, const QSize& frame,
                                            const QRect& screen);

private:
    TWindowPlace FPlace;
    TWindowPlace::TKey FLeft;
    TWindowPlace::TKey FTop;
    // Where Restore put the window beside the tree, while it stands there.
    std::optional<QPoint> FBeside;
};
