// Recovery of a lost connection on a connection cut by the engine's test hook: how many
// reconnections are tried before the operator is asked, and what "No" does.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "data/empresa_bloqueada.h"
#include "data/oracle_script.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"

#include <QStringList>

namespace kv::prueba {

namespace {

// Counts the reconnections; can restore the database before a given attempt, or cut it
// again right after every successful one.
class DB_DllContado : public DB_Dll {
public:
    int intentos = 0;
    int restauraEn = 0;          // restore before this attempt (0: never)
    bool vuelveACortar = false;  // the link drops again after every reconnection
    void ReintentaConectar() override {
        ++intentos;
        if (restauraEn && intentos >= restauraEn) ado::Connection::RestauraConexiones();
        DB_Dll::ReintentaConectar();
        if (vuelveACortar) ado::Connection::CortaConexiones(QStringLiteral("DEMO"));
    }
};

// An Oracle connection, which no test can open: the script runner talks to a connection that
// records its calls and loses the link once, at the statement holding `cortaEn`, leaving the
// loss in the object's own error collection as the provider would.
class DB_DllOracle : public DB_DllContado {
public:
    QString cortaEn;
    QStringList llamadas;

private:
    class Grabadora : public oracle::ConexionScript {
    public:
        explicit Grabadora(DB_DllOracle& db) : db_(db) {}
        void BeginTrans() override { Llamada(QStringLiteral("BeginTrans")); }
        void Execute(const QString& sentencia, long& afectados) override {
            Llamada(QStringLiteral("Execute ") + sentencia);
            if (!db_.cortaEn.isEmpty() && sentencia.contains(db_.cortaEn)) {
                db_.cortaEn.clear();
                Errors().Add({errores::ErrorProveedor, QStringLiteral("08S01"), QStringLiteral("enlace caido"),
                              ado::nativo::ConexionPerdida, {}});
                throw ErrorVB(errores::ErrorProveedor, QStringLiteral("enlace caido"));
            }
            afectados = 1;
        }
        void CommitTrans() override { Llamada(QStringLiteral("CommitTrans")); }
        void RollbackTrans() override { Llamada(QStringLiteral("RollbackTrans")); }
        bool DevuelveFilas(const QString&) override { return false; }
        ado::Errors& Errors() override { return db_.gCnn.Errors(); }

    private:
        void Llamada(const QString& llamada) {
            Errors().Clear();
            db_.llamadas << llamada;
        }
        DB_DllOracle& db_;
    };
    bool EsOracle() const override { return true; }
    QString EjecutaScriptOracle(QString& SentenciaSQL, long& RecordsAffected) override {
        Grabadora cnn(*this);
        return oracle::EjecutaScriptOracle(cnn, SentenciaSQL, RecordsAffected);
    }
};

const QString kPregunta = QStringLiteral(
    "\r\n\r\n\r\nSe perdio la conexion con la base de datos DEMO\r\n Servidor SQLITE\r\n\r\n"
    "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n");

class Reconexion : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        // The question names the global object's database and server.
        gDB().gServidor = QStringLiteral("SQLITE");
        gDB().gDBName = QStringLiteral("DEMO");
        Conecta(db);
        db.gCnn.CommandTimeout = 45;
        ado::Connection::CortaConexiones(QStringLiteral("DEMO"));
    }
    long Cajas() {
        ado::Connection::RestauraConexiones();
        DB_Dll otra;
        Conecta(otra);
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas"), &otra.gCnn);
        return static_cast<long>(ValorNumerico(rs.Fields(0).Value()));
    }
    int Preguntas() const {
        int n = 0;
        for (const auto& p : guion->preguntas()) {
            if (p.titulo != QStringLiteral("AVISO AL OPERADOR")) continue;
            EXPECT_EQ(p.texto, kPregunta);
            EXPECT_EQ(p.estilo, 20);
            ++n;
        }
        return n;
    }
    DB_DllContado db;
    const QString alta = QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS) VALUES ('1')");
};

}  // namespace

TEST_F(Reconexion, AccionPreguntaTrasCuatroIntentosYNoTerminaElPrograma) {
    guion->Responde(respuesta::No);
    EXPECT_THROW(db.EjecutaConsultaSQL(alta), ProgramaTerminado);
    EXPECT_EQ(db.intentos, 4);
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_TRUE(guion->terminado());
}

TEST_F(Reconexion, AccionSiSigueIntentandoHastaReconectar) {
    db.restauraEn = 6;  // two questions answered Yes, then the server is back
    guion->Responde(respuesta::Yes);
    guion->Responde(respuesta::Yes);
    long n = 0;
    QString s = alta;
    db.EjecutaConsultaSQL(s, n);
    EXPECT_EQ(db.intentos, 6);
    EXPECT_EQ(Preguntas(), 2);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db.gCnn.CommandTimeout, 45);  // the connection keeps its time-out
    EXPECT_EQ(Cajas(), 1);
}

