/*
 * Keeps the one process-wide settings record and moves it to and from the "Orvane" section of an
 * ini file in the program data folder. One table of keys drives both LoadSettings and
 * SaveSettings: each row names a key, its kind and the member it fills, so a new setting needs a
 * member plus one row. Loading starts from the values already in the record and keeps them for
 * every key the file lacks. When opening the file raises EFileError, a failure text is kept, and
 * it stops SaveSettings until ResetSettings clears it. Saving sets every table key, in table
 * order, and then updates the file.
 */
#include "settings/USettings.h"

#include "platform/UCodePages.h"
#include "platform/UOrvaneError.h"
#include "settings/UIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// ReadLanguageSetting reads this same section by its own literal, so renaming the section means
// changing both places.
const QString SectionName = QStringLiteral("Orvane");

// Integer, Boolean and Text each map straight onto one member; Separator is text kept between
// quotes; Optional is text written only once it is set or already in the file; PathMode is
// range-checked when read; Version is written but never read back.
enum class TKeyKind { Integer, Boolean, Text, Separator, PathMode, Version, Optional };

// Each row sets at most the one member pointer its kind uses; the PathMode and Version rows set
// none, because their cases work on s.PathMode and OrvaneVersion directly.
struct TKey {
    const char16_t* Name;
    TKeyKind Kind;
    int TSettings::*Int = nullptr;
    bool TSettings::*Bool = nullptr;
    QString TSettings::*Text = nullptr;
};

// These helpers keep the pointer matched to the kind, because the switches in LoadSettings and
// SaveSettings dereference only the pointer of the row's kind.
constexpr TKey IntKey(const char16_t* name, int TSettings::*member) {
    return TKey{name, TKeyKind::Integer, member, nullptr, nullptr};
}
constexpr TKey BoolKey(const char16_t* name, bool TSettings::*member) {
    return TKey{name, TKeyKind::Boolean, nullptr, member, nullptr};
}
// Separator and Optional rows are QString members too, so they come through here with their kind
// passed in.
constexpr TKey TextKey(const char16_t* name, QString TSettings::*member,
                       TKeyKind kind = TKeyKind::Text) {
    return TKey{name, kind, nullptr, nullptr, member};
}

