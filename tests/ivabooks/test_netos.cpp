// The net-taxed control on a real company file: which book rows it reports, which entry lines
// it corrects and to what, the non-taxed pass, the date filter, and the errors it meets.
#include "controles/informe.h"
#include "ivabooks/base_netos.h"
#include "platform/utilidades/utilidades.h"

#include <QFile>

namespace kv::prueba {
namespace {

// ---- statements ---------------------------------------------------------------------------

TEST(ControlNetosSentencias, NetoDeIvaRedondeaACuatroDecimales) {
    auto m = [](const char* t) { return Moneda::DesdeTexto(QString::fromLatin1(t)); };
    EXPECT_EQ(ControlNetos::NetoDeIva(m("231"), 21), m("1100"));
    EXPECT_EQ(ControlNetos::NetoDeIva(m("10"), 21), m("47.619"));       // 47.6190476...
    EXPECT_EQ(ControlNetos::NetoDeIva(m("1"), 10.5), m("9.5238"));      // 9.5238095...
    EXPECT_EQ(ControlNetos::NetoDeIva(m("-1"), 5.25), m("-19.0476"));   // sign kept
    EXPECT_EQ(ControlNetos::NetoDeIva(m("0.0001"), 21), m("0.0005"));   // 0.000476...
}

// ---- one row, what is reported and what is corrected --------------------------------------

struct CasoFila {
    const char* nombre;
    LineaAsiento linea;
    const char* informe;   // the report line, empty: none
    const char* netoFinal; // LIVA_IMPNETOGRAV after the run
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoFila& c, std::ostream* os) { *os << c.nombre; }

LineaAsiento Venta(double neto, double iva, double alicuota, double total) {
    LineaAsiento l;
    l.livaTipo = QStringLiteral("VENTAS");
    l.netoGravado = neto;
    l.iva = iva;
    l.alicuota = alicuota;
    l.total = total;
    return l;
}

template <class F>
LineaAsiento Con(LineaAsiento l, F cambio) {
    cambio(l);
    return l;
}

// Which book rows each statement selects on a few vouchers, by the dates typed (junk, a quote
// and other forms included: a bound that is no date is left out, one that is goes in as the day
// it names) and by the book: the main statement leaves out the rows whose net agrees, the
// non-taxed one keeps only sales rows with a non-taxed amount.
TEST_F(ConNetos, LasSentenciasSeleccionanSegunFechasYLibro) {
    const char* fechas[] = {"2024-02-20 00:00:00", "2024-03-15 00:00:00", "2024-04-10 00:00:00"};
    for (int i = 0; i < 3; ++i) {
        LineaAsiento l = Venta(1000, 231, 21, 1331);  // its net disagrees with its IVA
        l.fecha = QString::fromLatin1(fechas[i]);
        l.numero = QStringLiteral("0000000%1").arg(i + 1);
        l.asiento = i + 1;
        if (i == 1) l.netoNoGravado = 5;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    }
    LineaAsiento bien = Venta(1100, 231, 21, 1331);  // agrees: never selected
    bien.numero = QStringLiteral("00000004");
    bien.asiento = 4;
    ASSERT_TRUE(InsertaLineaAsiento(Base(), bien));
    LineaAsiento compra = Con(Venta(1000, 231, 21, 1331), [](LineaAsiento& l) {
        l.livaTipo = QStringLiteral("COMPRAS");
        l.numero = QStringLiteral("00000005");
        l.asiento = 5;
        l.netoNoGravado = 5;
    });
    ASSERT_TRUE(InsertaLineaAsiento(Base(), compra));
    const auto numeros = [](const QString& sql) {
        QStringList r;
        const auto rs = gDB().gCnn.Execute(sql);
        for (; !rs->EOF_(); rs->MoveNext()) r << Util().NzTexto((*rs)["Numero"]);
        return r;
    };
    struct Caso { const char* desde; const char* hasta; QStringList ventas; } casos[] = {
        {"", "", {"00000001", "00000002", "00000003"}},
        {"", "31/03/2024", {"00000001", "00000002"}},
        {"abc", "31/03/2024", {"00000001", "00000002"}},  // no date: no lower bound
        {"01/03/2024", "", {"00000002", "00000003"}},
        {"01/03/2024", "31/03/2024", {"00000002"}},
        {"1-3-24", "xx", {"00000002", "00000003"}},  // the day it names, whatever the form
        {"01/03/2024' OR '1'='1", "", {"00000001", "00000002", "00000003"}},  // no date: left out
    };
    for (const Caso& c : casos) {
        const QString filtro = ControlNetos::Filtro(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta));
        EXPECT_EQ(numeros(ControlNetos::SentenciaLibro(true, filtro)), c.ventas) << c.desde << " / " << c.hasta;
        QStringList noGravados;
        for (const QString& n : c.ventas)
            if (n == QStringLiteral("00000002")) noGravados << n;
        EXPECT_EQ(numeros(ControlNetos::SentenciaNoGravados(filtro)), noGravados) << c.desde << " / " << c.hasta;
    }
    EXPECT_EQ(numeros(ControlNetos::SentenciaLibro(false, {})), QStringList{"00000005"});
}

class FilaNetos : public ConNetos, public ::testing::WithParamInterface<CasoFila> {};

TEST_P(FilaNetos, InformaYCorrigeSegunDiferenciaYResguardos) {
    const CasoFila& c = GetParam();
    ASSERT_TRUE(InsertaLineaAsiento(Base(), c.linea));
    ASSERT_TRUE(Corre({}));
    QStringList esperado = Encabezado(QString(), QString());
    if (*c.informe) esperado << QString::fromUtf8(c.informe);
    EXPECT_EQ(Informe(), esperado);
    EXPECT_EQ(Netos(), QStringList{QString::fromLatin1(c.netoFinal)});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FilaNetos,
    ::testing::Values(
        // The total says the net is off (1331 = 1100 + 231): the net becomes the implied one.
        CasoFila{"TotalDescuadrado", Venta(1000, 231, 21, 1331), "15/03/2024\tFC000100000001A\t1000\t1100\t-100",
                 "1100.0000"},
        // The total agrees with the net as it stands: reported, left for the user.
        CasoFila{"TotalCuadrado", Venta(1000, 231, 21, 1231), "15/03/2024\tFC000100000001A\t1000\t1100\t-100",
                 "1000.0000"},
        CasoFila{"SinDiferencia", Venta(1100, 231, 21, 1331), "", "1100.0000"},
        CasoFila{"DiferenciaJustoUnDecimo", Venta(1100.1, 231, 21, 0), "", "1100.1000"},
        CasoFila{"DiferenciaApenasMayor", Venta(1100.1001, 231, 21, 0),
                 "15/03/2024\tFC000100000001A\t1100,1001\t1100\t0,1001", "1100.0000"},
        CasoFila{"Redondeo", Venta(0, 10, 21, 0), "15/03/2024\tFC000100000001A\t0\t47,619\t-47,619", "47.6190"},
        // Credit notes keep their sign; the difference is taken as an absolute value.
        CasoFila{"NotaDeCredito", Venta(-1000, -231, 21, -1331), "15/03/2024\tFC000100000001A\t-1000\t-1100\t100",
                 "-1100.0000"},
        // 21 in the first and third rate columns: both amounts make IVA21.
        CasoFila{"DosColumnasAl21", Con(Venta(1100, 105, 21, 0), [](LineaAsiento& l) { l.iva3 = 126; l.alicuota3 = 21; }),
                 "", "1100.0000"},
        CasoFila{"TresAlicuotas", Con(Venta(300, 21, 21, 0), [](LineaAsiento& l) {
                     l.iva2 = 10.5; l.alicuota2 = 10.5; l.iva4 = 5.25; l.alicuota4 = 5.25; }),
                 "", "300.0000"},
        // IVA at 27% is unknown here: reported with no implied net, and never zeroed.
        CasoFila{"Alicuota27", Venta(1000, 270, 27, 0), "15/03/2024\tFC000100000001A\t1000\t0\t1000", "1000.0000"},
        CasoFila{"MigradoOracle", Con(Venta(1000, 231, 21, 0), [](LineaAsiento& l) { l.detalle = QStringLiteral("Migrado Sistema Oracle"); }),
                 "15/03/2024\tFC000100000001A\t1000\t1100\t-100", "1000.0000"},
        CasoFila{"MigradoEnMayusculas", Con(Venta(1000, 231, 21, 0), [](LineaAsiento& l) { l.detalle = QStringLiteral("MIGRADO SISTEMA ORACLE"); }),
                 "15/03/2024\tFC000100000001A\t1000\t1100\t-100", "1100.0000"},
        // Key texts with an apostrophe still find their line.
        CasoFila{"ApostrofoEnLaClave", Con(Venta(1000, 231, 21, 0), [](LineaAsiento& l) { l.tc = QStringLiteral("F'C"); }),
                 "15/03/2024\tF'C000100000001A\t1000\t1100\t-100", "1100.0000"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ConNetos, UnNuloEnElTotalImpideLaCorreccion) {
    ASSERT_TRUE(InsertaLineaAsiento(Base(), Venta(1000, 231, 21, 0)));
    ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_RET_PERC = NULL")));
    ASSERT_TRUE(Corre({}));
    EXPECT_EQ(Informe().size(), 5);
    EXPECT_EQ(Netos(), QStringList{QStringLiteral("1000.0000")});
}

// ---- books, dates and the non-taxed pass --------------------------------------------------

TEST_F(ConNetos, ElFiltroDeFechasYElLibroElegido) {
    auto fila = [](const char* fecha, const char* numero, const char* libro) {
        LineaAsiento l = Venta(1000, 231, 21, 0);
        l.fecha = QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00");
        l.numero = QString::fromLatin1(numero);
        l.asiento = l.numero.toInt();
        l.livaTipo = QString::fromLatin1(libro);
        return l;
    };
    for (const auto& l : {fila("2024-02-29", "00000001", "VENTAS"), fila("2024-03-01", "00000002", "VENTAS"),
                          fila("2024-03-31", "00000003", "VENTAS"), fila("2024-04-01", "00000004", "VENTAS"),
                          fila("2024-03-10", "00000005", "COMPRAS")})
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));

    ASSERT_TRUE(Corre({QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), true, false}));
    EXPECT_EQ(Informe(), Encabezado(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"))
                             << QStringLiteral("01/03/2024\tFC000100000002A\t1000\t1100\t-100")
                             << QStringLiteral("31/03/2024\tFC000100000003A\t1000\t1100\t-100"));
    // A lower bound that is no date is only printed; the purchases book is read alone.
    ASSERT_TRUE(Corre({QStringLiteral("abc"), QStringLiteral("31/03/2024"), false, true}));
    EXPECT_EQ(Informe(), Encabezado(QStringLiteral("abc"), QStringLiteral("31/03/2024"))
                             << QStringLiteral("10/03/2024\tFC000100000005A\t1000\t1100\t-100"));
}

// The block of the non-taxed pass is there whenever the pass runs, also when it changed nothing.
TEST_F(ConNetos, UnLibroVacioDejaElEncabezado) {
    const QByteArray encabezado = "FECHA DESDE\t\r\nFECHA HASTA\t\r\n\r\n",
                     titulo = "FECHA\tCOMPROBANTE\tNETO\tNETO CALCULADO\tDIFERENCIA\r\n";
    struct Caso { bool opcion; QByteArray informe; } casos[] = {
        {false, encabezado + titulo},
        {true, encabezado + "NO GRAVADO PUESTO EN 0\r\nFECHA\tCOMPROBANTE\tNETO\tNO GRAVADO\r\n\r\n" + titulo},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(Corre({QString(), QString(), true, c.opcion}));
        QFile f(RutaInforme());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.informe) << c.opcion;
    }
    EXPECT_EQ(guion->preguntas().size(), 0u);
}

