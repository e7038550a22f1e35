// The header-against-detail control, headless and in its window, on a real company file.
#include "demo/generador.h"
#include "ivabooks/base_libro.h"
#include "ivabooks/control_detalle.h"
#include "ivabooks/frmkvlivadif3.h"
#include "platform/dialogos/dialogos.h"

namespace kv::prueba {
namespace {

const std::string kTitulos = "\r\n\r\nFECHA\tTC\tIDCOMPROBANTE\tCABECERA_TOTAL\tDETALLE_TOTAL\tDIFERENCIA\r\n";

class Detalle : public ConLibro {
protected:
    // Sold goods leave the stock: the quantity is negative.
    void Stock(const QString& tc, const QString& id, int secuencia, double cantidad, double precio,
               double impuestos = 0, double dtoItem = 0, int anulado = 0) {
        Sql(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDArticulo, Cantidad, "
                           "IMPORTE_S_IVA, IMPUESTOS, DtoItem, Anulado) VALUES ('%1', '%2', %3, '2024-03-15 00:00:00', "
                           "'A1', %4, %5, %6, %7, %8)")
                .arg(tc, id).arg(secuencia).arg(cantidad).arg(precio).arg(impuestos).arg(dtoItem).arg(anulado));
    }
    void Cpte(const QString& tc, const QString& id, const QString& descuento1 = "NULL", int complementario = 0) {
        Sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, PorcDescuento1, Complementario) "
                           "VALUES ('%1', '%2', '2024-03-15 00:00:00', %3, %4)")
                .arg(tc, id, descuento1).arg(complementario));
    }
    bool Corre(const QString& desde, const QString& hasta, const QString& tolerancia = "0.01", int respuesta = 3) {
        ControlDetalle c({desde, hasta, tolerancia},
                         ServiciosControl{gDB(), coma, *guion, avance, carpeta.ruta(), Responde(respuesta)});
        return c.Ejecuta();
    }
    std::string Informe() const { return carpeta.Lee(ControlDetalle::NombreInforme).toStdString(); }

    // Four vouchers: within the tolerance, one cent over it, without stock lines, with discounts.
    void Comprobantes() {
        Libro("FC", "0001", "00000001", "A", "2024-03-15", 100);
        Cpte("FC", "000100000001A");
        Stock("FC", "000100000001A", 1, -1, 99.99);
        Libro("FC", "0001", "00000002", "A", "2024-03-15", 60, 30, 10.02);
        Cpte("FC", "000100000002A");
        Stock("FC", "000100000002A", 1, -2, 50);
        Stock("FC", "000100000002A", 2, -5, 7, 0, 0, 1);  // cancelled line: left out
        Libro("TK", "0002", "00000003", "B", "2024-03-16", 50);
        Libro("NC", "0001", "00000004", "A", "2024-03-17", 168.9);
        Cpte("NC", "000100000004A", "10");
        // 2 x 100 less 10% of the voucher and 5% of the line; the taxes are added as stored.
        Stock("NC", "000100000004A", 1, -2, 100, 1.1, 5);
        Libro("ND", "0001", "00000005", "A", "2024-03-17", 20);
        Cpte("ND", "000100000005A", "NULL", 1);  // complementary voucher: its lines do not count
        Stock("ND", "000100000005A", 1, -1, 20);
        Libro("FP", "0001", "00000006", "A", "2024-03-17", 999);  // another type
    }
};

TEST_F(Detalle, SoloLasDiferenciasMayoresQueLaTolerancia) {
    Comprobantes();
    ASSERT_TRUE(Corre("", "31/03/2024", "0.01"));
    EXPECT_EQ(Informe(), "LIBRO DE IVA (Ventas)\r\nFECHA DESDE\t\tFECHA HASTA\t31/03/2024" + kTitulos +
                             "15/03/2024\tFC\t000100000002A\t100,02\t100\t0,02\r\n"
                             "17/03/2024\tND\t000100000005A\t20\t0\t20\r\n"
                             "16/03/2024\tTK\t000200000003B\t50\t0\t50\r\n");
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
    // The bar counts the rows whose totals may differ (the one exactly at the tolerance too).
    ASSERT_FALSE(avance.progresos.empty());
    EXPECT_EQ(avance.progresos.back().second, "  Leidos: 4 DE 4 2");
    // A larger tolerance, written with the comma.
    ASSERT_TRUE(Corre("16/03/2024", "31/03/2024", "20"));
    EXPECT_TRUE(Informe().ends_with(std::string(kTitulos + "16/03/2024\tTK\t000200000003B\t50\t0\t50\r\n")));
}

