#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "main/UMain.h"
#include "main/UStructureTreeView.h"
#include "selection/UFinderPlace.h"
#include "selection/UGoTo.h"
#include "settings/USettings.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace Qt::StringLiterals;

// The main window keeps what the user works with in sight: channels a command moved, the
// channel chosen in the other pane.
class TestFollowUser : public QObject {
    Q_OBJECT

    TMainWindowFixture F;

    TChannelTreeView* View() const { return F.Child<TChannelTreeView>("tvChannels"); }
    TStructureTreeView* StructureView() const { return F.Child<TStructureTreeView>("tvStructure"); }
    static QString NameOf(int k) { return u"Ch%1"_s.arg(k, 3, 10, QChar(u'0')); }
    int RowOf(const QString& name) const {
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            if (F.Tree().ChannelAt(row)->Name() == name)
                return row;
        return -1;
    }
    QString SelectedName() const {
        const TChannel* channel = F.MainTree().SelectedChannel();
        return channel ? channel->Name() : QString();
    }
    // Whole within the tree's visible area.
    bool InView(const QModelIndex& node) const {
        const QRect rect = View()->visualRect(View()->ViewIndexOf(node));
        return rect.isValid() && View()->viewport()->rect().contains(rect);
    }
    // Ch000 to Ch399; the categories are given by channel, "B" for the rest.
    void LoadLong(const QHash<int, QString>& categories = {}) {
        QList<TChannelRec> records;
        for (int k = 0; k < 400; ++k)
            records.append(Main(NameOf(k), categories.value(k, u"B"_s)));
        QVERIFY(F.Load(F.Path(), records));
    }
    void TickNames(const QStringList& names) {
        for (const QString& name : names)
            CheckNode(F.Tree().NodeIndex(RowOf(name)));
    }
    bool Trigger(const QString& name) { return F.Trigger(name, {.UpdateActionsFirst = true}); }

private Q_SLOTS:
    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    void movedChannelsComeIntoViewSelected_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("selected"); // before the command
        QTest::addColumn<QString>("first");    // the first moved channel
        QTest::addColumn<int>("row");          // where it lands
        QTest::addColumn<bool>("far");         // out of view before the command

