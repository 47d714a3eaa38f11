#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UM3u.h"
#include "main/UMain.h"
#include "platform/UAtomicFile.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Code page 65001 is UTF-8; lettersTheCodePageCannotHoldAreReported keeps index 1 but forces 1253
// instead.
void UseUtf8Names() {
    Settings().CodepageIndex = 1;
    Settings().ForcedCodePage = 65001;
}

// Packs the octets big-endian, first octet in the top byte: Ip(239, 1, 2, 3) is 0xEF010203, the
// form the parsed addresses are compared in.
quint32 Ip(quint8 a, quint8 b, quint8 c, quint8 d) {
    return (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | d;
}

// True only if the file opened and every byte was written, so a short write fails the caller's
// QVERIFY.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file gives "<missing>" instead of empty bytes, so it cannot pass for an empty
// playlist.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The source address as the record keeps it: bytes 0 and 1 in LNB_LOF, 2 in FEC, 3 in
// Polarity.
quint32 SourceOf(const TChannel& c) {
    const TTuner& t = c.Rec.TunerData;
    return (quint32(t.LNB_LOF & 0xFF) << 24) | (quint32(t.LNB_LOF >> 8) << 16) |
           (quint32(t.FEC) << 8) | t.Polarity;
}

// Names, groups and addresses of the tree's IPTV channels from row first on.
QStringList Summary(const TChannelTreeModel& tree, int first) {
    // Each line reads name|group|root|address:port followed by TV or Radio; first = 1 skips the
    // channel init loads.
    QStringList out;
    for (int row = first; row < tree.TopCount(); ++row) {
        const TChannel& c = *tree.ChannelAt(row);
        // TV or Radio follows IsVideo, so a radio entry that came back as video shows up as a
        // mismatch.
        out << c.Name() + u'|' + c.Category() + u'|' + c.Root() + u'|' + c.IPText() + u':' +
                   QString::number(c.IPPort()) + (c.IsVideo() ? u" TV"_s : u" Radio"_s);
    }
    return out;
}

} // namespace

class TestM3u : public QObject {
    Q_OBJECT

private:
    // Prepared, opened and loaded by init before each test, and released by cleanup after it.
    TMainWindowFixture F;

