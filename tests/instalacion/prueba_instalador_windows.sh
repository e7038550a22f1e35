#!/usr/bin/env bash
# The Windows installer checked as a user meets it, under Wine (scripts/windows gives the
# prefix and the variables):
#   prueba_instalador_windows.sh INSTALADOR
# installs silently (/S) into the usual program folder; the program, its two tools, its DLLs,
# Qt's plugins and Spanish texts, the Start-menu entry and the uninstaller are there; the
# installed kv_demo.exe makes the demo company in the program folder (the data folder of a
# program folder that can be written), kv_sql.exe reads it, and the installed program reaches
# its main window on it, on a virtual screen through Wine's own windows; last, the silent
# uninstaller removes the program and leaves the company. The program is a GUI program (no
# console window beside it) and its two tools console programs; an upgrade with the program
# open changes nothing and fails (silently: a non-zero exit), and goes through once it is closed;
# so does the uninstaller. Then, installed with /D into a folder with accents, an upgrade that
# names no folder goes there (none into the usual one), and the tools write what a Spanish
# system's console shows (code page 850), into a file and onto a console.
set -euo pipefail

TITULO_PRINCIPAL="Control de Asientos"
CADENA="PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"
CARPETA_WIN='C:\Program Files\kv_Tervaloquindrex'
OTRA_WIN='C:\Programas\Ñandú Año\kv'
CLAVE_WIN='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kv_Tervaloquindrex'
MENU_WIN='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\kv_Tervaloquindrex'
ESPERADOS="kv_Tervaloquindrex.exe kv_demo.exe kv_sql.exe uninstall.exe qt.conf Qt6Core.dll Qt6Gui.dll
Qt6Widgets.dll libsqlite3-0.dll libxlsxwriter.dll libzlib.dll libstdc++-6.dll libgcc_s_seh-1.dll
libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_es.qm"

falla() {
  echo "prueba_instalador_windows: $*" >&2
  exit 1
}

# Waits up to $1 half-seconds for the command that follows to succeed.
espera() {
  local veces=$1 i
  shift
  for ((i = 0; i < veces; i++)); do
    "$@" && return 0
    sleep 0.5
  done
  return 1
}

# Inside the virtual screen: the installed program, started with the demo company, must show
# its main window as a window of the screen.
ventana() {
  local carpeta=$1 log=$2 pid
  unset WINEQT_QPA_PLATFORM QT_QPA_PLATFORM
  (cd /tmp && exec wine "$carpeta/kv_Tervaloquindrex.exe" "@Server=SQLITE;" "@DbName=DEMO;" "@Usuario=DEMO;" \
    "@Password=DEMO;") >"$log" 2>&1 &
  pid=$!
  titulo() { xwininfo -root -tree | grep -qF "\"$TITULO_PRINCIPAL\""; }
  if espera 240 titulo; then
    kill "$pid" 2>/dev/null || true
    timeout 60 wineserver -k || true
    wait "$pid" 2>/dev/null || true
    return 0
  fi
  echo "ventanas:" >&2
  xwininfo -root -tree | grep -F '"' >&2 || true
  kill "$pid" 2>/dev/null || true
  timeout 60 wineserver -k || true
  cat "$log" >&2
  falla "el programa instalado no llegó a su ventana principal en 2 minutos"
}

if [ "${1:-}" = ventana ]; then
  ventana "$2" "$3"
  exit 0
fi
# Inside a terminal of its own (script): the installed kv_sql.exe in KV_CONSOLA_CARPETA runs
# the query KV_CONSOLA_CONSULTA.
if [ "${1:-}" = consola ]; then
  exec wine "$KV_CONSOLA_CARPETA/kv_sql.exe" "$CADENA" "$KV_CONSOLA_CONSULTA"
fi

INSTALADOR=${1:?uso: $0 INSTALADOR}
[ -f "$INSTALADOR" ] || falla "no existe $INSTALADOR"
unset KV_DATOS
# winepath asks the wineserver, and one still ending (the tests' own) can turn it away without a
# word: it is waited for, and the question asked again a few times before the test gives up.
# ruta -u WINDOWS_PATH or ruta -w UNIX_PATH.
ruta() {
  local r i
  for i in 1 2 3 4 5; do
    r=$(winepath "$1" "$2" 2>/dev/null) && [ -n "$r" ] && { printf '%s\n' "$r"; return 0; }
    timeout 60 wineserver -w || true
    sleep 1
  done
  return 1
}
timeout 60 wineserver -w || true
CARPETA=$(ruta -u "$CARPETA_WIN") || falla "winepath no tradujo $CARPETA_WIN"
OTRA=$(ruta -u "$OTRA_WIN") || falla "winepath no tradujo $OTRA_WIN"
MENU=$(ruta -u "$MENU_WIN") || falla "winepath no tradujo $MENU_WIN"
REGISTRO=$(mktemp -d)
trap 'rm -rf "$REGISTRO"' EXIT

