/*
 * Tests the help, info and About windows and the help pages they show. The module-level tests
 * check the shipped RTF pages in both languages, how InstallHelpPages and InstallHelpPagesFrom
 * copy them into a data folder, and how upgrades treat pages the user edited. The window tests go
 * through ShowHelpPage and HelpWindowsManager, which keeps one window per page number, and the
 * dialog seam, which records error messages instead of showing them. init empties the program data
 * folder before each test and cleanup closes every help window and flushes deferred deletes, so no
 * test sees pages or windows left by another.
 */
#include "common/GuiTest.h"
#include "common/SeamFixture.h"
#include "help/About.h"
#include "help/UHelp.h"
#include "help/UMyHelp.h"
#include "help/URtfDocument.h"
#include "help/URtfReader.h"
#include "help/USizeGribPanel.h"
#include "help/UTextInfo.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include "common/TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Lists help windows by scanning the application's top-level widgets rather than asking the
// manager, so a window the manager has dropped but not yet deleted is still counted.
QList<TfrmHelp*> OpenHelpWindows() {
    QList<TfrmHelp*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<TfrmHelp*>(widget))
            windows << help;
    }
    return windows;
}

// Flushes deleteLater requests first, then runs the remaining events, so that QPointers to closed
// windows read null and top-level scans no longer find them.
void ProcessDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The folder where the English pages are installed: the program data folder plus
// "Language/English/".
QString HelpFolder() {
    return GetProgramDataFolder() + u"Language/English/"_s;
}

} // namespace

// Receives the links the About window opens instead of the web browser.
class TUrlRecorder : public QObject {
    Q_OBJECT

public:
    // Every URL handed to Open, in order; stays empty when nothing tried to open a link.
    QList<QUrl> Urls;

public Q_SLOTS:
    // Must stay a slot: QDesktopServices::setUrlHandler calls it by the name "Open".
    void Open(const QUrl& url) { Urls << url; }
};

class TestHelpWindows : public QObject {
    Q_OBJECT

    TSeamFixture Seam;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void shippedPagesAreReadableRtf();
    void germanPagesReadLikeTheirEnglishOnes_data();
    void germanPagesReadLikeTheirEnglishOnes();
    void installWritesMissingPagesOnly();
    void installPrefersThePagesInstalledBesideTheProgram_data();
    void installPrefersThePagesInstalledBesideTheProgram();
    void upgradeReplacesUneditedPagesAndKeepsEditedOnes_data();
    void upgradeReplacesUneditedPagesAndKeepsEditedOnes();
    void pageNamesAndFiles();
    void helpPageOpensOneWindowPerPage();
    void closingEmptiesTheSlot();
    void missingPageShowsErrorAndLeavesNoWindow();
    void pagesWithoutFileShowError_data();
    void pagesWithoutFileShowError();
    void helpCopyTakesWholeText();
    void tabStopsCountFromTheMargin_data();
    void tabStopsCountFromTheMargin();

    void infoWindowRuns();
    void infoCopyTakesWholeTextAndKeepsSelection();
    void infoButtonsAndEscape();
    void enterPressesOKWhereverTheFocusIs_data();
    void enterPressesOKWhereverTheFocusIs();

    void aboutShowsVersionAndLinksNowhere();

    void gripArea_data();
    void gripArea();
    void draggingTheGripResizesTheWindow();

    void lookAtWindows();
};

void TestHelpWindows::initTestCase() {
    // Registers the compiled-in resources, so that the ":/help/..." paths used below resolve.
    Q_INIT_RESOURCE(orvane_help);
}

void TestHelpWindows::init() {
    // The seam is set up first; then the program data folder is wiped, so each test starts with no
    // installed pages, which missingPageShowsErrorAndLeavesNoWindow depends on.
    Seam.Init();
    QDir(GetProgramDataFolder()).removeRecursively();
}

void TestHelpWindows::cleanup() {
    // Windows are closed and their deletes flushed before the seam is torn down, so no help window
    // survives into the next test.
    HelpWindowsManager().CloseAll();
    ProcessDeletes();
    Seam.Cleanup();
}

void TestHelpWindows::shippedPagesAreReadableRtf() {
    const QStringList names = HelpPageNames();
    // Seven page names, the same list pageNamesAndFiles spells out.
    QCOMPARE(names.size(), 7);
    for (const QString& name : names) {
        QFile file(u":/help/Language/English/"_s + name + u".rtf"_s);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray bytes = file.readAll();
        QVERIFY2(LooksLikeRtf(bytes), qPrintable(name));
        const TRtfDocument doc = ParseRtf(bytes);
        const QString text = doc.PlainText();
        // More than 800 characters after trimming: a page that parses to almost nothing means the
        // reader lost its body.
        QVERIFY2(text.trimmed().size() > 800, qPrintable(name));
        // A backslash in the text is markup the page got wrong.
        QVERIFY2(!text.contains(u'\\'), qPrintable(name));
        // A replacement character means a byte or escape the reader could not decode.
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(name));
        // Every page opens with a bold heading.
        QVERIFY2(!doc.Paragraphs.empty() && !doc.Paragraphs[0].Runs.empty() &&
                     doc.Paragraphs[0].Runs[0].Bold,
                 qPrintable(name));
    }
}

