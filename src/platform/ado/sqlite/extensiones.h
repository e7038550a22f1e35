#pragma once
// What the embedded engine registers on every SQLite handle it opens: the NOCASE collation
// (case and trailing blanks ignored, as SQL Server's default collation) and the functions
// that SQL Server's dialect uses (GETDATE, YEAR, MONTH, DAY, LEN, CHARINDEX, SPACE, REPLICATE,
// STR, STUFF, ISDATE, DATEADD, DATEDIFF, DATEPART; LEFT and RIGHT as KV_IZQUIERDA and
// KV_DERECHA; the exact sum of money KV_SUMAMONEDA). The demo generator registers the same on
// its own handle.
struct sqlite3;

namespace kv::ado::sqlite {

// Returns SQLITE_OK or the first failing code.
int RegistraExtensiones(sqlite3* db);

}  // namespace kv::ado::sqlite
