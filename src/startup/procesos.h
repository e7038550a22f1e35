#pragma once
// Starting another program as a process of its own, the way the suite's programs start one
// another: the program and the rest of its command line, not waited for. The start goes
// through one replaceable function, so tests see what would have been started (or start a
// stand-in that records its arguments) and unattended runs can refuse to start anything.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kv {

// Starts `programa` (a path) with `parametros` as the rest of its command line and gives the
// identifier of the new process; the process runs on by itself. On Windows the command line
// is the program followed by `parametros` exactly as given; elsewhere `parametros` is the
// one argument the program receives. Raises ErrorVB 53 when the program does not exist and
// 75 when it exists but cannot be started. A starter may also give 0: nothing was started.
using IniciadorProceso = std::function<qint64(const QString& programa, const QString& parametros)>;

qint64 IniciaProceso(const QString& programa, const QString& parametros);

// Replaces the starter (an empty function: back to the real one). Gives the previous one.
IniciadorProceso EstableceIniciadorProceso(IniciadorProceso iniciador);

// The real starter, for a replacement that records and then starts all the same.
qint64 IniciaProcesoSistema(const QString& programa, const QString& parametros);

}  // namespace kv
