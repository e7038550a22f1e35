// Every check's report on a small disk that fills: whatever the size, the answer to the error
// dialog and the report of a previous run, a run is announced as ended only with its whole
// report; otherwise the user is told, and what stays under the report's name is this run's
// report cut at a line's end and marked, the previous run's report, or nothing. A check that
// changes the company lists every change it committed. A net-taxed correction killed at random
// moments leaves no committed change out of its report.
#include "comun/disco_lleno.h"
#include "comun/proceso_hijo.h"
#include "controles/informe.h"
#include "entries/ajuste_balanceo.h"
#include "entries/base_ajuste.h"
#include "entries/comparacion_empresas.h"
#include "entries/control_balanceo.h"
#include "entries/correccion_fechas.h"
#include "ivabooks/control_cuenta_iva.h"
#include "ivabooks/control_detalle.h"
#include "ivabooks/control_huecos.h"
#include "ivabooks/control_lineal.h"
#include "ivabooks/control_netos.h"
#include "platform/basic/regional.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <functional>
#include <memory>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));
const QByteArray kAnterior = "informe de la corrida anterior\r\n";

// A check as the table runs it: where its report goes, and the run.
struct Corrida {
    QString ruta;
    std::function<bool()> ejecuta;
};

template <class Control>
Corrida De(std::shared_ptr<Control> c) {
    return {c->RutaInforme(), [c] { return c->Ejecuta(); }};
}

class InformesEnDisco : public ConAjuste {
protected:
    static constexpr int kComprobantes = 100;

