// A save ended abruptly at every step: a child process runs "Save DVBViewer" or "Save" and
// ends itself, without any cleanup, just before or after the step the test names (a file
// written beside its target, a rename, a removal). Afterwards the viewer's list, its deleted
// channels file and every backup each hold their old or their new bytes, never a mix, and no
// channel of the list is missing from both the list and its deleted channels file.

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "main/UEditCommands.h"
#include "platform/UAtomicFile.h"
#include "settings/USettings.h"
#include "ui/UUserPrompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr int DiedOnPurpose = 42;

TChannelRecBuilder Chan(const QString& name, quint16 sid) {
    return TChannelRecBuilder()
        .Name(name)
        .Category(u"Cat"_s)
        .Root(u"Root"_s)
        .TunerType(ttSatellite)
        .Ids(sid, 1, 1)
        .Video();
}

// Before the save: the list A B (with its audio track) C D, deleted E F.
QList<TChannelRec> OldList() {
    return {Chan(u"A"_s, 1), Chan(u"B"_s, 2), Chan(u"b1"_s, 2).SubChannel(), Chan(u"C"_s, 3),
            Chan(u"D"_s, 4)};
}
QList<TChannelRec> OldDeleted() {
    return {Chan(u"E"_s, 5), Chan(u"F"_s, 6)};
}
// Channels that must survive any crash somewhere in the list or its deleted file (F was
// deleted for good, so it may or may not).
const QStringList MustSurvive{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};

// Answers every question with Yes and says nothing: the child has no one to ask.
class TSilentPrompt : public TUserPrompt {
public:
    void ShowInfoMessage(const QString&) override {}
    void ShowWarningMessage(const QString&) override {}
    void ShowErrorMessage(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    bool AskConfirmation(const QString&) override { return true; }
    bool AskWarningQuestion(const QString&) override { return true; }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

int StepsLeft = -1;

void DieAtStep(const char* step, const QString& fileName) {
    if (StepsLeft-- != 0)
        return;
    std::fprintf(stdout, "%s %s\n", step, qPrintable(QFileInfo(fileName).fileName()));
    std::fflush(stdout);
    std::_Exit(DiedOnPurpose);
}

// The child: one session's edits (E restored, B deleted, F deleted for good, C renamed),
// then the save, ended at the step numbered dieAt (none for -1).
int RunChild(const QString& mode, const QString& list, int dieAt) {
    Settings().ConfirmDeleteChecked = false;
    TSilentPrompt prompt;
    TChannelDocument document(prompt);
    document.LoadChannelList(list);
    TEditCommands edit(document);
    TChannelTreeModel& tree = document.Tree();
    std::map<QString, TChannel*> byName;
    for (const auto& c : document.Channels().Channels())
        byName[c->Name()] = c.get();
    edit.RestoreChannels({byName[u"E"_s]});
    tree.UncheckAll();
    tree.CheckNode(1); // B
    edit.DeleteChecked();
    {
        TListChange change(document, u"Delete Permanently"_s);
        byName[u"F"_s]->State = csPermanentlyDeleted;
    }
    edit.EditChannelName(tree.NodeIndex(1), u"C2"_s);

    StepsLeft = dieAt;
    SetFileStepHook(&DieAtStep);
    if (mode == u"viewer")
        return document.SaveDVBViewer() ? 0 : 1;
    document.SaveChannelList(list, false);
    return 0;
}

// The main channels' names in a list file, or none when there is no such file.
QStringList NamesIn(const QString& path) {
    QStringList names;
    if (!QFileInfo(path).isFile())
        return names;
    TChannels list;
    list.AddFromFileAsDeleted(path);
    for (const auto& c : list.Channels())
        if (c->IsMainChannel())
            names << c->Name();
    return names;
}

// Every file of the folder by name (temporary files left by the crash apart).
std::map<QString, QByteArray> FilesIn(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = ReadWholeFile(QDir(folder).filePath(name));
    return files;
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    QString FViewer;
    QString FBackup;

    // The files as before the save.
    void Lay(const QString& folder) {
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteChannelFile(folder + u"channels.dat"_s, OldList()));
        QVERIFY(WriteChannelFile(folder + u"channels.Odel"_s, OldDeleted()));
        QDir(FBackup).removeRecursively();
        QVERIFY(EnsureProgramDataFolder());
        QVERIFY(WriteChannelFile(FBackup + u"channels.dat"_s, {Chan(u"First"_s, 1)}));
        QVERIFY(WriteChannelFile(FBackup + u"channels1.dat"_s, {Chan(u"Previous"_s, 1)}));
        QVERIFY(WriteChannelFile(FBackup + u"channels1.Odel"_s, {Chan(u"PreviousGone"_s, 1)}));
        QVERIFY(WriteChannelFile(FBackup + u"channels2.dat"_s, {Chan(u"Oldest"_s, 1)}));
        QVERIFY(WriteChannelFile(FBackup + u"channels2.Odel"_s, {Chan(u"OldestGone"_s, 1)}));
    }

    // Runs the child; the step it died at ("" when it finished), and its exit code.
    std::pair<QString, int> Child(const QString& mode, int dieAt) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--child"_s, mode, FViewer, QString::number(dieAt)});
        if (!child.waitForFinished(60000))
            return {u"<no end>"_s, -1};
        return {QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), child.exitCode()};
    }

