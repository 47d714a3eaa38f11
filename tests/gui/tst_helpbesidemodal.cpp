/*
 * Checks that help windows opened from inside a modal dialog accept mouse input while that dialog
 * is still running. It covers several dialogs reached from the main window, a dialog opened from
 * inside another modal dialog, and confirms the main window itself stays blocked. Each test
 * triggers a command whose dialog is caught by a WhenModal callback. The callback opens help by
 * button or F1, clicks Copy and OK on the help window with real window mouse events, and sets
 * flags that the test checks once the command returns. init gives each test a fresh main window
 * with help pages installed and a three-channel list loaded. cleanup closes all help windows
 * before resetting the fixture.
 */
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "help/UHelp.h"
#include "help/UMyHelp.h"
#include "main/UMain.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <memory>

using namespace Qt::StringLiterals;

// Help pages are windows of their own that live beside the modal windows asking for them:
// opened from inside a running modal window, a page must answer the mouse at once, not only
// after that window has closed.
class TestHelpBesideModal : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    // Clicks a button through its window, where a blocked window drops the click.
    static void ClickThroughWindow(QPushButton* button) {
        // The button's centre is mapped into window coordinates and the click is sent to the
        // window handle, so Qt's modal blocking applies as it would to a user. Calling click()
        // directly would bypass that blocking.
        QWidget* window = button->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window, button->rect().center()));
    }

