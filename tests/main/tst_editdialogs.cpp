/*
 * Tests for the name editor, group, property and EPG-flag dialogs, both as widgets and as driven
 * through TEditCommands. Each test builds channels with TEditFixture and ticks some of them. It
 * then either shows a dialog directly or sets up WhenModal with a callback that answers the dialog
 * the command opens. After that it checks captions, byte budgets, what OK, Cancel, Enter and
 * Escape do, and what ends up written to the channels and the document. The init and cleanup slots
 * reset the shared seam and pin the name code page around every test.
 */
#include "common/SeamFixture.h"
#include "main/EditFixture.h"

#include "channels/UChannelUtils.h"
#include "common/GuiTest.h"
#include "main/UEditCommands.h"
#include "main/UEditName.h"
#include "main/USetEPGFlags.h"
#include "main/USetGroup.h"
#include "main/USetProperty.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// With ORVANE_SHOTS_DIR set, a dialog is saved there as a picture for a look by eye.
void SaveShot(QWidget& dialog, const char* name) {
    // An unset or empty variable skips the grab, so normal runs write no files.
    const QString folder = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (!folder.isEmpty())
        dialog.grab().save(QDir(folder).filePath(QLatin1String(name) + QLatin1String(".png")));
}

// Texts come in findChildren order, which the comparisons with Words(...) rely on to match the
// on-screen order.
QStringList ItemTexts(QGroupBox* group) {
    QStringList texts;
    for (QRadioButton* item : group->findChildren<QRadioButton*>())
        texts << item->text();
    return texts;
}

// Returns the first radio button with exactly this text, or nullptr when none matches; ClickItem
// verifies against that null.
QRadioButton* Item(QGroupBox* group, const QString& text) {
    for (QRadioButton* item : group->findChildren<QRadioButton*>())
        if (item->text() == text)
            return item;
    return nullptr;
}

// A click on the item's indicator, the part of a wide item that takes clicks.
void ClickItem(QRadioButton* item) {
    QVERIFY(item);
    // x = 6 lands on the indicator at the left edge, and height / 2 keeps the click vertically
    // centred however tall the item is.
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

} // namespace

// Every slot runs between init and cleanup, so each test starts with a fresh seam and the 1252
// code page unless it sets another.
class TestEditDialogs : public QObject {
    Q_OBJECT

    TSeamFixture Seam;

private Q_SLOTS:
    void init() {
        Seam.Init();
        // Fixes the code page used for name byte counts, so the free-byte figures below do not
        // depend on the machine's system code page.
        SetNameCodePageProvider([] { return 1252; });
    }
    void cleanup() {
        Seam.Cleanup();
        // An empty provider undoes the override, so one test's code page cannot leak into the
        // next.
        SetNameCodePageProvider({});
    }

