#include "data/registro_bases.h"

#include "data/bases_txt.h"
#include "data/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/moneda.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/utilidades.h"

#include <QFile>
#include <QProcess>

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

}  // namespace

bool ExisteBaseDeDatos(const QString& servidor, const QString& base, const QString& usuario, const QString& clave,
                       const QString& proveedor, int segundosEspera, CausaConexion* causa) {
    // A connection of its own: the session's connection stays as it is.
    ado::Connection prueba;
    prueba.CommandTimeout = segundosEspera;
    try {
        prueba.Open(QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";") + QStringLiteral("Server=") + servidor +
                        QStringLiteral(";") + QStringLiteral("Database =") + base + QStringLiteral(";") +
                        QStringLiteral("UId=") + usuario + QStringLiteral(";") + QStringLiteral("Pwd=") + clave +
                        QStringLiteral(";"),
                    QString(), QString(), -1);
        prueba.Close();
        return true;
    } catch (...) {
        if (causa) *causa = CausaFallaConexion(prueba.Errors());
        return false;
    }
}

RegistroBases::RegistroBases(DatosRegistroBases datos, ServiciosRegistroBases servicios)
    : datos_(std::move(datos)), s_(std::move(servicios)) {
    if (!s_.inicia)
        s_.inicia = [](const QString& programa, const QStringList& argumentos) {
            QProcess::startDetached(programa, argumentos);
        };
}

ResultadoRegistroBases RegistroBases::Registra(bool conexionSigue) {
    ResultadoRegistroBases resultado;
    DatosRegistroBases& d = datos_;
    QString servidorParte, clave;
    // A registration ends the checks; the closing steps follow.
    const auto registra = [&] {
        LBM_Common::RegistraConexion(clave, d.base, d.base, d.base, d.servidor);
        resultado.registrada = true;
        return Flujo::Fin;
    };
    // Why the connection was not registered, unless the connection that follows Conectar
    // tells it (a company missing or in use is no matter of the login).
    const auto noRegistrada = [&](CausaConexion causa) {
        if (causa == CausaConexion::Otra)
            s_.dialogos.MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + d.servidor +
                                   QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                               estilo::Information, QStringLiteral("AVISO AL OPERADOR"));
        else if (!conexionSigue)
            s_.dialogos.MsgBox(TextoCausaConexion(causa, d.base, d.servidor) +
                                   QStringLiteral("\r\nLa conexión no se registró."),
                               estilo::Exclamation, QStringLiteral("AVISO AL OPERADOR"));
        return Flujo::Fin;
    };
    const std::vector<Paso> comprobaciones{
        [&] {
            servidorParte = d.servidor.toUpper().trimmed();
            if (servidorParte.contains(QLatin1Char(':'))) servidorParte = servidorParte.section(QLatin1Char(':'), 0, 0);
        },
        [&] { clave = d.base.toUpper().trimmed() + QStringLiteral(" / ") + servidorParte; },
        [&] {
            if (s_.buscaServidor(clave).trimmed().isEmpty()) return Flujo::Sigue;
            s_.dialogos.MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), estilo::Information,
                               QStringLiteral("Atencion"));
            return Flujo::Fin;
        },
        [&] {
            const Moneda m = Util().TextoAMoneda(d.puerto);
            resultado.puerto = m.Diezmilesimos() == 0 ? QStringLiteral("1433") : m.TextoSQL();
        },
        [&] {
            for (QString* t : {&d.servidor, &d.usuario, &d.clave, &d.base}) *t = t->trimmed();
            if (s_.recorta) s_.recorta(d);
        },
        [&] {
            const QString base = d.base.toUpper();
            CausaConexion causa = CausaConexion::Otra;
            if (ExisteBaseDeDatos(d.servidor, base, base, base, DB_Dll::pSQLOLEDB(), s_.segundosEspera, &causa))
                return registra();
            // The company was waited for once: the typed login would only wait again.
            return causa == CausaConexion::EnUso ? noRegistrada(causa) : Flujo::Sigue;
        },
        [&] {
            // The typed login is tried on a data-access object of its own, so the session's
            // connection and its properties stay as they are.
            DB_Dll prueba;
            prueba.gServidor = d.servidor;
            prueba.gUsuario = d.usuario;
            prueba.gUserPassWord = d.clave;
            prueba.gDBName = d.base;
            prueba.gCnn.CommandTimeout = s_.segundosEspera;
            prueba.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
            if (prueba.gOpenFlag) return registra();
            return noRegistrada(CausaFallaConexion(prueba.gCnn.Errors()));
        },
    };
    const std::vector<Paso> cierre{
        [&] {
            resultado.cierre = true;
            const QString carpeta = Util().AgregaBarra(s_.carpetaPrograma);
            if (!QFile::exists(carpeta + QStringLiteral("ODBC.exe"))) return;
            // The suite's ODBC set-up program learns the server and the database just registered.
            s_.inicia(carpeta + QStringLiteral("ODBC.exe"),
                      {QStringLiteral("Server=") + d.servidor + QStringLiteral(";DB=") + d.base + QStringLiteral(";")});
        },
    };
    // Shows a failure; false for the errors of a registration that are no failure.
    const auto muestraFalla = [this](const ErrorVB& e) {
        if (ErrorIgnorable(e.Number)) return false;
        s_.dialogos.MsgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                               QStringLiteral("SQL-DMO error:  ") + Str(e.Number) + QStringLiteral(" ") + e.Description,
                           estilo::OK, QString());
        return true;
    };
    // A failure in the checks sends the procedure to its closing steps.
    const ResultadoPasos r = EjecutaPasos(comprobaciones, [&](const ErrorVB& e) {
        return muestraFalla(e) ? respuestas::Anular : respuestas::Omitir;
    });
    // A connection that exists already or cannot be reached has been explained: nothing more.
    if (r.Terminado && !resultado.registrada) return resultado;
    EjecutaPasos(cierre, [&](const ErrorVB& e) {
        muestraFalla(e);
        return respuestas::Omitir;
    });
    return resultado;
}

}  // namespace kv
