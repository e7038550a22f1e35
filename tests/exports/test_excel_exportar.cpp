// The export of a query to a workbook, on a real demo database, read back from the .xlsx.
#include "comun/fixture_db_dll.h"
#include "comun/lector_xlsx.h"
#include "controles/avance_control.h"
#include "exports/modexportarexcel.h"
#include "platform/excel/excel.h"
#include "visor_prueba.h"

#include <QFile>

namespace kv::prueba {
namespace {

class ExportarExcel : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        // A result whose second field is "ID" and whose amounts are money.
        Ejecuta(gDB(), QStringLiteral(
            "CREATE TABLE T_EXP (CODIGO VARCHAR(10), ID INT, NUM INT, NOMBRE VARCHAR(30), CANT INT,"
            " IMPORTE_TOTAL MONEY, IVA_21 MONEY, FECHA DATETIME, TASA FLOAT)"));
        for (int i = 1; i <= 10; ++i)
            Ejecuta(gDB(), QStringLiteral("INSERT INTO T_EXP VALUES ('%1', 99, %2, ' Cliente %2 ', %3, %4, %5,"
                                          " '2024-03-%6 00:00:00', 1.5)")
                               .arg(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')))
                               .arg(i)
                               .arg(i % 2 == 0 ? 0 : i)
                               .arg(i == 3 ? QStringLiteral("0") : QStringLiteral("%1.2345").arg(i * 100))
                               .arg(i * 21)
                               .arg(i, 2, 10, QLatin1Char('0')));
    }
    QString Exporta(const QString& sql, const QString& titulo, const QString& totales, bool previa = false,
                    const QString& subtitulo = {}) {
        const QString ruta = carpeta.archivo(QStringLiteral("libro.xlsx"));
        AvanceControl* sinCuadro = nullptr;
        resultado = ModExportarExcel::ExportarExcelPorRS(gDB(), *guion, sql, previa, titulo, subtitulo, ruta, sinCuadro, totales);
        return ruta;
    }
    ConVisorPrueba conVisor;
    std::shared_ptr<VisorPrueba>& visor = conVisor.visor;
    ModExportarExcel::Resultado resultado = ModExportarExcel::Resultado::Fallo;
};

TEST_F(ExportarExcel, EncabezadoFilasFormatosYTotales) {
    const QString ruta = Exporta(QStringLiteral("SELECT CODIGO, ID, NUM AS Id, NOMBRE, CANT, IMPORTE_TOTAL, IVA_21, FECHA, TASA,"
                                                " NUM * 0.5 AS MITAD FROM T_EXP ORDER BY NUM"),
                                 QStringLiteral("Ventas"), QStringLiteral("IMPORTE_TOTAL,IVA_21"));
    ASSERT_EQ(resultado, ModExportarExcel::Resultado::Hecho);
    LectorXlsx x(ruta);
    ASSERT_TRUE(x.Existe());
    // Title row: title in B1, red and bold.
    EXPECT_EQ(x[QStringLiteral("B1")].valor, QStringLiteral("Ventas"));
    EXPECT_TRUE(x[QStringLiteral("B1")].negrita);
    EXPECT_EQ(x[QStringLiteral("B1")].colorFuente, QStringLiteral("FFFF0000"));
    // Header in row 2 without the "ID" field; "Id" keeps its column.
    const QStringList encabezado{"CODIGO", "Id", "NOMBRE", "CANT", "IMPORTE_TOTAL", "IVA_21", "FECHA", "TASA", "MITAD"};
    for (int i = 0; i < encabezado.size(); ++i) {
        const QString ref = excel::NombreColumna(i + 1) + QStringLiteral("2");
        EXPECT_EQ(x[ref].valor, encabezado[i]) << ref.toStdString();
        EXPECT_TRUE(x[ref].negrita);
        EXPECT_TRUE(x[ref].borde);
        EXPECT_EQ(x[ref].relleno, QStringLiteral("FF0000FF"));
        EXPECT_EQ(x[ref].colorFuente, QStringLiteral("FFFFFFFF"));
    }
    EXPECT_FALSE(x.Hay(QStringLiteral("J2")));
    // The date text of the title row sits over the last column.
    EXPECT_FALSE(x[QStringLiteral("I1")].valor.isEmpty());
    // A code of digits stays text, with its zeros.
    EXPECT_EQ(x[QStringLiteral("A3")].valor, QStringLiteral("00001"));
    EXPECT_EQ(x[QStringLiteral("A3")].formato, QStringLiteral("@"));
    // Texts are trimmed; whole numbers carry no format; zero goes without a format.
    EXPECT_EQ(x[QStringLiteral("C3")].valor, QStringLiteral("Cliente 1"));
    EXPECT_EQ(x[QStringLiteral("D3")].valor, QStringLiteral("1"));
    EXPECT_EQ(x[QStringLiteral("D3")].formato, QString());
    EXPECT_EQ(x[QStringLiteral("D4")].valor, QStringLiteral("0"));
    // Money with its four decimals and the two-decimal format; a zero amount unformatted.
    EXPECT_DOUBLE_EQ(x[QStringLiteral("E3")].valor.toDouble(), 100.2345);
    EXPECT_EQ(x[QStringLiteral("E3")].formato, QStringLiteral("#,##0.00"));
    EXPECT_EQ(x[QStringLiteral("E5")].formato, QString());
    // A date shown day first, as a real date.
    EXPECT_EQ(x[QStringLiteral("G3")].formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_DOUBLE_EQ(x[QStringLiteral("G3")].valor.toDouble(), 45352);  // 01/03/2024
    // Floating-point columns, declared or computed, are numbers with the number format.
    for (const char* ref : {"H3", "I3"}) {
        EXPECT_EQ(x[QString::fromLatin1(ref)].formato, QStringLiteral("#,##0.00")) << ref;
        EXPECT_EQ(x[QString::fromLatin1(ref)].tipo, QStringLiteral("n")) << ref;
    }
    EXPECT_DOUBLE_EQ(x[QStringLiteral("H3")].valor.toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(x[QStringLiteral("I4")].valor.toDouble(), 1.0);
    // Zebra: odd rows grey, even rows no fill.
    EXPECT_EQ(x[QStringLiteral("B3")].relleno, QStringLiteral("FFC0C0C0"));
    EXPECT_EQ(x[QStringLiteral("B4")].relleno, QString());
    EXPECT_EQ(x[QStringLiteral("B5")].relleno, QStringLiteral("FFC0C0C0"));
    // Totals under the last record (row 12), in bold.
    EXPECT_EQ(x[QStringLiteral("E13")].formula, QStringLiteral("SUM(E3:E12)"));
    EXPECT_TRUE(x[QStringLiteral("E13")].negrita);
    EXPECT_EQ(x[QStringLiteral("F13")].formula, QStringLiteral("SUM(F3:F12)"));
    EXPECT_DOUBLE_EQ(x[QStringLiteral("F13")].valor.toDouble(), 21.0 * 55);
    EXPECT_FALSE(x.Hay(QStringLiteral("A13")));
}

TEST_F(ExportarExcel, SinFilasNoHayLibroYElArchivoViejoSeBorra) {
    const QString ruta = carpeta.archivo(QStringLiteral("libro.xlsx"));
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    Exporta(QStringLiteral("SELECT * FROM T_EXP WHERE 1=0"), QStringLiteral("Ventas"), {});
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::SinFilas);
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(ModExportarExcel::ExcelActual(), nullptr);
    EXPECT_TRUE(guion->preguntas().empty());  // the caller tells it
}

TEST_F(ExportarExcel, UnaConsultaQueLaBaseRechazaLaDiceLaCapaDeDatosUnaVez) {
    guion->Responde(3);  // Anular
    const QString ruta = Exporta(QStringLiteral("SELECT * FROM T_NO_EXISTE"), QStringLiteral("Ventas"), {});
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::Fallo);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.contains(QStringLiteral("T_NO_EXISTE"))) << guion->preguntas()[0].texto.toStdString();
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_TRUE(visor->mostrados.empty());
}

