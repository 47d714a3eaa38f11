/*
 * Builds each window of the program over a main window fixture and checks its object names: the
 * window's own name must equal its key, no name may repeat inside a window, and exactly the
 * expected OK button must be present. Windows() maps each window name to a factory that makes the
 * window the way its command does, returning null for the main window, which is then used
 * directly. OKButtonNames() holds the expected OK button name of each window that has one. Both
 * test slots take their rows from Windows(), so a window added there is covered by both checks.
 */
#include "channels/UChannels.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "exchange/UExchangeOptions.h"
#include "help/About.h"
#include "help/UHelp.h"
#include "help/UTextInfo.h"
#include "iptv/UMakeIPTVXepg.h"
#include "main/UApplyOrderWindow.h"
#include "main/UEditName.h"
#include "main/UMain.h"
#include "main/URescanWindows.h"
#include "main/USetEPGFlags.h"
#include "main/USetGroup.h"
#include "main/USetProperty.h"
#include "restore/URestore.h"
#include "selection/UCheckCategories.h"
#include "selection/UChecking.h"
#include "selection/UGoTo.h"
#include "selection/USearch.h"
#include "settings/UCodePage.h"
#include "settings/USettingsWindow.h"
#include "structure/UMakeManHappy.h"
#include "viewer/UFolders.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using TMakeWindow = std::function<std::unique_ptr<QWidget>(TfrmMain&)>;

// The missing channels' window reads a comparison, which lives as long as the window.
struct TComparisonHolder {
    // Builds the comparison from the main window's tree, a new empty channel list and the name
    // list.
    explicit TComparisonHolder(TfrmMain& main)
        : Comparison(main.Tree(), std::make_unique<TChannels>(), QStringLiteral("list")) {}
    TComparison Comparison;
};
// The holder is listed first among the bases, so the comparison is built before TfrmAddMissing
// receives it and is destroyed after it, since bases are built in declaration order and destroyed
// in reverse.
class TAddMissingWindow : private TComparisonHolder, public TfrmAddMissing {
public:
    explicit TAddMissingWindow(TfrmMain& main)
        : TComparisonHolder(main), TfrmAddMissing(Comparison, {}, &main) {}
};

// Every window of the program, made as its command makes it, over the main window.
const std::map<QString, TMakeWindow>& Windows() {
    // Built once on first call; each factory returns a window owned by the caller's unique_ptr,
    // and the frmMain entry returns null to mean the fixture's main window.
    static const std::map<QString, TMakeWindow> windows = {
        {QStringLiteral("frmMain"), [](TfrmMain&) { return nullptr; }},
        {QStringLiteral("frmRestore"),
         [](TfrmMain& main) { return std::unique_ptr<QWidget>(main.CreateRestoreWindow()); }},
        {QStringLiteral("frmMakeManHappy"),
         [](TfrmMain& main) {
             return std::make_unique<TfrmMakeManHappy>(main.Document(), main.TheStructure(), &main);
         }},
        {QStringLiteral("frmMakeIPTVXepg"),
         [](TfrmMain& main) { return std::make_unique<TfrmMakeIPTVXepg>(main.Document()); }},
        {QStringLiteral("frmEditName"),
         [](TfrmMain& main) { return std::make_unique<TfrmEditName>(main.Tree()); }},
        {QStringLiteral("frmSetGroup"),
         [](TfrmMain& main) { return std::make_unique<TfrmSetGroup>(&main); }},
        {QStringLiteral("frmSetProperty"),
         [](TfrmMain& main) { return std::make_unique<TfrmSetProperty>(&main); }},
        {QStringLiteral("frmSetEPGFlags"),
         [](TfrmMain& main) { return std::make_unique<TfrmSetEPGFlags>(&main); }},
        {QStringLiteral("frmApplyOrder"),
         [](TfrmMain& main) { return std::make_unique<TfrmApplyOrder>(&main); }},
        {QStringLiteral("frmCompareWith"),
         [](TfrmMain& main) {
             // Given a single reference offer, so the window is made with one entry.
             return std::make_unique<TfrmCompareWith>(
                 std::vector<TReferenceOffer>{{QStringLiteral("a"), QStringLiteral("A")}}, &main);
         }},
        {QStringLiteral("frmCheckByComparison"),
         [](TfrmMain& main) {
             return std::make_unique<TfrmCheckByComparison>(TComparisonCounts{}, &main);
         }},
        {QStringLiteral("frmSortChecked"),
         [](TfrmMain& main) { return std::make_unique<TfrmSortChecked>(2, &main); }},
        {QStringLiteral("frmReplaceNames"),
         [](TfrmMain& main) { return std::make_unique<TfrmReplaceNames>(main.Tree(), &main); }},
        {QStringLiteral("frmCheckDuplicates"),
         [](TfrmMain& main) {
             return std::make_unique<TfrmCheckDuplicates>(TDuplicateSets{}, &main);
         }},
        {QStringLiteral("frmAddMissing"),
         [](TfrmMain& main) { return std::make_unique<TAddMissingWindow>(main); }},
        // The options of the exchange commands, with every kind of control they lay out.
        {QStringLiteral("frmExchangeOptions"),
         [](TfrmMain& main) {
             auto options = std::make_unique<TfrmExchangeOptions>(QStringLiteral("Options"), &main);
             options->AddText("edtTitle", QStringLiteral("&Title:"), QString());
             options->AddCheck("chbTickedOnly", QStringLiteral("&Only"), true);
             options->AddNumber("edtFontSize", QStringLiteral("&Font size:"), 6, 28, 10);
             return options;
         }},
        {QStringLiteral("frmChecking"),
         [](TfrmMain& main) {
             return std::make_unique<TfrmChecking>(main.SelectionHost(), &main);
         }},
        {QStringLiteral("frmGoTo"),
         [](TfrmMain& main) { return std::make_unique<TfrmGoTo>(main.SelectionHost(), &main); }},
        {QStringLiteral("frmSearch"),
         [](TfrmMain& main) { return std::make_unique<TfrmSearch>(main.SelectionHost(), &main); }},
        {QStringLiteral("frmCheckCategories"),
         [](TfrmMain& main) {
             return std::make_unique<TfrmCheckCategories>(main.SelectionHost(), &main);
         }},
        {QStringLiteral("frmFolders"),
         [](TfrmMain& main) { return std::make_unique<TfrmFolders>(&main); }},
        {QStringLiteral("frmSettings"),
         [](TfrmMain& main) { return std::make_unique<TfrmSettings>(&main); }},
        {QStringLiteral("frmCodePage"),
         [](TfrmMain& main) { return std::make_unique<TfrmCodePage>(&main); }},
        {QStringLiteral("frmHelp"),
         [](TfrmMain& main) { return std::make_unique<TfrmHelp>(&main); }},
        {QStringLiteral("frmInfo"),
         [](TfrmMain& main) { return std::make_unique<TfrmInfo>(&main); }},
        {QStringLiteral("AboutBox"),
         [](TfrmMain& main) { return std::make_unique<TAboutBox>(&main); }},
    };
    return windows;
}

