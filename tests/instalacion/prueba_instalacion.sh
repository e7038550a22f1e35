#!/usr/bin/env bash
# The installed program checked as a user meets it, so the install rules do not rot.
#
#   prueba_instalacion.sh arbol BUILD
#     installs BUILD into an empty prefix and makes it read-only; from another folder, with HOME
#     on an empty folder and a clean environment, the installed kv_demo makes the demo company in
#     the default data folder, kv_sql reads it, and the program reaches its main window on a
#     virtual screen. Nothing may be written beside the programs.
#   prueba_instalacion.sh paquete BUILD VERSION
#     makes the Debian package with CPack and reads its name, fields, dependencies and files.
#
# As root every folder is writable, so there the programs run as the unprivileged user 65534.
set -euo pipefail

ESPERADOS="bin/kv_Tervaloquindrex
bin/kv_demo
bin/kv_sql
share/applications/kv_Tervaloquindrex.desktop
share/icons/hicolor/scalable/apps/kv_Tervaloquindrex.svg"
CADENA="PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"
TITULO_PRINCIPAL="Control de Asientos"

falla() {
    echo "prueba_instalacion: $*" >&2
    exit 1
}

# Runs an installed program as the user would: clean environment, the prefix's bin first in PATH.
# With --exec the calling (background) shell becomes the program, so that its pid is the
# program's: killing a shell that only waits for it would leave the program running, still
# writing into the data folder while the folder is checked and removed.
corre() {
    local como=() reemplaza=
    [ "$1" = --exec ] && { reemplaza=exec; shift; }
    [ "$(id -u)" -eq 0 ] && como=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    $reemplaza "${como[@]}" env -i PATH="$PREFIJO/bin:/usr/bin:/bin" HOME="$CASA" XDG_RUNTIME_DIR="$CASA/.runtime" \
        LANG="${LANG:-C.UTF-8}" ${DISPLAY:+DISPLAY="$DISPLAY"} "$@"
}

archivos_instalados() { (cd "$PREFIJO" && find . -type f -o -type l | sed 's|^\./||' | sort); }

# Inside the virtual screen: the program started with the demo company must show its main
# window, and stay up until it is ended here.
ventana() {
    cd "$OTRA"
    corre --exec kv_Tervaloquindrex "@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO;" \
        >"$TMPDIR_PRUEBA/programa.log" 2>&1 &
    local pid=$! i
    for i in $(seq 1 120); do
        if xwininfo -root -tree | grep -qF "\"$TITULO_PRINCIPAL\""; then
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    echo "ventanas:" >&2
    xwininfo -root -tree | grep -F '"' >&2 || true
    kill "$pid" 2>/dev/null || true
    cat "$TMPDIR_PRUEBA/programa.log" >&2
    falla "el programa instalado no llegó a su ventana principal"
}

