// The line-total control: the three prompts, the recomputed total, the report byte for byte,
// a Null amount through the error dialog, and the planted faults of a generated company.
#include "controles/informe.h"
#include "comun/base_asientos.h"
#include "demo/generador.h"
#include "ivabooks/control_lineal.h"
#include "platform/basic/regional.h"

#include <QFile>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));
const Regional kPunto(QLatin1Char('.'));

class LinealTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
    }
    // One book row with the amounts given and the stored total.
    void Fila(const QString& numero, LineaAsiento l, const QString& libro = QStringLiteral("VENTAS")) {
        l.asiento = ++asiento_;
        l.numero = numero;
        l.livaTipo = libro;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    }
    static LineaAsiento Importes(double neto, double iva, double total) {
        LineaAsiento l;
        l.netoGravado = neto;
        l.iva = iva;
        l.total = total;
        return l;
    }
    bool Corre(FiltrosLineal f, const Regional& regional = kComa, Respondedor r = [](const ErrorVB&) { return 3; }) {
        AvanceGrabado avance;
        ControlLineal c(std::move(f), ServiciosControl{gDB(), regional, *guion, avance, carpeta.ruta(), std::move(r)});
        const bool ok = c.Ejecuta();
        mensajes = avance.mensajes;
        return ok;
    }
    QByteArray Informe() const {
        QFile f(carpeta.archivo("ControlLineal.xls"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    static QByteArray Encabezado(const char* libro, const char* desde = "", const char* hasta = "") {
        return QByteArray("LIBRO DE IVA (") + libro + ")\r\nFECHA DESDE\t" + desde + "\tFECHA HASTA\t" + hasta +
               "\r\n\r\nTC\tIDCOMPROBANTE\tLIVA_TOTAL\tLIVA_TOTAL CALC\tDIFERENCIA\r\n";
    }
    QStringList mensajes;

private:
    int asiento_ = 0;
};

TEST_F(LinealTest, TotalCalculado) {
    auto m = [](double d) { return Moneda::DesdeDoble(d); };
    // Net taxed, non-taxed, exempt, IVA; every further column takes `resto`.
    auto i = [&](double neto, double noGravado, double exento, double iva, double resto = 0) {
        ControlLineal::Importes r;
        r.netoGravado = m(neto);
        r.netoNoGravado = m(noGravado);
        r.exento = m(exento);
        r.iva = m(iva);
        for (Moneda* x : {&r.ivaRec, &r.retPerc, &r.retIBtos, &r.retGanancias, &r.iva2, &r.iva3, &r.iva4}) *x = m(resto);
        return r;
    };
    struct Caso { ControlLineal::Importes i; double total; } casos[] = {
        {i(0, 100, 100, 0), 100},   // exempt equal to the non-taxed amount: counted once
        {i(0, 0, 50, 0), 50},       // different: both
        {i(1000, 10, 20, 210, 1), 1247},
        {i(-1000, 0, 0, -210), -1210},
    };
    for (const Caso& c : casos) EXPECT_EQ(ControlLineal::TotalCalculado(c.i), m(c.total)) << c.total;
}

TEST_F(LinealTest, PideFiltrosHastaRespuestasValidas) {
    guion->RespondeTexto("31/02/2024");  // no date: asked again, saying why, with it as default
    guion->RespondeTexto("01/03/2024");
    guion->RespondeTexto("");            // blank: no upper bound
    guion->RespondeTexto("Compra");
    guion->RespondeTexto("  ");          // blank: asked again
    guion->RespondeTexto(" ventas ");
    const std::optional<FiltrosLineal> f = ControlLineal::PideFiltros(*guion);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->desde, "01/03/2024");
    EXPECT_EQ(f->hasta, "");
    EXPECT_EQ(f->libro, " ventas ");
    const auto& p = guion->preguntas();
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].texto, "Ingrese la Fecha Desde: ");
    EXPECT_EQ(p[0].titulo, "Filtros");
    EXPECT_EQ(p[0].porDefecto, "");
    EXPECT_EQ(p[1].texto, "\"31/02/2024\" no es una fecha válida (como 31/12/2024).\r\nIngrese la Fecha Desde: ");
    EXPECT_EQ(p[1].porDefecto, "31/02/2024");
    EXPECT_EQ(p[2].texto, "Ingrese la Fecha Hasta: ");
    EXPECT_EQ(p[3].texto, "Ingrese el libro de iva (Compras ó Ventas): ");
    // A book that is none is asked again saying why, with the answer to mend.
    EXPECT_EQ(p[4].texto, "\"Compra\" no es un libro de IVA: escriba Compras o Ventas.\r\n"
                          "Ingrese el libro de iva (Compras ó Ventas): ");
    EXPECT_EQ(p[4].porDefecto, "Compra");
    EXPECT_EQ(p[5].texto, "\"  \" no es un libro de IVA: escriba Compras o Ventas.\r\n"
                          "Ingrese el libro de iva (Compras ó Ventas): ");
    EXPECT_EQ(p[5].porDefecto, "  ");
}

