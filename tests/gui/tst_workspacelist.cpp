#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "main/UMain.h"
#include "restore/URestore.h"
#include "settings/USettings.h"
#include "structure/UStructure.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The list's item of a column by its caption.
QListWidgetItem* ColumnItem(QWidget* window, const QString& caption) {
    auto* list = Child<QListWidget>(window, "lbColumns");
    const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace

class TestWorkspaceList : public QObject {
    Q_OBJECT

    TMainWindowFixture F;

    TChannelTreeView* View() const { return F.Child<TChannelTreeView>("tvChannels"); }
    QString Cell(int row, int column) const {
        return F.Tree().index(row, column).data().toString();
    }
    QString HeaderText(int section) const {
        return F.Tree().headerData(section, Qt::Horizontal).toString();
    }

    // The main channels the tree shows, top to bottom, one blank between them.
    QString ShownNames() const {
        QStringList names;
        QAbstractItemModel* shown = View()->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            names << F.Tree().ChannelOf(View()->NodeOf(shown->index(row, 0)))->Name();
        return names.join(u' ');
    }

    // Opens "Columns..." and runs body in it; OK or Cancel as the body leaves it.
    void InColumnsWindow(const std::function<void(QWidget*)>& body) {
        const auto modal = WhenModal(body);
        QVERIFY(F.Trigger(u"actColumns"_s));
        QVERIFY(modal->Ran());
    }

    QString SelectedName() const {
        const TChannel* channel = F.MainTree().SelectedChannel();
        return channel ? channel->Name() : u"(none)"_s;
    }
    // Types into the filter as the user does: Ctrl+L, then the text over the old one; an
    // empty text is Esc, which shows the whole list again.
    void TypeFilter(const QString& text) {
        QTest::keyClick(F->windowHandle(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(F.Child<QLineEdit>("edtFilter")->hasFocus());
        if (text.isEmpty())
            QTest::keyClick(F->windowHandle(), Qt::Key_Escape);
        for (const QChar c : text)
            QTest::keyClick(F->windowHandle(), c.toLatin1());
        QCOMPARE(F.Child<QLineEdit>("edtFilter")->text(), text);
    }
    // Per main channel with audio tracks, "1" when its node is open, "0" when closed or
    // hidden.
    QString OpenNodes() const {
        QString open;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            if (!F.Tree().SubChannelsAt(row).empty())
                open +=
                    View()->isExpanded(View()->ViewIndexOf(F.Tree().NodeIndex(row))) ? u'1' : u'0';
        return open;
    }

private Q_SLOTS:
    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    void columnsShowTheRecordsValuesAndChangeNoByte() {
        const QString path = F.Path();
        const QList<TChannelRec> records = {Main("Das Erste").SID(28106).Frequency(11494),
                                            Sub("Das Erste audio"),
                                            Main("arte").SID(28724).Frequency(10744).Encrypted()};
        QVERIFY(WriteChannelFile(path, records));
        F->Document().LoadChannelList(path);
        QVERIFY(View()->isHeaderHidden());
        QCOMPARE(F.Tree().columnCount(), 1);

        // Tick Service ID, Frequency and Encrypted, then move Frequency above Service ID.
        InColumnsWindow([](QWidget* w) {
            for (const QString& caption : {u"Service ID"_s, u"Frequency"_s, u"Encrypted"_s})
                ColumnItem(w, caption)->setCheckState(Qt::Checked);
            auto* list = Child<QListWidget>(w, "lbColumns");
            list->setCurrentItem(ColumnItem(w, u"Frequency"_s));
            while (list->row(ColumnItem(w, u"Frequency"_s)) >
                   list->row(ColumnItem(w, u"Service ID"_s)))
                Child<QAbstractButton>(w, "btnUp")->click();
            Child<QAbstractButton>(w, "btnOK")->click();
        });
        QVERIFY(!View()->isHeaderHidden());
        QCOMPARE(F.Tree().columnCount(), 4);
        QCOMPARE(HeaderText(1), u"Frequency"_s);
        QCOMPARE(HeaderText(2), u"Service ID"_s);
        QCOMPARE(HeaderText(3), u"Encrypted"_s);
        QCOMPARE(Cell(0, 2), u"28106"_s);
        QVERIFY2(Cell(1, 1).startsWith(u"10744"_s), qPrintable(Cell(1, 1)));
        QCOMPARE(Cell(0, 3), QString());
        QCOMPARE(Cell(1, 3), u"encrypted"_s);
        // The node text stays the first column, as the tree always showed it.
        QVERIFY(Cell(0, 0).contains(u"Das Erste"_s));
        QCOMPARE(Settings().ChannelColumns, u"Frequency,ServiceID,Encrypted"_s);

        // A click on a value's cell selects that channel; Space ticks it.
        View()->header()->resizeSection(0, 120);
        const QRect cell = View()->visualRect(View()->ViewIndexOf(F.Tree().index(1, 2)));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(F.MainTree().SelectedNode(), F.Tree().NodeIndex(1));
        QTest::keyClick(View(), Qt::Key_Space);
        QVERIFY(F.Tree().IsNodeChecked(1));
        QVERIFY(!F.Tree().IsNodeChecked(0));

        // Nothing was written into the channels.
        QVERIFY(!F->Document().IsModified());
        F->Document().SaveChannelList(F.Path(u"copy.dat"_s), false);
        QCOMPARE(ReadWholeFile(F.Path(u"copy.dat"_s)), ReadWholeFile(path));

        // The restore window's tree shows the same columns.
        TfrmRestore* restore = F->CreateRestoreWindow();
        restore->show();
        QVERIFY(QTest::qWaitForWindowExposed(restore));
        QCOMPARE(restore->Model().columnCount(), 4);
        QVERIFY(!Child<TChannelTreeView>(restore, "tvDeleted")->isHeaderHidden());
        restore->hide();

        // "None" takes every column away: the tree as it was.
        InColumnsWindow([](QWidget* w) {
            Child<QAbstractButton>(w, "btnNone")->click();
            Child<QAbstractButton>(w, "btnOK")->click();
        });
        QVERIFY(View()->isHeaderHidden());
        QCOMPARE(F.Tree().columnCount(), 1);
        QCOMPARE(Settings().ChannelColumns, QString());
    }

    void filterShowsMatchingChannelsAndBulkTicksStayWithinThem() {
        const QString path = F.Path();
        QVERIFY(WriteChannelFile(path, {Main("Das Erste", "ARD"), Sub("Das Erste audio", "ARD"),
                                        Main("ZDF", "ZDF"), Main("tagesschau24", "ARD"),
                                        Main("arte", "ARTE"), Main("3sat", "ZDF")}));
        F->Document().LoadChannelList(path);
        auto* filter = F.Child<QLineEdit>("edtFilter");
        auto* count = F.Child<QLabel>("lblChannelCount");
        F->UpdateActions();
        QCOMPARE(count->text(), u"Channels: 5"_s);

        // Ctrl+L reaches the filter from the tree; typed letter by letter, case ignored.
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(filter->hasFocus());
        QTest::keyClicks(filter, u"ard"_s);
        const auto shownNames = [this] { return ShownNames(); };
        QCOMPARE(shownNames(), u"Das Erste tagesschau24"_s);
        QCOMPARE(count->text(), u"2 of 5 shown"_s);
        // A shown channel keeps its audio track.
        View()->expandAll();
        QVERIFY(View()->visualRect(View()->ViewIndexOf(F.Tree().SubIndex(0, 0))).isValid());

        // Check All ticks the shown channels only, and says so.
        QVERIFY(F.Trigger(u"actCheckAll"_s));
        QCOMPARE(F.TickedNames(), u"Das Erste tagesschau24"_s);
        QVERIFY2(F->statusBar()->currentMessage().contains(u"only the 2 shown"_s),
                 qPrintable(F->statusBar()->currentMessage()));
        QVERIFY(F.Trigger(u"actInvertChecking"_s));
        QCOMPARE(F.TickedNames(), QString());

        // A move acts on the whole list: the hidden channels keep their order around it.
        F.Tree().CheckNode(2); // tagesschau24
        F->UpdateActions();
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s));
        QStringList order;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            order << F.Tree().ChannelAt(row)->Name();
        QCOMPARE(order.join(u' '), u"tagesschau24 Das Erste ZDF arte 3sat"_s);
        QCOMPARE(shownNames(), u"tagesschau24 Das Erste"_s);

        // Esc in the filter shows everything again; nothing in the list changed but the move.
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(filter->text(), QString());
        QCOMPARE(shownNames(), u"tagesschau24 Das Erste ZDF arte 3sat"_s);
        F->UpdateActions();
        QCOMPARE(count->text(), u"Channels: 5"_s);
        QVERIFY(F.Trigger(u"actCheckAll"_s));
        QCOMPARE(F.Tree().CheckedCount(), 5);

        // The filter holds for a list opened while it is on.
        QTest::keyClicks(filter, u"zdf"_s);
        F->Document().LoadChannelList(path);
        QCOMPARE(shownNames(), u"ZDF 3sat"_s);
    }

    // With a filter on, the tree's rows are not the list's: the channel the user selects among
    // those shown, by keys or by the structure, is the one the commands change, and a move
    // keeps the filter on the channels it showed.
    void commandsWhileFilteredActOnTheShownChannelSelected() {
        QVERIFY(F.Load(F.Path(),
                       {Main("Das Erste", "ARD"), Main("ZDF", "ZDF"), Main("tagesschau24", "ARD"),
                        Main("arte", "ARTE"), Main("3sat", "ZDF"), Main("ZDFneo", "ZDF")}));
        auto* filter = F.Child<QLineEdit>("edtFilter");
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClicks(filter, u"zdf"_s);
        QCOMPARE(ShownNames(), u"ZDF 3sat ZDFneo"_s);

        // Home and Down: the second channel shown, which is the list's fifth.
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_Home);
        QTest::keyClick(View(), Qt::Key_Down);
        QCOMPARE(F.MainTree().SelectedChannel()->Name(), u"3sat"_s);
        QTest::keyClick(View(), Qt::Key_Space);
        QCOMPARE(F.TickedNames(), u"3sat"_s);
        QVERIFY(F.Trigger(u"actToggleBookmark"_s, {.UpdateActionsFirst = true}));
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            QCOMPARE(F.Tree().ChannelAt(row)->IsBookMarked, row == 4);

        // Shift+click on the tick box of the last shown: the shown ones between are ticked,
        // the hidden ones between keep their state.
        QTest::keyClick(View(), Qt::Key_Space);
        QCOMPARE(F.TickedNames(), QString());
        const auto tickBox = [this](int shownRow) {
            QStyleOptionViewItem option;
            option.initFrom(View());
            option.rect = View()->visualRect(View()->model()->index(shownRow, 0));
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            return View()
                ->style()
                ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, View())
                .center();
        };
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, tickBox(0));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ShiftModifier, tickBox(2));
        QCOMPARE(F.TickedNames(), u"ZDF 3sat ZDFneo"_s);

        // The ticked ones to the top: the filter shows the same channels in their new rows,
        // and the selection stays on its channel.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, tickBox(1)); // 3sat off
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        QStringList order;
        for (int row = 0; row < F.Tree().TopCount(); ++row)
            order << F.Tree().ChannelAt(row)->Name();
        QCOMPARE(order.join(u' '), u"ZDF ZDFneo Das Erste tagesschau24 arte 3sat"_s);
        QCOMPARE(ShownNames(), u"ZDF ZDFneo 3sat"_s);
        QTRY_VERIFY(F.MainTree().SelectedChannel());
        QCOMPARE(View()->NodeOf(View()->currentIndex()), F.MainTree().SelectedNode());

        // The selected channel stays selected, unseen, while the filter hides it, for the
        // commands as for a search; the view shows it selected again when the filter shows it.
        F.MainTree().Select(F.Tree().NodeIndex(5)); // 3sat
        QTest::keyClick(View(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClicks(filter, u"neo"_s);
        QCOMPARE(ShownNames(), u"ZDFneo"_s);
        QVERIFY(!View()->selectionModel()->hasSelection());
        QCOMPARE(F.MainTree().SelectedChannel()->Name(), u"3sat"_s);
        QVERIFY(F.Trigger(u"actToggleBookmark"_s, {.UpdateActionsFirst = true}));
        QVERIFY(!F.Tree().ChannelAt(5)->IsBookMarked);
        // A channel found while hidden is selected unseen too.
        F.MainTree().Select(F.Tree().NodeIndex(0)); // ZDF
        QVERIFY(!View()->selectionModel()->hasSelection());
        QCOMPARE(F.MainTree().SelectedChannel()->Name(), u"ZDF"_s);
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(View()->NodeOf(View()->currentIndex()), F.Tree().NodeIndex(0));
        QVERIFY(View()->selectionModel()->isSelected(View()->currentIndex()));
    }

    // Nodes the user opened come back open when a filter hid them and shows them again,
    // however they were opened; nodes the filter hid while Expand All ran stay closed.
    void openedNodesComeBackOpenAfterTheFilter_data() {
        QTest::addColumn<QString>("before"); // the filter while the nodes are opened
        QTest::addColumn<bool>("expandAll"); // else the first shown node by the Right key
        QTest::addColumn<QString>("opened");
        QTest::newRow("Expand All, no filter") << QString() << true << u"111"_s;
        QTest::newRow("Expand All under a filter") << u"ard"_s << true << u"101"_s;
        QTest::newRow("one node by its key, under a filter") << u"ard"_s << false << u"100"_s;
    }
    void openedNodesComeBackOpenAfterTheFilter() {
        QFETCH(QString, before);
        QFETCH(bool, expandAll);
        QFETCH(QString, opened);
        QVERIFY(F.Load(F.Path(), {Main("ARD One"), Sub("ARD One audio"), Main("ZDF Two"),
                                  Sub("ZDF Two audio"), Main("ARD Three"), Sub("ARD Three audio"),
                                  Main("ZDF Four")}));
        View()->setFocus();
        TypeFilter(before);
        View()->setFocus();
        if (expandAll) {
            QVERIFY(F.Trigger(u"actExpandTreeView"_s, {.UpdateActionsFirst = true}));
        } else {
            QTest::keyClick(F->windowHandle(), Qt::Key_Home);
            QTest::keyClick(F->windowHandle(), Qt::Key_Right);
        }
        QCOMPARE(OpenNodes(), opened);

        // Another filter hides the ARD channels, then Esc shows every channel again.
        TypeFilter(u"zdf"_s);
        QCOMPARE(ShownNames(), u"ZDF Two ZDF Four"_s);
        TypeFilter(QString());
        QCOMPARE(ShownNames(), u"ARD One ZDF Two ARD Three ZDF Four"_s);
        QCOMPARE(OpenNodes(), opened);
    }

    // Undo leaves the selection where the user put it, also on a channel the filter hides;
    // only a selected channel the undo takes away gives its place to the change's.
    void undoKeepsTheSelectedChannelTheFilterHides() {
        QVERIFY(F.Load(F.Path(),
                       {Main("Das Erste", "ARD"), Main("ZDF", "ZDF"), Main("tagesschau24", "ARD"),
                        Main("arte", "ARTE"), Main("3sat", "ZDF"), Main("ZDFneo", "ZDF")}));
        View()->setFocus();
        TypeFilter(u"zdf"_s);
        F.Tree().CheckNode(5); // ZDFneo
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        QTRY_COMPARE(SelectedName(), u"ZDFneo"_s);

        // Chosen as a search chooses it, unseen.
        View()->setFocus();
        F.MainTree().Select(F.Tree().NodeIndex(4)); // arte
        QVERIFY(!View()->selectionModel()->hasSelection());
        QCOMPARE(SelectedName(), u"arte"_s);
        QTest::keyClick(F->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(F.Tree().ChannelAt(5)->Name(), u"ZDFneo"_s);
        QCOMPARE(SelectedName(), u"arte"_s);
        QTest::keyClick(F->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(F.Tree().ChannelAt(0)->Name(), u"ZDFneo"_s);
        QCOMPARE(SelectedName(), u"arte"_s);
    }

    // Going back to the tree with Tab while the filter hides the selected channel shows where
    // the keys start, but chooses nothing: the commands still act on the hidden channel until
    // the user picks another with a key.
    void tabbingIntoTheTreeKeepsTheSelectedChannelTheFilterHides() {
        QVERIFY(
            F.Load(F.Path(), {Main("Das Erste", "ARD"), Main("ZDF", "ZDF"), Main("arte", "ARTE"),
                              Main("3sat", "ZDF"), Main("ZDFneo", "ZDF")}));
        View()->setFocus();
        QTest::keyClick(F->windowHandle(), Qt::Key_Home);
        QTest::keyClick(F->windowHandle(), Qt::Key_Down);
        QTest::keyClick(F->windowHandle(), Qt::Key_Down);
        QCOMPARE(SelectedName(), u"arte"_s);
        TypeFilter(u"zdf"_s);
        QCOMPARE(SelectedName(), u"arte"_s);

        for (int press = 0; press < 10 && !View()->hasFocus(); ++press)
            QTest::keyClick(F->windowHandle(), Qt::Key_Tab);
        QVERIFY(View()->hasFocus());
        QCOMPARE(SelectedName(), u"arte"_s);
        auto* structure = F.Child<QTreeView>("tvStructure");
        QVERIFY(structure->isVisible());
        QCOMPARE(structure->currentIndex().data(TStructureModel::ChannelRole).value<quintptr>(),
                 quintptr(F.MainTree().SelectedChannel()));

        QTest::keyClick(F->windowHandle(), Qt::Key_Down);
        QVERIFY(View()->selectionModel()->hasSelection());
        QVERIFY(SelectedName() != u"arte"_s);
    }

    void columnsAndTheirWidthsComeBackAtTheNextStart() {
        Settings().ChannelColumns = u"ServiceID,Bogus,Group,ServiceID"_s;
        Settings().ChannelColumnWidths = u"Channel:250,ServiceID:77,Group:96"_s;
        F.Close();
        QVERIFY(F.Open());
        QCOMPARE(F.Tree().columnCount(), 3);
        QCOMPARE(HeaderText(1), u"Service ID"_s);
        QCOMPARE(HeaderText(2), u"Group"_s);
        QCOMPARE(View()->header()->sectionSize(0), 250);
        QCOMPARE(View()->header()->sectionSize(1), 77);
        QCOMPARE(View()->header()->sectionSize(2), 96);

        // A width the user drags is what the settings keep.
        View()->header()->resizeSection(1, 123);
        F->hide();
        QCOMPARE(Settings().ChannelColumns, u"ServiceID,Group"_s);
        QVERIFY2(Settings().ChannelColumnWidths.contains(u"ServiceID:123"_s),
                 qPrintable(Settings().ChannelColumnWidths));
        QVERIFY(Settings().ChannelColumnWidths.contains(u"Group:96"_s));
    }

    // The tree's rows change under the view in one layout change (a move, the filter, an
    // undo), which tells the view that only rows change: the columns the user arranged keep
    // their order, widths and texts, and the selection and the open nodes stay on their nodes.
    void columnsSelectionAndOpenNodesStayWhileTheRowsChange() {
        Settings().ChannelColumns = u"ServiceID,Frequency"_s;
        Settings().ChannelColumnWidths = u"Channel:250,ServiceID:77,Frequency:96"_s;
        F.Close();
        QVERIFY(F.Open());
        QVERIFY(F.Load(F.Path(), {Main("Das Erste").SID(28106), Sub("Das Erste audio"),
                                  Main("arte").SID(28724), Main("ZDF").SID(28006)}));
        QHeaderView* header = View()->header();
        header->moveSection(2, 1); // Frequency before Service ID
        header->resizeSection(1, 111);
        const auto arranged = [&] {
            QCOMPARE(header->count(), 3);
            QCOMPARE(header->visualIndex(2), 1);
            QCOMPARE(header->visualIndex(1), 2);
            QCOMPARE(header->sectionSize(0), 250);
            QCOMPARE(header->sectionSize(1), 111);
            QCOMPARE(header->sectionSize(2), 96);
            QCOMPARE(HeaderText(1), u"Service ID"_s);
        };

        F.MainTree().Select(F.Tree().NodeIndex(2));
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_Space);
        QVERIFY(F.Tree().IsNodeChecked(2));
        QVERIFY(F.Trigger(u"actMoveCheckedToTop"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(ShownNames(), u"ZDF Das Erste arte"_s);
        arranged();
        TypeFilter(u"ar"_s);
        QCOMPARE(ShownNames(), u"arte"_s);
        arranged();
        TypeFilter(QString());
        QCOMPARE(ShownNames(), u"ZDF Das Erste arte"_s);
        arranged();

        // A selected audio track and its open node, while its channel moves back and forth.
        const QModelIndex channel = View()->ViewIndexOf(F.Tree().NodeIndex(1));
        View()->expand(channel);
        const QPersistentModelIndex track = F.Tree().SubIndex(1, 0);
        F.MainTree().Select(track);
        View()->setFocus();
        for (const auto& [key, order] : {std::pair{Qt::Key_Z, u"Das Erste arte ZDF"_s},
                                         std::pair{Qt::Key_Y, u"ZDF Das Erste arte"_s}}) {
            QTest::keyClick(F->windowHandle(), key, Qt::ControlModifier);
            QCOMPARE(ShownNames(), order);
            arranged();
            QCOMPARE(F.MainTree().SelectedNode(), QModelIndex(track));
            QVERIFY(View()->selectionModel()->isSelected(View()->ViewIndexOf(track)));
            QCOMPARE(View()->currentIndex(), View()->ViewIndexOf(track));
            QCOMPARE(OpenNodes(), u"1"_s);
        }
        QCOMPARE(Cell(0, 1), u"28006"_s);
    }
};

QTEST_MAIN(TestWorkspaceList)
#include "tst_workspacelist.moc"