void TestHelpWindows::germanPagesReadLikeTheirEnglishOnes_data() {
    QTest::addColumn<QString>("name");
    // One data row per page name, so a failure names the page.
    for (const QString& name : HelpPageNames())
        QTest::newRow(qPrintable(name)) << name;
}

// The German pages are ASCII with code-page 1252 escapes, as the header declares: a page saved
// in UTF-8 by an editor, a wrong escape or a lost heading shows here, not in front of a user.
void TestHelpWindows::germanPagesReadLikeTheirEnglishOnes() {
    QFETCH(QString, name);
    const QByteArray english = ReadWholeFile(u":/help/Language/English/"_s + name + u".rtf"_s);
    const QByteArray german = ReadWholeFile(u":/help/Language/German/"_s + name + u".rtf"_s);
    QVERIFY(!english.isEmpty());
    QVERIFY(LooksLikeRtf(german));
    // Any byte with the high bit set is a raw non-ASCII letter, where the page must hold an escape
    // instead.
    QVERIFY2(std::none_of(german.begin(), german.end(), [](char c) { return (c & 0x80) != 0; }),
             "a letter outside ASCII instead of its escape");

    // Counts paragraphs whose first run is bold at 22 or 26 half-points (11 or 13 points), the
    // sizes headings use, so a lost heading changes the count against the English page.
    const auto headings = [](const TRtfDocument& doc) {
        int count = 0;
        for (const TRtfParagraph& paragraph : doc.Paragraphs) {
            if (!paragraph.Runs.empty() && paragraph.Runs[0].Bold &&
                (paragraph.Runs[0].FontSizeHalfPoints == 22 ||
                 paragraph.Runs[0].FontSizeHalfPoints == 26))
                ++count;
        }
        return count;
    };
    const TRtfDocument germanDoc = ParseRtf(german);
    QVERIFY(headings(germanDoc) > 0);
    QCOMPARE(headings(germanDoc), headings(ParseRtf(english)));

    const QString text = germanDoc.PlainText();
    QVERIFY(!text.contains(u'\\'));
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    // A letter the reader cannot decode would come out as '?'; the page's own questions stay.
    QCOMPARE(text.count(u'?'), german.count('?'));
    struct TEscape {
        const char* Escape;
        QChar Letter;
    };
    // Each escape paired with the character the reader must produce for it; the count of the
    // character in the text must match the count of the escape in the file.
    const TEscape escapes[] = {{"\\'e4", u'\u00e4'}, {"\\'f6", u'\u00f6'}, {"\\'fc", u'\u00fc'},
                               {"\\'c4", u'\u00c4'}, {"\\'d6", u'\u00d6'}, {"\\'dc", u'\u00dc'},
                               {"\\'df", u'\u00df'}, {"\\'84", u'\u201e'}, {"\\'93", u'\u201c'},
                               {"\\'96", u'\u2013'}, {"\\'95", u'\u2022'}};
    qsizetype umlauts = 0;
    qsizetype escaped = 0;
    for (const TEscape& escape : escapes) {
        const qsizetype inFile = german.count(escape.Escape);
        // The list bullets (\bullet) give the same character as the escape.
        const qsizetype bullets = escape.Letter == u'\u2022' ? german.count("\\bullet") : 0;
        QCOMPARE(text.count(escape.Letter), inFile + bullets);
        escaped += inFile;
        // Only the letters count toward the umlaut total; the quotes, dash and bullet are escapes
        // but not letters.
        if (escape.Letter.isLetter())
            umlauts += inFile;
    }
    QVERIFY2(umlauts > 0, "a German page without one umlaut or sharp s");
    // Every escape on the page is one of the characters above.
    QCOMPARE(german.count("\\'"), escaped);
}

void TestHelpWindows::installWritesMissingPagesOnly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The trailing slash matters: the install and file helpers append "Language/..." directly to
    // this path.
    const QString folder = dir.path() + u"/Orvane/"_s;
    const QString english = folder + u"Language/English/"_s;

    QStringList written;
    QVERIFY(InstallHelpPages(folder, &written));
    // Every page in English and in German.
    QCOMPARE(written.size(), 14);
    QCOMPARE(written.filter(u"/Language/English/"_s).size(), 7);
    QCOMPARE(written.filter(u"/Language/German/"_s).size(), 7);
    for (const QString& name : HelpPageNames()) {
        const QString target = english + name + u".rtf"_s;
        QCOMPARE(ReadWholeFile(target),
                 ReadWholeFile(u":/help/Language/English/"_s + name + u".rtf"_s));
        // The user may edit the installed page.
        QVERIFY(QFileInfo(target).permissions() & QFile::WriteOwner);
    }

    // An edited page stays as the user left it; a deleted one comes back.
    const QByteArray edited = "{\\rtf1 my own notes}";
    QVERIFY(WriteWholeFile(english + u"Main.rtf"_s, edited));
    QVERIFY(QFile::remove(english + u"Restore.rtf"_s));
    written.clear();
    QVERIFY(InstallHelpPages(folder, &written));
    // Only the deleted page is written again; the edited Main.rtf is neither overwritten nor
    // listed.
    QCOMPARE(written, QStringList{english + u"Restore.rtf"_s});
    QCOMPARE(ReadWholeFile(english + u"Main.rtf"_s), edited);

    written.clear();
    QVERIFY(InstallHelpPages(folder, &written));
    // A third run, with every page in place, writes nothing.
    QVERIFY(written.isEmpty());
}