TEST_F(ExportarExcel, VistaPreviaNoGuardaYDejaElLibroAbierto) {
    const QString ruta = Exporta(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_EXP"), QStringLiteral("Ventas"), {}, true);
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::Hecho);
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(visor->previas, 1);
    ASSERT_EQ(visor->mostrados.size(), 1u);
    EXPECT_TRUE(visor->html.contains(QStringLiteral("Cliente 10")));
}

TEST_F(ExportarExcel, SinTituloConSubtituloElEncabezadoVaEnLaFila2YLosTotalesDesdeLa3) {
    const QString ruta = Exporta(QStringLiteral("SELECT CODIGO, IVA_21 FROM T_EXP"), {}, QStringLiteral("IVA_21"),
                                 false, QStringLiteral("Marzo"));
    LectorXlsx x(ruta);
    EXPECT_EQ(x[QStringLiteral("A1")].valor, QStringLiteral("Marzo"));
    EXPECT_EQ(x[QStringLiteral("A2")].valor, QStringLiteral("CODIGO"));
    EXPECT_EQ(x[QStringLiteral("B13")].formula, QStringLiteral("SUM(B3:B12)"));
}

TEST_F(ExportarExcel, UnArchivoQueNoSePuedeGuardarSeAvisaYElLibroQuedaAbierto) {
    AvanceControl* sinCuadro = nullptr;
    guion->Responde(1);
    const QString ruta = carpeta.archivo(QStringLiteral("falta/libro.xlsx"));
    EXPECT_EQ(ModExportarExcel::ExportarExcelPorRS(gDB(), *guion, QStringLiteral("SELECT CODIGO FROM T_EXP"), false,
                                                   QStringLiteral("T"), {}, ruta, sinCuadro, {}),
              ModExportarExcel::Resultado::Fallo);
    ASSERT_FALSE(guion->preguntas().empty());
    EXPECT_TRUE(guion->preguntas().back().texto.startsWith(QStringLiteral("No se pudo guardar el archivo ") + ruta));
    EXPECT_EQ(visor->mostrados.size(), 1u);
}

TEST(LetraColumna, ListaCortaDeLetras) {
    const std::pair<int, const char*> casos[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, ""}, {-1, ""}};
    for (const auto& [i, letra] : casos) EXPECT_EQ(ModExportarExcel::LetraColumna(i), QString::fromLatin1(letra)) << i;
}

}  // namespace
}  // namespace kv::prueba
