/*
 * Drives the main window through a test's life. Prepare resets the settings, installs the dialog
 * seam when asked, and points the viewer's data folder into a fresh temporary folder; Open then
 * builds the window, which reads those settings, can stop its timer, and waits until the window is
 * shown. Cleanup undoes this in reverse order. The accessors reach the document, the trees and the
 * actions through the owned window, so they need an open window.
 */
#include "common/MainWindowFixture.h"

#include "common/ChannelFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UWorkspace.h"
#include "main/UMain.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QAction>
#include <QStringList>
#include <QTest>
#include <QTimer>

TMainWindowFixture::TMainWindowFixture() = default;

TMainWindowFixture::~TMainWindowFixture() {
    Cleanup();
}

bool TMainWindowFixture::Prepare(TMainWindowPrepare how) {
    // The settings are reset first, so that the data folder set below is not wiped by the reset.
    ResetSettings();
    if (how.Seam)
        TDialogSeam::Install();
    FDir = std::make_unique<QTemporaryDir>();
    if (!FDir->isValid()) {
        QTest::qFail("no temporary folder", __FILE__, __LINE__);
        return false;
    }
    // The trailing separator matches the form the setting uses. filePath only builds the name, so
    // the "viewer" folder itself is not created here.
    Settings().DVBViewerDataFolder = FDir->filePath(QStringLiteral("viewer")) + u'/';
    return true;
}

bool TMainWindowFixture::Open(TMainWindowOpen how) {
    FMain = std::make_unique<TfrmMain>();
    // The timer is stopped before the window is shown, so none of its ticks runs during the wait
    // below.
    if (how.StopTimer)
        Child<QTimer>("tiEnabled")->stop();
    if (!how.Show)
        return true;
    FMain->show();
    if (!QTest::qWaitForWindowExposed(FMain.get())) {
        QTest::qFail("the main window was never shown", __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool TMainWindowFixture::Init(TMainWindowOpen how) {
    return Prepare() && Open(how);
}

void TMainWindowFixture::Close() {
    FMain.reset();
}

// The window goes before the seam, so anything it shows while closing is still answered by the
// seam. The folder goes last, when nothing can use it any more.
void TMainWindowFixture::Cleanup() {
    // A window left modified would ask about saving while it closes.
    if (FMain)
        FMain->Document().SetModified(false);
    FMain.reset();
    if (TDialogSeam::Installed())
        TDialogSeam::Uninstall();
    FDir.reset();
}

TChannelTreeModel& TMainWindowFixture::Tree() const {
    return FMain->Tree();
}

TWorkspace& TMainWindowFixture::Workspace() const {
    return FMain->Workspace();
}

const TChannelTree& TMainWindowFixture::MainTree() const {
    return FMain->Workspace().MainTree();
}

const TChannelTree& TMainWindowFixture::ActiveTree() const {
    return FMain->Workspace().ActiveTree();
}

int TMainWindowFixture::CheckedCount() const {
    return FMain->Workspace().CheckedCount();
}

// Only top rows are read, so a ticked sub-channel never appears. The result is an empty string
// when nothing is ticked.
QString TMainWindowFixture::TickedNames() const {
    QStringList names;
    for (int row = 0; row < Tree().TopCount(); ++row)
        if (Tree().IsNodeChecked(row))
            names.append(Tree().ChannelAt(row)->Name());
    return names.join(QLatin1Char(' '));
}

QString TMainWindowFixture::Path(const QString& name) const {
    return FDir->filePath(name);
}

QAction* TMainWindowFixture::Action(const QString& name) const {
    return ::Child<QAction>(FMain.get(), name);
}

bool TMainWindowFixture::Trigger(const QString& name, TMainWindowTrigger how,
                                 std::source_location where) {
    // This is skipped when no window is open, and ::Trigger is then given a null window.
    if (how.UpdateActionsFirst && FMain)
        FMain->UpdateActions();
    return ::Trigger(FMain.get(), name, TTrigger{how.ProcessEvents}, where);
}

bool TMainWindowFixture::Load(const QString& path, const QList<TChannelRec>& records) {
    if (!WriteChannelFile(path, records)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1").arg(path)), __FILE__, __LINE__);
        return false;
    }
    // The file is loaded through the document and not through a command, so no file name has to be
    // scripted in the seam.
    FMain->Document().LoadChannelList(path);
    return true;
}
