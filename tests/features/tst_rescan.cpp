#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UComparison.h"
#include "main/UMain.h"
#include "main/URescanCommands.h"
#include "restore/URestore.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

TChannelRecBuilder Sat(const QString& name, quint16 sid, quint32 frequency = 11494) {
    return TChannelRecBuilder()
        .Name(name)
        .Category(u"Cat"_s)
        .Root(u"Astra"_s)
        .TunerType(ttSatellite)
        .Ids(sid, 1, 1)
        .Frequency(frequency)
        .Symbolrate(22000)
        .Video();
}

TChannelRecBuilder Stream(const QString& name) {
    return TChannelRecBuilder().Name(name).Root(u"Streams"_s).TunerType(ttStream);
}

// The list before the scan, as the user had sorted and named it: A has an audio track, the
// user's own group on F is no tuning, and C and E are gone after the scan.
QList<TChannelRec> BeforeScan() {
    return {Sat(u"A"_s, 1),
            Sat(u"A"_s, 1).SubChannel().AudioPID(7),
            Sat(u"B"_s, 2),
            Sat(u"C"_s, 3).VideoPID(33),
            Sat(u"D"_s, 4),
            Sat(u"E"_s, 5).Group(2),
            Sat(u"F"_s, 6).Group(4).EPGFlags(1),
            Sat(u"H"_s, 8),
            Stream(u"News"_s)};
}

// The scan's list: reshuffled, D moved to another transponder, B renamed, H renamed and
// retuned, two new channels, no C or E.
QList<TChannelRec> AfterScan() {
    return {Sat(u"F"_s, 6),
            Sat(u"D"_s, 4, 12188),
            Sat(u"New One"_s, 20),
            Sat(u"A"_s, 1),
            Sat(u"A"_s, 1).SubChannel().AudioPID(7),
            Sat(u"Bee"_s, 2),
            Sat(u"H HD"_s, 8, 10744),
            Stream(u"News"_s),
            TChannelRecBuilder().Name(u"New Two"_s).Root(u"IP"_s).IPTV(239, 1, 1, 9, 1234)};
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray Bytes(const TChannelRec& rec) {
    return QByteArray(reinterpret_cast<const char*>(&rec), ChannelRecSize);
}

} // namespace

