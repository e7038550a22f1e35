// The IVA-account control on vouchers written line by line: what each kind of voucher puts
// in the report, the refused dates, the report's name, and the window's run and end.
#include "comun/base_asientos.h"
#include "ivabooks/control_cuenta_iva.h"
#include "ivabooks/frmkvlivadif2.h"
#include "platform/basic/regional.h"
#include "platform/utilidades/util_windows.h"

#include <QFile>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));
const QString kCuenta = QStringLiteral("210301");

class CuentaIvaTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
    }
    // A sales voucher: the customer line carries the book data; then, unless `lineaIva` is
    // negative, a line of `cuentaIva` with that amount.
    void Venta(const QString& numero, double iva, double lineaIva, const QString& cuentaIva = kCuenta,
               double ivaRec = 0, const QString& fecha = QStringLiteral("2024-03-15 00:00:00")) {
        LineaAsiento l;
        l.fecha = fecha;
        l.asiento = ++asiento_;
        l.secuencia = 1;
        l.numero = numero;
        l.cuenta = QStringLiteral("1101");
        l.importe = 1000 + iva;
        l.livaTipo = QStringLiteral("VENTAS");
        l.netoGravado = 1000;
        l.iva = iva;
        l.ivaRec = ivaRec;
        l.total = 1000 + iva + ivaRec;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
        if (lineaIva < 0) return;
        l.livaTipo.clear();
        l.secuencia = 2;
        l.cuenta = cuentaIva;
        l.importe = lineaIva;
        l.debeHaber = QStringLiteral("H");
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    }
    bool Corre(EntradasCuentaIVA e, AvanceControl* avance = nullptr) {
        AvanceMudo mudo;
        ControlCuentaIVA c(std::move(e), ServiciosControl{gDB(), kComa, *guion, avance ? *avance : mudo, carpeta.ruta(),
                                                          [](const ErrorVB&) { return 3; }});
        return c.Ejecuta();
    }
    static EntradasCuentaIVA Marzo(const QString& cuenta = kCuenta) {
        return {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), cuenta, false};
    }
    QByteArray Informe(const QString& nombre = QStringLiteral("controlic3.xls")) const {
        QFile f(carpeta.archivo(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    static QByteArray Falta(const char* numero, const char* importe, const QString& cuenta = kCuenta) {
        return QByteArray("FC\t0001") + numero + "A\t" + importe + "\t1101\t\tNo esta la cuenta de IVA " +
               cuenta.toLatin1() + " en el asiento\r\n";
    }
    static QByteArray Difiere(const char* numero) {
        return QByteArray("FC\t0001\t") + numero + "\tA\tFC\t0001\t" + numero + "\tA\t15/03/2024\t1101\t\tDifiere importe con importe de la cuenta\r\n";
    }

private:
    int asiento_ = 0;
};

TEST_F(CuentaIvaTest, CadaClaseDeComprobante) {
    Venta("00000001", 210, 210);      // the line agrees
    Venta("00000002", 210, 210.1);    // within 0.1
    Venta("00000003", 210, 210.11);   // beyond it
    Venta("00000004", 210, 210, "110501");  // IVA on another account
    Venta("00000005", 210, -1);       // no IVA line at all
    Venta("00000006", 0, 50);         // no IVA: not looked at
    Venta("00000007", 210, 21, kCuenta, 21);  // agrees with the further IVA
    Venta("00000008", 210, 210, kCuenta, 0, "2024-04-01 00:00:00");  // out of the range
    ASSERT_TRUE(Corre(Marzo()));
    QByteArray esperado = Difiere("00000003") + Falta("00000004", "1210") + Falta("00000005", "1210");
    QByteArray informe = Informe();
    // No order is asked of the book: compare the lines as a set.
    QList<QByteArray> a = informe.split('\n'), b = esperado.split('\n');
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << informe.toStdString();
    EXPECT_TRUE(informe.endsWith("\r\n"));
    // The announcement names the real report.
    ASSERT_FALSE(guion->preguntas().empty());
    EXPECT_EQ(guion->preguntas()[0].texto, "Control Libro de IVA Ventas (cuenta 210301), se genera el archivo " +
                                               carpeta.archivo("controlic3.xls"));
}

TEST_F(CuentaIvaTest, SoloLaPrimeraLineaDeLaCuentaSeCompara) {
    Venta("00000021", 210, 99);
    LineaAsiento l;
    l.asiento = 1;  // same entry as the voucher above
    l.secuencia = 3;
    l.numero = "00000021";
    l.cuenta = kCuenta;
    l.importe = 210;
    ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    ASSERT_TRUE(Corre(Marzo()));
    EXPECT_EQ(Informe(), Difiere("00000021"));
}

TEST_F(CuentaIvaTest, CuentaEnBlancoInformaCadaComprobanteConIva) {
    Venta("00000031", 210, 210);
    Venta("00000032", 0, 0);
    ASSERT_TRUE(Corre(Marzo(QString())));
    EXPECT_EQ(Informe(), Falta("00000031", "1210", QString()));
}

TEST_F(CuentaIvaTest, CuentaConApostrofoNoRompeLaSentencia) {
    Venta("00000041", 210, 210, "21'03");
    ASSERT_TRUE(Corre(Marzo("21'03")));
    EXPECT_EQ(Informe(), QByteArray());
}

TEST_F(CuentaIvaTest, FechasRechazadasNoTocanElInforme) {
    struct Caso { const char* desde; const char* hasta; const char* mensaje; } casos[] = {
        {"", "31/03/2024", "Debe informar el periodo"},
        {"31/02/2024", "31/03/2024", "Debe informar el periodo"},
        {"01/03/2024", "  ", "Debe informar la fecha hasta"},
        // Ignoring the error of a to date that is no date would offer an empty report as a
        // clean book.
        {"01/03/2024", "xx", "Debe informar la fecha hasta"},
        {"01/03/2024", "31/02/2024", "Debe informar la fecha hasta"},
    };
    for (const Caso& c : casos) {
        guion->Olvida();
        EXPECT_FALSE(Corre({c.desde, c.hasta, kCuenta, false}));
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, c.mensaje);
        EXPECT_EQ(guion->preguntas()[0].titulo, QString());
    }
    EXPECT_FALSE(QFile::exists(carpeta.archivo("controlic3.xls")));
}

TEST_F(CuentaIvaTest, NombreDelInformePorMesYLibroVacio) {
    EXPECT_EQ(ControlCuentaIVA::NombreInforme("01/03/2024"), "controlic3.xls");
    EXPECT_EQ(ControlCuentaIVA::NombreInforme("15/12/2023"), "controlic12.xls");
    // A book without rows in the range leaves an empty report, replacing the last one.
    QFile viejo(carpeta.archivo("controlic3.xls"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo\r\n");
    viejo.close();
    ASSERT_TRUE(Corre({"01/03/2023", "31/03/2023", kCuenta, true}));
    EXPECT_EQ(Informe(), QByteArray());
}

// A Null among the IVA amounts reads as 0: a voucher without its account's line is reported
// whatever column holds the Null, and a line still agrees with the amounts that are there.
TEST_F(CuentaIvaTest, UnImporteNuloEsCero) {
    Venta("00000081", 210, -1);            // no line: reported
    Venta("00000082", 210, 210);           // agrees with the first amount
    Venta("00000083", 0, 21, kCuenta, 21); // only the further IVA, and its line agrees
    Venta("00000084", 210, 0);             // a line of 0 agrees with a Null amount, as with a 0
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_IMPIVAREC = NULL WHERE NUMERO IN ('00000081', '00000082', '00000084') "
                                      "AND LIVA_TIPO IS NOT NULL"));
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET LIVA_IMPIVA = NULL, LIVA_IMPIVA4 = NULL "
                                      "WHERE NUMERO = '00000083' AND LIVA_TIPO IS NOT NULL"));
    ASSERT_TRUE(Corre(Marzo()));
    EXPECT_EQ(Informe(), Falta("00000081", "1210"));
}

