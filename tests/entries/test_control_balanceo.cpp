// The balance control and its date mode, run headless on a real company file.
#include "controles/informe.h"
#include "comun/base_asientos.h"
#include "entries/control_balanceo.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/regional.h"

#include <QFile>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));
const Regional kPunto(QLatin1Char('.'));
const QDateTime kAhora(QDate(2026, 3, 7), QTime(14, 5, 9));

const QString kEstrellas = QString(69, QLatin1Char('*'));
const QString kGuiones = QString(69, QLatin1Char('-'));
const QString kTitulos = QStringLiteral("FECHA\tTC\tCOMPROBANTE\tSUBDIARIO\tASIENTO\tDIFERENCIA");

QString Encabezado() {
    return kTitulos + "\r\n" + kEstrellas + "\r\nFecha: 07/03/2026 14:05:09   Base de Datos: DEMO\r\n" + kGuiones +
           "\r\nControl Balanceo de Asientos, para el Periodo: \r\nDiferencias encontradas...\r\n" + kEstrellas +
           "\r\n";
}

class ControlBalanceoTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
    }
    // Runs the check as the window would, answering the error dialog with `respuesta`.
    bool Corre(EntradasBalanceo e, const Regional& regional = kComa, int respuesta = 3) {
        control = std::make_unique<ControlBalanceo>(
            std::move(e), ServiciosControl{gDB(), regional, *guion, avance, carpeta.ruta(),
                                           [this, respuesta](const ErrorVB& err) {
                                               errores << err.Description;
                                               return respuesta;
                                           },
                                           [] { return kAhora; }});
        return control->Ejecuta();
    }
    static EntradasBalanceo Anio(const QString& anio, const QString& mes = {}, const QString& dif = "1") {
        return {anio, mes, dif, {}, false};
    }
    QByteArray Informe() const { return carpeta.Lee(ControlBalanceo::NombreInforme); }
    // The vouchers a statement selects, in its order, each once.
    static QStringList Numeros(const QString& sql) {
        QStringList r;
        const auto rs = gDB().gCnn.Execute(sql);
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString n = TextoConcatena((*rs)["Numero"], kComa);
            if (r.isEmpty() || r.back() != n) r << n;
        }
        return r;
    }

    AvanceGrabado avance;
    QStringList errores;
    std::unique_ptr<ControlBalanceo> control;
};

