#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelFilterModel.h"
#include "document/UChannelTreeModel.h"
#include "settings/USettings.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Upper-case letters are main channels, a lower-case letter an audio track of the main
// channel before it ("Aa" = A with track a).
void Fill(TChannels& list, const QString& layout) {
    for (QChar ch : layout) {
        auto c = std::make_unique<TChannel>();
        c->Rec.TunerData.Flags = flVideo | (ch.isLower() ? flSubChannel : 0);
        c->SetRoot(u"Root"_s);
        c->SetCategory(u"Cat"_s);
        c->SetName(QString(ch));
        list.Add(std::move(c));
    }
}

int RowOf(const TChannelTreeModel& tree, const QString& name) {
    for (int r = 0; r < tree.TopCount(); ++r)
        if (tree.ChannelAt(r)->Name() == name)
            return r;
    return -1;
}

QString NameAt(const TChannelTreeModel& tree, const QModelIndex& node) {
    const TChannel* channel = tree.ChannelOf(node);
    return channel ? channel->Name() : u"-"_s;
}

// What the view sees: each shown main channel with its audio tracks, read through the proxy's
// indexes and mapped back to the tree.
QString Shown(const TChannelFilterModel& proxy) {
    QString shown;
    for (int r = 0; r < proxy.rowCount(); ++r) {
        const QModelIndex node = proxy.index(r, 0);
        shown += NameAt(proxy.Tree(), proxy.mapToSource(node));
        for (int s = 0; s < proxy.rowCount(node); ++s)
            shown += NameAt(proxy.Tree(), proxy.mapToSource(proxy.index(s, 0, node)));
    }
    return shown;
}

// A tree of the layout's channels shown through the filter model, whose every signal a
// model tester checks.
struct TFilteredTree {
    explicit TFilteredTree(const QString& layout) {
        Fill(List, layout);
        Tree.DisplayTreeView(List);
    }
    TChannels List;
    TChannelTreeModel Tree;
    TChannelFilterModel Proxy{Tree};
    QAbstractItemModelTester Tester{&Proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class TestChannelFilterModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ResetSettings(); }

    // The tree changes under a filter as the commands change it; the view keeps showing the
    // same channels, and an index it holds stays on its channel or becomes invalid.
    void treeChangesKeepTheShownChannelsAndTheHeldIndexes_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("heldAfter"); // the channel the held index names after