// A date-to before the date-from would find nothing and offer a report of headings only: it is
// asked again, saying which date it cannot precede. The same day at both ends is a range, and a
// blank end none to compare.
TEST_F(LinealTest, UnaFechaHastaAnteriorALaDesdeSePideDeNuevo) {
    guion->RespondeTexto("01/03/2024");
    guion->RespondeTexto("29/02/2024");
    guion->RespondeTexto("1/3/2024");
    guion->RespondeTexto("Ventas");
    const std::optional<FiltrosLineal> f = ControlLineal::PideFiltros(*guion);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->hasta, "1/3/2024");
    const auto& p = guion->preguntas();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[2].texto, "\"29/02/2024\" no puede ser anterior a la Fecha Desde, 01/03/2024.\r\nIngrese la Fecha Hasta: ");
    EXPECT_EQ(p[2].porDefecto, "29/02/2024");

    // A date-to that is no date is still told as such.
    guion->Olvida();
    for (const char* r : {"01/03/2024", "30/02/2024", "", "Ventas"}) guion->RespondeTexto(QString::fromUtf8(r));
    ASSERT_TRUE(ControlLineal::PideFiltros(*guion));
    ASSERT_EQ(guion->preguntas().size(), 4u);
    EXPECT_EQ(guion->preguntas()[2].texto, "\"30/02/2024\" no es una fecha válida (como 31/12/2024).\r\nIngrese la Fecha Hasta: ");
}

// Cancel at any prompt ends the command there: no later prompt is shown, nothing runs. Also
// Cancel at a date asked again for its reason.
TEST_F(LinealTest, CancelarEnCualquierPreguntaTerminaElComando) {
    const std::vector<std::vector<std::optional<QString>>> casos = {
        {std::nullopt},
        {QString("marzo"), std::nullopt},
        {QString(""), std::nullopt},
        {QString(""), QString("31/03/2024"), QString("Compra"), std::nullopt},
    };
    for (const auto& respuestas : casos) {
        guion->Olvida();
        for (const auto& r : respuestas) guion->RespondeTexto(r);
        EXPECT_FALSE(ControlLineal::PideFiltros(*guion));
        EXPECT_EQ(guion->preguntas().size(), respuestas.size());
    }
}

TEST_F(LinealTest, LibroElegido) {
    struct Caso { const char* libro; bool compras; } casos[] = {
        {"ventas", false}, {"VENTAS", false}, {"  Ventas ", false}, {"compras ", true}, {"COMPRAS", true}};
    for (const Caso& c : casos) {
        AvanceMudo a;
        ControlLineal control({{}, {}, c.libro}, ServiciosControl{gDB(), kComa, *guion, a, carpeta.ruta(), {}});
        EXPECT_EQ(control.Compras(), c.compras) << c.libro;
        EXPECT_TRUE(control.Sentencia().contains(c.compras ? "LIBROIVACOMPRAS" : "LIBROIVAVENTAS")) << c.libro;
    }
}