// A book that cannot be read is no clean book: with the error ignored, the run ends without
// offering its report, which says it is incomplete.
TEST_F(CuentaIvaTest, UnLibroIlegibleNoSeOfrece) {
    Venta("00000091", 210, -1);
    ASSERT_TRUE(EjecutaEnBase(Base(), "DROP VIEW LIBROIVAVENTAS"));
    AvanceMudo mudo;
    QStringList errores;
    ControlCuentaIVA c(Marzo(), ServiciosControl{gDB(), kComa, *guion, mudo, carpeta.ruta(), [&](const ErrorVB& e) {
                                                     errores << e.Description;
                                                     return respuestas::Omitir;
                                                 }});
    EXPECT_FALSE(c.Ejecuta());
    EXPECT_FALSE(errores.isEmpty());
    EXPECT_EQ(Informe(), AWindows1252(LineaInformeIncompleto) + "\r\n");
}

// The database hands over only the vouchers the check must judge: the progress counts those.
TEST_F(CuentaIvaTest, ProgresoPorComprobanteJuzgado) {
    Venta("00000061", 210, 210);
    Venta("00000062", 0, 0);
    Venta("00000063", 210, -1);
    Venta("00000064", 210, 210.11);
    AvanceGrabado avance;
    ASSERT_TRUE(Corre(Marzo(), &avance));
    ASSERT_EQ(avance.progresos.size(), 2u);
    EXPECT_EQ(avance.progresos.back().second, "  Leidos: 2 DE 2");
    EXPECT_DOUBLE_EQ(avance.progresos.back().first, 100.0);
}

