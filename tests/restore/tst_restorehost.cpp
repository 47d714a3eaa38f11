// The restore window with a host of the test's own instead of the main window: what it hands
// back, which commands it runs for the host and which keys it passes on. This executable links
// no main window.

#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/SeamFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UWorkspace.h"
#include "restore/URestore.h"
#include "selection/USelectionHost.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Builds a video channel with the given name and a fixed category and root.
TChannelRec Rec(const char* name) {
    return TChannelRecBuilder()
        .Name(QLatin1String(name))
        .Category(QStringLiteral("Cat"))
        .Root(QStringLiteral("Root"))
        .Video()
        .Build();
}

} // namespace

// Drives the restore window against a host made of lambdas that record what they are asked and a
// set of stand-alone actions.
class TestRestoreHost : public QObject {
    Q_OBJECT

    TSeamFixture Seam;

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    std::unique_ptr<TDialogPrompt> FPrompt;
    std::unique_ptr<TChannelDocument> FDocument;
    TWorkspace FWorkspace;
    TSelectionHost FSelection{FWorkspace};
    // What the host was asked.
    QStringList FCalls;
    std::vector<TChannel*> FRestored;
    QList<int> FKeys;
    // The host's own commands; it has no "Tune".
    QObject FCommands;
    std::map<TCommandId, QAction*> FHostCommands;
    std::unique_ptr<TfrmRestore> FWindow;

    // Command returns null for any id not registered by HostCommand, such as Tune.
    TRestoreHost Host() {
        TRestoreHost host;
        host.Command = [this](TCommandId id) {
            const auto found = FHostCommands.find(id);
            return found == FHostCommands.end() ? nullptr : found->second;
        };
        host.UpdateActions = [this] { FCalls << u"UpdateActions"_qs; };
        // Keeps the channel vector handed over so a test can read which channels were restored.
        host.RestoreChannels = [this](const std::vector<TChannel*>& rc) {
            FCalls << u"RestoreChannels"_qs;
            FRestored = rc;
        };
        // Uses the function keys, as the main window's jumps do.
        host.FormKeyDown = [this](QKeyEvent* event) {
            // Control and Shift alone are refused unrecorded, so Ctrl+F3 leaves only F3 in FKeys;
            // F3 to F8 report handled, other keys are recorded but refused.
            const int key = event->key();
            if (key == Qt::Key_Control || key == Qt::Key_Shift)
                return false;
            FKeys << key;
            return key >= Qt::Key_F3 && key <= Qt::Key_F8;
        };
        return host;
    }

    // The action is owned by FCommands and mapped to the id; triggering it appends its object name
    // to FCalls.
    QAction* HostCommand(TCommandId id, const char* name) {
        auto* action = new QAction(&FCommands);
        FHostCommands[id] = action;
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this,
                [this, action] { FCalls << action->objectName(); });
        return action;
    }

