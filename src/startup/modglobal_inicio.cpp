#include "startup/modglobal_inicio.h"

#include "data/db_dll.h"
#include "data/dialogo_conexion.h"
#include "data/empresa_bloqueada.h"
#include "data/sesion.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/avisos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/buscador_codigos.h"
#include "platform/utilidades/dialogo_archivo.h"
#include "platform/utilidades/utilidades.h"
#include "startup/consultas_default.h"
#include "startup/modglobal.h"
#include "startup/modglobal_errores.h"
#include "startup/modglobal_registros.h"
#include "startup/modglobal_script.h"
#include "startup/parametros_inicio.h"
#include "startup/skin.h"

#include <QDir>
#include <QFileInfo>

namespace kv::ModGlobal {

QString gComando;
int gTimeOut = 90;
QString gArchivoAyuda;

namespace {

const QString kEstadisticas = QStringLiteral("VQ_ESTADISTICAS");


// The start-up ends the program: the progress sign goes first, so that nothing of it is
// left for the end of the process to tear down.
void Termina(int codigo = 0) {
    Aviso().CartelCerrar();
    Dlg().TerminaPrograma(codigo);
}

}  // namespace

// The start-up's error trap: the progress sign goes; error 5 passes over the failing step;
// any other error is shown and logged, and the program ends.
int TrampaInicio(const ErrorVB& e) {
    Aviso().CartelCerrar();
    if (e.Number == errores::LlamadaInvalida) return respuestas::Omitir;
    MuestraError(e, estilo::Critical | estilo::OK, QStringLiteral("IniciaAplicacion"));
    Termina(1);
    return respuestas::Anular;
}

namespace {

// One step of the start-up under its trap.
void BajoTrampa(const std::function<void()>& paso) { EjecutaPasos({paso}, TrampaInicio); }

// Where the login stands after the check and its retries.
struct Reconexion {
    QString servidor, base, usuario;
};

// The retry loop: up to three attempts in the connection dialog. Returns true when the user
// was accepted on the open database; false with `otra` filled when the dialog named another
// server or database. A cancelled dialog or a third refusal ends the program.
bool ReintentaLogin(Reconexion& otra) {
    Sesion& sesion = SesionGlobal();
    Dlg().MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
                 estilo::Critical, QStringLiteral("Atencion!"));
    DialogoConexion* dialogo = DialogoConexionActual();
    for (int intento = 1; intento <= 3; ++intento) {
        if (!dialogo) {
            Termina();
            return false;
        }
        dialogo->TxtDbName = gDB().gDBName;
        dialogo->TxtServidor = gDB().gServidor;
        dialogo->TxtUserId = sesion.gUsuarioLogeado;
        dialogo->TxtUserPassword = sesion.gClaveUsuario;
        dialogo->CboPlataformaDB_ListIndex = 0;
        dialogo->Aceptar = false;
        dialogo->Mostrar();
        if (!dialogo->Aceptar) {
            Termina();
            return false;
        }
        sesion.gUsuarioLogeado = dialogo->TxtUserId;
        sesion.gClaveUsuario = dialogo->TxtUserPassword;
        if (ValidaUsuario(sesion.gUsuarioLogeado, sesion.gClaveUsuario)) {
            const bool misma = Iguales(dialogo->TxtDbName, gDB().gDBName) && Iguales(dialogo->TxtServidor, gDB().gServidor);
            if (!misma) otra = {dialogo->TxtServidor, dialogo->TxtDbName, sesion.gUsuarioLogeado};
            dialogo->Descarga();
            return misma;
        }
        Dlg().MsgBox(QStringLiteral("Usuario o Clave incorrecta"), estilo::Information, QStringLiteral("Atencion"));
        QString complemento = QStringLiteral("0");
        RegistraAccion(QString(), QString(), complemento, true, false, QStringLiteral("Intento de inicio de sesion fallido"),
                       QString(), false);
    }
    Dlg().MsgBox(QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"),
                 estilo::Critical, QStringLiteral("Atencion!"));
    Termina();
    return false;
}

// A damaged company file met anywhere in the start-up was told once, and the rest of the
// start-up sent nothing more to it (data/empresa_bloqueada.h): the program does not go on with
// a company it cannot read, nor ask for a login that it could not check.
void TerminaSiEmpresaDanada() {
    if (FallaDeLaAccion() == FallaEmpresa::Danada) Termina();
}

// The administrator flag belongs to the user who was accepted, not to the one the
// connection was opened for.
void CalculaAdministrador() {
    if (!gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
    const Valor admin = gDB().DatosTabla(QStringLiteral("ta_usuarios"), SesionGlobal().gUsuarioLogeado,
                                         QStringLiteral("Administrador"), QStringLiteral("nombre"), 8, QString(), true, false);
    gDB().gEsAdmin = ValorNumerico(admin) == 1;
}

}  // namespace

void ConectaEstadisticas() {
    DB_Dll& est = gDBEstadisticas();
    const auto pasaDeLargo = [](const ErrorVB&) { return respuestas::Omitir; };
    EjecutaPasos(
        {
            [] { gTimeOut = 90; },
            [&] {
                if (est.gOpenFlag) est.gCnn.Close();
            },
            [&] {
                est.gOpenFlag = false;
                est.gProveedor = DB_Dll::pSQLOLEDB();
                est.gServidor = gDB().gServidor;
                est.gDBName = est.gUsuario = kEstadisticas;
                est.gUserPassWord = QString::fromLatin1(kClaveEstadisticas);
            },
            [&] { est.OpenServerADODB(false, ado::adUseClient, QString(), true, false); },
            [&] {
                if (!est.gOpenFlag) return;
                est.gCnn.SetDefaultDatabase(kEstadisticas);
                gTimeOut = static_cast<int>(Val(CfgVQ(QStringLiteral("TimeOut"))));
                if (gTimeOut == 0)
                    GrabaCfgVQ(QStringLiteral("TimeOut"), Valor(0), QString(), false, QStringLiteral("BaseDeDatos"));
            },
            [] {
                if (gTimeOut == 0) gTimeOut = 90;
            },
        },
        pasaDeLargo);
}

bool ValidaUsuario(const QString& usuario, const QString& clave) {
    Sesion& sesion = SesionGlobal();
    if (Iguales(usuario, gDB().gDBName)) {
        sesion.gUsuarioLogeado = usuario;
        return true;
    }
    // TELVAR shares this routine and has its own users.
    const QString familia = Iguales(AppEXEName(), QStringLiteral("TELVAR"))
                                ? QStringLiteral("SISTEMA = 'TELVAR'")
                                : QStringLiteral("(SISTEMA = 'kd000vz' OR SISTEMA = 'ZAVO')");
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = '") +
                             Util().TextoSQL(usuario.trimmed(), Utilidades::FormatoCodigo) +
                             QStringLiteral("' AND ") + familia,
                         rs);
    bool aceptado = false;
    if (rs.State() == ado::adStateOpen && !rs.EOF_()) {
        sesion.gUsuarioLogeado = usuario;
        try {
            const QString guardada = Util().Desencripta(Util().NzTexto(rs[QStringLiteral("Password")]));
            aceptado = guardada.compare(clave, Qt::CaseInsensitive) == 0;
        } catch (const ErrorVB&) {
            // A password that cannot be decoded matches nothing.
        }
    }
    gDB().CierraRecordset(rs);
    return aceptado;
}