    // Runs "Append M3U Playlist..." on the file with the root typed into its window.
    void Append(const QString& path, const QString& root = QString()) {
        // A null root leaves the field as the window fills it, which namesAreCutToTheRecordsLimits
        // needs to see the default root "IPTV".
        TDialogSeam::AddFileName(path);
        const auto modal = WhenModal(
            [root](QWidget* w) {
                if (!root.isNull())
                    Child<QLineEdit>(w, "edtRoot")->setText(root);
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actAppendM3u"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
    }

    // An empty server leaves channels that are not IPTV out of the file. A path without an
    // extension is written with ".m3u" added, as anExportedPlaylistAppendsAsTheSameChannels reads
    // it back.
    void Export(const QString& path, const QString& server, bool tickedOnly) {
        TDialogSeam::AddFileName(path);
        const auto modal = WhenModal(
            [server, tickedOnly](QWidget* w) {
                Child<QLineEdit>(w, "edtServer")->setText(server);
                Child<QCheckBox>(w, "chbTickedOnly")->setChecked(tickedOnly);
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actExportM3u"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
    }

private Q_SLOTS:
    // The list starts with one channel whose identity is SID 28106, TID 1101, NID 1, and appended
    // channels must not collide with it.
    void init() {
        QVERIFY(F.Prepare());
        UseUtf8Names();
        QVERIFY(F.Open({.Show = false}));
        QVERIFY(F.Load(F.Path(), {Main(u"Das Erste"_s).Ids(28106, 1101, 1)}));
    }
    void cleanup() {
        // Disarms the write failure even when aLongPlaylistIsWrittenInPiecesAsOneWhole stopped
        // between arming and disarming it, so later tests write normally.
        SetNextWriteFailureAfter(-1);
        F.Cleanup();
    }

    // An empty reason means the address is taken and the four values are checked; a non-empty
    // reason is the exact text the parser returns for the refusal.
    void addressesTheRecordCanHold_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<quint32>("address");
        QTest::addColumn<quint32>("port");
        QTest::addColumn<quint32>("source");
        QTest::addColumn<bool>("rtp");
        const QString http = u"http(s):// addresses (the viewer's IPTV channels are udp:// or "
                             "rtp:// streams)"_s;
        const QString other = u"addresses other than udp:// and rtp://"_s;
        const QString host = u"addresses whose host is not an IPv4 address"_s;
        const QString port = u"addresses whose port is not a number from 1 to 65535"_s;
        QTest::newRow("multicast with @")
            << u"udp://@239.1.2.3:1234"_s << QString() << Ip(239, 1, 2, 3) << 1234u << 0u << false;
        QTest::newRow("unicast") << u"udp://10.0.0.7:5000"_s << QString() << Ip(10, 0, 0, 7)
                                 << 5000u << 0u << false;
        QTest::newRow("rtp, scheme in capitals")
            << u"RTP://@232.0.0.1:5004"_s << QString() << Ip(232, 0, 0, 1) << 5004u << 0u << true;
        // An address before the @ is the source and the one after it the group, so Source and
        // Address differ.
        QTest::newRow("source-specific multicast")
            << u"rtp://10.1.2.3@232.4.5.6:6000"_s << QString() << Ip(232, 4, 5, 6) << 6000u
            << Ip(10, 1, 2, 3) << true;
        QTest::newRow("source in the query")
            << u"udp://@232.4.5.6:6000?source=10.1.2.3"_s << QString() << Ip(232, 4, 5, 6) << 6000u
            << Ip(10, 1, 2, 3) << false;
        QTest::newRow("no port: udp's usual")
            << u"udp://@239.9.9.9"_s << QString() << Ip(239, 9, 9, 9) << 1234u << 0u << false;
        QTest::newRow("no port: rtp's usual")
            << u"rtp://@239.9.9.9/"_s << QString() << Ip(239, 9, 9, 9) << 5004u << 0u << true;
        QTest::newRow("http") << u"http://example.org/live.m3u8"_s << http << 0u << 0u << 0u
                              << false;
        QTest::newRow("https") << u"HTTPS://example.org/x"_s << http << 0u << 0u << 0u << false;
        QTest::newRow("rtsp") << u"rtsp://10.0.0.1/stream"_s << other << 0u << 0u << 0u << false;
        QTest::newRow("file path") << u"/media/clip.ts"_s << other << 0u << 0u << 0u << false;
        QTest::newRow("host name")
            << u"udp://@tv.example.org:1234"_s << host << 0u << 0u << 0u << false;
        // A bracketed IPv6 host gets the same refusal as a host name, since only dotted IPv4 with
        // four octets of at most 255 fits the record.
        QTest::newRow("IPv6") << u"udp://@[ff02::1]:1234"_s << host << 0u << 0u << 0u << false;
        QTest::newRow("octet above 255")
            << u"udp://@239.1.2.300:1234"_s << host << 0u << 0u << 0u << false;
        QTest::newRow("three octets")
            << u"udp://@239.1.2:1234"_s << host << 0u << 0u << 0u << false;
        // Ports 0 and 65536 lie just outside 1 to 65535, and "x1" is not a number at all.
        QTest::newRow("port 0") << u"udp://@239.1.2.3:0"_s << port << 0u << 0u << 0u << false;
        QTest::newRow("port too large")
            << u"udp://@239.1.2.3:65536"_s << port << 0u << 0u << 0u << false;
        QTest::newRow("port not a number")
            << u"udp://@239.1.2.3:x1"_s << port << 0u << 0u << 0u << false;
    }

    // The returned reason is compared first; on a refusal the parsed fields are never fetched, so
    // their columns matter only for accepted rows.
    void addressesTheRecordCanHold() {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        M3u::TStreamAddress parsed;
        QCOMPARE(M3u::ParseStreamAddress(url, parsed), reason);
        if (!reason.isEmpty())
            return;
        QFETCH(quint32, address);
        QFETCH(quint32, port);
        QFETCH(quint32, source);
        QFETCH(bool, rtp);
        QCOMPARE(parsed.Address, address);
        QCOMPARE(parsed.Port, port);
        QCOMPARE(parsed.Source, source);
        QCOMPARE(parsed.Rtp, rtp);
    }

    // A playlist as IPTV lists come: BOM, CR LF, attributes with commas in quotes, #EXTGRP,
    // radio entries, web streams. Each stream the record can hold becomes a ticked channel,
    // field by field; the rest is counted by reason; the whole append is one undo step.
    void appendTakesTheStreamsAndReportsTheRest() {
        // Traced: the header's url-tvg is ignored. Entry 1's group keeps its comma inside quotes.
        // Entry 2's empty title falls back to tvg-name "WDR 2" and radio="true" makes it radio.
        // #EXTGRP gives "Lokal TV" its group and #EXTVLCOPT is ignored. The two web entries are
        // skipped, "Only a title" is followed by another #EXTINF and has no address, and the bare
        // udp line after the blank line becomes a channel named by its address with no group. That
        // leaves 4 appended and 3 skipped.
        const QByteArray playlist =
            "\xEF\xBB\xBF#EXTM3U url-tvg=\"http://guide.example/epg.xml\"\r\n"
            "#EXTINF:-1 tvg-id=\"ard.de\" tvg-name=\"ARD\" group-title=\"Vollprogramm, HD\","
            "Das Erste HD\r\n"
            "udp://@239.35.10.1:10000\r\n"
            "#EXTINF:-1 tvg-name=\"WDR 2\" radio=\"true\" group-title=\"Radio\",\r\n"
            "rtp://87.141.215.251@232.0.20.35:10000\r\n"
            "#EXTGRP:Regional\r\n"
            "#EXTINF:0,Lokal TV\r\n"
            "#EXTVLCOPT:network-caching=1000\r\n"
            "udp://192.168.1.20:1234\r\n"
            "#EXTINF:-1 group-title=\"Web\",Web TV\r\n"
            "https://example.org/live/index.m3u8\r\n"
            "#EXTINF:-1,Only a title\r\n"
            "#EXTINF:-1 group-title=\"Web\",Another web TV\r\n"
            "http://example.org/2.ts\r\n"
            "\r\n"
            "udp://@239.1.1.1:1234\r\n";
        const QString path = F.Path(u"iptv.m3u"_s);
        QVERIFY(WriteFile(path, playlist));
        const QByteArray listBefore = F->Document().Channels().ToBytes();

        Append(path, u"Telekom"_s);

        // One loaded channel plus the four appended.
        QCOMPARE(F.Tree().TopCount(), 5);
        QCOMPARE(Summary(F.Tree(), 1),
                 QStringList({u"Das Erste HD|Vollprogramm, HD|Telekom|239.35.10.1:10000 TV"_s,
                              u"WDR 2|Radio|Telekom|232.0.20.35:10000 Radio"_s,
                              u"Lokal TV|Regional|Telekom|192.168.1.20:1234 TV"_s,
                              u"udp://@239.1.1.1:1234||Telekom|239.1.1.1:1234 TV"_s}));
        const TChannel& radio = *F.Tree().ChannelAt(2);
        QCOMPARE(radio.Tuner(), quint8(ttIPTV));
        QCOMPARE(SourceOf(radio), Ip(87, 141, 215, 251));
        QCOMPARE(SourceOf(*F.Tree().ChannelAt(1)), 0u);
        // 87 | 141 << 8 = 36183, and 215 and 251 go to FEC and Polarity, as in SourceOf.
        QCOMPARE(radio.Rec.TunerData.LNB_LOF, quint16(87 | (141 << 8)));
        QCOMPARE(radio.Rec.TunerData.FEC, quint8(215));
        QCOMPARE(radio.Rec.TunerData.Polarity, quint8(251));
        // New ticked nodes, each a channel of its own for the guide and the duplicates check.
        QCOMPARE(F.TickedNames(), u"Das Erste HD WDR 2 Lokal TV udp://@239.1.1.1:1234"_s);
        // Five distinct guide identities for five channels, so no appended channel shares the
        // loaded one's or another's.
        QSet<qint64> identities;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            identities.insert(F.Tree().ChannelAt(row)->EPGChannelID());
        QCOMPARE(identities.size(), 5);
        QVERIFY(F->Document().IsModified());

        const QString report = TDialogSeam::ShownTexts().value(0);
        QVERIFY2(report.contains(u"Appended: 4 channels, ticked."_s), qPrintable(report));
        QVERIFY2(report.contains(u"Skipped: 3 entries"_s), qPrintable(report));
        QVERIFY2(report.contains(u"2 × http(s):// addresses"_s), qPrintable(report));
        QVERIFY2(report.contains(u"1 × entries without an address"_s), qPrintable(report));
        QVERIFY2(report.contains(u"rtp:// (the record keeps only"_s), qPrintable(report));
        // Appending asks no question, so a queued answer would stay unused.
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);

        // A single undo removes all four channels and leaves the list's bytes and the modified
        // flag as before.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F.Tree().TopCount(), 1);
        QCOMPARE(F->Document().Channels().ToBytes(), listBefore);
        QVERIFY(!F->Document().IsModified());
    }

    // The default root, and names cut to what the record holds without splitting a
    // character: the category to one field, the name to the room left beside it.
    void namesAreCutToTheRecordsLimits() {
        const QString longGroup = u"Öffentlich-rechtliche Programme"_s; // 32 bytes in UTF-8
        const QString longName = QString(40, u'ä');                     // 80 bytes
        const QString path = F.Path(u"long.m3u"_s);
        QVERIFY(WriteFile(path, u"#EXTM3U\n#EXTINF:-1 group-title=\"%1\",%2\nudp://@239.0.0.1:1\n"_s
                                    .arg(longGroup, longName)
                                    .toUtf8()));
        // No root is typed, so the field keeps what the window offers.
        Append(path);
        const TChannel& c = *F.Tree().ChannelAt(1);
        QCOMPARE(c.Root(), u"IPTV"_s);
        QCOMPARE(c.Category(), u"Öffentlich-rechtliche Pr"_s); // Ö takes two bytes
        // Cutting before the "o" keeps whole characters in 25 bytes, the category's full room, so
        // no spare room passes from it to the name.
        QCOMPARE(c.CategoryByteCount(), 25);
        // 25 of its own + 20 in the tail of root "IPTV" + none beside a full category: 45
        // bytes, 22 ä of two bytes each.
        QCOMPARE(c.Name(), QString(22, u'ä'));
        const QString report = TDialogSeam::ShownTexts().value(0);
        QVERIFY2(report.contains(u"Appended: 1 channel, ticked."_s), qPrintable(report));
        QVERIFY2(report.contains(u"the end of names longer than the record holds: 1 channel"_s),
                 qPrintable(report));
    }

    // A name with letters the code page in force cannot hold keeps "?" in their place; the
    // report says how many channels lost letters, and a name the page holds is not counted.
    void lettersTheCodePageCannotHoldAreReported() {
        Settings().CodepageIndex = 1;
        Settings().ForcedCodePage = 1253; // Greek: no German umlauts
        const QString path = F.Path(u"letters.m3u"_s);
        QVERIFY(WriteFile(path, u"#EXTM3U\n#EXTINF:-1,Ελληνικά\nudp://@239.0.0.1:1\n"
                                u"#EXTINF:-1,Köln Süd\nudp://@239.0.0.2:1\n"_s.toUtf8()));
        Append(path);
        // Greek letters fit code page 1253 and are kept.
        QCOMPARE(F.Tree().ChannelAt(1)->Name(), u"Ελληνικά"_s);
        // ö and ü do not fit, so each becomes "?"; only this channel is counted, giving the "1
        // channel" below.
        QCOMPARE(F.Tree().ChannelAt(2)->Name(), u"K?ln S?d"_s);
        const QString report = TDialogSeam::ShownTexts().value(0);
        QVERIFY2(
            report.contains(u"letters the code page cannot hold (stored as \"?\"): 1 channel"_s),
            qPrintable(report));
    }

    // Each row gives the playlist bytes and the message expected after the native path and ", ".
    void malformedPlaylistsLeaveTheListAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("unclosed quote")
            << QByteArray("#EXTM3U\n#EXTINF:-1,A\nudp://@239.0.0.1:1\n"
                          "#EXTINF:-1 group-title=\"News,B\nudp://@239.0.0.2:1\n")
            << u"line 4: the value of group-title has no closing quote"_s;
        QTest::newRow("not UTF-8")
            << QByteArray("#EXTM3U\r\n#EXTINF:-1,Caf\xE9\r\nudp://@1.2.3.4:1\r\n")
            << u"line 2: the text is not UTF-8"_s;
        // The size 30 (8 + 19 + 3 bytes) keeps the zero byte, which would otherwise end the array.
        QTest::newRow("binary") << QByteArray("#EXTM3U\nudp://@239.0.0.1:1\n\x01\x00\x02", 30)
                                << u"line 3: this is no text file"_s;
    }

    void malformedPlaylistsLeaveTheListAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = F.Path(u"bad.m3u"_s);
        QVERIFY(WriteFile(path, bytes));
        const QByteArray before = F->Document().Channels().ToBytes();
        Append(path);
        // Exactly one message, the error, and the list stays at its one channel with the modified
        // flag clear.
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QCOMPARE(TDialogSeam::Shown()[0].Kind, TMessageKind::Error);
        QCOMPARE(TDialogSeam::Shown()[0].Text, QDir::toNativeSeparators(path) + u", "_s + message);
        QCOMPARE(F->Document().Channels().ToBytes(), before);
        QCOMPARE(F.Tree().TopCount(), 1);
        QVERIFY(!F->Document().IsModified());
    }

