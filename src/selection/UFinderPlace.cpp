#include "selection/UFinderPlace.h"

#include "settings/USettings.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// The gap between the tree and the window.
constexpr int Gap = 8;
constexpr int FrameShift = 32;

} // namespace

TFinderPlace::TFinderPlace(TWindowPlace::TKey left, TWindowPlace::TKey top)
    : FPlace(left, top), FLeft(left), FTop(top) {
}

std::optional<QPoint> TFinderPlace::BesideTree(const QRect& tree, const QSize& frame,
                                               const QRect& screen) {
    if (frame.width() > screen.width() || frame.height() > screen.height())
        return std::nullopt;
    const int top = qBound(screen.top(), tree.top(), screen.bottom() + 1 - frame.height());
    if (tree.right() + Gap + frame.width() <= screen.right() + 1)
        return QPoint(tree.right() + 1 + Gap, top);
    if (tree.left() - Gap - frame.width() >= screen.left())
        return QPoint(tree.left() - Gap - frame.width(), top);
    return std::nullopt;
}

void TFinderPlace::Restore(QWidget& window, const QWidget* tree) {
    FBeside.reset();
    const TSettings& s = Settings();
    const TSettings defaults;
    // A place other than the first one is where the user put the window.
    if (tree && tree->isVisible() && tree->screen() && s.*FLeft == defaults.*FLeft &&
        s.*FTop == defaults.*FTop) {
        const QRect area(tree->mapToGlobal(QPoint(0, 0)), tree->size());
        // The frame is not known before the window is first shown; its size is close.
        const QSize frame = window.frameGeometry().size().expandedTo(window.size());
        FBeside = BesideTree(area, frame, tree->screen()->availableGeometry());
        if (FBeside) {
            MoveFrameTo(window, *FBeside);
            return;
        }
    }
    FPlace.Restore(window);
}

void TFinderPlace::Store(const QWidget& window) {
    // A window manager may shift a window a little to fit its frame: only a larger step is
    // the user's.
    if (FBeside && (window.pos() - *FBeside).manhattanLength() <= FrameShift)
        return;
    FBeside.reset();
    FPlace.Store(window);
}