class TestRescan : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    TChannelTreeModel& Tree() const { return F.Tree(); }
    QString Reference() const { return F.Path(u"before-scan.dat"_s); }

    QString Names() const {
        QStringList names;
        for (int row = 0; row < Tree().TopCount(); ++row) {
            QString name = Tree().ChannelAt(row)->Name();
            for (const TChannel* track : Tree().SubChannelsAt(row))
                name += u'+' + track->Name();
            names << name;
        }
        return names.join(u' ');
    }
    // Each main channel's mark as the tree gives it, "-" for none.
    QString Marks() const {
        QStringList marks;
        for (int row = 0; row < Tree().TopCount(); ++row) {
            const QString mark =
                Tree().data(Tree().NodeIndex(row), TChannelTreeModel::MarkRole).toString();
            marks << (mark.isEmpty() ? u"-"_s : mark);
        }
        return marks.join(u'|');
    }
    // The counts, after the list compared with as the label's tool tip names it.
    QString CountsText() const {
        const auto* label = F.Child<QLabel>("lblComparison");
        return label->toolTip() + u": "_s + label->text();
    }

    // The scan's list open, the list before it on disk, compared through the file dialog.
    void CompareAfterScan() {
        QVERIFY(F.Load(F.Path(), AfterScan()));
        QVERIFY(WriteChannelFile(Reference(), BeforeScan()));
        TDialogSeam::AddFileName(Reference());
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        QVERIFY(F->Rescan().HasComparison());
    }

    void AddMissing(const QList<int>& items) {
        const auto modal = WhenModal(
            [items](QWidget* w) {
                auto* list = Child<QTreeWidget>(w, "tvMissing");
                for (int i : items)
                    list->topLevelItem(i)->setCheckState(0, Qt::Checked);
                Child<QPushButton>(w, "btnOK")->click();
            },
            {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actAddMissing"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
    }

private Q_SLOTS:
    void init() { QVERIFY(F.Init({.Show = false})); }
    void cleanup() {
        F.Cleanup();
        // The program data folder lives as long as the process.
        for (const char* backup : {"channels.dat", "channels1.dat", "channels2.dat"})
            QFile::remove(GetProgramDataFolder() + QLatin1String(backup));
    }

    // Every channel of the scan gets its mark: the reshuffle alone marks nothing, the user's
    // group is no tuning, and a channel both retuned and renamed says both. Comparing
    // changes nothing in the list.
    void aComparisonMarksEveryChannelAndCountsThem() {
        QVERIFY(F.Child<QMenu>("mnFile")->actions().contains(F.Action(u"actCompareWith"_s)));
        CompareAfterScan();
        QCOMPARE(Names(), u"F D New One A+A Bee H HD News New Two"_s);
        QCOMPARE(Marks(), u"-|Changed|New|-|Renamed|Changed, Renamed|-|New"_s);
        // The tree shows the mark after the node's usual text.
        const auto text = [this](int row, int role) {
            return Tree().data(Tree().NodeIndex(row), role).toString();
        };
        QCOMPARE(text(2, Qt::DisplayRole), text(2, Qt::AccessibleTextRole) + u"   [New]"_s);
        QCOMPARE(text(0, Qt::DisplayRole), text(0, Qt::AccessibleTextRole));
        QCOMPARE(CountsText(), u"Compared with before-scan.dat: New 2, changed 2, renamed 2, "
                               "unchanged 3, missing 2"_s);
        QVERIFY(!F.Child<QLabel>("lblComparison")->isHidden());
        QVERIFY(!F->Document().IsModified());
        QVERIFY(TDialogSeam::ShownTexts().isEmpty());
        const TComparisonCounts counts = F->Rescan().Comparison()->Counts(Tree());
        QCOMPARE(counts, (TComparisonCounts{2, 2, 2, 3, 2}));

        // Clearing takes the marks and the counts away.
        QVERIFY(F.Trigger(u"actClearComparison"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Marks(), u"-|-|-|-|-|-|-|-"_s);
        QVERIFY(F.Child<QLabel>("lblComparison")->isHidden());
        F->UpdateActions();
        QVERIFY(!F.Action(u"actClearComparison"_s)->isEnabled());
        QVERIFY(!F.Action(u"actAddMissing"_s)->isEnabled());
        QVERIFY(!F.Action(u"actCheckByComparison"_s)->isEnabled());
    }

    void whatMarksAChannel_data() {
        QTest::addColumn<QList<TChannelRec>>("before");
        QTest::addColumn<QList<TChannelRec>>("after");
        QTest::addColumn<QString>("mark");
        const TChannelRecBuilder a = Sat(u"A"_s, 1);
        const auto one = [](const TChannelRecBuilder& r) { return QList<TChannelRec>{r}; };
        QTest::newRow("same bytes") << one(a) << one(a) << u"-"_s;
        // The user's settings are no tuning.
        QTest::newRow("group, EPG flags, auto update")
            << one(a) << one(Sat(u"A"_s, 1).Group(3).EPGFlags(2).AutoUpdate(false)) << u"-"_s;
        QTest::newRow("frequency") << one(a) << one(Sat(u"A"_s, 1, 10744)) << u"Changed"_s;
        QTest::newRow("polarisation") << one(a) << one(Sat(u"A"_s, 1).Polarity(1)) << u"Changed"_s;
        QTest::newRow("symbol rate")
            << one(a) << one(Sat(u"A"_s, 1).Symbolrate(27500)) << u"Changed"_s;
        QTest::newRow("video PID") << one(a) << one(Sat(u"A"_s, 1).VideoPID(511)) << u"Changed"_s;
        QTest::newRow("encryption") << one(a) << one(Sat(u"A"_s, 1).Encrypted()) << u"Changed"_s;
        QTest::newRow("radio") << one(a) << one(Sat(u"A"_s, 1).Video(false)) << u"Changed"_s;
        QTest::newRow("RDS") << one(a) << one(Sat(u"A"_s, 1).RDS()) << u"-"_s;
        QTest::newRow("an audio track's PID")
            << QList<TChannelRec>{a, Sat(u"A"_s, 1).SubChannel().AudioPID(7)}
            << QList<TChannelRec>{a, Sat(u"A"_s, 1).SubChannel().AudioPID(8)} << u"Changed"_s;
        QTest::newRow("one audio track more")
            << one(a) << QList<TChannelRec>{a, Sat(u"A"_s, 1).SubChannel()} << u"Changed"_s;
        QTest::newRow("category") << one(a) << one(Sat(u"A"_s, 1).Category(u"Kids"_s))
                                  << u"Renamed"_s;
        QTest::newRow("root") << one(a) << one(Sat(u"A"_s, 1).Root(u"Hotbird"_s)) << u"Renamed"_s;
        QTest::newRow("an audio track's name")
            << QList<TChannelRec>{a, Sat(u"A"_s, 1).SubChannel()}
            << QList<TChannelRec>{a, Sat(u"A2"_s, 1).SubChannel()} << u"Renamed"_s;
        // Found by name and root although the IDs moved with the transponder.
        QTest::newRow("new IDs, same name") << one(a) << one(Sat(u"A"_s, 9)) << u"Changed"_s;
        QTest::newRow("other IDs and name") << one(a) << one(Sat(u"B"_s, 9)) << u"New"_s;
        // Without IDs, channels left over pair in their order, as Apply Order pairs them.
        QTest::newRow("stream, renamed")
            << one(Stream(u"News"_s)) << one(Stream(u"News 24"_s)) << u"Renamed"_s;
    }
    // Each difference of a paired channel gives its mark; the counts agree with the marks.
    void whatMarksAChannel() {
        QFETCH(QList<TChannelRec>, before);
        QFETCH(QList<TChannelRec>, after);
        QFETCH(QString, mark);
        QVERIFY(F.Load(F.Path(), after));
        QVERIFY(WriteChannelFile(Reference(), before));
        TDialogSeam::AddFileName(Reference());
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Marks(), mark);
        const TComparisonCounts counts = F->Rescan().Comparison()->Counts(Tree());
        QCOMPARE(counts.New, int(mark == u"New"));
        QCOMPARE(counts.Changed, int(mark == u"Changed"));
        QCOMPARE(counts.Renamed, int(mark == u"Renamed"));
        QCOMPARE(counts.Unchanged, int(mark == u"-"));
        QCOMPARE(counts.Missing, int(mark == u"New"));
        QCOMPARE(counts.New + counts.Changed + counts.Renamed + counts.Unchanged, 1);
    }

    // The backups of the viewer's list come first, by what they are; "Other File..." leads to
    // the file dialog.
    void theBackupsAreOfferedFirst() {
        QVERIFY(F.Load(F.Path(), AfterScan()));
        QVERIFY(QDir().mkpath(GetProgramDataFolder()));
        QVERIFY(WriteChannelFile(GetProgramDataFolder() + u"channels1.dat"_s, BeforeScan()));
        QVERIFY(WriteChannelFile(GetProgramDataFolder() + u"channels.dat"_s, AfterScan()));
        QStringList offered;
        auto modal = WhenModal(
            [&offered](QWidget* w) {
                auto* list = Child<QListWidget>(w, "lbReferences");
                for (int i = 0; i < list->count(); ++i)
                    offered << list->item(i)->text();
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(offered, (QStringList{u"Before the last save"_s, u"Before the first save"_s}));
        QVERIFY(CountsText().startsWith(u"Compared with Before the last save: New 2,"_s));

        // Another file replaces that comparison.
        QVERIFY(WriteChannelFile(Reference(), AfterScan()));
        TDialogSeam::AddFileName(Reference());
        modal = WhenModal([](QWidget* w) { Child<QPushButton>(w, "btnOtherFile")->click(); },
                          {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(CountsText(), u"Compared with before-scan.dat: New 0, changed 0, renamed 0, "
                               "unchanged 8, missing 0"_s);
    }

    // A file that cannot be read says so and leaves the comparison in force.
    void anUnreadableReferenceKeepsTheComparison() {
        CompareAfterScan();
        QFile broken(F.Path(u"broken.dat"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("B2C");
        broken.close();
        TDialogSeam::AddFileName(broken.fileName());
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::Error);
        QVERIFY(CountsText().startsWith(u"Compared with before-scan.dat:"_s));
    }

    // Marks belong to channels, not rows: a move keeps them, a deletion and its undo count
    // the channel out and in, and a channel an edit renames back shows what it differs in now.
    void anEditKeepsTheMarksOfTheChannelsItDidNotTouch() {
        CompareAfterScan();
        Tree().CheckNode(5); // H HD
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Names(), u"H HD F D New One A+A Bee News New Two"_s);
        QCOMPARE(Marks(), u"Changed, Renamed|-|Changed|New|-|Renamed|-|New"_s);

        Tree().UncheckAll();
        Tree().CheckNode(3); // New One
        TDialogSeam::AddAnswer(true);
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));
        QVERIFY(CountsText().contains(u"New 1, changed 2"_s));
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(CountsText().contains(u"New 2, changed 2"_s));

        {
            TListChange change(F->Document(), u"Rename"_s);
            Tree().ChannelAt(0)->SetName(u"H"_s);
        }
        Q_EMIT F->Document().ChannelsChanged();
        QCOMPARE(Marks(), u"Changed|-|Changed|New|-|Renamed|-|New"_s);
        QCOMPARE(CountsText(), u"Compared with before-scan.dat: New 2, changed 2, renamed 1, "
                               "unchanged 3, missing 2"_s);
    }

    // Channels that come in after the comparison are compared as they come: one the
    // reference lacks is new, one it holds (and the list lacked) is paired with it.
    void channelsThatComeInLaterAreCompared_data() {
        QTest::addColumn<bool>("restored"); // else appended from a file
        QTest::newRow("appended") << false;
        QTest::newRow("restored, deleted before the comparison") << true;
    }
    void channelsThatComeInLaterAreCompared() {
        QFETCH(bool, restored);
        const QList<TChannelRec> coming = {Sat(u"C"_s, 3).VideoPID(33), Sat(u"Z"_s, 30)};
        if (restored) // the list's deleted channels
            QVERIFY(WriteChannelFile(F.Path(u"work.Odel"_s), coming));
        CompareAfterScan();
        if (restored) {
            const auto modal = WhenModal([](QWidget* w) {
                auto* window = qobject_cast<TfrmRestore*>(w);
                QVERIFY(window);
                window->Model().CheckAll();
                window->tiEnabledTimer();
                QVERIFY(::Trigger(window, u"actRestore"_s));
            });
            QVERIFY(F.Trigger(u"actRestoreDeleted"_s, {.UpdateActionsFirst = true}));
            QVERIFY(modal->Ran());
        } else {
            const QString appended = F.Path(u"appended.dat"_s);
            QVERIFY(WriteChannelFile(appended, coming));
            TDialogSeam::AddFileName(appended);
            QVERIFY(F.Trigger(u"actAppendChecked"_s, {.UpdateActionsFirst = true}));
        }
        QCOMPARE(Names(), u"F D New One A+A Bee H HD News New Two C Z"_s);
        QCOMPARE(Marks(), u"-|Changed|New|-|Renamed|Changed, Renamed|-|New|-|New"_s);
        const QString after = u"Compared with before-scan.dat: New 3, changed 2, renamed 2, "
                              "unchanged 4, missing 1"_s;
        QCOMPARE(CountsText(), after);

        // Undone, they are gone from the counts; redone, they are back with their marks.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(CountsText(), u"Compared with before-scan.dat: New 2, changed 2, renamed 2, "
                               "unchanged 3, missing 2"_s);
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Marks(), u"-|Changed|New|-|Renamed|Changed, Renamed|-|New|-|New"_s);
        QCOMPARE(CountsText(), after);
    }

    // Opening a list frees the compared channels: the comparison goes with them.
    void openingAListEndsTheComparison() {
        CompareAfterScan();
        QVERIFY(F.Load(F.Path(u"other.dat"_s), BeforeScan()));
        QVERIFY(!F->Rescan().HasComparison());
        QVERIFY(F.Child<QLabel>("lblComparison")->isHidden());
        QCOMPARE(Marks(), u"-|-|-|-|-|-|-|-"_s);
    }

    void byComparisonTicksWhatTheUserChooses_data() {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("all three") << QStringList() << u"D New One Bee H HD New Two"_s;
        QTest::newRow("new") << QStringList{u"chbChanged"_s, u"chbRenamed"_s}
                             << u"New One New Two"_s;
        QTest::newRow("changed") << QStringList{u"chbNew"_s, u"chbRenamed"_s} << u"D H HD"_s;
        QTest::newRow("renamed") << QStringList{u"chbNew"_s, u"chbChanged"_s} << u"Bee H HD"_s;
        QTest::newRow("none") << QStringList{u"chbNew"_s, u"chbChanged"_s, u"chbRenamed"_s}
                              << QString();
    }
    // The window names each count; every other channel is unticked, and no step is made.
    void byComparisonTicksWhatTheUserChooses() {
        QFETCH(QStringList, cleared);
        QFETCH(QString, ticked);
        CompareAfterScan();
        QVERIFY(F.Child<QMenu>("mnCheck")->actions().contains(F.Action(u"actCheckByComparison"_s)));
        Tree().CheckNode(0); // F, unchanged
        QStringList captions;
        const auto modal = WhenModal(
            [cleared, &captions](QWidget* w) {
                for (const char* box : {"chbNew", "chbChanged", "chbRenamed"})
                    captions << Child<QCheckBox>(w, box)->text();
                for (const QString& box : cleared)
                    Child<QCheckBox>(w, box)->click();
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actCheckByComparison"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(captions,
                 (QStringList{u"&New (2)"_s, u"C&hanged: other tuning (2)"_s, u"&Renamed (2)"_s}));
        QCOMPARE(F.TickedNames(), ticked);
        QVERIFY(!F->Document().IsModified());
    }

    void addedChannelsFollowTheirPredecessor_data() {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("selected"); // the first of them in the tree
        // C followed B (now Bee); E followed D.
        QTest::newRow("both") << QList<int>{0, 1} << u"F D E New One A+A Bee C H HD News New Two"_s
                              << u"E C"_s << u"E"_s;
        QTest::newRow("C") << QList<int>{0} << u"F D New One A+A Bee C H HD News New Two"_s
                           << u"C"_s << u"C"_s;
    }
    // The chosen channels come back ticked, after the channel they followed in the reference,
    // with their records as the reference has them; one undo takes them out again.
    void addedChannelsFollowTheirPredecessor() {
        QFETCH(QList<int>, items);
        QFETCH(QString, names);
        QFETCH(QString, ticked);
        QFETCH(QString, selected);
        CompareAfterScan();
        const QString before = Names();
        AddMissing(items);
        QCOMPARE(Names(), names);
        QCOMPARE(F.TickedNames(), ticked);
        // The user sees what came back, wherever it went.
        QTRY_VERIFY(F.MainTree().SelectedChannel());
        QCOMPARE(F.MainTree().SelectedChannel()->Name(), selected);
        QVERIFY(F->Document().IsModified());
        // What came back is what the reference held: no mark, and no longer missing.
        QVERIFY(CountsText().endsWith(u"missing %1"_s.arg(2 - items.size())));
        QVERIFY(!Marks().contains(u"New|New|New"_s));

        Settings().DoInfoFileSaved = false;
        QVERIFY(F.Trigger(u"actFileSave"_s, {.UpdateActionsFirst = true}));
        const QByteArray saved = ReadAll(F.Path());
        const QList<TChannelRec> reference = BeforeScan();
        QVERIFY(saved.contains(Bytes(reference[3])));                     // C with its video PID
        QCOMPARE(saved.contains(Bytes(reference[5])), items.size() == 2); // E with its group
        QCOMPARE(saved.size(), HeaderSize + (AfterScan().size() + items.size()) * ChannelRecSize);

        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Names(), before);
        QVERIFY(CountsText().endsWith(u"missing 2"_s));
    }

    // A channel comes back with its audio tracks, byte for byte; a channel whose predecessor
    // the scan lost too goes to the end.
    void audioTracksComeBackAndAnOrphanGoesToTheEnd() {
        QVERIFY(F.Load(F.Path(), {Sat(u"X"_s, 40), Sat(u"Y"_s, 41)}));
        const QList<TChannelRec> reference = {
            Sat(u"P"_s, 30), Sat(u"P"_s, 30).SubChannel().AudioPID(70),
            Sat(u"P"_s, 30).SubChannel().AudioPID(71), Sat(u"X"_s, 40), Sat(u"Q"_s, 31)};
        QVERIFY(WriteChannelFile(Reference(), reference));
        TDialogSeam::AddFileName(Reference());
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        AddMissing({0, 1});
        QCOMPARE(Names(), u"X Q Y P+P+P"_s);
        Settings().DoInfoFileSaved = false;
        QVERIFY(F.Trigger(u"actFileSave"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(ReadAll(F.Path()), MakeChannelFile({reference[3], reference[4], Sat(u"Y"_s, 41),
                                                     reference[0], reference[1], reference[2]}));
    }

    // Nothing missing: the user is told so, and nothing changes.
    void nothingMissingIsSaid() {
        QVERIFY(F.Load(F.Path(), AfterScan()));
        QVERIFY(WriteChannelFile(Reference(), AfterScan()));
        TDialogSeam::AddFileName(Reference());
        QVERIFY(F.Trigger(u"actCompareWith"_s, {.UpdateActionsFirst = true}));
        QVERIFY(F.Trigger(u"actAddMissing"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{u"No channel of before-scan.dat is missing in the list."_s});
        QVERIFY(!F->Document().IsModified());
    }
};

QTEST_MAIN(TestRescan)
#include "tst_rescan.moc"