        // List: A Bb C Dd E F, filter shows B D F, the view holds D's audio track and F.
        QTest::newRow("nothing") << u""_s << u"BbDdF"_s << u"d F"_s;
        QTest::newRow("ticked to top") << u"top"_s << u"FBbDd"_s << u"d F"_s;
        QTest::newRow("one dragged before another") << u"drag"_s << u"BbFDd"_s << u"d F"_s;
        QTest::newRow("dragged down past hidden rows") << u"dragDown"_s << u"DdBbF"_s << u"d F"_s;
        QTest::newRow("ticked removed") << u"delete"_s << u"BbDd"_s << u"d -"_s;
        QTest::newRow("reordered") << u"reverse"_s << u"FDdBb"_s << u"d F"_s;
        QTest::newRow("appended") << u"append"_s << u"BbDdFG"_s << u"d F"_s;
        QTest::newRow("columns added") << u"columns"_s << u"BbDdF"_s << u"d F"_s;
        QTest::newRow("filter off") << u"off"_s << u"ABbCDdEF"_s << u"d F"_s;
    }
    void treeChangesKeepTheShownChannelsAndTheHeldIndexes() {
        QFETCH(QString, change);
        QFETCH(QString, shown);
        QFETCH(QString, heldAfter);
        TFilteredTree f(u"ABbCDdEF"_s);
        TChannels& list = f.List;
        TChannelTreeModel& tree = f.Tree;
        TChannelFilterModel& proxy = f.Proxy;
        proxy.SetFilter(
            [&](int row) { return QString(u"BDF"_s).contains(tree.ChannelAt(row)->Name()); });
        QCOMPARE(Shown(proxy), u"BbDdF"_s);
        QCOMPARE(proxy.ShownCount(), 3);
        const QPersistentModelIndex track = proxy.index(0, 0, proxy.index(1, 0));
        const QPersistentModelIndex last = proxy.index(2, 0);

        if (change == u"top") {
            tree.CheckNode(RowOf(tree, u"F"_s));
            tree.InsertCheckedAt(0, true);
        } else if (change == u"drag") {
            tree.MoveNodeBefore(RowOf(tree, u"F"_s), RowOf(tree, u"D"_s));
        } else if (change == u"dragDown") {
            tree.MoveNodeBefore(RowOf(tree, u"B"_s), RowOf(tree, u"E"_s));
        } else if (change == u"delete") {
            tree.CheckNode(RowOf(tree, u"F"_s));
            tree.CheckNode(RowOf(tree, u"C"_s));
            tree.RemoveCheckedNodes();
        } else if (change == u"reverse") {
            tree.ApplyOrder({5, 4, 3, 2, 1, 0});
        } else if (change == u"append") {
            Fill(list, u"G"_s);
            tree.AddAppendedToTree(list, list.Count() - 1);
        } else if (change == u"columns") {
            tree.SetColumns({TChannelColumn(0)});
        } else if (change == u"off") {
            proxy.SetFilter(nullptr);
        }

        QCOMPARE(Shown(proxy), shown);
        QCOMPARE(NameAt(tree, proxy.mapToSource(track)) + u' ' +
                     NameAt(tree, proxy.mapToSource(last)),
                 heldAfter);
        // Every shown row maps to a tree row that maps back to it, and has its node's flags.
        for (int r = 0; r < proxy.rowCount(); ++r) {
            const QModelIndex node = proxy.mapToSource(proxy.index(r, 0));
            QVERIFY(proxy.IsShown(node.row()));
            QCOMPARE(proxy.mapFromSource(node), proxy.index(r, 0));
            QCOMPARE(proxy.flags(proxy.index(r, 0)), tree.flags(node));
        }
    }

    // Without a filter a drag moves one row; an audio track's index the view holds stays on
    // its track when its main channel's row changes.
    void withoutAFilterAHeldAudioTrackFollowsItsChannel_data() {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a row below it to the top") << u"F"_s << u"A"_s << u"FABbCDdE"_s;
        QTest::newRow("a row above it to the end") << u"A"_s << u"F"_s << u"BbCDdEAF"_s;
        QTest::newRow("its own row up") << u"D"_s << u"B"_s << u"ADdBbCEF"_s;
    }
    void withoutAFilterAHeldAudioTrackFollowsItsChannel() {
        QFETCH(QString, moved);
        QFETCH(QString, before);
        QFETCH(QString, shown);
        TFilteredTree f(u"ABbCDdEF"_s);
        TChannelTreeModel& tree = f.Tree;
        TChannelFilterModel& proxy = f.Proxy;
        const QPersistentModelIndex track = proxy.index(0, 0, proxy.index(RowOf(tree, u"D"_s), 0));
        QCOMPARE(NameAt(tree, proxy.mapToSource(track)), u"d"_s);

        tree.MoveNodeBefore(RowOf(tree, moved), RowOf(tree, before));

        QCOMPARE(Shown(proxy), shown);
        QCOMPARE(NameAt(tree, proxy.mapToSource(track)), u"d"_s);
        QCOMPARE(track.parent(), proxy.index(RowOf(tree, u"D"_s), 0));
    }

    // A change of the filter that shows the same rows is no change for the views; a tick
    // on a hidden row reaches no view, one on a shown row reaches it at its view row.
    void changesOfHiddenRowsStayAwayFromTheView() {
        TFilteredTree f(u"ABCDE"_s);
        TChannelTreeModel& tree = f.Tree;
        TChannelFilterModel& proxy = f.Proxy;
        const auto shows = [&](int row) { return row % 2 == 1; }; // B D
        proxy.SetFilter(shows);
        int layouts = 0;
        QList<int> changedRows;
        connect(&proxy, &QAbstractItemModel::layoutChanged, this, [&] { ++layouts; });
        connect(&proxy, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    changedRows << topLeft.row() << bottomRight.row();
                });
        proxy.SetFilter(shows);
        QCOMPARE(layouts, 0);
        tree.CheckNode(2); // C, hidden
        QCOMPARE(changedRows, QList<int>());
        tree.CheckNode(3); // D, the second row shown
        QCOMPARE(changedRows, (QList<int>{1, 1}));
        changedRows.clear();
        tree.CheckAll();
        QCOMPARE(changedRows, (QList<int>{0, 1}));
    }
};

QTEST_GUILESS_MAIN(TestChannelFilterModel)
#include "tst_channelfiltermodel.moc"
