// The export of a query to a workbook, on a real demo database, read back from the .xlsx.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "comun/lector_xlsx.h"
#include "controles/avance_control.h"
#include "exports/modexportarexcel.h"
#include "platform/dialogos/avisos.h"
#include "platform/excel/excel.h"
#include "visor_prueba.h"

#include <QDir>
#include <QFile>
#include <QThread>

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

// A table with what the rules tell apart: a code of digits, dates before and after a Null and
// with a time, a time of day alone, "FhUltimoCosto" with a time, zero and non-zero amounts, a
// Boolean, texts to trim, and a text expression whose size is known only at its last row.
class ExportarExcelMezcla : public ExportarExcel {
protected:
    void SetUp() override {
        ExportarExcel::SetUp();
        Ejecuta(gDB(), QStringLiteral("CREATE TABLE T_MIX (N INT, CODIGO VARCHAR(10), FECHA DATETIME, IMPORTE MONEY,"
                                      " SI BIT, FhUltimoCosto DATETIME, NOTA VARCHAR(40))"));
        Ejecuta(gDB(), QStringLiteral(
            "INSERT INTO T_MIX VALUES (1, '00012', NULL, 10.5, 1, '2024-03-01 10:30:00', ' a '),"
            " (2, '0', '2024-03-02 00:00:00', 0, 0, NULL, 'texto un poco mas largo'),"
            " (3, 'X1', '2024-03-03 08:15:00', -3.25, NULL, '2024-03-03 00:00:00', NULL),"
            " (4, '', '1899-12-30 07:00:00', 1234567.891, 1, NULL, '12,5'),"
            " (5, NULL, NULL, 2, 0, NULL, '0,00')"));
    }
    // The same export written as it is read, and held in the model (its file could not be
    // begun) then saved from the workbook left open; the two paths.
    std::pair<QString, QString> DosVeces(const QString& sql, const QString& totales) {
        const QString continuo = Exporta(sql, QStringLiteral("Mezcla"), totales);
        EXPECT_EQ(resultado, ModExportarExcel::Resultado::Hecho);
        guion->Responde(1);
        AvanceControl* sinCuadro = nullptr;
        EXPECT_EQ(ModExportarExcel::ExportarExcelPorRS(gDB(), *guion, sql, false, QStringLiteral("Mezcla"), {},
                                                       carpeta.archivo(QStringLiteral("falta/libro.xlsx")), sinCuadro,
                                                       totales),
                  ModExportarExcel::Resultado::Fallo);
        const QString modelo = carpeta.archivo(QStringLiteral("modelo.xlsx"));
        EXPECT_EQ(visor->mostrados.size(), 1u);
        if (!visor->mostrados.empty()) {
            EXPECT_TRUE(visor->mostrados.back()->SaveAs(modelo));
        }
        return {continuo, modelo};
    }
};

void MismoLibro(const LectorXlsx& a, const LectorXlsx& b) {
    ASSERT_TRUE(a.Existe() && b.Existe());
    ASSERT_EQ(a.Referencias(), b.Referencias());
    for (const QString& ref : a.Referencias()) {
        SCOPED_TRACE(ref.toStdString());
        const CeldaXlsx x = a[ref], y = b[ref];
        EXPECT_EQ(x.valor, y.valor);
        EXPECT_EQ(x.tipo, y.tipo);
        EXPECT_EQ(x.formula, y.formula);
        EXPECT_EQ(x.negrita, y.negrita);
        EXPECT_EQ(x.colorFuente, y.colorFuente);
        EXPECT_EQ(x.relleno, y.relleno);
        EXPECT_EQ(x.borde, y.borde);
        EXPECT_EQ(x.formato, y.formato);
    }
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(a.Ancho(c), b.Ancho(c)) << c;
}

