#pragma once
// The progress sign: a small semi-transparent window with a caption, three lines of
// progress text, an animation and an optional cancel button. Dll_Display is the only way
// the rest of the program reaches the window (Lbf_CtrlDisplay).
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

namespace kv {

class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    Lbf_CtrlDisplay();

    std::array<QLabel*, 3> LblCtrol{};
    QPushButton* CmdDisplayCancelar = nullptr;
    QLabel* Image1 = nullptr;
    QTimer Timer1;
    int Cuadro() const { return contador_; }

    void CmdDisplayCancelar_Click();
    void Timer1_Timer();

private:
    void MuestraCuadro(int n);
    qint16 contador_ = 0;
};

class Dll_Display {
public:
    ~Dll_Display();
    // Sets the caption, shows the cancel button only when allowed, shows the sign modeless.
    void CartelInicio(const QString& titulo, bool permiteCancelar);
    // Replaces each line given (a Null line empties it), repaints, reports whether the
    // operator pressed cancel, and lets pending events run so the next call sees a click.
    void CartelMostrar(bool& cancelado, const std::optional<QString>& linea1 = std::nullopt,
                       const std::optional<QString>& linea2 = std::nullopt,
                       const std::optional<QString>& linea3 = std::nullopt);
    void CartelCerrar();
    void Siempre_Visible(bool valor);

    // A box or dialog of the program is up (true) or gone (false): meanwhile the sign steps
    // aside, so it covers no field or button of the box, and comes back when the last one has
    // gone. Calls nest; a sign started meanwhile waits for the end to show.
    void Aparta(bool apartado);

    // For tests: the window while it exists.
    Lbf_CtrlDisplay* ventana() const { return ventana_; }

private:
    Lbf_CtrlDisplay& Ventana();
    QPointer<Lbf_CtrlDisplay> ventana_;
    int apartes_ = 0;         // boxes up
    bool vuelve_ = false;     // the sign is to be shown again when they have gone
};

// The process-wide sign (ModGlobal.gDisplay), created on first use.
Dll_Display& gDisplay();

}  // namespace kv
