#include "startup/modglobal_script.h"

#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "data/log_errores.h"
#include "data/sentencia.h"
#include "data/sesion.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_errores.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <vector>

namespace kv::ModGlobal {

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

QString Literal(const QString& texto) {
    return QLatin1Char('\'') + Util().TextoSQL(texto, Utilidades::FormatoCodigo) + QLatin1Char('\'');
}

QString LineaError(const ado::Error& e) {
    return QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + kCRLF;
}

}  // namespace

QString AppEXEName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

void GActualizarDatoScript(const QStringList& lineas, bool& hayError, long& nroError, bool ignora2627,
                           bool ignora547, QString& sqlEjecutado, QString& mensaje, bool mostrar) {
    QString script;
    QString texto;
    long numero = 0;
    std::optional<ErrorVB> primero;  // the first error, as the program's error boxes take it
    const auto respondedor = [](const ErrorVB& e) {
        return MuestraError(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
    };
    const auto resultado = EjecutaPasos(
        {
            [&] {
                hayError = false;
                for (const QString& linea : lineas)
                    if (!linea.trimmed().isEmpty()) script += kCR + linea;
                // Nothing to run: the caller's statement and error number stay as they were.
                return script.isEmpty() ? Flujo::Fin : Flujo::Sigue;
            },
            [&] {
                script = QStringLiteral("BEGIN TRANSACTION ") + kCR + kCR + script + kCR;
                sqlEjecutado = script;
            },
            [&] {
                const auto falla = EjecutaSentencia(gDB(), script);
                if (!falla) return;
                const std::vector<ado::Error>& errores = falla->errores;
                numero = static_cast<long>(errores.front().NativeError);
                primero = ErrorVB(errores.front().Number, errores.front().Description);
                hayError = true;
                if (errores.size() == 1) {
                    texto = LineaError(errores.front());
                    mensaje = texto;
                } else {
                    // The last error listed by the server only repeats that the batch stopped.
                    for (size_t i = 0; i + 1 < errores.size(); ++i) {
                        texto += LineaError(errores[i]);
                        mensaje = texto;
                    }
                }
                if ((ignora2627 && numero == 2627) || (ignora547 && numero == 547)) {
                    mensaje = errores.front().Description;
                    texto.clear();
                }
            },
            [&] {
                if (!hayError) {
                    gDB().EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
                    return;
                }
                try {
                    gDB().EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
                } catch (const ErrorVB&) {
                }
                GrabaErrorAuxErr(script, AppEXEName(), numero, texto);
                // A company another program holds has been asked about in its own box, once.
                if (numero == ado::nativo::EsperaBloqueo) return;
                // So is a company that cannot be written or is damaged: once in the action, in its
                // own words, and the action is left.
                if (primero && FallaDeEmpresa(*primero) != FallaEmpresa::Ninguna) {
                    if (mostrar) RespuestaPorBloqueo(*primero, gDB());
                    return;
                }
                if (!texto.trimmed().isEmpty() && mostrar)
                    Dlg().MsgBox(texto, estilo::Critical | estilo::OK, QStringLiteral("Aviso al Operador!"));
            },
            [&] { nroError = numero; },
        },
        respondedor);
    (void)resultado;
}

void GrabaErrorAuxErr(const QString& sentencia, const QString& proceso, long nroError,
                      const QString& descripcion) {
    const QString nombre = proceso.isEmpty() ? AppEXEName() : proceso;
    // A four-digit year, so that every engine reads the same day.
    const QString fecha = TextoFechaHora(AhoraLog(), false);
    EjecutaPasos(
        {[&] {
            // The trace is best effort: its own failure must not look like the caller's.
            (void)EjecutaSentencia(gDB(),
                QStringLiteral("INSERT INTO AUX_ERR (Proceso, fecha, Error, Descripcion, SQL, PC, Usuario) VALUES (") +
                Literal(nombre) + QLatin1Char(',') + Literal(fecha) + QLatin1Char(',') + QString::number(nroError) +
                QLatin1Char(',') + Literal(Util().Recorta(descripcion, 250)) + QLatin1Char(',') + Literal(sentencia) +
                QLatin1Char(',') + Literal(UtilWin().NombreEquipo()) + QLatin1Char(',') +
                Literal(SesionGlobal().gUsuarioLogeado) + QLatin1Char(')'));
        }},
        [](const ErrorVB&) { return respuestas::Omitir; });
}

}  // namespace kv::ModGlobal
