/*
 * Tests the reading of receiver channel lists (lamedb in versions 4 and 5 with an optional
 * satellites.xml, and channels.conf) and their appending to an open list. Most tests write a
 * source text into the fixture's folder, queue its path as the file dialog's answer and trigger
 * the File menu's append command. They then compare the channels after the one channel init loads,
 * field by field, through the four string helpers. Malformed input must show one error naming file
 * and line and leave the list's bytes and modified flag alone. Other tests call the ReceiverList
 * readers and PositionText directly.
 */
#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UReceiverList.h"
#include "main/UMain.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Makes the parent folder first, because tests write into subfolders such as enigma2/ and list/
// that do not exist yet. Returns false when the file cannot be opened or fewer bytes than given
// were written.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One satellite at position 192 tenths, 19.2°E. Its name is longer than the 25 bytes a root holds,
// so the append test expects it cut.
const QByteArray SatellitesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
    "  <sat name=\"Astra 1KR/1L/1M/1N (19.2E)\" flags=\"1\" position=\"192\">\n"
    "    <transponder frequency=\"11494000\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
    "  </sat>\n</satellites>\n";

// Six services: an HD channel with an AC3 track, an encrypted radio channel, one without a
// provider, one on a satellite satellites.xml does not name, a cable and a DVB-T2 channel.
const QByteArray Lamedb4 = "eDVB services /4/\n"
                           "transponders\n"
                           "00c00000:0437:0001\n"
                           "\ts 11494000:22000000:0:2:192:2:0:1:2:2:1\n"
                           "/\n"
                           "00c00000:0441:0001\n"
                           "\ts 12188000:27500000:1:3:192:1:0\n"
                           "/\n"
                           "0ce40000:0005:0046\n"
                           "\ts 11012000:27500000:0:3:-300:2:0\n"
                           "/\n"
                           "ffff0000:0431:f001\n"
                           "\tc 346000:6900000:0:5:0:0:0\n"
                           "/\n"
                           "eeee0000:0002:0003\n"
                           "\tt 626000000:0:5:5:3:2:4:4:2:0:1:0\n"
                           "/\n"
                           "end\n"
                           "services\n"
                           "2841:00c00000:0437:0001:25:0\n"
                           "Das Erste HD\n"
                           "p:ARD,c:001392,c:011393,c:021395,c:031392,c:041396,c:050001,f:01\n"
                           "6d66:00c00000:0441:0001:2:0\n"
                           "\xc2\x86WDR 2\xc2\x87\n"
                           "p:ARD,c:010b23,C:1702,C:0d05\n"
                           "0001:00c00000:0441:0001:1:0\n"
                           "Ohne Anbieter\n"
                           "\n"
                           "0010:0ce40000:0005:0046:1:0\n"
                           "Hispasat TV\n"
                           "p:Hispasat,c:000100,c:010101\n"
                           "0032:ffff0000:0431:f001:1:0\n"
                           "Kabel Eins\n"
                           "p:Kabel,c:0000ff,c:010100\n"
                           "0100:eeee0000:0002:0003:31:0\n"
                           "Das Erste T2\n"
                           "p:ARD,c:0000c8,c:0100c9,c:050007\n"
                           "end\n"
                           "Have a lot of bugs!\n";

// The same five transponders and six services as Lamedb4, one line each, in the same order.
// lamedbVersion5GivesTheSameChannels requires byte-equal channels from both.
const QByteArray Lamedb5 =
    "eDVB services /5/\n"
    "# Transponders: t:dvb_namespace:transport_stream_id:original_network_id,FEPARMS\n"
    "t:00c00000:0437:0001,s:11494000:22000000:0:2:192:2:0:1:2:2:1\n"
    "t:00c00000:0441:0001,s:12188000:27500000:1:3:192:1:0\n"
    "t:0ce40000:0005:0046,s:11012000:27500000:0:3:-300:2:0\n"
    "t:ffff0000:0431:f001,c:346000:6900000:0:5:0:0:0\n"
    "t:eeee0000:0002:0003,t:626000000:0:5:5:3:2:4:4:2:0:1:0\n"
    "# Services: s:service_id:dvb_namespace:transport_stream_id:original_network_id:"
    "service_type:service_number,\"name\",data\n"
    "s:2841:00c00000:0437:0001:25:0,\"Das Erste HD\",p:ARD,c:001392,c:011393,c:021395,"
    "c:031392,c:041396,c:050001,f:01\n"
    "s:6d66:00c00000:0441:0001:2:0,\"\xc2\x86WDR 2\xc2\x87\",p:ARD,c:010b23,C:1702,C:0d05\n"
    "s:0001:00c00000:0441:0001:1:0,\"Ohne Anbieter\"\n"
    "s:0010:0ce40000:0005:0046:1:0,\"Hispasat TV\",p:Hispasat,c:000100,c:010101\n"
    "s:0032:ffff0000:0431:f001:1:0,\"Kabel Eins\",p:Kabel,c:0000ff,c:010100\n"
    "s:0100:eeee0000:0002:0003:31:0,\"Das Erste T2\",p:ARD,c:0000c8,c:0100c9,c:050007\n";