    // What the user types as the window opens goes into its field, not to the OK button; Tab
    // reaches the buttons after the fields.
    void theServerTypedAsTheWindowOpensIsUsed() {
        const QString target = F.Path(u"typed.m3u"_s);
        TDialogSeam::AddFileName(target);
        bool active = false;
        QString typed;
        QString afterTab;
        const auto modal = WhenModal(
            [&](QWidget* w) {
                active = QTest::qWaitForWindowActive(w);
                // The three keys land in edtServer, which must have focus as the window opens.
                for (const char c : QByteArrayView("box"))
                    QTest::keyClick(w->windowHandle(), c);
                typed = Child<QLineEdit>(w, "edtServer")->text();
                // One Tab from the server field must reach btnOK, so the buttons follow the fields
                // in the tab order.
                QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
                afterTab = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                QTest::keyClick(w->windowHandle(), Qt::Key_Return);
            },
            {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actExportM3u"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QVERIFY(active);
        QCOMPARE(typed, u"box"_s);
        QCOMPARE(afterTab, u"btnOK"_s);
        // The loaded channel is written as an address on the typed server, which proves the typed
        // text was used.
        QVERIFY2(ReadAll(target).contains("\nrtsp://box/?"), ReadAll(target).constData());
    }

    // Cancelled at the file or at the options: nothing happens.
    void cancellingChangesNothing() {
        // An empty file name cancels at the file dialog, so no window handler is armed for this
        // first trigger.
        TDialogSeam::AddFileName(QString());
        QVERIFY(F.Trigger(u"actAppendM3u"_s, {.UpdateActionsFirst = true}));
        const QString path = F.Path(u"one.m3u"_s);
        QVERIFY(WriteFile(path, "udp://@239.0.0.1:1\n"));
        TDialogSeam::AddFileName(path);
        // The second run reaches the options window, and Escape closes it without appending.
        const auto modal = WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
                                     {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actAppendM3u"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(F.Tree().TopCount(), 1);
        // Neither cancel shows a report or an error.
        QVERIFY(TDialogSeam::ShownTexts().isEmpty());
        QVERIFY(!F->Document().IsModified());
    }

    // Exported IPTV channels appended again come back with the same addresses, names and
    // groups; their identities are new ones, since the list already has the old.
    void anExportedPlaylistAppendsAsTheSameChannels() {
        QVERIFY(F.Load(F.Path(), {TChannelRecBuilder()
                                      .Name(u"Sport \"1\", HD"_s)
                                      .Category(u"Sport"_s)
                                      .Root(u"IPTV"_s)
                                      .IPTV(239, 35, 10, 4, 10000)
                                      .Ids(5, 6, 7)
                                      .Video(),
                                  TChannelRecBuilder()
                                      .Name(u"Радио 1"_s)
                                      .Category(u"Radio"_s)
                                      .Root(u"IPTV"_s)
                                      .IPTV(10, 0, 0, 5, 8000)
                                      .Ids(8, 6, 7),
                                  TChannelRecBuilder(TChannelRecBuilder()
                                                         .Name(u"SSM"_s)
                                                         .Category(u"Sport"_s)
                                                         .Root(u"IPTV"_s)
                                                         .IPTV(232, 1, 1, 1, 5000)
                                                         .Ids(9, 6, 7)
                                                         .Video())
                                      .Byte(12, 87)
                                      .Byte(13, 141)
                                      .Byte(20, 215)
                                      .Byte(24, 251)}));
        const QStringList before = Summary(F.Tree(), 0);
        const QString target = F.Path(u"out"_s);
        Export(target, QString(), false);
        // Traced: Ids(5, 6, 7) come out as tvg-id "7-6-5", NID-TID-SID. The quotes in tvg-name
        // become apostrophes while the title after the comma keeps them. The unvideo channel gets
        // radio="true" and a unicast address without "@".
        QCOMPARE(ReadAll(target + u".m3u"_s),
                 u"#EXTM3U\r\n"
                 "#EXTINF:-1 tvg-id=\"7-6-5\" tvg-name=\"Sport '1', HD\" group-title=\"Sport\","
                 "Sport \"1\", HD\r\nudp://@239.35.10.4:10000\r\n"
                 "#EXTINF:-1 tvg-id=\"7-6-8\" tvg-name=\"Радио 1\" group-title=\"Radio\" "
                 "radio=\"true\",Радио 1\r\nudp://10.0.0.5:8000\r\n"
                 "#EXTINF:-1 tvg-id=\"7-6-9\" tvg-name=\"SSM\" group-title=\"Sport\",SSM\r\n"
                 "udp://87.141.215.251@232.1.1.1:5000\r\n"_s.toUtf8());
        QCOMPARE(TDialogSeam::ShownTexts().value(0),
                 QDir::toNativeSeparators(target + u".m3u"_s) + u"\r\nExported: 3 channels."_s);
        TDialogSeam::ClearShown();

        Append(target + u".m3u"_s);
        // The three appended channels follow the three loaded ones and match them field by field.
        QCOMPARE(Summary(F.Tree(), 3), before);
        QCOMPARE(SourceOf(*F.Tree().ChannelAt(5)), Ip(87, 141, 215, 251));
        QSet<qint64> identities;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            identities.insert(F.Tree().ChannelAt(row)->EPGChannelID());
        // Six distinct identities: the playlist's tvg-ids are already used by the loaded channels,
        // so the appended ones get new ones.
        QCOMPARE(identities.size(), 6);
    }

    void namesStayOnTheirLineAndOutOfTheAttributesQuotes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QByteArray>("entry");
        // CR and LF each become a blank, so "\r\n" leaves two blanks between "A '1'" and "B"; the
        // title after the comma keeps its quotes.
        QTest::newRow("ASCII") << QByteArray("A \"1\"\r\nB") << QByteArray("C\"D")
                               << QByteArray("tvg-name=\"A '1'  B\" group-title=\"C'D\" "
                                             "radio=\"true\",A \"1\"  B\r\n");
        // Here a single LF becomes a single blank, and Cyrillic text is handled like ASCII.
        QTest::newRow("beyond ASCII")
            << u"Радио \"1\"\nFM"_s.toUtf8() << u"Спорт \"A\""_s.toUtf8()
            << u"tvg-name=\"Радио '1' FM\" group-title=\"Спорт 'A'\" radio=\"true\",Радио \"1\" "
               "FM\r\n"_s.toUtf8();
        QTest::newRow("category beyond ASCII")
            << QByteArray("X") << u"Kultur\r\nÄ"_s.toUtf8()
            << u"tvg-name=\"X\" group-title=\"Kultur  Ä\" radio=\"true\",X\r\n"_s.toUtf8();
    }

    // A line break in a name becomes a blank, and inside an attribute a quote becomes an
    // apostrophe, whether the name is ASCII or not.
    void namesStayOnTheirLineAndOutOfTheAttributesQuotes() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, category);
        QFETCH(QByteArray, entry);
        // The ATSC channel before it has no address, and nothing of its entry stays.
        const TChannelRecBuilder iptv =
            TChannelRecBuilder().NameBytes(name).CategoryBytes(category).IPTV(239, 1, 1, 1, 1234);
        QVERIFY(F.Load(F.Path(), {TChannelRecBuilder().Name(u"ATSC"_s).TunerType(ttATSC), iptv}));
        // Not ticked-only, server "box": the ATSC channel has no SAT>IP address and is left out,
        // so only the IPTV entry is written.
        const M3u::TWriteResult result = M3u::Write(F.Tree(), false, u"box"_s);
        QCOMPARE(result.Bytes,
                 "#EXTM3U\r\n#EXTINF:-1 tvg-id=\"0-0-0\" " + entry + "udp://@239.1.1.1:1234\r\n");
        QCOMPARE(result.Written, 1);
    }