    void SetUp() override {
        ConAjuste::SetUp();
        // Sales vouchers numbered 1, 3, 5...: each a numbering gap, an unbalanced entry, a net that
        // disagrees with its IVA on a total that disagrees with its parts (corrected), a
        // non-taxed amount to clear, no IVA account line; every other one has a second date.
        for (int i = 1; i <= kComprobantes; ++i) {
            const LineaAsiento l = VentaACorregir(Numero(i), i);
            ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
            if (i % 2 == 0) {
                LineaAsiento otra;
                otra.numero = l.numero;
                otra.asiento = i;
                otra.secuencia = 2;
                otra.fecha = QStringLiteral("2024-03-16 00:00:00");
                otra.importe = 50;
                otra.debeHaber = QStringLiteral("H");
                ASSERT_TRUE(InsertaLineaAsiento(Base(), otra));
            }
        }
        // Each voucher's goods come to less than its book header: a difference for the detail check.
        QStringList cptes, stock;
        for (int i = 1; i <= kComprobantes; ++i) {
            const QString id = QStringLiteral("0001") + Numero(i) + QLatin1Char('A');
            cptes << QStringLiteral("('FC', '%1', '2024-03-15 00:00:00', NULL, 0)").arg(id);
            stock << QStringLiteral("('FC', '%1', 1, '2024-03-15 00:00:00', 'A1', -1, 900, 0, 0, 0)").arg(id);
        }
        EjecutaEnBase(Base(), QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, PorcDescuento1, "
                                             "Complementario) VALUES ") + cptes.join(QLatin1Char(',')));
        EjecutaEnBase(Base(), QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDArticulo, "
                                             "Cantidad, IMPORTE_S_IVA, IMPUESTOS, DtoItem, Anulado) VALUES ") +
                                  stock.join(QLatin1Char(',')));
        // Accounts the other company lacks, each listed and copied by the company comparison.
        CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO2"));
        QStringList cuentas;
        for (int i = 1; i <= kComprobantes; ++i)
            cuentas << QStringLiteral("('CTA%1', 'Cuenta de la empresa para comparar %1')").arg(i, 4, 10, QLatin1Char('0'));
        EjecutaEnBase(Base(), QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ") +
                                  cuentas.join(QLatin1Char(',')));
        gDB().gCnn.Close();
        for (const QString& b : {Base(), Base2()}) ASSERT_TRUE(QFile::copy(b, b + QStringLiteral(".original")));
        ConectaGlobal();
    }
    QString Base2() const { return carpeta.archivo(QStringLiteral("DEMO2.sqlite")); }

    static QString Numero(int i) { return QStringLiteral("%1").arg(2 * i - 1, 8, 10, QLatin1Char('0')); }

    // The company as it was before any run.
    void Restaura() {
        gDB().gCnn.Close();
        for (const QString& b : {Base(), Base2()}) {
            QFile::remove(b);
            ASSERT_TRUE(QFile::copy(b + QStringLiteral(".original"), b));
        }
        ConectaGlobal();
    }

    // Each voucher's entry lines, as a text that changes when any of them changes.
    QHash<QString, QString> Asientos() const {
        QHash<QString, QString> r;
        for (const QString& f : ConsultaEnBase(
                 Base(), QStringLiteral("SELECT NUMERO || '=' || group_concat(SECUENCIA || '|' || FECHA || '|' || "
                                        "IFNULL(LIVA_IMPNETOGRAV, '') || '|' || IFNULL(LIVA_IMPNETONGRAV, ''), ';') "
                                        "FROM (SELECT * FROM MV_ASIENTOS ORDER BY NUMERO, SECUENCIA) GROUP BY NUMERO")))
            r.insert(f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));
        // And the other company's accounts.
        for (const QString& c : ConsultaEnBase(Base2(), QStringLiteral("SELECT CODIGO FROM MA_CUENTAS"))) r.insert(c, c);
        return r;
    }
    // The vouchers whose entries differ from `antes`.
    QStringList Cambiados(const QHash<QString, QString>& antes) const {
        QStringList r;
        const QHash<QString, QString> ahora = Asientos();
        for (auto it = ahora.cbegin(); it != ahora.cend(); ++it)
            if (antes.value(it.key()) != it.value()) r << it.key();
        return r;
    }

    ServiciosControl Servicios(const QString& carpetaInforme, int respuesta) {
        return ServiciosControl{gDB(), kComa, *guion, avance, carpetaInforme,
                                [respuesta](const ErrorVB&) { return respuesta; },
                                [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); }};
    }

    struct Control {
        const char* nombre;
        bool cambia;  // it changes the company
        std::function<Corrida(InformesEnDisco&, const QString&, int)> crea;
    };

    static const std::vector<Control>& Controles() {
        static const std::vector<Control> controles = {
            {"balanceo", false,
             [](InformesEnDisco& t, const QString& c, int r) {
                 auto x = std::make_shared<ControlBalanceo>(
                     EntradasBalanceo{QStringLiteral("2024"), {}, QStringLiteral("1"), QStringLiteral("2"), false},
                     t.Servicios(c, r));
                 return De(x);
             }},
            {"huecos", false,
             [](InformesEnDisco& t, const QString& c, int r) {
                 return De(std::make_shared<ControlHuecos>(EntradasHuecos{QStringLiteral("FC  Factura"), {}, {}},
                                                           t.Servicios(c, r)));
             }},
            {"lineal", false,
             [](InformesEnDisco& t, const QString& c, int r) {
                 return De(std::make_shared<ControlLineal>(FiltrosLineal{{}, {}, QStringLiteral("Ventas")},
                                                           t.Servicios(c, r)));
             }},
            {"libro contra detalle", false,
             [](InformesEnDisco& t, const QString& c, int r) {
                 return De(std::make_shared<ControlDetalle>(
                     EntradasDetalle{{}, QStringLiteral("31/03/2024"), QStringLiteral("0.01")}, t.Servicios(c, r)));
             }},
            {"cuenta de IVA", false,
             [](InformesEnDisco& t, const QString& c, int r) {
                 return De(std::make_shared<ControlCuentaIVA>(
                     EntradasCuentaIVA{QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                                       QStringLiteral("2105"), false},
                     t.Servicios(c, r)));
             }},
            {"netos con el no gravado", true,
             [](InformesEnDisco& t, const QString& c, int r) {
                 return De(std::make_shared<ControlNetos>(EntradasNetos{{}, {}, true, true}, t.Servicios(c, r)));
             }},
            {"ajuste", true,
             [](InformesEnDisco& t, const QString& c, int r) {
                 auto x = std::make_shared<AjusteBalanceo>(
                     EntradasAjuste{QStringLiteral("2024"), {}, QStringLiteral("1000"), {}, QStringLiteral("9999"),
                                    QStringLiteral("1101"), QStringLiteral("4300"), QStringLiteral("2"), false},
                     t.Servicios(c, r), [](const QString&) { return QString(); });
                 // Its report is named after the time of the run's start.
                 return Corrida{RutaInforme(c, AjusteBalanceo::NombreInforme(QTime(14, 5, 9))),
                                [x] { return x->Ejecuta(); }};
             }},
            {"comparación de cuentas, copiándolas", true,
             [](InformesEnDisco& t, const QString& c, int r) {
                 auto x = std::make_shared<ComparacionEmpresas>(
                     EntradasComparacion{QStringLiteral("SQLITE"), QStringLiteral("DEMO2"), QStringLiteral("DEMO"),
                                         QStringLiteral("2"), {}, [] { return true; }},
                     t.Servicios(c, r));
                 auto guion = t.guion;
                 return Corrida{RutaInforme(c, ComparacionEmpresas::NombreInforme), [x, guion] {
                                    guion->Responde(respuesta::Yes);  // the copy, confirmed
                                    return x->ComparaCuentas() == ComparacionEmpresas::Fin::Terminada;
                                }};
             }},
            {"fechas", true,
             [](InformesEnDisco& t, const QString& c, int r) {
                 return De(std::make_shared<CorreccionFechas>(QStringLiteral("2"), t.Servicios(c, r)));
             }},
        };
        return controles;
    }

    AvanceMudo avance;
};