        QTest::newRow("to bottom")
            << u"actMoveCheckedToBottom"_s << QStringList{u"Ch003"_s, u"Ch005"_s} << u"Ch000"_s
            << u"Ch003"_s << 398 << true;
        QTest::newRow("to top") << u"actMoveCheckedToTop"_s << QStringList{u"Ch380"_s, u"Ch390"_s}
                                << u"Ch399"_s << u"Ch380"_s << 0 << true;
        // The tree's selection moves with the channel and does not change: the structure
        // pane, rebuilt by the move, must still find it.
        QTest::newRow("to top, the first of them selected")
            << u"actMoveCheckedToTop"_s << QStringList{u"Ch380"_s, u"Ch390"_s} << u"Ch380"_s
            << u"Ch380"_s << 0 << true;
        QTest::newRow("after a channel far from them")
            << u"actInsertCheckedAfter"_s << QStringList{u"Ch002"_s, u"Ch390"_s} << u"Ch200"_s
            << u"Ch002"_s << 200 << false;
        QTest::newRow("before a channel far from them")
            << u"actInsertCheckedBefore"_s << QStringList{u"Ch390"_s, u"Ch395"_s} << u"Ch010"_s
            << u"Ch390"_s << 10 << false;
    }
    void movedChannelsComeIntoViewSelected() {
        QFETCH(QString, command);
        QFETCH(QStringList, ticked);
        QFETCH(QString, selected);
        QFETCH(QString, first);
        QFETCH(int, row);
        QFETCH(bool, far);
        LoadLong();
        TickNames(ticked);
        const QModelIndex start = F.Tree().NodeIndex(RowOf(selected));
        F.MainTree().Select(start);
        View()->scrollTo(View()->ViewIndexOf(start));
        QCOMPARE(InView(F.Tree().NodeIndex(row)), !far);

        QVERIFY(Trigger(command));
        QCOMPARE(RowOf(first), row);
        QTRY_COMPARE(SelectedName(), first);
        // All of them, not only the first.
        for (int k = 0; k < ticked.size(); ++k)
            QVERIFY2(InView(F.Tree().NodeIndex(row + k)), qPrintable(QString::number(row + k)));
        // The structure pane shows the same channel.
        QTRY_VERIFY(StructureView()->isVisible());
        QCOMPARE(
            StructureView()->currentIndex().data(TStructureModel::ChannelRole).value<quintptr>(),
            quintptr(F.Tree().ChannelAt(row)));
    }

    // An import appends at the end of the list, far below a user at its top: what came in
    // comes into view, the first new channel selected.
    void importedChannelsComeIntoViewSelected_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asksRoot");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("M3U playlist")
            << u"actAppendM3u"_s << u"in.m3u"_s
            << QByteArray("#EXTM3U\n#EXTINF:-1,Net1\nudp://@239.1.1.1:5000\n"
                          "#EXTINF:-1,Net2\nudp://@239.1.1.2:5000\n")
            << true << QStringList{u"Net1"_s, u"Net2"_s};
        QTest::newRow("receiver list")
            << u"actAppendReceiverList"_s << u"channels.conf"_s
            << QByteArray("Sat1;P:11953:HC34M2S0:S19.2E:27500:110=2:120:130:0:28006:1:1079:0\n"
                          "Sat2;P:11953:HC34M2S0:S19.2E:27500:111=2:121:131:0:28007:1:1079:0\n")
            << false << QStringList{u"Sat1"_s, u"Sat2"_s};
    }
    void importedChannelsComeIntoViewSelected() {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, asksRoot);
        QFETCH(QStringList, names);
        LoadLong();
        F.MainTree().Select(F.Tree().NodeIndex(0));
        View()->scrollToTop();
        QVERIFY(!InView(F.Tree().NodeIndex(399)));
        QFile input(F.Path(file));
        QVERIFY(input.open(QIODevice::WriteOnly));
        QCOMPARE(input.write(content), content.size());
        input.close();

        TDialogSeam::AddFileName(F.Path(file));
        // The playlist asks for the root of its channels first.
        std::unique_ptr<TModalRun> root;
        if (asksRoot)
            root = WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
                             {.Poll = true, .CloseAfter = false});
        QVERIFY(Trigger(command));
        if (root)
            QVERIFY(root->Ran());
        for (int k = 0; k < names.size(); ++k) {
            QCOMPARE(RowOf(names[k]), 400 + k);
            QVERIFY2(InView(F.Tree().NodeIndex(400 + k)), qPrintable(names[k]));
        }
        QTRY_COMPARE(SelectedName(), names.front());
    }

    void restoredAndReorderedChannelsComeIntoViewSelected() {
        // Ch395 belongs to the first category: grouping brings it up to row 10.
        LoadLong({{0, u"A"_s},
                  {1, u"A"_s},
                  {2, u"A"_s},
                  {3, u"A"_s},
                  {4, u"A"_s},
                  {5, u"A"_s},
                  {6, u"A"_s},
                  {7, u"A"_s},
                  {8, u"A"_s},
                  {9, u"A"_s},
                  {395, u"A"_s}});
        Settings().ConfirmDeleteChecked = false;
        TickNames({u"Ch020"_s, u"Ch030"_s});
        QVERIFY(Trigger(u"actDeleteChecked"_s));
        View()->scrollToTop();

        // The restore window offers the latest deletions ticked.
        const auto restore = WhenModal([](QWidget* w) { QVERIFY(::Trigger(w, u"actRestore"_s)); });
        QVERIFY(Trigger(u"actRestoreDeleted"_s));
        QVERIFY(restore->Ran());
        QCOMPARE(RowOf(u"Ch020"_s), 398);
        QTRY_COMPARE(SelectedName(), u"Ch020"_s);
        QVERIFY(InView(F.Tree().NodeIndex(398)));

        TDialogSeam::AddAnswer(true); // "Are you sure you want to reorder channels?"
        const auto happy = WhenModal(
            [](QWidget* w) { Child<QPushButton>(w, "btnAccept")->click(); }, {.Poll = true});
        QVERIFY(Trigger(u"actMakeManHappy"_s));
        QVERIFY(happy->Ran());
        QCOMPARE(RowOf(u"Ch395"_s), 10);
        QTRY_COMPARE(SelectedName(), u"Ch395"_s);
        QVERIFY(InView(F.Tree().NodeIndex(10)));

        // Undo goes back without a jump to the channels of the step undone.
        F.MainTree().Select(F.Tree().NodeIndex(0));
        QVERIFY(Trigger(u"actUndo"_s));
        QCOMPARE(RowOf(u"Ch395"_s), 393);
        QTest::qWait(50);
        QCOMPARE(SelectedName(), u"Ch000"_s);
    }

    void structurePaneAndChannelTreeFollowEachOther() {
        LoadLong({{0, u"A"_s}, {1, u"A"_s}, {350, u"C"_s}, {351, u"C"_s}});
        QTRY_VERIFY(StructureView()->isVisible());
        const TStructureModel& model = F->StructureModel();
        // Root, then the categories in the order they first appear: A, B, C.
        const QModelIndex root = model.index(0, 0);
        const QModelIndex categoryC = model.index(2, 0, root);
        QCOMPARE(categoryC.data().toString(), u"C"_s);
        StructureView()->expand(categoryC);
        const QModelIndex ch351 = model.index(1, 0, categoryC);
        StructureView()->scrollTo(ch351);
        QVERIFY(!InView(F.Tree().NodeIndex(351)));

        // A click on a channel in the pane chooses it in the tree, in view.
        QTest::mouseClick(StructureView()->viewport(), Qt::LeftButton, {},
                          StructureView()->visualRect(ch351).center());
        QCOMPARE(StructureView()->currentIndex(), ch351);
        QCOMPARE(SelectedName(), u"Ch351"_s);
        QVERIFY(InView(F.Tree().NodeIndex(351)));

        // Keys in the tree move the pane's selection along, into another category too.
        View()->setFocus();
        QTest::keyClick(F->windowHandle(), Qt::Key_Down);
        QCOMPARE(SelectedName(), u"Ch352"_s);
        const QModelIndex categoryB = model.index(1, 0, root);
        const QModelIndex current = StructureView()->currentIndex();
        QCOMPARE(current.parent(), categoryB);
        QCOMPARE(current.data(TStructureModel::ChannelRole).value<quintptr>(),
                 quintptr(F.Tree().ChannelAt(352)));
        QVERIFY(StructureView()->viewport()->rect().contains(StructureView()->visualRect(current)));

        // After a move the pane finds the channel in the rebuilt structure.
        TickNames({u"Ch000"_s});
        F.MainTree().Select(F.Tree().NodeIndex(200));
        QVERIFY(Trigger(u"actMoveCheckedToBottom"_s));
        QTRY_COMPARE(SelectedName(), u"Ch000"_s);
        QCOMPARE(
            StructureView()->currentIndex().data(TStructureModel::ChannelRole).value<quintptr>(),
            quintptr(F.Tree().ChannelAt(399)));
        // And goes on following the keys from there.
        View()->setFocus();
        QTest::keyClick(F->windowHandle(), Qt::Key_Up);
        QCOMPARE(SelectedName(), u"Ch399"_s);
        QCOMPARE(
            StructureView()->currentIndex().data(TStructureModel::ChannelRole).value<quintptr>(),
            quintptr(F.Tree().ChannelAt(398)));
    }

    // A change rebuilds the structure pane; it stays on the channel selected in the tree,
    // which an undo, a redo or an edit of a name leaves where it was.
    void structurePaneStaysOnTheSelectedChannelAfterAChange_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("undo") << u"undo"_s;
        QTest::newRow("redo") << u"redo"_s;
        QTest::newRow("name edited") << u"name"_s;
        QTest::newRow("channels moved where the filter hides them") << u"hidden move"_s;
    }
    void structurePaneStaysOnTheSelectedChannelAfterAChange() {
        QFETCH(QString, change);
        LoadLong({{350, u"C"_s}, {351, u"C"_s}});
        QTRY_VERIFY(StructureView()->isVisible());
        TickNames({u"Ch000"_s});
        QVERIFY(Trigger(u"actMoveCheckedToBottom"_s));
        QTRY_COMPARE(SelectedName(), u"Ch000"_s);
        if (change == u"redo")
            QVERIFY(Trigger(u"actUndo"_s));
        F.MainTree().Select(F.Tree().NodeIndex(RowOf(u"Ch351"_s)));
        const TChannel* selected = F.MainTree().SelectedChannel();
        const auto paneChannel = [this] {
            return StructureView()
                ->currentIndex()
                .data(TStructureModel::ChannelRole)
                .value<quintptr>();
        };
        QCOMPARE(paneChannel(), quintptr(selected));

        View()->setFocus();
        if (change == u"undo") {
            QTest::keyClick(F->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(RowOf(u"Ch000"_s), 0);
        } else if (change == u"redo") {
            QTest::keyClick(F->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(RowOf(u"Ch000"_s), 399);
        } else if (change == u"hidden move") {
            F.Child<QLineEdit>("edtFilter")->setText(u"Ch35"_s);
            TickNames({u"Ch000"_s});
            QVERIFY(Trigger(u"actMoveCheckedToTop"_s));
            QCOMPARE(RowOf(u"Ch000"_s), 0);
        } else {
            const auto modal = WhenModal([](QWidget* w) {
                Child<QLineEdit>(w, "edtName")->setText(u"Renamed"_s);
                Child<QPushButton>(w, "btnOK")->click();
            });
            QVERIFY(Trigger(u"actEditChannelName"_s));
            QVERIFY(modal->Ran());
            QCOMPARE(selected->Name(), u"Renamed"_s);
        }
        QCOMPARE(F.MainTree().SelectedChannel(), selected);
        QTRY_COMPARE(paneChannel(), quintptr(selected));
        const QRect shown = StructureView()->visualRect(StructureView()->currentIndex());
        QVERIFY(StructureView()->viewport()->rect().contains(shown));
    }

    void structurePaneFollowsTheChannelsAnAppendSelects() {
        LoadLong();
        QTRY_VERIFY(StructureView()->isVisible());
        const QString appended = F.Path(u"appended.dat"_s);
        QVERIFY(WriteChannelFile(appended, {Main(u"Came"_s, u"B"_s), Main(u"Last"_s, u"B"_s)}));
        TDialogSeam::AddFileName(appended);
        QVERIFY(Trigger(u"actAppendChecked"_s));
        QCOMPARE(SelectedName(), u"Last"_s);
        // The list was added to, not opened: the pane shows the selected channel, not its first
        // root.
        QTRY_COMPARE(
            StructureView()->currentIndex().data(TStructureModel::ChannelRole).value<quintptr>(),
            quintptr(F.MainTree().SelectedChannel()));
    }

    void foundChannelsStandInTheMiddleBesideTheirFinder() {
        // Room on the right of the tree for the windows that find channels.
        F->resize(480, 560);
        F->move(0, 0);
        QTRY_COMPARE(F->pos(), QPoint(0, 0));
        LoadLong();
        TickNames({u"Ch300"_s});
        F.MainTree().Select(F.Tree().NodeIndex(0));
        const auto treeArea = [this] {
            return QRect(View()->mapToGlobal(QPoint(0, 0)), View()->size());
        };
        const auto inMiddle = [this](int row) {
            const QRect rect = View()->visualRect(View()->ViewIndexOf(F.Tree().NodeIndex(row)));
            return qAbs(rect.center().y() - View()->viewport()->height() / 2) <= rect.height();
        };

        QVERIFY(Trigger(u"actGoTo"_s));
        QWidget* goTo = F->GoToWindow();
        QTRY_VERIFY(goTo->isVisible());
        QVERIFY(!goTo->frameGeometry().intersects(treeArea()));
        Child<QPushButton>(goTo, "btnNextChecked")->click();
        QCOMPARE(SelectedName(), u"Ch300"_s);
        QVERIFY(inMiddle(300));

        // Moved by the user, it opens where it was put, also over the tree.
        const QPoint userPlace(30, 40);
        goTo->move(userPlace);
        QVERIFY(Trigger(u"actViewGoTo"_s)); // closes it
        QTRY_VERIFY(!goTo->isVisible());
        QCOMPARE(QPoint(Settings().frmGoToLeft, Settings().frmGoToTop), userPlace);
        QVERIFY(Trigger(u"actGoTo"_s));
        QTRY_VERIFY(goTo->isVisible());
        QCOMPARE(goTo->pos(), userPlace);
        QVERIFY(Trigger(u"actViewGoTo"_s));

        // Search opens beside the tree too, and its match stands in the middle.
        QRect searchFrame;
        const auto search = WhenModal([&](QWidget* w) {
            searchFrame = w->frameGeometry();
            QTest::keyClicks(Child<QLineEdit>(w, "edtChannelName"), u"Ch150"_s);
        });
        QVERIFY(Trigger(u"actSearch"_s));
        QVERIFY(search->Ran());
        QVERIFY(!searchFrame.intersects(treeArea()));
        QCOMPARE(SelectedName(), u"Ch150"_s);
        QVERIFY(inMiddle(150));
    }

    void shiftClickOnATickBoxTicksTheRangeFromTheLastOne_data() {
        QTest::addColumn<bool>("allTicked");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("first");
        QTest::addColumn<QStringList>("between"); // filters typed between the clicks
        QTest::addColumn<int>("second");          // clicked with Shift
        QTest::addColumn<QString>("ticks");
        // Rows 1, 4, 7 and 10 are named "Other"; row 5 has an audio track, shown.
        const QStringList none;
        QTest::newRow("down") << false << QString() << 2 << none << 7 << u"001111110000"_s;
        QTest::newRow("up") << false << QString() << 9 << none << 4 << u"000011111100"_s;
        QTest::newRow("unticking") << true << QString() << 8 << none << 3 << u"111000000111"_s;
        QTest::newRow("hidden rows left alone")
            << false << u"Ch"_s << 0 << none << 9 << u"101101101100"_s;
        // The last clicked channel stays where the range starts while the filter hides it.
        QTest::newRow("from a channel the filter hid")
            << false << QString() << 2 << QStringList{u"Other"_s} << 10 << u"001010010010"_s;
        QTest::newRow("from a channel the filter hid and shows again")
            << false << QString() << 2 << QStringList{u"Other"_s, QString()} << 9
            << u"001111111100"_s;
    }
    void shiftClickOnATickBoxTicksTheRangeFromTheLastOne() {
        QFETCH(bool, allTicked);
        QFETCH(QString, filter);
        QFETCH(int, first);
        QFETCH(QStringList, between);
        QFETCH(int, second);
        QFETCH(QString, ticks);
        QList<TChannelRec> records;
        for (int k = 0; k < 12; ++k) {
            records.append(Main(k % 3 == 1 ? u"Other%1"_s.arg(k) : NameOf(k)));
            if (k == 5)
                records.append(Sub(u"Track"_s));
        }
        QVERIFY(F.Load(F.Path(), records));
        View()->expand(View()->ViewIndexOf(F.Tree().NodeIndex(5)));
        if (allTicked)
            QVERIFY(Trigger(u"actCheckAll"_s));
        F.Child<QLineEdit>("edtFilter")->setText(filter);
        const auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
            const QModelIndex node = F.Tree().NodeIndex(row);
            QStyleOptionViewItem option;
            option.initFrom(View());
            option.rect = View()->visualRect(View()->ViewIndexOf(node));
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect box = View()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                              &option, View());
            QTest::mouseClick(View()->viewport(), Qt::LeftButton, modifiers, box.center());
        };

        click(first, Qt::NoModifier);
        QCOMPARE(F.Tree().IsNodeChecked(first), !allTicked);
        for (const QString& text : between)
            F.Child<QLineEdit>("edtFilter")->setText(text);
        click(second, Qt::ShiftModifier);
        QString shown;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            shown += F.Tree().IsNodeChecked(row) ? u'1' : u'0';
        QCOMPARE(shown, ticks);
        QCOMPARE(F.Child<QLabel>("StatusPanel1")->text(), u"Checked: %1"_s.arg(ticks.count(u'1')));
        // The ticks are the channels' own, as a save writes them.
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            QCOMPARE(F.Tree().ChannelAt(row)->IsChecked, ticks[row] == u'1');
    }

    void popupCopiesTheLineAsShownAndOffersDeleteChecked() {
        QVERIFY(F.Load(F.Path(), {Main("Das Erste").SID(28106).Frequency(11494),
                                  Main("arte").SID(28724).Frequency(10744)}));
        auto* popup = F.Child<QMenu>("pmChannels");
        QVERIFY(popup->actions().contains(F.Action(u"actCopyLine"_s)));
        QVERIFY(popup->actions().contains(F.Action(u"actDeleteChecked"_s)));
        F.MainTree().Select(F.Tree().NodeIndex(1));
        View()->setFocus();
        QGuiApplication::clipboard()->clear();

        // Without columns the node text alone; Ctrl+C is the command's key.
        QTest::keyClick(F->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        const QString nodeText = F.Tree().NodeIndex(1).data().toString();
        QVERIFY(nodeText.contains(u"arte"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), nodeText);

        // With columns, their texts in the order the header shows them, tab-separated.
        Settings().ChannelColumns = u"ServiceID,Frequency"_s;
        F->ApplyColumns();
        const QString sid = F.Tree().index(1, 1).data().toString();
        const QString frequency = F.Tree().index(1, 2).data().toString();
        QCOMPARE(sid, u"28724"_s);
        QVERIFY(Trigger(u"actCopyLine"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), nodeText + u'\t' + sid + u'\t' + frequency);
        View()->header()->moveSection(2, 1);
        QVERIFY(Trigger(u"actCopyLine"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), nodeText + u'\t' + frequency + u'\t' + sid);

        // In the filter field Ctrl+C copies the field's own text.
        auto* filter = F.Child<QLineEdit>("edtFilter");
        filter->setFocus();
        QTest::keyClicks(filter, u"ar"_s);
        filter->selectAll();
        QTest::keyClick(F->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"ar"_s);
        filter->clear();
    }

    void finderWindowsGoWhereTheScreenHasRoom_data() {
        QTest::addColumn<QRect>("tree");
        QTest::addColumn<QPoint>("expected"); // (-1, -1): nowhere beside the tree
        const QPoint none(-1, -1);
        // A window of 200 x 300 on a screen of 1000 x 700, beside a tree 8 pixels away.
        QTest::newRow("right") << QRect(100, 50, 400, 600) << QPoint(508, 50);
        QTest::newRow("left when the right is full") << QRect(500, 50, 400, 600) << QPoint(292, 50);
        QTest::newRow("neither side") << QRect(150, 50, 700, 600) << none;
        QTest::newRow("kept on the screen below") << QRect(100, 500, 400, 150) << QPoint(508, 400);
    }
    void finderWindowsGoWhereTheScreenHasRoom() {
        QFETCH(QRect, tree);
        QFETCH(QPoint, expected);
        const std::optional<QPoint> place =
            TFinderPlace::BesideTree(tree, QSize(200, 300), QRect(0, 0, 1000, 700));
        QCOMPARE(place.value_or(QPoint(-1, -1)), expected);
    }
};

QTEST_MAIN(TestFollowUser)
#include "tst_followuser.moc"