void TestHelpWindows::installPrefersThePagesInstalledBesideTheProgram_data() {
    QTest::addColumn<QStringList>("installed"); // pages in the installed folder
    QTest::addColumn<bool>("folderExists");

    // Rows cover a full installed folder, two pages only, an empty folder and a missing folder; in
    // every case the rest must come from the built-in resources.
    QTest::newRow("every page installed") << HelpPageNames() << true;
    QTest::newRow("some pages installed") << QStringList{u"Main"_s, u"IPTV2Xepg"_s} << true;
    QTest::newRow("empty folder") << QStringList() << true;
    QTest::newRow("no folder") << QStringList() << false;
}

void TestHelpWindows::installPrefersThePagesInstalledBesideTheProgram() {
    QFETCH(QStringList, installed);
    QFETCH(bool, folderExists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.path() + u"/share/orvane/Language/English/"_s;
    if (folderExists)
        QVERIFY(QDir().mkpath(source));
    // Each installed page differs from the built-in one, so the test sees where it came from.
    for (const QString& name : installed)
        QVERIFY(WriteWholeFile(source + name + u".rtf"_s,
                               "{\\rtf1 installed page " + name.toLatin1() + "}"));

    const QString english = dir.path() + u"/Orvane/Language/English/"_s;
    QStringList written;
    QVERIFY(InstallHelpPagesFrom(dir.path() + u"/Orvane/"_s, source, &written));
    // Seven English pages are written in every row, whatever the installed folder held.
    QCOMPARE(written.size(), 7);
    for (const QString& name : HelpPageNames()) {
        // Where the page was written from: the installed folder if this row put it there,
        // otherwise the built-in resource.
        const QString from = installed.contains(name)
                                 ? source + name + u".rtf"_s
                                 : u":/help/Language/English/"_s + name + u".rtf"_s;
        QCOMPARE(ReadWholeFile(english + name + u".rtf"_s), ReadWholeFile(from));
    }
}

void TestHelpWindows::upgradeReplacesUneditedPagesAndKeepsEditedOnes_data() {
    QTest::addColumn<QString>("before");   // what the user did to Main.rtf since version 1
    QTest::addColumn<bool>("replacedBy2"); // version 2 replaces it
    QTest::addColumn<bool>("replacedBy3"); // and version 3 after that

    // Per row: what happens to Main.rtf after version 1, and whether versions 2 and 3 then
    // overwrite it. Unedited and deleted pages are replaced; an edit of unknown origin is kept.
    QTest::newRow("unedited copy") << u"nothing"_s << true << true;
    QTest::newRow("edited") << u"edited"_s << false << false;
    QTest::newRow("deleted") << u"deleted"_s << true << true;
    // Pages copied by a version that kept no checksums: no telling whether the user edited it.
    QTest::newRow("copied before checksums were kept") << u"no checksum"_s << false << false;
    // Already the page of version 2: kept, and from then on known as its unedited copy.
    QTest::newRow("edited into the new page") << u"edited into version 2"_s << false << true;
    // No manifest line for Main.rtf, yet its content is version 2's: version 2 leaves it, and
    // version 3 replaces it.
    QTest::newRow("no checksum but the new page") << u"no checksum, version 2"_s << false << true;
}

void TestHelpWindows::upgradeReplacesUneditedPagesAndKeepsEditedOnes() {
    QFETCH(QString, before);
    QFETCH(bool, replacedBy2);
    QFETCH(bool, replacedBy3);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.path() + u"/Orvane/"_s;
    const QString english = data + u"Language/English/"_s;
    const QString main = english + u"Main.rtf"_s;
    // The manifest holds one checksum line per installed page; the "no checksum" rows remove the
    // one for Main.rtf.
    const QString manifest = english + u"installed-pages.sha256"_s;
    // The pages each version installs beside the program.
    const auto version = [&](int number) {
        const QString folder = dir.path() + u"/v%1/"_s.arg(number);
        for (const QString& name : HelpPageNames())
            if (!WriteWholeFile(folder + name + u".rtf"_s, "{\\rtf1 version " +
                                                               QByteArray::number(number) + " of " +
                                                               name.toLatin1() + "}"))
                return QString();
        return folder;
    };
    const QString v1 = version(1), v2 = version(2), v3 = version(3);
    QVERIFY(!v1.isEmpty() && !v2.isEmpty() && !v3.isEmpty());
    const QByteArray edited = "{\\rtf1 my own notes}";

    // Version 1 installs every page and writes the manifest that later upgrades compare against.
    QVERIFY(InstallHelpPagesFrom(data, v1));
    QVERIFY(QFileInfo::exists(manifest));
    if (before == u"edited") {
        QVERIFY(WriteWholeFile(main, edited));
    } else if (before == u"deleted") {
        QVERIFY(QFile::remove(main));
    } else if (before == u"edited into version 2") {
        QVERIFY(WriteWholeFile(main, ReadWholeFile(v2 + u"Main.rtf"_s)));
    } else if (before.startsWith(u"no checksum")) {
        QByteArray lines;
        for (const QByteArray& line : ReadWholeFile(manifest).split('\n'))
            if (!line.endsWith("  Main.rtf"))
                lines += line + '\n';
        QVERIFY(WriteWholeFile(manifest, lines.trimmed() + '\n'));
        if (before.endsWith(u"version 2"))
            QVERIFY(WriteWholeFile(main, ReadWholeFile(v2 + u"Main.rtf"_s)));
    }
    // What Main.rtf holds before the upgrades; a page kept by an upgrade must still read this.
    const QByteArray mainBefore = ReadWholeFile(main);

    // Versions 2 and 3 in that order, since version 3's outcome depends on what version 2 did. In
    // the "edited into version 2" row, version 2 finds its own content and writes nothing, yet the
    // page counts as its unedited copy, so version 3 replaces it.
    for (const auto& [source, replaced] : {std::pair{v2, replacedBy2}, {v3, replacedBy3}}) {
        QStringList written;
        QVERIFY(InstallHelpPagesFrom(data, source, &written));
        // Every other page is the unedited copy of the version before: always replaced.
        for (const QString& name : HelpPageNames()) {
            const QString page = english + name + u".rtf"_s;
            const bool isMain = name == u"Main";
            QCOMPARE(ReadWholeFile(page),
                     isMain && !replaced ? mainBefore : ReadWholeFile(source + name + u".rtf"_s));
            QCOMPARE(written.contains(page), !isMain || replaced);
        }
        // Seven written when Main.rtf is replaced, six when it is kept.
        QCOMPARE(written.size(), HelpPageNames().size() - (replaced ? 0 : 1));
    }
    // Nothing changes for a version already in place.
    QStringList written;
    // Installing version 3 again finds every page already matching and writes nothing.
    QVERIFY(InstallHelpPagesFrom(data, v3, &written));
    QVERIFY(written.isEmpty());
}

void TestHelpWindows::pageNamesAndFiles() {
    QCOMPARE(HelpPageNames(),
             (QStringList{u"HappyMan"_s, u"CodePage"_s, u"CheckUncheck"_s, u"Restore"_s,
                          u"Settings"_s, u"Main"_s, u"IPTV2Xepg"_s}));
    QCOMPARE(HelpPageName(hpSettings), u"Settings"_s);
    // A page number with no page, and a negative one, both give an empty name; an unknown or empty
    // name gives -1.
    QCOMPARE(HelpPageName(hpUnused), QString());
    QCOMPARE(HelpPageName(-1), QString());
    // The number is the index in the list above: IPTV2Xepg is the seventh entry, index 6.
    QCOMPARE(HelpPageNumber(u"IPTV2Xepg"_s), 6);
    QCOMPARE(HelpPageNumber(u"Nothing"_s), -1);
    QCOMPARE(HelpPageNumber(QString()), -1);
    QCOMPARE(HelpFileName(u"Settings"_s),
             GetProgramDataFolder() + u"Language/English/Settings.rtf"_s);
}

void TestHelpWindows::helpPageOpensOneWindowPerPage() {
    QVERIFY(InstallHelpPages(GetProgramDataFolder()));

    ShowHelpPage(hpSettings);
    // No error message was shown; the seam records any message instead of displaying it.
    QVERIFY(TDialogSeam::Shown().empty());
    TfrmHelp* settings = HelpWindowsManager().Window(hpSettings);
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
    QCOMPARE(settings->windowTitle(), u"Help-Settings"_s);
    QCOMPARE(settings->HID(), int(hpSettings));
    QCOMPARE(settings->FileName(), HelpFolder() + u"Settings.rtf"_s);
    QCOMPARE(settings->reHelp()->objectName(), u"reHelp"_s);
    QVERIFY(settings->reHelp()->isReadOnly());
    QVERIFY(settings->reHelp()->toPlainText().contains(u"Settings"_s));

    // The second request brings the same window forward.
    settings->showMinimized();
    // Asked for again, this time by name, for the minimized window: the same window is restored,
    // not a second one opened.
    ShowHelpPage(u"Settings"_s);
    QCOMPARE(HelpWindowsManager().Window(hpSettings), settings);
    QCOMPARE(OpenHelpWindows().size(), 1);
    QVERIFY(!settings->isMinimized());

    // Another page gets a window of its own.
    ShowHelpPage(hpMain);
    TfrmHelp* main = HelpWindowsManager().Window(hpMain);
    QVERIFY(main);
    QVERIFY(main != settings);
    QCOMPARE(main->windowTitle(), u"Help-Main"_s);
    // Two pages, two windows: the manager keeps one slot per page number.
    QCOMPARE(OpenHelpWindows().size(), 2);
    QVERIFY(TDialogSeam::Shown().empty());
}

void TestHelpWindows::closingEmptiesTheSlot() {
    QVERIFY(InstallHelpPages(GetProgramDataFolder()));
    ShowHelpPage(hpRestore);
    ShowHelpPage(hpCodePage);

    QPointer<TfrmHelp> restore = HelpWindowsManager().Window(hpRestore);
    QVERIFY(restore);
    // Clicking OK frees the manager's slot at once; the window itself goes only once deferred
    // deletes run, which QPointer confirms below.
    Child<QPushButton>(restore, "btnOK")->click();
    QVERIFY(!HelpWindowsManager().IsLaunched(hpRestore));
    ProcessDeletes();
    QVERIFY(restore.isNull());

    QPointer<TfrmHelp> codePage = HelpWindowsManager().Window(hpCodePage);
    QVERIFY(codePage);
    // Shift+Escape leaves the window open; only a plain Escape closes it.
    QTest::keyClick(codePage->reHelp(), Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(HelpWindowsManager().IsLaunched(hpCodePage));
    QTest::keyClick(codePage->reHelp(), Qt::Key_Escape);
    QVERIFY(!HelpWindowsManager().IsLaunched(hpCodePage));
    ProcessDeletes();
    QVERIFY(codePage.isNull());

    // A closed page opens again in a fresh window.
    ShowHelpPage(hpRestore);
    QVERIFY(HelpWindowsManager().IsLaunched(hpRestore));
    // The window opened again is the only one left, since CodePage and the first Restore window
    // are both gone.
    QCOMPARE(OpenHelpWindows().size(), 1);
}

void TestHelpWindows::missingPageShowsErrorAndLeavesNoWindow() {
    // init removed the data folder, so the page file cannot be found.
    QVERIFY(!QFileInfo::exists(HelpFolder()));
    ShowHelpPage(hpSettings);
    // Exactly one message, an error; the half-built window is neither kept in the slot nor left on
    // screen.
    QCOMPARE(TDialogSeam::ShownTexts(), QStringList{u"Could not create/show help window"_s});
    QCOMPARE(TDialogSeam::Shown().front().Kind, TMessageKind::Error);
    QVERIFY(!HelpWindowsManager().IsLaunched(hpSettings));
    ProcessDeletes();
    QVERIFY(OpenHelpWindows().isEmpty());

    // The slot stayed empty, so once the pages are there the next request opens one.
    TDialogSeam::ClearShown();
    QVERIFY(InstallHelpPages(GetProgramDataFolder()));
    ShowHelpPage(hpSettings);
    QVERIFY(TDialogSeam::Shown().empty());
    QVERIFY(HelpWindowsManager().IsLaunched(hpSettings));
}

void TestHelpWindows::pagesWithoutFileShowError_data() {
    QTest::addColumn<int>("number");
    // Numbers that map to no page file: the unused slot, a negative number and one past the last
    // page all end in the same error and no window.
    QTest::newRow("unused page 7") << 7;
    QTest::newRow("negative") << -1;
    QTest::newRow("beyond the table") << 8;
}

void TestHelpWindows::pagesWithoutFileShowError() {
    QFETCH(int, number);
    QVERIFY(InstallHelpPages(GetProgramDataFolder()));
    ShowHelpPage(number);
    QCOMPARE(TDialogSeam::ShownTexts(), QStringList{u"Could not create/show help window"_s});
    ProcessDeletes();
    QVERIFY(OpenHelpWindows().isEmpty());
}

void TestHelpWindows::helpCopyTakesWholeText() {
    QVERIFY(InstallHelpPages(GetProgramDataFolder()));
    ShowHelpPage(hpIPTV2Xepg);
    TfrmHelp* window = HelpWindowsManager().Window(hpIPTV2Xepg);
    QVERIFY(window);
    // Cleared first, so the compare cannot pass on whatever text the clipboard held before.
    QApplication::clipboard()->clear();
    Child<QPushButton>(window, "btnCopy")->click();
    const QString text = window->reHelp()->toPlainText();
    QVERIFY(!text.isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), text);
}

void TestHelpWindows::tabStopsCountFromTheMargin_data() {
    QTest::addColumn<QByteArray>("paragraph");
    // Twips to pixels at 15 twips per pixel: \tx360 gives 360 / 15 = 24 pixels, \tx2400 gives 160
    // and \tx1440 gives 96. In the last row \li720 puts wrapped lines at 720 / 15 = 48 and \tx2160
    // puts the tab's end at 144.
    QTest::addColumn<qreal>("afterTab"); // pixels from the margin, 15 twips each
    QTest::addColumn<qreal>("wrapped");  // where the wrapped lines start; -1: no check

    const QByteArray words(" Words enough to wrap the paragraph onto a second line and a third one"
                           " as well, whatever font the system lends to the page.");
    QTest::newRow("bullet, hanging part of the indent")
        << QByteArray("\\li360\\fi-240\\tx360\\bullet\\tab") + words << 24.0 << 24.0;
    QTest::newRow("number, hanging the whole indent")
        << QByteArray("\\li360\\fi-360\\tx360 1.\\tab") + words << 24.0 << 24.0;
    QTest::newRow("term and its text")
        << QByteArray("\\li2400\\fi-2400\\tx2400{\\b Term}\\tab") + words << 160.0 << 160.0;
    QTest::newRow("no indent") << QByteArray("\\tx1440 A\\tab B") << 96.0 << -1.0;
    QTest::newRow("first line indented further")
        << QByteArray("\\li720\\fi360\\tx2160 A\\tab") + words << 144.0 << 48.0;
}

void TestHelpWindows::tabStopsCountFromTheMargin() {
    QFETCH(QByteArray, paragraph);
    QFETCH(qreal, afterTab);
    QFETCH(qreal, wrapped);
    QTextDocument document;
    // Wraps the row's paragraph in a minimal RTF document; \pard resets paragraph formatting so
    // only the row's controls apply.
    FillTextDocument(document, ParseRtf("{\\rtf1\\ansi\\pard" + paragraph + "\\par}"));
    // 300 pixels is narrow enough for the long rows to wrap onto at least a second line.
    document.setTextWidth(300);
    document.documentLayout()->documentSize(); // lays the text out

    const QTextBlock block = document.firstBlock();
    const int tab = block.text().indexOf(u'\t');
    QVERIFY(tab > 0);
    const QTextLayout* layout = block.layout();
    QVERIFY(layout->lineCount() >= 1);
    const QTextLine first = layout->lineAt(0);
    // The x just after the tab character is where the tab took the text.
    QCOMPARE(first.cursorToX(tab + 1), afterTab);
    if (wrapped >= 0) {
        QVERIFY(layout->lineCount() >= 2);
        const QTextLine second = layout->lineAt(1);
        // The start of the second line shows the left indent that wrapped lines take.
        QCOMPARE(second.cursorToX(second.textStart()), wrapped);
    }
}

void TestHelpWindows::infoWindowRuns() {
    TfrmInfo info;
    QCOMPARE(info.windowTitle(), u"Channel Info"_s);
    QCOMPARE(info.reInfo()->objectName(), u"reInfo"_s);
    // Tab must stay a character in the text; if it moved focus, the info text could not be typed
    // into columns.
    QVERIFY(!info.reInfo()->tabChangesFocus());
    // The tab stop is set before any text exists, yet every paragraph the runs create must carry
    // it; the loop below checks this.
    info.SetTabStops({150});
    info.AddText(u"Orvane 0.3.0.0\r\n"_s, Qt::black, true);
    info.AddText(u"\r\nFile: a.dat\r\n\r\nFile ID: "_s);
    info.AddText(u"B2C2\t"_s, Qt::red, true);
    info.AddText(u"File Version: "_s);
    info.AddText(u"1.08\r\n"_s, Qt::blue, true);

    // The "\r\n" line breaks come back as plain "\n" in PlainText.
    QCOMPARE(info.PlainText(),
             u"Orvane 0.3.0.0\n\nFile: a.dat\n\nFile ID: B2C2\tFile Version: 1.08\n"_s);

    QTextDocument* doc = info.reInfo()->document();
    auto formatAt = [doc](const QString& needle) {
        QTextCursor cursor = doc->find(needle);
        return cursor.charFormat();
    };
    QVERIFY(formatAt(u"Orvane"_s).font().bold());
    QCOMPARE(formatAt(u"Orvane"_s).foreground().color(), QColor(Qt::black));
    QVERIFY(!formatAt(u"File:"_s).font().bold());
    QVERIFY(formatAt(u"B2C2"_s).font().bold());
    QCOMPARE(formatAt(u"B2C2"_s).foreground().color(), QColor(Qt::red));
    QVERIFY(!formatAt(u"Version"_s).font().bold());
    QCOMPARE(formatAt(u"1.08"_s).foreground().color(), QColor(Qt::blue));

    // Every paragraph, also those begun by later runs, has the tab stop at 150 points.
    const qreal expected = 150 * info.reInfo()->logicalDpiX() / 72.0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QList<QTextOption::Tab> tabs = block.blockFormat().tabPositions();
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs.front().position, expected);
    }
}

