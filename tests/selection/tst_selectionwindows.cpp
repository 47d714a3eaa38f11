/*
 * Qt Test suite that drives the channel selection windows (property checking, category checking,
 * GoTo and search) with real clicks and key presses. It then checks the tick state and the
 * selection of the channel tree those windows act on. Each test fills a fixture's channel list,
 * builds its model and hands the fixture's tree to a workspace. It then opens a window over the
 * selection host, either shown plainly or run modally through WhenModal. `init` and `cleanup` give
 * every test fresh settings, a fresh fixture, workspace and host. Settings() is shared state:
 * tests seed window geometry there and read back what the windows store.
 */
#include "channels/UChannelInfo.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "document/UWorkspace.h"
#include "selection/UCheckCategories.h"
#include "selection/UChecking.h"
#include "selection/UGoTo.h"
#include "selection/USearch.h"
#include "selection/USelectionHost.h"
#include "settings/USettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <memory>

namespace {

// Names of the ticked top-level channels in row order, joined by single spaces, so a whole tick
// state compares as one string; no ticks gives an empty string.
QString Ticked(const TChannelTreeModel& model) {
    QStringList names;
    for (int row = 0; row < model.TopCount(); ++row)
        if (model.IsNodeChecked(row))
            names.append(model.ChannelAt(row)->Name());
    return names.join(QLatin1Char(' '));
}

// A channel tree as the main window has one: list, model and a view whose selection the
// shared commands use.
struct TTreeFixture {
    // Channels are added here first; nothing reaches the model until Build is called.
    TChannels List;
    TChannelTreeModel Model;
    QTreeView View;

    // Setting the model first gives the view its selection model, which Tree() hands out, so
    // Tree() must not be used before this runs.
    TTreeFixture() {
        View.setModel(&Model);
        View.resize(300, 200);
    }
    // Call after every channel is added to List; ticks and bookmarks set on the model before this
    // call would be lost with the rebuilt nodes.
    void Build() { Model.DisplayTreeView(List); }
    // The pair of model and view selection that the workspace and the windows act on.
    TChannelTree Tree() { return {&Model, View.selectionModel()}; }
    // A negative `sub` selects the top-level node of `row`; otherwise the sub-channel `sub` under
    // it, e.g. Select(1, 0) picks the first sub-channel of row 1.
    void Select(int row, int sub = -1) {
        Tree().Select(sub < 0 ? Model.NodeIndex(row) : Model.SubIndex(row, sub));
    }
    // -1 when nothing is selected, else the channel number the model gives for the selected node,
    // which the tests compare with row numbers.
    int SelectedRow() {
        const QModelIndex node = Tree().SelectedNode();
        return node.isValid() ? Model.GetActualChannelNo(node) : -1;
    }
};

// All channels share one root and category, so the only differences between them are the
// properties each test sets.
TChannelRecBuilder Channel(const QString& name) {
    return TChannelRecBuilder()
        .Name(name)
        .Root(QStringLiteral("Astra"))
        .Category(QStringLiteral("News"));
}

// Asks the current style where it draws the tick box of `item`, so a mouse click lands on the
// indicator itself; a click elsewhere on the row would not toggle the tick.
QPoint TickBoxCentre(QTreeWidget* tree, QTreeWidgetItem* item) {
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualItemRect(item);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return tree->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree)
        .center();
}

// Key presses as the table columns hold them: key and modifiers in one number.
QList<int> Presses(std::initializer_list<QKeyCombination> keys) {
    // toCombined packs key and modifiers into one int, so a press with Ctrl fits a QList<int> data
    // column.
    QList<int> presses;
    for (const QKeyCombination key : keys)
        presses.append(key.toCombined());
    return presses;
}

// Presses the keys one after the other through the window's own handle, as the window
// system delivers them, and gives what `after` reads after each press.
template <typename T>
QList<T> PressEach(QWidget& window, const QList<int>& presses, const std::function<T()>& after) {
    // One entry per press, in press order, so the list compares directly with an expected row
    // column.
    QList<T> seen;
    for (const int press : presses) {
        // fromCombined splits the number back into the key and the modifiers that keyClick needs.
        const QKeyCombination key = QKeyCombination::fromCombined(press);
        // windowHandle is null until the window is shown, so callers show the window first; going
        // through the QWindow lets the application route the key to the focus widget.
        QTest::keyClick(window.windowHandle(), key.key(), key.keyboardModifiers());
        seen.append(after());
    }
    return seen;
}

