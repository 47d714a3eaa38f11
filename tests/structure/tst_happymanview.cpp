/*
 * Qt Test cases for THappyManView, a list view of the lines of a TStructureText built by Sample.
 * Painting is checked by grabbing the viewport and classifying pixel colours within each line's
 * visual rectangle. Copying checks that selected rows reach the clipboard in text order with CRLF
 * line ends, from the Copy key, CopySelection and the context-menu actions. Further tests cover
 * the caret, the arrow keys with Shift, and how the horizontal scroll range follows the widest
 * line.
 */
#include "common/GuiTest.h"
#include "structure/UHappyManView.h"
#include "structure/UStructure.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// A root, a category and `channels` channel lines; every third channel line has a red tail.
TStructureText Sample(int channels, const QString& longName = {},
                      const QString& category = u"ARD"_s) {
    // Rows come out as root, category, then channel i at row i + 2.
    TStructureText text;
    text.AddRoot(u"Astra 19.2E");
    text.AddCategory(category);
    for (int i = 0; i < channels; ++i) {
        // Only the middle channel, channels / 2, takes longName; with 40 channels that is channel
        // 20 on row 22.
        const QString name = i == channels / 2 && !longName.isEmpty()
                                 ? longName
                                 : u"Channel "_s + QString::number(i);
        // When i % 3 == 1 the third argument differs from i, for example 8 for channel 1, giving
        // the red tail "[8]" seen in the copied text.
        text.AddChannel(i, name, i % 3 == 1 ? i + 7 : i);
    }
    return text;
}

// InkCount is last so it gives the size of the count array.
enum TInk { Plain, InBlue, InGreen, InRed, InkCount };

// Counts the strongly coloured pixels of one line as painted, and where the first red one
// stands.
struct TLineInk {
    int Count[InkCount] = {};
    // Both stay -1 when the line has no pixel of that kind.
    int FirstRedX = -1;
    int LastBlackX = -1;
};

TLineInk InkOf(const QImage& image, const QRect& line) {
    // By which channel stands out rather than by fixed levels: a thin font, smoothed, paints few
    // pixels in the full colour and many in paler shades of it.
    constexpr int Lead = 40;
    TLineInk ink;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            // A pixel counts as red when red beats the larger of the other two by more than Lead;
            // (200, 120, 130) leads by 70 and counts.
            if (r - std::max(g, b) > Lead) {
                ++ink.Count[InRed];
                if (ink.FirstRedX < 0 || x < ink.FirstRedX)
                    ink.FirstRedX = x;
            } else if (b - std::max(r, g) > Lead) {
                ++ink.Count[InBlue];
            } else if (g - std::max(r, b) > Lead) {
                ++ink.Count[InGreen];
            } else if (std::max({r, g, b}) < 110 &&
                       std::max({r, g, b}) - std::min({r, g, b}) < 30) {
                ++ink.Count[Plain];
                ink.LastBlackX = std::max(ink.LastBlackX, x);
            }
        }
    return ink;
}

} // namespace

class TestHappyManView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsEveryRunInItsColourAndWeightInOrder() {
        THappyManView view;
        view.resize(400, 200);
        view.SetText(Sample(4));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Focus is cleared before grabbing so the picture is taken of an unfocused view.
        view.clearFocus();
        const QImage image = view.viewport()->grab().toImage();
        const auto line = [&](int n) {
            // visualRect is in viewport coordinates, which match the image grabbed from the
            // viewport.
            return InkOf(image, view.visualRect(view.model()->index(n, 0)));
        };

