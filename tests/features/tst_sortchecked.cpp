/*
 * Tests sorting of the ticked channels: the ticked ones are reordered by a chosen key among the
 * rows they already hold, while unticked channels keep theirs. LoadAndTick loads a seven-record
 * list and ticks four rows. Sort drives the modal sort window through WhenModal, picking a key and
 * direction before pressing Return. The tests check the resulting names, the ticks, the modified
 * state, undo, the saved bytes, name keys across code pages, and the header popup menu of the
 * channel tree. ChooseInHeaderMenu reaches that menu by polling for the popup on a timer, so keys
 * can be sent while the menu is open.
 */
#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/USortChecked.h"
#include "main/UMain.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "views/UChannelTreeView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Every record shares transport and network IDs 1, so only the service ID, frequency, encryption
// and TV flag tell records apart; Zeta and Alpha get frequency 1 and stay unticked.
TChannelRecBuilder Sat(const QString& name, quint32 frequency, quint16 sid, bool encrypted,
                       bool tv) {
    return TChannelRecBuilder()
        .Name(name)
        .TunerType(ttSatellite)
        .Ids(sid, 1, 1)
        .Frequency(frequency)
        .Encrypted(encrypted)
        .Video(tv);
}

// Ticked: rows 0, 2, 3 and 5. "channel 2" has an audio track.
QList<TChannelRec> List() {
    // The fourth record becomes an audio track of "channel 2" rather than a tree row, so the tree
    // shows six rows for seven records.
    return {Sat(u"Channel 10"_s, 12000, 5, true, true),
            Sat(u"Zeta"_s, 1, 1, false, true),
            Sat(u"channel 2"_s, 11000, 9, false, false),
            Sat(u"channel 2"_s, 11000, 9, false, false).SubChannel().AudioPID(99),
            Sat(u"Channel 1"_s, 12000, 1, false, true),
            Sat(u"Alpha"_s, 1, 1, false, true),
            Sat(u"Bravo"_s, 10000, 3, true, false)};
}