private Q_SLOTS:
    // Q_INIT_RESOURCE registers the orvane_help resource linked into the test.
    void initTestCase() { Q_INIT_RESOURCE(orvane_help); }

    void init() {
        QVERIFY(F.Prepare());
        // Help pages are installed into the data folder before the main window opens.
        QVERIFY(InstallHelpPages(GetProgramDataFolder()));
        QVERIFY(F.Open());
        // An IPTV channel for the IPTV window, a deleted one for the restore window.
        TChannelRecBuilder iptv;
        // The middle record is the IPTV channel, between two plain video channels.
        iptv.TunerType(ttIPTV).Ids(1, 2, 3).Video().Root(u"IPTV"_s).Name(u"Net"_s);
        const QString path = F.Path(u"work.dat"_s);
        QVERIFY(WriteChannelFile(path, {TChannelRecBuilder().Name(u"A"_s).Video(), iptv,
                                        TChannelRecBuilder().Name(u"B"_s).Video()}));
        F->Document().LoadChannelList(path);
    }

    void cleanup() {
        HelpWindowsManager().CloseAll();
        F.Cleanup();
    }

    // Each row names the command, the objectName of the dialog it must show, the help page id, and
    // the help button's name. The same dialog appears once with a button and once with F1.
    void helpPageIsUsableWhileItsModalWindowRuns_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("helpButton"); // empty: F1
        const QString help = u"btnHelp"_s;
        QTest::newRow("settings") << u"actSettings"_s << u"frmSettings"_s << int(hpSettings)
                                  << help;
        QTest::newRow("code page")
            << u"actCodepage"_s << u"frmCodePage"_s << int(hpCodePage) << help;
        QTest::newRow("reorder preview")
            << u"actMakeManHappy"_s << u"frmMakeManHappy"_s << int(hpHappyMan) << help;
        QTest::newRow("reorder preview, F1")
            << u"actMakeManHappy"_s << u"frmMakeManHappy"_s << int(hpHappyMan) << QString();
        QTest::newRow("restore, F1")
            << u"actRestoreDeleted"_s << u"frmRestore"_s << int(hpRestore) << QString();
        QTest::newRow("IPTV") << u"actMakeIPTVXepgReady"_s << u"frmMakeIPTVXepg"_s
                              << int(hpIPTV2Xepg) << help;
    }
    void helpPageIsUsableWhileItsModalWindowRuns() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(int, page);
        QFETCH(QString, helpButton);
        // Clearing the clipboard means the later wait for non-empty text proves the Copy click
        // worked.
        QApplication::clipboard()->clear();

        QString shownWindow;
        bool helpOpened = false, copied = false, closedByOK = false, modalStillOpen = false;
        // Whatever happens in the body, the modal window closes in the end.
        const auto modal = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            shownWindow = dialog->objectName();
            if (helpButton.isEmpty()) {
                QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
            } else {
                auto* button = Child<QPushButton>(dialog, helpButton);
                QVERIFY(button);
                ClickThroughWindow(button);
            }
            // The help window may appear only after later events, so the check polls.
            QTRY_VERIFY(HelpWindowsManager().Window(page));
            TfrmHelp* help = HelpWindowsManager().Window(page);
            helpOpened = true;
            // Waiting until the window is exposed ensures the clicks land on a window that is
            // actually shown.
            QVERIFY(QTest::qWaitForWindowExposed(help));

            ClickThroughWindow(Child<QPushButton>(help, "btnCopy"));
            QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
            // The copy must equal the page's full plain text, not just be non-empty.
            copied = QApplication::clipboard()->text() == help->reHelp()->toPlainText();

            ClickThroughWindow(Child<QPushButton>(help, "btnOK"));
            // OK must close the page while the dialog keeps running.
            QTRY_VERIFY(!HelpWindowsManager().IsLaunched(page));
            closedByOK = true;
            // The dialog must still be visible and still be the active modal widget, so closing
            // help did not end it.
            modalStillOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        });
        // The flags are checked once this returns, by which point the callback has filled them.
        QVERIFY(F.Trigger(command, {.UpdateActionsFirst = true, .ProcessEvents = false}));

        QCOMPARE(shownWindow, window);
        QVERIFY(helpOpened);
        QVERIFY(copied);
        QVERIFY(closedByOK);
        QVERIFY(modalStillOpen);
        // No modal widget may remain after the command ends.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The restore window opens a check window of its own, modal on top of it: help from there
    // must be usable while both still run.
    void helpFromAWindowTheRestoreWindowOpensIsUsable() {
        // A deleted channel gives the restore window a tree its check window can work on.
        const QString list = F.Path(u"work.dat"_s);
        // The deleted channel goes into the file named after the channel list, and the list is
        // then reloaded.
        QVERIFY(WriteChannelFile(TChannelDocument::DeletedFileName(list),
                                 {TChannelRecBuilder().Name(u"Gone"_s).Video()}));
        F->Document().LoadChannelList(list);
        QApplication::clipboard()->clear();
        QString restoreShown, checkShown;
        bool copied = false, closedByOK = false, bothStillOpen = false;
        const auto modal = WhenModal([&](QWidget* outer) {
            auto* restore = qobject_cast<QDialog*>(outer);
            QVERIFY(restore);
            restoreShown = restore->objectName();
            // The inner watcher is set up inside the outer callback, so it catches the check
            // dialog opened from the restore window. It captures restore by value for its
            // comparison.
            const auto inner = WhenModal([&, restore](QWidget* w) {
                auto* check = qobject_cast<QDialog*>(w);
                QVERIFY(check);
                // This ensures the inner watcher caught the new check dialog and not the restore
                // window again.
                QVERIFY(check != restore);
                checkShown = check->objectName();
                auto* button = Child<QPushButton>(check, "btnHelp");
                QVERIFY(button);
                ClickThroughWindow(button);
                QTRY_VERIFY(HelpWindowsManager().Window(hpCheckUncheck));
                TfrmHelp* help = HelpWindowsManager().Window(hpCheckUncheck);
                QVERIFY(QTest::qWaitForWindowExposed(help));
                ClickThroughWindow(Child<QPushButton>(help, "btnCopy"));
                QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
                copied = QApplication::clipboard()->text() == help->reHelp()->toPlainText();
                ClickThroughWindow(Child<QPushButton>(help, "btnOK"));
                QTRY_VERIFY(!HelpWindowsManager().IsLaunched(hpCheckUncheck));
                closedByOK = true;
                // Both dialogs must still be shown, with the check dialog the active modal one.
                bothStillOpen = check->isVisible() && restore->isVisible() &&
                                QApplication::activeModalWidget() == check;
            });
            // Once the check dialog has been handled, the restore window is rejected so the outer
            // command can return.
            QVERIFY(Trigger(restore, u"actChecking"_s, {.ProcessEvents = false}));
            restore->reject();
        });
        QVERIFY(F.Trigger(u"actRestoreDeleted"_s,
                          {.UpdateActionsFirst = true, .ProcessEvents = false}));

        QCOMPARE(restoreShown, u"frmRestore"_s);
        QCOMPARE(checkShown, u"frmChecking"_s);
        QVERIFY(copied);
        QVERIFY(closedByOK);
        QVERIFY(bothStillOpen);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The main window stays blocked while a window-modal window runs.
    void mainWindowWaitsForTheModalWindow() {
        bool mainBlocked = false;
        const auto modal = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            // A click on the main window's menu bar would open a menu if the click got through.
            const int before = F->findChildren<QWidget*>().size();
            // The point (10, 5) lies near the main window's top-left corner.
            QTest::mouseClick(F->windowHandle(), Qt::LeftButton, {}, QPoint(10, 5));
            QCoreApplication::processEvents();
            // The main window counts as blocked only if the dialog is still the modal widget, no
            // popup is open, and no new child widget appeared.
            mainBlocked = QApplication::activeModalWidget() == dialog &&
                          QApplication::activePopupWidget() == nullptr &&
                          F->findChildren<QWidget*>().size() == before;
            // Rejecting the dialog ends the command so the test can continue.
            dialog->reject();
        });
        QVERIFY(F.Trigger(u"actSettings"_s, {.UpdateActionsFirst = true, .ProcessEvents = false}));
        QVERIFY(mainBlocked);
    }
};

QTEST_MAIN(TestHelpBesideModal)
#include "tst_helpbesidemodal.moc"