    // Into an empty list the identities of the playlist's tvg-ids come back too.
    void identitiesComeBackWhereTheyAreFree() {
        const QString path = F.Path(u"ids.m3u"_s);
        // Both entries name the same tvg-id; the first takes it because the list's one channel has
        // another identity.
        QVERIFY(WriteFile(path, "#EXTINF:-1 tvg-id=\"7-6-5\",A\nudp://@239.0.0.1:1\n"
                                "#EXTINF:-1 tvg-id=\"7-6-5\",B\nudp://@239.0.0.2:1\n"));
        Append(path);
        const TChannel& a = *F.Tree().ChannelAt(1);
        const TChannel& b = *F.Tree().ChannelAt(2);
        // NID 7, TID 6, SID 5 give 7006005.
        QCOMPARE(a.NID() * 1000000 + a.TID() * 1000 + a.SID(), 7006005);
        // The second entry cannot take the identity the first already holds.
        QVERIFY(b.EPGChannelID() != a.EPGChannelID());
    }

    // Channels of other tuners go out as SAT>IP addresses of the server named; without a
    // server, and for tuners SAT>IP has no address for, they are left out and counted.
    void otherChannelsBecomeSatIpAddresses() {
        // Traced: Polarity 0 gives pol=h, SecondGeneration gives msys=dvbs2, SatModulation
        // smSecondGeneration | 2 gives mtype=8psk and FEC 2 gives fec=23. On cable Polarity 5
        // gives mtype=256qam, and on terrestrial Polarity 2 gives bw=8. Each pids list starts with
        // 0, then the PMT where set, then video and audio.
        QVERIFY(F.Load(F.Path(),
                       {TChannelRecBuilder()
                            .Name(u"Das Erste HD"_s)
                            .Category(u"ARD"_s)
                            .Root(u"Astra 19.2E"_s)
                            .TunerType(ttSatellite)
                            .SecondGeneration()
                            .SatModulation(smSecondGeneration | 2)
                            .Frequency(11494)
                            .Symbolrate(22000)
                            .Polarity(0)
                            .FEC(2)
                            .OrbitalPos(192)
                            .Ids(10301, 1019, 1)
                            .VideoPID(5101)
                            .AudioPID(5102)
                            .Byte(14, 0x94)
                            .Byte(15, 0x13) // PMT 5012
                            .Video(),
                        TChannelRecBuilder()
                            .Name(u"Kabel 1"_s)
                            .Category(u"Privat"_s)
                            .Root(u"Kabel"_s)
                            .TunerType(ttCable)
                            .Frequency(346000)
                            .Symbolrate(6900)
                            .Polarity(5)
                            .Ids(1, 2, 3)
                            .VideoPID(200)
                            .AudioPID(201)
                            .Video(),
                        TChannelRecBuilder()
                            .Name(u"DVB-T2 HD"_s)
                            .Root(u"Antenne"_s)
                            .TunerType(ttTerrestrial)
                            .SecondGeneration()
                            .Frequency(626000)
                            .Polarity(2)
                            .Ids(4, 5, 6)
                            .AudioPID(300),
                        TChannelRecBuilder().Name(u"ATSC"_s).TunerType(ttATSC).Ids(1, 1, 1)}));
        // All four are ticked, so the ticked-only export still meets the ATSC channel and counts
        // it as left out.
        F.Tree().CheckNode(0);
        F.Tree().CheckNode(1);
        F.Tree().CheckNode(2);
        F.Tree().CheckNode(3);
        const QString target = F.Path(u"satip.m3u"_s);
        Export(target, u"192.168.1.5"_s, true);
        const QList<QByteArray> lines = ReadAll(target).split('\n');
        QCOMPARE(lines.value(2), QByteArray("rtsp://192.168.1.5/?src=1&freq=11494&pol=h&msys=dvbs2"
                                            "&mtype=8psk&sr=22000&fec=23&pids=0,5012,5101,5102\r"));
        QCOMPARE(lines.value(4), QByteArray("rtsp://192.168.1.5/?freq=346&msys=dvbc&sr=6900"
                                            "&mtype=256qam&pids=0,200,201\r"));
        QCOMPARE(lines.value(5),
                 QByteArray("#EXTINF:-1 tvg-id=\"6-5-4\" tvg-name=\"DVB-T2 HD\" group-title=\"\" "
                            "radio=\"true\",DVB-T2 HD\r"));
        QCOMPARE(lines.value(6),
                 QByteArray("rtsp://192.168.1.5/?freq=626&msys=dvbt2&bw=8&pids=0,300\r"));
        // Eight parts: the header, two lines each for three channels, and the empty tail after the
        // last LF; the ATSC channel writes nothing.
        QCOMPARE(lines.size(), 8);
        QVERIFY(TDialogSeam::ShownTexts().value(0).endsWith(
            u"Left out: 1 channel\r\n  1 × ATSC and stream channels (SAT>IP has no address "
            "for them)"_s));
        TDialogSeam::ClearShown();

        // The answer to the question about the existing file, queued before the export asks it.
        TDialogSeam::AddAnswer(true); // replace the file
        Export(target, QString(), false);
        // Without a server none of the four is IPTV, so only the header is written.
        QCOMPARE(ReadAll(target), QByteArray("#EXTM3U\r\n"));
        // The report is the second text recorded since ClearShown.
        QVERIFY(TDialogSeam::ShownTexts().value(1).contains(
            u"4 × channels that are not IPTV, with no SAT>IP server named"_s));
    }

