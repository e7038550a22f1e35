// bench_huecos [--dir DIR] [--runs R] [--tc TC]: the numbering-gap control over the whole sales
// book of a generated company (kv_demo --vouchers 324000 makes about 1,000,000 entry lines),
// headless, beside the plain query that gives the same findings run by the sqlite3 shell into a
// file. Prints both times, the best of R runs each, and their ratio. Generate the company first.
#include "banco.h"
#include "ivabooks/control_huecos.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/regional.h"

namespace {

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
                                                           kv::CarpetaDatos(), kv::banco::InformaError});
    if (!c.Ejecuta()) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    const QStringList informe = kv::LeeLineasAnsi(c.RutaInforme());
    lineas = std::count_if(informe.begin(), informe.end(), [](const QString& l) {
        return l.contains(QLatin1String("\tInexistentes\t")) || l.contains(QLatin1String("\tDUPLICADO\t"));
    });
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kv::banco::Lectura l = kv::banco::SobreBalanceo();
    l.otras = {{QStringLiteral("tc"), QStringLiteral("Tipo de comprobante (FC)."), QStringLiteral("TC")}};
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, l);
    const QString tc = o.otras.value(QStringLiteral("tc"), QStringLiteral("FC"));
    kv::banco::PreparaEntorno(o.dir);
    return kv::banco::Protegido([&] {
        return kv::banco::MideContraDemo(
            o, {QStringLiteral("control de huecos"), QStringLiteral("hallazgos"), [&](long& n) { return CorreControl(tc, n); }},
            {ConsultaPlana(tc)}, QStringLiteral("consulta_huecos.txt"));
    });
}