// The order in which a new file receives its keys.
const TKey Keys[] = {
    TKey{u"PathMode", TKeyKind::PathMode},
    TextKey(u"DVBViewerDataFolder", &TSettings::DVBViewerDataFolder),
    TextKey(u"DefaultWorkFolder", &TSettings::DefaultWorkFolder),
    BoolKey(u"ConfirmSaveDVBViewer", &TSettings::ConfirmSaveDVBViewer),
    BoolKey(u"ConfirmOverwriteFile", &TSettings::ConfirmOverwriteFile),
    TKey{u"Version", TKeyKind::Version},
    BoolKey(u"DoInfoFileSaved", &TSettings::DoInfoFileSaved),
    BoolKey(u"ConfirmDeleteChecked", &TSettings::ConfirmDeleteChecked),
    IntKey(u"frmMainTop", &TSettings::frmMainTop),
    IntKey(u"frmMainLeft", &TSettings::frmMainLeft),
    IntKey(u"frmMainClientHeight", &TSettings::frmMainClientHeight),
    IntKey(u"frmMainClientWidth", &TSettings::frmMainClientWidth),
    IntKey(u"frmCheckingTop", &TSettings::frmCheckingTop),
    IntKey(u"frmCheckingLeft", &TSettings::frmCheckingLeft),
    IntKey(u"frmCheckingClientWidth", &TSettings::frmCheckingClientWidth),
    IntKey(u"frmCheckingClientHeight", &TSettings::frmCheckingClientHeight),
    IntKey(u"frmFoldersLeft", &TSettings::frmFoldersLeft),
    IntKey(u"frmFoldersTop", &TSettings::frmFoldersTop),
    IntKey(u"frmMakeManHappyTop", &TSettings::frmMakeManHappyTop),
    IntKey(u"frmMakeManHappyLeft", &TSettings::frmMakeManHappyLeft),
    IntKey(u"frmMakeManHappyClientHeight", &TSettings::frmMakeManHappyClientHeight),
    IntKey(u"frmMakeManHappyClientWidth", &TSettings::frmMakeManHappyClientWidth),
    IntKey(u"frmGoToTop", &TSettings::frmGoToTop),
    IntKey(u"frmGoToLeft", &TSettings::frmGoToLeft),
    IntKey(u"frmSearchLeft", &TSettings::frmSearchLeft),
    IntKey(u"frmSearchTop", &TSettings::frmSearchTop),
    IntKey(u"frmCheckCategoriesLeft", &TSettings::frmCheckCategoriesLeft),
    IntKey(u"frmCheckCategoriesTop", &TSettings::frmCheckCategoriesTop),
    IntKey(u"frmCheckCategoriesClientHeight", &TSettings::frmCheckCategoriesClientHeight),
    IntKey(u"frmCheckCategoriesClientWidth", &TSettings::frmCheckCategoriesClientWidth),
    IntKey(u"frmRestoreLeft", &TSettings::frmRestoreLeft),
    IntKey(u"frmRestoreTop", &TSettings::frmRestoreTop),
    IntKey(u"frmRestoreClientHeight", &TSettings::frmRestoreClientHeight),
    IntKey(u"frmRestoreClientWidth", &TSettings::frmRestoreClientWidth),
    IntKey(u"tvChannelsWidth", &TSettings::tvChannelsWidth),
    IntKey(u"CodepageIndex", &TSettings::CodepageIndex),
    IntKey(u"ForcedCodePage", &TSettings::ForcedCodePage),
    BoolKey(u"FreeDragAndDropAllowed", &TSettings::FreeDragAndDropAllowed),
    BoolKey(u"frmGoToVisible", &TSettings::frmGoToVisible),
    BoolKey(u"frmCheckingVisible", &TSettings::frmCheckingVisible),
    TextKey(u"ChannelSeparator", &TSettings::ChannelSeparator, TKeyKind::Separator),
    TextKey(u"RootSeparator", &TSettings::RootSeparator, TKeyKind::Separator),
    TextKey(u"ChannelColumns", &TSettings::ChannelColumns, TKeyKind::Optional),
    TextKey(u"ChannelColumnWidths", &TSettings::ChannelColumnWidths, TKeyKind::Optional),
    TextKey(u"Language", &TSettings::Language, TKeyKind::Optional),
};

// Separators are stored between quotes so that their blanks survive the trimming of values.
// Both tests look at the text as read, so a lone quote, or two, reads as empty text.
QString UnquoteSeparator(const QString& asRead) {
    // For example "\" > \"" becomes " > ", and a value with no quotes, such as "->", comes back
    // unchanged.
    QString result = asRead;
    if (asRead.endsWith(u'"'))
        result.chop(1);
    if (asRead.startsWith(u'"') && !result.isEmpty())
        result.remove(0, 1);
    return result;
}

// Set when the settings file stood there but could not be read: it holds settings this run
// does not know, so it must not be written over.
QString GReadFailure;

} // namespace

// A function-local static is built on the first call; every reader and writer in the program
// shares this one instance.
TSettings& Settings() {
    static TSettings settings;
    return settings;
}

// Assigning a default-constructed record puts every member back to its in-class initializer;
// clearing GReadFailure lets SaveSettings write again.
void ResetSettings() {
    Settings() = TSettings{};
    GReadFailure.clear();
}

QString SettingsReadFailure() {
    return GReadFailure;
}

// An empty result means the system names no application data folder. LoadSettings, SaveSettings
// and EnsureProgramDataFolder all test for it.
QString GetProgramDataFolder() {
    const QString common = GetCommonAppDataFolder();
    if (common.isEmpty())
        return QString();
    return common + QStringLiteral("Orvane") + QDir::separator();
}

// An existing folder returns true at once; only a missing one goes to CreateMachineDataFolder.
bool EnsureProgramDataFolder() {
    const QString folder = GetProgramDataFolder();
    if (folder.isEmpty())
        return false;
    if (QFileInfo(folder).isDir())
        return true;
    return CreateMachineDataFolder(folder);
}

// With no data folder this is just "Orvane.Ini", relative to the working folder. That is why
// callers check GetProgramDataFolder first.
QString SettingsFileName() {
    return GetProgramDataFolder() + QStringLiteral("Orvane.Ini");
}

