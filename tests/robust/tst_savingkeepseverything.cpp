// Saving through the main window as a user does, with the failures a user meets: a save that
// fails never costs a backup or a channel, a save done by halves is never taken for a whole
// one, and records the tree cannot place are kept as read.

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "main/UEditCommands.h"
#include "main/UMain.h"
#include "main/UUndoHistory.h"
#include "platform/UAtomicFile.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUndoStack>

#include <map>

using namespace Qt::StringLiterals;

namespace {

TChannelRecBuilder Chan(const QString& name, quint16 sid) {
    return TChannelRecBuilder()
        .Name(name)
        .Category(u"Cat"_s)
        .Root(u"Root"_s)
        .TunerType(ttSatellite)
        .Ids(sid, 1, 1)
        .AudioPID(sid * 10)
        .Video();
}

TChannelRecBuilder Track(const QString& name, quint16 sid) {
    return Chan(name, sid).SubChannel().AudioPID(sid * 10 + 1);
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The names of the main channels of a list file, in file order; "<none>" for no file.
QString NamesIn(const QString& path) {
    if (!QFileInfo::exists(path))
        return u"<none>"_s;
    TChannels list;
    list.AddFromFileAsDeleted(path);
    QStringList names;
    for (const auto& c : list.Channels())
        names << (c->IsSubChannel() ? u"+"_s : QString()) + c->Name();
    return names.join(u' ');
}

} // namespace

class TestSavingKeepsEverything : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;
    QString FBackup;

    QString Viewer(const QString& name) const { return Settings().DVBViewerDataFolder + name; }
    QString Backup(const QString& name) const { return FBackup + name; }
    TChannelTreeModel& Tree() { return F.Tree(); }
    TChannelDocument& Document() { return F->Document(); }

    int Row(const QString& name) {
        for (int row = 0; row < Tree().TopCount(); ++row)
            if (Tree().ChannelAt(row)->Name() == name)
                return row;
        return -1;
    }
    void Tick(const QString& names) {
        Tree().UncheckAll();
        for (const QString& name : names.split(u' ', Qt::SkipEmptyParts))
            Tree().CheckNode(Row(name));
    }
    // A save command as the menu runs it, once the timer has looked at the viewer (which
    // does not run here) and enabled what may run.
    bool Save(const QString& action) {
        F->tiEnabledTimer();
        return F.Trigger(action);
    }

    // Every backup file there is, with its bytes.
    std::map<QString, QByteArray> Backups() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(FBackup).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(u"channels"_s) || name.startsWith(u".channels"_s))
                files[name] = ReadWholeFile(FBackup + name);
        return files;
    }

    // The unsaved mark as the user meets it at every step of the history: the mark itself,
    // and the question on exit.
    void ExpectModifiedAtEveryUndoPosition() {
        QUndoStack& stack = F->UndoHistory().Stack();
        for (int index = stack.count(); index >= 0; --index) {
            stack.setIndex(index);
            QVERIFY2(Document().IsModified(), qPrintable(u"at undo position %1"_s.arg(index)));
        }
        stack.setIndex(stack.count());
        TDialogSeam::ClearShown();
        TDialogSeam::AddAnswer(false);
        F->close();
        QVERIFY(F->isVisible());
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{u"Changes are not saved!!! Exit anyway?"_s});
    }

