#pragma once
// The start-up: from nothing to a connected, configured process with a checked user. The
// main window's load runs it; the accounting-firm export window runs it again when it opens.
#include "platform/basic/error_vb.h"

#include <QString>

namespace kv::ModGlobal {

// The process command line, the arguments joined by one blank (main sets it).
extern QString gComando;
// Command time-out of the main connection, in seconds, from the statistics database.
extern int gTimeOut;
// The application's help file; nothing opens it.
extern QString gArchivoAyuda;

// The fixed password of the statistics database's login.
inline constexpr const char* kClaveEstadisticas = "VQESTAD_CONSULT";

// Shows the progress sign, reads the start-up string (`lineaComando`, or gComando when
// empty) and connects when the main connection is not open yet (asking in the connection
// dialog when the string names no server or no user), opens the statistics connection,
// loads the configuration, checks the login (three more attempts in the connection dialog)
// and writes the access-log row. Every way of failing ends the program through the dialog
// seam; an error is shown and logged first. `cadenaConexion` receives the Oracle connection
// string when the server asks for Oracle and none was given.
void IniciaAplicacion(bool usarIni, const QString& lineaComando, QString& cadenaConexion, int cursor);

// The statistics connection on the main connection's server, and gTimeOut from its
// configuration key "TimeOut" (90 when it reads 0 or cannot be read). Never fails.
void ConectaEstadisticas();

// The start-up's error trap: error 5 passes over the failing step; any other error is shown,
// logged, and ends the program.
int TrampaInicio(const ErrorVB& e);

// True when `usuario` may use the program with `clave`: a user named like the database
// without a look-up, else a row of TA_USUARIOS of this program's family whose stored password
// equals `clave` ignoring case. Sets gUsuarioLogeado to `usuario` when the user is known.
bool ValidaUsuario(const QString& usuario, const QString& clave);

}  // namespace kv::ModGlobal
