#include "help/UMyHelp.h"

#include "help/UHelp.h"
#include "platform/UOrvaneError.h"
#include "settings/ULanguage.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextEdit>

#include <map>

// Outside any namespace: the resource's initialiser lives in this static library, where no
// reference would otherwise keep it.
static void InitHelpResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(orvane_help);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const char* const PageNames[HelpPageCount] = {
    "HappyMan", "CodePage", "CheckUncheck", "Restore", "Settings", "Main", "IPTV2Xepg", "",
};

const QString CouldNotShowMessage =
    QCoreApplication::translate("TMyHelp", "Could not create/show help window");

} // namespace

QString HelpPageName(int number) {
    if (number < 0 || number >= HelpPageCount)
        return QString();
    return QString::fromLatin1(PageNames[number]);
}

int HelpPageNumber(const QString& name) {
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < HelpPageCount; ++i) {
        if (name == QLatin1StringView(PageNames[i]))
            return i;
    }
    return -1;
}

QStringList HelpPageNames() {
    QStringList names;
    for (int i = 0; i < HelpPageCount; ++i) {
        if (PageNames[i][0] != '\0')
            names << QString::fromLatin1(PageNames[i]);
    }
    return names;
}

QString HelpFileName(const QString& name) {
    const QString folder = GetProgramDataFolder();
    // Without a data folder there is no page; a relative name would read the working folder.
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    // A page not (yet) written in the language in force is read in English rather than not
    // at all.
    const QString own = folder + QStringLiteral("Language/") + HelpLanguageName() + u'/' + name +
                        QStringLiteral(".rtf");
    if (QFileInfo::exists(own))
        return own;
    return folder + QStringLiteral("Language/English/") + name + QStringLiteral(".rtf");
}

void THelpWindowsManager::ShowHelp(const QString& HName, int HID) {
    if (HID < 0 || HID >= HelpPageCount) {
        ShowErrorMessage(CouldNotShowMessage);
        return;
    }
    if (IsLaunched(HID)) {
        SetWindowFocus(HID);
        return;
    }
    auto* window = new TfrmHelp();
    try {
        Add(window, HID);
        window->SetHelpName(HName, HID);
        window->ShowPage();
    } catch (const std::exception&) {
        Remove(HID);
        delete window;
        ShowErrorMessage(CouldNotShowMessage);
    }
}

bool THelpWindowsManager::IsLaunched(int HID) const {
    return Window(HID) != nullptr;
}

void THelpWindowsManager::SetWindowFocus(int HID) {
    TfrmHelp* window = Window(HID);
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    window->reHelp()->setFocus();
}

void THelpWindowsManager::Add(TfrmHelp* aWindow, int HID) {
    if (HID >= 0 && HID < HelpPageCount)
        FWs[HID] = aWindow;
}

void THelpWindowsManager::Remove(int HID) {
    if (HID >= 0 && HID < HelpPageCount)
        FWs[HID] = nullptr;
}

TfrmHelp* THelpWindowsManager::Window(int HID) const {
    if (HID < 0 || HID >= HelpPageCount)
        return nullptr;
    return FWs[HID].data();
}

void THelpWindowsManager::CloseAll() {
    for (QPointer<TfrmHelp>& slot : FWs) {
        if (TfrmHelp* window = slot.data()) {
            slot = nullptr;
            delete window;
        }
    }
}

THelpWindowsManager& HelpWindowsManager() {
    static THelpWindowsManager manager;
    static bool hooked = false;
    // Windows outlive no application: free them while it still exists.
    if (!hooked && QCoreApplication::instance()) {
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), [] { HelpWindowsManager().CloseAll(); });
    }
    return manager;
}

void ShowHelpPage(int number) {
    HelpWindowsManager().ShowHelp(HelpPageName(number), number);
}

void ShowHelpPage(const QString& pageName) {
    ShowHelpPage(HelpPageNumber(pageName));
}

QString InstalledHelpFolder(const QString& languageName) {
#ifdef ORVANE_DATA_FROM_BINDIR
    // Relative to the executable rather than a fixed prefix: the same package runs from
    // /usr, /usr/local, /opt or a folder the user unpacked it into.
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral(ORVANE_DATA_FROM_BINDIR "/Language/") + languageName));
#else
    Q_UNUSED(languageName);
    return QString();
