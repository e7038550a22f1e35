/*
 * Keeps one process-wide EntornoControles and resolves each service from it, taking the program's
 * own service for each member left empty. ServiciosPrograma builds a run's services from those
 * same lookups.
 */
#include "widgets/servicios_programa.h"

#include "data/db_dll.h"

namespace kv {

namespace {
EntornoControles& Entorno() {
    static EntornoControles entorno;
    return entorno;
}
}  // namespace

EntornoControles EstableceEntornoControles(EntornoControles entorno) {
    // The swap installs the new environment and returns the old one, so a test can restore it by
    // passing the result back.
    std::swap(Entorno(), entorno);
    return entorno;
}

DB_Dll& BaseControles() { return Entorno().db ? *Entorno().db : gDB(); }
const Regional& RegionalControles() { return Entorno().regional ? *Entorno().regional : Regional::Sistema(); }
Dialogos& DialogosControles() { return Entorno().dialogos ? *Entorno().dialogos : Dlg(); }
QDateTime AhoraControles() { return Entorno().reloj ? Entorno().reloj() : QDateTime::currentDateTime(); }

ServiciosControl ServiciosPrograma(AvanceControl& avance, const QString& carpeta) {
    DB_Dll& db = BaseControles();
    Dialogos& dialogos = DialogosControles();
    // The connection, regional settings and dialogs are bound when the run's services are built,
    // but the clock calls AhoraControles on each use, so a later EstableceEntornoControles still
    // changes the time a built ServiciosControl reads.
    return ServiciosControl{db, RegionalControles(), dialogos, avance, carpeta, RespuestaError(db, dialogos),
                            [] { return AhoraControles(); }};
}

Respondedor RespuestaError(Dialogos& dialogos, int botones, const QString& rutina) {
    return RespuestaError(BaseControles(), dialogos, botones, rutina);
}

}  // namespace kv