TEST_F(Reconexion, AccionReconectadaEnElPrimerIntentoSeRepite) {
    db.restauraEn = 1;
    db.EjecutaConsultaSQL(alta);
    EXPECT_EQ(db.intentos, 1);
    EXPECT_EQ(Preguntas(), 0);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(Cajas(), 1);
}

// A link that drops again after every reconnection: three reconnections, then the statement
// is given up and the loss stays in the collection.
TEST_F(Reconexion, AccionAbandonadaDejaElErrorEnLaColeccion) {
    db.restauraEn = 1;
    db.vuelveACortar = true;
    db.EjecutaConsultaSQL(alta);
    EXPECT_EQ(db.intentos, 3);
    ASSERT_GT(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, 11);
    EXPECT_EQ(Preguntas(), 0);
    EXPECT_EQ(Cajas(), 0);
}

TEST_F(Reconexion, TransaccionNuncaSeReintenta) {
    for (const char* sql : {"BEGIN TRANSACTION INSERT INTO V_TA_Cajas (IDCAJAS) VALUES ('1') COMMIT TRANSACTION",
                            "begin trans"}) {
        db.EjecutaConsultaSQL(QString::fromUtf8(sql));
        EXPECT_EQ(db.intentos, 0) << sql;
        ASSERT_GT(db.gCnn.Errors().Count(), 0);
        EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, 11);
    }
    EXPECT_EQ(Preguntas(), 0);
}

// On Oracle the runner rewrites BEGIN TRANSACTION and leaves in the statement only the part
// from the failing statement on; the script is still recognised as a transaction and never run
// again, while a script without one resumes at the statement that failed.
TEST_F(Reconexion, OracleTransaccionNuncaSeReintenta) {
    ado::Connection::RestauraConexiones();
    DB_DllOracle ora;
    Conecta(ora);
    ora.restauraEn = 1;
    struct Caso {
        const char* script;
        int intentos;
        std::initializer_list<const char*> llamadas;
    };
    const Caso casos[] = {
        {"BEGIN TRANSACTION\r\nINSERT INTO T (A) VALUES (1)\r\nINSERT INTO T (A) VALUES (2)\r\nCOMMIT TRANSACTION",
         0,
         {"BeginTrans", "Execute INSERT INTO T (A) VALUES (1)", "Execute INSERT INTO T (A) VALUES (2)",
          "RollbackTrans"}},
        {"INSERT INTO T (A) VALUES (1)\r\nINSERT INTO T (A) VALUES (2)", 1,
         {"Execute INSERT INTO T (A) VALUES (1)", "Execute INSERT INTO T (A) VALUES (2)",
          "Execute INSERT INTO T (A) VALUES (2)"}},
    };
    for (const Caso& c : casos) {
        ora.intentos = 0;
        ora.llamadas.clear();
        ora.cortaEn = QStringLiteral("(2)");
        ora.EjecutaConsultaSQL(QString::fromUtf8(c.script));
        QStringList esperadas;
        for (const char* l : c.llamadas) esperadas << QString::fromUtf8(l);
        EXPECT_EQ(ora.llamadas, esperadas) << c.script;
        EXPECT_EQ(ora.intentos, c.intentos) << c.script;
        if (c.intentos == 0) {
            ASSERT_GT(ora.gCnn.Errors().Count(), 0);
            EXPECT_EQ(ora.gCnn.Errors().Item(0).NativeError, 11);
        } else {
            EXPECT_EQ(ora.gCnn.Errors().Count(), 0);
        }
    }
    EXPECT_EQ(Preguntas(), 0);
}

TEST_F(Reconexion, RecordsetPreguntaTrasDosIntentos) {
    guion->Responde(respuesta::No);
    ado::Recordset rs;
    EXPECT_THROW(db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs), ProgramaTerminado);
    EXPECT_EQ(db.intentos, 2);
    EXPECT_EQ(Preguntas(), 1);
}

// The look-up opens through AbrirRecordset: its recovery asks, and the end of the program
// passes through the look-up's own error handling.
TEST_F(Reconexion, DatosTablaNoTerminaElPrograma) {
    guion->Responde(respuesta::No);
    EXPECT_THROW(db.DatosTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("1"), QStringLiteral("DESCRIPCION"),
                               QStringLiteral("IDCAJAS")),
                 ProgramaTerminado);
    EXPECT_EQ(db.intentos, 2);
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_EQ(guion->preguntas().size(), 1u);
}

