/*
 * Tests the editing commands against a freshly loaded channel document: moving ticked channels,
 * dragging main channels and audio tracks, deleting and restoring, renaming roots, categories and
 * channels, setting properties on ticked channels, bookmarks and bulk ticking. Each test builds
 * its own TEditFixture from channel records, wraps its document in a TEditCommands object, runs
 * one or more commands and then checks tree order, list order, node labels of the form "[row]
 * name", tick counts, the modified flag and the signals emitted. Any confirmation a command asks
 * for is answered by queuing a reply on TDialogSeam before the call, and every message shown is
 * recorded there for the checks.
 */
#include "common/SeamFixture.h"
#include "main/EditFixture.h"

#include "channels/UChannelUtils.h"
#include "document/UWorkspace.h"
#include "main/UEditCommands.h"
#include "platform/UOrvaneError.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QSignalSpy>
#include <QTest>

// Every slot gets its own fixture, so no document state carries from one test to the next; only
// the seam and the code page provider are shared, and init and cleanup reset them.
class TestEditCommands : public QObject {
    Q_OBJECT

    TSeamFixture Seam;

private Q_SLOTS:
    // The seam is reset first so that answers and shown messages from an earlier test cannot leak
    // into this one.
    void init() {
        Seam.Init();
        // Fixing code page 1252 makes every Latin character one byte, so the byte counts in the
        // rename and name tests are plain character counts, and it makes Δ and Ν characters that
        // cannot be stored.
        SetNameCodePageProvider([] { return 1252; });
    }
    // Undoes both parts of init in the same order, leaving the provider empty for whatever runs
    // next.
    void cleanup() {
        Seam.Cleanup();
        // An empty function object removes the fixed code page again.
        SetNameCodePageProvider({});
    }

    // Rows name the ticked channels, the command to run, the node to select for the insert
    // commands and the expected order of main channels A to E.
    void movesTheTickedChannelsIntoOneBlock_data() {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");
        // B and D go to rows 0 and 1 in their old relative order, and the untouched A, C and E
        // keep theirs after them.
        QTest::newRow("to top") << "B D"
                                << "top"
                                << ""
                                << "B D A C E";
        // A is already at the top, so only C moves up to join it.
        QTest::newRow("to top, first ticked") << "A C"
                                              << "top"
                                              << ""
                                              << "A C B D E";
        // The block keeps B before D and lands after the last untouched channel.
        QTest::newRow("to bottom") << "B D"
                                   << "bottom"
                                   << ""
                                   << "A C E B D";
        // E is already last, so only B moves down to sit right before it.
        QTest::newRow("to bottom, last ticked") << "B E"
                                                << "bottom"
                                                << ""
                                                << "A C D B E";
        // A and D are taken out, leaving B C E, and then go in before the selected C as one block.
        QTest::newRow("before C") << "A D"
                                  << "before"
                                  << "C"
                                  << "B A D C E";
        // Removing A and D leaves B C E; the block goes in right after the selected C.
        QTest::newRow("after C") << "A D"
                                 << "after"
                                 << "C"
                                 << "B C A D E";
        QTest::newRow("after A, anchor ticked") << "B D"
                                                << "after"
                                                << "A"
                                                << "A D B C E";
        QTest::newRow("after B, anchor ticked") << "C E"
                                                << "after"
                                                << "B"
                                                << "A B E C D";
    }
    // An empty selected column means nothing is selected, which the top and bottom commands do not
    // need.
    void movesTheTickedChannelsIntoOneBlock() {
        QFETCH(QString, ticked);
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        TEditFixture f(MainsNamed("A B C D E"));
        TEditCommands commands(f.Doc);
        // Ticks are set through the tree model by row, so they are in place before the command
        // reads them.
        f.Tick(ticked.toLatin1().constData());
        if (!selected.isEmpty())
            f.Select(f.Node(selected));
        // Taken before the move so the check at the end proves the selection follows its channel
        // rather than its old row.
        const TChannel* selectedChannel = f.Doc.MainTree().SelectedChannel();
        // The spy counts ChannelsChanged from here on, so loading and ticking are not counted.
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);

        if (command == QLatin1String("top"))
            commands.MoveCheckedToTop();
        else if (command == QLatin1String("bottom"))
            commands.MoveCheckedToBottom();
        else if (command == QLatin1String("before"))
            commands.InsertCheckedBefore();
        else
            commands.InsertCheckedAfter();

