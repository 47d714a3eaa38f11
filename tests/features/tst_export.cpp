/*
 * Tests the CSV export of the channel list, both the table builder called directly and the File
 * menu command that writes the table to a file. init runs before every test: it prepares the
 * fixture, switches names to UTF-8 and opens the main window hidden. Each test then loads records
 * built in the anonymous namespace and compares the bytes from CsvExport::ChannelsAsCsv, or from
 * the command, with expected rows. Dialogs are answered ahead of time through TDialogSeam, which
 * hands out its queued file names and Yes/No answers as the command asks. SetNextWriteFailureAfter
 * injects a failing write, and cleanup resets it after every test.
 */
#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCsvExport.h"
#include "main/UMain.h"
#include "platform/UAtomicFile.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Names are stored in UTF-8 here, so that one list holds Cyrillic and Japanese names.
void UseUtf8Names() {
    Settings().CodepageIndex = 1;
    Settings().ForcedCodePage = 65001;
}

// A satellite channel with two further audio tracks, an IPTV radio channel and a cable
// channel, with names that need quoting, an apostrophe, or both.
QList<TChannelRec> SampleRecords() {
    // The two sub-channels copy every field of this builder, so they share its name and
    // transponder and differ only in audio PID and language. The export folds their audio PIDs
    // into the main row.
    const TChannelRecBuilder sat = TChannelRecBuilder()
                                       .Name(u"Sport, \"Live\""_s)
                                       .Category(u"Спорт"_s)
                                       .Root(u"Astra"_s)
                                       .TunerType(ttSatellite)
                                       .SecondGeneration()
                                       .Frequency(11494)
                                       .Symbolrate(22000)
                                       .Polarity(0)
                                       .OrbitalPos(192)
                                       .Ids(100, 1057, 1)
                                       .AudioPID(101)
                                       .VideoPID(102)
                                       .Encrypted()
                                       .Video()
                                       .Group(2)
                                       .Language("deu");
    // Five records give three top-level rows, because the two SubChannel copies become audio
    // tracks of the satellite channel, as the TopCount check in the table test confirms.
    return {
        sat,
        TChannelRecBuilder(sat).SubChannel().AudioPID(103).Language("eng"),
        TChannelRecBuilder(sat).SubChannel().AudioPID(104),
        TChannelRecBuilder()
            .Name(u"東京 FM"_s)
            .Root(u"IP"_s)
            .IPTV(239, 1, 1, 5, 1234)
            .Ids(7, 8, 9)
            .AudioPID(200)
            .OrbitalPos(0),
        TChannelRecBuilder()
            .NameBytes("Line1\r\nLine2")
            .Category(u"=cmd"_s)
            .Root(u"Kabel"_s)
            .TunerType(ttCable)
            .Polarity(3)
            .Frequency(346000)
            .Symbolrate(6900)
            .Ids(3, 2, 1)
            .AudioPID(5)
            .VideoPID(6)
            .Video()
            .Group(9)
            .Language("eng"),
    };
}

// Every export starts with this UTF-8 byte order mark, placed before the header.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Header =
    "No,Name,Category,Root,Tuner Type,Frequency,Symbol Rate,Polarisation/Modulation,"
    "Orbital Position,NID,TID,SID,Audio PIDs,Video PID,Encrypted,Radio/TV,Group,Language\r\n";
// Traced from SampleRecords: the embedded quotes are doubled and the field is quoted. Ids(100,
// 1057, 1) comes out in NID, TID, SID order as 1,1057,100, orbital position 192 as 19.2 and
// Polarity 0 as horizontal. The audio PIDs of the main channel and its two tracks are joined by
// spaces, and Group(2) is written as C.
const QByteArray Row0 = u"0,\"Sport, \"\"Live\"\"\",Спорт,Astra,DVB-S2,11494,22000,horizontal,"
                        "19.2,1,1057,100,101 103 104,102,Yes,TV,C,deu\r\n"_s.toUtf8();
