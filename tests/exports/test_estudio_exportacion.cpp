// The accounting-firm export run: its filter and queries, the order of the outputs, the
// sibling programs' lists, the stamps in the configuration table and the notices.
#include "comun/base_asientos.h"
#include "comun/base_demo.h"
#include "comun/disco_lleno.h"
#include "comun/fixture_db_dll.h"
#include "comun/lector_xlsx.h"
#include "comun/lector_zip.h"
#include "comun/variable_entorno.h"
#include "controles/avance_control.h"
#include "demo/generador.h"
#include "exports/exportacion_estudio.h"
#include "platform/basic/conversiones.h"
#include "visor_prueba.h"
#include "startup/modglobal.h"
#include "startup/modglobal_lanzador.h"
#include "startup/procesos.h"

#include <QDir>

namespace kv::prueba {
namespace {

// The cases pin how ArmaWhere builds the filter: no input gives an empty clause, each date adds
// one bound, and the unit is trimmed of blanks and line breaks before being joined with AND. When
// only the unit is given the clause opens with upper-case WHERE, while a date-led clause opens
// with " Where". A unit of only "\r\n" trims to nothing and adds no condition.
TEST(FiltroEstudio, FechasYUnidad) {
    // Each row holds the from date, the to date, the business unit as typed, and the exact clause
    // expected.
    const struct {
        const char *desde, *hasta, *unidad, *esperado;
    } casos[] = {
        {"", "", "", ""},
        {"", "31/03/2024", "", " Where FECHA <= '31/03/2024'"},
        {"01/03/2024", "", "", " Where FECHA >= '01/03/2024'"},
        {"01/03/2024", "31/03/2024", " 1\r\n\r\n", " Where FECHA >= '01/03/2024' AND FECHA <= '31/03/2024' AND UNEGOCIO = '1'"},
        {"", "", "\r\n", ""},
        {"", "", "O'H", " WHERE UNEGOCIO = 'O''H'"},  // doubled once, not twice
    };
    // The three inputs are streamed on failure so the failing row can be told apart.
    for (const auto& c : casos)
        EXPECT_EQ(ExportacionEstudio::ArmaWhere(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), QString::fromUtf8(c.unidad)),
                  QString::fromUtf8(c.esperado))
            << c.desde << "|" << c.hasta << "|" << c.unidad;
}

// SentenciaSalida adds the filter differently by output: only the entries query carries the list
// of excluded voucher types.
TEST(FiltroEstudio, SentenciasSinYConFiltro) {
    // With no filter, the type exclusions open their own WHERE.
    EXPECT_EQ(ExportacionEstudio::SentenciaSalida(SalidaEstudio::Asientos, {}),
              QStringLiteral(" SELECT *  FROM Gb_AsientosCC    WHERE  ( TC <> 'TK' AND TC <> 'TKFC' AND TC <> 'FP' and TC <> 'NCFP'"
                             " AND TC <> 'CB' AND TC <> 'CBFP' AND TC <> 'CBCT') ORDER BY FECHA"));
    // With a filter, the exclusions follow the last date as "  AND  ( TC <> ...", so the query has
    // a single WHERE.
    EXPECT_TRUE(ExportacionEstudio::SentenciaSalida(SalidaEstudio::Asientos, QStringLiteral(" Where FECHA >= '01/03/2024'"))
                    .contains(QStringLiteral("'01/03/2024'  AND  ( TC <> 'TK'")));
    // The purchases book has no type exclusions; only the filter, here empty, and ORDER BY FECHA.
    EXPECT_EQ(ExportacionEstudio::SentenciaSalida(SalidaEstudio::IvaCompras, {}), QStringLiteral(" SELECT *  FROM LibroIvaCompras_Contadores   ORDER BY FECHA"));
    // The detail outputs are ordered by date, then voucher type, then voucher id.
    EXPECT_EQ(ExportacionEstudio::SentenciaSalida(SalidaEstudio::DetalleCompras, {}),
              QStringLiteral(" SELECT *  FROM VT_DETALLExLIBROIVA_CPRA  ORDER BY VT_DETALLExLIBROIVA_CPRA.FECHA, TC, IDCOMPROBANTE"));
    // Only the end is checked; the sales detail selects a long column list.
    EXPECT_TRUE(ExportacionEstudio::SentenciaSalida(SalidaEstudio::DetalleVentas, {}).endsWith(
        QStringLiteral("VT_DETALLExLIBROIVA.Consumo FROM VT_DETALLExLIBROIVA VT_DETALLExLIBROIVA  ORDER BY VT_DETALLExLIBROIVA.FECHA, TC, IDCOMPROBANTE")));
}

// The demo company connected, with the workbooks, notices and sibling starts recorded.
class ExportacionDemo : public ConBaseDemo {
protected:
    // The order matters: global state is reset before the hook, and the PreparaBase hook writes
    // the company file before ConectaGlobal connects to it.
    void SetUp() override {
        ConBaseDemo::SetUp();
        ModGlobal::ReiniciaEstado();
        PreparaBase();
        ConectaGlobal();
        // The launcher is replaced: it records "file name|parameters" and returns 4321 when
        // arranca is set, or 0 otherwise. A later test shows a 0 is taken as a program that did
        // not start.
        previo = EstableceIniciadorProceso([this](const QString& programa, const QString& parametros) -> qint64 {
            arranques << QFileInfo(programa).fileName() + QLatin1Char('|') + parametros;
            return arranca ? 4321 : 0;
        });
        // Workbooks are not written here: each call is recorded and reported as Hecho, so this
        // fixture leaves no xlsx files on disk.
        servicios.ExportaExcel = [this](const QString& sql, const QString& titulo, const QString& archivo, AvanceControl*,
                                        const QString& totales) {
            libros.push_back({sql, titulo, archivo, totales});
            return ModExportarExcel::Resultado::Hecho;
        };
        // Notices are recorded as "message|title|style", the form the expected lists below compare
        // against.
        servicios.MostrarAviso = [this](const QString& m, const QString& t, int s) { avisos << m + QLatin1Char('|') + t + QLatin1Char('|') + QString::number(s); };
    }
    // This undoes SetUp in reverse: the previous launcher goes back before the global state is
    // reset.
    void TearDown() override {
        EstableceIniciadorProceso(previo);
        ModGlobal::ReiniciaEstado();
        ConBaseDemo::TearDown();
    }
    // Reads a key straight from the company file's configuration table. value(0) gives an empty
    // string when the key has no row, which the tests treat as "not stamped".
    QString Cfg(const QString& clave) {
        return ConsultaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")),
                              QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QLatin1Char('\''))
            .value(0);
    }
    // The hook does nothing for the demo company; ExportacionReal overrides it to generate a
    // company.
    virtual void PreparaBase() {}
    // Lists which of outputs 0 to 7 carry a ULTIMACONTADORES<n> stamp. For example, stamps only
    // for outputs 0 and 5 give {"0", "5"}.
    QStringList Sellos() {
        QStringList sellados;
        for (int n = 0; n < 8; ++n)
            if (!Cfg(QStringLiteral("ULTIMACONTADORES") + QString::number(n)).isEmpty()) sellados << QString::number(n);
        return sellados;
    }
    // One recorded call to ExportaExcel.
    struct Libro {
        QString sql, titulo, archivo, totales;
    };
    // Whether the recorded launcher reports a start (non-zero) or a failure (0).
    bool arranca = true;
    // The launcher in place before SetUp; TearDown restores it.
    IniciadorProceso previo;
    // Starts from the program's own services; SetUp then swaps in recorders for workbooks and
    // notices.
    ServiciosExportacionEstudio servicios = ServiciosExportacionEstudio::DelPrograma();
    std::vector<Libro> libros;
    QStringList avisos, arranques;
};

