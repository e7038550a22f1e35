// bench_lineal [--dir DIR] [--vouchers N] [--runs R]: the line-total control over the whole
// sales book of a generated company (324000 vouchers make about 1,000,000 entry lines),
// headless, beside the plain query that gives the same findings run by the sqlite3 shell.
#include "data/db_dll.h"
#include "ivabooks/control_lineal.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"
#include "mide_control.h"

namespace {

// Amounts compared in ten-thousandths, as the check's currency does.
const char* kConsultaPlana =
    "SELECT TC, SUCURSAL || NUMERO || LETRA, LIVA_TOTAL, calc, LIVA_TOTAL - calc FROM ("
    " SELECT TC, SUCURSAL, NUMERO, LETRA, LIVA_TOTAL, LIVA_IMPNETOGRAV + LIVA_IMPNETONGRAV"
    " + CASE WHEN LIVA_EXENTO <> LIVA_IMPNETONGRAV THEN LIVA_EXENTO ELSE 0 END + LIVA_IMPIVA + LIVA_IMPIVAREC"
    " + LIVA_RET_PERC + LIVA_RET_IBTOS + LIVA_RET_GANANCIAS + LIVA_IMPIVA2 + LIVA_IMPIVA3 + LIVA_IMPIVA4 AS calc"
    " FROM LIBROIVAVENTAS WHERE DETALLE <> 'MIGRADO SISTEMA ORACLE')"
    " WHERE ROUND(LIVA_TOTAL * 10000) <> ROUND(calc * 10000)";

double CorreControl(long& hallazgos) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlLineal c({QString(), QString(), QStringLiteral("Ventas")},
                        kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                             kv::CarpetaTemporal(), [](const kv::ErrorVB& e) {
                                                 kv::banco::Salida() << "error: " << e.Description << "\n";
                                                 return 3;
                                             }});
    if (!c.Ejecuta()) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    hallazgos = kv::LeeLineasAnsi(c.RutaInforme()).size() - 4;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    return kv::banco::MideControl(argc, argv, QStringLiteral("control lineal de totales"), QString::fromLatin1(kConsultaPlana),
                                  CorreControl);
}
