#pragma once
// The program's notices drawn by its windows: the progress sign (Dll_Display) and the timed
// box (MsgBoxTemporal). The program installs them at start-up; tests that look at the sign
// install them too. While they are installed, the sign steps aside whenever a box or dialog of
// the program is up (the connection dialog and its error boxes above all), and comes back after.
#include "platform/dialogos/avisos.h"

namespace kv {

class AvisosVentanas : public Avisos {
public:
    void CartelInicio(const QString& titulo, bool permiteCancelar) override;
    void CartelMostrar(bool& cancelado, const std::optional<QString>& linea1, const std::optional<QString>& linea2,
                       const std::optional<QString>& linea3) override;
    void CartelCerrar() override;
    void AvisoTemporal(const QString& mensaje, const QString& titulo, int segundos) override;
};

// Installs AvisosVentanas as the process-wide notices, and the watch of the program's boxes
// that puts the sign aside (once per process).
void InstalaAvisos();

}  // namespace kv
