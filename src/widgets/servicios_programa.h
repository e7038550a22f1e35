#pragma once
// What the program hands its checks: its connection, the workstation's regional settings, its
// dialogs and the workstation's clock. Windows ask ServiciosPrograma for the services of a run;
// tests change what the program hands through EstableceEntornoControles, the one seam. Checks
// never come here: they use the ServiciosControl they are handed.
#include "controles/servicios_control.h"

namespace kv {

// Each member left empty is the program's own: the global connection, the workstation's
// regional settings, the global dialog seam, the workstation's clock.
struct EntornoControles {
    DB_Dll* db = nullptr;
    const Regional* regional = nullptr;
    Dialogos* dialogos = nullptr;
    std::function<QDateTime()> reloj = {};
};

// The seam: what the program hands its checks from now on; gives what it handed before.
EntornoControles EstableceEntornoControles(EntornoControles entorno);

// Each of the program's services on its own, for windows that need only one.
DB_Dll& BaseControles();
const Regional& RegionalControles();
Dialogos& DialogosControles();
QDateTime AhoraControles();

// The services of one run: the program's database, regional settings, dialogs and clock, the
// sink and report folder given, and the error dialog asked through those same dialogs.
ServiciosControl ServiciosPrograma(AvanceControl& avance, const QString& carpeta);

// The error dialog of a window's own steps: RespuestaError about the program's connection.
Respondedor RespuestaError(Dialogos& dialogos, int botones = estilo::AbortRetryIgnore, const QString& rutina = {});

}  // namespace kv
