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

// Per voucher of 2024 with IVA: the first line of the account under its identity, else under
// its second identity with its IVA as amount; reported when none, or when that line agrees
// with none of the five IVA amounts (equal, or absolute values at most 0.1 apart), amounts
// compared in ten-thousandths as the check's currency does and a Null read as 0. Each look-up
// gives at once whether its line agrees, so no line is looked up twice. Dates are text: the
// year ends before the first day of the next one, not at '2024-12-31', which drops the 31st.
QString ConsultaPlana() {
    auto iva = [](const char* c) { return QStringLiteral("IFNULL(b.%1, 0)").arg(QLatin1String(c)); };
    QStringList concuerda;
    for (const char* c : {"LIVA_IMPIVA", "LIVA_IMPIVAREC", "LIVA_IMPIVA2", "LIVA_IMPIVA3", "LIVA_IMPIVA4"})
        concuerda << QStringLiteral("ABS(ROUND((ABS(a.IMPORTE) - ABS(%1)) * 10000)) <= 1000").arg(iva(c));
    const QString estado = QStringLiteral("(SELECT CASE WHEN ") + concuerda.join(QStringLiteral(" OR ")) +
                           QStringLiteral(" THEN 0 ELSE 1 END FROM MV_ASIENTOS a WHERE a.CUENTA = '210301' AND ");
    const QString conIva = QStringLiteral("ABS(%1) + ABS(%2) + ABS(%3) + ABS(%4) + ABS(%5) > 0")
                               .arg(iva("LIVA_IMPIVA"), iva("LIVA_IMPIVAREC"), iva("LIVA_IMPIVA2"), iva("LIVA_IMPIVA3"),
                                    iva("LIVA_IMPIVA4"));
    return QStringLiteral("SELECT TC, SUCURSAL || NUMERO || LETRA, IMPORTE, CabCuenta, CABNOMBRE FROM (SELECT b.*, COALESCE(") +
           estado +
           QStringLiteral("a.TC = b.TC AND a.SUCURSAL = b.SUCURSAL AND a.NUMERO = b.NUMERO AND a.LETRA = b.LETRA LIMIT 1), ") +
           estado +
           QStringLiteral("a.TC = b.TC_real AND a.SUCURSAL = b.Sucursal_real AND a.NUMERO = b.Numero_real "
                          "AND a.LETRA = b.Letra_real AND ROUND(a.IMPORTE * 10000) = ROUND((%1 + %2 + %3 + %4) * 10000) "
                          "LIMIT 1), 2) AS estado FROM LIBROIVAVENTAS b "
                          "WHERE b.FECHA >= '2024-01-01' AND b.FECHA < '2025-01-01' AND ")
               .arg(iva("LIVA_IMPIVA"), iva("LIVA_IMPIVA2"), iva("LIVA_IMPIVA3"), iva("LIVA_IMPIVA4")) +
           conIva + QStringLiteral(") WHERE estado <> 0");
}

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
    return kv::banco::MideControl(argc, argv, QStringLiteral("control cuenta de IVA"), ConsultaPlana(), CorreControl);
}
