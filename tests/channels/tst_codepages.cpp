/*
 * Tests the code page layer: which ANSI page a locale gets, which page numbers have a converter,
 * encoding and decoding both ways, one "?" for each character a page cannot hold, what unknown
 * numbers fall back to, and how conversion behaves with Qt's converter library switched off. Most
 * tests are data-driven: each _data slot fills a table and its partner slot fetches one row per
 * run. Whether the converter library is available is global state set by
 * SetCodePageLibraryAvailable. QtTest calls cleanup after every test function, so the library is
 * switched back on even when a test fails while it is off.
 */
#include "platform/UCodePages.h"

#include "common/TestSupport.h"

#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCodePages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ansiCodePageFollowsLocale_data();
    void ansiCodePageFollowsLocale();
    void everyAnsiCodePageHasAConverter();
    void roundTrip_data();
    void roundTrip();
    void unmappableCharactersBecomeOneQuestionMarkEach_data();
    void unmappableCharactersBecomeOneQuestionMarkEach();
    void unknownCodePageFallsBackToSystemPage();
    void decodesEveryByteAndPairAsTheConverterDoes();
    void windowsCodePagesByNumber_data();
    void windowsCodePagesByNumber();
    void withoutAConverterLibraryNamesStillConvert();
    void asciiBytesAreTakenAsTextOnlyWhereEveryReadingAgrees_data();
    void asciiBytesAreTakenAsTextOnlyWhereEveryReadingAgrees();
    void cleanup() { SetCodePageLibraryAvailable(true); }
};

void TestCodePages::ansiCodePageFollowsLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("codePage");
    // The Serbian rows differ only in script: the default locale expects 1251 and the Latin-script
    // one 1250, so the script is checked as well as the country; "C" expects 1252.
    const QList<std::pair<const char*, int>> cases = {
        {"en_US", 1252}, {"de_DE", 1252},      {"ru_RU", 1251}, {"uk_UA", 1251}, {"pl_PL", 1250},
        {"cs_CZ", 1250}, {"hu_HU", 1250},      {"el_GR", 1253}, {"tr_TR", 1254}, {"he_IL", 1255},
        {"ar_EG", 1256}, {"lt_LT", 1257},      {"lv_LV", 1257}, {"et_EE", 1257}, {"vi_VN", 1258},
        {"th_TH", 874},  {"ja_JP", 932},       {"zh_CN", 936},  {"ko_KR", 949},  {"zh_TW", 950},
        {"sr_RS", 1251}, {"sr_Latn_RS", 1250}, {"C", 1252},
    };
    // Each locale name serves both as the row tag and as the text passed to QLocale.
    for (const auto& [name, codePage] : cases)
        QTest::newRow(name) << QString::fromLatin1(name) << codePage;
}

void TestCodePages::ansiCodePageFollowsLocale() {
    QFETCH(QString, locale);
    QFETCH(int, codePage);
    QCOMPARE(AnsiCodePageForLocale(QLocale(locale)), codePage);
}

void TestCodePages::everyAnsiCodePageHasAConverter() {
    // All the ANSI pages the locale test can return, plus UTF-8, must be known, so any page
    // AnsiCodePageForLocale picks can also be converted.
    for (int codePage :
         {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001})
        QVERIFY2(IsKnownCodePage(codePage), qPrintable(QString::number(codePage)));
    // A negative number, zero and two numbers outside that set must be reported unknown rather
    // than quietly accepted.
    for (int codePage : {-1, 0, 1200, 4711})
        QVERIFY2(!IsKnownCodePage(codePage), qPrintable(QString::number(codePage)));
}

void TestCodePages::roundTrip_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Both directions are compared against fixed bytes, so a page that only decodes right still
    // fails; here é is 0xE9 and the euro sign is 0x80.
    QTest::newRow("1252") << 1252 << u"Caf\u00E9 \u20AC"_s << QByteArray("Caf\xE9 \x80");
    QTest::newRow("1251") << 1251 << u"\u041F\u0435\u0440\u0432\u044B\u0439"_s
                          << QByteArray("\xCF\xE5\xF0\xE2\xFB\xE9");
    // Single and double bytes mixed: "NHK" takes 3 bytes and each of the two kanji takes 2, so 5
    // characters become 7 bytes.
    QTest::newRow("932") << 932 << u"NHK\u7DCF\u5408"_s << QByteArray("NHK\x91\x8D\x8D\x87");
    // In UTF-8, é takes two bytes and 日 takes three.
    QTest::newRow("65001") << 65001 << u"\u00E9\u65E5"_s << QByteArray("\xC3\xA9\xE6\x97\xA5");
}