void TestHelpWindows::infoCopyTakesWholeTextAndKeepsSelection() {
    TfrmInfo info;
    info.AddText(u"first line\r\nsecond line"_s);
    QTextCursor part(info.reInfo()->document());
    // Selects only the first word, so a copy that took just the selection would give less than the
    // whole text.
    part.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    info.reInfo()->setTextCursor(part);
    QApplication::clipboard()->clear();

    Child<QPushButton>(&info, "btnCopy")->click();
    QCOMPARE(QApplication::clipboard()->text(), u"first line\nsecond line"_s);
    // After the copy the editor's selection spans the whole text; QTextCursor::selectedText
    // reports the line break as U+2029.
    QCOMPARE(info.reInfo()->textCursor().selectedText(), u"first line\u2029second line"_s);
}

void TestHelpWindows::infoButtonsAndEscape() {
    {
        TfrmInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        Child<QPushButton>(&info, "btnOK")->click();
        // OK accepts the dialog.
        QCOMPARE(info.result(), int(QDialog::Accepted));
    }
    {
        TfrmInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        info.reInfo()->setFocus();
        // Escape rejects and hides it, even with focus in the text editor.
        QTest::keyClick(info.reInfo(), Qt::Key_Escape);
        QVERIFY(!info.isVisible());
        QCOMPARE(info.result(), int(QDialog::Rejected));
    }
}