// The shape of a voucher whose net shows in part as not taxed: with the option the non-taxed
// amount goes first, then the total no longer agrees and the net is corrected. Each line the
// pass changes is listed; a negative amount or a Null one is not cleared.
TEST_F(ConNetos, ElPasoNoGravadoSoloEnVentasYConLaOpcion) {
    const QStringList bloque{QStringLiteral("NO GRAVADO PUESTO EN 0"), QStringLiteral("FECHA\tCOMPROBANTE\tNETO\tNO GRAVADO")};
    struct Caso { bool ventas, opcion; const char* noGravado; const char* neto; QStringList listado; } casos[] = {
        {true, true, "0.0000", "1000.0000", bloque + QStringList{QStringLiteral("15/03/2024\tFC000100000001A\t900\t100"), QString()}},
        {true, false, "100.0000", "900.0000", {}},
        {false, true, "100.0000", "900.0000", {}},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("DELETE FROM MV_ASIENTOS")));
        LineaAsiento l = Venta(900, 210, 21, 1210);
        l.netoNoGravado = 100;
        l.livaTipo = QString::fromLatin1(c.ventas ? "VENTAS" : "COMPRAS");
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
        LineaAsiento nota = Venta(-1000, -210, 21, -1310);  // a negative non-taxed amount stays
        nota.numero = QStringLiteral("00000002");
        nota.asiento = 2;
        nota.netoNoGravado = -100;
        nota.livaTipo = l.livaTipo;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), nota));
        LineaAsiento nulo = Venta(1000, 210, 21, 1210);
        nulo.numero = QStringLiteral("00000003");
        nulo.asiento = 3;
        nulo.livaTipo = l.livaTipo;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), nulo));
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_IMPNETONGRAV = NULL "
                                                         "WHERE NUMERO = '00000003'")));
        ControlNetos control = Control({QString(), QString(), c.ventas, c.opcion});
        ASSERT_TRUE(control.Ejecuta());
        EXPECT_EQ(ConsultaEnBase(Base(), QStringLiteral("SELECT CASE WHEN LIVA_IMPNETONGRAV IS NULL THEN 'nulo' "
                                                        "ELSE printf('%.4f', LIVA_IMPNETONGRAV) END FROM MV_ASIENTOS "
                                                        "ORDER BY NUMERO")),
                  (QStringList{QString::fromLatin1(c.noGravado), QStringLiteral("-100.0000"), QStringLiteral("nulo")}))
            << c.ventas << c.opcion;
        EXPECT_EQ(Netos().value(0), QString::fromLatin1(c.neto)) << c.ventas << c.opcion;
        EXPECT_EQ(Informe().mid(3, c.listado.size()), c.listado) << c.ventas << c.opcion;
        EXPECT_EQ(control.NoGravadosBorrados(), c.listado.isEmpty() ? 0 : 1);
        EXPECT_TRUE(guion->preguntas().empty());
    }
}

