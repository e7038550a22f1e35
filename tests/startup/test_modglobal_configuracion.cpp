// The settings load and the company data of the user's business unit.
#include "data/sesion.h"
#include "fixture_modglobal.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kv {

namespace {

using namespace ModGlobal;
using prueba::ConModGlobal;

// Folder handed to every load; ValoresPorDefectoSinFilas expects the tasks document path to be
// this folder followed by VQDOCTareas.vqx, so that expectation moves with it.
const QString kCarpeta = QStringLiteral("C:\\Programa\\");

// Fixture that adds a reload shortcut and two row writers on top of ConModGlobal, so each test can
// shape the user and business-unit tables before calling Carga.
class CargaDeConfiguracion : public ConModGlobal {
protected:
    // Every call reloads from the rows present at that moment; several tests call it again after
    // changing rows to check both the new values and what a load leaves untouched.
    void Carga() { CargaConfiguracion(kCarpeta); }
    // Values are pasted straight into the SQL text, and a null unidad becomes an unquoted NULL
    // while anything else is quoted. For example, Usuario("ANA", "  2", " A,B,,C ", 0) gives
    // VALUES ('ANA', 'VQ', '  2', 0, ' A,B,,C '): the first arg call fills %1 and %2, and the next
    // two fill %3 and %4 in turn.
    static void Usuario(const QString& nombre, const QString& unidad, const QString& clases, int verProforma) {
        Ejecuta(gDB(), QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, UNegocio, verproforma, clasepusa) "
                                      "VALUES ('%1', 'VQ', %2, %3, '%4')")
                           .arg(nombre, unidad.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + unidad + QLatin1Char('\''))
                           .arg(verProforma)
                           .arg(clases));
    }
    // Writes a unit whose description is always 'Unidad'; one four-argument arg call fills %1 to
    // %4 in order, and an empty cuit is stored as ''.
    static void Unidad(const QString& codigo, const QString& razonSocial, const QString& cuit, const QString& pdv) {
        Ejecuta(gDB(), QStringLiteral("INSERT INTO V_TA_UnidadNegocio (CODIGO, DESCRIPCION, RAZON_SOCIAL, CUIT, PDV) "
                                      "VALUES ('%1', 'Unidad', '%2', '%3', '%4')")
                           .arg(codigo, razonSocial, cuit, pdv));
    }
};

// Each case starts from an empty configuration table holding at most its own key, so a row from an
// earlier case cannot leak into the result.
TEST_F(CargaDeConfiguracion, ReglaDeCadaClaveSiNo) {
    struct Caso {
        const char* clave;
        std::optional<QString> valor;  // nothing: the key has no row
        // Points at the global flag the key is meant to set, so one table can cover flags stored
        // in different places.
        bool* ajuste;
        bool esperado;
    };
    // The groups show that each key keeps its own reading rule: " SI" fails where only case is
    // ignored, while " si " passes once the value is trimmed.
    const Caso casos[] = {
        // "SI" ignoring case, untrimmed
        {"SS_CONFIDENCIALIDAD", "si", &gSSConfidencialidad, true},
        {"SS_CONFIDENCIALIDAD", " SI", &gSSConfidencialidad, false},
        {"SS_CONFIDENCIALIDAD", std::nullopt, &gSSConfidencialidad, false},
        {"UTILIZARFECHADIA", "Si", &gUsaFechaDia, true},
        {"UsaConsultaLike", "SI ", &gSuite.UsaConsultaLike, false},
        // "SI" ignoring case, trimmed
        {"RazonSocialPorUneg", " si ", &gSuite.RazonSocialPorUneg, true},
        {"VALIDACODIGOBARRA", "NO", &gSuite.VALIDACODIGOBARRA, false},
        // true unless "NO"
        {"ModuloOrdenDeTrabajo", std::nullopt, &gSuite.ModuloOrdenDeTrabajo, true},
        {"ModuloOrdenDeTrabajo", " no ", &gSuite.ModuloOrdenDeTrabajo, false},
        {"ModuloOrdenDeTrabajo", "", &gSuite.ModuloOrdenDeTrabajo, true},
        // a blank value or "NO" turn it off
        {"MADERERA", std::nullopt, &gSuite.MADERERA, false},
        {"MADERERA", "no", &gSuite.MADERERA, false},
        {"MADERERA", "   ", &gSuite.MADERERA, false},
        {"MADERERA", "x", &gSuite.MADERERA, true},
        {"PideClave_StockNeg", "SI", &gSuite.PideClave_StockNeg, true},
    };
    for (const Caso& c : casos) {
        Ejecuta(gDB(), "DELETE FROM TA_CONFIGURACION");
        // Cases with no value write no row, which exercises the default each key falls back to.
        if (c.valor) Pon(c.clave, c.valor);
        ReiniciaEstado();
        *c.ajuste = !c.esperado;
        // The flag was set to the opposite of the expectation just before, so a load that never
        // writes it fails the check instead of passing by luck.
        Carga();
        EXPECT_EQ(*c.ajuste, c.esperado) << c.clave << " = '" << c.valor.value_or("<sin fila>").toStdString() << "'";
    }
    // None of the loads, including those of missing keys, may raise a question through the
    // scripted dialogs.
    EXPECT_TRUE(guion->preguntas().empty());
}