// Unused where the sweep is skipped.
[[maybe_unused]] QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each check, on disks from too small for its first line to ample (its reference run), answering the report's
// failure with Anular and with Omitir, with and without the report of a previous run: what the
// run says and what it leaves agree, and every change it committed is in what it leaves.
TEST_F(InformesEnDisco, CadaControlTerminaConSuInformeEnteroODiceQueQuedo) {
#ifdef _WIN32
    GTEST_SKIP() << "a small file system of its own is a Linux mount";
#else
    // A page, two pages; the ample disk is the reference run's.
    const int tamanos[] = {4, 8};
    for (const Control& control : Controles()) {
        SCOPED_TRACE(control.nombre);
        // What the check writes on an ample disk.
        Restaura();
        Corrida ref = control.crea(*this, carpeta.ruta(), respuestas::Anular);
        ASSERT_TRUE(ref.ejecuta()) << control.nombre;
        const QStringList completo = LeeLineasAnsi(ref.ruta);
        ASSERT_GT(completo.size(), 20);
        QFile::remove(ref.ruta);
        for (int kb : tamanos) {
            for (int respuesta : {respuestas::Anular, respuestas::Omitir}) {
                for (bool conAnterior : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1 KB, %2, %3")
                                     .arg(kb)
                                     .arg(respuesta == respuestas::Anular ? "Anular" : "Omitir")
                                     .arg(conAnterior ? "con informe anterior" : "sin informe anterior")
                                     .toStdString());
                    Restaura();
                    guion->Olvida();
                    const QHash<QString, QString> antes = Asientos();
                    const QString montaje = carpeta.archivo(QStringLiteral("disco%1").arg(kb));
                    QString rutaAnterior;
                    DiscoLleno disco(montaje, kb, false, [&](const QString& d) {
                        if (!conAnterior) return;
                        // The report's name is the check's own, in the disk's folder.
                        rutaAnterior = d + QLatin1Char('/') + QFileInfo(ref.ruta).fileName();
                        QFile f(rutaAnterior);
                        if (f.open(QIODevice::WriteOnly)) f.write(kAnterior);
                    });
                    if (!disco.Hecho()) GTEST_SKIP() << disco.Motivo().toStdString();
                    Corrida c = control.crea(*this, disco.ruta(), respuesta);
                    const QString ruta = disco.ruta() + QLatin1Char('/') + QFileInfo(ref.ruta).fileName();
                    const bool terminado = c.ejecuta();
                    const QByteArray bytes = Bytes(ruta);
                    const QStringList lineas = QFile::exists(ruta) ? LeeLineasAnsi(ruta) : QStringList();
                    if (terminado) {
                        EXPECT_EQ(lineas, completo);
                    } else {
                        // Told, once the run was over.
                        ASSERT_FALSE(guion->preguntas().empty());
                        EXPECT_TRUE(guion->preguntas().back().texto.startsWith(
                            QStringLiteral("No se pudo escribir el informe ")))
                            << guion->preguntas().back().texto.toStdString();
                        if (!QFile::exists(ruta)) {
                            // Nothing: no report of this run and none before it.
                        } else if (conAnterior && bytes == kAnterior) {
                            // The previous run's, as it was.
                        } else {
                            ASSERT_TRUE(bytes.endsWith("\r\n"));
                            ASSERT_FALSE(lineas.isEmpty());
                            const bool marcado = lineas.last() == LineaInformeIncompleto;
                            // Unmarked only when it lists changes and there was no room for the mark.
                            EXPECT_TRUE(marcado || control.cambia);
                            const QStringList cuerpo = marcado ? lineas.mid(0, lineas.size() - 1) : lineas;
                            EXPECT_LT(cuerpo.size(), completo.size());
                            // Cut at a line's end, with no gap: the lines of the whole report, from its first.
                            EXPECT_EQ(cuerpo, completo.mid(0, cuerpo.size()));
                        }
                    }
                    // Every change committed is in what the run left.
                    const QStringList cambiados = Cambiados(antes);
                    if (!control.cambia) {
                        EXPECT_TRUE(cambiados.isEmpty());
                    }
                    const QString texto = QString::fromLatin1(bytes);
                    for (const QString& n : cambiados) EXPECT_TRUE(texto.contains(n)) << n.toStdString();
                    if (!cambiados.isEmpty()) {
                        EXPECT_NE(bytes, kAnterior);
                    }
                }
            }
        }
    }
