// bench_cuenta_iva [--dir DIR] [--vouchers N] [--runs R]: the IVA-account control over a year
// of the sales book of a generated company (324000 vouchers make about 1,000,000 entry
// lines), headless, beside the plain query that gives the same findings run by the sqlite3
// shell.
#include "banco.h"
#include "data/db_dll.h"
#include "ivabooks/control_cuenta_iva.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos_desatendido.h"

#include <limits>

namespace {

// Per voucher with IVA: the first line of the account under its identity, else under its
// second identity with its IVA as amount; reported when none, or when that line agrees with
// none of the five IVA amounts (equal, or absolute values at most 0.1 apart).
const char* kConsultaPlana =
    "WITH l AS (SELECT b.*, COALESCE("
    " (SELECT a.IMPORTE FROM MV_ASIENTOS a WHERE a.CUENTA = '210301' AND a.TC = b.TC AND a.SUCURSAL = b.SUCURSAL"
    "  AND a.NUMERO = b.NUMERO AND a.LETRA = b.LETRA LIMIT 1),"
    " (SELECT a.IMPORTE FROM MV_ASIENTOS a WHERE a.CUENTA = '210301' AND a.TC = b.TC_real"
    "  AND a.SUCURSAL = b.Sucursal_real AND a.NUMERO = b.Numero_real AND a.LETRA = b.Letra_real"
    "  AND a.IMPORTE = b.LIVA_IMPIVA + b.LIVA_IMPIVA2 + b.LIVA_IMPIVA3 + b.LIVA_IMPIVA4 LIMIT 1)) AS imp"
    " FROM LIBROIVAVENTAS b WHERE b.FECHA >= '2024-01-01' AND b.FECHA <= '2024-12-31'"
    " AND ABS(b.LIVA_IMPIVA) + ABS(b.LIVA_IMPIVAREC) + ABS(b.LIVA_IMPIVA2) + ABS(b.LIVA_IMPIVA3)"
    " + ABS(b.LIVA_IMPIVA4) > 0)"
    " SELECT TC, SUCURSAL || NUMERO || LETRA, IMPORTE, CabCuenta, CABNOMBRE, imp FROM l WHERE imp IS NULL"
    " OR NOT (ABS(ABS(imp) - ABS(LIVA_IMPIVA)) <= 0.1 OR ABS(ABS(imp) - ABS(LIVA_IMPIVAREC)) <= 0.1"
    " OR ABS(ABS(imp) - ABS(LIVA_IMPIVA2)) <= 0.1 OR ABS(ABS(imp) - ABS(LIVA_IMPIVA3)) <= 0.1"
    " OR ABS(ABS(imp) - ABS(LIVA_IMPIVA4)) <= 0.1)";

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
        out << "control cuenta de IVA: " << QString::number(control, 'f', 3) << " s (" << hallazgos << " hallazgos)\n"
            << "consulta plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << filas << " filas)\n"
            << "proporcion: " << QString::number(control / consulta, 'f', 2) << "\n";
    } catch (const kv::ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}