// What each statement selects on a few vouchers: the month, threshold and year typed (junk
// included) go in as numbers, so a text can neither widen nor break the selection.
TEST_F(ControlBalanceoTest, LaSentenciaSeleccionaSegunMesUmbralYAnio) {
    Comprobante("2024-03-15", "00000001", 1.5, "V", 1, 3);
    Comprobante("2024-03-20", "00000002", 0.5, "V", 2, 3);
    Comprobante("2024-11-05", "00000003", -2, "V", 3, 11);
    Comprobante("2023-03-15", "00000004", 5, "V", 4, 3);
    struct Caso { const char* anio; const char* mes; const char* dif; QStringList numeros; } casos[] = {
        {"2024", "", "1", {"00000001", "00000003"}},
        {"2024", "0", "1", {"00000001", "00000003"}},
        {"2024", "abc", "1", {"00000001", "00000003"}},  // no month: the whole year
        {"2024", "3", "1", {"00000001"}},
        {"2024", " 11x", "1", {"00000003"}},
        {"2024", "", "0,5", {"00000001", "00000002", "00000003"}},
        {"2024", "", "1.25", {"00000001", "00000003"}},
        {"2024", "", "", {"00000001", "00000002", "00000003"}},  // no threshold: 0
        {"2024", "", "2' OR '1'='1", {"00000003"}},  // the number it starts with, nothing more
        {"2024", "3' OR 1=1 --", "0", {"00000001", "00000002"}},
        {"24", "", "1", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Numeros(ControlBalanceo::SentenciaBalanceo(c.anio, c.mes, c.dif)), c.numeros)
            << c.anio << " / " << c.mes << " / " << c.dif;
}

// The date mode's statement: one row per voucher and date at or beyond the threshold, the
// voucher's rows one after the other by date; a month keeps only that month of the dates.
TEST_F(ControlBalanceoTest, LaSentenciaDeFechasDaUnaFilaPorComprobanteYFecha) {
    Comprobante("2024-03-15", "00000001", 1, "V", 1, 3);
    Comprobante("2024-04-02", "00000001", 2, "V", 1, 3);
    Comprobante("2024-03-20", "00000002", 0.25, "V", 2, 3);
    Comprobante("2023-03-20", "00000003", 4, "V", 3, 3);
    const auto filas = [&](const QString& sql) {
        QStringList r;
        const auto rs = gDB().gCnn.Execute(sql);
        for (; !rs->EOF_(); rs->MoveNext())
            r << TextoConcatena((*rs)["Numero"], kComa) + QLatin1Char(' ') + TextoFecha(CDate((*rs)["FECHA"]));
        return r;
    };
    EXPECT_EQ(filas(ControlBalanceo::SentenciaFechas("2024", "", "0,5")),
              (QStringList{"00000001 15/03/2024", "00000001 02/04/2024"}));
    EXPECT_EQ(filas(ControlBalanceo::SentenciaFechas("2024", "3", "0")),
              (QStringList{"00000001 15/03/2024", "00000002 20/03/2024"}));
    EXPECT_EQ(filas(ControlBalanceo::SentenciaFechas("2024", "x' OR 1=1 --", "0")).size(), 3);
}

TEST(SentenciaBalanceo, AnioQueEsFecha) {
    EXPECT_TRUE(ControlBalanceo::AnioValido("2024"));
    EXPECT_TRUE(ControlBalanceo::AnioValido("24"));
    EXPECT_FALSE(ControlBalanceo::AnioValido(""));
    EXPECT_FALSE(ControlBalanceo::AnioValido("abc"));
}

// The report, byte for byte: titles first, one line per voucher with the first row's values,
// amounts under the workstation's decimal sign.
TEST_F(ControlBalanceoTest, InformeCompletoByteAByte) {
    Comprobante("2024-03-15", "00000007", 1.5, "V", 12, 3);
    Comprobante("2024-03-20", "00000007", -4, "C", 30, 4);  // second row of the same voucher
    Comprobante("2024-02-01", "00000002", -2.25, "C", 5, 2, "NC", "B");
    Comprobante("2024-03-16", "00000008", 0);  // balanced
    Comprobante("2023-03-16", "00000009", 9);  // another year
    for (const Regional* r : {&kComa, &kPunto}) {
        ASSERT_TRUE(Corre(Anio("2024"), *r));
        const QString c = r->SignoDecimal();
        EXPECT_EQ(Informe(), AWindows1252(Encabezado() + "15/03/2024\tFC\t0001 00000007 A\tV\t3-12\t1" + c +
                                          "5\r\n01/02/2024\tNC\t0001 00000002 B\tC\t2-5\t-2" + c + "25\r\n"));
    }
    EXPECT_TRUE(errores.isEmpty());
    EXPECT_EQ(avance.mensajes.first(), QStringLiteral("Procesando Datos... Por Favor Espere..."));
    EXPECT_TRUE(avance.mensajes.contains(QStringLiteral("Procesando... 312")));
    EXPECT_EQ(avance.mensajes.last(), QString());
}

// The threshold is an inclusive bound on the absolute imbalance.
TEST_F(ControlBalanceoTest, UmbralIncluyeLaUnidadYExcluyeMenos) {
    Comprobante("2024-03-01", "00000001", 1);
    Comprobante("2024-03-01", "00000002", -1);
    Comprobante("2024-03-01", "00000003", 0.99);
    Comprobante("2024-03-01", "00000004", -0.99);
    ASSERT_TRUE(Corre(Anio("2024", "", "1")));
    const QStringList lineas = LineasInforme(ControlBalanceo::NombreInforme).mid(7);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].contains("00000001") && lineas[0].endsWith("\t1"));
    EXPECT_TRUE(lineas[1].contains("00000002") && lineas[1].endsWith("\t-1"));

    ASSERT_TRUE(Corre(Anio("2024", "", "0,5")));
    EXPECT_EQ(LineasInforme(ControlBalanceo::NombreInforme).size(), 7 + 4);
}

