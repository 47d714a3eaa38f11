/*
 * Exercises the "Apply CSV..." action, which reads a table of channel identities and reorders the
 * open list to follow it, taking names, categories and roots from their columns when the matching
 * boxes are ticked; the table reader is also tested on its own. Each test loads a list through the
 * fixture, writes or exports a table, and drives the options window through Apply. It then checks
 * the tree order, the list's bytes, the modified flag, the undo action and the texts the dialog
 * seam recorded. A table the list already follows leaves all of these as they were, and a
 * malformed one shows one error and changes nothing.
 */
#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UCsvApply.h"
#include "main/UMain.h"
#include "platform/UCodePages.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Code page 65001 is UTF-8, so names written and read back keep every letter;
// anEditedTableSortsAndRenamesTheList sets the index back to 0 for its own table.
void UseUtf8Names() {
    Settings().CodepageIndex = 1;
    Settings().ForcedCodePage = 65001;
}

// True only if the file opened and every byte went out, so a short write fails the test's QVERIFY.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A list with what a table must carry through: a satellite channel with audio tracks and a
// name that needs quotes, an IPTV radio channel, a name a spreadsheet would take for a
// formula, and the same channel twice.
QList<TChannelRec> SampleRecords() {
    // Built once so the second record can copy it: both then carry the identity 100, 1057, 1, and
    // the copy becomes an audio track under it.
    const TChannelRecBuilder sat = TChannelRecBuilder()
                                       .Name(u"Sport, \"Live\""_s)
                                       .Category(u"Спорт"_s)
                                       .Root(u"Astra"_s)
                                       .TunerType(ttSatellite)
                                       .SecondGeneration()
                                       .Frequency(11494)
                                       .Ids(100, 1057, 1)
                                       .Video();
    // Six records but five top-level channels, since the audio track sits under the first; the
    // export therefore writes five rows, which is the "Rows: 5" the report must show.
    return {
        sat,
        TChannelRecBuilder(sat).SubChannel().AudioPID(103),
        TChannelRecBuilder().Name(u"東京 FM"_s).Root(u"IP"_s).IPTV(239, 1, 1, 5, 1234).Ids(7, 8, 9),
        TChannelRecBuilder()
            .Name(u"=cmd"_s)
            .Category(u"Line1\r\nLine2"_s)
            .Root(u"Kabel"_s)
            .TunerType(ttCable)
            .Ids(3, 2, 1)
            .Video(),
        Main(u"Twice"_s).TunerType(ttSatellite).Ids(5, 5, 5),
        Main(u"Twice"_s).TunerType(ttSatellite).Ids(5, 5, 5).AudioPID(9),
    };
}

// Only top-level rows are listed, so audio tracks under a channel never appear in the comparisons.
QStringList Names(const TChannelTreeModel& tree) {
    QStringList names;
    for (int row = 0; row < tree.TopCount(); ++row)
        names << tree.ChannelAt(row)->Name();
    return names;
}

} // namespace

class TestCsvApply : public QObject {
    Q_OBJECT

private:
    // Prepared and opened by init before each test and released by cleanup after it.
    TMainWindowFixture F;

    // "Apply CSV..." on the file with the boxes named ticked in its window.
    void Apply(const QString& path, const QStringList& boxes) {
        // The file name is queued and the window handler armed before the action fires, since the
        // window opens while Trigger runs.
        TDialogSeam::AddFileName(path);
        const auto modal = WhenModal(
            [boxes](QWidget* w) {
                for (const QString& box : boxes)
                    Child<QCheckBox>(w, box)->setChecked(true);
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actApplyCsv"_s, {.UpdateActionsFirst = true}));
        // Fails the test if the options window never opened, for example when the action stopped
        // before showing it.
        QVERIFY(modal->Ran());
    }

private Q_SLOTS:
    // Names default to UTF-8 here, so only a test that sets another code page sees a different
    // encoding.
    void init() {
        QVERIFY(F.Prepare());
        UseUtf8Names();
        QVERIFY(F.Open({.Show = false}));
    }
    void cleanup() { F.Cleanup(); }

    // "order only" ticks no box; the other row ticks all three, so names, categories and roots are
    // written back as well and must still match.
    void anExportedTableReadBackChangesNothing_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("order only") << QStringList();
        QTest::newRow("names, categories and roots")
            << QStringList({u"chbNames"_s, u"chbCategories"_s, u"chbRoots"_s});
    }

    // Through "Export..." and back: every row finds its own channel, the same channel twice
    // included, and neither the list nor the undo history changes.
    void anExportedTableReadBackChangesNothing() {
        QFETCH(QStringList, boxes);
        QVERIFY(F.Load(F.Path(), SampleRecords()));
        // Row 1 is 東京 FM, because the audio track sits under row 0 instead of taking a row of its
        // own.
        F.Tree().CheckNode(1);
        const QByteArray before = F->Document().Channels().ToBytes();
        const QString table = F.Path(u"table.csv"_s);
        // This answer is queued ahead of the file name, so it is used first.
        TDialogSeam::AddAnswer(false); // the whole list, not only the ticked channel
        TDialogSeam::AddFileName(table);
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        QVERIFY(QFile::exists(table));
        // Drops the export's own report, so only the apply report is compared below.
        TDialogSeam::ClearShown();

        Apply(table, boxes);
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList(QDir::toNativeSeparators(table) +
                             u"\r\nRows: 5. Channels found: 5.\r\nThe list already follows the "
                             "table: nothing changed."_s));
        // The bytes match even with all three boxes ticked: the quoted name, the CR LF category
        // and "=cmd" all come back as they went out.
        QCOMPARE(F->Document().Channels().ToBytes(), before);
        QVERIFY(!F->Document().IsModified());
        QVERIFY(!F.Action(u"actUndo"_s)->isEnabled());
        // The tick survives the apply, so applying does not retick channels the table matches.
        QCOMPARE(F.TickedNames(), u"東京 FM"_s);
    }

