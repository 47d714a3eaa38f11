/*
 * Drives the main window through the fixture F to check its caption, status bar, stored window
 * place, information summary, which commands are enabled, ticking by keys and mouse, function-key
 * jumps, shortcuts, popups, the close prompt and the settings dialog. The init slot calls F.Init
 * before each test and the cleanup slot calls F.Cleanup after it, so no test sees another's list.
 * Lists are built from Main and Sub records, and each Sub becomes a sub-channel under the Main
 * before it. Dialogs are answered either by WhenModal callbacks or by answers queued in
 * TDialogSeam, whose Shown record is then checked.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "help/UTextInfo.h"
#include "main/UInformation.h"
#include "main/UMain.h"
#include "main/URescanCommands.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {

// The fixed end of the window title. The file name goes before it, and with nothing loaded the
// title is this text alone.
const QString CaptionTail = QStringLiteral(" - Orvane (x32) 0.3.0.0 (Ctrl+F12)");

// Every command the main window has, by its object name.
const QStringList AllCommands = {
    QStringLiteral("actOpenDVBViewerFile"),
    QStringLiteral("actSaveDVBViewerFile"),
    QStringLiteral("actFileOpen"),
    QStringLiteral("actFileSaveAs"),
    QStringLiteral("actFileSave"),
    QStringLiteral("actAppendChecked"),
    QStringLiteral("actAppendUnchecked"),
    QStringLiteral("actApplyOrder"),
    QStringLiteral("actExport"),
    QStringLiteral("actAppendM3u"),
    QStringLiteral("actExportM3u"),
    QStringLiteral("actExportPdf"),
    QStringLiteral("actApplyCsv"),
    QStringLiteral("actAppendReceiverList"),
    QStringLiteral("actChanges"),
    QStringLiteral("actCheckDuplicates"),
    QStringLiteral("actInformation"),
    QStringLiteral("actExit"),
    QStringLiteral("actUndo"),
    QStringLiteral("actRedo"),
    QStringLiteral("actSearch"),
    QStringLiteral("actGoTo"),
    QStringLiteral("actToggleBookmark"),
    QStringLiteral("actDeleteAllBookmarks"),
    QStringLiteral("actRestoreDeleted"),
    QStringLiteral("actMakeManHappy"),
    QStringLiteral("actMakeIPTVXepgReady"),
    QStringLiteral("actNoPath"),
    QStringLiteral("actSmallPath"),
    QStringLiteral("actFullPath"),
    QStringLiteral("actViewStructure"),
    QStringLiteral("actViewChannelInfo"),
    QStringLiteral("actShowChannelNumbers"),
    QStringLiteral("actViewChecking"),
    QStringLiteral("actViewGoTo"),
    QStringLiteral("actChecking"),
    QStringLiteral("actCheckingByCategoryAndRoot"),
    QStringLiteral("actUncheckAll"),
    QStringLiteral("actCheckAll"),
    QStringLiteral("actInvertChecking"),
    QStringLiteral("actKeepMovedChannelsChecked"),
    QStringLiteral("actRenameCategories"),
    QStringLiteral("actRenameRoots"),
    QStringLiteral("actMoveCheckedToTop"),
    QStringLiteral("actMoveCheckedToBottom"),
    QStringLiteral("actDeleteChecked"),
    QStringLiteral("actSaveCheckedAs"),
    QStringLiteral("actSetGroup"),
    QStringLiteral("actSetAutoUpdate"),
    QStringLiteral("actSetEPGFlags"),
    QStringLiteral("actSetSpeakers"),
    QStringLiteral("actSetRDS"),
    QStringLiteral("actFolders"),
    QStringLiteral("actSettings"),
    QStringLiteral("actCodepage"),
    QStringLiteral("actHelp"),
    QStringLiteral("actAbout"),
    QStringLiteral("actInsertCheckedBefore"),
    QStringLiteral("actInsertCheckedAfter"),
    QStringLiteral("actTune"),
    QStringLiteral("actEditChannelName"),
    QStringLiteral("actDefaultAudioTrack"),
    QStringLiteral("actExpandTreeView"),
    QStringLiteral("actCollapseTreeView"),
    QStringLiteral("actFocusMainForm"),
    QStringLiteral("actCompareWith"),
    QStringLiteral("actClearComparison"),
    QStringLiteral("actAddMissing"),
    QStringLiteral("actCheckByComparison"),
    QStringLiteral("actSortChecked"),
    QStringLiteral("actReplaceInNames"),
    QStringLiteral("actCopyLine"),
};

// Splits on single spaces and drops empty pieces, so "a  b" gives {"a", "b"}. The callers join
// adjacent string literals, so each literal but the last must end in a space, or two command names
// would merge into one.
QStringList Words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Each private slot is one test function; the private helpers read the window through F so the
// tests stay short.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Holds the main window under test. F-> reaches the window's own members, F.Main() is the
    // window as a widget for waits and activation, and F.Child finds a control by its object name.
    TMainWindowFixture F;

    // The list in the viewer's data folder taken from Settings. The caption test expects a
    // different shown name for it than for a work list.
    QString ViewerFile() const { return Settings().DVBViewerDataFolder + u"channels.dat"_qs; }
    // Paths under the fixture's own folder. Without an argument the path ends in work.dat, which
    // is the file LoadFive and most tests use.
    QString WorkFile(const QString& name = QStringLiteral("work.dat")) const {
        return F.Path(name);
    }

    QAction* Action(const QString& name) const { return F.Action(name); }
    bool Trigger(const QString& name) { return F.Trigger(name); }

    // QVERIFY inside this helper only returns from the helper. A failed load still marks the test
    // failed, but the caller goes on to its next step.
    void Load(const QString& path, const QList<TChannelRec>& records) {
        QVERIFY(F.Load(path, records));
    }

    TChannelTreeModel& Tree() const { return F->Tree(); }
    TChannelTreeView* View() const { return F.Child<TChannelTreeView>("tvChannels"); }
    QString CheckedPanel() const { return F.Child<QLabel>("StatusPanel1")->text(); }
    // Returns -1 when nothing is selected or when a sub-channel is selected. This way a check for
    // row 1 cannot pass when B's audio track is the selection.
    int SelectedRow() const {
        const QModelIndex node = F.MainTree().SelectedNode();
        return node.isValid() && TChannelTreeModel::IsTopLevel(node) ? node.row() : -1;
    }
    void Select(const QModelIndex& node) { F.MainTree().Select(node); }

    // Takes an int so rows of data columns can pass keys straight through. The cast restores the
    // Qt::Key the click needs.
    void PressInTree(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(View(), static_cast<Qt::Key>(key), modifiers);
    }

    // Builds a style option with a check indicator over the node's row and asks the view's own
    // style where the box sits. Clicks then land on the tick box whatever the style. The node is
    // first mapped to the view's index, because visualRect works on the view's indexes.
    QPoint TickBoxCentre(const QModelIndex& node) const {
        TChannelTreeView* view = View();
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(view->ViewIndexOf(node));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return view->style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
            .center();
    }

    // A list of five main channels; B has one audio track.
    void LoadFive() {
        // Top-level rows are 0 A, 1 B, 2 C, 3 D and 4 E. Sub b is SubIndex(1, 0) and is not
        // counted as a row.
        Load(WorkFile(), {Main("A"), Main("B"), Sub("b"), Main("C"), Main("D"), Main("E")});
    }

private Q_SLOTS:
    // If the fixture cannot open the window, the test fails before its body runs.
    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    // The token "viewer" in the file column stands for the viewer's list, not a file name. An
    // empty file means nothing is loaded.
    void captionNamesTheFileAndTheViewersList_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("nothing loaded") << QString() << CaptionTail;
        QTest::newRow("work list") << QStringLiteral("work.dat") << u"work.dat"_qs + CaptionTail;
        QTest::newRow("viewer's list")
            << QStringLiteral("viewer") << u"DVBViewer_channels.dat"_qs + CaptionTail;
    }
    // A freshly loaded list must not count as modified. Setting and clearing the flag must add and
    // then remove the "*" before the title, so both directions are checked.
    void captionNamesTheFileAndTheViewersList() {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        if (file == u"viewer"_qs)
            Load(ViewerFile(), {Main("A")});
        else if (!file.isEmpty())
            Load(WorkFile(file), {Main("A")});
        // The title the window system shows; unsaved changes put the platform's mark before it.
        QCOMPARE(F->windowHandle()->title(), caption);
        QVERIFY(!F->isWindowModified());
        if (!file.isEmpty()) {
            F->Document().SetModified(true);
            QCOMPARE(F->windowHandle()->title(), u"*"_qs + caption);
            F->Document().SetModified(false);
            QCOMPARE(F->windowHandle()->title(), caption);
        }
    }

    // The status bar counts the channels beside the ticked ones, and a place stored on a
    // screen that is gone brings the window back onto one.
    void statusCountsChannelsAndAPlaceOffScreenComesBack() {
        // Three main channels and one sub-channel give "Channels: 3", so sub-channels are not
        // counted.
        Load(WorkFile(u"work.dat"_qs), {Main("A"), Main("B"), Sub("b"), Main("C")});
        // Refreshes the labels before they are read, since loading alone is not checked to update
        // them.
        F->UpdateActions();
        QCOMPARE(F.Child<QLabel>("lblChannelCount")->text(), u"Channels: 3"_qs);
        QCOMPARE(F.Child<QLabel>("StatusPanel1")->text(), u"Checked: 0"_qs);

        // The window is closed before the settings are overwritten, so the place stored on close
        // does not replace the far-off coordinates 30000, -20000 written next.
        F.Close();
        Settings().frmMainLeft = 30000;
        Settings().frmMainTop = -20000;
        QVERIFY(F.Open());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On failure the message prints the window's x,y to show where it ended up.
        QVERIFY2(screen.contains(F->geometry().topLeft()),
                 qPrintable(QStringLiteral("%1,%2").arg(F->x()).arg(F->y())));
    }

    // The stored place is the frame's, and the window goes back to the very place it was
    // shown at, start after start.
    void theWindowsPlaceComesBackUnchanged() {
        F.Close();
        Settings().frmMainLeft = 61;
        Settings().frmMainTop = 71;
        // The loop runs two starts. A drift, such as a frame margin added on each close, would
        // give 61,71 the first time and a shifted point the second.
        for (int start = 0; start < 2; ++start) {
            QVERIFY(F.Open());
            QVERIFY(QTest::qWaitForWindowExposed(&F.Main()));
            QCOMPARE(F->pos(), QPoint(61, 71));
            F.Close();
            QCOMPARE(QPoint(Settings().frmMainLeft, Settings().frmMainTop), QPoint(61, 71));
        }
    }

    void informationWithoutChannelsShowsOnlyTheHeader() {
        // No list is loaded and the path is empty, so only the title run and the "<no channels>"
        // line are expected.
        const std::vector<TInfoRun> runs = InformationRuns(F->Channels(), Tree(), QString());
        const std::vector<TInfoRun> expected = {
            {u"Orvane 0.3.0.0\r\n"_qs, Qt::black, true},
            {u"\r\nFile: <no channels>\r\n\r\n"_qs, Qt::black, false},
        };
        // Compares whole vectors at once, which relies on TInfoRun's equality.
        QVERIFY(runs == expected);
    }

    void informationCountsTheTreeNotTheDeletedChannels() {
        const QString path = WorkFile(QStringLiteral("info.dat"));
        // A deleted channel beside the list: it has no node, so it is not counted.
        QVERIFY(WriteChannelFile(WorkFile(QStringLiteral("info.Odel")),
                                 {Main("Gone").TunerType(ttIPTV)}));
        // Worked counts: the main channels are S2, S, C radio, T2 radio, IP and Odd, which gives
        // 6. S2 and IP are encrypted, so 2. There are 2 sub-channels. TV is S2, S, IP and Odd, so
        // 4; radio is 2. Satellite totals 2 with 1 second-generation. Cable and terrestrial are 1
        // each, with terrestrial 1 second-generation. IPTV is 1, because the deleted "Gone" has no
        // node. Tuner type 7 appears in none of the per-type lines.
        Load(path, {Main("S2").TunerType(ttSatellite).SecondGeneration().Encrypted(),
                    Sub("s2 audio"), Sub("s2 audio 2"), Main("S").TunerType(ttSatellite),
                    Main("C radio").TunerType(ttCable).Video(false),
                    Main("T2 radio").TunerType(ttTerrestrial).SecondGeneration().Video(false),
                    Main("IP").TunerType(ttIPTV).Encrypted(), Main("Odd").TunerType(7)});

        const std::vector<TInfoRun> runs = InformationRuns(F->Channels(), Tree(), path);
        const QColor black(Qt::black), red(Qt::red), blue(Qt::blue);
        const std::vector<TInfoRun> expected = {
            {u"Orvane 0.3.0.0\r\n"_qs, black, true},
            {u"\r\nFile: "_qs + path + u"\r\n\r\n"_qs, black, false},
            {u"File ID: "_qs, black, false},
            {u"B2C2\t"_qs, red, true},
            {u"File Version: "_qs, black, false},
            {u"1.0\r\n\r\n"_qs, blue, true},
            {u"Main channels = 6\r\nEncrypted Main channels = 2\r\nSub channels = 2\r\n\r\n"
             u"TV channels = 4\r\nRadio channels = 2\r\n\r\n"_qs,
             black, false},
            {u"DVB-C (total):   "_qs, blue, true},
            {u"1\t"_qs, black, false},
            {u"DVB-C2:   "_qs, red, true},
            {u"0\r\n"_qs, black, false},
            {u"DVB-S (total):   "_qs, blue, true},
            {u"2\t"_qs, black, false},
            {u"DVB-S2:   "_qs, red, true},
            {u"1\r\n"_qs, black, false},
            {u"DVB-T (total):   "_qs, blue, true},
            {u"1\t"_qs, black, false},
            {u"DVB-T2:   "_qs, red, true},
            {u"1\r\n"_qs, black, false},
            {u"ATSC:   "_qs, blue, true},
            {u"0\r\n"_qs, black, false},
            {u"IPTV:   "_qs, blue, true},
            {u"1\r\n"_qs, black, false},
            {u"Stream:   "_qs, blue, true},
            {u"0\r\n"_qs, black, false},
        };
        // The sizes are checked first, then each run field by field, so a failure names the first
        // run and field that differ.
        QCOMPARE(runs.size(), expected.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            QCOMPARE(runs[i].Text, expected[i].Text);
            QCOMPARE(runs[i].Color, expected[i].Color);
            QCOMPARE(runs[i].Bold, expected[i].Bold);
        }
    }

    void informationCommandShowsTheSummaryModally() {
        Load(WorkFile(), {Main("A").Video(false)});
        QString shown;
        QString caption;
        // The callback receives the modal widget. It records the title and the plain text, then
        // rejects so the modal loop ends and Trigger can return.
        const auto modal = WhenModal([&](QWidget* w) {
            auto* info = qobject_cast<TfrmInfo*>(w);
            QVERIFY(info);
            caption = info->windowTitle();
            shown = info->PlainText();
            info->reject();
        });
        QVERIFY(Trigger(QStringLiteral("actInformation")));
        QCOMPARE(caption, QStringLiteral("Channel Info"));
        QVERIFY2(shown.contains(u"File: "_qs + WorkFile()), qPrintable(shown));
        // The runs carry "\r\n", but the text shown in the window is matched with single "\n" line
        // breaks.
        QVERIFY2(shown.contains(u"TV channels = 0\nRadio channels = 1"_qs), qPrintable(shown));
    }

    void pathModesChangeOnlyTheTexts_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("pathMode");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("no path") << u"actNoPath"_qs << int(pmNoPath) << u"[0] A"_qs;
        QTest::newRow("small path")
            << u"actSmallPath"_qs << int(pmSmallPath) << u"[0] A   \u2022   Cat"_qs;
        QTest::newRow("full path")
            << u"actFullPath"_qs << int(pmFullPath) << u"[0] A   \u2022   Cat   >>>>>>Root"_qs;
    }
    void pathModesChangeOnlyTheTexts() {
        QFETCH(QString, command);
        QFETCH(int, pathMode);
        QFETCH(QString, firstText);
        LoadFive();
        // Starts from a mode other than the one being tested, so the trigger must really change
        // PathMode for the check to pass.
        Settings().PathMode =
            pathMode == pmNoPath ? pmFullPath : pmNoPath; // start from another mode
        // A tick, an expanded node and a sub-channel selection are set up first, so the checks
        // that follow show a path-mode change keeps all three.
        CheckNode(Tree().NodeIndex(3));
        View()->expand(View()->ViewIndexOf(Tree().NodeIndex(1)));
        Select(Tree().SubIndex(1, 0));

        QVERIFY(Trigger(command));
        QCOMPARE(int(Settings().PathMode), pathMode);
        QCOMPARE(Tree().data(Tree().NodeIndex(0)).toString(), firstText);
        QCOMPARE(Tree().data(Tree().SubIndex(1, 0)).toString(), u"b"_qs);
        QCOMPARE(F.MainTree().SelectedNode(), Tree().SubIndex(1, 0));
        QVERIFY(View()->isExpanded(View()->ViewIndexOf(Tree().NodeIndex(1))));
        QVERIFY(Tree().IsNodeChecked(3));
        QCOMPARE(F.CheckedCount(), 1);
        QCOMPARE(CheckedPanel(), u"Checked: 1"_qs);
        // Changing how names are shown must not mark the list as changed.
        QVERIFY(!F->Document().IsModified());

        // Turning channel numbers off drops the "[n] " prefix from the node text.
        QVERIFY(Trigger(u"actShowChannelNumbers"_qs));
        QVERIFY(!Tree().data(Tree().NodeIndex(0)).toString().startsWith(u'['));
    }

    void commandsAreEnabledByTheTreeAndTheList_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("enabled");
        // Enabled in every state, even with an empty tree.
        const QStringList always = Words(
            "actOpenDVBViewerFile actFileOpen actInformation actExit actKeepMovedChannelsChecked "
            "actFolders actSettings actCodepage actHelp actAbout actFocusMainForm "
            "actGoTo actViewGoTo actChecking actViewChecking actDefaultAudioTrack");
        // Need nodes in the active tree, whichever tree that is.
        const QStringList activeNodes =
            Words("actToggleBookmark actDeleteAllBookmarks actNoPath actSmallPath actFullPath "
                  "actViewChannelInfo actShowChannelNumbers actCheckAll actInvertChecking "
                  "actExpandTreeView actCollapseTreeView actSearch actCheckingByCategoryAndRoot "
                  "actEditChannelName actMakeManHappy actCheckDuplicates");
        // Need nodes in the main tree itself. The restore row enables activeNodes but not these.
        const QStringList mainNodes = Words("actFileSaveAs actAppendChecked actAppendUnchecked "
                                            "actViewStructure actMakeIPTVXepgReady "
                                            "actRestoreDeleted actApplyOrder actExport actChanges "
                                            "actCompareWith actReplaceInNames "
                                            "actAppendM3u actExportM3u actExportPdf actApplyCsv "
                                            "actAppendReceiverList actCopyLine");
        // A comparison with another list is in force.
        const QStringList compared = Words("actClearComparison actAddMissing actCheckByComparison");
        // Need a tick in the main tree. The restore and compared rows have none there, so these
        // stay off.
        const QStringList ticked = Words(
            "actUncheckAll actSaveCheckedAs actDeleteChecked actRenameCategories actRenameRoots "
            "actMoveCheckedToTop actMoveCheckedToBottom actInsertCheckedBefore "
            "actInsertCheckedAfter actSetGroup actSetAutoUpdate actSetEPGFlags actSetSpeakers "
            "actSetRDS actSortChecked");
        // Save DVBViewer: the main tree has nodes and neither the viewer nor its recorder runs.
        const QStringList saveViewer = {u"actSaveDVBViewerFile"_qs};

        QTest::newRow("empty tree") << u"empty"_qs << always;
        QTest::newRow("nodes") << u"nodes"_qs << always + activeNodes + mainNodes + saveViewer;
        QTest::newRow("ticked") << u"ticked"_qs
                                << always + activeNodes + mainNodes + saveViewer + ticked;
        QTest::newRow("modified work list")
            << u"modified"_qs
            << always + activeNodes + mainNodes + saveViewer + QStringList{u"actFileSave"_qs};
        // Even when modified, the viewer's list does not enable actFileSave.
        QTest::newRow("modified viewer list")
            << u"viewer"_qs << always + activeNodes + mainNodes + saveViewer;
        QTest::newRow("restore tree active, main tree empty")
            << u"restore"_qs << always + activeNodes;
        // A change can be undone; an undone one redone. Undoing back to the list as loaded
        // leaves nothing to save.
        QTest::newRow("after a change") << u"changed"_qs
                                        << always + activeNodes + mainNodes + saveViewer + ticked +
                                               Words("actFileSave actUndo");
        // After the undo, the tick from before the move is still there, so the ticked commands
        // stay enabled. Only actRedo is added.
        QTest::newRow("after its undo")
            << u"undone"_qs
            << always + activeNodes + mainNodes + saveViewer + ticked + Words("actRedo");
        QTest::newRow("compared") << u"compared"_qs
                                  << always + activeNodes + mainNodes + saveViewer + compared;
    }
    void commandsAreEnabledByTheTreeAndTheList() {
        QFETCH(QString, state);
        QFETCH(QStringList, enabled);
        // These are locals, so the workspace is pointed back at the main tree before they go out
        // of scope.
        TChannels restoreList;
        TChannelTreeModel restoreTree;
        QItemSelectionModel restoreSelection(&restoreTree);
        // Both "changed" and "undone" first make the move that the undo later reverses.
        const bool changed = state == u"changed" || state == u"undone";
        if (state == u"nodes" || state == u"ticked" || state == u"modified" || changed ||
            state == u"compared")
            LoadFive();
        if (state == u"compared")
            F->Rescan().CompareWithFile(F->FileName(), u"itself"_qs);
        if (state == u"ticked" || changed)
            CheckNode(Tree().NodeIndex(2));
        if (changed)
            QVERIFY(F.Trigger(u"actMoveCheckedToTop"_qs, {.UpdateActionsFirst = true}));
        if (state == u"undone")
            QVERIFY(F.Trigger(u"actUndo"_qs, {.UpdateActionsFirst = true}));
        if (state == u"modified")
            F->Document().SetModified(true);
        if (state == u"viewer") {
            Load(ViewerFile(), {Main("A")});
            F->Document().SetModified(true);
        }
        if (state == u"restore") {
            restoreList.Add(Main("R").Channel());
            restoreTree.DisplayTreeView(restoreList);
            restoreTree.CheckNode(0); // the restore tree's ticks are not the main tree's
            F.Workspace().SetRestoreTree({&restoreTree, &restoreSelection});
            F.Workspace().SetActiveTree({&restoreTree, &restoreSelection});
        }

        // Runs the timer's slot directly, so the enabled states are set now instead of on the
        // timer's next tick.
        F->tiEnabledTimer();
        QStringList wrong;
        // Collects every mismatch, such as "actUndo enabled", so one failure message lists them
        // all.
        for (const QString& name : AllCommands) {
            QAction* action = Action(name);
            QVERIFY(action);
            if (action->isEnabled() != enabled.contains(name))
                wrong << name + (action->isEnabled() ? u" enabled"_qs : u" disabled"_qs);
        }
        // Runs before the final check, so a failed check does not leave the workspace holding the
        // local trees.
        F.Workspace().SetActiveTree(F.MainTree());
        F.Workspace().SetRestoreTree({});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", "_qs)));
    }

    // Trace of the checked count: Shift+Down gives 1, Space 2, F12 1, Shift+Up 0, and the click 1.
    void ticksFollowKeysAndClicksAndTheCountShows() {
        LoadFive();
        View()->setFocus();
        Select(Tree().NodeIndex(0));

        // Shift+Down ticks the node being left, then moves on.
        PressInTree(Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(Tree().IsNodeChecked(0));
        QCOMPARE(SelectedRow(), 1);
        QCOMPARE(CheckedPanel(), u"Checked: 1"_qs);

        PressInTree(Qt::Key_Space);
        QVERIFY(Tree().IsNodeChecked(1));
        QCOMPARE(SelectedRow(), 1);
        QCOMPARE(CheckedPanel(), u"Checked: 2"_qs);

        PressInTree(Qt::Key_F12);
        QVERIFY(!Tree().IsNodeChecked(1));
        QCOMPARE(CheckedPanel(), u"Checked: 1"_qs);

        // Shift+Up unticks the ticked node it leaves... after moving onto it.
        PressInTree(Qt::Key_Up);
        QCOMPARE(SelectedRow(), 0);
        PressInTree(Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(!Tree().IsNodeChecked(0));
        QCOMPARE(CheckedPanel(), u"Checked: 0"_qs);

        const QModelIndex d = Tree().NodeIndex(3);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, TickBoxCentre(d));
        QVERIFY(Tree().IsNodeChecked(3));
        QCOMPARE(CheckedPanel(), u"Checked: 1"_qs);
        // The tick-box centre counts as on the box, but the centre of the same row does not.
        QVERIFY(View()->IsOnTickBox(TickBoxCentre(d)));
        QVERIFY(!View()->IsOnTickBox(View()->visualRect(View()->ViewIndexOf(d)).center()));
    }

    // Space, F12, Shift+Down and a click on a sub-channel all leave the count at 0.
    void subChannelNodesAreNeverTicked() {
        LoadFive();
        View()->setFocus();
        const QModelIndex sub = Tree().SubIndex(1, 0);
        View()->expand(View()->ViewIndexOf(Tree().NodeIndex(1)));
        for (int key : {int(Qt::Key_Space), int(Qt::Key_F12)}) {
            Select(sub);
            PressInTree(key);
        }
        Select(sub);
        PressInTree(Qt::Key_Down, Qt::ShiftModifier);
        Select(sub);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, TickBoxCentre(sub));
        QCOMPARE(F.CheckedCount(), 0);
        QCOMPARE(CheckedPanel(), u"Checked: 0"_qs);
        // No check-state data means no box is drawn for a sub-channel.
        QCOMPARE(Tree().data(sub, Qt::CheckStateRole), QVariant());
        // The test also expects the view to report no tick box under a sub-channel.
        QVERIFY(!View()->IsOnTickBox(TickBoxCentre(sub)));
    }

    // Inverting one tick out of five gives 4, Check All gives 5 and Uncheck All gives 0.
    void bulkTickCommandsActOnTheActiveTree() {
        LoadFive();
        CheckNode(Tree().NodeIndex(0));
        QVERIFY(Trigger(u"actInvertChecking"_qs));
        QCOMPARE(CheckedPanel(), u"Checked: 4"_qs);
        QVERIFY(!Tree().IsNodeChecked(0));
        QVERIFY(Trigger(u"actCheckAll"_qs));
        QCOMPARE(CheckedPanel(), u"Checked: 5"_qs);
        QVERIFY(Trigger(u"actUncheckAll"_qs));
        QCOMPARE(CheckedPanel(), u"Checked: 0"_qs);

        Select(Tree().SubIndex(1, 0));
        QVERIFY(Trigger(u"actToggleBookmark"_qs));
        QVERIFY(Tree().ChannelAt(1)->IsBookMarked); // a sub-channel stands for its parent
        QVERIFY(Trigger(u"actDeleteAllBookmarks"_qs));
        QVERIFY(!Tree().ChannelAt(1)->IsBookMarked);
        // Ticks and bookmarks alone do not mark the list as changed.
        QVERIFY(!F->Document().IsModified());
    }

    // Down is F4, F6 and F8 and up is F3, F5 and F7. Plain keys seek bookmarked, ticked or
    // encrypted rows; with Ctrl they seek not encrypted, radio or TV. A sub-channel start counts
    // as its parent's row 1, so Ctrl+F4 from it finds row 2.
    void functionKeysJumpToTheNextMatchingChannel_data() {
        QTest::addColumn<int>("start"); // -1: B's audio track
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("expected"); // -1: the selection stays where it was
        // Rows: 0 A TV, 1 B encrypted radio (bookmarked), 2 C TV ticked, 3 D encrypted TV,
        // 4 E radio (bookmarked, ticked).
        QTest::newRow("F4 next bookmarked from a sub-channel")
            << -1 << int(Qt::Key_F4) << false << 4;
        QTest::newRow("F3 previous bookmarked") << 4 << int(Qt::Key_F3) << false << 1;
        QTest::newRow("F6 next ticked") << 0 << int(Qt::Key_F6) << false << 2;
        QTest::newRow("F5 previous ticked, start never matches")
            << 4 << int(Qt::Key_F5) << false << 2;
        QTest::newRow("F8 next encrypted") << 1 << int(Qt::Key_F8) << false << 3;
        QTest::newRow("F7 previous encrypted") << 3 << int(Qt::Key_F7) << false << 1;
        QTest::newRow("Ctrl+F4 next not encrypted from a sub-channel")
            << -1 << int(Qt::Key_F4) << true << 2;
        QTest::newRow("Ctrl+F3 previous not encrypted") << 3 << int(Qt::Key_F3) << true << 2;
        QTest::newRow("Ctrl+F6 next radio") << 0 << int(Qt::Key_F6) << true << 1;
        QTest::newRow("Ctrl+F5 previous radio") << 4 << int(Qt::Key_F5) << true << 1;
        QTest::newRow("Ctrl+F8 next TV") << 1 << int(Qt::Key_F8) << true << 2;
        QTest::newRow("Ctrl+F7 previous TV") << 2 << int(Qt::Key_F7) << true << 0;
        QTest::newRow("at the end nothing moves") << 4 << int(Qt::Key_F8) << false << -1;
        QTest::newRow("at the start nothing moves") << 0 << int(Qt::Key_F3) << true << -1;
        QTest::newRow("no wrap past the first") << 1 << int(Qt::Key_F3) << false << -1;
    }
    // The search never wraps: from row 1, F3 finds no earlier bookmark and the selection stays
    // put.
    void functionKeysJumpToTheNextMatchingChannel() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(int, expected);
        Load(WorkFile(), {Main("A"), Main("B").Video(false).Encrypted(), Sub("b"), Main("C"),
                          Main("D").Encrypted(), Main("E").Video(false)});
        // Bookmarks are set on the channels directly, so no command or refresh is involved.
        Tree().ChannelAt(1)->IsBookMarked = true;
        Tree().ChannelAt(4)->IsBookMarked = true;
        CheckNode(Tree().NodeIndex(2));
        CheckNode(Tree().NodeIndex(4));
        // B is expanded so its sub-channel can be selected as a start.
        View()->expand(View()->ViewIndexOf(Tree().NodeIndex(1)));
        const QModelIndex startNode = start < 0 ? Tree().SubIndex(1, 0) : Tree().NodeIndex(start);
        Select(startNode);
        View()->setFocus();

        PressInTree(key, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        const QModelIndex now = F.MainTree().SelectedNode();
        if (expected < 0)
            QCOMPARE(now, startNode);
        else
            QCOMPARE(now, Tree().NodeIndex(expected));
    }

    // Shift+F6 and Ctrl+Alt+F6 must leave row 0 selected. Plain F6 pressed on the structure tree
    // still moves the main tree to ticked row 4.
    void functionKeysWithOtherModifiersDoNothing() {
        LoadFive();
        CheckNode(Tree().NodeIndex(4));
        Select(Tree().NodeIndex(0));
        PressInTree(Qt::Key_F6, Qt::ShiftModifier);
        PressInTree(Qt::Key_F6, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(SelectedRow(), 0);
        // The window sees the keys first, whichever of its controls has the focus.
        QTest::keyClick(F.Child<QTreeView>("tvStructure"), Qt::Key_F6);
        QCOMPARE(SelectedRow(), 4);
    }

    // The info pane takes the place of the structure pane.
    void channelInfoPaneShowsTheSelectedChannel() {
        LoadFive();
        QVERIFY(Trigger(u"actViewChannelInfo"_qs));
        QVERIFY(F.Child<QTextEdit>("reChannelInfo")->isVisible());
        QVERIFY(!F.Child<QTreeView>("tvStructure")->isVisible());
        Select(Tree().NodeIndex(2));
        View()->setFocus();
        PressInTree(Qt::Key_Down);
        QCOMPARE(SelectedRow(), 3);
        // Moving to row 3 refreshes the pane with D's details, which include "|D".
        QVERIFY2(F.Child<QTextEdit>("reChannelInfo")->toPlainText().contains(u"|D\n"_qs),
                 qPrintable(F.Child<QTextEdit>("reChannelInfo")->toPlainText()));

        // Ctrl+R is "Structure", not "By Root and Category...".
        QApplication::setActiveWindow(&F.Main());
        QVERIFY(QTest::qWaitForWindowActive(&F.Main()));
        QTest::keyClick(View(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(Action(u"actViewStructure"_qs)->isChecked());
        QVERIFY(F.Child<QTreeView>("tvStructure")->isVisible());
        QVERIFY(!F.Child<QTextEdit>("reChannelInfo")->isVisible());
    }

    // Two commands on one key make Qt run neither. Ctrl+R is "Structure"'s wherever the focus
    // is; the Check/Uncheck menu still shows it beside "By Root and Category...", as text.
    void everyShortcutRunsOneCommand_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("channel tree") << u"tvChannels"_qs;
        QTest::newRow("menu bar, after Alt") << u"menu bar"_qs;
        QTest::newRow("the window itself") << u"window"_qs;
    }
    // Maps each shortcut to the action that owns it. A second owner fails the test and names both
    // actions.
    void everyShortcutRunsOneCommand() {
        QFETCH(QString, focus);
        QHash<QKeySequence, QString> owner;
        for (QAction* action : F->actions())
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!owner.contains(key), qPrintable(key.toString() + u": "_qs + owner[key] +
                                                          u", "_qs + action->objectName()));
                owner.insert(key, action->objectName());
            }
        QCOMPARE(owner.value(QKeySequence(Qt::CTRL | Qt::Key_R)), u"actViewStructure"_qs);
        QAction* byRoot = Action(u"actCheckingByCategoryAndRoot"_qs);
        QVERIFY(F.Child<QMenu>("mnCheck")->actions().contains(byRoot));
        // Ctrl+R appears after a tab in the text only, not as a real shortcut of this action.
        QCOMPARE(byRoot->text(), u"By Root and Category...\tCtrl+R"_qs);

        LoadFive();
        QVERIFY(Trigger(u"actViewChannelInfo"_qs));
        QApplication::setActiveWindow(&F.Main());
        QVERIFY(QTest::qWaitForWindowActive(&F.Main()));
        if (focus == u"tvChannels"_qs) {
            View()->setFocus();
        } else if (focus == u"menu bar"_qs) {
            // Pressing Alt alone moves the focus to the menu bar, and the next line checks that it
            // did.
            QTest::keyClick(F->windowHandle(), Qt::Key_Alt);
            QCOMPARE(QApplication::focusWidget(), F->menuBar());
        } else {
            F->setFocus();
            QCOMPARE(QApplication::focusWidget(), &F.Main());
        }
        // The key goes to the window handle, so whichever control has the focus decides who gets
        // it.
        QTest::keyClick(F->windowHandle(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(Action(u"actViewStructure"_qs)->isChecked());
        QVERIFY(F.Child<QTreeView>("tvStructure")->isVisible());
        // No dialog opened, so Ctrl+R did not run "By Root and Category...".
        QVERIFY(TDialogSeam::Shown().empty());
    }

    // The five-channel list has no IPTV channel, so the command shows only this error.
    void iptvCommandNeedsIptvChannels() {
        LoadFive();
        QVERIFY(Trigger(u"actMakeIPTVXepgReady"_qs));
        QCOMPARE(TDialogSeam::ShownTexts(), QStringList{u"No IPTV channels found."_qs});
        QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::Error);
    }

    void closingWithUnsavedChangesAsksFirst_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no changes: no question") << false << false << true;
        QTest::newRow("changes, answered No") << true << false << false;
        QTest::newRow("changes, answered Yes") << true << true << true;
    }
    // One answer is queued in every row. Without changes it is never asked for and no dialog is
    // recorded.
    void closingWithUnsavedChangesAsksFirst() {
        QFETCH(bool, modified);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        LoadFive();
        F->Document().SetModified(modified);
        TDialogSeam::AddAnswer(answer);
        // close() reports whether the window closed. "No" keeps it open and visible.
        QCOMPARE(F->close(), closes);
        QCOMPARE(F->isVisible(), !closes);
        if (modified) {
            QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
            QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::WarningQuestion);
            QCOMPARE(TDialogSeam::Shown().front().Text,
                     u"Changes are not saved!!! Exit anyway?"_qs);
        } else {
            QVERIFY(TDialogSeam::Shown().empty());
        }
    }

    void nodePopupsFitTheNodeUnderTheMouse() {
        LoadFive();
        View()->expand(View()->ViewIndexOf(Tree().NodeIndex(1)));
        Select(Tree().NodeIndex(0));
        // Sends a mouse context-menu event at the centre of the node's row. The node under the
        // mouse becomes the selection before its menu opens.
        const auto popupAt = [this](const QModelIndex& node) {
            QWidget* viewport = View()->viewport();
            const QPoint pos = View()->visualRect(View()->ViewIndexOf(node)).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
            QCoreApplication::sendEvent(viewport, &event);
        };

        popupAt(Tree().NodeIndex(3));
        QCOMPARE(SelectedRow(), 3);
        QVERIFY(F.Child<QMenu>("pmChannels")->isVisible());
        // The insert commands name the node the menu was opened on, here D.
        QCOMPARE(Action(u"actInsertCheckedBefore"_qs)->text(),
                 u"Insert checked channels before: D"_qs);
        QCOMPARE(Action(u"actInsertCheckedAfter"_qs)->text(),
                 u"Insert checked channels after: D"_qs);
        F.Child<QMenu>("pmChannels")->hide();

        popupAt(Tree().SubIndex(1, 0));
        QCOMPARE(F.MainTree().SelectedNode(), Tree().SubIndex(1, 0));
        QVERIFY(F.Child<QMenu>("pmSubChannels")->isVisible());
        QVERIFY(!F.Child<QMenu>("pmChannels")->isVisible());
        F.Child<QMenu>("pmSubChannels")->hide();

        // Below the last node: nothing changes.
        QWidget* viewport = View()->viewport();
        // A point two pixels above the viewport's bottom edge. The check on the next line confirms
        // no row lies under it.
        const QPoint below(5, viewport->height() - 2);
        QVERIFY(!View()->indexAt(below).isValid());
        QContextMenuEvent event(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
        QCoreApplication::sendEvent(viewport, &event);
        QCOMPARE(F.MainTree().SelectedNode(), Tree().SubIndex(1, 0));
        QVERIFY(!F.Child<QMenu>("pmChannels")->isVisible() &&
                !F.Child<QMenu>("pmSubChannels")->isVisible());
    }

    // The callback puts " | " in the separator field and presses OK, so the dialog is accepted.
    void acceptedSettingsShowTheNewSeparators() {
        LoadFive();
        const auto modal = WhenModal([](QWidget* dialog) {
            auto* edit = Child<QLineEdit>(dialog, "edtChannelSeparator");
            auto* ok = Child<QPushButton>(dialog, "btnOK");
            QVERIFY(edit);
            QVERIFY(ok);
            edit->setText(u" | "_qs);
            ok->click();
        });
        QVERIFY(Trigger(u"actSettings"_qs));
        QCOMPARE(Settings().ChannelSeparator, u" | "_qs);
        QCOMPARE(Tree().data(Tree().NodeIndex(0)).toString(), u"[0] A | Cat   >>>>>>Root"_qs);
    }

    void windowPlaceIsKeptInTheSettings() {
        // Hidden first, so the show that follows applies the widths just written. Hiding again
        // stores the current widths.
        F->hide();
        Settings().tvChannelsWidth = 250;
        Settings().frmMainClientWidth = 700;
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(&F.Main()));
        QCOMPARE(F.Child<QSplitter>("Splitter")->sizes().value(0), 250);
        QCOMPARE(F->width(), 700);
        // As a drag of the handle leaves it: the two panes share the splitter's width.
        auto* splitter = F.Child<QSplitter>("Splitter");
        // Sets the first pane to 300 and gives the second whatever remains. With a 700-wide
        // splitter and a 4-pixel handle, that is {300, 396}.
        splitter->setSizes({300, splitter->width() - splitter->handleWidth() - 300});
        F->hide();
        QCOMPARE(Settings().tvChannelsWidth, 300);
    }
};

// Builds the application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