void TestHelpWindows::enterPressesOKWhereverTheFocusIs_data() {
    QTest::addColumn<bool>("about");
    QTest::addColumn<QString>("okName");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("focus");
    // Enter with focus on OK or on Copy, and on the About window's OK, must close and accept; the
    // two windows name and caption their OK buttons differently.
    QTest::newRow("info, OK focused") << false << u"btnOK"_s << u"&OK"_s << u"btnOK"_s;
    // Copy takes no Enter: only a click copies.
    QTest::newRow("info, Copy focused") << false << u"btnOK"_s << u"&OK"_s << u"btnCopy"_s;
    QTest::newRow("about") << true << u"OKButton"_s << u"OK"_s << u"OKButton"_s;
}

void TestHelpWindows::enterPressesOKWhereverTheFocusIs() {
    QFETCH(bool, about);
    QFETCH(QString, okName);
    QFETCH(QString, okText);
    QFETCH(QString, focus);
    std::unique_ptr<QDialog> window;
    if (about) {
        window = std::make_unique<TAboutBox>();
    } else {
        auto info = std::make_unique<TfrmInfo>();
        info->AddText(u"some text"_s);
        window = std::move(info);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* ok = Child<QPushButton>(window.get(), okName);
    QVERIFY(ok);
    QCOMPARE(ok->text(), okText);
    QVERIFY(ok->isDefault());
    if (!about) {
        auto* copy = Child<QPushButton>(window.get(), "btnCopy");
        QVERIFY(copy);
        QCOMPARE(copy->text(), u"&Copy"_s);
        QVERIFY(!copy->isDefault());
    }
    // Set to a known value: if Enter reached Copy, the clipboard would change and the last check
    // would fail.
    QApplication::clipboard()->setText(u"before"_s);
    auto* focused = Child<QPushButton>(window.get(), focus);
    QVERIFY(focused);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Return);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(QApplication::clipboard()->text(), u"before"_s);
}