    // A table saved by a spreadsheet: semicolons, its own column order, a code page instead
    // of UTF-8, rows moved and renamed, one row of a channel the list lacks, one channel the
    // table lacks. One undo step takes it all back.
    void anEditedTableSortsAndRenamesTheList() {
        Settings().CodepageIndex = 0; // names in the system's code page, as the table
        // C has an audio track "C en" with C's identity 3, 1, 1, so the track follows C wherever C
        // moves.
        QVERIFY(F.Load(F.Path(), {Main(u"A"_s).TunerType(ttSatellite).Ids(1, 1, 1),
                                  Main(u"B"_s).TunerType(ttSatellite).Ids(2, 1, 1),
                                  Main(u"C"_s).TunerType(ttSatellite).Ids(3, 1, 1),
                                  Sub(u"C en"_s).TunerType(ttSatellite).Ids(3, 1, 1)}));
        const QByteArray before = F->Document().Channels().ToBytes();
        const QString text = u"SID;Name;TID;Tuner Type;Root;NID;Category\r\n"
                             "3;Cäsar;1;DVB-S2;Astra;1;Nachrichten\r\n"
                             "9;Unknown;1;DVB-S;Astra;1;x\r\n"
                             "1;'=A;1;DVB-S;Astra;1;\"Kat;1\"\r\n"_s;
        const QByteArray bytes = EncodeToCodePage(text, SystemAnsiCodePage());
        QVERIFY(!bytes.contains("\xC3")); // not UTF-8
        const QString table = F.Path(u"edited.csv"_s);
        QVERIFY(WriteFile(table, bytes));

        Apply(table, {u"chbNames"_s, u"chbCategories"_s, u"chbRoots"_s});
        // The matched channels take the table's order, C then A, and B, which the table lacks,
        // goes last.
        QCOMPARE(Names(F.Tree()), QStringList({u"Cäsar"_s, u"=A"_s, u"B"_s}));
        const TChannel& c = *F.Tree().ChannelAt(0);
        QCOMPARE(c.Category() + u'|' + c.Root(), u"Nachrichten|Astra"_s);
        // The quotes are gone and the semicolon inside them is kept as text.
        QCOMPARE(F.Tree().ChannelAt(1)->Category(), u"Kat;1"_s);
        // The audio track stays under its channel, and its name.
        QCOMPARE(F.Tree().SubChannelsAt(0)[0]->Name(), u"C en"_s);
        QCOMPARE(F.Tree().SubChannelsAt(0)[0]->Category(), u"Nachrichten"_s);
        // B is the only channel the table lacks, so it is the only one ticked, as the report
        // announces.
        QCOMPARE(F.TickedNames(), u"B"_s);
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList(QDir::toNativeSeparators(table) +
                             u"\r\nRows: 3. Channels found: 2.\r\nRows that match no channel: 1 "
                             "(lines 3)\r\nChannels the table lacks: 1; they follow the others, "
                             "ticked."_s));
        // Changed channels make the document modified, in contrast to the read-back test.
        QVERIFY(F->Document().IsModified());

        // The reorder, renames, categories and ticks together are undone by this single step.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F->Document().Channels().ToBytes(), before);
        QCOMPARE(Names(F.Tree()), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    }

    // Names that would not fit stay as they were; the order is still taken.
    void namesThatDoNotFitAreLeftAndCounted() {
        // Both channels keep the default root from Main, which the unchanged channel shows below
        // as "Root".
        QVERIFY(F.Load(F.Path(), {Main(u"A"_s).TunerType(ttSatellite).Ids(1, 1, 1),
                                  Main(u"B"_s).TunerType(ttSatellite).Ids(2, 1, 1)}));
        const QString table = F.Path(u"long.csv"_s);
        // Comma-separated, columns in yet another order: SID 2 comes first with a root of 26
        // letters, then SID 1 with root "R".
        QVERIFY(
            WriteFile(table, u"Tuner Type,NID,TID,SID,Root\r\nDVB-S,1,1,2,%1\r\nDVB-S,1,1,1,R\r\n"_s
                                 .arg(QString(26, u'r'))
                                 .toUtf8()));
        Apply(table, {u"chbRoots"_s});
        // The order is taken even though one row's root is refused.
        QCOMPARE(Names(F.Tree()), QStringList({u"B"_s, u"A"_s}));
        // B keeps its root because 26 letters do not fit, while A takes "R".
        QCOMPARE(F.Tree().ChannelAt(0)->Root(), u"Root"_s);
        QCOMPARE(F.Tree().ChannelAt(1)->Root(), u"R"_s);
        QVERIFY(TDialogSeam::ShownTexts().value(0).endsWith(
            u"Rows whose names do not fit (the channels keep theirs): 1"_s));
    }

