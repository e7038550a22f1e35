// The start-up on the demo company: the connection, the statistics time-out, the login with
// its retries in the connection dialog, the access row and the second run.
#include "startup/fixture_inicio.h"
#include "startup/modglobal_errores.h"
#include "startup/modglobal_script.h"
#include "startup/parametros_inicio.h"

#include <QDir>
#include <QFile>

namespace kv::prueba {
namespace {

// The user and the password are both named like the database. The first test shows that this
// combination enters without a look-up in TA_USUARIOS.
const QString kDemo = QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO;");

using Inicio = ConInicio;

TEST_F(Inicio, UsuarioComoLaBaseEntraSinBuscarloYDejaUnaFilaDeAcceso) {
    // A row named DEMO of another program: a look-up would refuse it.
    AgregaUsuario(QStringLiteral("DEMO"), QStringLiteral("otra"), 0, QStringLiteral("OTRO"));
    Inicia(kDemo);

    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gDBName, QStringLiteral("DEMO"));
    EXPECT_EQ(gDB().gServidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(dialogo->mostrado, 0);
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, QStringLiteral("DEMO"));
    // The main connection reads uncommitted data, and its command time-out is gTimeOut, set to 90
    // by the fixture, when no statistics database sets another.
    EXPECT_EQ(gDB().gCnn.IsolationLevel, ado::adXactReadUncommitted);
    EXPECT_EQ(gDB().gCnn.CommandTimeout, 90);

    const QString exe = ModGlobal::AppEXEName().toUpper();
    // Each start writes one Control_Acceso row: the machine name in upper case, the user, the
    // upper-case executable name as both form and task, the entry time and the user name.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Maquina || '|' || Usuario || '|' || Formulario || '|' || Tarea || '|' || "
                                   "Ingreso || '|' || NombreUsuario FROM Control_Acceso")),
              QStringList{UtilWin().NombreEquipo().toUpper() + QStringLiteral("|DEMO|") + exe + QLatin1Char('|') + exe +
                          QStringLiteral("|2026-03-07 14:05:00|DEMO")});
    EXPECT_TRUE(QFile::exists(carpeta.archivo(QStringLiteral("consultas.vqx"))));
    // The start creates consultas.vqx when it is missing, made only of whole 1202-byte records.
    EXPECT_EQ(carpeta.Lee(QStringLiteral("consultas.vqx")).size() % 1202, 0);
    // The progress sign is closed before the start returns.
    EXPECT_EQ(gDisplay().ventana(), nullptr);
}

