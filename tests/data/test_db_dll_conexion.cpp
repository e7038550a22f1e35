// Opening the connection: the connection strings, the dialog, the administrator flag and
// the failure box.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace kv::prueba {

namespace {

// One case of the connection-string table. The first fields are copied into DB_Dll before the
// call, the dialog ones are what the dialog stub returns, and the last two are what the call must
// leave.
struct CasoCadena {
    const char* nombre;
    const char* servidor;
    const char* base;
    const char* proveedor;  // gProveedor before opening
    const char* extendido;  // gExtended
    const char* dada;       // ConnString
    int plataforma;         // -1: no dialog; 0 SQL Server, 1 ORACLE chosen in the dialog
    const char* servidorDialogo;
    const char* cadena;     // gConnString after the call
    const char* servidorFinal;
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoCadena& c, std::ostream* os) { *os << c.nombre; }

// A server starting with '#' gives the Oracle string, which names only the base. A provider other
// than SQLOLEDB is still replaced by SQLOLEDB, and gExtended is appended at the end. Choosing
// Oracle in the dialog prefixes '#' to the server: "ORA01" becomes "#ORA01", while "SRV#ORA"
// already has one and stays as it is.
const CasoCadena kCasosCadena[] = {
    {"SqlServer", "SQLITE", "DEMO", "", "", "", -1, "",
     "PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;", "SQLITE"},
    {"OtroProveedorSigueSQLOLEDB", "SQLITE", "DEMO", "MSDASQL", "", "", -1, "",
     "PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;", "SQLITE"},
    {"Extendido", "SQLITE", "DEMO", "", "App=kv;", "", -1, "",
     "PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;App=kv;", "SQLITE"},
    {"OracleNoNombraServidor", "#ORA01", "DEMO", "", "", "", -1, "",
     "Provider=OraOLEDB.Oracle.1;Data Source=DEMO;User Id=DEMO;Password=DEMO;", "#ORA01"},
    {"CadenaDadaSeUsaTalCual", "SQLITE", "OTRA", "", "", "PROVIDER=SQLOLEDB;Server=sqlite;Database =DEMO;", -1, "",
     "PROVIDER=SQLOLEDB;Server=sqlite;Database =DEMO;", "SQLITE"},
    {"DialogoOracleAgregaNumeral", "SQLITE", "DEMO", "", "", "", 1, "ORA01",
     "Provider=OraOLEDB.Oracle.1;Data Source=DEMO;User Id=DEMO;Password=DEMO;", "#ORA01"},
    {"DialogoOracleConNumeralQuedaIgual", "SQLITE", "DEMO", "", "", "", 1, "SRV#ORA",
     "Provider=OraOLEDB.Oracle.1;Data Source=DEMO;User Id=DEMO;Password=DEMO;", "SRV#ORA"},
    {"DialogoPisaCadenaDada", "X", "X", "", "", "PROVIDER=Nada;", 0, "SQLITE",
     "PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;", "SQLITE"},
};

class Cadenas : public ConBaseDemo, public ::testing::WithParamInterface<CasoCadena> {};

}  // namespace

