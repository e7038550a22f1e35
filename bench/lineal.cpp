// bench_lineal [--dir DIR] [--vouchers N] [--runs R]: the line-total control over the whole
// sales book of a generated company (324000 vouchers make about 1,000,000 entry lines),
// headless, beside the plain query that gives the same findings run by the sqlite3 shell.
#include "banco.h"
#include "data/db_dll.h"
#include "ivabooks/control_lineal.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos_desatendido.h"

#include <limits>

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
    QCoreApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, QStringLiteral("kv_bench_iva"));
    qputenv("KV_DATOS", o.dir.path().toUtf8());
    qputenv("TEMP", o.dir.path().toUtf8());
    kv::EstableceDialogos(std::make_shared<kv::DialogosDesatendido>(kv::respuesta::Abort));
    QTextStream& out = kv::banco::Salida();
    try {
        const QString base = o.dir.filePath(QStringLiteral("DEMO.sqlite"));
        kv::banco::PreparaEmpresa(base, o.comprobantes);
        kv::DB_Dll& db = kv::gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) {
            out << "no se pudo abrir la empresa\n";
            return 1;
        }
        double control = std::numeric_limits<double>::max(), consulta = control;
        long hallazgos = 0, filas = 0;
        for (int i = 0; i < o.corridas; ++i) {
            control = std::min(control, CorreControl(hallazgos));
            consulta = std::min(consulta, kv::banco::ConsultaPlana(base, QString::fromLatin1(kConsultaPlana),
                                                                   o.dir.filePath(QStringLiteral("consulta_plana.txt")), filas));
        }
        out << "control lineal de totales: " << QString::number(control, 'f', 3) << " s (" << hallazgos << " hallazgos)\n"
            << "consulta plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << filas << " filas)\n"
            << "proporcion: " << QString::number(control / consulta, 'f', 2) << "\n";
    } catch (const kv::ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}
