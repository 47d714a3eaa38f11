/*
 * Checks the program running under German translations: menu and action texts, status tips and
 * shortcuts, the settings and confirmation dialogs, which help page opens for a language, how
 * German help pages are seeded, and that no two texts shown together mark the same accelerator
 * letter. The accelerator check has two stages. AcceleratorGroups walks a window's widgets, menu
 * bar and menus into named groups of texts, and Clashes then compares the marked letters within
 * each group only. initTestCase installs German before any test runs and cleanupTestCase returns
 * to English. After each test, cleanup closes every help window and resets the fixture, so each
 * test begins from a fresh main window.
 */
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "common/TestSupport.h"
#include "help/About.h"
#include "help/UHelp.h"
#include "help/UMyHelp.h"
#include "help/UTextInfo.h"
#include "iptv/UMakeIPTVXepg.h"
#include "main/UApplyOrderWindow.h"
#include "main/UColumnsWindow.h"
#include "main/UEditName.h"
#include "main/UMain.h"
#include "main/USetEPGFlags.h"
#include "main/USetGroup.h"
#include "main/USetProperty.h"
#include "restore/URestore.h"
#include "selection/UCheckCategories.h"
#include "selection/UChecking.h"
#include "selection/UGoTo.h"
#include "selection/USearch.h"
#include "settings/UCodePage.h"
#include "settings/ULanguage.h"
#include "settings/USettings.h"
#include "settings/USettingsWindow.h"
#include "structure/UMakeManHappy.h"
#include "viewer/UFolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The letter a text marks with "&" ("&&" is a plain ampersand); empty when it marks none.
QString AcceleratorOf(const QString& text) {
    // The bound i + 1 < size means a trailing "&" with nothing after it marks nothing, so "A&"
    // gives an empty result.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // A doubled ampersand is stepped over as a pair. In "&&&x", i moves to 1, the loop then
        // moves it to 2, and the third "&" marks "x".
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // The letter is lowered, so "&S" and "&s" count as the same accelerator.
        return text.mid(i + 1, 1).toLower();
    }
    return QString();
}

// The texts that share one set of accelerators, by what holds them ("frmSearch", "mnFile").
using TAcceleratorGroups = std::map<QString, QStringList>;

// Each visible, non-separator action goes into the named group. A submenu's items form their own
// group, named after the parent group plus the submenu action's text, so they are compared with
// each other and not with the parent menu. Recursion follows action->menu() whether or not the
// action is visible.
void AddMenu(TAcceleratorGroups& groups, const QString& name, const QMenu* menu) {
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            groups[name] << action->text();
        if (action->menu())
            AddMenu(groups, name + u'/' + action->text(), action->menu());
    }
}

// What a user sees at once in the window: its controls outside menus, its menu bar, and each
// of its menus (popup menus included) on its own.
TAcceleratorGroups AcceleratorGroups(const QWidget* window) {
    TAcceleratorGroups groups;
    const QString name = window->objectName();
    // findChildren searches the whole tree. Widgets that belong to another top-level window, such
    // as dialogs parented here, are skipped, and so is anything hidden within this window.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        // Only buttons, labels and group box titles are collected, tried in that order. Any other
        // widget adds no text.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            groups[name] << button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            groups[name] << label->text();
        else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            groups[name] << box->title();
    }
    // Every top-level menu bar action goes into one "menu bar" group regardless of its visibility.
    // Each menu's items are grouped under the menu's objectName.
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            groups[name + u"/menu bar"_s] << action->text();
            if (action->menu())
                AddMenu(groups, name + u'/' + action->menu()->objectName(), action->menu());
        }
    }
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        // A menu is treated as a popup unless it has a menu action, that action is associated with
        // some object, and the menu's parent widget is a menu bar. Only menus meeting all three
        // conditions are left to the menu bar loop above.
        if (!menu->menuAction() || menu->menuAction()->associatedObjects().isEmpty() ||
            qobject_cast<QMenuBar*>(menu->parentWidget()) == nullptr)
            AddMenu(groups, name + u"/popup "_s + menu->objectName(), menu);
    }
    return groups;
}

