#pragma once
// What every check window shares: the guard of a run. While a run is active its buttons are
// disabled, a second start does nothing, a close asked for meanwhile waits for the end of the
// run and then goes ahead, and the boxes the run asks belong to this window. The window also
// keeps its height at what its wrapped texts need at its width, so none is cut off. A window
// hands its checks the program's services (ServiciosPrograma).
#include "widgets/servicios_programa.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

namespace kv {

class AvanceVentana;

class VentanaBase : public QDialog {
    Q_OBJECT
public:
    explicit VentanaBase(QWidget* padre = nullptr) : QDialog(padre) {}
    bool Corriendo() const { return corriendo_; }

signals:
    // A run started (true) or ended (false).
    void CorridaCambia(bool corriendo);

protected:
    // Runs `corrida` with `botones` disabled; whatever way it ends (the end of the program
    // included) they are enabled again and a close asked for meanwhile goes ahead. A run
    // asked for while another is active does nothing. The run is one action of the user: the
    // answer about a company another program holds is asked once in it.
    void Corre(const std::vector<QPushButton*>& botones, const std::function<void()>& corrida);
    // The same, with the window's progress sink: painted afresh from the run's first record and
    // left clear at its end, whether the run found something, nothing, or failed.
    void Corre(const std::vector<QPushButton*>& botones, AvanceVentana& avance, const std::function<void()>& corrida);
    // A typed field checked before a run opens or empties anything: when it does not hold what
    // it must, the user is told which field (by its caption) and what it holds, the field takes
    // the focus, and the answer is false.
    // A date field: a date, or blank when the date is not `obligatoria`.
    bool FechaValida(QLineEdit* campo, const QString& nombre, bool obligatoria = false);
    // Two date fields of a range: each a date (or blank when the dates are not `obligatorias`),
    // and the second not before the first (a range the wrong way round finds nothing, and its
    // report would hold its heading only).
    bool RangoValido(QLineEdit* desde, const QString& nombreDesde, QLineEdit* hasta, const QString& nombreHasta,
                     bool obligatorias = false);
    // An amount field (a tolerance, a difference to leave out): a number of 0 or more that an
    // amount can hold, with a point or a comma as its decimal sign.
    bool ImporteValido(QLineEdit* campo, const QString& nombre);
    // Any field, with the check given and the words that say what it must hold.
    bool CampoValido(QLineEdit* campo, const QString& nombre, bool valido, const QString& debe);
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void AjustaAlto();
    bool corriendo_ = false;
    bool cierrePendiente_ = false;
};

}  // namespace kv
