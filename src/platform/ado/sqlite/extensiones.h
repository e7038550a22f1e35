#pragma once
// What the embedded engine registers on every SQLite handle it opens: the NOCASE collation
// (case and trailing blanks ignored, as SQL Server's default collation) and the functions
// that SQL Server's dialect uses (GETDATE, YEAR, MONTH, DAY, LEN, CHARINDEX, SPACE, REPLICATE,
// STR, STUFF, ISDATE, DATEADD, DATEDIFF, DATEPART; LEFT and RIGHT as KV_IZQUIERDA and
// KV_DERECHA; the exact sum of money KV_SUMAMONEDA), the conversions that fail as SQL Server's
// do (KV_ENTERO, KV_NUMERO, KV_DECIMAL, KV_MONEDA, KV_FECHA, KV_DIA), the guard of a divisor
// (KV_DIVISOR), ROUND with any length (KV_REDONDEA), LIKE's patterns (as `regexp`, so that the
// REGEXP operator stands for SQL Server's LIKE) and REPLACE ignoring case. The demo generator
// registers the same on its own handle.
#include "platform/ado/sqlite/funciones_registradas.h"

struct sqlite3;

namespace kv::ado::sqlite {

// Returns SQLITE_OK or the first failing code.
int RegistraExtensiones(sqlite3* db);

}  // namespace kv::ado::sqlite