TEST_F(ExportarExcelMezcla, ElLibroEscritoAlLeerEsElQueElModeloGuarda) {
    struct Caso {
        const char* sql;
        const char* totales;
    };
    const Caso casos[] = {
        // Dates fit every column; a total after the date column.
        {"SELECT N AS ID, CODIGO, FECHA, IMPORTE, SI, FhUltimoCosto, NOTA,"
         " CASE WHEN N > 2 THEN REPLICATE('z', N * 3) END AS EXPR, IMPORTE * 2 AS DOBLE FROM T_MIX ORDER BY N",
         "IMPORTE,DOBLE"},
        // No date: the widths of the defined sizes, the expression's known at its last row.
        {"SELECT CODIGO, IMPORTE, NOTA, CASE WHEN N > 2 THEN REPLICATE('z', N * 200) END AS EXPR FROM T_MIX ORDER BY N",
         "IMPORTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        visor->mostrados.clear();
        const auto [continuo, modelo] = DosVeces(QString::fromLatin1(c.sql), QString::fromLatin1(c.totales));
        MismoLibro(LectorXlsx(continuo), LectorXlsx(modelo));
    }
    // What the rules make of the first case.
    Exporta(QString::fromLatin1(casos[0].sql), QStringLiteral("Mezcla"), QString::fromLatin1(casos[0].totales));
    LectorXlsx x(carpeta.archivo(QStringLiteral("libro.xlsx")));
    EXPECT_EQ(x[QStringLiteral("B3")].formato, QString());  // a Null before any date
    EXPECT_EQ(x[QStringLiteral("B4")].formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(x[QStringLiteral("B5")].formato, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    EXPECT_EQ(x[QStringLiteral("B6")].formato, QStringLiteral("hh:mm:ss"));
    // A Null under a date takes the format its column took from it; so does the totals row.
    EXPECT_EQ(x[QStringLiteral("B7")].formato, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(x[QStringLiteral("B7")].relleno, QStringLiteral("FFC0C0C0"));
    EXPECT_EQ(x[QStringLiteral("B8")].formato, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(x[QStringLiteral("C8")].formula, QStringLiteral("SUM(C3:C7)"));
    EXPECT_DOUBLE_EQ(x[QStringLiteral("C8")].valor.toDouble(), 10.5 - 3.25 + 1234567.891 + 2);
    EXPECT_TRUE(x[QStringLiteral("H8")].negrita);
    EXPECT_EQ(x[QStringLiteral("A3")].formato, QStringLiteral("@"));  // digits stay text
    EXPECT_EQ(x[QStringLiteral("E3")].formato, QStringLiteral("dd/mm/yyyy"));  // FhUltimoCosto: the day alone
    EXPECT_EQ(x[QStringLiteral("F3")].valor, QStringLiteral("a"));
    EXPECT_EQ(x[QStringLiteral("F6")].formato, QStringLiteral("@"));  // "12,5" is a number kept as text
    EXPECT_EQ(x[QStringLiteral("F7")].formato, QString());  // "0,00" is zero
    EXPECT_EQ(x[QStringLiteral("D3")].valor, QStringLiteral("Verdadero"));
    EXPECT_GT(x.Ancho(7), 13.0);  // fitted to the longest text of the expression (15 z)
    Exporta(QString::fromLatin1(casos[1].sql), QStringLiteral("Mezcla"), QStringLiteral("IMPORTE"));
    LectorXlsx anchos(carpeta.archivo(QStringLiteral("libro.xlsx")));
    // 1000 bytes at its last row, none at its first: wider than a column of the least width.
    EXPECT_GT(anchos.Ancho(4), anchos.Ancho(1) + 5);
    EXPECT_EQ(anchos.Ancho(1), anchos.Ancho(3));
}

// A sink that counts what the export asks of it.
class AvanceContado : public AvanceControl {
public:
    int cedidos = 0;
    std::vector<std::pair<double, QString>> pintados;
    void Mensaje(const QString&) override {}
    void Progreso(double porcentaje, const QString& texto) override { pintados.emplace_back(porcentaje, texto); }
    void Cede() override { ++cedidos; }
};

TEST_F(ExportarExcel, ElAvanceSePintaPorTiempoYCedeUnaVezPorFila) {
    constexpr int kFilas = 3000;
    Ejecuta(gDB(), QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 11 UNION ALL SELECT n + 1 FROM s WHERE n < %1)"
                                  " INSERT INTO T_EXP SELECT 'C' || n, n, n, 'Cliente', n, n * 1.5, n, '2024-03-01 00:00:00', 1.5 FROM s")
                       .arg(kFilas + 10));
    AvanceContado avance;
    const QString ruta = carpeta.archivo(QStringLiteral("libro.xlsx"));
    ASSERT_EQ(ModExportarExcel::ExportarExcelPorRS(gDB(), *guion, QStringLiteral("SELECT * FROM T_EXP"), false,
                                                   QStringLiteral("Ventas"), {}, ruta, &avance, {}),
              ModExportarExcel::Resultado::Hecho);
    EXPECT_EQ(avance.cedidos, kFilas + 10);
    ASSERT_FALSE(avance.pintados.empty());
    EXPECT_LT(avance.pintados.size(), 200u);
    EXPECT_EQ(avance.pintados.front().second, QStringLiteral("Ventas Leidos: 1 DE 3010 Avance: "));
    EXPECT_DOUBLE_EQ(avance.pintados.back().first, 100.0);
    EXPECT_EQ(avance.pintados.back().second, QStringLiteral("Ventas Leidos: 3010 DE 3010 Avance: "));
}

// The progress sign of a run without a sink: each showing takes long enough for the next row to
// show it again; the operator cancels at the third.
class CartelQueCancela : public AvisosMudos {
public:
    QStringList lineas;
    void CartelMostrar(bool& cancelado, const std::optional<QString>&, const std::optional<QString>&,
                       const std::optional<QString>& linea3) override {
        lineas << linea3.value_or(QString());
        QThread::msleep(45);
        cancelado = lineas.size() == 3;
    }
};

TEST_F(ExportarExcel, CancelarEnElCartelGuardaLasFilasEscritasSinTotales) {
    auto cartel = std::make_shared<CartelQueCancela>();
    EstableceAvisos(cartel);
    const QString ruta = Exporta(QStringLiteral("SELECT CODIGO, IVA_21 FROM T_EXP ORDER BY CODIGO"), QStringLiteral("T"),
                                 QStringLiteral("IVA_21"));
    EstableceAvisos(nullptr);
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::Hecho);
    EXPECT_EQ(cartel->lineas, (QStringList{QStringLiteral("2 de 10"), QStringLiteral("3 de 10"), QStringLiteral("4 de 10")}));
    LectorXlsx x(ruta);
    EXPECT_EQ(x[QStringLiteral("A4")].valor, QStringLiteral("00002"));
    EXPECT_FALSE(x.Hay(QStringLiteral("A5")));
    EXPECT_FALSE(x.Hay(QStringLiteral("B5")));
}

TEST_F(ExportarExcel, UnLibroQueNoSePuedePonerEnSuLugarOUnaLecturaQueSeCortaNoSeAnuncian) {
    // The file's place is taken by a folder: the rows are written, the workbook cannot be put
    // there, and nothing is left beside it.
    const QString ruta = carpeta.archivo(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(QDir().mkpath(ruta));
    guion->Responde(1);
    Exporta(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_EXP"), QStringLiteral("Ventas"), {});
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::Fallo);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("No se pudo guardar el archivo ") + ruta));
    EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("*.kvtmp")}, QDir::AllEntries), QStringList());
    EXPECT_TRUE(visor->mostrados.empty());
    ASSERT_TRUE(QDir(ruta).removeRecursively());

    // A row that cannot be read half-way: no workbook, an old one of that name gone, and said.
    guion->Olvida();
    // The engine refuses the value for an INT column: it is planted in the file.
    ASSERT_TRUE(prueba::EjecutaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")),
                                      QStringLiteral("UPDATE T_EXP SET CANT = -9223372036854775807 - 1 WHERE NUM = 5")));
    ASSERT_TRUE(QFile(ruta).open(QIODevice::WriteOnly));
    guion->Responde(1);
    Exporta(QStringLiteral("SELECT CODIGO, ABS(CANT) AS CANTIDAD FROM T_EXP"), QStringLiteral("Ventas"), {});
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::Fallo);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("Se interrumpió la lectura de los datos: ")))
        << guion->preguntas()[0].texto.toStdString();
    EXPECT_TRUE(guion->preguntas()[0].texto.endsWith(QStringLiteral("No se guardó el archivo ") + ruta));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("*.kvtmp")}, QDir::AllEntries), QStringList());
    EXPECT_TRUE(visor->mostrados.empty());
    EXPECT_EQ(ModExportarExcel::ExcelActual(), nullptr);
}

TEST(LetraColumna, ListaCortaDeLetras) {
    const std::pair<int, const char*> casos[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, ""}, {-1, ""}};
    for (const auto& [i, letra] : casos) EXPECT_EQ(ModExportarExcel::LetraColumna(i), QString::fromLatin1(letra)) << i;
}

}  // namespace
}  // namespace kv::prueba
