// Registering a connection in BASES.TXT, the desktop shortcut and the program runner of the
// connection dialog.
#include "app/frmacceso.h"
#include "data/db_dll.h"
#include "data/falla_conexion.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/acceso_directo.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_errores.h"
#include "startup/modglobal_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kv {

namespace {

// Errors of the registration that are no failure: closing what is closed, a service that is
// already running or stopped.
bool ErrorIgnorable(qint64 numero) {
    return numero == errores::ObjetoCerrado || numero == -2147023840 /* &H80070420 */ || numero == 1056 ||
           numero == 440 || numero == 20480;
}

// The runtime's Str: a blank in place of the sign of a number not below zero.
QString Str(qint64 n) { return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n); }

// One argument of a desktop entry's Exec line, between quotes with its special characters escaped, and
// then escaped once more as the entry's string values are.
QString ArgumentoExec(const QString& arg) {
    QString q;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    q = QLatin1Char('"') + q + QLatin1Char('"');
    return q.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("%"), QStringLiteral("%%"));
}

}  // namespace

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor) {
    // A connection of its own: the session's connection stays as it is.
    ado::Connection prueba;
    try {
        prueba.Open(QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";") + QStringLiteral("Server=") +
                        Servidor + QStringLiteral(";") + QStringLiteral("Database =") + Dbname + QStringLiteral(";") +
                        QStringLiteral("UId=") + Usuario + QStringLiteral(";") + QStringLiteral("Pwd=") + Password +
                        QStringLiteral(";"),
                    QString(), QString(), -1);
        prueba.Close();
        return true;
    } catch (...) {
        return false;
    }
}

void frmAcceso::CmdRegistrar_Click() {
    if (!CajasLlenas()) return;
    Registra(false);
}

void frmAcceso::Registra(bool conexionSigue) {
    bool registrado = false;
    QString servidorParte, clave, servidorCaja;
    // A registration ends the checks; the closing steps follow.
    const auto registra = [&] {
        const QString base = TxtDbName->text();
        LBM_Common::RegistraConexion(clave, base, base, base, servidorCaja);
        registrado = true;
        return Flujo::Fin;
    };
    const std::vector<Paso> comprobaciones{
        [&] {
            servidorParte = TxtServidor->text().toUpper().trimmed();
            if (servidorParte.contains(QLatin1Char(':'))) servidorParte = servidorParte.section(QLatin1Char(':'), 0, 0);
        },
        [&] { clave = TxtDbName->text().toUpper().trimmed() + QStringLiteral(" / ") + servidorParte; },
        [&] {
            servidorEncontrado_.clear();
            DatosBase(clave);
            if (servidorEncontrado_.trimmed().isEmpty()) return Flujo::Sigue;
            Dlg().MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), estilo::Information,
                         QStringLiteral("Atencion"));
            return Flujo::Fin;
        },
        [&] {
            const Moneda m = Util().TextoAMoneda(TxtPuerto->text());
            puerto_ = m.Diezmilesimos() == 0 ? QStringLiteral("1433") : m.TextoSQL();
        },
        [&] {
            for (QLineEdit* c : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) c->setText(c->text().trimmed());
            servidorCaja = TxtServidor->text();
        },
        [&] {
            const QString base = TxtDbName->text().toUpper();
            return ExisteBaseDeDatos(servidorCaja, base, base, base, DB_Dll::pSQLOLEDB()) ? registra() : Flujo::Sigue;
        },
        [&] {
            // The typed login is tried on a data-access object of its own, so the session's
            // connection and its properties stay as they are.
            DB_Dll prueba;
            prueba.gServidor = servidorCaja;
            prueba.gUsuario = TxtUserId->text();
            prueba.gUserPassWord = TxtUserPassword->text();
            prueba.gDBName = TxtDbName->text();
            prueba.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
            if (prueba.gOpenFlag) return registra();
            // A company that is missing or in use is no matter of the login: it is told in the
            // words the start-up uses, by the connection that follows Conectar, here otherwise.
            const CausaConexion causa = CausaFallaConexion(prueba.gCnn.Errors());
            if (causa == CausaConexion::Otra)
                Dlg().MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + servidorCaja +
                                 QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                             estilo::Information, QStringLiteral("AVISO AL OPERADOR"));
            else if (!conexionSigue)
                Dlg().MsgBox(TextoCausaConexion(causa, prueba.gDBName, servidorCaja) +
                                 QStringLiteral("\r\nLa conexión no se registró."),
                             estilo::Exclamation, QStringLiteral("AVISO AL OPERADOR"));
            return Flujo::Fin;
        },
    };
    const std::vector<Paso> cierre{
        [&] {
            const QString carpeta = Util().AgregaBarra(CarpetaPrograma());
            if (!QFile::exists(carpeta + QStringLiteral("ODBC.exe"))) return;
            // The suite's ODBC set-up program learns the server and the database just registered.
            QProcess::startDetached(carpeta + QStringLiteral("ODBC.exe"),
                                    {QStringLiteral("Server=") + servidorCaja + QStringLiteral(";DB=") +
                                     TxtDbName->text() + QStringLiteral(";")});
        },
        [&] { llenarlist(); },
    };
    // Shows a failure; false for the errors of a registration that are no failure.
    const auto muestraFalla = [](const ErrorVB& e) {
        if (ErrorIgnorable(e.Number)) return false;
        Dlg().MsgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                         QStringLiteral("SQL-DMO error:  ") + Str(e.Number) + QStringLiteral(" ") + e.Description,
                     estilo::OK, QString());
        return true;
    };
    // A failure in the checks sends the procedure to its closing steps.
    const ResultadoPasos r = EjecutaPasos(comprobaciones, [&](const ErrorVB& e) {
        return muestraFalla(e) ? respuestas::Anular : respuestas::Omitir;
    });
    // A connection that exists already or cannot be reached has been explained: nothing more.
    if (r.Terminado && !registrado) return;
    EjecutaPasos(cierre, [&](const ErrorVB& e) {
        muestraFalla(e);
        return respuestas::Omitir;
    });
}

