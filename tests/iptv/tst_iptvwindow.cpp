/*
 * Tests the window that finds IPTV channel groups sharing one network, transport and service ID
 * and hands the clashing ones new network IDs before saving them into the viewer's channel list.
 * Each test writes a channel list with TChannelRecBuilder as the viewer's channels.dat, loads it
 * into a TChannelDocument and opens TfrmMakeIPTVXepg over that document. It then drives the window
 * through controls found by object name. Dialogs go through TDialogSeam: answers queued with
 * AddAnswer reply to questions, and the recorded texts and kinds are what the tests compare. init
 * gives every test an empty program data folder, a new temporary viewer folder and a new document,
 * and cleanup removes them again.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/SeamFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "help/UHelp.h"
#include "help/UMyHelp.h"
#include "iptv/UIPTVManager.h"
#include "iptv/UMakeIPTVXepg.h"
#include "main/UMain.h"
#include "platform/UAtomicFile.h"
#include "platform/URuntimeFolder.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "viewer/ViewerFixtures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Packs four octets with the first as the most significant byte: Address(1, 2, 3, 4) is
// 0x01020304, which is 16909060, the IP that appears in the mapping lines below. Address(1, 2, 3,
// 5) is 16909061 and Address(9, 9, 9, 9) is 151587081.
constexpr quint32 Address(quint8 a, quint8 b, quint8 c, quint8 d) {
    return (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | d;
}

TChannelRecBuilder Iptv(const char* name, quint16 nid, quint16 tid, quint16 sid, quint32 ip,
                        quint32 port) {
    TChannelRecBuilder b;
    b.TunerType(ttIPTV)
        .Ids(sid, tid, nid)
        .Frequency(ip)
        .Symbolrate(port)
        .Video()
        .Root(u"IPTV"_s)
        .Category(u"Net"_s)
        .Name(QString::fromLatin1(name));
    return b;
}

// A non-IPTV channel with fixed IDs; the tree must leave it out.
TChannelRecBuilder Satellite(const char* name) {
    TChannelRecBuilder b;
    b.TunerType(ttSatellite).Ids(10, 20, 1).Video().Name(QString::fromLatin1(name));
    return b;
}

// Reads the number stored under StateImageRole. In these tests it is 1 for a group that clashes, 2
// for a unique group, and after a calculation 5 for the group that received a new NID and 6 for
// the one that kept its own.
int State(const QTreeWidgetItem* item) {
    return item->data(0, TfrmMakeIPTVXepg::StateImageRole).toInt();
}

// Splits on CRLF and drops empty parts, so the CRLF after the last line adds no empty entry.
// Callers strip the three-byte UTF-8 byte order mark before calling.
QStringList Lines(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).split(u"\r\n"_s, Qt::SkipEmptyParts);
}

} // namespace

class TestIptvWindow : public QObject {
    Q_OBJECT

    TSeamFixture Seam;

private:
    // Holds the viewer data folder for one test; resetting it in cleanup deletes the folder.
    std::unique_ptr<QTemporaryDir> FDir;
    // Passed to the document on construction, so it must outlive FDocument.
    TDialogPrompt FPrompt;
    std::unique_ptr<TChannelDocument> FDocument;
    // The window is built over *FDocument, so cleanup resets it before the document.
    std::unique_ptr<TfrmMakeIPTVXepg> FWindow;

    // Relies on DVBViewerDataFolder ending in '/', as init sets it.
    QString ViewerFile() const { return Settings().DVBViewerDataFolder + u"channels.dat"_s; }
    QString DataFile(const QString& name) const { return GetProgramDataFolder() + name; }
    // The save question after a calculation that gave one channel (Alpha) a new NID.
    QString OverwriteQuestion() const {
        // Compared word for word with the shown text, including the CRLF separators and the native
        // form of the path.
        return u"Overwrite DVBViewer channel list?\r\n\r\nChanges compared with %1:\r\n"
               "Moved: 0\r\nRenamed: 0\r\nChanged in other fields: 1\r\nDeleted: 0\r\n"
               "Restored: 0\r\nAdded: 0\r\nChannels: 5 in the file, 5 in the list."_s.arg(
                   QDir::toNativeSeparators(ViewerFile()));
    }

    // The file is written first and read back through the document, so the window sees exactly
    // what a real load of channels.dat gives.
    void LoadViewerList(const QList<TChannelRec>& records) {
        QVERIFY(WriteChannelFile(ViewerFile(), records));
        FDocument->LoadChannelList(ViewerFile());
    }

    // The list most tests use: two groups of one identity at different addresses (the first
    // with an audio track), a unique group of two duplicates, and a satellite channel.
    void LoadClashingList() {
        // Alpha and Beta share NID 1, TID 2, SID 3 at different addresses, so they clash. Gamma
        // and Gamma copy share IDs and address, so they form one group with a child.
        LoadViewerList({
            Iptv("Alpha", 1, 2, 3, Address(1, 2, 3, 4), 1234),
            Iptv("Alpha audio", 1, 2, 3, Address(1, 2, 3, 4), 1234).SubChannel(),
            Satellite("Sat"),
            Iptv("Beta", 1, 2, 3, Address(1, 2, 3, 5), 1234),
            Iptv("Gamma", 7, 8, 9, Address(9, 9, 9, 9), 5000),
            Iptv("Gamma copy", 7, 8, 9, Address(9, 9, 9, 9), 5000),
        });
    }

    // A control of the open window by its object name.
    template <typename T> T* Control(const char* name) const {
        // Looks the control up among the window's children each time, so it also finds controls
        // the window rebuilds.
        return Child<T>(FWindow.get(), name);
    }

    void OpenWindow() {
        // The window reads the document's list when it is constructed. Anything a test changes in
        // the document must happen before this call.
        FWindow = std::make_unique<TfrmMakeIPTVXepg>(*FDocument);
        FWindow->show();
        // Waiting for exposure makes sure clicks and visualItemRect act on a laid-out window.
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    // The groups sort by identity: [1-2-3] Alpha, [1-2-3] Beta, then [7-8-9] Gamma.
    QTreeWidgetItem* Node(int i) const { return Control<QTreeWidget>("tvIPTV")->topLevelItem(i); }

    // The start text is set before the button is checked. If the button is disabled, nothing is
    // clicked and false is returned, so callers wrap it in QVERIFY to catch a disabled button. The
    // default matches the value the window shows on opening.
    bool Calculate(const QString& start = u"65535"_s) {
        Control<QLineEdit>("edtStart")->setText(start);
        // A disabled button would ignore the click, so the helper reports it instead.
        if (!Control<QPushButton>("btnCalculate")->isEnabled())
            return false;
        QTest::mouseClick(Control<QPushButton>("btnCalculate"), Qt::LeftButton);
        return true;
    }

    // Reads the file back from disk rather than from the document, so it shows what the save
    // actually wrote, in file order.
    std::vector<quint16> NIDsInViewerFile() const {
        TChannels list;
        list.LoadFromFile(ViewerFile());
        std::vector<quint16> nids;
        for (int i = 0; i < list.Count(); ++i)
            nids.push_back(list.Channel(i)->NID());
        return nids;
    }

private Q_SLOTS:
    // Registers the compiled help resource that helpOpensTheIptvPage needs.
    void initTestCase() { Q_INIT_RESOURCE(orvane_help); }

    void init() {
        Seam.Init();
        // Backups, mapping files and help pages from an earlier test would change what the save
        // and help tests find, so the data folder is emptied first.
        QDir(GetProgramDataFolder()).removeRecursively();
        QVERIFY(EnsureProgramDataFolder());
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // The trailing slash is required, because ViewerFile appends the file name directly.
        Settings().DVBViewerDataFolder = FDir->filePath(u"viewer"_s) + u'/';
        FDocument = std::make_unique<TChannelDocument>(FPrompt);
    }

    void cleanup() {
        // Switches off the write failure that mappingFileThatCannotBeWrittenChangesNothing
        // injects, before anything else writes.
        SetNextWriteFailureAfter(-1);
        FWindow.reset();
        // Help windows opened by F1 or the Help button are closed here, so they do not carry over
        // into the next test.
        HelpWindowsManager().CloseAll();
        FDocument.reset();
        Seam.Cleanup();
        // Removes the recorder's runtime entry, in case a failed check stopped the save test
        // before its own removal.
        QFile::remove(RuntimeSubFolder(u"services"_s) + u"DVBVRecorder"_s);
        FDir.reset();
    }

    // Checks the tree as it stands right after opening, before any calculation.
    void treeShowsTheGroupsWithTheirStates() {
        LoadClashingList();
        OpenWindow();
        QTreeWidget* tree = Control<QTreeWidget>("tvIPTV");
        // The satellite channel and the audio track are no groups.
        QCOMPARE(tree->topLevelItemCount(), 3);
        // "[-1]" is the new NID before any calculation, the same -1 the mapping file writes for an
        // unchanged group. It is followed by NID-TID-SID, then the address and the port.
        QVERIFY(Node(0)->text(0).startsWith(u"[-1] [1-2-3-4] {1.2.3.4} | 1234 | Alpha"_s));
        QVERIFY(Node(1)->text(0).startsWith(u"[-1] [1-2-3-4] {1.2.3.5} | 1234 | Beta"_s));
        QVERIFY(Node(2)->text(0).startsWith(u"[-1] [7-8-9-4] {9.9.9.9} | 5000 | Gamma"_s));
        QCOMPARE(State(Node(0)), 1);
        QCOMPARE(State(Node(1)), 1);
        QCOMPARE(State(Node(2)), 2);
        QCOMPARE(Node(0)->childCount(), 0);
        // The duplicate is the unique group's child, with the group's state.
        QCOMPARE(Node(2)->childCount(), 1);
        QVERIFY(Node(2)->child(0)->text(0).contains(u"Gamma copy"_s));
        QCOMPARE(State(Node(2)->child(0)), 2);
        // 1 is the picture number of a plain video channel; channelPicturesFollowTheMainTree
        // covers the other cases.
        QCOMPARE(Node(0)->data(0, TfrmMakeIPTVXepg::NodeImageRole).toInt(), 1);
        QVERIFY(!Node(0)->icon(0).isNull());

        QCOMPARE(Control<QLineEdit>("edtStart")->text(), u"65535"_s);
        QVERIFY(Control<QPushButton>("btnCalculate")->isEnabled());
        QVERIFY(!Control<QPushButton>("btnSaveDVBViewer")->isEnabled());
        QVERIFY(!Control<QTimer>("tiSaveEnabled")->isActive());
        QCOMPARE(FWindow->windowTitle(), u"Make IPTV channels External EPG Ready"_s);
    }

    void channelPicturesFollowTheMainTree() {
        LoadViewerList({
            Iptv("Radio", 1, 1, 1, Address(1, 1, 1, 1), 1).Video(false),
            Iptv("Pay", 1, 1, 2, Address(1, 1, 1, 2), 1).Encrypted(),
        });
        // Set in memory after loading and before the window opens, so the picture must come from
        // the document, not from the file.
        FDocument->Channels().Channel(1)->IsBookMarked = true;
        OpenWindow();
        QCOMPARE(Node(0)->data(0, TfrmMakeIPTVXepg::NodeImageRole).toInt(), 2);
        // Pay is encrypted and bookmarked; its number is compared with the three values added
        // together.
        QCOMPARE(Node(1)->data(0, TfrmMakeIPTVXepg::NodeImageRole).toInt(), 1 + 2 + 4);
    }

    void uniqueGroupsLeaveNothingToCalculate() {
        // The SIDs differ, so each channel is a unique group of its own and there is nothing to
        // calculate.
        LoadViewerList({Iptv("One", 1, 2, 3, Address(1, 2, 3, 4), 1234),
                        Iptv("Two", 1, 2, 4, Address(1, 2, 3, 4), 1234)});
        OpenWindow();
        QCOMPARE(State(Node(0)), 2);
        QCOMPARE(State(Node(1)), 2);
        QVERIFY(!Control<QPushButton>("btnCalculate")->isEnabled());
        QVERIFY(!Control<QTimer>("tiSaveEnabled")->isActive());
        FWindow->btnSaveDVBViewerClick(); // even when forced, nothing is saved
        QVERIFY(!QFile::exists(DataFile(u"iptv.txt"_s)));
        QVERIFY(!FWindow->IsSaved());
        QVERIFY(TDialogSeam::Shown().empty());
    }

    // With start 65535, Alpha, the first clashing group, receives 65535 and changes to state 5.
    // Beta keeps -1 and changes to state 6. Gamma's unique group and its child stay at 2.
    void calculationRenamesAndRestatesTheGroupsOnce() {
        LoadClashingList();
        OpenWindow();
        QVERIFY(Calculate());
        QVERIFY(FWindow->IsCalculated());
        QVERIFY(TDialogSeam::Shown().empty());
        QCOMPARE(State(Node(0)), 5);
        QCOMPARE(State(Node(1)), 6);
        QCOMPARE(State(Node(2)), 2);
        QCOMPARE(State(Node(2)->child(0)), 2);
        QVERIFY2(Node(0)->text(0).startsWith(u"[65535] [1-2-3-4] {1.2.3.4} | 1234 | Alpha"_s),
                 qPrintable(Node(0)->text(0)));
        QVERIFY(Node(1)->text(0).startsWith(u"[-1] [1-2-3-4] {1.2.3.5}"_s));
        QVERIFY(!Control<QPushButton>("btnCalculate")->isEnabled());
        QVERIFY(Control<QTimer>("tiSaveEnabled")->isActive());
        // The save check runs every 400 ms from the end of the calculation.
        QCOMPARE(Control<QTimer>("tiSaveEnabled")->interval(), 400);

        // A second pass would search from NIDs already handed out; the window refuses it
        // even when the handler is reached some other way.
        Control<QLineEdit>("edtStart")->setText(u"100"_s);
        // Calls the handler directly, bypassing the disabled button.
        FWindow->btnCalculateClick();
        // The first channel still holds the NID from the first pass, not one searched from 100.
        QCOMPARE(FWindow->IPTVManager().AllChannels()[0]->NewNID, 65535);
        QVERIFY(Node(0)->text(0).startsWith(u"[65535]"_s));
        // Nothing reached the list before the save.
        QCOMPARE(FDocument->Channels().Channel(0)->NID(), quint16(1));
        QVERIFY(!FDocument->IsModified());
    }

    // A copy matches A in every ID and in the address, so it becomes A's child while B clashes
    // with the group.
    void subNodesOfAClashingGroupTakeItsState() {
        LoadViewerList({
            Iptv("A", 1, 2, 3, Address(1, 2, 3, 4), 1234),
            Iptv("A copy", 1, 2, 3, Address(1, 2, 3, 4), 1234),
            Iptv("B", 1, 2, 3, Address(1, 2, 3, 5), 1234),
        });
        OpenWindow();
        QCOMPARE(State(Node(0)->child(0)), 1);
        const QString childText = Node(0)->child(0)->text(0);
        QVERIFY(Calculate());
        QCOMPARE(State(Node(0)), 5);
        QCOMPARE(State(Node(0)->child(0)), 5);
        // Only the group's row shows the new NID; the child's text stays as it was.
        QCOMPARE(Node(0)->child(0)->text(0), childText);
    }

    void startNetworkIDIsChecked_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("calculated");
        QTest::addColumn<QString>("message");
        // Rows that calculate expect no message; the others expect exactly one error text and an
        // unchanged tree.
        QTest::newRow("65535 is the largest") << u"65535"_s << true << QString();
        QTest::newRow("0 wraps to the top") << u"0"_s << true << QString();
        QTest::newRow("65536 is too large")
            << u"65536"_s << false << u"Max Start Network ID: 65535"_s;
        QTest::newRow("far too large")
            << u"99999999999"_s << false << u"Max Start Network ID: 65535"_s;
        QTest::newRow("empty is no number")
            << QString() << false << u"'' is not a valid integer value"_s;
    }

    void startNetworkIDIsChecked() {
        QFETCH(QString, start);
        QFETCH(bool, calculated);
        QFETCH(QString, message);
        LoadClashingList();
        OpenWindow();
        const QString before = Node(0)->text(0);
        // The button is enabled before any calculation, so the click always happens; checking the
        // value is the handler's work.
        QVERIFY(Calculate(start));
        QCOMPARE(FWindow->IsCalculated(), calculated);
        QCOMPARE(Control<QPushButton>("btnCalculate")->isEnabled(), !calculated);
        QCOMPARE(Control<QTimer>("tiSaveEnabled")->isActive(), calculated);
        if (calculated) {
            QVERIFY(TDialogSeam::Shown().empty());
            QCOMPARE(State(Node(0)), 5);
            // The tree shows the entered number itself, so "0" appears as [0].
            QVERIFY(Node(0)->text(0).startsWith(u'[' + start + u']'));
        } else {
            QCOMPARE(TDialogSeam::ShownTexts(), QStringList{message});
            QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::Error);
            // A rejected start leaves the group's text and state as they were.
            QCOMPARE(Node(0)->text(0), before);
            QCOMPARE(State(Node(0)), 1);
        }
    }

    void startNetworkIDTakesDigitsOnly() {
        LoadClashingList();
        OpenWindow();
        Control<QLineEdit>("edtStart")->clear();
        // The typed '-' and 'a' are refused, so only the digits remain.
        QTest::keyClicks(Control<QLineEdit>("edtStart"), u"-12a3"_s);
        QCOMPARE(Control<QLineEdit>("edtStart")->text(), u"123"_s);
    }

    void saveIsEnabledOnlyWhileViewerAndRecorderAreStopped() {
        LoadClashingList();
        OpenWindow();
        QVERIFY(Calculate());
        QPushButton* save = Control<QPushButton>("btnSaveDVBViewer");

        {
            TStandinProcess viewer;
            // A process is started for the viewer data folder; while it runs, the save button
            // stays disabled.
            QVERIFY2(viewer.Start(Settings().DVBViewerDataFolder), qPrintable(viewer.Error()));
            // Calls the tick handler directly rather than waiting for the 400 ms interval.
            FWindow->tiSaveEnabledTimer();
            QVERIFY(!save->isEnabled());
            // The window's own timer keeps it so while the viewer runs: two of its ticks
            // (the window hears each tick before this spy does) leave it disabled.
            QVERIFY(Control<QTimer>("tiSaveEnabled")->isActive());
            QSignalSpy ticks(Control<QTimer>("tiSaveEnabled"), &QTimer::timeout);
            // Up to 10 s for two ticks, so a slow machine does not fail the test.
            QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 10000);
            QVERIFY(!save->isEnabled());
            QVERIFY(viewer.Terminate());
        }
        // One tick after the viewer has gone.
        FWindow->tiSaveEnabledTimer();
        QVERIFY(save->isEnabled());

        // The recording service alone holds the save back too.
        WriteRuntimeEntry(
            RuntimeSubFolder(u"services"_s), u"DVBVRecorder"_s,
            QJsonObject{{u"pid"_s, QCoreApplication::applicationPid()}, {u"state"_s, 4}});
        FWindow->tiSaveEnabledTimer();
        QVERIFY(!save->isEnabled());
        QVERIFY(QFile::remove(RuntimeSubFolder(u"services"_s) + u"DVBVRecorder"_s));
        // And the running timer, not only a hand-made tick, lets it go.
        QVERIFY(QTest::qWaitFor([save] { return save->isEnabled(); }, 5000));
        QVERIFY(TDialogSeam::Shown().empty());
    }

    void saveWritesTheNewNIDsIntoTheViewersList() {
        LoadClashingList();
        // Earlier saves left backups behind: the rotation must move them on.
        QVERIFY(WriteWholeFile(DataFile(u"channels.dat"_s), "first ever"));
        QVERIFY(WriteWholeFile(DataFile(u"channels1.dat"_s), "previous"));
        const QByteArray viewerBefore = ReadWholeFile(ViewerFile());
        OpenWindow();
        QVERIFY(Calculate());
        FWindow->tiSaveEnabledTimer();
        QVERIFY(Control<QPushButton>("btnSaveDVBViewer")->isEnabled());
        QSignalSpy saved(FWindow.get(), &TfrmMakeIPTVXepg::SavedToDVBViewer);

        // Answers the overwrite question with yes.
        TDialogSeam::AddAnswer(true);
        QTest::mouseClick(Control<QPushButton>("btnSaveDVBViewer"), Qt::LeftButton);

        // The question names the one change: Alpha's new NID.
        QCOMPARE(TDialogSeam::ShownTexts(),
                 (QStringList{OverwriteQuestion(), ViewerFile() + u"\r\nSaved."_s}));
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);
        // Alpha and its audio track got the new NID; Beta keeps its own; the rest is as it was.
        QCOMPARE(NIDsInViewerFile(), (std::vector<quint16>{65535, 65535, 1, 1, 7, 7}));
        QVERIFY(!FDocument->IsModified());

        const QByteArray iptvBytes = ReadWholeFile(DataFile(u"iptv.txt"_s));
        // The file begins with the three-byte UTF-8 byte order mark and ends with a CRLF.
        QVERIFY(iptvBytes.startsWith("\xEF\xBB\xBF;Format"));
        QVERIFY(iptvBytes.endsWith("5000/-1\r\n"));
        const QStringList iptv = Lines(iptvBytes.mid(3));
        // There is one line per group (three here): copies and the audio track get none. The IP is
        // written as the decimal Address value, and -1 marks a group whose NID was not changed.
        QCOMPARE(iptv, (QStringList{u";Format: OldNID/TID/SID/IP/Port/NewNID"_s,
                                    u";If NewNID = -1, NID has not been changed in this session"_s,
                                    u"1/2/3/16909060/1234/65535"_s, u"1/2/3/16909061/1234/-1"_s,
                                    u"7/8/9/151587081/5000/-1"_s}));

        QCOMPARE(ReadWholeFile(DataFile(u"channels.dat"_s)), QByteArray("first ever"));
        QCOMPARE(ReadWholeFile(DataFile(u"channels1.dat"_s)), viewerBefore);
        QCOMPARE(ReadWholeFile(DataFile(u"channels2.dat"_s)), QByteArray("previous"));

        // The tree shows the list as now saved: nothing clashes any more.
        QCOMPARE(Control<QTreeWidget>("tvIPTV")->topLevelItemCount(), 3);
        // The tree is rebuilt from the saved list: Alpha now has NID 65535 with a new NID of -1,
        // and no group clashes, so all three are in state 2.
        QVERIFY(Node(0)->text(0).startsWith(u"[-1] [65535-2-3-4] {1.2.3.4}"_s));
        QVERIFY(Node(1)->text(0).startsWith(u"[-1] [1-2-3-4] {1.2.3.5}"_s));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(State(Node(i)), 2);
        QVERIFY(FWindow->IsSaved());
        QVERIFY(!Control<QPushButton>("btnSaveDVBViewer")->isEnabled());
        QVERIFY(!Control<QTimer>("tiSaveEnabled")->isActive());
        QCOMPARE(saved.count(), 1);

        // Saved: closing asks nothing.
        TDialogSeam::ClearShown();
        // After a save, closing the window asks no question.
        FWindow->reject();
        QVERIFY(!FWindow->isVisible());
        QVERIFY(TDialogSeam::Shown().empty());
    }

    void saveThatDidNotReachTheViewerLeavesTheMappingAsItWas_data() {
        QTest::addColumn<bool>("backupFails");
        // The overwrite question is answered no.
        QTest::newRow("overwrite declined") << false;
        // The overwrite question is answered yes, but the backup rotation then fails.
        QTest::newRow("backup refused") << true;
    }

    // The mapping file names the IDs the viewer's list holds: a save that did not reach the
    // list leaves it alone, and the window stays unsaved, so that closing asks and the save
    // can be made again, with the mapping that belongs to the calculation.
    void saveThatDidNotReachTheViewerLeavesTheMappingAsItWas() {
        QFETCH(bool, backupFails);
        LoadClashingList();
        const QByteArray viewerBefore = ReadWholeFile(ViewerFile());
        QVERIFY(WriteWholeFile(DataFile(u"iptv.txt"_s), "the mapping of the last save"));
        if (backupFails) {
            // A folder where the oldest backup is cannot be deleted: the rotation stops.
            QVERIFY(WriteWholeFile(DataFile(u"channels.dat"_s), "first ever"));
            // channels2.dat is a non-empty folder, so the rotation cannot move or replace it.
            QVERIFY(QDir().mkpath(DataFile(u"channels2.dat/keep"_s)));
        }
        OpenWindow();
        QVERIFY(Calculate());
        FWindow->tiSaveEnabledTimer();
        // The queued answer equals backupFails: no for the declined row, yes for the row whose
        // backup fails.
        TDialogSeam::AddAnswer(!backupFails ? false : true);
        QSignalSpy saved(FWindow.get(), &TfrmMakeIPTVXepg::SavedToDVBViewer);
        QTest::mouseClick(Control<QPushButton>("btnSaveDVBViewer"), Qt::LeftButton);

        QCOMPARE(ReadWholeFile(ViewerFile()), viewerBefore);
        QCOMPARE(ReadWholeFile(DataFile(u"iptv.txt"_s)),
                 QByteArray("the mapping of the last save"));
        // No prepared mapping file is left behind.
        QVERIFY(!QFile::exists(DataFile(u"iptv.txt.new"_s)));
        // The document holds the new NIDs but was not written, so it counts as modified.
        QVERIFY(FDocument->IsModified());
        // The list in memory holds the new NIDs, as the summary of the question said.
        QCOMPARE(FDocument->Channels().Channel(0)->NID(), quint16(65535));
        QCOMPARE(FDocument->Channels().Channel(1)->NID(), quint16(65535));
        const QStringList shown = TDialogSeam::ShownTexts();
        if (backupFails) {
            QVERIFY2(shown.size() == 3 && shown[1].startsWith(u"Backup Process Failed:"_s),
                     qPrintable(shown.join(u'\n')));
        } else {
            QCOMPARE(shown, QStringList{OverwriteQuestion()});
        }
        QVERIFY(!FWindow->IsSaved());
        QCOMPARE(saved.count(), 0);
        // The failed save leaves the window able to save again on the next tick.
        FWindow->tiSaveEnabledTimer();
        QVERIFY(Control<QPushButton>("btnSaveDVBViewer")->isEnabled());

        // Saved again once the cause is gone: the list and the mapping of the calculation.
        if (backupFails)
            QVERIFY(QDir(DataFile(u"channels2.dat"_s)).removeRecursively());
        TDialogSeam::ClearShown();
        TDialogSeam::AddAnswer(true);
        QTest::mouseClick(Control<QPushButton>("btnSaveDVBViewer"), Qt::LeftButton);
        // The second shown text is the save confirmation, which proves the viewer list was written
        // this time.
        QCOMPARE(TDialogSeam::ShownTexts().value(1), ViewerFile() + u"\r\nSaved."_s);
        QCOMPARE(NIDsInViewerFile(), (std::vector<quint16>{65535, 65535, 1, 1, 7, 7}));
        QVERIFY(
            Lines(ReadWholeFile(DataFile(u"iptv.txt"_s))).contains(u"1/2/3/16909060/1234/65535"_s));
        QVERIFY(FWindow->IsSaved());
        QCOMPARE(saved.count(), 1);
        QVERIFY(!FDocument->IsModified());
    }

    // A mapping file that cannot be written stops the save before anything changed.
    void mappingFileThatCannotBeWrittenChangesNothing() {
        LoadClashingList();
        const QByteArray viewerBefore = ReadWholeFile(ViewerFile());
        OpenWindow();
        QVERIFY(Calculate());
        FWindow->tiSaveEnabledTimer();
        // The mapping is the first file the save writes; the disk takes 10 bytes of it.
        SetNextWriteFailureAfter(10);
        QTest::mouseClick(Control<QPushButton>("btnSaveDVBViewer"), Qt::LeftButton);

        // A single error is shown, and no overwrite question.
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::Error);
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);
        QCOMPARE(ReadWholeFile(ViewerFile()), viewerBefore);
        QVERIFY(!QFile::exists(DataFile(u"iptv.txt"_s)));
        // The NIDs were not applied to the document either.
        QCOMPARE(FDocument->Channels().Channel(0)->NID(), quint16(1));
        QVERIFY(!FDocument->IsModified());
        // The calculation is still there to be saved once the cause is mended.
        QVERIFY(!FWindow->IsSaved());
        QVERIFY(Control<QPushButton>("btnSaveDVBViewer")->isEnabled());
        QCOMPARE(FWindow->IPTVManager().AllChannels()[0]->NewNID, 65535);
    }

    // The mapping takes its place only after the viewer's list was saved. When that last step
    // fails, the error names the file, and saving again writes the mapping without saving the
    // list (and turning the backups) a second time.
    void mappingThatCannotTakeItsPlaceIsWrittenByTheNextSave() {
        LoadClashingList();
        QVERIFY(WriteWholeFile(DataFile(u"channels.dat"_s), "first ever"));
        // A folder in the mapping file's place: the file can be prepared but not put there.
        QVERIFY(QDir().mkpath(DataFile(u"iptv.txt/keep"_s)));
        OpenWindow();
        QVERIFY(Calculate());
        FWindow->tiSaveEnabledTimer();
        TDialogSeam::AddAnswer(true);
        QTest::mouseClick(Control<QPushButton>("btnSaveDVBViewer"), Qt::LeftButton);

        QCOMPARE(NIDsInViewerFile(), (std::vector<quint16>{65535, 65535, 1, 1, 7, 7}));
        const QByteArray backups = ReadWholeFile(DataFile(u"channels1.dat"_s));
        const QStringList shown = TDialogSeam::ShownTexts();
        // The shown texts are the question, the confirmation that the list was saved, and then the
        // error about the mapping file.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(TDialogSeam::Shown()[2].Kind, TMessageKind::Error);
        QVERIFY2(shown[2].contains(QDir::toNativeSeparators(DataFile(u"iptv.txt"_s))),
                 qPrintable(shown[2]));
        QVERIFY(!FWindow->IsSaved());
        QVERIFY(!QFile::exists(DataFile(u"iptv.txt.new"_s)));

        QVERIFY(QDir(DataFile(u"iptv.txt"_s)).removeRecursively());
        TDialogSeam::ClearShown();
        FWindow->tiSaveEnabledTimer();
        // No answer is queued: this save must ask nothing.
        QTest::mouseClick(Control<QPushButton>("btnSaveDVBViewer"), Qt::LeftButton);
        QVERIFY(TDialogSeam::Shown().empty());
        QVERIFY(
            Lines(ReadWholeFile(DataFile(u"iptv.txt"_s))).contains(u"1/2/3/16909060/1234/65535"_s));
        // channels1.dat is unchanged, so the backups were not turned again and the list was not
        // saved a second time.
        QCOMPARE(ReadWholeFile(DataFile(u"channels1.dat"_s)), backups);
        QVERIFY(FWindow->IsSaved());
    }

    void closingAfterAnUnsavedCalculationAsks_data() {
        QTest::addColumn<bool>("calculate");
        // 0 clicks Exit, 1 presses Escape in the tree, 2 calls close() as the close box does.
        QTest::addColumn<int>("way"); // 0 Exit, 1 Escape, 2 the close box
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no calculation, Exit") << false << 0 << false << true;
        QTest::newRow("no calculation, Escape") << false << 1 << false << true;
        QTest::newRow("calculated, Exit, No") << true << 0 << false << false;
        QTest::newRow("calculated, Exit, Yes") << true << 0 << true << true;
        QTest::newRow("calculated, Escape, No") << true << 1 << false << false;
        QTest::newRow("calculated, close box, No") << true << 2 << false << false;
        QTest::newRow("calculated, close box, Yes") << true << 2 << true << true;
    }

    void closingAfterAnUnsavedCalculationAsks() {
        QFETCH(bool, calculate);
        QFETCH(int, way);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        LoadClashingList();
        OpenWindow();
        if (calculate)
            QVERIFY(Calculate());
        // The answer is queued even when no question is expected; without a calculation it stays
        // unused.
        TDialogSeam::AddAnswer(answer);
        if (way == 0)
            QTest::mouseClick(Control<QPushButton>("btnExit"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(Control<QTreeWidget>("tvIPTV"), Qt::Key_Escape);
        else
            FWindow->close();
        // Lets a close that is still queued finish before visibility is checked.
        QCoreApplication::processEvents();
        QCOMPARE(FWindow->isVisible(), !closes);
        if (calculate) {
            QCOMPARE(TDialogSeam::ShownTexts(),
                     QStringList{u"Calculations not saved! Exit anyway?"_s});
            QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::WarningQuestion);
        } else {
            QVERIFY(TDialogSeam::Shown().empty());
        }
    }

    void rightClickSelectsAndThePopupExpandsAndCollapses() {
        // Two unique groups, each with a copy, so both rows have a child to expand and collapse.
        LoadViewerList({
            Iptv("A", 1, 2, 3, Address(1, 2, 3, 4), 1234),
            Iptv("A copy", 1, 2, 3, Address(1, 2, 3, 4), 1234),
            Iptv("B", 4, 5, 6, Address(1, 2, 3, 4), 1234),
            Iptv("B copy", 4, 5, 6, Address(1, 2, 3, 4), 1234),
        });
        OpenWindow();
        QTreeWidget* tree = Control<QTreeWidget>("tvIPTV");
        tree->setCurrentItem(Node(0));
        const QPoint pos = tree->visualItemRect(Node(1)).center();
        // A right click on the second row's centre must move the current item there from the first
        // row and open the popup.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, tree->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(tree->viewport(), &event);
        QCOMPARE(tree->currentItem(), Node(1));
        QVERIFY(Control<QMenu>("pmProperties")->isVisible());
        // Closing the popup keeps it from catching the actions triggered next.
        Control<QMenu>("pmProperties")->close();

        QVERIFY(Trigger(FWindow.get(), u"miExpandTreeView"_s, {.ProcessEvents = false}));
        QVERIFY(Node(0)->isExpanded());
        QVERIFY(Node(1)->isExpanded());
        QVERIFY(Trigger(FWindow.get(), u"miCollapseTreeView"_s, {.ProcessEvents = false}));
        QVERIFY(!Node(0)->isExpanded());
        QVERIFY(!Node(1)->isExpanded());
        QCOMPARE(Control<QAction>("miExpandTreeView")->text(), u"Expand TreeView"_s);
        QCOMPARE(Control<QAction>("miCollapseTreeView")->text(), u"Collapse TreeView"_s);
    }

    void helpOpensTheIptvPage() {
        QVERIFY(InstallHelpPages(GetProgramDataFolder()));
        LoadClashingList();
        OpenWindow();
        QApplication::setActiveWindow(FWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        // F1 in the tree and the Help button must each open the IPTV help page. All help windows
        // are closed in between, so the second check sees a newly opened window.
        QTest::keyClick(Control<QTreeWidget>("tvIPTV"), Qt::Key_F1);
        QVERIFY(HelpWindowsManager().Window(hpIPTV2Xepg));
        HelpWindowsManager().CloseAll();
        QVERIFY(QTest::qWaitFor([] { return !HelpWindowsManager().Window(hpIPTV2Xepg); }));
        QTest::mouseClick(Control<QPushButton>("btnHelp"), Qt::LeftButton);
        QVERIFY(HelpWindowsManager().Window(hpIPTV2Xepg));
        QCOMPARE(HelpPageName(hpIPTV2Xepg), u"IPTV2Xepg"_s);
        QVERIFY(TDialogSeam::Shown().empty());
    }

    void mainWindowOpensTheWindowModallyAndFreesIt() {
        // The main window brings its own document and builds its windows over it, so FDocument is
        // not used here.
        FDocument.reset();
        TfrmMain main;
        // With the window's own timer stopped, the actions are brought up to date once by hand
        // through UpdateActions.
        Child<QTimer>(&main, "tiEnabled")->stop();
        QVERIFY(WriteChannelFile(ViewerFile(), {Iptv("A", 1, 2, 3, Address(1, 2, 3, 4), 1234),
                                                Iptv("B", 1, 2, 3, Address(1, 2, 3, 5), 1234)}));
        main.Document().LoadChannelList(ViewerFile());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.UpdateActions();

        int groups = -1;
        bool modal = false;
        QSize size;
        int offCentre = -1;
        // The action shows the window modally, so Trigger does not return until it closes. The
        // callback records the window's facts and clicks Exit to end it.
        const auto run = WhenModal([&](QWidget* w) {
            auto* window = qobject_cast<TfrmMakeIPTVXepg*>(w);
            QVERIFY(window);
            modal = window->isModal();
            groups = Child<QTreeWidget>(window, "tvIPTV")->topLevelItemCount();
            size = window->size();
            // Distance between the two centres, counted along x plus y.
            offCentre = (window->geometry().center() - main.geometry().center()).manhattanLength();
            Child<QPushButton>(window, "btnExit")->click();
        });
        QVERIFY(Trigger(&main, u"actMakeIPTVXepgReady"_s, {.ProcessEvents = false}));
        QVERIFY(modal);
        QCOMPARE(groups, 2);
        QCOMPARE(size, QSize(675, 637));
        QVERIFY2(offCentre >= 0 && offCentre < 40, qPrintable(QString::number(offCentre)));
        // After closing, no IPTV window remains among the main window's children.
        QCOMPARE(main.findChildren<TfrmMakeIPTVXepg*>().size(), 0);
        QVERIFY(TDialogSeam::Shown().empty());
    }

    void lookAtTheWindow() {
        // Writes a picture of the expanded, calculated window into the given folder, and only when
        // the variable is set.
        const QString out = qEnvironmentVariable("ORVANE_IPTV_SHOTS");
        if (out.isEmpty())
            QSKIP("set ORVANE_IPTV_SHOTS to a folder to write a picture of the window");
        LoadClashingList();
        OpenWindow();
        QVERIFY(Calculate());
        QVERIFY(Trigger(FWindow.get(), u"miExpandTreeView"_s, {.ProcessEvents = false}));
        QVERIFY(FWindow->grab().save(out + u"/iptv-window.png"_s));
    }
};

// Runs the test object's slots under a QApplication, because the tests use widgets.
QTEST_MAIN(TestIptvWindow)
#include "tst_iptvwindow.moc"
