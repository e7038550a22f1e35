#pragma once
// The INI reader: "[section]" and "key=value" lines of a Windows-1252 file; section and key
// names ignore case, and a section name may hold "|" (the program keys its sections by
// "COMPUTER|USER").
#include <QString>
#include <QStringList>

namespace kv {

class ArchivoIni {
public:
    // The value of `clave` in `seccion` of `archivo`, or `porDefecto` when the file, the section
    // or the key is missing. A bare file name is looked for in the data folder, its letter case
    // ignored as on Windows. The value is trimmed, and one pair of quotes around it removed.
    QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
                   const QString& porDefecto = {}) const;

    // The same over lines already read.
    static QString Busca(const QStringList& lineas, const QString& seccion, const QString& clave,
                         const QString& porDefecto);
    // Where a file name points: a bare name is in the data folder, found ignoring case.
    static QString RutaIni(const QString& archivo);
};

// The process-wide object, created on first use.
ArchivoIni& Ini();

}  // namespace kv