private Q_SLOTS:
    void init() {
        QVERIFY(F.Prepare());
        Settings().ConfirmSaveDVBViewer = false;
        Settings().ConfirmDeleteChecked = false;
        Settings().DoInfoFileSaved = false;
        FBackup = GetProgramDataFolder();
        QDir(FBackup).removeRecursively();
        QVERIFY(EnsureProgramDataFolder());
        QVERIFY(QDir().mkpath(Settings().DVBViewerDataFolder));
        QVERIFY(F.Open());
    }
    void cleanup() {
        SetNextWriteFailureAfter(-1);
        SetCommitFailure(-1);
        F.Cleanup();
    }

    // "Save DVBViewer" fails twice at the viewer's list (the user retries after "Access
    // denied"): the three backups keep their bytes; the third try rotates them once.
    void failedSavesToTheViewerCostNoBackup() {
        QVERIFY(WriteChannelFile(Backup(u"channels.dat"_s), {Chan(u"First"_s, 1)}));
        QVERIFY(WriteChannelFile(Backup(u"channels1.dat"_s), {Chan(u"Previous"_s, 1)}));
        QVERIFY(WriteChannelFile(Backup(u"channels2.dat"_s), {Chan(u"Oldest"_s, 1)}));
        QVERIFY(F.Load(Viewer(u"channels.dat"_s), {Chan(u"Current"_s, 1), Chan(u"B"_s, 2)}));
        const QByteArray current = ReadWholeFile(Viewer(u"channels.dat"_s));
        Tick(u"B"_s);
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        const std::map<QString, QByteArray> before = Backups();

        for (int attempt = 0; attempt < 2; ++attempt) {
            // Two backup copies are written first (channels1 and channels2), then the list.
            SetWriteFailureAtSync(EACCES, 2);
            TDialogSeam::ClearShown();
            QVERIFY(Save(u"actSaveDVBViewerFile"_s));
            QVERIFY(Backups() == before);
            QCOMPARE(ReadWholeFile(Viewer(u"channels.dat"_s)), current);
            const QStringList shown = TDialogSeam::ShownTexts();
            QCOMPARE(shown.size(), 2);
            QVERIFY2(shown[0].startsWith(u"Failed to overwrite channels.dat:"_s),
                     qPrintable(shown[0]));
            QVERIFY(Document().IsModified());
        }

        TDialogSeam::ClearShown();
        QVERIFY(Save(u"actSaveDVBViewerFile"_s));
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{Viewer(u"channels.dat"_s) + u"\r\nSaved."_s});
        QCOMPARE(NamesIn(Viewer(u"channels.dat"_s)), u"B Current"_s);
        QCOMPARE(NamesIn(Backup(u"channels.dat"_s)), u"First"_s);
        QCOMPARE(ReadWholeFile(Backup(u"channels1.dat"_s)), current);
        QCOMPARE(NamesIn(Backup(u"channels2.dat"_s)), u"Previous"_s);
        QCOMPARE(Backups().size(), size_t(3));
        QVERIFY(!Document().IsModified());
    }

    // A failure while the backup copies are written changes no backup either.
    void failedBackupCopyChangesNoBackup() {
        QVERIFY(WriteChannelFile(Backup(u"channels.dat"_s), {Chan(u"First"_s, 1)}));
        QVERIFY(WriteChannelFile(Backup(u"channels1.dat"_s), {Chan(u"Previous"_s, 1)}));
        QVERIFY(WriteChannelFile(Backup(u"channels1.Odel"_s), {Chan(u"PreviousGone"_s, 7)}));
        QVERIFY(WriteChannelFile(Backup(u"channels2.dat"_s), {Chan(u"Oldest"_s, 1)}));
        QVERIFY(WriteChannelFile(Viewer(u"channels.Odel"_s), {Chan(u"Gone"_s, 9)}));
        QVERIFY(F.Load(Viewer(u"channels.dat"_s), {Chan(u"Current"_s, 1), Chan(u"B"_s, 2)}));
        Document().SetModified(true);
        const std::map<QString, QByteArray> before = Backups();
        for (int failing = 0; failing < 4; ++failing) {
            SetWriteFailureAfter(20, failing);
            TDialogSeam::ClearShown();
            QVERIFY(Save(u"actSaveDVBViewerFile"_s));
            QVERIFY2(Backups() == before, qPrintable(u"copy %1 failing"_s.arg(failing)));
            QVERIFY(TDialogSeam::ShownTexts().value(0).startsWith(u"Backup Process Failed:"_s));
        }
        QCOMPARE(NamesIn(Viewer(u"channels.dat"_s)), u"Current B"_s);
        QCOMPARE(NamesIn(Viewer(u"channels.Odel"_s)), u"Gone"_s);
    }

    void halfDoneSave_data() {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("Save, a work list") << false;
        QTest::newRow("Save DVBViewer") << true;
    }

    // The list file is replaced, its deleted-channels file cannot be: the document stays
    // modified at every undo position, the message names the file that failed, and no
    // channel is lost between the two files on disk.
    void halfDoneSave() {
        QFETCH(bool, viewer);
        const QString list = viewer ? Viewer(u"channels.dat"_s) : F.Path(u"L.dat"_s);
        const QString deleted = viewer ? Viewer(u"channels.Odel"_s) : F.Path(u"L.Odel"_s);
        QVERIFY(WriteChannelFile(deleted, {Chan(u"Z"_s, 26)}));
        QVERIFY(F.Load(list, {Chan(u"A"_s, 1), Chan(u"B"_s, 2), Chan(u"C"_s, 3)}));
        // Z comes back from the deleted channels, B goes there.
        TChannel* z = nullptr;
        for (const auto& c : F->Channels().Channels())
            if (c->Name() == u"Z"_s)
                z = c.get();
        QVERIFY(z);
        F->EditCommands().RestoreChannels({z});
        Tick(u"B"_s);
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));

        // The deleted file first takes both old and new deleted channels, then the list is
        // replaced, then the deleted file should take its final bytes: that fails.
        SetCommitFailure(2);
        TDialogSeam::ClearShown();
        if (viewer) {
            QVERIFY(Save(u"actSaveDVBViewerFile"_s));
            const QStringList shown = TDialogSeam::ShownTexts();
            QCOMPARE(shown.size(), 2);
            QVERIFY2(shown[0].startsWith(u"Failed to overwrite channels.Odel:"_s),
                     qPrintable(shown[0]));
            QVERIFY2(shown[1].startsWith(u"channels.dat was saved"_s), qPrintable(shown[1]));
            // The viewer's list did change: the backups hold it as it was.
            QCOMPARE(NamesIn(Backup(u"channels1.dat"_s)), u"A B C"_s);
            QCOMPARE(NamesIn(Backup(u"channels1.Odel"_s)), u"Z"_s);
        } else {
            QVERIFY(Save(u"actFileSave"_s));
            const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
            QCOMPARE(shown.size(), size_t(1));
            QCOMPARE(shown[0].Kind, TMessageKind::Error);
            QVERIFY2(shown[0].Text.contains(Native(deleted)), qPrintable(shown[0].Text));
        }
        QCOMPARE(NamesIn(list), u"A C Z"_s);
        // Both the new and the old deleted channels: B is nowhere else, Z is in the list too.
        QCOMPARE(NamesIn(deleted), u"B Z"_s);
        QCOMPARE(Document().FileName(), list);
        ExpectModifiedAtEveryUndoPosition();
    }

    // "Save Checked As..." over the open list's own file: the file no longer holds the list,
    // so the list is unsaved; its deleted channels stay where they are.
    void savingTheTickedOverTheOpenListKeepsItsDeletedAndTheMark() {
        const QString list = F.Path(u"L.dat"_s);
        QVERIFY(WriteChannelFile(F.Path(u"L.Odel"_s), {Chan(u"Z"_s, 26)}));
        QVERIFY(F.Load(list, {Chan(u"A"_s, 1), Chan(u"B"_s, 2), Chan(u"C"_s, 3)}));
        QVERIFY(!Document().IsModified());
        Tick(u"B"_s);
        TDialogSeam::AddFileName(list);
        TDialogSeam::AddAnswer(true); // overwrite
        QVERIFY(Save(u"actSaveCheckedAs"_s));
        QCOMPARE(TDialogSeam::UnansweredQuestions(), 0);
        QCOMPARE(NamesIn(list), u"B"_s);
        QCOMPARE(NamesIn(F.Path(u"L.Odel"_s)), u"Z"_s);
        QVERIFY(Document().IsModified());
        ExpectModifiedAtEveryUndoPosition();

        // A whole save puts the list back, with its deleted channels.
        QVERIFY(Save(u"actFileSave"_s));
        QCOMPARE(NamesIn(list), u"A B C"_s);
        QCOMPARE(NamesIn(F.Path(u"L.Odel"_s)), u"Z"_s);
        QVERIFY(!Document().IsModified());
    }

    // An audio track with no channel before it in its file: its own node, marked, written
    // back where it was, and counted by "Changes...".
    void anOrphanTrackIsKeptWhereItWasRead() {
        const QString list = F.Path(u"L.dat"_s);
        const QList<TChannelRec> records{Track(u"Lost"_s, 5), Chan(u"A"_s, 1), Track(u"a1"_s, 1),
                                         Chan(u"B"_s, 2)};
        QVERIFY(F.Load(list, records));
        QCOMPARE(Tree().TopCount(), 3);
        QCOMPARE(Tree().ChannelAt(0)->Name(), u"Lost"_s);
        QVERIFY(Tree()
                    .data(Tree().NodeIndex(0), Qt::DisplayRole)
                    .toString()
                    .endsWith(u"(audio track without its channel)"_s));
        QCOMPARE(Tree().SubChannelsAt(1).size(), size_t(1));

        // Saved back as read, record flags included.
        TDialogSeam::AddFileName(F.Path(u"copy.dat"_s));
        QVERIFY(Save(u"actFileSaveAs"_s));
        QCOMPARE(ReadWholeFile(F.Path(u"copy.dat"_s)), MakeChannelFile(records));

        // Deleting it is a change that "Changes..." sees.
        Tick(u"Lost"_s);
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));
        TDialogSeam::ClearShown();
        QVERIFY(F.Trigger(u"actChanges"_s, {.UpdateActionsFirst = true}));
        QVERIFY2(TDialogSeam::ShownTexts().value(0).contains(u"Deleted: 1"_s),
                 qPrintable(TDialogSeam::ShownTexts().value(0)));
    }

    // A file of nothing but such tracks opens as a list of them.
    void aListOfOnlyOrphanTracksOpens() {
        const QList<TChannelRec> records{Track(u"T1"_s, 5), Track(u"T2"_s, 6)};
        QVERIFY(F.Load(F.Path(u"L.dat"_s), records));
        QCOMPARE(Tree().TopCount(), 2);
        TDialogSeam::AddFileName(F.Path(u"copy.dat"_s));
        QVERIFY(Save(u"actFileSaveAs"_s));
        QCOMPARE(ReadWholeFile(F.Path(u"copy.dat"_s)), MakeChannelFile(records));
    }

    // Appended, such a track does not become an audio track of the list's last channel, not
    // even after a delete and a restore.
    void anAppendedOrphanTrackKeepsItsOwnNode() {
        QVERIFY(F.Load(F.Path(u"L.dat"_s), {Chan(u"A"_s, 1), Chan(u"B"_s, 2)}));
        QVERIFY(WriteChannelFile(F.Path(u"more.dat"_s), {Track(u"Lost"_s, 5), Chan(u"C"_s, 3)}));
        TDialogSeam::AddFileName(F.Path(u"more.dat"_s));
        QVERIFY(F.Trigger(u"actAppendChecked"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Tree().TopCount(), 4);
        QVERIFY(Tree().SubChannelsAt(1).empty());
        QCOMPARE(Tree().ChannelAt(2)->Name(), u"Lost"_s);

        Tick(u"B Lost"_s);
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));
        std::vector<TChannel*> gone;
        for (const auto& c : F->Channels().Channels())
            if (c->State != csNormal)
                gone.push_back(c.get());
        QCOMPARE(gone.size(), size_t(2));
        F->EditCommands().RestoreChannels(gone);
        QCOMPARE(Tree().TopCount(), 4);
        for (int row = 0; row < Tree().TopCount(); ++row)
            QVERIFY2(Tree().SubChannelsAt(row).empty(), qPrintable(Tree().ChannelAt(row)->Name()));
        TDialogSeam::AddFileName(F.Path(u"copy.dat"_s));
        QVERIFY(Save(u"actFileSaveAs"_s));
        // Written first, the track stays a track of no channel when the file is read again.
        QCOMPARE(NamesIn(F.Path(u"copy.dat"_s)), u"Lost A C B"_s);
        const TChannelRec lost = Track(u"Lost"_s, 5);
        QCOMPARE(ReadWholeFile(F.Path(u"copy.dat"_s)).mid(HeaderSize, ChannelRecSize),
                 QByteArray(reinterpret_cast<const char*>(&lost), ChannelRecSize));
    }

    void aDamagedDeletedFileIsNamedAndAsked_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("No keeps the list open before") << false;
        QTest::newRow("Yes opens with what could be read") << true;
    }

    // A deleted-channels file cut short: the open names it and says what is wrong, and asks
    // before the deleted channels it still holds can be lost by a later save.
    void aDamagedDeletedFileIsNamedAndAsked() {
        QFETCH(bool, goOn);
        QVERIFY(F.Load(F.Path(u"before.dat"_s), {Chan(u"Before"_s, 9)}));
        QVERIFY(WriteChannelFile(Viewer(u"channels.dat"_s), {Chan(u"A"_s, 1), Chan(u"B"_s, 2)}));
        const QByteArray damaged =
            MakeChannelFile({Chan(u"Z"_s, 26)}) + QByteArray(40, 'x'); // a record cut short
        QVERIFY(WriteWholeFile(Viewer(u"channels.Odel"_s), damaged));

        TDialogSeam::ClearShown();
        TDialogSeam::AddAnswer(goOn);
        QVERIFY(F.Trigger(u"actOpenDVBViewerFile"_s, {.UpdateActionsFirst = true}));
        const std::vector<TShownMessage>& shown = TDialogSeam::Shown();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].Kind, TMessageKind::WarningQuestion);
        QVERIFY2(shown[0].Text.contains(Native(Viewer(u"channels.Odel"_s))) &&
                     shown[0].Text.contains(u"cut short"_s) &&
                     shown[0].Text.contains(u"1 deleted channel could be read"_s),
                 qPrintable(shown[0].Text));
        QCOMPARE(ReadWholeFile(Viewer(u"channels.Odel"_s)), damaged);
        if (goOn) {
            QCOMPARE(Document().FileName(), Viewer(u"channels.dat"_s));
            QCOMPARE(Tree().TopCount(), 2);
            int deleted = 0;
            for (const auto& c : F->Channels().Channels())
                deleted += c->State == csDeleted ? 1 : 0;
            QCOMPARE(deleted, 1);
        } else {
            QCOMPARE(Document().FileName(), F.Path(u"before.dat"_s));
            QCOMPARE(Tree().TopCount(), 1);
            QCOMPARE(Tree().ChannelAt(0)->Name(), u"Before"_s);
        }
    }
};

QTEST_MAIN(TestSavingKeepsEverything)
#include "tst_savingkeepseverything.moc"