// The same key is written twice and loaded twice, showing that the flag in the session object
// follows the row in both directions rather than only being switched on.
TEST_F(CargaDeConfiguracion, ConfidencialidadLlegaALaCapaDeDatos) {
    Pon("SS_CONFIDENCIALIDAD", QStringLiteral("SI"));
    Carga();
    EXPECT_TRUE(SesionGlobal().gSSConfidencialidad);
    Pon("SS_CONFIDENCIALIDAD", QStringLiteral("NO"));
    Carga();
    EXPECT_FALSE(SesionGlobal().gSSConfidencialidad);
}

// With no rows at all, every setting takes its fallback; the unit code is the four-character text
// "   1", compared with its blanks.
TEST_F(CargaDeConfiguracion, ValoresPorDefectoSinFilas) {
    Carga();
    EXPECT_EQ(gTablaConfiguracion, "ta_configuracion");
    EXPECT_EQ(gCFondo, 0xFFFF00);
    EXPECT_EQ(gCLetra, 0);
    EXPECT_EQ(gPeriodo, 0);
    EXPECT_EQ(gSuite.Top_Default, "1000");
    EXPECT_EQ(gUNegocio, "   1");
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gSuite.CantidadDecimales, " ");  // a text setting keeps the blank of a missing key
    EXPECT_EQ(gSuite.TituloClientes, "");      // a trimmed one does not
    EXPECT_EQ(gSuite.ArchivoDocTareas, "C:\\Programa\\VQDOCTareas.vqx");
    EXPECT_EQ(gSuite.MaxDto, Moneda());
    EXPECT_TRUE(guion->preguntas().empty());
}

// Worked readings: "2024 ejercicio" keeps its leading number, 8421504.5 rounds to the even
// 8421504, and " 12,5 " reads the comma as a decimal point, giving 12.5, that is 125000
// ten-thousandths.
TEST_F(CargaDeConfiguracion, NumerosColoresEImportes) {
    Pon("PERIODO", QStringLiteral("2024 ejercicio"));
    Pon("CFondo", QStringLiteral("8421504.5"));  // halves go to the even neighbour
    Pon("CLetra", QStringLiteral("255"));
    Pon("MaxDto", QStringLiteral(" 12,5 "));
    Pon("Top_Default", QStringLiteral(" 50"));
    Pon("TituloClientes", QStringLiteral("  Clientes  "));
    Carga();
    EXPECT_EQ(gPeriodo, 2024);
    EXPECT_EQ(gCFondo, 8421504);
    EXPECT_EQ(gCLetra, 255);
    EXPECT_EQ(gSuite.MaxDto, Moneda::DesdeDiezmilesimos(125000));
    // Top_Default keeps its leading blank while TituloClientes is trimmed, so each text key has
    // its own trimming rule.
    EXPECT_EQ(gSuite.Top_Default, " 50");
    EXPECT_EQ(gSuite.TituloClientes, "Clientes");

    // A period that does not fit in 16 bits leaves the one loaded before; the rest goes on.
    Pon("PERIODO", QStringLiteral("70000"));
    // CLetra changes in the same load as the overflowing period, which proves the load went on
    // past the failed key.
    Pon("CLetra", QStringLiteral("0"));
    Carga();
    // 70000 is above 32767, so the period from the previous load stays.
    EXPECT_EQ(gPeriodo, 2024);
    EXPECT_EQ(gCLetra, 0);
    // Top_Default was not rewritten and still holds what the first load read.
    EXPECT_EQ(gSuite.Top_Default, " 50");
}

