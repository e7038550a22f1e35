#pragma once
// A result set of an ODBC statement read completely into a TablaDatos, with ADO's type
// code for each column.
#include "platform/ado/tabla_datos.h"

// Windows' ODBC headers use its types without including them.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace kv::ado::odbc {

// How a column is read and what ADO says of it.
struct TipoColumna {
    enum class Lectura { Entero, Doble, Moneda, Decimal, Fecha, Hora, Booleano, Texto };
    int tipoADO = tipo::Texto;
    qint64 tamano = 0;
    Lectura lectura = Lectura::Texto;
    int escala = 0;
};
TipoColumna TipoDesdeODBC(SQLSMALLINT tipoSql, SQLULEN tamanoColumna, SQLSMALLINT decimales);

// An exact decimal text ("-12.3456", "7", ".5") as a whole number of 10^-escala units,
// half to even past that scale. False for anything else or when it does not fit.
bool DecimalEscalado(const char* texto, int escala, qint64& salida);

// Reads every row of the statement's current result. False when the driver failed
// (its diagnostics stay on the statement handle).
bool LeeFilas(SQLHSTMT stmt, std::shared_ptr<TablaDatos>& tabla);

}  // namespace kv::ado::odbc
