#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelIdentity.h"
#include "document/UChannelTreeModel.h"
#include "main/UMain.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Channels by the fields the duplicate test reads. The name is only for reading the results.
TChannelRecBuilder Sat(const char* name, quint16 sid, quint16 tid = 1, quint16 nid = 1) {
    return TChannelRecBuilder()
        .Name(QLatin1String(name))
        .TunerType(ttSatellite)
        .Ids(sid, tid, nid)
        .Video();
}

TChannelRecBuilder Ip(const char* name, quint16 sid, quint8 lastByte, quint32 port) {
    return TChannelRecBuilder()
        .Name(QLatin1String(name))
        .Ids(sid, 1, 1)
        .IPTV(239, 1, 1, lastByte, port)
        .Video();
}

// Streams and channels made by hand carry no IDs at all.
TChannelRecBuilder Stream(const char* name) {
    return TChannelRecBuilder().Name(QLatin1String(name)).TunerType(ttStream).Video();
}

QString TickedNames(const TChannelTreeModel& tree) {
    QStringList names;
    for (int row = 0; row < tree.TopCount(); ++row)
        if (tree.IsNodeChecked(row))
            names << tree.ChannelAt(row)->Name();
    return names.join(QLatin1Char(' '));
}

} // namespace

class TestDuplicates : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

