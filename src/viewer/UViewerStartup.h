#pragma once

// The parts of the viewer environment that talk to the user or the desktop.
#include "viewer/UViewerEnvironment.h"

// The start-up check: loads the settings and makes sure the viewer's data folder is known,
// asking the user to start the viewer if need be. Instead of starting it, the user may choose
// the folder by hand ("Choose Folder..."); a folder without the viewer's channels.dat is
// refused, saying so, and the question comes back. False when the program must end; any error
// on the way counts as false, without a message.
bool CheckViewerDataFolder();

// The texts the check may show, and the caption of its second button.
QString LaunchViewerMessage();
QString DetectedFoldersMessage(const QString& viewerDataFolder);
QString ChosenFolderMessage(const QString& viewerDataFolder);
QString NoChannelListMessage(const QString& folder);
QString ChooseFolderCaption();
QString ChooseFolderTitle();

// Open the folder in the system's file browser; the outcome is not examined.
void OpenProgramDataFolder();
void OpenViewerDataFolder();
