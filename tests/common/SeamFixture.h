#pragma once

// What a test that runs commands starts from when it does not open the main window (which
// TMainWindowFixture opens over the same start).

#include <QAnyStringView>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The built-in settings, and the dialog seam in place of message boxes and file dialogs, so
// that every text is recorded and every question takes a scripted answer. Init for init(),
// Cleanup for cleanup(): it takes the seam away with any answer left unused, so that none
// reaches the next test.
class TSeamFixture {
public:
    void Init();
    void Cleanup();
};

// The seam's start, and the folders a save works in: the viewer's data folder and a work
// folder, both in a fresh temporary folder and named in the settings, and no program data
// folder (where the viewer's list is backed up), as on the first run.
class TSaveFolders {
public:
    // False (with the test failed) when a folder could not be made.
    bool Init();
    void Cleanup();

    // The folders; the viewer's ends with a separator, as its setting does.
    const QString& ViewerFolder() const { return FViewer; }
    const QString& WorkFolder() const { return FWork; }
    const QString& BackupFolder() const { return FBackup; }
    QString Viewer(QAnyStringView name) const { return FViewer + name.toString(); }
    QString Work(QAnyStringView name) const { return FWork + u'/' + name.toString(); }
    QString Backup(QAnyStringView name) const { return FBackup + name.toString(); }
    // A file of the temporary folder, beside the viewer's and the work folder.
    QString Path(QAnyStringView name) const { return FTemp->filePath(name.toString()); }

private:
    TSeamFixture FSeam;
    std::unique_ptr<QTemporaryDir> FTemp;
    QString FViewer;
    QString FWork;
    QString FBackup;
};
