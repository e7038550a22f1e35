// The configuration table of the company and of the statistics database.
#include "fixture_modglobal.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kv {

namespace {

using namespace ModGlobal;
using prueba::ConModGlobal;

class Configuracion : public ConModGlobal {
protected:
    struct Fila {
        QString clave, valor, valorAux, grupo;
        bool politica = false;
    };
    // Every row of the table as stored.
    static std::vector<Fila> Filas(DB_Dll& db = gDB()) {
        std::vector<Fila> filas;
        auto rs = db.gCnn.Execute(QStringLiteral("SELECT CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio FROM TA_CONFIGURACION ORDER BY CLAVE"));
        for (; !rs->EOF_(); rs->MoveNext()) {
            const Valor aux = (*rs)["ValorAux"];
            filas.push_back({TextoCanonico((*rs)["CLAVE"]), TextoCanonico((*rs)["VALOR"]),
                             aux.EsNulo() ? QStringLiteral("<null>") : TextoCanonico(aux), TextoCanonico((*rs)["Grupo"]),
                             ValorNumerico((*rs)["PoliticaNegocio"]) != 0});
        }
        return filas;
    }
};

TEST_F(Configuracion, LecturaPorClave) {
    Pon("TIMEOUT", QStringLiteral("90"), "segundos");
    Pon("NULO", std::nullopt);
    Pon("BLANCO", QStringLiteral("  "));
    Pon("THEME", QStringLiteral(" "));
    struct Caso {
        const char* clave;
        const char* valor;
        const char* aux;
    };
    const Caso casos[] = {
        {"TIMEOUT", "90", "segundos"},
        {"  timeout  ", "90", "segundos"},  // trimmed, and the collation ignores case
        {"NO_EXISTE", " ", ""},               // a missing row reads one blank
        {"NULO", "", ""},                     // a Null value reads empty, not the blank
        {"BLANCO", "  ", ""},
        {"theme", "1", ""},                   // a blank theme is the first one
    };
    for (const Caso& c : casos) {
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(c.clave, aux), QString::fromUtf8(c.valor)) << c.clave;
        EXPECT_EQ(aux, QString::fromUtf8(c.aux)) << c.clave;
    }
    Ejecuta(gDB(), "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'THEME'");
    EXPECT_EQ(Cfg("THEME"), "1");
    Pon("THEME", QStringLiteral("3"));
    EXPECT_EQ(Cfg("THEME"), "3");
    EXPECT_TRUE(guion->preguntas().empty());
}

TEST_F(Configuracion, SinConexionLeeTextoVacio) {
    Pon("TIMEOUT", QStringLiteral("90"), "segundos");
    gDB().gOpenFlag = false;
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg("TIMEOUT", aux), "");
    EXPECT_EQ(aux, "previo");
    EXPECT_TRUE(guion->preguntas().empty());
}

TEST_F(Configuracion, LecturaFallidaPreguntaYReintenta) {
    Ejecuta(gDB(), "DROP TABLE TA_CONFIGURACION");
    // The data layer's box for the failed statement, then the box of Cfg itself.
    guion->Responde(respuesta::Abort);
    guion->Responde(respuesta::Abort);
    EXPECT_EQ(Cfg("TIMEOUT"), "");
    ASSERT_EQ(guion->preguntas().size(), 2u);
    EXPECT_TRUE(guion->preguntas()[1].titulo.contains(" - Cfg ")) << guion->preguntas()[1].titulo.toStdString();

    // Retry sends the statement again; Ignore goes on and still gives the empty text.
    guion->Olvida();
    for (int r : {respuesta::Abort, respuesta::Retry, respuesta::Abort, respuesta::Ignore}) guion->Responde(r);
    EXPECT_EQ(Cfg("TIMEOUT"), "");
    EXPECT_EQ(guion->preguntas().size(), 4u);
}

TEST_F(Configuracion, GrabaClaveNuevaRecortadaEnMayusculas) {
    GrabaCfg("  carpeta destino ", QStringLiteral("  C:\\Estudio  "), "", false, "DATOS", true, false);
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].clave, "CARPETA DESTINO");
    EXPECT_EQ(filas[0].valor, "C:\\Estudio");
    EXPECT_EQ(filas[0].valorAux, "<null>");
    EXPECT_EQ(filas[0].grupo, "DATOS");
    EXPECT_FALSE(filas[0].politica);
    EXPECT_EQ(Cfg("carpeta destino"), "C:\\Estudio");
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
}

TEST_F(Configuracion, GrabaSobreClaveExistente) {
    Pon("Ultimo_Estudio", QStringLiteral("viejo"), "auxiliar");
    // An empty ValorAux keeps the stored one; the key is written as the table keeps keys.
    GrabaCfg(" ultimo_estudio", 42, "", true, "DATOS", true, false);
    auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].clave, "ULTIMO_ESTUDIO");
    EXPECT_EQ(filas[0].valor, "42");
    EXPECT_EQ(filas[0].valorAux, "auxiliar");
    EXPECT_TRUE(filas[0].politica);

    GrabaCfg("ULTIMO_ESTUDIO", QStringLiteral(" D'Angelo "), " nuevo ", false, "OTRO", false, false);
    filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].valor, " D'Angelo ");
    EXPECT_EQ(filas[0].valorAux, " nuevo ");
    EXPECT_EQ(filas[0].grupo, "OTRO");
    EXPECT_FALSE(filas[0].politica);

    GrabaCfg("ULTIMO_ESTUDIO", QStringLiteral("x"), " nuevo ", false, "OTRO", true, false);
    EXPECT_EQ(Filas()[0].valorAux, "nuevo");
}