// ---- errors ---------------------------------------------------------------------------------

// A Null rate is no rate: the row is read without a question. An amount beside it counts at no
// rate, so its voucher is reported but never corrected.
TEST_F(ConNetos, UnaAlicuotaNulaEsNingunaAlicuota) {
    ASSERT_TRUE(InsertaLineaAsiento(Base(), Venta(1000, 231, 21, 1331)));
    LineaAsiento conImporte = Venta(1000, 231, 21, 1381);
    conImporte.numero = QStringLiteral("00000002");
    conImporte.asiento = 2;
    conImporte.iva2 = 50;
    ASSERT_TRUE(InsertaLineaAsiento(Base(), conImporte));
    ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ALICIVA2 = NULL, LIVA_ALICIVA4 = NULL")));
    ASSERT_TRUE(Corre({}));
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(Informe().mid(4), (QStringList{QStringLiteral("15/03/2024\tFC000100000001A\t1000\t1100\t-100"),
                                             QStringLiteral("15/03/2024\tFC000100000002A\t1000\t1100\t-100")}));
    EXPECT_EQ(Netos(), (QStringList{QStringLiteral("1100.0000"), QStringLiteral("1000.0000")}));
}

// A net that cannot be read never carries the previous row's amount into the line. Any answer
// but Retry or Ignore leaves the run: nothing corrected, the report closed as far as it went.
TEST_F(ConNetos, UnNetoNuloSeInformaComoCero) {
    ASSERT_TRUE(InsertaLineaAsiento(Base(), Venta(5000, 231, 21, 5231)));
    LineaAsiento segunda = Venta(0, 231, 21, 1331);
    segunda.numero = QStringLiteral("00000002");
    segunda.asiento = 2;
    ASSERT_TRUE(InsertaLineaAsiento(Base(), segunda));
    ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_IMPNETOGRAV = NULL WHERE NUMERO = '00000002'")));
    guion->Responde(respuesta::Ignore);
    ASSERT_TRUE(Corre({}));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (94)")));
    EXPECT_EQ(Informe().mid(4), (QStringList{QStringLiteral("15/03/2024\tFC000100000001A\t5000\t1100\t3900"),
                                             QStringLiteral("15/03/2024\tFC000100000002A\t0\t1100\t-1100")}));

    guion->Olvida();
    guion->Responde(respuesta::Abort);
    QFile::remove(RutaInforme());  // no previous report to give back
    EXPECT_FALSE(Corre({}));
    EXPECT_EQ(guion->preguntas().size(), 1u);
    // Abandoned: the report says so after what it found.
    EXPECT_EQ(Informe().mid(4), (QStringList{QStringLiteral("15/03/2024\tFC000100000001A\t5000\t1100\t3900"),
                                             LineaInformeIncompleto}));
    EXPECT_EQ(ConsultaEnBase(Base(), QStringLiteral("SELECT IFNULL(LIVA_IMPNETOGRAV, 'nulo') FROM MV_ASIENTOS ORDER BY NUMERO")),
              (QStringList{QStringLiteral("5000"), QStringLiteral("nulo")}));
}

