#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UPdfExport.h"
#include "main/UMain.h"
#include "ui/UMessages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page objects of a PDF (the page tree itself is /Type /Pages).
int PageCount(const QByteArray& pdf) {
    return int(QString::fromLatin1(pdf).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)));
}

QList<TChannelRec> Channels(int count) {
    QList<TChannelRec> records;
    for (int i = 0; i < count; ++i)
        records << Main(u"Channel %1"_s.arg(i)).Ids(quint16(i + 1), 1, 1);
    return records;
}

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    // Runs "Export PDF..." with the choices made in its window.
    void Export(const QString& path, const QString& title, int fontSize, bool tickedOnly) {
        TDialogSeam::AddFileName(path);
        const auto modal = WhenModal(
            [=](QWidget* w) {
                Child<QLineEdit>(w, "edtTitle")->setText(title);
                Child<QSpinBox>(w, "edtFontSize")->setValue(fontSize);
                Child<QCheckBox>(w, "chbTickedOnly")->setChecked(tickedOnly);
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actExportPdf"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
    }

private Q_SLOTS:
    void init() {
        QVERIFY(F.Prepare());
        QVERIFY(F.Open({.Show = false}));
    }
    void cleanup() { F.Cleanup(); }

    // A larger font takes more pages for the same channels; only the ticked ones take
    // fewer; the title goes into the document, and the list is not touched.
    void pagesFollowTheChannelsAndTheFontSize() {
        QVERIFY(F.Load(F.Path(), Channels(150)));
        const QByteArray list = ReadAll(F.Path());

        Export(F.Path(u"small"_s), u"Meine Sender"_s, 8, false);
        const QByteArray small = ReadAll(F.Path(u"small.pdf"_s));
        QVERIFY(small.startsWith("%PDF-"));
        const int smallPages = PageCount(small);
        QVERIFY2(smallPages >= 2, qPrintable(QString::number(smallPages)));
        QCOMPARE(TDialogSeam::ShownTexts().value(0),
                 QDir::toNativeSeparators(F.Path(u"small.pdf"_s)) +
                     u"\r\nExported: 150 channels.\r\nPages: %1"_s.arg(smallPages));
        // The document's title, as PDF readers show it (UTF-16 in the info dictionary).
        QVERIFY(small.contains(QByteArray("/Title")));

        Export(F.Path(u"large"_s), u"Meine Sender"_s, 20, false);
        const int largePages = PageCount(ReadAll(F.Path(u"large.pdf"_s)));
        QVERIFY2(largePages > smallPages * 2,
                 qPrintable(u"%1 against %2"_s.arg(largePages).arg(smallPages)));

        for (int row = 0; row < 3; ++row)
            F.Tree().CheckNode(row);
        Export(F.Path(u"ticked"_s), u"Drei"_s, 20, true);
        QCOMPARE(PageCount(ReadAll(F.Path(u"ticked.pdf"_s))), 1);
        QVERIFY(TDialogSeam::ShownTexts().last().endsWith(u"Exported: 3 channels.\r\nPages: 1"_s));

        QCOMPARE(ReadAll(F.Path()), list);
        QVERIFY(!F->Document().IsModified());
    }

    // The page count the writer reports is the one in the file, and every channel has its
    // line: pages times lines per page cover them exactly once.
    void theWriterCountsThePagesItWrites() {
        QVERIFY(F.Load(F.Path(), Channels(300)));
        TPdfOptions options;
        options.Title = u"Liste"_s;
        options.FontSize = 12;
        options.Date = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
        const TPdfResult result = ChannelsAsPdf(F.Tree(), false, options);
        QCOMPARE(result.Channels, 300);
        QCOMPARE(PageCount(result.Bytes), result.Pages);
        const TPdfResult one = ChannelsAsPdf(F.Tree(), true, options);
        QCOMPARE(one.Channels, 0);
        QCOMPARE(one.Pages, 1);
        QCOMPARE(PageCount(one.Bytes), 1);
    }

    // The number is what a printed list is read by: at any font size and with many columns it
    // is printed whole, and the other columns share the rest of the page.
    void numbersArePrintedWholeAtAnyFontSize_data() {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("extraColumns");
        QTest::newRow("10 pt, 2,000 channels, no columns") << 10 << 1999 << 0;
        QTest::newRow("24 pt, 2,000 channels, four columns") << 24 << 1999 << 4;
        QTest::newRow("28 pt, 100,000 channels, six columns") << 28 << 99999 << 6;
        QTest::newRow("8 pt, ten channels") << 8 << 9 << 0;
    }
    void numbersArePrintedWholeAtAnyFontSize() {
        QFETCH(int, fontSize);
        QFETCH(int, largest);
        QFETCH(int, extraColumns);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QPainter painter(&writer);
        const qreal pageWidth = painter.viewport().width();
        QFont body = painter.font();
        body.setPointSize(fontSize);
        QFont bold = body;
        bold.setBold(true);
        QStringList headings = {u"No"_s, u"Name"_s, u"Category"_s, u"Root"_s, u"Type"_s};
        for (int k = 0; k < extraColumns; ++k)
            headings << u"Column %1"_s.arg(k);
        const qreal padding = QFontMetricsF(body, &writer).lineSpacing() * 0.3;

        const std::vector<qreal> widths =
            PdfColumnWidths(headings, largest, pageWidth, body, bold, &writer, padding);
        QCOMPARE(widths.size(), size_t(headings.size()));
        const QFontMetricsF metrics(body, &writer);
        for (const int number : {0, largest / 3, largest}) {
            const QString text = QString::number(number);
            QCOMPARE(metrics.elidedText(text, Qt::ElideRight, widths[0] - padding), text);
        }
        QCOMPARE(
            QFontMetricsF(bold, &writer).elidedText(u"No"_s, Qt::ElideRight, widths[0] - padding),
            u"No"_s);
        qreal total = 0;
        for (size_t k = 0; k < widths.size(); ++k) {
            QVERIFY2(widths[k] > 0, qPrintable(QString::number(k)));
            total += widths[k];
        }
        QVERIFY2(qAbs(total - pageWidth) < 1, qPrintable(u"%1 of %2"_s.arg(total).arg(pageWidth)));
        // The name keeps the largest share of what is left.
        QVERIFY(widths[1] > widths[2] && widths[1] > widths[0]);
        painter.end();
    }

    // The columns the tree shows join the fixed ones, as the tree shows them, each once;
    // beyond two of them the page turns to landscape.
    void shownColumnsJoinTheTable() {
        QVERIFY(F.Load(F.Path(), Channels(3)));
        TPdfOptions options;
        options.Title = u"Liste"_s;
        const QByteArray upright = ChannelsAsPdf(F.Tree(), false, options).Bytes;

        F.Tree().SetColumns({ccServiceID, ccName, ccCategory});
        QCOMPARE(PdfHeadings(F.Tree()),
                 QStringList({u"No"_s, u"Name"_s, u"Category"_s, u"Root"_s, u"Type"_s,
                              ChannelColumnCaption(ccServiceID)}));
        const QStringList cells = PdfCells(F.Tree(), 1);
        QCOMPARE(cells.size(), 6);
        QCOMPARE(cells.mid(0, 2), QStringList({u"1"_s, u"Channel 1"_s}));
        QCOMPARE(cells[5], u"2"_s);
        QCOMPARE(cells[5], F.Tree().data(F.Tree().index(1, 1)).toString());

        F.Tree().SetColumns({ccServiceID, ccFrequency, ccEncrypted});
        QCOMPARE(PdfHeadings(F.Tree()).size(), 8);
        const QByteArray turned = ChannelsAsPdf(F.Tree(), false, options).Bytes;
        const QRegularExpression box(u"/MediaBox \\[0 0 (\\d+)[.\\d]* (\\d+)"_s);
        const auto match = box.match(QString::fromLatin1(upright));
        const auto turnedMatch = box.match(QString::fromLatin1(turned));
        QVERIFY(match.hasMatch() && turnedMatch.hasMatch());
        QVERIFY(match.captured(1).toInt() < match.captured(2).toInt());
        QVERIFY(turnedMatch.captured(1).toInt() > turnedMatch.captured(2).toInt());
    }
};

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
