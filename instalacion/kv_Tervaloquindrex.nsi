; El instalador de kv_Tervaloquindrex para Windows de 64 bits (makensis, desde scripts/windows).
;   VERSION   la versión del programa
;   ORIGEN    la carpeta del programa armada con `cmake --install`
;   ARCHIVOS  la lista de lo que se instala, para que el desinstalador borre sólo eso
;   EN_USO    la misma lista, para ver antes de copiar si alguno está en uso
;   SALIDA    el instalador que se escribe
; Silencioso con /S. El desinstalador deja lo que el programa escribió en su carpeta (las
; empresas, los informes, la configuración): nunca se pierden datos del usuario.
; Con el programa abierto (o una de sus herramientas) no se instala nada: Windows no reemplaza
; un archivo en uso y quedaría una instalación con archivos de dos versiones. El instalador pide
; cerrarlo; en silencio termina con el código 2 sin tocar nada.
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

; El primer archivo instalado que está en uso, vacío si ninguno: uno que no se puede abrir para
; escribir es uno que Windows no dejaría reemplazar.
Var EnUso

Function BuscaEnUso
  Exch $R0
  Push $R1
  StrCmp $EnUso "" 0 fin
  IfFileExists $R0 0 fin
  ClearErrors
  FileOpen $R1 $R0 a
  IfErrors 0 cierra
  StrCpy $EnUso $R0
  Goto fin
cierra:
  FileClose $R1
fin:
  Pop $R1
  Pop $R0
FunctionEnd

Function CompruebaEnUso
  StrCpy $EnUso ""
  !include "${EN_USO}"
FunctionEnd

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Programa"
revisa:
  Call CompruebaEnUso
  StrCmp $EnUso "" libre
  IfSilent 0 pregunta
  SetErrorLevel 2
  Quit
pregunta:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAMA} está abierto: $EnUso está en uso.$\r$\n$\r$\nCierre el programa y pulse Reintentar. Cancelar deja la instalación como estaba." IDRETRY revisa
  SetErrorLevel 2
  Quit
libre:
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
