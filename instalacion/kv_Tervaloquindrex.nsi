; El instalador de kv_Tervaloquindrex para Windows de 64 bits (makensis, desde scripts/windows).
;   VERSION   la versión del programa
;   ORIGEN    la carpeta del programa armada con `cmake --install`
;   ARCHIVOS  la lista de lo que se instala, para que el desinstalador borre sólo eso
;   SALIDA    el instalador que se escribe
; Silencioso con /S. El desinstalador deja lo que el programa escribió en su carpeta (las
; empresas, los informes, la configuración): nunca se pierden datos del usuario.
Target amd64-unicode
!include "MUI2.nsh"
!include "x64.nsh"

!define PROGRAMA "kv_Tervaloquindrex"
!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PROGRAMA}"

Name "${PROGRAMA} ${VERSION}"
OutFile "${SALIDA}"
InstallDir "$PROGRAMFILES64\${PROGRAMA}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Programa"
  SetOutPath "$INSTDIR"
  File /r "${ORIGEN}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${PROGRAMA}"
  CreateShortcut "$SMPROGRAMS\${PROGRAMA}\${PROGRAMA}.lnk" "$INSTDIR\${PROGRAMA}.exe"
  CreateShortcut "$SMPROGRAMS\${PROGRAMA}\Desinstalar ${PROGRAMA}.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "DisplayName" "${PROGRAMA}"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${CLAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKLM "${CLAVE_DESINSTALAR}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !include "${ARCHIVOS}"
  Delete "$INSTDIR\uninstall.exe"
  ; Sólo si quedaron vacías: lo que el programa escribió en ellas se queda.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PROGRAMA}\${PROGRAMA}.lnk"
  Delete "$SMPROGRAMS\${PROGRAMA}\Desinstalar ${PROGRAMA}.lnk"
  RMDir "$SMPROGRAMS\${PROGRAMA}"
  DeleteRegKey HKLM "${CLAVE_DESINSTALAR}"
SectionEnd
