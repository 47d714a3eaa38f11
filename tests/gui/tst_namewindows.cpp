/*
 * Drives the main window through its fixture to check how channel names are read, edited and
 * stored under a chosen code page. Each test builds a channel file from builder records, loads or
 * opens it, changes the code page, a name or a separator through the real dialogs, and then checks
 * the tree text, the settings and the bytes a save writes. Dialogs are answered by handlers that
 * WhenModal registers before the command that opens them is triggered, so a handler must exist
 * before Trigger runs. The fixture is started before and cleaned up after each test slot, and
 * several tests write to Settings() directly to set the starting state.
 */
#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "common/TestSupport.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCheckedTreeViewHelper.h"
#include "main/UMain.h"
#include "platform/UCodePages.h"
#include "platform/UOrvaneError.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// "Первый" and its audio track "Второй", as the bytes a Russian viewer stores (1251).
const QByteArray FirstCyrillic("\xCF\xE5\xF0\xE2\xFB\xE9");
const QByteArray SecondCyrillic("\xC2\xF2\xEE\xF0\xEE\xE9");
// "München" as Latin-1 and 1252 store it: not UTF-8.
const QByteArray MuenchenLatin1("M\xFCnchen");

// Types the text into the window's focused control, one key per character, as a keyboard
// of that script would (the text rides on each key press).
void Type(QWidget* window, const QString& text) {
    // Each character goes as its own click with Key_unknown and the character as the event text,
    // so a line edit takes it as typed text rather than as a key code. The event is sent to the
    // window handle and reaches whichever widget has focus, so callers set focus first.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

} // namespace

// Each private slot is one test case; QtTest runs init before and cleanup after every case, so
// each case starts from a fresh fixture and a fresh main window.
class TestNameWindows : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    // Returns the display text of top-level node row, or, when sub is zero or more, the text of
    // that node's sub-entry sub; the default of -1 selects the node itself. For example,
    // NodeText(0, 0) reads the first sub-channel under node 0.
    QString NodeText(int row, int sub = -1) const {
        TChannelTreeModel& tree = F->Tree();
        return tree.data(sub < 0 ? tree.NodeIndex(row) : tree.SubIndex(row, sub)).toString();
    }

    // Opens the code page dialog through its action and answers it: an empty number picks the
    // system code page, and any other text forces that number. The handler is registered before
    // Trigger so that it is in place when the dialog opens, and the returned handle is held in
    // modal until the function ends.
    void ForceCodePage(const QString& number) {
        const auto modal = WhenModal(
            [number](QWidget* w) {
                if (number.isEmpty()) {
                    Child<QAbstractButton>(w, "rbSystemCodePage")->click();
                } else {
                    Child<QAbstractButton>(w, "rbForcedCodePage")->click();
                    Child<QLineEdit>(w, "edtCodePage")->setText(number);
                }
                Child<QAbstractButton>(w, "btnOK")->click();
            },
            {.Poll = true});
        QVERIFY(F.Trigger(QStringLiteral("actCodepage")));
    }