// The windows with an OK button. The about box keeps a name of its own for it.
const std::map<QString, QString>& OKButtonNames() {
    static const std::map<QString, QString> names = {
        {QStringLiteral("frmEditName"), QStringLiteral("btnOK")},
        {QStringLiteral("frmSetGroup"), QStringLiteral("btnOK")},
        {QStringLiteral("frmSetProperty"), QStringLiteral("btnOK")},
        {QStringLiteral("frmSetEPGFlags"), QStringLiteral("btnOK")},
        {QStringLiteral("frmApplyOrder"), QStringLiteral("btnOK")},
        {QStringLiteral("frmCheckByComparison"), QStringLiteral("btnOK")},
        {QStringLiteral("frmSortChecked"), QStringLiteral("btnOK")},
        {QStringLiteral("frmCheckDuplicates"), QStringLiteral("btnOK")},
        {QStringLiteral("frmExchangeOptions"), QStringLiteral("btnOK")},
        {QStringLiteral("frmFolders"), QStringLiteral("btnOK")},
        {QStringLiteral("frmSettings"), QStringLiteral("btnOK")},
        {QStringLiteral("frmCodePage"), QStringLiteral("btnOK")},
        {QStringLiteral("frmHelp"), QStringLiteral("btnOK")},
        {QStringLiteral("frmInfo"), QStringLiteral("btnOK")},
        {QStringLiteral("AboutBox"), QStringLiteral("OKButton")},
    };
    return names;
}

// The names of the window's buttons captioned OK, however spelt ("&Ok", "OK").
QStringList OKButtonsOf(const QWidget* window) {
    QStringList names;
    // findChildren searches all descendants by default, so buttons inside nested widgets count
    // too.
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        QString caption = button->text();
        // Mnemonic ampersands are removed before the case-blind compare, so both "&Ok" and "OK"
        // match.
        caption.remove(u'&');
        if (caption.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
            names << button->objectName();
    }
    return names;
}

} // namespace

// Tests and scripts find a window's controls and actions by their object names, so a name
// must pick out one control or one action of its window.
class TestObjectNames : public QObject {
    Q_OBJECT

    TMainWindowFixture F;

private Q_SLOTS:
    // A failed QVERIFY fails the case at once if the fixture cannot start.
    void init() { QVERIFY(F.Init()); }
    void cleanup() { F.Cleanup(); }

    // One row per window, named by its key in Windows().
    void eachNameIsUniqueWithinItsWindow_data() {
        QTest::addColumn<QString>("window");
        for (const auto& [name, make] : Windows())
            QTest::newRow(qPrintable(name)) << name;
    }
    void eachNameIsUniqueWithinItsWindow() {
        QFETCH(QString, window);
        // The factory is given the fixture's main window; a null result means the main window
        // itself is checked.
        const std::unique_ptr<QWidget> made = Windows().at(window)(F.Main());
        QWidget* shown = made ? made.get() : &F.Main();
        // The window is shown and waited on, so its names are checked on the window as it appears
        // on screen.
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // The window's own object name must equal its key in Windows().
        QCOMPARE(shown->objectName(), window);
        QCOMPARE(NamesSharedWithinWindow(shown), QStringList());
        QCOMPARE(NamesOnSeveralKinds(shown), QStringList());
    }

    // Scripts press OK by one name in every window that has one.
    void okButtonHasOneNameInEveryWindow_data() { eachNameIsUniqueWithinItsWindow_data(); }
    void okButtonHasOneNameInEveryWindow() {
        QFETCH(QString, window);
        const std::unique_ptr<QWidget> made = Windows().at(window)(F.Main());
        // Not shown, since only its children and their captions are read.
        const QWidget* widget = made ? made.get() : &F.Main();
        const auto expected = OKButtonNames().find(window);
        // A window missing from OKButtonNames must have no button captioned OK; a listed one must
        // have exactly that one, so a second OK button or a different name fails.
        QCOMPARE(OKButtonsOf(widget),
                 expected == OKButtonNames().end() ? QStringList() : QStringList{expected->second});
    }
};

// Creates the application object the widgets need and runs every test slot of TestObjectNames.
QTEST_MAIN(TestObjectNames)
#include "tst_objectnames.moc"