    // The part of an address before its PIDs is made once for a run of channels on one
    // transponder: a channel that differs from the one before in any one of its tuning values
    // gets its own address, and each address is the one the channel gets written alone.
    void satIpAddressesFollowEveryTuningValue() {
        // Each channel differs from the one before in one value only.
        const auto channel = [](const QString& name, quint8 tuner, quint32 frequency,
                                quint8 polarity, quint32 symbolrate, quint8 fec, quint8 modulation,
                                quint16 videoPid = 101) -> TChannelRec {
            // Every channel gets audio PID 102 and, unless told otherwise, video PID 101, so only
            // the tuning values vary.
            return TChannelRecBuilder()
                .Name(name)
                .TunerType(tuner)
                .Frequency(frequency)
                .Polarity(polarity)
                .Symbolrate(symbolrate)
                .FEC(fec)
                .SatModulation(modulation)
                .VideoPID(videoPid)
                .AudioPID(102);
        };
        const quint8 s2 = smSecondGeneration | 2;
        // "other PIDs" shares its transponder with "first". "back to the first" returns to values
        // seen three runs earlier, and the ATSC channel sits between two terrestrial ones, so a
        // prefix must not be kept across a left-out channel or reused from an earlier run.
        const QList<TChannelRec> records = {
            channel(u"first"_s, ttSatellite, 11494, 0, 22000, 2, 1),
            channel(u"other PIDs"_s, ttSatellite, 11494, 0, 22000, 2, 1, 201),
            channel(u"frequency"_s, ttSatellite, 11495, 0, 22000, 2, 1),
            channel(u"polarisation"_s, ttSatellite, 11495, 1, 22000, 2, 1),
            channel(u"symbol rate"_s, ttSatellite, 11495, 1, 27500, 2, 1),
            channel(u"FEC"_s, ttSatellite, 11495, 1, 27500, 3, 1),
            channel(u"modulation"_s, ttSatellite, 11495, 1, 27500, 3, 2),
            channel(u"second generation"_s, ttSatellite, 11495, 1, 27500, 3, s2),
            channel(u"cable"_s, ttCable, 11495, 1, 27500, 3, s2),
            channel(u"terrestrial"_s, ttTerrestrial, 11495, 1, 27500, 3, s2),
            channel(u"ATSC"_s, ttATSC, 11495, 1, 27500, 3, s2),
            channel(u"terrestrial again"_s, ttTerrestrial, 11495, 1, 27500, 3, s2),
            channel(u"back to the first"_s, ttSatellite, 11494, 0, 22000, 2, 1)};
        QVERIFY(F.Load(F.Path(), records));
        const M3u::TWriteResult all = M3u::Write(F.Tree(), false, u"box"_s);
        // Thirteen records, with only the ATSC one left out: 12 written.
        QCOMPARE(all.Written, int(records.size()) - 1);
        // mid(1) drops the "#EXTM3U" line, so entry 0 is the first #EXTINF.
        QList<QByteArray> entries = all.Bytes.split('\n').mid(1);
        entries.removeLast(); // after the last line end
        QByteArray alone;
        // Each channel is written alone by ticking only its row and exporting ticked-only; the
        // header is cut off each piece, and the pieces joined must equal the whole export.
        for (int row = 0; row < F.Tree().TopCount(); ++row) {
            F.Tree().UncheckAll();
            F.Tree().CheckNode(row);
            alone +=
                M3u::Write(F.Tree(), true, u"box"_s).Bytes.mid(qsizetype(strlen("#EXTM3U\r\n")));
        }
        QCOMPARE(all.Bytes.mid(qsizetype(strlen("#EXTM3U\r\n"))), alone);
        // Entry 3 is the second channel's address: the same prefix as the first, with its own
        // video PID 201.
        QCOMPARE(entries.value(3),
                 QByteArray("rtsp://box/?src=1&freq=11494&pol=h&msys=dvbs&mtype=qpsk&sr=22000"
                            "&fec=23&pids=0,201,102\r"));
    }