void TestHelpWindows::aboutShowsVersionAndLinksNowhere() {
    // The program has no public address: the About window names its home and change log
    // without sending anyone to an address that does not exist.
    TUrlRecorder recorder;
    // Routes http and https links to the recorder, so a link the window opens is recorded instead
    // of reaching a browser.
    QDesktopServices::setUrlHandler(u"https"_s, &recorder, "Open");
    QDesktopServices::setUrlHandler(u"http"_s, &recorder, "Open");
    {
        TAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), u"About"_s);
        QCOMPARE(about.lblVersion()->text(), QString::fromLatin1(OrvaneVersion));
        QCOMPARE(about.lblVersion()->text(), u"0.3.0.0"_s);
        // The About box has a fixed size: minimum equals maximum.
        QCOMPARE(about.size(), QSize(298, 302));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QLabel* home = Child<QLabel>(&about, "LinkHome");
        QLabel* changelog = Child<QLabel>(&about, "LinkChangelog");
        QVERIFY(home);
        QVERIFY(changelog);
        QCOMPARE(home->text(), u"Orvane home"_s);
        QCOMPARE(changelog->text(), u"Changelog"_s);

        // No label holds a link: no href, no scheme separator, and external links off.
        for (QLabel* label : about.findChildren<QLabel*>()) {
            QVERIFY2(!label->text().contains(u"href"_s, Qt::CaseInsensitive),
                     qPrintable(label->text()));
            QVERIFY2(!label->text().contains(u"://"_s), qPrintable(label->text()));
            QVERIFY(!label->openExternalLinks());
            // A click on the text opens nothing.
            if (label->text().isEmpty())
                continue;
            // Clicks the middle of each non-empty label, mapped into window coordinates, in case a
            // label opens something on click.
            QTest::mouseClick(about.windowHandle(), Qt::LeftButton, {},
                              label->mapTo(&about, label->rect().center()));
        }
        QCoreApplication::processEvents();
    }
    // The handlers are removed before the check, after the About box has been destroyed at the end
    // of the block.
    QDesktopServices::unsetUrlHandler(u"https"_s);
    QDesktopServices::unsetUrlHandler(u"http"_s);
    QVERIFY(recorder.Urls.isEmpty());
}

