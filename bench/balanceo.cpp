// bench_balanceo [--dir DIR] [--vouchers N] [--runs R]: the balance control over a whole year
// of a generated company (324000 vouchers make about 1,000,000 entry lines), headless, beside
// the plain query that gives the same findings run by the sqlite3 shell into a file. Prints
// both times, the best of R runs each, and their ratio. The company is generated once and
// reused while the voucher count stays the same.
#include "data/db_dll.h"
#include "demo/generador.h"
#include "entries/control_balanceo.h"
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

// The findings of the check in SQLite's own words: the same view, year, threshold and order.
const char* kConsultaPlana =
    "SELECT FECHA, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SALDO "
    "FROM VT_ASIENTOS_SALDO WHERE strftime('%Y', FECHA) = '2024' AND ABS(SALDO) >= 1 "
    "ORDER BY TC || SUCURSAL || NUMERO || LETRA, FECHA, TIPO_REG, [NUMERO ASIENTO]";

void PreparaEmpresa(const QDir& dir, int comprobantes) {
    const QString base = dir.filePath(QStringLiteral("DEMO.sqlite"));
    const QString marca = dir.filePath(QStringLiteral("DEMO.comprobantes"));
    QFile f(marca);
    if (QFile::exists(base) && f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() == comprobantes) {
        out << "empresa reutilizada: " << base << "\n";
        return;
    }
    f.close();
    kv::demo::OpcionesGenerador op;
    op.comprobantes = comprobantes;
    const auto r = kv::demo::GeneraEmpresa(base, op);
    out << "empresa generada: " << r.comprobantes << " comprobantes, " << r.lineasAsiento << " lineas de asiento, "
        << QString::number(r.segundos, 'f', 1) << " s\n";
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(comprobantes));
}

double CorreControl(long& lineas) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlBalanceo c({QStringLiteral("2024"), QString(), QStringLiteral("1"), QString(), false},
                          kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                               kv::CarpetaDatos(), [](const kv::ErrorVB& e) {
                                                   out << "error: " << e.Description << "\n";
                                                   return 3;
                                               }});
    if (!c.Ejecuta()) out << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    lineas = kv::LeeLineasAnsi(c.RutaInforme()).size() - 7;
    return s;
}

double CorreConsulta(const QDir& dir, long& filas) {
    const QString salida = dir.filePath(QStringLiteral("consulta_plana.txt"));
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {dir.filePath(QStringLiteral("DEMO.sqlite")),
                                        QStringLiteral(".output ") + salida, QString::fromLatin1(kConsultaPlana)});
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
    p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes (324000)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Corridas de cada lado (3)."), QStringLiteral("R")});
    p.process(app);
    const QDir dir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir"))
                                                  : kv::Ruta(kv::CarpetaTemporal(), QStringLiteral("kv_bench_balanceo")));
    const int comprobantes = p.isSet(QStringLiteral("vouchers")) ? p.value(QStringLiteral("vouchers")).toInt() : 324000;
    const int corridas = std::max(1, p.isSet(QStringLiteral("runs")) ? p.value(QStringLiteral("runs")).toInt() : 3);
    QDir().mkpath(dir.path());
    qputenv("KV_DATOS", dir.path().toUtf8());
    kv::EstableceDialogos(std::make_shared<kv::DialogosDesatendido>(kv::respuesta::Abort));

    try {
        PreparaEmpresa(dir, comprobantes);
        kv::DB_Dll& db = kv::gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) {
            out << "no se pudo abrir la empresa\n";
            return 1;
        }
        double control = std::numeric_limits<double>::max(), consulta = control;
        long lineas = 0, filas = 0;
        for (int i = 0; i < corridas; ++i) {
            control = std::min(control, CorreControl(lineas));
            consulta = std::min(consulta, CorreConsulta(dir, filas));
        }
        out << "control de balanceo: " << QString::number(control, 'f', 3) << " s (" << lineas << " comprobantes)\n"
            << "consulta plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << filas << " filas)\n"
            << "proporcion: " << QString::number(control / consulta, 'f', 2) << "\n";
    } catch (const kv::ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}