// Ten channels for the jumps: each property several times, so that every key can land on
// a channel more than once in a row.
//   row:        0   1   2   3   4   5   6   7   8   9
//   video:      tv  r   tv  r   tv  tv  r   tv  r   tv
//   encrypted:  .   .   x   .   .   x   .   .   x   .
//   bookmark:   .   x   .   .   x   .   .   x   .   .
//   ticked:     .   .   .   x   .   .   x   .   .   .
void BuildJumpList(TTreeFixture& f) {
    // Rows 2, 5 and 8 are built encrypted; bookmarks and ticks are set after Build because they
    // live on the built model.
    const bool video[] = {true, false, true, false, true, true, false, true, false, true};
    for (int row = 0; row < 10; ++row)
        f.List.Add(Channel(QStringLiteral("c%1").arg(row))
                       .Video(video[row])
                       .Encrypted(row == 2 || row == 5 || row == 8)
                       .Channel());
    f.Build();
    for (const int row : {1, 4, 7})
        f.Model.ChannelAt(row)->IsBookMarked = true;
    for (const int row : {3, 6})
        f.Model.CheckNode(row);
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every one.
class TestSelectionWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TTreeFixture> FMain;
    // What a main window would hand its windows: its trees, its callbacks, its GoTo window.
    std::unique_ptr<TWorkspace> FWorkspace;
    // Built from a reference to FWorkspace, so it must be destroyed first.
    std::unique_ptr<TSelectionHost> FHost;

    TTreeFixture& MainFixture() { return *FMain; }

private Q_SLOTS:
    // Resetting the settings first keeps geometry and visibility stored by one test from reaching
    // the next.
    void init() {
        ResetSettings();
        FMain = std::make_unique<TTreeFixture>();
        FWorkspace = std::make_unique<TWorkspace>();
        FHost = std::make_unique<TSelectionHost>(*FWorkspace);
    }
    // Tears down in reverse order of construction: the host before the workspace it refers to, and
    // both before the tree they point into.
    void cleanup() {
        FHost.reset();
        FWorkspace.reset();
        FMain.reset();
    }

    void checkingWindowTicksByClickAndSpaceAndResetsAfterCheck();
    void checkingWindowLanguageBoxAndPlace();
    void checkingWindowModalInstanceActsOnItsTreeOnly();
    void checkingWindowPassesJumpKeysOn();
    void categoriesWindowChecksTheChosenRootOnly();
    void goToButtonsMatchWhatAJumpFinds();
    void goToStartsFromTheParentOfASubChannel();
    void twoWorkspacesJumpAndTickInTheirOwnTrees();
    void goToCheckedBoxAndF12();
    void searchSelectsFirstMatchAndSteps();
    void searchIgnoresCaseOfAsciiLettersOnly();
    void jumpKeysMoveTheSelectionAtEveryPress_data();
    void jumpKeysMoveTheSelectionAtEveryPress();
    void goToF12TicksAtEveryPressInAModalInstance();
    void searchKeysStepAtEveryPress();
};

void TestSelectionWindows::checkingWindowTicksByClickAndSpaceAndResetsAfterCheck() {
    TTreeFixture& f = MainFixture();
    f.List.Add(
        Channel(QStringLiteral("sat")).TunerType(ttSatellite).Video().VideoFormat(0).Channel());
    f.List.Add(Channel(QStringLiteral("h264")).TunerType(ttCable).Video().VideoFormat(1).Channel());
    f.List.Add(
        Channel(QStringLiteral("cable")).TunerType(ttCable).Video().VideoFormat(0).Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());

    TfrmChecking window(*FHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeWidget* tree = Child<QTreeWidget>(&window, "tvChecking");
    // Ten property groups, of which only the first five start expanded.
    QCOMPARE(tree->topLevelItemCount(), 10);
    for (int g = 0; g < 10; ++g)
        QCOMPARE(tree->topLevelItem(g)->isExpanded(), g < 5);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("TV/Radio"));
    QVERIFY(!Child<QPushButton>(&window, "btnCheck")->isEnabled());
    QVERIFY(!Child<QPushButton>(&window, "btnUncheck")->isEnabled());

    // The items carry the property numbers, not their positions.
    QTreeWidgetItem* satellite = window.ItemOf(cpSatellite);
    QTreeWidgetItem* h264 = window.ItemOf(cpVideoH264);
    QVERIFY(satellite && h264);
    QCOMPARE(satellite->text(0), QStringLiteral("Satellite (DVB-S/S2)"));
    QCOMPARE(h264->text(0), QStringLiteral("H.264"));

    // The first tick enables both buttons; with nothing ticked they stay disabled.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TickBoxCentre(tree, satellite));
    QCOMPARE(satellite->checkState(0), Qt::Checked);
    QVERIFY(Child<QPushButton>(&window, "btnCheck")->isEnabled());
    QVERIFY(Child<QPushButton>(&window, "btnUncheck")->isEnabled());

    tree->setFocus();
    tree->setCurrentItem(h264);
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(h264->checkState(0), Qt::Checked);
    // A group has no tick: Space there ticks nothing.
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(tree->topLevelItem(1)->data(0, Qt::CheckStateRole), QVariant());
    // A bit mask of the ticked properties built with PropertyBit; the group row adds nothing.
    QCOMPARE(window.CheckedProperties(), PropertyBit(cpSatellite) | PropertyBit(cpVideoH264));

    QTest::mouseClick(Child<QPushButton>(&window, "btnCheck"), Qt::LeftButton);
    // A channel is ticked when it has any ticked property: sat by its tuner, h264 by the format it
    // was built with, and cable by neither, so cable stays unticked.
    QCOMPARE(Ticked(f.Model), QStringLiteral("sat h264"));
    // After a check the window clears its own ticks and disables its buttons, ready for the next
    // check.
    QCOMPARE(window.CheckedProperties(), quint64(0));
    QCOMPARE(satellite->checkState(0), Qt::Unchecked);
    QVERIFY(!Child<QPushButton>(&window, "btnCheck")->isEnabled());
    QVERIFY(!Child<QPushButton>(&window, "btnUncheck")->isEnabled());

    // Unticking by a click again leaves the buttons disabled when nothing else is ticked.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TickBoxCentre(tree, satellite));
    QVERIFY(Child<QPushButton>(&window, "btnUncheck")->isEnabled());
    // A second click on the same box unticks it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TickBoxCentre(tree, satellite));
    QCOMPARE(satellite->checkState(0), Qt::Unchecked);
    QVERIFY(!Child<QPushButton>(&window, "btnUncheck")->isEnabled());
}

