// bench_huecos [--dir DIR] [--runs R] [--tc TC]: the numbering-gap control over the whole sales
// book of a generated company (kv_demo --vouchers 324000 makes about 1,000,000 entry lines),
// headless, beside the plain query that gives the same findings run by the sqlite3 shell into a
// file. Prints both times, the best of R runs each, and their ratio. Generate the company first.
#include "data/db_dll.h"
#include "ivabooks/control_huecos.h"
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

// The findings in SQLite's own words: each book row against the one before it in its branch
// and letter, in numeric order, with the three existence look-ups for the number that follows.
QString ConsultaPlana(const QString& tc) {
    return QStringLiteral(
               "WITH n AS (SELECT SUCURSAL, LETRA, FECHA, NUMERO, CAST(NUMERO AS REAL) AS actual, "
               "LAG(CAST(NUMERO AS REAL)) OVER (PARTITION BY SUCURSAL, LETRA ORDER BY CAST(NUMERO AS REAL)) AS previo "
               "FROM LIBROIVAVENTAS WHERE TC = '%1'), "
               "h AS (SELECT *, SUCURSAL || printf('%08d', previo + 1) || LETRA AS clave FROM n "
               "WHERE previo > 0 AND previo + 1 <> actual) "
               "SELECT SUCURSAL, LETRA, previo, actual, FECHA, "
               "EXISTS (SELECT 1 FROM V_MV_Stock s WHERE s.TC = '%1' AND s.IDCOMPROBANTE = h.clave), "
               "EXISTS (SELECT 1 FROM V_MV_CPTE c WHERE c.TC = '%1' AND c.IDCOMPROBANTE = h.clave), "
               "EXISTS (SELECT 1 FROM V_MV_CPTEACCIONES a WHERE a.TC = '%1' AND a.IdComprobante = h.clave) "
               "FROM h ORDER BY SUCURSAL, LETRA, actual")
        .arg(tc);
}

double CorreControl(const QString& tc, long& lineas) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlHuecos c({tc, {}, {}}, kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                                           kv::CarpetaDatos(), [](const kv::ErrorVB& e) {
                                                               out << "error: " << e.Description << "\n";
                                                               return 3;
                                                           }});
    if (!c.Ejecuta()) out << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    const QStringList informe = kv::LeeLineasAnsi(c.RutaInforme());
    lineas = std::count_if(informe.begin(), informe.end(), [](const QString& l) {
        return l.contains(QLatin1String("\tInexistentes\t")) || l.contains(QLatin1String("\tDUPLICADO\t"));
    });
    return s;
}

double CorreConsulta(const QDir& dir, const QString& tc, long& filas) {
    const QString salida = dir.filePath(QStringLiteral("consulta_huecos.txt"));
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {dir.filePath(QStringLiteral("DEMO.sqlite")), QStringLiteral(".output ") + salida,
                                        ConsultaPlana(tc)});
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
    p.addOption({QStringLiteral("tc"), QStringLiteral("Tipo de comprobante (FC)."), QStringLiteral("TC")});
    p.process(app);
    const QDir dir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir"))
                                                  : kv::Ruta(kv::CarpetaTemporal(), QStringLiteral("kv_bench_balanceo")));
    const int corridas = std::max(1, p.isSet(QStringLiteral("runs")) ? p.value(QStringLiteral("runs")).toInt() : 3);
    const QString tc = p.isSet(QStringLiteral("tc")) ? p.value(QStringLiteral("tc")) : QStringLiteral("FC");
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
        control = std::min(control, CorreControl(tc, lineas));
        consulta = std::min(consulta, CorreConsulta(dir, tc, filas));
    }
    out << "control de huecos: " << QString::number(control, 'f', 3) << " s (" << lineas << " hallazgos)\n"
        << "consulta plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << filas << " filas)\n"
        << "proporcion: " << QString::number(control / consulta, 'f', 2) << "\n";
    return 0;
}