TEST_F(CargaDeConfiguracion, DatosDelUsuario) {
    // The logged-in name selects which TA_USUARIOS row is read.
    SesionGlobal().gUsuarioLogeado = QStringLiteral("ANA");
    // ANA has unit "  2", classes " A,B,,C " and no right to pro-forma invoices; the load strips
    // the commas and blanks to "ABC" and keeps the unit text as stored.
    Usuario("ANA", QStringLiteral("  2"), " A,B,,C ", 0);
    // LUIS has a null unit and may see pro-forma invoices.
    Usuario("LUIS", QString(), "", 1);
    Pon("UsaFacturaProforma", QStringLiteral("SI"));
    Carga();
    EXPECT_EQ(gUNegocio, "  2");
    EXPECT_EQ(gSuite.ClasesUsuario, "ABC");
    EXPECT_FALSE(gSuite.UsaFacturaProforma);  // the user may not see pro-forma invoices

    SesionGlobal().gUsuarioLogeado = QStringLiteral("LUIS");
    Carga();
    // A null unit falls back to the default "   1", and the pro-forma setting from the table now
    // holds because LUIS's row allows it.
    EXPECT_EQ(gUNegocio, "   1");
    EXPECT_TRUE(gSuite.UsaFacturaProforma);

    // A user without a row keeps what the previous load left.
    SesionGlobal().gUsuarioLogeado = QStringLiteral("O'Neill");
    // The apostrophe in the name must not break the user lookup; no row is found, and the values
    // from LUIS's load remain.
    Carga();
    EXPECT_EQ(gUNegocio, "   1");
    EXPECT_EQ(gSuite.ClasesUsuario, "");
    EXPECT_TRUE(guion->preguntas().empty());
}

// Cases run from a company code alone, through a unit key that is text or a number, to nothing
// configured; the numeric condition and its text are checked separately.
TEST_F(CargaDeConfiguracion, CondicionIvaDeLaEmpresa) {
    struct Caso {
        const char* nombre;
        const char* condivaEmpresa;  // nullptr: no row
        const char* condiva;
        const char* condicionUnidad;  // the unit's own key; the unit has a CUIT when given
        int esperado;
        const char* texto;
    };
    // In "codigo de la unidad", CONDIVAEMPRESA is 1 and CONDIVA is 3, yet the unit's own key 6
    // wins for both number and text. A non-numeric unit key gives only the text while the number
    // comes from CONDIVA, and a company code of 0 gives number 1 with text "0".
    const Caso casos[] = {
        {"codigo de la empresa", "4", "3", nullptr, 4, "4"},
        {"texto de la unidad no numerico", "0", "3", "Responsable Inscripto", 3, "Responsable Inscripto"},
        {"codigo de la unidad", "1", "3", "6", 6, "6"},
        {"empresa en cero", "0", "3", nullptr, 1, "0"},
        {"nada configurado", nullptr, nullptr, nullptr, 1, " "},
    };
    for (const Caso& c : casos) {
        // All three tables are emptied, so only this case's user, unit and keys are present.
        Ejecuta(gDB(), "DELETE FROM TA_CONFIGURACION");
        Ejecuta(gDB(), "DELETE FROM TA_USUARIOS");
        Ejecuta(gDB(), "DELETE FROM V_TA_UnidadNegocio");
        ReiniciaEstado();
        SesionGlobal().gUsuarioLogeado = QStringLiteral("ANA");
        if (c.condivaEmpresa) Pon("CONDIVAEMPRESA", QString::fromUtf8(c.condivaEmpresa));
        if (c.condiva) Pon("CONDIVA", QString::fromUtf8(c.condiva));
        // Only unit cases get a user in unit 7, that unit with a CUIT, and the unit key whose name
        // ends in the unit code.
        if (c.condicionUnidad) {
            Usuario("ANA", QStringLiteral("7"), "", 0);
            Unidad("7", "Sucursal Norte", "30-11111111-7", "0007");
            Pon("CONDICIONIVA_UN_7", QString::fromUtf8(c.condicionUnidad));
        }
        Carga();
        EXPECT_EQ(gCondIvaEmpresa, c.esperado) << c.nombre;
        EXPECT_EQ(gCondicionIvaEmpresa, QString::fromUtf8(c.texto)) << c.nombre;
    }
}