TEST_F(Configuracion, BorrarQuitaLaFilaYNoCreaNinguna) {
    Pon("A_BORRAR", QStringLiteral("1"));
    Pon("QUEDA", QStringLiteral("2"));
    GrabaCfg("a_borrar", QStringLiteral("ignorado"), "", false, "DATOS", true, true);
    GrabaCfg("NUNCA_ESTUVO", QStringLiteral("ignorado"), "", false, "DATOS", true, true);
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].clave, "QUEDA");
}

TEST_F(Configuracion, GrabaFallidaPasaEnSilencio) {
    Ejecuta(gDB(), "CREATE TABLE TA_CONFIG_CHICA (CLAVE VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                   "VALOR VARCHAR(3) COLLATE NOCASE, ValorAux VARCHAR(3), Grupo VARCHAR(10), PoliticaNegocio BIT)");
    gTablaConfiguracion = QStringLiteral("TA_CONFIG_CHICA");
    GrabaCfg("LARGO", QStringLiteral("demasiado largo"), "", false, "DATOS", true, false);
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_GT(gDB().gCnn.Errors().Count(), 0);
    EXPECT_EQ(Cfg("LARGO"), " ");
}

TEST_F(Configuracion, BaseDeEstadisticas) {
    demo::CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
    DB_Dll& vq = gDBEstadisticas();
    vq.gServidor = QStringLiteral("SQLITE");
    vq.gDBName = vq.gUsuario = vq.gUserPassWord = QStringLiteral("VQ_ESTADISTICAS");
    vq.OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    ASSERT_TRUE(vq.gOpenFlag);

    EXPECT_EQ(CfgVQ("TimeOut"), " ");
    GrabaCfgVQ(" timeout ", 120, "", false, "BaseDeDatos", true);
    GrabaCfgVQ("TIMEOUT", 150, "  s  ", false, "BaseDeDatos", false);
    const auto filas = Filas(vq);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].clave, "TIMEOUT");
    EXPECT_EQ(filas[0].valor, "150");
    EXPECT_EQ(filas[0].valorAux, "s");  // the statistics database always trims it
    EXPECT_EQ(filas[0].grupo, "BaseDeDatos");
    QString aux;
    EXPECT_EQ(CfgVQ("timeout", aux), "150");
    EXPECT_EQ(aux, "s");
    // The company's table is another one.
    EXPECT_EQ(Cfg("TIMEOUT"), " ");
    EXPECT_TRUE(Filas().empty());
}

// Another program holds the company's write lock while a window saves eleven settings on
// closing: one wait and one box in Spanish, whatever the answer; after Omitir or Anular the
// other settings are not waited for (nothing of them is written), and the next action, once the
// program has waited for the user, waits and asks again.
TEST_F(Configuracion, UnaEmpresaBloqueadaSeEsperaYSeDiceUnaVezPorAccion) {
    Pon("CLAVE0", QStringLiteral("previo"));
    DB_Dll otra;
    Conecta(otra);
    otra.gCnn.BeginTrans();
    otra.gCnn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR"));
    gDB().gCnn.CommandTimeout = 1;
    for (int respuesta : {respuestas::Omitir, respuestas::Anular}) {
        SCOPED_TRACE(respuesta);
        guion->Olvida();
        guion->Responde(respuesta);
        QElapsedTimer reloj;
        reloj.start();
        for (int n = 0; n < 11; ++n) GrabaCfg(QStringLiteral("CLAVE%1").arg(n), n);
        EXPECT_LT(reloj.elapsed(), 5000);  // one wait of a second, not eleven
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto,
                  "La empresa DEMO está en uso por otro programa, que la tiene bloqueada: lo pedido no se pudo hacer en el "
                  "tiempo de espera. Cierre ese programa o espere a que termine y elija Reintentar. Omitir sigue sin lo "
                  "que no se pudo hacer, sin volver a esperar; Anular deja lo que estaba haciendo.");
        EXPECT_EQ(guion->preguntas()[0].titulo, "Empresa en uso");
        EXPECT_EQ(guion->preguntas()[0].estilo, estilo::Critical | estilo::AbortRetryIgnore);
        // The program waits for the user: the action is over.
        QEventLoop bucle;
        QTimer::singleShot(20, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    otra.gCnn.RollbackTrans();
    EXPECT_EQ(Cfg("CLAVE0"), "previo");
    // Retry waits again, and the lock gone, the setting is written.
    guion->Olvida();
    otra.gCnn.BeginTrans();
    otra.gCnn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR"));
    guion->Responde(respuestas::Reintentar);
    bool bloqueada = true;
    const auto previa = ado::EstableceEsperaBloqueo([&] {
        if (bloqueada && guion->preguntas().size() == 1) otra.gCnn.RollbackTrans(), bloqueada = false;
    });
    GrabaCfg(QStringLiteral("CLAVE0"), 7);
    ado::EstableceEsperaBloqueo(previa);
    EXPECT_FALSE(bloqueada);
    EXPECT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(Cfg("CLAVE0"), "7");
}

}  // namespace

}  // namespace kv
