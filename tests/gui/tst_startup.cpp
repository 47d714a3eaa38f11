#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelTreeModel.h"
#include "main/UMain.h"
#include "platform/USingleInstance.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "ui/UShowRunning.h"
#include "viewer/UViewerStartup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString ProgramPath() {
#ifdef Q_OS_WIN
    return qEnvironmentVariable("ORVANE_BINARY_DIR") + QStringLiteral("/src/app/orvane.exe");
#else
    return qEnvironmentVariable("ORVANE_BINARY_DIR") + QStringLiteral("/src/app/orvane");
#endif
}

// The program with its own data folder; the runtime folder (and so the instance lock) is the
// test's.
void StartProgram(QProcess& process, const QString& dataHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Killing the waiting program would otherwise be reported as its leak.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ProgramPath(), QStringList());
}

// Where the started program keeps its files: in the data home given to it, and on Windows in
// the machine's program data folder (a fresh one for each test under Wine).
QString ProgramDataHome(const QTemporaryDir& data) {
#ifdef Q_OS_WIN
    Q_UNUSED(data);
    return QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData"));
#else
    return data.path();
#endif
}

// The folders a user may pick instead of starting the viewer: one that holds the viewer's list
// and two that do not (one has only a folder of that name).
struct TChoosableFolders {
    QTemporaryDir Dir;
    QString WithList = Dir.filePath(QStringLiteral("viewer data"));
    QString WithoutList = Dir.filePath(QStringLiteral("somewhere else"));
    QString ListIsFolder = Dir.filePath(QStringLiteral("odd"));

    bool Make() const {
        return Dir.isValid() && QDir().mkpath(WithoutList) &&
               QDir().mkpath(ListIsFolder + QStringLiteral("/channels.dat")) &&
               WriteChannelFile(WithList + QStringLiteral("/channels.dat"),
                                {TChannelRecBuilder().Name(QStringLiteral("Das Erste")).Video(),
                                 TChannelRecBuilder().Name(QStringLiteral("arte")).Video()});
    }
    QString Named(const QString& name) const {
        if (name == u"with list")
            return WithList;
        if (name == u"without list")
            return WithoutList;
        if (name == u"list is a folder")
            return ListIsFolder;
        return QString(); // the picker cancelled
    }
};

// Another window in front of the program's: another program's on Windows, where a window of
// this process could not come before the process's own modal question; on the offscreen
// platform, which has no other programs, a window of this process.
class TWindowInFront {
public:
    TWindowInFront() = default;
    TWindowInFront(const TWindowInFront&) = delete;
    TWindowInFront& operator=(const TWindowInFront&) = delete;
    ~TWindowInFront() {
        if (FProgram.state() != QProcess::NotRunning) {
            FProgram.kill();
            FProgram.waitForFinished();
        }
    }

    // True once the window is in front and none of this process's is active.
    bool Show() {
        if (QGuiApplication::platformName() == u"windows") {
            FProgram.start(u"notepad.exe"_s, QStringList());
            const auto notOurs = [] { return QApplication::activeWindow() == nullptr; };
            // Notepad may take the foreground more than once while it starts; on a loaded
            // machine a late grab came after the running program had come forward.
            return FProgram.waitForStarted() && QTest::qWaitFor(notOurs, 10000) &&
                   (QTest::qWait(1500), notOurs());
        }
        FWidget.setWindowTitle(u"Another program"_s);
        FWidget.resize(200, 100);
        FWidget.show();
        FWidget.activateWindow();
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == &FWidget; });
    }

private:
    QWidget FWidget;
    QProcess FProgram;
};

