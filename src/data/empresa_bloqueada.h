#pragma once
// A company that another program holds, met by a statement in the middle of the session (and
// one that cannot be written or is damaged, which leaves the action at once; see FallaEmpresa). The
// user is told in the words of the start-up and waits once per action (a click, a key, a window
// closed): the box asks Reintentar (wait again), Omitir (go on without that statement) or
// Anular (leave the action). After Omitir the action's later statements that meet the lock fail
// at once, without another wait or box; after Anular the action sends no more statements. The
// answer stands until the program next waits for the user, or, inside an AccionUsuario (a run,
// a window being opened), until that ends: the notices and boxes the run shows on its way do
// not end it.
#include "platform/ado/ado.h"
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos.h"

#include <QString>
#include <optional>

namespace kv {

class DB_Dll;

// Whether the connection's last statement failed for the lock's time-out.
bool EsEsperaBloqueo(const ado::Connection& cnn);
// Whether the error is the lock's time-out, as a statement raised it or a caller passed it on.
bool EsErrorBloqueo(const ErrorVB& e);

// The answer for a statement of `db` that met the lock (respuestas::Reintentar, Omitir or
// Anular): asked through `dialogos` the first time in the action, the same answer after that.
int RespondeBloqueo(DB_Dll& db, Dialogos& dialogos = Dlg());

// A company that no answer mends while the action runs: one that cannot be written (its file,
// or the folder that holds it, read-only, so that no journal can be made beside the file), or
// one whose file is damaged. Retrying or going on would only meet it again, statement after
// statement: whichever statement meets it first, the user is told once, in Spanish and naming
// the file, and the action is left as after Anular (but a company that cannot be written is
// still read: only a damaged file is sent nothing more).
enum class FallaEmpresa { Ninguna, SoloLectura, Danada };
FallaEmpresa FallaDeEmpresa(const ErrorVB& e);
FallaEmpresa FallaDeEmpresa(const ado::Error& e);
// What is wrong with the company, for the user: its name and the file the error names (the
// database's name alone where the server names no file). Empty for FallaEmpresa::Ninguna.
QString TextoFallaEmpresa(FallaEmpresa falla, const QString& base, const QString& descripcion);
// Why the current action was left, when it was for such a company.
FallaEmpresa FallaDeLaAccion();

// For the program's error boxes: the lock's time-out answered as RespondeBloqueo does, a
// company that cannot be written or is damaged told once and answered Anular, and any error at
// all once the action was left with Anular (it only follows from that); nothing for the rest,
// which the box asks as before.
std::optional<int> RespuestaPorBloqueo(const ErrorVB& e, DB_Dll& db, Dialogos& dialogos = Dlg());

// The action was left with Anular: nothing more is sent until it ends. `cnn` gets the error
// the action was left for (the lock's, or the company's that cannot be written or is damaged),
// so that callers that read the error collection see the statement as failed, and why.
bool AccionAnuladaPorBloqueo(ado::Connection& cnn);

// Ends the action's answer. The program does it whenever its event loop waits for the user;
// tests that run no loop call it.
void TerminaAccionBloqueo();

// Whether the action was left with Anular: what it was doing is not to go on.
bool AccionAnulada();
// The lock's time-out as an error, for a step that stops its run after Anular.
ErrorVB ErrorDeBloqueo();
// Whether the action met the lock and went on without what it could not do (Omitir or Anular).
bool AccionSinLoBloqueado();

// What the report of a change says for a failure: the lock's time-out, a company that cannot be
// written and a damaged file in the program's words, any other error as it was described.
QString MotivoFalla(const ErrorVB& e);
QString MotivoFalla(const ado::Error& e);

// One action the user started, from its beginning to its end: its lock answer is asked afresh
// and holds throughout, whatever boxes and timed notices it shows meanwhile. Actions started
// inside another one (a window's run inside the loop of another's) belong to the outer one.
class AccionUsuario {
public:
    AccionUsuario();
    ~AccionUsuario();
    AccionUsuario(const AccionUsuario&) = delete;
    AccionUsuario& operator=(const AccionUsuario&) = delete;
};

}  // namespace kv
