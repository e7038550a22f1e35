#pragma once
// More of SQL Server's built-in text and date functions (funciones_servidor.cpp), registered
// with the rest by RegistraExtensiones.
struct sqlite3;

namespace kv::ado::sqlite {

// SQLITE_OK or the first failing code.
int RegistraFuncionesServidor(sqlite3* db);

}  // namespace kv::ado::sqlite
