/*
 * Writes the two start-up logs. RegistraAccion fills the shared gCampos with eleven column and
 * value pairs, has ArmaInsert turn them into an INSERT for V_MV_CPTEACCIONES, and runs it.
 * ControlAcceso looks up the user's task name in TA_TAREAS joined to TA_MENU. Unless this is the
 * suite's main program, it then has ArmaSentencia turn its fields into a Control_Acceso statement,
 * which GActualizarDatoScript runs inside a transaction. Both functions run their work as
 * EjecutaPasos steps, and every step failure is answered by skipping that step, so later steps go
 * on with whatever was built so far.
 */
#include "startup/modglobal_registros.h"

#include "data/db_dll.h"
#include "data/log_errores.h"
#include "data/sesion.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_script.h"
#include "startup/modglobal_sentencias.h"

namespace kv::ModGlobal {

namespace {

// Makes the text fit for an SQL literal through Util().TextoSQL in its code format; Literal then
// wraps the result in single quotes.
QString Doblado(const QString& texto) { return Util().TextoSQL(texto, Utilidades::FormatoCodigo); }
QString Literal(const QString& texto) { return QLatin1Char('\'') + Doblado(texto) + QLatin1Char('\''); }

// Every failing step is answered with Omitir: that step is passed over, the next one runs, and no
// error reaches the caller.
const auto kPasaDeLargo = [](const ErrorVB&) { return respuestas::Omitir; };


// The suite's main program keeps its own access log.
bool EsProgramaPrincipal() { return Iguales(AppEXEName(), QStringLiteral("KD000VZ")); }

}  // namespace

void RegistraAccion(const QString& tc, const QString& idComprobante, QString& idComplemento, bool alta,
                    bool modificacion, const QString& descripcion, const QString& cuenta, bool esError) {
    QString sentencia;
    EjecutaPasos(
        {
            [&] {
                // The caller's variable keeps the "0", and that is also the value written,
                // unquoted, in gCampos[2].
                if (idComplemento.isEmpty()) idComplemento = QStringLiteral("0");
            },
            [&] { gCampos.assign(11, CampoSQL{}); },
            [&] { sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES "); },
            [&] { gCampos[0] = {QStringLiteral("TC"), QLatin1Char('\'') + Util().TextoSQL(tc.trimmed(), 4) + QLatin1Char('\'')}; },
            [&] { gCampos[1] = {QStringLiteral("IdComprobante"), Literal(idComprobante)}; },
            [&] { gCampos[2] = {QStringLiteral("IdComplemento"), idComplemento}; },
            [&] {
                // esError takes precedence over alta, and alta over modificacion. For example,
                // alta and modificacion both true give 'A'; none of the three flags set gives 'B'.
                const QString tipo = esError ? QStringLiteral("ER")
                                     : alta  ? QStringLiteral("A")
                                     : modificacion ? QStringLiteral("M")
                                                    : QStringLiteral("B");
                gCampos[3] = {QStringLiteral("Tipo_accion"), Literal(tipo)};
            },
            [&] {
                // One fixed day-first text, which the server reads the same under any
                // regional settings of the workstation.
                gCampos[4] = {QStringLiteral("FECHAHORA"),
                              Literal(TextoFechaHora(FechaServidor()))};
            },
            [&] { gCampos[5] = {QStringLiteral("Usuario"), Literal(SesionGlobal().gUsuarioLogeado)}; },
            [&] { gCampos[6] = {QStringLiteral("PC"), Literal(UtilWin().NombreEquipo())}; },
            [&] { gCampos[7] = {QStringLiteral("SYSTEMUSER"), Literal(Util().Recorta(descripcion, 255).trimmed())}; },
            [&] {
                // The executable name, one blank and gParametroAdicional, cut to 255 characters as
                // a whole.
                gCampos[8] = {QStringLiteral("Proceso"),
                              Literal(Util().Recorta(AppEXEName().trimmed() + QLatin1Char(' ') + gParametroAdicional, 255))};
            },
            // No batch process runs in this program.
            [&] { gCampos[9] = {QStringLiteral("ProcesoLote"), Literal(QString())}; },
            [&] { gCampos[10] = {QStringLiteral("Cuenta"), Literal(Util().Recorta(cuenta.trimmed(), 15).trimmed())}; },
            [&] { ArmaInsert(sentencia, gCampos, true); },
            [&] { gDB().EjecutaConsultaSQL(sentencia); },
        },
        kPasaDeLargo);
}

void ControlAcceso(const QString& proceso) {
    QString programa;
    QString tarea;
    bool escribe = true;
    ado::Recordset rs;
    QStringList sentencias;
    Sesion& sesion = SesionGlobal();
    EjecutaPasos(
        {
            [&] { programa = proceso.isEmpty() ? AppEXEName() : proceso; },
            [&] {
                // When nobody is logged in yet, the database login stands in. It stays in the
                // session for the rest of the run, including the rows written below.
                if (sesion.gUsuarioLogeado.isEmpty()) sesion.gUsuarioLogeado = gDB().gUsuario;
            },
            [&] {
                // The program name is matched as a substring of TA_MENU.Proceso, so several menu
                // rows can match; only the first row returned supplies the task name.
                gDB().AbrirRecordset(
                    QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
                        QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
                        QStringLiteral(" WHERE (TA_TAREAS.USUARIO = '") + Doblado(sesion.gUsuarioLogeado) +
                        QStringLiteral(" ') AND (TA_MENU.Proceso LIKE '%") + Doblado(programa) + QStringLiteral("%')"),
                    rs);
            },
            [&] {
                // A matching permission row names the task. Failing that, the main program gets
                // "Menu Principal", and a login named like the database or the supervisor login
                // gets the executable name. Any other user leaves the task empty, and the row is
                // still written.
                if (!rs.BOF() && !rs.EOF_()) {
                    tarea = Util().NzTexto(rs[QStringLiteral("Nombre")]);
                } else if (EsProgramaPrincipal()) {
                    tarea = QStringLiteral("Menu Principal");
                } else if (Iguales(gDB().gUsuario, gDB().gDBName) ||
                           Iguales(gDB().gUsuario, QStringLiteral("SUPERVISOR VELQUOR MC"))) {
                    tarea = AppEXEName();
                }
            },
            [&] { gDB().CierraRecordset(rs); },
            [&] { escribe = !EsProgramaPrincipal(); },
            [&] {
                // The main program writes no Control_Acceso row here, so the task chosen for it
                // above is never stored.
                if (!escribe) return;
                QString condicion;
                // The machine, user, form and task columns are stored trimmed and upper-cased.
                // NombreUsuario keeps the login exactly as held.
                AgregaCampo(QStringLiteral("Maquina"), UtilWin().NombreEquipo().trimmed().toUpper(), QStringLiteral("'"), true);
                AgregaCampo(QStringLiteral("Usuario"), sesion.gUsuarioLogeado.trimmed().toUpper(), QStringLiteral("'"), false);
                AgregaCampo(QStringLiteral("Formulario"), programa.trimmed().toUpper(), QStringLiteral("'"), false);
                AgregaCampo(QStringLiteral("Tarea"), tarea.trimmed().toUpper(), QStringLiteral("'"), false);
                // A four-digit year, so that every engine reads the same day.
                AgregaCampo(QStringLiteral("Ingreso"), TextoFechaHora(AhoraLog(), false),
                            QStringLiteral("'"), false);
                AgregaCampo(QStringLiteral("NombreUsuario"), sesion.gUsuarioLogeado, QStringLiteral("'"), false);
                ArmaSentencia(gCampos, sentencias, QStringLiteral("Control_Acceso"), false, condicion, false);
            },
            [&] {
                if (!escribe) return;
                bool hayError = false;
                long nroError = 0;
                QString sql, mensaje;
                // The statements run in one transaction with mostrar true. If the row fails, it is
                // rolled back, traced in AUX_ERR and shown to the operator. The error outputs are
                // dropped here, so the start-up goes on.
                GActualizarDatoScript(sentencias, hayError, nroError, false, false, sql, mensaje, true);
            },
        },
        kPasaDeLargo);
}

}  // namespace kv::ModGlobal
