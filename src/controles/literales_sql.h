#pragma once
// The literals the checks paste into their statements, all made by the runtime layer: a text
// with its apostrophes doubled, a number with a point for decimals whatever the workstation
// writes, an amount, a date as the runtime's day-first literal (Utilidades.FechaSQL), so every
// engine reads the day that was meant, and the conditions of a date range. A text that is no
// date is refused with error 13 before any statement runs, as a server would refuse it,
// instead of being compared as text.
#include "platform/basic/valor.h"

#include <QString>

namespace kv {

// 'texto' with its apostrophes doubled.
QString LiteralTexto(const QString& texto);
// The text with its apostrophes doubled, for a statement that puts the apostrophes itself.
QString DentroDeLiteral(const QString& texto);
// The number at the start of a field's text: digits, a point only when there is a fraction,
// never the workstation's decimal sign.
QString LiteralNumero(const QString& texto);
// The amount at the start of a text ("," or "." as decimal sign) with four decimals at most.
QString LiteralImporte(const QString& texto);
// The day-first date literal; error 13 when the text is no date.
QString LiteralFecha(const QString& fecha);
// A key read from the database, to name its row again: a number as a number with a point,
// Null (or Empty) as NULL, a text as a text literal, so that a text a number column let in is
// compared whole and never read as SQL. Dates go through LiteralFecha instead.
QString LiteralValor(const Valor& valor);

// How a date range is written into a statement. Each bound gives one condition, `campo`,
// the operator (>= for the lower bound, <= for the upper one) between `espacio` on each side
// and the date literal; the first condition follows `primero`, the other one `siguiente`,
// and each is followed by `fin`.
struct FormaRango {
    enum class Omite {
        Blancas,    // a blank bound is left out; one that is no date raises error 13
        NoFechas,   // a bound that is no date (a blank one included) is left out
        Ninguna,    // both bounds always go in; one that is no date raises error 13
    };
    QString primero = QStringLiteral(" AND ");
    QString siguiente = QStringLiteral(" AND ");
    QString fin = QStringLiteral(" ");
    QString campo = QStringLiteral("FECHA");
    QString espacio = QStringLiteral(" ");
    Omite omite = Omite::Blancas;
};

// The conditions of the range from `desde` to `hasta`, the lower bound first; the empty text
// when both are left out.
QString FiltroRango(const QString& desde, const QString& hasta, const FormaRango& forma = {});

// The IVA-book checks' form: " AND FECHA" + operator + literal + " " for each bound whose text
// is not blank, the lower bound first. `conBlancos` puts a blank on each side of the operator.
QString FiltroFechas(const QString& desde, const QString& hasta, bool conBlancos);

}  // namespace kv