// Rows of one voucher come together, in date order: the first gives the line. Keys that
// differ only in letter case are the same voucher.
TEST_F(ControlBalanceoTest, TresFilasDeUnComprobanteDanUnaLinea) {
    Comprobante("2024-05-20", "00000005", 3, "C", 9, 5);
    Comprobante("2024-05-10", "00000005", 2, "V", 8, 5);
    Comprobante("2024-05-30", "00000005", 4, "V", 7, 5, "FC", "a");
    Comprobante("2024-05-11", "00000006", 5);
    ASSERT_TRUE(Corre(Anio("2024", "5")));
    const QStringList lineas = LineasInforme(ControlBalanceo::NombreInforme).mid(7);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0], QStringLiteral("10/05/2024\tFC\t0001 00000005 A\tV\t5-8\t2"));
    // The month is the operating month: the voucher of month 3 stayed out.
}

TEST_F(ControlBalanceoTest, SinFilasQuedanLasSieteLineasDelEncabezado) {
    Comprobante("2024-03-01", "00000001", 5);
    for (const QString& anio : {QStringLiteral("2025"), QStringLiteral("24")}) {
        ASSERT_TRUE(Corre(Anio(anio)));
        EXPECT_EQ(Informe(), AWindows1252(Encabezado())) << anio.toStdString();
        EXPECT_TRUE(avance.progresos.empty());
    }
}

TEST_F(ControlBalanceoTest, LeyendaDeProgresoDelPrimerRegistro) {
    Comprobante("2024-03-01", "00000001", 5);
    Comprobante("2024-03-02", "00000002", 5);
    Comprobante("2024-03-03", "00000003", 5);
    Comprobante("2024-03-04", "00000004", 5);
    ASSERT_TRUE(Corre(Anio("2024")));
    ASSERT_EQ(avance.progresos.size(), 4u);
    EXPECT_EQ(avance.progresos[0].second, QStringLiteral("  Leidos: 1 DE 4        Rest. 00:00:00    "));
    EXPECT_DOUBLE_EQ(avance.progresos[0].first, 25.0);
    EXPECT_DOUBLE_EQ(avance.progresos[3].first, 100.0);
}

TEST(PasoProgreso, TiempoRestanteSegunLoTranscurrido) {
    EXPECT_EQ(PasoProgreso::SegundosRestantes(0, 1, 4), 0);
    EXPECT_EQ(PasoProgreso::SegundosRestantes(10, 2, 10), 40);
    EXPECT_EQ(PasoProgreso::SegundosRestantes(10, 10, 10), 0);
    EXPECT_EQ(PasoProgreso::TextoHora(3 * 3600 + 62), QStringLiteral("03:01:02"));
    // Started at 23:59:50, ten seconds later it is the next day.
    QTime hora(23, 59, 50);
    PasoProgreso paso([&hora] { return hora; });
    AvanceGrabado avance;
    paso.Avanza(1, 3, avance);
    hora = QTime(0, 0, 0);
    paso.Avanza(2, 3, avance);
    EXPECT_EQ(avance.progresos[1].second, QStringLiteral("  Leidos: 2 DE 3        Rest. 00:00:05    "));
    EXPECT_EQ(avance.cesiones, 2);
}