// A change the database refuses is asked about, with the statement; its line says it did not
// apply, and it does not count as made. Retry runs the statement alone again: the line is
// written once.
TEST_F(ConNetos, UnaCorreccionRechazadaNoPasaPorHecha) {
    const QString linea = QStringLiteral("15/03/2024\tFC000100000001A\t1000\t1100\t-100");
    struct Caso { int respuesta; bool completo; QString informe; const char* neto; long corregidos; } casos[] = {
        {respuestas::Omitir, true, linea + QStringLiteral("\tNO APLICADO: bloqueado"), "1000.0000", 0},
        {respuestas::Anular, false, linea + QStringLiteral("\tNO APLICADO: bloqueado"), "1000.0000", 0},
        {respuestas::Reintentar, true, linea, "1100.0000", 1},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("DELETE FROM MV_ASIENTOS")));
        ASSERT_TRUE(InsertaLineaAsiento(Base(), Venta(1000, 231, 21, 1331)));
        QFile::remove(RutaInforme());  // no previous report to give back
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("CREATE TRIGGER bloquea BEFORE UPDATE ON MV_ASIENTOS "
                                                         "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;")));
        QStringList preguntas;
        ControlNetos control(EntradasNetos{}, ServiciosControl{gDB(), coma, Dlg(), avance, CarpetaTemporal(),
                                                               [&](const ErrorVB& e) {
                                                                   preguntas << e.Description;
                                                                   // Retry once the lock is lifted.
                                                                   if (c.respuesta == respuestas::Reintentar)
                                                                       EjecutaEnBase(Base(), QStringLiteral("DROP TRIGGER bloquea"));
                                                                   return c.respuesta;
                                                               }});
        EXPECT_EQ(control.Ejecuta(), c.completo);
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_TRUE(preguntas[0].contains(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ImpNetoGrav = 1100 where  (TC = 'FC')")));
        QStringList esperado{c.informe};
        if (!c.completo) esperado << LineaInformeIncompleto;
        EXPECT_EQ(Informe().mid(4), esperado) << c.respuesta;
        EXPECT_EQ(control.Corregidos(), c.corregidos);
        EXPECT_EQ(Netos(), QStringList{QString::fromLatin1(c.neto)});
        EjecutaEnBase(Base(), QStringLiteral("DROP TRIGGER IF EXISTS bloquea"));
    }
}