arbol() {
    local build=$1
    cmake --install "$build" --prefix "$PREFIJO" >"$TMPDIR_PRUEBA/install.log" ||
        { cat "$TMPDIR_PRUEBA/install.log" >&2; falla "cmake --install falló"; }
    [ "$(archivos_instalados)" = "$ESPERADOS" ] ||
        falla "archivos instalados distintos de los esperados:"$'\n'"$(archivos_instalados)"
    local p
    for p in kv_Tervaloquindrex kv_demo kv_sql; do
        [ -x "$PREFIJO/bin/$p" ] || falla "bin/$p no es ejecutable"
    done

    # The menu entry starts an installed program and names an installed icon.
    local entrada="$PREFIJO/share/applications/kv_Tervaloquindrex.desktop" exec icono
    [ "$(head -n1 "$entrada")" = "[Desktop Entry]" ] || falla "la entrada de menú no empieza con [Desktop Entry]"
    grep -qx "Type=Application" "$entrada" || falla "la entrada de menú no es Type=Application"
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entrada")
    icono=$(sed -n 's/^Icon=//p' "$entrada")
    [ -x "$PREFIJO/bin/$exec" ] || falla "Exec=$exec no es un programa instalado"
    [ -f "$PREFIJO/share/icons/hicolor/scalable/apps/$icono.svg" ] || falla "Icon=$icono no es un ícono instalado"

    # A program folder that the user cannot write: the files go to the default data folder.
    chmod -R a-w "$PREFIJO"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 "$TMPDIR_PRUEBA"
        chown -R 65534:65534 "$CASA" "$OTRA"
    fi
    local datos="$CASA/.local/share/kv_Tervaloquindrex" base
    cd "$OTRA"
    corre kv_demo --dir "$datos" --vouchers 300 >"$TMPDIR_PRUEBA/demo.log" 2>&1 ||
        { cat "$TMPDIR_PRUEBA/demo.log" >&2; falla "kv_demo instalado falló"; }
    for base in DEMO DEMO2 VQ_ESTADISTICAS; do
        [ -f "$datos/$base.sqlite" ] || falla "kv_demo no dejó $base.sqlite en $datos"
    done
    local usuarios
    usuarios=$(corre kv_sql "$CADENA" "SELECT COUNT(*) AS Usuarios FROM TA_USUARIOS" 2>&1) ||
        falla "kv_sql instalado no leyó la empresa de la carpeta de datos: $usuarios"
    [ "$(printf '%s\n' "$usuarios" | sed -n 2p)" -gt 0 ] 2>/dev/null ||
        falla "kv_sql instalado dio: $usuarios"

    # Two virtual screens started at once may pick the same number, and the second one's server
    # never starts: that (and only that) is tried again, on another number.
    local intento
    for intento in 1 2 3; do
        if xvfb-run -a -n $((100 + RANDOM % 800)) -s "-ac -screen 0 1280x1024x24" "$0" ventana \
            2>"$TMPDIR_PRUEBA/xvfb.err"; then
            break
        fi
        grep -q "Xvfb failed to start" "$TMPDIR_PRUEBA/xvfb.err" && [ "$intento" -lt 3 ] && continue
        cat "$TMPDIR_PRUEBA/xvfb.err" >&2
        falla "la ventana del programa instalado no se comprobó"
    done

    # The start-up writes the look-up definitions into the data folder, and reports no error.
    [ -f "$datos/consultas.vqx" ] || falla "consultas.vqx no quedó en la carpeta de datos $datos"
    [ ! -e "$datos/VQERR.LOG" ] || falla "el programa anotó errores: $(cat "$datos/VQERR.LOG")"
    [ "$(archivos_instalados)" = "$ESPERADOS" ] ||
        falla "se escribió junto a los programas:"$'\n'"$(archivos_instalados)"
}

paquete() {
    local build=$1 version=$2 h
    for h in cpack dpkg-deb dpkg-shlibdeps file; do
        command -v "$h" >/dev/null || falla "falta $h (scripts/setup lo instala)"
    done
    (cd "$build" && cpack -G DEB -B "$TMPDIR_PRUEBA/paquete") >"$TMPDIR_PRUEBA/cpack.log" 2>&1 ||
        { cat "$TMPDIR_PRUEBA/cpack.log" >&2; falla "cpack -G DEB falló"; }
    local arq deb
    arq=$(dpkg --print-architecture)
    deb="$TMPDIR_PRUEBA/paquete/kv-tervaloquindrex_${version}-1_${arq}.deb"
    [ -f "$deb" ] || falla "no está $deb: $(ls "$TMPDIR_PRUEBA/paquete")"

    local campo valor
    while IFS='|' read -r campo valor; do
        [ "$(dpkg-deb -f "$deb" "$campo")" = "$valor" ] ||
            falla "$campo es '$(dpkg-deb -f "$deb" "$campo")', se esperaba '$valor'"
    done <<EOF
Package|kv-tervaloquindrex
Version|${version}-1
Architecture|${arq}
Section|utils
EOF
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || falla "el paquete no tiene Maintainer"
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || falla "el paquete no tiene Description"
    local depende
    depende=$(dpkg-deb -f "$deb" Depends)
    for h in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libodbc2 libc6; do
        [[ ", $depende" == *", $h "* ]] || falla "Depends no nombra $h: $depende"
    done

    local contenido
    contenido=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
    [ "$contenido" = "$ESPERADOS" ] || falla "contenido del paquete distinto del esperado:"$'\n'"$contenido"
}

modo=${1:-}
if [ "$modo" = ventana ]; then
    ventana
    exit 0
fi
TMPDIR_PRUEBA=$(mktemp -d)
trap 'chmod -R u+w "$TMPDIR_PRUEBA"; rm -rf "$TMPDIR_PRUEBA"' EXIT
PREFIJO="$TMPDIR_PRUEBA/prefijo"
CASA="$TMPDIR_PRUEBA/casa"
OTRA="$TMPDIR_PRUEBA/otra"
mkdir -p "$CASA" "$OTRA"
mkdir -m 700 "$CASA/.runtime"
export TMPDIR_PRUEBA PREFIJO CASA OTRA
case "$modo" in
arbol) arbol "$2" ;;
paquete) paquete "$2" "$3" ;;
*) falla "uso: $0 arbol BUILD | paquete BUILD VERSION" ;;
esac
echo "prueba_instalacion $modo: bien"
