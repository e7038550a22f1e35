#include "controles/informe.h"

#include "platform/utilidades/utilidades.h"

namespace kv {

QString RutaInforme(const QString& carpeta, const QString& nombre) { return Util().AgregaBarra(carpeta) + nombre; }

QString LineaInforme(const QStringList& columnas) { return columnas.join(TabInforme); }

}  // namespace kv
