/*
 * Builds the keyed status bar as a row layout inside one stretching widget, so the panels share
 * the bar through layout stretch factors. It also fills the standard panels from the session and
 * connection globals; ConfiguraBarraEstado fills only the keys the owning window has added and
 * skips the rest.
 */
#include "widgets/barra_estado.h"

#include "data/db_dll.h"
#include "data/sesion.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_ventanas.h"

#include <QHBoxLayout>

namespace kv {

BarraEstado::BarraEstado(QWidget* parent) : QStatusBar(parent), interior_(new QWidget(this)) {
    fila_ = new QHBoxLayout(interior_);
    fila_->setContentsMargins(0, 0, 0, 0);
    fila_->setSpacing(0);
    addWidget(interior_, 1);
}

QLabel* BarraEstado::AgregaPanel(const QString& clave) {
    auto* panel = new QLabel(interior_);
    panel->setObjectName(clave);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A long text is cut rather than widening its panel beyond its share.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panel->setMinimumWidth(0);
    // A panel's position in fila_ equals its index in paneles_, which Proporciones relies on; each
    // panel starts with stretch 1.
    fila_->addWidget(panel, 1);
    paneles_.push_back(panel);
    return panel;
}

QLabel* BarraEstado::Panel(const QString& clave) const {
    for (QLabel* p : paneles_)
        if (p->objectName().compare(clave, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

QLabel* BarraEstado::PanelEn(int posicion) const {
    return posicion >= 1 && posicion <= CantidadPaneles() ? paneles_[static_cast<size_t>(posicion - 1)] : nullptr;
}

void BarraEstado::Proporciones(const std::vector<int>& partes) {
    // Extra shares are ignored and panels past the list keep their stretch; e.g. the seven
    // kProporciones on a five-panel bar set only the first five.
    for (size_t i = 0; i < partes.size() && i < paneles_.size(); ++i) fila_->setStretch(static_cast<int>(i), partes[i]);
}

}  // namespace kv

namespace kv::ModGlobal {

namespace {

// Shares of the bar's width of the panels by position.
const std::vector<int> kProporciones{5, 15, 15, 15, 10, 10, 30};

QString DescripcionCaja(const QString& tabla) {
    return Util().NzTexto(gDB().DatosTabla(tabla, gCaja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8,
                                           QString(), true, true));
}

// Sets a panel's text (and its tooltip) when the bar has that panel.
void Texto(BarraEstado* barra, const char* clave, const QString& texto, bool conAyuda) {
    if (QLabel* p = barra->Panel(QString::fromLatin1(clave))) {
        p->setText(texto);
        if (conAyuda) p->setToolTip(texto);
    }
}

}  // namespace

void ConfiguraBarraEstado(BarraEstado* barra, const QString& mensaje) {
    if (!barra) return;
    Texto(barra, "MENSAJE", mensaje, false);
    const QLabel* servidor = barra->Panel(QStringLiteral("SERVER"));
    // A filled SERVER panel is the only sign of an earlier call, so a bar without that panel
    // repeats the whole set-up, look-ups included, on every call.
    if (servidor && !servidor->text().isEmpty()) return;
    barra->Proporciones(kProporciones);
    Texto(barra, "SERVER", QStringLiteral("Srv: ") + gDB().gServidor, true);
    const QString usuario = SesionGlobal().gUsuarioLogeado;
    // The logged-in user is shown when known, the connection's user otherwise.
    Texto(barra, "USUARIO", QStringLiteral("Uid: ") + (usuario.isEmpty() ? gDB().gUsuario : usuario), true);
    Texto(barra, "BASEDEDATOS", QStringLiteral("Db: ") + gDB().gDBName, true);
    if (gCaja.isEmpty()) gCaja = QStringLiteral("1");
    // With gCaja "1" and no description found, the row ('1','CAJA 1') is inserted before the panel
    // is filled.
    if (DescripcionCaja(QStringLiteral("@Admin_V_TA_Cajas")).trimmed().isEmpty()) {
        gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('") +
                                 Util().TextoSQL(gCaja.trimmed(), Utilidades::FormatoCodigo) +
                                 QStringLiteral("','CAJA ") +
                                 Util().TextoSQL(gCaja, Utilidades::FormatoCodigo) + QStringLiteral("')"));
    }
    Texto(barra, "CAJA", gCaja + QStringLiteral(" ") + DescripcionCaja(QStringLiteral("V_TA_Cajas")), true);
    Texto(barra, "VERSION", TextoVersion(), false);
}

}  // namespace kv::ModGlobal