TEST_F(Detalle, TotalSegunStockEsElValorNegadoDeLasLineas) {
    Comprobantes();
    struct Caso { const char* tc; const char* id; qint64 diezmilesimos; } casos[] = {
        {"FC", "000100000001A", 999900}, {"NC", "000100000004A", 1689000}, {"ND", "000100000005A", 0},
        {"TK", "000200000003B", 0}, {"FC", "0001'", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(ControlDetalle::TotalSegunStock(gDB(), c.tc, c.id).Diezmilesimos(), c.diezmilesimos) << c.id;
}

TEST_F(Detalle, SinFechaHastaNoHayInformeYLaToleranciaDebeSerUnNumero) {
    Comprobantes();
    EXPECT_FALSE(Corre("01/03/2024", "  "));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "Debe informar la fecha hasta");
    EXPECT_TRUE(Informe().empty());
    EXPECT_EQ(ControlDetalle::Tolerancia("0,5").Diezmilesimos(), 5000);
    EXPECT_EQ(ControlDetalle::Tolerancia(" 0.01 ").Diezmilesimos(), 100);
    EXPECT_EQ(ControlDetalle::Tolerancia("0").Diezmilesimos(), 0);
}

// A date that is no date or a tolerance that is no tolerance stops the run whatever the
// answer: going on would check another range, or report every voucher, under a header that
// shows what was typed.
TEST_F(Detalle, UnaEntradaIlegibleDetieneLaCorridaAunqueSeOmita) {
    Comprobantes();
    struct Caso { const char *desde, *hasta, *tolerancia, *error; } casos[] = {
        {"", "31/03/2024", "abc", "No coinciden los tipos"},
        {"", "31/03/2024", "-0.01", "La diferencia a omitir no puede ser negativa"},
        {"x", "31/03/2024", "0.01", "No coinciden los tipos"},
        {"", "31/02/2024", "0.01", "No coinciden los tipos"},
    };
    for (const Caso& c : casos)
        for (int respuesta : {respuestas::Omitir, respuestas::Anular}) {
            errores.clear();
            EXPECT_FALSE(Corre(c.desde, c.hasta, c.tolerancia, respuesta)) << c.tolerancia << c.desde;
            EXPECT_EQ(errores, QStringList{c.error}) << c.hasta;
            EXPECT_TRUE(Informe().empty()) << c.desde << c.hasta;
        }
    // Retry reads it again: the error is shown until another answer is given.
    int veces = 0;
    ControlDetalle c({"", "31/03/2024", "-1"}, ServiciosControl{gDB(), coma, *guion, avance, carpeta.ruta(),
                                                                [&veces](const ErrorVB&) {
                                                                    return ++veces < 3 ? respuestas::Reintentar
                                                                                       : respuestas::Omitir;
                                                                }});
    EXPECT_FALSE(c.Ejecuta());
    EXPECT_EQ(veces, 3);
    EXPECT_FALSE(c.InformeAbierto());
}

// A Null among the header's amounts is no amount: the voucher is compared with what it has,
// and no line is left with the header of the voucher read before it.
TEST_F(Detalle, UnImporteNuloDeLaCabeceraValeCero) {
    Comprobantes();
    Sql("UPDATE MV_ASIENTOS SET LIVA_EXENTO = NULL WHERE NUMERO = '00000002'");
    Sql("UPDATE MV_ASIENTOS SET LIVA_IMPNETOGRAV = NULL, LIVA_IMPNETONGRAV = NULL, LIVA_EXENTO = NULL "
        "WHERE NUMERO = '00000004'");
    ASSERT_TRUE(Corre("", "31/03/2024"));
    EXPECT_EQ(Informe(), "LIBRO DE IVA (Ventas)\r\nFECHA DESDE\t\tFECHA HASTA\t31/03/2024" + kTitulos +
                             "15/03/2024\tFC\t000100000002A\t90\t100\t-10\r\n"
                             "17/03/2024\tNC\t000100000004A\t0\t168,9\t-168,9\r\n"
                             "17/03/2024\tND\t000100000005A\t20\t0\t20\r\n"
                             "16/03/2024\tTK\t000200000003B\t50\t0\t50\r\n");
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
}

TEST_F(Detalle, UnRangoVacioDejaSoloElEncabezado) {
    Comprobantes();
    ASSERT_TRUE(Corre("01/01/2025", "31/01/2025"));
    EXPECT_EQ(Informe(), "LIBRO DE IVA (Ventas)\r\nFECHA DESDE\t01/01/2025\tFECHA HASTA\t31/01/2025" + kTitulos);
}

TEST_F(Detalle, EmpresaGeneradaListaLasDiferenciasPlantadas) {
    demo::OpcionesGenerador op;
    op.comprobantes = 3000;
    ReiniciaObjetosDB();  // the company is made again: the connection of SetUp lets it go first
    demo::GeneraEmpresa(Base(), op);
    ConectaGlobal();
    ASSERT_TRUE(Corre("", "31/12/2024"));
    QStringList informados;
    for (const QString& l : QString::fromStdString(Informe()).split("\r\n", Qt::SkipEmptyParts).mid(3)) {
        const QStringList f = l.split('\t');
        ASSERT_EQ(f.size(), 6) << l.toStdString();
        informados << f[1] + '\t' + f[2] + '\t' + QString(f[5]).remove('-');  // its size
    }
    informados.sort();
    QStringList plantados = ConsultaEnBase(
        Base(), "SELECT TC || char(9) || SUCURSAL || NUMERO || LETRA || char(9) || REPLACE(ABS(DIFERENCIA), '.', ',') "
                "FROM AUX_FALLAS_PLANTADAS WHERE FALLA = 'CabeceraDetalle'");
    plantados.sort();
    EXPECT_FALSE(plantados.isEmpty());
    EXPECT_EQ(informados, plantados);
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
}

// ---- the window ------------------------------------------------------------------------------

// The run offers its report once, at its end; Salir asks nothing, before or after a run.
TEST_F(Detalle, LaVentanaPreguntaAlTerminarYNoAlSalir) {
    Comprobantes();
    frmKVLIVADIF3 v;
    v.Form_Load();
    EXPECT_EQ(v.windowTitle(), "CONTROL CABECERA / DETALLE");
    EXPECT_EQ(v.txtfields[2]->text(), "0.01");
    EXPECT_TRUE(v.optVentas->isChecked());
    EXPECT_EQ(v.Label5->text(), "Fecha desde:" + QString(19, ' ') + "hasta");
    v.show();
    // Salir before any run asks nothing; a refused run has no report to offer either.
    v.Marco.Salir->click();
    EXPECT_TRUE(guion->preguntas().empty());
    v.show();
    v.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);  // the blank "hasta", named before the run
    EXPECT_TRUE(guion->preguntas()[0].texto.contains(QStringLiteral("\"Fecha hasta\"")));
    v.Marco.Salir->click();
    EXPECT_EQ(guion->preguntas().size(), 1u);
    guion->Olvida();

    v.show();
    v.txtfields[1]->setText("31/03/2024");
    guion->Responde(respuesta::No);
    v.Marco.Ejecutar->click();
    const QString ruta = carpeta.ruta() + QDir::separator() + ControlDetalle::NombreInforme;
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "Se generó un archivo en \r\n" + ruta + "\r\n¿Desea abrirlo?");
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(v.isVisible());
    v.Marco.Salir->click();
    EXPECT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.TotalSegunStock("FC", "000100000001A").Diezmilesimos(), 999900);
}

}  // namespace
}  // namespace kv::prueba