// One ':' category line, then six channel lines. Das Erste HD names three audio PIDs and yields a
// main channel plus two tracks. The ATSC line's source A is none of satellite, cable or
// terrestrial and is dropped, so seven channels are appended but five are reported.
const QByteArray ChannelsConf =
    ":Öffentlich-Rechtliche\n"
    "Das Erste HD,Erste;ARD:11494:HC23M5O35S1:S19.2E:22000:5101=27:5102=deu@3,5103=mis@3;"
    "5106=deu@106:5104;5105=deu:0:10301:1:1019:0\n"
    "Sky Cinema;Sky:11914:HC56M5O20S1:S19.2E:27500:511+512=36:515=deu@4:32:9C4,98C:10:133:4:0\n"
    "WDR 2;ARD:12421:HC34M2S0:S30.0W:27500:0:1234=deu@3:0:0:28111:1:1201:0\n"
    "Kabel Eins;:346:M256:C:6900:255=2:256=deu@3:0:0:50:61441:1073:0\n"
    "Das Erste T2;ARD:474:B8C23D12G8M16P2S1T8Y0:T:0:200=36:201=deu@17:0:0:256:8468:3:0\n"
    "ATSC;Local:57:M10:A:0:49:52:0:0:3:0:1:0\n";

// The fields a channel's tuning and identity show, in one line.
QString Tuning(const TChannel& c) {
    // Joins the tuner fields with '|' in a fixed order, so one QCOMPARE covers the whole tuning.
    // SatModulation is printed as one number, so tests build the expected value from OR-ed bits.
    const TTuner& t = c.Rec.TunerData;
    return u"%1|%2|%3|%4|%5|%6|%7|%8"_s.arg(t.TunerType)
        .arg(t.Frequency)
        .arg(t.Symbolrate)
        .arg(t.Polarity)
        .arg(t.FEC)
        .arg(t.OrbitalPos)
        .arg(t.SatModulation)
        .arg(t.Substream);
}
// AVFormat is printed as two zero-padded hex digits. The language comes last, so a channel without
// one ends in a space.
QString Pids(const TChannel& c) {
    const TTuner& t = c.Rec.TunerData;
    return u"V%1 A%2 T%3 PCR%4 AV%5 %6"_s.arg(t.Video_PID)
        .arg(t.Audio_PID)
        .arg(t.Teletext_PID)
        .arg(t.PCR_PID)
        .arg(t.AVFormat, 2, 16, QLatin1Char('0'))
        .arg(c.Language());
}
// NID, TID and SID in decimal, then TV or Radio and the optional encrypted and track marks. For
// lamedb's "2841:00c00000:0437:0001" the hex TSID 0437 gives 1079 and SID 2841 gives 10305:
// "1-1079-10305".
QString Ids(const TChannel& c) {
    return u"%1-%2-%3 %4%5%6"_s.arg(c.NID())
        .arg(c.TID())
        .arg(c.SID())
        .arg(c.IsVideo() ? u"TV"_s : u"Radio"_s)
        .arg(c.IsEncrypted() ? u" encrypted"_s : QString())
        .arg(c.IsSubChannel() ? u" track"_s : QString());
}
// Name, category and root joined by '|'. An empty category leaves two bars side by side.
QString Names(const TChannel& c) {
    return c.Name() + u'|' + c.Category() + u'|' + c.Root();
}

} // namespace

// Each test starts from a list holding one channel, loaded by init, so appended channels begin at
// index 1.
class TestReceiverList : public QObject {
    Q_OBJECT

private:
    // One fixture for all tests: init prepares and opens it, and cleanup resets it.
    TMainWindowFixture F;

