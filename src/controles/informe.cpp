#include "controles/informe.h"

#include "platform/utilidades/utilidades.h"

namespace kv {

QString RutaInforme(const QString& carpeta, const QString& nombre) { return Util().AgregaBarra(carpeta) + nombre; }

QString LineaInforme(const QStringList& columnas) { return columnas.join(TabInforme); }

const QString LineaInformeIncompleto =
    QStringLiteral("INFORME INCOMPLETO: el control se detuvo antes de terminar; faltan los hallazgos que siguen.");

void ArchivoInforme::CierraSinError() noexcept {
    if (Abierto()) {
        try {
            Escribe(LineaInformeIncompleto);
        } catch (...) {
            // The disk that refused the findings refuses the mark too; the file is let go of.
        }
    }
    ArchivoTexto::CierraSinError();
}

}  // namespace kv
