/*
 * Builds the steps that walk an ADO recordset record by record. Each record's own steps are
 * wrapped with optional hand-overs to the event loop, a progress update and the move to the next
 * record.
 */
#include "controles/recorrido.h"

namespace kv {

void AgregaRecorrido(std::vector<Paso>& pasos, ado::Recordset& rs, std::vector<Paso> fila,
                     const Respondedor& respondedor, const RitmoRecorrido& ritmo) {
    pasos.push_back([&rs] {
        // EOF_ already true means the recordset has no rows. The loop's condition then skips the
        // body entirely.
        if (!rs.EOF_()) rs.MoveFirst();
    });
    std::vector<Paso> cuerpo;
    AvanceControl* const cede = ritmo.cede;
    if (cede) cuerpo.push_back([cede] { cede->Cede(); });
    if (ritmo.progreso) {
        AvanceControl* const avance = ritmo.avance ? ritmo.avance : cede;
        PasoProgreso* const progreso = ritmo.progreso;
        cuerpo.push_back([&rs, progreso, avance] {
            // AvanceMudo is used when neither avance nor cede was given, so Avanza always gets a
            // target to show on.
            AvanceMudo mudo;
            progreso->Avanza(rs.AbsolutePosition(), rs.RecordCount(), avance ? *avance : mudo);
        });
    }
    for (Paso& p : fila) cuerpo.push_back(std::move(p));
    if (cede) cuerpo.push_back([cede] { cede->Cede(); });
    cuerpo.push_back([&rs] { rs.MoveNext(); });
    pasos.push_back(PasoMientras([&rs] { return !rs.EOF_(); }, std::move(cuerpo), respondedor));
}

}  // namespace kv
