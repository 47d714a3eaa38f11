/*
 * Finds the machine-wide ProgramData folder through whichever shell function the system offers,
 * with the older special-folder call as a last resort, and gives it a trailing backslash. It also
 * creates folders that the Users group may modify, adding to the rights the folder inherits. The
 * shell functions are looked up once per run and shared by every call.
 */
#include "platform/UCommonAppData.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <aclapi.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

namespace {

using TSHGetKnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
using TSHGetKnownFolderIDList = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE,
                                                 PIDLIST_ABSOLUTE*);

// Older systems lack the known-folder functions, so they are looked up by name, once.
struct TShellFunctions {
    // Null when shell32 is not loaded or does not offer the function.
    TSHGetKnownFolderPath GetKnownFolderPath = nullptr;
    TSHGetKnownFolderIDList GetKnownFolderIDList = nullptr;

    TShellFunctions() {
        // GetModuleHandleW only finds shell32 if the process has already loaded it; otherwise both
        // functions stay null and the special-folder call is used.
        if (HMODULE shell = GetModuleHandleW(L"shell32.dll")) {
            GetKnownFolderPath = reinterpret_cast<TSHGetKnownFolderPath>(
                reinterpret_cast<void*>(GetProcAddress(shell, "SHGetKnownFolderPath")));
            GetKnownFolderIDList = reinterpret_cast<TSHGetKnownFolderIDList>(
                reinterpret_cast<void*>(GetProcAddress(shell, "SHGetKnownFolderIDList")));
        }
    }
};

const TShellFunctions& ShellFunctions() {
    static const TShellFunctions functions;
    return functions;
}

// Takes over the list and frees it whether or not the path could be read; the result is empty on
// failure.
QString PathOfIdList(PIDLIST_ABSOLUTE list) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const bool ok = SHGetPathFromIDListW(list, buffer);
    CoTaskMemFree(list);
    return ok ? QString::fromWCharArray(buffer) : QString();
}

} // namespace

QString GetCommonAppDataFolder() {
    const TShellFunctions& shell = ShellFunctions();
    QString folder;
    bool done = false;
    // The path function is preferred, then the ID list; the special-folder call runs only when
    // neither of them succeeded.
    if (shell.GetKnownFolderPath) {
        PWSTR path = nullptr;
        if (SUCCEEDED(shell.GetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path))) {
            folder = QString::fromWCharArray(path);
            done = true;
        }
        // The caller frees the returned path even when the call failed; a null path is freed
        // harmlessly.
        CoTaskMemFree(path);
    } else if (shell.GetKnownFolderIDList) {
        PIDLIST_ABSOLUTE list = nullptr;
        if (SUCCEEDED(shell.GetKnownFolderIDList(FOLDERID_ProgramData, 0, nullptr, &list))) {
            folder = PathOfIdList(list);
            done = true;
        }
    }
    if (!done) {
        PIDLIST_ABSOLUTE list = nullptr;
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_COMMON_APPDATA, &list)))
            folder = PathOfIdList(list);
    }
    // Callers can append a file name directly; an empty result stays empty.
    if (!folder.isEmpty() && !folder.endsWith(u'\\'))
        folder += u'\\';
    return folder;
}

bool CreateMachineDataFolder(const QString& folder) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return false;
    // The Users group may modify (read, write, create, delete, but not change the rights),
    // passed on to every file and folder below; the rights inherited from the parent stay.
    BYTE sidBuffer[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sidBuffer;
    // Every later failure still returns true: the folder exists, just without the added rights.
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sidBuffer, &sidSize))
        return true;
    // cleanPath drops a trailing separator, and the native separators give the Windows form of the
    // path.
    std::wstring path = QDir::toNativeSeparators(QDir::cleanPath(folder)).toStdWString();
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // current points into descriptor, which must stay alive until the new list has been built; it
    // is freed at the end.
    if (GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &current, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    EXPLICIT_ACCESSW access = {};
    // Read, write, execute and delete, but not WRITE_DAC, so the users cannot change the rights
    // themselves.
    access.grfAccessPermissions =
        FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sidBuffer);
    PACL granted = nullptr;
    // The new entry is merged into the current list; the result is a new list that is freed once
    // it is set.
    if (SetEntriesInAclW(1, &access, current, &granted) == ERROR_SUCCESS) {
        // A folder that is there all the same serves; without the grant it serves the user
        // who made it, as any folder would.
        SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, granted, nullptr);
        LocalFree(granted);
    }
    LocalFree(descriptor);
    return true;
}
