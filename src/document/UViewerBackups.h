#pragma once

#include "platform/UAtomicFile.h"

#include <QString>

#include <vector>

// The backups of the viewer's list in the program data folder: "channels.dat" and
// "channels.Odel" as the viewer had them before this program first wrote them,
// "channels1.*" as before the last save and "channels2.*" as before the one before. Every
// new copy is written whole before the viewer's files are touched, and the rotation happens
// only once the viewer's list has been replaced: a save that fails leaves every backup as it
// was, byte for byte, and one that succeeds rotates once.
class TViewerBackups {
public:
    TViewerBackups(const QString& viewerFolder, const QString& backupFolder);

    // Writes the new copies beside their places. Raises EBackupException or the file error of
    // the copy that failed; nothing has changed then. Without a viewer's list there is
    // nothing to back up.
    void Prepare();
    // Puts the copies in their places, the newest first; raises EBackupException or the
    // file error of the step that failed.
    void Rotate();

    // Deletes a backup file, or raises EBackupException with the system's code.
    static void DeleteBackupFile(const QString& path);

private:
    QString Backup(const char* name) const;
    // A copy of source into destination, or the removal of destination when source is not
    // there.
    void StageSlot(const QString& source, const QString& destination);

    QString FViewerFolder;
    QString FBackupFolder;
    struct TSlotFile {
        QString Target;
        std::vector<TStagedFile> Copy; // one file, or none for a removal
    };
    std::vector<TSlotFile> FSteps;
};
