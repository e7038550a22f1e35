/*
 * Keeps the three process-wide DB_Dll objects, each built on first use, and opens their
 * connections. OpenServerADODB runs its work as an ordered list of steps through EjecutaPasos: it
 * settles the provider, builds or takes the connection string, can ask the connection dialog,
 * opens gCnn, then sets the default database and decides gEsAdmin. Every failure reaches one
 * handler. Its answer either reruns the failing step (after closing an already-open connection,
 * re-asking the dialog or changing nothing) or abandons the opening. The Oracle helpers forward to
 * the oracle namespace and work on gCnn.
 */
#include "data/db_dll.h"

#include "data/empresa_bloqueada.h"
#include "data/dialogo_conexion.h"
#include "data/falla_conexion.h"
#include "data/oracle_dicc.h"
#include "data/oracle_script.h"
#include "data/oracle_script_ado.h"
#include "data/sesion.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kv {

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
const QString kProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");

// Slot 0 is gDB, 1 is gDBEstadisticas and 2 is gDBAux. The function-local array is built on the
// first call, and its objects live until ReiniciaObjetosDB or the end of the program.
std::unique_ptr<DB_Dll>& Instancia(int i) {
    static std::unique_ptr<DB_Dll> objetos[3];
    return objetos[i];
}

DB_Dll& CreadoAlUsarlo(int i) {
    auto& o = Instancia(i);
    if (!o) o = std::make_unique<DB_Dll>();
    return *o;
}

// The program's executable name without its extension, as the failure box names it.
QString NombreProceso() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

DB_Dll& gDB() { return CreadoAlUsarlo(0); }
DB_Dll& gDBEstadisticas() { return CreadoAlUsarlo(1); }
DB_Dll& gDBAux() { return CreadoAlUsarlo(2); }

void ReiniciaObjetosDB() {
    for (int i = 0; i < 3; ++i) Instancia(i).reset();
    TerminaAccionBloqueo();  // an answer about a lock belonged to the objects dropped
}

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

// Asks the provider of gCnn itself, so neither gProveedor nor a "#" in gServidor decides it.
bool DB_Dll::EsOracle() const { return oracle::EsConexionOracle(gCnn.Provider()); }

// Only the first error of the collection is looked at; an empty collection never counts as a lost
// connection.
bool DB_Dll::ConexionPerdidaEn(const ado::Connection& cnn) {
    return cnn.Errors().Count() > 0 && cnn.Errors().Item(0).NativeError == ado::nativo::ConexionPerdida;
}

QString DB_Dll::ORACLE_Dicc(const QString& SentenciaSQL) const { return oracle::ORACLE_Dicc(SentenciaSQL); }

QString DB_Dll::DescartaSentenciaNoOracle(QString& Sentencia) const {
    return oracle::DescartaSentenciaNoOracle(Sentencia);
}

QString DB_Dll::EjecutaScriptOracle(QString& SentenciaSQL, long& RecordsAffected) {
    oracle::ConexionScriptAdo cnn(gCnn);
    return oracle::EjecutaScriptOracle(cnn, SentenciaSQL, RecordsAffected);
}

void DB_Dll::QConsulta(const Valor&, const Valor&, const Valor&, const Valor&, const Valor&, const Valor&) {}
void DB_Dll::QGridConsulta(const Valor&, const Valor&, const Valor&, const Valor&, const Valor&) {}

// ---------------------------------------------------------------- OpenServerADODB

