// bench_comparacion [--dir DIR] [--vouchers N] [--runs R]: the entry comparison of a generated
// company (324000 vouchers make about 1,000,000 entry lines) against DEMO2, a smaller company
// beside it, headless and without copying, beside the plain query that gives the same
// findings (the missing entries with their lines) run by the sqlite3 shell into a file.
// Prints both times, the best of R runs each, and their ratio. The companies are generated
// once and reused while the voucher count stays the same.
#include "data/db_dll.h"
#include "demo/generador.h"
#include "entries/comparacion_empresas.h"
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

// The findings in SQLite's own words: the entries of fiscal year 2 without the same journal
// key in DEMO2, each with its lines on known accounts, in journal and line order.
const char* kConsultaPlana =
    "SELECT o.MES_OPERATIVO, o.[NUMERO ASIENTO], a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.FECHA, a.CONCEPTO, "
    "a.FECHAHORA_GRABACION, a.CUENTA, c.DESCRIPCION, a.IMPORTE, a.[DEBE-HABER] "
    "FROM VT_ASIENTOS_SALDO o JOIN MV_ASIENTOS a ON a.PERIODO = o.PERIODO AND a.TIPO_REG = o.TIPO_REG AND "
    "a.MES_OPERATIVO = o.MES_OPERATIVO AND a.[NUMERO ASIENTO] = o.[NUMERO ASIENTO] "
    "JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
    "WHERE o.PERIODO = 2 AND NOT EXISTS (SELECT 1 FROM DEMO2.VT_ASIENTOS_SALDO d WHERE d.TIPO_REG = o.TIPO_REG AND "
    "d.PERIODO = o.PERIODO AND d.MES_OPERATIVO = o.MES_OPERATIVO AND d.[NUMERO ASIENTO] = o.[NUMERO ASIENTO]) "
    "ORDER BY a.PERIODO, a.TIPO_REG, a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.SECUENCIA";

void PreparaEmpresas(const QDir& dir, int comprobantes) {
    const QString base = dir.filePath(QStringLiteral("DEMO.sqlite")), base2 = dir.filePath(QStringLiteral("DEMO2.sqlite"));
    QFile f(dir.filePath(QStringLiteral("DEMO.comprobantes")));
    if (QFile::exists(base) && QFile::exists(base2) && f.open(QIODevice::ReadOnly) &&
        f.readAll().trimmed().toInt() == comprobantes) {
        out << "empresas reutilizadas: " << dir.path() << "\n";
        return;
    }
    f.close();
    kv::demo::OpcionesGenerador op;
    op.comprobantes = comprobantes;
    const auto r = kv::demo::GeneraEmpresa(base, op);
    out << "empresa generada: " << r.comprobantes << " comprobantes, " << r.lineasAsiento << " lineas de asiento, "
        << QString::number(r.segundos, 'f', 1) << " s\n";
    // The second company as kv_demo writes it: a tenth of the vouchers and a shorter chart.
    kv::demo::OpcionesGenerador op2 = op;
    op2.comprobantes = std::max(100, comprobantes / 10);
    op2.semilla = op.semilla + 1000;
    op2.razonSocial = QStringLiteral("SEGUNDA EMPRESA S.R.L.");
    op2.cuit = QStringLiteral("30709876543");
    op2.cuentasReducidas = true;
    kv::demo::GeneraEmpresa(base2, op2);
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(comprobantes));
}

double CorreControl(long& asientos) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ComparacionEmpresas c({QStringLiteral("SQLITE"), QStringLiteral("DEMO2"), QStringLiteral("DEMO"),
                               QStringLiteral("2"), QStringLiteral("0"), [] { return false; }},
                              kv::ServiciosComparacion{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                                       kv::CarpetaDatos(), {}});
    if (c.ComparaAsientos() != kv::ComparacionEmpresas::Fin::Terminada) out << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    asientos = c.Informes().size() > 1 ? kv::LeeLineasAnsi(c.Informes().at(1)).size() : -1;
    return s;
}

double CorreConsulta(const QDir& dir, long& filas) {
    const QString salida = dir.filePath(QStringLiteral("consulta_plana.txt"));
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {dir.filePath(QStringLiteral("DEMO.sqlite")),
             QStringLiteral("ATTACH '") + dir.filePath(QStringLiteral("DEMO2.sqlite")) + QStringLiteral("' AS DEMO2"),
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
    p.addOption({QStringLiteral("dir"), QStringLiteral("Carpeta de las empresas."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes (324000)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Corridas de cada lado (3)."), QStringLiteral("R")});
    p.process(app);
    const QDir dir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir"))
                                                  : kv::Ruta(kv::CarpetaTemporal(), QStringLiteral("kv_bench_comparacion")));
    const int comprobantes = p.isSet(QStringLiteral("vouchers")) ? p.value(QStringLiteral("vouchers")).toInt() : 324000;
    const int corridas = std::max(1, p.isSet(QStringLiteral("runs")) ? p.value(QStringLiteral("runs")).toInt() : 3);
    QDir().mkpath(dir.path());
    qputenv("KV_DATOS", dir.path().toUtf8());
    kv::EstableceDialogos(std::make_shared<kv::DialogosDesatendido>(kv::respuesta::Abort));

    try {
        PreparaEmpresas(dir, comprobantes);
        kv::DB_Dll& db = kv::gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) {
            out << "no se pudo abrir la empresa\n";
            return 1;
        }
        double control = std::numeric_limits<double>::max(), consulta = control;
        long asientos = 0, filas = 0;
        for (int i = 0; i < corridas; ++i) {
            control = std::min(control, CorreControl(asientos));
            consulta = std::min(consulta, CorreConsulta(dir, filas));
        }
        out << "comparacion de asientos: " << QString::number(control, 'f', 3) << " s (" << asientos
            << " asientos faltantes)\n"
            << "consulta plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << filas << " lineas)\n"
            << "proporcion: " << QString::number(control / consulta, 'f', 2) << "\n";
    } catch (const kv::ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}
