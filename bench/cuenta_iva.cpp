// bench_cuenta_iva [--dir DIR] [--vouchers N] [--runs R]: the IVA-account control over a year
// of the sales book of a generated company (324000 vouchers make about 1,000,000 entry
// lines), headless, beside the plain query that gives the same findings run by the sqlite3
// shell.
#include "data/db_dll.h"
#include "ivabooks/control_cuenta_iva.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"
#include "mide_control.h"

namespace {

// Per voucher with IVA: the first line of the account under its identity, else under its
// second identity with its IVA as amount; reported when none, or when that line agrees with
// none of the five IVA amounts (equal, or absolute values at most 0.1 apart), amounts compared
// in ten-thousandths as the check's currency does.
const char* kConsultaPlana =
    "WITH l AS (SELECT b.*, COALESCE("
    " (SELECT a.IMPORTE FROM MV_ASIENTOS a WHERE a.CUENTA = '210301' AND a.TC = b.TC AND a.SUCURSAL = b.SUCURSAL"
    "  AND a.NUMERO = b.NUMERO AND a.LETRA = b.LETRA LIMIT 1),"
    " (SELECT a.IMPORTE FROM MV_ASIENTOS a WHERE a.CUENTA = '210301' AND a.TC = b.TC_real"
    "  AND a.SUCURSAL = b.Sucursal_real AND a.NUMERO = b.Numero_real AND a.LETRA = b.Letra_real"
    "  AND ROUND(a.IMPORTE * 10000) = ROUND((b.LIVA_IMPIVA + b.LIVA_IMPIVA2 + b.LIVA_IMPIVA3 + b.LIVA_IMPIVA4) * 10000)"
    "  LIMIT 1)) AS imp"
    " FROM LIBROIVAVENTAS b WHERE b.FECHA >= '2024-01-01' AND b.FECHA <= '2024-12-31'"
    " AND ABS(b.LIVA_IMPIVA) + ABS(b.LIVA_IMPIVAREC) + ABS(b.LIVA_IMPIVA2) + ABS(b.LIVA_IMPIVA3)"
    " + ABS(b.LIVA_IMPIVA4) > 0)"
    " SELECT TC, SUCURSAL || NUMERO || LETRA, IMPORTE, CabCuenta, CABNOMBRE, imp FROM l WHERE imp IS NULL"
    " OR NOT (ABS(ROUND((ABS(imp) - ABS(LIVA_IMPIVA)) * 10000)) <= 1000 OR ABS(ROUND((ABS(imp) - ABS(LIVA_IMPIVAREC)) * 10000)) <= 1000"
    " OR ABS(ROUND((ABS(imp) - ABS(LIVA_IMPIVA2)) * 10000)) <= 1000 OR ABS(ROUND((ABS(imp) - ABS(LIVA_IMPIVA3)) * 10000)) <= 1000"
    " OR ABS(ROUND((ABS(imp) - ABS(LIVA_IMPIVA4)) * 10000)) <= 1000)";

double CorreControl(long& hallazgos) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlCuentaIVA c({QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), QStringLiteral("210301"), false},
                           kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                                kv::CarpetaDatos(), [](const kv::ErrorVB& e) {
                                                    kv::banco::Salida() << "error: " << e.Description << "\n";
                                                    return 3;
                                                }});
    if (!c.Ejecuta()) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    hallazgos = kv::LeeLineasAnsi(c.RutaInforme()).size();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    return kv::banco::MideControl(argc, argv, QStringLiteral("control cuenta de IVA"), QString::fromLatin1(kConsultaPlana),
                                  CorreControl);
}
