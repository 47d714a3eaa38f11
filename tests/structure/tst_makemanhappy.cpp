/*
 * Tests the window that previews grouping the channel list by root and category, driving it
 * through the main window's command the way a user would. Each test loads a list through the
 * fixture, then opens the preview with RunPreview, which registers a callback for the modal window
 * before firing the command. The callback records a TPreviewState, presses buttons and finally
 * clicks Close so the modal loop ends. Afterwards the test checks the tree order, the ticks, the
 * status face, the structure pane and the saved file. Queued dialog answers decide what the
 * confirmation asked on Accept returns.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "icons/UIcons.h"
#include "main/UMain.h"
#include "settings/USettings.h"
#include "structure/UHappyManView.h"
#include "structure/UMakeManHappy.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

namespace {

// Texts of the runs of the preview in a colour, in text order.
QStringList TextsIn(const TStructureText& text, quint32 colour) {
    QStringList texts;
    // One line buffer is reused; ReadLine refills it for each index before its runs are read.
    TStructureLine line;
    for (int n = 0; n < text.LineCount(); ++n) {
        text.ReadLine(n, line);
        for (const TStructureTextRun& run : line)
            if (run.Colour == colour)
                texts << line.RunText(run).toString();
    }
    return texts;
}

// What a test saw in the preview window while it was open.
struct TPreviewState {
    QString Text;
    QStringList Red;
    // -2 marks a value never read: the window itself reports -1 when it has nothing to scroll to,
    // as the grouped and accepted cases check.
    int ScrollTo = -2;
    int CaretLine = -2;
    bool AcceptEnabled = false;
    bool FindEnabled = false;
    bool RootIsBlueBold = false;
};

TPreviewState StateOf(TfrmMakeManHappy& window) {
    TPreviewState state;
    const TStructureText& text = Child<THappyManView>(&window, "reHappyMan")->Text();
    state.Text = text.Text();
    state.Red = TextsIn(text, 0xFF0000);
    state.ScrollTo = window.ScrollTo();
    state.CaretLine = Child<THappyManView>(&window, "reHappyMan")->CaretLine();
    state.AcceptEnabled = Child<QPushButton>(&window, "btnAccept")->isEnabled();
    state.FindEnabled = Child<QPushButton>(&window, "btnFind")->isEnabled();
    // An empty preview has no first line, so RootIsBlueBold stays false.
    if (text.LineCount() > 0) {
        TStructureLine first;
        text.ReadLine(0, first);
        // Only the first run of the first line is looked at; it must exist, be blue and be bold.
        state.RootIsBlueBold = first.begin() != first.end() && first.begin()->Colour == 0x0000FF &&
                               first.begin()->Bold;
    }
    return state;
}

} // namespace

class TestMakeManHappy : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    QString WorkFile(const QString& name = QStringLiteral("work.dat")) const {
        return F.Path(name);
    }
    TChannelTreeModel& Tree() const { return F->Tree(); }

    // QVERIFY returns only from this helper, so a failed load is recorded but the calling test
    // carries on.
    void Load(const QList<TChannelRec>& records) { QVERIFY(F.Load(WorkFile(), records)); }

    // first root one/cat1, root two/cat1, root one/cat2, root one/cat1 again; the second
    // and the fourth carry audio tracks, which have no root or category of their own.
    void LoadFour() {
        // The top-level rows are first 0, second 1, third 2 and fourth 3; the audio tracks hang
        // under their channels and take no top row.
        Load({Main("first", "cat1", "one"), Main("second", "cat1", "two"),
              Sub("second audio", "", ""), Main("third", "cat2", "one"),
              Main("fourth", "cat1", "one"), Sub("fourth audio", "", ""),
              Sub("fourth audio 2", "", "")});
    }

    // Opens the preview through the main window's command and runs the steps while it is
    // the modal window; it is closed afterwards whatever they did.
    bool RunPreview(const std::function<void(TfrmMakeManHappy&)>& steps) {
        // The callback must exist before the command fires, because the window is modal and
        // Trigger does not return until it closes; clicking Close inside the callback is what lets
        // Trigger return.
        const auto modal = WhenModal([&](QWidget* w) {
            auto* window = qobject_cast<TfrmMakeManHappy*>(w);
            QVERIFY(window);
            steps(*window);
            Child<QPushButton>(window, "btnClose")->click();
        });
        // If the command could not be fired, the run fails without asking whether the callback
        // ran.
        if (!F.Trigger(QStringLiteral("actMakeManHappy"),
                       {.UpdateActionsFirst = true, .ProcessEvents = false}))
            return false;
        // Ran is only true if a modal window actually appeared and the callback was called.
        return modal->Ran();
    }

    // Names of the top-level channels only; sub-channels are left out.
    QStringList TreeOrder() const {
        QStringList names;
        for (int r = 0; r < Tree().TopCount(); ++r)
            names << Tree().ChannelAt(r)->Name();
        return names;
    }

    // The face in the first status panel is compared with the happy image of an index, both at 16
    // by 16 pixels.
    QImage FaceShown() const { return F.Child<QLabel>("StatusPanel0")->pixmap().toImage(); }
    static QImage Face(int index) { return HappyImage(index).pixmap(16, 16).toImage(); }

private Q_SLOTS:
    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    void structurePaneShowsRootsCategoriesAndChannels() {
        LoadFour();
        QTreeView* pane = F.Child<QTreeView>("tvStructure");
        QAbstractItemModel* model = pane->model();
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 2);
        const QModelIndex one = model->index(0, 0);
        const QModelIndex cat1 = model->index(0, 0, one);
        QCOMPARE(one.data().toString(), u"one"_qs);
        QCOMPARE(one.data(TStructureModel::NodeImageRole).toInt(), 10);
        QCOMPARE(cat1.data().toString(), u"cat1"_qs);
        QCOMPARE(cat1.data(TStructureModel::NodeImageRole).toInt(), 11);
        // The number in brackets is the channel's row in the channel tree: fourth is top row 3.
        QCOMPARE(model->index(1, 0, cat1).data().toString(), u"[3] fourth"_qs);
        // Sub-channels are no part of the structure.
        QCOMPARE(model->rowCount(cat1), 2);
        // The first root is open all the way down and selected; the second stays closed.
        QVERIFY(pane->isExpanded(one));
        QVERIFY(pane->isExpanded(cat1));
        QVERIFY(pane->isExpanded(model->index(1, 0, one)));
        QVERIFY(!pane->isExpanded(model->index(1, 0)));
        QCOMPARE(pane->currentIndex(), one);
        // The list is not grouped, because root one appears again after root two, so face 1 shows
        // instead of face 0.
        QVERIFY(F->IsNotHappy());
        QCOMPARE(FaceShown(), Face(1));
    }

    void previewMarksTheMovesAndAcceptReordersKeepingTicks() {
        LoadFour();
        // Ticks go on second and third, so the test can see that they follow their channels when
        // the rows move.
        Tree().CheckNode(1); // second
        Tree().CheckNode(2); // third
        // The preview needs the structure pane: it switches it on.
        QVERIFY(F.Trigger(QStringLiteral("actViewChannelInfo"), {.ProcessEvents = false}));
        QVERIFY(!F.Child<QTreeView>("tvStructure")->isVisible());

        TPreviewState before, after;
        // A queued yes for the confirmation that Accept asks.
        TDialogSeam::AddAnswer(true);
        QVERIFY(RunPreview([&](TfrmMakeManHappy& window) {
            before = StateOf(window);
            Child<QPushButton>(&window, "btnAccept")->click();
            after = StateOf(window);
        }));

        QVERIFY(F.Child<QAction>("actViewStructure")->isChecked());
        QVERIFY(F.Child<QTreeView>("tvStructure")->isVisible());
        // Each channel shows its row after grouping; a red mark follows with its current row when
        // the two differ. fourth moves from row 3 to 1 and second from 1 to 3, while first and
        // third keep rows 0 and 2.
        QCOMPARE(before.Text, u"one\r\n   cat1\r\n      [0] first\r\n      [1] fourth   [3]\r\n"
                              u"   cat2\r\n      [2] third\r\n"
                              u"two\r\n   cat1\r\n      [3] second   [1]\r\n"_qs);
        QCOMPARE(before.Red, (QStringList{u"   [3]"_qs, u"   [1]"_qs}));
        QVERIFY(before.RootIsBlueBold);
        QCOMPARE(before.ScrollTo, 3);
        QCOMPARE(before.CaretLine, 3);
        QVERIFY(before.AcceptEnabled);
        QVERIFY(before.FindEnabled);

        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{u"Are you sure you want to reorder channels?"_qs});
        QVERIFY(after.Red.isEmpty());
        // After accepting there is no move left to show: no red runs, nothing to scroll to, and
        // Accept and Find are off.
        QCOMPARE(after.ScrollTo, -1);
        QVERIFY(!after.AcceptEnabled);
        QVERIFY(!after.FindEnabled);
        QVERIFY(!F->IsNotHappy());
        QCOMPARE(FaceShown(), Face(0));
        QVERIFY(F->Document().IsModified());

        // Ticks moved with their channels: second went from row 1 to row 3 and third stayed on row
        // 2.
        QCOMPARE(TreeOrder(), (QStringList{u"first"_qs, u"fourth"_qs, u"third"_qs, u"second"_qs}));
        QCOMPARE(Tree().CheckedCount(), 2);
        QVERIFY(!Tree().IsNodeChecked(0) && !Tree().IsNodeChecked(1));
        QVERIFY(Tree().IsNodeChecked(2) && Tree().IsNodeChecked(3));
        QVERIFY(Tree().ChannelAt(2)->IsChecked && Tree().ChannelAt(3)->IsChecked);
        QVERIFY(!F.Child<TChannelTreeView>("tvChannels")->selectionModel()->hasSelection());

        // The saved list follows the tree, every audio track right after its own channel.
        const QString saved = WorkFile(QStringLiteral("saved.dat"));
        F->Document().SaveChannelList(saved, false);
        TChannels list;
        list.LoadFromFile(saved);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Channel(i)->Name() + (list.Channel(i)->IsSubChannel() ? u"*"_qs : u""_qs);
        QCOMPARE(names,
                 (QStringList{u"first"_qs, u"fourth"_qs, u"fourth audio*"_qs, u"fourth audio 2*"_qs,
                              u"third"_qs, u"second"_qs, u"second audio*"_qs}));
    }

    void answeringNoChangesNothing() {
        LoadFour();
        // The queued no: Accept asks once and then leaves the preview, the tree and the document
        // as they were.
        TDialogSeam::AddAnswer(false);
        TPreviewState state;
        QVERIFY(RunPreview([&](TfrmMakeManHappy& window) {
            Child<QPushButton>(&window, "btnAccept")->click();
            state = StateOf(window);
        }));
        QCOMPARE(TDialogSeam::ShownTexts().size(), 1);
        QCOMPARE(state.Red.size(), 2);
        QVERIFY(state.AcceptEnabled);
        QCOMPARE(TreeOrder(), (QStringList{u"first"_qs, u"second"_qs, u"third"_qs, u"fourth"_qs}));
        QVERIFY(!F->Document().IsModified());
        QVERIFY(F->IsNotHappy());
    }

    void groupedListHasNothingToAcceptOrFind() {
        // Roots that differ only in case are one group: this list is grouped already.
        Load({Main("a", "x", "One"), Main("b", "X", "ONE"), Main("c", "x", "two")});
        TPreviewState state;
        QVERIFY(RunPreview([&](TfrmMakeManHappy& window) { state = StateOf(window); }));
        QCOMPARE(state.Text,
                 u"One\r\n   x\r\n      [0] a\r\n      [1] b\r\ntwo\r\n   x\r\n      [2] c\r\n"_qs);
        QVERIFY(state.Red.isEmpty());
        QCOMPARE(state.ScrollTo, -1);
        QVERIFY(!state.AcceptEnabled);
        QVERIFY(!state.FindEnabled);
        QVERIFY(!F->IsNotHappy());
        QCOMPARE(FaceShown(), Face(0));
    }

    void findCopyAndPlaceInTheSettings() {
        LoadFour();
        // The saved place and client size decide where the window opens; on closing, the size it
        // was given is written back.
        Settings().frmMakeManHappyLeft = 40;
        Settings().frmMakeManHappyTop = 50;
        Settings().frmMakeManHappyClientWidth = 500;
        Settings().frmMakeManHappyClientHeight = 300;
        int caretAfterFind = -1;
        QRect geometry;
        QString copied;
        QVERIFY(RunPreview([&](TfrmMakeManHappy& window) {
            geometry = window.geometry();
            Child<THappyManView>(&window, "reHappyMan")
                ->PutCaretOnLine(Child<THappyManView>(&window, "reHappyMan")->LineCount() - 1);
            Child<QPushButton>(&window, "btnFind")->click();
            caretAfterFind = Child<THappyManView>(&window, "reHappyMan")->CaretLine();
            Child<QPushButton>(&window, "btnCopy")->click();
            copied = QGuiApplication::clipboard()->text();
            window.move(60, 70);
            window.resize(520, 330);
        }));
        QCOMPARE(caretAfterFind, 3);
        // Copy puts the whole preview text on the clipboard, the same text the structure produces.
        QCOMPARE(copied, F->TheStructure().DisplayHappyMan().Text());
        QVERIFY(copied.startsWith(u"one\r\n   cat1\r\n"_qs));
        QCOMPARE(geometry.size(), QSize(500, 300));
        QCOMPARE(Settings().frmMakeManHappyClientWidth, 520);
        QCOMPARE(Settings().frmMakeManHappyClientHeight, 330);
    }

    void escapeClosesTheWindow() {
        LoadFour();
        bool closedByEscape = false;
        const auto modal = WhenModal([&](QWidget* window) {
            QVERIFY(qobject_cast<TfrmMakeManHappy*>(window));
            // The key goes to the focused widget when there is one, so Escape travels the normal
            // key path.
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
            closedByEscape = !window->isVisible();
        });
        QVERIFY(F.Trigger(QStringLiteral("actMakeManHappy"), {.ProcessEvents = false}));
        QVERIFY(closedByEscape);
    }
};

// QTEST_MAIN is needed because the tests show widgets and use the clipboard.
QTEST_MAIN(TestMakeManHappy)
#include "tst_makemanhappy.moc"
