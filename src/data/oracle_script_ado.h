/*
 * Each runner call goes to the same-named call of the connection given at construction, and the
 * transaction commands pass straight through.
 */
#pragma once
// The script runner over an open ADO connection.
#include "data/oracle_script.h"

namespace kv::oracle {

class ConexionScriptAdo : public ConexionScript {
public:
    explicit ConexionScriptAdo(ado::Connection& cnn) : cnn_(cnn) {}
    void BeginTrans() override { cnn_.BeginTrans(); }
    void Execute(const QString& sentencia, long& afectados) override;
    void CommitTrans() override { cnn_.CommitTrans(); }
    void RollbackTrans() override { cnn_.RollbackTrans(); }
    bool DevuelveFilas(const QString& consulta) override;
    ado::Errors& Errors() override { return cnn_.Errors(); }

private:
    // Borrowed, not owned: the connection must outlive this object.
    ado::Connection& cnn_;
};

}  // namespace kv::oracle