TEST_F(Reconexion, RecordsetReconectadoMuestraElErrorYReintentaAbre) {
    db.restauraEn = 1;
    guion->Responde(respuesta::Retry);
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs);
    EXPECT_EQ(db.intentos, 1);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].titulo.endsWith(QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 ")));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(Preguntas(), 0);
}

TEST_F(Reconexion, RecordsetSegundoIntentoExitosoReabreSinPreguntar) {
    db.restauraEn = 2;
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs);
    EXPECT_EQ(db.intentos, 2);
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(rs.State(), ado::adStateOpen);
}

// The look-ups ask after the second failed reconnection and after every later one.
TEST_F(Reconexion, BusquedaPreguntaTrasDosIntentos) {
    db.restauraEn = 4;
    guion->Responde(respuesta::Yes);
    guion->Responde(respuesta::Yes);
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("1"), QStringLiteral("IDCAJAS")));
    EXPECT_EQ(db.intentos, 4);
    EXPECT_EQ(Preguntas(), 2);
    EXPECT_TRUE(db.gOpenFlag);

    ado::Connection::CortaConexiones(QStringLiteral("DEMO"));
    db.intentos = 0;
    db.restauraEn = 0;
    guion->Olvida();
    guion->Responde(respuesta::No);
    EXPECT_THROW(db.ExisteEnTablaST(QStringLiteral("V_TA_Cajas"), QStringLiteral("1"), QStringLiteral("IDCAJAS")),
                 ProgramaTerminado);
    EXPECT_EQ(db.intentos, 2);
}

// A broken file is no lost link: nothing reconnects, and the failure is told once in the
// action, in Spanish, naming the file (an action statement leaves it in the collection; the
// recordset tells it, and the look-up after it fails without another box).
class ArchivoRoto : public ConBaseDemo, public ::testing::WithParamInterface<Rotura> {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        LlenaRelleno(carpeta.archivo(QStringLiteral("DEMO.sqlite")));
        Conecta(db);
        RompeArchivo(carpeta.archivo(QStringLiteral("DEMO.sqlite")), GetParam());
    }
    DB_DllContado db;
};

std::string NombreRotura(const ::testing::TestParamInfo<Rotura>& i) {
    static const char* const nombres[] = {"Truncado", "AlAzar", "PaginaPisada"};
    return nombres[static_cast<int>(i.param)];
}

TEST_P(ArchivoRoto, NadaSeReconectaYLaFallaSeDiceUnaVez) {
    // The open connection still holds the header it read: whatever was overwritten shows as damage.
    const qint64 nativo = 824;
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE RELLENO SET B = 'x'"));
    ASSERT_EQ(db.gCnn.Errors().Count(), 1);
    EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, nativo);
    EXPECT_TRUE(guion->preguntas().empty());

    ado::Recordset rs;
    db.AbrirRecordset(kLeeRelleno, rs);
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("RELLENO"), QStringLiteral("y"), QStringLiteral("B")));
    EXPECT_EQ(db.intentos, 0);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Empresa dañada"));
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("El archivo de la empresa DEMO está dañado (") +
                                                       carpeta.archivo(QStringLiteral("DEMO.sqlite")) + QStringLiteral(")")))
        << guion->preguntas()[0].texto.toStdString();
    EXPECT_FALSE(guion->terminado());
    TerminaAccionBloqueo();
}

INSTANTIATE_TEST_SUITE_P(Roturas, ArchivoRoto,
                         ::testing::Values(Rotura::Truncado, Rotura::AlAzar, Rotura::PaginaPisada),
                         NombreRotura);

// Reconnecting keeps the object's own login, and with it its own database.
TEST_F(Reconexion, CadaObjetoReconectaConSuPropioLogin) {
    demo::CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
    ado::Connection::RestauraConexiones();
    DB_Dll& est = gDBEstadisticas();
    est.gServidor = QStringLiteral("SQLITE");
    est.gDBName = est.gUsuario = est.gUserPassWord = QStringLiteral("VQ_ESTADISTICAS");
    est.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
    ASSERT_TRUE(est.gOpenFlag);
    est.gCnn.IsolationLevel = ado::adXactReadUncommitted;
    est.gCnn.CommandTimeout = 120;
    est.ReintentaConectar();
    EXPECT_TRUE(est.gOpenFlag);
    EXPECT_EQ(est.gCnn.DefaultDatabase().toUpper(), QStringLiteral("VQ_ESTADISTICAS"));
    EXPECT_EQ(est.gCnn.CommandTimeout, 120);
    EXPECT_EQ(est.gCnn.IsolationLevel, ado::adXactReadUncommitted);
}

}  // namespace kv::prueba
