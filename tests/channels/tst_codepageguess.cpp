#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "channels/UCodePageGuess.h"
#include "common/ChannelFixture.h"
#include "platform/UCodePages.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Channel, category and root names as lists of those countries carry them.
const QStringList GreekNames = {
    u"ΕΡΤ1"_s,     u"ΕΡΤ2"_s,         u"Σκάι"_s,
    u"Άλφα"_s,     u"Μακεδονία TV"_s, u"Βουλή Τηλεόραση"_s,
    u"Ελληνικά"_s, u"Κρήτη TV"_s,     u"Ενημέρωση"_s,
    u"Ταινίες"_s,  u"Παιδικά"_s,      u"Αθλητικά"_s,
};
const QStringList CyrillicNames = {
    u"Первый канал"_s, u"Россия 1"_s, u"НТВ"_s,     u"Пятый канал"_s, u"Домашний"_s, u"Звезда"_s,
    u"Карусель"_s,     u"Матч ТВ"_s,  u"Новости"_s, u"Детские"_s,     u"Спорт"_s,    u"Культура"_s,
};
const QStringList TurkishNames = {
    u"TRT Haber"_s, u"TRT Çocuk"_s,        u"Kanal Doğu"_s, u"Beyaz TV"_s,
    u"Haberler"_s,  u"Dizi Şöleni"_s,      u"Aşk Kanalı"_s, u"Işık TV"_s,
    u"Müzik"_s,     u"Belgesel Dünyası"_s, u"Eğlence"_s,    u"Türkiye"_s,
};
const QStringList HebrewNames = {
    u"כאן 11"_s, u"ערוץ 12"_s, u"רשת 13"_s, u"ערוץ הכנסת"_s, u"חדשות"_s, u"ספורט 1"_s,
    u"ילדים"_s,  u"מוזיקה"_s,  u"סרטים"_s,  u"תעודה"_s,      u"ישראל"_s, u"כאן חינוכית"_s,
};
const QStringList ArabicNames = {
    u"الجزيرة"_s, u"العربية"_s, u"الحدث"_s, u"قناة السويس"_s, u"أخبار"_s,  u"رياضة"_s,
    u"أطفال"_s,   u"أفلام"_s,   u"مصر"_s,   u"النيل"_s,       u"الحياة"_s, u"القاهرة"_s,
};
const QStringList WesternNames = {
    u"Das Erste"_s, u"ZDF"_s,        u"Köln"_s,         u"Télé Monte Carlo"_s,
    u"Fußball"_s,   u"España"_s,     u"Canal Açores"_s, u"Nachrichten"_s,
    u"Sjónvarp"_s,  u"Ö1"_s,         u"Kinderkanal"_s,  u"Österreich"_s,
    u"Suède"_s,     u"München TV"_s, u"Radio Zürich"_s, u"Danmark Rød"_s,
};

QList<QByteArray> Encoded(const QStringList& names, int codePage) {
    QList<QByteArray> bytes;
    for (const QString& name : names) {
        const QByteArray encoded = EncodeToCodePage(name, codePage);
        // A name the page cannot hold would test nothing.
        if (DecodeFromCodePage(encoded, codePage) != name)
            qFatal("%s does not fit code page %d", qPrintable(name), codePage);
        bytes.append(encoded);
    }
    return bytes;
}

} // namespace

