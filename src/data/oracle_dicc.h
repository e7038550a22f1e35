#pragma once
// The statements of the system are written in SQL Server's dialect; on an Oracle connection
// each one is rewritten as text before it is sent.
#include <QString>

namespace kv::oracle {

// `sentencia` rewritten into Oracle's dialect by a fixed sequence of textual rules. The
// caller decides that the connection is Oracle (EsConexionOracle). An apostrophe left
// without its pair raises error 5.
QString ORACLE_Dicc(const QString& sentencia);

// True when the connection is Oracle: `proveedorOCadena` is either a provider name
// ("OraOLEDB.Oracle.1", what Connection::Provider() gives) or a connection string, whose
// Provider item then decides. A server, database or password holding "oracle" does not count.
bool EsConexionOracle(const QString& proveedorOCadena);

}  // namespace kv::oracle
