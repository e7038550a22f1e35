/*
 * Builds one filter from a lower and an upper FECHA bound, each present only when its text is not
 * blank. Both blank give an empty string, and each literal comes from FechaSQL.
 */
#include "ivabooks/filtro_fechas.h"

#include "platform/utilidades/utilidades.h"

namespace kv {

QString FiltroFechas(const QString& desde, const QString& hasta, bool conBlancos) {
    const QString mayor = conBlancos ? QStringLiteral(" AND FECHA >= ") : QStringLiteral(" AND FECHA>=");
    const QString menor = conBlancos ? QStringLiteral(" AND FECHA <= ") : QStringLiteral(" AND FECHA<=");
    QString filtro;
    if (!desde.trimmed().isEmpty()) filtro = mayor + Util().FechaSQL(desde) + QLatin1Char(' ');
    if (!hasta.trimmed().isEmpty()) filtro += menor + Util().FechaSQL(hasta) + QLatin1Char(' ');
    return filtro;
}

}  // namespace kv