// The IPTV channel puts its address in the frequency column and its port in the symbol-rate
// column. With no video PID the column is 0, without Video() the row reads Radio, and the unset
// category and language stay empty.
const QByteArray Row1 =
    u"1,東京 FM,,IP,IPTV,239.1.1.5,1234,,0,9,8,7,200,0,No,Radio,A,\r\n"_s.toUtf8();
// The CR LF name is quoted with its line break inside, the category starting with '=' gets an
// apostrophe, cable Polarity 3 reads as 64QAM, and the orbital position stays 0.
const QByteArray Row2 = "2,\"Line1\r\nLine2\",'=cmd,Kabel,DVB-C,346000,6900,64QAM,0,1,2,3,5,6,No,"
                        "TV,X,eng\r\n";

// A missing or unreadable file yields the marker text rather than empty bytes, so it can never
// compare equal to an expected table or to an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A list whose table is several of the pieces an export is written in: rows of every length,
// some quoted, some with audio tracks.
QList<TChannelRec> LongList(int channels) {
    QList<TChannelRec> records;
    for (int i = 0; i < channels; ++i) {
        // Every seventh name needs quoting; the others get up to eleven trailing x's, so the rows
        // differ in length.
        const QString name = i % 7 == 0 ? u"Sport, \"%1\""_s.arg(i)
                                        : u"Channel %1 "_s.arg(i) + QString(i % 12, u'x');
        const TChannelRecBuilder channel =
            TChannelRecBuilder()
                .Name(name)
                .Category(i % 5 == 0 ? u"Спорт"_s : u"Cat %1"_s.arg(i % 40))
                .Root(u"Astra"_s)
                .TunerType(ttSatellite)
                .Frequency(10700 + quint32(i % 2000))
                .Symbolrate(22000)
                .Ids(quint16(i), quint16(i / 3), 1)
                .AudioPID(quint16(100 + i % 900))
                .Video();
        records << channel;
        // Every eleventh channel gets an audio track, which adds no row of its own, so the table
        // still has one row per loop step; quint16(i) fits because the test asks for 8000.
        if (i % 11 == 0)
            records << TChannelRecBuilder(channel).SubChannel().AudioPID(7);
    }
    return records;
}

// A satellite channel whose transponder fields all differ from the record's zeros.
TChannelRecBuilder Transponder() {
    return TChannelRecBuilder()
        .NameBytes("N")
        .TunerType(ttSatellite)
        .Frequency(11494)
        .Symbolrate(22000)
        .Polarity(0)
        .OrbitalPos(192)
        .Ids(100, 1057, 1);
}

// Hidden and system entries are listed too, so a temporary file left beside the target would show
// up in the comparison.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