class TestCodePageGuess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesReadInTheWrongPageGetTheirOwn_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("current");
        QTest::newRow("Greek read as Western") << GreekNames << 1253 << 1252;
        QTest::newRow("Cyrillic read as Western") << CyrillicNames << 1251 << 1252;
        QTest::newRow("Turkish read as Western") << TurkishNames << 1254 << 1252;
        QTest::newRow("Hebrew read as Western") << HebrewNames << 1255 << 1252;
        QTest::newRow("Arabic read as Western") << ArabicNames << 1256 << 1252;
        QTest::newRow("Greek read as Cyrillic") << GreekNames << 1253 << 1251;
        QTest::newRow("Cyrillic read as Greek") << CyrillicNames << 1251 << 1253;
        QTest::newRow("Hebrew read as Arabic") << HebrewNames << 1255 << 1256;
        QTest::newRow("Cyrillic in UTF-8 read as Cyrillic") << CyrillicNames << 65001 << 1251;
        QTest::newRow("Greek in UTF-8 read as Western") << GreekNames << 65001 << 1252;
    }
    void namesReadInTheWrongPageGetTheirOwn() {
        QFETCH(QStringList, names);
        QFETCH(int, written);
        QFETCH(int, current);
        const TCodePageGuess guess = GuessNameCodePage(Encoded(names, written), current);
        QCOMPARE(guess.CodePage, written);
        QVERIFY(guess.SuggestedScore > guess.CurrentScore);
    }

    void namesInTheirOwnPageGetNoSuggestion_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("codePage");
        QTest::newRow("Greek") << GreekNames << 1253;
        QTest::newRow("Cyrillic") << CyrillicNames << 1251;
        QTest::newRow("Turkish") << TurkishNames << 1254;
        QTest::newRow("Hebrew") << HebrewNames << 1255;
        QTest::newRow("Arabic") << ArabicNames << 1256;
        QTest::newRow("Western") << WesternNames << 1252;
        QTest::newRow("Cyrillic in UTF-8") << CyrillicNames << 65001;
    }
    void namesInTheirOwnPageGetNoSuggestion() {
        QFETCH(QStringList, names);
        QFETCH(int, codePage);
        const TCodePageGuess guess = GuessNameCodePage(Encoded(names, codePage), codePage);
        QCOMPARE(guess.CodePage, 0);
        QVERIFY2(guess.CurrentScore > 0.8, qPrintable(QString::number(guess.CurrentScore)));
    }

    // Greek bytes also pair up as Korean or Chinese characters; a list is offered such a page
    // only when every name reads back byte for byte.
    void aDoubleByteReadingMustKeepEveryByte() {
        const QList<QByteArray> greek = Encoded(GreekNames, 1253);
        bool anyLossy = false;
        for (int page : {932, 936, 949, 950})
            if (IsKnownCodePage(page))
                for (const QByteArray& name : greek)
                    anyLossy =
                        anyLossy || EncodeToCodePage(DecodeFromCodePage(name, page), page) != name;
        QVERIFY(anyLossy);
        QCOMPARE(GuessNameCodePage(greek, 1252).CodePage, 1253);
    }

    // A candidate is given up once it can no longer win; names that drag its mean down at the
    // start, or many names that say nothing, must not make it give up early.
    void aReadingThatStartsBadlyStillWins_data() {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<int>("expected");
        QByteArrayList greek;
        for (int i = 0; i < 3; ++i)
            greek << Encoded(GreekNames, 1253);
        // A no-break space alone reads as no word in any code page: it scores 0 in every
        // reading, the right one included.
        const QByteArray noWord = "\xA0\xA0"_ba;
        QTest::newRow("unreadable names first")
            << (QByteArrayList{noWord, noWord, noWord} + greek) << 1253;
        QTest::newRow("unreadable names last")
            << (greek + QByteArrayList{noWord, noWord, noWord}) << 1253;
        QByteArrayList ascii;
        for (int i = 0; i < 40; ++i)
            ascii << "Sender "_ba + QByteArray::number(i);
        QTest::newRow("many names that say nothing first")
            << (ascii + Encoded(GreekNames, 1253)) << 1253;
        // Unreadable names enough to keep the right reading below what a suggestion needs.
        QByteArrayList mostlyUnreadable = Encoded(GreekNames, 1253);
        for (int i = 0; i < 12; ++i)
            mostlyUnreadable.prepend(noWord);
        QTest::newRow("too many unreadable names") << mostlyUnreadable << 0;
    }
    void aReadingThatStartsBadlyStillWins() {
        QFETCH(QByteArrayList, names);
        QFETCH(int, expected);
        QCOMPARE(GuessNameCodePage(names, 1252).CodePage, expected);
    }

    // The names a guess judges: only those with bytes beyond ASCII, wherever in the three fields
    // those bytes lie, each once. A channel is first looked at in one sweep over its fields.
    void namesBeyondAsciiComeFromEveryField_data() {
        QTest::addColumn<QList<TChannelRec>>("records");
        QTest::addColumn<QByteArrayList>("expected");
        const auto channel = [](const QByteArray& name, const QByteArray& category,
                                const QByteArray& root) {
            return TChannelRecBuilder().NameBytes(name).CategoryBytes(category).RootBytes(root);
        };
        QTest::newRow("plain ASCII")
            << QList<TChannelRec>{channel("ZDF", "News", "Sat")} << QByteArrayList{};
        QTest::newRow("in the name")
            << QList<TChannelRec>{channel("K\xF6ln", "News", "Sat")} << QByteArrayList{"K\xF6ln"};
        QTest::newRow("in the category")
            << QList<TChannelRec>{channel("ZDF", "\xC4rger", "Sat")} << QByteArrayList{"\xC4rger"};
        QTest::newRow("in the root")
            << QList<TChannelRec>{channel("ZDF", "News", "S\xE4t")} << QByteArrayList{"S\xE4t"};
        const QByteArray longName = QByteArray(25, 'n') + "\xE9";
        QTest::newRow("in the overflow of a long name")
            << QList<TChannelRec>{channel(longName, "News", "Sat")} << QByteArrayList{longName};
        // A length byte is no text: on its own it adds no name.
        QTest::newRow("a damaged length byte")
            << QList<TChannelRec>{TChannelRecBuilder(channel("ZDF", "News", "Sat"))
                                      .Byte(offsetof(TChannelRec, Category), 0xC8)}
            << QByteArrayList{};
        QTest::newRow("each name once")
            << QList<TChannelRec>{channel("K\xF6ln", "News", "Sat"),
                                  channel("K\xF6ln", "\xC4rger", "S\xE4t"),
                                  channel("D\xFCren", "\xC4rger", "Sat")}
            << QByteArrayList{"K\xF6ln", "\xC4rger", "S\xE4t", "D\xFCren"};
    }
    void namesBeyondAsciiComeFromEveryField() {
        QFETCH(QList<TChannelRec>, records);
        QFETCH(QByteArrayList, expected);
        SetNameCodePageProvider([] { return 1252; });
        TChannels list;
        list.LoadFromBytes(MakeChannelFile(records), u"list.dat"_s);
        const QByteArrayList names = NamesBeyondAscii(list);
        SetNameCodePageProvider({});
        QCOMPARE(names, expected);
    }

    void tooLittleToJudgeGetsNoSuggestion() {
        // Plain ASCII says nothing, and two words are too few to overrule the user's page.
        QList<QByteArray> names = {"Das Erste"_ba, "ZDF"_ba, "arte"_ba};
        QCOMPARE(GuessNameCodePage(names, 1252).CodePage, 0);
        names << Encoded({u"ΕΡΤ1"_s, u"Σκάι"_s}, 1253);
        QCOMPARE(GuessNameCodePage(names, 1252).CodePage, 0);
        QCOMPARE(GuessNameCodePage({}, 1252).CodePage, 0);
    }
};

QTEST_GUILESS_MAIN(TestCodePageGuess)
#include "tst_codepageguess.moc"