private Q_SLOTS:
    void init() {
        Seam.Init();
        FCalls.clear();
        FRestored.clear();
        FKeys.clear();
        FHostCommands.clear();
        // FCommands outlives the tests, so the previous test's actions are deleted first.
        qDeleteAll(FCommands.children());
        HostCommand(cmSearch, "actSearch");
        HostCommand(cmToggleBookmark, "actToggleBookmark");
        HostCommand(cmDeleteAllBookmarks, "actDeleteAllBookmarks");
        HostCommand(cmCheckingByCategoryAndRoot, "actCheckingByCategoryAndRoot");
        HostCommand(cmCheckAll, "actCheckAll");
        HostCommand(cmInvertChecking, "actInvertChecking");
        FTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(FTemp->isValid());
        // A and B in the list, D and E deleted beside it.
        const QString list = FTemp->filePath(u"list.dat"_qs);
        QVERIFY(WriteChannelFile(list, {Rec("A"), Rec("B")}));
        // The ".Odel" file beside the list is read as its deleted channels, so D and E are listed.
        QVERIFY(WriteChannelFile(FTemp->filePath(u"list.Odel"_qs), {Rec("D"), Rec("E")}));
        FPrompt = std::make_unique<TDialogPrompt>();
        FDocument = std::make_unique<TChannelDocument>(*FPrompt);
        FDocument->LoadChannelList(list);
        FWindow = std::make_unique<TfrmRestore>(*FDocument, FSelection, Host());
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        // Both deleted channels, D and E, are listed.
        QCOMPARE(FWindow->Model().TopCount(), 2);
    }
    void cleanup() {
        // The window goes first, then the document, then the prompt, each before what it was built
        // from.
        FWindow.reset();
        FDocument.reset();
        FPrompt.reset();
        FTemp.reset();
        qDeleteAll(FCommands.children());
        Seam.Cleanup();
    }

    void restoreHandsTheTickedChannelsToTheHost() {
        // Row 1 is E.
        FWindow->Model().CheckNode(1);
        FWindow->tiEnabledTimer();
        QVERIFY(Trigger(FWindow.get(), u"actRestore"_qs));
        QCOMPARE(FCalls, QStringList{u"RestoreChannels"_qs});
        QCOMPARE(FRestored.size(), size_t(1));
        QCOMPARE(FRestored[0]->Name(), u"E"_qs);
        // E has left the window's list.
        QCOMPARE(FWindow->Model().TopCount(), 1);
    }

    void deletingPermanentlyMarksTheDocument() {
        FWindow->Model().CheckNode(0);
        FWindow->tiEnabledTimer();
        TDialogSeam::AddAnswer(true);
        QVERIFY(Trigger(FWindow.get(), u"actDeletePermanently"_qs));
        QCOMPARE(TDialogSeam::ShownTexts(),
                 QStringList{u"Delete checked channels permanently?"_qs});
        QCOMPARE(FWindow->Model().TopCount(), 1);
        QVERIFY(FDocument->IsModified());
        // Deleting for good marks the document but asks nothing of the host.
        QVERIFY(FCalls.isEmpty());
    }

    void sharedCommandsRunTheHostsCommandAfterItsUpdate_data() {
        QTest::addColumn<QString>("command");
        for (const char* name :
             {"actSearch", "actToggleBookmark", "actDeleteAllBookmarks",
              "actCheckingByCategoryAndRoot", "actCheckAll", "actInvertChecking"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sharedCommandsRunTheHostsCommandAfterItsUpdate() {
        QFETCH(QString, command);
        // The window asks the host to update its actions before running the host's command.
        QVERIFY(Trigger(FWindow.get(), command));
        QCOMPARE(FCalls, (QStringList{u"UpdateActions"_qs, command}));

        // A host command found disabled by the update does not run; the copy then follows it.
        FCalls.clear();
        // Disables the host action; the window's copy stays enabled until the next timer tick.
        FCommands.findChild<QAction*>(command)->setEnabled(false);
        auto* copy = Child<QAction>(FWindow.get(), command);
        QVERIFY(copy);
        QVERIFY(copy->isEnabled());
        copy->trigger();
        // Only the update ran; the host command, now disabled, did not.
        QCOMPARE(FCalls, QStringList{u"UpdateActions"_qs});
        FWindow->tiEnabledTimer();
        // The timer tick copies the host action's disabled state.
        QVERIFY(!copy->isEnabled());
    }

    void aCommandTheHostLacksStaysDisabled() {
        // No host command exists for Tune, so the window's copy is disabled and the timer keeps it
        // so.
        auto* tune = Child<QAction>(FWindow.get(), "actTune");
        QVERIFY(tune);
        QVERIFY(!tune->isEnabled());
        FWindow->tiEnabledTimer();
        QVERIFY(!tune->isEnabled());
    }

    void keysTheWindowDoesNotUseGoToTheHost() {
        QWindow* window = FWindow->windowHandle();
        QTest::keyClick(window, Qt::Key_F5);
        // Recorded once as F3; the Control key itself is refused by FormKeyDown.
        QTest::keyClick(window, Qt::Key_F3, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(FKeys, (QList<int>{Qt::Key_F5, Qt::Key_F3, Qt::Key_F8}));
        QVERIFY(FWindow->isVisible());
        // Escape is not passed to the host: it closes the window, and FKeys keeps 3 entries.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!FWindow->isVisible());
        QCOMPARE(FKeys.size(), 3);
    }
};

QTEST_MAIN(TestRestoreHost)
#include "tst_restorehost.moc"
