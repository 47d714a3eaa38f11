#pragma once

#include <QString>

// The machine-wide application data folder with a trailing separator; empty if there is none.
QString GetCommonAppDataFolder();

// Creates the folder, with its parents, as a folder of the whole machine: on Windows every user
// of the machine (the Users group) may change the files in it and in the folders below,
// whoever created them; an elevated first run would otherwise leave them to administrators.
// Elsewhere it is a plain folder. True when the folder is there afterwards.
bool CreateMachineDataFolder(const QString& folder);