    // Each mode must bring its own caption, field label and list heading; only the channel-name
    // mode heads its list with "Editing:".
    void nameEditorTextsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("heading");
        QTest::newRow("root") << int(emRoot) << "Edit Root"
                              << "&New Root name for checked channels:"
                              << "Too long Names:";
        QTest::newRow("category") << int(emCategory) << "Edit Category"
                                  << "&New Category name for checked channels:"
                                  << "Too long Names:";
        QTest::newRow("channel name") << int(emChannelName) << "Edit Channel Name"
                                      << "&New Channel Name:"
                                      << "Editing:";
    }
    void nameEditorTextsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, heading);
        // B is the channel handed to the dialog, while A is the ticked one, so the two roles stay
        // distinct.
        TEditFixture f(MainsNamed("A B"));
        f.Tick("A");
        TfrmEditName dialog(f.Tree());
        dialog.SetEditMode(TEditMode(mode));
        dialog.SetChannelToEdit(f.Channel(QStringLiteral("B")));
        // Row 1 is B's row in a list of two mains.
        dialog.SetChannelNo(1);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(Child<QLabel>(&dialog, "lblNameType")->text(), label);
        QCOMPARE(Child<QLabel>(&dialog, "lblNameType")->buddy(),
                 Child<QLineEdit>(&dialog, "edtName"));
        QCOMPARE(Child<QLabel>(&dialog, "lblTooLongNames")->text(), heading);
        QCOMPARE(Child<QPushButton>(&dialog, "btnOK")->text(), QStringLiteral("&Ok"));
        QVERIFY(Child<QPushButton>(&dialog, "btnOK")->isDefault());
        QVERIFY(Child<QPlainTextEdit>(&dialog, "meChannels")->isReadOnly());
        // Focus starts in the name field, so typing replaces the name at once.
        QCOMPARE(dialog.focusWidget(), Child<QLineEdit>(&dialog, "edtName"));
        // Only channel-name mode preloads the current name and the channel's tree text; root and
        // category start empty.
        if (mode == emChannelName) {
            QCOMPARE(Child<QLineEdit>(&dialog, "edtName")->text(), QStringLiteral("B"));
            // The channel as its node shows it now.
            QCOMPARE(Child<QPlainTextEdit>(&dialog, "meChannels")->toPlainText(),
                     f.Tree().GetTreeViewName(*f.Channel(QStringLiteral("B")), 1));
            // Heights go through Scaled, so the check holds at any screen scaling.
            QCOMPARE(dialog.height(), dialog.Scaled(240));
            QCOMPARE(Child<QPlainTextEdit>(&dialog, "meChannels")->height(), dialog.Scaled(60));
            SaveShot(dialog, "frmEditName-channel");
        } else {
            QVERIFY(Child<QLineEdit>(&dialog, "edtName")->text().isEmpty());
            SaveShot(dialog, mode == emRoot ? "frmEditName-root" : "frmEditName-category");
        }
    }

    // FreeBytes counts bytes in the provider's code page, not characters. The rows show a root
    // budget of 25 bytes: 3 bytes leave 22, 25 leave 0 and 26 go to -1. A channel name has 66
    // bytes when empty.
    void nameEditorCountsBytesOfTheNameCodePage_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("free");
        // Per the row names, these three characters take 2 bytes each in code page 932.
        const QString nihongo = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
        QTest::newRow("root, 3 bytes") << 1252 << int(emRoot) << "A"
                                       << "abc" << 22;
        QTest::newRow("root, 25 bytes") << 1252 << int(emRoot) << "A" << QString(25, u'r') << 0;
        QTest::newRow("root, 26 bytes") << 1252 << int(emRoot) << "A" << QString(26, u'r') << -1;
        // 3 characters of 2 bytes use 6 of the 25 bytes, so 25 - 6 = 19.
        QTest::newRow("category, 3 characters of 2 bytes")
            << 932 << int(emCategory) << "A" << nihongo << 19;
        // Same byte count as "abc" under 1252, so the count is per code-page byte, not per UTF-8
        // byte.
        QTest::newRow("root, 3 characters of 1 byte")
            << 1252 << int(emRoot) << "A" << QString::fromUtf8("\xC3\xA4\xC3\xB6\xC3\xBC") << 22;
        QTest::newRow("channel, empty name") << 1252 << int(emChannelName) << "A"
                                             << "" << 66;
        // 66 - 6 = 60, the same 6-byte cost as in the category row.
        QTest::newRow("channel, 3 characters of 2 bytes")
            << 932 << int(emChannelName) << "A" << nihongo << 60;
        // A 24-byte category leaves no more room than a full one.
        QTest::newRow("channel, category of 24 bytes") << 1252 << int(emChannelName) << "W24"
                                                       << "" << 44;
        QTest::newRow("channel, category of 25 bytes") << 1252 << int(emChannelName) << "W25"
                                                       << "" << 44;
    }
    // Sets the code page per row before the fixture is built, so the fixture and the dialog both
    // count bytes in that page.
    void nameEditorCountsBytesOfTheNameCodePage() {
        QFETCH(int, codePage);
        QFETCH(int, mode);
        QFETCH(QString, channel);
        QFETCH(QString, text);
        QFETCH(int, free);
        SetNameCodePageProvider([codePage] { return codePage; });
        // W24 and W25 carry categories of 24 and 25 bytes, for the rows that measure a channel
        // name beside a long category.
        TEditFixture f({EditRec(QStringLiteral("A")),
                        EditRec(QStringLiteral("W24"), QString(24, u'c')),
                        EditRec(QStringLiteral("W25"), QString(25, u'c'))});
        f.Tick("A");
        TfrmEditName dialog(f.Tree());
        dialog.SetEditMode(TEditMode(mode));
        dialog.SetChannelToEdit(f.Channel(channel));
        // The row comes from the fixture, because the channel varies per data row.
        dialog.SetChannelNo(f.Row(channel));
        dialog.show();
        Child<QLineEdit>(&dialog, "edtName")->setText(text);
        // The label must show exactly the same figure, including negative ones.
        QCOMPARE(dialog.FreeBytes(), free);
        QCOMPARE(Child<QLabel>(&dialog, "lblFree")->text(),
                 QStringLiteral("Free: %1 bytes").arg(free));
    }

    // The free figure is the tightest ticked channel's spare room minus the root's length. With 19
    // spare, a root of 20 gives -1 and a root of 21 gives -2. The list names every ticked channel
    // the root pushes over.
    void nameEditorListsTickedChannelsWhoseNameNoLongerFits() {
        // B's name takes 50 bytes and b1's 51: beside "Cat", a root of 20 bytes still leaves
        // room for B but not for b1; one of 21 leaves room for neither.
        const QString bName = QStringLiteral("B") + QString(49, u'b');
        const QString b1Name = QStringLiteral("b1") + QString(49, u'b');
        TEditFixture f({EditRec(QStringLiteral("A")), EditSub(QStringLiteral("a1")), EditRec(bName),
                        EditSub(b1Name), EditRec(QStringLiteral("U") + QString(60, u'u'))});
        f.Tick("A");
        f.Tree().CheckNode(f.Row(bName));
        TfrmEditName dialog(f.Tree());
        dialog.SetEditMode(emRoot);
        dialog.show();
        // With an empty root no ticked channel is over, so the list starts empty.
        QVERIFY(Child<QPlainTextEdit>(&dialog, "meChannels")->toPlainText().isEmpty());
        // Without a root B and b1 have 20 and 19 bytes to spare.
        QCOMPARE(dialog.FreeBytes(), 19);

        Child<QLineEdit>(&dialog, "edtName")->setText(QString(20, u'r'));
        // Only b1 is over at 20 bytes, so the list holds just its full name.
        QCOMPARE(Child<QPlainTextEdit>(&dialog, "meChannels")->toPlainText(),
                 f.Channel(b1Name)->FullName());
        QCOMPARE(dialog.FreeBytes(), -1);

        Child<QLineEdit>(&dialog, "edtName")->setText(QString(21, u'r'));
        // At 21 bytes both are over; B comes before b1 in the list, one per line.
        QCOMPARE(Child<QPlainTextEdit>(&dialog, "meChannels")->toPlainText().split(u'\n'),
                 QStringList({f.Channel(bName)->FullName(), f.Channel(b1Name)->FullName()}));
        QCOMPARE(dialog.FreeBytes(), -2);
        SaveShot(dialog, "frmEditName-toolong");

        // Too long beside some names is the command's to refuse; the dialog closes with OK.
        QTest::mouseClick(Child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // No message box appears, unlike the single-field overflow test below.
        QVERIFY(TDialogSeam::ShownTexts().isEmpty());
    }

    // A category longer than 25 bytes is refused in the dialog itself with an error box. The
    // dialog stays open, unaccepted, with focus back in the field. In channel-name mode a negative
    // free count still closes with OK.
    void nameEditorKeepsANameLongerThanOneFieldOpen() {
        TEditFixture f(MainsNamed("A"));
        f.Tick("A");
        TfrmEditName dialog(f.Tree());
        dialog.SetEditMode(emCategory);
        dialog.show();
        Child<QLineEdit>(&dialog, "edtName")->setText(QString(26, u'c'));
        QTest::mouseClick(Child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        // ShownTexts comes from the seam, so the box is recorded rather than shown modally.
        QCOMPARE(TDialogSeam::ShownTexts(), QStringList{QStringLiteral("Name is too long")});
        QCOMPARE(TDialogSeam::Shown()[0].Kind, TMessageKind::Error);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.focusWidget(), Child<QLineEdit>(&dialog, "edtName"));

        // A channel's own name is left to its setter.
        TfrmEditName single(f.Tree());
        single.SetEditMode(emChannelName);
        single.SetChannelToEdit(f.Channel(QStringLiteral("A")));
        single.show();
        Child<QLineEdit>(&single, "edtName")->setText(QString(70, u'n'));
        // 70 n's against the 66-byte budget give 66 - 70 = -4.
        QCOMPARE(single.FreeBytes(), -4);
        QTest::mouseClick(Child<QPushButton>(&single, "btnOK"), Qt::LeftButton);
        QCOMPARE(single.result(), int(QDialog::Accepted));
    }

    // The group dialog opens with no choice and OK disabled. Picking item C writes group index 2
    // to every ticked channel and its sub-channel, while B, left unticked, keeps 0.
    void groupDialogSetsTheTickedChannelsAndTheirTracks() {
        TEditFixture f({EditRec(QStringLiteral("A")), EditSub(QStringLiteral("a1")),
                        EditRec(QStringLiteral("B")), EditRec(QStringLiteral("C"))});
        f.Tick("A C");
        TEditCommands commands(f.Doc);
        int result = -1;
        // The callback runs against the dialog that actSetGroupExecute opens, so every check on
        // the dialog happens inside it.
        const auto modal = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TfrmSetGroup*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Channel Group"));
            QCOMPARE(Child<QGroupBox>(dialog, "rgGroups")->title(), QStringLiteral("G&roups"));
            QCOMPARE(ItemTexts(Child<QGroupBox>(dialog, "rgGroups")), Words("A B C D E F G H"));
            // -1 means no item is chosen yet, which is also why OK starts disabled.
            QCOMPARE(dialog->ItemIndex(), -1);
            QVERIFY(!Child<QPushButton>(dialog, "btnOK")->isEnabled());
            QVERIFY(Child<QPushButton>(dialog, "btnOK")->isDefault());
            SaveShot(*dialog, "frmSetGroup");

            // Enter does nothing until a group is chosen.
            QTest::keyClick(
                Child<QGroupBox>(dialog, "rgGroups")->findChildren<QRadioButton*>().first(),
                Qt::Key_Return);
            // Enter is swallowed while OK is disabled, so the dialog must still be open.
            QVERIFY(dialog->isVisible());

            ClickItem(Item(Child<QGroupBox>(dialog, "rgGroups"), QStringLiteral("C")));
            QVERIFY(Child<QPushButton>(dialog, "btnOK")->isEnabled());
            QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            result = dialog->result();
        });
        commands.actSetGroupExecute();
        QCOMPARE(result, int(QDialog::Accepted));
        // Item C is index 2 of A..H, so items map to zero-based group numbers.
        QCOMPARE(f.Channel(QStringLiteral("A"))->Group(), quint8(2));
        // a1 follows its main A although only A was ticked.
        QCOMPARE(f.Channel(QStringLiteral("a1"))->Group(), quint8(2));
        QCOMPARE(f.Channel(QStringLiteral("C"))->Group(), quint8(2));
        QCOMPARE(f.Channel(QStringLiteral("B"))->Group(), quint8(0));
    }

    // Rows give the property, its items, the item to pick, the value before, and the values A and
    // a1 hold afterwards. The speakers row shows a1 keeping 0 while A gets 2.
    void propertyDialogSetsItsProperty_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("mainAfter");
        QTest::addColumn<int>("subAfter");
        QTest::newRow("RDS on") << int(stRDS) << "Has &RDS (Radio Data System)" << Words("No Yes")
                                << 1 << 0 << 1 << 1;
        QTest::newRow("auto update off")
            << int(stAutoUpdate) << "&Auto Update" << Words("Off On") << 0 << 1 << 0 << 0;
        // The default audio track is the main channel's own choice.
        QTest::newRow("speakers right") << int(stSpeakers) << "&Speakers (Default audio track)"
                                        << Words("Stereo Left Right") << 2 << 0 << 2 << 0;
    }
    // B is never ticked, so it must keep its before value in every row.
    void propertyDialogSetsItsProperty() {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        QFETCH(int, choice);
        QFETCH(int, before);
        QFETCH(int, mainAfter);
        QFETCH(int, subAfter);
        // Each channel starts with the before value only in the field under test; the others stay
        // off or 0.
        auto rec = [&](const char* name, bool sub) {
            return TChannelRecBuilder()
                .Name(QString::fromLatin1(name))
                .SubChannel(sub)
                .RDS(type == stRDS && before == 1)
                .AutoUpdate(type == stAutoUpdate && before == 1)
                .Speakers(type == stSpeakers ? quint8(before) : 0)
                .Build();
        };
        TEditFixture f({rec("A", false), rec("a1", true), rec("B", false)});
        // Reads whichever property the row tests as an int, so a single comparison works for all
        // three types.
        auto value = [&](const QString& name) {
            const TChannel* c = f.Channel(name);
            switch (type) {
            case stRDS:
                return int(c->HasRDS());
            case stAutoUpdate:
                return int(c->IsAutoUpdate());
            default:
                // Speakers falls to default because the data rows use only three types.
                return int(c->Speakers());
            }
        };
        f.Tick("A");
        TEditCommands commands(f.Doc);
        int result = -1;
        int valueWhileOpen = -1;
        const auto modal = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TfrmSetProperty*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(),
                     QStringLiteral("Select Property to set for checked channels"));
            QCOMPARE(Child<QGroupBox>(dialog, "rgProperties")->title(), title);
            QCOMPARE(ItemTexts(Child<QGroupBox>(dialog, "rgProperties")), items);
            QCOMPARE(dialog->ItemIndex(), -1);
            QVERIFY(!Child<QPushButton>(dialog, "btnOK")->isEnabled());
            SaveShot(*dialog, type == stRDS          ? "frmSetProperty-rds"
                              : type == stAutoUpdate ? "frmSetProperty-autoupdate"
                                                     : "frmSetProperty-speakers");
            QTest::keyClick(
                Child<QGroupBox>(dialog, "rgProperties")->findChildren<QRadioButton*>().first(),
                Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            // Read while the dialog is still open, to prove nothing is applied before OK.
            valueWhileOpen = value(QStringLiteral("A"));

            // items[choice] picks the item by its text, so the row's choice index must fit its
            // items list.
            ClickItem(Item(Child<QGroupBox>(dialog, "rgProperties"), items[choice]));
            QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            result = dialog->result();
        });
        commands.actSetPropertyExecute(TSetType(type));
        QCOMPARE(valueWhileOpen, before);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(value(QStringLiteral("A")), mainAfter);
        QCOMPARE(value(QStringLiteral("a1")), subAfter);
        QCOMPARE(value(QStringLiteral("B")), before);
    }

    // The EPG dialog starts at 0 whatever the channels hold, and its eight boxes map to bits 0 to
    // 7. Cancel is the default, so Enter closes it unchanged. OK writes the whole byte, clearing
    // bits that were set before.
    void epgDialogWritesTheWholeByteAndEnterCancels() {
        auto rec = [](const char* name, bool sub) {
            return TChannelRecBuilder()
                .Name(QString::fromLatin1(name))
                .SubChannel(sub)
                .EPGFlags(0x81)
                .Build();
        };
        TEditFixture f({rec("A", false), rec("a1", true), rec("B", false)});
        f.Tick("A");
        TEditCommands commands(f.Doc);
        int result = -1;
        const auto cancelled = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TfrmSetEPGFlags*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Set EPG Flags for checked channels"));
            QCOMPARE(Child<QGroupBox>(dialog, "gbEPGFlags")->title(), QStringLiteral("&EPG Flags"));
            QVERIFY(Child<QPushButton>(dialog, "btnCancel")->isDefault());
            // 0 even though A holds 0x81: the dialog does not preload the channels' flags.
            QCOMPARE(dialog->Flags(), quint8(0));
            SaveShot(*dialog, "frmSetEPGFlags");
            // Box i is bit i.
            const char* names[] = {"chbDVBEPG", "chbMHWEpg", "chbExternalEPG", "chbBit3",
                                   "chbBit4",   "chbBit5",   "chbBit6",        "chbBit7"};
            // Each box alone must give exactly its own bit, and it is cleared again before the
            // next one.
            for (int i = 0; i < 8; ++i) {
                auto* box = Child<QCheckBox>(dialog, names[i]);
                QVERIFY2(box, names[i]);
                box->setChecked(true);
                QCOMPARE(dialog->Flags(), quint8(1u << i));
                box->setChecked(false);
            }
            Child<QCheckBox>(dialog, "chbMHWEpg")->setChecked(true);
            // Enter goes to the default button, which here is Cancel, so the ticked box is
            // dropped.
            QTest::keyClick(Child<QCheckBox>(dialog, "chbMHWEpg"), Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
            result = dialog->result();
        });
        commands.actSetEPGFlagsExecute();
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f.Channel(QStringLiteral("A"))->EpgFlags(), quint8(0x81));
        // A cancelled command must also leave the document's unsaved mark untouched.
        QVERIFY(!f.Doc.IsModified());

        const auto applied = WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TfrmSetEPGFlags*>(w);
            QVERIFY(dialog);
            Child<QCheckBox>(dialog, "chbMHWEpg")->setChecked(true);
            QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            result = dialog->result();
        });
        commands.actSetEPGFlagsExecute();
        QCOMPARE(result, int(QDialog::Accepted));
        // The bits left unticked are cleared, also on the audio track.
        QCOMPARE(f.Channel(QStringLiteral("A"))->EpgFlags(), quint8(0x02));
        QCOMPARE(f.Channel(QStringLiteral("a1"))->EpgFlags(), quint8(0x02));
        // B is unticked and keeps its 0x81.
        QCOMPARE(f.Channel(QStringLiteral("B"))->EpgFlags(), quint8(0x81));
    }

    // The name dialog's OK reads "&Ok" while the others read "&OK". Only the EPG dialog makes
    // Cancel the default.
    void buttonsKeepTheirCaptionsAndDefault_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("okCaption");
        QTest::addColumn<bool>("okIsDefault");
        QTest::newRow("name") << "frmEditName"
                              << "&Ok" << true;
        QTest::newRow("group") << "frmSetGroup"
                               << "&OK" << true;
        QTest::newRow("property") << "frmSetProperty"
                                  << "&OK" << true;
        // Enter cancels the EPG dialog.
        QTest::newRow("EPG flags") << "frmSetEPGFlags"
                                   << "&OK" << false;
    }
    void buttonsKeepTheirCaptionsAndDefault() {
        QFETCH(QString, dialog);
        QFETCH(QString, okCaption);
        QFETCH(bool, okIsDefault);
        TEditFixture f(MainsNamed("A"));
        std::unique_ptr<QDialog> window;
        // The object name must match the row text, so the row picks which dialog to build.
        if (dialog == QLatin1String("frmEditName"))
            window = std::make_unique<TfrmEditName>(f.Tree());
        else if (dialog == QLatin1String("frmSetGroup"))
            window = std::make_unique<TfrmSetGroup>();
        else if (dialog == QLatin1String("frmSetProperty"))
            window = std::make_unique<TfrmSetProperty>();
        else
            window = std::make_unique<TfrmSetEPGFlags>();
        window->show();
        QCOMPARE(window->objectName(), dialog);
        auto* ok = Child<QPushButton>(window.get(), "btnOK");
        auto* cancel = Child<QPushButton>(window.get(), "btnCancel");
        QVERIFY(ok);
        QVERIFY(cancel);
        QCOMPARE(ok->text(), okCaption);
        QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(ok->isDefault(), okIsDefault);
        // Exactly one of the two buttons is the default in each dialog.
        QCOMPARE(cancel->isDefault(), !okIsDefault);
    }

    // Each command with a value chosen in its dialog, so that OK would change channel A.
    void escapeCancelsEveryDialogAndChangesNothing_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("category name") << "frmEditName";
        QTest::newRow("group") << "frmSetGroup";
        QTest::newRow("property") << "frmSetProperty";
        QTest::newRow("EPG flags") << "frmSetEPGFlags";
    }
    // Each dialog gets a value that OK would apply. Shift+Escape must leave it open, and a plain
    // Escape must reject it, leaving A's bytes, the change signal and the unsaved mark alone.
    void escapeCancelsEveryDialogAndChangesNothing() {
        QFETCH(QString, dialog);
        TEditFixture f(MainsNamed("A"));
        f.Tick("A");
        // The whole record is kept as bytes, so any field change would show up.
        const QByteArray before = f.Channel(QStringLiteral("A"))->ToBytes();
        TEditCommands commands(f.Doc);
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);
        QString shown;
        bool stayedOnShiftEscape = false;
        bool closedOnEscape = false;
        int result = -1;
        const auto modal = WhenModal([&](QWidget* w) {
            shown = w->objectName();
            if (auto* name = qobject_cast<TfrmEditName*>(w))
                Child<QLineEdit>(name, "edtName")->setText(QStringLiteral("News"));
            if (auto* group = qobject_cast<TfrmSetGroup*>(w))
                group->SetItemIndex(3);
            if (auto* property = qobject_cast<TfrmSetProperty*>(w))
                property->SetItemIndex(1);
            if (auto* flags = qobject_cast<TfrmSetEPGFlags*>(w))
                Child<QCheckBox>(flags, "chbDVBEPG")->setChecked(true);
            // Keys go to the focused widget when there is one, as a user's keys would.
            QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier);
            stayedOnShiftEscape = w->isVisible();
            QTest::keyClick(focus, Qt::Key_Escape);
            closedOnEscape = !w->isVisible();
            // Every shown widget is a QDialog here; the cast is not checked.
            result = qobject_cast<QDialog*>(w)->result();
        });
        // Each row runs the command that opens its dialog; the name row uses category mode.
        if (dialog == QLatin1String("frmEditName"))
            commands.actRenameCategoryOrRootExecute(emCategory);
        else if (dialog == QLatin1String("frmSetGroup"))
            commands.actSetGroupExecute();
        else if (dialog == QLatin1String("frmSetProperty"))
            commands.actSetPropertyExecute(stRDS);
        else
            commands.actSetEPGFlagsExecute();
        // Proves that the command showed the dialog the row names.
        QCOMPARE(shown, dialog);
        QVERIFY(stayedOnShiftEscape);
        QVERIFY(closedOnEscape);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f.Channel(QStringLiteral("A"))->ToBytes(), before);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!f.Doc.IsModified());
    }

    // The unsaved mark is the command's: set when its dialog is accepted with a value that
    // changes a channel, left when cancelled or when the channels already have that value.
    void propertyCommandsMarkTheListOnlyWhenAccepted_data() {
        // Three cases per dialog: accepted with a change, accepted without a change, and cancelled
        // with a change picked.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("change");
        for (const char* dialog : {"frmSetGroup", "frmSetProperty", "frmSetEPGFlags"}) {
            QTest::addRow("%s accepted", dialog) << QString::fromLatin1(dialog) << true << true;
            QTest::addRow("%s accepted unchanged", dialog)
                << QString::fromLatin1(dialog) << true << false;
            QTest::addRow("%s cancelled", dialog) << QString::fromLatin1(dialog) << false << true;
        }
    }
    void propertyCommandsMarkTheListOnlyWhenAccepted() {
        QFETCH(QString, dialog);
        QFETCH(bool, accept);
        QFETCH(bool, change);
        TEditFixture f({EditRec(QStringLiteral("A")), EditSub(QStringLiteral("a1")),
                        EditRec(QStringLiteral("B"))});
        f.Tick("A");
        TEditCommands commands(f.Doc);
        // ModifiedChanged must fire exactly once when the list becomes unsaved, and not at all
        // otherwise.
        QSignalSpy marked(&f.Doc, &TChannelDocument::ModifiedChanged);
        QVERIFY(!f.Doc.IsModified());

        const auto answer = WhenModal([&](QWidget* w) {
            QCOMPARE(w->objectName(), dialog);
            // The channels have group A, RDS off and no EPG flag: the first item of a radio
            // group keeps that, the last one and a flag change it.
            const QList<QRadioButton*> items = w->findChildren<QRadioButton*>();
            // Group and property dialogs have radio items; the EPG dialog has none, so this is
            // skipped for it.
            if (!items.isEmpty())
                (change ? items.last() : items.first())->click();
            // Only the EPG dialog has a checkbox, so findChild returns null for the others.
            if (auto* flag = w->findChild<QCheckBox*>())
                flag->setChecked(change);
            auto* button = Child<QPushButton>(w, accept ? "btnOK" : "btnCancel");
            QVERIFY(button);
            button->click();
        });
        if (dialog == u"frmSetGroup")
            commands.actSetGroupExecute();
        else if (dialog == u"frmSetProperty")
            commands.actSetPropertyExecute(stRDS);
        else
            commands.actSetEPGFlagsExecute();
        // Ran shows that the callback was reached, so a command that opened no dialog cannot pass.
        QVERIFY(answer->Ran());
        // Only an accepted dialog that changes a channel marks the list.
        const bool marks = accept && change;
        QCOMPARE(f.Doc.IsModified(), marks);
        QCOMPARE(marked.count(), marks ? 1 : 0);
    }

    // One session of commands on the same fixture, each applied in turn. The ChannelsChanged count
    // rises by one only for commands that change channels: not for the too-long name and not for
    // the cancel.
    void commandsRunTheirDialogsAndApplyTheResult() {
        TEditFixture f({EditRec(QStringLiteral("A")), EditSub(QStringLiteral("a1")),
                        EditRec(QStringLiteral("B"))});
        f.Tick("A");
        TEditCommands commands(f.Doc);
        QSignalSpy changed(&f.Doc, &TChannelDocument::ChannelsChanged);

        const auto category = WhenModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmEditName*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Category"));
            Child<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("News"));
            Child<QPushButton>(dialog, "btnOK")->click();
        });
        commands.actRenameCategoryOrRootExecute(emCategory);
        QCOMPARE(f.Channel(QStringLiteral("A"))->Category(), QStringLiteral("News"));
        QCOMPARE(f.Channel(QStringLiteral("a1"))->Category(), QStringLiteral("News"));
        // B is unticked and keeps the fixture's "Cat".
        QCOMPARE(f.Channel(QStringLiteral("B"))->Category(), QStringLiteral("Cat"));
        QCOMPARE(changed.count(), 1);

        // The channel-name command works on the selected node, so B is selected rather than
        // ticked.
        f.Select(f.Node(QStringLiteral("B")));
        const auto name = WhenModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmEditName*>(w);
            QVERIFY(dialog);
            QCOMPARE(Child<QLineEdit>(dialog, "edtName")->text(), QStringLiteral("B"));
            Child<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("Bee"));
            Child<QPushButton>(dialog, "btnOK")->click();
        });
        commands.actEditChannelNameExecute();
        // Row 1 holds B, now renamed.
        QCOMPARE(f.Tree().ChannelAt(1)->Name(), QStringLiteral("Bee"));
        QCOMPARE(changed.count(), 2);

        // A name that does not fit reaches the error box; the channel keeps its name.
        const auto tooLong = WhenModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmEditName*>(w);
            QVERIFY(dialog);
            // 70 bytes exceed the 66-byte channel-name budget shown above.
            Child<QLineEdit>(dialog, "edtName")->setText(QString(70, u'z'));
            Child<QPushButton>(dialog, "btnOK")->click();
        });
        commands.actEditChannelNameExecute();
        // The count is not checked here; the last shown box must be an error.
        QCOMPARE(f.Tree().ChannelAt(1)->Name(), QStringLiteral("Bee"));
        QCOMPARE(TDialogSeam::Shown().back().Kind, TMessageKind::Error);

        const auto rds = WhenModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmSetProperty*>(w);
            QVERIFY(dialog);
            QCOMPARE(Child<QGroupBox>(dialog, "rgProperties")->title(),
                     QStringLiteral("Has &RDS (Radio Data System)"));
            Item(Child<QGroupBox>(dialog, "rgProperties"), QStringLiteral("Yes"))->click();
            Child<QPushButton>(dialog, "btnOK")->click();
        });
        commands.actSetPropertyExecute(stRDS);
        QVERIFY(f.Channel(QStringLiteral("A"))->HasRDS());
        // 3: category, name and RDS each changed channels once.
        QCOMPARE(changed.count(), 3);

        // Cancel leaves everything as it was.
        const auto cancelled = WhenModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmSetEPGFlags*>(w);
            QVERIFY(dialog);
            Child<QCheckBox>(dialog, "chbDVBEPG")->setChecked(true);
            Child<QPushButton>(dialog, "btnCancel")->click();
        });
        commands.actSetEPGFlagsExecute();
        // The ticked box was dropped with Cancel, so A's flags stay 0.
        QCOMPARE(f.Channel(QStringLiteral("A"))->EpgFlags(), quint8(0));
        QCOMPARE(changed.count(), 3);
    }
};

// Creates the application that the dialogs need and runs every private slot as a test.
QTEST_MAIN(TestEditDialogs)
#include "tst_editdialogs.moc"
