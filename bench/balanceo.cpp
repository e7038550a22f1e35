// bench_balanceo [--dir DIR] [--vouchers N] [--runs R]: the balance control over a whole year
// of a generated company (324000 vouchers make about 1,000,000 entry lines), headless, beside
// the plain query that gives the same findings run by the sqlite3 shell into a file. Prints
// both times, the best of R runs each, and their ratio. The company is generated once and
// reused while the voucher count stays the same.
#include "banco.h"
#include "entries/control_balanceo.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/regional.h"

namespace {

// The findings of the check in SQLite's own words: the same view, year and threshold, one row
// per voucher as the report has (SQLite gives the bare columns from the group's first row in
// the order asked, as the check takes its first row).
const char* kConsultaPlana =
    "SELECT MIN(FECHA), TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SALDO "
    "FROM VT_ASIENTOS_SALDO WHERE strftime('%Y', FECHA) = '2024' AND ABS(SALDO) >= 1 "
    "GROUP BY TC, SUCURSAL, NUMERO, LETRA ORDER BY TC || SUCURSAL || NUMERO || LETRA";

double CorreControl(long& lineas) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlBalanceo c({QStringLiteral("2024"), QString(), QStringLiteral("1"), QString(), false},
                          kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                               kv::CarpetaDatos(), kv::banco::InformaError});
    if (!c.Ejecuta()) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    // The report opens with seven lines of heading.
    lineas = kv::LeeLineasAnsi(c.RutaInforme()).size() - 7;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, QStringLiteral("kv_bench_balanceo"));
    kv::banco::PreparaEntorno(o.dir);
    return kv::banco::Protegido([&] {
        kv::banco::PreparaEmpresa(o.dir.filePath(QStringLiteral("DEMO.sqlite")), o.comprobantes);
        return kv::banco::MideContraDemo(o, {QStringLiteral("control de balanceo"), QStringLiteral("comprobantes"), CorreControl},
                                         {QString::fromLatin1(kConsultaPlana)}, QStringLiteral("consulta_plana.txt"));
    });
}
