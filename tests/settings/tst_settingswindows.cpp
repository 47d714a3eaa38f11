/*
 * Qt Test cases that drive the settings dialog and the code-page dialog through their child
 * widgets, found by object name with Child, and then check what lands in the shared Settings()
 * record. Seam is set up before and cleaned up after every test function. The tests rely on each
 * one starting from the same default record, for example a RootSeparator of "   >>>>>>" and
 * ConfirmDeleteChecked set. Messages the code would show are read back from TDialogSeam::Shown()
 * rather than appearing on screen. HelpRequested emissions are collected in FHelpPages. The last
 * test runs the start-up check against a settings path that exists but is a directory.
 */
#include "common/GuiTest.h"
#include "common/SeamFixture.h"
#include "platform/UCodePages.h"
#include "settings/UCodePage.h"
#include "settings/USettings.h"
#include "settings/USettingsHelpPages.h"
#include "settings/USettingsWindow.h"
#include "ui/UMessages.h"
#include "viewer/UViewerStartup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// Compares only the fields these dialogs edit, so other fields such as PathMode never affect the
// result.
bool SameSettings(const TSettings& a, const TSettings& b) {
    return a.DoInfoFileSaved == b.DoInfoFileSaved &&
           a.ConfirmDeleteChecked == b.ConfirmDeleteChecked &&
           a.ChannelSeparator == b.ChannelSeparator && a.RootSeparator == b.RootSeparator &&
           a.FreeDragAndDropAllowed == b.FreeDragAndDropAllowed &&
           a.CodepageIndex == b.CodepageIndex && a.ForcedCodePage == b.ForcedCodePage;
}

} // namespace

class TestSettingsWindows : public QObject {
    Q_OBJECT

    TSeamFixture Seam;

    // Page numbers in the order the dialogs emitted HelpRequested; init empties it so each test
    // sees only its own requests.
    QList<int> FHelpPages;

    // Uses this test object as the connection context, so the lambda is dropped with either
    // object; it must be connected before any help key or button is used.
    template <typename TDialog> void RecordHelp(TDialog& dialog) {
        connect(&dialog, &TDialog::HelpRequested, this,
                [this](int page) { FHelpPages.append(page); });
    }

private Q_SLOTS:
    // Runs before every test function and before every data row of a data-driven one.
    void init() {
        Seam.Init();
        FHelpPages.clear();
    }
    void cleanup() { Seam.Cleanup(); }

    // Only some fields are set here; ConfirmDeleteChecked and RootSeparator are checked against
    // their defaults, so the dialog must show the record's values, not the widget defaults.
    void settingsShowsRecordWithOKDisabled() {
        Settings().DoInfoFileSaved = false;
        Settings().FreeDragAndDropAllowed = true;
        Settings().ChannelSeparator = QStringLiteral("\" a \"");
        TfrmSettings dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        QVERIFY(!Child<QCheckBox>(&dialog, "chbDoInfoFileSaved")->isChecked());
        QCOMPARE(Child<QCheckBox>(&dialog, "chbDoInfoFileSaved")->text(),
                 QStringLiteral("When &File is Saved"));
        QVERIFY(Child<QCheckBox>(&dialog, "chbConfirmDeleteChecked")->isChecked());
        QVERIFY(Child<QCheckBox>(&dialog, "chbFreeDragAndDropAllowed")->isChecked());
        QCOMPARE(Child<QLineEdit>(&dialog, "edtChannelSeparator")->text(),
                 QStringLiteral("\" a \""));
        QCOMPARE(Child<QLineEdit>(&dialog, "edtRootSeparator")->text(),
                 QStringLiteral("   >>>>>>"));
        QPushButton* ok = Child<QPushButton>(&dialog, "btnOK");
        QVERIFY(ok->isDefault());
        QVERIFY(!ok->isEnabled());
        // Enter on a disabled default button closes nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        // The dialog staying visible shows that Return neither accepted nor rejected it.
        QVERIFY(dialog.isVisible());
    }