    // Queues the path as the next file dialog answer, then triggers the command with the actions
    // updated first, so that it is enabled.
    void Append(const QString& path) {
        TDialogSeam::AddFileName(path);
        QVERIFY(F.Trigger(u"actAppendReceiverList"_s, {.UpdateActionsFirst = true}));
    }

    // The channels appended after the list's one channel, main channels and tracks in
    // list order.
    std::vector<const TChannel*> Appended() const {
        std::vector<const TChannel*> out;
        const TChannels& list = F->Document().Channels();
        // Starts at 1 to skip init's channel. Audio tracks are list entries of their own and
        // appear right after their main channel.
        for (int i = 1; i < list.Count(); ++i)
            out.push_back(list.Channel(i));
        return out;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(F.Prepare());
        // The settings are set after Prepare and before Open, so the window opens with them.
        Settings().CodepageIndex = 1;
        Settings().ForcedCodePage = 65001;
        QVERIFY(F.Open({.Show = false}));
        // One channel with IDs 9, 9, 9, which Appended skips and the undo checks count as the one
        // top node.
        QVERIFY(F.Load(F.Path(), {Main(u"Mine"_s).Ids(9, 9, 9)}));
    }
    void cleanup() { F.Cleanup(); }

    // Every field the record holds, service by service, through the File menu's command
    // with satellites.xml beside the list; one undo step takes them all out again.
    void lamedbServicesBecomeChannelsFieldByField() {
        const QString folder = F.Path(u"enigma2"_s);
        // satellites.xml lies in the same folder as lamedb, and the root names come from it.
        QVERIFY(WriteFile(folder + u"/lamedb"_s, Lamedb4));
        QVERIFY(WriteFile(folder + u"/satellites.xml"_s, SatellitesXml));
        // Kept so that the undo at the end can be checked against the exact bytes.
        const QByteArray before = F->Document().Channels().ToBytes();

        Append(folder + u"/lamedb"_s);
        const auto c = Appended();
        // Six services plus the AC3 track of Das Erste HD.
        QCOMPARE(c.size(), size_t(7));
        // The satellite's name, cut to the 25 bytes of a root.
        const QString astra = u"Astra 1KR/1L/1M/1N (19.2E"_s;
        // Das Erste HD: DVB-S2 8PSK, roll-off 0.20, pilot on, inversion auto; H.264.
        QCOMPARE(Names(*c[0]), u"Das Erste HD|ARD|"_s + astra);
        // The expected bits OR to 2|4|16|32|128 = 182, so the string is
        // "1|11494|22000|0|2|192|182|0".
        QCOMPARE(Tuning(*c[0]),
                 u"1|11494|22000|0|2|192|%1|0"_s.arg(2 | 4 | (2 << 3) | (1 << 5) | 0x80));
        // The lamedb cache entry c:001392 holds type 00 and hex 1392, which gives video PID 5010.
        // c:011393 gives audio 5011, c:021395 teletext 5013 and c:031392 PCR 5010.
        QCOMPARE(Pids(*c[0]), u"V5010 A5011 T5013 PCR5010 AV10 "_s);
        QCOMPARE(Ids(*c[0]), u"1-1079-10305 TV"_s);
        // Its AC3 track follows it as an audio track.
        QCOMPARE(Names(*c[1]), u"Das Erste HD|ARD|"_s + astra);
        // The track's audio PID 5014 comes from c:041396, and its other PIDs and IDs are its main
        // channel's.
        QCOMPARE(Pids(*c[1]), u"V5010 A5014 T5013 PCR5010 AV11 "_s);
        QCOMPARE(Ids(*c[1]), u"1-1079-10305 TV track"_s);
        // WDR 2: radio, encrypted, vertical, 3/4, inversion on; the emphasis marks go.
        QCOMPARE(Names(*c[2]), u"WDR 2|ARD|"_s + astra);
        // 3 << 5 = 96 is the only bit the expected modulation holds for this transponder.
        QCOMPARE(Tuning(*c[2]), u"1|12188|27500|1|3|192|%1|0"_s.arg(3 << 5));
        QCOMPARE(Pids(*c[2]), u"V0 A2851 T0 PCR0 AV00 "_s);
        QCOMPARE(Ids(*c[2]), u"1-1089-28006 Radio encrypted"_s);
        // No provider: no category.
        QCOMPARE(Names(*c[3]), u"Ohne Anbieter||"_s + astra);
        // 30.0°W is not in satellites.xml: the position is the root.
        QCOMPARE(Names(*c[4]), u"Hispasat TV|Hispasat|30.0°W"_s);
        // A west position is stored as 3600 minus its tenths: -300 gives 3300.
        QCOMPARE(c[4]->Rec.TunerData.OrbitalPos, quint16(3300));
        // Cable: kHz, kSym/s, 256QAM.
        QCOMPARE(Names(*c[5]), u"Kabel Eins|Kabel|Cable"_s);
        // lamedb's cable symbol rate 6900000 is stored as 6900. The satellite frequency 11494000
        // became 11494 above.
        QCOMPARE(Tuning(*c[5]), u"0|346000|6900|5|0|0|0|0"_s);
        QCOMPARE(Ids(*c[5]), u"61441-1073-50 TV"_s);
        // DVB-T2, 8 MHz, PLP 0, HEVC.
        QCOMPARE(Names(*c[6]), u"Das Erste T2|ARD|Terrestrial"_s);
        // 626000000 Hz becomes 626000 kHz. The last field is PLP 0 plus one.
        QCOMPARE(Tuning(*c[6]), u"2|626000|0|2|0|0|4|1"_s);
        QCOMPARE(Pids(*c[6]), u"V200 A201 T0 PCR200 AV20 "_s);

        // Only main channels are ticked. The AC3 track is not among the names, and the report
        // counts six channels, not seven.
        QCOMPARE(F.TickedNames(), u"Das Erste HD WDR 2 Ohne Anbieter Hispasat TV Kabel Eins "
                                  "Das Erste T2"_s);
        // The first text shown is the append's summary. Each check prints the whole report when it
        // fails.
        const QString report = TDialogSeam::ShownTexts().value(0);
        QVERIFY2(report.contains(u"Appended: 6 channels, ticked."_s), qPrintable(report));
        QVERIFY2(report.contains(u"providers (services without one have no category): 1 "
                                 "channel"_s),
                 qPrintable(report));
        QVERIFY2(report.contains(u"satellite names (not in satellites.xml: the root is the "
                                 "orbital position): 1 channel"_s),
                 qPrintable(report));
        QVERIFY2(report.contains(u"code rates, transmission mode, guard interval and hierarchy "
                                 "of DVB-T: 1 channel"_s),
                 qPrintable(report));

        // One undo removes all seven channels together, back to the bytes from before and one top
        // node.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F->Document().Channels().ToBytes(), before);
        QCOMPARE(F.Tree().TopCount(), 1);
    }