// "frmSearch: 'Sender&name:' and 'Navigatio&n' both mark n", one line per clash.
QStringList Clashes(const TAcceleratorGroups& groups) {
    QStringList clashes;
    for (const auto& [group, texts] : groups) {
        // The map is rebuilt for each group, so the same letter in two groups is never a clash.
        std::map<QString, QString> byLetter;
        for (const QString& text : texts) {
            const QString letter = AcceleratorOf(text);
            if (letter.isEmpty())
                continue;
            // emplace keeps the first text that marked a letter. Three texts marking "s" therefore
            // give two lines, each naming the first text.
            const auto [it, inserted] = byLetter.emplace(letter, text);
            if (!inserted)
                clashes << group + u": '"_s + it->second + u"' and '"_s + text + u"' both mark "_s +
                               letter;
        }
    }
    return clashes;
}

using TMakeWindow = std::function<std::unique_ptr<QWidget>(TfrmMain&)>;

// Every window of the program but the main window, made as its command makes it.
std::vector<std::pair<QString, TMakeWindow>> Windows() {
    // Each entry pairs the objectName the window must carry with a factory that builds it from the
    // main window. The caller owns the result, and it is destroyed at the end of each loop turn.
    return {
        {u"frmRestore"_s,
         [](TfrmMain& main) { return std::unique_ptr<QWidget>(main.CreateRestoreWindow()); }},
        {u"frmMakeManHappy"_s,
         [](TfrmMain& main) {
             return std::make_unique<TfrmMakeManHappy>(main.Document(), main.TheStructure(), &main);
         }},
        {u"frmMakeIPTVXepg"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmMakeIPTVXepg>(main.Document()); }},
        {u"frmEditName"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmEditName>(main.Tree()); }},
        {u"frmSetGroup"_s, [](TfrmMain& main) { return std::make_unique<TfrmSetGroup>(&main); }},
        {u"frmSetProperty"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmSetProperty>(&main); }},
        {u"frmSetEPGFlags"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmSetEPGFlags>(&main); }},
        {u"frmApplyOrder"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmApplyOrder>(&main); }},
        {u"frmChecking"_s,
         [](TfrmMain& main) {
             return std::make_unique<TfrmChecking>(main.SelectionHost(), &main);
         }},
        {u"frmGoTo"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmGoTo>(main.SelectionHost(), &main); }},
        {u"frmSearch"_s,
         [](TfrmMain& main) { return std::make_unique<TfrmSearch>(main.SelectionHost(), &main); }},
        {u"frmCheckCategories"_s,
         [](TfrmMain& main) {
             return std::make_unique<TfrmCheckCategories>(main.SelectionHost(), &main);
         }},
        {u"frmFolders"_s, [](TfrmMain& main) { return std::make_unique<TfrmFolders>(&main); }},
        {u"frmSettings"_s, [](TfrmMain& main) { return std::make_unique<TfrmSettings>(&main); }},
        {u"frmCodePage"_s, [](TfrmMain& main) { return std::make_unique<TfrmCodePage>(&main); }},
        {u"frmColumns"_s,
         [](TfrmMain& main) {
             // The columns window is given an empty column list, so only its fixed controls are
             // checked.
             return std::make_unique<TfrmColumns>(std::vector<TChannelColumn>{}, &main);
         }},
        {u"frmHelp"_s, [](TfrmMain& main) { return std::make_unique<TfrmHelp>(&main); }},
        {u"frmInfo"_s, [](TfrmMain& main) { return std::make_unique<TfrmInfo>(&main); }},
        {u"AboutBox"_s, [](TfrmMain& main) { return std::make_unique<TAboutBox>(&main); }},
    };
}

// The search is recursive and covers every QAbstractButton, check boxes included. The texts are
// sorted so the comparison does not depend on the order of the children.
QStringList ButtonTexts(const QWidget* window) {
    QStringList texts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        texts << button->text();
    texts.sort();
    return texts;
}

} // namespace

// The program in German, as a German system or the Language setting starts it.
class TestGerman : public QObject {
    Q_OBJECT

    TMainWindowFixture F;

private Q_SLOTS:
    // A failure here ends the whole run, because every test expects German texts.
    void initTestCase() { QVERIFY(InstallTranslations(u"de"_s)); }
    // The result is ignored because nothing runs after this.
    void cleanupTestCase() { InstallTranslations(u"en"_s); }
    void cleanup() {
        HelpWindowsManager().CloseAll();
        F.Cleanup();
    }

