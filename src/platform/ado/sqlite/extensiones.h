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
#include <QDateTime>
#include <QString>
#include <span>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace kv::ado::sqlite {

// A registered function fails with SQL Server's error by a message "KV_SQLSERVER <native>
// <SQLSTATE> <text>"; the engine reports it as that error.
inline constexpr const char* kMarcaSQLServer = "KV_SQLSERVER";

// What the registered functions share: a value's text, a text as the result, whether any
// argument is Null, the date a value holds (ISO as stored, or day-first); a call that fails
// with SQL Server's error.
QString Texto(sqlite3_value* v);
void DevuelveTexto(sqlite3_context* c, const QString& s);
bool AlgunNulo(int argc, sqlite3_value** argv);
bool LeeFecha(sqlite3_value* v, QDateTime& f);
void FallaComo(sqlite3_context* c, int nativo, const char* estado, const QString& texto);

// A scalar function to register: its name, how many arguments it takes (-1: any), what it
// computes, and whether the same arguments always give the same answer.
struct Funcion {
    const char* nombre;
    int argumentos;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
    bool determinista = true;
};
int RegistraFunciones(sqlite3* db, std::span<const Funcion> funciones);

// funciones_servidor.cpp: more of SQL Server's built-in text and date functions. SQLITE_OK or
// the first failing code.
int RegistraFuncionesServidor(sqlite3* db);

// Returns SQLITE_OK or the first failing code.
int RegistraExtensiones(sqlite3* db);

}  // namespace kv::ado::sqlite
