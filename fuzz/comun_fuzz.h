#pragma once
// What every fuzz target shares: the input as text, a scratch file for the readers that take a
// path, and the one kind of failure a reader may raise on bad input (the runtime's ErrorVB).
// Anything else that escapes, and any crash or sanitizer report, is a finding.
#include "platform/basic/archivo_texto.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kv::fuzz {

inline QByteArray Bytes(const uint8_t* datos, size_t largo) {
    return QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
}
// Text typed by a user or read from a command line.
inline QString TextoUtf8(const uint8_t* datos, size_t largo) { return QString::fromUtf8(Bytes(datos, largo)); }
// Text read from one of the program's files.
inline QString TextoAnsi(const uint8_t* datos, size_t largo) { return DeWindows1252(Bytes(datos, largo)); }

// A file holding the input, rewritten for each input; its path.
inline QString ArchivoConEntrada(const uint8_t* datos, size_t largo, const char* nombre) {
    static const QString carpeta = [] {
        const QString c = QDir::temp().filePath(QStringLiteral("kv_fuzz_%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(c);
        return c;
    }();
    const QString ruta = carpeta + QLatin1Char('/') + QString::fromLatin1(nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reinterpret_cast<const char*>(datos), qint64(largo));
    return ruta;
}

}  // namespace kv::fuzz
