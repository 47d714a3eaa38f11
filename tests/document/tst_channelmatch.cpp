#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "document/UChannelMatch.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A satellite channel whose identity is its service ID; the frequency is a byte the
// identity leaves out.
TChannelRecBuilder Sat(const QByteArray& name, quint16 sid, quint32 frequency = 11000) {
    return TChannelRecBuilder()
        .NameBytes(name)
        .Category(u"Cat"_s)
        .Root(u"Astra"_s)
        .TunerType(ttSatellite)
        .Ids(sid, 1, 1)
        .Frequency(frequency)
        .Video();
}

// A stream has no IDs: nothing but its name tells it from another stream.
TChannelRecBuilder Stream(const QByteArray& name) {
    return TChannelRecBuilder().NameBytes(name).Root(u"Web"_s).TunerType(ttStream);
}

// "1= 0~ -": the first current group is paired with reference group 1 and has its bytes, the
// second with group 0 by a later step, the third with none.
QString Pairing(const std::vector<int>& partners, const std::vector<bool>& sameBytes) {
    QStringList parts;
    for (size_t i = 0; i < partners.size(); ++i)
        parts << (partners[i] < 0 ? u"-"_s
                                  : QString::number(partners[i]) + (sameBytes[i] ? u'=' : u'~'));
    return parts.join(u' ');
}

} // namespace

class TestChannelMatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SetNameCodePageProvider({}); }

    void groupsArePairedAsTheyWereBeforeTheByteShortcut_data() {
        QTest::addColumn<QList<TChannelRec>>("current");
        QTest::addColumn<QList<TChannelRec>>("reference");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("pairing");

        QTest::newRow("reordered copies")
            << QList<TChannelRec>{Sat("A", 1), Sat("B", 2), Sat("C", 3)}
            << QList<TChannelRec>{Sat("C", 3), Sat("A", 1), Sat("B", 2)} << 1252 << u"1= 2= 0="_s;
        QTest::newRow("same identity, another name")
            << QList<TChannelRec>{Sat("A", 1), Sat("B", 2)}
            << QList<TChannelRec>{Sat("B", 2), Sat("Alpha", 1)} << 1252 << u"1~ 0="_s;
        QTest::newRow("a byte the identity leaves out")
            << QList<TChannelRec>{Sat("A", 1, 11000)} << QList<TChannelRec>{Sat("A", 1, 12000)}
            << 1252 << u"0~"_s;
        QTest::newRow("an audio track of its own")
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1).SubChannel().AudioPID(7)}
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1).SubChannel().AudioPID(8)} << 1252
            << u"0~"_s;
        // More tracks than a group keeps in place.
        const QList<TChannelRec> threeTracks = {Sat("A", 1), Sat("A", 1).SubChannel().AudioPID(7),
                                                Sat("A", 1).SubChannel().AudioPID(8),
                                                Sat("A", 1).SubChannel().AudioPID(9)};
        QList<TChannelRec> thirdTrackOther = threeTracks;
        thirdTrackOther[3] = Sat("A", 1).SubChannel().AudioPID(10);
        QTest::newRow("three audio tracks alike") << threeTracks << threeTracks << 1252 << u"0="_s;
        QTest::newRow("the third of three audio tracks another")
            << threeTracks << thirdTrackOther << 1252 << u"0~"_s;
        QTest::newRow("an audio track more")
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1).SubChannel()}
            << QList<TChannelRec>{Sat("A", 1)} << 1252 << u"0~"_s;
        QTest::newRow("repeated records, in order")
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1), Sat("B", 2)}
            << QList<TChannelRec>{Sat("B", 2), Sat("A", 1), Sat("A", 1)} << 1252 << u"1= 2= 0="_s;
        QTest::newRow("one repeat more than the reference has")
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1), Sat("A", 1)}
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1)} << 1252 << u"0= 1= -"_s;
        QTest::newRow("repeated records and a retuned repeat")
            << QList<TChannelRec>{Sat("A", 1, 12000), Sat("A", 1), Sat("A", 1)}
            << QList<TChannelRec>{Sat("A", 1), Sat("A", 1), Sat("A", 1, 13000)} << 1252
            << u"2~ 0= 1="_s;
        QTest::newRow("repeated identity, told apart by name")
            << QList<TChannelRec>{Sat("One", 9), Sat("Two", 9)}
            << QList<TChannelRec>{Sat("Two", 9, 12000), Sat("One", 9, 12000)} << 1252 << u"1~ 0~"_s;
        QTest::newRow("repeated identity and name, in order")
            << QList<TChannelRec>{Sat("X", 9, 1), Sat("X", 9, 2)}
            << QList<TChannelRec>{Sat("X", 9, 3), Sat("X", 9, 4)} << 1252 << u"0~ 1~"_s;
        QTest::newRow("streams by their name in any case")
            << QList<TChannelRec>{Stream("News"), Stream("Music")}
            << QList<TChannelRec>{Stream("MUSIC"), Stream("news")} << 1252 << u"1~ 0~"_s;
        QTest::newRow("streams of other names at last in order")
            << QList<TChannelRec>{Stream("News")} << QList<TChannelRec>{Stream("Sport")} << 1252
            << u"0~"_s;
        QTest::newRow("a channel the reference lacks")
            << QList<TChannelRec>{Sat("A", 1), Sat("N", 5)} << QList<TChannelRec>{Sat("A", 1)}
            << 1252 << u"0= -"_s;
        // 0xB8 and 0xA8 are small and capital Cyrillic yo in code page 1251 and two unrelated
        // signs in 1252: only the code page tells whether the names are the same.
        QTest::newRow("the same name in other case, by the code page")
            << QList<TChannelRec>{Sat("\xb8", 9), Sat("x", 9)}
            << QList<TChannelRec>{Sat("y", 9, 12000), Sat("\xa8", 9, 12000)} << 1251 << u"1~ 0~"_s;
        QTest::newRow("other names in another code page")
            << QList<TChannelRec>{Sat("\xb8", 9), Sat("x", 9)}
            << QList<TChannelRec>{Sat("y", 9, 12000), Sat("\xa8", 9, 12000)} << 1252 << u"0~ 1~"_s;
    }

    // Records equal byte for byte pair first and in order; what differs is paired by the
    // identity where it names one channel on each side, then by name (as the code page reads
    // it), then by identity in order.
    void groupsArePairedAsTheyWereBeforeTheByteShortcut() {
        QFETCH(QList<TChannelRec>, current);
        QFETCH(QList<TChannelRec>, reference);
        QFETCH(int, codePage);
        QFETCH(QString, pairing);
        SetNameCodePageProvider([codePage] { return codePage; });
        TChannels now;
        now.LoadFromBytes(MakeChannelFile(current), u"now"_s);
        TChannels then;
        then.LoadFromBytes(MakeChannelFile(reference), u"then"_s);

        std::vector<bool> sameBytes;
        const std::vector<int> partners = MatchGroups(GroupsOf(now), GroupsOf(then), &sameBytes);
        QCOMPARE(Pairing(partners, sameBytes), pairing);
        QCOMPARE(MatchGroups(GroupsOf(now), GroupsOf(then)), partners);
    }
};

QTEST_GUILESS_MAIN(TestChannelMatch)
#include "tst_channelmatch.moc"