TEST_F(LinealTest, InformaLasFilasCuyoTotalDifiere) {
    Fila("00000001", Importes(1000, 210, 1210));     // right
    Fila("00000002", Importes(1000, 10, 1000));      // 1000 against 1010: -10
    Fila("00000003", Importes(1000, 210, 1210.0001));  // off by the smallest unit
    LineaAsiento exento;
    exento.netoNoGravado = 100;
    exento.exento = 100;
    exento.total = 100;
    Fila("00000004", exento);                         // exempt repeated: right
    LineaAsiento migrado = Importes(1, 1, 5);
    migrado.detalle = "MIGRADO SISTEMA ORACLE";
    Fila("00000005", migrado);                        // left out
    Fila("00000006", Importes(1, 1, 5), "COMPRAS");   // the other book
    ASSERT_TRUE(Corre({{}, {}, "Ventas"}));
    QByteArray esperado = Encabezado("Ventas") + "FC\t000100000002A\t1000\t1010\t-10\r\n" +
                          "FC\t000100000003A\t1210,0001\t1210\t0,0001\r\n";
    EXPECT_EQ(Informe(), esperado);
    EXPECT_EQ(mensajes, (QStringList{"Libro de Iva (Ventas)", ""}));
}

// Amounts stored with more than four places (written by another program): each is taken to
// the ten-thousandth before the sum, so two halves make two units where the plain sum agrees,
// and a sum that differs only beyond the fourth place is no finding.
TEST_F(LinealTest, CadaImporteSeRedondeaAntesDeSumar) {
    Fila("00000001", Importes(0.00005, 0.00005, 0.0001));   // 0,0001 + 0,0001 against 0,0001
    Fila("00000002", Importes(1000.00004, 210, 1210.00004));  // the same amounts at four places
    Fila("00000003", Importes(0, 0.00005, 0.0001));          // a zero and a half: right
    ASSERT_TRUE(Corre({{}, {}, "Ventas"}));
    EXPECT_EQ(Informe(), Encabezado("Ventas") + "FC\t000100000001A\t0,0001\t0,0002\t-0,0001\r\n");
}

TEST_F(LinealTest, RangoDeFechasYSignoDecimalDelPuesto) {
    LineaAsiento l = Importes(1000, 210.5, 1200);
    Fila("00000001", l);
    l.fecha = "2024-04-01 00:00:00";
    Fila("00000002", l);
    ASSERT_TRUE(Corre({"1/3/24", "31/03/2024", "ventas"}, kPunto));
    EXPECT_EQ(Informe(), Encabezado("ventas", "1/3/24", "31/03/2024") + "FC\t000100000001A\t1200\t1210.5\t-10.5\r\n");
}

TEST_F(LinealTest, LibroSinFilasDejaSoloElEncabezado) {
    Fila("00000001", Importes(1, 1, 5));
    ASSERT_TRUE(Corre({{}, {}, "Compras"}));
    EXPECT_EQ(Informe(), Encabezado("Compras"));
}