void TestCodePages::roundTrip() {
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeToCodePage(text, codePage), bytes);
    QCOMPARE(DecodeFromCodePage(bytes, codePage), text);
}

void TestCodePages::unmappableCharactersBecomeOneQuestionMarkEach_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1252 cyrillic") << 1252 << u"a\u0416b\u65E5"_s << QByteArray("a?b?");
    // The emoji is two UTF-16 units in a QString but still yields one "?", so 3 characters give 3
    // bytes.
    QTest::newRow("1252 outside the BMP") << 1252 << u"x\U0001F600y"_s << QByteArray("x?y");
    // 932 has no euro sign, so it alone becomes "?" while the kanji keeps its two bytes.
    QTest::newRow("932 euro") << 932 << u"\u20AC\u65E5"_s << QByteArray("?\x93\xFA");
    // 936 does hold the euro sign, at 0x80, so nothing is replaced: Ж takes two bytes and the euro
    // one, 3 in all.
    QTest::newRow("936 euro") << 936 << u"\u0416\u20AC"_s << QByteArray("\xA7\xA8\x80");
    QTest::newRow("1251 kanji") << 1251 << u"\u65E5\u0416"_s << QByteArray("?\xC6");
    QTest::newRow("28591 cyrillic") << 28591 << u"a\u0416\u00FF"_s << QByteArray("a?\xFF");
    // Four characters become four bytes: both é and the emoji fall outside ASCII.
    QTest::newRow("20127 accents") << 20127 << u"\u00E9t\u00E9\U0001F600"_s << QByteArray("?t??");
    QTest::newRow("20866 euro") << 20866 << u"\u20AC\u0416"_s << QByteArray("?\xF6");
}

void TestCodePages::unmappableCharactersBecomeOneQuestionMarkEach() {
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeToCodePage(text, codePage), bytes);
}

void TestCodePages::unknownCodePageFallsBackToSystemPage() {
    const QString text = u"Das Erste"_s;
    // Unknown numbers must encode exactly as the system page does, and plain ASCII must still
    // decode unchanged.
    for (int codePage : {-1, 0, 4711}) {
        QCOMPARE(EncodeToCodePage(text, codePage), EncodeToCodePage(text, SystemAnsiCodePage()));
        QCOMPARE(DecodeFromCodePage("ZDF", codePage), u"ZDF"_s);
    }
}

// Single-byte code pages decode through a byte table; it must agree with the converter
// byte for byte, and a multi-byte code page must never be taken for a single-byte one.
void TestCodePages::decodesEveryByteAndPairAsTheConverterDoes() {
#ifdef Q_OS_WIN
    // Skipped on Windows, where no converter library is available to compare against.
    QSKIP("Compares with Qt's converter library, which Qt has not on Windows: there the system "
          "converts, and the byte tables of the other cases check it");
#endif
    QByteArray bytes;
    // Every single byte except 0.
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    // Lead bytes 0x80 to 0xFF, each with 30 trail bytes from 0x30 in steps of 7, give 128 × 30 =
    // 3840 pairs; with the 255 single bytes the buffer holds 7935 bytes.
    for (int lead = 0x80; lead < 256; ++lead)
        for (int trail = 0x30; trail < 256; trail += 7)
            bytes.append(static_cast<char>(lead)).append(static_cast<char>(trail));
    for (int codePage :
         {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001}) {
        // Qt names these pages "windows-" plus the number, and 65001 "UTF-8".
        const QByteArray name =
            codePage == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(codePage);
        // Stateless keeps the converter from carrying a partial character from one decode call
        // into the next.
        QStringDecoder converter(name.constData(), QStringConverter::Flag::Stateless);
        QVERIFY(converter.isValid());
        const QString expected = converter.decode(bytes);
        // The page number goes into the failure message, because this loop has no data rows to
        // name it.
        QVERIFY2(DecodeFromCodePage(bytes, codePage) == expected,
                 qPrintable(QString::number(codePage)));
        // Short names, decoded one by one, as the list does.
        for (qsizetype at = 0; at + 5 <= bytes.size(); at += 97) {
            // Five-byte slices taken every 97 bytes can start or end inside a pair, so cut lead
            // bytes are compared too.
            converter.resetState();
            QCOMPARE(DecodeFromCodePage(bytes.mid(at, 5), codePage),
                     converter.decode(bytes.mid(at, 5)));
        }
    }
}

