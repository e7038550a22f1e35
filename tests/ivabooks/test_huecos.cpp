// The numbering-gap control, headless and in its window, on a real company file.
#include "ivabooks/base_libro.h"
#include "ivabooks/control_huecos.h"
#include "ivabooks/frmhuecos.h"
#include "platform/dialogos/dialogos.h"

namespace kv::prueba {
namespace {

// The report's fixed heading, with both date lines left empty after their tab. Each date line is
// 14 characters ("FECHA DESDE\t\r\n"), so substr(28) drops exactly those two lines when a test
// writes its own dates in front.
const std::string kCabecera =
    "FECHA DESDE\t\r\nFECHA HASTA\t\r\n\r\n           \t     \t         \t         \t      \t         \t        \t"
    "CONTROL INTERNO\t\t\r\nCOMPROBANTE\tLETRA\tNRO DESDE\tNRO HASTA\tESTADO\tCANTIDAD\tULT.FECHA\tSTOCK\tCPTE\t"
    "ACCIONES\r\n";

// Each test writes rows into the company's IVA book with Libro and stock or voucher rows with Sql,
// then runs the control and compares the report it wrote in the test folder.
class Huecos : public ConLibro {
protected:
    // The type is passed as the combo's full text and the dates as typed. respuesta is what the
    // error responder returns, 3 unless a test passes another.
    bool Corre(const QString& combo, const QString& desde = {}, const QString& hasta = {}, int respuesta = 3) {
        ControlHuecos c({combo, desde, hasta},
                        ServiciosControl{gDB(), coma, *guion, avance, carpeta.ruta(), Responde(respuesta)});
        return c.Ejecuta();
    }
    // The refused runs below expect this to be empty, so nothing is written when a run stops on
    // its input.
    std::string Informe() const { return carpeta.Lee(ControlHuecos::NombreInforme).toStdString(); }
};

TEST_F(Huecos, HuecosYDuplicadosConSusBusquedasYGruposCorrectos) {
    // The date ends in the number's last digit, so 00000005 is dated 2024-03-15, the date shown on
    // both the gap 3–4 row and the duplicate row.
    for (const char* n : {"00000001", "00000002", "00000005", "00000005", "00000006"})
        Libro("FC", "0001", n, "A", "2024-03-1" + QString(n).right(1));
    // Numbers of different lengths still go in numeric order; a gap of one number.
    for (const char* n : {"9", "10", "00000011", "00000013"}) Libro("FC", "0001", n, "B");
    // A group with one voucher has nothing to compare: it is reported CORRECTO with blank numbers.
    Libro("FC", "0002", "00000007", "A");  // a single voucher
    Libro("NC", "0001", "00000004", "A");  // another type: not part of the run
    // Each look-up asks for the number right after the previous voucher. This stock line is 2+1 =
    // 3, found for the gap 3–4, so its STOCK column is Verdadero.
    Sql("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDArticulo, Cantidad, IMPORTE_S_IVA) "
        "VALUES ('FC', '000100000003A', 1, '2024-03-12 00:00:00', 'X', -1, 10)");
    // 5+1 = 6: the duplicate 5's look-up finds this voucher, setting CPTE.
    Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC', '000100000006A', '2024-03-16 00:00:00')");
    // In the B group 11 is followed by 13, so the look-up of 12 is this action row.
    Sql("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante) VALUES ('FC', '000100000012B')");

    // Only the combo text's first word chooses the type.
    ASSERT_TRUE(Corre("FC         (FACTURA)"));
    EXPECT_EQ(Informe(), kCabecera +
                             "FC 0001\tA\t00000003\t00000004\tInexistentes\t2\t15/03/2024\tVerdadero\tFalso\tFalso\r\n"
                             "FC 0001\tA\t00000005\t00000005\tDUPLICADO\t-1\t15/03/2024\tFalso\tVerdadero\tFalso\r\n"
                             "FC 0001\tB\t00000012\t00000012\tInexistentes\t1\t15/03/2024\tFalso\tFalso\tVerdadero\r\n"
                             "FC 0002\tA\t  \t  \tCORRECTO\r\n");
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
    ASSERT_FALSE(avance.progresos.empty());
    EXPECT_EQ(avance.progresos.front().second, QStringLiteral("SELECCIONANDO COMPROBANTE"));
    // The last progress step is at 100 and names the last group read, by branch and letter.
    EXPECT_EQ(avance.progresos.back(), std::make_pair(100.0, QStringLiteral("0002 A")));
}

TEST_F(Huecos, TresIgualesSonDosDuplicadosYUnCeroNoSeCompara) {
    // All five share branch and letter, so they form one group.
    for (const char* n : {"00000004", "00000004", "00000004", "0", "00000009"}) Libro("ND", "0003", n, "A");
    ASSERT_TRUE(Corre("ND         (NOTA DE DEBITO)"));
    // 0 sorts first and the 4 after it is not compared; 4, 4, 4 give two lines; 9 after 4 is a gap.
    EXPECT_EQ(Informe(), kCabecera +
                             "ND 0003\tA\t00000004\t00000004\tDUPLICADO\t-1\t15/03/2024\tFalso\tFalso\tFalso\r\n"
                             "ND 0003\tA\t00000004\t00000004\tDUPLICADO\t-1\t15/03/2024\tFalso\tFalso\tFalso\r\n"
                             "ND 0003\tA\t00000005\t00000008\tInexistentes\t4\t15/03/2024\tFalso\tFalso\tFalso\r\n");
}

TEST_F(Huecos, LaEleccionCombinadaUneTicketsYTicketsFacturaB) {
    Libro("TK", "0001", "00000001", "A");
    Libro("TK", "0001", "00000002", "B");
    Libro("TKFC", "0001", "00000004", "B");
    Libro("TKFC", "0001", "00000003", "A");  // letter A of TKFC is another numbering
    Libro("TK", "0002", "00000001", "A");
    // The look-ups ask for the voucher that continues the previous one: a TK of letter B.
    Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('TK', '000100000003B', '2024-03-15 00:00:00')");
    // The combined choice groups by branch only, which leaves the letter column empty. TKFC 3A
    // stays out, so branch 0001 holds 1, 2 and 4, with a gap at 3.
    ASSERT_TRUE(Corre("TK**     TK y TKFC-B "));
    EXPECT_EQ(Informe(), kCabecera +
                             "TK** 0001\t\t00000003\t00000003\tInexistentes\t1\t15/03/2024\tFalso\tVerdadero\tFalso\r\n"
                             "TK** 0002\t\t  \t  \tCORRECTO\r\n");
}

TEST_F(Huecos, LasFechasAcotanLaSeleccion) {
    Libro("FC", "0001", "00000001", "A", "2024-02-28");
    Libro("FC", "0001", "00000005", "A", "2024-03-01");
    Libro("FC", "0001", "00000006", "A", "2024-03-31");
    Libro("FC", "0001", "00000009", "A", "2024-04-01");
    // 1/3/2024 to 31/03/2024 keeps only 5 and 6, which follow each other.
    ASSERT_TRUE(Corre("FC         (FACTURA)", "1/3/2024", "31/03/2024"));
    EXPECT_EQ(Informe(), "FECHA DESDE\t1/3/2024\r\nFECHA HASTA\t31/03/2024\r\n" + kCabecera.substr(28) +
                             "FC 0001\tA\t  \t  \tCORRECTO\r\n");
    // With no upper bound 9 joins in: the gap 7–8 carries 9's date, 01/04/2024.
    ASSERT_TRUE(Corre("FC         (FACTURA)", "01/03/2024"));
    EXPECT_TRUE(Informe().ends_with(std::string("FC 0001\tA\t00000007\t00000008\tInexistentes\t2\t01/04/2024\tFalso\tFalso\tFalso\r\n")));
}

TEST_F(Huecos, LasBusquedasDeMuchosHallazgosYUnaLetraEscritaDeDosManeras) {
    // Over a batch of look-ups: every other number is missing.
    for (int n = 1; n <= 601; n += 2) Libro("FC", "0001", QString::number(n).rightJustified(8, '0'), "A");
    for (const char* clave : {"000100000002A", "000100000600A"})
        Sql(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante) VALUES ('FC', '%1')").arg(clave));
    // The key's letter is lower case, yet 300 is expected as found, so this look-up matches
    // whatever the letter's case.
    Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC', '000100000300a', '2024-03-15 00:00:00')");
    ASSERT_TRUE(Corre("FC         (FACTURA)"));
    // Dropping empty lines leaves four heading lines: both dates, the CONTROL INTERNO line and the
    // titles.
    const QStringList lineas = QString::fromStdString(Informe()).split("\r\n", Qt::SkipEmptyParts).mid(4);  // after the header
    ASSERT_EQ(lineas.size(), 300);
    for (const QString& l : lineas) {
        const QString n = l.section('\t', 2, 2);
        const bool accion = n == "00000002" || n == "00000600", cpte = n == "00000300";
        EXPECT_EQ(l, "FC 0001\tA\t" + n + "\t" + n + "\tInexistentes\t1\t15/03/2024\tFalso\t" +
                         (cpte ? "Verdadero" : "Falso") + "\t" + (accion ? "Verdadero" : "Falso"));
    }
    // A letter written in both cases is one group to the database: still one numbering.
    Libro("NC", "0002", "00000001", "B");
    // With 1B, 2b and 5B counted as one group, the only gap is 3–4. Which case the report shows is
    // not fixed, hence the toUpper below.
    Libro("NC", "0002", "00000002", "b");
    Libro("NC", "0002", "00000005", "B");
    ASSERT_TRUE(Corre("NC         (NOTA DE CREDITO)"));
    const QStringList nc = QString::fromStdString(Informe()).split("\r\n", Qt::SkipEmptyParts).mid(4);  // after the header
    ASSERT_EQ(nc.size(), 1);
    EXPECT_EQ(nc[0].section('\t', 1, 1).toUpper(), "B");
    EXPECT_EQ(nc[0].section('\t', 2), "00000003\t00000004\tInexistentes\t2\t15/03/2024\tFalso\tFalso\tFalso");
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
}

// A NUMERO the database cannot read as a number costs its own group, named in the report with
// the reason, without a box; the other groups keep their findings. A number with an exponent is
// compared as the number it is ordered as.
struct NumeroMalo {
    // The NUMERO planted in two groups.
    const char* malo;
    // The reason the report is expected to give for those groups.
    const char* motivo;
};

// The report's Windows-1252 bytes of a reason written here in UTF-8.
std::string Ansi(const char* texto) { return QString::fromUtf8(texto).toLatin1().toStdString(); }

// Makes a failing case print as its bad number.
void PrintTo(const NumeroMalo& c, std::ostream* os) { *os << c.malo; }

class HuecosNumeroMalo : public Huecos, public ::testing::WithParamInterface<NumeroMalo> {};

TEST_P(HuecosNumeroMalo, SoloDejaSinControlarASuGrupo) {
    {
        const NumeroMalo& c = GetParam();
        for (const char* n : {"00000001", "00000002", "00000005"}) Libro("FC", "0001", n, "A");
        for (const char* n : {"00000001", c.malo, "00000003"}) Libro("FC", "0001", n, "B");
        // 1e3 orders as 1000, so 999, 1000 and 1001 run on without a gap and the group is
        // CORRECTO.
        for (const char* n : {"999", "1e3", "00001001"}) Libro("FC", "0002", n, "A");
        Libro("TK", "0003", "00000001", "A");
        Libro("TK", "0003", c.malo, "C");  // the combined choice's group spans every letter
        Libro("TK", "0004", "00000001", "A");
        // A TKFC of letter B joins branch 0004 under the combined choice: 1 then 3 gives the gap
        // at 2.
        Libro("TKFC", "0004", "00000003", "B");
        errores.clear();
        ASSERT_TRUE(Corre("FC         (FACTURA)")) << c.malo;
        EXPECT_EQ(Informe(), kCabecera +
                                 "FC 0001\tA\t00000003\t00000004\tInexistentes\t2\t15/03/2024\tFalso\tFalso\tFalso\r\n"
                                 "FC 0001\tB\t  \t  \tNO CONTROLADO\t" + Ansi(c.motivo) + "\r\n"
                                 "FC 0002\tA\t  \t  \tCORRECTO\r\n")
            << c.malo;
        ASSERT_TRUE(Corre("TK**     TK y TKFC-B "));
        EXPECT_EQ(Informe(), kCabecera + "TK** 0003\t\t  \t  \tNO CONTROLADO\t" + Ansi(c.motivo) + "\r\n" +
                                 "TK** 0004\t\t00000002\t00000002\tInexistentes\t1\t15/03/2024\tFalso\tFalso\tFalso\r\n")
            << c.malo;
        EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
        // The bad number is only written in the report; no question box is raised.
        EXPECT_TRUE(guion->preguntas().empty());
    }
}

// Two bad numbers: text that does not convert, and a value too large for the conversion.
INSTANTIATE_TEST_SUITE_P(
    Casos, HuecosNumeroMalo,
    ::testing::Values(
        NumeroMalo{"abc", "No se pudo leer un NUMERO del grupo como número: Error converting data type varchar to float."},
        NumeroMalo{"1e30", "No se pudo leer un NUMERO del grupo como número: Desbordamiento"}),
    [](const ::testing::TestParamInfo<NumeroMalo>& i) { return i.index == 0 ? "Texto" : "FueraDeRango"; });

// Filtro writes each given date as dd/mm/yyyy, leaves out a blank one and matches the combined
// type in any case.
TEST(FiltroHuecos, SoloLasFechasDadasYElTipoCombinado) {
    struct Caso { QString desde, hasta, tipo, filtro; } casos[] = {
        {"", "  ", "FC", ""},
        {"01/03/2024", "", "FC", " AND FECHA >= '01/03/2024' "},
        {"", "2024-03-31", "FC", " AND FECHA <= '31/03/2024' "},
        {"1/3/24", "31/3/24", "tk**",
         " AND FECHA >= '01/03/2024'  AND FECHA <= '31/03/2024'  AND (TC = 'TK' OR (TC= 'TKFC' AND LETRA = 'B'))  "},
    };
    // For example, "1/3/24" becomes '01/03/2024' and "2024-03-31" becomes '31/03/2024'.
    for (const auto& c : casos) EXPECT_EQ(ControlHuecos::Filtro(c.desde, c.hasta, c.tipo), c.filtro) << c.desde.toStdString();
    // The type is the text before the padding spaces.
    EXPECT_EQ(ControlHuecos::TipoDe("TKFC     (TICKET FACTURA)"), "TKFC");
    // A quote in the branch is doubled, and the rows are ordered by NUMERO read as FLOAT, the same
    // order the control compares in.
    EXPECT_EQ(ControlHuecos::SentenciaNumeros("FC", "00'1", "A", ""),
              "SELECT FECHA,NUMERO,IMPORTE,CONVERT(FLOAT,NUMERO) AS NUMEROORDEN FROM LIBROIVAVENTAS WHERE TC='FC' "
              "AND SUCURSAL='00''1' AND LETRA='A'  "
              "ORDER BY CONVERT(FLOAT,NUMERO) ASC");
}

TEST_F(Huecos, UnaFechaQueNoEsFechaNoLlegaALaBaseYUnLibroVacioSoloLlevaCabecera) {
    Libro("FC", "0001", "00000001", "A");
    Libro("FC", "0001", "00000003", "A");
    // Refused before any statement, whatever the answer: going on without that bound would
    // check the whole book under a header that shows the typed range.
    for (int respuesta : {respuestas::Anular, respuestas::Omitir}) {
        errores.clear();
        // The typed text is refused before any statement, so it never becomes part of the query.
        EXPECT_FALSE(Corre("FC         (FACTURA)", "x' OR '1'='1", {}, respuesta));
        EXPECT_EQ(errores, QStringList{"No coinciden los tipos"});
        EXPECT_TRUE(Informe().empty());
        errores.clear();
        // 31/02/2024 is no day, so the range is refused the same way.
        EXPECT_FALSE(Corre("FC         (FACTURA)", "01/03/2024", "31/02/2024", respuesta));
        EXPECT_EQ(errores, QStringList{"No coinciden los tipos"});
        EXPECT_TRUE(Informe().empty());
    }
    errores.clear();
    // No NC rows: only the heading is written, and it still counts as a finished run.
    ASSERT_TRUE(Corre("NC         (NOTA DE CREDITO)"));
    EXPECT_EQ(Informe(), kCabecera);
    EXPECT_TRUE(errores.isEmpty());
}

// ---- the window ------------------------------------------------------------------------------

TEST_F(Huecos, LaVentanaCorreOfreceAbrirYConservaLoElegido) {
    Libro("FC", "0001", "00000001", "A");
    Libro("NC", "0001", "00000001", "A");
    Libro("NC", "0001", "00000003", "A");
    FrmHuecos v;
    v.Form_Load();
    EXPECT_EQ(v.windowTitle(), "Control de Huecos en numeracion");
    // The combo holds six types. FC comes first and is preselected, and the combined choice is
    // last.
    ASSERT_EQ(v.CmbTC->count(), 6);
    EXPECT_EQ(v.CmbTC->currentText(), "FC         (FACTURA)");
    EXPECT_EQ(v.CmbTC->itemText(5), "TK**     TK y TKFC-B ");
    EXPECT_EQ(v.Label5->text(), "Fecha desde:  ");
    v.CmbTC->setCurrentIndex(1);
    v.txtfields[1]->setText("31/12/2024");
    v.show();
    // The scripted Yes answers the open question, so the report is opened once.
    guion->Responde(respuesta::Yes);
    v.Marco.Ejecutar->click();
    const QString ruta = carpeta.ruta() + QDir::separator() + ControlHuecos::NombreInforme;
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "Se generó un archivo en \r\n" + ruta + "\r\n¿Desea abrirlo?");
    EXPECT_EQ(guion->preguntas()[0].titulo, "Atención");
    // The expected style number is checked as the window passes it.
    EXPECT_EQ(guion->preguntas()[0].estilo, 36);
    EXPECT_EQ(abiertos, QStringList{"Open " + ruta});
    EXPECT_TRUE(carpeta.Lee(ControlHuecos::NombreInforme).endsWith("NC 0001\tA\t00000002\t00000002\tInexistentes\t1\t15/03/2024\tFalso\tFalso\tFalso\r\n"));
    // After a run Ejecutar is enabled again, so a second run from the same window is possible.
    EXPECT_TRUE(v.Marco.Ejecutar->isEnabled());
    v.Marco.Salir->click();
    EXPECT_FALSE(v.isVisible());
    // Salir only hides the window: the chosen type and typed date stay for the next run.
    EXPECT_EQ(v.CmbTC->currentIndex(), 1);
    EXPECT_EQ(v.txtfields[1]->text(), "31/12/2024");
    // No: nothing opened.
    guion->Responde(respuesta::No);
    v.Marco.Ejecutar->click();
    // Answered No, the second run adds nothing to the opened list.
    EXPECT_EQ(abiertos.size(), 1);
}

}  // namespace
}  // namespace kv::prueba