void TestHelpWindows::gripArea_data() {
    // Per axis: 0 the grip's last pixel, -1 its first pixel, -2 one pixel before it, below -2 that
    // far from the panel's last pixel.
    QTest::addColumn<QPoint>("fromCorner");
    QTest::addColumn<bool>("inGrip");
    // For a grip 17 pixels square ending at x=399: 0 gives x=399, -1 gives the grip's left edge at
    // 383, -2 gives 382 just outside it, and -300 gives 99.
    QTest::newRow("corner pixel") << QPoint(0, 0) << true;
    QTest::newRow("top-left pixel of the grip") << QPoint(-1, -1) << true;
    QTest::newRow("left of the grip") << QPoint(-2, -1) << false;
    QTest::newRow("above the grip") << QPoint(-1, -2) << false;
    QTest::newRow("far left on the bottom row") << QPoint(-300, 0) << false;
}

void TestHelpWindows::gripArea() {
    QFETCH(QPoint, fromCorner);
    QFETCH(bool, inGrip);
    QWidget window;
    auto* panel = new TSizeGripPanel(&window);
    panel->setGeometry(0, 0, 400, 44);
    window.resize(400, 44);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect grip = panel->GripArea();
    const int extent = panel->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The grip is a square of the style's scroll-bar extent plus the bevel width, pinned to the
    // panel's bottom-right pixel, (399, 43) for this 400 by 44 panel.
    QCOMPARE(grip.size(), QSize(extent + panel->BevelWidth(), extent + panel->BevelWidth()));
    QCOMPARE(grip.bottomRight(), panel->rect().bottomRight());

    // Maps a row offset to a coordinate on one axis: -1 is the grip's first pixel, -2 the pixel
    // before it, any other offset counts from the grip's last pixel.
    auto coordinate = [](int offset, int corner, int edge) {
        return offset == -1 ? edge : offset == -2 ? edge - 1 : corner + offset;
    };
    const QPoint point(coordinate(fromCorner.x(), grip.right(), grip.left()),
                       coordinate(fromCorner.y(), grip.bottom(), grip.top()));
    QCOMPARE(panel->IsInGripArea(point), inGrip);
    // The panel's own hit test and the child widget at that point must agree: a QSizeGrip exactly
    // where IsInGripArea says yes.
    QCOMPARE(qobject_cast<QSizeGrip*>(panel->childAt(point)) != nullptr, inGrip);
}