TEST_F(Inicio, UnArchivoDeConsultasExistenteQuedaComoEstaba) {
    QFile f(carpeta.archivo(QStringLiteral("consultas.vqx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("propio");
    f.close();
    // An existing file is left byte for byte as it was, even when its content is not records.
    Inicia(kDemo);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("consultas.vqx")), QByteArray("propio"));
}

TEST_F(Inicio, SinLineaDeComandoPideLaConexionYCancelarTermina) {
    Teclea({{QString(), QString(), QString(), QString(), false}});
    // With no command line the connection dialog is shown, and cancelling it ends the start with
    // ProgramaTerminado.
    EXPECT_THROW(Inicia(QString()), ProgramaTerminado);
    EXPECT_EQ(dialogo->mostrado, 1);
    EXPECT_TRUE(guion->terminado());
    // After cancelling, no connection stays open and no access row is written.
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(Cuenta(QStringLiteral("Control_Acceso")), 0);
    // Nothing of the progress sign is left for the end of the process.
    EXPECT_EQ(gDisplay().ventana(), nullptr);
}

TEST_F(Inicio, SinLineaDeComandoLaConexionDelDialogoAbreLaBase) {
    AgregaUsuario(QStringLiteral("ANA"), QStringLiteral("clave"));
    Teclea({{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("ANA"), QStringLiteral("clave")}});
    // The base, server, user and password typed in the dialog open the database, and the access
    // row carries the typed user.
    Inicia(QString());
    EXPECT_EQ(dialogo->mostrado, 1);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(Filas(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso")), QStringList{QStringLiteral("ANA")});
}

TEST_F(Inicio, LaClaveGuardadaSeLeeDeLaTablaDeUsuarios) {
    // The password named like the database stands for the user's stored one, typed in any case.
    AgregaUsuario(QStringLiteral("ANA"), QStringLiteral("Secreta"));
    // "demo" matches the database name whatever its case, so the start reads ANA's encoded
    // password from TA_USUARIOS, decodes it into the session and enters without the dialog.
    Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=ANA; @Password=demo;"));
    EXPECT_EQ(SesionGlobal().gClaveUsuario, QStringLiteral("Secreta"));
    EXPECT_EQ(dialogo->mostrado, 0);
    EXPECT_EQ(Cuenta(QStringLiteral("Control_Acceso")), 1);
}

TEST_F(Inicio, TresIntentosFallidosTerminanElPrograma) {
    AgregaUsuario(QStringLiteral("ANA"), QStringLiteral("clave"));
    // A user of another program of the suite is no user of this one.
    AgregaUsuario(QStringLiteral("LUIS"), QStringLiteral("luis"), 0, QStringLiteral("OTRO"));
    const Tecleo malo{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("ANA"), QStringLiteral("mala")};
    const Tecleo otro{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("LUIS"), QStringLiteral("luis")};
    // The command-line password "nada" fails first and shows the critical box. Each of the three
    // typed attempts then fails (wrong password, a user of another system, wrong password again)
    // with an information box. The third failure adds the too-many-attempts box and ends the
    // program, so the command-line attempt does not count among the three.
    Teclea({malo, otro, malo});
    EXPECT_THROW(Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=ANA; @Password=nada; @ParametroAdicional=7;")),
                 ProgramaTerminado);

    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
                                    QStringLiteral("Usuario o Clave incorrecta"), QStringLiteral("Usuario o Clave incorrecta"),
                                    QStringLiteral("Usuario o Clave incorrecta"),
                                    QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas")}));
    const auto& p = guion->preguntas();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].titulo, QStringLiteral("Atencion!"));
    EXPECT_EQ(p[0].estilo, estilo::Critical);
    EXPECT_EQ(p[1].titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(p[1].estilo, estilo::Information);
    EXPECT_EQ(p[4].titulo, QStringLiteral("Atencion!"));
    EXPECT_EQ(p[4].estilo, estilo::Critical);
    EXPECT_EQ(dialogo->mostrado, 3);
    EXPECT_TRUE(guion->terminado());
    EXPECT_EQ(gDisplay().ventana(), nullptr);

    // Each failed typed attempt writes one V_MV_CPTEACCIONES row with action A, IdComplemento 0
    // and, as Proceso, the executable name followed by the @ParametroAdicional value 7. Three rows
    // for four failures show that the command-line failure writes none.
    const QString proceso = ModGlobal::AppEXEName() + QStringLiteral(" 7");
    const QString fila = QStringLiteral("||0|A|") + proceso + QStringLiteral("|Intento de inicio de sesion fallido||");
    EXPECT_EQ(Filas(QStringLiteral("SELECT TC || '|' || IdComprobante || '|' || IdComplemento || '|' || Tipo_accion || '|' || "
                                   "Proceso || '|' || SYSTEMUSER || '|' || ProcesoLote || '|' || Cuenta FROM V_MV_CPTEACCIONES")),
              (QStringList{fila, fila, fila}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Usuario FROM V_MV_CPTEACCIONES")),
              (QStringList{QStringLiteral("ANA"), QStringLiteral("LUIS"), QStringLiteral("ANA")}));
    // No access row is written when no login succeeded.
    EXPECT_EQ(Cuenta(QStringLiteral("Control_Acceso")), 0);
}

TEST_F(Inicio, ElDialogoMuestraLaConexionYElUsuarioActuales) {
    AgregaUsuario(QStringLiteral("ANA"), QStringLiteral("clave"));
    Teclea({{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("ana"), QStringLiteral("CLAVE")}});
    Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=ANA; @Password=mala;"));
    // The dialog opens filled in with the command line's base, server, user and password.
    EXPECT_EQ(dialogo->vistos.base, QStringLiteral("DEMO"));
    EXPECT_EQ(dialogo->vistos.servidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(dialogo->vistos.usuario, QStringLiteral("ANA"));
    EXPECT_EQ(dialogo->vistos.clave, QStringLiteral("mala"));
    EXPECT_EQ(dialogo->vistos.plataforma, 0);
    // Accepted as typed: the stored password ignores letter case.
    EXPECT_EQ(Filas(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso")), QStringList{QStringLiteral("ana")});
}

TEST_F(Inicio, UnLoginCorrectoEnOtraBaseReconectaYVuelveAVerificar) {
    CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO2"));
    AgregaUsuario(QStringLiteral("ANA"), QStringLiteral("clave"));
    AgregaUsuario(QStringLiteral("ANA"), QStringLiteral("otra"), 0, QStringLiteral("kd000vz"), QStringLiteral("DEMO2"));
    Teclea({{QStringLiteral("DEMO2"), QStringLiteral("SQLITE"), QStringLiteral("ANA"), QStringLiteral("clave")},
            {QStringLiteral("DEMO2"), QStringLiteral("SQLITE"), QStringLiteral("ANA"), QStringLiteral("otra")}});
    // The first typing gives ANA's DEMO password with DEMO2 as the base. The start reconnects to
    // DEMO2 and checks the user again there; this fails because DEMO2 stores another password, so
    // the dialog comes back showing DEMO2. The second typing then enters.
    Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=ANA; @Password=mala;"));

    EXPECT_EQ(gDB().gDBName, QStringLiteral("DEMO2"));
    // The database user follows the database that was switched to.
    EXPECT_EQ(gDB().gUsuario, QStringLiteral("DEMO2"));
    EXPECT_EQ(dialogo->mostrado, 2);
    // The second showing comes from the check on DEMO2, whose password differs.
    EXPECT_EQ(dialogo->vistos.base, QStringLiteral("DEMO2"));
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
                                    QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente")}));
    // Only DEMO2, the database finally entered, gets an access row.
    EXPECT_EQ(Cuenta(QStringLiteral("Control_Acceso"), QStringLiteral("DEMO")), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso"), QStringLiteral("DEMO2")),
              QStringList{QStringLiteral("ANA")});
}

TEST_F(Inicio, ElAdministradorEsElUsuarioAceptado) {
    AgregaUsuario(QStringLiteral("JEFE"), QStringLiteral("jefe"), 1);
    AgregaUsuario(QStringLiteral("PEPE"), QStringLiteral("pepe"), 0);
    AgregaUsuario(QStringLiteral("O'HARA"), QStringLiteral("ohara"), 1);
    Teclea({{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("PEPE"), QStringLiteral("pepe")}});
    Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=JEFE; @Password=mala;"));
    // gEsAdmin follows the user finally accepted, PEPE, who is not an administrator, rather than
    // JEFE from the command line, who is.
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, QStringLiteral("PEPE"));
    EXPECT_FALSE(gDB().gEsAdmin);

    // A quote in the user name is part of the name, not of the statement.
    EXPECT_TRUE(ModGlobal::ValidaUsuario(QStringLiteral("O'HARA"), QStringLiteral("OHARA")));
    // The name is passed as a literal, so the quotes and the OR condition are read as part of a
    // user name that does not exist, and the check fails.
    EXPECT_FALSE(ModGlobal::ValidaUsuario(QStringLiteral("O'HARA' OR '1'='1"), QStringLiteral("x")));
}

TEST_F(Inicio, UnaSegundaCorridaConLaConexionAbiertaNoReleeNiReconecta) {
    Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO; @Caja=4;"));
    QFile::remove(carpeta.archivo(QStringLiteral("consultas.vqx")));
    // The second start finds the connection open, so it keeps the first run's database, gCaja and
    // user and shows no dialog. It still writes a second access row and recreates the
    // consultas.vqx that was removed.
    Inicia(QStringLiteral("@Server=OTRO; @DbName=NADA; @Usuario=NADIE; @Caja=9;"));
    EXPECT_EQ(gDB().gDBName, QStringLiteral("DEMO"));
    EXPECT_EQ(ModGlobal::gCaja, QStringLiteral("4"));
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, QStringLiteral("DEMO"));
    EXPECT_EQ(Cuenta(QStringLiteral("Control_Acceso")), 2);
    EXPECT_TRUE(QFile::exists(carpeta.archivo(QStringLiteral("consultas.vqx"))));
    EXPECT_EQ(dialogo->mostrado, 0);
}

TEST_F(Inicio, DefinicionesQueNoSePuedenEscribirSeInformanYElInicioSigue) {
    // consultas.vqx cannot be written where a folder of that name stands.
    ASSERT_TRUE(QDir(carpeta.ruta()).mkpath(QStringLiteral("consultas.vqx/x")));
    // The error goes to the error dialog with IniciaAplicacion in its title and is answered
    // Ignore. It is logged, and the start goes on to write its access row.
    guion->Responde(respuesta::Ignore);
    Inicia(kDemo);
    ASSERT_EQ(Cajas().size(), 1) << Cajas().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Cajas().front().startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << Cajas().front().toStdString();
    EXPECT_TRUE(guion->preguntas().front().titulo.contains(QStringLiteral("IniciaAplicacion")));
    EXPECT_TRUE(QFile(ModGlobal::ArchivoLogErrores()).size() > 0);
    EXPECT_EQ(Cuenta(QStringLiteral("Control_Acceso")), 1);
}

// Error 5 passes over the failing step silently; any other error is shown, logged and ends
// the program.
TEST_F(Inicio, LaTrampaDelInicioOmiteElCincoYTerminaConLosDemas) {
    // Error 5 returns its own number with no box; the start passes over the step that raised it.
    EXPECT_EQ(ModGlobal::TrampaInicio(ErrorVB(5, QStringLiteral("x"))), 5);
    EXPECT_TRUE(Cajas().isEmpty());
    EXPECT_THROW(ModGlobal::TrampaInicio(ErrorVB(13, QStringLiteral("No coinciden los tipos"))), ProgramaTerminado);
    ASSERT_EQ(Cajas().size(), 1);
    EXPECT_TRUE(Cajas().front().startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden los tipos")))
        << Cajas().front().toStdString();
    EXPECT_TRUE(QFile(ModGlobal::ArchivoLogErrores()).size() > 0);
}

// ---- statistics time-out -------------------------------------------------------------------

struct CasoTiempo {
    const char* nombre;
    // An empty QString means the database exists without the TIMEOUT key; nullopt means no
    // statistics database at all.
    std::optional<QString> valor;  // nothing: no statistics database at all
    int esperado;
    const char* guardado;  // the key afterwards ("-" when there is no database)
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoTiempo& c, std::ostream* os) { *os << c.nombre; }

class TiempoEspera : public ConInicio, public ::testing::WithParamInterface<CasoTiempo> {};

TEST_P(TiempoEspera, LlegaALaConexionPrincipal) {
    const CasoTiempo& c = GetParam();
    if (c.valor) {
        CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
        // isNull tells apart the case with no key and the cases with a stored value.
        if (!c.valor->isNull())
            EjecutaEnBase(Base(QStringLiteral("VQ_ESTADISTICAS")),
                          QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('TIMEOUT', '%1', 'BaseDeDatos')")
                              .arg(*c.valor));
    }
    Inicia(kDemo);
    // Only a usable value such as 30 replaces the fixture's 90. For 0, for text and for a missing
    // key the time-out stays 90, and the key ends holding 0, created when it was absent.
    EXPECT_EQ(ModGlobal::gTimeOut, c.esperado);
    EXPECT_EQ(gDB().gCnn.CommandTimeout, c.esperado);
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(QLatin1Char('|')).toStdString();
    if (c.valor) {
        EXPECT_EQ(Filas(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'"),
                        QStringLiteral("VQ_ESTADISTICAS")),
                  QStringList{QString::fromUtf8(c.guardado)});
    }
}

// The generator names each instance after its case, so a failure reads as, for example, treinta
// rather than as an index.
INSTANTIATE_TEST_SUITE_P(
    Casos, TiempoEspera,
    ::testing::Values(CasoTiempo{"treinta", QStringLiteral("30"), 30, "30"},
                      CasoTiempo{"cero", QStringLiteral("0"), 90, "0"},
                      CasoTiempo{"texto", QStringLiteral("mucho"), 90, "0"},
                      CasoTiempo{"sinClave", QString(), 90, "0"},
                      CasoTiempo{"sinBase", std::nullopt, 90, "-"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace kv::prueba