void TestSelectionWindows::checkingWindowLanguageBoxAndPlace() {
    TTreeFixture& f = MainFixture();
    f.List.Add(Channel(QStringLiteral("deu")).Video().Language("deu").Channel());
    f.List.Add(Channel(QStringLiteral("none")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("DEU")).Video().Language("DEU").Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    // Only the client width and height are checked against the shown window; the left and top
    // values are seeded but not compared here.
    Settings().frmCheckingLeft = 40;
    Settings().frmCheckingTop = 50;
    Settings().frmCheckingClientWidth = 333;
    Settings().frmCheckingClientHeight = 444;

    TfrmChecking window(*FHost);
    QList<bool> shown;
    connect(&window, &TfrmChecking::VisibilityChanged, this,
            [&shown](bool visible) { shown.append(visible); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window takes its client size from the stored settings on show.
    QCOMPARE(window.size(), QSize(333, 444));
    QVERIFY(Settings().frmCheckingVisible);

    // Ticked with an empty box: the channels without a code.
    Child<QCheckBox>(&window, "chbLanguage")->click();
    QVERIFY(Child<QPushButton>(&window, "btnCheck")->isEnabled());
    Child<QPushButton>(&window, "btnCheck")->click();
    // With the box ticked and the text empty, only the channel built without a language code is
    // ticked.
    QCOMPARE(Ticked(f.Model), QStringLiteral("none"));
    QVERIFY(!Child<QCheckBox>(&window, "chbLanguage")->isChecked());

    Child<QCheckBox>(&window, "chbLanguage")->click();
    QTest::keyClicks(Child<QLineEdit>(&window, "edtLanguage"), QStringLiteral("DEU"));
    Child<QPushButton>(&window, "btnCheck")->click();
    // "none" stays ticked from the first check, because ticks in the model add up across checks;
    // the text "DEU" matched both "deu" and "DEU".
    QCOMPARE(Ticked(f.Model), QStringLiteral("deu none DEU"));
    // After a check the language text is emptied, just as the box was unticked before.
    QVERIFY(Child<QLineEdit>(&window, "edtLanguage")->text().isEmpty());

    window.move(70, 80);
    window.resize(350, 460);
    Child<QPushButton>(&window, "btnClose")->click();
    QVERIFY(!window.isVisible());
    QVERIFY(!Settings().frmCheckingVisible);
    // Closing stores the size the window has at that moment.
    QCOMPARE(Settings().frmCheckingClientWidth, 350);
    QCOMPARE(Settings().frmCheckingClientHeight, 460);
    // One signal on show and one on close.
    QCOMPARE(shown, QList<bool>({true, false}));
}

void TestSelectionWindows::checkingWindowModalInstanceActsOnItsTreeOnly() {
    TTreeFixture& f = MainFixture();
    f.List.Add(Channel(QStringLiteral("mainTV")).Video().Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    TTreeFixture restore;
    restore.List.Add(Channel(QStringLiteral("restoreTV")).Video().Channel());
    restore.List.Add(Channel(QStringLiteral("restoreRadio")).Video(false).Channel());
    restore.Build();
    // Makes the restore tree the active one while the main tree stays set, so the test can tell
    // which tree the window acts on.
    FWorkspace->SetActiveTree(restore.Tree());
    // Seeded true to show that a modal run leaves the stored visibility of the main window's
    // instance alone.
    Settings().frmCheckingVisible = true;

    TfrmChecking window(*FHost);
    // The callback runs while the modal loop is open and gets the modal widget; ran->Ran()
    // afterwards proves it ran at all.
    const auto ran = WhenModal([&window](QWidget* modal) {
        QCOMPARE(modal, &window);
        window.ItemOf(cpTV)->setCheckState(0, Qt::Checked);
        Child<QPushButton>(&window, "btnCheck")->click();
    });
    window.ShowModal();
    QVERIFY(ran->Ran());

    // Only the TV channel of the active restore tree is ticked; the main tree's TV channel is not.
    QCOMPARE(Ticked(restore.Model), QStringLiteral("restoreTV"));
    QCOMPARE(Ticked(f.Model), QString());
    // The main window's own instance is remembered as it was.
    QVERIFY(Settings().frmCheckingVisible);
}

void TestSelectionWindows::checkingWindowPassesJumpKeysOn() {
    TTreeFixture& f = MainFixture();
    for (const char* name : {"a", "b", "c"})
        f.List.Add(Channel(QLatin1String(name)).Video().Channel());
    f.Build();
    f.Model.ChannelAt(2)->IsBookMarked = true;
    FWorkspace->SetMainTree(f.Tree());
    f.Select(0);

    QList<int> keys;
    // The handler records every key and claims only F4; the X it leaves unclaimed still reaches
    // the edit box below.
    FHost->OnFormKeyDown = [&keys](QKeyEvent* event) {
        keys.append(event->key());
        return event->key() == Qt::Key_F4;
    };
    TfrmChecking window(*FHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Child<QTreeWidget>(&window, "tvChecking")->setFocus();
    QTest::keyClick(Child<QTreeWidget>(&window, "tvChecking"), Qt::Key_F4);
    // The tree does not take F9, so the key travels on up to the window.
    QTest::keyClick(Child<QTreeWidget>(&window, "tvChecking"), Qt::Key_F9);
    QTest::keyClick(Child<QLineEdit>(&window, "edtLanguage"), Qt::Key_X);
    // Each key reaches the main window once, whatever widget it passed through.
    QCOMPARE(keys, QList<int>({Qt::Key_F4, Qt::Key_F9, Qt::Key_X}));
    QCOMPARE(Child<QLineEdit>(&window, "edtLanguage")->text(), QStringLiteral("x"));
    // Esc does not close this window.
    QTest::keyClick(Child<QTreeWidget>(&window, "tvChecking"), Qt::Key_Escape);
    QVERIFY(window.isVisible());

    // Without a main window the jump keys still jump.
    FHost->OnFormKeyDown = nullptr;
    QTest::keyClick(Child<QTreeWidget>(&window, "tvChecking"), Qt::Key_F4);
    // With no handler the window jumps by itself: F4 moves from row 0 to the bookmark on row 2.
    QCOMPARE(f.SelectedRow(), 2);
}

void TestSelectionWindows::categoriesWindowChecksTheChosenRootOnly() {
    TTreeFixture& f = MainFixture();
    const auto add = [&f](const char* root, const char* category, const char* name) {
        f.List.Add(TChannelRecBuilder()
                       .Root(QLatin1String(root))
                       .Category(QLatin1String(category))
                       .Name(QLatin1String(name))
                       .Channel());
    };
    // Three spellings of one root and two categories shared across roots test that root names are
    // grouped ignoring case and that checking stays inside one root.
    add("Hotbird", "News", "h1");
    add("astra", "Sport", "a1");
    add("Astra", "news", "a2");
    add("ASTRA", "Music", "a3");
    add("Hotbird", "Sport", "h2");
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    Settings().frmCheckCategoriesClientWidth = 300;
    Settings().frmCheckCategoriesClientHeight = 320;

    TfrmCheckCategories window(*FHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(300, 320));
    // "astra", "Astra" and "ASTRA" count as one entry, shown with the spelling met first.
    QCOMPARE(Child<QComboBox>(&window, "cboRoot")->count(), 2);
    QCOMPARE(Child<QComboBox>(&window, "cboRoot")->itemText(0), QStringLiteral("Hotbird"));
    QCOMPARE(Child<QComboBox>(&window, "cboRoot")->itemText(1), QStringLiteral("astra"));

    Child<QComboBox>(&window, "cboRoot")->setCurrentIndex(1);
    QTreeWidget* tree = Child<QTreeWidget>(&window, "tvCategories");
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        shown.append(tree->topLevelItem(i)->text(0));
    // Categories of the chosen root, listed in alphabetical order ignoring case: Music, news,
    // Sport.
    QCOMPARE(shown, QStringList({QStringLiteral("Music"), QStringLiteral("news"),
                                 QStringLiteral("Sport")}));
    QVERIFY(!Child<QPushButton>(&window, "btnCheck")->isEnabled());

    // Shift+Down ticks the node being left and moves on; Space ticks the node itself.
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Checked);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(2));
    QVERIFY(Child<QPushButton>(&window, "btnCheck")->isEnabled());
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(tree->topLevelItem(2)->checkState(0), Qt::Checked);

    Child<QPushButton>(&window, "btnCheck")->click();
    // "news" and "Sport" of the Astra root; Hotbird's News and Sport are not touched.
    QCOMPARE(Ticked(f.Model), QStringLiteral("a1 a2"));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QCOMPARE(tree->topLevelItem(i)->checkState(0), Qt::Unchecked);
    QVERIFY(!Child<QPushButton>(&window, "btnCheck")->isEnabled());

    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Child<QPushButton>(&window, "btnUncheck")->click();
    // Unchecking by "news" unticks only a2 and leaves a1 as it was.
    QCOMPARE(Ticked(f.Model), QStringLiteral("a1"));

    window.move(10, 20);
    Child<QPushButton>(&window, "btnClose")->click();
    QCOMPARE(Settings().frmCheckCategoriesLeft, 10);
    QCOMPARE(Settings().frmCheckCategoriesTop, 20);
}

void TestSelectionWindows::goToButtonsMatchWhatAJumpFinds() {
    TTreeFixture& f = MainFixture();
    // tv, radio, encrypted tv, bookmarked radio, ticked tv, encrypted radio
    f.List.Add(Channel(QStringLiteral("c0")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("c1")).Video(false).Channel());
    f.List.Add(Channel(QStringLiteral("c2")).Video().Encrypted().Channel());
    f.List.Add(Channel(QStringLiteral("c3")).Video(false).Channel());
    f.List.Add(Channel(QStringLiteral("c4")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("c5")).Video(false).Encrypted().Channel());
    f.Build();
    f.Model.ChannelAt(3)->IsBookMarked = true;
    f.Model.CheckNode(4);
    FWorkspace->SetMainTree(f.Tree());

    TfrmGoTo window(*FHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing selected: nothing to jump from.
    for (int kind = 0; kind < JumpKindCount; ++kind)
        QVERIFY(!window.JumpButton(kind)->isEnabled());

    // Every start row against every jump kind: a button must be enabled exactly when its jump
    // moves the selection, so the buttons never offer a jump that does nothing.
    for (int start = 0; start < f.Model.TopCount(); ++start) {
        for (int kind = 0; kind < JumpKindCount; ++kind) {
            f.Select(start);
            // Called so the buttons reflect the selection that Select just set.
            window.SetEnabledControls();
            const bool enabled = window.JumpButton(kind)->isEnabled();
            window.JumpClick(kind);
            const bool moved = f.SelectedRow() != start;
            QVERIFY2(enabled == moved,
                     qPrintable(QStringLiteral("start %1 kind %2").arg(start).arg(kind)));
        }
    }

    // From the last channel every "next" button is off and F4 does nothing: no wrap.
    f.Select(5);
    window.SetEnabledControls();
    // The loop treats the odd kind numbers as the "next" buttons.
    for (int kind = 1; kind < JumpKindCount; kind += 2)
        QVERIFY(!window.JumpButton(kind)->isEnabled());
    QTest::keyClick(&window, Qt::Key_F4);
    QCOMPARE(f.SelectedRow(), 5);
    QTest::keyClick(&window, Qt::Key_F3);
    // F3 goes back to the previous bookmark, row 3, the only bookmark in the list, so then both
    // bookmark buttons are off.
    QCOMPARE(f.SelectedRow(), 3);
    QVERIFY(!Child<QPushButton>(&window, "btnPrevBookmark")->isEnabled());
    QVERIFY(!Child<QPushButton>(&window, "btnNextBookmark")->isEnabled());
    // Each button's caption is its key, with the Ctrl prefix where needed.
    QCOMPARE(Child<QPushButton>(&window, "btnNextBookmark")->text(), QStringLiteral("F4"));
    QCOMPARE(Child<QPushButton>(&window, "btnPrevTV")->text(), QStringLiteral("Ctrl+F7"));
}

// Two main windows side by side: each one's windows act on its own trees only, and a restore
// tree that goes away hands the active place back to the main tree.
void TestSelectionWindows::twoWorkspacesJumpAndTickInTheirOwnTrees() {
    TTreeFixture& first = MainFixture();
    TTreeFixture second;
    // Both fixtures get the same ten channels, so the same jump in either tree would land on the
    // same row.
    for (TTreeFixture* f : {&first, &second}) {
        BuildJumpList(*f);
        f->Select(0);
    }
    FWorkspace->SetMainTree(first.Tree());
    TWorkspace otherWorkspace;
    otherWorkspace.SetMainTree(second.Tree());
    TSelectionHost otherHost(otherWorkspace);

    TfrmGoTo firstGoTo(*FHost);
    TfrmGoTo secondGoTo(otherHost);
    for (TfrmGoTo* window : {&firstGoTo, &secondGoTo}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // F4 twice in the first: the next two bookmarks there, the second list stays put.
    QTest::keyClick(&firstGoTo, Qt::Key_F4);
    QTest::keyClick(&firstGoTo, Qt::Key_F4);
    // The bookmarks after row 0 are rows 1 and 4, so two F4 presses end on 4.
    QCOMPARE(first.SelectedRow(), 4);
    QCOMPARE(second.SelectedRow(), 0);
    // F12 in the second's modal-style box ticks the second's node only.
    secondGoTo.SetCheckedBoxVisible(true);
    QTest::keyClick(&secondGoTo, Qt::Key_F12);
    QVERIFY(second.Model.IsNodeChecked(0));
    QVERIFY(!first.Model.IsNodeChecked(0));
    // The second tree had rows 3 and 6 ticked, plus row 0 from F12, which makes 3; the first still
    // has its 2.
    QCOMPARE(otherWorkspace.CheckedCount(), 3);
    QCOMPARE(FWorkspace->CheckedCount(), 2);

    // A restore tree made active and then taken away leaves the main tree active.
    TTreeFixture restore;
    restore.List.Add(Channel(QStringLiteral("gone")).Channel());
    restore.Build();
    // Spy set up before the three calls below; together they give two ActiveTreeChanged signals.
    QSignalSpy changes(&otherWorkspace, &TWorkspace::ActiveTreeChanged);
    otherWorkspace.SetRestoreTree(restore.Tree());
    otherWorkspace.SetActiveTree(restore.Tree());
    QVERIFY(!otherWorkspace.IsMainTreeActive());
    // Clearing the restore tree while it is active moves the active place back to the main tree.
    otherWorkspace.SetRestoreTree({});
    QVERIFY(otherWorkspace.IsMainTreeActive());
    QCOMPARE(changes.count(), 2);
    QVERIFY(FWorkspace->IsMainTreeActive());
}

void TestSelectionWindows::goToStartsFromTheParentOfASubChannel() {
    TTreeFixture& f = MainFixture();
    f.List.Add(Channel(QStringLiteral("a")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("b")).Video().Channel());
    // b-track is a sub-channel, so it belongs to b and leaves a, b and c on top-level rows 0, 1
    // and 2.
    f.List.Add(Channel(QStringLiteral("b-track")).SubChannel().Video().Channel());
    f.List.Add(Channel(QStringLiteral("c")).Video().Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    f.View.expandAll();

    TfrmGoTo window(*FHost);
    window.SetCheckedBoxVisible(true);
    // Selects b-track; the jump buttons count from its parent b, so both TV directions are open.
    f.Select(1, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(Child<QPushButton>(&window, "btnPrevTV")->isEnabled());
    QVERIFY(Child<QPushButton>(&window, "btnNextTV")->isEnabled());
    // The tick box is for main channels only.
    QVERIFY(!Child<QCheckBox>(&window, "chbChecked")->isEnabled());

    Child<QPushButton>(&window, "btnNextTV")->click();
    const QModelIndex landed = f.Tree().SelectedNode();
    QVERIFY(TChannelTreeModel::IsTopLevel(landed));
    // Next TV from b's sub-channel lands on c, the top-level row 2.
    QCOMPARE(landed.row(), 2);

    f.Select(1, 0);
    Child<QPushButton>(&window, "btnPrevTV")->click();
    // Previous TV from the same sub-channel lands on a, row 0.
    QCOMPARE(f.Tree().SelectedNode(), f.Model.NodeIndex(0));
    QVERIFY(Child<QCheckBox>(&window, "chbChecked")->isEnabled());
}

void TestSelectionWindows::goToCheckedBoxAndF12() {
    TTreeFixture& f = MainFixture();
    for (const char* name : {"a", "b", "c"})
        f.List.Add(Channel(QLatin1String(name)).Video().Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    f.Model.CheckNode(1);
    f.Select(1);
    Settings().frmGoToLeft = 30;
    Settings().frmGoToTop = 40;

    // The main window's own instance: no tick box, F12 ticks nothing.
    TfrmGoTo own(*FHost);
    // The main window's own instance, registered with the host so the host can update it.
    own.SetCheckedBoxVisible(false);
    FHost->SetGoToWindow(&own);
    own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&own));
    QVERIFY(Settings().frmGoToVisible);
    QVERIFY(!Child<QCheckBox>(&own, "chbChecked")->isVisible());
    QTest::keyClick(&own, Qt::Key_F12);
    // With the box hidden F12 changes nothing, so b stays ticked.
    QCOMPARE(Ticked(f.Model), QStringLiteral("b"));

    // A tick made elsewhere reaches the buttons through UpdateGoToWindow.
    QVERIFY(!Child<QPushButton>(&own, "btnNextChecked")->isEnabled());
    f.Model.CheckNode(2);
    // The tick of row 2 was made on the model directly; the window's buttons only change after
    // this call.
    FHost->UpdateGoToWindow();
    QVERIFY(Child<QPushButton>(&own, "btnNextChecked")->isEnabled());
    Child<QPushButton>(&own, "btnClose")->click();
    QVERIFY(!Settings().frmGoToVisible);
    // Row 2 is unticked again so that later jumps find no ticked channel ahead of row 1.
    f.Model.UncheckNode(2);

    // Another window's modal instance shows the box; F12 ticks and unticks by it, and the
    // remembered visibility of the main window's instance stays as it was.
    Settings().frmGoToVisible = true;
    TfrmGoTo modal(*FHost);
    modal.SetCheckedBoxVisible(true);
    const auto ran = WhenModal([&modal, &f](QWidget*) {
        QVERIFY(Child<QCheckBox>(&modal, "chbChecked")->isVisible());
        // The box starts ticked because the selected b is ticked.
        QVERIFY(Child<QCheckBox>(&modal, "chbChecked")->isChecked());
        QTest::keyClick(&modal, Qt::Key_F12);
        QCOMPARE(Ticked(f.Model), QString());
        QVERIFY(!Child<QCheckBox>(&modal, "chbChecked")->isChecked());
        QTest::keyClick(&modal, Qt::Key_F4 /* no bookmark: stays */);
        QTest::keyClick(&modal, Qt::Key_F6 /* none ticked ahead: stays */);
        QCOMPARE(f.SelectedRow(), 1);
        Child<QCheckBox>(&modal, "chbChecked")->click();
        QCOMPARE(Ticked(f.Model), QStringLiteral("b"));
        // Ctrl+F8 goes to the next TV channel; every channel here is TV, so row 1 goes to row 2.
        QTest::keyClick(&modal, Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(f.SelectedRow(), 2);
        // The box follows the node landed on, without ticking it.
        QVERIFY(!Child<QCheckBox>(&modal, "chbChecked")->isChecked());
        QCOMPARE(Ticked(f.Model), QStringLiteral("b"));
    });
    modal.ShowModal();
    QVERIFY(ran->Ran());
    // The modal run leaves the visibility seeded before it untouched.
    QVERIFY(Settings().frmGoToVisible);
}

void TestSelectionWindows::searchSelectsFirstMatchAndSteps() {
    TTreeFixture& f = MainFixture();
    f.List.Add(Channel(QStringLiteral("Das Erste")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("ZDF")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("Erste HD")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("arte")).Video().Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    f.Model.CheckNode(2);
    // Row 3 is the last channel, so with every channel matching only a backward step remains.
    f.Select(3);
    Settings().frmSearchLeft = 15;
    Settings().frmSearchTop = 25;

    TfrmSearch window(*FHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(15, 25));
    QVERIFY(Child<QCheckBox>(&window, "chbIgnoreCase")->isChecked());
    // All texts empty: every channel matches, from the last one only backwards.
    QVERIFY(Child<QPushButton>(&window, "btnPrev")->isEnabled());
    QVERIFY(!Child<QPushButton>(&window, "btnNext")->isEnabled());

    // The first channel of the tree is a match too.
    QTest::keyClicks(Child<QLineEdit>(&window, "edtChannelName"), QStringLiteral("rste"));
    // Changing the text selects the first match from the top of the tree, even though the
    // selection was on row 3.
    QCOMPARE(f.SelectedRow(), 0);
    QVERIFY(!Child<QPushButton>(&window, "btnPrev")->isEnabled());
    QVERIFY(Child<QPushButton>(&window, "btnNext")->isEnabled());
    QVERIFY(!Child<QCheckBox>(&window, "chbChecked")->isChecked());

    QTest::keyClick(Child<QLineEdit>(&window, "edtChannelName"), Qt::Key_F8);
    // F8 steps to the next match, "Erste HD" on row 2, the last one, so Next turns off and a
    // second F8 stays.
    QCOMPARE(f.SelectedRow(), 2);
    QVERIFY(
        Child<QCheckBox>(&window, "chbChecked")->isChecked()); // shows the tick, changes nothing
    QCOMPARE(Ticked(f.Model), QStringLiteral("Erste HD"));
    QVERIFY(!Child<QPushButton>(&window, "btnNext")->isEnabled());
    QTest::keyClick(Child<QLineEdit>(&window, "edtChannelName"), Qt::Key_F8);
    QCOMPARE(f.SelectedRow(), 2);

    // F12 unticks the selected channel, which was ticked.
    QTest::keyClick(Child<QLineEdit>(&window, "edtChannelName"), Qt::Key_F12);
    QCOMPARE(Ticked(f.Model), QString());
    QTest::keyClick(Child<QLineEdit>(&window, "edtChannelName"), Qt::Key_F7);
    QCOMPARE(f.SelectedRow(), 0);

    // With all texts empty Next steps one channel.
    Child<QLineEdit>(&window, "edtChannelName")->clear();
    QCOMPARE(f.SelectedRow(), 0);
    Child<QPushButton>(&window, "btnNext")->click();
    QCOMPARE(f.SelectedRow(), 1);
    Child<QPushButton>(&window, "btnNext")->click();
    QCOMPARE(f.SelectedRow(), 2);

    // Nothing matches: the selection stays and both buttons are off.
    Child<QLineEdit>(&window, "edtRoot")->setText(QStringLiteral("Hotbird"));
    QCOMPARE(f.SelectedRow(), 2);
    QVERIFY(!Child<QPushButton>(&window, "btnPrev")->isEnabled());
    QVERIFY(!Child<QPushButton>(&window, "btnNext")->isEnabled());

    window.move(35, 45);
    // Esc in an edit box hides the window and stores its position.
    QTest::keyClick(Child<QLineEdit>(&window, "edtRoot"), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(Settings().frmSearchLeft, 35);
    QCOMPARE(Settings().frmSearchTop, 45);

    // Shown again: the texts start empty.
    window.show();
    QVERIFY(Child<QLineEdit>(&window, "edtRoot")->text().isEmpty());
}

void TestSelectionWindows::searchIgnoresCaseOfAsciiLettersOnly() {
    TTreeFixture& f = MainFixture();
    f.List.Add(Channel(QStringLiteral("first")).Video().Channel());
    // Lower and capital forms of a non-ASCII letter followed by ASCII letters in mixed case.
    f.List.Add(Channel(QStringLiteral("\u00e9cole TV")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("\u00c9COLE TV")).Video().Channel());
    f.List.Add(Channel(QStringLiteral("news")).Video().Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    f.Select(0);

    TfrmSearch window(*FHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Child<QLineEdit>(&window, "edtChannelName")->setText(QStringLiteral("\u00c9cole"));
    QCOMPARE(f.SelectedRow(), 2); // only the capital form
    QVERIFY(!Child<QPushButton>(&window, "btnPrev")->isEnabled());

    Child<QLineEdit>(&window, "edtChannelName")->setText(QStringLiteral("NEWS"));
    QCOMPARE(f.SelectedRow(), 3);
    Child<QCheckBox>(&window, "chbIgnoreCase")->click();
    f.Select(0);
    // Called so the buttons reflect the selection just set on the tree.
    window.RefreshButtons();
    // With case now significant, "NEWS" no longer matches "news", so from row 0 there is nothing
    // ahead.
    QVERIFY(!Child<QPushButton>(&window, "btnNext")->isEnabled());
}

void TestSelectionWindows::jumpKeysMoveTheSelectionAtEveryPress_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QList<int>>("rows"); // the selected row after each press

    // On the ten-row jump list, F3/F4 step through bookmarks, F5/F6 through ticks and F7/F8
    // through encrypted rows; with Ctrl they step through free channels, radio and TV.
    const Qt::Key F3 = Qt::Key_F3, F4 = Qt::Key_F4, F5 = Qt::Key_F5, F6 = Qt::Key_F6,
                  F7 = Qt::Key_F7, F8 = Qt::Key_F8;
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    // The GoTo window and the check window both pass the jump keys on to the main window.
    for (const char* window : {"GoTo", "Checking"}) {
        // Names each row after its window and fills the window column, so the same table runs once
        // per window.
        const auto row = [window](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", window, name) << QString::fromLatin1(window);
        };
        // From 0 the encrypted rows are 2, 5 and 8; a fourth F8 has nothing beyond 8 and stays.
        row("F8 up to the last") << 0 << Presses({F8, F8, F8, F8}) << QList<int>{2, 5, 8, 8};
        row("F7 back to the first") << 9 << Presses({F7, F7, F7, F7}) << QList<int>{8, 5, 2, 2};
        // Bookmarks are 1, 4 and 7; two F3 presses from 7 go back to 4, then 1.
        row("F4 and F3") << 0 << Presses({F4, F4, F4, F3, F3}) << QList<int>{1, 4, 7, 4, 1};
        // Ticks are 3 and 6; the third F6 stays on 6, and F5 goes back to 3.
        row("F6 and F5") << 0 << Presses({F6, F6, F6, F5}) << QList<int>{3, 6, 6, 3};
        // From 1 the unencrypted rows ahead are 3, 4 and 6; Ctrl+F3 from 6 goes back to 4.
        row("Ctrl+F4 and Ctrl+F3")
            << 1
            << Presses({ctrl(Qt::Key_F4), ctrl(Qt::Key_F4), ctrl(Qt::Key_F4), ctrl(Qt::Key_F3)})
            << QList<int>{3, 4, 6, 4};
        // Radio rows after 0 are 1, 3 and 6; Ctrl+F5 from 6 goes back to 3.
        row("Ctrl+F6 and Ctrl+F5")
            << 0
            << Presses({ctrl(Qt::Key_F6), ctrl(Qt::Key_F6), ctrl(Qt::Key_F6), ctrl(Qt::Key_F5)})
            << QList<int>{1, 3, 6, 3};
        // TV rows after 0 are 2, 4 and 5; Ctrl+F7 from 5 goes back to 4.
        row("Ctrl+F8 and Ctrl+F7")
            << 0
            << Presses({ctrl(Qt::Key_F8), ctrl(Qt::Key_F8), ctrl(Qt::Key_F8), ctrl(Qt::Key_F7)})
            << QList<int>{2, 4, 5, 4};
        // 0 gives 2 (encrypted), then 4 (TV), 5 (encrypted), 6 (radio), 7 (bookmark), and Ctrl+F3
        // from 7 back to the free row 6.
        row("plain and Ctrl mixed")
            << 0 << Presses({F8, ctrl(Qt::Key_F8), F8, ctrl(Qt::Key_F6), F4, ctrl(Qt::Key_F3)})
            << QList<int>{2, 4, 5, 6, 7, 6};
    }
}

void TestSelectionWindows::jumpKeysMoveTheSelectionAtEveryPress() {
    QFETCH(QString, window);
    QFETCH(int, start);
    QFETCH(QList<int>, presses);
    QFETCH(QList<int>, rows);
    TTreeFixture& f = MainFixture();
    BuildJumpList(f);
    FWorkspace->SetMainTree(f.Tree());
    f.Select(start);

    // Held as the base type so one code path shows and drives either window.
    std::unique_ptr<QDialog> dialog;
    if (window == QLatin1String("GoTo"))
        dialog = std::make_unique<TfrmGoTo>(*FHost);
    else
        dialog = std::make_unique<TfrmChecking>(*FHost);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The selected row is read after every press, so a key that jumps too far or too little fails
    // at that press and not only at the end.
    QCOMPARE(PressEach<int>(*dialog, presses, [&f] { return f.SelectedRow(); }), rows);

    if (auto* goTo = qobject_cast<TfrmGoTo*>(dialog.get())) {
        // The buttons follow the node the last press landed on.
        const int last = rows.constLast();
        // Encrypted rows are 2, 5 and 8: Next is on only below 8 and Prev only above 2.
        QCOMPARE(Child<QPushButton>(goTo, "btnNextEncrypted")->isEnabled(), last < 8);
        QCOMPARE(Child<QPushButton>(goTo, "btnPrevEncrypted")->isEnabled(), last > 2);
    }
}

void TestSelectionWindows::goToF12TicksAtEveryPressInAModalInstance() {
    TTreeFixture& f = MainFixture();
    BuildJumpList(f);
    FWorkspace->SetMainTree(f.Tree());
    // Leaves no ticks, so the only ticks are those F12 makes.
    f.Model.UncheckNode(3);
    f.Model.UncheckNode(6);
    f.Select(2);

    // The modal instance another window opens, with its "Checked (F12)" box.
    TfrmGoTo window(*FHost);
    window.SetCheckedBoxVisible(true);
    QStringList ticked;
    QList<bool> box;
    const auto ran = WhenModal([&](QWidget* modal) {
        QCOMPARE(modal, &window);
        // From row 2: three F12 presses tick, untick and tick c2; F8 goes to the encrypted row 5;
        // F12 ticks c5; F7 goes back to 2; the last F12 unticks c2.
        const QList<int> presses = Presses({Qt::Key_F12, Qt::Key_F12, Qt::Key_F12, Qt::Key_F8,
                                            Qt::Key_F12, Qt::Key_F7, Qt::Key_F12});
        PressEach<int>(window, presses, [&] {
            ticked.append(Ticked(f.Model));
            box.append(Child<QCheckBox>(&window, "chbChecked")->isChecked());
            return f.SelectedRow();
        });
    });
    window.ShowModal();
    QVERIFY(ran->Ran());
    // One entry per press in the order above, showing the tick state after it.
    QCOMPARE(ticked, QStringList({QStringLiteral("c2"), QString(), QStringLiteral("c2"),
                                  QStringLiteral("c2"), QStringLiteral("c2 c5"),
                                  QStringLiteral("c2 c5"), QStringLiteral("c5")}));
    // The box shows the tick of the node landed on without changing it.
    QCOMPARE(box, QList<bool>({true, false, true, false, true, true, false}));
}

void TestSelectionWindows::searchKeysStepAtEveryPress() {
    TTreeFixture& f = MainFixture();
    // Four names contain "er" ignoring case: rows 0, 2, 4 and 6; "arte" contains "rte" but not
    // "er".
    for (const char* name :
         {"Das Erste", "ZDF", "Erste HD", "arte", "Erster Kanal", "Sport", "erste Wahl"})
        f.List.Add(Channel(QString::fromLatin1(name)).Video().Channel());
    f.Build();
    FWorkspace->SetMainTree(f.Tree());
    // Starts on row 5 to show that typing goes back to the first match from the top.
    f.Select(5);

    TfrmSearch window(*FHost);
    const auto ran = WhenModal([&](QWidget* modal) {
        QCOMPARE(modal, &window);
        Child<QLineEdit>(&window, "edtChannelName")->setFocus();
        // Typed into the name box through the window: each letter narrows the search.
        const QList<int> typed = PressEach<int>(window, Presses({Qt::Key_E, Qt::Key_R}),
                                                [&] { return f.SelectedRow(); });
        QCOMPARE(Child<QLineEdit>(&window, "edtChannelName")->text(), QStringLiteral("er"));
        // Both "e" and "er" first match "Das Erste", so the selection goes to row 0 and stays
        // there.
        QCOMPARE(typed, QList<int>({0, 0}));

        const QList<int> presses =
            Presses({Qt::Key_F8, Qt::Key_F8, Qt::Key_F8, Qt::Key_F8, Qt::Key_F7, Qt::Key_F7,
                     Qt::Key_F12, Qt::Key_F12, Qt::Key_F12, Qt::Key_F8});
        QStringList ticked;
        const QList<int> rows = PressEach<int>(window, presses, [&] {
            ticked.append(Ticked(f.Model));
            return f.SelectedRow();
        });
        // F8 steps 2, 4, 6 and stays at the last match; F7 goes back to 4 and 2; F12 does not
        // move; the last F8 goes to 4.
        QCOMPARE(rows, QList<int>({2, 4, 6, 6, 4, 2, 2, 2, 2, 4}));
        // F12 on row 2 ticks, unticks and ticks "Erste HD", which then stays ticked through the
        // step to row 4.
        QCOMPARE(ticked, QStringList({QString(), QString(), QString(), QString(), QString(),
                                      QString(), QStringLiteral("Erste HD"), QString(),
                                      QStringLiteral("Erste HD"), QStringLiteral("Erste HD")}));
        // With the selection on the last match, F8 has nothing to go to.
        QTest::keyClick(window.windowHandle(), Qt::Key_F8);
        QTest::keyClick(window.windowHandle(), Qt::Key_F8);
        // Two F8 presses from 4: the first reaches 6, the second has no match after it and stays.
        QCOMPARE(f.SelectedRow(), 6);
        QVERIFY(!Child<QPushButton>(&window, "btnNext")->isEnabled());
        QVERIFY(Child<QPushButton>(&window, "btnPrev")->isEnabled());
        // Esc closes the window, pressed like any other key.
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    });
    // Runs the window in a modal loop; the Esc inside the callback closes it, which ends the loop.
    window.exec();
    QVERIFY(ran->Ran());
}

// Creates the application object that these widget tests need and runs every test slot of the
// class.
QTEST_MAIN(TestSelectionWindows)
#include "tst_selectionwindows.moc"
