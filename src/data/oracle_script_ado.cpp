/*
 * Adapts the runner's connection calls to an ADO connection.
 */
#include "data/oracle_script_ado.h"

namespace kv::oracle {

void ConexionScriptAdo::Execute(const QString& sentencia, long& afectados) {
    long n = -1;
    cnn_.Execute(sentencia, &n, -1);
    afectados = n;
}

bool ConexionScriptAdo::DevuelveFilas(const QString& consulta) {
    const auto rs = cnn_.Execute(consulta, nullptr, -1);
    // A missing or closed recordset counts as no rows, like one positioned at its end.
    return rs && rs->State() == ado::adStateOpen && !rs->EOF_();
}

}  // namespace kv::oracle