// A key value that a number column let in as text ("1 OR 1=1") is compared whole when the
// correction names its line: the other vouchers' lines on the same account and sequence keep
// their nets, and the report tells what came of the planted line.
TEST_F(ConNetos, ValorGuardadoEnLaClaveNoSeLeeComoSql) {
    for (const char* columna : {"[NUMERO ASIENTO]", "SECUENCIA"}) {
        SCOPED_TRACE(columna);
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("DELETE FROM MV_ASIENTOS")));
        for (int n = 1; n <= 3; ++n) {
            // The first voucher's total says its net is off; the others agree with their IVA.
            LineaAsiento l = n == 1 ? Venta(1000, 231, 21, 1331) : Venta(500, 105, 21, 605);
            l.asiento = n;
            l.numero = QStringLiteral("0000000%1").arg(n);
            ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
        }
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("UPDATE MV_ASIENTOS SET %1 = '1 OR 1=1' WHERE NUMERO = '00000001'")
                                              .arg(QLatin1String(columna))));
        ASSERT_TRUE(Corre({}));
        const QStringList informe = Informe();
        ASSERT_EQ(informe.size(), 5);
        const bool aplicada = !informe[4].contains(QStringLiteral("NO APLICADO"));
        EXPECT_TRUE(informe[4].startsWith(QStringLiteral("15/03/2024\tFC000100000001A\t1000\t1100\t-100")));
        EXPECT_EQ(Netos(), (QStringList{aplicada ? QStringLiteral("1100.0000") : QStringLiteral("1000.0000"),
                                        QStringLiteral("500.0000"), QStringLiteral("500.0000")}));
    }
}