// The folder as the settings keep it: as the viewer gives its own, ending with a separator.
QString StoredForm(const QString& folder) {
    return QDir::toNativeSeparators(folder) + QDir::separator();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo::exists(ProgramPath()), qPrintable(ProgramPath())); }
    // Each test starts as a first start: no settings, and none in the file, which a main
    // window writes when it closes.
    void init() {
        ResetSettings();
        QFile::remove(SettingsFileName());
    }

    void secondInstanceLeavesAtOnceWithoutTouchingAnything() {
        TSingleInstance first;
        QVERIFY(first.TryAcquire());
        QTemporaryDir data;
        QProcess second;
        StartProgram(second, data.path());
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // It left before the program data folder was even made.
        QVERIFY(!QFileInfo::exists(ProgramDataHome(data) + QStringLiteral("/Orvane")));
    }

    // The running program hears the second start: the second asks it to show itself, then
    // leaves as before.
    void secondStartAsksTheRunningOneToShowItself() {
        TSingleInstance first;
        QVERIFY(first.TryAcquire());
        int asked = 0;
        QVERIFY(first.ListenForShowRequests([&asked] { ++asked; }));
        QTemporaryDir data;
        QProcess second;
        StartProgram(second, data.path());
        QVERIFY(second.waitForStarted());
        // Waiting with the event loop running, in which the first answers.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(asked, 1);
        QVERIFY(!QFileInfo::exists(ProgramDataHome(data) + QStringLiteral("/Orvane")));
    }

    // What the running program does when asked: whatever window the user needs comes to the
    // front, from behind another program's window or from the task bar.
    void secondStartBringsTheRunningWindowForward_data() {
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("question"); // the first-start question is still open
        QTest::newRow("main window behind another") << false << false;
        QTest::newRow("main window minimised") << true << false;
        QTest::newRow("first-start question behind another") << false << true;
    }
    void secondStartBringsTheRunningWindowForward() {
        QFETCH(bool, minimised);
        QFETCH(bool, question);
        TMainWindowFixture window;
        QVERIFY(window.Prepare({.Seam = false}));
        QVERIFY(window.Open({.Show = !question}));
        TSingleInstance first;
        QVERIFY(first.TryAcquire());
        QVERIFY(first.ListenForShowRequests([&window] { BringProgramForward(&window.Main()); }));
        QTemporaryDir data;
        TWindowInFront other;
        // The window that comes to the front; checked while it still exists.
        const auto secondStartShows = [&](QWidget* expected) {
            QVERIFY(other.Show());
            if (minimised) {
                window->showMinimized();
                QTRY_VERIFY(window->isMinimized());
            }
            QProcess second;
            StartProgram(second, data.path());
            QVERIFY(second.waitForStarted());
            QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
            QCOMPARE(second.exitCode(), 0);
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == expected, 15000);
            QVERIFY(!expected->isMinimized());
        };

        if (question) {
            bool checked = false;
            const auto asked = WhenModal([&](QWidget* box) {
                secondStartShows(box);
                checked = !QTest::currentTestFailed();
            });
            ShowInfoChoice(LaunchViewerMessage(), {ChooseFolderCaption()});
            QVERIFY(checked);
        } else {
            secondStartShows(&window.Main());
        }
        window.Cleanup();
    }

    void firstStartSeedsTheHelpPagesAndWaitsForTheUser() {
        QTemporaryDir data;
        QProcess program;
        StartProgram(program, data.path());
        QVERIFY(program.waitForStarted());
        const QString page =
            ProgramDataHome(data) + QStringLiteral("/Orvane/Language/English/Main.rtf");
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(page) && waited.elapsed() < 30000 &&
               program.state() == QProcess::Running)
            QTest::qWait(100);
        QVERIFY(QFileInfo::exists(page));
        // Without a known data folder and no viewer, it waits for the user's OK; it has not
        // gone on to save settings or ended.
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(ProgramDataHome(data) + QStringLiteral("/Orvane/Orvane.Ini")));
        program.kill();
        program.waitForFinished();
    }

    // What the program waits on above: the start-up check it runs before the main window
    // shows, here in this process so that its question can be read.
    void startUpCheckAsksToLaunchTheViewer() {
        // The run's own fresh data folder holds no settings: the folder is not known yet.
        TDialogSeam::Install();
        const bool goesOn = CheckViewerDataFolder();
        const std::vector<TShownMessage> shown = TDialogSeam::Shown();
        TDialogSeam::Uninstall();

        QVERIFY(!goesOn); // no viewer came up: the program ends
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front().Kind, TMessageKind::Information);
        QCOMPARE(shown.front().Text, QStringLiteral("Orvane needs to know the DVBViewer data "
                                                    "folder.\r\nPlease launch DVBViewer, then "
                                                    "click OK."));
        QVERIFY(Settings().DVBViewerDataFolder.isEmpty());
    }

    // "Choose Folder..." beside OK: each round the user either clicks OK (the program then
    // needs the viewer) or picks a folder; only a folder with channels.dat ends the question.
    void chosenFolderStandsInForTheViewer_data() {
        QTest::addColumn<QStringList>("picked");  // one folder per "Choose Folder...", then OK
        QTest::addColumn<QString>("accepted");    // the folder taken; empty: the program ends
        QTest::addColumn<QStringList>("refused"); // the folders refused with a message

        QTest::newRow("folder with the list")
            << QStringList{u"with list"_s} << u"with list"_s << QStringList();
        QTest::newRow("refused, then the right folder")
            << QStringList{u"without list"_s, u"with list"_s} << u"with list"_s
            << QStringList{u"without list"_s};
        QTest::newRow("channels.dat that is a folder")
            << QStringList{u"list is a folder"_s, u"with list"_s} << u"with list"_s
            << QStringList{u"list is a folder"_s};
        QTest::newRow("refused, then OK")
            << QStringList{u"without list"_s} << QString() << QStringList{u"without list"_s};
        QTest::newRow("picker cancelled, then OK")
            << QStringList{u"cancel"_s} << QString() << QStringList();
        QTest::newRow("picker cancelled, then the right folder")
            << QStringList{u"cancel"_s, u"with list"_s} << u"with list"_s << QStringList();
    }
    void chosenFolderStandsInForTheViewer() {
        QFETCH(QStringList, picked);
        QFETCH(QString, accepted);
        QFETCH(QStringList, refused);
        TChoosableFolders folders;
        QVERIFY(folders.Make());

        TDialogSeam::Install();
        for (const QString& name : picked) {
            TDialogSeam::AddChoice(1);
            TDialogSeam::AddFileName(folders.Named(name));
        }
        // Then OK, when the last folder did not end the question.
        const bool goesOn = CheckViewerDataFolder();
        const std::vector<TShownMessage> shown = TDialogSeam::Shown();
        const int unanswered = TDialogSeam::UnansweredQuestions();
        TDialogSeam::Uninstall();

        QCOMPARE(goesOn, !accepted.isEmpty());
        QCOMPARE(unanswered, 0);
        // The question each round; a refusal after the round that picked a wrong folder; the
        // folder taken at the end, in the words of a detected one.
        std::vector<std::pair<TMessageKind, QString>> expected;
        for (const QString& name : picked) {
            expected.emplace_back(TMessageKind::Information, LaunchViewerMessage());
            if (refused.contains(name))
                expected.emplace_back(
                    TMessageKind::Warning,
                    NoChannelListMessage(QDir::toNativeSeparators(folders.Named(name))));
        }
        if (accepted.isEmpty())
            expected.emplace_back(TMessageKind::Information, LaunchViewerMessage());
        else
            expected.emplace_back(TMessageKind::Information,
                                  ChosenFolderMessage(StoredForm(folders.Named(accepted))));
        QCOMPARE(shown.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(shown[i].Kind, expected[i].first);
            QCOMPARE(shown[i].Text, expected[i].second);
        }
        if (accepted.isEmpty()) {
            QVERIFY(Settings().DVBViewerDataFolder.isEmpty());
            QVERIFY(Settings().DefaultWorkFolder.isEmpty());
        } else {
            QCOMPARE(Settings().DVBViewerDataFolder, StoredForm(folders.Named(accepted)));
            QCOMPARE(Settings().DefaultWorkFolder,
                     GetProgramDataFolder() + u"Channels"_s + QDir::separator());
        }
    }

    // The same through the real boxes and the real folder picker, and on into the main window,
    // whose "Open DVBViewer" then reads the chosen folder's list as it would a detected one's.
    void chooseFolderThroughTheRealDialogsOpensItsList() {
#ifdef Q_OS_WIN
        QSKIP("Windows shows its own folder picker, whose fields a test cannot reach");
#endif
        TChoosableFolders folders;
        QVERIFY(folders.Make());

        QStringList buttons;
        QString pickerTitle;
        QString chosenText;
        std::unique_ptr<TModalRun> picker;
        std::unique_ptr<TModalRun> chosen;
        const auto question = WhenModal(
            [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box);
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                QPushButton* choose = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == ChooseFolderCaption())
                        choose = qobject_cast<QPushButton*>(button);
                }
                QVERIFY(choose);
                QCOMPARE(box->defaultButton()->text(), u"OK"_s);
                picker = WhenModal(
                    [&](QWidget* p) {
                        auto* dialog = qobject_cast<QFileDialog*>(p);
                        QVERIFY(dialog);
                        pickerTitle = dialog->windowTitle();
                        chosen = WhenModal(
                            [&](QWidget* c) {
                                auto* done = qobject_cast<QMessageBox*>(c);
                                QVERIFY(done);
                                chosenText = done->text();
                            },
                            {.Poll = true});
                        auto* name = Child<QLineEdit>(dialog, "fileNameEdit");
                        QVERIFY(name);
                        name->setFocus();
                        name->setText(folders.WithList);
                        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                    },
                    {.Poll = true, .CloseAfter = false});
                choose->click();
            },
            {.CloseAfter = false});
        QVERIFY(CheckViewerDataFolder());
        QVERIFY(picker && picker->Ran());
        QVERIFY(chosen && chosen->Ran());

        QCOMPARE(buttons, (QStringList{u"OK"_s, ChooseFolderCaption()}));
        QCOMPARE(pickerTitle, ChooseFolderTitle());
        QCOMPARE(chosenText,
                 ChosenFolderMessage(StoredForm(folders.WithList)).replace(u"\r\n"_s, u"\n"_s));
        QCOMPARE(Settings().DVBViewerDataFolder, StoredForm(folders.WithList));

        TMainWindowFixture window;
        TDialogSeam::Install();
        QVERIFY(window.Open());
        QVERIFY(window.Trigger(u"actOpenDVBViewerFile"_s));
        QCOMPARE(window.Tree().TopCount(), 2);
        QCOMPARE(window.Tree().ChannelAt(1)->Name(), u"arte"_s);
        window.Cleanup();
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
