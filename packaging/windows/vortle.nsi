; The per-user installer of the Windows edition (scripts/windows.sh makes it):
;   makensis -DSRC=<folder with vortle.exe and resources> -DOUTFILE=<setup.exe> -DVERSION=<x.y.z>
; No administrator rights: the game goes to %LOCALAPPDATA%\Programs\Vortle, its file types to
; HKCU\Software\Classes, its entry to the user's Start menu, its uninstaller to the user's list
; of programs. The uninstaller removes all of that, the shortcut notes the game writes and the
; file types it registers; the player's scores and settings (%APPDATA%\Vortle) stay.
; Debian's makensis makes 32-bit installers unless told otherwise; a 64-bit-only system (Wine
; without wine32) cannot run those.
Target amd64-unicode
Unicode true
!include "LogicLib.nsh"
Name "Vortle"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vortle"
SetCompressor /SOLID lzma
!define UNINST "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vortle"
!define EMAILTYPE "QIRO Vortle Email File"
!define SCORESTYPE "VSC RULES"
!define NOTE "Shortcut to Vortle.vtl"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The game's own file types, as it registers them itself (platform/win32/WinSystem.cpp).
!macro WriteTypes ROOT PREFIX
  WriteRegStr ${ROOT} "${PREFIX}.vsc" "" "${SCORESTYPE}"
  WriteRegStr ${ROOT} "${PREFIX}${SCORESTYPE}\DefaultIcon" "" '"$INSTDIR\vortle.exe",0'
  WriteRegStr ${ROOT} "${PREFIX}${EMAILTYPE}\shell\open\command" "" '"$INSTDIR\vortle.exe" "%1"'
  WriteRegStr ${ROOT} "${PREFIX}${EMAILTYPE}\DefaultIcon" "" '"$INSTDIR\vortle.exe",0'
  WriteRegStr ${ROOT} "${PREFIX}${EMAILTYPE}" "" "${EMAILTYPE}"
  WriteRegStr ${ROOT} "${PREFIX}.vtl" "" "${EMAILTYPE}"
!macroend
!macro DeleteTypes ROOT PREFIX
  DeleteRegKey ${ROOT} "${PREFIX}${EMAILTYPE}"
  DeleteRegKey ${ROOT} "${PREFIX}${SCORESTYPE}"
  DeleteRegKey ${ROOT} "${PREFIX}.vtl"
  DeleteRegKey ${ROOT} "${PREFIX}.vsc"
!macroend

Section "Vortle"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${SRC}/vortle.exe"
  File /r "${SRC}/resources"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro WriteTypes HKCU "Software\Classes\"
  ; Windows shows HKCU\Software\Classes in HKEY_CLASSES_ROOT; where that view misses the types
  ; (Wine), they are written there too, and the uninstaller knows to remove them.
  ReadRegStr $0 HKCR ".vtl" ""
  ${If} $0 != "${EMAILTYPE}"
    !insertmacro WriteTypes HKCR ""
    WriteRegDWORD HKCU "${UNINST}" "WroteClassesRoot" 1
  ${EndIf}
  CreateDirectory "$SMPROGRAMS\Vortle"
  CreateShortcut "$SMPROGRAMS\Vortle\Vortle.lnk" "$INSTDIR\vortle.exe"
  WriteRegStr HKCU "${UNINST}" "DisplayName" "Vortle"
  WriteRegStr HKCU "${UNINST}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST}" "DisplayIcon" '"$INSTDIR\vortle.exe",0'
  WriteRegStr HKCU "${UNINST}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINST}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINST}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINST}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST}" "NoRepair" 1
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\vortle.exe"
  RMDir /r "$INSTDIR\resources"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folders and keys made for the game alone go too, where nothing else is in them.
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\Vortle\Vortle.lnk"
  RMDir "$SMPROGRAMS\Vortle"
  ; The notes the game leaves on the desktop and in the Start menu.
  Delete "$DESKTOP\${NOTE}"
  Delete "$STARTMENU\${NOTE}"
  !insertmacro DeleteTypes HKCU "Software\Classes\"
  ReadRegDWORD $0 HKCU "${UNINST}" "WroteClassesRoot"
  ${If} $0 == 1
    !insertmacro DeleteTypes HKCR ""
  ${EndIf}
  DeleteRegKey HKCU "${UNINST}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
