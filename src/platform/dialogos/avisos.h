#pragma once
// What the program shows of itself without asking anything: the progress sign (a small window
// with a caption, three lines of text and, when allowed, a cancel button) and the notice that
// closes itself after some seconds. The start-up and the exports reach them only through this
// seam; the program installs the windows that draw them, and a headless run shows nothing.
#include <QString>
#include <memory>
#include <optional>

namespace kv {

class Avisos {
public:
    virtual ~Avisos() = default;
    // Sets the sign's caption, shows the cancel button only when allowed, shows the sign.
    virtual void CartelInicio(const QString& titulo, bool permiteCancelar) = 0;
    // Replaces each line given (a Null line empties it), reports whether the operator pressed
    // cancel and lets pending events run, so the next call sees a click.
    virtual void CartelMostrar(bool& cancelado, const std::optional<QString>& linea1 = std::nullopt,
                               const std::optional<QString>& linea2 = std::nullopt,
                               const std::optional<QString>& linea3 = std::nullopt) = 0;
    virtual void CartelCerrar() = 0;
    // The notice that closes itself after `segundos` (when above 0); returns when it has closed.
    virtual void AvisoTemporal(const QString& mensaje, const QString& titulo, int segundos) = 0;
};

// The notices of a run without windows: nothing is shown and nothing is cancelled.
class AvisosMudos : public Avisos {
public:
    void CartelInicio(const QString&, bool) override {}
    void CartelMostrar(bool&, const std::optional<QString>&, const std::optional<QString>&,
                       const std::optional<QString>&) override {}
    void CartelCerrar() override {}
    void AvisoTemporal(const QString&, const QString&, int) override {}
};

// The process-wide notices; until the program installs its own, the silent ones.
Avisos& Aviso();
// Installs the notices (null: the silent ones again); gives the previous ones.
std::shared_ptr<Avisos> EstableceAvisos(std::shared_ptr<Avisos> avisos);

}  // namespace kv
