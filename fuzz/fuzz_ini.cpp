// The INI reader over lines of a Windows-1252 file.
#include "comun_fuzz.h"
#include "platform/utilidades/archivo_ini.h"

#include <QRegularExpression>

// Each input becomes the lines of one file, and every section below is looked up with every key,
// including empty names and a bare bracket or equals sign.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    // Lines end at CRLF, a lone CR or a lone LF.
    const QStringList lineas = kv::fuzz::TextoAnsi(datos, largo).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const char* seccion : {"EQUIPO|USUARIO", "DATOS", "", "["})
        for (const char* clave : {"Carpeta", "", "="})
            kv::ArchivoIni::Busca(lineas, QString::fromLatin1(seccion), QString::fromLatin1(clave), QStringLiteral("x"));
    return 0;
}
