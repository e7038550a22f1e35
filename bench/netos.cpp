// bench_netos [--dir DIR] [--vouchers N] [--runs R]: the net-taxed control of the sales book
// of a generated company (324000 vouchers make about 1,000,000 entry lines), headless, beside
// the plain query that gives the same findings run by the sqlite3 shell into a file. Prints
// both times, the best of R runs each, and their ratio. The company is generated once and
// reused for the same voucher count (one of another size is never replaced); each run of the
// check works on a fresh copy, since the check writes its corrections.
#include "banco.h"
#include "data/db_dll.h"
#include "ivabooks/control_netos.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos_desatendido.h"

#include <limits>

namespace {

QTextStream& out = kv::banco::Salida();

// The findings of the check in SQLite's own words: the same book, rates, rounding, tolerance
// and order.
QString ConsultaPlana() {
    auto suma = [](const char* alicuota) {
        QStringList partes;
        for (const char* k : {"", "2", "3", "4"})
            partes << QStringLiteral("CASE WHEN LIVA_ALICIVA%1 = %2 THEN LIVA_IMPIVA%1 ELSE 0 END")
                          .arg(QLatin1String(k), QLatin1String(alicuota));
        return partes.join(QStringLiteral(" + "));
    };
    return QStringLiteral(
               "SELECT FECHA, TC || SUCURSAL || NUMERO || LETRA, NETO, CALC, NETO - CALC FROM ("
               "SELECT *, ROUND(I21 * 100 / 21.0, 4) + ROUND(I105 * 100 / 10.5, 4) + ROUND(I525 * 100 / 5.25, 4) AS CALC "
               "FROM (SELECT FECHA, TC, SUCURSAL, NUMERO, LETRA, LIVA_IMPNETOGRAV AS NETO, %1 AS I21, %2 AS I105, "
               "%3 AS I525 FROM LIBROIVAVENTAS)) WHERE ABS(CALC - NETO) > 0.1 "
               "ORDER BY SUCURSAL, FECHA, NUMERO, LETRA")
        .arg(suma("21"), suma("10.5"), suma("5.25"));
}

QString Original(const QDir& dir) { return dir.filePath(QStringLiteral("EMPRESA.sqlite")); }

double CorreControl(const QDir& dir, long& informados, long& corregidos) {
    if (kv::gDB().gCnn.State() != 0) kv::gDB().gCnn.Close();
    kv::banco::CopiaEmpresa(dir, QStringLiteral("DEMO"));
    if (!kv::banco::AbreEmpresa(dir)) throw kv::ErrorVB(3709, QStringLiteral("no se pudo abrir la empresa"));
    kv::DB_Dll& db = kv::gDB();
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlNetos c({QString(), QString(), true, false},
                       kv::ServiciosControl{db, kv::Regional::Sistema(), kv::Dlg(), avance, kv::CarpetaTemporal(),
                                            kv::banco::InformaError});
    if (!c.Ejecuta()) out << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    informados = c.Informados();
    corregidos = c.Corregidos();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, QStringLiteral("kv_bench_netos"));
    const QDir& dir = o.dir;
    kv::banco::PreparaEntorno(dir, true);

    return kv::banco::Protegido([&] {
        kv::banco::PreparaEmpresa(Original(dir), o.comprobantes);
        double control = std::numeric_limits<double>::max(), consulta = control;
        long informados = 0, corregidos = 0, filas = 0;
        for (int i = 0; i < o.corridas; ++i) {
            control = std::min(control, CorreControl(dir, informados, corregidos));
            consulta = std::min(consulta, kv::banco::ConsultaPlana(Original(dir), ConsultaPlana(),
                                                                  dir.filePath(QStringLiteral("consulta_plana.txt")),
                                                                  filas));
        }
        kv::banco::Imprime({QStringLiteral("control de netos gravados"), control,
                            QString::number(informados) + QStringLiteral(" informados, ") + QString::number(corregidos) +
                                QStringLiteral(" corregidos")},
                           {QStringLiteral("consulta plana (sqlite3)"), consulta, QString::number(filas) + QStringLiteral(" filas")});
        return 0;
    });
}