TEST_F(CargaDeConfiguracion, DecimalesDeLosProgramasDeVentas) {
    Pon("CantidadDecimales", QStringLiteral("2"));
    Pon("CantidadDecimalesVentas", QStringLiteral("3"));
    Carga();
    EXPECT_EQ(gSuite.CantidadDecimales, "2");
    // Naming the running test program as a sales program makes the sales decimals apply to this
    // process.
    gProgramasVentas = {QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper()};
    Carga();
    EXPECT_EQ(gSuite.CantidadDecimales, "3");
    // A sales value of 0 is not used, and the general value comes back.
    Pon("CantidadDecimalesVentas", QStringLiteral("0"));
    Carga();
    EXPECT_EQ(gSuite.CantidadDecimales, "2");
}

using DatosDeEmpresa = CargaDeConfiguracion;

// Unit 2 has its own keys and a CUIT, unit 3 has a row but an empty CUIT, and unit 1 and the empty
// code have no row.
TEST_F(DatosDeEmpresa, UnidadPropiaOClavesDeLaEmpresa) {
    for (const auto& [clave, valor] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NOMBRE", "Empresa Demo SA"}, {"cuit", "30-99999999-1"}, {"CONDIVAEMPRESA", "1"},
             {"INICIOACTIVIDADES", " marzo 1998 "}, {"NROINGRESOSBRUTOS", " 901-1 "}, {"CALLE", "San Martin"},
             {"NUMERO", "120"}, {"PISO", "3"}, {"Departamento", "B"},
             {"INICIO_ACTIVIDADES_UN_2", " junio 2010 "}, {"INGRESOS_BRUTOS_UN_2", "902-2"},
             {"CONDICIONIVA_UN_2", "4"}, {"DOMICILIO_UN_2", " Belgrano 45 "}})
        Pon(clave, QString::fromUtf8(valor));
    Unidad("2", "Sucursal Sur SRL", "30-22222222-2", " 02 ");
    Unidad("3", "Sucursal Oeste", "", "0003");

    struct Esperado {
        const char* unidad;
        const char *nombre, *cuit, *inicio, *ingresos, *condicion, *puntoVenta, *domicilio;
    };
    // Unit "  3" finds unit 3 despite its blanks and takes its point of sale, but with no CUIT
    // every other value comes from the company keys. Unit 2's point of sale " 02 " and its padded
    // keys come back trimmed.
    const Esperado casos[] = {
        {"2", "Sucursal Sur SRL", "30-22222222-2", "junio 2010", "902-2", "4", "02", "Belgrano 45"},
        {"  3", "Empresa Demo SA", "30-99999999-1", "marzo 1998", "901-1", "1", "0003", "San Martin 120  3 B"},
        {"   1", "Empresa Demo SA", "30-99999999-1", "marzo 1998", "901-1", "1", "", "San Martin 120  3 B"},
        {"", "Empresa Demo SA", "30-99999999-1", "marzo 1998", "901-1", "1", "", "San Martin 120  3 B"},
    };
    for (const Esperado& e : casos) {
        QString nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio;
        DatosEmpresa(e.unidad, nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio);
        const QStringList obtenido = {nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio};
        const QStringList esperado = {e.nombre, e.cuit, e.inicio, e.ingresos, e.condicion, e.puntoVenta, e.domicilio};
        EXPECT_EQ(obtenido, esperado) << "unidad '" << e.unidad << "'";
        // DatosEmpresa also leaves the condition it returned in gCondicionIvaEmpresa.
        EXPECT_EQ(gCondicionIvaEmpresa, QString::fromUtf8(e.condicion));
    }
}

// With no keys and no unit, name, CUIT and condition keep a single blank, the trimmed start date
// and gross-income number are empty, and the address is exactly eight blanks.
TEST_F(DatosDeEmpresa, ClavesFaltantesConservanSuBlanco) {
    QString nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio;
    DatosEmpresa("", nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio);
    EXPECT_EQ(nombre, " ");
    EXPECT_EQ(cuit, " ");
    EXPECT_EQ(condicion, " ");
    EXPECT_EQ(inicio, "");
    EXPECT_EQ(ingresos, "");
    EXPECT_EQ(domicilio, QString(8, QLatin1Char(' ')));
}

}  // namespace

}  // namespace kv
