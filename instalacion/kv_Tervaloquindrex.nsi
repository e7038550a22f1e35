; El instalador de kv_Tervaloquindrex para Windows de 64 bits (makensis, desde scripts/windows).
;   VERSION   la versión del programa
;   ORIGEN    la carpeta del programa armada con `cmake --install`
;   ARCHIVOS  la lista de lo que se instala, para que el desinstalador borre sólo eso
;   EN_USO    la misma lista, para ver antes de copiar o de borrar si alguno está en uso
;   SALIDA    el instalador que se escribe
; Silencioso con /S. El desinstalador deja lo que el programa escribió en su carpeta (las
; empresas, los informes, la configuración): nunca se pierden datos del usuario.
; Con el programa abierto (o una de sus herramientas) no se instala ni se desinstala nada: Windows
; no reemplaza ni borra un archivo en uso, y quedaría una instalación con archivos de dos
; versiones, o a medio quitar y sin desinstalador. Se pide cerrarlo; en silencio el instalador y
; el desinstalador terminan con el código 2 sin tocar nada. (El desinstalador se copia a la
; carpeta temporal y corre desde allí: quien espere su código lo llama con _?=CARPETA.)
; Una actualización va a la carpeta donde está instalado el programa (la que dice su entrada de
; desinstalación), salvo que /D diga otra: con una segunda copia, el menú Inicio llevaría a un
; programa sin las empresas del usuario.
Target amd64-unicode
!include "MUI2.nsh"
!include "x64.nsh"

!define PROGRAMA "kv_Tervaloquindrex"
!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PROGRAMA}"

Name "${PROGRAMA} ${VERSION}"
OutFile "${SALIDA}"
InstallDir "$PROGRAMFILES64\${PROGRAMA}"
InstallDirRegKey HKLM "${CLAVE_DESINSTALAR}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; El primer archivo instalado que está en uso, vacío si ninguno: uno que no se puede abrir para
; escribir es uno que Windows no dejaría reemplazar ni borrar.
Var EnUso

; Lo mismo para el instalador y para el desinstalador (sus funciones llevan "un." delante).
!macro FUNCIONES_EN_USO UN
Function ${UN}CompruebaEnUso
  Push $R0
  Push $R1
  StrCpy $EnUso ""
  ; La lista deja en la pila cada archivo de la carpeta, sobre la marca vacía.
  Push ""
  !include "${EN_USO}"
otro:
  Pop $R0
  StrCmp $R0 "" listo
  StrCmp $EnUso "" 0 otro
  IfFileExists $R0 0 otro
  ClearErrors
  FileOpen $R1 $R0 a
  IfErrors 0 cierra
  StrCpy $EnUso $R0
  Goto otro
cierra:
  FileClose $R1
  Goto otro
listo:
  Pop $R1
  Pop $R0
FunctionEnd

; Vuelve cuando ningún archivo está en uso; si no, pide cerrar el programa, y termina con el
; código 2 si el usuario cancela o si no hay a quién preguntar.
Function ${UN}EsperaQueSeCierre
revisa:
  Call ${UN}CompruebaEnUso
  StrCmp $EnUso "" libre
  IfSilent 0 pregunta
  SetErrorLevel 2
  Quit
pregunta:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAMA} está abierto: $EnUso está en uso.$\r$\n$\r$\nCierre el programa y pulse Reintentar. Cancelar deja la instalación como estaba." IDRETRY revisa
  SetErrorLevel 2
  Quit
libre:
FunctionEnd
!macroend
!insertmacro FUNCIONES_EN_USO ""
!insertmacro FUNCIONES_EN_USO "un."

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Programa"
  Call EsperaQueSeCierre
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
  Call un.EsperaQueSeCierre
  !include "${ARCHIVOS}"
  Delete "$INSTDIR\uninstall.exe"
  ; Sólo si quedaron vacías: lo que el programa escribió en ellas se queda.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PROGRAMA}\${PROGRAMA}.lnk"
  Delete "$SMPROGRAMS\${PROGRAMA}\Desinstalar ${PROGRAMA}.lnk"
  RMDir "$SMPROGRAMS\${PROGRAMA}"
  DeleteRegKey HKLM "${CLAVE_DESINSTALAR}"
SectionEnd
