#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UDuplicateRule.h"
#include "features/UndoFixture.h"
#include "main/UEditCommands.h"
#include "main/UEditName.h"
#include "main/UMain.h"
#include "main/UUndoHistory.h"
#include "settings/USettings.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUndoStack>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace UndoTest;

class TestUndo : public QObject, private TUndoFixture {
    Q_OBJECT

private:
    QStringList FLog;
    // The state just before the command of a random action.
    QString FBefore;

    QString Order() const {
        QStringList names;
        for (int row = 0; row < Tree().TopCount(); ++row)
            names << Tree().ChannelAt(row)->Name();
        return names.join(u' ');
    }
    QModelIndex RandomNode(QRandomGenerator& random, bool subsToo) const {
        const int row = int(random.bounded(Tree().TopCount()));
        const int subs = int(Tree().SubChannelsAt(row).size());
        if (subsToo && subs > 0 && random.bounded(2) == 0)
            return Tree().SubIndex(row, int(random.bounded(subs)));
        return Tree().NodeIndex(row);
    }

    // How many kinds of action RandomAction knows.
    static constexpr int ActionKinds = 20;

    // One command or one change that is no command (ticks, bookmarks), of the given kind, on
    // nodes and with answers picked at random.
    void RandomAction(QRandomGenerator& random, int kind, int round) {
        const QString text = u"R%1"_s.arg(round);
        const auto chooseItem = [&random](QWidget* w) {
            const QList<QRadioButton*> items = w->findChildren<QRadioButton*>();
            if (!items.isEmpty())
                items[int(random.bounded(int(items.size())))]->click();
            for (QCheckBox* flag : w->findChildren<QCheckBox*>())
                flag->setChecked(random.bounded(2) == 0);
            if (auto* ok = w->findChild<QPushButton*>(u"btnOK"_s); ok && ok->isEnabled())
                ok->click();
        };
        const auto typeName = [text](QWidget* w) {
            if (auto* dialog = qobject_cast<TfrmEditName*>(w)) {
                dialog->SetName(text);
                dialog->accept();
            }
        };
        switch (kind) {
        case 0:
        case 1:
        case 2:
            for (int i = 0; i < 3; ++i)
                ToggleNodeChecked(RandomNode(random, false));
            FLog << u"ticks"_s;
            return;
        case 3:
        case 4:
            // Something to move: one more node ticked first, which is no step of its own.
            CheckNode(RandomNode(random, false));
            FBefore = State();
            Plain(kind == 3 ? "actMoveCheckedToTop" : "actMoveCheckedToBottom");
            break;
        case 5:
            Select(RandomNode(random, false));
            Plain(random.bounded(2) ? "actInsertCheckedBefore" : "actInsertCheckedAfter");
            break;
        case 6:
            if (IsOn("actDeleteChecked")) {
                TDialogSeam::AddAnswer(true);
                Plain("actDeleteChecked");
            }
            break;
        case 7:
            WithWindow(random.bounded(2) ? "actRenameCategories" : "actRenameRoots", typeName);
            break;
        case 8:
            Select(RandomNode(random, true));
            WithWindow("actEditChannelName", typeName);
            break;
        case 9: {
            const char* names[] = {"actSetGroup", "actSetRDS", "actSetAutoUpdate", "actSetSpeakers",
                                   "actSetEPGFlags"};
            WithWindow(names[random.bounded(5)], chooseItem);
            break;
        }
        case 10: {
            std::vector<int> withTracks;
            for (int row = 0; row < Tree().TopCount(); ++row)
                if (!Tree().SubChannelsAt(row).empty())
                    withTracks.push_back(row);
            if (withTracks.empty())
                break;
            const int row = withTracks[random.bounded(int(withTracks.size()))];
            Select(
                Tree().SubIndex(row, int(random.bounded(int(Tree().SubChannelsAt(row).size())))));
            Plain("actDefaultAudioTrack");
            break;
        }
        case 11:
        case 12: {
            // A drag between any two nodes; the tree refuses what a user could not drop.
            Settings().FreeDragAndDropAllowed = random.bounded(2) == 0;
            const QModelIndex dragged = RandomNode(random, true);
            const QModelIndex target = RandomNode(random, true);
            F->EditCommands().Drop(dragged, target);
            break;
        }
        case 13: {
            const bool permanently = random.bounded(3) == 0;
            const bool all = random.bounded(2) == 0;
            WithWindow("actRestoreDeleted", [permanently, all](QWidget* w) {
                // The window offers the latest batch ticked; the older ones need ticking.
                if (QAction* checkAll = Child<QAction>(w, "actCheckAll");
                    all && checkAll && checkAll->isEnabled())
                    checkAll->trigger();
                QAction* action =
                    Child<QAction>(w, permanently ? "actDeletePermanently" : "actRestore");
                if (!action || !action->isEnabled())
                    return;
                if (permanently)
                    TDialogSeam::AddAnswer(true);
                action->trigger();
            });
            break;
        }
        case 14:
            if (IsOn("actAppendChecked")) {
                TDialogSeam::AddFileName(F.Path(u"extra.dat"_s));
                Plain(random.bounded(2) ? "actAppendChecked" : "actAppendUnchecked");
            }
            break;
        case 15:
            WithWindow("actMakeManHappy", [](QWidget* w) {
                auto* accept = w->findChild<QPushButton*>(u"btnAccept"_s);
                if (accept && accept->isEnabled()) {
                    TDialogSeam::AddAnswer(true);
                    accept->click();
                }
            });
            break;
        case 16:
            if (IsOn("actApplyOrder")) {
                TDialogSeam::AddFileName(F.Path(u"reference.dat"_s));
                WithWindow("actApplyOrder", [&random](QWidget* w) {
                    for (QCheckBox* box : w->findChildren<QCheckBox*>())
                        box->setChecked(random.bounded(2) == 0);
                    QTest::keyClick(w, Qt::Key_Return);
                });
            }
            break;
        case 17:
            Action("actKeepMovedChannelsChecked")->trigger();
            FLog << u"keep moved checked %1"_s.arg(
                Action("actKeepMovedChannelsChecked")->isChecked());
            return;
        case 18:
            Select(RandomNode(random, false));
            Plain("actToggleBookmark");
            FLog << u"bookmark"_s;
            return;
        default:
            // With duplicates the command asks which of each set to keep.
            if (FindDuplicateSets(Tree()).Sets.empty())
                Plain("actCheckDuplicates");
            else
                WithWindow("actCheckDuplicates",
                           [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
            FLog << u"duplicates ticked"_s;
            return;
        }
        FLog << (History().CanUndo() ? History().UndoCaption() : u"nothing"_s);
    }

    enum TChangeKind {
        MoveTicked,
        DragDown,
        DragUp,
        DragFirstToLast,
        DragTrackToMain,
        DragTrackOnTrack,
        RenameCategories,
        EditName,
        SetGroup,
        DeleteChecked,
        Restore,
        MoveInLargerChange
    };

    // One change of the given kind on the list as Load leaves it, nodes 0 and 5 ticked.
    void Change(TChangeKind kind) {
        TEditCommands& commands = F->EditCommands();
        const auto typeName = [](QWidget* w) {
            if (auto* dialog = qobject_cast<TfrmEditName*>(w)) {
                dialog->SetName(u"Changed"_s);
                dialog->accept();
            }
        };
        switch (kind) {
        case MoveTicked:
            QVERIFY(Plain("actMoveCheckedToTop"));
            break;
        case DragDown:
            commands.Drop(Tree().NodeIndex(0), Tree().NodeIndex(4));
            break;
        case DragUp:
            commands.Drop(Tree().NodeIndex(7), Tree().NodeIndex(1));
            break;
        case DragFirstToLast:
            commands.Drop(Tree().NodeIndex(0), Tree().NodeIndex(Tree().TopCount() - 1));
            break;
        case DragTrackToMain:
            commands.Drop(Tree().SubIndex(0, 1), Tree().NodeIndex(0));
            break;
        case DragTrackOnTrack:
            commands.Drop(Tree().SubIndex(0, 0), Tree().SubIndex(0, 1));
            break;
        case RenameCategories:
            QVERIFY(WithWindow("actRenameCategories", typeName));
            break;
        case EditName:
            Select(Tree().NodeIndex(3));
            QVERIFY(WithWindow("actEditChannelName", typeName));
            break;
        case SetGroup:
            QVERIFY(WithWindow("actSetGroup", [](QWidget* w) {
                const QList<QRadioButton*> items = w->findChildren<QRadioButton*>();
                if (!items.isEmpty())
                    items.back()->click();
                if (auto* ok = w->findChild<QPushButton*>(u"btnOK"_s))
                    ok->click();
            }));
            break;
        case DeleteChecked:
            TDialogSeam::AddAnswer(true);
            QVERIFY(Plain("actDeleteChecked"));
            break;
        case Restore:
            QVERIFY(WithWindow("actRestoreDeleted", [](QWidget* w) {
                // The deleted channels the list came with are no latest batch: none is
                // ticked yet.
                if (QAction* checkAll = Child<QAction>(w, "actCheckAll"))
                    checkAll->trigger();
                if (QAction* restore = Child<QAction>(w, "actRestore"))
                    restore->trigger();
            }));
            break;
        case MoveInLargerChange: {
            // A move that is part of a command's change is in that change's one step.
            TListChange change(Doc(), u"Move And Rename"_s);
            Doc().MoveNode(0, 4, u"Move Channel"_s);
            commands.EditChannelName(Tree().NodeIndex(2), u"Changed"_s);
            break;
        }
        }
    }

private Q_SLOTS:
    void init() { QVERIFY(F.Init()); }
    void cleanup() {
        if (QTest::currentTestFailed())
            qWarning("%s", qPrintable(u"Steps: "_s + FLog.join(u", "_s)));
        FLog.clear();
        F.Cleanup();
    }

    // Whatever the commands, each step undone gives back the list exactly as it was before
    // it, and redone exactly as it was after it; undoing all of them gives back the list as
    // loaded, without the unsaved mark.
    void everyStepUndoesAndRedoesExactly_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void everyStepUndoesAndRedoesExactly() {
        QFETCH(quint32, seed);
        Load();
        QRandomGenerator random(seed);
        const QString loaded = State();
        QStringList states{loaded};
        QSet<QString> captions;
        // Every kind of action comes round once in each pass, in an order of its own.
        std::vector<int> deck;
        for (int round = 0; round < 80; ++round) {
            if (deck.empty()) {
                for (int kind = 0; kind < ActionKinds; ++kind)
                    deck.push_back(kind);
                std::shuffle(deck.begin(), deck.end(), random);
            }
            const int kind = deck.back();
            deck.pop_back();
            const int before = History().Stack().index();
            FBefore = State();
            RandomAction(random, kind, round);
            const QString was = FBefore;
            QVERIFY2(TDialogSeam::UnansweredQuestions() == 0, qPrintable(FLog.join(u", "_s)));
            const QString is = State();
            if (History().Stack().index() == before) {
                // Nothing recorded: nothing that a save writes may have changed either.
                QVERIFY2(Content() == Content(was),
                         qPrintable(Difference(Content(), Content(was))));
                continue;
            }
            QCOMPARE(History().Stack().index(), before + 1);
            QVERIFY(Doc().IsModified());
            captions.insert(History().Stack().undoText());
            QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
            QVERIFY2(State() == was, qPrintable(Difference(State(), was)));
            QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
            QVERIFY2(State() == is, qPrintable(Difference(State(), is)));
            states << is;
        }
        QStringList missing;
        for (const QString& caption :
             {u"Move Checked To Top"_s, u"Move Checked To Bottom"_s, u"Delete Checked"_s,
              u"Edit Channel Name"_s, u"Default Audio Track"_s, u"Move Channel"_s, u"Restore"_s,
              u"Make the Man Happy"_s, u"Apply Order From"_s})
            if (!captions.contains(caption))
                missing << caption;
        QVERIFY2(missing.isEmpty(), qPrintable(u"never recorded: "_s + missing.join(u", "_s)));

        // All the way back, and forward again. Ticks and bookmarks changed between the steps
        // stay as they are now: only the content is compared.
        for (qsizetype k = states.size() - 1; k > 0; --k) {
            QVERIFY2(Content() == Content(states[k]),
                     qPrintable(Difference(Content(), Content(states[k]))));
            QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        }
        QVERIFY2(Content() == Content(loaded), qPrintable(Difference(Content(), Content(loaded))));
        QVERIFY(!Doc().IsModified());
        QVERIFY(!IsOn("actUndo"));
        for (qsizetype k = 1; k < states.size(); ++k) {
            QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
            QVERIFY2(Content() == Content(states[k]),
                     qPrintable(Difference(Content(), Content(states[k]))));
        }
        QVERIFY(!IsOn("actRedo"));

        // What is saved after all of it is what the tree shows; undoing past the save marks
        // the list unsaved again, redoing back to it clears the mark.
        QVERIFY(F.Trigger(u"actFileSave"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!Doc().IsModified());
        QByteArray expected = MakeChannelHeader();
        for (int row = 0; row < Tree().TopCount(); ++row) {
            expected += Tree().ChannelAt(row)->ToBytes();
            for (const TChannel* sub : Tree().SubChannelsAt(row))
                expected += sub->ToBytes();
        }
        QFile file(F.Path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(Doc().IsModified());
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!Doc().IsModified());
    }

    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z through the window, pressed more than once in a row;
    // the Edit menu names the step each would take.
    void keysUndoAndRedoAndTheMenuNamesTheStep() {
        QVERIFY(F.Load(F.Path(), {Sat(u"A"_s, u"R"_s, u"C"_s, 1), Sat(u"B"_s, u"R"_s, u"C"_s, 2),
                                  Sat(u"C"_s, u"R"_s, u"C"_s, 3), Sat(u"D"_s, u"R"_s, u"C"_s, 4),
                                  Sat(u"E"_s, u"R"_s, u"C"_s, 5)}));
        QWindow* window = F->windowHandle();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QList<QAction*> edit = F.Child<QMenu>("mnEdit")->actions();
        QCOMPARE(edit.value(0), Action("actUndo"));
        QCOMPARE(edit.value(1), Action("actRedo"));
        QVERIFY(F.Child<QToolBar>("tbUndo")->actions().contains(Action("actUndo")));
        QVERIFY(!IsOn("actUndo"));
        QCOMPARE(Action("actUndo")->text(), u"Undo"_s);

        CheckNode(Tree().NodeIndex(1));
        CheckNode(Tree().NodeIndex(3));
        F->UpdateActions(); // as the timer would
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(Order(), u"B D A C E"_s);
        CheckNode(Tree().NodeIndex(3));
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(Order(), u"A E B D C"_s);
        QCOMPARE(Action("actUndo")->text(), u"Undo Move Checked To Bottom"_s);
        QCOMPARE(Action("actUndo")->toolTip(), u"Undo Move Checked To Bottom"_s);
        QVERIFY(!IsOn("actRedo"));

        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Order(), u"B D A C E"_s);
        QCOMPARE(Action("actUndo")->text(), u"Undo Move Checked To Top"_s);
        QCOMPARE(Action("actRedo")->text(), u"Redo Move Checked To Bottom"_s);
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Order(), u"A B C D E"_s);
        QVERIFY(!IsOn("actUndo"));
        QCOMPARE(Action("actRedo")->text(), u"Redo Move Checked To Top"_s);
        // A third press has nothing left to undo.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Order(), u"A B C D E"_s);

        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Order(), u"B D A C E"_s);
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Order(), u"A E B D C"_s);
        QVERIFY(!IsOn("actRedo"));
        QCOMPARE(F.CheckedCount(), 3);
    }

    // Undoing back to the list as loaded or saved clears the unsaved mark, and the exit
    // question stays silent; opening a list ends the history.
    void theUnsavedMarkFollowsTheHistory() {
        Load();
        CheckNode(Tree().NodeIndex(2));
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        QVERIFY(Doc().IsModified());
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!Doc().IsModified());
        TDialogSeam::ClearShown();
        QVERIFY(F->close());
        QCOMPARE(TDialogSeam::ShownTexts(), QStringList());
        F->show();

        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(Doc().IsModified());
        QVERIFY(F.Trigger(u"actFileSave"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!Doc().IsModified());
        // The file now holds the move: undoing it is a change again.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(Doc().IsModified());
        QVERIFY(!IsOn("actUndo"));
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!Doc().IsModified());
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));

        // A list opened over the changes starts a history of its own.
        TDialogSeam::AddAnswer(true); // drop the unsaved changes
        TDialogSeam::AddFileName(F.Path(u"extra.dat"_s));
        QVERIFY(F.Trigger(u"actFileOpen"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Tree().TopCount(), 2);
        QVERIFY(!IsOn("actUndo"));
        QVERIFY(!IsOn("actRedo"));
        QVERIFY(!Doc().IsModified());
    }

    // Ticks and bookmarks are no step, but an undo gives back the ticks its step took, and
    // leaves the ticks and bookmarks the user set since, also on the channels whose tick the
    // step changed.
    void undoGivesBackTheTicksItsStepChangedAndNothingElse() {
        Load();
        Action("actKeepMovedChannelsChecked")->trigger();
        QVERIFY(!Action("actKeepMovedChannelsChecked")->isChecked());
        CheckNode(Tree().NodeIndex(3));
        CheckNode(Tree().NodeIndex(6));
        const QString ticked = F.TickedNames();
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F.CheckedCount(), 0);
        CheckNode(Tree().NodeIndex(7));
        const QString mine = F.TickedNames();
        // RTL, moved and unticked by the step, gets a bookmark.
        Select(Tree().NodeIndex(0));
        QVERIFY(F.Trigger(u"actToggleBookmark"_s, {.UpdateActionsFirst = true}));
        TChannel* rtl = Tree().ChannelAt(0);
        QCOMPARE(rtl->Name(), u"RTL"_s);
        QVERIFY(rtl->IsBookMarked);

        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F.TickedNames(), ticked + u' ' + mine);
        QCOMPARE(F.Child<QLabel>("StatusPanel1")->text(), u"Checked: 3"_s);
        QVERIFY(rtl->IsChecked);
        QVERIFY(rtl->IsBookMarked);
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F.TickedNames(), mine);
        QCOMPARE(ticked, u"RTL Stream 2"_s);
        QVERIFY(!rtl->IsChecked);
        QVERIFY(rtl->IsBookMarked);
    }

    // Swapping two audio tracks keeps the main channel and changes only the order of its
    // tracks: undo and redo must put that order back in the tree as well as in the list.
    void swappedAudioTracksComeBackInTheirOrder() {
        Load();
        const QString loaded = State();
        F->EditCommands().Drop(Tree().SubIndex(0, 0), Tree().SubIndex(0, 1));
        QCOMPARE(Action("actUndo")->text(), u"Undo Swap Audio Tracks"_s);
        const QString swapped = State();
        QVERIFY(swapped != loaded);

        for (int round = 0; round < 2; ++round) {
            QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
            QVERIFY2(State() == loaded, qPrintable(Difference(State(), loaded)));
            QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
            QVERIFY2(State() == swapped, qPrintable(Difference(State(), swapped)));
        }
    }

    // Each kind of change, undone, saves the same bytes (list and deleted channels) as before
    // it, and redone the same as after it; the ticks, the channels and the tree are as they
    // were at each point, and so is the unsaved mark. A drag's step is made from the move
    // alone: a record, tick or list change it left out would show here.
    void eachKindOfChangeSavesTheSameBytesUndoneAndRedone_data() {
        QTest::addColumn<int>("kind");
        QTest::addRow("move checked to top, unticking them") << int(MoveTicked);
        QTest::addRow("drag a ticked node down") << int(DragDown);
        QTest::addRow("drag a node up") << int(DragUp);
        QTest::addRow("drag the first node onto the last") << int(DragFirstToLast);
        QTest::addRow("drag an audio track onto its main channel") << int(DragTrackToMain);
        QTest::addRow("drag an audio track onto another") << int(DragTrackOnTrack);
        QTest::addRow("rename categories") << int(RenameCategories);
        QTest::addRow("edit a channel's name") << int(EditName);
        QTest::addRow("set the group of ticked channels") << int(SetGroup);
        QTest::addRow("delete checked") << int(DeleteChecked);
        QTest::addRow("restore") << int(Restore);
        QTest::addRow("a move inside a larger change") << int(MoveInLargerChange);
    }
    void eachKindOfChangeSavesTheSameBytesUndoneAndRedone() {
        QFETCH(int, kind);
        Load();
        Settings().FreeDragAndDropAllowed = true;
        Action("actKeepMovedChannelsChecked")->setChecked(false);
        // Ticks set before the change are the user's: the change itself must not lose them.
        CheckNode(Tree().NodeIndex(0));
        CheckNode(Tree().NodeIndex(5));
        int saves = 0;
        const auto saved = [&]() -> QByteArray {
            const QString path = F.Path(u"saved%1.dat"_s.arg(++saves));
            TDialogSeam::AddFileName(path);
            if (!F.Trigger(u"actFileSaveAs"_s, {.UpdateActionsFirst = true}))
                return QByteArray();
            QFile list(path);
            QFile deleted(TChannelDocument::DeletedFileName(path));
            if (!list.open(QIODevice::ReadOnly))
                return QByteArray();
            return list.readAll() + "|" +
                   (deleted.open(QIODevice::ReadOnly) ? deleted.readAll() : QByteArray());
        };
        const QString before = State();
        const QByteArray savedBefore = saved();
        QVERIFY(!savedBefore.isEmpty());

        Change(TChangeKind(kind));
        QCOMPARE(History().Stack().count(), 1);
        QVERIFY(Doc().IsModified());
        const QString after = State();
        QVERIFY(after != before);
        const QByteArray savedAfter = saved();
        QVERIFY(!Doc().IsModified());

        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QVERIFY2(State() == before, qPrintable(Difference(State(), before)));
        QVERIFY(Doc().IsModified());
        QCOMPARE(saved(), savedBefore);
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QVERIFY2(State() == after, qPrintable(Difference(State(), after)));
        QVERIFY(Doc().IsModified());
        QCOMPARE(saved(), savedAfter);
        // Back and forth without saving, to the state saved last and away from it.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(Doc().IsModified());
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!Doc().IsModified());
        QVERIFY2(State() == after, qPrintable(Difference(State(), after)));
    }

    // An undone append takes its channels out of the list, so that nothing counts or saves
    // them; redone, the same channels are back.
    void anUndoneAppendLeavesTheList() {
        Load();
        const int count = Doc().Channels().Count();
        const TChannel* first = nullptr;
        TDialogSeam::AddFileName(F.Path(u"extra.dat"_s));
        QVERIFY(F.Trigger(u"actAppendChecked"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Doc().Channels().Count(), count + 3);
        first = Doc().Channels().Channel(count);
        QCOMPARE(Action("actUndo")->text(), u"Undo Append as Checked"_s);

        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Doc().Channels().Count(), count);
        QCOMPARE(Tree().TopCount(), 10);
        TDialogSeam::AddFileName(F.Path(u"again.dat"_s));
        QVERIFY(F.Trigger(u"actFileSaveAs"_s, {.UpdateActionsFirst = true}));
        QFile saved(F.Path(u"again.dat"_s));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), MakeChannelFile(List()));

        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Doc().Channels().Count(), count + 3);
        QCOMPARE(Doc().Channels().Channel(count), first);
        QCOMPARE(Tree().TopCount(), 12);
        QCOMPARE(F.TickedNames(), u"Extra A Extra B"_s);
    }

    // The view stays with its nodes: the selected and the expanded node are the same channels
    // after an undo, wherever they stand; a node that goes away leaves the selection where
    // the change was.
    void undoKeepsTheViewOnItsNodes() {
        Load();
        auto* view = F.Child<TChannelTreeView>("tvChannels");
        const TChannel* arte = Tree().ChannelAt(2);
        view->expand(view->ViewIndexOf(Tree().NodeIndex(2)));
        Select(Tree().NodeIndex(2));
        CheckNode(Tree().NodeIndex(5));
        CheckNode(Tree().NodeIndex(7));
        const TChannel* firstMoved = Tree().ChannelAt(5);
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        // The move shows its channels, the first of them selected; the user goes back to arte.
        QTRY_COMPARE(F.MainTree().SelectedChannel(), firstMoved);
        QCOMPARE(Tree().ChannelAt(4), arte);
        Select(Tree().NodeIndex(4));
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(F.MainTree().SelectedNode().row(), 2);
        QCOMPARE(F.MainTree().SelectedChannel(), arte);
        QVERIFY(view->isExpanded(view->ViewIndexOf(Tree().NodeIndex(2))));

        // Redoing the delete of the selected channel (3sat) selects what took its place.
        TDialogSeam::AddAnswer(true);
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Tree().TopCount(), 10);
        Select(Tree().NodeIndex(5));
        QCOMPARE(F.MainTree().SelectedChannel()->Name(), u"3sat"_s);
        QVERIFY(F.Trigger(u"actRedo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Tree().TopCount(), 8);
        QCOMPARE(F.MainTree().SelectedNode().row(), 5);
        QCOMPARE(F.MainTree().SelectedChannel()->Name(), u"Stream 2"_s);
    }

    // A step keeps what its command changed, not a copy of the list: on a list of 2,000
    // channels one renamed channel, one dragged node and half the list moved cost far less
    // than the list's own 264,000 bytes of records.
    void aStepKeepsOnlyWhatChanged() {
        QList<TChannelRec> records;
        for (int i = 0; i < 2000; ++i)
            records << Sat(u"Channel %1"_s.arg(i), u"Astra"_s, u"Cat %1"_s.arg(i % 7), quint16(i));
        QVERIFY(F.Load(F.Path(), records));
        TEditCommands& commands = F->EditCommands();
        const auto grows = [this](const std::function<void()>& command) {
            const size_t before = History().MemoryBytes();
            const int steps = History().Stack().count();
            command();
            return History().Stack().count() == steps + 1 ? History().MemoryBytes() - before
                                                          : size_t(0);
        };
        const size_t rename =
            grows([&] { commands.EditChannelName(Tree().NodeIndex(1000), u"Renamed"_s); });
        QVERIFY2(rename > 0 && rename < 1000, qPrintable(QString::number(rename)));
        Settings().FreeDragAndDropAllowed = true;
        const size_t drag =
            grows([&] { commands.Drop(Tree().NodeIndex(500), Tree().NodeIndex(498)); });
        QVERIFY2(drag > 0 && drag < 1000, qPrintable(QString::number(drag)));
        Tree().SetCheckedWhere([](int row) { return row % 2 == 1; }, true);
        const size_t move = grows([&] { commands.MoveCheckedToTop(); });
        // One number per node of the stretch that moved.
        QVERIFY2(move > 0 && move < 2000 * sizeof(qint32) + 1000,
                 qPrintable(QString::number(move)));
    }

    // The history keeps the latest steps; once the step after the saved state is dropped,
    // undoing never reaches a state without unsaved changes.
    void theHistoryKeepsTheLatestSteps() {
        Load();
        CheckNode(Tree().NodeIndex(0));
        TEditCommands& commands = F->EditCommands();
        const int steps = TUndoHistory::UndoLimit + 5;
        for (int i = 1; i <= steps; ++i)
            commands.SetGroup(quint8(i % 8));
        QCOMPARE(History().Stack().count(), TUndoHistory::UndoLimit);
        int undone = 0;
        while (IsOn("actUndo")) {
            QVERIFY(F.Trigger(u"actUndo"_s));
            ++undone;
        }
        QCOMPARE(undone, TUndoHistory::UndoLimit);
        QCOMPARE(int(Tree().ChannelAt(0)->Group()), 5 % 8);
        QVERIFY(Doc().IsModified());
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