QString ParametrosAccesoDirecto(const QString& servidor, const QString& base) {
    return QStringLiteral("@Server=") + servidor + QStringLiteral("; @DbName=") + base + QStringLiteral(";");
}

QString EntradaEscritorio(const QString& programa, const QString& servidor, const QString& base) {
    const QString parametros = ParametrosAccesoDirecto(servidor, base);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %3\n"
                          "Terminal=false\n")
        .arg(QFileInfo(programa).completeBaseName(), ArgumentoExec(programa), ArgumentoExec(parametros));
}

void frmAcceso::CmdLineaComando_Click() {
    QString escritorio, ruta;
    bool creado = false;
    const std::vector<Paso> pasos{
        [&] {
            escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            if (escritorio.isEmpty() || !QDir().mkpath(escritorio))
                throw ErrorVB(errores::RutaNoEncontrada, QStringLiteral("No se encontró la ruta de acceso"));
        },
#ifdef Q_OS_WIN
        [&] {
            // The shell's own shortcut: the program, started in its folder on this server and
            // database, with its icon.
            ruta = Ruta(escritorio, ModGlobal::AppEXEName().trimmed() + QStringLiteral(".lnk"));
            const QString programa = QCoreApplication::applicationFilePath();
            const QString error = CreaAccesoDirecto(
                ruta, {programa, ParametrosAccesoDirecto(TxtServidor->text().trimmed(), TxtDbName->text().trimmed()),
                       QCoreApplication::applicationDirPath(), programa});
            if (!error.isEmpty()) throw ErrorVB(errores::ErrorAccesoRuta, error);
            creado = true;
        },
#else
        [&] {
            ruta = Ruta(escritorio, ModGlobal::AppEXEName().trimmed() + QStringLiteral(".desktop"));
            QFile archivo(ruta);
            if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw ErrorVB(errores::ErrorAccesoRuta, QStringLiteral("Error de acceso a la ruta o el archivo"));
            archivo.write(EntradaEscritorio(QCoreApplication::applicationFilePath(), TxtServidor->text().trimmed(),
                                            TxtDbName->text().trimmed())
                              .toUtf8());
            archivo.close();
            // Desktops start only entries that are marked executable.
            archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
            creado = true;
        },
#endif
        [&] {
            // Where it went: the desktop folder is not always the one on screen.
            if (!creado) return;
            Dlg().MsgBox(QStringLiteral("Se creó el acceso directo ") + QDir::toNativeSeparators(ruta),
                         estilo::Information, QStringLiteral("Crear Acceso Directo"));
        },
    };
    EjecutaPasos(pasos, [](const ErrorVB& e) { return ModGlobal::MuestraError(e, std::nullopt, QStringLiteral("Click")); });
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
    QProcess proceso;
    proceso.startCommand(Archivo);
    if (!proceso.waitForStarted()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    EsperaFinProceso(proceso, [] { QCoreApplication::processEvents(); });
    return true;
}

}  // namespace kv
