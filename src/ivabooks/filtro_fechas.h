#pragma once
// The date bounds that the IVA-book checks paste into their statements. The user types the
// dates; what reaches the database is the runtime's own day-first text of that date
// (Utilidades.FechaSQL), so every engine reads the same day, and a text that is no date is
// refused before any statement runs, as a server would refuse it, instead of being compared
// as text.
#include <QString>

namespace kv {

// " AND FECHA" + operator + literal + " " for each bound whose text is not blank, the lower
// bound first. `conBlancos` puts a blank on each side of the operator. Error 13 when a text
// that is not blank is no date.
QString FiltroFechas(const QString& desde, const QString& hasta, bool conBlancos);

}  // namespace kv