# NSIS reads /D= and _?= to the end of its command line, unquoted, while wine quotes an argument
# that holds a blank: such a line goes through cmd /c, which runs it as written. The program
# named first must hold no blank in its path: it is reached through the test's own folder.
sin_comillas() { timeout 300 wine cmd /c "$1"; }
ln -s "$(readlink -f "$INSTALADOR")" "$REGISTRO/instalador.exe"
INSTALADOR_WIN=$(ruta -w "$REGISTRO/instalador.exe") || falla "winepath no tradujo $REGISTRO/instalador.exe"
case "$INSTALADOR_WIN" in *' '*) falla "la carpeta temporal $REGISTRO tiene un blanco" ;; esac

# What an earlier run left goes first, so what is checked is this install: the program folders,
# the Start-menu entry, and the uninstall entry, which an install without /D would follow.
rm -rf "$CARPETA" "$OTRA" "$MENU"
timeout 60 wine reg delete "$CLAVE_WIN" /f >/dev/null 2>&1 || true

timeout 300 wine "$INSTALADOR" /S >"$REGISTRO/instalador.log" 2>&1 ||
  { cat "$REGISTRO/instalador.log" >&2; falla "el instalador silencioso falló"; }
for f in $ESPERADOS; do
  [ -f "$CARPETA/$f" ] || falla "el instalador no dejó $f en $CARPETA_WIN"
done
[ -f "$MENU/kv_Tervaloquindrex.lnk" ] || falla "no está el acceso del menú Inicio en $MENU_WIN"

timeout 300 wine "$CARPETA/kv_demo.exe" --dir "$CARPETA_WIN" --vouchers 300 >"$REGISTRO/demo.log" 2>&1 ||
  { cat "$REGISTRO/demo.log" >&2; falla "kv_demo.exe instalado falló"; }
for base in DEMO DEMO2 VQ_ESTADISTICAS; do
  [ -f "$CARPETA/$base.sqlite" ] || falla "kv_demo.exe no dejó $base.sqlite en $CARPETA_WIN"
done
usuarios=$(timeout 120 wine "$CARPETA/kv_sql.exe" "$CADENA" "SELECT COUNT(*) AS Usuarios FROM TA_USUARIOS" 2>&1 | tr -d '\r') ||
  falla "kv_sql.exe instalado no leyó la empresa: $usuarios"
[ "$(printf '%s\n' "$usuarios" | sed -n 2p)" -gt 0 ] 2>/dev/null || falla "kv_sql.exe instalado dio: $usuarios"

timeout 60 wineserver -k || true
xvfb-run -a -s "-ac -screen 0 1280x1024x24" "$0" ventana "$CARPETA" "$REGISTRO/programa.log"
[ -f "$CARPETA/consultas.vqx" ] || falla "consultas.vqx no quedó en la carpeta del programa"
[ ! -e "$CARPETA/VQERR.LOG" ] || falla "el programa anotó errores: $(cat "$CARPETA/VQERR.LOG")"

# How each program is linked: 2 is a Windows GUI program, 3 a console one.
subsistema() { x86_64-w64-mingw32-objdump -p "$CARPETA/$1" | awk '$1 == "Subsystem" {print $2 + 0}'; }
[ "$(subsistema kv_Tervaloquindrex.exe)" = 2 ] || falla "kv_Tervaloquindrex.exe no es un programa de ventanas (subsistema $(subsistema kv_Tervaloquindrex.exe))"
for herramienta in kv_demo.exe kv_sql.exe; do
  [ "$(subsistema $herramienta)" = 3 ] || falla "$herramienta no es un programa de consola (subsistema $(subsistema $herramienta))"
done

# Starts the installed program in $1 on the demo company, offscreen, and waits until it is up
# (it has written its queries file); its process goes into ABIERTO.
abre_programa() {
  rm -f "$1/consultas.vqx"
  (cd /tmp && WINEQT_QPA_PLATFORM=offscreen exec wine "$1/kv_Tervaloquindrex.exe" "@Server=SQLITE;" "@DbName=DEMO;" \
    "@Usuario=DEMO;" "@Password=DEMO;") >"$REGISTRO/abierto.log" 2>&1 &
  ABIERTO=$!
  espera 240 test -f "$1/consultas.vqx" ||
    { cat "$REGISTRO/abierto.log" >&2; falla "el programa no arrancó en $1"; }
}
cierra_programa() {
  kill "$ABIERTO" 2>/dev/null || true
  timeout 60 wineserver -k || true
  wait "$ABIERTO" 2>/dev/null || true
}

