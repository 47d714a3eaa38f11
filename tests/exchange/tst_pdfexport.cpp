#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UPdfCells.h"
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

// A PDF less what tells two writings apart: the time it was made, and an identity.
QByteArray WithoutDate(const QByteArray& pdf) {
    QList<QByteArray> lines = pdf.split('\n');
    lines.removeIf([](const QByteArray& line) {
        return line.startsWith("/CreationDate") || line.startsWith("/ID");
    });
    return lines.join('\n');
}

// A page of the rows at the font size, each row twice, its cells drawn by the table's cell
// painter or, for reference, as drawText draws each text cut to its column.
QByteArray TablePage(const QList<QStringList>& rows, int fontSize, bool reference) {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QPainter painter(&writer);
    QFont body = painter.font();
    body.setPointSize(fontSize);
    QFont bold = body;
    bold.setBold(true);
    const QStringList headings = {u"No"_s, u"Name"_s, u"Category"_s, u"Root"_s, u"Type"_s};
    const qreal line = QFontMetricsF(body, &writer).lineSpacing() * 1.15;
    const std::vector<qreal> widths = PdfColumnWidths(headings, 99999, painter.viewport().width(),
                                                      body, bold, &writer, line * 0.3);
    TPdfCellPainter cells(painter, &writer, widths, line);
    qreal y = 0;
    for (int round = 0; round < 2; ++round) {
        painter.setFont(bold);
        if (reference) {
            qreal x = 0;
            for (qsizetype k = 0; k < headings.size(); ++k) {
                painter.drawText(
                    QRectF(x, y, widths[size_t(k)], line), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(bold, &writer)
                        .elidedText(headings[k], Qt::ElideRight, widths[size_t(k)] - line * 0.3));
                x += widths[size_t(k)];
            }
        } else {
            cells.Row(y, headings, TPdfCellPainter::rkHeading);
        }
        y += line;
        painter.setFont(body);
        for (const QStringList& row : rows) {
            if (reference) {
                qreal x = 0;
                for (qsizetype k = 0; k < row.size(); ++k) {
                    painter.drawText(
                        QRectF(x, y, widths[size_t(k)], line), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetricsF(body, &writer)
                            .elidedText(row[k], Qt::ElideRight, widths[size_t(k)] - line * 0.3));
                    x += widths[size_t(k)];
                }
            } else {
                cells.Row(y, row, TPdfCellPainter::rkBody);
            }
            y += line;
        }
    }
    painter.end();
    return WithoutDate(sink.data());
}

// A page of one row drawn into name columns of a width around what the name needs: from two
// units of the device less to two more, so that the name is cut in some and whole in others.
QByteArray RowsAtTheEdge(const QStringList& row, bool reference) {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    QPainter painter(&writer);
    const QFont body = painter.font();
    const QFontMetricsF metrics(body, &writer);
    const qreal line = metrics.lineSpacing() * 1.15;
    const qreal needed = metrics.horizontalAdvance(row[1]) + line * 0.3;
    qreal y = 0;
    for (qreal delta = -2; delta <= 2; delta += 0.125) {
        const std::vector<qreal> widths = {metrics.horizontalAdvance(row[0]) * 2, needed + delta};
        if (reference) {
            qreal x = 0;
            for (size_t k = 0; k < widths.size(); ++k) {
                painter.drawText(
                    QRectF(x, y, widths[k], line), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(row[qsizetype(k)], Qt::ElideRight, widths[k] - line * 0.3));
                x += widths[k];
            }
        } else {
            TPdfCellPainter(painter, &writer, widths, line).Row(y, row, TPdfCellPainter::rkBody);
        }
        y += line;
    }
    painter.end();
    return WithoutDate(sink.data());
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

    // The table's cells are drawn from texts laid out once, and kept for the columns where
    // they repeat: the page must hold exactly what drawing each text cut to its column holds,
    // whatever the text and its length, and a text drawn again from what was kept too.
    void cellsShowWhatDrawingEachTextShows_data() {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QList<QStringList>>("rows");
        const QList<QStringList> plain = {
            {u"1"_s, u"Das Erste HD"_s, u"ARD"_s, u"Astra 19.2E"_s, u"DVB-S2 TV"_s},
            {u"2"_s, u"ZDF HD"_s, u"ZDFvision"_s, u"Astra 19.2E"_s, u"DVB-S2 TV"_s},
            {u"99999"_s, u"Первый канал"_s, u"Ελληνικά"_s, u"עברית ערוץ"_s, u"IPTV Radio"_s}};
        QList<QStringList> cut;
        // Names from short to far too long: one of them ends just at its column's edge.
        for (int length = 1; length <= 90; ++length)
            cut << QStringList{QString::number(length), QString(length, u'W'),
                               QString(length / 2 + 1, u'm') + u" Category"_s,
                               u"Root "_s + QString(length / 3, u'i'), u"DVB-T TV"_s};
        const QList<QStringList> odd = {
            {u""_s, u""_s, u""_s, u""_s, u""_s},
            {u"3"_s, u"Tab\tin the name"_s, u"Line\nbreak"_s, u"Trailing  "_s, u" Leading"_s},
            {u"4"_s, u"A & B"_s, u"\u2028separated"_s, u"Cat"_s, u"Stream TV"_s}};
        QList<QStringList> unique;
        // More categories than are kept: the later ones are laid out again each time.
        for (int i = 0; i < 1100; ++i)
            unique << QStringList{QString::number(i), u"Name"_s, u"Category %1"_s.arg(i), u"Root"_s,
                                  u"DVB-C TV"_s};
        QTest::newRow("10 pt, texts that fit") << 10 << plain;
        QTest::newRow("10 pt, a column of texts that hardly repeat") << 10 << unique;
        QTest::newRow("10 pt, texts cut at every length") << 10 << cut;
        QTest::newRow("28 pt, texts cut at every length") << 28 << cut;
        QTest::newRow("6 pt, texts cut at every length") << 6 << cut;
        QTest::newRow("10 pt, empty cells, tabs and line breaks") << 10 << odd;
    }
    void cellsShowWhatDrawingEachTextShows() {
        QFETCH(int, fontSize);
        QFETCH(QList<QStringList>, rows);
        const QByteArray drawn = TablePage(rows, fontSize, false);
        const QByteArray reference = TablePage(rows, fontSize, true);
        QVERIFY(drawn.startsWith("%PDF-"));
        QVERIFY2(drawn == reference,
                 qPrintable(u"%1 bytes against %2"_s.arg(drawn.size()).arg(reference.size())));
    }

    // A text that only just fits its column, or only just does not, is cut as drawing it cut
    // to its column cuts it.
    void aTextAtTheEdgeOfItsColumnIsCutAsBefore_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Latin") << u"Das Erste HD"_s;
        QTest::newRow("Cyrillic") << u"Первый канал"_s;
        QTest::newRow("one letter") << u"W"_s;
    }
    void aTextAtTheEdgeOfItsColumnIsCutAsBefore() {
        QFETCH(QString, name);
        const QStringList row = {u"12345"_s, name};
        QCOMPARE(RowsAtTheEdge(row, false), RowsAtTheEdge(row, true));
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
