; The Windows installer: installs the dist folder for the current user only (no administrator
; rights) into %LOCALAPPDATA%\Programs\mirage, with a Start-menu entry and an uninstaller that
; "Apps and features" lists. /S installs (and uninstalls) without a window.
; makensis -DVERSION=1.0.0 -DVERSION4=1.0.0.0 -DDIST=FOLDER -DLISTS=FOLDER -DOUTFILE=SETUP.exe
;          -DICON=mirage.ico mirage.nsi
; LISTS holds install-files.nsh and uninstall-files.nsh (cmake/nsis-files.cmake).
; A 64-bit installer, as the game is (and so Wine without its 32-bit half runs it too).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mirage"

Name "mirage ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\mirage"
InstallDirRegKey HKCU "Software\mirage" "InstallDir"
ShowInstDetails show

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "mirage"
VIAddVersionKey /LANG=1033 "CompanyName" "the mirage developers"
VIAddVersionKey /LANG=1033 "FileDescription" "mirage ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 the mirage developers, MIT licence"

LicenseData "${DIST}\LICENSE.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "mirage"
  SetShellVarContext current
  !include "${LISTS}\install-files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The Start-menu entry starts the game in the player's own mirage folder, where its Log.txt
  ; goes; the game finds its files beside mirage.exe.
  CreateDirectory "$LOCALAPPDATA\mirage"
  SetOutPath "$LOCALAPPDATA\mirage"
  CreateShortcut "$SMPROGRAMS\mirage.lnk" "$INSTDIR\mirage.exe" "" "$INSTDIR\mirage.exe" 0
  SetOutPath "$INSTDIR"
  WriteRegStr HKCU "Software\mirage" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "mirage"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the mirage developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirage.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes exactly what the section above put in place; the player's own folder
; (%LOCALAPPDATA%\mirage: the log) stays.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\mirage.lnk"
  !include "${LISTS}\uninstall-files.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\mirage"
SectionEnd
