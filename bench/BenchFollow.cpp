/*
 * Times four ways the main window follows the user on a list of n channels, each reported as one
 * figure through the host. The channel tree and the structure pane are found by object name, and
 * nothing is measured without both. Each figure first opens listPath through the host, then times
 * one step per run with Measure, so a step continues from the state the previous run left. The
 * Shift+click figure drives the tree with synthetic mouse events on tick boxes.
 */
#include "BenchFollow.h"

#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "main/UMain.h"
#include "main/UStructureTreeView.h"
#include "settings/USettings.h"
#include "structure/UStructure.h"
#include "views/UChannelTreeView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// The point is computed from the style's check-indicator rectangle inside the item's visual
// rectangle, in viewport coordinates; a node scrolled out of view gives no usable point, hence the
// scrolling in the Shift+click setup.
QPoint TickBoxCentre(TChannelTreeView& view, const QModelIndex& node) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(node);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view.style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view)
        .center();
}

// A left click as the mouse makes it, on the viewport.
void Click(TChannelTreeView& view, const QPoint& point, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = view.viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(point));
    // The press carries LeftButton as held and the release carries NoButton, as a real click does;
    // both are delivered synchronously.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

void BenchFollow(TExchangeBenchHost& host, int n, const QString& listPath) {
    TfrmMain& main = host.Main;
    auto* view = main.findChild<TChannelTreeView*>(QStringLiteral("tvChannels"));
    auto* structure = main.findChild<TStructureTreeView*>(QStringLiteral("tvStructure"));
    if (!view || !structure) {
        host.Note(QStringLiteral("ERROR: the main window's trees are not found"));
        return;
    }

    if (host.Wanted("select-structure-follows")) {
        // A step of the selection as the arrow keys make it; the structure pane follows.
        host.Open(listPath);
        // Starts in the middle and wraps through % n: at n = 1000 the first run selects row 501,
        // and row 999 is followed by row 0.
        int row = n / 2;
        host.Report(
            "select-structure-follows", n,
            host.Measure(
                [] {},
                [&] { main.Workspace().MainTree().Select(main.Tree().NodeIndex(++row % n)); }));
    }

    if (host.Wanted("structure-choose")) {
        // A channel chosen in the structure pane, far from the last one each time.
        host.Open(listPath);
        const TStructureModel& model = main.StructureModel();
        const QModelIndex root = model.index(0, 0);
        const QModelIndex category = model.index(0, 0, root);
        const int count = model.rowCount(category);
        int k = 0;
        host.Report("structure-choose", n,
                    host.Measure([] {},
                                 [&] {
                                     // The step count/3+1 keeps each choice far from the last:
                                     // with 9 rows, k runs 4, 8, 3, 7, 2. qMax keeps the modulo
                                     // defined when the category is empty.
                                     k = (k + count / 3 + 1) % qMax(count, 1);
                                     structure->setCurrentIndex(model.index(k, 0, category));
                                 }));
    }

    if (host.Wanted("shift-click-range")) {
        // From the first tick box to the last: every channel ticked in one pass.
        host.Open(listPath);
        TChannelTreeModel& tree = main.Tree();
        host.Report(
            "shift-click-range", n,
            host.Measure(
                [&] {
                    // The unmodified click on the first box sets the anchor, and scrolling to the
                    // bottom brings the last box into view for the timed Shift+click.
                    tree.UncheckAll();
                    view->scrollToTop();
                    Click(*view, TickBoxCentre(*view, view->ViewIndexOf(tree.NodeIndex(0))), {});
                    view->scrollToBottom();
                },
                [&] {
                    Click(*view, TickBoxCentre(*view, view->ViewIndexOf(tree.NodeIndex(n - 1))),
                          Qt::ShiftModifier);
                }));
        // Checked once after all runs: every channel must then be ticked.
        if (tree.CheckedCount() != n)
            host.Note(QStringLiteral("ERROR: Shift+click ticked %1 of %2")
                          .arg(tree.CheckedCount())
                          .arg(n));
    }

    if (host.Wanted("copy-line")) {
        Settings().ChannelColumns =
            QStringLiteral("Frequency,Polarisation,SymbolRate,ServiceID,Encrypted");
        main.ApplyColumns();
        host.Open(listPath);
        main.Workspace().MainTree().Select(main.Tree().NodeIndex(n / 2));
        host.Report("copy-line", n, host.Measure([] {}, [&] { host.Fire("actCopyLine"); }));
        // The columns are cleared and applied again so that later figures do not run with these
        // five.
        Settings().ChannelColumns.clear();
        main.ApplyColumns();
    }
}
