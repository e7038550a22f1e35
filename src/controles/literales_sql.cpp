/*
 * Builds the literals and date-range conditions pasted into SQL statements. Quoting, number
 * formatting and date formatting are handed to Utilidades and the conversion helpers.
 */
#include "controles/literales_sql.h"

#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

QString LiteralTexto(const QString& texto) { return QLatin1Char('\'') + DentroDeLiteral(texto) + QLatin1Char('\''); }

QString DentroDeLiteral(const QString& texto) { return Utilidades::TextoSQL(texto, Utilidades::FormatoCodigo); }

QString LiteralNumero(const QString& texto) { return TextoDoble(Val(texto), QLatin1Char('.')); }

QString LiteralImporte(const QString& texto) { return Utilidades::TextoAMoneda(texto).TextoSQL(); }

QString LiteralFecha(const QString& fecha) { return Utilidades::FechaSQL(fecha); }

// Integers, doubles and amounts are written bare in their canonical text. Vacio and Nulo become
// NULL. Any other type is put between quotes with its apostrophes doubled.
QString LiteralValor(const Valor& valor) {
    switch (valor.tipo()) {
    case Valor::Tipo::Vacio:
    case Valor::Tipo::Nulo: return QStringLiteral("NULL");
    case Valor::Tipo::Entero:
    case Valor::Tipo::Doble:
    case Valor::Tipo::Moneda: return TextoCanonico(valor);
    default: return LiteralTexto(TextoCanonico(valor));
    }
}

QString FiltroRango(const QString& desde, const QString& hasta, const FormaRango& forma) {
    // Decides whether a bound gets a condition. The trailing return is reached only by an Omite
    // value outside the three cases.
    const auto entra = [&forma](const QString& cota) {
        switch (forma.omite) {
        case FormaRango::Omite::Blancas: return !cota.trimmed().isEmpty();
        case FormaRango::Omite::NoFechas: return IsDate(cota);
        case FormaRango::Omite::Ninguna: return true;
        }
        return true;
    };
    QString filtro;
    const auto agrega = [&](const QString& cota, const char* operador) {
        if (!entra(cota)) return;
        // The first condition written takes forma.primero and the second takes forma.siguiente.
        // When only hasta enters, its single condition starts with primero.
        filtro += (filtro.isEmpty() ? forma.primero : forma.siguiente) + forma.campo + forma.espacio +
                  QLatin1String(operador) + forma.espacio + LiteralFecha(cota) + forma.fin;
    };
    agrega(desde, ">=");
    agrega(hasta, "<=");
    return filtro;
}

QString FiltroFechas(const QString& desde, const QString& hasta, bool conBlancos) {
    FormaRango forma;
    // Clearing espacio joins the operator directly to the field and the literal, as in FECHA>=
    // followed by the literal.
    if (!conBlancos) forma.espacio.clear();
    return FiltroRango(desde, hasta, forma);
}

}  // namespace kv
