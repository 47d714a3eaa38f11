#pragma once

#include <QString>
#include <QStringList>

// The languages the program speaks, by the code the settings file keeps under "Language":
// "en" and "de"; an empty (or unknown) value is "Automatic", which follows the system.
inline constexpr const char* LanguageEnglish = "en";
inline constexpr const char* LanguageGerman = "de";

// The language a run speaks for the chosen setting: the setting itself when it names a language
// the program has, otherwise the first of the system's user-interface languages (in the system's
// order of preference) that it has, otherwise English.
QString EffectiveLanguage(const QString& setting, const QStringList& uiLanguages);

// The "Language" value of the settings file, read on its own: the translations must be in place
// before the first window, and the whole settings record is read only later. Empty when the file
// or the key is missing or unreadable.
QString ReadLanguageSetting();

// Puts the program's translation and Qt's own (standard buttons and dialogs) for the language in
// force for QCoreApplication::translate; English removes them, so the source texts show. Returns
// false when a translation of a language other than English could not be loaded (the texts then
// stay English).
bool InstallTranslations(const QString& language);

// The language the texts are in: "en" unless InstallTranslations put another in force.
QString CurrentLanguage();

// The name of the help folder of the current language ("English", "German"), below Language/.
QString HelpLanguageName();
// The same for a language code; English for an unknown one.
QString HelpLanguageName(const QString& language);
// The help folders of every language the program ships, English first.
QStringList HelpLanguageNames();
