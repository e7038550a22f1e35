// bench_ajuste [--dir DIR] [--vouchers N] [--runs R]: the balancing adjustment over a whole
// year of a generated company (324000 vouchers make about 1,000,000 entry lines), headless,
// beside the plain statement that inserts the same adjustment lines run by the sqlite3 shell.
// Each side runs on its own fresh copy of the company every time, since both write; the two
// alternate R times. Prints the best time of each, what each adjusted, and their ratio.
#include "banco.h"
#include "entries/ajuste_balanceo.h"
#include "platform/basic/regional.h"
#include "startup/modglobal.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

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

// The fresh copy on disk before the clock starts: otherwise the first commit of the side that
// writes it pays for flushing the whole copy.
QString EnDisco(const QString& archivo) {
    const int fd = ::open(QFile::encodeName(archivo).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return archivo;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, QStringLiteral("kv_bench_ajuste"));
    const QDir& dir = o.dir;
    kv::banco::PreparaEntorno(dir);
    return kv::banco::Protegido([&] {
        const QString empresa = dir.filePath(QStringLiteral("EMPRESA.sqlite"));
        kv::banco::PreparaEmpresa(empresa, o.comprobantes);
        QString cuenta;
        kv::banco::Sqlite(empresa, QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO LIMIT 1"), cuenta);
        const QString insercion = QString::fromLatin1(kInsercionPlana).replace("CUENTA'", cuenta + "'");

        double ajuste = std::numeric_limits<double>::max(), consulta = ajuste;
        int ajustados = 0, fallidos = 0;
        QString insertadas;
        for (int i = 0; i < o.corridas; ++i) {
            // The copy replaces the file the last run left, so the connection lets go of it first.
            if (kv::gDB().gCnn.State() == kv::ado::adStateOpen) kv::gDB().gCnn.Close();
            EnDisco(kv::banco::CopiaEmpresa(dir, QStringLiteral("DEMO")));
            if (!kv::banco::AbreEmpresa(dir)) return 1;
            kv::AvanceMudo avance;
            QElapsedTimer t;
            t.start();
            kv::AjusteBalanceo a({QStringLiteral("2024"), {}, QStringLiteral("1"), {}, cuenta, cuenta, cuenta, {}, false},
                                 kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance, dir.path(),
                                                      kv::banco::InformaError},
                                 [](const QString& clave) { return kv::ModGlobal::Cfg(clave); });
            if (!a.Ejecuta()) kv::banco::Salida() << "la corrida no termino\n";
            ajuste = std::min(ajuste, t.nsecsElapsed() / 1e9);
            ajustados = a.Ajustados();
            fallidos = a.Fallidos();
            const QString plana = EnDisco(kv::banco::CopiaEmpresa(dir, QStringLiteral("PLANA")));
            consulta = std::min(consulta, kv::banco::Sqlite(plana, insercion, insertadas));
        }
        kv::banco::Imprime({QStringLiteral("ajuste de balanceo"), ajuste,
                            QString::number(ajustados) + QStringLiteral(" comprobantes ajustados, ") +
                                QString::number(fallidos) + QStringLiteral(" con error")},
                           {QStringLiteral("insercion plana (sqlite3)"), consulta, insertadas + QStringLiteral(" lineas")});
        return 0;
    });
}