// The base's name also fills the user and the password, which is why the expected strings carry
// DEMO three times.
TEST_P(Cadenas, ArmaLaCadenaDeConexion) {
    const CasoCadena& c = GetParam();
    DB_Dll& db = gDB();
    db.gServidor = QString::fromUtf8(c.servidor);
    db.gDBName = db.gUsuario = db.gUserPassWord = QString::fromUtf8(c.base);
    db.gProveedor = QString::fromUtf8(c.proveedor);
    db.gExtended = QString::fromUtf8(c.extendido);
    // The stub runs only when the dialog is shown, which happens only for cases with plataforma of
    // 0 or more, given as the first argument.
    dialogo->alMostrar = [&](DialogoConexion& d) {
        d.TxtDbName = QStringLiteral("DEMO");
        d.TxtServidor = QString::fromUtf8(c.servidorDialogo);
        d.CboPlataformaDB_ListIndex = c.plataforma;
        d.Aceptar = true;
    };
    // Silent: an Oracle connection cannot open here, and only the string is looked at.
    db.OpenServerADODB(c.plataforma >= 0, ado::adUseClient, QString::fromUtf8(c.dada), false, false);
    EXPECT_EQ(db.gConnString, QString::fromUtf8(c.cadena));
    EXPECT_EQ(db.gServidor, QString::fromUtf8(c.servidorFinal));
    // The flag must match the real connection state whether or not the open worked.
    EXPECT_EQ(db.gOpenFlag, db.gCnn.State() == ado::adStateOpen);
    if (c.plataforma == 1) {
        EXPECT_EQ(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    } else if (c.plataforma == 0) {
        EXPECT_EQ(db.gProveedor, QStringLiteral("SQLOLEDB"));
    }
    EXPECT_TRUE(guion->preguntas().empty());
}

// Each instance is named after its case, so failures read as the case's name.
INSTANTIATE_TEST_SUITE_P(Casos, Cadenas, ::testing::ValuesIn(kCasosCadena),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The dialog is filled from the previous server and base and from the session's user and password,
// on the SQL Server platform. After it is accepted, the login becomes the base's name, DEMO, not
// the typed OTRO. The dialog is unloaded exactly once.
TEST_F(ConBaseDemo, ElDialogoRecibeElUsuarioDeLaSesionYFijaElLoginComoLaBase) {
    SesionGlobal().gUsuarioLogeado = QStringLiteral("ANA");
    SesionGlobal().gClaveUsuario = QStringLiteral("secreta");
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("VIEJO");
    db.gDBName = QStringLiteral("VIEJA");
    dialogo->alMostrar = [](DialogoConexion& d) {
        d.TxtServidor = QStringLiteral("SQLITE");
        d.TxtDbName = QStringLiteral("DEMO");
        d.TxtUserId = QStringLiteral("OTRO");
        d.Aceptar = true;
    };
    db.OpenServerADODB(true, ado::adUseClient, QString(), false, true);
    EXPECT_EQ(dialogo->vistos.base, QStringLiteral("VIEJA"));
    EXPECT_EQ(dialogo->vistos.servidor, QStringLiteral("VIEJO"));
    EXPECT_EQ(dialogo->vistos.usuario, QStringLiteral("ANA"));
    EXPECT_EQ(dialogo->vistos.clave, QStringLiteral("secreta"));
    EXPECT_EQ(dialogo->vistos.plataforma, 0);
    EXPECT_EQ(dialogo->descargado, 1);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(db.gUsuario, QStringLiteral("DEMO"));
    EXPECT_EQ(db.gUserPassWord, QStringLiteral("DEMO"));
    EXPECT_TRUE(db.gEsAdmin);  // no administrator check asked for
}

TEST_F(ConBaseDemo, DialogoCanceladoNoAbreNada) {
    // A cancelled dialog opens nothing, but the dialog is still unloaded once.
    dialogo->alMostrar = [](DialogoConexion& d) { d.Aceptar = false; };
    gDB().OpenServerADODB(true);
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateClosed);
    EXPECT_EQ(dialogo->descargado, 1);
}

TEST_F(ConBaseDemo, ConexionYaAbiertaSeCierraYSeReabre) {
    for (bool muestra : {false, true}) {
        // The connection is opened first, so each round reopens one that is already open, with and
        // without error boxes.
        Conecta(gDB());
        gDB().OpenServerADODB(false, ado::adUseClient, QString(), false, muestra);
        EXPECT_TRUE(gDB().gOpenFlag);
        EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    }
    EXPECT_TRUE(guion->preguntas().empty());
}

// The administrator flag comes from TA_USUARIOS of the logged-in user.
TEST_F(ConBaseDemo, BanderaDeAdministrador) {
    {
        // Seeded through a separate DB_Dll that goes out of scope before the rounds start.
        DB_Dll semilla;
        Conecta(semilla);
        Ejecuta(semilla, QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Administrador) VALUES "
                                        "('ANA','KV',1), ('LUIS','KV',0), ('EVA','KV',2)"));
    }
    struct Caso {
        const char* usuario;
        bool validaAdmin, muestraError, admin;
    };
    // ANA with a trailing blank still matches ANA. Administrador 2 is not taken as administrator,
    // and an unknown user is not either. When validation is off, or when error boxes are off, LUIS
    // is still flagged as administrator.
    for (const Caso& c : {Caso{"ANA", true, true, true}, Caso{"ANA ", true, true, true},
                          Caso{"LUIS", true, true, false}, Caso{"EVA", true, true, false},
                          Caso{"NADIE", true, true, false}, Caso{"LUIS", false, true, true},
                          Caso{"LUIS", true, false, true}}) {
        // The globals are reset in each round, so an earlier round's flag cannot carry over.
        ReiniciaObjetosDB();
        SesionGlobal().gUsuarioLogeado = QString::fromUtf8(c.usuario);
        DB_Dll& db = gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, ado::adUseClient, QString(), c.validaAdmin, c.muestraError);
        EXPECT_TRUE(db.gOpenFlag) << c.usuario;
        EXPECT_EQ(db.gEsAdmin, c.admin) << c.usuario << c.validaAdmin << c.muestraError;
    }
    EXPECT_TRUE(guion->preguntas().empty());
}