    // Frequencies in MHz with the kHz as three decimals where there are any.
    void satIpFrequenciesKeepTheirKilohertz_data() {
        QTest::addColumn<int>("tuner");
        QTest::addColumn<quint32>("frequency");
        QTest::addColumn<QByteArray>("freq");
        // kHz values become MHz with three decimals only when there is a remainder: 346250 gives
        // 346.250 and 113050 keeps its leading zero as 113.050.
        QTest::newRow("cable, whole MHz") << int(ttCable) << 346000u << QByteArray("346");
        QTest::newRow("cable, quarter MHz") << int(ttCable) << 346250u << QByteArray("346.250");
        QTest::newRow("cable, one kHz") << int(ttCable) << 474001u << QByteArray("474.001");
        QTest::newRow("cable, tens of kHz") << int(ttCable) << 113050u << QByteArray("113.050");
        QTest::newRow("terrestrial, below 1 MHz")
            << int(ttTerrestrial) << 999u << QByteArray("0.999");
        // The largest quint32 still gives 4294967.295.
        QTest::newRow("terrestrial, largest")
            << int(ttTerrestrial) << 4294967295u << QByteArray("4294967.295");
        // A satellite value given in MHz and one given in kHz both come out in MHz.
        QTest::newRow("satellite in MHz") << int(ttSatellite) << 11494u << QByteArray("11494");
        QTest::newRow("satellite in kHz")
            << int(ttSatellite) << 11494500u << QByteArray("11494.500");
    }
    void satIpFrequenciesKeepTheirKilohertz() {
        QFETCH(int, tuner);
        QFETCH(quint32, frequency);
        QFETCH(QByteArray, freq);
        QVERIFY(F.Load(F.Path(), {TChannelRecBuilder()
                                      .Name(u"N"_s)
                                      .TunerType(quint8(tuner))
                                      .Frequency(frequency)
                                      .Ids(1, 2, 3)}));
        const QByteArray bytes = M3u::Write(F.Tree(), false, u"box"_s).Bytes;
        // The trailing "&" and the "?" or "&" in front make sure the whole value is matched, not a
        // prefix of a longer one.
        const QByteArray param = "freq=" + freq + "&";
        QVERIFY2(bytes.contains(QByteArray("?" + param)) || bytes.contains(QByteArray("&" + param)),
                 bytes.constData());
    }

