/*
 * Qt Test cases check how EffectiveLanguage picks a language from a stored setting and the
 * system's list of UI languages, and that InstallTranslations switches both the program's texts
 * and Qt's own dialog texts to German and back. The data-driven case feeds setting, language list
 * and expected code through one table. The translation cases look at CurrentLanguage,
 * HelpLanguageName and QCoreApplication::translate for the same lookups before and after each
 * switch.
 */
#include "settings/ULanguage.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Which language a run speaks, and that both translations (the program's and Qt's own) go in
// force and out again.
class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs cleanup after every test function, so a case that leaves German installed
    // cannot change what the next case sees.
    void cleanup() { InstallTranslations(QStringLiteral("en")); }

    void effectiveLanguage_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en");
        const QString de = QStringLiteral("de");
        QTest::newRow("automatic, German system") << QString() << QStringList{u"de-DE"_s} << de;
        QTest::newRow("automatic, Austrian region") << QString() << QStringList{u"de_AT"_s} << de;
        // fr-FR is not known and is skipped, en-GB is the first known entry, so English wins
        // although de-DE comes later in the list.
        QTest::newRow("automatic, first known wins")
            << QString() << QStringList{u"fr-FR"_s, u"en-GB"_s, u"de-DE"_s} << en;
        // The entry is matched without regard to letter case or region, so DE-ch still counts as
        // German.
        QTest::newRow("automatic, German after an unknown one")
            << QString() << QStringList{u"fr-FR"_s, u"DE-ch"_s} << de;
        QTest::newRow("automatic, nothing known") << QString() << QStringList{u"fr-FR"_s} << en;
        QTest::newRow("automatic, no languages") << QString() << QStringList{} << en;
        QTest::newRow("English chosen on a German system") << en << QStringList{u"de-DE"_s} << en;
        QTest::newRow("German chosen on an English system") << de << QStringList{u"en-US"_s} << de;
        // A stored value that is not a known language is treated like an empty one, so the UI
        // language list decides.
        QTest::newRow("unknown value is automatic") << u"xx"_s << QStringList{u"de-DE"_s} << de;
    }
    void effectiveLanguage() {
        QFETCH(QString, setting);
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, expected);
        QCOMPARE(EffectiveLanguage(setting, uiLanguages), expected);
    }

    void germanPutsBothTranslationsInForceAndEnglishTakesThemOut() {
        QVERIFY(InstallTranslations(QStringLiteral("de")));
        QCOMPARE(CurrentLanguage(), QStringLiteral("de"));
        // The help language name comes back in English ("German") whatever language is installed.
        QCOMPARE(HelpLanguageName(), QStringLiteral("German"));
        QCOMPARE(QCoreApplication::translate("TMainCommands", "&File"), QStringLiteral("&Datei"));
        // Qt's own texts: the standard buttons of its dialogs.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));

        // Installing English must also report success and must replace both kinds of translations,
        // not just add to them.
        QVERIFY(InstallTranslations(QStringLiteral("en")));
        QCOMPARE(CurrentLanguage(), QStringLiteral("en"));
        QCOMPARE(HelpLanguageName(), QStringLiteral("English"));
        QCOMPARE(QCoreApplication::translate("TMainCommands", "&File"), QStringLiteral("&File"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    }

    void unknownLanguageLeavesEnglish() {
        // InstallTranslations returns false for an unknown code and leaves English in force, which
        // cleanup put there after the previous case.
        QVERIFY(!InstallTranslations(QStringLiteral("xx")));
        QCOMPARE(CurrentLanguage(), QStringLiteral("en"));
        QCOMPARE(QCoreApplication::translate("TMainCommands", "&File"), QStringLiteral("&File"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