private Q_SLOTS:
    void repeatsOfAnEarlierChannelAreTicked_data() {
        QTest::addColumn<QList<TChannelRec>>("records");
        QTest::addColumn<QString>("ticked");

        QTest::newRow("all different")
            << QList<TChannelRec>{Sat("A", 1), Sat("B", 2), Sat("C", 3)} << QString();
        // The first of equal channels stays; every later one is a repeat.
        QTest::newRow("triple") << QList<TChannelRec>{Sat("A1", 7), Sat("X", 8), Sat("A2", 7),
                                                      Sat("A3", 7)}
                                << u"A2 A3"_s;
        QTest::newRow("two pairs interleaved")
            << QList<TChannelRec>{Sat("A1", 1), Sat("B1", 2), Sat("A2", 1), Sat("B2", 2)}
            << u"A2 B2"_s;
        // Transponder data is not part of the identity outside IPTV.
        QTest::newRow("satellite, other frequency and symbol rate")
            << QList<TChannelRec>{Sat("A1", 5).Frequency(11494).Symbolrate(22000),
                                  Sat("A2", 5).Frequency(12188).Symbolrate(27500)}
            << u"A2"_s;
        QTest::newRow("same IDs, other transport stream")
            << QList<TChannelRec>{Sat("A", 5, 1), Sat("B", 5, 2)} << QString();
        QTest::newRow("same IDs, other network")
            << QList<TChannelRec>{Sat("A", 5, 1, 1), Sat("B", 5, 1, 2)} << QString();
        QTest::newRow("same IDs, other tuner type")
            << QList<TChannelRec>{Sat("A", 5), Sat("B", 5).TunerType(ttCable)} << QString();
        QTest::newRow("IPTV, same address and port")
            << QList<TChannelRec>{Ip("I1", 9, 1, 1234), Ip("I2", 9, 1, 1234)} << u"I2"_s;
        QTest::newRow("IPTV, other port")
            << QList<TChannelRec>{Ip("I1", 9, 1, 1234), Ip("I2", 9, 1, 1235)} << QString();
        QTest::newRow("IPTV, other address")
            << QList<TChannelRec>{Ip("I1", 9, 1, 1234), Ip("I2", 9, 2, 1234)} << QString();
        QTest::newRow("IPTV, same address and port, other service")
            << QList<TChannelRec>{Ip("I1", 9, 1, 1234), Ip("I2", 10, 1, 1234)} << QString();
        // Without IDs nothing tells such channels apart but their records: only the same
        // record twice is a repeat.
        QTest::newRow("no IDs, other names")
            << QList<TChannelRec>{Stream("S1"), Stream("S2"), Stream("S3")} << QString();
        QTest::newRow("no IDs, same name, other frequency")
            << QList<TChannelRec>{Sat("H", 0, 0, 0).Frequency(11494),
                                  Sat("H", 0, 0, 0).Frequency(12188)}
            << QString();
        QTest::newRow("no IDs, the same record twice")
            << QList<TChannelRec>{Stream("S"), Sat("A", 1), Stream("S"), Stream("T")} << u"S"_s;
        // An IPTV channel without IDs still has its address and port.
        QTest::newRow("IPTV without IDs, same address and port")
            << QList<TChannelRec>{Ip("I1", 0, 1, 1234).Ids(0, 0, 0),
                                  Ip("I2", 0, 1, 1234).Ids(0, 0, 0)}
            << u"I2"_s;
        // The third equals the first, not the second between them.
        QTest::newRow("IPTV triple with one other port")
            << QList<TChannelRec>{Ip("I1", 9, 1, 1234), Ip("I2", 9, 1, 1235), Ip("I3", 9, 1, 1234),
                                  Ip("I4", 9, 1, 1235)}
            << u"I3 I4"_s;
    }

    // The model alone: which nodes the command ticks, and that its grouping agrees pair by
    // pair with the channels' own duplicate test.
    void repeatsOfAnEarlierChannelAreTicked() {
        QFETCH(QList<TChannelRec>, records);
        QFETCH(QString, ticked);

        TChannels list;
        list.LoadFromBytes(MakeChannelFile(records), u"dups.dat"_s);
        TChannelTreeModel tree;
        tree.DisplayTreeView(list);
        // Ticks that were there before must not survive: only the repeats are to go.
        tree.CheckAll();

        const int found = CheckDuplicates(tree);
        QCOMPARE(TickedNames(tree), ticked);
        QCOMPARE(found, tree.CheckedCount());
        for (int row = 0; row < tree.TopCount(); ++row)
            QCOMPARE(tree.ChannelAt(row)->IsChecked, tree.IsNodeChecked(row));

        for (int a = 0; a < list.Count(); ++a)
            for (int b = 0; b < list.Count(); ++b) {
                const TChannel& x = *list.Channel(a);
                const TChannel& y = *list.Channel(b);
                QVERIFY2((IdentityOf(x) == IdentityOf(y)) == x.IsDuplicate(y),
                         qPrintable(x.Name() + u" / "_s + y.Name()));
            }
    }

    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    // The whole road: the menu command ticks the repeats (audio tracks are not nodes of
    // their own and play no part; streams without IDs only when repeated byte for byte), the status
    // bar says how many, the list stays unchanged, and "Delete Checked" then leaves one of each.
    void theMenuCommandTicksRepeatsSoThatDeleteCheckedRemovesThem() {
        QAction* action = F.Action(u"actCheckDuplicates"_s);
        QVERIFY(action);
        F->UpdateActions();
        QVERIFY(!action->isEnabled());

        const QList<TChannelRec> records{
            Sat("A1", 1),       Sat("a-track", 1).SubChannel(),
            Sat("B", 2),        Sat("A2", 1),
            Ip("I1", 9, 1, 80), Ip("J", 9, 1, 81),
            Sat("A3", 1),       Ip("I2", 9, 1, 80),
            Stream("S1"),       Stream("S2"),
            Stream("S1"),
        };
        QVERIFY(F.Load(F.Path(), records));
        const QByteArray before = MakeChannelFile(records);
        F.Tree().CheckNode(1); // B: not a repeat

        const QMenu* menu = F.Child<QMenu>("mnCheck");
        QVERIFY(menu && menu->actions().contains(action));
        // The window tells the counts first; keeping the first of each set is the default.
        QString counts;
        const auto modal = WhenModal(
            [&counts](QWidget* w) {
                counts = Child<QLabel>(w, "lblCounts")->text();
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actCheckDuplicates"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(counts, u"Sets of duplicates: 3\nChannels to check: 4"_s);
        QCOMPARE(F.TickedNames(), u"A2 A3 I2 S1"_s);
        QCOMPARE(F->statusBar()->currentMessage(), u"Duplicates checked: 4"_s);
        QVERIFY(!F->Document().IsModified());
        QVERIFY(TDialogSeam::Shown().empty());

        TDialogSeam::AddAnswer(true);
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));
        QStringList left;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            left << F.Tree().ChannelAt(row)->Name();
        QCOMPARE(left.join(u' '), u"A1 B I1 J S1 S2"_s);
        QCOMPARE(F.Tree().SubChannelsAt(0).size(), size_t(1));

        // Once they are gone, the command finds nothing and says so.
        QVERIFY(F.Trigger(u"actCheckDuplicates"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F.TickedNames(), QString());
        QCOMPARE(F->statusBar()->currentMessage(), u"No duplicates found."_s);

        QFile file(F.Path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void theRuleChoosesWhichOfEachSetStays_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("first") << u"rbKeepFirst"_s << u"ZDF HD, ZDF c, Arte b, News b"_s;
        QTest::newRow("HD by name or picture")
            << u"rbKeepHD"_s << u"ZDF a, ZDF c, Arte a, News b"_s;
        QTest::newRow("free-to-air") << u"rbKeepFreeToAir"_s << u"ZDF a, ZDF HD, Arte b, News b"_s;
        QTest::newRow("more audio tracks")
            << u"rbKeepMoreTracks"_s << u"ZDF a, ZDF HD, Arte a, News b"_s;
    }
    // A set where no channel has what the rule looks for (the two "News") keeps its first;
    // Cancel ticks nothing.
    void theRuleChoosesWhichOfEachSetStays() {
        QFETCH(QString, button);
        QFETCH(QString, ticked);
        const auto tv = [](const char* name, quint16 sid, bool encrypted, quint8 video = 0) {
            return Sat(name, sid).Encrypted(encrypted).VideoFormat(video);
        };
        QVERIFY(F.Load(F.Path(),
                       {tv("ZDF a", 10, true), tv("ZDF HD", 10, true), tv("ZDF c", 10, false),
                        tv("ZDF c", 10, false).SubChannel(), tv("ZDF c", 10, false).SubChannel(),
                        tv("Arte a", 20, false), tv("Arte b", 20, true, vfH265),
                        tv("Arte b", 20, true, vfH265).SubChannel(), tv("Solo", 30, false),
                        tv("News a", 40, true), tv("News b", 40, true)}));
        const auto run = [this](const QString& name, bool ok) {
            const auto modal = WhenModal(
                [name, ok](QWidget* w) {
                    Child<QRadioButton>(w, name)->click();
                    QTest::keyClick(w, ok ? Qt::Key_Return : Qt::Key_Escape);
                },
                {.CloseAfter = false});
            QVERIFY(F.Trigger(u"actCheckDuplicates"_s, {.UpdateActionsFirst = true}));
            QVERIFY(modal->Ran());
        };
        run(button, false);
        QCOMPARE(F.TickedNames(), QString());
        run(button, true);
        QStringList names = F.TickedNames().split(u' ');
        QCOMPARE(names.size(), 8);
        QStringList pairs;
        for (int i = 0; i + 1 < names.size(); i += 2)
            pairs << names[i] + u' ' + names[i + 1];
        QCOMPARE(pairs.join(u", "_s), ticked);
        QVERIFY(!F->Document().IsModified());
    }
};

QTEST_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
