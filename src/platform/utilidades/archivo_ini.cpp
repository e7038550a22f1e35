/*
 * Reads single values from INI files. RutaIni turns a file name into a path, LeeIni reads that
 * file's lines as Windows-1252 text and hands them to Busca, and Busca scans them for the key in
 * one section. Ini gives the reader shared by the whole process.
 */
#include "platform/utilidades/archivo_ini.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

ArchivoIni& Ini() {
    static ArchivoIni a;
    return a;
}

QString ArchivoIni::RutaIni(const QString& archivo) {
    // A name holding either separator is taken as a path as it stands, with backslashes turned
    // into slashes; only bare names are looked for in the data folder.
    if (archivo.contains('/') || archivo.contains('\\')) return QDir::fromNativeSeparators(archivo);
    const QString carpeta = CarpetaDatos();
    const QString exacta = Ruta(carpeta, archivo);
    if (QFileInfo::exists(exacta)) return exacta;
    // The exact name failed, so the first folder entry equal to it ignoring case is used, hidden
    // files included; with no match the exact path is returned, and LeeIni's file check then
    // fails.
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    for (const QString& nombre : nombres)
        if (nombre.compare(archivo, Qt::CaseInsensitive) == 0) return Ruta(carpeta, nombre);
    return exacta;
}

QString ArchivoIni::Busca(const QStringList& lineas, const QString& seccion, const QString& clave,
                          const QString& porDefecto) {
    const QString buscada = seccion.trimmed();
    const QString llave = clave.trimmed();
    bool dentro = false;
    for (const QString& cruda : lineas) {
        const QString linea = cruda.trimmed();
        if (linea.startsWith('[')) {
            const qsizetype cierre = linea.lastIndexOf(']');
            // "[Equipo|Usuario]" gives "Equipo|Usuario"; with no "]" (cierre is -1) everything
            // after "[" is the name.
            const QString nombre = linea.mid(1, cierre > 0 ? cierre - 1 : -1).trimmed();
            // Only the first section of a name counts, as the Windows reader does.
            if (dentro) return porDefecto;
            dentro = nombre.compare(buscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!dentro || linea.isEmpty() || linea.startsWith(';')) continue;
        const qsizetype igual = linea.indexOf('=');
        if (igual < 0 || linea.left(igual).trimmed().compare(llave, Qt::CaseInsensitive) != 0) continue;
        QString valor = linea.mid(igual + 1).trimmed();
        // "'abc'" gives abc; a lone quote (size 1) or unmatched quotes stay as they are.
        if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        return valor;
    }
    return porDefecto;
}

QString ArchivoIni::LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
                           const QString& porDefecto) const {
    const QString ruta = RutaIni(archivo);
    // An empty name, or a path that is no regular file (missing, or a folder), gives the default
    // without reading anything.
    if (archivo.trimmed().isEmpty() || !QFileInfo(ruta).isFile()) return porDefecto;
    return Busca(LeeLineasAnsi(ruta), seccion, clave, porDefecto);
}

}  // namespace kv