    void menusAndHintsAreGermanAndKeysStay() {
        QVERIFY(F.Init());
        QStringList titles;
        for (const QAction* action : F->menuBar()->actions())
            titles << action->text();
        // The expected titles keep their "&" marks, so the accelerator letters are checked along
        // with the words and the menu order.
        QCOMPARE(titles, (QStringList{u"&Datei"_s, u"&Bearbeiten"_s, u"&Ansicht"_s, u"A&nhaken"_s,
                                      u"&Mit Angehakten"_s, u"E&xtras"_s, u"&Hilfe"_s}));
        QAction* save = F.Action(u"actFileSave"_s);
        QVERIFY(save);
        QCOMPARE(save->text(), u"Speichern"_s);
        QCOMPARE(save->statusTip(), u"Speichert die Datei unter ihrem Namen im Arbeitsordner"_s);
        // The translated action keeps its Ctrl+S shortcut.
        QCOMPARE(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QAction* exit = F.Action(u"actExit"_s);
        QVERIFY(exit);
        QCOMPARE(exit->toolTip(), u"Beenden"_s);
        QCOMPARE(exit->statusTip(), u"Beendet das Programm"_s);
        QAction* checking = F.Action(u"actChecking"_s);
        QVERIFY(checking);
        QCOMPARE(checking->text(), u"Nach Sendereigenschaften..."_s);
    }

    void settingsDialogIsGermanAndKeepsTheLanguageForTheNextStart() {
        QVERIFY(F.Init());
        QString title;
        QStringList buttons;
        QStringList languages;
        QString note;
        // The callback records what the dialog shows, then picks English and presses OK, so the
        // choice gets stored.
        const auto modal = WhenModal(
            [&](QWidget* w) {
                title = w->windowTitle();
                buttons = ButtonTexts(w);
                auto* language = Child<QComboBox>(w, "cbLanguage");
                for (int i = 0; i < language->count(); ++i)
                    languages << language->itemText(i);
                note = Child<QLabel>(w, "lblLanguageNote")->text();
                language->setCurrentIndex(language->findText(u"English"_s));
                Child<QAbstractButton>(w, "btnOK")->click();
            },
            {.Poll = true});
        QVERIFY(F.Trigger(u"actSettings"_s));
        QVERIFY(modal->Ran());
        QCOMPARE(title, u"Einstellungen"_s);
        // The sorted list includes the check box texts, because ButtonTexts collects every
        // QAbstractButton.
        QCOMPARE(buttons, (QStringList{u"&Abbrechen"_s,
                                       u"&Freies Ziehen und Ablegen von Sendern "
                                       u"erlaubt"_s,
                                       u"&Hilfe"_s, u"&Löschen angehakter Sender"_s, u"&OK"_s,
                                       u"Wenn die &Datei gespeichert wurde"_s}));
        QCOMPARE(languages, (QStringList{u"Automatisch"_s, u"English"_s, u"Deutsch"_s}));
        QCOMPARE(note, u"Eine andere Sprache wirkt ab dem nächsten Start."_s);
        // Stored for the next start; this run stays German.
        QCOMPARE(Settings().Language, u"en"_s);
        // Storing "en" does not switch the running program: it stays German.
        QCOMPARE(CurrentLanguage(), u"de"_s);
    }

    void confirmationAsksWithJaAndNein() {
        // With Seam off, the confirmation must appear as a real QMessageBox, which the callback
        // verifies.
        QVERIFY(F.Prepare(TMainWindowPrepare{.Seam = false}));
        QVERIFY(F.Open());
        QVERIFY(F.Load(F.Path(), {Main(u"One"), Main(u"Two")}));
        // Checking both channels first gives "delete checked" something to confirm.
        QVERIFY(F.Trigger(u"actCheckAll"_s, {.UpdateActionsFirst = true}));
        QString title;
        QString text;
        QStringList buttons;
        const auto modal = WhenModal(
            [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                // All texts are collected before any click, so pressing "Nein" cannot cut the list
                // short.
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == u"&Nein"_s)
                        button->click();
                }
            },
            {.Poll = true, .CloseAfter = false});
        QVERIFY(F.Trigger(u"actDeleteChecked"_s, {.UpdateActionsFirst = true}));
        QVERIFY(modal->Ran());
        QCOMPARE(title, u"Bestätigen"_s);
        QCOMPARE(text, u"Angehakte Sender löschen?"_s);
        // Sorting removes the dependence on the platform's QMessageBox button order.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"&Ja"_s, u"&Nein"_s}));
        // "Nein" kept the channels.
        QCOMPARE(F.TickedNames(), u"One Two"_s);
    }

    void f1OpensTheGermanPageAndEnglishWhereNoneIsWritten() {
        QVERIFY(F.Init());
        const QString data = GetProgramDataFolder();
        // A German Main page is written, but Settings is written only in English. This lets the
        // test see both the German choice and the English fallback.
        QVERIFY(WriteWholeFile(data + u"Language/German/Main.rtf"_s,
                               "{\\rtf1 Das Hauptfenster zeigt die Kanalliste.}"));
        QVERIFY(WriteWholeFile(data + u"Language/English/Main.rtf"_s,
                               "{\\rtf1 The main window shows the channel list.}"));
        QVERIFY(WriteWholeFile(data + u"Language/English/Settings.rtf"_s,
                               "{\\rtf1 The settings window.}"));

        // F1 on the main window should open the main help page.
        QTest::keyClick(F->windowHandle(), Qt::Key_F1);
        TfrmHelp* help = HelpWindowsManager().Window(hpMain);
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), u"Hilfe-Main"_s);
        QVERIFY2(help->reHelp()->toPlainText().contains(u"Das Hauptfenster"_s),
                 qPrintable(help->reHelp()->toPlainText()));

        // No German settings page exists, so the English text must be shown.
        ShowHelpPage(hpSettings);
        TfrmHelp* settings = HelpWindowsManager().Window(hpSettings);
        QVERIFY(settings);
        QVERIFY2(settings->reHelp()->toPlainText().contains(u"The settings window."_s),
                 qPrintable(settings->reHelp()->toPlainText()));
    }

    // The German pages are copied beside the English ones, a page installed beside the program
    // before the one built into it.
    void germanPagesAreSeededBesideTheEnglishOnes() {
        // The share folder holds only Main.rtf, while data is a separate, empty target folder.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString shipped = folder.filePath(u"share/German"_s);
        QVERIFY(WriteWholeFile(shipped + u"/Main.rtf"_s, "{\\rtf1 Hauptfenster}"));
        const QString data = folder.filePath(u"data"_s);
        QStringList written;
        QVERIFY(InstallHelpPagesFrom(data, shipped, &written, u"German"_s));
        const QString main = QDir(data).filePath(u"Language/German/Main.rtf"_s);
        // Seven files are written although only one was shipped. Settings.rtf is among the others,
        // and only its RTF header is checked.
        QCOMPARE(written.size(), 7);
        QVERIFY(written.contains(main));
        // The shipped Main.rtf is copied byte for byte, rather than any other Main page.
        QCOMPARE(ReadWholeFile(main), QByteArray("{\\rtf1 Hauptfenster}"));
        QVERIFY(ReadWholeFile(QDir(data).filePath(u"Language/German/Settings.rtf"_s))
                    .startsWith("{\\rtf1"));
    }

    void acceleratorsAreUniqueInEveryMenuAndWindow() {
        QVERIFY(F.Init());
        // Finding "frmMain/menu bar" proves the walk reached the menu bar under the expected
        // window name.
        TAcceleratorGroups groups = AcceleratorGroups(&F.Main());
        QVERIFY(groups.contains(u"frmMain/menu bar"_s));
        QStringList clashes = Clashes(groups);
        // Clashes from all windows are gathered first, so one failure lists every clash at once.
        for (const auto& [name, make] : Windows()) {
            const std::unique_ptr<QWidget> window = make(F.Main());
            QVERIFY(window);
            // The objectName check confirms the factory built the intended window and that clash
            // messages carry its name.
            QCOMPARE(window->objectName(), name);
            clashes << Clashes(AcceleratorGroups(window.get()));
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    }

    // The check itself: a clash it must see, and a doubled ampersand it must not.
    void clashesAreFound() {
        TAcceleratorGroups groups;
        // "&Suchen" and "&Schließen" both mark s, "A && B" marks nothing and "&Abbrechen" marks a,
        // so exactly one clash is expected.
        groups[u"w"_s] = QStringList{u"&Suchen"_s, u"&Schließen"_s, u"A && B"_s, u"&Abbrechen"_s};
        QCOMPARE(Clashes(groups), QStringList{u"w: '&Suchen' and '&Schließen' both mark s"_s});
    }
};

QTEST_MAIN(TestGerman)
#include "tst_german.moc"
