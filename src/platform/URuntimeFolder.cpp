/*
 * Keeps a per-user runtime folder of small JSON entries. An entry is trusted only when the folder
 * and file exist, belong to the expected user and cannot be written by others. EnsurePrivateFolder
 * creates missing levels with owner-only rights and refuses existing ones that fail that test.
 * WriteRuntimeEntry replaces an entry whole and then narrows its rights. ReadRuntimeEntry rejects
 * anything not private or over the size limit.
 */
#include "platform/URuntimeFolder.h"

#include "platform/UOrvaneError.h"
#include "platform/UProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

QString RuntimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString base;
    if (!xdg.isEmpty())
        base = QDir::cleanPath(xdg) + QStringLiteral("/orvane");
    else
        base = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/orvane-") +
               QString::number(CurrentUserId());
    return base + u'/';
}

QString RuntimeSubFolder(const QString& name) {
    return RuntimeFolder() + name + u'/';
}

namespace {

// When set, ownership is checked against this id instead of the current user's.
std::optional<qint64> GOwnerForTesting;

qint64 ExpectedOwner() {
    return GOwnerForTesting ? *GOwnerForTesting : CurrentUserId();
}

bool IsPrivate(const QString& path, bool folder) {
    // Without the trailing separator, or a link to a folder would be examined as the folder.
    const std::optional<TPathOwnership> info = PathOwnership(QDir::cleanPath(path));
    // A missing path, one of the other kind, another owner or write access for others each gives
    // false.
    return info && (folder ? info->IsDir : info->IsFile) && info->OwnerId == ExpectedOwner() &&
           !info->WritableByOthers;
}

} // namespace

bool IsPrivateFolder(const QString& folder) {
    return IsPrivate(folder, true);
}

bool IsPrivateFile(const QString& path) {
    return IsPrivate(path, false);
}

void SetPrivateOwnerForTesting(std::optional<qint64> userId) {
    GOwnerForTesting = userId;
}

bool EnsurePrivateFolder(const QString& folder) {
    constexpr QFile::Permissions UserOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    const QString root = RuntimeFolder();
    // The root is handled first, so no subfolder is made under a root that fails the test; when
    // folder is the root itself it is simply checked twice.
    for (const QString& path : {root, folder}) {
        if (PathOwnership(QDir::cleanPath(path))) {
            // Made by someone else, or open to others: not ours to trust, nor to repair.
            if (!IsPrivateFolder(path))
                return false;
            continue;
        }
        if (!QDir().mkpath(path))
            return false;
        // The result is not checked here; the final test rejects a folder whose rights stayed
        // open.
        QFile::setPermissions(path, UserOnly);
    }
    return IsPrivateFolder(root) && IsPrivateFolder(folder);
}

namespace {
// Entries are a few dozen bytes; anything much larger is not one of ours.
constexpr qint64 MaxEntrySize = 64 * 1024;
} // namespace

// Rejects empty names, "." and "..", separators of either system and NUL, so the joined path
// cannot leave the folder.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

bool ReadRuntimeEntry(const QString& path, QJsonObject& object) {
    if (!IsPrivateFolder(RuntimeFolder()) || !IsPrivateFolder(QFileInfo(path).absolutePath()) ||
        !IsPrivateFile(path))
        return false;
    QFile file(path);
    // The size is checked before reading and the read is capped at the same limit, in case the
    // file grows in between.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxEntrySize)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(MaxEntrySize));
    if (!doc.isObject())
        return false;
    object = doc.object();
    return true;
}

void WriteRuntimeEntry(const QString& folder, const QString& name, const QJsonObject& object) {
    if (!IsPlainFileName(name))
        throw EFCreateError(
            QCoreApplication::translate(
                "TRuntimeFolder",
                "Cannot create the entry \"%1\" in %2: the name is not a plain file name.")
                .arg(name, folder));
    if (!EnsurePrivateFolder(folder))
        throw EFCreateError(
            QCoreApplication::translate("TRuntimeFolder", "Cannot create the folder %1.")
                .arg(folder));
    // QSaveFile writes a temporary file and renames it on commit, so readers see the old entry or
    // the new one, never half of one.
    QSaveFile file(folder + name);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        throw EFCreateError(
            QCoreApplication::translate("TRuntimeFolder", "Cannot write the file %1: %2")
                .arg(folder + name, file.errorString()));
    // Whatever the umask: an entry that others may write is not believed by its readers.
    QFile::setPermissions(folder + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                             QFile::WriteUser);
}

void RemoveOwnRuntimeEntry(const QString& path) {
    // Nothing of ours can be in a folder that is not ours.
    if (!IsPrivateFolder(QFileInfo(path).absolutePath()))
        return;
    QJsonObject object;
    // An entry naming another process is kept; a missing pid reads as 0 and counts as another's.
    // An entry that cannot be read or parsed is removed.
    if (ReadRuntimeEntry(path, object) && object.value(u"pid").toInteger() != CurrentProcessId())
        return;
    QFile::remove(path);
}
