// Every writer of the program, made to fail part-way or kept from creating its file: the old
// file keeps its bytes, the error names the file, no temporary file is left behind, and
// "Save DVBViewer" leaves the viewer's files and the backups as its failure rules promise.

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/SeamFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "iptv/UIPTVManager.h"
#include "platform/UAtomicFile.h"
#include "platform/UOrvaneError.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "viewer/UTuning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Builds one satellite-style record under Root/Cat with the given service id; with sub set it is
// an audio track, and a track written right after a channel of the same sid (as "a1" after "A")
// belongs to that channel.
TChannelRec Rec(const char* name, quint16 sid, bool sub = false) {
    return TChannelRecBuilder()
        .Name(QString::fromLatin1(name))
        .Category(QStringLiteral("Cat"))
        .Root(QStringLiteral("Root"))
        .Video()
        .SubChannel(sub)
        .Ids(sid, 10, 20)
        .Build();
}

// Each call with a different last byte gives a stream at another 239.0.0.x address on port 1234,
// all under the IPTV root.
TChannelRec IPTVRec(const char* name, quint16 sid, quint8 last) {
    return TChannelRecBuilder()
        .Name(QString::fromLatin1(name))
        .Category(QStringLiteral("Net"))
        .Root(QStringLiteral("IPTV"))
        .Video()
        .Ids(sid, 1, 1)
        .IPTV(239, 0, 0, last, 1234)
        .Build();
}

// Hidden entries are listed too and the result is sorted by name, so a leftover temporary file
// shows up and two listings of one folder compare equal regardless of directory order.
QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// How a write is kept from finishing.
enum class TFault {
    SeamAtStart,   // the disk takes no byte
    SeamInHeader,  // the disk fills inside the first bytes
    SeamInRecords, // the disk fills well inside the image
    FullAtFlush,   // the disk takes every byte into its cache and is full when they go out
    ParentIsFile,  // the folder of the target is a regular file
    TargetIsFolder // a folder stands where the file should be
};

} // namespace

// Each test slot gets fresh folders from F through init and cleanup, so files written by one data
// row never reach the next.
class TestFailingWrites : public QObject {
    Q_OBJECT

private:
    TDialogPrompt FPrompt;
    TSaveFolders F;

    // Documents are loaded from here and saved elsewhere, so a failed save can be seen not to have
    // taken the target as the document's file name.
    QString Source() const { return F.Path(u"source/src.dat"); }

    // The bytes a target holds before the write; after a failure the whole file is compared
    // against them.
    const QByteArray OldList = MakeChannelFile({Rec("Old", 1), Rec("Older", 2)});
    const QByteArray OldDeleted = MakeChannelFile({Rec("Gone", 9)});

    // The viewer's list A (+ track a1), B and a deleted C, loaded into doc.
    void LoadViewerList(TChannelDocument& doc) {
        QVERIFY(WriteChannelFile(F.Viewer("channels.dat"),
                                 {Rec("A", 1), Rec("a1", 1, true), Rec("B", 2)}));
        QVERIFY(WriteChannelFile(F.Viewer("channels.Odel"), {Rec("C", 3)}));
        doc.LoadChannelList(F.Viewer("channels.dat"));
        // A change plus the modified mark gives SaveDVBViewer something to save, and lets the
        // tests check that the mark survives a failure.
        doc.Tree().ChannelAt(0)->SetName(QStringLiteral("Changed"));
        doc.SetModified(true);
    }

private Q_SLOTS:
    void init() {
        // The fault seam is set to -1 both before and after each test, so a fault armed by one row
        // cannot fire in the next.
        SetNextWriteFailureAfter(-1);
        QVERIFY(F.Init());
        // No confirmation question, so SaveDVBViewer runs straight into its writes and the dialog
        // seam sees only the messages under test.
        Settings().ConfirmSaveDVBViewer = false;
        QVERIFY(EnsureProgramDataFolder());
    }

    void cleanup() {
        F.Cleanup();
        SetNextWriteFailureAfter(-1);
    }

