/*
 * Sets up the dialog seam on built-in settings. For saves, it also makes a temporary folder
 * holding the viewer's and the work folder, names both in the settings, and removes the program
 * data folder, as on a first run.
 */
#include "common/SeamFixture.h"

#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QDir>
#include <QFile>
#include <QTest>

void TSeamFixture::Init() {
    ResetSettings();
    TDialogSeam::Install();
}

void TSeamFixture::Cleanup() {
    TDialogSeam::Uninstall();
}

bool TSaveFolders::Init() {
    FSeam.Init();
    FTemp = std::make_unique<QTemporaryDir>();
    FViewer = FTemp->path() + QStringLiteral("/viewer/");
    FWork = FTemp->path() + QStringLiteral("/work");
    FBackup = GetProgramDataFolder();
    if (!FTemp->isValid() || !QDir().mkpath(FViewer) || !QDir().mkpath(FWork) ||
        FBackup.isEmpty()) {
        QTest::qFail("cannot make the test's folders", __FILE__, __LINE__);
        return false;
    }
    // The settings are written only after every folder exists, so a failed Init leaves them as
    // ResetSettings made them.
    Settings().DVBViewerDataFolder = FViewer;
    Settings().DefaultWorkFolder = FWork;
    // A file standing where the folder belongs goes too: some tests put one there.
    QDir(FBackup).removeRecursively();
    QFile::remove(QDir::cleanPath(FBackup));
    return true;
}

void TSaveFolders::Cleanup() {
    FSeam.Cleanup();
    FTemp.reset();
}
