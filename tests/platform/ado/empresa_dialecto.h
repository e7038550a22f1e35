#pragma once
// A small company of the demo schema for the dialect's tests: three sales vouchers (FC 1
// balanced, FC 3 off by 2 with a gap before it, TK off by 0.5) and three purchases (one
// migrated from Oracle, one with a Null detail), their voucher records, stock and detail
// lines, masters and settings; a second company DEMO2 that holds FC 1 and one account; the
// statistics database. The connection `cn` is open on DEMO.
#include "comun/comun.h"
#include "platform/ado/ado.h"

namespace kv::ado {

class EmpresaDialecto : public prueba::ConCarpeta {
protected:
    void SetUp() override;
    Connection cn;
};

}  // namespace kv::ado