    // Version 5 says the same on one line per transponder and service: the same records.
    void lamedbVersion5GivesTheSameChannels() {
        // Calls the readers directly, with no window. The satellite names come in as the parsed
        // table.
        const ReceiverList::TSatelliteNames names =
            ReceiverList::ReadSatellitesXml(SatellitesXml, u"satellites.xml"_s);
        QCOMPARE(names.size(), size_t(1));
        const TImportResult four = ReceiverList::ReadLamedb(Lamedb4, u"lamedb"_s, names);
        const TImportResult five = ReceiverList::ReadLamedb(Lamedb5, u"lamedb5"_s, names);
        QCOMPARE(five.Channels.size(), four.Channels.size());
        for (size_t k = 0; k < four.Channels.size(); ++k)
            QCOMPARE(five.Channels[k]->ToBytes(), four.Channels[k]->ToBytes());
        // The dropped-item reports of both versions must match as well, not only the channels.
        QCOMPARE(five.Dropped.Items(), four.Dropped.Items());
    }

    // No satellites.xml here: satellite roots come from the position text, and the other sources
    // get Cable or Terrestrial.
    void channelsConfLinesBecomeChannelsFieldByField() {
        const QString path = F.Path(u"channels.conf"_s);
        QVERIFY(WriteFile(path, ChannelsConf));
        Append(path);
        const auto c = Appended();
        QCOMPARE(c.size(), size_t(7));
        // Das Erste HD with two further audio tracks, the second a Dolby one.
        QCOMPARE(Names(*c[0]), u"Das Erste HD|ARD|19.2°E"_s);
        QCOMPARE(Tuning(*c[0]), u"1|11494|22000|0|2|192|%1|0"_s.arg(2 | 4));
        QCOMPARE(Pids(*c[0]), u"V5101 A5102 T5104 PCR5101 AV10 deu"_s);
        QCOMPARE(Ids(*c[0]), u"1-1019-10301 TV"_s);
        // A further audio track is named after its channel plus its language, here "mis".
        QCOMPARE(Names(*c[1]), u"Das Erste HD mis|ARD|19.2°E"_s);
        QCOMPARE(Pids(*c[1]), u"V5101 A5103 T5104 PCR5101 AV10 mis"_s);
        QCOMPARE(Ids(*c[1]), u"1-1019-10301 TV track"_s);
        QCOMPARE(Pids(*c[2]), u"V5101 A5106 T5104 PCR5101 AV11 deu"_s);
        // Encrypted, HEVC, its own PCR PID, roll-off 0.20.
        QCOMPARE(Tuning(*c[3]), u"1|11914|27500|0|4|192|%1|0"_s.arg(2 | 4 | (2 << 3)));
        // The video field "511+512" gives video PID 511 and, after the '+', PCR PID 512.
        QCOMPARE(Pids(*c[3]), u"V511 A515 T32 PCR512 AV20 deu"_s);
        // channels.conf's field order is SID, NID, TID: "10:133:4" gives "133-4-10".
        QCOMPARE(Ids(*c[3]), u"133-4-10 TV encrypted"_s);
        // Radio at 30.0°W, QPSK.
        QCOMPARE(Names(*c[4]), u"WDR 2|ARD|30.0°W"_s);
        QCOMPARE(Tuning(*c[4]), u"1|12421|27500|0|3|3300|1|0"_s);
        QCOMPARE(Ids(*c[4]), u"1-1201-28111 Radio"_s);
        // Cable: MHz become kHz; an empty provider gives no category.
        QCOMPARE(Names(*c[5]), u"Kabel Eins||Cable"_s);
        QCOMPARE(Tuning(*c[5]), u"0|346000|6900|5|0|0|0|0"_s);
        QCOMPARE(Ids(*c[5]), u"61441-1073-50 TV"_s);
        // DVB-T2, 8 MHz, PLP 2.
        QCOMPARE(Names(*c[6]), u"Das Erste T2|ARD|Terrestrial"_s);
        // P2 in the parameters becomes substream 3, the PLP plus one, as PLP 0 gave 1 in the
        // lamedb test.
        QCOMPARE(Tuning(*c[6]), u"2|474000|0|2|0|0|4|3"_s);

        const QString report = TDialogSeam::ShownTexts().value(0);
        // Five main channels. The two tracks and the dropped ATSC line are not counted here.
        QVERIFY2(report.contains(u"Appended: 5 channels, ticked."_s), qPrintable(report));
        QVERIFY2(report.contains(u"1 × channels of sources other than satellite, cable and "
                                 "terrestrial"_s),
                 qPrintable(report));
        // Only the Das Erste HD line carries a PID after a ';' in its teletext field.
        QVERIFY2(report.contains(u"subtitle PIDs: 1 channel"_s), qPrintable(report));
    }