# An upgrade while the program in $1 is open: no installed file is replaced (each is dated back
# first, so a replaced one shows) and the silent installer fails. $2 names the upgrade.
reemplazados() { (cd "$1" && find $ESPERADOS -newermt '2002-01-01' | tr '\n' ' '); }
actualiza_abierto() {
  local rc=0
  (cd "$1" && touch -d '2001-01-01' $ESPERADOS)
  abre_programa "$1"
  timeout 300 wine "$INSTALADOR" /S >"$REGISTRO/actualizacion.log" 2>&1 || rc=$?
  cierra_programa
  [ "$rc" -ne 0 ] || falla "$2 con el programa abierto terminó con 0"
  [ -z "$(reemplazados "$1")" ] || falla "$2 con el programa abierto reemplazó $(reemplazados "$1")"
}
# Closed, the same upgrade goes through and replaces them all.
actualiza_cerrado() {
  timeout 300 wine "$INSTALADOR" /S >"$REGISTRO/actualizacion.log" 2>&1 ||
    { cat "$REGISTRO/actualizacion.log" >&2; falla "$2 con el programa cerrado falló"; }
  [ "$(reemplazados "$1" | wc -w)" -eq "$(echo $ESPERADOS | wc -w)" ] ||
    falla "$2 con el programa cerrado reemplazó en $1 sólo $(reemplazados "$1")"
}
actualiza_abierto "$CARPETA" "la actualización"
actualiza_cerrado "$CARPETA" "la actualización"

# The uninstaller copies itself to a temporary folder, runs the copy with _?=FOLDER and returns
# at once with 0: the copy's code is the uninstaller's answer, so the test runs it the same way.
# With the program open it fails and touches nothing: no file, no Start-menu entry, no
# uninstall entry.
desinstala_copia() {  # Windows folder of the program
  rm -f "$REGISTRO/desinstalador.exe"
  cp "$(ruta -u "$1")/uninstall.exe" "$REGISTRO/desinstalador.exe"
  sin_comillas "$(ruta -w "$REGISTRO/desinstalador.exe") /S _?=$1"
}
(cd "$CARPETA" && touch -d '2001-01-01' $ESPERADOS)
abre_programa "$CARPETA"
set +e
desinstala_copia "$CARPETA_WIN" >"$REGISTRO/desinstalador.log" 2>&1
rc=$?
set -e
cierra_programa
[ "$rc" -ne 0 ] || falla "el desinstalador con el programa abierto terminó con 0"
for f in $ESPERADOS; do
  [ -f "$CARPETA/$f" ] || falla "el desinstalador con el programa abierto borró $f"
done
[ -z "$(reemplazados "$CARPETA")" ] || falla "el desinstalador con el programa abierto cambió $(reemplazados "$CARPETA")"
[ -f "$MENU/kv_Tervaloquindrex.lnk" ] || falla "el desinstalador con el programa abierto quitó el menú Inicio"
timeout 60 wine reg query "$CLAVE_WIN" /v InstallLocation >/dev/null 2>&1 ||
  falla "el desinstalador con el programa abierto quitó la entrada de desinstalación"

# Closed, as a user runs it: it returns at once, and its work is waited for.
timeout 120 wine "$CARPETA/uninstall.exe" /S >"$REGISTRO/desinstalador.log" 2>&1 ||
  { cat "$REGISTRO/desinstalador.log" >&2; falla "el desinstalador silencioso falló"; }
sin_programa() { [ ! -e "$1/kv_Tervaloquindrex.exe" ] && [ ! -e "$1/uninstall.exe" ]; }
espera 240 sin_programa "$CARPETA" || falla "el desinstalador no quitó el programa"
timeout 60 wineserver -w || true
[ -f "$CARPETA/DEMO.sqlite" ] || falla "el desinstalador borró la empresa de la carpeta del programa"
[ ! -e "$MENU" ] || falla "el desinstalador dejó el menú Inicio"
rm -rf "$CARPETA"

# Installed with /D into a folder with accents.
sin_comillas "$INSTALADOR_WIN /S /D=$OTRA_WIN" >"$REGISTRO/instalador.log" 2>&1 ||
  { cat "$REGISTRO/instalador.log" >&2; falla "el instalador con /D=$OTRA_WIN falló"; }
for f in $ESPERADOS; do
  [ -f "$OTRA/$f" ] || falla "el instalador no dejó $f en $OTRA_WIN"
done

