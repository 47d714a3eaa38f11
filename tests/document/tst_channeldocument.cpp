/*
 * Tests the channel document against real files in a temporary folder. They cover opening and
 * saving the viewer's list with its backups, appending, saving work files with their
 * deleted-channels companions, and saving only ticked channels. They also cover the refusals and
 * write failures that must leave files, memory and the unsaved mark as they were. Records are
 * built in memory, written as file images, and read back by name through TChannels. Each test
 * starts from TSaveFolders with the seam, so every question takes a scripted answer and every
 * shown text can be compared.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/SeamFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "platform/UAtomicFile.h"
#include "platform/UOrvaneError.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "viewer/UTuning.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

#ifdef Q_OS_WIN
// Picks the system error number that the backup test expects in its message.
constexpr bool IsWindows = true;
#else
constexpr bool IsWindows = false;
#endif

// Channel names as a test writes them: "A a1 B".
QStringList Names(const char* spaced) {
    // Empty parts are skipped, so extra blanks do nothing and an empty string gives an empty list.
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

// Version 1.7, so a test can tell this header from the default 1.0 and from an appended file's
// 9.9.
const QByteArray ListHeader = MakeChannelHeader(QByteArrayLiteral("B2C2"), 1, 7);

// A main channel, or with sub = true an audio track of the channel before it; the service
// ID keeps the channels apart for the viewer's numbering.
TChannelRec Rec(const char* name, quint16 sid, bool sub = false) {
    // Every record shares TID 10 and NID 20, and only the SID differs. A track is given the SID of
    // its main channel.
    return TChannelRecBuilder()
        .Name(QString::fromLatin1(name))
        .Category(QStringLiteral("Cat"))
        .Root(QStringLiteral("Root"))
        .Video()
        .SubChannel(sub)
        .Ids(sid, 10, 20)
        .Build();
}

TChannelRec Sub(const char* name, quint16 sid) {
    return Rec(name, sid, true);
}

QByteArray FileOf(const QList<TChannelRec>& records) {
    return MakeChannelFile(records, ListHeader);
}

// The names of the channels in a file image, in file order.
QStringList NamesIn(const QByteArray& image) {
    // The image is read into a throwaway list as deleted channels; only their names are kept.
    TChannels list;
    list.AddFromBytesAsDeleted(image, QStringLiteral("image"));
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Channel(i)->Name();
    return names;
}

// Flattens the tree into one list: each top node, then its sub-channels, so a test can compare the
// whole order at once.
QStringList TreeOrder(const TChannelTreeModel& tree) {
    QStringList names;
    for (int row = 0; row < tree.TopCount(); ++row) {
        names << tree.ChannelAt(row)->Name();
        for (const TChannel* sub : tree.SubChannelsAt(row))
            names << sub->Name();
    }
    return names;
}

// Gives -1 when no top node has the name; sub-channels are not searched.
int RowOf(const TChannelTreeModel& tree, const QString& name) {
    for (int row = 0; row < tree.TopCount(); ++row)
        if (tree.ChannelAt(row)->Name() == name)
            return row;
    return -1;
}

// Deletes the node as "Delete Checked" does: the node goes, the channel stays in the list.
void DeleteNode(TChannelDocument& doc, const QString& name) {
    // QVERIFY here fails the test but returns only from this helper, so the caller goes on after a
    // failure.
    const int row = RowOf(doc.Tree(), name);
    QVERIFY(row >= 0);
    // The removed channels stay in the list. Marking them csRecentlyDeleted is what makes a later
    // save put them in the deleted file.
    for (TChannel* c : doc.Tree().RemoveNodes({row}))
        c->State = csRecentlyDeleted;
}

// Searches the whole list, including deleted channels that have no node. Gives nullptr when the
// name is absent.
TChannel* ListChannel(TChannelDocument& doc, const QString& name) {
    for (int i = 0; i < doc.Channels().Count(); ++i)
        if (doc.Channels().Channel(i)->Name() == name)
            return doc.Channels().Channel(i);
    return nullptr;
}

} // namespace

class TestChannelDocument : public QObject {
    Q_OBJECT

private:
    TDialogPrompt FPrompt;
    // Remade by init and taken down by cleanup for every test.
    TSaveFolders F;

    // The viewer's folder with a list of A (+ track a1), B, C and deleted D (+ track d1).
    void MakeViewerFiles() {
        // Three main channels and one track in the list, and a channel with its track in the
        // deleted file: 6 channels in all once both files are read.
        QVERIFY(WriteWholeFile(F.Viewer("channels.dat"),
                               FileOf({Rec("A", 1), Sub("a1", 1), Rec("B", 2), Rec("C", 3)})));
        QVERIFY(WriteWholeFile(F.Viewer("channels.Odel"), FileOf({Rec("D", 4), Sub("d1", 4)})));
    }

private Q_SLOTS:
    // Every test starts as a first run: no program data folder at all.
    void init() { QVERIFY(F.Init()); }

    void cleanup() {
        F.Cleanup();
        // Disarms any write failure that a test armed, so it cannot hit the next test's files.
        SetNextWriteFailureAfter(-1);
    }

    // Each row gives a path and the deleted file beside it. Only the last extension gives way to
    // .Odel, and a dot in a folder name is not an extension.
    void companionAndViewerFileNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("companion");
        QTest::newRow("extension replaced") << "/w/L.dat"
                                            << "/w/L.Odel";
        QTest::newRow("only the last extension") << "/w/L.x.dat"
                                                 << "/w/L.x.Odel";
        QTest::newRow("no extension") << "/w/L"
                                      << "/w/L.Odel";
        QTest::newRow("dot in a folder name only") << "/w.b/L"
                                                   << "/w.b/L.Odel";
    }
    void companionAndViewerFileNames() {
        QFETCH(QString, path);
        QFETCH(QString, companion);
        QCOMPARE(TChannelDocument::DeletedFileName(path), companion);

        // The path is built in the viewer folder set by F.Init; an empty name is never the
        // viewer's file.
        QVERIFY(TChannelDocument::IsDVBViewerFile(F.Viewer("channels.dat")));
        // File names are case-sensitive on Linux and not on Windows; so is the test.
#ifdef Q_OS_WIN
        QVERIFY(TChannelDocument::IsDVBViewerFile(F.Viewer("Channels.dat")));
#else
        QVERIFY(!TChannelDocument::IsDVBViewerFile(F.Viewer("Channels.dat")));
#endif
        QVERIFY(!TChannelDocument::IsDVBViewerFile(QString()));
    }

    void openAndSaveDVBViewerRoundTripsTheFilesAndRebuildsTheTuningTable() {
        MakeViewerFiles();
        const QByteArray list = ReadWholeFile(F.Viewer("channels.dat"));
        const QByteArray deleted = ReadWholeFile(F.Viewer("channels.Odel"));
        TChannelDocument doc(FPrompt);
        // The selection model lets the test check which channel the load selects.
        QItemSelectionModel selection(&doc.Tree());
        doc.SetTreeSelection(&selection);
        QSignalSpy names(&doc, &TChannelDocument::FileNameChanged);
        QSignalSpy loading(&doc, &TChannelDocument::LoadingFinished);

        // No file name is scripted here: the document takes the viewer's list from the data folder
        // named in the settings.
        doc.CommandOpenDVBViewer();
        QCOMPARE(TreeOrder(doc.Tree()), Names("A a1 B C"));
        // The 4 channels of the tree, plus D and d1 read from channels.Odel.
        QCOMPARE(doc.Channels().Count(), 6);
        QCOMPARE(ListChannel(doc, QStringLiteral("D"))->State, csDeleted);
        QCOMPARE(doc.FileName(), F.Viewer("channels.dat"));
        QCOMPARE(names.count(), 1);
        QCOMPARE(loading.count(), 1);
        QCOMPARE(doc.MainTree().SelectedChannel(), doc.Tree().ChannelAt(0));
        QVERIFY(!doc.IsModified());

        // Answers yes to the overwrite question. That question is asked because
        // ConfirmSaveDVBViewer is on in the built-in settings.
        TDialogSeam::AddAnswer(true);
        doc.CommandSaveDVBViewer();
        // Channels that did not change are written back byte for byte, in both files.
        QCOMPARE(ReadWholeFile(F.Viewer("channels.dat")), list);
        QCOMPARE(ReadWholeFile(F.Viewer("channels.Odel")), deleted);
        const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].Kind, TMessageKind::Confirmation);
        // The question tells what the save changes: nothing, the list is the viewer's own.
        QCOMPARE(shown[0].Text,
                 QStringLiteral("Overwrite DVBViewer channel list?\r\n\r\nNo changes compared "
                                "with %1 (3 channels).")
                     .arg(QDir::toNativeSeparators(F.Viewer("channels.dat"))));
        // The "Saved." box shows here whatever the setting says.
        QCOMPARE(shown[1].Kind, TMessageKind::Information);
        QCOMPARE(shown[1].Text, F.Viewer("channels.dat") + QStringLiteral("\r\nSaved."));
        // The viewer will number the main channels of the tree: A, B and C.
        QCOMPARE(doc.TuningManager().TVChannels().size(), size_t(3));
        QCOMPARE(doc.TuningManager().FindChannelNumber(*doc.Tree().ChannelAt(2)), 2);

        // "Save" never writes the viewer's file: it asks for a work file instead.
        doc.SetModified(true);
        // The seam gives a name without extension; the save adds .dat and writes the .Odel
        // companion beside it.
        TDialogSeam::AddFileName(F.Work(QStringLiteral("mine")));
        doc.CommandFileSave();
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("mine.dat")));
        QCOMPARE(ReadWholeFile(F.Work(QStringLiteral("mine.dat"))), list);
        QCOMPARE(ReadWholeFile(F.Work(QStringLiteral("mine.Odel"))), deleted);
        QVERIFY(!doc.IsModified());
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);
    }

    void threeSavesKeepTheFirstAndTheTwoLatestBackups() {
        // With the confirmation off, no question needs an answer; the check after the loop shows
        // that none was asked.
        Settings().ConfirmSaveDVBViewer = false;
        MakeViewerFiles();
        const QByteArray deleted = ReadWholeFile(F.Viewer("channels.Odel"));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Viewer("channels.dat"));

        // versions[0] is the viewer's list before any save, and versions[n] is the list after save
        // n.
        QList<QByteArray> versions{ReadWholeFile(F.Viewer("channels.dat"))};
        for (int save = 1; save <= 3; ++save) {
            // A new name each round makes every save write different bytes, so each backup can be
            // told apart.
            doc.Tree().ChannelAt(0)->SetName(QStringLiteral("A%1").arg(save));
            QVERIFY(doc.SaveDVBViewer());
            versions << ReadWholeFile(F.Viewer("channels.dat"));
            QCOMPARE(NamesIn(versions.last()).constFirst(), QStringLiteral("A%1").arg(save));
        }
        QVERIFY(TDialogSeam::ShownTexts().filter(QStringLiteral("Overwrite")).isEmpty());

        // The first pair is the viewer's list before the program ever wrote it; "1" the list
        // before the last save, "2" the one before that.
        QCOMPARE(ReadWholeFile(F.Backup("channels.dat")), versions[0]);
        // After three saves, channels1 holds the list from before save 3 (versions[2]) and
        // channels2 the list from before save 2 (versions[1]). The list from before save 1 was
        // pushed out, while the first backup stays untouched.
        QCOMPARE(ReadWholeFile(F.Backup("channels1.dat")), versions[2]);
        QCOMPARE(ReadWholeFile(F.Backup("channels2.dat")), versions[1]);
        QCOMPARE(ReadWholeFile(F.Backup("channels.Odel")), deleted);
        QCOMPARE(ReadWholeFile(F.Backup("channels1.Odel")), deleted);
        QCOMPARE(ReadWholeFile(F.Backup("channels2.Odel")), deleted);
        // Three list backups and three deleted-file backups, and nothing else.
        QCOMPARE(QDir(F.BackupFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 6);
    }

    void saveDVBViewerWithoutAViewerListMakesNoBackup() {
        Settings().ConfirmSaveDVBViewer = false;
        // The list comes from a work file, and the viewer folder has no channels.dat, so there is
        // nothing to back up.
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")), FileOf({Rec("A", 1)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        QVERIFY(doc.SaveDVBViewer());
        // The viewer's list ends up with exactly the bytes of the work file, header included.
        QCOMPARE(ReadWholeFile(F.Viewer("channels.dat")), FileOf({Rec("A", 1)}));
        QVERIFY(!QFile::exists(F.Backup("channels1.dat")));
    }

    void refusedBackupWritesNothingIntoTheViewerFolder_data() {
        // Each row puts an obstacle in the backup's way and names the error class that the message
        // must report.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("className");
        QTest::newRow("folder where the oldest backup is") << "channels2.dat"
                                                           << "EBackupException";
        QTest::newRow("file where the data folder is") << "data folder"
                                                       << "EBackupException";
        QTest::newRow("unreadable deleted file") << "viewer odel"
                                                 << "EFOpenError";
        QTest::newRow("backup copy failing part-way") << "write fault"
                                                      << "EWriteError";
    }
    void refusedBackupWritesNothingIntoTheViewerFolder() {
        QFETCH(QString, obstacle);
        QFETCH(QString, className);
        Settings().ConfirmSaveDVBViewer = false;
        MakeViewerFiles();
        QString expectedMessage;
        if (obstacle == QLatin1String("channels2.dat")) {
            // A non-empty folder stands where the oldest backup file would have to be deleted.
            QVERIFY(QDir().mkpath(F.Backup("channels2.dat/keep")));
            expectedMessage = QStringLiteral("Failed to delete: ") + F.Backup("channels2.dat") +
                              QStringLiteral("\r\nGetLastError=") +
                              // Windows refuses to delete a folder as a file: access denied.
                              QString::number(IsWindows ? 5 : EISDIR);
        } else if (obstacle == QLatin1String("data folder")) {
            // The backup folder's path ends with a separator, since Backup appends names to it
            // directly; cleanPath gives the bare name that a plain file can take.
            QVERIFY(WriteWholeFile(QDir::cleanPath(F.BackupFolder()), "not a folder"));
        } else if (obstacle == QLatin1String("viewer odel")) {
            QVERIFY(QFile::remove(F.Viewer("channels.Odel")));
            // channels.Odel becomes a folder, which the backup cannot open as a file.
            QVERIFY(QDir().mkpath(F.Viewer("channels.Odel")));
        }
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Viewer("channels.dat"));
        // A change, so the save would have different bytes to write.
        doc.Tree().ChannelAt(0)->SetName(QStringLiteral("Changed"));
        const QByteArray before = ReadWholeFile(F.Viewer("channels.dat"));
        // Taken before the save, hidden entries included, to show that the viewer folder gets
        // neither a new nor a changed entry.
        const QStringList viewerFolder =
            QDir(F.ViewerFolder())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        // Armed last, so that only the save's own writes meet it.
        if (obstacle == QLatin1String("write fault"))
            SetNextWriteFailureAfter(20);
        QVERIFY(!doc.SaveDVBViewer());
        QCOMPARE(ReadWholeFile(F.Viewer("channels.dat")), before);
        // After a failure part-way through a copy, the backup folder must not keep the part that
        // was written.
        if (obstacle == QLatin1String("write fault")) // no half-written backup either
            QCOMPARE(QDir(F.BackupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(F.ViewerFolder())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 viewerFolder);
        const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].Kind, TMessageKind::Error);
        // Every message starts with a fixed head naming the class; the rest is compared only where
        // the row fixed it.
        const QString head = QStringLiteral("Backup Process Failed:\r\nClassName: ") + className +
                             QStringLiteral("\r\nMessage: ");
        QVERIFY2(shown[0].Text.startsWith(head), qPrintable(shown[0].Text));
        if (!expectedMessage.isEmpty())
            QCOMPARE(shown[0].Text, head + expectedMessage);
        QCOMPARE(shown[1].Kind, TMessageKind::Error);
        QCOMPARE(shown[1].Text, QStringLiteral("Backup of DVBViewer Channel list (channels.dat) "
                                               "failed.\r\nThe Channels are NOT saved.\r\nTry "
                                               "Save As instead."));
    }

    void saveDVBViewerReportsAFailedWrite() {
        Settings().ConfirmSaveDVBViewer = false;
        // Without a viewer list there is no backup, so the list is the first file written.
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")), FileOf({Rec("A", 1)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        doc.SetModified(true);

        // With no backup to write, the failure hits the viewer's channels.dat itself.
        SetNextWriteFailureAfter(50);
        QVERIFY(!doc.SaveDVBViewer());
        // Nothing at all is left in the viewer folder: no list and no temporary file.
        QCOMPARE(QDir(F.ViewerFolder())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        // The failed save keeps the unsaved mark and the work file's name, and it builds no tuning
        // table.
        QVERIFY(doc.IsModified());
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("L.dat")));
        QVERIFY(doc.TuningManager().TVChannels().empty());
        const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].Kind, TMessageKind::Error);
        QVERIFY2(shown[0].Text.startsWith(QStringLiteral(
                     "Failed to overwrite channels.dat:\r\nClassName: EWriteError Message: ")),
                 qPrintable(shown[0].Text));
        QVERIFY2(shown[0].Text.contains(QDir::toNativeSeparators(F.Viewer("channels.dat"))),
                 qPrintable(shown[0].Text));
        QCOMPARE(shown[1].Kind, TMessageKind::Warning);
        QCOMPARE(shown[1].Text,
                 QStringLiteral("channels.dat/channels.Odel might be corrupted.\r\n"
                                "---------------\r\n"
                                "Proberly OK if \"Access denied\" error.\r\n"
                                "In that case use Save As and Run Orvane as Administrator.\r\n"
                                "---------------\r\n"
                                "In other cases you have up 3 backups in Orvane Data Folder:\r\n"
                                "channels.dat, channels1.dat and channels2.dat."));
    }

    void appendAddsNumberedNodesAndItsDeletedChannels_data() {
        QTest::addColumn<bool>("asChecked");
        QTest::newRow("as checked") << true;
        QTest::newRow("as unchecked") << false;
    }
    void appendAddsNumberedNodesAndItsDeletedChannels() {
        QFETCH(bool, asChecked);
        QVERIFY(
            WriteWholeFile(F.Work(QStringLiteral("L.dat")), FileOf({Rec("A", 1), Rec("B", 2)})));
        // Another version in the appended header: the list keeps its own.
        QVERIFY(
            WriteWholeFile(F.Work(QStringLiteral("M.dat")),
                           MakeChannelFile({Rec("X", 5), Sub("x1", 5), Rec("Y", 6), Rec("Z", 7)},
                                           MakeChannelHeader(QByteArrayLiteral("B2C2"), 9, 9))));
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("M.Odel")), FileOf({Rec("W", 8)})));
        TChannelDocument doc(FPrompt);
        QItemSelectionModel selection(&doc.Tree());
        doc.SetTreeSelection(&selection);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        // B is ticked before the append; that gives the single checked node in the unchecked case.
        doc.Tree().CheckNode(1);
        QSignalSpy changed(&doc, &TChannelDocument::ChannelsChanged);
        QSignalSpy names(&doc, &TChannelDocument::FileNameChanged);

        // The seam supplies M.dat to the file dialog that CommandAppend opens.
        TDialogSeam::AddFileName(F.Work(QStringLiteral("M.dat")));
        doc.CommandAppend(asChecked);

        // The appended nodes follow the list's own: X with its track, then Y and Z.
        QCOMPARE(TreeOrder(doc.Tree()), Names("A B X x1 Y Z"));
        // B plus X, Y and Z when asChecked, which makes 4; otherwise B alone, which makes 1.
        QCOMPARE(doc.Tree().CheckedCount(), asChecked ? 4 : 1);
        // Rows 2 to 4 are X, Y and Z. The node and its channel agree on the tick, and the node's
        // text starts with its row number in brackets.
        for (int row = 2; row < 5; ++row) {
            QCOMPARE(doc.Tree().IsNodeChecked(row), asChecked);
            QCOMPARE(doc.Tree().ChannelAt(row)->IsChecked, asChecked);
            const QString text = doc.Tree().data(doc.Tree().NodeIndex(row)).toString();
            QVERIFY2(text.startsWith(QStringLiteral("[%1] ").arg(row)), qPrintable(text));
        }
        // A, B, X, x1, Y and Z, plus W from M.Odel: 7.
        QCOMPARE(doc.Channels().Count(), 7);
        QCOMPARE(ListChannel(doc, QStringLiteral("W"))->State, csDeleted);
        QCOMPARE(RowOf(doc.Tree(), QStringLiteral("W")), -1);
        QCOMPARE(doc.Channels().Version(), QStringLiteral("1.7"));
        // The last appended node ends up selected.
        QCOMPARE(doc.MainTree().SelectedChannel()->Name(), QStringLiteral("Z"));
        QVERIFY(doc.IsModified());
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("L.dat")));
        // The file name does not change, so FileNameChanged never fires; ChannelsChanged fires
        // once for the whole append.
        QCOMPARE(names.count(), 0);
        QCOMPARE(changed.count(), 1);

        // The next save takes the appended deleted channel into the list's own deleted file.
        doc.SaveChannelList(F.Work(QStringLiteral("L.dat")), false);
        QCOMPARE(NamesIn(ReadWholeFile(F.Work(QStringLiteral("L.Odel")))), Names("W"));
    }

    void refusedAppendAddsNothing() {
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")), FileOf({Rec("A", 1)})));
        // Two good records, then a cut one.
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("M.dat")),
                               FileOf({Rec("X", 5), Rec("Y", 6)}) + QByteArray(50, 'x')));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        // Connected after the first load, so it counts only the append. It still fires once
        // although the append fails.
        QSignalSpy finished(&doc, &TChannelDocument::LoadingFinished);
        // Even X and Y, which come before the cut record, are not added.
        QVERIFY_THROWS_EXCEPTION(EReadError, doc.AppendFile(F.Work(QStringLiteral("M.dat")), true));
        QCOMPARE(doc.Channels().Count(), 1);
        QCOMPARE(doc.Tree().TopCount(), 1);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!doc.IsModified());
    }

    void saveWritesOrRemovesTheDeletedFile_data() {
        // Rows vary whether B is deleted in this session and whether E (and D when B stays) is
        // dropped for good. The last column gives the names expected in M.Odel.
        QTest::addColumn<bool>("deleteB");
        QTest::addColumn<bool>("dropForGood");
        QTest::addColumn<QStringList>("expected"); // empty: no deleted file
        // B with its track joins D and d1 from L.Odel; E was dropped for good and is left out.
        QTest::newRow("deleted channels with their tracks") << true << true << Names("B b1 D d1");
        // Nothing changed, so L.Odel's channels go to M.Odel as they were read.
        QTest::newRow("deleted channels read with the list") << false << false << Names("D d1 E");
        // D and E are dropped for good, and d1 goes with D, so no deleted channel is left and no
        // M.Odel is written.
        QTest::newRow("only channels deleted for good") << false << true << QStringList();
    }
    void saveWritesOrRemovesTheDeletedFile() {
        QFETCH(bool, deleteB);
        QFETCH(bool, dropForGood);
        QFETCH(QStringList, expected);
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")),
                               FileOf({Rec("A", 1), Rec("B", 2), Sub("b1", 2), Rec("C", 3)})));
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.Odel")),
                               FileOf({Rec("D", 4), Sub("d1", 4), Rec("E", 5)})));
        // A stale deleted file beside the target.
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("M.Odel")), FileOf({Rec("Old", 9)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        if (deleteB)
            DeleteNode(doc, QStringLiteral("B"));
        if (dropForGood) {
            ListChannel(doc, QStringLiteral("E"))->State = csPermanentlyDeleted;
            if (!deleteB)
                ListChannel(doc, QStringLiteral("D"))->State = csPermanentlyDeleted;
        }
        doc.SetModified(true);

        // Saved under a new name: M.Odel beside it is rewritten or removed, and the stale Old
        // channel never survives.
        doc.SaveChannelList(F.Work(QStringLiteral("M.dat")), false);
        const QByteArray list = ReadWholeFile(F.Work(QStringLiteral("M.dat")));
        // The header read with the list is written again unchanged.
        QCOMPARE(list.left(7), ListHeader);
        QCOMPARE(NamesIn(list), deleteB ? Names("A C") : Names("A B b1 C"));
        if (expected.isEmpty()) {
            QVERIFY(!QFile::exists(F.Work(QStringLiteral("M.Odel"))));
        } else {
            const QByteArray deleted = ReadWholeFile(F.Work(QStringLiteral("M.Odel")));
            QCOMPARE(deleted.left(7), ListHeader);
            QCOMPARE(NamesIn(deleted), expected);
        }
        QVERIFY(!doc.IsModified());
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("M.dat")));
        // SaveChannelList shows nothing, not even the saved message.
        QVERIFY(TDialogSeam::Shown().empty());
    }

    void aListIsNotSavedUnderItsOwnDeletedFileName() {
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")), FileOf({Rec("A", 1)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        // DeletedFileName("L.Odel") is L.Odel itself, so the list and its deleted file would share
        // one path. The save throws EFCreateError and creates nothing.
        QVERIFY_THROWS_EXCEPTION(EFCreateError,
                                 doc.SaveChannelList(F.Work(QStringLiteral("L.Odel")), false));
        QVERIFY(!QFile::exists(F.Work(QStringLiteral("L.Odel"))));
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("L.dat")));
    }

    void saveCheckedAsWritesTheTickedChannelsInTreeOrder() {
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")),
                               FileOf({Rec("A", 1), Sub("a1", 1), Rec("B", 2), Rec("C", 3),
                                       Sub("c1", 3), Sub("c2", 3), Rec("D", 4)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        doc.Tree().MoveNodeBefore(3, 0); // D, A, B, C
        doc.Tree().CheckNode(RowOf(doc.Tree(), QStringLiteral("C")));
        doc.Tree().CheckNode(RowOf(doc.Tree(), QStringLiteral("D")));
        doc.SetModified(true);
        QSignalSpy names(&doc, &TChannelDocument::FileNameChanged);

        // The seam's name gets .dat added.
        TDialogSeam::AddFileName(F.Work(QStringLiteral("ticked")));
        doc.CommandSaveCheckedAs();
        const QByteArray image = ReadWholeFile(F.Work(QStringLiteral("ticked.dat")));
        QCOMPARE(image.left(7), ListHeader);
        // Tree order and not file order: D comes first, then C with both its tracks. A and B are
        // not ticked.
        QCOMPARE(NamesIn(image), Names("D C c1 c2"));
        QCOMPARE(TDialogSeam::ShownTexts(), QStringList({F.Work(QStringLiteral("ticked.dat")) +
                                                         QStringLiteral("\r\nSaved.")}));
        // Saving ticked channels leaves the document's file name, signals and unsaved mark as they
        // were.
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("L.dat")));
        QCOMPARE(names.count(), 0);
        QVERIFY(doc.IsModified());
        // No deleted file is written for ticked channels.
        QVERIFY(!QFile::exists(F.Work(QStringLiteral("ticked.Odel"))));
    }

    // Ticked channels go out without deleted channels: the companion of the list that the
    // new file replaces must not come back with it at the next open.
    void saveCheckedAsRemovesTheDeletedFileOfTheListItReplaces_data() {
        QTest::addColumn<bool>("infoWanted");
        QTest::newRow("with the saved message") << true;
        QTest::newRow("without the saved message") << false;
    }
    void saveCheckedAsRemovesTheDeletedFileOfTheListItReplaces() {
        QFETCH(bool, infoWanted);
        // DoInfoFileSaved decides whether the saved text comes before the note; the note is shown
        // either way.
        Settings().DoInfoFileSaved = infoWanted;
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")),
                               FileOf({Rec("A", 1), Rec("B", 2), Sub("b1", 2)})));
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.Odel")), FileOf({Rec("D", 4)})));
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("X.dat")), FileOf({Rec("Old", 8)})));
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("X.Odel")),
                               FileOf({Rec("Stale", 9), Sub("s1", 9)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        doc.Tree().CheckNode(RowOf(doc.Tree(), QStringLiteral("B")));

        TDialogSeam::AddFileName(F.Work(QStringLiteral("X.dat")));
        TDialogSeam::AddAnswer(true); // overwrite X.dat
        doc.CommandSaveCheckedAs();

        QVERIFY(!QFile::exists(F.Work(QStringLiteral("X.Odel"))));
        QCOMPARE(NamesIn(ReadWholeFile(F.Work(QStringLiteral("X.dat")))), Names("B b1"));
        const QString note = QStringLiteral("The deleted channels file %1 of the list it replaced "
                                            "was removed: checked channels are saved without "
                                            "deleted channels.")
                                 .arg(QDir::toNativeSeparators(F.Work(QStringLiteral("X.Odel"))));
        const QStringList shown = TDialogSeam::ShownTexts();
        QCOMPARE(shown.size(), 2); // the overwrite question, then the message
        // With the setting on, both texts share one message, the note after "Saved."
        QCOMPARE(shown.last(), infoWanted ? F.Work(QStringLiteral("X.dat")) +
                                                QStringLiteral("\r\nSaved.\r\n") + note
                                          : note);
        // The list in memory keeps its own deleted file.
        QCOMPARE(ReadWholeFile(F.Work(QStringLiteral("L.Odel"))), FileOf({Rec("D", 4)}));

        // Reopening X.dat reads B and b1 only; Stale would have come back if X.Odel had stayed.
        TChannelDocument reopened(FPrompt);
        reopened.LoadChannelList(F.Work(QStringLiteral("X.dat")));
        QCOMPARE(reopened.Channels().Count(), 2);
        QCOMPARE(ListChannel(reopened, QStringLiteral("Stale")), nullptr);
    }

    // Only a companion file goes; a folder of that name is nobody's deleted channels.
    void saveCheckedAsLeavesAFolderNamedLikeTheCompanion() {
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")), FileOf({Rec("A", 1)})));
        QVERIFY(QDir().mkpath(F.Work(QStringLiteral("X.Odel/inside"))));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        doc.Tree().CheckNode(0);
        doc.SaveCheckedToFile(F.Work(QStringLiteral("X.dat")), true);
        // The folder and its contents survive, and the only message is the saved text, with no
        // removal note.
        QVERIFY(QFileInfo(F.Work(QStringLiteral("X.Odel/inside"))).isDir());
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList({F.Work(QStringLiteral("X.dat")) + QStringLiteral("\r\nSaved.")}));
    }

    void refusedLoadKeepsEverything_data() {
        // Each row is a file that the open must refuse. The message, where given, is the reader's
        // own text after the file's name.
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("deleted"); // empty: no deleted file
        QTest::addColumn<QString>("message");    // empty: any message
        // B2C3 in place of B2C2.
        QTest::newRow("wrong ID") << MakeChannelFile({Rec("X", 5)},
                                                     MakeChannelHeader(QByteArrayLiteral("B2C3")))
                                  << QByteArray() << "Wrong File ID: B2C3, correct is: B2C2";
        QTest::newRow("no channels") << FileOf({}) << QByteArray() << "No Channels in file";
        QTest::newRow("cut record")
            << FileOf({Rec("X", 5)}) + QByteArray(60, 'x') << QByteArray() << QString();
        // Both images are empty, so no bad.dat is written at all.
        QTest::newRow("missing file") << QByteArray() << QByteArray() << QString();
    }
    void refusedLoadKeepsEverything() {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, deleted);
        QFETCH(QString, message);
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.dat")),
                               FileOf({Rec("A", 1), Sub("a1", 1), Rec("B", 2)})));
        const QString bad = F.Work(QStringLiteral("bad.dat"));
        if (!list.isEmpty())
            QVERIFY(WriteWholeFile(bad, list));
        if (!deleted.isEmpty())
            QVERIFY(WriteWholeFile(F.Work(QStringLiteral("bad.Odel")), deleted));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(F.Work(QStringLiteral("L.dat")));
        doc.Tree().CheckNode(1);
        doc.SetModified(true);
        // Kept to show afterwards that the list still holds the same channel objects.
        TChannel* const first = doc.Channels().Channel(0);
        QSignalSpy names(&doc, &TChannelDocument::FileNameChanged);
        QSignalSpy started(&doc, &TChannelDocument::LoadingStarted);
        QSignalSpy finished(&doc, &TChannelDocument::LoadingFinished);

        // Yes to the unsaved-changes question, then bad.dat for the file dialog.
        TDialogSeam::AddAnswer(true);
        TDialogSeam::AddFileName(bad);
        // CommandFileOpen lets the reader's error through; if it returns normally, the file was
        // taken.
        try {
            doc.CommandFileOpen();
            QFAIL("the file was accepted");
        } catch (const EOrvaneError& e) {
            // What is wrong in plain words, naming the file, then the reader's own text.
            if (!message.isEmpty()) {
                QVERIFY2(e.Message().startsWith(u'"' + QDir::toNativeSeparators(bad) + u'"'),
                         qPrintable(e.Message()));
                QVERIFY2(e.Message().endsWith(QStringLiteral("\r\n") + message),
                         qPrintable(e.Message()));
            }
        }
        // The error reaches the caller and not a message box: only the question was shown.
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList({QStringLiteral("Changes are not saved!!! Load anyway?")}));
        QCOMPARE(doc.Channels().Count(), 3);
        QCOMPARE(doc.Channels().Channel(0), first);
        // The header version of L.dat stays in force after the refused open.
        QCOMPARE(doc.Channels().Version(), QStringLiteral("1.7"));
        QCOMPARE(TreeOrder(doc.Tree()), Names("A a1 B"));
        QCOMPARE(doc.Tree().CheckedCount(), 1);
        QCOMPARE(doc.FileName(), F.Work(QStringLiteral("L.dat")));
        QCOMPARE(names.count(), 0);
        QVERIFY(doc.IsModified());
        // Loading started and finished once, although it failed.
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
    }

    // A save that fails keeps the old file and names it; the list stays unsaved in memory. A
    // refusal for lack of rights points to Save As; another place would not help a full disk.
    void failedWriteKeepsTheOldFileAndNamesIt_data() {
        QTest::addColumn<bool>("refused"); // the system refuses the rename, else the disk fills
        QTest::newRow("disk full half way") << false;
        QTest::newRow("refused for lack of rights") << true;
    }
    void failedWriteKeepsTheOldFileAndNamesIt() {
        QFETCH(bool, refused);
        const QString path = F.Work(QStringLiteral("L.dat"));
        QVERIFY(WriteWholeFile(path, FileOf({Rec("A", 1), Rec("B", 2)})));
        const QByteArray before = ReadWholeFile(path);
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(path);
        doc.Tree().ChannelAt(0)->SetName(QStringLiteral("Changed"));
        doc.SetModified(true);

        // Either the final rename is refused or a write fails part-way, as the row says.
        if (refused)
            SetCommitFailure(0);
        else
            SetNextWriteFailureAfter(140);
        try {
            doc.CommandFileSave();
            QFAIL("the failed write was reported as success");
        } catch (const EFileError& e) {
            // A refused rename surfaces as EFCreateError with the Save As hint, and a failed write
            // as EWriteError without that hint.
            QCOMPARE(e.ClassName(),
                     refused ? QStringLiteral("EFCreateError") : QStringLiteral("EWriteError"));
            QVERIFY2(e.Message().contains(QDir::toNativeSeparators(path)), qPrintable(e.Message()));
            QVERIFY2(e.Message().endsWith(QStringLiteral(
                         "Use \"Save As...\" to save the list elsewhere.")) == refused,
                     qPrintable(e.Message()));
        }
        // Disarmed by the test itself, because cleanup resets only the write failure and not this
        // one.
        SetCommitFailure(-1);
        QCOMPARE(ReadWholeFile(path), before);
        QVERIFY(doc.IsModified());
        QCOMPARE(doc.Tree().ChannelAt(0)->Name(), QStringLiteral("Changed"));
        QVERIFY(TDialogSeam::Shown().empty());
        // No temporary file is left beside the list.
        QCOMPARE(QDir(F.WorkFolder()).entryList(QDir::Files | QDir::Hidden), Names("L.dat"));
    }

    // The deleted channels cannot be written: the list file keeps its old bytes too, the
    // unsaved mark stays (the question at exit still comes), and the next save does it all.
    void failedDeletedFileKeepsTheUnsavedMark() {
        const QString path = F.Work(QStringLiteral("L.dat"));
        QVERIFY(WriteWholeFile(path, FileOf({Rec("A", 1), Rec("B", 2), Rec("C", 3)})));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(path);
        DeleteNode(doc, QStringLiteral("B"));
        doc.SetModified(true);

        SetWriteFailureAfter(20, 1); // the list is written aside, its deleted file fails
        // The save throws, and L.dat keeps A B C although the new list had been written aside.
        QVERIFY_THROWS_EXCEPTION(EWriteError, doc.CommandFileSave());
        QCOMPARE(NamesIn(ReadWholeFile(path)), Names("A B C"));
        QVERIFY(!QFile::exists(F.Work(QStringLiteral("L.Odel"))));
        QVERIFY(doc.IsModified());
        QVERIFY(TDialogSeam::Shown().empty());

        // The retry writes both files: L.Odel now holds B, and the mark clears.
        doc.CommandFileSave();
        QCOMPARE(NamesIn(ReadWholeFile(F.Work(QStringLiteral("L.Odel")))), Names("B"));
        QVERIFY(!doc.IsModified());
    }

    void saveAfterEveryChannelWasDeletedWritesNothing() {
        const QString path = F.Work(QStringLiteral("L.dat"));
        QVERIFY(WriteWholeFile(path, FileOf({Rec("A", 1), Rec("B", 2)})));
        QVERIFY(WriteWholeFile(F.Work(QStringLiteral("L.Odel")), FileOf({Rec("D", 4)})));
        const QByteArray list = ReadWholeFile(path);
        const QByteArray deleted = ReadWholeFile(F.Work(QStringLiteral("L.Odel")));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(path);
        DeleteNode(doc, QStringLiteral("A"));
        DeleteNode(doc, QStringLiteral("B"));
        doc.SetModified(true);

        // With no main channel left, Save writes neither file, shows nothing and keeps the unsaved
        // mark.
        doc.CommandFileSave();
        QCOMPARE(ReadWholeFile(path), list);
        QCOMPARE(ReadWholeFile(F.Work(QStringLiteral("L.Odel"))), deleted);
        QVERIFY(TDialogSeam::Shown().empty());
        QVERIFY(doc.IsModified());
    }

    void answeringNoChangesNothing_data() {
        // Each row is a command that asks before acting. A no must leave every file, the name, the
        // tree and the mark as they were; %1 in a question stands for the file it names.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::newRow("Save As onto an existing file") << "SaveAs"
                                                       << "File %1 exists! Overwrite?";
        QTest::newRow("Save Checked As onto an existing file") << "SaveCheckedAs"
                                                               << "File %1 exists! Overwrite?";
        // The viewer's A has an audio track that the list's A lacks, C is not in the list, and
        // its deleted D is none of the list's deleted channels.
        QTest::newRow("Save DVBViewer")
            << "SaveDVBViewer"
            << "Overwrite DVBViewer channel list?\r\n\r\nChanges compared with %1:\r\nMoved: "
               "0\r\nRenamed: 0\r\nChanged in other fields: 1\r\nDeleted: 1\r\nRestored: "
               "0\r\nAdded: 0\r\nRemoved for good from the deleted channels: 1\r\n"
               "Channels: 3 in the file, 2 in the list.";
        QTest::newRow("Open with unsaved changes") << "Open"
                                                   << "Changes are not saved!!! Load anyway?";
        QTest::newRow("Open DVBViewer with unsaved changes")
            << "OpenDVBViewer"
            << "Changes are not saved!!! Load anyway?";
    }
    void answeringNoChangesNothing() {
        QFETCH(QString, command);
        QFETCH(QString, question);
        MakeViewerFiles();
        const QString list = F.Work(QStringLiteral("L.dat"));
        const QString target = F.Work(QStringLiteral("T.dat"));
        QVERIFY(WriteWholeFile(list, FileOf({Rec("A", 1), Rec("B", 2)})));
        QVERIFY(WriteWholeFile(target, FileOf({Rec("Old", 9)})));
        const QByteArray targetBytes = ReadWholeFile(target);
        const QByteArray viewerBytes = ReadWholeFile(F.Viewer("channels.dat"));
        TChannelDocument doc(FPrompt);
        doc.LoadChannelList(list);
        // A ticked node gives Save Checked As something to write, and the unsaved mark makes both
        // opens ask first.
        doc.Tree().CheckNode(0);
        doc.SetModified(true);

        // One file name and one no are scripted; a command that asks for no file name leaves the
        // name unused, and cleanup drops it.
        TDialogSeam::AddFileName(target);
        TDialogSeam::AddAnswer(false);
        if (command == QLatin1String("SaveAs"))
            doc.CommandFileSaveAs();
        else if (command == QLatin1String("SaveCheckedAs"))
            doc.CommandSaveCheckedAs();
        else if (command == QLatin1String("SaveDVBViewer"))
            doc.CommandSaveDVBViewer();
        else if (command == QLatin1String("Open"))
            doc.CommandFileOpen();
        else
            doc.CommandOpenDVBViewer();

        const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
        QCOMPARE(shown.size(), size_t(1));
        // Only the DVBViewer question names the viewer's list, in native separators; the others
        // name the target as given.
        const QString named = command == QLatin1String("SaveDVBViewer")
                                  ? QDir::toNativeSeparators(F.Viewer("channels.dat"))
                                  : target;
        QCOMPARE(shown[0].Text, question.contains(u'%') ? question.arg(named) : question);
        // The DVBViewer save asks as a confirmation, and the other commands as warning questions.
        QCOMPARE(shown[0].Kind, command == QLatin1String("SaveDVBViewer")
                                    ? TMessageKind::Confirmation
                                    : TMessageKind::WarningQuestion);
        QCOMPARE(ReadWholeFile(target), targetBytes);
        QCOMPARE(ReadWholeFile(F.Viewer("channels.dat")), viewerBytes);
        // No backup was made either.
        QVERIFY(!QFile::exists(F.Backup("channels1.dat")));
        QCOMPARE(doc.FileName(), list);
        QCOMPARE(TreeOrder(doc.Tree()), Names("A B"));
        QVERIFY(doc.IsModified());
    }
};

QTEST_MAIN(TestChannelDocument)
#include "tst_channeldocument.moc"