TEST_F(CuentaIvaTest, ConcuerdaConToleranciaSobreValoresAbsolutos) {
    auto m = [](double d) { return Moneda::DesdeDoble(d); };
    struct Caso { double importe; double iva; bool concuerda; } casos[] = {
        {210, 210, true}, {210, -210, true}, {210.1, 210, true}, {209.9, 210, true},
        {210.1001, 210, false}, {100, 210, false}, {0, 0, true}, {0.1, 0, true}, {-0.1001, 0, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ControlCuentaIVA::Concuerda(m(c.importe), m(c.iva)), c.concuerda) << c.importe;
}

TEST_F(CuentaIvaTest, VentanaCorreYOfreceAbrirElInforme) {
    Venta("00000071", 210, -1);
    QStringList abiertos;
    auto anterior = UtilWin().EstableceAbridor([&](const QString& a, const QString&) {
        abiertos << a;
        return true;
    });
    EstableceEntornoControles({nullptr, &kComa});
    EjecutaEnBase(Base(), QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', 'IVA')").arg(kCuenta));
    frmKVLIVADIF2 w;
    w.Form_Load();
    w.txtfields[0]->setText("01/03/2024");
    w.txtfields[1]->setText("31/03/2024");
    w.txtfields[2]->setText(kCuenta);
    guion->Responde(respuesta::OK);
    guion->Responde(respuesta::Yes);
    w.Marco.Ejecutar->click();
    const QString ruta = carpeta.archivo("controlic3.xls");
    ASSERT_EQ(guion->preguntas().size(), 2u);
    EXPECT_EQ(guion->preguntas()[1].texto, "Se generó el archivo \r\n" + ruta + "\r\n¿Desea abrirlo?");
    EXPECT_EQ(guion->preguntas()[1].titulo, "Aviso al Usuario");
    EXPECT_EQ(guion->preguntas()[1].estilo, estilo::YesNo | estilo::Question);
    EXPECT_EQ(abiertos, QStringList{ruta});
    EXPECT_EQ(Informe(), Falta("00000071", "1210"));
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
    // "Salir" hides it; the fields stay for the next opening.
    w.show();
    w.Marco.Salir->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.txtfields[2]->text(), kCuenta);
    EstableceEntornoControles({});
    UtilWin().EstableceAbridor(anterior);
}

}  // namespace
}  // namespace kv::prueba