// Code pages Windows has beyond the ANSI ones, each known here by its Windows number,
// against byte and character pairs from the code pages' own tables.
void TestCodePages::windowsCodePagesByNumber_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encodesBack"); // else only the decoding is known here
    QTest::newRow("28591 ISO 8859-1")
        << 28591 << QByteArray("\xE9\xFF\x80\xA4") << u"\u00E9\u00FF\u0080\u00A4"_s << true;
    QTest::newRow("28592 ISO 8859-2")
        << 28592 << QByteArray("\xA1\xB1") << u"\u0104\u0105"_s << true;
    QTest::newRow("28595 ISO 8859-5")
        << 28595 << QByteArray("\xB0\xD0") << u"\u0410\u0430"_s << true;
    QTest::newRow("28597 ISO 8859-7") << 28597 << QByteArray("\xC1") << u"\u0391"_s << true;
    QTest::newRow("28599 ISO 8859-9") << 28599 << QByteArray("\xD0") << u"\u011E"_s << true;
    QTest::newRow("28603 ISO 8859-13") << 28603 << QByteArray("\xC0") << u"\u0104"_s << true;
    QTest::newRow("28605 ISO 8859-15") << 28605 << QByteArray("\xA4") << u"\u20AC"_s << true;
    QTest::newRow("38598 ISO 8859-8 logical") << 38598 << QByteArray("\xE0") << u"\u05D0"_s << true;
    QTest::newRow("20866 KOI8-R") << 20866 << QByteArray("\xC1\xE1") << u"\u0430\u0410"_s << true;
    QTest::newRow("21866 KOI8-U") << 21866 << QByteArray("\xA4") << u"\u0454"_s << true;
    QTest::newRow("20127 US-ASCII") << 20127 << QByteArray("ZDF 1") << u"ZDF 1"_s << true;
    // A byte above 0x7F is not ASCII and decodes to U+FFFD, which cannot give 0xE9 back, so this
    // row only checks decoding.
    QTest::newRow("20127 upper half") << 20127 << QByteArray("A\xE9") << u"A\uFFFD"_s << false;
    QTest::newRow("51932 EUC Japanese") << 51932 << QByteArray("\xB0\xA1") << u"\u4E9C"_s << true;
    QTest::newRow("20932 JIS X 0208") << 20932 << QByteArray("\xB0\xA1") << u"\u4E9C"_s << true;
    QTest::newRow("50220 ISO-2022-JP")
        << 50220 << QByteArray("\x1B$B\x30\x21\x1B(B") << u"\u4E9C"_s << true;
    QTest::newRow("50221 ISO-2022-JP kana")
        << 50221 << QByteArray("\x1B(I\x31\x1B(BZ") << u"\uFF71Z"_s << false;
    QTest::newRow("50221 ISO-2022-JP kanji")
        << 50221 << QByteArray("\x1B$B\x30\x21\x1B(BZ") << u"\u4E9CZ"_s << true;
    QTest::newRow("50222 ISO-2022-JP SO/SI")
        << 50222 << QByteArray("\x0E\x31\x0FZ") << u"\uFF71Z"_s << false;
    QTest::newRow("50225 ISO-2022-KR")
        << 50225 << QByteArray("\x1B$)C\x0E\x30\x21\x0F") << u"\uAC00"_s << true;
    QTest::newRow("51936 EUC Chinese") << 51936 << QByteArray("\xB0\xA1") << u"\u554A"_s << true;
    QTest::newRow("52936 HZ") << 52936 << QByteArray("~{\x30\x21~}") << u"\u554A"_s << true;
    QTest::newRow("37 EBCDIC") << 37 << QByteArray("\xC1\x81\xF1") << u"Aa1"_s << true;
    QTest::newRow("708 ASMO") << 708 << QByteArray("\xC7") << u"\u0627"_s << true;
    QTest::newRow("865 Nordic DOS") << 865 << QByteArray("\x9B\x9D") << u"\u00F8\u00D8"_s << true;
    QTest::newRow("866 Russian DOS") << 866 << QByteArray("\x80\xA0") << u"\u0410\u0430"_s << true;
    QTest::newRow("10007 Mac Cyrillic") << 10007 << QByteArray("\x80") << u"\u0410"_s << true;
    QTest::newRow("65000 UTF-7") << 65000 << QByteArray("+ZeVnLIqe-") << u"\u65E5\u672C\u8A9E"_s
                                 << true;
}

void TestCodePages::windowsCodePagesByNumber() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, encodesBack);
    // Under Wine a missing page is skipped. Everywhere else the next line requires every listed
    // number to be known.
    if (RunningUnderWine() && !IsKnownCodePage(codePage))
        QSKIP(qPrintable(QStringLiteral("Wine has no code page %1; Windows has it").arg(codePage)));
    QVERIFY(IsKnownCodePage(codePage));
    QCOMPARE(DecodeFromCodePage(bytes, codePage), text);
    if (encodesBack)
        QCOMPARE(EncodeToCodePage(text, codePage), bytes);
}