    // A long list goes out in pieces as it is written: the file is the whole playlist byte for
    // byte, left-out channels between the pieces' ends included; a write that fails after the
    // first pieces reports the file and keeps the old one, with nothing left beside it.
    void aLongPlaylistIsWrittenInPiecesAsOneWhole() {
        QList<TChannelRec> records;
        // 6000 channels: every fourth is IPTV (1500). Of the rest, those divisible by 9 are ATSC
        // and left out (500), and the others are cable. quint8(i) keeps only the low byte, so i /
        // 256 in the third octet keeps the addresses apart.
        for (int i = 0; i < 6000; ++i) {
            TChannelRecBuilder channel = TChannelRecBuilder()
                                             .Name(u"Channel %1"_s.arg(i))
                                             .Category(u"Cat %1"_s.arg(i % 30))
                                             .Ids(quint16(i), 1, 1)
                                             .AudioPID(quint16(100 + i % 800));
            if (i % 4 == 0)
                channel.IPTV(239, 1, quint8(i / 256), quint8(i), 1234);
            else if (i % 9 == 0)
                channel.TunerType(ttATSC); // left out
            else
                channel.TunerType(ttCable).Frequency(346000 + quint32(i % 100) * 250).Video();
            records << channel;
        }
        QVERIFY(F.Load(F.Path(), records));
        const QString server = u"192.168.1.5"_s;
        const QByteArray playlist = M3u::Write(F.Tree(), false, server).Bytes;
        // Larger than two default pieces, so the export goes out in at least three pieces.
        QVERIFY2(playlist.size() > 2 * TByteWriter::DefaultPieceSize,
                 QByteArray::number(playlist.size()).constData());
        // A piece after every entry: each left-out channel follows a piece's end.
        QByteArray inSmallPieces;
        int pieces = 0;
        const M3u::TWriteResult small = M3u::Write(
            F.Tree(), false, server,
            [&](QByteArrayView piece) {
                inSmallPieces += piece;
                ++pieces;
            },
            1);
        QVERIFY(inSmallPieces == playlist);
        // One piece per written entry plus one more.
        QCOMPARE(pieces, small.Written + 1);
        // The second export replaces the file, and no question must be asked then.
        Settings().ConfirmOverwriteFile = false;
        const QString target = F.Path(u"long.m3u"_s);

        Export(target, server, false);
        QVERIFY(ReadAll(target) == playlist);
        QVERIFY(TDialogSeam::ShownTexts().value(0).contains(u"Left out: "_s));

        // Taken while the first export's file exists, so after the failed run the directory must
        // hold exactly these files and no leftovers.
        const QStringList files = QDir(F.Path(u"."_s)).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(WriteFile(target, "old"));
        TDialogSeam::ClearShown();
        // The failure comes halfway through the bytes, after the first pieces have gone out.
        SetNextWriteFailureAfter(playlist.size() / 2);
        Export(target, server, false);
        SetNextWriteFailureAfter(-1);
        const QStringList shown = TDialogSeam::ShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(u"Cannot write file \""_s + QDir::toNativeSeparators(target)),
                 qPrintable(shown[0]));
        // The old contents survive the failed write.
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(QDir(F.Path(u"."_s)).entryList(QDir::Files | QDir::Hidden), files);
    }

    void serverBaseTakesWhatTheUserTyped_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("base");
        QTest::newRow("address") << u"192.168.1.5"_s << u"rtsp://192.168.1.5/"_s;
        // Blanks around the value are trimmed, and a port is kept.
        QTest::newRow("with port") << u" box:554 "_s << u"rtsp://box:554/"_s;
        // A value with its own scheme is kept as typed.
        QTest::newRow("http base") << u"http://box:8875/"_s << u"http://box:8875/"_s;
        // An empty server gives an empty base, which the exports treat as no server.
        QTest::newRow("empty") << QString() << QString();
    }
    void serverBaseTakesWhatTheUserTyped() {
        QFETCH(QString, server);
        QFETCH(QString, base);
        QCOMPARE(M3u::SatIpBase(server), base);
    }
};

QTEST_MAIN(TestM3u)
#include "tst_m3u.moc"
