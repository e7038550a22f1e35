#pragma once
// The timed message box: a modal notice that closes by itself after a number of seconds, so
// that an unattended export is not held up by its own notices. MsgBoxTemporal::MostrarAviso
// shows FrmMsgBox and returns when it has closed.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

namespace kv {

class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    // The design state: caption "Aviso al operador", label "Atencion!".
    explicit FrmMsgBox(QWidget* padre = nullptr);

    QLabel* LblMensaje = nullptr;
    std::array<QLabel*, 5> Image1{};  // stored icons; the box shows element 4
    QPushButton* CmdAceptar = nullptr;

    // Public state, read at load.
    QString Titulo;     // the caption
    QString Mensaje;    // the message
    qint16 Espera = 0;  // seconds before the box closes itself; 0 or less: it stays
    qint16 Boton = 0;   // kept for the suite's callers; nothing reads it

    // Caption from Titulo, label from Mensaje, label repainted (while the box is open).
    void ActualizarLeyenda();

    // Event handlers.
    void Form_Load();        // at the first display: centred, caption and label
    void Form_Activate();    // starts the timed wait once, when Espera > 0
    void CmdAceptar_Click(); // caption "ATENCION", empty label, the box goes away at once

    // Closing the window or Escape is "&Aceptar".
    void reject() override;

    // True from the start of the timed wait until it has run out (also after "&Aceptar" hid
    // the box: the wait runs on).
    bool EsperaEnCurso() const { return espera_.isActive(); }

    // The clock of the timed wait: milliseconds that only go forward (a monotonic clock, so
    // a wait across midnight or a change of the workstation's time lasts its full length).
    // Tests install their own; an empty function restores the real one. Gives the previous.
    using RelojEspera = std::function<qint64()>;
    static RelojEspera EstableceReloj(RelojEspera reloj);

signals:
    // The timed wait has run out (the box is hidden by then).
    void EsperaCumplida();

protected:
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void AjustaAlTexto();
    void RevisaEspera();
    bool cargado_ = false;
    bool esperaIniciada_ = false;
    qint64 inicio_ = 0;
    QTimer espera_;
};

// The property a box shown by MostrarAviso carries while it holds the other windows' input.
inline constexpr const char* PropiedadRetieneEntrada = "RetieneEntrada";

namespace MsgBoxTemporal {

// Shows the timed box with the message and title and returns when it has closed; while it is
// up the other windows take no input, as under a modal box, but the window whose run shows it
// keeps a close asked for meanwhile and goes at the end of that run. It closes: after
// `espera` seconds by itself (when above 0), or at "&Aceptar". "&Aceptar" during a timed wait
// hides the box at once, but the call returns only when the wait runs out. Errors are ignored.
void MostrarAviso(const QString& mensaje, const QString& titulo, qint16 espera);

// What MostrarAviso does instead of showing the box: tests of the callers record the notices
// here. An empty function restores the box. Gives the previous one.
using Presentador = std::function<void(const QString& mensaje, const QString& titulo, qint16 espera)>;
Presentador EstablecePresentador(Presentador presentador);

}  // namespace MsgBoxTemporal
}  // namespace kv
