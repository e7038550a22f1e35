/*
 * Builds the header-against-detail check window and runs its check. The constructor makes the date
 * fields, the tolerance field, which starts at 0.01, the book options and the frame with its
 * picture box and buttons, and creates the progress sink once the picture box exists. Comprobar
 * validates the dates and the tolerance, then runs ControlDetalle inside Corre with the buttons
 * disabled. When a run starts, the book value is stored in libro_. The report path is kept only
 * once the report has been opened, and the report is offered only when the run completes.
 * TotalSegunStock passes one voucher straight to ControlDetalle against the global database.
 */
#include "ivabooks/frmkvlivadif3.h"

#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "ivabooks/fin_control.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/utilidades.h"
#include "widgets/etiqueta_fechas.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace kv {

frmKVLIVADIF3::frmKVLIVADIF3(QWidget* padre) : VentanaBase(padre) {
    setObjectName(QStringLiteral("frmKVLIVADIF3"));
    setWindowTitle(QStringLiteral("CONTROL CABECERA / DETALLE"));
    const char* campos[] = {"FDesde", "FHasta", "Cuenta"};
    for (int i = 0; i < 3; ++i) {
        txtfields[i] = new QLineEdit(this);
        txtfields[i]->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        txtfields[i]->setProperty(PropiedadCampo, QString::fromLatin1(campos[i]));
        Carga().Atiende(txtfields[i]);
    }
    txtfields[0]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Fecha));
    txtfields[1]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Fecha));
    // The tolerance field is untyped and starts at 0.01. cmdComprobar_Click checks it with
    // ImporteValido before any run.
    txtfields[2]->setText(QStringLiteral("0.01"));
    optCompras = new QRadioButton(QStringLiteral("Compras"), this);
    optCompras->setObjectName(QStringLiteral("optCompras"));
    optVentas = new QRadioButton(QStringLiteral("Ventas"), this);
    optVentas->setObjectName(QStringLiteral("optVentas"));
    optVentas->setChecked(true);
    Marco.CreaBotones(this, "cmdComprobar", QStringLiteral("Comprobar"), "CmdSalir");
    Marco.CreaCuadro(this, "Picture1")->setFixedHeight(24);
    // The sink is made from the frame once its picture box exists. cmdComprobar_Click dereferences
    // avance_, so it must be set before any run can start.
    avance_ = Marco.Avance(BarraRoja, nullptr, AvanceVentana::Vacio::LimpiaCuadro);
    Label1 = new QLabel(QStringLiteral("Omitir diferencias"), this);
    Label5 = new QLabel(QStringLiteral("Fecha desde:") + QString(19, QLatin1Char(' ')) + QStringLiteral("hasta"), this);
    Label2 = new QLabel(QStringLiteral("Este proceso controla si el detalle del comprobante stock, coincide con el "
                                       "registro cabecera - Este problema puede surgir por transmisien de datos "
                                       "incompletas. Al finalizar abre un excel con las diferencias"),
                        this);
    Label2->setWordWrap(true);
    Label3 = new QLabel(QStringLiteral("Label3"), this);
    // Label3 is created but kept hidden and left out of the layout.
    Label3->hide();

    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new EtiquetaFechas(Label5, txtfields[0], txtfields[1], this));
    fechas->addStretch();
    auto* grilla = new QGridLayout;
    grilla->addWidget(optCompras, 0, 0);
    grilla->addWidget(optVentas, 0, 1);
    grilla->addWidget(Label1, 1, 0);
    grilla->addWidget(txtfields[2], 1, 1);
    Marco.Arma(this, {Label2, fechas, grilla});
    // Only the two date fields are chained for Tab; the tolerance field keeps its default place in
    // the tab order.
    setTabOrder(txtfields[0], txtfields[1]);
    setMinimumWidth(460);

    Marco.Conecta(this, &frmKVLIVADIF3::cmdComprobar_Click, &frmKVLIVADIF3::CmdSalir_Click);
}

frmKVLIVADIF3::~frmKVLIVADIF3() = default;

Moneda frmKVLIVADIF3::TotalSegunStock(const QString& TC, const QString& IdComprobante) {
    // The totals are read from gDB(), not from a connection owned by this window.
    return ControlDetalle::TotalSegunStock(gDB(), TC, IdComprobante);
}

void frmKVLIVADIF3::cmdComprobar_Click() {
    if (Corriendo()) return;
    // The date-from may be blank, the date-to may not; a date typed must be a date, and the
    // range in order, before anything is opened.
    if (!RangoValido(txtfields[0], QStringLiteral("Fecha desde"), txtfields[1], QStringLiteral("Fecha hasta")) ||
        !FechaValida(txtfields[1], QStringLiteral("Fecha hasta"), true))
        return;
    // So must the difference to leave out: a text, a negative or an endless number is named here
    // rather than answered by the runtime's own error.
    if (!ImporteValido(txtfields[2], QStringLiteral("Omitir diferencias"))) return;
    // Everything inside the lambda runs while the buttons are disabled, and a close requested
    // meanwhile waits for it.
    Corre(Marco.Botones(), *avance_, [this] {
        // The book stored is ControlDetalle's own Libro value, read at the start of each run. The
        // option buttons do not feed it.
        libro_ = ControlDetalle::Libro;
        ControlDetalle control({txtfields[0]->text(), txtfields[1]->text(), txtfields[2]->text()},
                               ServiciosPrograma(*avance_, CarpetaTemporal()));
        const bool completo = control.Ejecuta();
        // The path is taken only when the control says its report was opened. A run that stopped
        // before that keeps the previous run's path.
        if (control.InformeAbierto()) rutaInforme_ = control.RutaInforme();
        if (!completo) return;
        // The offer to open the report comes only after a complete run.
        OfreceAbrirInforme(DialogosControles(), rutaInforme_, qintptr(effectiveWinId()));
    });
}

// The run itself offered its report at its end: Salir only hides the window.
void frmKVLIVADIF3::CmdSalir_Click() { hide(); }

}  // namespace kv