    void malformedListsLeaveTheListAsItWas_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray head = "eDVB services /4/\ntransponders\n00c00000:0437:0001\n"
                                "\ts 11494000:22000000:0:2:192:2:0\n/\nend\nservices\n";
        QTest::newRow("lamedb: service line too short")
            << u"lamedb"_s << QByteArray(head + "2841:00c00000:0437\nA\np:B\nend\n")
            << u"line 8: A service line has 3 fields, at least 6 expected"_s;
        QTest::newRow("lamedb: transponder missing")
            << u"lamedb"_s
            << QByteArray(head + "2841:00c00000:0437:0001:1:0\nA\np:B\n"
                                 "2842:00c00000:0999:0001:1:0\nC\np:D\nend\n")
            << u"line 11: the service's transponder 00c00000:0999:0001 is not in the list"_s;
        QTest::newRow("lamedb: satellite tuning too short")
            << u"lamedb"_s
            << QByteArray("eDVB services /4/\ntransponders\n00c00000:0437:0001\n"
                          "\ts 11494000:22000000:0:2\n/\nend\n")
            << u"line 4: A satellite transponder has 4 fields, at least 7 expected"_s;
        QTest::newRow("lamedb: number")
            << u"lamedb"_s << QByteArray(head + "28x1:00c00000:0437:0001:1:0\nA\np:B\n")
            << u"line 8: SID is not a number: \"28x1\""_s;
        QTest::newRow("lamedb: unknown version")
            << u"lamedb"_s << QByteArray("eDVB services /3/\n")
            << u"line 1: lamedb version 3 is not known; versions 4 and 5 are"_s;
        QTest::newRow("lamedb 5: service without quotes")
            << u"lamedb"_s
            << QByteArray(
                   "eDVB services /5/\nt:00c00000:0437:0001,s:11494000:22000000:0:2:192:2:0\n"
                   "s:2841:00c00000:0437:0001:1:0,Das Erste\n")
            << u"line 3: the service has no name in quotes"_s;
        QTest::newRow("channels.conf: 12 fields")
            << u"channels.conf"_s
            << QByteArray("A;B:11494:H:S19.2E:22000:0:1:0:0:1:1:1:0\n"
                          "C;D:11494:H:S19.2E:22000:0:1:0:0:1:1:1\n")
            << u"line 2: a channel line has 12 fields, 13 expected"_s;
        QTest::newRow("channels.conf: SID not a number")
            << u"channels.conf"_s << QByteArray("A;B:11494:H:S19.2E:22000:0:1:0:0:x:1:1:0\n")
            << u"line 1: SID is not a number: \"x\""_s;
        QTest::newRow("channels.conf: no position")
            << u"channels.conf"_s << QByteArray("A;B:11494:H:S:22000:0:1:0:0:1:1:1:0\n")
            << u"line 1: the source S names no orbital position"_s;
        // 1e300 reads as a number but lies beyond 180°, and it gets the same message as a missing
        // position.
        QTest::newRow("channels.conf: position beyond 180°")
            << u"channels.conf"_s << QByteArray("A;B:11494:H:S1e300E:22000:0:1:0:0:1:1:1:0\n")
            << u"line 1: the source S1e300E names no orbital position"_s;
    }

    // A clear message naming file and line, and not one channel of the file added.
    void malformedListsLeaveTheListAsItWas() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Each file lies under list/ with its row's name, which WriteFile creates.
        const QString path = F.Path(u"list/"_s + file);
        QVERIFY(WriteFile(path, bytes));
        const QByteArray before = F->Document().Channels().ToBytes();
        Append(path);
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QCOMPARE(TDialogSeam::Shown()[0].Kind, TMessageKind::Error);
        // The text is the native path, ", " and the row's message.
        QCOMPARE(TDialogSeam::Shown()[0].Text, QDir::toNativeSeparators(path) + u", "_s + message);
        QCOMPARE(F->Document().Channels().ToBytes(), before);
        // Nothing may be left half done: the bytes are equal and the document is not marked
        // modified.
        QVERIFY(!F->Document().IsModified());
    }

    // A satellites.xml that is no XML stops the append with its own file and line.
    void aBrokenSatellitesXmlIsNamed() {
        const QString folder = F.Path(u"box"_s);
        QVERIFY(WriteFile(folder + u"/lamedb"_s, Lamedb4));
        // The sat element is never closed, so the XML read fails.
        QVERIFY(WriteFile(folder + u"/satellites.xml"_s, "<satellites>\n<sat name=\"A\"\n"));
        Append(folder + u"/lamedb"_s);
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QVERIFY2(TDialogSeam::Shown()[0].Text.startsWith(
                     QDir::toNativeSeparators(folder + u"/satellites.xml, line "_s)),
                 qPrintable(TDialogSeam::Shown()[0].Text));
        // The lamedb itself is fine, yet no channel is appended.
        QCOMPARE(F.Tree().TopCount(), 1);
    }

    void positionsReadAsUsersWriteThem_data() {
        // Tenths of a degree, signed, with negative meaning west. Zero prints as east, and -8
        // checks the leading "0." and that the west sign survives below one degree.
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("text");
        QTest::newRow("east") << 192 << u"19.2°E"_s;
        QTest::newRow("west") << -300 << u"30.0°W"_s;
        QTest::newRow("zero") << 0 << u"0.0°E"_s;
        QTest::newRow("small west") << -8 << u"0.8°W"_s;
    }
    void positionsReadAsUsersWriteThem() {
        QFETCH(int, tenths);
        QFETCH(QString, text);
        QCOMPARE(ReceiverList::PositionText(tenths), text);
    }
};

QTEST_MAIN(TestReceiverList)
#include "tst_receiverlist.moc"