TEST_F(ConBaseDemo, SinTablaDeUsuariosElAdministradorNoCambia) {
    // With the users table gone, the flag keeps whatever value it had before the call, as both the
    // true and the false starts show.
    Ejecuta(ConectaGlobal(), QStringLiteral("DROP TABLE TA_USUARIOS"));
    gDB().gEsAdmin = true;
    gDB().OpenServerADODB(false, ado::adUseClient, QString(), true, true);
    EXPECT_TRUE(gDB().gEsAdmin);
    gDB().gEsAdmin = false;
    gDB().OpenServerADODB(false, ado::adUseClient, QString(), true, true);
    EXPECT_FALSE(gDB().gEsAdmin);
}

namespace {

// The failure box: a cause the user can act on first, without the advice on the login (which
// would not mend it); any other failure with that advice.
QString TextoFalla(const ado::Error& e, const QString& servidor, const QString& usuario, const QString& causa = {}) {
    // The data block: fields separated by lone CRs, then the executable's base name, then blank
    // lines.
    const QString datos = QStringLiteral(" Estado de Sql: ") + e.SQLState + "\rNumero de Error: " + QString::number(e.Number) +
                          "\rDescripcion: " + e.Description + "\rCodigo Nativo: " + QString::number(e.NativeError) +
                          "\r\r\nNombre de Proceso: " + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                          "\r\r\n\r\n";
    // With a cause that the user can act on, the box is the cause, a blank line, the data and the
    // question.
    if (!causa.isEmpty()) return causa + "\r\n\r\n" + datos + " - Desea Intentarlo Nuevamente??? ";
    // Otherwise the data is followed by three hints. The second hint shows the given server with
    // an instance suffix as its example.
    return datos +
           "1. Verifique el Usuario, contraseña y base de datos\r\n"
           "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, "
           "por ejemplo : " +
           servidor + "\\ZAVOKET\r\n3. Verifique si el inicio de sesion para el usuario " + usuario +
           " existe\r\n\r\n\r\n - Desea Intentarlo Nuevamente??? ";
}

// The scripted boxes, with something done as each is asked (another program letting go).
class DialogosAlPreguntar : public DialogosGuion {
public:
    std::function<void()> alPreguntar;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        // The hook runs before the scripted answer is given, so the side effect happens while the
        // box is up.
        if (alPreguntar) alPreguntar();
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

}  // namespace

TEST_F(ConBaseDemo, FallaDeConexionNoAbandona) {
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("NOEXISTE");
    // Answering No to the retry question ends the attempt.
    guion->Responde(respuesta::No);
    db.OpenServerADODB(false, ado::adUseClient, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    const auto& p = guion->preguntas()[0];
    // Checked first, so Item(0) below refers to an existing error.
    ASSERT_GT(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(p.texto, TextoFalla(db.gCnn.Errors().Item(0), QStringLiteral("SQLITE"), QStringLiteral("NOEXISTE"),
                                  QStringLiteral("La empresa NOEXISTE no existe en el servidor SQLITE (o su usuario no tiene "
                                                 "permiso para abrirla). Verifique el nombre de la base de datos.")));
    EXPECT_EQ(p.titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    // Style 20 and no dialog shown: the box asks the retry question, and No never opens the
    // connection dialog.
    EXPECT_EQ(p.estilo, 20);
    EXPECT_EQ(dialogo->mostrado, 0);
}

// A file that is there but is no database, or a company file cut in half, is no missing company
// and no wrong login: the box says that the file is damaged and names it, without the login's
// advice. No leaves without a connection.
TEST_F(ConBaseDemo, UnArchivoDanadoSeDiceComoTalSinLosConsejosDelLogin) {
    QFile basura(carpeta.archivo(QStringLiteral("ROTA.sqlite")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // A file of 4096 'x' bytes that is no database. The real company file is truncated next, so
    // both kinds of damage go through the same loop.
    basura.write(QByteArray(4096, 'x'));
    basura.close();
    RompeArchivo(carpeta.archivo(QStringLiteral("DEMO.sqlite")), Rotura::Truncado);
    for (const char* base : {"ROTA", "DEMO"}) {
        SCOPED_TRACE(base);
        ReiniciaObjetosDB();
        guion->Olvida();
        DB_Dll& db = gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QString::fromLatin1(base);
        guion->Responde(respuesta::No);
        db.OpenServerADODB(false, ado::adUseClient, QString(), true, true);
        EXPECT_FALSE(db.gOpenFlag);
        ASSERT_EQ(guion->preguntas().size(), 1u);
        ASSERT_GT(db.gCnn.Errors().Count(), 0);
        const QString archivo = carpeta.archivo(QString::fromLatin1(base) + QStringLiteral(".sqlite"));
        // The box names the full path of the file in the fixture's folder.
        EXPECT_EQ(guion->preguntas()[0].texto,
                  TextoFalla(db.gCnn.Errors().Item(0), QStringLiteral("SQLITE"), QString::fromLatin1(base),
                             QStringLiteral("El archivo de la empresa %1 está dañado (%2): no se puede leer ni escribir "
                                            "como base de datos. Restáurelo desde una copia de seguridad o hágalo "
                                            "reparar antes de volver a usarlo.")
                                 .arg(QString::fromLatin1(base), archivo)));
        EXPECT_EQ(guion->preguntas()[0].estilo, 20);
        EXPECT_EQ(dialogo->mostrado, 0);
    }
}

// A company that another program holds past the wait: the box says so in Spanish, and Yes
// tries the same company again, without asking for the login (the other program let go in the
// meantime). No leaves without a connection.
TEST_F(ConBaseDemo, UnaEmpresaEnUsoSeDiceYSiReintentaLaMisma) {
    const QByteArray archivo = carpeta.archivo(QStringLiteral("DEMO.sqlite")).toUtf8();
    for (const int r : {respuesta::Yes, respuesta::No}) {
        SCOPED_TRACE(r);
        ReiniciaObjetosDB();
        sqlite3* otra = nullptr;
        ASSERT_EQ(sqlite3_open_v2(archivo.constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A separate raw SQLite handle holds an exclusive lock, so the open cannot get the
        // company.
        ASSERT_EQ(sqlite3_exec(otra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        auto cajas = std::make_shared<DialogosAlPreguntar>();
        // The box's hook releases the lock while the question is up. That is why a Yes retry finds
        // the company free.
        cajas->alPreguntar = [&] {
            if (otra) sqlite3_close_v2(otra);
            otra = nullptr;
        };
        // The answer is scripted on these boxes, which replace the usual ones just for this open.
        cajas->Responde(r);
        EstableceDialogos(cajas);
        DB_Dll& db = gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        // Keeps the wait for the lock, after which the box appears, to a single unit.
        db.gCnn.CommandTimeout = 1;
        db.OpenServerADODB(false, ado::adUseClient, QString(), false, true);
        // Restores the usual scripted boxes before any assertion can end the round.
        EstableceDialogos(guion);
        // Releases the lock here if no box was asked.
        if (otra) sqlite3_close_v2(otra);
        ASSERT_EQ(cajas->preguntas().size(), 1u);
        EXPECT_TRUE(cajas->preguntas()[0].texto.startsWith(
            QStringLiteral("La empresa DEMO está en uso por otro programa, que la tiene bloqueada: no se pudo abrir en el "
                           "tiempo de espera. Cierre ese programa o espere a que termine, e intente nuevamente.\r\n\r\n"
                           " Estado de Sql: HYT00\r")))
            << cajas->preguntas()[0].texto.toStdString();
        // The login advice is absent: a locked company is not a wrong login.
        EXPECT_FALSE(cajas->preguntas()[0].texto.contains(QStringLiteral("Verifique el Usuario")));
        EXPECT_EQ(dialogo->mostrado, 0);
        // The connection is open only after Yes.
        EXPECT_EQ(db.gOpenFlag, r == respuesta::Yes);
        EXPECT_EQ(db.gCnn.State() == ado::adStateOpen, r == respuesta::Yes);
    }
}

TEST_F(ConBaseDemo, FallaDeConexionSiPideOtraConexionYReintenta) {
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("NOEXISTE");
    dialogo->alMostrar = [](DialogoConexion& d) {
        d.TxtDbName = QStringLiteral("DEMO");
        d.Aceptar = true;
    };
    // Yes to the failure box opens the connection dialog, which supplies DEMO for the retry.
    guion->Responde(respuesta::Yes);
    db.OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(db.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"));
    // The dialog is hidden once and shown once, and the retry leaves no ADO errors behind.
    EXPECT_EQ(dialogo->ocultado, 1);
    EXPECT_EQ(dialogo->mostrado, 1);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);

    // Yes and then a cancelled dialog leaves without a connection.
    ReiniciaObjetosDB();
    gDB().gServidor = QStringLiteral("SQLITE");
    gDB().gDBName = QStringLiteral("NOEXISTE");
    dialogo->alMostrar = [](DialogoConexion& d) { d.Aceptar = false; };
    guion->Responde(respuesta::Yes);
    gDB().OpenServerADODB();
    EXPECT_FALSE(gDB().gOpenFlag);
    // After a second failure, Yes and a cancelled dialog, two boxes have been asked in all and
    // nothing is open.
    EXPECT_EQ(guion->preguntas().size(), 2u);
}

// An error that leaves the error collection empty is shown in a plain box; the flag then
// tells the truth about the connection.
TEST_F(ConBaseDemo, FallaSinErroresDeADONoSeDaPorConectado) {
    // The dialog throws an ErrorVB, which leaves the ADO error collection empty.
    dialogo->alMostrar = [](DialogoConexion&) { throw ErrorVB(5, QStringLiteral("Llamada no válida")); };
    gDB().OpenServerADODB(true);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Llamada no válida"));
    // The plain box has style 0 and an empty title, and its text is the error's description.
    EXPECT_EQ(guion->preguntas()[0].estilo, 0);
    EXPECT_EQ(guion->preguntas()[0].titulo, QString());
    EXPECT_FALSE(gDB().gOpenFlag);
}

TEST_F(ConBaseDemo, TresObjetosGlobalesDistintosYReiniciables) {
    DB_Dll* a = &gDB();
    EXPECT_NE(a, &gDBEstadisticas());
    EXPECT_NE(a, &gDBAux());
    // The same object comes back on every call, and ReiniciaObjetosDB clears its fields.
    EXPECT_EQ(a, &gDB());
    a->gDBName = QStringLiteral("X");
    ReiniciaObjetosDB();
    EXPECT_TRUE(gDB().gDBName.isEmpty());
}

}  // namespace kv::prueba
