#include "document/UViewerBackups.h"

#include "platform/UFileOps.h"
#include "platform/UOrvaneError.h"
#include "settings/USettings.h"

#include <QCoreApplication>
#include <QFileInfo>

TViewerBackups::TViewerBackups(const QString& viewerFolder, const QString& backupFolder)
    : FViewerFolder(viewerFolder), FBackupFolder(backupFolder) {
}

void TViewerBackups::DeleteBackupFile(const QString& path) {
    const int code = RemoveFile(path);
    if (code == 0)
        return;
    throw EBackupException(QCoreApplication::translate("TViewerBackups", "Failed to delete: ") +
                           path + QStringLiteral("\r\nGetLastError=") + QString::number(code));
}

QString TViewerBackups::Backup(const char* name) const {
    return FBackupFolder + QLatin1String(name);
}

void TViewerBackups::StageSlot(const QString& source, const QString& destination) {
    TSlotFile step;
    step.Target = destination;
    if (QFileInfo::exists(source))
        step.Copy.emplace_back(destination, ReadFileWhole(source));
    else if (!QFileInfo::exists(destination))
        return;
    else if (QFileInfo(destination).isDir())
        DeleteBackupFile(destination); // refused: a folder is no backup to drop, and says so
    FSteps.push_back(std::move(step));
}

void TViewerBackups::Prepare() {
    FSteps.clear();
    const QString viewerList = FViewerFolder + QStringLiteral("channels.dat");
    const QString viewerDeleted = FViewerFolder + QStringLiteral("channels.Odel");
    if (!QFileInfo::exists(viewerList))
        return;
    // A first save on a fresh machine must not fail for want of the folder.
    if (!EnsureProgramDataFolder())
        throw EBackupException(
            QCoreApplication::translate("TViewerBackups", "Failed to create the folder: ") +
            FBackupFolder);

    // The list just before this save goes first: of all copies it is the one a failure
    // half-way must not cost.
    StageSlot(viewerDeleted, Backup("channels1.Odel"));
    StageSlot(viewerList, Backup("channels1.dat"));
    // What was the last save's backup moves up into the oldest place; when there is none, the
    // oldest goes, as a rotation drops it.
    StageSlot(Backup("channels1.Odel"), Backup("channels2.Odel"));
    StageSlot(Backup("channels1.dat"), Backup("channels2.dat"));
    // The viewer's files before this program first wrote them, kept while "channels.dat" is.
    if (!QFileInfo::exists(Backup("channels.dat"))) {
        StageSlot(viewerDeleted, Backup("channels.Odel"));
        StageSlot(viewerList, Backup("channels.dat"));
    }
}

void TViewerBackups::Rotate() {
    for (TSlotFile& step : FSteps) {
        if (step.Copy.empty())
            DeleteBackupFile(step.Target);
        else
            step.Copy.front().Commit();
    }
    FSteps.clear();
}