# The tools on a Spanish system, whose consoles show code page 850. Wine takes its Windows
# locale from LC_ALL, and the host's C library must accept the name, or Wine would read its
# arguments as ASCII: the name is given the host's UTF-8 locale.
UTF8_HOST=/usr/lib/locale/C.utf8
[ -d "$UTF8_HOST" ] || falla "no está la configuración regional UTF-8 del sistema ($UTF8_HOST)"
mkdir -p "$REGISTRO/regional"
ln -s "$UTF8_HOST" "$REGISTRO/regional/es_AR.UTF-8"
espanol() { LOCPATH="$REGISTRO/regional" LC_ALL=es_AR.UTF-8 "$@"; }
en850() { printf '%s' "$1" | iconv -f UTF-8 -t CP850; }
muestra() { od -c "$1" | head -20 >&2; }
# Into a file (no console): the bytes of code page 850, where "ñ" is 0xA4, not UTF-8's 0xC3 0xB1.
espanol timeout 300 wine "$OTRA/kv_demo.exe" --dir "$OTRA_WIN" --vouchers 100 >"$REGISTRO/demo850.log" 2>&1 ||
  { cat "$REGISTRO/demo850.log" >&2; falla "kv_demo.exe en $OTRA_WIN falló"; }
LC_ALL=C grep -qF -- "$(en850 "$OTRA_WIN\DEMO2.sqlite: ")" "$REGISTRO/demo850.log" ||
  { muestra "$REGISTRO/demo850.log"; falla "kv_demo.exe no escribió su carpeta en la página de códigos 850"; }
# "Ó" is in 850 and not in 437: the row also shows that the system's code page was 850.
CONSULTA="SELECT 'Ñandú Año Ó' AS Texto"
espanol timeout 120 wine "$OTRA/kv_sql.exe" "$CADENA" "$CONSULTA" >"$REGISTRO/sql850.log" 2>"$REGISTRO/sql850.err" ||
  { cat "$REGISTRO/sql850.err" >&2; falla "kv_sql.exe en $OTRA_WIN falló"; }
cmp -s <(en850 $'Texto\r\nÑandú Año Ó\r\n') "$REGISTRO/sql850.log" ||
  { muestra "$REGISTRO/sql850.log"; falla "kv_sql.exe no escribió en la página de códigos 850"; }
# Onto a console (a terminal of its own, which Wine's console writes to in UTF-8): the letters
# themselves. The console draws blanks by moving the cursor: only the letters are compared.
command -v script >/dev/null || falla "falta script (util-linux) para darle una consola a kv_sql.exe"
KV_CONSOLA_CARPETA=$OTRA KV_CONSOLA_CONSULTA=$CONSULTA espanol timeout 120 script -qec "$(printf '%q' "$0") consola" /dev/null \
  </dev/null >"$REGISTRO/consola.log" 2>&1 ||
  { muestra "$REGISTRO/consola.log"; falla "kv_sql.exe en una consola falló"; }
letras=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b[()][A-Z0-9]//g' "$REGISTRO/consola.log" | tr -d ' \r\n')
[[ "$letras" == *TextoÑandúAñoÓ* ]] || { muestra "$REGISTRO/consola.log"; falla "kv_sql.exe no mostró en la consola: $letras"; }

# The same installer again, with the program open from there and no folder named: it looks at
# the program where it is, refuses, and makes no second copy in the usual folder.
actualiza_abierto "$OTRA" "la actualización sin /D"
[ ! -e "$CARPETA" ] || falla "la actualización sin /D instaló una segunda copia en $CARPETA_WIN"
# Closed, it replaces every file there, keeps the companies, and the Start menu still leads
# there (the shortcut's working folder, in UTF-16).
actualiza_cerrado "$OTRA" "la actualización sin /D"
[ ! -e "$CARPETA" ] || falla "la actualización sin /D instaló una segunda copia en $CARPETA_WIN"
for base in DEMO DEMO2 VQ_ESTADISTICAS; do
  [ -f "$OTRA/$base.sqlite" ] || falla "la actualización sin /D perdió $base.sqlite"
done
hex() { od -An -tx1 -v | tr -d ' \n'; }
[[ "$(hex <"$MENU/kv_Tervaloquindrex.lnk")" == *"$(printf '%s' "$OTRA_WIN" | iconv -f UTF-8 -t UTF-16LE | hex)"* ]] ||
  falla "el acceso del menú Inicio no lleva a $OTRA_WIN"

timeout 120 wine "$OTRA/uninstall.exe" /S >"$REGISTRO/desinstalador.log" 2>&1 ||
  { cat "$REGISTRO/desinstalador.log" >&2; falla "el desinstalador en $OTRA_WIN falló"; }
espera 240 sin_programa "$OTRA" || falla "el desinstalador no quitó el programa de $OTRA_WIN"
timeout 60 wineserver -w || true
[ -f "$OTRA/DEMO.sqlite" ] || falla "el desinstalador borró la empresa de $OTRA_WIN"
rm -rf "$OTRA"
echo "prueba_instalador_windows: bien"
