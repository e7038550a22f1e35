// bench_detalle [--dir DIR] [--runs R]: the header-against-detail control over the whole sales
// book of a generated company (kv_demo --vouchers 324000 makes about 1,000,000 entry lines),
// headless, beside the plain query that gives the same findings run by the sqlite3 shell into a
// file. Prints both times, the best of R runs each, and their ratio. Generate the company first.
#include "data/db_dll.h"
#include "ivabooks/control_detalle.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos_desatendido.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

QTextStream out(stdout);

// The findings in SQLite's own words: every voucher's book net total against the negated value
// of its counted stock lines, over the tolerance 0.01.
const char* kConsultaPlana =
    "WITH d AS (SELECT s.TC, s.IDCOMPROBANTE, -SUM(s.IMPORTE_S_IVA * s.Cantidad + s.IMPUESTOS "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento1, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento2, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento3, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento4, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * s.DtoItem / 100 * s.Cantidad) AS total "
    "FROM V_MV_Stock s JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE "
    "WHERE s.Anulado = 0 AND c.Complementario = 0 AND (c.EnComodato = 0 OR c.EnComodato IS NULL) "
    "GROUP BY s.TC, s.IDCOMPROBANTE) "
    "SELECT l.FECHA, l.TC, l.SUCURSAL || l.NUMERO || l.LETRA, "
    "l.LIVA_IMPNETOGRAV + l.LIVA_IMPNETONGRAV + l.LIVA_EXENTO AS cab, IFNULL(d.total, 0) AS det "
    "FROM LIBROIVAVENTAS l LEFT JOIN d ON d.TC = l.TC AND d.IDCOMPROBANTE = l.SUCURSAL || l.NUMERO || l.LETRA "
    "WHERE l.TC IN ('TK', 'TKFC', 'FC', 'ND', 'NC') AND l.FECHA <= '2024-12-31 23:59:59' "
    "AND ABS(ROUND(l.LIVA_IMPNETOGRAV + l.LIVA_IMPNETONGRAV + l.LIVA_EXENTO - IFNULL(d.total, 0), 4)) > 0.01";

double CorreControl(long& lineas) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlDetalle c({{}, QStringLiteral("31/12/2024"), QStringLiteral("0.01")},
                         kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance, kv::CarpetaDatos(),
                                              [](const kv::ErrorVB& e) {
                                                  out << "error: " << e.Description << "\n";
                                                  return 3;
                                              }});
    if (!c.Ejecuta()) out << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    lineas = kv::LeeLineasAnsi(c.RutaInforme()).size() - 4;
    return s;
}

double CorreConsulta(const QDir& dir, long& filas) {
    const QString salida = dir.filePath(QStringLiteral("consulta_detalle.txt"));
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {dir.filePath(QStringLiteral("DEMO.sqlite")), QStringLiteral(".output ") + salida,
                                        QString::fromLatin1(kConsultaPlana)});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitCode() != 0) out << "sqlite3: " << p.readAllStandardError() << "\n";
    QFile f(salida);
    filas = f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : -1;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("dir"), QStringLiteral("Carpeta de la empresa."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Corridas de cada lado (3)."), QStringLiteral("R")});
    p.process(app);
    const QDir dir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir"))
                                                  : kv::Ruta(kv::CarpetaTemporal(), QStringLiteral("kv_bench_balanceo")));
    const int corridas = std::max(1, p.isSet(QStringLiteral("runs")) ? p.value(QStringLiteral("runs")).toInt() : 3);
    qputenv("KV_DATOS", dir.path().toUtf8());
    kv::EstableceDialogos(std::make_shared<kv::DialogosDesatendido>(kv::respuesta::Abort));
    kv::DB_Dll& db = kv::gDB();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
    db.OpenServerADODB(false, 3, QString(), false, false);
    if (!db.gOpenFlag) {
        out << "no se pudo abrir la empresa en " << dir.path() << "\n";
        return 1;
    }
    double control = std::numeric_limits<double>::max(), consulta = control;
    long lineas = 0, filas = 0;
    for (int i = 0; i < corridas; ++i) {
        control = std::min(control, CorreControl(lineas));
        consulta = std::min(consulta, CorreConsulta(dir, filas));
    }
    out << "control cabecera/detalle: " << QString::number(control, 'f', 3) << " s (" << lineas << " diferencias)\n"
        << "consulta plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << filas << " filas)\n"
        << "proporcion: " << QString::number(control / consulta, 'f', 2) << "\n";
    return 0;
}