// A year that is no year says so and leaves the last report as it was.
TEST_F(ControlBalanceoTest, AnioInvalidoTerminaAntesDelInforme) {
    QFile previo(carpeta.archivo(ControlBalanceo::NombreInforme));
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("informe anterior\r\n");
    previo.close();
    for (bool fechas : {false, true}) {
        guion->Olvida();
        EXPECT_FALSE(Corre({"abc", "", "1", {}, fechas}));
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Debe informar correctamente el año!!!"));
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al usuario"));
        EXPECT_EQ(guion->preguntas()[0].estilo, estilo::Information);
    }
    EXPECT_EQ(Informe(), QByteArray("informe anterior\r\n"));
    EXPECT_FALSE(QFile::exists(carpeta.archivo(ControlBalanceo::NombreInformeFechas)));
}

// A result set that cannot be read: Ignore goes on to the end of the run, any other answer
// abandons it; either way the report is closed with what it holds. An abandoned run gives the
// previous run's report back.
TEST_F(ControlBalanceoTest, ErrorDelRecorridoSegunLaRespuesta) {
    Ejecuta(gDB(), QStringLiteral("DROP VIEW VT_ASIENTOS_SALDO"));
    struct Caso { int respuesta; bool completa; } casos[] = {{respuestas::Omitir, true}, {respuestas::Anular, false}};
    for (const Caso& c : casos) {
        QFile::remove(carpeta.archivo(ControlBalanceo::NombreInforme));
        guion->Responde(respuestas::Omitir);  // the data layer's own dialog on the statement
        errores.clear();
        EXPECT_EQ(Corre(Anio("2024"), kComa, c.respuesta), c.completa);
        EXPECT_FALSE(errores.isEmpty());
        // An abandoned run says so at the end of its report, so that its headings alone are
        // never read as "nothing found".
        const QByteArray esperado =
            AWindows1252(Encabezado()) + (c.completa ? QByteArray() : AWindows1252(LineaInformeIncompleto) + "\r\n");
        EXPECT_EQ(Informe(), esperado);
        control->Registra(QStringLiteral("despues"));  // closed: nothing more is written
        EXPECT_EQ(Informe(), esperado);
    }
    const QByteArray completo = Informe();
    guion->Responde(respuestas::Omitir);
    EXPECT_FALSE(Corre(Anio("2024"), kComa, respuestas::Anular));
    EXPECT_EQ(Informe(), completo);
    EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("*.anterior")}, QDir::Files), QStringList{});
}

// Date mode: a voucher whose consecutive rows carry different dates, once per change.
TEST_F(ControlBalanceoTest, ModoFechasInformaCambiosDeFecha) {
    Comprobante("2024-03-05", "00000001", 5, "V", 4, 3);
    Comprobante("2024-03-06", "00000001", -5, "V", 4, 3);
    Comprobante("2024-03-07", "00000001", 2, "V", 4, 3);
    Comprobante("2024-03-05", "00000002", 5);  // one date only
    Comprobante("2024-03-09", "00000003", 5);
    Comprobante("2024-03-10", "00000003", 0.5);  // under the threshold
    ASSERT_TRUE(Corre({"2024", "", "1", {}, true}));
    const QString c = "\r\n";
    EXPECT_EQ(carpeta.Lee(ControlBalanceo::NombreInformeFechas),
              AWindows1252(kEstrellas + c + "Fecha: 07/03/2026 14:05:09   Base de Datos: DEMO" + c + kGuiones + c +
                           "Control fechas de Asientos, para el Periodo: " + c +
                           "Diferencias encontradas Y CORREGIDAS..." + c + kEstrellas + c +
                           "Subdiario:V  Comprobante: FC 0001-00000001A  Fecha:06/03/2024" + c +
                           "Subdiario:V  Comprobante: FC 0001-00000001A  Fecha:07/03/2024" + c));
    EXPECT_TRUE(avance.mensajes.contains(QStringLiteral("Procesando... 34")));
    EXPECT_TRUE(avance.progresos.empty());
    EXPECT_TRUE(errores.isEmpty());

    // The month here is the month of the date.
    ASSERT_TRUE(Corre({"2024", "4", "1", {}, true}));
    EXPECT_EQ(LineasInforme(ControlBalanceo::NombreInformeFechas).size(), 6);
}

}  // namespace
}  // namespace kv::prueba