    // One row per dialog class; both are held through QDialog, so the same checks run on each.
    void buttonsKeepTheirCaptions_data() {
        QTest::addColumn<bool>("codePage");
        QTest::newRow("settings") << false;
        QTest::newRow("code page") << true;
    }
    void buttonsKeepTheirCaptions() {
        QFETCH(bool, codePage);
        std::unique_ptr<QDialog> dialog;
        if (codePage)
            dialog = std::make_unique<TfrmCodePage>();
        else
            dialog = std::make_unique<TfrmSettings>();
        dialog->show();
        // Each button's object name and its caption with the & mnemonic; only btnOK may be the
        // default button.
        const std::pair<const char*, const char*> buttons[] = {
            {"btnOK", "&OK"}, {"btnCancel", "&Cancel"}, {"btnHelp", "&Help"}};
        for (const auto& [name, caption] : buttons) {
            QPushButton* button = Child<QPushButton>(dialog.get(), name);
            // Fails with the missing object name instead of dereferencing a null pointer.
            QVERIFY2(button, name);
            QCOMPARE(button->text(), QLatin1String(caption));
            QCOMPARE(button->isDefault(), button->objectName() == QLatin1String("btnOK"));
        }
    }

    // Each row names one editable control; a single change to any of them must be enough to enable
    // OK.
    void settingsAnyChangeEnablesOK_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("file saved") << QStringLiteral("chbDoInfoFileSaved");
        QTest::newRow("delete checked") << QStringLiteral("chbConfirmDeleteChecked");
        QTest::newRow("free drag") << QStringLiteral("chbFreeDragAndDropAllowed");
        QTest::newRow("channel separator") << QStringLiteral("edtChannelSeparator");
        QTest::newRow("root separator") << QStringLiteral("edtRootSeparator");
    }
    void settingsAnyChangeEnablesOK() {
        QFETCH(QString, control);
        TfrmSettings dialog;
        dialog.show();
        QWidget* widget = Child<QWidget>(&dialog, control);
        QVERIFY(widget);
        // Check boxes change on a click; line edits get one typed character, which changes the
        // text whatever it held before.
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            box->click();
        else
            QTest::keyClicks(widget, QStringLiteral("x"));
        QVERIFY(Child<QPushButton>(&dialog, "btnOK")->isEnabled());
    }

    // Nothing typed is trimmed: an emptied channel separator is stored empty, and the root
    // separator keeps its spaces and quotes. The two clicks flip the default values (true to
    // false, false to true), while ConfirmDeleteChecked stays untouched.
    void settingsOKStoresExactlyAsTyped() {
        TfrmSettings dialog;
        dialog.show();
        Child<QCheckBox>(&dialog, "chbDoInfoFileSaved")->click();
        Child<QCheckBox>(&dialog, "chbFreeDragAndDropAllowed")->click();
        QLineEdit* channel = Child<QLineEdit>(&dialog, "edtChannelSeparator");
        channel->clear();
        QLineEdit* root = Child<QLineEdit>(&dialog, "edtRootSeparator");
        // Selecting all makes the typed text replace the default separator rather than add to it.
        root->selectAll();
        QTest::keyClicks(root, QStringLiteral("  \"/\"  "));
        QTest::mouseClick(Child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(Settings().DoInfoFileSaved, false);
        QCOMPARE(Settings().ConfirmDeleteChecked, true);
        QCOMPARE(Settings().FreeDragAndDropAllowed, true);
        QCOMPARE(Settings().ChannelSeparator, QString());
        QCOMPARE(Settings().RootSeparator, QStringLiteral("  \"/\"  "));
    }

    void settingsCancelAndEscapeChangeNothing_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void settingsCancelAndEscapeChangeNothing() {
        QFETCH(bool, byEscape);
        // A copy taken before the dialog opens, compared with the record after it closes.
        const TSettings before = Settings();
        TfrmSettings dialog;
        dialog.show();
        Child<QCheckBox>(&dialog, "chbConfirmDeleteChecked")->click();
        QLineEdit* edit = Child<QLineEdit>(&dialog, "edtChannelSeparator");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("zz"));
        // Escape goes to the focused line edit, so it must reach the dialog and reject it from
        // there.
        if (byEscape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            Child<QPushButton>(&dialog, "btnCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(SameSettings(Settings(), before));
    }

    // The Help button and plain F1 each emit HelpPageSettings once, while Shift+F1 emits nothing,
    // so two entries are expected. Help does not close the dialog.
    void settingsHelpByButtonAndF1() {
        TfrmSettings dialog;
        RecordHelp(dialog);
        dialog.show();
        // Waits until the window is exposed so that focus and key events reach the line edit.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Child<QPushButton>(&dialog, "btnHelp")->click();
        QLineEdit* edit = Child<QLineEdit>(&dialog, "edtRootSeparator");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier); // not plain F1
        QCOMPARE(FHelpPages, QList<int>({HelpPageSettings, HelpPageSettings}));
        QCOMPARE(HelpPageSettings, 4);
        QVERIFY(dialog.isVisible());
    }

    // The box shows ForcedCodePage whenever it is not -1, even when index 0 picks the system page;
    // -1 leaves it empty. An index of 5 still checks the forced button, so any nonzero index
    // counts as forced.
    void codePageShowsRecordWithOKDisabled_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("forced");
        QTest::addColumn<bool>("forcedChosen");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("defaults") << 0 << -1 << false << QString();
        QTest::newRow("forced 1251") << 1 << 1251 << true << QStringLiteral("1251");
        QTest::newRow("ignored number shown") << 0 << 866 << false << QStringLiteral("866");
        QTest::newRow("hand-edited index") << 5 << 1250 << true << QStringLiteral("1250");
    }
    void codePageShowsRecordWithOKDisabled() {
        QFETCH(int, index);
        QFETCH(int, forced);
        QFETCH(bool, forcedChosen);
        QFETCH(QString, boxText);
        Settings().CodepageIndex = index;
        Settings().ForcedCodePage = forced;
        TfrmCodePage dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Force CodePage"));
        QCOMPARE(dialog.size(), QSize(440, 204));
        QCOMPARE(Child<QGroupBox>(&dialog, "rgCodePage")->title(),
                 QStringLiteral("&Select Codepage"));
        QRadioButton* system = Child<QRadioButton>(&dialog, "rbSystemCodePage");
        // The system choice is labelled with the number SystemAnsiCodePage() returns.
        QCOMPARE(system->text(),
                 QStringLiteral("Default system CodePage: %1").arg(SystemAnsiCodePage()));
        QCOMPARE(Child<QRadioButton>(&dialog, "rbForcedCodePage")->text(),
                 QStringLiteral("Force another Codepage:"));
        QCOMPARE(system->isChecked(), !forcedChosen);
        QCOMPARE(Child<QRadioButton>(&dialog, "rbForcedCodePage")->isChecked(), forcedChosen);
        QCOMPARE(Child<QLineEdit>(&dialog, "edtCodePage")->text(), boxText);
        QVERIFY(!Child<QPushButton>(&dialog, "btnOK")->isEnabled());
    }

    // Keys that are not digits are refused, so "-12a.5x" leaves only "125".
    void codePageBoxTakesDigitsOnly() {
        TfrmCodePage dialog;
        dialog.show();
        QLineEdit* box = Child<QLineEdit>(&dialog, "edtCodePage");
        QTest::keyClicks(box, QStringLiteral("-12a.5x"));
        QCOMPARE(box->text(), QStringLiteral("125"));
    }

    // A forced choice stores index 1 and the typed number read as an int, so "0866" becomes 866. A
    // system choice stores index 0 and keeps the typed number, or -1 for an empty box.
    void codePageOKStoresChoice_data() {
        QTest::addColumn<bool>("chooseForced");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("forced");
        QTest::newRow("force 1251") << true << QStringLiteral("1251") << 1 << 1251;
        QTest::newRow("force UTF-8") << true << QStringLiteral("65001") << 1 << 65001;
        QTest::newRow("leading zero") << true << QStringLiteral("0866") << 1 << 866;
        QTest::newRow("default with empty box") << false << QString() << 0 << -1;
        QTest::newRow("default keeps typed number") << false << QStringLiteral("1250") << 0 << 1250;
    }
    void codePageOKStoresChoice() {
        QFETCH(bool, chooseForced);
        QFETCH(QString, typed);
        QFETCH(int, index);
        QFETCH(int, forced);
        // The record starts on the other button so the click is a real change, and at 437 so the
        // typed value must replace it.
        Settings().CodepageIndex = chooseForced ? 0 : 1;
        Settings().ForcedCodePage = 437;
        TfrmCodePage dialog;
        dialog.show();
        Child<QRadioButton>(&dialog, chooseForced ? "rbForcedCodePage" : "rbSystemCodePage")
            ->click();
        QVERIFY(Child<QPushButton>(&dialog, "btnOK")->isEnabled());
        QLineEdit* box = Child<QLineEdit>(&dialog, "edtCodePage");
        box->selectAll();
        // Delete after select-all empties the box; typing an empty string would leave the selected
        // text in place.
        if (typed.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, typed);
        QTest::mouseClick(Child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Settings().CodepageIndex, index);
        QCOMPARE(Settings().ForcedCodePage, forced);
        // The effective page is the forced number with index 1, otherwise the system page.
        QCOMPARE(EffectiveCodePage(), index ? forced : SystemAnsiCodePage());
        QVERIFY(TDialogSeam::Shown().empty());
    }

    // With the defaults the system button is already checked; clicking it still enables OK, and OK
    // stores index 0 with -1 from the empty box.
    void codePageChoosingTheSelectedItemEnablesOK() {
        TfrmCodePage dialog;
        dialog.show();
        Child<QRadioButton>(&dialog, "rbSystemCodePage")->click();
        QVERIFY(Child<QPushButton>(&dialog, "btnOK")->isEnabled());
        Child<QPushButton>(&dialog, "btnOK")->click();
        QCOMPARE(Settings().CodepageIndex, 0);
        QCOMPARE(Settings().ForcedCodePage, -1);
    }

    // Two rows do not fit an int at all; the other two fit but are not accepted as code pages.
    void codePageRefusesNumbersThatAreNoCodePage_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999");
        QTest::newRow("just beyond int") << QStringLiteral("2147483648");
        QTest::newRow("no such code page") << QStringLiteral("12345");
        QTest::newRow("wide code page") << QStringLiteral("1200");
    }
    void codePageRefusesNumbersThatAreNoCodePage() {
        QFETCH(QString, typed);
        // QString::toInt gives 0 when the text does not fit, so the overflowing rows test
        // IsKnownCodePage(0).
        QVERIFY(!IsKnownCodePage(typed.toInt()));
        Settings().CodepageIndex = 0;
        Settings().ForcedCodePage = 1250;
        const TSettings before = Settings();
        TfrmCodePage dialog;
        dialog.show();
        Child<QRadioButton>(&dialog, "rbForcedCodePage")->click();
        QLineEdit* box = Child<QLineEdit>(&dialog, "edtCodePage");
        box->selectAll();
        QTest::keyClicks(box, typed);
        // The box lets any digit string through, so the refusal has to happen on OK.
        QCOMPARE(box->text(), typed);
        Child<QPushButton>(&dialog, "btnOK")->click();

        // The refused OK leaves the dialog open with no result, the record unchanged, and exactly
        // one error naming the typed text.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QVERIFY(SameSettings(Settings(), before));
        QCOMPARE(TDialogSeam::Shown().size(), size_t(1));
        QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::Error);
        QVERIFY2(TDialogSeam::Shown().front().Text.contains(typed),
                 qPrintable(TDialogSeam::Shown().front().Text));

        // Corrected, the same dialog takes it.
        box->selectAll();
        // The box still holds the refused number; select-all before this makes 1251 replace it.
        QTest::keyClicks(box, QStringLiteral("1251"));
        Child<QPushButton>(&dialog, "btnOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Settings().CodepageIndex, 1);
        QCOMPARE(Settings().ForcedCodePage, 1251);
    }

    // Two fresh dialogs, closed by Cancel and then by Escape; each gets one F1 and one Help click,
    // so four requests for page 1 in all. The radio switch and the typed 7 must both be discarded.
    void codePageCancelEscapeAndHelp() {
        Settings().CodepageIndex = 1;
        Settings().ForcedCodePage = 1251;
        const TSettings before = Settings();
        for (bool byEscape : {false, true}) {
            TfrmCodePage dialog;
            RecordHelp(dialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            Child<QRadioButton>(&dialog, "rbSystemCodePage")->click();
            QLineEdit* box = Child<QLineEdit>(&dialog, "edtCodePage");
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("7"));
            QTest::keyClick(box, Qt::Key_F1);
            Child<QPushButton>(&dialog, "btnHelp")->click();
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                Child<QPushButton>(&dialog, "btnCancel")->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(SameSettings(Settings(), before));
        }
        QCOMPARE(FHelpPages, QList<int>({1, 1, 1, 1}));
    }

    // The number is only used, and so only checked, when "Force another Codepage:" is chosen.
    // The window runs its own exec(); the keys go through it as a user types them.
    void codePageWithTheSystemPageChosenTakesAnyNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // the ForcedCodePage kept afterwards
        QTest::newRow("no such code page") << QStringLiteral("12345") << 12345;
        QTest::newRow("wide code page") << QStringLiteral("1200") << 1200;
        // With the system page chosen, a number that fits an int is stored as it is, but one that
        // does not fit leaves the previous 437 in place.
        QTest::newRow("too large to keep") << QStringLiteral("99999999999") << 437;
    }
    void codePageWithTheSystemPageChosenTakesAnyNumber() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Settings().CodepageIndex = 1;
        Settings().ForcedCodePage = 437;
        TfrmCodePage dialog;
        bool acted = false;
        // A zero timer fires only once exec() has started its event loop, so the clicks and keys
        // run inside the modal loop.
        QTimer::singleShot(0, &dialog, [&] {
            acted = true;
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            Child<QRadioButton>(&dialog, "rbSystemCodePage")->click();
            QLineEdit* box = Child<QLineEdit>(&dialog, "edtCodePage");
            box->setFocus();
            box->selectAll();
            for (const QChar digit : typed)
                QTest::keyClick(dialog.windowHandle(), digit.toLatin1());
            QCOMPARE(box->text(), typed);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return); // OK is the default button
        });
        // A window that stays open would hang the test; it is closed as a failure instead.
        QTimer::singleShot(20000, &dialog, [&] { dialog.done(-1); });
        // exec() returns -1 if the timeout closed the dialog, which fails the Accepted check.
        const int result = dialog.exec();
        // A failed check inside the lambda only returns from it; acted at least shows that the
        // lambda ran.
        QVERIFY(acted);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(Settings().CodepageIndex, 0);
        QCOMPARE(Settings().ForcedCodePage, stored);
        QCOMPARE(EffectiveCodePage(), SystemAnsiCodePage());
        QVERIFY(TDialogSeam::Shown().empty());
    }

    // Start-up with a settings file that stands there but cannot be read: the user is told
    // which file and why before anything else, the run goes on with the defaults, and the
    // end of the run leaves the file alone.
    void startupWithAnUnreadableSettingsFileTellsTheUser() {
        // SettingsFileName() is read after XDG_DATA_HOME is changed, so the path it gives depends
        // on the temporary folder.
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString ini = SettingsFileName();
        // A directory with a child at the settings path makes a path that exists but cannot be
        // read as a file; the child lets the last check show the directory was left in place.
        QVERIFY(QDir().mkpath(ini + QStringLiteral("/inside")));

        const bool started = CheckViewerDataFolder();
        // Copied at once, so that later calls cannot add to what is checked.
        const std::vector<TShownMessage> shown = TDialogSeam::Shown();
        // Runs before the variable is restored so it targets the same path as the start-up check.
        SaveSettings(); // as the end of the run does
        // Restored before any check, so a failed check does not leave the environment changed for
        // later tests.
        qputenv("XDG_DATA_HOME", oldHome);

        // No viewer runs here, so the check asks for one and then gives up, as on a first run.
        QVERIFY(!started);
        // Two messages: first the warning naming the file with native separators, then the request
        // to launch the viewer.
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].Kind, TMessageKind::Warning);
        QVERIFY2(
            shown[0].Text.startsWith(
                QStringLiteral("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators(ini))),
            qPrintable(shown[0].Text));
        QVERIFY2(shown[0].Text.contains(QStringLiteral("default settings")),
                 qPrintable(shown[0].Text));
        QCOMPARE(shown[1].Text, LaunchViewerMessage());
        // The record holds its default PathMode after the unreadable file.
        QCOMPARE(Settings().PathMode, quint8(pmFullPath));
        QVERIFY(QFileInfo(ini + QStringLiteral("/inside")).isDir());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSettingsWindows)
#include "tst_settingswindows.moc"
