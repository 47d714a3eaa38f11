#include "settings/ULanguage.h"

#include "settings/UIniFile.h"
#include "settings/USettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace {

struct TLanguage {
    const char* Code;
    const char* HelpFolder;
};

const TLanguage Languages[] = {
    {LanguageEnglish, "English"},
    {LanguageGerman, "German"},
};

bool IsKnown(const QString& code) {
    for (const TLanguage& language : Languages) {
        if (code == QLatin1StringView(language.Code))
            return true;
    }
    return false;
}

QString GCurrent = QString::fromLatin1(LanguageEnglish);

// Owned here rather than by the application: the program installs them before any window and
// keeps them for the whole run; a test may switch back and forth.
QTranslator* GOwnTranslator = nullptr;
QTranslator* GQtTranslator = nullptr;

void RemoveTranslators() {
    for (QTranslator** translator : {&GOwnTranslator, &GQtTranslator}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete *translator;
            *translator = nullptr;
        }
    }
}

// Both translations are built into the program (see translations/CMakeLists.txt), so a copied
// executable, the Windows folder and the tests all speak the same language without a file beside
// them.
QTranslator* LoadTranslator(const QString& resource) {
    auto* translator = new QTranslator;
    if (!translator->load(resource)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

QString EffectiveLanguage(const QString& setting, const QStringList& uiLanguages) {
    if (IsKnown(setting))
        return setting;
    for (const QString& uiLanguage : uiLanguages) {
        // "de-DE", "de_AT", "de" all mean German; the region does not choose the texts.
        const QString code = uiLanguage.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (IsKnown(code))
            return code;
    }
    return QString::fromLatin1(LanguageEnglish);
}

QString ReadLanguageSetting() {
    if (GetProgramDataFolder().isEmpty() || !QFileInfo(SettingsFileName()).isFile())
        return QString();
    try {
        return TIniFile(SettingsFileName())
            .ReadString(QStringLiteral("Orvane"), QStringLiteral("Language"), QString());
    } catch (const std::exception&) {
        // The full read at start-up tells the user about the file.
        return QString();
    }
}

bool InstallTranslations(const QString& language) {
    RemoveTranslators();
    GCurrent = QString::fromLatin1(LanguageEnglish);
    if (language == QLatin1StringView(LanguageEnglish) || !IsKnown(language))
        return language == QLatin1StringView(LanguageEnglish);
    GOwnTranslator = LoadTranslator(QStringLiteral(":/i18n/orvane_") + language);
    if (!GOwnTranslator)
        return false;
    GQtTranslator = LoadTranslator(QStringLiteral(":/i18n/qtbase_") + language);
    GCurrent = language;
    return GQtTranslator != nullptr;
}

QString CurrentLanguage() {
    return GCurrent;
}

QString HelpLanguageName() {
    return HelpLanguageName(GCurrent);
}

QString HelpLanguageName(const QString& language) {
    for (const TLanguage& entry : Languages) {
        if (language == QLatin1StringView(entry.Code))
            return QString::fromLatin1(entry.HelpFolder);
    }
    return QString::fromLatin1(Languages[0].HelpFolder);
}

QStringList HelpLanguageNames() {
    QStringList names;
    for (const TLanguage& entry : Languages)
        names << QString::fromLatin1(entry.HelpFolder);
    return names;
}
