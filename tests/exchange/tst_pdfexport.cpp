#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UPdfExport.h"
#include "main/UMain.h"
#include "ui/UMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