private Q_SLOTS:
    // A leading =, +, -, @ or tab gets an apostrophe, and a field with a comma, quote, CR or LF is
    // quoted with its inner quotes doubled. The apostrophe goes inside the quotes, as the
    // formula-with-comma row shows. Blanks alone cause no quoting, a sign after the first
    // character is left alone, and isText false leaves a number like -5 unmarked.
    void fieldsAreQuotedWhereTheyMustBe_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isText");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << u"ARD"_s << true << u"ARD"_s;
        QTest::newRow("empty") << QString() << true << QString();
        QTest::newRow("blanks kept") << u" a b "_s << true << u" a b "_s;
        QTest::newRow("comma") << u"a,b"_s << true << u"\"a,b\""_s;
        QTest::newRow("quotes doubled") << u"say \"hi\""_s << true << u"\"say \"\"hi\"\"\""_s;
        QTest::newRow("line feed") << u"a\nb"_s << true << u"\"a\nb\""_s;
        QTest::newRow("carriage return") << u"a\rb"_s << true << u"\"a\rb\""_s;
        QTest::newRow("formula") << u"=1+2"_s << true << u"'=1+2"_s;
        QTest::newRow("plus") << u"+49"_s << true << u"'+49"_s;
        QTest::newRow("minus") << u"-x"_s << true << u"'-x"_s;
        QTest::newRow("at") << u"@cmd"_s << true << u"'@cmd"_s;
        QTest::newRow("tab first") << u"\tx"_s << true << u"'\tx"_s;
        QTest::newRow("formula with comma") << u"=A1,B1"_s << true << u"\"'=A1,B1\""_s;
        QTest::newRow("sign inside") << u"a=b"_s << true << u"a=b"_s;
        QTest::newRow("number left alone") << u"-5"_s << false << u"-5"_s;
    }

    void fieldsAreQuotedWhereTheyMustBe() {
        QFETCH(QString, text);
        QFETCH(bool, isText);
        QFETCH(QString, field);
        QCOMPARE(CsvExport::Field(text, isText), field);
    }

    // Runs before every test, the data-driven quoting test included: the fixture is prepared,
    // names are switched to UTF-8, and the main window is opened without being shown.
    void init() {
        QVERIFY(F.Prepare());
        UseUtf8Names();
        QVERIFY(F.Open({.Show = false}));
    }
    // The write-failure injection is reset here as well, so a test that stops between setting and
    // clearing it cannot make the next test's writes fail.
    void cleanup() {
        SetNextWriteFailureAfter(-1);
        F.Cleanup();
    }

    // The bytes of a whole export: byte order mark, header, one row per main channel with the
    // audio PIDs of its tracks; only the ticked rows when asked, numbered as in the tree.
    void theTableHoldsEveryMainChannelByteForByte() {
        QVERIFY(F.Load(F.Path(), SampleRecords()));
        QCOMPARE(F.Tree().TopCount(), 3);
        // Argument false exports every main channel. The true call below exports only the ticked
        // rows, which keep their tree numbers 0 and 2 instead of being renumbered.
        QCOMPARE(CsvExport::ChannelsAsCsv(F.Tree(), false), Bom + Header + Row0 + Row1 + Row2);
        F.Tree().CheckNode(0);
        F.Tree().CheckNode(2);
        QCOMPARE(CsvExport::ChannelsAsCsv(F.Tree(), true), Bom + Header + Row0 + Row2);
    }

    // Plain ASCII names go into the file as their stored bytes where the code page reads them
    // as text; elsewhere (EBCDIC, escapes of a stateful code page) they are decoded first.
    void namesAreWrittenAsTheCodePageReadsThem_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1252 comma and quote") << 1252 << QByteArray("Sat \"1\", HD");
        QTest::newRow("1252 formula") << 1252 << QByteArray("=1+2");
        QTest::newRow("UTF-8 plain") << 65001 << QByteArray("Das Erste");
        QTest::newRow("EBCDIC letters") << 37 << QByteArray("\xC1\x81\xF1");
        QTest::newRow("EBCDIC from ASCII bytes") << 37 << QByteArray("ARD");
        QTest::newRow("HZ escape") << 52936 << QByteArray("~{\x30\x21~}");
    }
    void namesAreWrittenAsTheCodePageReadsThem() {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        Settings().ForcedCodePage = codePage;
        QVERIFY(F.Load(F.Path(), {TChannelRecBuilder().NameBytes(bytes).Root(u"R"_s)}));
        // The expected name is whatever the tree decoded from the bytes under the forced code
        // page, run through the same quoting. Each data row therefore checks that the export
        // agrees with the tree's reading rather than with a fixed string.
        const QString text = F.Tree().ChannelAt(0)->Name();
        const QByteArray row = "0," + CsvExport::Field(text, true).toUtf8() + ",,R,";
        const QByteArray csv = CsvExport::ChannelsAsCsv(F.Tree(), false);
        const QByteArray start = Bom + Header + row;
        // Only the start up to the root field is compared, and the whole CSV is printed when it
        // differs.
        QVERIFY2(csv.startsWith(start), csv.constData());
    }

    void tunerAndLanguageFieldsFollowTheRecord_data() {
        QTest::addColumn<TChannelRec>("record");
        QTest::addColumn<QByteArray>("tuner");
        QTest::addColumn<QByteArray>("polarisation");
        QTest::addColumn<QByteArray>("language");
        // In the expected strings Polarity picks the DVB-T bandwidth: 0 gives 6 MHz, 1 gives 7
        // MHz, 2 gives 8 MHz and 7 falls to 0 MHz. Stream, unknown and ATSC tuner types leave the
        // polarisation column empty.
        const TChannelRecBuilder terrestrial =
            TChannelRecBuilder().NameBytes("N").TunerType(ttTerrestrial).Language("deu");
        QTest::newRow("DVB-T, 6 MHz")
            << TChannelRec(TChannelRecBuilder(terrestrial).Polarity(0)) << QByteArray("DVB-T")
            << QByteArray("6 MHz") << QByteArray("deu");
        QTest::newRow("DVB-T, 8 MHz")
            << TChannelRec(TChannelRecBuilder(terrestrial).Polarity(2)) << QByteArray("DVB-T")
            << QByteArray("8 MHz") << QByteArray("deu");
        QTest::newRow("DVB-T, bandwidth unknown")
            << TChannelRec(TChannelRecBuilder(terrestrial).Polarity(7)) << QByteArray("DVB-T")
            << QByteArray("0 MHz") << QByteArray("deu");
        QTest::newRow("DVB-T2")
            << TChannelRec(TChannelRecBuilder(terrestrial).SecondGeneration().Polarity(1))
            << QByteArray("DVB-T2") << QByteArray("7 MHz") << QByteArray("deu");
        QTest::newRow("stream, its type quoted")
            << TChannelRec(TChannelRecBuilder(terrestrial).TunerType(ttStream))
            << QByteArray("\"Stream (URL, DVBViewer GE)\"") << QByteArray() << QByteArray("deu");
        QTest::newRow("tuner type unknown")
            << TChannelRec(TChannelRecBuilder(terrestrial).TunerType(9)) << QByteArray("Unknown")
            << QByteArray() << QByteArray("deu");
        QTest::newRow("ATSC, no language")
            << TChannelRec(TChannelRecBuilder(terrestrial).TunerType(ttATSC).Language(""))
            << QByteArray("ATSC") << QByteArray() << QByteArray();
        QTest::newRow("language with a comma")
            << TChannelRec(TChannelRecBuilder(terrestrial).Language("a,b")) << QByteArray("DVB-T")
            << QByteArray("6 MHz") << QByteArray("\"a,b\"");
        QTest::newRow("language that differs from the other in its last letter")
            << TChannelRec(TChannelRecBuilder(terrestrial).Language("enb")) << QByteArray("DVB-T")
            << QByteArray("6 MHz") << QByteArray("enb");
        QTest::newRow("language like a formula")
            << TChannelRec(TChannelRecBuilder(terrestrial).Language("-ab")) << QByteArray("DVB-T")
            << QByteArray("6 MHz") << QByteArray("'-ab");
    }

    // Every channel but the second has the same language, which is written each time, and
    // the second's own in between.
    void tunerAndLanguageFieldsFollowTheRecord() {
        QFETCH(TChannelRec, record);
        QFETCH(QByteArray, tuner);
        QFETCH(QByteArray, polarisation);
        QFETCH(QByteArray, language);
        // The copy differs only in its three language bytes, written without a terminator. The
        // rows around it therefore check that a language is not carried over from the previous
        // row.
        TChannelRec english = record;
        std::memcpy(english.TunerData.Language, "eng", 3);
        QVERIFY(F.Load(F.Path(), {record, english, record}));
        // The shared remainder of each row: frequency, symbol rate, the polarisation under test,
        // then orbital position, NID, TID, SID, audio PID and video PID all 0. It ends with not
        // encrypted, Radio because Video() is not set, and group A.
        const QByteArray tail = ",0,0," + polarisation + ",0,0,0,0,0,0,No,Radio,A,";
        QCOMPARE(CsvExport::ChannelsAsCsv(F.Tree(), false),
                 Bom + Header + "0,N,,," + tuner + tail + language + "\r\n" + "1,N,,," + tuner +
                     tail + "eng\r\n" + "2,N,,," + tuner + tail + language + "\r\n");
    }

    // Neighbouring rows share their category and root, and each row still has its own: the
    // same text in a field that holds a long name's tail behind it, and texts as long as the
    // one before that differ in a letter, one of them quoted.
    void rowsThatShareCategoryAndRootEachWriteTheirOwn() {
        const TChannelRecBuilder channel =
            TChannelRecBuilder().TunerType(ttTerrestrial).Category(u"Sport"_s).Root(u"=R"_s);
        // Past what the name field and the root's tail hold: its last bytes go behind the
        // category.
        const QByteArray longName(50, 'L');
        QVERIFY(F.Load(F.Path(), {TChannelRecBuilder(channel).NameBytes("A"),
                                  TChannelRecBuilder(channel).NameBytes("B"),
                                  TChannelRecBuilder(channel).NameBytes(longName),
                                  TChannelRecBuilder(channel).NameBytes("C").Category(u"Spor,"_s),
                                  TChannelRecBuilder(channel).NameBytes("D"),
                                  TChannelRecBuilder(channel).NameBytes("E").Root(u"+R"_s)}));
        // Polarity defaults to 0, which a terrestrial channel writes as 6 MHz. The root '=R' gets
        // the apostrophe in every row, and '+R' does in the last.
        const QByteArray tail = ",DVB-T,0,0,6 MHz,0,0,0,0,0,0,No,Radio,A,\r\n";
        QCOMPARE(CsvExport::ChannelsAsCsv(F.Tree(), false),
                 Bom + Header + "0,A,Sport,'=R" + tail + "1,B,Sport,'=R" + tail + "2," + longName +
                     ",Sport,'=R" + tail + "3,C,\"Spor,\",'=R" + tail + "4,D,Sport,'=R" + tail +
                     "5,E,Sport,'+R" + tail);
    }

    void aRowOnAnotherTransponderWritesItsOwnFields_data() {
        QTest::addColumn<TChannelRec>("other");
        QTest::addColumn<QByteArray>("fields");
        const TChannelRecBuilder base = Transponder();
        const auto row = [&](const char* name, const TChannelRecBuilder& other,
                             const char* fields) {
            QTest::newRow(name) << TChannelRec(other) << QByteArray(fields);
        };
        row("frequency", TChannelRecBuilder(base).Frequency(11495),
            "DVB-S,11495,22000,horizontal,19.2,1,1057");
        row("symbol rate", TChannelRecBuilder(base).Symbolrate(27500),
            "DVB-S,11494,27500,horizontal,19.2,1,1057");
        row("polarisation", TChannelRecBuilder(base).Polarity(1),
            "DVB-S,11494,22000,vertical,19.2,1,1057");
        row("orbital position", TChannelRecBuilder(base).OrbitalPos(130),
            "DVB-S,11494,22000,horizontal,13.0,1,1057");
        row("NID", TChannelRecBuilder(base).NID(2), "DVB-S,11494,22000,horizontal,19.2,2,1057");
        row("TID", TChannelRecBuilder(base).TID(1058), "DVB-S,11494,22000,horizontal,19.2,1,1058");
        row("second generation", TChannelRecBuilder(base).SecondGeneration(),
            "DVB-S2,11494,22000,horizontal,19.2,1,1057");
        // Switching the tuner type to cable also changes how the same numbers read: Polarity 0
        // becomes Auto and orbital position 192 is written unscaled.
        row("tuner type", TChannelRecBuilder(base).TunerType(ttCable),
            "DVB-C,11494,22000,Auto,192,1,1057");
    }

    // Between two rows on one transponder, a row that differs from them in one of the
    // transponder's fields: each row has its own tuner type, frequency, symbol rate,
    // polarisation, orbital position, NID and TID.
    void aRowOnAnotherTransponderWritesItsOwnFields() {
        QFETCH(TChannelRec, other);
        QFETCH(QByteArray, fields);
        QVERIFY(F.Load(F.Path(), {Transponder(), other, Transponder()}));
        // Splitting on LF gives the header, three rows and an empty tail after the final CR LF,
        // hence five entries.
        const QList<QByteArray> rows = CsvExport::ChannelsAsCsv(F.Tree(), false).split('\n');
        QCOMPARE(rows.size(), 5);
        const auto transponderOf = [&](int row) {
            // Skips the header line, then takes the seven fields from tuner type through TID. The
            // names are a plain N, so the comma positions hold, and the trailing CR sits in the
            // last field, which is not taken.
            return rows[row + 1].split(',').mid(4, 7).join(',');
        };
        const QByteArray base = "DVB-S,11494,22000,horizontal,19.2,1,1057";
        QCOMPARE(transponderOf(0), base);
        QCOMPARE(transponderOf(1), fields);
        QCOMPARE(transponderOf(2), base);
    }

    void theCommandAsksWhichChannelsWhenSomeAreTicked_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("onlyTicked");
        QTest::addColumn<QByteArray>("expected");
        // With rows 1 and 2 ticked, answering Yes exports Row1 and Row2 under their tree numbers.
        QTest::newRow("nothing ticked: the whole list, no question")
            << false << false << QByteArray(Bom + Header + Row0 + Row1 + Row2);
        QTest::newRow("ticked, Yes: the ticked channels")
            << true << true << QByteArray(Bom + Header + Row1 + Row2);
        QTest::newRow("ticked, No: the whole list")
            << true << false << QByteArray(Bom + Header + Row0 + Row1 + Row2);
    }

    // Through the File menu's command with the file dialog answered: the file gets its
    // extension, the list and its file stay as they were.
    void theCommandAsksWhichChannelsWhenSomeAreTicked() {
        QFETCH(bool, tick);
        QFETCH(bool, onlyTicked);
        QFETCH(QByteArray, expected);

        QVERIFY(F.Load(F.Path(), SampleRecords()));
        // The list file's bytes before the export, used at the end to show that exporting does not
        // rewrite it.
        const QByteArray list = ReadAll(F.Path());
        if (tick) {
            F.Tree().CheckNode(1);
            F.Tree().CheckNode(2);
            // The answer is queued only when something is ticked, because only then does the
            // command ask; otherwise UnansweredQuestions would not stay at zero.
            TDialogSeam::AddAnswer(onlyTicked);
        }
        // The name is given without an extension; the command appends .csv, and that is where the
        // file is read back.
        const QString target = F.Path(u"table"_s);
        TDialogSeam::AddFileName(target);
        QVERIFY(F.Child<QMenu>("mnFile")->actions().contains(F.Action(u"actExport"_s)));
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));

        QCOMPARE(ReadAll(target + u".csv"_s), expected);
        QStringList shown = TDialogSeam::ShownTexts();
        QStringList expectedShown;
        if (tick)
            expectedShown
                << u"Export only the 2 checked channels?\r\n(No exports all 3 channels.)"_s;
        // The confirmation names the file and counts exported channels: 2 for the ticked ones or 3
        // for all, with audio tracks not counted.
        expectedShown << target + u".csv\r\nExported: %1 channels."_s.arg(onlyTicked ? 2 : 3);
        QCOMPARE(shown, expectedShown);
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);
        QVERIFY(!F->Document().IsModified());
        QCOMPARE(ReadAll(F.Path()), list);
    }

    // A cancelled dialog writes nothing; an existing file is replaced only after Yes.
    void nothingIsWrittenUnlessTheUserAgrees() {
        QVERIFY(F.Load(F.Path(), SampleRecords()));
        const QString target = F.Path(u"table.csv"_s);

        // An empty file name answers the save dialog as cancelled: nothing is written and no
        // message appears.
        TDialogSeam::AddFileName(QString());
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!QFile::exists(target));
        QVERIFY(TDialogSeam::ShownTexts().isEmpty());

        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // With overwrite confirmation on, the existing file raises a question, and the queued No
        // leaves the old bytes in place.
        Settings().ConfirmOverwriteFile = true;
        TDialogSeam::AddFileName(target);
        TDialogSeam::AddAnswer(false);
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{u"File %1 exists! Overwrite?"_s.arg(target)});

        // The shown texts are cleared so only this round's messages count; Yes then replaces the
        // file with the full table.
        TDialogSeam::ClearShown();
        TDialogSeam::AddFileName(target);
        TDialogSeam::AddAnswer(true);
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(ReadAll(target), Bom + Header + Row0 + Row1 + Row2);
    }

    // The command writes a long list's table in pieces as it makes them: the file is the whole
    // table byte for byte; a write that fails after the first pieces reports the file and
    // keeps the old one, with nothing left beside it.
    void aLongTableIsWrittenInPiecesAsOneWhole() {
        QVERIFY(F.Load(F.Path(), LongList(8000)));
        // The table built whole in memory is compared with both the piecewise output and the
        // written file. It must exceed two default pieces so that the command's write spans
        // several pieces.
        const QByteArray table = CsvExport::ChannelsAsCsv(F.Tree(), false);
        QVERIFY2(table.size() > 2 * TByteWriter::DefaultPieceSize,
                 QByteArray::number(table.size()).constData());
        // A piece after every row, the header going with the first.
        QByteArray inSmallPieces;
        int pieces = 0;
        // A piece size of 1 makes the writer hand over a piece after each row. The count therefore
        // equals the main channels, with the header joined to the first piece and the audio tracks
        // inside their main rows.
        CsvExport::WriteChannelsAsCsv(
            F.Tree(), false,
            [&](QByteArrayView piece) {
                inSmallPieces += piece;
                ++pieces;
            },
            1);
        QVERIFY(inSmallPieces == table);
        QCOMPARE(pieces, F.Tree().TopCount());
        // No overwrite question is asked here, so the second export over the existing file goes
        // ahead without a queued answer.
        Settings().ConfirmOverwriteFile = false;
        const QString target = F.Path(u"table.csv"_s);

        TDialogSeam::AddFileName(target);
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        QVERIFY(ReadAll(target) == table);

        const QString folder = QFileInfo(target).absolutePath();
        // A snapshot of the folder after the first export, which already holds the target, to
        // compare against after the failed write.
        const QStringList files = FilesIn(folder);
        QVERIFY(WriteWholeFile(target, "old"));
        TDialogSeam::ClearShown();
        TDialogSeam::AddFileName(target);
        // The next write fails halfway through the table, after the first pieces have gone out.
        // The injection is cleared right after the command returns.
        SetNextWriteFailureAfter(table.size() / 2);
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        SetNextWriteFailureAfter(-1);
        const QStringList shown = TDialogSeam::ShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(u"Cannot write file \""_s + QDir::toNativeSeparators(target)),
                 qPrintable(shown[0]));
        // The old contents survive and the folder holds the same files as before, so no partial or
        // temporary file is left beside the target.
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(FilesIn(folder), files);
    }

    void theCommandNeedsChannels() {
        QAction* action = F.Action(u"actExport"_s);
        QVERIFY(action);
        // UpdateActions is called explicitly before each check, so the enabled state reflects the
        // list as it is: disabled before Load, enabled once channels are loaded.
        F->UpdateActions();
        QVERIFY(!action->isEnabled());
        QVERIFY(F.Load(F.Path(), SampleRecords()));
        F->UpdateActions();
        QVERIFY(action->isEnabled());
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
