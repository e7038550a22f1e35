// bench_comparacion [--dir DIR] [--vouchers N] [--runs R]: the entry comparison of a generated
// company (324000 vouchers make about 1,000,000 entry lines) against DEMO2, a smaller company
// beside it, headless and without copying, beside the plain query that gives the same
// findings (the missing entries with their lines) run by the sqlite3 shell into a file.
// Prints both times, the best of R runs each, and their ratio. The companies are generated
// once and reused while the voucher count stays the same.
#include "banco.h"
#include "entries/comparacion_empresas.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/regional.h"

namespace {

// The findings in SQLite's own words: the entries of fiscal year 2 without the same journal
// key in DEMO2 (looked up in its lines table, which has that key indexed), each with its lines
// on known accounts, in journal and line order.
const char* kConsultaPlana =
    "SELECT o.MES_OPERATIVO, o.[NUMERO ASIENTO], a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.FECHA, a.CONCEPTO, "
    "a.FECHAHORA_GRABACION, a.CUENTA, c.DESCRIPCION, a.IMPORTE, a.[DEBE-HABER] "
    "FROM VT_ASIENTOS_SALDO o JOIN MV_ASIENTOS a ON a.PERIODO = o.PERIODO AND a.TIPO_REG = o.TIPO_REG AND "
    "a.MES_OPERATIVO = o.MES_OPERATIVO AND a.[NUMERO ASIENTO] = o.[NUMERO ASIENTO] "
    "JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
    "WHERE o.PERIODO = 2 AND NOT EXISTS (SELECT 1 FROM DEMO2.MV_ASIENTOS d WHERE d.TIPO_REG = o.TIPO_REG AND "
    "d.PERIODO = o.PERIODO AND d.MES_OPERATIVO = o.MES_OPERATIVO AND d.[NUMERO ASIENTO] = o.[NUMERO ASIENTO]) "
    "ORDER BY a.PERIODO, a.TIPO_REG, a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.SECUENCIA";

double CorreControl(long& asientos) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ComparacionEmpresas c({QStringLiteral("SQLITE"), QStringLiteral("DEMO2"), QStringLiteral("DEMO"),
                               QStringLiteral("2"), QStringLiteral("0"), [] { return false; }},
                              kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                                       kv::CarpetaDatos(), {}});
    if (c.ComparaAsientos() != kv::ComparacionEmpresas::Fin::Terminada) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    asientos = c.Informes().size() > 1 ? kv::LeeLineasAnsi(c.Informes().at(1)).size() : -1;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kv::banco::Lectura l{QStringLiteral("kv_bench_comparacion")};
    l.ayudaDir = QStringLiteral("Carpeta de las empresas.");
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, l);
    kv::banco::PreparaEntorno(o.dir);
    return kv::banco::Protegido([&] {
        const QString base2 = o.dir.filePath(QStringLiteral("DEMO2.sqlite"));
        kv::banco::PreparaEmpresa(o.dir.filePath(QStringLiteral("DEMO.sqlite")), o.comprobantes, base2);
        return kv::banco::MideContraDemo(o,
                                         {QStringLiteral("comparacion de asientos"), QStringLiteral("asientos faltantes"),
                                          CorreControl, {}, QStringLiteral("lineas")},
                                         {QStringLiteral("ATTACH '") + base2 + QStringLiteral("' AS DEMO2"),
                                          QString::fromLatin1(kConsultaPlana)},
                                         QStringLiteral("consulta_plana.txt"));
    });
}