void TestHelpWindows::draggingTheGripResizesTheWindow() {
    TfrmInfo info;
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    const QSize before = info.size();
    auto* grip = Child<QSizeGrip>(&info, "SizeGrip");
    QVERIFY(grip);
    QVERIFY(grip->isVisible());
#ifdef Q_OS_WIN
    // Pressing the grip hands the drag to the system's own sizing loop, which follows the real
    // mouse and ignores synthesized events: what can be checked is that the system will size it.
    const auto style = GetWindowLongPtrW(reinterpret_cast<HWND>(info.winId()), GWL_STYLE);
    // The window has a sizing frame and a size range, so the system's sizing loop can resize it.
    QVERIFY(style & WS_THICKFRAME);
    QVERIFY(info.minimumSize() != info.maximumSize());
    QSKIP("the system's sizing loop follows only the real mouse");
#endif
    const QPoint at = grip->rect().center();
    QTest::mousePress(grip, Qt::LeftButton, {}, at);
    QTest::mouseMove(grip, at + QPoint(40, 30));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, at + QPoint(40, 30));
    // The resize may arrive later, so QTRY_COMPARE polls until the window has grown by the drag's
    // 40 by 30 pixels.
    QTRY_COMPARE(info.size(), before + QSize(40, 30));
}

void TestHelpWindows::lookAtWindows() {
    const QString out = qEnvironmentVariable("ORVANE_HELP_SHOTS");
    // Skipped unless the environment variable names an output folder.
    if (out.isEmpty())
        QSKIP("set ORVANE_HELP_SHOTS to a folder to write pictures of the windows");
    QVERIFY(InstallHelpPages(GetProgramDataFolder()));
    for (const QString& name : HelpPageNames()) {
        ShowHelpPage(name);
        // Each page's window is found by turning its name back into a number, the key the manager
        // stores it under.
        TfrmHelp* window = HelpWindowsManager().Window(HelpPageNumber(name));
        QVERIFY(window);
        QVERIFY(window->grab().save(out + u"/help-"_s + name + u".png"_s));
    }
    TAboutBox about;
    about.show();
    QVERIFY(about.grab().save(out + u"/about.png"_s));
    TfrmInfo info;
    // The same tab stop and coloured bold runs as infoWindowRuns, with more lines, so the picture
    // shows the columns the tab stop lines up.
    info.SetTabStops({150});
    info.AddText(u"Orvane 0.3.0.0\r\n"_s, Qt::black, true);
    info.AddText(u"\r\nFile: /home/user/channels.dat\r\n\r\nFile ID: "_s);
    info.AddText(u"B2C2\t"_s, Qt::red, true);
    info.AddText(u"File Version: "_s);
    info.AddText(u"1.08\r\n\r\n"_s, Qt::blue, true);
    info.AddText(u"Main channels = 1200\r\n"_s);
    info.AddText(u"DVB-C (total):   "_s, Qt::blue, true);
    info.AddText(u"12\t"_s);
    info.AddText(u"DVB-C2:   "_s, Qt::red, true);
    info.AddText(u"3\r\n"_s);
    info.AddText(u"DVB-S (total):   "_s, Qt::blue, true);
    info.AddText(u"1000\t"_s);
    info.AddText(u"DVB-S2:   "_s, Qt::red, true);
    info.AddText(u"400\r\n"_s);
    info.show();
    QVERIFY(info.grab().save(out + u"/info.png"_s));
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
