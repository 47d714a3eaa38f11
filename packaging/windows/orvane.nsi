; The Windows installer: the program folder under Program Files, a Start-menu entry for every
; user of the machine, the machine's data folder that every user may change files in, and an
; uninstaller. The channel lists, backups and settings in ProgramData\Orvane are the users' and
; stay when the program is removed.
; A 64-bit installer for a 64-bit program (and it runs where only 64-bit Windows programs do).
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"

!ifndef VERSION
  !error "makensis -DVERSION=x.y.z -DSOURCE=<folder> -DFILELIST=<nsh> -DSIZE_KB=<n> [-DHOMEPAGE=<url>] -DOUTFILE=<setup.exe>"
!endif
!define PUBLISHER "The Orvane developers"

Name "Orvane ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Orvane ${VERSION} Setup"
InstallDir "$PROGRAMFILES64\Orvane"
InstallDirRegKey HKLM "Software\Orvane" "InstallDir"
; Program Files, HKLM and the all-users Start menu need an administrator.
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; The tools folder repeats the Qt DLLs; a dictionary that spans them stores them once.
SetCompressorDictSize 64

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Orvane"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Orvane ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}. GPL-3.0-or-later."

!define MUI_ICON "${SOURCE}\orvane.ico"
!define MUI_UNICON "${SOURCE}\orvane.ico"
; The GPL grants rights and asks nothing of someone who only uses the program: no "I Agree".
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenseBottom)"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\licenses\GPL-3.0.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The installer runs elevated; so would a program it started itself, and an elevated Orvane
; does not see a viewer the user started normally. The shell starts it as the logged-on user.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunOrvane)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsLoggedOnUser
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; $APPDATA is the machine's application data folder (ProgramData) once the context is "all".
!define DATA_FOLDER "$APPDATA\Orvane"

; The first language is the one for a system that speaks none of them; a German system gets
; the German pages.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString LicenseBottom ${LANG_ENGLISH} "Orvane is free software. You may use it for any purpose; the licence sets the terms for passing it on and changing it."
LangString LicenseBottom ${LANG_GERMAN} "Orvane ist freie Software. Sie dürfen es für jeden Zweck verwenden; die Lizenz regelt, wie es weitergegeben und verändert werden darf."
LangString RunOrvane ${LANG_ENGLISH} "Run Orvane"
LangString RunOrvane ${LANG_GERMAN} "Orvane starten"
LangString ShortcutComment ${LANG_ENGLISH} "Sort, edit and restore the channel list of the DVBViewer TV application"
LangString ShortcutComment ${LANG_GERMAN} "Kanalliste der TV-Anwendung DVBViewer sortieren, bearbeiten und wiederherstellen"
LangString NoUsersModify ${LANG_ENGLISH} "Could not let every user change files in ${DATA_FOLDER} (error $0)"
LangString NoUsersModify ${LANG_GERMAN} "Nicht alle Benutzer konnten das Recht erhalten, Dateien in ${DATA_FOLDER} zu ändern (Fehler $0)"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function RunAsLoggedOnUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\orvane.exe"'
FunctionEnd

; The Users group may modify the data folder and everything in it, whoever created it: the
; program writes its settings and backups there as the user who runs it. Done also for a
; folder that is there already (an earlier first run may have created it elevated).
Function GrantUsersModify
  CreateDirectory "${DATA_FOLDER}"
  ; D:(A;OICI;0x1301bf;;;BU): allow the Users group read, write, execute and delete, passed on
  ; to files and folders; the rights inherited from ProgramData stay.
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "D:(A;OICI;0x1301bf;;;BU)", i 1, *p .r1, p 0) i .r0'
  ${If} $0 <> 0
    System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r2, *p .r3, *i .r4) i .r0'
    ${If} $0 <> 0
      ; SE_FILE_OBJECT (1), DACL_SECURITY_INFORMATION (4)
      System::Call 'advapi32::SetNamedSecurityInfoW(w "${DATA_FOLDER}", i 1, i 4, p 0, p 0, p r3, p 0) i .r0'
      ${If} $0 <> 0
        DetailPrint "$(NoUsersModify)"
      ${EndIf}
    ${EndIf}
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}
FunctionEnd

Section "Orvane"
  ; An earlier version's files go first, by its own uninstaller, which leaves the data folder:
  ; files this version no longer ships would otherwise stay behind for good.
  ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
    ExecWait '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
    Delete "$INSTDIR\Uninstall.exe"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  Call GrantUsersModify
  ; The program alone: the viewer stand-in and the list generator in the tools folder are for
  ; trying and testing and get no entry.
  CreateShortCut "$SMPROGRAMS\Orvane.lnk" "$INSTDIR\orvane.exe" "" "$INSTDIR\orvane.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"
  WriteRegStr HKLM "Software\Orvane" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Orvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvane.exe,0"
  !ifdef HOMEPAGE
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  !endif
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Orvane.lnk"
  ; Only what the installer put there: the user's files elsewhere are never touched.
  !include "${FILELIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Orvane"
SectionEnd