// With no data folder it returns quietly: the defaults stay, and no failure is recorded.
void LoadSettings() {
    if (GetProgramDataFolder().isEmpty())
        return;
    // Declared outside the try so that the table loop below can use it once the constructor has
    // succeeded.
    TIniFile ini;
    try {
        ini = TIniFile(SettingsFileName());
    } catch (const EFileError& e) {
        // The CRLF puts the note on its own line after the file's error message. Because the text
        // is never empty, SaveSettings will skip this run.
        GReadFailure = e.Message() + QCoreApplication::translate(
                                         "TSettings",
                                         "\r\nOrvane goes on with its default settings and leaves "
                                         "that file as it is: changed settings are not saved in "
                                         "this run.");
        return;
    }
    TSettings& s = Settings();
    for (const TKey& key : Keys) {
        const QString name = QString::fromUtf16(key.Name);
        switch (key.Kind) {
        case TKeyKind::Integer:
            // Each read passes the current value as its default, so a missing key keeps what the
            // record already holds.
            s.*key.Int = ini.ReadInteger(SectionName, name, s.*key.Int);
            break;
        case TKeyKind::Boolean:
            s.*key.Bool = ini.ReadBool(SectionName, name, s.*key.Bool);
            break;
        case TKeyKind::Text:
        case TKeyKind::Optional:
            s.*key.Text = ini.ReadString(SectionName, name, s.*key.Text);
            break;
        case TKeyKind::Separator:
            // Value is used rather than a read with a default: a missing key keeps the unquoted
            // built-in separator, and only text that is really in the file goes through
            // UnquoteSeparator.
            if (const std::optional<QString> value = ini.Value(SectionName, name))
                s.*key.Text = UnquoteSeparator(*value);
            break;
        case TKeyKind::PathMode: {
            // Only the three modes have a meaning; anything else a hand edit left shows the full
            // path.
            const int mode = ini.ReadInteger(SectionName, name, s.PathMode);
            // For example 1 stays pmSmallPath, while 5 or -1 becomes pmFullPath (2). A missing key
            // passes the current value through unchanged.
            s.PathMode = mode >= pmNoPath && mode <= pmFullPath ? static_cast<quint8>(mode)
                                                                : quint8(pmFullPath);
            break;
        }
        // The file's version never changes the record.
        case TKeyKind::Version:
            break;
        }
    }
}

void SaveSettings() {
    // The user was told at start-up that this file is kept as it is.
    if (!GReadFailure.isEmpty())
        return;
    if (GetProgramDataFolder().isEmpty())
        throw EFCreateError(QCoreApplication::translate(
            "TSettings", "Cannot create file \"Orvane.Ini\". The system names "
                         "no application data folder."));
    const QString fileName = SettingsFileName();
    // Constructing from the existing file keeps keys and sections that this table does not write.
    TIniFile ini(fileName);
    const TSettings& s = Settings();
    for (const TKey& key : Keys) {
        const QString name = QString::fromUtf16(key.Name);
        switch (key.Kind) {
        case TKeyKind::Integer:
            ini.WriteInteger(SectionName, name, s.*key.Int);
            break;
        case TKeyKind::Boolean:
            ini.WriteBool(SectionName, name, s.*key.Bool);
            break;
        case TKeyKind::Text:
            ini.WriteString(SectionName, name, s.*key.Text);
            break;
        case TKeyKind::Separator:
            // This round-trips through UnquoteSeparator: "   >>>>>>" is written with quotes around
            // it and read back with its leading blanks intact.
            ini.WriteString(SectionName, name, u'"' + s.*key.Text + u'"');
            break;
        case TKeyKind::Optional:
            // A user who never chose keeps the file the program has always written.
            if (!(s.*key.Text).isEmpty() || ini.Value(SectionName, name))
                ini.WriteString(SectionName, name, s.*key.Text);
            break;
        case TKeyKind::PathMode:
            ini.WriteInteger(SectionName, name, s.PathMode);
            break;
        case TKeyKind::Version:
            // Every save stamps the running version, whatever the file held before.
            ini.WriteString(SectionName, name, QLatin1String(OrvaneVersion));
            break;
        }
    }
    // The folder may be missing on a first run; without it the file cannot be written.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    ini.UpdateFile();
}

int EffectiveCodePage() {
    const TSettings& s = Settings();
    // The index is only tested against zero. For any other index, the value stored in
    // ForcedCodePage is returned as it stands.
    return s.CodepageIndex != 0 ? s.ForcedCodePage : SystemAnsiCodePage();
}