    // Every writer meets every fault: six by six gives thirty-six rows.
    void failedWriteKeepsTheOldFileAndNamesIt_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("fault");
        const char* writers[] = {"TChannels::SaveToFile", "TChannels::SaveToFile(indices)",
                                 "SaveChannelList",       "SaveCheckedToFile",
                                 "SaveSettings",          "IPTV DoExport"};
        const std::pair<const char*, TFault> faults[] = {
            {"disk takes no byte", TFault::SeamAtStart},
            {"disk full in the first bytes", TFault::SeamInHeader},
            {"disk full further on", TFault::SeamInRecords},
            {"disk full when the bytes are flushed", TFault::FullAtFlush},
            {"folder is a regular file", TFault::ParentIsFile},
            {"a folder stands in the way", TFault::TargetIsFolder},
        };
        for (const char* writer : writers)
            for (const auto& [faultName, fault] : faults)
                QTest::addRow("%s, %s", writer, faultName)
                    << QString::fromLatin1(writer) << int(fault);
    }
    void failedWriteKeepsTheOldFileAndNamesIt() {
        QFETCH(QString, writer);
        QFETCH(int, fault);
        const TFault f = TFault(fault);
        const bool settings = writer == QLatin1String("SaveSettings");
        const bool iptv = writer == QLatin1String("IPTV DoExport");

        // Settings go to the settings file, the IPTV export into the backup folder, all channel
        // writers to L.dat in the work folder.
        QString target = settings ? SettingsFileName()
                         : iptv   ? F.Backup("iptv.txt")
                                  : F.Work("L.dat");
        QByteArray oldBytes = settings ? QByteArrayLiteral("[Settings]\r\nPathMode=1\r\n")
                              : iptv   ? QByteArrayLiteral("old mapping\r\n")
                                       : OldList;
        // The file (or folder) that must come through unchanged, and the folder in which no
        // temporary file may be left.
        QString kept = target;
        // Here the failure comes from the file system, not the seam: a regular file sits where the
        // target's folder should be, and that file is what must come through unchanged.
        if (f == TFault::ParentIsFile) {
            if (settings) {
                // No program data folder, but a file of its name.
                QVERIFY(QDir(F.BackupFolder()).removeRecursively());
                // cleanPath drops any trailing separator, so the blocking file takes the folder's
                // own name rather than a path ending in a slash.
                kept = QDir::cleanPath(F.BackupFolder());
            } else {
                kept = F.Work("blocker");
                // The target now lies beneath a file, so no writer can create it or its folder.
                target = kept + (iptv ? QStringLiteral("/iptv.txt") : QStringLiteral("/L.dat"));
            }
            oldBytes = QByteArrayLiteral("a file, not a folder");
            QVERIFY(WriteWholeFile(kept, oldBytes));
        } else if (f == TFault::TargetIsFolder) {
            // The child "keep" makes the folder non-empty; afterwards it must still be the
            // folder's only entry.
            QVERIFY(QDir().mkpath(target + QStringLiteral("/keep")));
        } else {
            QVERIFY(WriteWholeFile(target, oldBytes));
        }
        // For ParentIsFile this is the folder holding the blocking file, so a temporary written
        // beside it would still be caught.
        const QString folder = QFileInfo(kept).absolutePath();

        // Each writer with the state it writes from.
        TChannels list;
        // Every writer's state is built here, outside the branches, because the lambdas capture by
        // reference and run after the branches end.
        TChannelDocument doc(FPrompt);
        TChannels iptvList;
        TChannelTreeModel iptvTree;
        TIPTVManager manager;
        std::function<void()> write;
        qsizetype imageSize = 0;
        if (writer.startsWith(QLatin1String("TChannels::"))) {
            list.LoadFromBytes(MakeChannelFile({Rec("A", 1), Rec("B", 2), Rec("C", 3)}),
                               QStringLiteral("image"));
            // Only the length check below uses this size.
            imageSize = list.ToBytes().size();
            // Indices {2, 0} write C and then A: a subset in an order different from the list's.
            if (writer.endsWith(QLatin1String("(indices)")))
                write = [&] { list.SaveToFile(target, {2, 0}); };
            else
                write = [&] { list.SaveToFile(target); };
        } else if (writer == QLatin1String("SaveChannelList") ||
                   writer == QLatin1String("SaveCheckedToFile")) {
            QVERIFY(WriteChannelFile(Source(), {Rec("A", 1), Rec("a1", 1, true), Rec("B", 2)}));
            doc.LoadChannelList(Source());
            // Ticks A, the first top node, for SaveCheckedToFile.
            doc.Tree().CheckNode(0);
            doc.SetModified(true);
            // Reckoned rather than measured: 7 bytes ahead of two records of 132 bytes (the ticked
            // A and its track a1), 271 in all.
            imageSize = 7 + 2 * 132;
            if (writer == QLatin1String("SaveChannelList"))
                write = [&] { doc.SaveChannelList(target, true); };
            else
                write = [&] { doc.SaveCheckedToFile(target, true); };
        } else if (settings) {
            // Both values differ from what the old settings file holds, so the check at the end
            // tells the program's record apart from anything read back from that file.
            Settings().DVBViewerDataFolder = QStringLiteral("/somewhere/else/");
            Settings().frmMainLeft = 321;
            // An estimate, not a measurement; it only has to pass the length check.
            imageSize = 1000; // some forty keys
            write = [] { SaveSettings(); };
        } else {
            for (quint8 i = 1; i <= 4; ++i)
                iptvList.Add(std::make_unique<TChannel>(IPTVRec("Stream", 7, i)));
            iptvTree.DisplayTreeView(iptvList);
            manager.LoadAllIPTVChannels(iptvTree);
            manager.DisplayTreeViewFirst();
            manager.MakeAllChannelsUnique(65535);
            // Measured from the text the export produces.
            imageSize = manager.ExportText().size();
            write = [&] { manager.DoExport(target); };
        }
        // With more than 100 bytes, the SeamInRecords fault at byte 100 lands inside the image and
        // not after its end.
        QVERIFY2(imageSize > 100, "the image must be long enough to fail inside it");

        // Only the four seam faults arm anything; ParentIsFile and TargetIsFolder fail through the
        // file system as arranged above.
        switch (f) {
        case TFault::SeamAtStart:
            SetNextWriteFailureAfter(0);
            break;
        case TFault::SeamInHeader:
            SetNextWriteFailureAfter(3);
            break;
        case TFault::SeamInRecords:
            SetNextWriteFailureAfter(100);
            break;
        case TFault::FullAtFlush:
            // Every byte is taken; ENOSPC is returned when the data is synced, so a writer that
            // checks only its writes would report success.
            SetWriteFailureAtSync(ENOSPC);
            break;
        default:
            break;
        }
        const QString deletedFile = TChannelDocument::DeletedFileName(target);
        // SaveChannelList also writes the deleted-channels file beside its target; a failed save
        // must leave that file's old bytes too. Under ParentIsFile nothing can be placed beside
        // the target.
        if (writer == QLatin1String("SaveChannelList") && f != TFault::ParentIsFile)
            QVERIFY(WriteWholeFile(deletedFile, OldDeleted));
        // Taken after the arrangement and before the write, so only what the write leaves behind
        // can differ.
        const QStringList entriesBefore = EntriesOf(folder);

        try {
            write();
            // Reaching this line means write() returned normally, and the row fails.
            QFAIL("the failed write was reported as success");
        } catch (const EOrvaneError& e) {
            // The message must carry the target in native separators, as the user would see it.
            QVERIFY2(e.Message().contains(QDir::toNativeSeparators(target)),
                     qPrintable(e.Message()));
            const QString cls = e.ClassName();
            QVERIFY2(cls == QLatin1String("EFCreateError") || cls == QLatin1String("EWriteError") ||
                         cls == QLatin1String("EFOpenError"),
                     qPrintable(cls));
            // The seam fails the write itself, so these four faults must give EWriteError; a
            // file-system fault may also show up as a create or open error.
            if (f == TFault::SeamInHeader || f == TFault::SeamInRecords ||
                f == TFault::SeamAtStart || f == TFault::FullAtFlush)
                QCOMPARE(cls, QStringLiteral("EWriteError"));
            // What the system said reaches the user.
            if (f == TFault::FullAtFlush)
                QVERIFY2(e.Message().endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                         qPrintable(e.Message()));
        }

        // A folder in the way must still be that folder, holding only its child.
        if (f == TFault::TargetIsFolder) {
            QVERIFY(QFileInfo(target).isDir());
            QCOMPARE(EntriesOf(target), QStringList{QStringLiteral("keep")});
        } else {
            QCOMPARE(ReadWholeFile(kept), oldBytes);
        }
        // An unchanged listing proves that no temporary or half-written file was left behind.
        QCOMPARE(EntriesOf(folder), entriesBefore);
        QVERIFY(TDialogSeam::Shown().empty()); // "Saved." only after a write that worked

        // A failed save keeps the modified mark and the old file name; the deleted file is
        // compared only where one was written.
        if (writer == QLatin1String("SaveChannelList")) {
            QVERIFY(doc.IsModified());
            QCOMPARE(doc.FileName(), Source());
            if (f != TFault::ParentIsFile)
                QCOMPARE(ReadWholeFile(deletedFile), OldDeleted);
        }
        if (writer == QLatin1String("SaveCheckedToFile"))
            QVERIFY(doc.IsModified());
        if (settings) // the record is what the program had, not what the failed file says
            QCOMPARE(Settings().frmMainLeft, 321);
    }

    // The deleted file cannot be written: the list file is not replaced either, since both
    // are written whole before either takes its place. Nothing is saved, so the mark stays.
    void failedDeletedFileLeavesTheListFileToo_data() {
        // One row fails through the seam, the other through a folder standing at the deleted
        // file's path.
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("disk full in the deleted file") << false;
        QTest::newRow("a folder where the deleted file goes") << true;
    }
    void failedDeletedFileLeavesTheListFileToo() {
        QFETCH(bool, folderInTheWay);
        QVERIFY(WriteChannelFile(F.Work("src.dat"), {Rec("A", 1), Rec("B", 2)}));
        // Source list with one deleted channel D, so the save has a deleted file to write.
        QVERIFY(WriteChannelFile(F.Work("src.Odel"), {Rec("D", 4)}));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work("src.dat"));
        doc.SetModified(true);
        const QString target = F.Work("L.dat");
        const QString deleted = F.Work("L.Odel");
        QVERIFY(WriteWholeFile(target, OldList));
        if (folderInTheWay)
            QVERIFY(QDir().mkpath(deleted));
        else
            QVERIFY(WriteWholeFile(deleted, OldDeleted));

        // Fails the second write after 50 bytes; the message check below shows that this is the
        // deleted file.
        SetWriteFailureAfter(50, 1);
        try {
            doc.SaveChannelList(target, false);
            QFAIL("the failed write was reported as success");
        } catch (const EOrvaneError& e) {
            QVERIFY2(e.Message().contains(QDir::toNativeSeparators(deleted)),
                     qPrintable(e.Message()));
        }
        // The list target must keep its old bytes even though its own write was not the one made
        // to fail.
        QCOMPARE(ReadWholeFile(target), OldList);
        if (folderInTheWay)
            QVERIFY(QFileInfo(deleted).isDir());
        else
            QCOMPARE(ReadWholeFile(deleted), OldDeleted);
        QVERIFY(doc.IsModified());
        QCOMPARE(doc.FileName(), F.Work("src.dat"));
        // Exactly the four files and no temporary; in the folder row, L.Odel is the untouched
        // folder.
        QCOMPARE(EntriesOf(F.WorkFolder()),
                 QStringList({QStringLiteral("L.Odel"), QStringLiteral("L.dat"),
                              QStringLiteral("src.Odel"), QStringLiteral("src.dat")}));
    }

    // On a first save the copies are written first (channels1.Odel, channels1.dat, then the
    // pair kept from before the first save), then the viewer's channels.dat and channels.Odel.
    // Whichever fails, nothing has changed: no backup is there, the viewer's files are as
    // they were, and the mark stays.
    void saveDVBViewerFailingAtEachWrite_data() {
        QTest::addColumn<int>("failingWrite");
        const char* names[] = {"backup channels1.Odel", "backup channels1.dat",
                               "backup channels.Odel",  "backup channels.dat",
                               "viewer's channels.dat", "viewer's channels.Odel"};
        // The row number is the index of the failing write, in the order given above.
        for (int i = 0; i < 6; ++i)
            QTest::newRow(names[i]) << i;
    }
    void saveDVBViewerFailingAtEachWrite() {
        QFETCH(int, failingWrite);
        TChannelDocument doc(FPrompt);
        LoadViewerList(doc);
        const QByteArray viewerList = ReadWholeFile(F.Viewer("channels.dat"));
        const QByteArray viewerDeleted = ReadWholeFile(F.Viewer("channels.Odel"));
        // Same order as the rows, so writes[failingWrite] is the file the failure must name.
        const QString writes[] = {F.Backup("channels1.Odel"), F.Backup("channels1.dat"),
                                  F.Backup("channels.Odel"),  F.Backup("channels.dat"),
                                  F.Viewer("channels.dat"),   F.Viewer("channels.Odel")};

        // Fails write number failingWrite, 60 bytes in.
        SetWriteFailureAfter(60, failingWrite);
        // SaveDVBViewer reports through dialogs and its return value, not by throwing.
        QVERIFY(!doc.SaveDVBViewer());

        const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].Kind, TMessageKind::Error);
        QVERIFY2(shown[0].Text.contains(QDir::toNativeSeparators(writes[failingWrite])),
                 qPrintable(shown[0].Text));
        // Indices 0 to 3 are backup copies and give a backup failure and a follow-up; 4 and 5 are
        // the viewer's own files and give an overwrite error followed by a corruption warning.
        if (failingWrite < 4) {
            QVERIFY2(shown[0].Text.startsWith(QStringLiteral(
                         "Backup Process Failed:\r\nClassName: EWriteError\r\nMessage: ")),
                     qPrintable(shown[0].Text));
            QVERIFY(shown[1].Text.startsWith(
                QStringLiteral("Backup of DVBViewer Channel list (channels.dat) failed.")));
        } else {
            QVERIFY2(shown[0].Text.startsWith(QStringLiteral(
                         "Failed to overwrite channels.dat:\r\nClassName: EWriteError Message: ")),
                     qPrintable(shown[0].Text));
            QCOMPARE(shown[1].Kind, TMessageKind::Warning);
            QVERIFY(shown[1].Text.startsWith(
                QStringLiteral("channels.dat/channels.Odel might be corrupted.")));
        }
        // Only paths in the backup folder must not exist; the viewer's files are compared by bytes
        // below.
        for (const QString& backup : writes)
            if (backup.startsWith(F.BackupFolder()))
                QVERIFY2(!QFileInfo::exists(backup), qPrintable(backup));
        QCOMPARE(ReadWholeFile(F.Viewer("channels.dat")), viewerList);
        QCOMPARE(ReadWholeFile(F.Viewer("channels.Odel")), viewerDeleted);
        QVERIFY(doc.IsModified());
        // The viewer folder keeps exactly its two files, with no temporary beside them.
        QCOMPARE(EntriesOf(F.ViewerFolder()),
                 QStringList({QStringLiteral("channels.Odel"), QStringLiteral("channels.dat")}));
        // Checks names rather than paths, so no backup under any channels name is left, whichever
        // copy failed.
        QVERIFY(!EntriesOf(F.BackupFolder()).join(u' ').contains(QStringLiteral("channels")));
        // The tuning table follows only a save that went through.
        QVERIFY(doc.TuningManager().TVChannels().empty());
    }

    // A failing copy: the backups stay as they were, the viewer's files are not written.
    void failingNewCopyLeavesTheBackupsAsTheyWere() {
        // Three backup generations that already exist; a failing new copy must not rotate or
        // overwrite any of them.
        const QByteArray first = MakeChannelFile({Rec("First", 1)});
        const QByteArray previous = MakeChannelFile({Rec("Previous", 1)});
        const QByteArray oldest = MakeChannelFile({Rec("Oldest", 1)});
        QVERIFY(WriteWholeFile(F.Backup("channels.dat"), first));
        QVERIFY(WriteWholeFile(F.Backup("channels1.dat"), previous));
        QVERIFY(WriteWholeFile(F.Backup("channels2.dat"), oldest));
        TChannelDocument doc(FPrompt);
        LoadViewerList(doc);
        const QByteArray viewerList = ReadWholeFile(F.Viewer("channels.dat"));

        // 10 bytes into the next write, which is the first copy of the save.
        SetNextWriteFailureAfter(10); // the copy to channels1.Odel
        QVERIFY(!doc.SaveDVBViewer());
        QCOMPARE(ReadWholeFile(F.Backup("channels.dat")), first);
        QCOMPARE(ReadWholeFile(F.Backup("channels1.dat")), previous);
        QCOMPARE(ReadWholeFile(F.Backup("channels2.dat")), oldest);
        // The half-written copy must not remain under its final name.
        QVERIFY(!QFileInfo::exists(F.Backup("channels1.Odel")));
        QCOMPARE(ReadWholeFile(F.Viewer("channels.dat")), viewerList);
        QCOMPARE(TDialogSeam::Shown().size(), size_t(2));
        QVERIFY(TDialogSeam::Shown()[0].Text.contains(
            QDir::toNativeSeparators(F.Backup("channels1.Odel"))));
    }

    // The viewer's list where a folder stands: the backups cannot read it, nothing is written.
    void saveDVBViewerOverAFolderWritesNothing() {
        TChannelDocument doc(FPrompt);
        LoadViewerList(doc);
        // The viewer's deleted file becomes a folder with a child, so it cannot be read as a file.
        QVERIFY(QFile::remove(F.Viewer("channels.Odel")));
        QVERIFY(QDir().mkpath(F.Viewer("channels.Odel/keep")));
        QVERIFY(!doc.SaveDVBViewer());
        QCOMPARE(TDialogSeam::Shown().size(), size_t(2));
        // The failure shows up in the backup stage, before any viewer file is touched.
        QVERIFY(TDialogSeam::Shown()[0].Text.startsWith(QStringLiteral("Backup Process Failed:")));
        QCOMPARE(EntriesOf(F.Viewer("channels.Odel")), QStringList{QStringLiteral("keep")});
        QVERIFY(doc.IsModified());
    }
};

// QTEST_MAIN runs every private slot with its data rows; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFailingWrites)
#include "tst_failingwrites.moc"
