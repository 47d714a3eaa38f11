/*
 * Runs the start-up check for the viewer's data folder and builds the texts it shows. With no
 * folder stored, the user is asked to launch the viewer or to choose a folder by hand; a chosen
 * folder must hold channels.dat, while a launched viewer is asked for its folder through
 * DetectFolders. Every message and picker goes through UMessages, so a test seam can answer them.
 */
#include "viewer/UViewerStartup.h"

#include "platform/UShellOpen.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QCoreApplication>
#include <QDir>

#include <exception>

QString LaunchViewerMessage() {
    return QCoreApplication::translate("TViewerStartup",
                                       "Orvane needs to know the DVBViewer data folder.\r\n"
                                       "Please launch DVBViewer, then click OK.");
}

namespace {

QString StoredFolderLines() {
    return QCoreApplication::translate("TViewerStartup",
                                       "\r\nIt will be stored for your next visit.\r\n"
                                       "Just click \"Open DVBViewer\" to load the channel list.\r\n"
                                       "You can tune channels (F9) if DVBViewer is running.");
}

// Asks until the user either clicks OK, which leaves the folder to the viewer, or chooses a
// folder that holds the viewer's list. True when a folder was chosen (and is in the settings).
bool ChooseFolderInsteadOfViewer() {
    for (;;) {
        // 0 is OK, or the box was closed: the folder is left to the viewer.
        if (ShowInfoChoice(LaunchViewerMessage(), {ChooseFolderCaption()}) == 0)
            return false;
        const QString folder = AskFolder(nullptr, ChooseFolderTitle());
        // A cancelled picker asks the first question again.
        if (folder.isEmpty())
            continue;
        if (HoldsViewerChannelList(folder)) {
            UseChosenViewerDataFolder(folder);
            return true;
        }
        // A refused folder is named in a warning, and the loop asks the first question again.
        ShowWarningMessage(NoChannelListMessage(QDir::toNativeSeparators(folder)));
    }
}

} // namespace

QString DetectedFoldersMessage(const QString& viewerDataFolder) {
    return QCoreApplication::translate("TViewerStartup", "Detected: ") + viewerDataFolder +
           StoredFolderLines();
}

QString ChosenFolderMessage(const QString& viewerDataFolder) {
    return QCoreApplication::translate("TViewerStartup", "Chosen: ") + viewerDataFolder +
           StoredFolderLines();
}

QString NoChannelListMessage(const QString& folder) {
    return QCoreApplication::translate(
               "TViewerStartup", "There is no channels.dat in %1.\r\n"
                                 "Please choose the DVBViewer data folder: the folder in which "
                                 "DVBViewer keeps its channel list, channels.dat.")
        .arg(folder);
}

QString ChooseFolderCaption() {
    return QCoreApplication::translate("TViewerStartup", "Choose Folder...");
}

QString ChooseFolderTitle() {
    return QCoreApplication::translate("TViewerStartup", "Select DVBViewer Data Folder");
}

bool CheckViewerDataFolder() {
    try {
        LoadSettings();
        // A read failure is only shown; the check goes on with the settings as loaded.
        if (!SettingsReadFailure().isEmpty())
            ShowWarningMessage(SettingsReadFailure());
        // A stored folder is trusted as it stands, even one that has gone since.
        if (!Settings().DVBViewerDataFolder.isEmpty())
            return true;
        // The question comes only when the viewer is not running; a running viewer is asked
        // directly below.
        if (!IsViewerRunning() && ChooseFolderInsteadOfViewer()) {
            ShowInfoMessage(ChosenFolderMessage(Settings().DVBViewerDataFolder));
            return true;
        }
        // Asked anew: after the user clicked OK to the launch request, the viewer may now run.
        if (!IsViewerRunning())
            return false;
        DetectFolders();
        ShowInfoMessage(DetectedFoldersMessage(Settings().DVBViewerDataFolder));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void OpenProgramDataFolder() {
    ShellOpen(GetProgramDataFolder());
}

void OpenViewerDataFolder() {
    ShellOpen(Settings().DVBViewerDataFolder);
}
