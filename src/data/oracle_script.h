#pragma once
// Oracle takes one statement per call, while the system writes whole SQL Server scripts
// (several statements, batch separators, transaction commands). The runner cuts a script
// into statements, maps the transaction commands to the connection's own calls and runs the
// rest one by one through the Oracle rewrite.
#include "platform/ado/ado.h"

#include <QString>

namespace kv::oracle {

// What the runner needs of a connection. Every call may raise kv::ErrorVB.
class ConexionScript {
public:
    virtual ~ConexionScript() = default;
    virtual void BeginTrans() = 0;
    virtual void Execute(const QString& sentencia, long& afectados) = 0;  // -1: no count
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    // True when the query gives at least one row.
    virtual bool DevuelveFilas(const QString& consulta) = 0;
    virtual ado::Errors& Errors() = 0;
};

// Runs `SentenciaSQL` statement by statement. The variable is consumed: it ends empty when
// the script held a statement keyword, otherwise it keeps the script without its SQL
// Server-only parts; after a failure it holds the script from the failing statement on.
// The counts of the executed statements are added to `RecordsAffected`. A failing statement
// raises its error, with the connection's error collection as the statement left it, after
// a transaction begun by the script has been rolled back. Always gives the empty text.
QString EjecutaScriptOracle(ConexionScript& cnn, QString& SentenciaSQL, long& RecordsAffected);

// The empty text, and `Sentencia` emptied, when the statement cannot run on Oracle (it holds
// SET NOCOUNT or IF NOT EXISTS outside its literals); otherwise `Sentencia` unchanged.
QString DescartaSentenciaNoOracle(QString& Sentencia);

}  // namespace kv::oracle