// Runs all eight outputs with a padded unit and a March 2024 range.
TEST_F(ExportacionDemo, TodasLasSalidasEnSuOrden) {
    DatosExportacionEstudio d;
    d.Destino = carpeta.archivo(QStringLiteral("Estudio Uno"));
    d.UnidadNegocio = QStringLiteral("  1 ");
    d.FhDesde = QStringLiteral("01/03/2024");
    d.FhHasta = QStringLiteral("31/03/2024");
    d.Genera.fill(true);
    ASSERT_TRUE(ExportacionEstudio(d, servicios, *guion).Ejecuta());

    const QString pre = d.Destino + QDir::separator();
    // The SIAP output is a folder named month-year from the start date: 01/03/2024 gives "3-2024",
    // with no leading zero.
    const QString mes = QDir::toNativeSeparators(pre + QStringLiteral("SIAP/3-2024/"));
    EXPECT_TRUE(QDir(mes).exists());
    // This fixes the run order: sales detail, SIAP folder, purchases detail, the purchases book as
    // xlsx then PDF, the sales book as PDF then xlsx, and entries last. Dates lose their slashes
    // in file names, so 01/03/2024 becomes 01032024.
    const QStringList esperados = {
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("DetalleLibroIVAVentas_01032024_31032024.xlsx|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + mes + QStringLiteral("|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("DetalleLibroIVACompras_01032024_31032024.xlsx|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("LibroIVACompras_01032024_31032024.xlsx|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("LibroIVACompras_01032024_31032024.PDF|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("LibroIVAVentas_01032024_31032024.PDF|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("LibroIVAVentas_01032024_31032024.xlsx|ATENCION|5"),
        QStringLiteral("Se ha generado el archivo ") + pre + QStringLiteral("Asientos_01032024_31032024.xlsx|ATENCION|5"),
    };
    EXPECT_EQ(avisos, esperados);
    // Five of the eight outputs go through ExportaExcel; the SIAP folder and both PDFs come from
    // sibling programs.
    ASSERT_EQ(libros.size(), 5u);
    EXPECT_EQ(libros[0].titulo, QStringLiteral("Detalle Ventas"));
    EXPECT_TRUE(libros[0].totales.isEmpty());
    EXPECT_EQ(libros[2].titulo, QStringLiteral("Iva Compras"));
    // Only the purchases book passes totals, a list of 17 comma-separated entries; the sales
    // detail passes none.
    EXPECT_EQ(libros[2].totales.split(QLatin1Char(',')).size(), 17);
    EXPECT_EQ(libros[3].titulo, QStringLiteral("Iva Ventas"));
    EXPECT_EQ(libros[4].titulo, QStringLiteral("Asientos"));  // what it holds
    // The unit "  1 " reaches the entries query trimmed, followed by the type exclusions.
    EXPECT_TRUE(libros[4].sql.contains(QStringLiteral("AND UNEGOCIO = '1'  AND  ( TC <> 'TK'")));

    // Three sibling starts: the SIAP program first, then the purchases PDF (tipo C), then the
    // sales PDF (tipo V).
    ASSERT_EQ(arranques.size(), 3);
    EXPECT_TRUE(arranques[0].startsWith(QStringLiteral("UT_Quenasmorel.EXE|")));
    // The dates and the SIAP folder travel as '|'-separated items after @ParametroAdicional=.
    EXPECT_TRUE(arranques[0].contains(QStringLiteral("@ParametroAdicional=@FHD:01/03/2024|@FHH:31/03/2024|@DEST:") + mes + QLatin1Char('|')))
        << arranques[0].toStdString();
    // The path holds a blank: the PDF list still reaches the program whole.
    EXPECT_TRUE(arranques[1].contains(QStringLiteral("@ParametroAdicional=@tipo:C|@FHD:01/03/2024|@FHH:31/03/2024|@Ung:1|@arch:") +
                                      pre + QStringLiteral("LibroIVACompras_01032024_31032024|")))
        << arranques[1].toStdString();
    EXPECT_TRUE(arranques[2].contains(QStringLiteral("@tipo:V|")));

    // The trimmed unit is saved; the destination is saved as given. Every one of the eight outputs
    // gets a stamp.
    EXPECT_EQ(Cfg(QStringLiteral("UNEGOCIOCONT")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral("DESTINO_ARCHIVOSCONT")), d.Destino);
    for (int n = 0; n < 8; ++n) EXPECT_NE(Cfg(QStringLiteral("ULTIMACONTADORES") + QString::number(n)), QString()) << n;
}

// Outputs 5 and 0 are chosen in that order, yet 0 is still written first.
TEST_F(ExportacionDemo, SoloCincoYCeroCeroVaPrimero) {
    DatosExportacionEstudio d;
    d.Destino = carpeta.ruta();
    d.Genera[5] = d.Genera[0] = true;
    ASSERT_TRUE(ExportacionEstudio(d, servicios, *guion).Ejecuta());
    ASSERT_EQ(libros.size(), 2u);
    // With both dates empty, both date parts of the name stay empty, leaving the double
    // underscore.
    EXPECT_TRUE(libros[0].archivo.endsWith(QStringLiteral("DetalleLibroIVAVentas__.xlsx")));
    // With no filter, the entries query opens its own WHERE.
    EXPECT_TRUE(libros[1].sql.contains(QStringLiteral("Gb_AsientosCC    WHERE  ( TC")));
    EXPECT_TRUE(arranques.isEmpty());
    // Output 1 was not chosen, so it has no stamp.
    EXPECT_EQ(Cfg(QStringLiteral("ULTIMACONTADORES1")), QString());
}

// A destination of blanks only counts as none: one warning, no workbooks, no notices, and a false
// result.
TEST_F(ExportacionDemo, SinCarpetaAvisaYNoGeneraNada) {
    DatosExportacionEstudio d;
    d.Destino = QStringLiteral("   ");
    d.UnidadNegocio = QStringLiteral(" 7 ");
    d.Genera.fill(true);
    EXPECT_FALSE(ExportacionEstudio(d, servicios, *guion).Ejecuta());
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Debe informar la carpeta destino"));
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Atencion"));
    EXPECT_TRUE(libros.empty());
    EXPECT_TRUE(avisos.isEmpty());
    // The unit is trimmed to "7" even though the run stops.
    EXPECT_EQ(Cfg(QStringLiteral("UNEGOCIOCONT")), QStringLiteral("7"));  // saved before the check
}

// The run keeps its settings, dates its stamps and starts its sibling programs only through
// the services it is handed: the program's own configuration, clock and launcher stay untouched.
TEST_F(ExportacionDemo, GuardaFechaYArrancaPorSusServicios) {
    // The services are swapped for recorders: configuration writes, server clock and launcher.
    QStringList grabados, lanzados;
    const QDateTime fecha(QDate(2024, 4, 2), QTime(9, 30));
    // Stamp keys are formatted as dates so the fixed clock can be compared; other values use their
    // canonical text.
    servicios.GrabaConfiguracion = [&](const QString& clave, const Valor& valor) {
        grabados << clave + QLatin1Char('=') + (clave.startsWith(QLatin1String("UltimaContadores"))
                                                    ? CDate(valor).toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                                                    : TextoCanonico(valor));
    };
    servicios.FechaServidor = [&] { return fecha; };
    // Returns 7, a non-zero result, so the launched outputs are taken as started and stamped.
    servicios.Lanza = [&](const QString& programa, QString&, bool entera) {
        lanzados << programa + (entera ? QStringLiteral("|entera") : QStringLiteral("|corta"));
        return 7;
    };
    DatosExportacionEstudio d;
    d.Destino = carpeta.ruta();
    d.UnidadNegocio = QStringLiteral(" 3 ");
    d.FhDesde = QStringLiteral("01/03/2024");
    // Outputs 1 and 7 are sibling programs and output 2 is a workbook, so the three services are
    // all used.
    d.Genera[1] = d.Genera[2] = d.Genera[7] = true;
    ASSERT_TRUE(ExportacionEstudio(d, servicios, *guion).Ejecuta());
    // Settings are written first, then one stamp per chosen output in output order, each with the
    // fixed clock's time.
    EXPECT_EQ(grabados, (QStringList{QStringLiteral("UNEGOCIOCONT=3"), QStringLiteral("DESTINO_ARCHIVOSCONT=") + carpeta.ruta(),
                                     QStringLiteral("UltimaContadores1=02/04/2024 09:30"),
                                     QStringLiteral("UltimaContadores2=02/04/2024 09:30"),
                                     QStringLiteral("UltimaContadores7=02/04/2024 09:30")}));
    // Through Lanza the program name carries a "SHELL:" prefix. The SIAP program asks for the
    // whole parameter line; the other asks for the short one.
    EXPECT_EQ(lanzados, (QStringList{QStringLiteral("SHELL:UT_Quenasmorel.EXE|entera"),
                                     QStringLiteral("SHELL:RP_Dravintelos.EXE|corta")}));
    // Neither the default launcher nor the company's own configuration table was touched.
    EXPECT_TRUE(arranques.isEmpty());
    EXPECT_EQ(Sellos(), QStringList());
    EXPECT_EQ(Cfg(QStringLiteral("UNEGOCIOCONT")), QString());
}

// A sibling program that does not start has been told by the launcher: its output is neither
// announced nor stamped.
TEST_F(ExportacionDemo, UnProgramaQueNoArrancaNoSeAnunciaNiSeSella) {
    // The launcher now returns 0 for every program.
    arranca = false;
    DatosExportacionEstudio d;
    d.Destino = carpeta.ruta();
    d.FhDesde = QStringLiteral("01/03/2024");
    d.Genera[1] = d.Genera[6] = true;
    ASSERT_TRUE(ExportacionEstudio(d, servicios, *guion).Ejecuta());
    // Both sibling outputs, 1 and 6, were still attempted.
    EXPECT_EQ(arranques.size(), 2);
    // Each start that fails gives its own "Opcion no Implementada!" message, and nothing is
    // announced or stamped.
    ASSERT_EQ(guion->preguntas().size(), 2u);
    for (const auto& p : guion->preguntas()) EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Opcion no Implementada!")));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(Sellos(), QStringList());
}

// The real export on a generated company, its workbooks read back from the files.
class ExportacionReal : public ExportacionDemo {
protected:
    // Writes a generated company with 300 vouchers into the file that SetUp connects to
    // afterwards.
    void PreparaBase() override {
        demo::OpcionesGenerador op;
        op.comprobantes = 300;
        demo::GeneraEmpresa(carpeta.archivo(QStringLiteral("DEMO.sqlite")), op);
    }
    // Puts back the program's own services so real workbooks are written, keeping only the notice
    // recorder from the base SetUp.
    void SetUp() override {
        ExportacionDemo::SetUp();
        auto aviso = servicios.MostrarAviso;
        servicios = ServiciosExportacionEstudio::DelPrograma();
        servicios.MostrarAviso = aviso;
    }
    // Passes the recorded progress so the captions shown while a workbook is written can be
    // checked.
    bool Corre(const DatosExportacionEstudio& d) { return ExportacionEstudio(d, servicios, *guion, &avance).Ejecuta(); }
    // A March 2024 run with the listed outputs chosen. Each index is cast to size_t to index
    // Genera.
    static DatosExportacionEstudio Marzo(const QString& destino, std::initializer_list<int> salidas) {
        DatosExportacionEstudio d;
        d.Destino = destino;
        d.FhDesde = QStringLiteral("01/03/2024");
        d.FhHasta = QStringLiteral("31/03/2024");
        for (const int n : salidas) d.Genera[static_cast<size_t>(n)] = true;
        return d;
    }
    // The notice text in the "message|title|style" form recorded by the base fixture.
    static QString Generado(const QString& ruta) {
        return QStringLiteral("Se ha generado el archivo ") + ruta + QStringLiteral("|ATENCION|5");
    }
    ConVisorPrueba conVisor;
    AvanceGrabado avance;
};

// A blank typed after the folder's name: the folder made is the folder written into.
TEST_F(ExportacionReal, LosLibrosEscritosSeAnuncianYSeSellan) {
    // The destination is typed with a trailing blank; the files, notice paths and saved
    // destination all use the trimmed folder.
    ASSERT_TRUE(Corre(Marzo(carpeta.archivo(QStringLiteral("Estudio ")), {0, 5})));
    const QString pre = carpeta.archivo(QStringLiteral("Estudio")) + QDir::separator();
    const QString ventas = pre + QStringLiteral("DetalleLibroIVAVentas_01032024_31032024.xlsx");
    const QString asientos = pre + QStringLiteral("Asientos_01032024_31032024.xlsx");
    EXPECT_TRUE(guion->preguntas().empty()) << guion->preguntas()[0].texto.toStdString();
    EXPECT_EQ(avisos, (QStringList{Generado(ventas), Generado(asientos)}));
    // Only the two outputs written are stamped.
    EXPECT_EQ(Sellos(), (QStringList{QStringLiteral("0"), QStringLiteral("5")}));
    EXPECT_EQ(Cfg(QStringLiteral("DESTINO_ARCHIVOSCONT")), carpeta.archivo(QStringLiteral("Estudio")));

    // The workbook of entries says what it holds, in its title and in its progress caption.
    LectorXlsx x(asientos);
    ASSERT_TRUE(x.Existe());
    // B1 holds the title, A2 the first column header, and A3 shows at least one data row was
    // written.
    EXPECT_EQ(x[QStringLiteral("B1")].valor, QStringLiteral("Asientos"));
    EXPECT_EQ(x[QStringLiteral("A2")].valor, QStringLiteral("FECHA"));
    EXPECT_TRUE(x.Hay(QStringLiteral("A3")));
    QStringList titulos;
    // Each caption reads "<title> Leidos: ...". Cutting at " Leidos: " and dropping repeats leaves
    // one title per workbook, in order.
    for (const auto& [porcentaje, texto] : avance.progresos) titulos << texto.section(QStringLiteral(" Leidos: "), 0, 0);
    titulos.removeDuplicates();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Detalle Ventas"), QStringLiteral("Asientos")}));
    EXPECT_TRUE(LectorXlsx(ventas).Existe());
}

// With a range that has no data, each of the five workbooks is told as not generated with the
// reason. There is no question and no stamp, and the folder holds no files.
TEST_F(ExportacionReal, UnPeriodoSinDatosSeDiceYNoSeSella) {
    DatosExportacionEstudio d = Marzo(carpeta.archivo(QStringLiteral("Estudio")), {0, 2, 3, 4, 5});
    d.FhDesde = QStringLiteral("01/01/2030");
    d.FhHasta = QStringLiteral("31/01/2030");
    ASSERT_TRUE(Corre(d));
    const QString pre = d.Destino + QDir::separator();
    QStringList esperados;
    // The expected names follow the same run order as the full run.
    for (const char* nombre : {"DetalleLibroIVAVentas_", "DetalleLibroIVACompras_", "LibroIVACompras_", "LibroIVAVentas_", "Asientos_"})
        esperados << QStringLiteral("No se ha generado el archivo ") + pre + QLatin1String(nombre) +
                         QStringLiteral("01012030_31012030.xlsx: no hay datos para el periodo|ATENCION|5");
    EXPECT_EQ(avisos, esperados);
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(Sellos(), QStringList());
    EXPECT_TRUE(QDir(d.Destino).entryList(QDir::Files).isEmpty());
}

// An empty file blocks the destination's parent, so the folder cannot be created.
TEST_F(ExportacionReal, UnaCarpetaQueNoSePuedeCrearSeDiceUnaVez) {
    QFile archivo(carpeta.archivo(QStringLiteral("archivo")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    DatosExportacionEstudio d = Marzo(carpeta.archivo(QStringLiteral("archivo/Estudio")), {});
    d.Genera.fill(true);
    EXPECT_FALSE(Corre(d));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    // The one message names the folder and the file in its way, both in native separators. Nothing
    // else runs and the result is false.
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(d.Destino) +
                                               QStringLiteral(": ") + QDir::toNativeSeparators(carpeta.archivo(QStringLiteral("archivo"))) +
                                               QStringLiteral(" es un archivo, no una carpeta."));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(arranques.isEmpty());
    EXPECT_EQ(Sellos(), QStringList());
}

// A workbook that cannot be saved (its name taken by a folder) is told once with its cause;
// the next output goes on.
TEST_F(ExportacionReal, UnLibroQueNoSePuedeGuardarNoSeAnunciaNiSeSella) {
    const QString destino = carpeta.archivo(QStringLiteral("Estudio"));
    const QString ventas = destino + QDir::separator() + QStringLiteral("DetalleLibroIVAVentas_01032024_31032024.xlsx");
    // A folder made at the workbook's own path makes saving it fail.
    ASSERT_TRUE(QDir().mkpath(ventas));
    ASSERT_TRUE(Corre(Marzo(destino, {0, 5})));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    // The message starts with the path and a line break; the next check shows a cause follows.
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("No se pudo guardar el archivo ") + ventas + QStringLiteral("\r\n")));
    EXPECT_GT(guion->preguntas()[0].texto.size(), (QStringLiteral("No se pudo guardar el archivo \r\n") + ventas).size());
    // The entries workbook is still written, announced and stamped after the failure.
    EXPECT_EQ(avisos, QStringList{Generado(destino + QDir::separator() + QStringLiteral("Asientos_01032024_31032024.xlsx"))});
    EXPECT_EQ(Sellos(), QStringList{QStringLiteral("5")});
}

// With the temporary folder full the workbook comes out broken from the writer: it is told with
// its cause, neither announced nor stamped, and no file is left under its name.
TEST_F(ExportacionReal, ConLaCarpetaTemporalLlenaNoSeAnunciaNiSeSella) {
    // If a full temporary disk cannot be set up on this machine, the test is skipped with the
    // reason.
    DiscoLleno lleno(carpeta.archivo(QStringLiteral("temporal")));
    if (!lleno.Hecho()) GTEST_SKIP() << lleno.Motivo().toStdString();
    // Both variables point at the full disk, since Qt reads TMPDIR on Unix and TEMP on Windows.
    VariableEntorno temp("TEMP", lleno.ruta()), tmpdir("TMPDIR", lleno.ruta());
    const QString destino = carpeta.archivo(QStringLiteral("Estudio"));
    const QString asientos = destino + QDir::separator() + QStringLiteral("Asientos_01032024_31032024.xlsx");
    ASSERT_TRUE(Corre(Marzo(destino, {5})));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    const QString& texto = guion->preguntas()[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo guardar el archivo ") + asientos + QStringLiteral("\r\nEl libro quedó incompleto")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(lleno.ruta())) << texto.toStdString();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(Sellos(), QStringList());
    // The broken workbook is removed, leaving no file under its name.
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
}

// With the temporary folder on a small disk, empty at the start, libxlsxwriter runs out of room
// part-way through a sheet and closes it well formed all the same. A workbook is announced only
// holding every row a run with room writes; one that does not is told and left nowhere.
TEST_F(ExportacionReal, ConUnDiscoTemporalChicoSoloSeAnuncianLibrosConTodasSusFilas) {
    // Counts the rows in the first sheet's XML inside the xlsx archive.
    const auto filas = [](const QString& libro) {
        return MiembroZip(libro, QStringLiteral("xl/worksheets/sheet1.xml")).count("<row ");
    };
    const QString referencia = carpeta.archivo(QStringLiteral("Referencia"));
    // A run with room gives the reference row count for each workbook.
    ASSERT_TRUE(Corre(Marzo(referencia, {0, 2, 3, 4, 5})));
    QMap<QString, qsizetype> esperadas;
    for (const QString& libro : QDir(referencia).entryList({QStringLiteral("*.xlsx")}, QDir::Files))
        esperadas[libro] = filas(referencia + QDir::separator() + libro);
    ASSERT_FALSE(esperadas.isEmpty());
    int rechazados = 0;
    for (const int kilobytes : {64, 128, 256}) {
        SCOPED_TRACE(kilobytes);
        // Each pass uses a fresh small disk of the given size.
        DiscoLleno chico(carpeta.archivo(QStringLiteral("temporal%1").arg(kilobytes)), kilobytes, false);
        if (!chico.Hecho()) GTEST_SKIP() << chico.Motivo().toStdString();
        VariableEntorno temp("TEMP", chico.ruta()), tmpdir("TMPDIR", chico.ruta());
        const QString destino = carpeta.archivo(QStringLiteral("Estudio%1").arg(kilobytes));
        avisos.clear();
        // The result is ignored; each workbook is judged by its notice and by its file.
        Corre(Marzo(destino, {0, 2, 3, 4, 5}));
        for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it) {
            const QString ruta = destino + QDir::separator() + it.key();
            // An announced workbook must hold every reference row; an unannounced one must not
            // exist.
            if (avisos.contains(Generado(ruta))) EXPECT_EQ(filas(ruta), it.value()) << it.key().toStdString();
            else EXPECT_FALSE(QFile::exists(ruta)) << it.key().toStdString();
            if (!QFile::exists(ruta)) ++rechazados;
        }
        // The run must leave nothing in the temporary folder.
        EXPECT_EQ(QDir(chico.ruta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    // At least one size must reject a workbook, or the small disks tested nothing.
    EXPECT_GT(rechazados, 0);
}

// A query the database refuses is told once, by the data layer; nothing is announced.
TEST_F(ExportacionReal, UnaConsultaRechazadaNoSeAnunciaNiSeSella) {
    // Dropping the view makes the entries query fail in the database.
    Ejecuta(gDB(), QStringLiteral("DROP VIEW Gb_AsientosCC"));
    guion->Responde(3);  // Anular
    const QString destino = carpeta.archivo(QStringLiteral("Estudio"));
    // The run still reports success.
    ASSERT_TRUE(Corre(Marzo(destino, {0, 5})));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.contains(QStringLiteral("Gb_AsientosCC"))) << guion->preguntas()[0].texto.toStdString();
    // The sales detail, written before the failing query, is still announced and stamped.
    EXPECT_EQ(avisos, QStringList{Generado(destino + QDir::separator() + QStringLiteral("DetalleLibroIVAVentas_01032024_31032024.xlsx"))});
    EXPECT_EQ(Sellos(), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(QFile::exists(destino + QDir::separator() + QStringLiteral("Asientos_01032024_31032024.xlsx")));
}

}  // namespace
}  // namespace kv::prueba