namespace {

// The connection string of the server, the database and the login.
QString ArmaCadenaConexion(const DB_Dll& db) {
    // A "#" in the server name is how the suite's start-up string asks for Oracle; the
    // Oracle string names the data source and never the server.
    if (db.gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=") + kProveedorOracle + QStringLiteral(";Data Source=") +
               db.gDBName + QStringLiteral(";User Id=") + db.gUsuario + QStringLiteral(";Password=") +
               db.gUserPassWord + QStringLiteral(";");
    // gProveedor plays no part here: the "#" alone picks Oracle. Example: server SRV, database KV,
    // login and password KV and no gExtended give "PROVIDER=SQLOLEDB;Server=SRV;Database
    // =KV;UId=KV;Pwd=KV;". Any gExtended follows the last semicolon as given.
    return QStringLiteral("PROVIDER=") + DB_Dll::pSQLOLEDB() + QStringLiteral(";") +
           QStringLiteral("Server=") + db.gServidor + QStringLiteral(";") + QStringLiteral("Database =") +
           db.gDBName + QStringLiteral(";") + QStringLiteral("UId=") + db.gUsuario + QStringLiteral(";") +
           QStringLiteral("Pwd=") + db.gUserPassWord + QStringLiteral(";") + db.gExtended;
}

// Asks for the connection in the connection dialog; false when it was not accepted.
bool PideConexion(DB_Dll& db) {
    DialogoConexion* d = DialogoConexionActual();
    // Without a dialog there is nothing to ask, and the connection counts as not usable.
    if (!d) {
        db.gOpenFlag = false;
        return false;
    }
    d->TxtDbName = db.gDBName;
    d->TxtServidor = db.gServidor;
    d->TxtUserId = SesionGlobal().gUsuarioLogeado;
    d->TxtUserPassword = SesionGlobal().gClaveUsuario;
    // The platform box starts on entry 0, the SQL Server choice, whatever was chosen last time.
    d->CboPlataformaDB_ListIndex = 0;
    // Cleared before showing, so a dialog closed in any way other than accepting counts as
    // refused.
    d->Aceptar = false;
    d->Mostrar();
    if (d->Aceptar) {
        db.gOpenFlag = true;
        // The database login is named after the database, and so is its password.
        db.gDBName = d->TxtDbName;
        db.gUsuario = d->TxtDbName;
        db.gUserPassWord = d->TxtDbName;
        db.gServidor = d->TxtServidor;
        if (d->CboPlataformaDB_ListIndex > 0) {
            db.gProveedor = kProveedorOracle;
            // The "#" makes ArmaCadenaConexion build the Oracle string. The check keeps a second
            // accept from doubling it, so "#ORA" stays "#ORA".
            if (!db.gServidor.contains(QLatin1Char('#'))) db.gServidor = QStringLiteral("#") + db.gServidor;
        } else {
            db.gProveedor = DB_Dll::pSQLOLEDB();
        }
    } else {
        db.gOpenFlag = false;
    }
    d->Descarga();
    return db.gOpenFlag;
}

// A cause the user can act on (`causa`, in Spanish) goes first, and the advice on the login,
// which would not mend it, is left out.
QString TextoFallaConexion(const ado::Error& e, const QString& causa) {
    const QString datos = QStringLiteral(" Estado de Sql: ") + e.SQLState + kCR + QStringLiteral("Numero de Error: ") +
                          QString::number(e.Number) + kCR + QStringLiteral("Descripcion: ") + e.Description + kCR +
                          QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError) + kCR + kCRLF +
                          QStringLiteral("Nombre de Proceso: ") + NombreProceso() + kCR + kCRLF + kCRLF;
    if (!causa.isEmpty())
        return causa + kCRLF + kCRLF + datos + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
    return datos +
           QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCRLF +
           QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre "
                          "de la instancia, por ejemplo : ") +
           gDB().gServidor + QStringLiteral("\\ZAVOKET") + kCRLF +
           QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gDB().gUsuario +
           QStringLiteral(" existe") + kCRLF + kCRLF + kCRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

}  // namespace

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError) {
    // Allows the close-and-retry on an already-open object only once per call; a second such error
    // is treated like any other.
    bool reintentoAbierto = false;
    const std::vector<Paso> pasos{
        [&] {
            // Set before anything can fail. The failure paths clear it, and the last one keeps it
            // only while gCnn is open.
            gOpenFlag = true;
            if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
        },
        [&] {
            // A non-blank ConnString is used as given, and gServidor and gDBName do not enter it.
            if (ConnString.trimmed().isEmpty()) gConnString = ArmaCadenaConexion(*this);
            else gConnString = ConnString;
        },
        [&] {
            if (!PideParametrosSQL) return Flujo::Sigue;
            // A dialog that was not accepted leaves nothing to open.
            if (!PideConexion(*this)) return Flujo::Fin;
            gConnString = ArmaCadenaConexion(*this);
            return Flujo::Sigue;
        },
        [&] {
            gCnn.CursorLocation = static_cast<int>(lCursor);
            // Empty user and password leave the login to the string; -1 leaves the option
            // unspecified.
            gCnn.Open(gConnString, QString(), QString(), -1);
        },
        [&] {
            // Without ValidaAdmin the caller is an administrator at once and the steps stop here,
            // so the default database is not set either.
            if (ValidaAdmin) return Flujo::Sigue;
            gEsAdmin = true;
            return Flujo::Fin;
        },
        [&] {
            if (gDBName.trimmed().isEmpty()) return;
            gCnn.SetDefaultDatabase(gDBName);
        },
        [&] {
            if (gDBName.trimmed().isEmpty()) return;
            // The check asks gDB(); without TA_USUARIOS, gEsAdmin keeps the value it had.
            if (!gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
            if (!MuestraError) {
                gEsAdmin = true;
                return;
            }
            // Reads the logged user's Administrador column, looked up by nombre as text (type 8)
            // and trimmed; only the number 1 makes an administrator.
            const Valor admin = DatosTabla(QStringLiteral("ta_usuarios"), SesionGlobal().gUsuarioLogeado,
                                           QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                           QString(), true, false);
            gEsAdmin = ValorNumerico(admin) == 1;
        },
    };

    // Closes gCnn, ignoring any error from Close, and asks for the failing step to run again.
    const auto cierraYReintenta = [&] {
        reintentoAbierto = true;
        try {
            gCnn.Close();
        } catch (const ErrorVB&) {
        }
        return respuestas::Reintentar;
    };

    EjecutaPasos(pasos, [&](const ErrorVB& e) -> int {
        // True only the first time an already-open object is reported; cierraYReintenta turns that
        // case into one more try.
        const bool primerAbierto = e.Number == errores::ObjetoAbierto && !reintentoAbierto;
        if (!MuestraError) {
            if (primerAbierto) return cierraYReintenta();
            gOpenFlag = false;
            return respuestas::Anular;
        }
        // Provider errors get the connection-failure box: Yes retries, and No abandons with
        // gOpenFlag cleared.
        if (gCnn.Errors().Count() > 0) {
            const CausaConexion causa = CausaFallaConexion(gCnn.Errors());
            const int r = Dlg().MsgBox(TextoFallaConexion(gCnn.Errors().Item(0),
                                                          TextoCausaConexion(causa, gDBName, gServidor,
                                                                             gCnn.Errors().Item(0).Description)),
                                       estilo::Critical | estilo::YesNo,
                                       QStringLiteral(" Error de Conexion a Base de Datos"));
            if (r != respuesta::Yes) {
                gOpenFlag = false;
                return respuestas::Anular;
            }
            gCnn.Errors().Clear();
            // The other program may be done by now: the same company is tried again as it was.
            if (causa == CausaConexion::EnUso) return respuestas::Reintentar;
            // Any other cause hides a dialog that may still be showing, asks again and retries
            // with the rebuilt string. A refusal abandons, with gOpenFlag already cleared by
            // PideConexion.
            if (DialogoConexion* d = DialogoConexionActual()) d->Ocultar();
            if (!PideConexion(*this)) return respuestas::Anular;
            gConnString = ArmaCadenaConexion(*this);
            return respuestas::Reintentar;
        }
        // For errors the provider did not report, the already-open case still gets its one
        // close-and-retry; anything else shows its description and ends the opening.
        if (primerAbierto) return cierraYReintenta();
        Dlg().MsgBox(e.Description, estilo::OK, QString());
        // Only an open connection may be reported as usable.
        gOpenFlag = gOpenFlag && gCnn.State() == ado::adStateOpen;
        return respuestas::Anular;
    });
}

}  // namespace kv