        const TLineInk root = line(0);
        QVERIFY(root.Count[InBlue] > 20);
        QCOMPARE(root.Count[InRed] + root.Count[InGreen], 0);
        const TLineInk category = line(1);
        QVERIFY(category.Count[InGreen] > 10);
        QCOMPARE(category.Count[InRed] + category.Count[InBlue], 0);
        const TLineInk still = line(2); // channel 0: no red tail
        QVERIFY(still.Count[Plain] > 20);
        QCOMPARE(still.Count[InRed] + still.Count[InBlue] + still.Count[InGreen], 0);
        const TLineInk moving = line(3); // channel 1: red tail after the black text
        QVERIFY(moving.Count[Plain] > 20);
        QVERIFY(moving.Count[InRed] > 10);
        // The red tail must start strictly to the right of the last black text pixel.
        QVERIFY(moving.FirstRedX > moving.LastBlackX);
        // The blue root is bold: more ink than the same letters take in the regular green of
        // a category line, counted whatever the colour.
        view.SetText(Sample(1, {}, u"Astra 19.2E"_s));
        const QImage same = view.viewport()->grab().toImage();
        const auto inked = [&](int n) {
            const QRect rect = view.visualRect(view.model()->index(n, 0));
            // The row's top-right pixel is taken as the background colour.
            const QColor paper = same.pixelColor(rect.right(), rect.top());
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QColor c = same.pixelColor(x, y);
                    count += std::max({std::abs(c.red() - paper.red()),
                                       std::abs(c.green() - paper.green()),
                                       std::abs(c.blue() - paper.blue())}) > 60;
                }
            return count;
        };
        // The bold line needs more than 10% extra ink; with 200 regular pixels, 200 * 11 / 10 is
        // 220, so bold needs at least 221.
        QVERIFY2(inked(0) > inked(1) * 11 / 10,
                 qPrintable(u"bold %1, regular %2"_s.arg(inked(0)).arg(inked(1))));
    }

    void copiesTheSelectedLinesInTextOrderWithTheirLineEnds() {
        THappyManView view;
        view.SetText(Sample(6));
        QItemSelectionModel& selection = *view.selectionModel();
        const auto row = [&](int n) { return view.model()->index(n, 0); };
        // Rows 5, 2, 3 and 3 again are selected out of order; the copy has rows 2, 3, 5 (channels
        // 0, 1, 3) in text order with no duplicate.
        selection.select(row(5), QItemSelectionModel::Select);
        selection.select(QItemSelection(row(2), row(3)), QItemSelectionModel::Select);
        selection.select(row(3), QItemSelectionModel::Select); // selected twice, copied once
        QTest::keySequence(&view, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"      [0] Channel 0\r\n      [1] Channel 1   [8]\r\n      [3] Channel 3\r\n"_s);

        view.selectAll();
        view.CopySelection();
        QCOMPARE(QGuiApplication::clipboard()->text(), view.Text().Text());
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(u"[5] Channel 5\r\n"_s));

        view.clearSelection();
        QCOMPARE(view.SelectedText(), QString());

        // The right-click menu does the same.
        QAction* all = Child<QAction>(&view, "actSelectAllLines");
        QAction* copy = Child<QAction>(&view, "actCopyLines");
        QVERIFY(all && copy && view.actions().contains(all) && view.actions().contains(copy));
        // Clearing first proves that the actions wrote the clipboard themselves.
        QGuiApplication::clipboard()->clear();
        all->trigger();
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), view.Text().Text());
    }

    // Everything is selected and scrolled fully right first, so the test shows that moving the
    // caret drops the selection, brings the line into sight and scrolls back to the left edge.
    void caretGoesToTheLineWithNothingSelectedAndInSight() {
        THappyManView view;
        view.resize(300, 150);
        view.SetText(Sample(5000));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.selectAll();
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        view.PutCaretOnLine(4000);
        QCOMPARE(view.CaretLine(), 4000);
        QVERIFY(!view.selectionModel()->hasSelection());
        QVERIFY(view.viewport()->rect().contains(view.visualRect(view.model()->index(4000, 0))));
        QCOMPARE(view.horizontalScrollBar()->value(), view.horizontalScrollBar()->minimum());
        // Lines that do not exist leave the caret where it is.
        view.PutCaretOnLine(5002);
        view.PutCaretOnLine(-1);
        QCOMPARE(view.CaretLine(), 4000);
    }

    void arrowKeysMoveTheCaretAndShiftSelectsWholeLines() {
        THappyManView view;
        view.SetText(Sample(10));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PutCaretOnLine(2);
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.CaretLine(), 3);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(view.CaretLine(), 5);
        QCOMPARE(view.SelectedText(), view.Text().Lines(3, 5));
    }

    void theWidestLineCanBeScrolledIntoSight() {
        THappyManView view;
        view.resize(200, 150);
        const QString longName = u"W"_s.repeated(60) + u" and then some"_s;
        view.SetText(Sample(40, longName));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The long line (channel 20) has no red tail.
        const int needed = QFontMetrics(view.font()).horizontalAdvance(view.Text().Line(22));
        QVERIFY2(view.ContentWidth() >= needed,
                 qPrintable(u"%1 < %2"_s.arg(view.ContentWidth()).arg(needed)));
        QScrollBar& bar = *view.horizontalScrollBar();
        // The largest scroll value plus the visible width must reach the line's full advance.
        QVERIFY(bar.maximum() + view.viewport()->width() >= needed);

        // A shorter text gives the room back: the width is not the first text's for good.
        view.SetText(Sample(3));
        QApplication::processEvents();
        QVERIFY(view.ContentWidth() < needed / 2);
        QCOMPARE(bar.maximum(), 0);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestHappyManView)
#include "tst_happymanview.moc"
