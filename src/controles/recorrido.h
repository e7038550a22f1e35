#pragma once
// The record loop the checks share, so that every check walks its result set the same way and
// a change to that way is made once.
#include "controles/avance_control.h"
#include "platform/ado/ado.h"
#include "platform/basic/pasos.h"

#include <vector>

namespace kv {

// What a check's loop does around each record besides the record's own steps.
struct RitmoRecorrido {
    AvanceControl* cede = nullptr;         // hands control to the event loop before and after the record
    PasoProgreso* progreso = nullptr;      // the progress step, after the first hand-over
    AvanceControl* avance = nullptr;       // where the progress step shows (`cede` when empty)
};

// Appends the walk over `rs` to `pasos`: when it has rows it is moved to its first record (a
// step of its own), then until its end each record gets, each as a step under `respondedor`,
// the hand-over, the progress step, its own steps in order, the hand-over again and the move to
// the next record (what `ritmo` leaves empty is left out). An empty result set skips the loop.
void AgregaRecorrido(std::vector<Paso>& pasos, ado::Recordset& rs, std::vector<Paso> fila,
                     const Respondedor& respondedor, const RitmoRecorrido& ritmo = {});

}  // namespace kv