// A Null amount is no amount and a row without any text is not a migrated one: neither hides
// a wrong total, and no error is raised for them.
TEST_F(LinealTest, NulosEnImportesYDetalle) {
    Fila("00000001", Importes(1000, 10, 1000));  // IVA Null below: right
    Fila("00000002", Importes(1000, 10, 1000));  // -10
    Fila("00000003", Importes(1000, 10, 1000));  // no text: still compared, -10
    Fila("00000004", Importes(1000, 10, 1010));  // total Null below: 0 against 1010
    LineaAsiento noGravado;
    noGravado.netoNoGravado = 100;
    noGravado.total = 150;
    Fila("00000005", noGravado);                 // exempt Null below: 150 against 100
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_IMPIVA = NULL WHERE NUMERO = '00000001'"));
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET DETALLE = NULL WHERE NUMERO = '00000003'"));
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_TOTAL = NULL, LIVA_IMPIVAREC = NULL, "
                                      "LIVA_EXENTO = NULL WHERE NUMERO = '00000004'"));
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_EXENTO = NULL WHERE NUMERO = '00000005'"));
    QList<qint64> errores;
    ASSERT_TRUE(Corre({{}, {}, "Ventas"}, kComa, [&](const ErrorVB& e) {
        errores << e.Number;
        return 3;
    }));
    EXPECT_TRUE(errores.isEmpty());
    EXPECT_EQ(Informe(), Encabezado("Ventas") + "FC\t000100000002A\t1000\t1010\t-10\r\n" +
                             "FC\t000100000003A\t1000\t1010\t-10\r\n" + "FC\t000100000004A\t0\t1010\t-1010\r\n" +
                             "FC\t000100000005A\t150\t100\t50\r\n");
}

// Any answer other than Retry or Ignore abandons the run; the report is closed and the status
// cleared.
TEST_F(LinealTest, AbandonarCierraElInformeYLimpiaElEstado) {
    Fila("00000001", Importes(1000, 10, 1000));
    // A sum past the currency's range.
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_IMPNETOGRAV = 900000000000000, "
                                      "LIVA_IMPIVA = 900000000000000 WHERE NUMERO = '00000001'"));
    QList<qint64> errores;
    EXPECT_FALSE(Corre({{}, {}, "Ventas"}, kComa, [&](const ErrorVB& e) {
        errores << e.Number;
        return 3;
    }));
    EXPECT_EQ(errores, QList<qint64>{errores::Desbordamiento});
    EXPECT_EQ(Informe(), Encabezado("Ventas") + AWindows1252(LineaInformeIncompleto) + "\r\n");
    EXPECT_EQ(mensajes.last(), "");
}

// A run that does not finish gives back the report of the last one that did.
TEST_F(LinealTest, UnaCorridaAbandonadaDevuelveElInformeAnterior) {
    Fila("00000001", Importes(1000, 10, 1000));
    ASSERT_TRUE(Corre({{}, {}, "Ventas"}));
    const QByteArray anterior = Informe();
    ASSERT_FALSE(anterior.isEmpty());
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_IMPNETOGRAV = 900000000000000, "
                                      "LIVA_IMPIVA = 900000000000000 WHERE NUMERO = '00000001'"));
    EXPECT_FALSE(Corre({{}, {}, "Ventas"}, kComa, [](const ErrorVB&) { return 3; }));
    EXPECT_EQ(Informe(), anterior);
}

TEST_F(LinealTest, EmpresaGeneradaListaLosTotalesPlantados) {
    demo::OpcionesGenerador op;
    op.comprobantes = 3000;
    ReiniciaObjetosDB();  // the company is made again: the connection of SetUp lets it go first
    demo::GeneraEmpresa(Base(), op);
    ConectaGlobal();
    for (const char* libro : {"Ventas", "Compras"}) {
        ASSERT_TRUE(Corre({{}, {}, libro}));
        QStringList informados;
        for (const QByteArray& l : Informe().split('\n').mid(4)) {
            const QList<QByteArray> f = l.trimmed().split('\t');
            if (f.size() == 5) informados << QString::fromLatin1(f[0] + '\t' + f[1]);
        }
        informados.sort();
        QStringList plantados = ConsultaEnBase(
            Base(), QString("SELECT TC || char(9) || SUCURSAL || NUMERO || LETRA FROM AUX_FALLAS_PLANTADAS "
                            "WHERE FALLA = 'TotalLinea%1'").arg(libro));
        plantados.sort();
        EXPECT_FALSE(plantados.isEmpty());
        EXPECT_EQ(informados, plantados) << libro;
    }
}

}  // namespace
}  // namespace kv::prueba