private Q_SLOTS:
    // A failed QVERIFY here fails the test case when the fixture cannot start, before any test
    // code runs.
    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    // Loads a list whose names are stored as 1251 bytes, forces 1251 and then the system page
    // again, and checks that the tree text follows the code page while the document stays
    // unmodified and a save reproduces the file byte for byte.
    void forcingACodePageRereadsEveryNameAndKeepsTheBytes() {
        const QString path = F.Path(QStringLiteral("ru.dat"));
        const QByteArray original = MakeChannelFile({TChannelRecBuilder()
                                                         .NameBytes(FirstCyrillic)
                                                         .Category(QStringLiteral("Cat"))
                                                         .Root(QStringLiteral("Root"))
                                                         .Video(),
                                                     TChannelRecBuilder()
                                                         .NameBytes(SecondCyrillic)
                                                         .Category(QStringLiteral("Cat"))
                                                         .Root(QStringLiteral("Root"))
                                                         .Video()
                                                         .SubChannel()});
        QVERIFY(WriteWholeFile(path, original));
        F->Document().LoadChannelList(path);
        const QString before = NodeText(0);
        // Under the system page the name must not already read correctly, otherwise forcing 1251
        // below would prove nothing.
        QVERIFY(!before.contains(QStringLiteral("\u041f\u0435\u0440\u0432\u044b\u0439")));

        ForceCodePage(QStringLiteral("1251"));
        // CodepageIndex 1 marks a forced page and 0 the system page, as the check after switching
        // back shows.
        QCOMPARE(Settings().CodepageIndex, 1);
        QCOMPARE(Settings().ForcedCodePage, 1251);
        // The node text puts the row in brackets before the name, so contains is used here; on
        // failure the message shows the actual text.
        QVERIFY2(NodeText(0).contains(QStringLiteral("[0] \u041f\u0435\u0440\u0432\u044b\u0439")),
                 qPrintable(NodeText(0)));
        // The second record is built as a sub-channel and is shown under node 0 as sub-entry 0.
        QCOMPARE(NodeText(0, 0), QStringLiteral("\u0412\u0442\u043e\u0440\u043e\u0439"));
        // Reading the names under another page is not an edit, so the document must stay
        // unmodified.
        QVERIFY(!F->Document().IsModified());

        ForceCodePage(QString());
        QCOMPARE(Settings().CodepageIndex, 0);
        // Back on the system page, the node reads exactly as it did before any page was forced.
        QCOMPARE(NodeText(0), before);

        // Reading the names differently changed no byte.
        const QString copy = F.Path(QStringLiteral("copy.dat"));
        F->Document().SaveChannelList(copy, false);
        QCOMPARE(ReadWholeFile(copy), original);
    }

    // A Greek list opened while a Western code page is in force: the bar offers Greek, "Use"
    // shows every name in Greek and changes no byte; "Keep" is remembered for that list.
    void aListInAnotherCodePageIsOfferedItsOwn() {
        // Starts with 1252 forced, the state the Greek list is opened against.
        Settings().CodepageIndex = 1;
        Settings().ForcedCodePage = 1252;
        const QStringList greek = {u"ΕΡΤ1"_s,      u"Σκάι"_s,    u"Άλφα"_s,
                                   u"Ενημέρωση"_s, u"Ταινίες"_s, u"Βουλή Τηλεόραση"_s};
        QList<TChannelRec> records;
        // Each name and the shared category are encoded to 1253 bytes; only the root is plain
        // ASCII.
        for (const QString& name : greek)
            records << TChannelRecBuilder()
                           .NameBytes(EncodeToCodePage(name, 1253))
                           .CategoryBytes(EncodeToCodePage(u"Ελληνικά"_s, 1253))
                           .Root(u"Hotbird"_s)
                           .Video();
        const QString path = F.Path(u"gr.dat"_s);
        const QByteArray original = MakeChannelFile(records);
        QVERIFY(WriteWholeFile(path, original));

        // Opened through the command, as the user does.
        TDialogSeam::AddFileName(path);
        QVERIFY(F.Trigger(u"actFileOpen"_s));
        // The bar is looked up once and checked after each of the opens below, so the same widget
        // is expected to persist across them.
        auto* bar = F.Child<QWidget>("pnlCodePageBar");
        QVERIFY(bar->isVisible());
        QVERIFY2(F.Child<QLabel>("lblCodePageMessage")->text().contains(u"Greek (1253)"_s),
                 qPrintable(F.Child<QLabel>("lblCodePageMessage")->text()));
        // Before Use is pressed, the 1252 reading must not show the Greek name of row 1.
        QVERIFY(!NodeText(1).contains(u"Σκάι"_s));
        F.Child<QAbstractButton>("btnUseCodePage")->click();
        QVERIFY(!bar->isVisible());
        // Use replaces the forced page with the offered one.
        QCOMPARE(Settings().ForcedCodePage, 1253);
        QVERIFY2(NodeText(1).startsWith(u"[1] Σκάι"_s), qPrintable(NodeText(1)));
        QVERIFY(!F->Document().IsModified());
        F->Document().SaveChannelList(F.Path(u"copy.dat"_s), false);
        QCOMPARE(ReadWholeFile(F.Path(u"copy.dat"_s)), original);

        // In its own code page the list is offered nothing.
        TDialogSeam::AddFileName(path);
        QVERIFY(F.Trigger(u"actFileOpen"_s));
        QVERIFY(!bar->isVisible());

        // Kept once, the list is not offered again; another list still is.
        Settings().ForcedCodePage = 1252;
        TDialogSeam::AddFileName(path);
        QVERIFY(F.Trigger(u"actFileOpen"_s));
        QVERIFY(bar->isVisible());
        F.Child<QAbstractButton>("btnKeepCodePage")->click();
        QVERIFY(!bar->isVisible());
        // Keep leaves the forced page as it was.
        QCOMPARE(Settings().ForcedCodePage, 1252);
        TDialogSeam::AddFileName(path);
        QVERIFY(F.Trigger(u"actFileOpen"_s));
        QVERIFY(!bar->isVisible());
        // A second path holding the very same bytes is still offered Greek, so the remembered Keep
        // belongs to the path and not to the content.
        const QString other = F.Path(u"gr2.dat"_s);
        QVERIFY(WriteWholeFile(other, original));
        TDialogSeam::AddFileName(other);
        QVERIFY(F.Trigger(u"actFileOpen"_s));
        QVERIFY(bar->isVisible());
    }

    // The code page window offers the pages by name and previews the list's names.
    void codePageWindowChoosesByNameWithAPreview() {
        const QString path = F.Path(u"ru.dat"_s);
        QVERIFY(WriteChannelFile(path, {TChannelRecBuilder()
                                            .NameBytes(FirstCyrillic)
                                            .Category(u"Cat"_s)
                                            .Root(u"Root"_s)
                                            .Video()}));
        F->Document().LoadChannelList(path);
        // Filled inside the handler and checked after Trigger, so the preview is compared once the
        // dialog has closed.
        QString preview;
        const auto modal = WhenModal(
            [&preview](QWidget* w) {
                auto* names = Child<QComboBox>(w, "cbCodePageName");
                // Items carry the code page number as their item data, which findData searches.
                const int cyrillic = names->findData(1251);
                QVERIFY(cyrillic >= 0);
                QCOMPARE(names->itemText(cyrillic), u"Cyrillic (1251)"_s);
                // Chosen with the keys, as from the list.
                names->setFocus();
                names->setCurrentIndex(cyrillic);
                // setCurrentIndex alone does not emit activated, which QComboBox sends only for
                // user choices, so the signal is emitted by hand to act as a pick from the list.
                Q_EMIT names->activated(cyrillic);
                // Choosing a name fills in its number and switches the dialog to a forced page.
                QCOMPARE(Child<QLineEdit>(w, "edtCodePage")->text(), u"1251"_s);
                QVERIFY(Child<QAbstractButton>(w, "rbForcedCodePage")->isChecked());
                preview = Child<QLabel>(w, "lblPreview")->text();
                // A number typed selects its name, or none.
                Child<QLineEdit>(w, "edtCodePage")->setText(u"1253"_s);
                QCOMPARE(names->currentData().toInt(), 1253);
                // 4711 has no entry in the list, so the combo box is left with no current item.
                Child<QLineEdit>(w, "edtCodePage")->setText(u"4711"_s);
                QCOMPARE(names->currentIndex(), -1);
                // Cancel closes without storing anything, which the final check on CodepageIndex
                // confirms.
                Child<QAbstractButton>(w, "btnCancel")->click();
            },
            {.Poll = true});
        QVERIFY(F.Trigger(u"actCodepage"_s));
        // Ran confirms that the handler reached the dialog, so the checks inside it really took
        // place.
        QVERIFY(modal->Ran());
        QVERIFY2(preview.contains(u"Cyrillic (1251)"_s) &&
                     preview.contains(u"\u041f\u0435\u0440\u0432\u044b\u0439"_s),
                 qPrintable(preview));
        QCOMPARE(Settings().CodepageIndex, 0);
    }

    void underUtf8ANameThatFittedMayNoLonger() {
        const QString path = F.Path(QStringLiteral("long.dat"));
        // The root and the category are filled to 25 characters each, which leaves the name the 23
        // bytes named below.
        const QString full25 = QString(25, QLatin1Char('r'));
        QVERIFY(WriteChannelFile(path, {TChannelRecBuilder()
                                            .Name(QStringLiteral("x"))
                                            .Root(full25)
                                            .Category(QString(25, QLatin1Char('c')))
                                            .Video()}));
        F->Document().LoadChannelList(path);
        TChannel* channel = F->Channels().Channel(0);
        // 20 accented letters: 20 bytes in 1252 fit the 23 left; 40 in UTF-8 do not.
        const QString accented(20, QChar(0xE9));
        channel->SetName(accented);
        // Before UTF-8 is forced, the name is accepted and reads back as it was set.
        QCOMPARE(channel->Name(), accented);

        ForceCodePage(QStringLiteral("65001"));
        QCOMPARE(Settings().ForcedCodePage, 65001);
        // Taken after forcing, so the compare at the end tests only the failing SetName.
        const QByteArray bytesBefore = channel->ToBytes();
        // Twenty accented letters plus the exclamation mark come to 41 UTF-8 bytes against the 23
        // left, so SetName must throw rather than cut the name short.
        QVERIFY_THROWS_EXCEPTION(EChannelException, channel->SetName(accented + u'!'));
        QCOMPARE(channel->ToBytes(), bytesBefore);
    }

    // A name left as it was in the dialog is no edit, however the code page reads its bytes:
    // no step, no unsaved mark, and the bytes on disk stay.
    void unchangedNameChangesNothing_data() {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("nameBytes");
        // Each row pairs a forced code page with name bytes written for another encoding, so the
        // edit box shows the forced page's reading of foreign bytes.
        QTest::newRow("65001, Latin-1 bytes") << QStringLiteral("65001") << MuenchenLatin1;
        QTest::newRow("932, a lead byte without its pair")
            << QStringLiteral("932") << QByteArray("TV\x82 1");
        QTest::newRow("1252, bytes of 1251") << QStringLiteral("1252") << FirstCyrillic;
    }
    // Opens the name dialog, presses Return without touching the text, and checks that no byte,
    // undo step or unsaved mark results.
    void unchangedNameChangesNothing() {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, nameBytes);
        const QString path = F.Path(QStringLiteral("names.dat"));
        const QByteArray original = MakeChannelFile(
            {TChannelRecBuilder().NameBytes(nameBytes).Root(QStringLiteral("Astra")).Video()});
        QVERIFY(WriteWholeFile(path, original));
        F->Document().LoadChannelList(path);
        ForceCodePage(codePage);
        QCOMPARE(Settings().ForcedCodePage, codePage.toInt());
        // Node 0 is selected before the edit command is triggered, so the command has this one
        // channel to work on.
        F.MainTree().Select(F.Tree().NodeIndex(0));

        QString shown;
        bool closed = false;
        const auto modal = WhenModal(
            [&](QWidget* w) {
                shown = Child<QLineEdit>(w, "edtName")->text();
                // Return accepts the dialog as OK would.
                QTest::keyClick(w->windowHandle(), Qt::Key_Return);
                // Read right after the key while the handler still runs, so closed tells whether
                // Return dismissed the dialog.
                closed = !w->isVisible();
            },
            {.Poll = true});
        QVERIFY(F.Trigger(QStringLiteral("actEditChannelName"), {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        // The dialog shows the name as the channel reports it under the forced page.
        QCOMPARE(shown, F->Channels().Channel(0)->Name());
        QVERIFY(closed);
        // Accepting the unchanged name raised no message.
        QVERIFY(TDialogSeam::ShownTexts().isEmpty());

        QVERIFY(!F->Document().IsModified());
        F->UpdateActions();
        // Undo stays disabled, so accepting the dialog added no step.
        QVERIFY(!F.Action(QStringLiteral("actUndo"))->isEnabled());
        const QString copy = F.Path(QStringLiteral("copy.dat"));
        F->Document().SaveChannelList(copy, false);
        QCOMPARE(ReadWholeFile(copy), original);
    }

    // What the code page cannot hold is named as it is typed, and OK is refused until it is
    // gone: nothing is stored as "?". Then the name is taken as usual.
    void unstorableCharactersAreNamedAndRefused_data() {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("field"); // 0 root, 1 category, 2 channel name
        // When replace is true the whole text is selected before typing; when false, the typed
        // text is added after the existing name.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        const QString greek = QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1 TV");
        // Lists the five non-Latin characters of greek, one space between each; the space and TV,
        // which 1252 can hold, are left out.
        const QString listed = QStringLiteral("\u03a9 \u03bc \u03ad \u03b3 \u03b1");
        QTest::newRow("channel name, Greek in 1252")
            << QStringLiteral("1252") << QStringLiteral("actEditChannelName") << 2 << true << greek
            << listed;
        QTest::newRow("roots, Greek in 1252")
            << QStringLiteral("1252") << QStringLiteral("actRenameRoots") << 0 << true << greek
            << listed;
        QTest::newRow("categories, Greek in 1252")
            << QStringLiteral("1252") << QStringLiteral("actRenameCategories") << 1 << true << greek
            << listed;
        // Bytes UTF-8 cannot read show as the replacement character; kept in an edited name
        // it would replace them for good.
        QTest::newRow("channel name edited around unreadable bytes in 65001")
            << QStringLiteral("65001") << QStringLiteral("actEditChannelName") << 2 << false
            << QStringLiteral(" HD") << QStringLiteral("\ufffd");
    }
    void unstorableCharactersAreNamedAndRefused() {
        QFETCH(QString, codePage);
        QFETCH(QString, command);
        QFETCH(int, field);
        QFETCH(bool, replace);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        const QString path = F.Path(QStringLiteral("names.dat"));
        const QByteArray original = MakeChannelFile({TChannelRecBuilder()
                                                         .NameBytes(MuenchenLatin1)
                                                         .Root(QStringLiteral("Astra"))
                                                         .Category(QStringLiteral("News"))
                                                         .Video()});
        QVERIFY(WriteWholeFile(path, original));
        F->Document().LoadChannelList(path);
        ForceCodePage(codePage);
        // The node is both checked and selected, so each of the three commands finds this record.
        F.Tree().CheckNode(0);
        F.MainTree().Select(F.Tree().NodeIndex(0));
        const TChannel* channel = F->Channels().Channel(0);
        // Reads back the field that the row edits, using the 0, 1, 2 numbering of the field
        // column.
        const auto fieldText = [channel, field] {
            return field == 0   ? channel->Root()
                   : field == 1 ? channel->Category()
                                : channel->Name();
        };
        // The record's bytes before the dialog, to show that the refused OK wrote nothing.
        const QByteArray recordBefore = channel->ToBytes();
        // The expected text of both the inline label and the error message; the message may go on
        // after it, so startsWith is used for it.
        const QString message =
            QStringLiteral("Code page %1 cannot store these characters: %2").arg(codePage, named);

        QString labelText;
        bool refused = false;
        // Starts true, and refused starts false, so a handler that never reaches its checks fails
        // the test.
        bool changedMeanwhile = true;
        const auto modal = WhenModal(
            [&](QWidget* w) {
                auto* edit = Child<QLineEdit>(w, "edtName");
                auto* label = Child<QLabel>(w, "lblUnstorable");
                QVERIFY(edit && label);
                edit->setFocus();
                if (replace)
                    edit->selectAll();
                else
                    edit->end(false);
                Type(w, typed);
                // The label text counts only while the label is visible, so a hidden label
                // compares as empty against message.
                labelText = label->isVisible() ? label->text() : QString();
                QTest::keyClick(w->windowHandle(), Qt::Key_Return);
                // Refusal means that the dialog stayed open and that exactly one error, starting
                // with the expected text, was shown.
                refused = w->isVisible() && TDialogSeam::Shown().size() == 1 &&
                          TDialogSeam::Shown()[0].Kind == TMessageKind::Error &&
                          TDialogSeam::Shown()[0].Text.startsWith(message);
                changedMeanwhile = F->Document().IsModified() || channel->ToBytes() != recordBefore;

                // Replacing the text with a storable name must hide the label and let OK through;
                // the checks after Trigger confirm the name was taken.
                edit->selectAll();
                Type(w, QStringLiteral("Omega"));
                QVERIFY(!label->isVisible());
                QTest::keyClick(w->windowHandle(), Qt::Key_Return);
            },
            {.Poll = true});
        QVERIFY(F.Trigger(command, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(labelText, message);
        QVERIFY2(refused, qPrintable(TDialogSeam::ShownTexts().join(u'\n')));
        QVERIFY(!changedMeanwhile);

        QCOMPARE(fieldText(), QStringLiteral("Omega"));
        QVERIFY(F->Document().IsModified());
        // Still only the one error from the refused attempt; the accepted name raised no further
        // message.
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
    }

    void separatorsAreShownAndStoredAsTyped() {
        const QString path = F.Path(QStringLiteral("sep.dat"));
        QVERIFY(WriteChannelFile(path, {TChannelRecBuilder()
                                            .Name(QStringLiteral("N"))
                                            .Category(QStringLiteral("C"))
                                            .Root(QStringLiteral("R"))
                                            .Video()}));
        F->Document().LoadChannelList(path);
        const auto modal = WhenModal(
            [](QWidget* w) {
                // An empty channel separator and one with leading spaces show that neither is
                // trimmed or replaced by a default.
                Child<QLineEdit>(w, "edtChannelSeparator")->setText(QString());
                Child<QLineEdit>(w, "edtRootSeparator")->setText(QStringLiteral("  | "));
                Child<QAbstractButton>(w, "btnOK")->click();
            },
            {.Poll = true});
        QVERIFY(F.Trigger(QStringLiteral("actSettings")));
        // The node text is the name N, the empty channel separator, the category C, then the root
        // separator and the root R.
        QCOMPARE(NodeText(0), QStringLiteral("[0] NC  | R"));

        // Saved, reset and loaded again, so the values checked below come from the file and not
        // from memory.
        SaveSettings();
        const QByteArray file = ReadWholeFile(SettingsFileName());
        // Both values are written quoted in the file, which is what keeps the empty value and the
        // leading spaces.
        QVERIFY2(file.contains("ChannelSeparator=\"\""), file.constData());
        QVERIFY2(file.contains("RootSeparator=\"  | \""), file.constData());
        ResetSettings();
        LoadSettings();
        QCOMPARE(Settings().ChannelSeparator, QString());
        QCOMPARE(Settings().RootSeparator, QStringLiteral("  | "));
    }
};

// Creates the application object the widgets need and runs every test slot of TestNameWindows.
QTEST_MAIN(TestNameWindows)
#include "tst_namewindows.moc"
