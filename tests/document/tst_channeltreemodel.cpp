/*
 * Tests a tree model that shows a channel list as top-level nodes for main channels, each with its
 * audio tracks as child rows. Every test fills a TChannels list from a letter layout, calls
 * DisplayTreeView, then drives the model and reads the result back through the helpers as a string
 * of names in row order. Ticks are checked three ways: on the nodes, through CheckedCount and its
 * change signal, and on each channel's own IsChecked. QAbstractItemModelTester watches most tests
 * for broken model rules during inserts, moves and removals, and persistent indexes show which
 * nodes survive a change.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelTreeModel.h"
#include "settings/USettings.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// A main channel (or, with sub = true, an audio track of the one before it) named name.
std::unique_ptr<TChannel> MakeChannel(const QString& name, bool sub = false,
                                      const QString& category = QStringLiteral("Cat"),
                                      const QString& root = QStringLiteral("Root")) {
    // Every channel is video; the sub-channel flag is the only thing that makes it an audio track
    // of the main channel before it in the list.
    auto c = std::make_unique<TChannel>();
    c->Rec.TunerData.Flags = flVideo | (sub ? flSubChannel : 0);
    c->SetRoot(root);
    c->SetCategory(category);
    c->SetName(name);
    return c;
}

// A list from a compact description: upper-case letters are main channels, a lower-case
// letter is an audio track of the main channel before it ("Aa" = A with track a).
void Fill(TChannels& list, const QString& layout) {
    // Each character becomes one channel named by that character, so "AabB" gives A with tracks a
    // and b, then B with none.
    for (QChar ch : layout)
        list.Add(MakeChannel(QString(ch), ch.isLower()));
}

// Flattens the tree into main names, each followed by its tracks' names, so a model built straight
// from a layout gives the layout back, as "AabBCc" does.
QString Order(const TChannelTreeModel& model) {
    QString order;
    for (int r = 0; r < model.TopCount(); ++r) {
        order += model.ChannelAt(r)->Name();
        for (TChannel* sub : model.SubChannelsAt(r))
            order += sub->Name();
    }
    return order;
}

// Only top-level rows are read, because audio tracks carry no tick.
QString Ticked(const TChannelTreeModel& model) {
    QString ticked;
    for (int r = 0; r < model.TopCount(); ++r)
        if (model.IsNodeChecked(r))
            ticked += model.ChannelAt(r)->Name();
    return ticked;
}

// The names are single letters, so contains() picks each row whose name appears anywhere in names;
// rows are ticked top to bottom.
void Tick(TChannelTreeModel& model, const QString& names) {
    for (int r = 0; r < model.TopCount(); ++r)
        if (names.contains(model.ChannelAt(r)->Name()))
            model.CheckNode(r);
}

// Gives -1 when no top-level node has that name.
int RowOf(const TChannelTreeModel& model, const QString& name) {
    for (int r = 0; r < model.TopCount(); ++r)
        if (model.ChannelAt(r)->Name() == name)
            return r;
    return -1;
}

} // namespace

class TestChannelTreeModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Settings are reset before every test because the node-text test changes PathMode.
    void init() { ResetSettings(); }

    // Building the tree drops ticks set beforehand: channel A comes in ticked, yet the count is 0
    // and its IsChecked is cleared. Three main channels give three top rows, and A's row holds its
    // two tracks.
    void buildsMainNodesWithTheirAudioTracksUnticked() {
        TChannels list;
        Fill(list, QStringLiteral("AabBCc"));
        list.Channel(0)->IsChecked = true;
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        QCOMPARE(model.TopCount(), 3);
        QCOMPARE(Order(model), QStringLiteral("AabBCc"));
        QCOMPARE(model.rowCount(model.NodeIndex(0)), 2);
        QCOMPARE(model.CheckedCount(), 0);
        QVERIFY(!list.Channel(0)->IsChecked);
        // Audio tracks have no tick and no number.
        QVERIFY(!model.data(model.SubIndex(0, 0), Qt::CheckStateRole).isValid());
        QCOMPARE(model.data(model.SubIndex(0, 0)).toString(), QStringLiteral("a"));
        QVERIFY(!(model.flags(model.SubIndex(0, 0)) & Qt::ItemIsUserCheckable));
    }

    // Each row sets a path mode, whether numbers show, and the text expected for node N with
    // category C and root R. Mode 7 is no known mode and gives the full-path text.
    void nodeTextFollowsPathModeAndNumbers_data() {
        QTest::addColumn<int>("pathMode");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QString>("text");
        const QString bullet = QStringLiteral("   \u2022   ");
        QTest::newRow("full") << int(pmFullPath) << true
                              << (QStringLiteral("[1] N") + bullet + QStringLiteral("C   >>>>>>R"));
        QTest::newRow("small") << int(pmSmallPath) << true
                               << (QStringLiteral("[1] N") + bullet + QStringLiteral("C"));
        QTest::newRow("none") << int(pmNoPath) << true << QStringLiteral("[1] N");
        QTest::newRow("no numbers") << int(pmNoPath) << false << QStringLiteral("N");
        QTest::newRow("odd mode counts as full")
            << 7 << false << (QStringLiteral("N") + bullet + QStringLiteral("C   >>>>>>R"));
    }

    // X takes row 0, so N sits at row 1 and its number reads "[1]": node numbers are zero-based
    // rows. The path mode is set after the tree is built, so the text is worked out when data() is
    // asked for. The track's text stays its bare name in every mode.
    void nodeTextFollowsPathModeAndNumbers() {
        QFETCH(int, pathMode);
        QFETCH(bool, numbers);
        QFETCH(QString, text);
        TChannels list;
        list.Add(MakeChannel(QStringLiteral("X")));
        list.Add(MakeChannel(QStringLiteral("N"), false, QStringLiteral("C"), QStringLiteral("R")));
        list.Add(MakeChannel(QStringLiteral("n"), true));
        TChannelTreeModel model;
        model.DisplayTreeView(list);
        Settings().PathMode = static_cast<quint8>(pathMode);
        model.SetShowChannelNumbers(numbers);
        QCOMPARE(model.data(model.NodeIndex(1)).toString(), text);
        QCOMPARE(model.data(model.SubIndex(1, 0)).toString(), QStringLiteral("n"));
    }

    // The flags and the bookmark are changed on the channel after the tree is built, and the
    // images follow at once. The expected image numbers are the ones the model returns for these
    // cases. ToggleBookmark changes the channel's own IsBookMarked as well as the image.
    void nodeImagesEncodeVideoEncryptionAndBookmark() {
        TChannels list;
        TChannel* c = list.Add(MakeChannel(QStringLiteral("A")));
        TChannelTreeModel model;
        model.DisplayTreeView(list);
        QCOMPARE(model.data(model.NodeIndex(0), TChannelTreeModel::NodeImageRole).toInt(), 1);
        c->Rec.TunerData.Flags = flEncrypted; // encrypted radio
        c->IsBookMarked = true;
        QCOMPARE(model.data(model.NodeIndex(0), TChannelTreeModel::NodeImageRole).toInt(), 8);
        QCOMPARE(model.data(model.NodeIndex(0), TChannelTreeModel::SelectedImageRole).toInt(), 14);
        model.ToggleBookmark(0);
        QVERIFY(!c->IsBookMarked);
        QCOMPARE(model.data(model.NodeIndex(0), TChannelTreeModel::SelectedImageRole).toInt(), 13);
    }

    // Count traced: tick row 0 gives 1, ticking it again and unticking unticked row 1 each return
    // false and change nothing, toggling rows 2 and 4 gives 3, inverting ten rows gives 7
    // (BDFGHIJ), CheckAll gives 10 and UncheckAll gives 0. Each change reaches the channels'
    // IsChecked. setData with CheckStateRole ticks a node but returns false on a track.
    void ticksKeepTheCountStepByStep() {
        TChannels list;
        Fill(list, QStringLiteral("ABCDEFGHIJ"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        QSignalSpy counts(&model, &TChannelTreeModel::CheckedCountChanged);
        QVERIFY(model.CheckNode(0));
        QVERIFY(!model.CheckNode(0)); // already ticked: no change
        QVERIFY(!model.UncheckNode(1));
        QCOMPARE(model.CheckedCount(), 1);
        model.ToggleNodeChecked(2);
        model.ToggleNodeChecked(4);
        QCOMPARE(model.CheckedCount(), 3);
        model.InvertChecking();
        QCOMPARE(model.CheckedCount(), 7);
        QCOMPARE(Ticked(model), QStringLiteral("BDFGHIJ"));
        QVERIFY(list.Channel(1)->IsChecked);
        QVERIFY(!list.Channel(0)->IsChecked);
        model.CheckAll();
        QCOMPARE(model.CheckedCount(), 10);
        model.UncheckAll();
        QCOMPARE(model.CheckedCount(), 0);
        QCOMPARE(counts.last().at(0).toInt(), 0);
        // A tick through the view's check box goes the same way.
        QVERIFY(model.setData(model.NodeIndex(3), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.CheckedCount(), 1);
        QVERIFY(!model.setData(model.SubIndex(3, 0), Qt::Checked, Qt::CheckStateRole));
    }

    // One pass ticks the accepted rows and unticks the rest: one change signal over the rows
    // that changed, the count and the channels' ticks following.
    void tickingExactlyLeavesOnlyTheAcceptedTicked() {
        TChannels list;
        Fill(list, QStringLiteral("ABCDEFGHIJ"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        Tick(model, QStringLiteral("ABEJ"));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &TChannelTreeModel::CheckedCountChanged);

        const QString wanted = QStringLiteral("BCGHI");
        QCOMPARE(model.SetCheckedExactly(
                     [&](int row) { return wanted.contains(model.ChannelAt(row)->Name()); }),
                 7); // A, E and J unticked, C, G, H and I ticked
        QCOMPARE(Ticked(model), wanted);
        QCOMPARE(model.CheckedCount(), 5);
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list.Channel(i)->IsChecked, wanted.contains(list.Channel(i)->Name()));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes[0].at(0).toModelIndex().row(), 0);
        QCOMPARE(changes[0].at(1).toModelIndex().row(), 9);
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts[0].at(0).toInt(), 5);

        // Already so: nothing changes and nothing is signalled.
        QCOMPARE(model.SetCheckedExactly(
                     [&](int row) { return wanted.contains(model.ChannelAt(row)->Name()); }),
                 0);
        QCOMPARE(changes.count(), 1);
    }

    // Each row names the ticked nodes, the anchor node, whether the block goes before or after it,
    // and the order expected afterwards. For "before C" with A and D ticked, the untouched B stays
    // first and A and D go ahead of C, giving BADCE.
    void insertCheckedAtMovesTheTickedBlock_data() {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("result");
        // target "first"/"last" stand for "Move Checked To Top" / "To Bottom".
        QTest::newRow("top B D") << QStringLiteral("BD") << QStringLiteral("A") << true
                                 << QStringLiteral("BDACE");
        QTest::newRow("top A C") << QStringLiteral("AC") << QStringLiteral("A") << true
                                 << QStringLiteral("ACBDE");
        QTest::newRow("bottom B D")
            << QStringLiteral("BD") << QStringLiteral("E") << false << QStringLiteral("ACEBD");
        QTest::newRow("bottom B E")
            << QStringLiteral("BE") << QStringLiteral("E") << false << QStringLiteral("ACDBE");
        QTest::newRow("before C") << QStringLiteral("AD") << QStringLiteral("C") << true
                                  << QStringLiteral("BADCE");
        QTest::newRow("after C") << QStringLiteral("AD") << QStringLiteral("C") << false
                                 << QStringLiteral("BCADE");
        QTest::newRow("after A, anchor ticked")
            << QStringLiteral("BD") << QStringLiteral("A") << false << QStringLiteral("ADBCE");
        QTest::newRow("after B, anchor ticked")
            << QStringLiteral("CE") << QStringLiteral("B") << false << QStringLiteral("ABECD");
    }

    // A move keeps the number of ticks, and they stay on the moved nodes. Every node's text is
    // then checked to start with its new zero-based row number.
    void insertCheckedAtMovesTheTickedBlock() {
        QFETCH(QString, ticked);
        QFETCH(QString, target);
        QFETCH(bool, before);
        QFETCH(QString, result);
        TChannels list;
        Fill(list, QStringLiteral("ABCDE"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        Tick(model, ticked);
        model.InsertCheckedAt(RowOf(model, target), before);
        QCOMPARE(Order(model), result);
        QCOMPARE(model.CheckedCount(), ticked.size());
        QCOMPARE(Ticked(model).size(), ticked.size());
        // Every node shows its new number.
        for (int r = 0; r < model.TopCount(); ++r)
            QVERIFY(model.data(model.NodeIndex(r))
                        .toString()
                        .startsWith(QLatin1Char('[') + QString::number(r) + QLatin1Char(']')));
    }

    // In "AaBCcdD", C holds tracks c and d, so SubIndex(2, 1) is track d. Moving the ticked C to
    // the top carries both tracks. The persistent index on A follows it to row 1, and the one on d
    // follows its parent to row 0.
    void movesTakeAudioTracksAndKeepTheSelectionOnItsNode() {
        TChannels list;
        Fill(list, QStringLiteral("AaBCcdD"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        QPersistentModelIndex selectedA(model.NodeIndex(0));
        QPersistentModelIndex trackD(model.SubIndex(2, 1));
        Tick(model, QStringLiteral("C"));
        model.InsertCheckedAt(0, true);
        QCOMPARE(Order(model), QStringLiteral("CcdAaBD"));
        QCOMPARE(selectedA.row(), 1);
        QCOMPARE(model.ChannelOf(selectedA)->Name(), QStringLiteral("A"));
        QCOMPARE(model.ChannelOf(trackD)->Name(), QStringLiteral("d"));
        QCOMPARE(trackD.parent().row(), 0);
    }

    // MoveNodeBefore(2, 5) puts C in front of the node at row 5, F, giving ABDECFG.
    // ChangeTreeViewNamesBetween is given its bounds in reverse and still sends one dataChanged
    // from row 2 to row 5. Moving a node before itself changes nothing, and with numbers hidden a
    // rename over rows 0 to 3 sends no signal at all.
    void dragMovesOneNodeAndRenumbersOnlyBetween() {
        TChannels list;
        Fill(list, QStringLiteral("ABCDEFG"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        model.MoveNodeBefore(2, 5);
        QCOMPARE(Order(model), QStringLiteral("ABDECFG"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.ChangeTreeViewNamesBetween(5, 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 5);
        model.MoveNodeBefore(6, 0);
        QCOMPARE(Order(model), QStringLiteral("GABDECF"));
        model.MoveNodeBefore(3, 3); // onto itself: nothing
        QCOMPARE(Order(model), QStringLiteral("GABDECF"));
        model.SetShowChannelNumbers(false);
        changed.clear();
        model.ChangeTreeViewNamesBetween(0, 3);
        QCOMPARE(changed.size(), 0);
    }

    // A, C and D are ticked. The returned vector holds those three main channels in row order, not
    // their tracks. Persistent indexes on a removed node, or on a removed node's track, become
    // invalid, and E moves up from row 4 to row 1.
    void removingTickedNodesHandsBackTheirChannels() {
        TChannels list;
        Fill(list, QStringLiteral("AaBCDdE"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        QPersistentModelIndex nodeC(model.NodeIndex(2));
        QPersistentModelIndex trackA(model.SubIndex(0, 0));
        QPersistentModelIndex nodeE(model.NodeIndex(4));
        Tick(model, QStringLiteral("ACD"));
        const std::vector<TChannel*> removed = model.RemoveCheckedNodes();
        QCOMPARE(removed.size(), size_t(3));
        QCOMPARE(removed[0]->Name(), QStringLiteral("A"));
        QCOMPARE(removed[2]->Name(), QStringLiteral("D"));
        QCOMPARE(Order(model), QStringLiteral("BE"));
        QCOMPARE(model.CheckedCount(), 0);
        QVERIFY(!nodeC.isValid());
        QVERIFY(!trackA.isValid());
        QCOMPARE(nodeE.row(), 1);
    }

    // Restored nodes come back at the end, in the order they were removed, with C keeping track c
    // and both ticks kept, so the count is 2. AddAppendedToTree adds nodes only for channels from
    // index first on: X takes track x, Y follows, and X's tick raises the count to 3. The new node
    // X is numbered by its row, 4.
    void restoredAndAppendedNodesComeAtTheEnd() {
        TChannels list;
        Fill(list, QStringLiteral("ABCc"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        Tick(model, QStringLiteral("AC"));
        const std::vector<TChannel*> removed = model.RemoveCheckedNodes();
        model.AppendRestoredNodes(removed, list);
        QCOMPARE(Order(model), QStringLiteral("BACc"));
        QCOMPARE(model.CheckedCount(), 2);
        const int first = list.Count();
        list.Add(MakeChannel(QStringLiteral("X")))->IsChecked = true;
        list.Add(MakeChannel(QStringLiteral("x"), true));
        list.Add(MakeChannel(QStringLiteral("Y")));
        model.AddAppendedToTree(list, first);
        QCOMPARE(Order(model), QStringLiteral("BACcXxY"));
        QCOMPARE(model.CheckedCount(), 3);
        QCOMPARE(model.data(model.NodeIndex(4)).toString().left(4), QStringLiteral("[4] "));
    }

    // Undo puts nodes back in one layout change: a node whose channel stays a main channel
    // keeps its indexes (and so the view's selection and expansion), a node that goes loses
    // them, and every node's tick comes from its channel.
    void replacedNodesKeepTheIndexesOfTheirChannels() {
        // The tree starts as A(a), B, C(c), D, E. C's tick is set on the channel only, and X is
        // added to the list but not to the tree; ReplaceNodes must then take both ticks from the
        // channels.
        TChannels list;
        Fill(list, QStringLiteral("AaBCcDE"));
        TChannelTreeModel model;
        QAbstractItemModelTester tester(&model);
        model.DisplayTreeView(list);
        // Finds a channel in the list by name, or gives nullptr when none has it.
        const auto channel = [&list](const char* name) {
            for (int i = 0; i < list.Count(); ++i)
                if (list.Channel(i)->Name() == QLatin1String(name))
                    return list.Channel(i);
            return static_cast<TChannel*>(nullptr);
        };
        QPersistentModelIndex nodeC(model.NodeIndex(2));
        QPersistentModelIndex trackC(model.SubIndex(2, 0));
        QPersistentModelIndex nodeB(model.NodeIndex(1));
        QPersistentModelIndex nodeE(model.NodeIndex(4));
        channel("C")->IsChecked = true;
        list.Add(MakeChannel(QStringLiteral("X")))->IsChecked = true;
        QSignalSpy counted(&model, &TChannelTreeModel::CheckedCountChanged);

        // B C D become C X D: B goes, X comes, C moves up and keeps its track.
        model.ReplaceNodes(
            1, 3, {{channel("C"), {channel("c")}}, {channel("X"), {}}, {channel("D"), {}}});
        // Rows 1 to 3 are replaced by three nodes, each given as a main channel and its tracks, so
        // E stays at row 4. C's node keeps its persistent index at its new row 1, and its track c
        // moves with it. B's index becomes invalid. Ticks come from C and X, and one count signal
        // is sent.
        QCOMPARE(Order(model), QStringLiteral("AaCcXDE"));
        QCOMPARE(Ticked(model), QStringLiteral("CX"));
        QCOMPARE(model.CheckedCount(), 2);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(nodeC.row(), 1);
        QCOMPARE(model.ChannelOf(trackC)->Name(), QStringLiteral("c"));
        QCOMPARE(trackC.parent().row(), 1);
        QVERIFY(!nodeB.isValid());
        QCOMPARE(nodeE.row(), 4);
        QVERIFY(model.data(model.NodeIndex(2)).toString().startsWith(QStringLiteral("[2] X")));

        // Ticks set on the channels behind the tree's back reach the nodes in one pass.
        channel("C")->IsChecked = false;
        channel("E")->IsChecked = true;
        // Both changes were made on the channels only: C is unticked and E ticked, so the nodes
        // read XE and the count stays 2.
        model.SyncTicksFromChannels();
        QCOMPARE(Ticked(model), QStringLiteral("XE"));
        QCOMPARE(model.CheckedCount(), 2);
    }

    // SwapSubs swaps tracks 0 and 1 of node 0, turning Aab into Aba. ExchangeMainAndSub(0, 1) then
    // makes track a the main channel, giving "abA". The tick stays on node 0 and is carried over
    // to the new main channel's IsChecked.
    void audioTrackExchangesKeepTheTickOnTheParent() {
        TChannels list;
        Fill(list, QStringLiteral("Aab"));
        TChannelTreeModel model;
        model.DisplayTreeView(list);
        model.CheckNode(0);
        model.SwapSubs(0, 0, 1);
        QCOMPARE(Order(model), QStringLiteral("Aba"));
        model.ExchangeMainAndSub(0, 1);
        QCOMPARE(Order(model), QStringLiteral("abA"));
        QVERIFY(model.IsNodeChecked(0));
        QVERIFY(model.ChannelAt(0)->IsChecked);
    }

    // A track's index gives its parent's row and a node's index gives its own row. An invalid
    // index gives -1 before any list is shown, but 1 once "AaB" is shown.
    void actualChannelNoOfForeignOrChildIndexes() {
        TChannels list;
        Fill(list, QStringLiteral("AaB"));
        TChannelTreeModel model;
        QCOMPARE(model.GetActualChannelNo(QModelIndex()), -1);
        model.DisplayTreeView(list);
        QCOMPARE(model.GetActualChannelNo(model.SubIndex(0, 0)), 0);
        QCOMPARE(model.GetActualChannelNo(model.NodeIndex(1)), 1);
        QCOMPARE(model.GetActualChannelNo(QModelIndex()), 1);
    }
};

// Runs the test slots with a core application only, since no widgets are needed.
QTEST_GUILESS_MAIN(TestChannelTreeModel)
#include "tst_channeltreemodel.moc"
