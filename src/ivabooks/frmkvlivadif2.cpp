/*
 * Builds the IVA-account check window and runs its check. The constructor creates the three text
 * fields, the two book options and the frame with its picture box and buttons, lays them out and
 * wires the clicks. Clicking a book option fills the account box from CuentasIVA. Comprobar
 * validates the dates and the account, then runs Comprueba inside Corre, which disables the
 * buttons, and sends progress to avance_. Comprueba builds ControlCuentaIVA from the fields, keeps
 * its report path in rutaInforme_ and offers to open the report only when the run completes.
 */
#include "ivabooks/frmkvlivadif2.h"

#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "platform/basic/conversiones.h"
#include "data/db_dll.h"
#include "ivabooks/cuenta_iva.h"
#include "ivabooks/fin_control.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "widgets/etiqueta_fechas.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace kv {

// Marco is declared before avance_, so it is already built when avance_ takes Marco.Cuadro here,
// even though CreaCuadro only makes the picture box below.
frmKVLIVADIF2::frmKVLIVADIF2(QWidget* padre)
    : VentanaBase(padre), avance_(Marco.Cuadro, BarraRoja, nullptr, AvanceVentana::Vacio::LimpiaCuadro) {
    setObjectName(QStringLiteral("frmKVLIVADIF2"));
    setWindowTitle(QStringLiteral("LIVA -dif "));
    Marco.CreaCuadro(this, "Picture1")->setFixedHeight(24);

    struct Def { const char* campo; const char* tipo; int largo; };
    // Only the two dates get a type property; Cuenta has none and takes up to 15 characters.
    const Def defs[] = {{"FDesde", tipo_campo::Fecha, 10}, {"FHasta", tipo_campo::Fecha, 10}, {"Cuenta", nullptr, 15}};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* c = txtfields[size_t(i)] = new QLineEdit(this);
        c->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        c->setProperty(PropiedadCampo, QString::fromLatin1(defs[i].campo));
        if (defs[i].tipo) c->setProperty(PropiedadTipo, QString::fromLatin1(defs[i].tipo));
        c->setMaxLength(defs[i].largo);
        Carga().Atiende(c);  // navigation keys and the key filter
    }
    optCompras = new QRadioButton(QStringLiteral("Compras"), this);
    optCompras->setObjectName(QStringLiteral("optCompras"));
    optVentas = new QRadioButton(QStringLiteral("Ventas"), this);
    optVentas->setObjectName(QStringLiteral("optVentas"));
    // Ventas starts checked, but setChecked does not emit clicked, so the account box stays empty
    // until the user clicks an option.
    optVentas->setChecked(true);
    Marco.CreaBotones(this, "cmdComprobar", QStringLiteral("Comprobar"), "cmdSalir");
    Label1 = new QLabel(QStringLiteral("Cuenta:"), this);
    Label5 = new QLabel(QStringLiteral("Fecha desde:") + QString(19, QLatin1Char(' ')) + QStringLiteral("hasta"), this);
    Label2 = new QLabel(
        QStringLiteral("Este proceso controla si la cuenta contable asignada para registrar el iva, esta utilizada en "
                       "todos los registros del libro de iva. Tambien controla los importes"),
        this);
    Label2->setWordWrap(true);

    auto* libros = new QHBoxLayout;
    libros->addWidget(optCompras);
    libros->addWidget(optVentas);
    libros->addStretch();
    auto* grilla = new QGridLayout;
    grilla->addWidget(new EtiquetaFechas(Label5, txtfields[0], txtfields[1], this), 0, 0, 1, 2);
    grilla->addWidget(Label1, 1, 0);
    grilla->addWidget(txtfields[2], 1, 1);
    Marco.Arma(this, {Label2, libros, grilla});
    // Tab runs date-from, date-to, account, in the order the fields are read.
    setTabOrder(txtfields[0], txtfields[1]);
    setTabOrder(txtfields[1], txtfields[2]);
    setMinimumWidth(460);

    // clicked fires on every user click, even on the option already checked, so clicking again
    // fetches the account once more and overwrites any edit in the box.
    connect(optCompras, &QRadioButton::clicked, this, &frmKVLIVADIF2::optCompras_Click);
    connect(optVentas, &QRadioButton::clicked, this, &frmKVLIVADIF2::optVentas_Click);
    Marco.Conecta(this, &frmKVLIVADIF2::cmdComprobar_Click, &frmKVLIVADIF2::CmdSalir_Click);
}

frmKVLIVADIF2::~frmKVLIVADIF2() = default;

void frmKVLIVADIF2::optCompras_Click() { ObtieneCuentasIVA(); }

void frmKVLIVADIF2::optVentas_Click() { ObtieneCuentasIVA(); }

// A condition that is no small number cannot name an account: the error is shown and the box
// keeps what it had, rather than ending the program from a click.
void frmKVLIVADIF2::ObtieneCuentasIVA() {
    try {
        // CuentasIVA reads each configuration key it needs through this lambda; optCompras decides
        // whether the purchases or the sales account comes back.
        CuentasIVA cuentas(BaseControles(), [](const QString& clave) { return ModGlobal::Cfg(clave); });
        txtfields[2]->setText(cuentas.CuentaIVA(optCompras->isChecked()));
    } catch (const ErrorVB& e) {
        Util().DialogoError(e, estilo::OK);
    }
}

void frmKVLIVADIF2::CmdSalir_Click() { hide(); }

void frmKVLIVADIF2::cmdComprobar_Click() {
    // A click while a run is active does nothing, so the inputs cannot change under a running
    // check.
    if (Corriendo()) return;
    // Both dates are needed (the date-from's month names the report): each must be a date, and
    // the range in order, before anything is opened; the field that is not is named.
    if (!RangoValido(txtfields[0], QStringLiteral("Fecha desde"), txtfields[1], QStringLiteral("Fecha hasta"), true))
        return;
    // Without an account every voucher of the book would be listed as missing it.
    if (!CampoValido(txtfields[2], QStringLiteral("Cuenta"), !txtfields[2]->text().trimmed().isEmpty(),
                     QStringLiteral("debe tener la cuenta de IVA que se busca en los asientos")))
        return;
    // Nor with one the chart of accounts does not have.
    if (!CampoValido(txtfields[2], QStringLiteral("Cuenta"),
                     ControlCuentaIVA::CuentaExiste(BaseControles(), txtfields[2]->text()),
                     QStringLiteral("debe tener una cuenta que exista en el plan de cuentas")))
        return;
    // Comprueba runs with the frame's buttons disabled, and avance_ receives its progress.
    Corre(Marco.Botones(), avance_, [this] { Comprueba(); });
}

void frmKVLIVADIF2::Comprueba() {
    // The last member tells the control which book to read: true for Compras, false for Ventas.
    EntradasCuentaIVA entradas{txtfields[0]->text(), txtfields[1]->text(), txtfields[2]->text(),
                               optCompras->isChecked()};
    ControlCuentaIVA control(std::move(entradas), ServiciosPrograma(avance_, CarpetaDatos()));
    // The path is read before the run, so RutaInforme() names the report even when Ejecuta returns
    // false.
    rutaInforme_ = control.RutaInforme();
    // The offer to open the report is made only for a run that completed.
    if (!control.Ejecuta()) return;
    OfreceAbrirInforme(DialogosControles(), rutaInforme_, QStringLiteral("Se generó el archivo "),
                       QStringLiteral("Aviso al Usuario"), qintptr(effectiveWinId()));
}

}  // namespace kv