// Where Qt has no converter library (as a Windows build without ICU), the pages Qt or this
// program convert alone still work exactly, and every other number falls back to Latin-1:
// never to empty text, and still one "?" per character that does not fit.
void TestCodePages::withoutAConverterLibraryNamesStillConvert() {
    // 1251 is confirmed known first, so its turning unknown below can only come from switching the
    // library off.
    QVERIFY(IsKnownCodePage(1251));
    SetCodePageLibraryAvailable(false);
    // With the library off, even common pages such as 1251 and 932 report unknown and fall back to
    // Latin-1.
    for (int codePage : {1251, 1252, 932, 28592, 4711, -1}) {
        QVERIFY2(!IsKnownCodePage(codePage), qPrintable(QString::number(codePage)));
        // Latin-1 maps each byte to the same code point: 0xCF reads as Ï and 0xE5 as å, not as
        // Cyrillic.
        QCOMPARE(DecodeFromCodePage("\xCF\xE5 ZDF", codePage), u"\u00CF\u00E5 ZDF"_s);
        // é fits Latin-1 as 0xE9, while Ж and the emoji each become one "?".
        QCOMPARE(EncodeToCodePage(u"Caf\u00E9 \u0416\U0001F600"_s, codePage),
                 QByteArray("Caf\xE9 ??"));
    }
    // Latin-1, ASCII and UTF-8 stay known without the library and still convert exactly.
    QVERIFY(IsKnownCodePage(28591));
    QCOMPARE(DecodeFromCodePage("\xE9", 28591), u"\u00E9"_s);
    QVERIFY(IsKnownCodePage(20127));
    QCOMPARE(EncodeToCodePage(u"ARD \u00E9"_s, 20127), QByteArray("ARD ?"));
    QVERIFY(IsKnownCodePage(65001));
    QCOMPARE(DecodeFromCodePage("\xC3\xA9\xE6\x97\xA5", 65001), u"\u00E9\u65E5"_s);
    QCOMPARE(EncodeToCodePage(u"\u00E9\u65E5"_s, 65001), QByteArray("\xC3\xA9\xE6\x97\xA5"));

    // The library back: the converters are made anew.
    SetCodePageLibraryAvailable(true);
    // With the library back on, 1251 decodes to Cyrillic again instead of Latin-1.
    QCOMPARE(DecodeFromCodePage("\xCF\xE5", 1251), u"\u041F\u0435"_s);
}

// Writers copy ASCII name bytes as their text where the code page says so: that must hold for
// any bytes in any order, so code pages with escapes or another alphabet never say so.
void TestCodePages::asciiBytesAreTakenAsTextOnlyWhereEveryReadingAgrees_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<bool>("itself");
    QTest::newRow("1252") << 1252 << true;
    QTest::newRow("1251") << 1251 << true;
    QTest::newRow("28591 Latin-1") << 28591 << true;
    QTest::newRow("20127 ASCII") << 20127 << true;
    QTest::newRow("65001 UTF-8") << 65001 << true;
    QTest::newRow("37 EBCDIC") << 37 << false;
    QTest::newRow("50220 ISO-2022-JP") << 50220 << false;
    QTest::newRow("52936 HZ") << 52936 << false;
    QTest::newRow("65000 UTF-7") << 65000 << false;
}

void TestCodePages::asciiBytesAreTakenAsTextOnlyWhereEveryReadingAgrees() {
    QFETCH(int, codePage);
    QFETCH(bool, itself);
    if (!IsKnownCodePage(codePage))
        QSKIP("No converter for this code page here");
    // The function's answer is checked against the fixed expectation first, then against how the
    // page actually decodes.
    QCOMPARE(CodePageReadsAsciiAsItself(codePage), itself);
    QByteArray every;
    // All 128 ASCII bytes, control characters included, in one sample.
    for (int b = 0; b < 0x80; ++b)
        every += char(b);
    // Runs that switch a stateful code page into another reading, and the whole lower half.
    const QByteArray samples[] = {every, "~{\x30\x21~}", "\x1B$B\x30\x21\x1B(B", "+AGE-", "ZDF"};
    bool allReadAsThemselves = true;
    // Comparing with a QLatin1StringView of the same bytes tests that each byte decoded to the
    // character of its own value. The && stops decoding at the first sample that differs.
    for (const QByteArray& bytes : samples)
        allReadAsThemselves =
            allReadAsThemselves && DecodeFromCodePage(bytes, codePage) == QLatin1StringView(bytes);
    // Where it says yes, every sample must read as itself; where it says no, some sample or
    // the alphabet itself shows why.
    QCOMPARE(allReadAsThemselves, itself);
}

QTEST_GUILESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