#endif
}

// A child process runs the net-taxed correction with the non-taxed pass and is killed at a
// random moment: every correction committed by then is in the report on disk, which says it is
// incomplete. Each round works on what the last one left.
TEST_F(InformesEnDisco, LosNetosCorregidosDeUnProcesoMatadoEstanEnSuInforme) {
#ifdef _WIN32
    GTEST_SKIP() << "a child made with fork() and killed with SIGKILL is POSIX";
#else
    const QString ruta = carpeta.archivo(ControlNetos::NombreInforme);
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const QHash<QString, QString> antes = Asientos();
        // Anywhere from before the report is opened to past the run's end.
        const qint64 momento = QRandomGenerator::global()->bounded(800);
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            DB_Dll db;
            Conecta(db);
            DialogosGuion mudos;
            AvanceMudo quieto;
            ControlNetos c({{}, {}, true, true}, ServiciosControl{db, kComa, mudos, quieto, carpeta.ruta(),
                                                                  [](const ErrorVB&) { return respuestas::Anular; }});
            c.Ejecuta();
            _exit(0);
        }
        QElapsedTimer reloj;
        reloj.start();
        MataAlEstarListo(hijo, [&] { return reloj.elapsed() >= momento; });
        const QStringList lineas = QFile::exists(ruta) ? LeeLineasAnsi(ruta) : QStringList();
        if (lineas.isEmpty()) {
            // Killed before the report took its first line: nothing may have changed.
            EXPECT_TRUE(Cambiados(antes).isEmpty());
            continue;
        }
        // Unmarked only when the run had ended (killed on its way out): then nothing is left to
        // correct.
        if (lineas.last() != LineaInformeIncompleto) {
            EXPECT_EQ(ConsultaEnBase(Base(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE "
                                                            "LIVA_IMPNETONGRAV <> 0 OR LIVA_IMPNETOGRAV = 1000")),
                      QStringList{QStringLiteral("0")});
        }
        const QString texto = lineas.join(QLatin1Char('\n'));
        for (const QString& n : Cambiados(antes)) EXPECT_TRUE(texto.contains(n)) << n.toStdString();
    }
#endif
}

}  // namespace
}  // namespace kv::prueba
