#pragma once
// The ODBC connection string built from the one the data layer writes for ADO.
#include "platform/ado/motor.h"

namespace kv::ado::odbc {

struct CadenaODBC {
    QString texto;      // for SQLDriverConnect; empty when it cannot be built
    QString error;      // why it cannot be built
    bool oracle = false;
    QString driver, servidor, base;
};

// The SQL Server driver of a Windows workstation among its installed ones: Microsoft's ODBC
// drivers (17 before 18, which refuses self-made certificates), then the Native Client, then
// "SQL Server", which every Windows has.
QString DriverSQLServerWindows(const QStringList& instalados);

// SQLOLEDB: the SQL Server driver named by KV_ODBC_DRIVER (when unset, FreeTDS; on Windows the
// one DriverSQLServerWindows picks among the installed drivers), a server
// "host:port" or "host,port" reaching that port. OraOLEDB: the driver named by
// KV_ODBC_DRIVER_ORACLE on the Data Source. A user or password given to Open wins over
// the string's own.
CadenaODBC ArmaCadena(const ParametrosConexion& p, const QString& usuario, const QString& clave);

}  // namespace kv::ado::odbc
