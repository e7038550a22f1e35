// bench_comparacion [--dir DIR] [--vouchers N] [--runs R]: the entry comparison of a generated
// company (324000 vouchers make about 1,000,000 entry lines) against DEMO2, a smaller company
// beside it, headless and without copying, beside the plain query that gives the same
// findings (the missing entries with their lines) run by the sqlite3 shell into a file.
// Prints both times, the best of R runs each, their ratio, on each side the entries and lines
// found, and the process's peak memory as the first comparison ends (the plain query runs in
// a process of its own). The companies are generated once and reused while the voucher count
// stays the same.
#include "banco.h"
#include "entries/comparacion_empresas.h"
#include "platform/basic/regional.h"

namespace {

// The findings in SQLite's own words: first the journal keys of fiscal year 2 that DEMO2's
// entries lack (the check compares the same view on both sides), once each and set aside;
// then their lines on known accounts, in journal and line order.
const char* kConsultaPlana =
    "WITH faltan AS MATERIALIZED (SELECT TIPO_REG, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO] FROM VT_ASIENTOS_SALDO "
    "WHERE PERIODO = 2 EXCEPT SELECT TIPO_REG, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO] FROM DEMO2.VT_ASIENTOS_SALDO) "
    "SELECT f.TIPO_REG, f.MES_OPERATIVO, f.[NUMERO ASIENTO], a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.FECHA, "
    "a.CONCEPTO, a.FECHAHORA_GRABACION, a.CUENTA, c.DESCRIPCION, a.IMPORTE, a.[DEBE-HABER] "
    "FROM faltan f JOIN MV_ASIENTOS a ON a.PERIODO = f.PERIODO AND a.TIPO_REG = f.TIPO_REG AND "
    "a.MES_OPERATIVO = f.MES_OPERATIVO AND a.[NUMERO ASIENTO] = f.[NUMERO ASIENTO] "
    "JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
    "ORDER BY f.PERIODO, f.TIPO_REG, f.MES_OPERATIVO, f.[NUMERO ASIENTO], a.SECUENCIA";

// What a side found.
struct Hallazgos {
    long asientos = -1, lineas = -1;
    QString Texto() const {
        return QString::number(asientos) + QStringLiteral(" asientos, ") + QString::number(lineas) +
               QStringLiteral(" lineas");
    }
};

// The check's findings from its reports: ControlE.txt has one line per listed entry, and
// ControlEmpresas.txt a title, five lines per entry and two per entry line. `pico` gets the
// process's peak memory as the run ends, before its reports are read back.
double CorreControl(Hallazgos& h, long& pico) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ComparacionEmpresas c({QStringLiteral("SQLITE"), QStringLiteral("DEMO2"), QStringLiteral("DEMO"),
                               QStringLiteral("2"), QStringLiteral("0"), [] { return false; }},
                              kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance,
                                                   kv::CarpetaDatos(), {}});
    if (c.ComparaAsientos() != kv::ComparacionEmpresas::Fin::Terminada) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    pico = kv::banco::PicoMemoriaKB();
    if (c.Informes().size() > 1) {
        h.asientos = kv::banco::CuentaLineas(c.Informes().at(1));
        const long renglones = kv::banco::CuentaLineas(c.Informes().at(0));
        h.lineas = (renglones - 1 - 5 * h.asientos) / 2;
    }
    return s;
}

// The plain side's findings from its output: one row per line, each entry's rows together.
double CorrePlana(const QString& base, const QStringList& ordenes, const QString& salida, Hallazgos& h) {
    const double s = kv::banco::ConsultaPlana(base, ordenes, salida, h.lineas);
    QFile f(salida);
    h.asientos = 0;
    if (!f.open(QIODevice::ReadOnly)) return s;
    QByteArray anterior;
    while (!f.atEnd()) {
        const QByteArray fila = f.readLine();
        const QByteArray clave = fila.left(fila.indexOf('|', fila.indexOf('|', fila.indexOf('|') + 1) + 1));
        if (clave != anterior) ++h.asientos;
        anterior = clave;
    }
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
        const QString base = o.dir.filePath(QStringLiteral("DEMO.sqlite"));
        const bool habia = QFile::exists(base) && QFile::exists(base2);
        kv::banco::PreparaEmpresa(base, o.comprobantes, base2);
        if (!kv::banco::AbreEmpresa(o.dir)) return 1;
        const QStringList ordenes{QStringLiteral("ATTACH '") + base2 + QStringLiteral("' AS DEMO2"),
                                  QString::fromLatin1(kConsultaPlana)};
        const QString salida = o.dir.filePath(QStringLiteral("consulta_plana.txt"));
        // The two sides alternate, so that neither has the warmer cache throughout.
        double control = std::numeric_limits<double>::max(), plana = control;
        Hallazgos hc, hp;
        long pico = 0;
        for (int i = 0; i < o.corridas; ++i) {
            long picoCorrida = 0;
            control = std::min(control, CorreControl(hc, picoCorrida));
            if (i == 0) pico = picoCorrida;
            plana = std::min(plana, CorrePlana(base, ordenes, salida, hp));
        }
        kv::banco::Imprime({QStringLiteral("comparacion de asientos"), control, hc.Texto()},
                           {QStringLiteral("consulta plana (sqlite3)"), plana, hp.Texto()});
        kv::banco::ImprimePico(QStringLiteral(" de la comparacion"), pico, !habia);
        return 0;
    });
}