void IniciaAplicacion(bool usarIni, const QString& lineaComando, QString& cadenaConexion, int cursor) {
    Sesion& sesion = SesionGlobal();
    QString carpeta;
    QString cadena;
    ParametrosInicio parametros;
    bool cadenaOracle = false;  // the Oracle rule, not the caller, gave the connection string
    bool conecta = false;

    BajoTrampa([] {
        bool cancelado = false;
        Aviso().CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
        Aviso().CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), AppEXEName(),
                                 QStringLiteral("Espere por favor"));
    });
    BajoTrampa([&] {
        carpeta = Util().AgregaBarra(CarpetaDatos());
        gArchivoAyuda = carpeta + QStringLiteral("htmlhelp") + QDir::separator() + QStringLiteral("zavoketrinx.chm");
    });
    BajoTrampa([] {
        gCLetra = 0;
        gCFondo = 0xFFFFFF;
    });
    BajoTrampa([&] { cadena = lineaComando.isEmpty() ? gComando : lineaComando; });
    BajoTrampa([&] {
        if (usarIni && cadena.trimmed().isEmpty()) cadena = ParametrosIni();
    });
    BajoTrampa([] { LeeEstiloBarras(); });
    BajoTrampa([&] {
        conecta = !gDB().gOpenFlag;
        if (!conecta) return;
        parametros = ParametrosInicio::Lee(cadena, sesion.gClaveUsuario);
        gParametroAdicional = parametros.ParametroAdicional;
        gMenu = parametros.Menu;
        gCaja = parametros.Caja;
        sesion.gUsuarioLogeado = parametros.UsuarioLogeado;
        sesion.gClaveUsuario = parametros.ClaveUsuario;
        if (parametros.EsOracle && cadenaConexion.isEmpty()) {
            cadenaConexion = parametros.CadenaConexionOracle;
            cadenaOracle = true;
        }
    });

    for (;;) {
        if (conecta) {
            BajoTrampa([&] {
                DB_Dll& db = gDB();
                // Another database named in the login dialog replaces the open one.
                if (db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
                db.gOpenFlag = false;
                db.gUsuario = db.gDBName = db.gUserPassWord = parametros.BaseDatos;
                db.gServidor = parametros.Servidor;
            });
            BajoTrampa([&] {
                const bool pide = parametros.Servidor.trimmed().isEmpty() || parametros.Usuario.trimmed().isEmpty();
                gDB().OpenServerADODB(pide, cursor, cadenaConexion, true, true);
            });
            BajoTrampa([] {
                if (!gDB().gOpenFlag) Termina();
            });
            BajoTrampa([] { ConectaEstadisticas(); });
            BajoTrampa([] {
                gDB().gCnn.CommandTimeout = gTimeOut;
                gDB().gCnn.IsolationLevel = ado::adXactReadUncommitted;
            });
        }
        if (!gDB().gDBName.isEmpty()) {
            const QString definiciones = carpeta + QStringLiteral("consultas.vqx");
            BajoTrampa([&] { Impre().CarpetaAplicacion = carpeta; });
            BajoTrampa([] { gDB().gCnn.SetDefaultDatabase(gDB().gDBName); });
            BajoTrampa([&] {
                Buscador().CadenaConexion = gDB().gConnString;
                Buscador().Habilitado = true;
                Buscador().ArchivoDefiniciones = definiciones;
            });
            // A definition file that cannot be written costs only the code look-up: it is
            // reported, and the start-up goes on.
            EjecutaPasos({[&] {
                             if (!QFileInfo(definiciones).isFile()) CreaConsultasDefault(definiciones);
                         }},
                         [](const ErrorVB& e) {
                             const int r = MuestraError(e, std::nullopt, QStringLiteral("IniciaAplicacion"));
                             return r == respuestas::Reintentar ? r : int(respuestas::Omitir);
                         });
            BajoTrampa([] { gDB().gCnn.SetDefaultDatabase(gDB().gDBName); });
            BajoTrampa([&] { CargaConfiguracion(carpeta); });
        }
        BajoTrampa([] { TerminaSiEmpresaDanada(); });
        BajoTrampa([&] {
            if (sesion.gClaveUsuario != MarcaClaveGuardada) return;
            ado::Recordset rs;
            gDB().AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = '") +
                                     Util().TextoSQL(sesion.gUsuarioLogeado, Utilidades::FormatoCodigo) +
                                     QStringLiteral("'"),
                                 rs);
            if (rs.State() == ado::adStateOpen && !rs.EOF_())
                sesion.gClaveUsuario = Util().Desencripta(Util().NzTexto(rs[QStringLiteral("Password")]));
            gDB().CierraRecordset(rs);
        });
        bool aceptado = true;
        Reconexion otra;
        BajoTrampa([&] {
            if (ValidaUsuario(sesion.gUsuarioLogeado, sesion.gClaveUsuario)) return;
            TerminaSiEmpresaDanada();
            aceptado = ReintentaLogin(otra);
        });
        if (aceptado) break;
        // The dialog named another server or database: the start-up runs again there.
        parametros.Servidor = NormalizaServidor(otra.servidor);
        parametros.BaseDatos = otra.base;
        parametros.Usuario = otra.usuario;
        if (cadenaOracle) cadenaConexion.clear();
        cadenaOracle = false;
        conecta = true;
    }
    BajoTrampa([] { CalculaAdministrador(); });
    BajoTrampa([] { ControlAcceso(QString()); });
    BajoTrampa([] { TerminaSiEmpresaDanada(); });
    BajoTrampa([] { Aviso().CartelCerrar(); });
}

}  // namespace kv::ModGlobal
