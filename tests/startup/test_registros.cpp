// The statement-list runner with its error table, the voucher action log and the access log,
// on the demo company connected as the program's connection.
#include "startup/fixture_modglobal.h"
#include "startup/modglobal_registros.h"
#include "startup/modglobal_script.h"

#include "comun/base_demo.h"
#include "platform/utilidades/util_windows.h"

#include <QLocale>

namespace kv::prueba {
namespace {

// Filas reads rows straight from the demo database file, apart from the program's connection, so
// each check sees what was actually written.
class Registros : public ConModGlobal {
protected:
    QString Demo() const { return carpeta.archivo(QStringLiteral("DEMO.sqlite")); }
    QStringList Filas(const QString& sql) const { return ConsultaEnBase(Demo(), sql); }

    // Corrida starts from values a run would not give (hayError true, nroError -1, texts `antes`),
    // so a test can tell which outputs GActualizarDatoScript wrote and which it left alone.
    struct Corrida {
        bool hayError = true;
        long nroError = -1;
        QString sql = QStringLiteral("antes");
        QString mensaje = QStringLiteral("antes");
    };
    // Corre passes the lines with the ignora2627 and mostrar flags; the fifth argument is always
    // false here.
    Corrida Corre(const QStringList& lineas, bool ignora2627 = false, bool mostrar = true) {
        Corrida c;
        ModGlobal::GActualizarDatoScript(lineas, c.hayError, c.nroError, ignora2627, false, c.sql, c.mensaje, mostrar);
        return c;
    }
    // Two calls with the same key give the duplicate row the error tests need.
    static QString Menu(const QString& clave) {
        return QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('%1', 'P', 'N')").arg(clave);
    }
};

TEST_F(Registros, UnaListaCorrectaSeConfirma) {
    const Corrida c = Corre({Menu(QStringLiteral("A")), QString(), QStringLiteral("  "), Menu(QStringLiteral("B"))});
    EXPECT_FALSE(c.hayError);
    EXPECT_EQ(c.nroError, 0);
    // The sent text is the BEGIN TRANSACTION header, three `\r`, and each non-blank statement
    // followed by `\r`. The blank lines add no statement, and mensaje is left untouched on
    // success.
    EXPECT_EQ(c.sql, QStringLiteral("BEGIN TRANSACTION \r\r\r") + Menu(QStringLiteral("A")) + QStringLiteral("\r") +
                         Menu(QStringLiteral("B")) + QStringLiteral("\r"));
    EXPECT_EQ(c.mensaje, QStringLiteral("antes"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Clave FROM TA_MENU ORDER BY Clave")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // A successful run writes no row to AUX_ERR.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), QStringList{QStringLiteral("0")});
    // The transaction is closed: a later statement stands on its own.
    gDB().EjecutaConsultaSQL(Menu(QStringLiteral("C")));
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
    // Nothing failed, so no message box was asked for.
    EXPECT_TRUE(guion->preguntas().empty());
}

// Only blank lines: nothing is sent and hayError is cleared, but nroError, sql and mensaje keep
// the values Corrida gave them.
TEST_F(Registros, UnaListaEnBlancoNoEnviaNada) {
    const Corrida c = Corre({QString(), QStringLiteral("   ")});
    EXPECT_FALSE(c.hayError);
    EXPECT_EQ(c.nroError, -1);
    EXPECT_EQ(c.sql, QStringLiteral("antes"));
    EXPECT_EQ(c.mensaje, QStringLiteral("antes"));
}

// The second of three inserts repeats the key. The whole list is undone, so not even the first row
// stays, and one AUX_ERR row records the failure.
TEST_F(Registros, UnDuplicadoEnLaSegundaDeTresDeshaceTodoYDejaUnaFilaDeError) {
    SesionGlobal().gUsuarioLogeado = QStringLiteral("ANA");
    const Corrida c = Corre({Menu(QStringLiteral("A")), Menu(QStringLiteral("A")), Menu(QStringLiteral("B"))});
    EXPECT_TRUE(c.hayError);
    EXPECT_EQ(c.nroError, 2627);
    // The message is `2627 : ` followed by the server text and ended by a single `\r\n`.
    ASSERT_TRUE(c.mensaje.startsWith(QStringLiteral("2627 : "))) << c.mensaje.toStdString();
    EXPECT_TRUE(c.mensaje.endsWith(QStringLiteral("\r\n")));
    // "The statement has been terminated." is no error of its own.
    EXPECT_EQ(c.mensaje.count(QStringLiteral("\r\n")), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM TA_MENU")), QStringList{QStringLiteral("0")});

    const QStringList fila = Filas(QStringLiteral(
        "SELECT Proceso || '|' || fecha || '|' || Error || '|' || Descripcion || '|' || PC || '|' || Usuario FROM AUX_ERR"));
    // The AUX_ERR row holds the program name as Proceso, the message the operator sees, the
    // machine name as PC and the logged user from SesionGlobal. Its SQL column holds the whole
    // text sent.
    EXPECT_EQ(fila, QStringList{ModGlobal::AppEXEName() + QStringLiteral("|2026-03-07 14:05:00|2627|") + c.mensaje + QLatin1Char('|') +
                                UtilWin().NombreEquipo() + QStringLiteral("|ANA")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT SQL FROM AUX_ERR")), QStringList{c.sql});

    // With mostrar true, exactly one critical box, titled as the operator warning, shows the
    // message.
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, c.mensaje);
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(guion->preguntas()[0].estilo, estilo::Critical);
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
}

// With ignora2627 true, the duplicate is still reported in hayError and nroError and the list is
// still undone. No box is shown, mensaje is not in the `2627 : ` form, and the AUX_ERR row keeps
// the number with an empty description.
TEST_F(Registros, UnDuplicadoQueSePuedeIgnorarNoSeMuestra) {
    const Corrida c = Corre({Menu(QStringLiteral("A")), Menu(QStringLiteral("A"))}, true);
    EXPECT_TRUE(c.hayError);
    EXPECT_EQ(c.nroError, 2627);
    EXPECT_FALSE(c.mensaje.startsWith(QStringLiteral("2627")));
    EXPECT_FALSE(c.mensaje.isEmpty());
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Error || '|' || Descripcion FROM AUX_ERR")), QStringList{QStringLiteral("2627|")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM TA_MENU")), QStringList{QStringLiteral("0")});
}

TEST_F(Registros, SinMostrarElErrorIgualQuedaAnotado) {
    // A statement on a table that does not exist fails with 208. With mostrar false no box
    // appears, yet AUX_ERR still gets its row.
    const Corrida c = Corre({QStringLiteral("INSERT INTO NO_EXISTE (A) VALUES (1)")}, false, false);
    EXPECT_TRUE(c.hayError);
    EXPECT_EQ(c.nroError, 208);
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Error FROM AUX_ERR")), QStringList{QStringLiteral("208")});
}

TEST_F(Registros, LaDescripcionDelErrorSeCortaA250) {
    // Given 300 characters plus an apostrophe, the row is still written, with a description
    // exactly 250 characters long.
    ModGlobal::GrabaErrorAuxErr(QStringLiteral("x"), QStringLiteral("Proc"), 1, QString(300, QLatin1Char('d')) + QStringLiteral("'"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Proceso || '|' || length(Descripcion) FROM AUX_ERR")), QStringList{QStringLiteral("Proc|250")});
}

// ---- voucher action log ----------------------------------------------------------------------

struct CasoAccion {
    // The three flags go to RegistraAccion; tipo is the Tipo_accion text expected from them.
    bool alta, modificacion, esError;
    const char* tipo;
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoAccion& c, std::ostream* os) { *os << (c.tipo ? c.tipo : "") << (c.alta ? " alta" : "") << (c.modificacion ? " modificacion" : "") << (c.esError ? " error" : ""); }

// Reuses the Registros fixture, with one CasoAccion per instance.
class Acciones : public Registros, public ::testing::WithParamInterface<CasoAccion> {};

TEST_P(Acciones, ElTipoDeAccion) {
    QString complemento = QStringLiteral("5");
    // The complement passed as `5` is stored as IdComplemento.
    ModGlobal::RegistraAccion(QStringLiteral("FC"), QStringLiteral("000100000001A"), complemento, GetParam().alta,
                              GetParam().modificacion, QStringLiteral("d"), QString(), GetParam().esError);
    EXPECT_EQ(Filas(QStringLiteral("SELECT Tipo_accion || '|' || IdComplemento FROM V_MV_CPTEACCIONES")),
              QStringList{QString::fromUtf8(GetParam().tipo) + QStringLiteral("|5")});
}

// The cases fix the precedence. esError gives ER even with alta and modificacion set. Otherwise
// alta gives A over modificacion, modificacion alone gives M, and none gives B.
INSTANTIATE_TEST_SUITE_P(Casos, Acciones,
                         ::testing::Values(CasoAccion{true, true, true, "ER"}, CasoAccion{true, true, false, "A"},
                                           CasoAccion{false, true, false, "M"}, CasoAccion{false, false, false, "B"}));

TEST_F(Registros, LaAccionGuardaTextosConApostrofesYFechaDiaPrimero) {
    // A comma locale must not change the date the server reads.
    const QLocale anterior;
    // QLocale::setDefault affects every QLocale made afterwards, so the previous default is
    // restored right after the call, before any check can fail and leave it set.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    SesionGlobal().gUsuarioLogeado = QStringLiteral("O'Neil");
    ModGlobal::gParametroAdicional = QStringLiteral("x'y");
    QString complemento;
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    // Spaces around TC, apostrophes, a 301-character text and a 20-digit account, for the checks
    // below.
    ModGlobal::RegistraAccion(QStringLiteral(" FC "), QStringLiteral("0001000000'1A"), complemento, true, false,
                              QString(300, QLatin1Char('z')) + QStringLiteral("'"), QStringLiteral("11101234567890123456"), false);
    QLocale::setDefault(anterior);
    // An empty complement comes back filled with `0`.
    EXPECT_EQ(complemento, QStringLiteral("0"));
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
    // TC is trimmed and apostrophes reach the row intact. SYSTEMUSER keeps 255 of the 301
    // characters. Proceso is the program name, a space and gParametroAdicional. Cuenta keeps the
    // first 15 digits.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TC || '|' || IdComprobante || '|' || IdComplemento || '|' || Usuario || '|' || "
                                   "length(SYSTEMUSER) || '|' || Proceso || '|' || Cuenta FROM V_MV_CPTEACCIONES")),
              QStringList{QStringLiteral("FC|0001000000'1A|0|O'Neil|255|") + ModGlobal::AppEXEName() +
                          QStringLiteral(" x'y|111012345678901")});
    // FECHAHORA is read back as `yyyy-MM-dd HH:mm:ss`, and it must lie within two minutes of the
    // time before the call. A swapped day and month would fail either the parse or that window.
    const QDateTime fecha = QDateTime::fromString(Filas(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES")).value(0),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(fecha.isValid());
    EXPECT_LE(std::abs(fecha.secsTo(antes)), 120);
}

// ---- access log --------------------------------------------------------------------------------

TEST_F(Registros, LaTareaConcedidaDaNombreAlAcceso) {
    // The logged user is lowercase: Control_Acceso stores it uppercase as Usuario and as typed in
    // NombreUsuario.
    SesionGlobal().gUsuarioLogeado = QStringLiteral("ana");
    // A menu entry whose Proceso holds the executable name with text around it, granted to the
    // user in TA_TAREAS, gives the access its task name, stored uppercase.
    EjecutaEnBase(Demo(), QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('M1', 'x%1.exe', 'Control contable');"
                                         "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ANA', 'M1');")
                              .arg(ModGlobal::AppEXEName()));
    ModGlobal::ControlAcceso(QString());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Usuario || '|' || Tarea || '|' || NombreUsuario FROM Control_Acceso")),
              QStringList{QStringLiteral("ANA|CONTROL CONTABLE|ana")});
}

TEST_F(Registros, SinTareaNiLoginDeLaBaseLaTareaQuedaVacia) {
    // Another program's name, and a database login that is not the database's own.
    gDB().gUsuario = QStringLiteral("OTRO");
    SesionGlobal().gUsuarioLogeado = QString();
    ModGlobal::ControlAcceso(QStringLiteral("Ventas"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Usuario || '|' || Formulario || '|' || Tarea FROM Control_Acceso")),
              QStringList{QStringLiteral("OTRO|VENTAS|")});
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, QStringLiteral("OTRO"));
}

TEST_F(Registros, UnAccesoQueNoSePuedeEscribirSeAnotaYSeAvisa) {
    SesionGlobal().gUsuarioLogeado = QStringLiteral("DEMO");
    // With the table gone, the access insert fails.
    EjecutaEnBase(Demo(), QStringLiteral("DROP TABLE Control_Acceso"));
    ModGlobal::ControlAcceso(QString());
    // The failure takes the same path as the list runner: one operator warning starting `208 : `,
    // and an AUX_ERR row whose SQL is the failed insert.
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("208 : "))) << guion->preguntas()[0].texto.toStdString();
    const QStringList sql = Filas(QStringLiteral("SELECT SQL FROM AUX_ERR"));
    ASSERT_EQ(sql.size(), 1);
    EXPECT_TRUE(sql[0].contains(QStringLiteral("INSERT INTO Control_Acceso")));
}

}  // namespace
}  // namespace kv::prueba