    // Each row gives the bytes, the boxes to tick and the message expected after the native path
    // and ", ".
    void malformedTablesLeaveTheListAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        // Five columns, all parsed by the rows below except where a row breaks that.
        const QByteArray header = "Tuner Type,NID,TID,SID,Name\r\n";
        QTest::newRow("quote never closes")
            << QByteArray(header + "DVB-S,1,1,2,B\r\nDVB-S,1,1,1,\"A\r\nmore\r\n") << QStringList()
            << u"line 3: a quoted field has no closing quote"_s;
        QTest::newRow("ID not a number")
            << QByteArray(header + "DVB-S,1,1,2,B\r\nDVB-S,1,x,1,A\r\n") << QStringList()
            << u"line 3: TID is not a number from 0 to 65535: x"_s;
        // 70000 exceeds the 16-bit range that the message states for every identity column.
        QTest::newRow("ID too large")
            << QByteArray(header + "DVB-S,70000,1,2,B\r\n") << QStringList()
            << u"line 2: NID is not a number from 0 to 65535: 70000"_s;
        QTest::newRow("row longer than the header")
            << QByteArray(header + "DVB-S,1,1,2,B,extra\r\n") << QStringList()
            << u"line 2: the row has 6 fields, the header names 5"_s;
        // A missing SID column is refused even with no box ticked, since rows cannot be matched to
        // channels without it.
        QTest::newRow("no identity column")
            << QByteArray("Tuner Type,NID,TID,Name\r\nDVB-S,1,1,B\r\n") << QStringList()
            << u"line 1: the header names no SID column"_s;
        // A column is required only when its box is ticked, so the same header passes in the other
        // rows.
        QTest::newRow("category asked, no column")
            << QByteArray(header + "DVB-S,1,1,2,B\r\n") << QStringList({u"chbCategories"_s})
            << u"line 1: the header names no Category column"_s;
        QTest::newRow("empty file")
            << QByteArray() << QStringList() << u"line 1: the file has no header row"_s;
    }

    void malformedTablesLeaveTheListAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QVERIFY(F.Load(F.Path(), {Main(u"A"_s).TunerType(ttSatellite).Ids(1, 1, 1),
                                  Main(u"B"_s).TunerType(ttSatellite).Ids(2, 1, 1)}));
        const QByteArray before = F->Document().Channels().ToBytes();
        const QString table = F.Path(u"bad.csv"_s);
        QVERIFY(WriteFile(table, bytes));
        Apply(table, boxes);
        // Exactly one message: the error, with no report shown after it.
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QCOMPARE(TDialogSeam::Shown()[0].Kind, TMessageKind::Error);
        QCOMPARE(TDialogSeam::Shown()[0].Text, QDir::toNativeSeparators(table) + u", "_s + message);
        // The list's bytes, its order and the modified flag all stay as they were.
        QCOMPARE(F->Document().Channels().ToBytes(), before);
        QCOMPARE(Names(F.Tree()), QStringList({u"A"_s, u"B"_s}));
        QVERIFY(!F->Document().IsModified());
    }

    // The reader alone: separators, quotes, line breaks in fields, a "sep=" line, short rows.
    void theReaderTakesWhatSpreadsheetsWrite() {
        const CsvApply::TTable t = CsvApply::ReadTable(
            "sep=;\r\nA;B;C\r\n\"x;1\";\"say \"\"hi\"\"\";\"two\r\nlines\"\r\n\r\nshort\r\nlast;;",
            u"t.csv"_s);
        QCOMPARE(t.Header, QStringList({u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(t.Rows.size(), size_t(3));
        // A doubled quote inside quotes becomes one quote, and a CR LF inside quotes stays in the
        // field.
        QCOMPARE(t.Rows[0], QStringList({u"x;1"_s, u"say \"hi\""_s, u"two\r\nlines"_s}));
        // Short rows are padded to the header's three fields with null strings, and the empty
        // fields of "last;;" come back null too.
        QCOMPARE(t.Rows[1], QStringList({u"short"_s, QString(), QString()}));
        QCOMPARE(t.Rows[2], QStringList({u"last"_s, QString(), QString()}));
        QCOMPARE(t.Lines, std::vector<int>({3, 6, 7}));
    }
};

QTEST_MAIN(TestCsvApply)
#include "tst_csvapply.moc"
