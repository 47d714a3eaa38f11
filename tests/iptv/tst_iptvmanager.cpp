/*
 * Checks how TIPTVManager groups IPTV channels and picks new network IDs for groups whose ID
 * clashes. AddIPTV builds channels in a TChannels list. TLoaded shows the list in a
 * TChannelTreeModel, loads the manager from that tree and shows its first view.
 * MakeAllChannelsUnique picks new NIDs from a start value, and ApplyNewNIDs writes them back into
 * the list. ReferenceNewNIDs is a plain group-by-group search, and the manager's results must
 * agree with it on random lists; init resets settings before every test.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelTreeModel.h"
#include "iptv/UIPTVManager.h"
#include "settings/USettings.h"

#include <QTest>
#include <random>

namespace {

quint32 IP(quint8 a, quint8 b, quint8 c, quint8 d) {
    // Packs the octets with the first one highest: IP(1,2,3,4) = 16777216 + 131072 + 768 + 4 =
    // 16909060.
    return (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | d;
}

// The address goes into Frequency and the port into Symbolrate; ownership moves to the list.
TChannel* AddIPTV(TChannels& list, const QString& name, quint16 nid, quint16 tid, quint16 sid,
                  quint32 ip, quint32 port) {
    auto c = std::make_unique<TChannel>();
    c->Rec.TunerData.TunerType = ttIPTV;
    c->Rec.TunerData.Flags = flVideo;
    c->Rec.TunerData.OriginalNetwork_ID = nid;
    c->Rec.TunerData.TransportStream_ID = tid;
    c->Rec.TunerData.Service_ID = sid;
    c->Rec.TunerData.Frequency = ip;
    c->Rec.TunerData.Symbolrate = port;
    c->SetRoot(QStringLiteral("IPTV"));
    c->SetCategory(QStringLiteral("Net"));
    c->SetName(name);
    return list.Add(std::move(c));
}

struct TLoaded {
    TChannels List;
    TChannelTreeModel Tree;
    TIPTVManager Manager;
    // The manager loads from the tree, so the tree must show the list first.
    void Load() {
        Tree.DisplayTreeView(List);
        Manager.LoadAllIPTVChannels(Tree);
        Manager.DisplayTreeViewFirst();
    }
};

// The calculation exactly as described, one candidate and one group at a time: the
// reference the indexed search must agree with.
std::vector<int> ReferenceNewNIDs(const TIPTVManager& manager, int start) {
    // One entry per manager group: Id is the EPG channel ID of the group's first channel, New
    // stays -1 until a NID is chosen, State is the group's icon index.
    struct G {
        qint64 Id;
        quint32 IP;
        quint16 Port;
        int Old;
        int New;
        int State;
    };
    std::vector<G> groups;
    for (const auto& g : manager.AllChannels())
        groups.push_back(
            {g->First()->EPGChannelID(), g->GetIP(), g->GetPort(), g->OldNID, -1, g->IconIndex});
    // Replaces bits 32..47 of the ID, where the NID sits, with nid.
    auto withNid = [](qint64 id, int nid) {
        return (id & ~(qint64(0xFFFF) << 32)) | (qint64(nid) << 32);
    };
    // Groups already renumbered earlier in the pass count with their new ID.
    auto effective = [&](const G& g) { return withNid(g.Id, g.New != -1 ? g.New : g.Old); };
    // A candidate NID is taken only if another group would end up with the same ID while streaming
    // from a different address or port; the same stream under the same ID is no clash.
    auto isFree = [&](size_t i, int c) {
        for (size_t j = 0; j < groups.size(); ++j) {
            if (j == i)
                continue;
            if (withNid(groups[i].Id, c) == effective(groups[j]) &&
                (groups[i].IP != groups[j].IP || groups[i].Port != groups[j].Port))
                return false;
        }
        return true;
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        // Only groups in state 1, the clashing ones, are renumbered.
        if (groups[i].State != 1)
            continue;
        // An earlier group may already have moved away, leaving the old NID free to keep.
        if (isFree(i, groups[i].Old))
            continue;
        for (int p = 0; p < 65536; ++p) {
            // Counts down from start and wraps: start 0 tries 0, then 65535, 65534 and so on.
            const int c = (start - p + 65536) % 65536;
            if (isFree(i, c)) {
                groups[i].New = c;
                break;
            }
        }
    }
    std::vector<int> result;
    for (const G& g : groups)
        result.push_back(g.New);
    return result;
}

std::vector<int> NewNIDs(const TIPTVManager& manager) {
    std::vector<int> result;
    for (const auto& g : manager.AllChannels())
        result.push_back(g->NewNID);
    return result;
}

} // namespace

class TestIPTVManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ResetSettings(); }

    // The first two channels share identity and address, so they form one group of two duplicates;
    // the third differs in NID and address, so no group clashes and both are in state 2.
    void groupsDuplicatesAndTellsUniqueFromClashing() {
        TLoaded l;
        AddIPTV(l.List, QStringLiteral("a"), 1, 2, 3, IP(1, 2, 3, 4), 1234);
        AddIPTV(l.List, QStringLiteral("a again"), 1, 2, 3, IP(1, 2, 3, 4), 1234);
        AddIPTV(l.List, QStringLiteral("other"), 9, 2, 3, IP(1, 2, 3, 5), 1234);
        l.Tree.DisplayTreeView(l.List);
        l.Manager.LoadAllIPTVChannels(l.Tree);
        QCOMPARE(l.Manager.Count(), 2);
        QCOMPARE(l.Manager.AllChannels()[0]->Duplicates.size(), size_t(2));
        QVERIFY(l.Manager.DisplayTreeViewFirst());
        QCOMPARE(l.Manager.GetIconIndex(0), 2);
        QCOMPARE(l.Manager.GetIconIndex(1), 2);
    }

    void clashingGroupsGetNewIDsFromTheStart_data() {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("newNids");
        QTest::addColumn<QList<int>>("states");
        // With two clashing groups the first moves to 65535 and state 5; the second then keeps NID
        // 1, stays at -1 and ends in state 6. With three, 65535 is already taken, so the second
        // gets 65534.
        QTest::newRow("two") << 2 << 65535 << QList<int>{65535, -1} << QList<int>{5, 6};
        QTest::newRow("three") << 3 << 65535 << QList<int>{65535, 65534, -1} << QList<int>{5, 5, 6};
        // NID 0 is the clash itself: the search goes on at 65535.
        QTest::newRow("wrap") << 2 << 0 << QList<int>{65535, -1} << QList<int>{5, 6};
    }

    void clashingGroupsGetNewIDsFromTheStart() {
        QFETCH(int, groups);
        QFETCH(int, start);
        QFETCH(QList<int>, newNids);
        QFETCH(QList<int>, states);
        TLoaded l;
        // The wrap row puts every group on NID 0 so that the start value itself is the clash.
        const quint16 nid = start == 0 ? 0 : 1;
        for (int i = 0; i < groups; ++i)
            AddIPTV(l.List, QString::number(i), nid, 2, 3, IP(10, 0, 0, quint8(i + 1)), 1234);
        l.Load();
        for (int i = 0; i < groups; ++i)
            QCOMPARE(l.Manager.GetIconIndex(i), 1);
        l.Manager.MakeAllChannelsUnique(start);
        QList<int> gotNids;
        QList<int> gotStates;
        for (int i = 0; i < groups; ++i) {
            gotNids << l.Manager.AllChannels()[size_t(i)]->NewNID;
            gotStates << l.Manager.GetIconIndex(i);
        }
        QCOMPARE(gotNids, newNids);
        QCOMPARE(gotStates, states);
    }

    void exportLineAndNodeTextShowTheNewID() {
        TLoaded l;
        // The address is written as the raw number 16909060, which is IP(1,2,3,4), because the
        // export writes it in that form.
        AddIPTV(l.List, QStringLiteral("one"), 1, 2, 3, 16909060, 1234);
        AddIPTV(l.List, QStringLiteral("two"), 1, 2, 3, IP(1, 2, 3, 5), 1234);
        l.Load();
        l.Manager.MakeAllChannelsUnique(65535);
        QVERIFY(l.Manager.GetTreeViewNameByNo(0, false).startsWith(
            QStringLiteral("[65535] [1-2-3-4] {1.2.3.4} | 1234 | one")));
        const QByteArray text = l.Manager.ExportText();
        // The export starts with a UTF-8 byte order mark and ends every line with CRLF; the
        // unchanged second group is written with -1.
        QVERIFY(text.startsWith("\xEF\xBB\xBF;Format: OldNID/TID/SID/IP/Port/NewNID\r\n"
                                ";If NewNID = -1, NID has not been changed in this session\r\n"));
        QVERIFY(text.contains("\r\n1/2/3/16909060/1234/65535\r\n"));
        QVERIFY(text.endsWith("\r\n1/2/3/16909061/1234/-1\r\n"));
    }

    void newIDsReachTheListAndTheAudioTracks() {
        TLoaded l;
        TChannel* a = AddIPTV(l.List, QStringLiteral("a"), 1, 2, 3, IP(1, 1, 1, 1), 80);
        // The audio track copies the first channel's record and is flagged as a sub-channel.
        auto track = std::make_unique<TChannel>(a->Rec);
        track->Rec.TunerData.Flags |= flSubChannel;
        TChannel* sub = l.List.Add(std::move(track));
        AddIPTV(l.List, QStringLiteral("b"), 1, 2, 3, IP(1, 1, 1, 2), 80);
        l.Load();
        l.Manager.MakeAllChannelsUnique(100);
        // Applying writes the NID into the channel and its audio track; the other group keeps NID
        // 1, and the group's pending NewNID returns to -1.
        l.Manager.ApplyNewNIDs(l.List);
        QCOMPARE(a->NID(), quint16(100));
        QCOMPARE(sub->NID(), quint16(100));
        QCOMPARE(l.List.Channel(2)->NID(), quint16(1));
        QCOMPARE(l.Manager.AllChannels()[0]->NewNID, -1);
    }

    void indexedSearchAgreesWithTheOneByOneSearch_data() {
        QTest::addColumn<int>("seed");
        // Fixed seeds keep every row repeatable.
        for (int seed = 1; seed <= 40; ++seed)
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void indexedSearchAgreesWithTheOneByOneSearch() {
        QFETCH(int, seed);
        std::mt19937 random(static_cast<unsigned>(seed));
        // Returns a value in [0, n); the small modulo bias does not matter here.
        auto pick = [&](int n) { return static_cast<int>(random() % unsigned(n)); };
        TLoaded l;
        // Few identities, few addresses and ports, NIDs at both ends of the range: clashes,
        // wraps and groups of the same stream under several IDs all happen.
        const int start = std::array<int, 4>{0, 1, 65535, 3}[size_t(pick(4))];
        // Between 2 and 61 channels.
        const int count = 2 + pick(60);
        for (int i = 0; i < count; ++i) {
            const int nids[] = {0, 1, 2, 3, 65535, 65534};
            AddIPTV(l.List, QString::number(i), quint16(nids[pick(6)]), quint16(pick(2)), 7,
                    IP(10, 0, 0, quint8(pick(4))), quint32(pick(3)) | (quint32(pick(2)) << 16));
        }
        l.Load();
        const std::vector<int> expected = ReferenceNewNIDs(l.Manager, start);
        l.Manager.MakeAllChannelsUnique(start);
        // Compared group by group, in the manager's group order.
        QCOMPARE(NewNIDs(l.Manager), expected);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, since nothing here is rendered.
QTEST_GUILESS_MAIN(TestIPTVManager)
#include "tst_iptvmanager.moc"
