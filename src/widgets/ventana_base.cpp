/*
 * Implements the run guard and the field checks of VentanaBase. Corre sets corriendo_, which
 * closeEvent and reject read to turn a close into cierrePendiente_; a local object's destructor
 * lifts the guard when the run returns or throws and then carries out the held close. The date and
 * amount checks all end in CampoValido, which shows the box, then focuses and selects the field.
 * The resize and show handlers keep the minimum height at the layout's height for the current
 * width.
 */
#include "widgets/ventana_base.h"

#include "controles/lecturas.h"
#include "data/empresa_bloqueada.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/dialogos_qt.h"
#include "widgets/avance_ventana.h"

#include <QCloseEvent>
#include <QLayout>

namespace kv {

void VentanaBase::Corre(const std::vector<QPushButton*>& botones, const std::function<void()>& corrida) {
    // A start during a run returns at once, without touching the buttons or emitting
    // CorridaCambia.
    if (corriendo_) return;
    // The run is the user's one action: a lock's answer holds to its end.
    const AccionUsuario accion;
    corriendo_ = true;
    for (auto* b : botones) b->setEnabled(false);
    const VentanaDelTrabajo duenia(this);
    emit CorridaCambia(true);
    // Fin's destructor runs whether corrida returns or throws; close() comes after corriendo_ is
    // reset, so closeEvent lets it through instead of holding it again.
    struct Fin {
        VentanaBase& v;
        const std::vector<QPushButton*>& botones;
        ~Fin() {
            v.corriendo_ = false;
            for (auto* b : botones) b->setEnabled(true);
            emit v.CorridaCambia(false);
            if (v.cierrePendiente_) {
                v.cierrePendiente_ = false;
                v.close();
            }
        }
    } fin{*this, botones};
    corrida();
}

void VentanaBase::Corre(const std::vector<QPushButton*>& botones, AvanceVentana& avance,
                        const std::function<void()>& corrida) {
    // Limpia is built before Reinicia, so the sink is cleared on every exit of the run, a throw
    // included, and before the outer guard ends.
    Corre(botones, [&] {
        struct Limpia {
            AvanceVentana& a;
            ~Limpia() { a.Limpia(); }
        } limpia{avance};
        avance.Reinicia();
        corrida();
    });
}

bool VentanaBase::CampoValido(QLineEdit* campo, const QString& nombre, bool valido, const QString& debe) {
    if (valido) return true;
    Dlg().MsgBox(QStringLiteral("El campo \"") + nombre + QStringLiteral("\" ") + debe + QStringLiteral(" (tiene \"") +
                     campo->text() + QStringLiteral("\")."),
                 estilo::Exclamation, QStringLiteral("Aviso al Operador"));
    campo->setFocus();
    campo->selectAll();
    return false;
}

bool VentanaBase::FechaValida(QLineEdit* campo, const QString& nombre, bool obligatoria) {
    const QString texto = campo->text();
    // Blank means empty after trimming, so "  " passes when the date is optional; any other text
    // must satisfy IsDate.
    return CampoValido(campo, nombre, (!obligatoria && texto.trimmed().isEmpty()) || IsDate(texto),
                       QStringLiteral("debe tener una fecha válida, como 31/12/2024"));
}

bool VentanaBase::RangoValido(QLineEdit* desde, const QString& nombreDesde, QLineEdit* hasta, const QString& nombreHasta,
                              bool obligatorias) {
    if (!FechaValida(desde, nombreDesde, obligatorias) || !FechaValida(hasta, nombreHasta, obligatorias)) return false;
    const auto d = LeeFecha(desde->text());
    const auto h = LeeFecha(hasta->text());
    // When either text does not read with LeeFecha (a blank optional date), the order is not
    // checked; equal dates pass.
    return CampoValido(hasta, nombreHasta, !d || !h || d->date() <= h->date(),
                       QStringLiteral("no puede ser anterior al campo \"") + nombreDesde + QStringLiteral("\", ") +
                           desde->text().trimmed());
}

bool VentanaBase::ImporteValido(QLineEdit* campo, const QString& nombre) {
    const std::optional<Moneda> importe = ImporteTipeado(campo->text());
    return CampoValido(campo, nombre, importe && *importe >= Moneda(),
                       QStringLiteral("debe tener un importe de 0 o más, como 0.01"));
}

void VentanaBase::closeEvent(QCloseEvent* evento) {
    if (corriendo_) {
        cierrePendiente_ = true;
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void VentanaBase::reject() {
    if (corriendo_) {
        cierrePendiente_ = true;
        return;
    }
    QDialog::reject();
}

// A top-level window is not held by its layout's height for its width: a label that wraps would
// be cut off when the window is made narrower than the first layout took, or when its text
// grows after the window was sized. The window's minimum height follows that height instead.
void VentanaBase::AjustaAlto() {
    QLayout* capa = layout();
    if (!capa || !capa->hasHeightForWidth()) return;
    const int alto = capa->totalHeightForWidth(width());
    // Only a positive height that differs is set, so a layout that answers 0 or less leaves the
    // minimum as it was.
    if (alto > 0 && alto != minimumHeight()) setMinimumHeight(alto);
}

void VentanaBase::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    AjustaAlto();
}

void VentanaBase::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    AjustaAlto();
}

}  // namespace kv
