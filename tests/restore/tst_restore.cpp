/*
 * Tests the restore window opened from the main window through "Restore Deleted...": which deleted
 * channels it lists and ticks, how restoring and deleting for good change the main tree, the
 * document and the deleted file, and how its ticks, keys and commands relate to the main window's.
 * Most tests load a five-channel list with LoadFive, delete some channels through DeleteFromMain,
 * then drive the window inside RunRestore. The steps run while the window is modal and store what
 * they see in captured variables, which are compared once it has closed. init opens the main
 * window and creates the restore window before each test, and cleanup closes help windows and the
 * fixture.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "help/UMyHelp.h"
#include "main/UEditCommands.h"
#include "main/UMain.h"
#include "restore/URestore.h"
#include "selection/UChecking.h"
#include "selection/UGoTo.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

namespace {

// Renders each top node as its name, then "+name" for each audio track, then "*" when ticked; a
// ticked B with track b gives "B+b*".
QStringList NamesOf(const TChannelTreeModel& tree) {
    QStringList names;
    for (int r = 0; r < tree.TopCount(); ++r) {
        QString entry = tree.ChannelAt(r)->Name();
        for (const TChannel* sub : tree.SubChannelsAt(r))
            entry += u'+' + sub->Name();
        if (tree.IsNodeChecked(r))
            entry += u'*';
        names << entry;
    }
    return names;
}

// Lists every channel of the file in file order, audio tracks included as entries of their own,
// unlike NamesOf; a deleted file with B and its track gives "B", "b".
QStringList NamesInFile(const QString& path) {
    TChannels list;
    list.LoadFromFile(path);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Channel(i)->Name();
    return names;
}

} // namespace

class TestRestore : public QObject {
    Q_OBJECT

private:
    // F-> reaches the main window (document, tree, channels), while F. reaches the fixture's own
    // helpers (paths, triggers, child lookup, active tree).
    TMainWindowFixture F;
    // Set in init and cleared in cleanup; the tests reach the window only through the modal
    // callback.
    TfrmRestore* FRestore = nullptr;

    QString WorkFile() const { return F.Path(QStringLiteral("work.dat")); }
    // The document derives the deleted file's name from the work file; deletions and permanent
    // drops reach it only when the list is saved.
    QString DeletedFile() const { return TChannelDocument::DeletedFileName(WorkFile()); }
    TChannelTreeModel& Tree() const { return F->Tree(); }

    // A, B with its audio track b, C, D, E.
    void LoadFive() {
        QVERIFY(WriteChannelFile(
            WorkFile(), {Main("A"), Main("B"), Sub("b"), Main("C"), Main("D"), Main("E")}));
        F->Document().LoadChannelList(WorkFile());
    }

    // Ticks the named main channels of the main tree and runs "Delete Checked".
    void DeleteFromMain(const QStringList& names) {
        // Ticks only top nodes whose names match, so unknown names are ignored; ticks already set
        // stay and are deleted too.
        for (int r = 0; r < Tree().TopCount(); ++r)
            if (names.contains(Tree().ChannelAt(r)->Name()))
                Tree().CheckNode(r);
        // The commands object is built for each call; with ConfirmDeleteChecked off (see init) no
        // question is asked.
        TEditCommands(F->Document(), &F.Main()).DeleteChecked();
    }

    // Opens the window through "Restore Deleted..." and runs the steps while it is the modal
    // window; it is closed afterwards whatever they did.
    bool RunRestore(const std::function<void(TfrmRestore&)>& steps) {
        // The watcher is set up before the trigger because the window runs modally inside that
        // trigger, which returns only after it has closed.
        const auto modal = WhenModal([&](QWidget* w) {
            auto* window = qobject_cast<TfrmRestore*>(w);
            QVERIFY(window);
            steps(*window);
        });
        // A false result means the action could not be triggered, so the steps never ran.
        if (!F.Trigger(QStringLiteral("actRestoreDeleted"),
                       {.UpdateActionsFirst = true, .ProcessEvents = false}))
            return false;
        // True only when the modal callback ran, so a window that never became modal fails the
        // test.
        return modal->Ran();
    }

private Q_SLOTS:
    void init() {
        QVERIFY(F.Prepare());
        // Without this, each DeleteFromMain would ask for confirmation and stall the test.
        Settings().ConfirmDeleteChecked = false;
        QVERIFY(F.Open({.Show = false}));
        // Opened hidden so the restore window can be created before the main window is shown and
        // waited on; key clicks need an exposed window.
        FRestore = F->CreateRestoreWindow();
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(&F.Main()));
    }

    void cleanup() {
        HelpWindowsManager().CloseAll();
        F.Cleanup();
        FRestore = nullptr;
    }

    void listsTheLatestBatchTickedAndRestoresItAtTheEnd() {
        LoadFive();
        DeleteFromMain({u"A"_qs, u"B"_qs});
        DeleteFromMain({u"D"_qs});
        // Cleared here so the later IsModified check proves the restore alone marks the document
        // changed.
        F->Document().SetModified(false);

        QStringList listed, left;
        QString status, firstText, childText;
        bool activeWasRestoreTree = false;
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            activeWasRestoreTree = F.ActiveTree() == window.Tree();
            listed = NamesOf(window.Model());
            status = Child<QLabel>(&window, "StatusPanel0")->text();
            // The first node shows the full name, compared with channel 0 of the document's list,
            // which is A even while it is deleted.
            firstText = window.Model().NodeIndex(0).data().toString();
            // Sub index (1, 0) is B's audio track, shown by its plain name.
            childText = window.Model().SubIndex(1, 0).data().toString();
            QVERIFY(Trigger(&window, QStringLiteral("actRestore"), {.ProcessEvents = false}));
            // Only the ticked D has gone; A and B stay listed, unticked.
            left = NamesOf(window.Model());
        }));

        QVERIFY(activeWasRestoreTree);
        // Two batches were deleted (A, B then D); only the latest, D, comes ticked.
        QCOMPARE(listed, (QStringList{u"A"_qs, u"B+b"_qs, u"D*"_qs}));
        QCOMPARE(status, u"Checked: 1"_qs);
        QCOMPARE(firstText, F->Channels().Channel(0)->FullName());
        QCOMPARE(childText, u"b"_qs);
        QCOMPARE(left, (QStringList{u"A"_qs, u"B+b"_qs}));
        // Back at the end, ticked and numbered on; the restore counts as a change.
        QCOMPARE(NamesOf(Tree()), (QStringList{u"C"_qs, u"E"_qs, u"D*"_qs}));
        // Row 2 is D, after C and E.
        QVERIFY(Tree().NodeIndex(2).data().toString().startsWith(u"[2] D"_qs));
        // StatusPanel1 is the main window's checked count, now counting the restored D.
        QCOMPARE(F.Child<QLabel>("StatusPanel1")->text(), u"Checked: 1"_qs);
        QVERIFY(F->Document().IsModified());
        QVERIFY(F.ActiveTree() == F.MainTree());
    }

    void channelsOfTheDeletedFileAreListedUnticked() {
        // Everything read from the deleted file is deleted, audio tracks included; they are
        // still listed under their main channel only.
        QVERIFY(WriteChannelFile(DeletedFile(), {Main("X"), Sub("x"), Main("Y")}));
        // The deleted file is written first so that loading the work file reads it in.
        LoadFive();
        QStringList listed;
        QString status;
        bool restoreEnabled = true, uncheckEnabled = true;
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            listed = NamesOf(window.Model());
            status = Child<QLabel>(&window, "StatusPanel0")->text();
            restoreEnabled = Child<QAction>(&window, "actRestore")->isEnabled();
            uncheckEnabled = Child<QAction>(&window, "actUncheckAll")->isEnabled();
        }));
        QCOMPARE(listed, (QStringList{u"X+x"_qs, u"Y"_qs}));
        QCOMPARE(status, u"Checked: 0"_qs);
        // With nothing ticked, neither restoring nor unticking all is enabled.
        QVERIFY(!restoreEnabled);
        QVERIFY(!uncheckEnabled);
    }

    void restoringSeveralKeepsTheirOrderAndAudioTracks() {
        LoadFive();
        DeleteFromMain({u"A"_qs, u"B"_qs, u"D"_qs});
        QVERIFY(RunRestore([](TfrmRestore& window) {
            // The tool bar's last button, which the window names apart from its tool bar.
            auto* button = Child<QAction>(&window, "tbRestore");
            QVERIFY(button);
            QCOMPARE(Child<QToolBar>(&window, "tbDeleted")->actions().last(), button);
            // A, B and D came from one batch, so all are ticked and the button restores them
            // together, in their old order, after C and E.
            QVERIFY(Trigger(button, {.ProcessEvents = false}));
        }));
        QCOMPARE(NamesOf(Tree()), (QStringList{u"C"_qs, u"E"_qs, u"A*"_qs, u"B+b*"_qs, u"D*"_qs}));
        // Nothing is left to restore; the main tree has nodes, so the window still opens,
        // and lists nothing.
        QStringList listed{u"not shown"_qs};
        QVERIFY(RunRestore([&](TfrmRestore& window) { listed = NamesOf(window.Model()); }));
        QVERIFY(listed.isEmpty());
    }

    void deletePermanentlyDropsChannelsFromTheDeletedFile() {
        LoadFive();
        DeleteFromMain({u"A"_qs, u"B"_qs});
        // Saving writes the deleted file, where B's audio track b is stored as an entry of its
        // own.
        F->Document().SaveChannelList(WorkFile(), false);
        QCOMPARE(NamesInFile(DeletedFile()), (QStringList{u"A"_qs, u"B"_qs, u"b"_qs}));

        // No changes nothing; Yes drops the ticked A and keeps the unticked B.
        QStringList afterNo, afterYes;
        bool modifiedAfterNo = true;
        // Answers are used in order: the first question gets No, the second Yes.
        TDialogSeam::AddAnswer(false);
        TDialogSeam::AddAnswer(true);
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            // Unticks B so only A is ticked for the permanent delete.
            window.Model().UncheckNode(1);
            // Called directly so the actions follow the new ticks at once instead of waiting for
            // the timer.
            window.tiEnabledTimer();
            QVERIFY(
                Trigger(&window, QStringLiteral("actDeletePermanently"), {.ProcessEvents = false}));
            afterNo = NamesOf(window.Model());
            // Captured between the two triggers to show that answering No leaves the document
            // unmodified.
            modifiedAfterNo = F->Document().IsModified();
            QVERIFY(
                Trigger(&window, QStringLiteral("actDeletePermanently"), {.ProcessEvents = false}));
            afterYes = NamesOf(window.Model());
        }));
        QCOMPARE(TDialogSeam::ShownTexts(),
                 (QStringList{u"Delete checked channels permanently?"_qs,
                              u"Delete checked channels permanently?"_qs}));
        QCOMPARE(afterNo, (QStringList{u"A*"_qs, u"B+b"_qs}));
        QVERIFY(!modifiedAfterNo);
        QCOMPARE(afterYes, (QStringList{u"B+b"_qs}));
        QVERIFY(F->Document().IsModified());
        // A stays in the document's channel list, marked csPermanentlyDeleted, rather than
        // vanishing from it at once.
        QCOMPARE(F->Channels().Channel(0)->State, csPermanentlyDeleted);

        F->Document().SaveChannelList(WorkFile(), false);
        // On save A is left out of the deleted file; the main tree keeps C, D, E.
        QCOMPARE(NamesInFile(DeletedFile()), (QStringList{u"B"_qs, u"b"_qs}));
        QCOMPARE(NamesOf(Tree()), (QStringList{u"C"_qs, u"D"_qs, u"E"_qs}));

        // A channel deleted for good is never listed again; B, still of the latest batch,
        // comes ticked. With the last one gone the deleted file goes too.
        QStringList listed;
        // Yes for the third question, which drops B.
        TDialogSeam::AddAnswer(true);
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            listed = NamesOf(window.Model());
            QVERIFY(
                Trigger(&window, QStringLiteral("actDeletePermanently"), {.ProcessEvents = false}));
        }));
        // B still belongs to the latest deletion batch, so it is listed ticked.
        QCOMPARE(listed, (QStringList{u"B+b*"_qs}));
        F->Document().SaveChannelList(WorkFile(), false);
        // With no deleted channel left, saving removes the deleted file.
        QVERIFY(!QFileInfo::exists(DeletedFile()));
        QCOMPARE(NamesInFile(WorkFile()), (QStringList{u"C"_qs, u"D"_qs, u"E"_qs}));
    }

    void ticksInTheWindowCountThereOnly() {
        LoadFive();
        DeleteFromMain({u"A"_qs, u"B"_qs, u"C"_qs});
        // After A, B and C are gone the rows are D, E, so row 1 is E.
        Tree().CheckNode(1); // E, left ticked in the main tree
        const QString mainPanel = F.Child<QLabel>("StatusPanel1")->text();
        QCOMPARE(mainPanel, u"Checked: 1"_qs);

        QStringList statuses, afterShiftDown;
        int selectedAfterShiftDown = -1;
        int restoreCount = -1;
        bool restoreEnabledWithoutTicks = true, propertiesEnabled = false;
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            TChannelTreeView* tree = Child<TChannelTreeView>(&window, "tvDeleted");
            tree->setFocus();
            window.Tree().Select(window.Model().NodeIndex(0));
            // All three came ticked as one batch, so unticking A leaves 2.
            QTest::keyClick(tree, Qt::Key_Space); // unticks A
            statuses << Child<QLabel>(&window, "StatusPanel0")->text();
            // Shift+Down toggles the node it leaves: A ticked again, then B unticked.
            QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
            afterShiftDown = NamesOf(window.Model());
            // Two moves from row 0 end on row 2, C.
            selectedAfterShiftDown = window.Tree().SelectedNode().row();
            // Still 2: A ticked again, B unticked, C ticked.
            statuses << Child<QLabel>(&window, "StatusPanel0")->text();
            QVERIFY(Trigger(&window, QStringLiteral("actUncheckAll"), {.ProcessEvents = false}));
            statuses << Child<QLabel>(&window, "StatusPanel0")->text();
            // The workspace's restore count follows the window's ticks, now none.
            restoreCount = F.Workspace().RestoreCheckedCount();
            // Refreshes the actions so the enabled checks below see the unticked state.
            window.tiEnabledTimer();
            restoreEnabledWithoutTicks =
                Child<QAction>(&window, "actRestore")->isEnabled() ||
                Child<QAction>(&window, "actDeletePermanently")->isEnabled() ||
                Child<QAction>(&window, "actUncheckAll")->isEnabled();
            // The checking window stays available with nothing ticked.
            propertiesEnabled = Child<QAction>(&window, "actChecking")->isEnabled();
            statuses << F.Child<QLabel>("StatusPanel1")->text();
        }));
        QCOMPARE(statuses,
                 (QStringList{u"Checked: 2"_qs, u"Checked: 2"_qs, u"Checked: 0"_qs, mainPanel}));
        QCOMPARE(afterShiftDown, (QStringList{u"A*"_qs, u"B+b"_qs, u"C*"_qs}));
        QCOMPARE(selectedAfterShiftDown, 2);
        QCOMPARE(restoreCount, 0);
        QVERIFY(!restoreEnabledWithoutTicks);
        QVERIFY(propertiesEnabled);
        QCOMPARE(F.Child<QLabel>("StatusPanel1")->text(), mainPanel);
        // E's tick in the main tree was never touched by the window.
        QCOMPARE(F.CheckedCount(), 1);
    }

    void mainWindowCommandsActOnTheRestoreTree() {
        LoadFive();
        DeleteFromMain({u"A"_qs, u"B"_qs});
        // C is deleted in a later batch, so only C comes ticked at first.
        DeleteFromMain({u"C"_qs});
        QStringList afterCheckAll, afterInvert;
        bool bookmarked = false;
        int afterJump = -1;
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            QVERIFY(Trigger(&window, QStringLiteral("actCheckAll"), {.ProcessEvents = false}));
            afterCheckAll = NamesOf(window.Model());
            QVERIFY(
                Trigger(&window, QStringLiteral("actInvertChecking"), {.ProcessEvents = false}));
            afterInvert = NamesOf(window.Model());
            window.Tree().Select(window.Model().NodeIndex(0));
            QVERIFY(
                Trigger(&window, QStringLiteral("actToggleBookmark"), {.ProcessEvents = false}));
            // The shared bookmark command acted on the window's selected node, A.
            bookmarked = window.Model().ChannelAt(0)->IsBookMarked;
            // F3: the main window's jump to the previous bookmarked channel.
            window.Tree().Select(window.Model().NodeIndex(2));
            // From row 2 the jump goes back to A, the only bookmarked channel.
            QTest::keyClick(Child<TChannelTreeView>(&window, "tvDeleted"), Qt::Key_F3);
            afterJump = window.Tree().SelectedNode().row();
        }));
        QCOMPARE(afterCheckAll, (QStringList{u"A*"_qs, u"B+b*"_qs, u"C*"_qs}));
        QCOMPARE(afterInvert, (QStringList{u"A"_qs, u"B+b"_qs, u"C"_qs}));
        QVERIFY(bookmarked);
        QCOMPARE(afterJump, 0);
        // The main tree keeps D and E with no ticks: these commands acted on the window's tree
        // only.
        QCOMPARE(NamesOf(Tree()), (QStringList{u"D"_qs, u"E"_qs}));
        QCOMPARE(F.CheckedCount(), 0);
    }

    // Runs once with both selection windows remembered as hidden, once as shown.
    void ownSelectionWindowsKeepTheMainOnesRemembered_data() {
        QTest::addColumn<bool>("wasVisible");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown") << true;
    }
    void ownSelectionWindowsKeepTheMainOnesRemembered() {
        QFETCH(bool, wasVisible);
        LoadFive();
        DeleteFromMain({u"A"_qs});
        // Both remembered flags are set alike; the test checks they survive opening the windows
        // from the restore window.
        Settings().frmCheckingVisible = wasVisible;
        Settings().frmGoToVisible = wasVisible;
        bool sawChecking = false, sawGoToWithCheckedBox = false;
        QVERIFY(RunRestore([&](TfrmRestore& window) {
            {
                const auto checking = WhenModal([&](QWidget* modal) {
                    auto* w = qobject_cast<TfrmChecking*>(modal);
                    QVERIFY(w);
                    sawChecking = true;
                    Child<QPushButton>(w, "btnClose")->click();
                });
                QVERIFY(Trigger(&window, QStringLiteral("actChecking"), {.ProcessEvents = false}));
            }
            const auto goTo = WhenModal([&](QWidget* modal) {
                auto* w = qobject_cast<TfrmGoTo*>(modal);
                QVERIFY(w);
                // Opened from the restore window, the GoTo window shows its checked box.
                sawGoToWithCheckedBox = w->IsCheckedBoxVisible();
                Child<QPushButton>(w, "btnClose")->click();
            });
            QVERIFY(Trigger(&window, QStringLiteral("actGoTo"), {.ProcessEvents = false}));
        }));
        QVERIFY(sawChecking);
        QVERIFY(sawGoToWithCheckedBox);
        // Opening and closing the windows from the restore window left the remembered flags as
        // they were.
        QCOMPARE(Settings().frmCheckingVisible, wasVisible);
        QCOMPARE(Settings().frmGoToVisible, wasVisible);
    }

    void escapeClosesF1HelpsAndThePlaceIsKept() {
        LoadFive();
        DeleteFromMain({u"A"_qs});
        // Help pages must be installed for F1 to launch the restore help.
        QVERIFY(InstallHelpPages(GetProgramDataFolder()));
        // Stored place and client size; width 450 is expected back on opening, while the height
        // also holds the menu bar and is not compared.
        Settings().frmRestoreLeft = 30;
        Settings().frmRestoreTop = 40;
        Settings().frmRestoreClientWidth = 450;
        Settings().frmRestoreClientHeight = 380;
        bool closedByEscape = false;
        bool helpShown = false;
        QSize size;
        const auto modal = WhenModal([&](QWidget* w) {
            auto* window = qobject_cast<TfrmRestore*>(w);
            QVERIFY(window);
            size = window->size();
            QTest::keyClick(Child<TChannelTreeView>(window, "tvDeleted"), Qt::Key_F1);
            helpShown = HelpWindowsManager().IsLaunched(hpRestore);
            // Client area of 470 by 400, with the menu bar's height added to the window height.
            window->resize(470, 400 + Child<QMenuBar>(window, "mmRestore")->sizeHint().height());
            QTest::keyClick(Child<TChannelTreeView>(window, "tvDeleted"), Qt::Key_Escape);
            // Escape hides the window, which ends its modal run.
            closedByEscape = !window->isVisible();
        });
        QVERIFY(F.Trigger(QStringLiteral("actRestoreDeleted"), {.ProcessEvents = false}));
        QVERIFY(helpShown);
        QVERIFY(closedByEscape);
        QCOMPARE(size.width(), 450);
        // The stored size is the client area without the menu bar: 470 by 400.
        QCOMPARE(Settings().frmRestoreClientWidth, 470);
        QCOMPARE(Settings().frmRestoreClientHeight, 400);
        QVERIFY(F.ActiveTree() == F.MainTree());
    }
};

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
