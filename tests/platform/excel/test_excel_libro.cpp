// The workbook model written as .xlsx and read back: values, formats, fonts, fills, borders,
// formulas, widths; and a failed save that leaves nothing behind.
#include "comun/comun.h"
#include "comun/lector_xlsx.h"
#include "platform/excel/excel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::prueba {
namespace {

using namespace kv::excel;

// Columns count in letters with no zero digit: 26 is Z, 27 starts over at AA, and 703 = 26·26 + 26
// + 1 is AAA. Zero, and 16385 past the last column a sheet has, give an empty name.
TEST(NombreColumna, LetrasDeColumna) {
    const std::pair<int, const char*> casos[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                                 {53, "BA"}, {703, "AAA"}, {0, ""}, {16385, ""}};
    for (const auto& [col, letra] : casos) EXPECT_EQ(NombreColumna(col), QString::fromLatin1(letra)) << col;
    int f = 0, c = 0;
    // The letters give the column and the digits the row: L is the twelfth letter, so L13 is row
    // 13, column 12.
    ASSERT_TRUE(LeeReferencia(QStringLiteral("L13"), f, c));
    EXPECT_EQ(f, 13);
    EXPECT_EQ(c, 12);
    // Digits before letters are not a reference.
    EXPECT_FALSE(LeeReferencia(QStringLiteral("13L"), f, c));
}

class LibroXlsx : public ConCarpeta {};

TEST_F(LibroXlsx, GuardaValoresFormatosYFormulas) {
    // A new workbook with two sheets, of which the active one is filled.
    Libro libro(2);
    Hoja& h = libro.ActiveSheet();
    // Cells() with no arguments is the whole sheet, so every cell takes size 11.
    h.Cells().FontSize(11);
    // Rows 1 to 1, columns 1 to 2: the range A1:B1.
    Rango encabezado(h, 1, 1, 1, 2);
    encabezado.BordersLineStyle(1);
    encabezado.InteriorColorIndex(5);
    // The reader reports colors as ARGB text, so white comes back as FFFFFFFF.
    encabezado.FontColor(0xFFFFFF);
    encabezado.FontBold(true);
    h.Cells(1, 1).Value(QStringLiteral("CODIGO"));
    h.Cells(1, 2).Value(QStringLiteral("IMPORTE <&>"));
    // The text format is set before the value so that 00012 is kept as text with its leading
    // zeros.
    h.Cells(2, 1).NumberFormat(QStringLiteral("@"));
    h.Cells(2, 1).Value(QStringLiteral("00012"));
    h.Cells(2, 2).NumberFormat(QStringLiteral("#,##0.00"));
    h.Cells(2, 2).Value(1234.5678);
    h.Cells(2, 2).InteriorColorIndex(15);
    // B3 is added to B2 by the SUM below: 1234.5678 + 0.0001 = 1234.5679, the value checked for
    // B4.
    h.Cells(3, 2).Value(0.0001);
    h.Cells(4, 2).FontStyle(QStringLiteral("Negrita"));
    // The formula is given with its leading equals sign; the file stores it without one.
    h.Cells(4, 2).Formula(QStringLiteral("=SUM(B2:B3)"));
    // In 255 only the low byte is set, and it reads back in the red place, FF0000, so that byte is
    // the red channel.
    h.Cells(1, 3).FontColor(255);
    // 500 / 90 is about 5.56 characters, and the check allows one more for padding.
    h.Columns(1).ColumnWidth(500 / 90.0);
    h.Columns(3).NumberFormat(QStringLiteral("dd/mm/yyyy"));

    const QString ruta = carpeta.archivo(QStringLiteral("libro.xlsx"));
    QString error;
    // SaveAs gives its reason through the optional error string.
    ASSERT_TRUE(libro.SaveAs(ruta, &error)) << error.toStdString();
    LectorXlsx x(ruta);
    ASSERT_TRUE(x.Existe());
    EXPECT_EQ(x[QStringLiteral("A1")].valor, QStringLiteral("CODIGO"));
    EXPECT_TRUE(x[QStringLiteral("A1")].negrita);
    EXPECT_TRUE(x[QStringLiteral("A1")].borde);
    // Color index 5 reads back as the fill FF0000FF, and index 15 below as FFC0C0C0.
    EXPECT_EQ(x[QStringLiteral("A1")].relleno, QStringLiteral("FF0000FF"));
    EXPECT_EQ(x[QStringLiteral("A1")].colorFuente, QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(x[QStringLiteral("B1")].valor, QStringLiteral("IMPORTE <&>"));
    EXPECT_EQ(x[QStringLiteral("A2")].valor, QStringLiteral("00012"));
    EXPECT_EQ(x[QStringLiteral("A2")].formato, QStringLiteral("@"));
    EXPECT_EQ(x[QStringLiteral("B2")].valor.toDouble(), 1234.5678);
    EXPECT_EQ(x[QStringLiteral("B2")].formato, QStringLiteral("#,##0.00"));
    EXPECT_EQ(x[QStringLiteral("B2")].relleno, QStringLiteral("FFC0C0C0"));
    EXPECT_FALSE(x[QStringLiteral("B2")].negrita);
    EXPECT_EQ(x[QStringLiteral("B4")].formula, QStringLiteral("SUM(B2:B3)"));
    EXPECT_TRUE(x[QStringLiteral("B4")].negrita);
    // A value is stored with the formula: here the sum of B2 and B3.
    EXPECT_DOUBLE_EQ(x[QStringLiteral("B4")].valor.toDouble(), 1234.5679);
    EXPECT_EQ(x[QStringLiteral("C1")].colorFuente, QStringLiteral("FFFF0000"));  // &HFF is red
    EXPECT_NEAR(x.Ancho(1), 500 / 90.0, 1.0);  // the file adds the cell padding
    // Two sheets, as a new workbook was asked for.
    EXPECT_TRUE(LectorXlsx::Partes(ruta).contains(QStringLiteral("xl/worksheets/sheet2.xml")));
}

// The tests' own zip reader: a workbook's parts come back whole; what is not a zip, or is cut
// short, or lacks the part, gives nothing (a test then fails on the missing cells).
TEST_F(LibroXlsx, ElLectorDeZipNoInventaPartes) {
    // A one-sheet workbook gives a sound zip, whose bytes are then damaged in several ways.
    Libro libro(1);
    libro.ActiveSheet().Cells(1, 1).Value(QStringLiteral("uno"));
    const QString ruta = carpeta.archivo(QStringLiteral("libro.xlsx"));
    QString error;
    ASSERT_TRUE(libro.SaveAs(ruta, &error)) << error.toStdString();
    const QByteArray bytes = carpeta.Lee(QStringLiteral("libro.xlsx"));
    EXPECT_TRUE(NombresZip(ruta).contains(QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(MiembroZip(ruta, QStringLiteral("xl/workbook.xml")).trimmed().endsWith("</workbook>"));
    // A member absent from a sound zip reads as empty.
    EXPECT_TRUE(MiembroZip(ruta, QStringLiteral("xl/no_esta.xml")).isEmpty());
    const struct {
        const char* nombre;
        QByteArray contenido;
    } danados[] = {
        {"vacio.xlsx", {}},
        {"texto.xlsx", "no es un zip\r\n"},
        {"cortado.xlsx", bytes.left(bytes.size() / 2)},
        {"sin_final.xlsx", bytes.left(bytes.size() - 10)},
    };
    for (const auto& d : danados) {
        const QString r = carpeta.Escribe(QString::fromLatin1(d.nombre), d.contenido);
        EXPECT_TRUE(NombresZip(r).isEmpty()) << d.nombre;
        EXPECT_TRUE(MiembroZip(r, QStringLiteral("xl/workbook.xml")).isEmpty()) << d.nombre;
        // LectorXlsx finds no workbook in any of them.
        EXPECT_FALSE(LectorXlsx(r).Existe()) << d.nombre;
    }
    // A file that does not exist lists no members either.
    EXPECT_TRUE(NombresZip(carpeta.archivo(QStringLiteral("no_existe.xlsx"))).isEmpty());
}

TEST_F(LibroXlsx, AutoAjusteMideElTextoMasLargo) {
    Libro libro(1);
    Hoja& h = libro.ActiveSheet();
    h.Cells(1, 1).Value(QStringLiteral("corto"));
    h.Cells(2, 1).Value(QStringLiteral("un texto bastante mas largo"));
    // A narrow width set by hand, which the autofit below replaces.
    h.Columns(1).ColumnWidth(2);
    h.Cells().EntireColumnAutoFit();
    const QString ruta = carpeta.archivo(QStringLiteral("ajuste.xlsx"));
    ASSERT_TRUE(libro.SaveAs(ruta));
    // The longer text has 27 characters, so the fitted width must exceed 27.
    EXPECT_GT(LectorXlsx(ruta).Ancho(1), 27.0);
}

TEST_F(LibroXlsx, UnaCarpetaInexistenteNoDejaArchivoYDiceElMotivo) {
    Libro libro(1);
    libro.ActiveSheet().Cells(1, 1).Value(1.0);
    QString error;
    const QString ruta = carpeta.archivo(QStringLiteral("no/existe/libro.xlsx"));
    // The missing folders are not created: saving fails with a reason and leaves no file.
    EXPECT_FALSE(libro.SaveAs(ruta, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(LibroXlsx, ReemplazaUnArchivoAnterior) {
    // The path already holds a file that is not a workbook at all.
    const QString ruta = carpeta.Escribe(QStringLiteral("viejo.xlsx"), "no es un libro");
    Libro libro(1);
    libro.ActiveSheet().Cells(1, 1).Value(QStringLiteral("nuevo"));
    ASSERT_TRUE(libro.SaveAs(ruta));
    EXPECT_EQ(LectorXlsx(ruta)[QStringLiteral("A1")].valor, QStringLiteral("nuevo"));
    // No side file stays beside the replaced workbook.
    EXPECT_EQ(ArchivosAparte(QFileInfo(ruta).path()), QStringList());
}

#ifndef _WIN32
// Anyone who can write the destination folder may plant links there: under the name the workbook
// used to be written aside with, or under its own name. A link is never written through: the
// file it points to stays as it was, and the workbook takes the name as a file of its own.
TEST_F(LibroXlsx, UnEnlacePlantadoEnLaCarpetaNoSeSigue) {
    const struct {
        const char* nombre;
        const char* enlace;  // where the link is planted, beside libro.xlsx
        bool roto;           // pointing at nothing
    } casos[] = {{"junto al nombre aparte", "libro.xlsx.kvtmp", false},
                 {"en el nombre del libro", "libro.xlsx", false},
                 {"roto, en el nombre del libro", "libro.xlsx", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a fresh folder, so a link from one case cannot reach the next.
        CarpetaPrueba otra;
        QDir().mkpath(otra.archivo(QStringLiteral("compartida")));
        const QString ajeno = otra.Escribe(QStringLiteral("del usuario.txt"), "no se toca");
        const QString enlace = otra.archivo(QStringLiteral("compartida/") + QLatin1String(c.enlace));
        // In the broken case the link points at a path that does not exist.
        ASSERT_TRUE(QFile::link(c.roto ? otra.archivo(QStringLiteral("no existe.txt")) : ajeno, enlace));
        const QString ruta = otra.archivo(QStringLiteral("compartida/libro.xlsx"));
        Libro libro(1);
        libro.ActiveSheet().Cells(1, 1).Value(QStringLiteral("nuevo"));
        QString error;
        ASSERT_TRUE(libro.SaveAs(ruta, &error)) << error.toStdString();
        EXPECT_EQ(otra.Lee(QStringLiteral("del usuario.txt")), QByteArray("no se toca"));
        // Writing through the broken link would have created its target.
        EXPECT_FALSE(QFile::exists(otra.archivo(QStringLiteral("no existe.txt"))));
        EXPECT_FALSE(QFileInfo(ruta).isSymLink());
        EXPECT_EQ(LectorXlsx(ruta)[QStringLiteral("A1")].valor, QStringLiteral("nuevo"));
        QStringList quedan = ArchivosAparte(QFileInfo(ruta).path());
        // The planted link may remain; any other leftover fails the check.
        quedan.removeOne(QLatin1String(c.enlace));
        EXPECT_EQ(quedan, QStringList());
    }
}
#endif

TEST(HtmlDeHoja, EscapaLosTextosYMuestraLosFormatos) {
    // A sheet on its own, with no workbook around it.
    Hoja h(QStringLiteral("Hoja1"));
    h.Cells(1, 1).Value(QStringLiteral("<b>&"));
    h.Cells(1, 2).NumberFormat(QStringLiteral("#,##0.00"));
    h.Cells(1, 2).Value(1234567.5);
    const QString html = HtmlDeHoja(h);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&")));
    // The grouping and decimal marks follow the locale, so either spelling passes.
    EXPECT_TRUE(html.contains(QStringLiteral("1.234.567,50")) || html.contains(QStringLiteral("1,234,567.50")));
}

}  // namespace
}  // namespace kv::prueba