#endif
}

bool InstallHelpPages(const QString& programDataFolder, QStringList* written) {
    bool ok = true;
    for (const QString& language : HelpLanguageNames()) {
        ok = InstallHelpPagesFrom(programDataFolder, InstalledHelpFolder(language), written,
                                  language) &&
             ok;
    }
    return ok;
}

namespace {

// Beside the pages: the checksum of each page as it was last copied there, one
// "<SHA-256 in hex>  <file name>" a line (the form sha256sum reads). A page whose checksum
// still matches is the copy, never edited, and a later version may replace it.
const QString ManifestName = QStringLiteral("installed-pages.sha256");

QByteArray Checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::map<QString, QByteArray> ReadManifest(const QString& fileName) {
    std::map<QString, QByteArray> checksums;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return checksums;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype gap = line.indexOf("  ");
        if (gap > 0)
            checksums[QString::fromUtf8(line.mid(gap + 2)).trimmed()] = line.left(gap);
    }
    return checksums;
}

bool WriteWhole(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The page this version ships: the installed one when the installation has it, so that a
// packager's pages win, otherwise the one built into the program. Null when neither reads.
QByteArray ShippedPage(const QString& sourceFolder, const QString& languageName,
                       const QString& fileName) {
    if (!sourceFolder.isEmpty()) {
        QFile installed(QDir(sourceFolder).filePath(fileName));
        if (installed.open(QIODevice::ReadOnly))
            return installed.readAll();
    }
    QFile builtIn(QStringLiteral(":/help/Language/") + languageName + u'/' + fileName);
    if (builtIn.open(QIODevice::ReadOnly))
        return builtIn.readAll();
    return QByteArray();
}

} // namespace

bool InstallHelpPagesFrom(const QString& programDataFolder, const QString& sourceFolder,
                          QStringList* written, const QString& languageName) {
    InitHelpResources();
    const bool english = languageName == QLatin1StringView("English");
    const QString folder =
        QDir(programDataFolder).filePath(QStringLiteral("Language/") + languageName);
    bool ok = QDir().mkpath(folder);
    const QString manifestFile = QDir(folder).filePath(ManifestName);
    const std::map<QString, QByteArray> copied = ReadManifest(manifestFile);
    std::map<QString, QByteArray> manifest = copied;
    for (const QString& name : HelpPageNames()) {
        const QString fileName = name + QStringLiteral(".rtf");
        const QString target = QDir(folder).filePath(fileName);
        const QByteArray shipped = ShippedPage(sourceFolder, languageName, fileName);
        if (shipped.isNull()) {
            // Every English page must be there; a translation may lack a page, which then
            // shows in English.
            ok = ok && !english;
            continue;
        }
        const QByteArray shippedSum = Checksum(shipped);
        QFile current(target);
        if (current.open(QIODevice::ReadOnly)) {
            const QByteArray currentSum = Checksum(current.readAll());
            current.close();
            if (currentSum == shippedSum) {
                // Already this version's page (also one copied before checksums were kept).
                manifest[fileName] = shippedSum;
                continue;
            }
            const auto record = copied.find(fileName);
            // Edited by the user, or of unknown origin: it stays as it is.
            if (record == copied.end() || record->second != currentSum)
                continue;
        } else if (current.exists()) {
            // There but unreadable: nothing tells whether the user made it so.
            continue;
        }
        // Missing, or the unedited copy of an earlier version's page. Written whole or not at
        // all, and with the user's own permissions rather than the resource's read-only ones,
        // so that the user can edit the page.
        if (!WriteWhole(target, shipped)) {
            ok = false;
            continue;
        }
        manifest[fileName] = shippedSum;
        if (written)
            *written << target;
    }
    if (manifest != copied) {
        QByteArray text;
        for (const auto& [fileName, sum] : manifest)
            text += sum + "  " + fileName.toUtf8() + '\n';
        ok = WriteWhole(manifestFile, text) && ok;
    }
    return ok;
}
