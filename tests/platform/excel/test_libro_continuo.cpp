// The workbook written as it is filled: the same cells, formats and widths as the model
// writes for the same sheet, a refused row that leaves no file, and memory that does not grow
// with the rows.
#include "comun/comun.h"
#include "comun/disco_lleno.h"
#include "comun/lector_xlsx.h"
#include "comun/variable_entorno.h"
#include "platform/excel/libro_continuo.h"
#include "platform/excel/xlsx_comun.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <functional>
#include <zlib.h>

namespace kv::prueba {
namespace {

using namespace kv::excel;

struct CeldaCaso {
    int fila, columna;
    Contenido valor;
    Formato formato;
};

Formato ConNumero(const char* formato, int relleno = -1) {
    Formato f;
    f.formatoNumero = QString::fromLatin1(formato);
    f.colorInterior = relleno;
    return f;
}

// A header, texts, amounts, dates, a blank with a fill and a total: what an export writes.
std::vector<CeldaCaso> Casos() {
    Formato encabezado;
    encabezado.colorFuente = 0xFFFFFF;
    encabezado.negrita = true;
    encabezado.colorInterior = 5;
    encabezado.bordes = 1;
    Formato total;
    total.negrita = true;
    total.formatoNumero = QStringLiteral("#,##0.00");
    return {
        {1, 1, QStringLiteral("CODIGO"), encabezado},
        {1, 2, QStringLiteral("IMPORTE <&>"), encabezado},
        {1, 3, QStringLiteral("FECHA"), encabezado},
        {2, 3, 45352.0, ConNumero("dd/mm/yyyy")},  // a row's cells in any order
        {2, 1, QStringLiteral("00012"), ConNumero("@")},
        {2, 2, 1234567.5, ConNumero("#,##0.00")},
        {3, 1, QStringLiteral("ñandú"), ConNumero("", 15)},
        {3, 2, -0.25, ConNumero("", 15)},
        {3, 3, std::monostate{}, ConNumero("", 15)},
        {3, 4, QString(), ConNumero("", 15)},
        {4, 3, 45352.75, ConNumero("dd/mm/yyyy hh:mm:ss")},
        {4, 4, 1e10, ConNumero("dd/mm/yyyy")},  // beyond the dates: measured as General
        {5, 2, Formula{QStringLiteral("=SUM(B2:B3)")}, total},
    };
}

void AplicaAlModelo(Hoja& h, const CeldaCaso& c) {
    Rango r = h.Cells(c.fila, c.columna);
    const Formato& f = c.formato;
    if (f.colorFuente >= 0) r.FontColor(f.colorFuente);
    if (f.negrita) r.FontBold(true);
    if (f.colorInterior >= 0) r.InteriorColorIndex(f.colorInterior);
    if (f.bordes) r.BordersLineStyle(f.bordes);
    if (!f.formatoNumero.isEmpty()) r.NumberFormat(f.formatoNumero);
    r.Value(c.valor);
}

class LibroContinuoXlsx : public ConCarpeta {};

TEST_F(LibroContinuoXlsx, EscribeLoMismoQueElModelo) {
    const QString rutaModelo = carpeta.archivo(QStringLiteral("modelo.xlsx"));
    const QString rutaContinuo = carpeta.archivo(QStringLiteral("continuo.xlsx"));
    {
        Libro libro(2);
        Hoja& h = libro.ActiveSheet();
        h.Cells().FontSize(11);
        for (const CeldaCaso& c : Casos()) AplicaAlModelo(h, c);
        h.Columns(1).ColumnWidth(500 / 90.0);
        h.Columns(3).NumberFormat(QStringLiteral("dd/mm/yyyy"));
        h.Cells().EntireColumnAutoFit();
        h.Columns(1).ColumnWidth(500 / 90.0);
        ASSERT_TRUE(libro.SaveAs(rutaModelo));
    }
    LibroContinuo libro(rutaContinuo, 2);
    ASSERT_TRUE(libro.Bien()) << libro.Error().toStdString();
    libro.ColumnWidth(1, 500 / 90.0);
    libro.FormatoColumna(3, ConNumero("dd/mm/yyyy"));
    bool ajustado = false;
    for (const CeldaCaso& c : Casos()) {
        if (c.fila == 3 && !ajustado) {
            // Fitted in the middle of the rows: the widths take the rows before and after.
            libro.AutoAjusta(1, MaxColumnas);
            ajustado = true;
        }
        if (const auto* f = std::get_if<Formula>(&c.valor))
            libro.EscribeFormula(c.fila, c.columna, f->texto, 1234567.25, c.formato);
        else
            libro.Escribe(c.fila, c.columna, c.valor, c.formato);
    }
    libro.AutoAjusta(1, MaxColumnas);  // the columns written since (the fourth)
    libro.ColumnWidth(1, 500 / 90.0);
    EXPECT_EQ(libro.UltimaFila(), 5);
    EXPECT_EQ(libro.UltimaColumna(), 4);
    QString error;
    ASSERT_TRUE(libro.Cierra(&error)) << error.toStdString();

    const LectorXlsx modelo(rutaModelo), continuo(rutaContinuo);
    ASSERT_TRUE(continuo.Existe());
    ASSERT_EQ(continuo.Referencias(), modelo.Referencias());
    for (const QString& ref : modelo.Referencias()) {
        const CeldaXlsx a = modelo[ref], b = continuo[ref];
        EXPECT_EQ(b.valor, a.valor) << ref.toStdString();
        EXPECT_EQ(b.tipo, a.tipo) << ref.toStdString();
        EXPECT_EQ(b.formula, a.formula) << ref.toStdString();
        EXPECT_EQ(b.negrita, a.negrita) << ref.toStdString();
        EXPECT_EQ(b.colorFuente, a.colorFuente) << ref.toStdString();
        EXPECT_EQ(b.relleno, a.relleno) << ref.toStdString();
        EXPECT_EQ(b.borde, a.borde) << ref.toStdString();
        EXPECT_EQ(b.formato, a.formato) << ref.toStdString();
    }
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(continuo.Ancho(c), modelo.Ancho(c)) << c;
    // What the two agree on, spelled out.
    EXPECT_EQ(continuo[QStringLiteral("A3")].valor, QStringLiteral("ñandú"));
    EXPECT_EQ(continuo[QStringLiteral("C2")].formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(continuo[QStringLiteral("B5")].formula, QStringLiteral("SUM(B2:B3)"));
    EXPECT_DOUBLE_EQ(continuo[QStringLiteral("B5")].valor.toDouble(), 1234567.25);
    EXPECT_EQ(continuo[QStringLiteral("D3")].relleno, QStringLiteral("FFC0C0C0"));
    EXPECT_NEAR(continuo.Ancho(1), 500 / 90.0, 1.0);
    EXPECT_NEAR(continuo.Ancho(2), 12 * 1.1 + 1, 1.0);  // "1.234.567,50" or "1,234,567.50"
    EXPECT_NEAR(continuo.Ancho(3), 19 * 1.1 + 1, 1.0);  // "01/03/2024 18:00:00", written after the call
    EXPECT_NEAR(continuo.Ancho(4), 11 * 1.1 + 1, 1.0);  // "10000000000"
    EXPECT_TRUE(LectorXlsx::Partes(rutaContinuo).contains(QStringLiteral("xl/worksheets/sheet2.xml")));
}

TEST_F(LibroContinuoXlsx, UnaFilaYaDejadaNoSeEscribeYNoQuedaArchivo) {
    const QString ruta = carpeta.Escribe(QStringLiteral("libro.xlsx"), "el libro de ayer");
    {
        LibroContinuo libro(ruta);
        libro.Escribe(2, 1, 1.0);
        libro.Escribe(1, 1, 2.0);
        EXPECT_FALSE(libro.Bien());
        libro.Escribe(3, 1, 3.0);  // nothing more is taken
        QString error;
        EXPECT_FALSE(libro.Cierra(&error));
        EXPECT_EQ(error, QStringLiteral("La fila 1 ya se escribió"));
    }
    EXPECT_EQ(carpeta.Lee(QStringLiteral("libro.xlsx")), QByteArray("el libro de ayer"));
    EXPECT_EQ(ArchivosAparte(QFileInfo(ruta).path()), QStringList());

    // A workbook abandoned without Cierra leaves nothing either.
    const QString otra = carpeta.archivo(QStringLiteral("abandonado.xlsx"));
    {
        LibroContinuo libro(otra);
        libro.Escribe(1, 1, QStringLiteral("a medias"));
    }
    EXPECT_FALSE(QFile::exists(otra));
    EXPECT_EQ(ArchivosAparte(QFileInfo(otra).path()), QStringList());

    LibroContinuo sinCarpeta(carpeta.archivo(QStringLiteral("no/existe/libro.xlsx")));
    EXPECT_FALSE(sinCarpeta.Bien());
    sinCarpeta.Escribe(1, 1, 1.0);
    QString error;
    EXPECT_FALSE(sinCarpeta.Cierra(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No existe la carpeta"))) << error.toStdString();
}

// libxlsxwriter writes its scratch files into the temporary folder and never tells when a write
// there fails: with the folder full it makes a workbook of empty or cut parts. Neither writer
// puts such a workbook in place: the reason is told and a file already there stays as it was.
TEST_F(LibroContinuoXlsx, ConLaCarpetaTemporalLlenaNoQuedaUnLibroRoto) {
    DiscoLleno lleno(carpeta.archivo(QStringLiteral("temporal")));
    if (!lleno.Hecho()) GTEST_SKIP() << lleno.Motivo().toStdString();
    VariableEntorno temp("TEMP", lleno.ruta()), tmpdir("TMPDIR", lleno.ruta());
    const QString ruta = carpeta.Escribe(QStringLiteral("libro.xlsx"), "el libro de ayer");
    const auto sinLibroNuevo = [&](bool escrito, const QString& error) {
        EXPECT_FALSE(escrito);
        EXPECT_TRUE(error.contains(QStringLiteral("temporal"))) << error.toStdString();
        EXPECT_EQ(carpeta.Lee(QStringLiteral("libro.xlsx")), QByteArray("el libro de ayer"));
        EXPECT_EQ(ArchivosAparte(QFileInfo(ruta).path()), QStringList());
    };
    {
        SCOPED_TRACE("escrito a medida que se llena");
        LibroContinuo libro(ruta);
        for (int f = 1; f <= 2000; ++f) libro.Escribe(f, 1, QStringLiteral("fila %1").arg(f));
        QString error;
        const bool escrito = libro.Cierra(&error);
        sinLibroNuevo(escrito, error);
    }
    {
        SCOPED_TRACE("guardado desde el modelo");
        Libro libro(1);
        for (int f = 1; f <= 2000; ++f) libro.ActiveSheet().Cells(f, 1).Value(QStringLiteral("fila %1").arg(f));
        QString error;
        const bool escrito = libro.SaveAs(ruta, &error);
        sinLibroNuevo(escrito, error);
    }
}

// Whether every part of a workbook reads as XML to its end, as a spreadsheet program reads it;
// the first part that does not, with the parser's reason.
QString ParteIlegible(const QString& ruta) {
    for (const QString& parte : LectorXlsx::Partes(ruta)) {
        if (!parte.endsWith(QLatin1String(".xml")) && !parte.endsWith(QLatin1String(".rels"))) continue;
        QXmlStreamReader r(MiembroZip(ruta, parte));
        while (!r.atEnd()) r.readNext();
        if (r.hasError()) return parte + QStringLiteral(": ") + r.errorString();
    }
    return {};
}

// A workbook of `filas` rows of texts (`texto(f, c)`, column 2 on) after a number in column 1,
// written with the temporary folder on a small disk of `kilobytes` that fills part-way, through
// the model or as it is filled. A workbook announced reads whole, every part and every cell as
// written; one refused is told with the temporary folder and leaves nothing. True when announced.
bool EscribeConTemporalChico(const CarpetaPrueba& carpeta, int kilobytes, bool modelo, int filas, int columnas,
                             const std::function<QString(int, int)>& texto) {
    SCOPED_TRACE(QStringLiteral("%1 KB, %2 filas, %3").arg(kilobytes).arg(filas)
                     .arg(modelo ? QStringLiteral("modelo") : QStringLiteral("continuo")).toStdString());
    const QString temporal = carpeta.archivo(QStringLiteral("t%1-%2-%3").arg(kilobytes).arg(filas).arg(modelo));
    DiscoLleno chico(temporal, kilobytes, false);
    if (!chico.Hecho()) {
        ADD_FAILURE() << chico.Motivo().toStdString();
        return false;
    }
    VariableEntorno temp("TEMP", temporal), tmpdir("TMPDIR", temporal);
    const QString ruta = carpeta.archivo(QStringLiteral("chico.xlsx"));
    QFile::remove(ruta);
    QString error;
    bool escrito = false;
    if (modelo) {
        Libro libro(3);
        for (int f = 1; f <= filas; ++f) {
            libro.ActiveSheet().Cells(f, 1).Value(double(f));
            for (int c = 2; c <= columnas; ++c) libro.ActiveSheet().Cells(f, c).Value(texto(f, c));
        }
        escrito = libro.SaveAs(ruta, &error);
    } else {
        LibroContinuo libro(ruta, 2);
        for (int f = 1; f <= filas; ++f) {
            for (int c = columnas; c >= 2; --c) libro.Escribe(f, c, texto(f, c));  // a row's cells in any order
            libro.Escribe(f, 1, double(f));
        }
        escrito = libro.Cierra(&error);
    }
    if (escrito) {
        EXPECT_EQ(ParteIlegible(ruta).toStdString(), "");
        const LectorXlsx leido(ruta);
        EXPECT_EQ(leido.Referencias().size(), filas * columnas);
        for (int f = 1; f <= filas; ++f) {
            EXPECT_EQ(leido[QStringLiteral("A%1").arg(f)].valor, QString::number(f));
            for (int c = 2; c <= columnas; ++c)
                if (leido[NombreColumna(c) + QString::number(f)].valor != texto(f, c))
                    return ADD_FAILURE() << "fila " << f << ", columna " << c, true;
        }
    } else {
        EXPECT_FALSE(QFile::exists(ruta));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(temporal))) << error.toStdString();
    }
    EXPECT_EQ(ArchivosAparte(QFileInfo(ruta).path()), QStringList());
    // The scratch folder goes, whatever the outcome.
    EXPECT_EQ(QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    return escrito;
}

// A small temporary disk, empty at the start, runs out part-way through the rows: libxlsxwriter
// loses rows and still closes the sheet well formed. A workbook is put in place only holding
// every row it was given; else the reason names the temporary folder and nothing is left.
TEST_F(LibroContinuoXlsx, UnDiscoTemporalChicoNoDejaPasarUnLibroConFilasDeMenos) {
    if (const DiscoLleno prueba(carpeta.archivo(QStringLiteral("prueba"))); !prueba.Hecho()) GTEST_SKIP() << prueba.Motivo().toStdString();
    const struct {
        int kilobytes, filas;
    } casos[] = {{64, 400}, {128, 1500}, {256, 2500}, {512, 3000}, {512, 8000}, {512, 200}};
    const auto texto = [](int f, int) { return QStringLiteral("fila %1 del libro de IVA, con su texto").arg(f); };
    int rechazados = 0;
    for (const auto& c : casos)
        for (const bool modelo : {false, true}) rechazados += !EscribeConTemporalChico(carpeta, c.kilobytes, modelo, c.filas, 2, texto);
    EXPECT_GE(rechazados, 6);  // the larger sheets cannot fit
}

// A long supplier name in the last row, the temporary folder on a small disk that fills at some
// point of every size: libxlsxwriter can lose a piece inside a text and still close the sheet
// with all its rows (a tag cut in the middle of the name, or a name silently shorter). Neither
// is announced.
TEST_F(LibroContinuoXlsx, UnLibroAnunciadoSeLeeEnteroEnCadaTamanoDeDisco) {
    if (const DiscoLleno prueba(carpeta.archivo(QStringLiteral("prueba"))); !prueba.Hecho()) GTEST_SKIP() << prueba.Motivo().toStdString();
    constexpr int kFilas = 87;
    const auto texto = [](int f, int c) {
        if (c == 2 && f == kFilas) return QStringLiteral("PROVEEDOR ") + QString(12000, QLatin1Char('N')) + QStringLiteral(" FIN");
        return c == 2 ? QStringLiteral("Proveedor %1 S.R.L. & Cía <compras>").arg(f) : QStringLiteral("dato %1 de la fila %2").arg(c).arg(f);
    };
    int anunciados = 0, rechazados = 0;
    for (int kilobytes = 8; kilobytes <= 200; kilobytes += 4)
        for (const bool modelo : {false, true}) (EscribeConTemporalChico(carpeta, kilobytes, modelo, kFilas, 12, texto) ? anunciados : rechazados)++;
    // Both outcomes are met: the small disks refuse, the large ones hold the workbook.
    EXPECT_GT(anunciados, 0);
    EXPECT_GT(rechazados, 0);
}

// With the destination's disk full the reason is the user's: which folder, and why.
TEST_F(LibroContinuoXlsx, ConElDiscoDelDestinoLlenoLaRazonNombraLaCarpeta) {
    DiscoLleno lleno(carpeta.archivo(QStringLiteral("destino")));
    if (!lleno.Hecho()) GTEST_SKIP() << lleno.Motivo().toStdString();
    const QString ruta = lleno.ruta() + QStringLiteral("/libro.xlsx");
    const auto abiertos = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(); };
    const qsizetype antes = abiertos();
    LibroContinuo libro(ruta);
    for (int f = 1; f <= 3000; ++f) libro.Escribe(f, 1, QStringLiteral("fila %1").arg(f));
    QString error;
    EXPECT_FALSE(libro.Cierra(&error));
    EXPECT_EQ(abiertos(), antes);
    EXPECT_EQ(error, QStringLiteral("No se pudo escribir el libro en la carpeta %1: puede faltar espacio en su disco.")
                         .arg(QDir::toNativeSeparators(lleno.ruta())));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(ArchivosAparte(QFileInfo(ruta).path()), QStringList());
}

// Each workbook's scratch files go with it, those of its empty sheets included (libxlsxwriter
// keeps these open to the end of the program, and on Windows their folder with them), whether
// the workbook was written, refused or abandoned.
TEST_F(LibroContinuoXlsx, NoQuedaNingunaCarpetaDeTrabajoNiArchivoAbierto) {
    const QString temporal = carpeta.archivo(QStringLiteral("temporal"));
    QDir().mkpath(temporal);
    VariableEntorno temp("TEMP", temporal), tmpdir("TMPDIR", temporal);
    const auto abiertos = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(); };
    const qsizetype antes = abiertos();
    {
        Libro libro(3);
        libro.ActiveSheet().Cells(1, 1).Value(QStringLiteral("uno"));
        EXPECT_TRUE(libro.SaveAs(carpeta.archivo(QStringLiteral("modelo.xlsx"))));
        EXPECT_FALSE(libro.SaveAs(carpeta.archivo(QStringLiteral("no/existe.xlsx"))));
    }
    {
        LibroContinuo libro(carpeta.archivo(QStringLiteral("continuo.xlsx")), 3);
        libro.Escribe(1, 1, QStringLiteral("uno"));
        EXPECT_TRUE(libro.Cierra());
    }
    {
        LibroContinuo libro(carpeta.archivo(QStringLiteral("abandonado.xlsx")), 2);
        libro.Escribe(1, 1, QStringLiteral("uno"));
    }
    {
        LibroContinuo libro(carpeta.archivo(QStringLiteral("rechazado.xlsx")), 2);
        libro.Escribe(2, 1, QStringLiteral("dos"));
        libro.Escribe(1, 1, QStringLiteral("uno"));  // a row already left
        EXPECT_FALSE(libro.Cierra());
    }
    EXPECT_EQ(QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
#ifdef __linux__
    EXPECT_EQ(abiertos(), antes);
#else
    (void)antes;
#endif
}

// What each sheet was given is counted back from its file: a whole workbook with other than its
// rows, its cells or its texts is not whole. Texts that look like the sheet's own markup ("<row",
// references, control characters the sheet escapes) are counted as texts.
TEST_F(LibroContinuoXlsx, LoQueCadaHojaRecibioSeCuentaDeNuevoEnElArchivo) {
    const QString ruta = carpeta.archivo(QStringLiteral("contado.xlsx"));
    std::vector<xlsx::HuellaHoja> dadas;
    {
        xlsx::ArchivoXlsx archivo(ruta);
        lxw_worksheet* h1 = archivo.AgregaHoja(QStringLiteral("Hoja1"));
        archivo.AgregaHoja(QStringLiteral("Hoja2"));
        for (int f = 1; f <= 500; ++f) {
            const QString texto = QStringLiteral("<row fila %1 &amp; ").arg(f) + QChar(1) + QStringLiteral("\r _x0041_");
            ASSERT_EQ(archivo.EscribeCelda(h1, f, 2, texto, nullptr, 0), LXW_NO_ERROR);
            ASSERT_EQ(archivo.EscribeCelda(h1, f, 1, double(f), nullptr, 0), LXW_NO_ERROR);  // a row's cells in any order
        }
        ASSERT_EQ(archivo.EscribeCelda(h1, 501, 1, Formula{QStringLiteral("=SUM(A1:A500)&\"<\"")}, nullptr, 125250), LXW_NO_ERROR);
        ASSERT_EQ(archivo.EscribeCelda(h1, 501, 2, QStringLiteral("primero"), nullptr, 0), LXW_NO_ERROR);
        ASSERT_EQ(archivo.EscribeCelda(h1, 501, 2, QStringLiteral("reemplazado"), nullptr, 0), LXW_NO_ERROR);  // written again
        ASSERT_EQ(archivo.EscribeCelda(h1, 502, 1, QString(), nullptr, 0), LXW_NO_ERROR);  // no cell: nothing written
        dadas = archivo.Huellas();
        ASSERT_TRUE(archivo.Termina()) << archivo.Error().toStdString();
    }
    ASSERT_EQ(dadas.size(), 2u);
    EXPECT_EQ(dadas[0].filas, 501);
    EXPECT_EQ(dadas[0].celdas, 1002);
    EXPECT_EQ(xlsx::FaltaEnLibro(ruta, dadas), QString());
    const auto otra = [&](auto cambio) {
        std::vector<xlsx::HuellaHoja> h = dadas;
        cambio(h);
        return xlsx::FaltaEnLibro(ruta, h);
    };
    EXPECT_EQ(otra([](auto& h) { ++h[0].filas; }), QStringLiteral("la hoja 1 tiene 501 de sus 502 filas"));
    EXPECT_EQ(otra([](auto& h) { h[1].filas = 1; }), QStringLiteral("la hoja 2 tiene 0 de sus 1 filas"));
    EXPECT_EQ(otra([](auto& h) { --h[0].celdas; }), QStringLiteral("la hoja 1 tiene 1002 de sus 1001 celdas"));
    // One text a byte shorter than it was given.
    EXPECT_EQ(otra([](auto& h) {
                  h[0].suma += xlsx::HuellaCelda(501, 2, xlsx::TipoCelda::Texto, 0, 10) -
                      xlsx::HuellaCelda(501, 2, xlsx::TipoCelda::Texto,
                                        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>("reemplazado"), 11)), 11);
              }),
              QStringLiteral("la hoja 1 no tiene en sus celdas lo que se escribió en ellas"));
    EXPECT_EQ(otra([](auto& h) { h.push_back({}); }), QStringLiteral("falta la hoja 3"));
}

// The reading back that decides whether a workbook is whole: a written one is, one cut short or
// with a byte changed inside a part is not.
TEST_F(LibroContinuoXlsx, UnLibroCortadoODanadoNoPasaPorEntero) {
    const QString ruta = carpeta.archivo(QStringLiteral("bueno.xlsx"));
    {
        LibroContinuo libro(ruta);
        for (int f = 1; f <= 500; ++f) libro.Escribe(f, 1, QStringLiteral("fila %1").arg(f));
        ASSERT_TRUE(libro.Cierra());
    }
    const QByteArray bueno = carpeta.Lee(QStringLiteral("bueno.xlsx"));
    EXPECT_EQ(xlsx::FaltaEnLibro(ruta), QString());
    QByteArray danado = bueno;
    // Inside the compressed sheet, the first part written: past the local header and its name.
    const qsizetype hoja = danado.indexOf("xl/worksheets/sheet1.xml") + 40;
    danado[hoja] = static_cast<char>(danado[hoja] ^ 0x5A);
    const struct {
        const char* nombre;
        QByteArray bytes;
    } casos[] = {{"cortado a la mitad", bueno.left(bueno.size() / 2)}, {"un byte cambiado", danado}, {"vacío", {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_NE(xlsx::FaltaEnLibro(carpeta.Escribe(QStringLiteral("malo.xlsx"), c.bytes)), QString());
    }
}

// A cell holds 32767 characters at most: a longer text is cut there with a mark that says so,
// never left out of the workbook.
TEST_F(LibroContinuoXlsx, UnTextoMasLargoQueUnaCeldaSeCortaConUnaMarca) {
    const QString ruta = carpeta.archivo(QStringLiteral("largo.xlsx"));
    const QString largo = QString(40000, QLatin1Char('x'));
    const QString justo = QString(32767, QLatin1Char('y'));
    {
        LibroContinuo libro(ruta);
        libro.Escribe(1, 1, largo);
        libro.Escribe(1, 2, justo);
        // The cut falls inside a character of two UTF-16 units: the character goes whole.
        libro.Escribe(1, 3, QString(32750, QLatin1Char('z')) + QString::fromUtf8("\U0001F600") + QString(100, QLatin1Char('z')));
        ASSERT_TRUE(libro.Cierra());
    }
    const LectorXlsx leido(ruta);
    const QString a1 = leido[QStringLiteral("A1")].valor;
    EXPECT_EQ(a1.size(), 32767);
    EXPECT_TRUE(a1.startsWith(QStringLiteral("xxxx")));
    EXPECT_TRUE(a1.endsWith(QStringLiteral("[texto cortado]"))) << a1.right(40).toStdString();
    EXPECT_EQ(leido[QStringLiteral("B1")].valor, justo);
    const QString c1 = leido[QStringLiteral("C1")].valor;
    EXPECT_EQ(c1, QString(32750, QLatin1Char('z')) + QStringLiteral(" [texto cortado]"));
}

TEST_F(LibroContinuoXlsx, DoscientasMilFilasSinQueCrezcaLaMemoria) {
    const QString ruta = carpeta.archivo(QStringLiteral("grande.xlsx"));
    constexpr int kFilas = 200000, kColumnas = 10;
    const Formato importe = ConNumero("#,##0.00"), fecha = ConNumero("dd/mm/yyyy"), gris = ConNumero("", 15);
    LibroContinuo libro(ruta, 2);
    const long antes = MemoriaKB("VmRSS:");
    long pico = antes;
    for (int f = 1; f <= kFilas; ++f) {
        const Formato& fondo = f % 2 ? gris : Formato{};
        libro.Escribe(f, 1, 45292.0 + f % 366, fecha);
        libro.Escribe(f, 2, QStringLiteral("FC"), fondo);
        libro.Escribe(f, 3, QStringLiteral("0001-%1").arg(f, 8, 10, QLatin1Char('0')), fondo);
        libro.Escribe(f, 4, QStringLiteral("Cliente número %1").arg(f % 977), fondo);
        for (int c = 5; c <= kColumnas; ++c) libro.Escribe(f, c, (f % 1000) * 1.25 + c, importe);
        if (f == 1) libro.AutoAjusta(1, kColumnas);
        if (f % 10000 == 0) pico = std::max(pico, MemoriaKB("VmRSS:"));
    }
    QString error;
    ASSERT_TRUE(libro.Cierra(&error)) << error.toStdString();
    pico = std::max(pico, MemoriaKB("VmRSS:"));
    const double mb = (pico - antes) / 1024.0;
    std::printf("[ medida  ] %d filas x %d columnas: %.1f MB más de memoria residente en su pico\n", kFilas,
                kColumnas, mb);
    // The whole sheet held in memory would take several hundred megabytes. AddressSanitizer holds
    // back every freed block for a while: the budget is the plain build's.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(mb, 40.0);
#endif

    const QByteArray hoja = MiembroZip(ruta, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(hoja.contains("<c r=\"J200000\"")) << "sin la última fila";
    // Measured over every row: the longest amount, "1.258,75" of row 999, has 8 characters,
    // which the file widens by the cell's padding.
    EXPECT_TRUE(hoja.contains("<col min=\"10\" max=\"10\" width=\"10.5703125\"")) << hoja.left(1200).toStdString();
}

}  // namespace
}  // namespace kv::prueba