private Q_SLOTS:
    void init() {
        FTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(FTemp->isValid());
        FViewer = FTemp->path() + u"/viewer/"_s;
        FBackup = GetProgramDataFolder();
    }

    void everyFileIsOldOrNewAfterACrashAtAnyStep_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("Save DVBViewer") << u"viewer"_s;
        QTest::newRow("Save") << u"work"_s;
    }
    void everyFileIsOldOrNewAfterACrashAtAnyStep() {
        QFETCH(QString, mode);
        const bool viewer = mode == u"viewer";
        // Old and new contents of every file: before, and after a save that ran through.
        Lay(FViewer);
        const std::map<QString, QByteArray> oldViewer = FilesIn(FViewer);
        const std::map<QString, QByteArray> oldBackups = FilesIn(FBackup);
        const auto [none, finished] = Child(mode, -1);
        QCOMPARE(finished, 0);
        const std::map<QString, QByteArray> newViewer = FilesIn(FViewer);
        const std::map<QString, QByteArray> newBackups = FilesIn(FBackup);
        QCOMPARE(NamesIn(FViewer + u"channels.dat"_s),
                 QStringList({u"A"_s, u"C2"_s, u"D"_s, u"E"_s}));
        QCOMPARE(NamesIn(FViewer + u"channels.Odel"_s), QStringList{u"B"_s});
        QVERIFY(viewer ? newBackups != oldBackups : newBackups == oldBackups);

        QStringList steps;
        for (int dieAt = 0;; ++dieAt) {
            Lay(FViewer);
            const auto [step, code] = Child(mode, dieAt);
            if (code == 0)
                break;
            QCOMPARE(code, DiedOnPurpose);
            QVERIFY(dieAt < 100);
            steps << step;
            const QString where = u"after dying at step %1, %2"_s.arg(dieAt).arg(step);

            const std::map<QString, QByteArray> nowViewer = FilesIn(FViewer);
            for (const QString& name : {u"channels.dat"_s, u"channels.Odel"_s}) {
                const QByteArray now = nowViewer.count(name) ? nowViewer.at(name) : "<none>";
                const bool known = now == oldViewer.at(name) || now == newViewer.at(name);
                // The deleted file may hold old and new deleted channels for a moment.
                const bool both = name == u"channels.Odel" &&
                                  NamesIn(FViewer + name) == QStringList({u"B"_s, u"E"_s, u"F"_s});
                QVERIFY2(known || both, qPrintable(name + u" is neither old nor new "_s + where));
            }
            QSet<QString> present;
            for (const QString& name :
                 NamesIn(FViewer + u"channels.dat"_s) + NamesIn(FViewer + u"channels.Odel"_s))
                present << (name == u"C2" ? u"C"_s : name);
            for (const QString& name : MustSurvive)
                QVERIFY2(present.contains(name), qPrintable(name + u" is lost "_s + where));

            const std::map<QString, QByteArray> nowBackups = FilesIn(FBackup);
            QSet<QString> names;
            for (const auto* files : {&oldBackups, &newBackups, &nowBackups})
                for (const auto& [name, bytes] : *files)
                    names << name;
            for (const QString& name : names) {
                if (!name.startsWith(u"channels"_s))
                    continue;
                const auto bytesIn = [&name](const std::map<QString, QByteArray>& files) {
                    return files.count(name) ? files.at(name) : QByteArray("<none>");
                };
                const QByteArray now = bytesIn(nowBackups);
                QVERIFY2(now == bytesIn(oldBackups) || now == bytesIn(newBackups),
                         qPrintable(u"backup "_s + name + u" is neither old nor new "_s + where));
            }
        }
        // The child did die at each kind of step, in both files.
        const QString all = steps.join(u'\n');
        for (const QString& kind :
             {u"stage channels.dat"_s, u"written channels.Odel"_s, u"rename channels.dat"_s,
              u"renamed channels.dat"_s, u"rename channels.Odel"_s})
            QVERIFY2(all.contains(kind), qPrintable(kind + u" missing from:\n"_s + all));
        if (viewer)
            QVERIFY2(all.contains(u"renamed channels1.dat"_s) &&
                         all.contains(u"renamed channels2.Odel"_s),
                     qPrintable(all));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"--child") {
        Settings().DVBViewerDataFolder = args[3];
        return RunChild(args[2], args[3] + u"channels.dat"_s, args[4].toInt());
    }
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashsafety.moc"
