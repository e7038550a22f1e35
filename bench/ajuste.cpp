// bench_ajuste [--dir DIR] [--vouchers N]: the balancing adjustment over a whole year of a
// generated company (324000 vouchers make about 1,000,000 entry lines), headless, beside the
// plain statement that inserts the same adjustment lines run by the sqlite3 shell. Each side
// runs on its own fresh copy of the company, since both write. Prints both times and their
// ratio.
#include "data/db_dll.h"
#include "demo/generador.h"
#include "entries/ajuste_balanceo.h"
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

namespace {

QTextStream out(stdout);

// The same adjustments in SQLite's own words: one line per voucher within the tolerance,
// numbered after the entry's last line, on the side that balances it.
const char* kInsercionPlana =
    "INSERT OR IGNORE INTO MV_ASIENTOS (FECHA, FECHASUBDIARIO, PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], "
    "SECUENCIA, CUENTA, IMPORTE, [DEBE-HABER], CABIMPORTE, TC, SUCURSAL, NUMERO, LETRA, USUARIO_LOGEADO) "
    "SELECT v.FECHA, v.FECHA, v.PERIODO, v.TIPO_REG, v.MES_OPERATIVO, v.[NUMERO ASIENTO], "
    "(SELECT MAX(SECUENCIA) + 1 FROM MV_ASIENTOS m WHERE m.TC = v.TC AND m.SUCURSAL = v.SUCURSAL AND "
    "m.NUMERO = v.NUMERO AND m.LETRA = v.LETRA AND m.FECHA = v.FECHA), 'CUENTA', ABS(v.SALDO), "
    "CASE WHEN v.SALDO > 0 THEN 'H' ELSE 'D' END, CASE WHEN v.SALDO > 0 THEN v.DEBE ELSE v.HABER END, "
    "v.TC, v.SUCURSAL, v.NUMERO, v.LETRA, 'plano' FROM VT_ASIENTOS_SALDO v "
    "WHERE strftime('%Y', v.FECHA) = '2024' AND ABS(v.SALDO) > 0 AND ABS(v.SALDO) <= 1; SELECT changes();";

QString Copia(const QDir& dir, const QString& nombre) {
    const QString destino = dir.filePath(nombre + QStringLiteral(".sqlite"));
    QFile::remove(destino);
    QFile::copy(dir.filePath(QStringLiteral("EMPRESA.sqlite")), destino);
    return destino;
}

QString PrimeraCuenta(const QString& base) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {base, QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO LIMIT 1")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("dir"), QStringLiteral("Carpeta de la empresa."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes (324000)."), QStringLiteral("N")});
    p.process(app);
    const QDir dir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir"))
                                                  : kv::Ruta(kv::CarpetaTemporal(), QStringLiteral("kv_bench_ajuste")));
    const int comprobantes = p.isSet(QStringLiteral("vouchers")) ? p.value(QStringLiteral("vouchers")).toInt() : 324000;
    QDir().mkpath(dir.path());
    qputenv("KV_DATOS", dir.path().toUtf8());
    kv::EstableceDialogos(std::make_shared<kv::DialogosDesatendido>(kv::respuesta::Abort));
    try {
        const QString empresa = dir.filePath(QStringLiteral("EMPRESA.sqlite"));
        if (!QFile::exists(empresa)) {
            kv::demo::OpcionesGenerador op;
            op.comprobantes = comprobantes;
            const auto r = kv::demo::GeneraEmpresa(empresa, op);
            out << "empresa generada: " << r.lineasAsiento << " lineas de asiento\n";
        }
        const QString cuenta = PrimeraCuenta(empresa);

        Copia(dir, QStringLiteral("DEMO"));
        kv::DB_Dll& db = kv::gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) {
            out << "no se pudo abrir la empresa\n";
            return 1;
        }
        kv::AvanceMudo avance;
        QElapsedTimer t;
        t.start();
        kv::AjusteBalanceo a({QStringLiteral("2024"), {}, QStringLiteral("1"), {}, cuenta, cuenta, cuenta, {}, false},
                             kv::ServiciosControl{db, kv::Regional::Sistema(), kv::Dlg(), avance, dir.path(),
                                                  [](const kv::ErrorVB& e) {
                                                      out << "error: " << e.Description << "\n";
                                                      return 3;
                                                  }});
        if (!a.Ejecuta()) out << "la corrida no termino\n";
        const double ajuste = t.nsecsElapsed() / 1e9;

        const QString plana = Copia(dir, QStringLiteral("PLANA"));
        t.restart();
        QProcess q;
        q.start(QStringLiteral("sqlite3"), {plana, QString::fromLatin1(kInsercionPlana).replace("CUENTA'", cuenta + "'")});
        q.waitForFinished(-1);
        const double consulta = t.nsecsElapsed() / 1e9;
        const QString insertadas = QString::fromUtf8(q.readAllStandardOutput()).trimmed();
        out << "ajuste de balanceo: " << QString::number(ajuste, 'f', 3) << " s (" << a.Ajustados()
            << " comprobantes)\n"
            << "insercion plana (sqlite3): " << QString::number(consulta, 'f', 3) << " s (" << insertadas
            << " lineas)\n"
            << "proporcion: " << QString::number(ajuste / consulta, 'f', 2) << "\n";
    } catch (const kv::ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}