// Yields "<missing>" when the file cannot be opened, so a comparison with the expected bytes fails
// rather than matching an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSortChecked : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    // Audio tracks are named by their audio PID, so the list reads, for example, "channel
    // 2+track99", and a track that left its channel would show.
    QString Names() const {
        QStringList names;
        for (int row = 0; row < F.Tree().TopCount(); ++row) {
            QString name = F.Tree().ChannelAt(row)->Name();
            for (const TChannel* track : F.Tree().SubChannelsAt(row))
                name += u"+track"_s + QString::number(track->Rec.TunerData.Audio_PID);
            names << name;
        }
        return names.join(u", "_s);
    }

    void LoadAndTick() {
        QVERIFY(F.Load(F.Path(), List()));
        // Ticks Channel 10, channel 2, Channel 1 and Bravo; Zeta at row 1 and Alpha at row 4 are
        // the places a sort must not touch.
        for (int row : {0, 2, 3, 5})
            F.Tree().CheckNode(row);
    }

    void Sort(TSortKey key, bool descending) {
        const auto modal = WhenModal(
            [key, descending](QWidget* w) {
                auto* keys = Child<QComboBox>(w, "cbKey");
                // The key is looked up by item data rather than position, so the chosen entry
                // follows the key even if the window orders its entries differently.
                keys->setCurrentIndex(keys->findData(int(key)));
                // Without the click the window's default direction is kept, which the ascending
                // rows expect.
                if (descending)
                    Child<QRadioButton>(w, "rbDescending")->click();
                QTest::keyClick(w, Qt::Key_Return);
            },
            {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actSortChecked"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
    }

    // Right-clicks the header of the tree's column; in the popup menu, if one opens, goes
    // down to the item and presses Return. Returns whether a popup menu opened.
    bool ChooseInHeaderMenu(int section, int downs) {
        auto* view = F->findChild<TChannelTreeView*>(u"tvChannels"_s);
        QHeaderView* header = view->header();
        // Five pixels inside the section's left edge and halfway down the header, so the event
        // lands on that section.
        const QPoint pos(header->sectionViewportPosition(section) + 5, header->height() / 2);
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        // Captures by reference: poll and opened live on this stack frame, and the lambda stops
        // the timer before sending keys so it acts only once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            poll.stop();
            opened = true;
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        poll.start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos,
                                header->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(header->viewport(), &event);
        // Lets pending events, including a due poll, run before opened is read.
        QCoreApplication::processEvents();
        return opened;
    }

private Q_SLOTS:
    void init() { QVERIFY(F.Init({.Show = false})); }
    void cleanup() { F.Cleanup(); }

    void tickedChannelsAreSortedAmongTheirPlaces_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("names");
        const QString track = u"channel 2+track99"_s;
        // Numbers within names count as numbers, and case does not decide.
        QTest::newRow("name") << int(skName) << false
                              << u"Bravo, Zeta, Channel 1, %1, Alpha, Channel 10"_s.arg(track);
        // Equal frequencies keep their order, in both directions.
        QTest::newRow("frequency") << int(skFrequency) << false
                                   << u"Bravo, Zeta, %1, Channel 10, Alpha, Channel 1"_s.arg(track);
        // Channel 10 and Channel 1 share 12000, and Channel 10 stays first in this direction too.
        QTest::newRow("frequency, descending")
            << int(skFrequency) << true
            << u"Channel 10, Zeta, Channel 1, %1, Alpha, Bravo"_s.arg(track);
        // Free channel 2 and Channel 1 come first, then encrypted Channel 10 and Bravo, each group
        // in its old order.
        QTest::newRow("free-to-air first")
            << int(skEncryption) << false
            << u"%1, Zeta, Channel 1, Channel 10, Alpha, Bravo"_s.arg(track);
        // TV Channel 10 and Channel 1, then radio channel 2 and Bravo.
        QTest::newRow("TV before radio")
            << int(skTvBeforeRadio) << false
            << u"Channel 10, Zeta, Channel 1, %1, Alpha, Bravo"_s.arg(track);
        // Service IDs 1, 3, 5 and 9 give Channel 1, Bravo, Channel 10, channel 2.
        QTest::newRow("service ID")
            << int(skServiceId) << false
            << u"Channel 1, Zeta, Bravo, Channel 10, Alpha, %1"_s.arg(track);
        // The expected order is the ticked channels' old order reversed.
        QTest::newRow("number, descending")
            << int(skNumber) << true
            << u"Bravo, Zeta, Channel 1, %1, Alpha, Channel 10"_s.arg(track);
    }
    // Unticked channels keep their rows, ticks stay on the sorted channels, audio tracks go
    // with theirs, and one undo gives the order back.
    void tickedChannelsAreSortedAmongTheirPlaces() {
        QFETCH(int, key);
        QFETCH(bool, descending);
        QFETCH(QString, names);
        LoadAndTick();
        QVERIFY(F.Child<QMenu>("mnWithChecked")->actions().contains(F.Action(u"actSortChecked"_s)));
        const QString before = Names();
        const QString ticked = F.TickedNames();
        Sort(TSortKey(key), descending);
        QCOMPARE(Names(), names);
        // Only the count of ticks is compared, since the ticked channels now sit in other rows.
        QCOMPARE(F.TickedNames().split(u' ').size(), ticked.split(u' ').size());
        QVERIFY(!F.TickedNames().contains(u"Zeta"_s) && !F.TickedNames().contains(u"Alpha"_s));
        QVERIFY(F->Document().IsModified());
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Names(), before);
        // Undo back to the loaded order also clears the unsaved mark.
        QVERIFY(!F->Document().IsModified());
    }

    // Only the order changes: every record is written back as it was.
    void theRecordsStayAsTheyWere() {
        LoadAndTick();
        Sort(skName, false);
        Settings().DoInfoFileSaved = false;
        QVERIFY(F.Trigger(u"actFileSave"_s, {.UpdateActionsFirst = true}));
        const QList<TChannelRec> list = List();
        // Indices trace the name sort over the records: Bravo, Zeta, Channel 1, channel 2 with its
        // track record right after it, Alpha, Channel 10.
        QCOMPARE(ReadAll(F.Path()),
                 MakeChannelFile({list[6], list[1], list[4], list[2], list[3], list[5], list[0]}));
    }

    // An order that already holds makes no step and leaves no unsaved mark.
    void aSortedSelectionMakesNoStep() {
        LoadAndTick();
        Sort(skName, true);
        // Descending by name the ticked channels already run Channel 10, channel 2, Channel 1,
        // Bravo, so nothing moves.
        QCOMPARE(Names(), u"Channel 10, Zeta, channel 2+track99, Channel 1, Alpha, Bravo"_s);
        QVERIFY(!F->Document().IsModified());
        F->UpdateActions();
        QVERIFY(!F.Action(u"actUndo"_s)->isEnabled());
    }

    // Plain ASCII names get their keys from their stored bytes where the code page reads them
    // as text, other names from their decoded text: both must order alike. In EBCDIC every
    // name is decoded, in Windows-1252 and UTF-8 the ASCII ones are not.
    void namesSortTheSameWhateverTheirCodePage_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("names");
        // "chanel" precedes "channel" by letters, 9 precedes 10 as numbers, and É sorts beside E;
        // descending is the exact reverse, so Ecran 2 and Écran 2 keep a fixed order too.
        const QString ascending =
            u"chanel, channel 9, Channel 10, Ecran 2, \u00C9cran 2, ecran 10"_s;
        const QString descending =
            u"ecran 10, \u00C9cran 2, Ecran 2, Channel 10, channel 9, chanel"_s;
        for (const int codePage : {1252, 65001, 37}) {
            const QByteArray name = QByteArray::number(codePage);
            QTest::newRow(QByteArray(name + " ascending").constData())
                << codePage << false << ascending;
            QTest::newRow(QByteArray(name + " descending").constData())
                << codePage << true << descending;
        }
    }
    void namesSortTheSameWhateverTheirCodePage() {
        QFETCH(int, codePage);
        QFETCH(bool, descending);
        QFETCH(QString, names);
        // Set before Load so the list is read with this row's code page.
        Settings().CodepageIndex = 1;
        Settings().ForcedCodePage = codePage;
        QList<TChannelRec> list;
        for (const QString& name : {u"Channel 10"_s, u"\u00C9cran 2"_s, u"chanel"_s, u"ecran 10"_s,
                                    u"Ecran 2"_s, u"channel 9"_s})
            list << Sat(name, 1, 1, false, true);
        QVERIFY(F.Load(F.Path(), list));
        F.Tree().CheckAll();
        // Calls the sort directly on the model, without the window, with every row ticked.
        QVERIFY(SortChecked(F.Tree(), skName, descending));
        QCOMPARE(Names(), names);
    }

    // A shown column's header offers the sort by its key in its popup menu; a column that
    // has no key offers nothing.
    void aColumnHeaderSortsTheTickedChannelsByItsKey_data() {
        QTest::addColumn<int>("downs"); // 1: ascending, 2: descending
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascending")
            << 1 << u"Bravo, Zeta, channel 2+track99, Channel 10, Alpha, Channel 1"_s;
        QTest::newRow("descending")
            << 2 << u"Channel 10, Zeta, Channel 1, channel 2+track99, Alpha, Bravo"_s;
    }
    void aColumnHeaderSortsTheTickedChannelsByItsKey() {
        QFETCH(int, downs);
        QFETCH(QString, expected);
        F->show();
        // The header needs real geometry and an exposed window for the popup to open at the
        // computed position.
        QVERIFY(QTest::qWaitForWindowExposed(&F.Main()));
        LoadAndTick();
        const QString before = Names();
        auto* view = F->findChild<TChannelTreeView*>(u"tvChannels"_s);
        // After this, section 1 is the network ID column, which offers no menu, and section 2 the
        // frequency column.
        view->ApplyColumns(ChannelColumnKey(ccNetworkID) + u',' + ChannelColumnKey(ccFrequency),
                           QString());

        QVERIFY(!ChooseInHeaderMenu(1, downs));
        QCOMPARE(Names(), before);

        QVERIFY(ChooseInHeaderMenu(2, downs));
        // The same orders as the frequency rows of the window's test.
        QCOMPARE(Names(), expected);
        // One step, as from the window.
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Names(), before);
    }
};

QTEST_MAIN(TestSortChecked)
#include "tst_sortchecked.moc"
