/*
 * Builds the numbering-gap window in code: a combo of voucher types, two date boxes tagged as
 * FDesde and FHasta, the standard buttons and a progress box, laid out in a grid. Comprobar checks
 * the range, then runs ControlHuecos inside Corre with the combo's text and both dates. The report
 * is offered only when that run returns true.
 */
#include "ivabooks/frmhuecos.h"

#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "ivabooks/fin_control.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/utilidades.h"

#include <QGridLayout>

namespace kv {

FrmHuecos::FrmHuecos(QWidget* padre) : VentanaBase(padre) {
    setObjectName(QStringLiteral("FrmHuecos"));
    setWindowTitle(QStringLiteral("Control de Huecos en numeracion"));
    CmbTC = new QComboBox(this);
    CmbTC->setObjectName(QStringLiteral("CmbTC"));
    // The whole item text, code and padding included, is what the control receives as the voucher
    // type through currentText.
    CmbTC->addItems({QStringLiteral("FC         (FACTURA)"), QStringLiteral("NC         (NOTA DE CREDITO)"),
                     QStringLiteral("ND         (NOTA DE DEBITO)"), QStringLiteral("TK          (TICKET)"),
                     QStringLiteral("TKFC     (TICKET FACTURA)"), QStringLiteral("TK**     TK y TKFC-B ")});
    CmbTC->setCurrentIndex(0);
    const char* campos[] = {"FDesde", "FHasta"};
    for (int i = 0; i < 2; ++i) {
        txtfields[i] = new QLineEdit(this);
        txtfields[i]->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        // The field name and the date type go on each box as properties before Carga().Atiende
        // takes it in.
        txtfields[i]->setProperty(PropiedadCampo, QString::fromLatin1(campos[i]));
        txtfields[i]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Fecha));
        Carga().Atiende(txtfields[i]);
    }
    Marco.CreaBotones(this, "cmdComprobar", QStringLiteral("Comprobar"), "CmdSalir");
    Marco.CreaCuadro(this, "Picture1")->setFixedHeight(24);
    avance_ = Marco.Avance(BarraAzul, nullptr, AvanceVentana::Vacio::LimpiaCuadro);
    Label1 = new QLabel(QStringLiteral("Comprobante:"), this);
    Label5 = new QLabel(QStringLiteral("Fecha desde:  "), this);
    Label2 = new QLabel(QStringLiteral("Fecha Hasta:  "), this);

    auto* grilla = new QGridLayout;
    grilla->addWidget(Label1, 0, 0);
    grilla->addWidget(CmbTC, 0, 1);
    grilla->addWidget(Label5, 1, 0);
    grilla->addWidget(txtfields[0], 1, 1);
    grilla->addWidget(Label2, 2, 0);
    grilla->addWidget(txtfields[1], 2, 1);
    Marco.Arma(this, {grilla});
    // Only the two date boxes are tied in the tab order here.
    setTabOrder(txtfields[0], txtfields[1]);
    setMinimumWidth(380);

    Marco.Conecta(this, &FrmHuecos::cmdComprobar_Click, &FrmHuecos::CmdSalir_Click);
}

FrmHuecos::~FrmHuecos() = default;

void FrmHuecos::Form_Load() { Util().PreparaFormulario(this, 0); }

void FrmHuecos::CmdSalir_Click() { hide(); }

void FrmHuecos::cmdComprobar_Click() {
    // A click while a run is going does nothing.
    if (Corriendo()) return;
    // Both dates may be left blank; one typed must be a date, and the range in order, before
    // anything is opened.
    if (!RangoValido(txtfields[0], QStringLiteral("Fecha desde"), txtfields[1], QStringLiteral("Fecha Hasta"))) return;
    Corre(Marco.Botones(), *avance_, [this] {
        ControlHuecos control({CmbTC->currentText(), txtfields[0]->text(), txtfields[1]->text()},
                              ServiciosPrograma(*avance_, CarpetaTemporal()));
        // The path is read before Ejecuta, so RutaInforme() names this run's report even when
        // Ejecuta returns false.
        rutaInforme_ = control.RutaInforme();
        // A false result returns before any offer, so the user is asked nothing after such a run.
        if (!control.Ejecuta()) return;
        OfreceAbrirInforme(DialogosControles(), rutaInforme_, qintptr(effectiveWinId()));
    });
}

}  // namespace kv
