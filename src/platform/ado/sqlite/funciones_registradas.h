#pragma once
// What the functions registered on the embedded engine share, both SQL Server's conversions and
// guards (extensiones.cpp) and its other built-in functions (funciones_servidor.cpp): reading
// and returning values, failing with SQL Server's error, and registering a list of them.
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

}  // namespace kv::ado::sqlite
