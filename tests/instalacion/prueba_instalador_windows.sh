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
# open changes nothing and fails (silently: a non-zero exit), and goes through once it is closed.
set -euo pipefail

TITULO_PRINCIPAL="Control de Asientos"
CADENA="PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"
CARPETA_WIN='C:\Program Files\kv_Tervaloquindrex'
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

INSTALADOR=${1:?uso: $0 INSTALADOR}
[ -f "$INSTALADOR" ] || falla "no existe $INSTALADOR"
unset KV_DATOS
# winepath asks the wineserver, and one still ending (the tests' own) can turn it away without a
# word: it is waited for, and the question asked again a few times before the test gives up.
ruta_unix() {
  local r i
  for i in 1 2 3 4 5; do
    r=$(winepath -u "$1" 2>/dev/null) && [ -n "$r" ] && { printf '%s\n' "$r"; return 0; }
    timeout 60 wineserver -w || true
    sleep 1
  done
  return 1
}
timeout 60 wineserver -w || true
CARPETA=$(ruta_unix "$CARPETA_WIN") || falla "winepath no tradujo $CARPETA_WIN"
MENU=$(ruta_unix "$MENU_WIN") || falla "winepath no tradujo $MENU_WIN"
REGISTRO=$(mktemp -d)
trap 'rm -rf "$REGISTRO"' EXIT

# A program folder left by an earlier run goes first, so what is checked is this install.
if [ -e "$CARPETA" ]; then rm -rf "$CARPETA"; fi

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

# An upgrade while the program is open: no installed file is replaced (each is dated back
# first, so a replaced one shows) and the silent installer fails.
reemplazados() { (cd "$CARPETA" && find $ESPERADOS -newermt '2002-01-01' | tr '\n' ' '); }
(cd "$CARPETA" && touch -d '2001-01-01' $ESPERADOS)
rm -f "$CARPETA/consultas.vqx"
(cd /tmp && WINEQT_QPA_PLATFORM=offscreen exec wine "$CARPETA/kv_Tervaloquindrex.exe" "@Server=SQLITE;" "@DbName=DEMO;" \
  "@Usuario=DEMO;" "@Password=DEMO;") >"$REGISTRO/abierto.log" 2>&1 &
ABIERTO=$!
# The program is up once it has written its queries file.
espera 240 test -f "$CARPETA/consultas.vqx" ||
  { cat "$REGISTRO/abierto.log" >&2; falla "el programa no arrancó para la prueba de actualización"; }
set +e
timeout 300 wine "$INSTALADOR" /S >"$REGISTRO/actualizacion.log" 2>&1
rc=$?
set -e
kill "$ABIERTO" 2>/dev/null || true
timeout 60 wineserver -k || true
wait "$ABIERTO" 2>/dev/null || true
[ "$rc" -ne 0 ] || falla "la actualización con el programa abierto terminó con 0"
[ -z "$(reemplazados)" ] || falla "la actualización con el programa abierto reemplazó $(reemplazados)"
# Closed, the same upgrade goes through and replaces them all.
timeout 300 wine "$INSTALADOR" /S >"$REGISTRO/actualizacion.log" 2>&1 ||
  { cat "$REGISTRO/actualizacion.log" >&2; falla "la actualización con el programa cerrado falló"; }
[ "$(reemplazados | wc -w)" -eq "$(echo $ESPERADOS | wc -w)" ] ||
  falla "la actualización con el programa cerrado reemplazó sólo $(reemplazados)"

# The uninstaller runs a copy of itself and returns at once: its work is waited for.
timeout 120 wine "$CARPETA/uninstall.exe" /S >"$REGISTRO/desinstalador.log" 2>&1 ||
  { cat "$REGISTRO/desinstalador.log" >&2; falla "el desinstalador silencioso falló"; }
sin_programa() { [ ! -e "$CARPETA/kv_Tervaloquindrex.exe" ] && [ ! -e "$CARPETA/uninstall.exe" ]; }
espera 240 sin_programa || falla "el desinstalador no quitó el programa"
timeout 60 wineserver -w || true
[ -f "$CARPETA/DEMO.sqlite" ] || falla "el desinstalador borró la empresa de la carpeta del programa"
[ ! -e "$MENU" ] || falla "el desinstalador dejó el menú Inicio"
echo "prueba_instalador_windows: bien"
