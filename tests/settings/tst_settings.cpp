/*
 * Qt Test cases for the settings record: loading and saving it as an INI file in the program data
 * folder, reading malformed values, keeping other content in the file, quoting separators, and
 * failing without losing the user's file. init points XDG_DATA_HOME at a new, not yet created
 * folder under a temporary root and calls ResetSettings. Each case therefore starts from the
 * record's defaults with no file on disk. The cases then drive the global Settings() record
 * through LoadSettings and SaveSettings. FileLines turns a written file back into lines so whole
 * files can be compared.
 */
#include "common/TestSupport.h"
#include "platform/UAtomicFile.h"
#include "platform/UOrvaneError.h"
#include "settings/UIniFile.h"
#include "settings/ULanguage.h"
#include "settings/USettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_WIN
#include <QScopeGuard>
#include <windows.h>
#endif

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// The file's text without the byte order mark, split at CR LF.
QStringList FileLines(const QString& fileName) {
    QByteArray bytes = ReadWholeFile(fileName);
    if (bytes.startsWith(Bom))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // A file ending in CR LF splits into a last empty entry, which is dropped. If a file ends
    // "RootSeparator=...\r\n\r\n", the list keeps one empty entry at the end, which is why the
    // expected lists below end with QString().
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The fixture owns the temporary root that holds every case's data folders and counts the cases so
// each case gets a folder of its own.
class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir FRoot;
    // Raised by init before it is used, so the first case uses run1, the next run2, and no case
    // sees a folder left by another.
    int FRun = 0;

    QString IniName() const { return SettingsFileName(); }
    // A settings file holding one section Orvane with these lines.
    void WriteOrvane(const QByteArray& lines) {
        // QVERIFY in a helper only returns from the helper, so this must stay void; the failure is
        // still recorded for the running case.
        QVERIFY(WriteWholeFile(IniName(), "[Orvane]\r\n" + lines));
    }
    // A file standing where the program's data folder belongs.
    QString BlockDataFolder() {
        QString blocker = GetProgramDataFolder();
        // GetProgramDataFolder ends with a separator; chopping it gives the folder's own path,
        // where a plain file then stands in the folder's way.
        blocker.chop(1);
        // An empty result means the blocking file could not be written, and callers check for that
        // before relying on it.
        return WriteWholeFile(blocker, "not a folder") ? blocker : QString();
    }

private Q_SLOTS:
    void init() {
        // Every case starts with a data folder of its own that does not exist yet. Windows has
        // one machine-wide folder: there each test program runs in a Wine prefix of its own, so
        // the program's folder in it can be removed; anywhere else it is a user's, never touched.
        QVERIFY(FRoot.isValid());
        const QString data = FRoot.filePath(QStringLiteral("run%1/data").arg(++FRun));
        // The data home is set before ResetSettings so the settings code sees this case's folder
        // and not the one from the previous case.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        ResetSettings();
#ifdef Q_OS_WIN
        if (qEnvironmentVariable("ORVANE_FRESH_WINE_PREFIX") != QStringLiteral("1"))
            QSKIP("the machine's own program data folder is in use here");
        QString folder = GetProgramDataFolder();
        folder.chop(1);
        // A previous case may have left a blocking file in the folder's place, which
        // removeRecursively would not delete.
        QFile::remove(folder);
        QVERIFY(QDir(folder).removeRecursively());
#endif
    }

    void programDataFolderIsTheDataHomesOrvaneFolder() {
#ifdef Q_OS_WIN
        // Round-tripping through forward slashes gives the same backslash spelling the settings
        // code is expected to return.
        const QString data = QDir::toNativeSeparators(
            QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData")));
        const QChar separator = u'\\';
#else
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QChar separator = u'/';
#endif
        // Without this check an unset variable would reduce the comparisons to a bare separator
        // and could still pass.
        QVERIFY(!data.isEmpty());
        QCOMPARE(GetCommonAppDataFolder(), data + separator);
        QCOMPARE(GetProgramDataFolder(), data + separator + QStringLiteral("Orvane") + separator);
        QCOMPARE(SettingsFileName(), GetProgramDataFolder() + QStringLiteral("Orvane.Ini"));
        // init left the folder absent, so this confirms EnsureProgramDataFolder really creates it.
        QVERIFY(!QDir(GetProgramDataFolder()).exists());
        QVERIFY(EnsureProgramDataFolder());
        QVERIFY(QDir(GetProgramDataFolder()).exists());
        // A second call on a folder that already exists must also succeed.
        QVERIFY(EnsureProgramDataFolder());
    }

    void ensureProgramDataFolderFailsUnderAFile() {
        QVERIFY(!BlockDataFolder().isEmpty());
        // A file standing at the folder's path makes EnsureProgramDataFolder report failure rather
        // than succeed.
        QVERIFY(!EnsureProgramDataFolder());
    }

    void firstRunWritesEveryKeyInOrder() {
        LoadSettings(); // no file: nothing changes
        QCOMPARE(Settings().PathMode, quint8(pmFullPath));
        QCOMPARE(Settings().ChannelSeparator, QStringLiteral("   \u2022   "));

        SaveSettings(); // also creates the missing folders
        const QByteArray bytes = ReadWholeFile(IniName());
        // A first save writes a UTF-8 byte order mark and CR LF line ends, with the section header
        // on the first line.
        QVERIFY(bytes.startsWith(QByteArray(Bom + "[Orvane]\r\n")));
        // All 42 keys come in this fixed order, with booleans as 0 or 1 and both separators in
        // quotes so their blanks survive. No Language key is written, because none was chosen. The
        // empty entry at the end is the blank line written after the section.
        const QStringList expected = {
            QStringLiteral("[Orvane]"),
            QStringLiteral("PathMode=2"),
            QStringLiteral("DVBViewerDataFolder="),
            QStringLiteral("DefaultWorkFolder="),
            QStringLiteral("ConfirmSaveDVBViewer=1"),
            QStringLiteral("ConfirmOverwriteFile=1"),
            QStringLiteral("Version=0.3.0.0"),
            QStringLiteral("DoInfoFileSaved=1"),
            QStringLiteral("ConfirmDeleteChecked=1"),
            QStringLiteral("frmMainTop=50"),
            QStringLiteral("frmMainLeft=50"),
            QStringLiteral("frmMainClientHeight=608"),
            QStringLiteral("frmMainClientWidth=720"),
            QStringLiteral("frmCheckingTop=200"),
            QStringLiteral("frmCheckingLeft=200"),
            QStringLiteral("frmCheckingClientWidth=360"),
            QStringLiteral("frmCheckingClientHeight=700"),
            QStringLiteral("frmFoldersLeft=200"),
            QStringLiteral("frmFoldersTop=100"),
            QStringLiteral("frmMakeManHappyTop=200"),
            QStringLiteral("frmMakeManHappyLeft=200"),
            QStringLiteral("frmMakeManHappyClientHeight=586"),
            QStringLiteral("frmMakeManHappyClientWidth=413"),
            QStringLiteral("frmGoToTop=200"),
            QStringLiteral("frmGoToLeft=200"),
            QStringLiteral("frmSearchLeft=200"),
            QStringLiteral("frmSearchTop=200"),
            QStringLiteral("frmCheckCategoriesLeft=200"),
            QStringLiteral("frmCheckCategoriesTop=100"),
            QStringLiteral("frmCheckCategoriesClientHeight=565"),
            QStringLiteral("frmCheckCategoriesClientWidth=417"),
            QStringLiteral("frmRestoreLeft=200"),
            QStringLiteral("frmRestoreTop=100"),
            QStringLiteral("frmRestoreClientHeight=570"),
            QStringLiteral("frmRestoreClientWidth=426"),
            QStringLiteral("tvChannelsWidth=400"),
            QStringLiteral("CodepageIndex=0"),
            QStringLiteral("ForcedCodePage=-1"),
            QStringLiteral("FreeDragAndDropAllowed=0"),
            QStringLiteral("frmGoToVisible=0"),
            QStringLiteral("frmCheckingVisible=0"),
            QStringLiteral("ChannelSeparator=\"   \u2022   \""),
            QStringLiteral("RootSeparator=\"   >>>>>>\""),
            QString(),
        };
        QCOMPARE(FileLines(IniName()), expected);
    }

    void everyValueSurvivesARoundTrip() {
        TSettings& s = Settings();
        s.PathMode = pmSmallPath;
        // A non-ASCII letter and inner spaces must survive the save. The value has no blanks at
        // its ends, so trimming cannot change it.
        s.DVBViewerDataFolder = QStringLiteral("/srv/DVB Viewer/\u0416/");
        s.DefaultWorkFolder = QStringLiteral("  work  ");
        s.ConfirmOverwriteFile = false;
        s.CodepageIndex = 1;
        s.ForcedCodePage = 1251;
        s.FreeDragAndDropAllowed = true;
        s.frmCheckingVisible = true;
        s.frmRestoreClientWidth = -3;
        s.tvChannelsWidth = 123;
        SaveSettings();
        // A copy is taken before ResetSettings, which restores the defaults, so the values read
        // back can only have come from the file.
        const TSettings saved = s;
        ResetSettings();
        LoadSettings();
        QCOMPARE(s.PathMode, quint8(pmSmallPath));
        QCOMPARE(s.DVBViewerDataFolder, saved.DVBViewerDataFolder);
        // Unquoted texts lose their end blanks, as in every INI file.
        QCOMPARE(s.DefaultWorkFolder, QStringLiteral("work"));
        QCOMPARE(s.ConfirmOverwriteFile, false);
        // Never changed, so it must come back as its default true and not be lost among the
        // changed keys.
        QCOMPARE(s.ConfirmSaveDVBViewer, true);
        QCOMPARE(s.CodepageIndex, 1);
        QCOMPARE(s.ForcedCodePage, 1251);
        QCOMPARE(s.FreeDragAndDropAllowed, true);
        QCOMPARE(s.frmCheckingVisible, true);
        QCOMPARE(s.frmGoToVisible, false);
        // Negative numbers are written and read back unchanged.
        QCOMPARE(s.frmRestoreClientWidth, -3);
        QCOMPARE(s.tvChannelsWidth, 123);
    }

    void foreignContentKeptCommentsDropped() {
        // The input mixes things a load must cope with: a line before any section, comments,
        // blanks around key, = and value, a line without =, a lower-case section name, an unknown
        // key, a stale Version and a last line without a line end.
        QVERIFY(WriteWholeFile(IniName(), "stray line before any section\r\n"
                                          "; a comment\r\n"
                                          "[Other]\r\n"
                                          "  Foo  =  bar baz  \r\n"
                                          "   lone line   \r\n"
                                          "\r\n"
                                          "[orvane]\r\n"
                                          "Unknown=5\r\n"
                                          "; another comment\r\n"
                                          "pathMODE = 1\r\n"
                                          "Version=0.1\r\n"
                                          "[Last]\r\n"
                                          "x=1"));
        LoadSettings();
        // pathMODE = 1 is read as PathMode, so key names match without regard to case, and blanks
        // around = are ignored.
        QCOMPARE(Settings().PathMode, quint8(pmSmallPath));
        Settings().PathMode = pmNoPath;
        SaveSettings();

        const QStringList lines = FileLines(IniName());
        // Expected after saving: comments and the stray line are gone and foreign lines are
        // trimmed. The section keeps its own spelling, and known keys keep their place and
        // spelling with new values. Version is rewritten, and keys missing from the file follow
        // the ones already there.
        const QStringList head = {
            QStringLiteral("[Other]"),
            QStringLiteral("Foo=bar baz"),
            QStringLiteral("lone line"),
            QString(),
            QStringLiteral("[orvane]"),
            QStringLiteral("Unknown=5"),
            QStringLiteral("pathMODE=0"),
            QStringLiteral("Version=0.3.0.0"),
            QStringLiteral("DVBViewerDataFolder="),
        };
        QCOMPARE(lines.mid(0, head.size()), head);
        // The program's last key is followed by an inserted blank line before the next section,
        // and the file now ends with a line end.
        const QStringList tail = {QStringLiteral("RootSeparator=\"   >>>>>>\""), QString(),
                                  QStringLiteral("[Last]"), QStringLiteral("x=1"), QString()};
        QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
        // Each key stands once: 42 keys, 2 foreign lines, 3 headers, 3 empty lines, 2 more.
        QCOMPARE(lines.size(), 42 + 2 + 3 + 3 + 2);
        for (const QString& line : lines) {
            QVERIFY2(!line.startsWith(u';'), qPrintable(line));
            QVERIFY2(!line.startsWith(QStringLiteral("stray")), qPrintable(line));
        }
    }

    void separatorReadsFromFile_data() {
        // Reading a separator trims blanks first, then removes at most one quote at each end, each
        // end on its own. For example, `  "  - "  ` is trimmed to `"  - "` and then gives `  - `,
        // and `""abc""` loses one pair to give `"abc"`.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two quotes are empty") << QByteArray("\"\"") << QString();
        QTest::newRow("one quote is empty") << QByteArray("\"") << QString();
        QTest::newRow("nothing") << QByteArray("") << QString();
        QTest::newRow("hand-edited without quotes") << QByteArray("abc") << QStringLiteral("abc");
        QTest::newRow("unquoted blanks are trimmed")
            << QByteArray("   a b   ") << QStringLiteral("a b");
        QTest::newRow("quoted blanks kept") << QByteArray("  \"  - \"  ") << QStringLiteral("  - ");
        QTest::newRow("one pair removed") << QByteArray("\"\"abc\"\"") << QStringLiteral("\"abc\"");
        QTest::newRow("only a closing quote") << QByteArray("abc\"") << QStringLiteral("abc");
        QTest::newRow("only an opening quote") << QByteArray("\"abc") << QStringLiteral("abc");
        QTest::newRow("quote inside") << QByteArray("a\"b") << QStringLiteral("a\"b");
        QTest::newRow("utf-8") << QByteArray("\" \xE2\x80\xA2 \"") << QStringLiteral(" \u2022 ");
    }
    void separatorReadsFromFile() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        // Both separators get the same stored text, so each row checks that both keys are read the
        // same way.
        WriteOrvane("ChannelSeparator=" + stored + "\r\nRootSeparator=" + stored + "\r\n");
        LoadSettings();
        QCOMPARE(Settings().ChannelSeparator, expected);
        QCOMPARE(Settings().RootSeparator, expected);
    }

    void separatorSurvivesSaveAndLoad_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << QString() << QStringLiteral("ChannelSeparator=\"\"");
        // A save always adds one pair of quotes, even to text that has quotes of its own. `"abc"`
        // is written as `""abc""`, and the read strips just one pair, giving back `"abc"`.
        QTest::newRow("typed with quotes")
            << QStringLiteral("\"abc\"") << QStringLiteral("ChannelSeparator=\"\"abc\"\"");
        QTest::newRow("blanks at the ends")
            << QStringLiteral("  ::  ") << QStringLiteral("ChannelSeparator=\"  ::  \"");
        QTest::newRow("one quote")
            << QStringLiteral("\"") << QStringLiteral("ChannelSeparator=\"\"\"");
        QTest::newRow("only blanks")
            << QStringLiteral("   ") << QStringLiteral("ChannelSeparator=\"   \"");
    }
    void separatorSurvivesSaveAndLoad() {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        Settings().ChannelSeparator = typed;
        Settings().RootSeparator = typed;
        SaveSettings();
        QVERIFY(FileLines(IniName()).contains(line));
        ResetSettings();
        LoadSettings();
        QCOMPARE(Settings().ChannelSeparator, typed);
        QCOMPARE(Settings().RootSeparator, typed);
    }

    void missingSeparatorKeepsValueInForce() {
        WriteOrvane("PathMode=1\r\n");
        // This value is set before loading. The file has no ChannelSeparator key, so the value
        // stays as it is instead of going back to the default.
        Settings().ChannelSeparator = QStringLiteral("\"q\"");
        LoadSettings();
        QCOMPARE(Settings().ChannelSeparator, QStringLiteral("\"q\""));
        // RootSeparator is also absent and keeps the default that ResetSettings in init put in
        // force.
        QCOMPARE(Settings().RootSeparator, QStringLiteral("   >>>>>>"));
    }

    void integerValues_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        // frmMainLeft's default, as written on a first run; every row that cannot be read must
        // leave this value.
        const int def = 50;
        QTest::newRow("decimal") << QByteArray("77") << 77;
        QTest::newRow("blanks trimmed") << QByteArray("   77   ") << 77;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("plus sign") << QByteArray("+7") << 7;
        QTest::newRow("dollar hex") << QByteArray("$1F") << 31;
        QTest::newRow("0x hex") << QByteArray("0x1f") << 31;
        QTest::newRow("0X hex") << QByteArray("0X10") << 16;
        // Hex reads 32 bits and wraps into the sign, so all bits set gives -1. The next bit up, as
        // in $100000000, is an overflow and is rejected.
        QTest::newRow("hex all bits") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("empty") << QByteArray("") << def;
        QTest::newRow("word") << QByteArray("abc") << def;
        // The whole trimmed text must be a number; a valid prefix followed by other text is
        // rejected.
        QTest::newRow("trailing junk") << QByteArray("12abc") << def;
        QTest::newRow("inner blank") << QByteArray("1 2") << def;
        QTest::newRow("decimal overflow") << QByteArray("2147483648") << def;
        QTest::newRow("long overflow") << QByteArray("99999999999999999999999") << def;
        QTest::newRow("hex overflow") << QByteArray("$100000000") << def;
        QTest::newRow("dollar alone") << QByteArray("$") << def;
        QTest::newRow("0x alone") << QByteArray("0x") << def;
        // Hex digits are accepted only after $ or 0x, so 1F is not a decimal number.
        QTest::newRow("hex digit in decimal") << QByteArray("1F") << def;
        QTest::newRow("sign alone") << QByteArray("-") << def;
        QTest::newRow("fraction") << QByteArray("1.5") << def;
    }
    void integerValues() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        WriteOrvane("frmMainLeft=" + stored + "\r\n");
        LoadSettings();
        QCOMPARE(Settings().frmMainLeft, expected);
        // frmMainTop is absent from the file and keeps its default, so one bad key does not affect
        // the keys around it.
        QCOMPARE(Settings().frmMainTop, 50);
    }

    void booleanValues_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("confirmSave"); // default true
        QTest::addColumn<bool>("freeDrag");    // default false
        QTest::newRow("zero") << QByteArray("0") << false << false;
        QTest::newRow("one") << QByteArray("1") << true << true;
        // Booleans are read as integers: zero is false, any other number (hex included) is true,
        // and text that is not a number keeps each key's own default.
        QTest::newRow("any non-zero") << QByteArray("2") << true << true;
        QTest::newRow("negative") << QByteArray("-1") << true << true;
        QTest::newRow("hex zero") << QByteArray("$0") << false << false;
        QTest::newRow("hex non-zero") << QByteArray("0x10") << true << true;
        QTest::newRow("word keeps default") << QByteArray("true") << true << false;
        QTest::newRow("empty keeps default") << QByteArray("") << true << false;
    }
    void booleanValues() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, confirmSave);
        QFETCH(bool, freeDrag);
        // The second line has no line end, so every row also checks reading a last line without CR
        // LF.
        WriteOrvane("ConfirmSaveDVBViewer=" + stored + "\r\nFreeDragAndDropAllowed=" + stored);
        LoadSettings();
        QCOMPARE(Settings().ConfirmSaveDVBViewer, confirmSave);
        QCOMPARE(Settings().FreeDragAndDropAllowed, freeDrag);
    }

    void pathMode_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QByteArray("CodepageIndex=0") << int(pmFullPath);
        QTest::newRow("no path") << QByteArray("PathMode=0") << int(pmNoPath);
        QTest::newRow("small path") << QByteArray("PathMode=1") << int(pmSmallPath);
        QTest::newRow("full path") << QByteArray("PathMode=2") << int(pmFullPath);
        // Only 0, 1 and 2 are taken, and any other number or text leaves the mode already in
        // force.
        QTest::newRow("seven") << QByteArray("PathMode=7") << int(pmFullPath);
        QTest::newRow("negative") << QByteArray("PathMode=-1") << int(pmFullPath);
        // 256 would become 0 if it were cut to a byte first. Keeping pmFullPath shows the range is
        // checked on the full integer.
        QTest::newRow("wraps to a byte 0") << QByteArray("PathMode=256") << int(pmFullPath);
        QTest::newRow("malformed") << QByteArray("PathMode=x") << int(pmFullPath);
    }
    void pathMode() {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        // Invalid or missing values keep the mode in force, so it is set explicitly before each
        // load.
        Settings().PathMode = pmFullPath;
        WriteOrvane(line + "\r\n");
        LoadSettings();
        QCOMPARE(int(Settings().PathMode), expected);
    }

    void readsWithOrWithoutByteOrderMark_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray body = "[Orvane]\r\nPathMode=0\r\nChannelSeparator=\"\xE2\x80\xA2\"\r\n";
        // The same body is read with and without the mark, with LF-only and CR-only line ends, and
        // without a last line end; every form must give the same two values.
        QTest::newRow("with mark") << QByteArray(Bom + body);
        QTest::newRow("without mark") << body;
        QTest::newRow("line feeds only")
            << QByteArray(Bom + QByteArray(body).replace("\r\n", "\n"));
        QTest::newRow("carriage returns only") << QByteArray(body).replace("\r\n", "\r");
        QTest::newRow("no final line end") << QByteArray(Bom + body.chopped(2));
    }
    void readsWithOrWithoutByteOrderMark() {
        QFETCH(QByteArray, bytes);
        QVERIFY(WriteWholeFile(IniName(), bytes));
        LoadSettings();
        QCOMPARE(Settings().PathMode, quint8(pmNoPath));
        QCOMPARE(Settings().ChannelSeparator, QStringLiteral("\u2022"));
        SaveSettings();
        const QByteArray written = ReadWholeFile(IniName());
        QVERIFY(
            written.startsWith(QByteArray(Bom + "[Orvane]\r\nPathMode=0\r\nChannelSeparator=")));
        QCOMPARE(written.count(Bom), 1);
    }

    void firstSectionOfTwoWithOneName() {
        // Two sections share the name Orvane, and the values are read only from the first one.
        WriteOrvane("PathMode=0\r\n[Orvane]\r\nPathMode=1\r\nFreeDragAndDropAllowed=1\r\n");
        LoadSettings();
        QCOMPARE(Settings().PathMode, quint8(pmNoPath));
        // FreeDragAndDropAllowed is set only in the second copy, so it keeps its default false.
        QCOMPARE(Settings().FreeDragAndDropAllowed, false);
        SaveSettings();
        const QStringList lines = FileLines(IniName());
        // The second copy is foreign content now and stays as it was.
        QCOMPARE(lines.count(QStringLiteral("[Orvane]")), 2);
        QVERIFY(lines.contains(QStringLiteral("PathMode=1")));
    }

    void lineBreakInValueStaysOneLine() {
        // The value's CR LF and LF would start new lines, including a fake section header, if
        // written as they are.
        Settings().DVBViewerDataFolder = QStringLiteral("/a\r\n[Evil]\nb/");
        SaveSettings();
        TIniFile ini(IniName());
        QVERIFY(!ini.SectionExists(QStringLiteral("Evil")));
        // Each CR and each LF is written as one blank: CR LF becomes two blanks and the lone LF
        // becomes one, so the header text stays inside the value.
        QCOMPARE(ini.ReadString(QStringLiteral("Orvane"), QStringLiteral("DVBViewerDataFolder"),
                                QString()),
                 QStringLiteral("/a  [Evil] b/"));
    }

    void effectiveCodePageFollowsForcedOne() {
        WriteOrvane("CodepageIndex=1\r\nForcedCodePage=1251\r\n");
        LoadSettings();
        QCOMPARE(Settings().PathMode, quint8(pmFullPath));
        // With CodepageIndex 1 and ForcedCodePage 1251 in the file, EffectiveCodePage gives 1251.
        QCOMPARE(EffectiveCodePage(), 1251);
    }

    // The settings file is the user's like any other new file: not owner-only.
    void newSettingsFileGetsTheUsualMode() {
#ifdef Q_OS_UNIX
        // With umask 0022, a file created with the usual mode 0666 ends up as 0644, while an
        // owner-only file would show 0600. The previous umask is put back right after the save.
        const mode_t saved = ::umask(0022);
        SaveSettings();
        ::umask(saved);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(IniName()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0644);
#else
        QSKIP("files have no mode bits here");
#endif
    }

    // A file that stands there but cannot be read: the values in force stay, the user learns
    // which file and why, and the file is never written over, also not once it could be read.
    void folderInPlaceOfTheFileIsReportedAndNeverWritten() {
        // A folder with a child in it stands where the file belongs, so opening the settings file
        // for reading fails.
        QVERIFY(QDir().mkpath(IniName() + QStringLiteral("/inside")));
        Settings().PathMode = pmSmallPath;
        LoadSettings();
        // The failed read leaves the value in force instead of resetting it to the default.
        QCOMPARE(Settings().PathMode, quint8(pmSmallPath));
        // The message begins with the file's path in native separators and ends by saying that
        // changed settings are not saved in this run.
        const QString failure = SettingsReadFailure();
        QVERIFY2(failure.startsWith(QStringLiteral("Cannot open file \"%1\". ")
                                        .arg(QDir::toNativeSeparators(IniName()))),
                 qPrintable(failure));
        QVERIFY2(failure.endsWith(QStringLiteral("changed settings are not saved in this run.")),
                 qPrintable(failure));
        // Saving after a failed read does nothing and throws nothing, so the folder and its child
        // stay where they are.
        SaveSettings();
        QVERIFY(QFileInfo(IniName() + QStringLiteral("/inside")).isDir());

        // Even once a readable file stands there, this run has not seen it.
        QVERIFY(QDir(IniName()).removeRecursively());
        const QByteArray theirs = "[Orvane]\r\nPathMode=0\r\n";
        QVERIFY(WriteWholeFile(IniName(), theirs));
        SaveSettings();
        // The failed read still holds for this run, so the readable file written meanwhile is left
        // exactly as it was.
        QCOMPARE(ReadWholeFile(IniName()), theirs);

        // A fresh run reads it again.
        ResetSettings();
        LoadSettings();
        QCOMPARE(SettingsReadFailure(), QString());
        QCOMPARE(Settings().PathMode, quint8(pmNoPath));
    }

    // No permission to read: root reads such a file all the same, so this runs as an
    // ordinary user in a child process.
    void fileWithoutReadPermissionIsReportedAndNeverWritten() {
#ifdef Q_OS_WIN
        QSKIP("Windows refuses reading through access lists, which Wine does not enforce; a file "
              "another program holds open is the Windows case, checked on its own");
#endif
        // user.Run executes the lambda in a child process as an ordinary user, and an empty string
        // back means every check inside passed.
        const TOrdinaryUser user;
        QVERIFY(!user.Folder().isEmpty());
        const QString failure = user.Run([folder = user.Folder()]() -> QString {
            qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
            ResetSettings();
            const QString ini = SettingsFileName();
            const QByteArray theirs = "[Orvane]\r\nPathMode=0\r\nDVBViewerDataFolder=/dvb/\r\n";
            // Write-only for the owner: the owner cannot read the file, which is the case under
            // test.
            if (!WriteWholeFile(ini, theirs) ||
                !QFile::setPermissions(ini, QFileDevice::WriteOwner))
                return QStringLiteral("the settings file could not be made");
            // If the child can still open the file, the case would not test anything, so it stops
            // with a message instead.
            if (QFile(ini).open(QIODevice::ReadOnly))
                return QStringLiteral("the child may still read the file");
            LoadSettings();
            const QString told = SettingsReadFailure();
            if (!told.startsWith(QStringLiteral("Cannot open file \"%1\". ")
                                     .arg(QDir::toNativeSeparators(ini))) ||
                !told.contains(QStringLiteral("ermission")))
                return QStringLiteral("not told which file and why: ") + told;
            // After ResetSettings the failed read must leave the defaults: full path and an empty
            // DVBViewer folder.
            if (Settings().PathMode != pmFullPath || !Settings().DVBViewerDataFolder.isEmpty())
                return QStringLiteral("values came from somewhere");
            Settings().PathMode = pmSmallPath;
            try {
                // A save after a failed read must neither throw nor write, even though a value was
                // changed.
                SaveSettings();
            } catch (const EOrvaneError& e) {
                return QStringLiteral("saving raised: ") + e.Message();
            }
            // Read permission comes back only so the test can compare the file's content.
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (ReadWholeFile(ini) != theirs)
                return QStringLiteral("the unreadable file was written over");
            const QStringList entries =
                QDir(GetProgramDataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            if (entries != QStringList{QStringLiteral("Orvane.Ini")})
                return QStringLiteral("left beside it: ") + entries.join(u' ');
            return {};
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // On Windows a program may hold a file open without sharing it: the viewer or an editor.
    void fileHeldByAnotherProgramIsReportedAndNeverWritten() {
#ifdef Q_OS_WIN
        const QByteArray theirs = "[Orvane]\r\nPathMode=0\r\n";
        QVERIFY(WriteWholeFile(IniName(), theirs));
        const QString native = QDir::toNativeSeparators(IniName());
        // Share mode 0 opens the file without sharing, so this process's own attempt to read it is
        // refused as well.
        HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        // The guard closes the handle if a failing check returns from the case early.
        auto release = qScopeGuard([&held] {
            if (held != INVALID_HANDLE_VALUE)
                CloseHandle(held);
            held = INVALID_HANDLE_VALUE;
        });
        LoadSettings();
        const QString failure = SettingsReadFailure();
        QVERIFY2(failure.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(native)),
                 qPrintable(failure));
        // The refused read keeps the default mode in force.
        QCOMPARE(Settings().PathMode, quint8(pmFullPath));
        Settings().PathMode = pmSmallPath;
        SaveSettings();
        // The guard is dismissed and the handle closed by hand, because while it is held
        // ReadWholeFile could not read the file either.
        release.dismiss();
        CloseHandle(held);
        QCOMPARE(ReadWholeFile(IniName()), theirs);
        QCOMPARE(QDir(GetProgramDataFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Orvane.Ini")});
#else
        QSKIP("only Windows keeps other programs out of a file one holds open");
#endif
    }

    void writeFailingHalfwayKeepsOldFile() {
        const QByteArray old = "[Orvane]\r\nPathMode=1\r\n[Mine]\r\nkeep=me\r\n";
        QVERIFY(WriteWholeFile(IniName(), old));
        Settings().PathMode = pmNoPath;
        // The next write is made to fail partway through, so SaveSettings must throw an
        // EWriteError naming the settings file.
        SetNextWriteFailureAfter(20);
        try {
            SaveSettings();
            QFAIL("no error raised");
        } catch (const EWriteError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Orvane.Ini")), qPrintable(e.Message()));
        }
        // The save must not change the old file, neither its own section nor the foreign one, and
        // must not leave a partial copy beside it.
        QCOMPARE(ReadWholeFile(IniName()), old);
        QCOMPARE(QDir(GetProgramDataFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Orvane.Ini")});
    }

    void uncreatableFolderIsReported() {
        const QString blocker = BlockDataFolder();
        QVERIFY(!blocker.isEmpty());
        // When the data folder cannot be created because a file stands there, SaveSettings throws
        // EFCreateError.
        QVERIFY_THROWS_EXCEPTION(EFCreateError, SaveSettings());
        // The file blocking the folder keeps its content; the failed save does not write into it.
        QCOMPARE(ReadWholeFile(blocker), QByteArray("not a folder"));
    }

    // The language waits for the next start, so it is read from the file before the record
    // is; a user who never chose one keeps the file the program has always written.
    void languageIsReadAheadAndWrittenOnlyOnceChosen() {
        QVERIFY(EnsureProgramDataFolder());
        // The folder exists but no file does, so ReadLanguageSetting gives an empty string.
        QCOMPARE(ReadLanguageSetting(), QString());
        SaveSettings();
        // A user who never chose a language gets a file without any Language key.
        QVERIFY(!FileLines(IniName()).join(u'\n').contains(QStringLiteral("Language")));

        Settings().Language = QStringLiteral("de");
        SaveSettings();
        QCOMPARE(FileLines(IniName()).filter(QStringLiteral("Language")),
                 QStringList{QStringLiteral("Language=de")});
        // ReadLanguageSetting reads the key straight from the file, without LoadSettings.
        QCOMPARE(ReadLanguageSetting(), QStringLiteral("de"));
        ResetSettings();
        LoadSettings();
        // LoadSettings fills Language from the file as well.
        QCOMPARE(Settings().Language, QStringLiteral("de"));

        // Back to Automatic: the key stays, empty, rather than keeping the old choice.
        Settings().Language.clear();
        SaveSettings();
        // Clearing the choice writes the key with an empty value, and ReadLanguageSetting then
        // gives an empty string again.
        QCOMPARE(FileLines(IniName()).filter(QStringLiteral("Language")),
                 QStringList{QStringLiteral("Language=")});
        QCOMPARE(ReadLanguageSetting(), QString());
    }
};

// The test runs with a QCoreApplication only, with no widgets or window system.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
