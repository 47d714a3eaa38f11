/*
 * Checks that the main window's edit commands and the channel tree's mouse drags reach the
 * document correctly. The commands covered are moving and inserting ticked channels, deleting with
 * a confirmation, the rename and property dialogs, and promoting an audio track, along with the
 * drag-and-drop rules and their undo. init installs TDragLoop as the tree view's drag runner, so
 * every drag the view starts runs in TDragLoop's nested loop. There, simulated mouse events are
 * turned into drag and drop events. Each test loads a channel file, ticks and selects nodes
 * through the helpers, and triggers commands with their states updated first. It then compares
 * tree order, ticks, node numbering, the status panel and the modified flag. Dialogs are answered
 * through WhenModal callbacks or answers queued on TDialogSeam.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "main/UEditCommands.h"
#include "main/UEditName.h"
#include "main/UMain.h"
#include "main/USetProperty.h"
#include "settings/USettings.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

// The platform's part of a drag, which the offscreen platform leaves out (it ends every drag
// at once). While a drag runs, the mouse moves and the release that reach a window become the
// drag and drop events a platform hands that window, the way Qt's own simple drag does: enter
// and move while the pointer moves, a drop at the release, a leave at Escape. Like Windows, it
// counts a drop done only with an action the drag offered.
class TDragLoop : public QObject {
public:
    // Played inside the drag's loop once the drag is under way.
    std::function<void()> Script;

    // Counts calls to Run; DragWithMouse compares it before and after its mouse moves to learn
    // whether the view started a drag at all.
    int Drags = 0;
    // The actions the drag offered; each enter, move and drop event carries them, and a receiver's
    // answer only counts when its action is among them.
    Qt::DropActions Offered;
    // Whether the last window the pointer entered accepted its enter event; reset at each Run.
    bool EnterAccepted = false;
    bool MoveAccepted = false; // the answer to the last move
    // Whether the drop event was accepted, whatever action it named; Result additionally needs
    // that action to be offered.
    bool DropAccepted = false;
    // What Run returns: IgnoreAction unless a drop was accepted with an offered action, so a
    // cancel or a refused drop both leave it IgnoreAction.
    Qt::DropAction Result = Qt::IgnoreAction;

    // Resets all per-drag state, then blocks in a local event loop the way a platform drag call
    // does, until Drop, Cancel or the five-second timer quits it. The filter is installed on the
    // whole application so mouse events for any window become drag events, and it is removed on
    // return so later mouse events reach widgets normally. The default action is not used.
    Qt::DropAction Run(QDrag& drag, Qt::DropActions actions, Qt::DropAction) {
        ++Drags;
        Offered = actions;
        // Only the pointer is kept; the mime data stays with the drag, which outlives this call.
        FData = drag.mimeData();
        // No window entered yet, so the first move sends an enter event.
        FWindow = nullptr;
        EnterAccepted = MoveAccepted = DropAccepted = false;
        Result = Qt::IgnoreAction;
        QEventLoop loop;
        FLoop = &loop;
        qApp->installEventFilter(this);
        // Queued with a zero timer so the script runs once loop.exec is running; a quit from Drop
        // or Cancel issued before exec starts would be lost and the loop would wait for the
        // timeout.
        if (Script)
            QTimer::singleShot(0, this, Script);
        // A script that never releases must not hang the test.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        qApp->removeEventFilter(this);
        FLoop = nullptr;
        return Result;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only events addressed to a QWindow are translated; the same mouse event later forwarded
        // to a widget passes through this filter as well, and without the check it would be
        // handled twice.
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        // Presses are swallowed too, with no drag effect, so a press sent during a drag neither
        // starts a second one nor reaches the tree.
        if (!window ||
            (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease &&
             event->type() != QEvent::MouseButtonPress))
            return false;
        // The drag has the pointer: no window sees these as mouse events.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Window coordinates, taken over unchanged into the drag events; InWindow maps viewport
        // points into the main widget, whose window this is.
        const QPoint point = mouse->position().toPoint();
        if (event->type() == QEvent::MouseMove)
            Move(window, point, mouse->buttons(), mouse->modifiers());
        else if (event->type() == QEvent::MouseButtonRelease)
            Drop(window, point, mouse->modifiers());
        return true;
    }

private:
    // Not owned; valid only while Run's drag is alive.
    const QMimeData* FData = nullptr;
    // The window that last got an enter event, or null when the pointer has entered none since Run
    // began or since a drop or cancel.
    QWindow* FWindow = nullptr;
    // Points at Run's stack loop while it runs and is null otherwise; Cancel and Drop are only
    // reached while it is set, because the filter is only installed then.
    QEventLoop* FLoop = nullptr;

    // On entering a different window it sends a leave to the old one and an enter to the new one.
    // When the enter is accepted with an offered action, the first move is sent already accepted
    // with that action. So a receiver that only decides on enter still counts. Example: enter
    // accepted with MoveAction and Offered Copy|Move means the move starts accepted with
    // MoveAction. A receiver that then calls ignore() leaves MoveAccepted false.
    void Move(QWindow* window, const QPoint& point, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) {
        // Stays IgnoreAction for moves within the same window, so each further move starts
        // unaccepted and must be accepted by the receiver itself.
        Qt::DropAction lastAction = Qt::IgnoreAction;
        if (window != FWindow) {
            if (FWindow) {
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(FWindow, &leave);
            }
            FWindow = window;
            QDragEnterEvent enter(point, Offered, FData, buttons, modifiers);
            QCoreApplication::sendEvent(window, &enter);
            EnterAccepted = enter.isAccepted();
            if (enter.isAccepted())
                lastAction = enter.dropAction();
        }
        QDragMoveEvent move(point, Offered, FData, buttons, modifiers);
        if (lastAction != Qt::IgnoreAction && (Offered & lastAction)) {
            move.setDropAction(lastAction);
            move.accept();
        }
        QCoreApplication::sendEvent(window, &move);
        // A move accepted with an action outside Offered counts as refused.
        MoveAccepted = move.isAccepted() && (Offered & move.dropAction());
    }

    // Escape ends the drag without a drop.
    void Cancel() {
        // Leave only goes to a window that was entered; a cancel before any move sends nothing.
        if (FWindow) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(FWindow, &leave);
        }
        FWindow = nullptr;
        // Result keeps the IgnoreAction set by Run.
        FLoop->quit();
    }

    // A release with no window entered ends the drag with no drop. Otherwise the drop goes to the
    // window of the release with no button held, since the button has just been released.
    void Drop(QWindow* window, const QPoint& point, Qt::KeyboardModifiers modifiers) {
        if (FWindow) {
            QDropEvent drop(QPointF(point), Offered, FData, Qt::NoButton, modifiers);
            QCoreApplication::sendEvent(window, &drop);
            DropAccepted = drop.isAccepted();
            // Same rule as for moves: accepted is not enough, the action must be one the drag
            // offered.
            if (drop.isAccepted() && (Offered & drop.dropAction()))
                Result = drop.dropAction();
        }
        // Both outcomes end the drag and clear the entered window, so the next Run starts from a
        // leave-free state.
        FWindow = nullptr;
        FLoop->quit();
    }
};

} // namespace

// Data-driven tests of the main window's edit wiring; each test slot runs between init and cleanup
// with a freshly loaded list and a new drag loop.
class TestEditWiring : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;
    // Recreated in each init so Drags, Script and the accepted flags never carry over between
    // tests; the runner lambda reads it at call time.
    std::unique_ptr<TDragLoop> FDragLoop;

    TChannelTreeModel& Tree() const { return F->Tree(); }
    TChannelTreeView* View() const { return F.Child<TChannelTreeView>("tvChannels"); }
    // The status panel text, compared in the tests against "Checked: n" with n the number of
    // ticked main channels.
    QString CheckedPanel() const { return F.Child<QLabel>("StatusPanel1")->text(); }

    // Triggers a command as the menu would, with the commands' states brought up to date.
    bool Trigger(const QString& name) { return F.Trigger(name, {.UpdateActionsFirst = true}); }

    // Writes the records to work.dat in the fixture's folder and loads that file through the
    // document.
    void Load(const QList<TChannelRec>& records) {
        const QString path = F.Path(QStringLiteral("work.dat"));
        QVERIFY(WriteChannelFile(path, records));
        // A fresh load must leave the document unmodified, so each later IsModified check reflects
        // only the command under test.
        F->Document().LoadChannelList(path);
        QVERIFY(!F->Document().IsModified());
    }

    // A B C D E; B has the audio track b.
    void LoadFive() {
        // Rows are A 0, B 1, C 2, D 3, E 4, and b is SubIndex(1, 0).
        Load({Main(u"A"_qs), Main(u"B"_qs), Sub(u"b"_qs), Main(u"C"_qs), Main(u"D"_qs),
              Main(u"E"_qs)});
    }

    // The main channels' names in tree order, one letter each.
    QString Order() const {
        // One letter per name, so a whole order compares as one string, such as "BDACE".
        QString order;
        for (int row = 0; row < Tree().TopCount(); ++row)
            order += Tree().ChannelAt(row)->Name();
        return order;
    }
    // Reads ticks in tree order, not in the order they were set: ticking D and then B still reads
    // "BD".
    QString Ticked() const {
        QString ticked;
        for (int row = 0; row < Tree().TopCount(); ++row)
            if (Tree().IsNodeChecked(row))
                ticked += Tree().ChannelAt(row)->Name();
        return ticked;
    }
    // What a structure holds: groups with their spelling, channels with their rows.
    static QString StructureText(const TStructure& structure) {
        // Flattens a structure to text so two structures compare with one QCOMPARE. A root Root
        // whose category Cat holds A at row 0 reads Root{Cat:A0;}. A trailing + or - gives
        // IsHappy.
        QString text;
        for (const auto& root : structure.Roots()) {
            text += root->Name + u'{';
            for (const auto& category : root->Categories) {
                text += category->Name + u':';
                for (const TChannelHelper& helper : category->Channels)
                    text += helper.Channel->Name() + QString::number(helper.No);
                text += u';';
            }
            text += u'}';
        }
        return text + (structure.IsHappy() ? u"+"_qs : u"-"_qs);
    }
    // First row whose main channel carries the name, or -1 when none does; the names in these
    // tests are unique.
    int RowOf(const QString& name) const {
        for (int row = 0; row < Tree().TopCount(); ++row)
            if (Tree().ChannelAt(row)->Name() == name)
                return row;
        return -1;
    }
    // Each character is taken as one channel name, so "BD" ticks B and D.
    void TickByName(const QString& names) {
        for (const QChar name : names)
            CheckNode(Tree().NodeIndex(RowOf(QString(name))));
    }
    // Every node text starts with its own number.
    bool NumberedInOrder() const {
        for (int row = 0; row < Tree().TopCount(); ++row)
            if (!Tree()
                     .data(Tree().NodeIndex(row))
                     .toString()
                     .startsWith(u'[' + QString::number(row) + u"] "_qs))
                return false;
        return true;
    }
    // Viewport coordinates; ViewIndexOf maps the tree index to the view's own model, which under a
    // filter has other rows than the tree.
    QPoint TextPoint(const QModelIndex& node) const {
        // Right of the tick box and the image, on the node's text.
        const QRect rect = View()->visualRect(View()->ViewIndexOf(node));
        return QPoint(rect.left() + rect.width() / 2, rect.center().y());
    }
    // QTest mouse calls on the window handle take coordinates of the main widget, which is that
    // window.
    QPoint InWindow(const QPoint& viewportPoint) const {
        return View()->viewport()->mapTo(&F.Main(), viewportPoint);
    }
    // Drags the node with the left button as a user does: press on its text, move past the
    // drag distance, move over the point (viewport coordinates), release there. True when a
    // drag ran; what it offered and what came of it are in FDragLoop.
    bool DragWithMouse(const QModelIndex& node, const QPoint& to) {
        // The sequence is a press on the node's text, then two moves to the right, each one pixel
        // past the drag distance. With a distance of 10 the moves go to from+11 and from+22. The
        // view can start its drag on either move, and the script plays inside that drag. The
        // halfway move enters the window first, so the final move at the target is not
        // pre-accepted and MoveAccepted gives the target's own answer.
        QWindow* window = F->windowHandle();
        const QPoint from = TextPoint(node);
        const QPoint toInWindow = InWindow(to);
        const QPoint halfway = InWindow((from + to) / 2);
        // Drags taken before the press tells a drag started here from an earlier one.
        const int drags = FDragLoop->Drags;
        // Set before the press because the drag starts inside one of the moves below and runs
        // Script from there; the points are captured by value.
        FDragLoop->Script = [window, halfway, toInWindow] {
            QTest::mouseMove(window, halfway);
            QTest::mouseMove(window, toInWindow);
            QTest::mouseRelease(window, Qt::LeftButton, {}, toInWindow);
        };
        const QPoint step(QApplication::startDragDistance() + 1, 0);
        QTest::mousePress(window, Qt::LeftButton, {}, InWindow(from));
        QTest::mouseMove(window, InWindow(from + step));
        QTest::mouseMove(window, InWindow(from + 2 * step));
        // Cleared so a later drag started in another way does not replay these moves.
        FDragLoop->Script = nullptr;
        // No drag started: the button is released by hand so the next press starts from a released
        // mouse.
        if (FDragLoop->Drags == drags) {
            QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(from + 2 * step));
            return false;
        }
        return true;
    }
    // Places the tick box the way the view's style places an item's check indicator inside the
    // node's rectangle, giving viewport coordinates.
    QPoint TickBoxCentre(const QModelIndex& node) const {
        QStyleOptionViewItem option;
        option.initFrom(View());
        option.rect = View()->visualRect(View()->ViewIndexOf(node));
        // Without this feature flag the style reports no indicator rectangle.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return View()
            ->style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, View())
            .center();
    }

private Q_SLOTS:
    // The window is opened hidden and shown only after the drag runner is in place, then waited on
    // until exposed so that mouse and key events reach it.
    void init() {
        QVERIFY(F.Prepare());
        QVERIFY(F.Open({.Show = false}));
        FDragLoop = std::make_unique<TDragLoop>();
        // The runner is static, so every tree view hands its drags to this test's loop until
        // cleanup resets it.
        TChannelTreeView::SetDragRunner(
            [this](QDrag& drag, Qt::DropActions actions, Qt::DropAction defaultAction) {
                return FDragLoop->Run(drag, actions, defaultAction);
            });
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(&F.Main()));
    }

    // The runner is reset before the loop is destroyed, so no drag can call into a deleted
    // TDragLoop; the lambda only holds this.
    void cleanup() {
        F.Cleanup();
        TChannelTreeView::SetDragRunner(nullptr);
        FDragLoop.reset();
    }

    // Rows give the ticked names, the command, the node selected before it runs, whether moved
    // channels stay ticked and the expected order. The insert commands use the selected target; to
    // top and to bottom move the ticked block to one end. For example, B and E to the bottom leave
    // A C D and append B E, giving ACDBE.
    void moveCommandsReorderTheTickedChannels_data() {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target"); // selected node for the insert commands
        // False means actKeepMovedChannelsChecked is triggered once, which turns the setting off;
        // the test then checks it really is off.
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("order");

        const QString top = u"actMoveCheckedToTop"_qs, bottom = u"actMoveCheckedToBottom"_qs;
        const QString before = u"actInsertCheckedBefore"_qs, after = u"actInsertCheckedAfter"_qs;
        QTest::newRow("B D to top") << u"BD"_qs << top << u"C"_qs << true << u"BDACE"_qs;
        QTest::newRow("A C to top, first ticked")
            << u"AC"_qs << top << u"E"_qs << true << u"ACBDE"_qs;
        QTest::newRow("B D to bottom") << u"BD"_qs << bottom << u"A"_qs << true << u"ACEBD"_qs;
        QTest::newRow("B E to bottom, last ticked")
            << u"BE"_qs << bottom << u"A"_qs << true << u"ACDBE"_qs;
        QTest::newRow("A D before C") << u"AD"_qs << before << u"C"_qs << true << u"BADCE"_qs;
        QTest::newRow("A D after C") << u"AD"_qs << after << u"C"_qs << true << u"BCADE"_qs;
        QTest::newRow("B D after A, anchor ticked")
            << u"BD"_qs << after << u"A"_qs << true << u"ADBCE"_qs;
        QTest::newRow("C E after B, anchor ticked")
            << u"CE"_qs << after << u"B"_qs << true << u"ABECD"_qs;
        QTest::newRow("B D to top, ticks not kept")
            << u"BD"_qs << top << u"C"_qs << false << u"BDACE"_qs;
        QTest::newRow("A D after C, ticks not kept")
            << u"AD"_qs << after << u"C"_qs << false << u"BCADE"_qs;
    }
    // After the command, B must still hold its track and numbering must be redone. The selection
    // must be on the first moved channel in the new order, and only the moved channels may stay
    // ticked, when keep is set. The panel shows their count.
    void moveCommandsReorderTheTickedChannels() {
        QFETCH(QString, ticked);
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(bool, keep);
        QFETCH(QString, order);
        LoadFive();
        if (!keep)
            QVERIFY(Trigger(u"actKeepMovedChannelsChecked"_qs));
        QCOMPARE(F->EditCommands().KeepMovedChannelsChecked(), keep);
        TickByName(ticked);
        // Selected before the command, because the insert commands place the ticked block relative
        // to the selected node.
        F.MainTree().Select(Tree().NodeIndex(RowOf(target)));

        QVERIFY(Trigger(command));
        QCOMPARE(Order(), order);
        // B's row still holds B with its one track b, which moved along with it.
        QCOMPARE(Tree().ChannelAt(RowOf(u"B"_qs))->Name(), u"B"_qs);
        QCOMPARE(Tree().SubChannelsAt(RowOf(u"B"_qs)).size(), size_t(1)); // b moved along
        QVERIFY(NumberedInOrder());
        QVERIFY(F->Document().IsModified());
        // The first of the moved channels is the selected one now.
        QString firstMoved;
        // The first letter of the new order that was ticked: for BDACE with B and D ticked this is
        // B.
        for (const QChar name : order)
            if (firstMoved.isEmpty() && ticked.contains(name))
                firstMoved = name;
        QTRY_VERIFY(F.MainTree().SelectedChannel() &&
                    F.MainTree().SelectedChannel()->Name() == firstMoved);
        // Ticked names in the new order when keep is set, for example "BD" for BDACE, and empty
        // otherwise, giving "Checked: 0".
        QString expectedTicks;
        for (const QChar name : order)
            if (keep && ticked.contains(name))
                expectedTicks += name;
        QCOMPARE(Ticked(), expectedTicks);
        QCOMPARE(CheckedPanel(), u"Checked: "_qs + QString::number(expectedTicks.size()));
    }

    void deleteCheckedAsksAndRemovesTheTickedNodes_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered yes") << true;
        QTest::newRow("answered no") << false;
    }
    // Forces the confirmation on, queues the answer before the command, and checks the question
    // text and that no queued answer is left unused.
    void deleteCheckedAsksAndRemovesTheTickedNodes() {
        QFETCH(bool, yes);
        LoadFive();
        Settings().ConfirmDeleteChecked = true;
        TickByName(u"BD"_qs);
        // Pointers are taken before the command, while B and D are still rows 1 and 3, so their
        // State can be read afterwards.
        TChannel* b = Tree().ChannelAt(1);
        TChannel* d = Tree().ChannelAt(3);
        TDialogSeam::AddAnswer(yes);

        QVERIFY(Trigger(u"actDeleteChecked"_qs));
        QCOMPARE(TDialogSeam::ShownTexts(), QStringList{u"Delete checked channels?"_qs});
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);
        QCOMPARE(Order(), yes ? u"ACE"_qs : u"ABCDE"_qs);
        // A yes answer marks both removed channels csRecentlyDeleted; a no leaves them csNormal
        // and both still ticked.
        QCOMPARE(b->State, yes ? csRecentlyDeleted : csNormal);
        QCOMPARE(d->State, yes ? csRecentlyDeleted : csNormal);
        QCOMPARE(CheckedPanel(), yes ? u"Checked: 0"_qs : u"Checked: 2"_qs);
        QCOMPARE(F->Document().IsModified(), yes);
        QVERIFY(NumberedInOrder());
    }

    void renameCommandsAskForTheNewText_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("ok");
        QTest::newRow("categories") << u"actRenameCategories"_qs << u"Edit Category"_qs << true;
        QTest::newRow("roots") << u"actRenameRoots"_qs << u"Edit Root"_qs << true;
        QTest::newRow("categories cancelled")
            << u"actRenameCategories"_qs << u"Edit Category"_qs << false;
    }
    // A and B are ticked, so the new text must reach rows 0 and 1 and B's audio track, while C at
    // row 2 keeps its load-time root and category. The dialog callback checks the edit starts
    // empty, types News and clicks OK or Cancel. A cancel leaves every value as loaded and the
    // document unmodified.
    void renameCommandsAskForTheNewText() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(bool, ok);
        LoadFive();
        TickByName(u"AB"_qs);
        const bool root = command == u"actRenameRoots"_qs;
        QPoint dialogPos;
        QString shownTitle;
        const auto modal = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            dialogPos = dialog->pos();
            shownTitle = dialog->windowTitle();
            auto* edit = Child<QLineEdit>(dialog, "edtName");
            QVERIFY(edit);
            QVERIFY(edit->text().isEmpty());
            edit->setText(u"News"_qs);
            auto* button = Child<QPushButton>(dialog, ok ? "btnOK" : "btnCancel");
            QVERIFY(button);
            button->click();
        });

        QVERIFY(Trigger(command));
        QCOMPARE(shownTitle, title);
        // The rename dialog is expected at the main window's position offset by 150 and 200
        // pixels.
        QCOMPARE(dialogPos, F->pos() + QPoint(150, 200));
        const auto field = [root](const TChannel* c) { return root ? c->Root() : c->Category(); };
        // Root and Cat are the names the fixture's records carry when no other group is given.
        const QString renamed = ok ? u"News"_qs : root ? u"Root"_qs : u"Cat"_qs;
        QCOMPARE(field(Tree().ChannelAt(0)), renamed);
        QCOMPARE(field(Tree().ChannelAt(1)), renamed);
        QCOMPARE(field(Tree().SubChannelsAt(1).front()), renamed); // B's audio track follows
        QCOMPARE(field(Tree().ChannelAt(2)), root ? u"Root"_qs : u"Cat"_qs);
        QCOMPARE(Tree().data(Tree().NodeIndex(1)).toString().contains(u"News"_qs), ok);
        QCOMPARE(F->Document().IsModified(), ok);
    }

    void editChannelNameRenamesTheSelectedAudioTrackOnly() {
        LoadFive();
        // B is expanded so its track has a visible node that can be selected.
        View()->expand(View()->ViewIndexOf(Tree().NodeIndex(1)));
        const QModelIndex sub = Tree().SubIndex(1, 0);
        F.MainTree().Select(sub);
        QString shownText;
        const auto modal = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            auto* edit = Child<QLineEdit>(dialog, "edtName");
            QVERIFY(edit);
            shownText = edit->text();
            edit->setText(u"bb"_qs);
            auto* button = Child<QPushButton>(dialog, "btnOK");
            QVERIFY(button);
            button->click();
        });

        QVERIFY(Trigger(u"actEditChannelName"_qs));
        // The dialog opens with the track's current name, and only that track is renamed; B keeps
        // its name.
        QCOMPARE(shownText, u"b"_qs);
        QCOMPARE(Tree().SubChannelsAt(1).front()->Name(), u"bb"_qs);
        QCOMPARE(Tree().data(sub).toString(), u"bb"_qs);
        QCOMPARE(Tree().ChannelAt(1)->Name(), u"B"_qs);
        QVERIFY(F->Document().IsModified());
    }

    void propertyCommandsOpenTheirDialogs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("setType"); // -1: not the property dialog
        QTest::newRow("group") << u"actSetGroup"_qs << u"frmSetGroup"_qs << -1;
        QTest::newRow("EPG flags") << u"actSetEPGFlags"_qs << u"frmSetEPGFlags"_qs << -1;
        QTest::newRow("auto update")
            << u"actSetAutoUpdate"_qs << u"frmSetProperty"_qs << int(stAutoUpdate);
        QTest::newRow("RDS") << u"actSetRDS"_qs << u"frmSetProperty"_qs << int(stRDS);
        QTest::newRow("speakers") << u"actSetSpeakers"_qs << u"frmSetProperty"_qs
                                  << int(stSpeakers);
    }
    // Each command must open the named dialog; the property commands also open it with the
    // matching property type. Every dialog is rejected, so the document must stay unmodified. C is
    // ticked so each command has a channel to act on.
    void propertyCommandsOpenTheirDialogs() {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        QFETCH(int, setType);
        LoadFive();
        TickByName(u"C"_qs);
        QString shown;
        // Stays -1 when the dialog is not the property dialog, matching the -1 rows.
        int shownType = -1;
        const auto modal = WhenModal([&](QWidget* w) {
            auto* window = qobject_cast<QDialog*>(w);
            QVERIFY(window);
            shown = window->objectName();
            if (auto* property = qobject_cast<TfrmSetProperty*>(window))
                shownType = property->SetType();
            window->reject();
        });
        QVERIFY(Trigger(command));
        QCOMPARE(shown, dialog);
        QCOMPARE(shownType, setType);
        QVERIFY(!F->Document().IsModified()); // cancelled
    }

    void audioTrackBecomesTheMainChannel_data() {
        QTest::addColumn<bool>("byDrag");
        QTest::newRow("F11") << false;
        QTest::newRow("dragged onto its parent") << true;
    }
    // Promotes B's track b to main channel, either by F11 on the selected track or by dragging the
    // track onto its parent. B's row is ticked and B is bookmarked first, so the test can check
    // that the tick and the bookmark stay with the row and pass to the track. The list order must
    // then put the track directly before the former main channel.
    void audioTrackBecomesTheMainChannel() {
        QFETCH(bool, byDrag);
        LoadFive();
        TChannel* formerMain = Tree().ChannelAt(1);
        TChannel* track = Tree().SubChannelsAt(1).front();
        CheckNode(Tree().NodeIndex(1));
        // Set on the channel directly, so only the swap itself can move it to the track.
        formerMain->IsBookMarked = true;
        View()->expand(View()->ViewIndexOf(Tree().NodeIndex(1)));
        F.MainTree().Select(Tree().SubIndex(1, 0));

        if (byDrag) {
            // The drop on the parent node must be accepted as a move for the swap to happen.
            QVERIFY(DragWithMouse(Tree().SubIndex(1, 0), TextPoint(Tree().NodeIndex(1))));
            QVERIFY(FDragLoop->MoveAccepted);
            QCOMPARE(FDragLoop->Result, Qt::MoveAction);
        } else {
            // The window is activated and the view focused before the key press.
            F->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&F.Main()));
            View()->setFocus();
            QTest::keyClick(View(), Qt::Key_F11);
        }

        // Row 1 now holds b, with B as its only track, and the node text starts "[1] b".
        QCOMPARE(Tree().ChannelAt(1), track);
        QCOMPARE(Tree().SubChannelsAt(1).front(), formerMain);
        QVERIFY(Tree().data(Tree().NodeIndex(1)).toString().startsWith(u"[1] b"_qs));
        QCOMPARE(Tree().data(Tree().SubIndex(1, 0)).toString(), u"B"_qs);
        // Tick and bookmark belong to the row, not to the track that used to be its channel.
        QVERIFY(Tree().IsNodeChecked(1));
        QVERIFY(track->IsChecked);
        QVERIFY(track->IsBookMarked);
        QVERIFY(!formerMain->IsChecked);
        QVERIFY(!formerMain->IsBookMarked);
        QVERIFY(track->IsMainChannel());
        QVERIFY(formerMain->IsSubChannel());
        QCOMPARE(CheckedPanel(), u"Checked: 1"_qs);
        QVERIFY(F->Document().IsModified());
        // The list follows: the new main channel comes first.
        const TChannels& list = F->Channels();
        // The former main channel sits right after its new main channel in the window's channel
        // list.
        QCOMPARE(list.IndexOf(formerMain), list.IndexOf(track) + 1);
    }

    void defaultAudioTrackIgnoresAMainNode() {
        LoadFive();
        F.MainTree().Select(Tree().NodeIndex(1));
        // A main node is selected, so the command must leave B in place and the document
        // unmodified.
        QVERIFY(Trigger(u"actDefaultAudioTrack"_qs));
        QCOMPARE(Tree().ChannelAt(1)->Name(), u"B"_qs);
        QVERIFY(!F->Document().IsModified());
    }

    void dragOfAMainChannelStaysInItsGroup_data() {
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("order");
        // A B: Cat under Root; C D: Other under Root; E: Cat under Top.
        QTest::newRow("inside the group") << false << u"B"_qs << u"A"_qs << true << u"BACDE"_qs;
        QTest::newRow("after the group's last")
            << false << u"A"_qs << u"C"_qs << true << u"BACDE"_qs;
        QTest::newRow("into another group refused")
            << false << u"A"_qs << u"D"_qs << false << u"ABCDE"_qs;
        QTest::newRow("same category, other root refused")
            << false << u"A"_qs << u"E"_qs << false << u"ABCDE"_qs;
        QTest::newRow("into another group, free")
            << true << u"A"_qs << u"D"_qs << true << u"BCADE"_qs;
        QTest::newRow("upwards, free") << true << u"E"_qs << u"B"_qs << true << u"AEBCD"_qs;
        QTest::newRow("onto itself, free") << true << u"C"_qs << u"C"_qs << true << u"ABCDE"_qs;
    }
    // Five channels: A and B in Cat under Root, C and D in Other under Root, and E in Cat under
    // Top. A drop puts the dragged node before the node it lands on. A onto D with free drag gives
    // B C A D E, and E onto B gives A E B C D. Without free drag, a drop outside the node's own
    // group is refused and the order stays ABCDE.
    void dragOfAMainChannelStaysInItsGroup() {
        QFETCH(bool, free);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        QFETCH(QString, order);
        Load({Main(u"A"_qs), Main(u"B"_qs), Main(u"C"_qs, u"Other"_qs), Main(u"D"_qs, u"Other"_qs),
              Main(u"E"_qs, u"Cat"_qs, u"Top"_qs)});
        // Set per row, after the load, so each row runs with its own free-drag rule.
        Settings().FreeDragAndDropAllowed = free;
        // The dragged node is ticked so the test can check the tick moves with it.
        TickByName(dragged);
        const QPoint point = TextPoint(Tree().NodeIndex(RowOf(target)));

        QVERIFY(DragWithMouse(Tree().NodeIndex(RowOf(dragged)), point));
        // A node is moved, and the drag says so: a platform that holds a drop to the actions
        // its source offered would refuse anything else.
        QVERIFY(FDragLoop->Offered.testFlag(Qt::MoveAction));
        QVERIFY(FDragLoop->EnterAccepted);
        QCOMPARE(FDragLoop->MoveAccepted, accepted);
        // A refused move also means a refused drop: Run returns IgnoreAction.
        QCOMPARE(FDragLoop->Result, accepted ? Qt::MoveAction : Qt::IgnoreAction);
        QCOMPARE(Order(), order);
        QVERIFY(NumberedInOrder());
        QCOMPARE(Ticked(), dragged); // the tick travels with its node
        // Modified only when the order changed; dropping a node onto itself changes nothing.
        QCOMPARE(F->Document().IsModified(), order != u"ABCDE"_qs);
        // The dragged node is the selected one where it landed, downwards too.
        if (order != u"ABCDE"_qs)
            QTRY_COMPARE(F.MainTree().SelectedNode(), Tree().NodeIndex(RowOf(dragged)));
        // The window's structure follows the move; it must be what a rebuild makes.
        TStructure rebuilt;
        // Built from scratch out of the tree, for comparison with the structure the window kept up
        // to date during the move.
        rebuilt.UpdateStructure(Tree());
        QCOMPARE(StructureText(F->TheStructure()), StructureText(rebuilt));

        // The drag is one step: Ctrl+Z puts the node back, Ctrl+Y moves it again.
        if (order == u"ABCDE"_qs)
            return;
        // Undo is offered under the move's own name, showing the drag made one undo step.
        QCOMPARE(F.Action(u"actUndo"_qs)->text(), u"Undo Move Channel"_qs);
        // Keys go to the window handle, so the shortcuts are handled as the window would get them.
        QTest::keyClick(F->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Order(), u"ABCDE"_qs);
        QVERIFY(NumberedInOrder());
        QVERIFY(!F->Document().IsModified());
        rebuilt.UpdateStructure(Tree());
        QCOMPARE(StructureText(F->TheStructure()), StructureText(rebuilt));
        // Redo must restore the moved order and the tick on the dragged node.
        QTest::keyClick(F->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Order(), order);
        QCOMPARE(Ticked(), dragged);
        QVERIFY(F->Document().IsModified());
    }

    // Under a filter the rows shown are not the list's rows: the node lands before the
    // channel it was dropped on, hidden channels between or not, and stays shown.
    void dragWhileFilteredLandsWhereItWasDropped_data() {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("order");
        // A C E are in Keep, shown; B D are in Other, hidden.
        QTest::newRow("upwards") << u"E"_qs << u"C"_qs << u"ABECD"_qs;
        QTest::newRow("downwards") << u"A"_qs << u"E"_qs << u"BCDAE"_qs;
    }
    void dragWhileFilteredLandsWhereItWasDropped() {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, order);
        // Alternating groups: the filter "keep" shows A, C and E only, so view rows 0 to 2 are
        // list rows 0, 2 and 4.
        Load({Main(u"A"_qs, u"Keep"_qs), Main(u"B"_qs, u"Other"_qs), Main(u"C"_qs, u"Keep"_qs),
              Main(u"D"_qs, u"Other"_qs), Main(u"E"_qs, u"Keep"_qs)});
        // The filter applies as soon as the text changes; the row count check confirms three shown
        // rows.
        F.Child<QLineEdit>("edtFilter")->setText(u"keep"_qs);
        QCOMPARE(View()->model()->rowCount(), 3);
        const QPoint point = TextPoint(Tree().NodeIndex(RowOf(target)));

        // E onto C lands directly before C, after the hidden B: ABECD. A onto E lands before E,
        // after the hidden D: BCDAE.
        QVERIFY(DragWithMouse(Tree().NodeIndex(RowOf(dragged)), point));
        QCOMPARE(FDragLoop->Result, Qt::MoveAction);
        QCOMPARE(Order(), order);
        QVERIFY(NumberedInOrder());
        QString shown;
        for (int row = 0; row < View()->model()->rowCount(); ++row)
            shown += Tree().ChannelOf(View()->NodeOf(View()->model()->index(row, 0)))->Name();
        // The shown rows are the new order without the hidden B and D, so the moved node stays
        // visible.
        QCOMPARE(shown, QString(order).remove(u'B').remove(u'D'));
        QTRY_COMPARE(F.MainTree().SelectedNode(), Tree().NodeIndex(RowOf(dragged)));
    }

    void audioTrackDragsStayWithTheirParent_data() {
        QTest::addColumn<QString>("target"); // "B1": B's second track; "D": main channel D
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("tracks"); // B's tracks afterwards
        QTest::newRow("onto a track of the same parent") << u"B1"_qs << true << u"cb"_qs;
        QTest::newRow("onto a track of another parent") << u"D0"_qs << false << u"bc"_qs;
        QTest::newRow("onto another main channel") << u"D"_qs << false << u"bc"_qs;
    }
    // B has the tracks b and c, and D has d. Track b is dragged onto a target, even with free drag
    // allowed. A drop onto a sibling track swaps the two tracks. A drop onto another parent's
    // track, or onto another main channel, is refused. Only an accepted swap is undone with
    // Ctrl+Z.
    void audioTrackDragsStayWithTheirParent() {
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        QFETCH(QString, tracks);
        Load({Main(u"A"_qs), Main(u"B"_qs), Sub(u"b"_qs), Sub(u"c"_qs), Main(u"C"_qs),
              Main(u"D"_qs), Sub(u"d"_qs)});
        Settings().FreeDragAndDropAllowed = true;
        View()->expandAll();
        // "B1" names row RowOf("B") and track index 1, which is c; "D" alone names the main node
        // D.
        const int row = RowOf(target.left(1));
        const QModelIndex onto = target.size() == 2 ? Tree().SubIndex(row, target.mid(1).toInt())
                                                    : Tree().NodeIndex(row);

        // Tracks are dragged from their own nodes, which expandAll above made visible.
        QVERIFY(DragWithMouse(Tree().SubIndex(1, 0), TextPoint(onto)));
        QCOMPARE(FDragLoop->MoveAccepted, accepted);
        QCOMPARE(FDragLoop->Result, accepted ? Qt::MoveAction : Qt::IgnoreAction);
        QString shown;
        for (const TChannel* track : Tree().SubChannelsAt(1))
            shown += track->Name();
        QCOMPARE(shown, tracks);
        // The first track's node text follows the swap: c after an accepted swap, b otherwise.
        QCOMPARE(Tree().data(Tree().SubIndex(1, 0)).toString(), tracks.left(1));
        QCOMPARE(Order(), u"ABCD"_qs);
        // D keeps its one track either way, so no track left its parent.
        QCOMPARE(Tree().SubChannelsAt(3).size(), size_t(1));
        QCOMPARE(F->Document().IsModified(), accepted);
        if (!accepted)
            return;
        // The swap has its own undo name, and undoing it restores b c and the unmodified state.
        QCOMPARE(F.Action(u"actUndo"_qs)->text(), u"Undo Swap Audio Tracks"_qs);
        QTest::keyClick(F->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        shown.clear();
        for (const TChannel* track : Tree().SubChannelsAt(1))
            shown += track->Name();
        QCOMPARE(shown, u"bc"_qs);
        QCOMPARE(Tree().data(Tree().SubIndex(1, 0)).toString(), u"b"_qs);
        QVERIFY(!F->Document().IsModified());
    }

    void draggingNearAnEdgeScrollsTheTree_data() {
        QTest::addColumn<bool>("down");
        QTest::newRow("near the bottom") << true;
        QTest::newRow("near the top") << false;
    }
    // Loads 200 channels so there is a scroll range, scrolls to the middle, and starts a drag on
    // the node at the viewport's centre. Inside the drag, three moves five pixels from one edge
    // scroll three lines in that direction, and Escape then ends the drag without a drop. No
    // channel moves, so the document stays unmodified.
    void draggingNearAnEdgeScrollsTheTree() {
        QFETCH(bool, down);
        QList<TChannelRec> records;
        // Names such as N0 to N199 are more than one letter, which is why this test does not use
        // Order.
        for (int i = 0; i < 200; ++i)
            records << Main(u"N"_qs + QString::number(i));
        Load(records);
        QScrollBar* bar = View()->verticalScrollBar();
        QVERIFY(bar->maximum() > 20);
        // The middle of the range leaves room to scroll three lines either way.
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        const QModelIndex node =
            View()->NodeOf(View()->indexAt(View()->viewport()->rect().center()));
        QVERIFY(node.isValid());

        // Every move within 15 pixels of the edge scrolls one line.
        const int height = View()->viewport()->height();
        // Five pixels from the bottom or top edge, inside the scrolling band.
        const QPoint edge(TextPoint(node).x(), down ? height - 5 : 5);
        QWindow* window = F->windowHandle();
        const QPoint edgeInWindow = InWindow(edge);
        // Each move is shifted one pixel sideways so each is a move to a new position.
        FDragLoop->Script = [window, edgeInWindow] {
            for (int i = 0; i < 3; ++i)
                QTest::mouseMove(window, edgeInWindow + QPoint(i, 0));
            QTest::keyClick(window, Qt::Key_Escape);
        };
        const QPoint step(QApplication::startDragDistance() + 1, 0);
        QTest::mousePress(window, Qt::LeftButton, {}, InWindow(TextPoint(node)));
        QTest::mouseMove(window, InWindow(TextPoint(node) + step));
        QTest::mouseMove(window, InWindow(TextPoint(node) + 2 * step));
        FDragLoop->Script = nullptr;
        // The press and two moves started exactly one drag.
        QCOMPARE(FDragLoop->Drags, 1);
        QCOMPARE(FDragLoop->Result, Qt::IgnoreAction);
        QCOMPARE(bar->value(), down ? before + 3 : before - 3);
        // The filter is gone once Run returns, so this release reaches the tree as a normal mouse
        // event.
        QTest::mouseRelease(window, Qt::LeftButton, {}, edgeInWindow);
        QVERIFY(!F->Document().IsModified());
    }

    // Two drops must be refused. The first comes from a drag another widget started, even though
    // it carries the tree's own mime data. The second is the tree's own drag released below its
    // last node. Neither may change the order or mark the document modified.
    void dropsFromElsewhereOrBesideTheNodesAreRefused() {
        LoadFive();
        Settings().FreeDragAndDropAllowed = true;
        F.MainTree().Select(Tree().NodeIndex(0));
        QWindow* window = F->windowHandle();
        const QPoint onD = InWindow(TextPoint(Tree().NodeIndex(3)));

        // A drag that another widget started, even one whose data looks like the tree's own.
        QLabel elsewhere(u"A"_qs);
        // Parented to the label, so the drag and the mime data it takes over go when the label
        // leaves scope.
        auto* drag = new QDrag(&elsewhere);
        auto* mime = Tree().mimeData({Tree().NodeIndex(0)});
        QVERIFY(mime);
        drag->setMimeData(mime);
        // The press is swallowed by the drag filter; the move enters the window over D, and the
        // release drops there.
        FDragLoop->Script = [window, onD] {
            QTest::mousePress(window, Qt::LeftButton, {}, onD - QPoint(0, 3));
            QTest::mouseMove(window, onD);
            QTest::mouseRelease(window, Qt::LeftButton, {}, onD);
        };
        // Run is called directly, since no tree view started this drag.
        QCOMPARE(FDragLoop->Run(*drag, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction),
                 Qt::IgnoreAction);
        // The tree refuses the foreign drag on enter. The drop is still sent, because the window
        // was entered, and the tree refuses it as well.
        QVERIFY(!FDragLoop->EnterAccepted);
        QVERIFY(!FDragLoop->DropAccepted);
        QCOMPARE(Order(), u"ABCDE"_qs);

        // The tree's own drag, released below the last node.
        const QRect last = View()->visualRect(View()->ViewIndexOf(Tree().NodeIndex(4)));
        // Three node heights below E's bottom edge, checked to be still inside the viewport, so
        // the drop is on the tree but not on a node.
        const QPoint belowTheNodes(last.center().x(), last.bottom() + 3 * last.height());
        QVERIFY(belowTheNodes.y() < View()->viewport()->height());
        QVERIFY(DragWithMouse(Tree().NodeIndex(0), belowTheNodes));
        QVERIFY(FDragLoop->EnterAccepted);
        // Unlike the foreign drag, the enter is accepted; only the move and the drop over empty
        // space are refused.
        QVERIFY(!FDragLoop->MoveAccepted);
        QVERIFY(!FDragLoop->DropAccepted);
        QCOMPARE(Order(), u"ABCDE"_qs);
        QVERIFY(!F->Document().IsModified());
    }

    void pressOnATickBoxTicksAndArmsNoDrag_data() {
        QTest::addColumn<bool>("onTickBox");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("armed");
        QTest::newRow("tick box") << true << int(Qt::LeftButton) << false;
        QTest::newRow("text") << false << int(Qt::LeftButton) << true;
        QTest::newRow("text, middle button") << false << int(Qt::MiddleButton) << false;
    }
    // A left press on C's tick box ticks C and must not arm a drag. A left press on its text arms
    // one at the press point, and a middle press arms nothing. The first half presses on the
    // viewport directly and checks the armed state and the tick. The second half repeats the press
    // through the window with moves past the drag distance, and only an armed press may start a
    // drag.
    void pressOnATickBoxTicksAndArmsNoDrag() {
        QFETCH(bool, onTickBox);
        QFETCH(int, button);
        QFETCH(bool, armed);
        LoadFive();
        const QModelIndex c = Tree().NodeIndex(2);
        const QPoint point = onTickBox ? TickBoxCentre(c) : TextPoint(c);
        // TickBoxCentre and TextPoint must land on and beside the tick box, or the rows would not
        // test what they name.
        QCOMPARE(View()->IsOnTickBox(point), onTickBox);
        // A press that armed a drag must not leave the next one armed.
        QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, TextPoint(Tree().NodeIndex(0)));
        // After this release the view still reports a drag as armed, as the check below shows, so
        // the press under test has to clear it itself.
        QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, TextPoint(Tree().NodeIndex(0)));
        QVERIFY(View()->DragCanStart());

        // Stored as int in the data rows and cast back here.
        const auto mouseButton = static_cast<Qt::MouseButton>(button);
        QTest::mousePress(View()->viewport(), mouseButton, {}, point);
        // The press decides arming on its own: a tick-box or middle-button press must clear what
        // the earlier text press left set.
        QCOMPARE(View()->DragCanStart(), armed);
        if (armed)
            QCOMPARE(View()->MouseDownPos(), point);
        QTest::mouseRelease(View()->viewport(), mouseButton, {}, point);
        // Only a left click on the tick box ticks C; the panel count follows.
        const bool ticks = onTickBox && mouseButton == Qt::LeftButton;
        QCOMPARE(Tree().IsNodeChecked(2), ticks);
        QCOMPARE(CheckedPanel(), ticks ? u"Checked: 1"_qs : u"Checked: 0"_qs);

        // The same press, then the mouse moves on: only an armed press starts a drag.
        QWindow* window = F->windowHandle();
        const QPoint step(QApplication::startDragDistance() + 1, 0);
        const QPoint end = InWindow(point + 2 * step);
        const int drags = FDragLoop->Drags;
        // Runs only if a drag starts, releasing the left button at the end point inside the drag's
        // loop.
        FDragLoop->Script = [window, end] { QTest::mouseRelease(window, Qt::LeftButton, {}, end); };
        QTest::mousePress(window, mouseButton, {}, InWindow(point));
        QTest::mouseMove(window, InWindow(point + step));
        QTest::mouseMove(window, end);
        FDragLoop->Script = nullptr;
        // An armed press gives exactly one drag and any other press none.
        QCOMPARE(FDragLoop->Drags - drags, armed ? 1 : 0);
        // With no drag, the pressed button is released here, outside any drag.
        if (!armed)
            QTest::mouseRelease(window, mouseButton, {}, end);
        // No row may change the order, since every drag here ends without a drop on another node.
        QCOMPARE(Order(), u"ABCDE"_qs);
    }
};

// Creates the application and runs each private slot as a test, with init before and cleanup after
// each slot and once per data row.
QTEST_MAIN(TestEditWiring)
#include "tst_editwiring.moc"