        // Mains lists only top-level nodes, so audio tracks cannot disturb the order being
        // checked.
        QCOMPARE(f.Mains(), expected.split(QLatin1Char(' ')));
        // Every node is numbered by its new place, the ticks stayed, so did the selection.
        for (int row = 0; row < f.Tree().TopCount(); ++row)
            QVERIFY(f.Tree()
                        .data(f.Tree().NodeIndex(row))
                        .toString()
                        .startsWith(QStringLiteral("[%1] %2").arg(row).arg(f.Mains()[row])));
        // Both ticked channels are still ticked after the move, since keeping moved channels
        // checked is not turned off here.
        QCOMPARE(f.Tree().CheckedCount(), 2);
        QCOMPARE(f.Doc.MainTree().SelectedChannel(), selectedChannel);
        QVERIFY(f.Doc.IsModified());
        // One command, one notification, however many channels were moved.
        QCOMPARE(changed.count(), 1);
    }

    // With keeping switched off, the move clears the ticks both in the tree model and in the
    // channels' own IsChecked flags.
    void moveUnticksWhenMovedChannelsAreNotKept() {
        TEditFixture f(MainsNamed("A B C D E"));
        TEditCommands commands(f.Doc);
        commands.SetKeepMovedChannelsChecked(false);
        f.Tick("B D");
        commands.MoveCheckedToTop();
        QCOMPARE(f.Mains(), Words("B D A C E"));
        QCOMPARE(f.Tree().CheckedCount(), 0);
        QVERIFY(!f.Channel(QStringLiteral("B"))->IsChecked);
        QVERIFY(!f.Channel(QStringLiteral("D"))->IsChecked);
    }

    // Moving A to the bottom gives B C c1 D A a1 a2; after the ticks are cleared and C is inserted
    // before B the tree reads C c1 B D A a1 a2, and the saved file must follow that order with
    // each track right after its main channel.
    void savedFileHasAudioTracksDirectlyAfterTheirMovedMainChannel() {
        TEditFixture f({EditRec(QStringLiteral("A")), EditSub(QStringLiteral("a1")),
                        EditSub(QStringLiteral("a2")), EditRec(QStringLiteral("B")),
                        EditRec(QStringLiteral("C")), EditSub(QStringLiteral("c1")),
                        EditRec(QStringLiteral("D"))});
        TEditCommands commands(f.Doc);
        f.Tick("A");
        commands.MoveCheckedToBottom();
        // Clears A's tick so that only C is in the block for the second command.
        f.Tree().UncheckAll();
        f.Tick("C");
        f.Select(f.Node(QStringLiteral("B")));
        commands.InsertCheckedBefore();
        QCOMPARE(f.TreeOrder(), Words("C c1 B D A a1 a2"));

        const QString saved = f.Dir.path() + QStringLiteral("/saved.dat");
        f.Doc.SaveChannelList(saved, false);
        // RecordsIn reads the file back and marks every audio track with a leading "+", so this
        // also checks which records are stored as tracks.
        QCOMPARE(RecordsIn(saved), Words("C +c1 B D A +a1 +a2"));
    }

    // Dropping an audio track onto its own main channel swaps their roles: the track becomes the
    // main channel in the same row and the old main channel joins the tracks.
    void dragOfAnAudioTrackOntoItsParentMakesItTheMainChannel() {
        TEditFixture f({EditRec(QStringLiteral("A")), EditRec(QStringLiteral("M")),
                        EditSub(QStringLiteral("s1")), EditSub(QStringLiteral("s2")),
                        EditRec(QStringLiteral("Z"))});
        TEditCommands commands(f.Doc);
        f.Tick("M");
        // The bookmark is set by hand so the test can show it moving from M to s2 along with the
        // tick.
        f.Channel(QStringLiteral("M"))->IsBookMarked = true;
        // These three spies show whether the model reports the swap as a data change of one row or
        // as a move or relayout.
        QSignalSpy data(&f.Tree(), &QAbstractItemModel::dataChanged);
        QSignalSpy layout(&f.Tree(), &QAbstractItemModel::layoutChanged);
        QSignalSpy moved(&f.Tree(), &QAbstractItemModel::rowsMoved);

        const QModelIndex dragged = f.SubNode(QStringLiteral("M"), QStringLiteral("s2"));
        const QModelIndex parent = f.Node(QStringLiteral("M"));
        // CanDrop is asked before Drop, as a view would do, and must agree that this drop is
        // allowed.
        QVERIFY(commands.CanDrop(dragged, parent));
        commands.Drop(dragged, parent);

        // The parent row keeps its number, tick and bookmark, now with s2 as its channel.
        QCOMPARE(f.Tree().ChannelAt(1)->Name(), QStringLiteral("s2"));
        QVERIFY(f.Tree().data(f.Tree().NodeIndex(1)).toString().startsWith(u"[1] s2"));
        QVERIFY(f.Tree().IsNodeChecked(1));
        QCOMPARE(f.Tree().CheckedCount(), 1);
        TChannel* s2 = f.Channel(QStringLiteral("s2"));
        TChannel* m = f.Channel(QStringLiteral("M"));
        QVERIFY(s2->IsMainChannel() && s2->IsChecked && s2->IsBookMarked);
        QVERIFY(m->IsSubChannel() && !m->IsChecked && !m->IsBookMarked);
        // s2 takes M's place, s1 stays where it was and M is appended as the last track, giving A
        // s2 s1 M Z.
        QCOMPARE(f.TreeOrder(), Words("A s2 s1 M Z"));
        QCOMPARE(f.ListOrder(), Words("A s2 s1 M Z"));
        // The selection ends on the channel that was dragged, now the main channel of row 1.
        QCOMPARE(f.Doc.MainTree().SelectedChannel(), s2);
        QVERIFY(f.Doc.IsModified());
        // Nothing but that node and its audio tracks changed.
        QCOMPARE(layout.count(), 0);
        QCOMPARE(moved.count(), 0);
        QVERIFY(!data.isEmpty());
        // Each dataChanged signal carries the first and last index of its range; both must belong
        // to channel number 1, so no other row was touched.
        for (const QList<QVariant>& signal : data) {
            const QModelIndex first = signal[0].toModelIndex();
            const QModelIndex last = signal[1].toModelIndex();
            QCOMPARE(f.Tree().GetActualChannelNo(first), 1);
            QCOMPARE(f.Tree().GetActualChannelNo(last), 1);
        }

        const QString saved = f.Dir.path() + QStringLiteral("/saved.dat");
        f.Doc.SaveChannelList(saved, false);
        // In the file s2 is now a main record and s1 and M follow it as tracks.
        QCOMPARE(RecordsIn(saved), Words("A s2 +s1 +M Z"));
    }

    // An audio track may only be dropped onto another track of the same main channel, where the
    // two trade places.
    void dragOfAnAudioTrackOntoASiblingSwapsThemAndNotOntoAnotherParent() {
        TEditFixture f({EditRec(QStringLiteral("M")), EditSub(QStringLiteral("s1")),
                        EditSub(QStringLiteral("s2")), EditSub(QStringLiteral("s3")),
                        EditRec(QStringLiteral("N")), EditSub(QStringLiteral("n1"))});
        TEditCommands commands(f.Doc);
        const QModelIndex s1 = f.SubNode(QStringLiteral("M"), QStringLiteral("s1"));
        const QModelIndex s3 = f.SubNode(QStringLiteral("M"), QStringLiteral("s3"));
        const QModelIndex n1 = f.SubNode(QStringLiteral("N"), QStringLiteral("n1"));
        // n1 belongs to N, not to M, so this drop would move a track to another main channel and
        // is refused.
        QVERIFY(!commands.CanDrop(s1, n1));
        QVERIFY(!commands.CanDrop(s1, f.Node(QStringLiteral("N"))));
        // A main channel onto an audio track is refused just as the other way round.
        QVERIFY(!commands.CanDrop(f.Node(QStringLiteral("N")), s1));
        // Drop is called even though CanDrop said no, and must then leave order and modified flag
        // untouched.
        commands.Drop(s1, n1);
        QCOMPARE(f.TreeOrder(), Words("M s1 s2 s3 N n1"));
        QVERIFY(!f.Doc.IsModified());

        QVERIFY(commands.CanDrop(s1, s3));
        // Swapping s1 and s3 leaves s2 between them: M s3 s2 s1.
        commands.Drop(s1, s3);
        QCOMPARE(f.TreeOrder(), Words("M s3 s2 s1 N n1"));
        QCOMPARE(f.ListOrder(), Words("M s3 s2 s1 N n1"));
        // The selection follows the dragged s1 to its new place.
        QCOMPARE(f.Doc.MainTree().SelectedChannel(), f.Channel(QStringLiteral("s1")));
        QVERIFY(f.Doc.IsModified());
    }

    // Rows give the free drag-and-drop setting, dragged node, target node, whether the drop is
    // allowed and the expected order of main channels.
    void dropBetweenGroupsFollowsFreeDragAndDrop_data() {
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("expected");
        // g1a g1b: Root/C1; g2a g2b: Root/C2; h: Root/c2 (case differs); x: Other/C1.
        const QString unchanged = QStringLiteral("g1a g1b g2a g2b h x");
        // Within one group the dragged channel lands before its target: g1b before g1a.
        QTest::newRow("same group") << false << "g1b"
                                    << "g1a" << true << "g1b g1a g2a g2b h x";
        // g2a is the first channel after group C1; dropping g1a there places it before g2a, which
        // keeps it inside its own group at its end.
        QTest::newRow("after the group's last channel") << false << "g1a"
                                                        << "g2a" << true << "g1b g1a g2a g2b h x";
        QTest::newRow("into another category") << false << "g1a"
                                               << "g2b" << false << unchanged;
        QTest::newRow("category differs in case only") << false << "h"
                                                       << "g2b" << false << unchanged;
        QTest::newRow("same category, other root") << false << "x"
                                                   << "g1b" << false << unchanged;
        // The dragged channel goes in before its target even when it moves down: g1a is taken out
        // and put before x.
        QTest::newRow("free: anywhere") << true << "g1a"
                                        << "x" << true << "g1b g2a g2b h g1a x";
        QTest::newRow("free: upwards") << true << "x"
                                       << "g1b" << true << "g1a x g1b g2a g2b h";
        // Dropping a channel onto itself is allowed but changes nothing, so the document stays
        // unmodified.
        QTest::newRow("free: onto itself") << true << "g2a"
                                           << "g2a" << true << unchanged;
    }
    void dropBetweenGroupsFollowsFreeDragAndDrop() {
        QFETCH(bool, free);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        QFETCH(QString, expected);
        const QString c1 = QStringLiteral("C1");
        const QString c2 = QStringLiteral("C2");
        const QString root = QStringLiteral("Root");
        TEditFixture f(
            {EditRec(QStringLiteral("g1a"), c1, root), EditRec(QStringLiteral("g1b"), c1, root),
             EditRec(QStringLiteral("g2a"), c2, root), EditRec(QStringLiteral("g2b"), c2, root),
             EditRec(QStringLiteral("h"), QStringLiteral("c2"), root),
             EditRec(QStringLiteral("x"), c1, QStringLiteral("Other"))});
        // The setting is assigned on every row, so no row inherits the value left by the row
        // before.
        Settings().FreeDragAndDropAllowed = free;
        TEditCommands commands(f.Doc);
        // g2b is ticked so the checks below can follow a tick through the drop.
        f.Tick("g2b");
        const QModelIndex d = f.Node(dragged);
        const QModelIndex t = f.Node(target);
        // IsDropInGroup and CanDrop must give the same answer on every row, for free and grouped
        // drops alike.
        QCOMPARE(commands.IsDropInGroup(d, t), allowed);
        QCOMPARE(commands.CanDrop(d, t), allowed);

        // Drop runs even on refused rows, and there it must leave the unchanged order.
        commands.Drop(d, t);
        QCOMPARE(f.Mains(), expected.split(QLatin1Char(' ')));
        // The modified flag is set exactly when the order changed, which also covers the
        // onto-itself row.
        QCOMPARE(f.Doc.IsModified(), expected != QStringLiteral("g1a g1b g2a g2b h x"));
        // The tick travels with its node.
        QVERIFY(f.Tree().IsNodeChecked(f.Row(QStringLiteral("g2b"))));
        QCOMPARE(f.Tree().CheckedCount(), 1);
        // After the drop every row label starts with its new row number.
        for (int row = 0; row < f.Tree().TopCount(); ++row)
            QVERIFY(f.Tree()
                        .data(f.Tree().NodeIndex(row))
                        .toString()
                        .startsWith(QStringLiteral("[%1] ").arg(row)));
    }

    // The first delete marks B and C recently deleted; the second turns them into deleted and
    // marks only D as recently deleted.
    void twoDeletesAgeTheFirstBatchAndTheDeletedFileKeepsAudioTracks() {
        TEditFixture f({EditRec(QStringLiteral("A")), EditRec(QStringLiteral("B")),
                        EditSub(QStringLiteral("b1")), EditRec(QStringLiteral("C")),
                        EditRec(QStringLiteral("D")), EditSub(QStringLiteral("d1")),
                        EditRec(QStringLiteral("E"))});
        TEditCommands commands(f.Doc);
        f.Tick("B C");
        // DeleteChecked asks first, so the yes answer must be queued before the call.
        TDialogSeam::AddAnswer(true);
        commands.DeleteChecked();
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{QStringLiteral("Delete checked channels?")});
        QCOMPARE(TDialogSeam::Shown()[0].Kind, TMessageKind::Confirmation);
        QCOMPARE(f.Mains(), Words("A D E"));
        QCOMPARE(f.Tree().CheckedCount(), 0);
        // Deleted channels leave the tree but stay in the channel list, where Channel still finds
        // them.
        QCOMPARE(f.Channel(QStringLiteral("B"))->State, csRecentlyDeleted);
        // The tree count is zero, yet the channel keeps its own IsChecked flag after being taken
        // out.
        QVERIFY(f.Channel(QStringLiteral("B"))->IsChecked);
        QVERIFY(f.Doc.IsModified());

        // Without the question this time.
        Settings().ConfirmDeleteChecked = false;
        // Clears the first question so the empty check below proves the second delete did not ask.
        TDialogSeam::ClearShown();
        f.Tick("D");
        commands.DeleteChecked();
        QVERIFY(TDialogSeam::ShownTexts().isEmpty());
        QCOMPARE(f.Mains(), Words("A E"));
        // E moved from row 2 to row 1 and its label is renumbered.
        QVERIFY(f.Tree().data(f.Tree().NodeIndex(1)).toString().startsWith(u"[1] E"));
        QCOMPARE(f.Channel(QStringLiteral("B"))->State, csDeleted);
        QCOMPARE(f.Channel(QStringLiteral("C"))->State, csDeleted);
        QCOMPARE(f.Channel(QStringLiteral("D"))->State, csRecentlyDeleted);
        // Audio tracks keep their own state.
        QCOMPARE(f.Channel(QStringLiteral("b1"))->State, csNormal);

        const QString saved = f.Dir.path() + QStringLiteral("/saved.dat");
        f.Doc.SaveChannelList(saved, false);
        // Deleted channels are left out of the saved list.
        QCOMPARE(RecordsIn(saved), Words("A E"));
        // The file of deleted channels gets every deleted main channel from both batches in list
        // order, each with its audio tracks.
        QCOMPARE(RecordsIn(TChannelDocument::DeletedFileName(saved)), Words("B +b1 C D +d1"));
    }

    // Answering no must leave order, channel state, modified flag and signals exactly as they
    // were.
    void deleteAnsweredNoChangesNothing() {
        TEditFixture f(MainsNamed("A B C"));
        TEditCommands commands(f.Doc);
        f.Tick("B");
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);
        TDialogSeam::AddAnswer(false);
        commands.DeleteChecked();
        QCOMPARE(f.Mains(), Words("A B C"));
        QCOMPARE(f.Channel(QStringLiteral("B"))->State, csNormal);
        QVERIFY(!f.Doc.IsModified());
        QCOMPARE(changed.count(), 0);
    }

    // Restored channels are appended at the end of the tree in the order they are handed over,
    // with their audio tracks, ticked and back to csNormal.
    void restoreAppendsTickedChannelsAndSetsTheUnsavedMark() {
        TEditFixture f({EditRec(QStringLiteral("A")), EditRec(QStringLiteral("B")),
                        EditSub(QStringLiteral("b1")), EditRec(QStringLiteral("C")),
                        EditRec(QStringLiteral("D"))});
        Settings().ConfirmDeleteChecked = false;
        TEditCommands commands(f.Doc);
        f.Tick("B C");
        commands.DeleteChecked();
        // A is ticked to show restored ticks are added to existing ones: A plus C and B gives
        // three.
        f.Tick("A");
        // As after a save: only the restore is left to be saved.
        f.Doc.SetModified(false);
        // NodesMoved tells the window which rows to show; its first two arguments are checked
        // below.
        QSignalSpy moved(&f.Doc, &TChannelDocument::NodesMoved);

        commands.RestoreChannels({f.Channel(QStringLiteral("C")), f.Channel(QStringLiteral("B"))});
        // C is handed over first, so it lands before B, and b1 comes back under B.
        QCOMPARE(f.TreeOrder(), Words("A D C B b1"));
        QVERIFY(f.Tree().data(f.Tree().NodeIndex(3)).toString().startsWith(u"[3] B"));
        QCOMPARE(f.Tree().CheckedCount(), 3);
        QVERIFY(f.Tree().IsNodeChecked(2) && f.Tree().IsNodeChecked(3));
        QCOMPARE(f.Channel(QStringLiteral("B"))->State, csNormal);
        QCOMPARE(f.Channel(QStringLiteral("C"))->State, csNormal);
        QVERIFY(f.Doc.IsModified());
        // The window shows the first channel handed back.
        QCOMPARE(moved.count(), 1);
        // Both arguments are row 2, the row of C, the first channel handed back.
        QCOMPARE(moved[0][0].toInt(), 2);
        QCOMPARE(moved[0][1].toInt(), 2);

        // Handing back a channel that already has its node again does not add a second one.
        commands.RestoreChannels({f.Channel(QStringLiteral("B"))});
        QCOMPARE(f.TreeOrder(), Words("A D C B b1"));
        QCOMPARE(moved.count(), 1);
    }

    // The same checks run once for category mode and once for root mode.
    void renameThatDoesNotFitOneChannelChangesNothingAndSelectsIt_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("category") << int(emCategory);
        QTest::newRow("root") << int(emRoot);
    }
    // Every ticked channel and each of its audio tracks must fit the new text; if one does not,
    // nothing is renamed and that node is selected.
    void renameThatDoesNotFitOneChannelChangesNothingAndSelectsIt() {
        QFETCH(int, mode);
        // 46 bytes beside "Root" and "Cat" fit; beside a 25-byte root or category they do not.
        const QString longName(46, QLatin1Char('n'));
        TEditFixture f({EditRec(QStringLiteral("A")), EditSub(QStringLiteral("a1")),
                        EditRec(QStringLiteral("B")), EditSub(QStringLiteral("b1")),
                        EditSub(longName), EditRec(QStringLiteral("C")),
                        EditRec(QStringLiteral("U"))});
        TEditCommands commands(f.Doc);
        f.Tick("A B C");
        const TEditMode editMode = TEditMode(mode);
        // Reads whichever field this row renames, so the checks below work for both modes.
        auto field = [&](const QString& name) {
            TChannel* c = f.Channel(name);
            return editMode == emRoot ? c->Root() : c->Category();
        };
        const QString original =
            editMode == emRoot ? QStringLiteral("Root") : QStringLiteral("Cat");
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);

        // 25 bytes is text the field itself accepts; it fails only because of the long audio track
        // of B.
        const QString tooMuch(25, QLatin1Char('x'));
        QVERIFY(!commands.RenameCategoryOrRoot(editMode, tooMuch));
        for (const QString& name : Words("A a1 B b1 C"))
            QCOMPARE(field(name), original);
        QCOMPARE(field(longName), original);
        // The channel that does not fit is the audio track of B, and that is the node selected.
        QCOMPARE(f.Doc.MainTree().SelectedNode(), f.SubNode(QStringLiteral("B"), longName));
        // The message names the channel that failed and the text that was too long, in that order.
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{
                     QStringLiteral("Channel name: %1 is too long for %2").arg(longName, tooMuch)});
        QCOMPARE(TDialogSeam::Shown()[0].Kind, TMessageKind::Error);
        QVERIFY(!f.Doc.IsModified());
        QCOMPARE(changed.count(), 0);

        // Two bytes fewer leave room for every name: ticked channels and their tracks change.
        const QString fits(23, QLatin1Char('y'));
        // With the shorter text the rename succeeds and reports true.
        QVERIFY(commands.RenameCategoryOrRoot(editMode, fits));
        for (const QString& name : Words("A a1 B b1 C"))
            QCOMPARE(field(name), fits);
        QCOMPARE(field(longName), fits);
        // Only the chosen field changed; the long channel name is kept as it was.
        QCOMPARE(f.Channel(longName)->Name(), longName);
        // U was not ticked, so it keeps its old value.
        QCOMPARE(field(QStringLiteral("U")), original);
        QVERIFY(f.Doc.IsModified());
        QCOMPARE(changed.count(), 1);
        // Row 0 belongs to A, which is ticked, and its label now shows the new text.
        QVERIFY(f.Tree().data(f.Tree().NodeIndex(0)).toString().contains(fits));
    }

    // These texts are refused for the field itself, before any channel is checked.
    void renameRefusesANameItsFieldCannotHold() {
        TEditFixture f(MainsNamed("A B"));
        TEditCommands commands(f.Doc);
        f.Tick("A B");
        // In the test above 25 bytes got past this check, so the field takes 25 bytes and not 26.
        QVERIFY(!commands.RenameCategoryOrRoot(emCategory, QString(26, QLatin1Char('x'))));
        QCOMPARE(f.Channel(QStringLiteral("A"))->Category(), QStringLiteral("Cat"));
        QCOMPARE(TDialogSeam::ShownTexts(), QStringList{QStringLiteral("Name is too long")});
        // An empty name is refused too.
        QVERIFY(!commands.RenameCategoryOrRoot(emCategory, QString()));
        // Characters the code page cannot hold would be stored as "?".
        QVERIFY(!commands.RenameCategoryOrRoot(emRoot, QStringLiteral("Sat \u0394")));
        QCOMPARE(f.Channel(QStringLiteral("B"))->Root(), QStringLiteral("Root"));
        // The message names the code page and lists only the characters it cannot hold.
        QCOMPARE(TDialogSeam::ShownTexts().last(),
                 QStringLiteral("Code page 1252 cannot store these characters: \u0394"));
        QVERIFY(!f.Doc.IsModified());
    }

    // Renaming touches just the node passed in; an audio track keeps its main channel and place.
    void editChannelNameChangesOnlyThatChannel() {
        TEditFixture f({EditRec(QStringLiteral("M")), EditSub(QStringLiteral("m1")),
                        EditRec(QStringLiteral("N"))});
        TEditCommands commands(f.Doc);
        const QModelIndex sub = f.SubNode(QStringLiteral("M"), QStringLiteral("m1"));
        commands.EditChannelName(sub, QStringLiteral("English"));
        QCOMPARE(f.TreeOrder(), Words("M English N"));
        // The audio track node's label is just the name, with no row number.
        QCOMPARE(f.Tree().data(sub).toString(), QStringLiteral("English"));
        QVERIFY(f.Doc.IsModified());

        f.Doc.SetModified(false);
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);
        // An empty name keeps the old name and leaves the document unmodified, though
        // ChannelsChanged is still sent once.
        commands.EditChannelName(f.Node(QStringLiteral("N")), QString());
        QCOMPARE(f.Channel(QStringLiteral("N"))->Name(), QStringLiteral("N"));
        QVERIFY(!f.Doc.IsModified());
        QCOMPARE(changed.count(), 1);

        // 66 bytes fit beside "Root" and "Cat", 67 do not.
        QVERIFY_THROWS_EXCEPTION(
            EChannelException,
            commands.EditChannelName(f.Node(QStringLiteral("N")), QString(67, QLatin1Char('z'))));
        QCOMPARE(f.Channel(QStringLiteral("N"))->Name(), QStringLiteral("N"));
        QVERIFY(!f.Doc.IsModified());
        // Ν is a Greek letter that code page 1252 cannot hold, so this throws as well and leaves N
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(
            EChannelException,
            commands.EditChannelName(f.Node(QStringLiteral("N")), QStringLiteral("\u039d")));
        QCOMPARE(f.Channel(QStringLiteral("N"))->Name(), QStringLiteral("N"));
        QVERIFY(!f.Doc.IsModified());
    }

    // A is ticked with its audio track a1, B is not ticked and has b1, C is ticked alone.
    void propertyValuesReachTheTickedChannels_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("before");
        QTest::addColumn<QList<int>>("after"); // A a1 B b1 C
        // The new group reaches A, its track a1 and C; B and b1 are not ticked and keep 1.
        QTest::newRow("group H") << "group" << 7 << 1 << QList<int>{7, 7, 1, 1, 7};
        // The whole byte: bits left clear are cleared.
        QTest::newRow("EPG flags")
            << "epg" << 0x02 << 0x81 << QList<int>{0x02, 0x02, 0x81, 0x81, 0x02};
        QTest::newRow("RDS yes") << "rds" << 1 << 0 << QList<int>{1, 1, 0, 0, 1};
        QTest::newRow("RDS no") << "rds" << 0 << 1 << QList<int>{0, 0, 1, 1, 0};
        QTest::newRow("auto update on") << "autoupdate" << 1 << 0 << QList<int>{1, 1, 0, 0, 1};
        QTest::newRow("auto update off") << "autoupdate" << 0 << 1 << QList<int>{0, 0, 1, 1, 0};
        // The default audio track is the main channel's own choice.
        QTest::newRow("speakers right") << "speakers" << 2 << 1 << QList<int>{2, 1, 1, 1, 2};
        QTest::newRow("speakers stereo") << "speakers" << 0 << 1 << QList<int>{0, 1, 1, 1, 0};
        // A value of -1 stands for no item picked and must change nothing.
        QTest::newRow("no item chosen") << "rds" << -1 << 0 << QList<int>{0, 0, 0, 0, 0};
    }
    void propertyValuesReachTheTickedChannels() {
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, before);
        QFETCH(QList<int>, after);
        // Builds a record with only the property under test set to its starting value; all else is
        // the builder's default.
        auto rec = [&](const char* name, bool sub) {
            TChannelRecBuilder b;
            b.Name(QString::fromLatin1(name)).SubChannel(sub);
            if (property == QLatin1String("group"))
                b.Group(quint8(before));
            else if (property == QLatin1String("epg"))
                b.EPGFlags(quint8(before));
            else if (property == QLatin1String("rds"))
                b.RDS(before == 1);
            else if (property == QLatin1String("autoupdate"))
                b.AutoUpdate(before == 1);
            else
                b.Speakers(quint8(before));
            return b.Build();
        };
        TEditFixture f(
            {rec("A", false), rec("a1", true), rec("B", false), rec("b1", true), rec("C", false)});
        f.Tick("A C");
        // Reads the property under test back from a channel found by name, as an int so all five
        // can be compared in one list.
        const auto read = [&](const char* name) {
            const TChannel& c = *f.Channel(QString::fromLatin1(name));
            if (property == QLatin1String("group"))
                return int(c.Group());
            if (property == QLatin1String("epg"))
                return int(c.EpgFlags());
            if (property == QLatin1String("rds"))
                return int(c.HasRDS());
            if (property == QLatin1String("autoupdate"))
                return int(c.IsAutoUpdate());
            return int(c.Speakers());
        };
        // Checks the starting point first, so a changed value below can only come from the
        // command.
        QCOMPARE((QList<int>{read("A"), read("a1"), read("B"), read("b1"), read("C")}),
                 (QList<int>{before, before, before, before, before}));

        TEditCommands commands(f.Doc);
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);
        // Group and EPG flags have their own setters; the other three go through SetProperty with
        // their kind.
        if (property == QLatin1String("group"))
            commands.SetGroup(quint8(value));
        else if (property == QLatin1String("epg"))
            commands.SetEPGFlags(quint8(value));
        else
            commands.SetProperty(property == QLatin1String("rds")          ? stRDS
                                 : property == QLatin1String("autoupdate") ? stAutoUpdate
                                                                           : stSpeakers,
                                 value);
        QCOMPARE((QList<int>{read("A"), read("a1"), read("B"), read("b1"), read("C")}), after);
        // Only values of zero or more are applied; the -1 row must leave the modified flag clear
        // and send no signal.
        const bool applied = value >= 0;
        QCOMPARE(f.Doc.IsModified(), applied);
        QCOMPARE(changed.count(), applied ? 1 : 0);
    }

    // Commands that act on the selection are given an audio track node here and must reach its
    // main channel.
    void defaultAudioTrackAndBookmarksOnAnAudioTrackNode() {
        TEditFixture f({EditRec(QStringLiteral("M")), EditSub(QStringLiteral("m1")),
                        EditRec(QStringLiteral("N"))});
        TEditCommands commands(f.Doc);
        const QModelIndex sub = f.SubNode(QStringLiteral("M"), QStringLiteral("m1"));

        // Bookmarks belong to the main channel and are not part of the file.
        f.Select(sub);
        // The bookmark lands on M even though its track m1 is selected.
        commands.ToggleBookmark();
        QVERIFY(f.Channel(QStringLiteral("M"))->IsBookMarked);
        QVERIFY(!f.Channel(QStringLiteral("m1"))->IsBookMarked);
        QVERIFY(!f.Doc.IsModified());

        f.Select(sub);
        // m1 becomes the main channel in M's place, M becomes its track, and m1 takes over M's
        // bookmark.
        commands.DefaultAudioTrack();
        QCOMPARE(f.TreeOrder(), Words("m1 M N"));
        QVERIFY(f.Channel(QStringLiteral("m1"))->IsBookMarked);
        QVERIFY(f.Doc.IsModified());

        // On a main channel node the command does nothing.
        f.Doc.SetModified(false);
        // The selection is now on the main channel m1, so the command finds no track to promote.
        commands.DefaultAudioTrack();
        QCOMPARE(f.TreeOrder(), Words("m1 M N"));
        QVERIFY(!f.Doc.IsModified());

        // Deleting bookmarks clears them and asks once for the go-to window to update, without
        // marking the document modified.
        QSignalSpy goTo(&commands, &TEditCommands::GoToWindowUpdateNeeded);
        commands.DeleteAllBookmarks();
        QVERIFY(!f.Channel(QStringLiteral("m1"))->IsBookMarked);
        QCOMPARE(goTo.count(), 1);
        QVERIFY(!f.Doc.IsModified());
    }

    // Check-all, uncheck-all and invert act on whichever tree the workspace marks as active, not
    // always on the document's tree.
    void bulkTicksActOnTheActiveTree() {
        TEditFixture f(MainsNamed("A B C D E F G H I J"));
        TWorkspace workspace;
        workspace.SetMainTree(f.Doc.MainTree());
        TEditCommands commands(f.Doc, workspace);
        f.Tick("A D G");
        // Three of ten ticked becomes seven: A is now clear and B ticked.
        commands.InvertChecking();
        QCOMPARE(f.Tree().CheckedCount(), 7);
        QVERIFY(!f.Tree().IsNodeChecked(0) && f.Tree().IsNodeChecked(1));

        // While another tree is the active one, the main tree is left alone.
        TChannelTreeModel other;
        // Another model becomes the active tree, so the main tree is no longer the target.
        workspace.SetActiveTree(TChannelTree{&other, nullptr});
        commands.UncheckAll();
        QCOMPARE(f.Tree().CheckedCount(), 7);
        workspace.SetActiveTree(f.Doc.MainTree());
        // With the main tree active again the same command clears all of its ticks.
        commands.UncheckAll();
        QCOMPARE(f.Tree().CheckedCount(), 0);
        commands.CheckAll();
        QCOMPARE(f.Tree().CheckedCount(), 10);
        // Ticking and unticking never mark the document as modified.
        QVERIFY(!f.Doc.IsModified());
    }
};

// Creates the application object and runs every private slot, calling init and cleanup around
// each; the moc include is needed because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