// The non-taxed pass lists a refused change with its reason, and the amount stays.
TEST_F(ConNetos, UnNoGravadoRechazadoSeListaComoNoAplicado) {
    LineaAsiento l = Venta(900, 210, 21, 1210);
    l.netoNoGravado = 100;
    ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("CREATE TRIGGER bloquea BEFORE UPDATE ON MV_ASIENTOS "
                                                     "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;")));
    guion->Responde(respuesta::Ignore);
    ControlNetos control = Control({QString(), QString(), true, true});
    ASSERT_TRUE(control.Ejecuta());
    EXPECT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(Informe().mid(3, 3), (QStringList{QStringLiteral("NO GRAVADO PUESTO EN 0"),
                                                QStringLiteral("FECHA\tCOMPROBANTE\tNETO\tNO GRAVADO"),
                                                QStringLiteral("15/03/2024\tFC000100000001A\t900\t100\tNO APLICADO: bloqueado")}));
    EXPECT_EQ(control.NoGravadosBorrados(), 0);
    EXPECT_EQ(ConsultaEnBase(Base(), QStringLiteral("SELECT printf('%.4f', LIVA_IMPNETONGRAV) FROM MV_ASIENTOS")),
              QStringList{QStringLiteral("100.0000")});
}

}  // namespace
}  // namespace kv::prueba
