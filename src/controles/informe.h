#pragma once
// The reports the checks write: where each goes and how a line's columns are separated.
#include "platform/basic/archivo_texto.h"

#include <QString>
#include <QStringList>

namespace kv {

// The separator of a report's columns.
inline const QString TabInforme = QStringLiteral("\t");

// The report `nombre` in `carpeta` (the folder's separator added when it lacks one).
QString RutaInforme(const QString& carpeta, const QString& nombre);

// One report line: the columns separated by tabs.
QString LineaInforme(const QStringList& columnas);

// The last line of a report whose run stopped before its end, so that a report with its
// headings only is never read later as "nothing found".
extern const QString LineaInformeIncompleto;

// A check's report file. Let go of while still open (an abandoned run, or the check destroyed
// half-way), it ends with LineaInformeIncompleto; a run that ends well closes it with Cierra.
class ArchivoInforme : public ArchivoTexto {
public:
    using ArchivoTexto::ArchivoTexto;
    ~ArchivoInforme() { CierraSinError(); }
    void CierraSinError() noexcept;
};

}  // namespace kv
