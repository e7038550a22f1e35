#include "entries/kv_ajustedifbalanceo.h"

#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_ventanas.h"
#include "widgets/fila_etiquetada.h"

#include <QGridLayout>

namespace kv {

namespace {

const char* const Campos[] = {"Periodo", "Mes", "Anio", "Dif", "TC", "Cuenta", "CuentaEF", "CuentaCF"};
const char* const Etiquetas[] = {"Ejercicio ", "Mes", "Año", "Sólo Dif < a:", "TC:", "Cuenta de AJUSTE:",
                                 "Cuenta EFECTIVO:", "Cuenta CONS. FINAL"};
// On screen and in tab order.
constexpr int Orden[] = {2, 1, 0, 3, 4, 5, 6, 7};

const QString ConsultaEfectivo = QStringLiteral(
    "SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE MEDIODEPAGO = 'EF' AND RTRIM( LTRIM(MONEDA)) = '1'");

}  // namespace

KV_AjusteDifBalanceo::KV_AjusteDifBalanceo(QWidget* padre) : VentanaAsientos(padre) {
    setObjectName(QStringLiteral("KV_AjusteDifBalanceo"));
    setWindowTitle(QStringLiteral("Ajustes por diferencia de Balanceo"));
    auto* grilla = new QGridLayout;
    for (int fila = 0; fila < 8; ++fila) {
        const int i = Orden[fila];
        auto* t = txtfields[size_t(i)] = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        t->setProperty(PropiedadCampo, QString::fromLatin1(Campos[i]));
        t->installEventFilter(this);
        Carga().Atiende(t);
        FilaEtiquetada(*grilla, fila, QString::fromUtf8(Etiquetas[i]), t);
        if (fila > 0) setTabOrder(txtfields[size_t(Orden[fila - 1])], t);
    }
    RegistraCampos({txtfields.begin(), txtfields.end()});
    txtfields[1]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Numero));
    txtfields[2]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Numero));
    txtfields[3]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Importe));
    txtfields[4]->setMaxLength(4);

    Chkiva = new QCheckBox(QStringLiteral("Corregir importe de IVA"), this);
    Chkiva->setObjectName(QStringLiteral("Chkiva"));
    Label2 = new QLabel(QStringLiteral("Este procedimiento agregará una cuenta más de diferencia de redondeo a todos "
                                       "los asientos con diferencia de balanceo que respeten los filtros ingresados."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    LblMensaje = new QLabel(this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    Marco.CreaCuadro(this, "PicMsg");
    Marco.CreaBotones(this, "CmdEjecutar", QStringLiteral("&Ejecutar"), "CmdSalir");
    setTabOrder(txtfields[7], Chkiva);
    setTabOrder(Chkiva, Marco.Ejecutar);
    setTabOrder(Marco.Ejecutar, Marco.Salir);

    Marco.Arma(this, {Label2, grilla, Chkiva, LblMensaje});
    setMinimumWidth(480);
    avance_ = Marco.Avance(BarraRoja, [this](const QString& t) { LblMensaje->setText(t); });

    Marco.Conecta(this, &KV_AjusteDifBalanceo::CmdEjecutar_Click, &KV_AjusteDifBalanceo::CmdSalir_Click);
}

KV_AjusteDifBalanceo::~KV_AjusteDifBalanceo() = default;

QLineEdit* KV_AjusteDifBalanceo::Campo(const char* nombre) const {
    const int i = Carga().IndiceCampo(QLatin1String(nombre), txtfields);
    return i >= 0 ? txtfields[size_t(i)] : nullptr;
}

QString KV_AjusteDifBalanceo::Texto(const char* nombre) const {
    const QLineEdit* c = Campo(nombre);
    return c ? c->text() : QString();
}

void KV_AjusteDifBalanceo::Form_Load() {
    Util().PreparaFormulario(this, 0);
    ModGlobal::ConfiguraFormulario(this);
    if (ControlarFechas) setWindowTitle(QStringLiteral("Control Fecha de Asientos"));
    const QDate hoy = AhoraControles().date();
    Campo("Anio")->setText(QString::number(hoy.year()));
    Campo("Mes")->setText(QString::number(hoy.month()));
    Campo("Dif")->setText(QStringLiteral("1"));
    Chkiva->setChecked(false);
    // An error past the data layer's own handling leaves the rest of the fields as they are;
    // the window still opens.
    try {
        Campo("CuentaCF")->setText(ModGlobal::Cfg(QStringLiteral("CUENTACONSUNMIDORFINAL")));
        Campo("Cuenta")->setText(ModGlobal::Cfg(QStringLiteral("TPV_CUENTADIF")));
        // Without a connection there is no chart to read (the configuration reads give
        // nothing either), and no lost connection to ask about.
        if (gDB().gCnn.State() != ado::adStateOpen) return;
        gDB().AbrirRecordset(ConsultaEfectivo, rsCuentas_, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                             ado::adCmdUnspecified);
        if (rsCuentas_.State() == ado::adStateOpen && !rsCuentas_.EOF_())
            Campo("CuentaEF")->setText(Util().NzTexto(rsCuentas_["Codigo"]));
    } catch (const ErrorVB& e) {
        Util().DialogoError(e, estilo::OK);
    }
}

// Runs one of the window's procedures with the buttons disabled; a close asked for meanwhile
// goes ahead at the end. `corrida` gives the report path and the closing box when the run
// reached its end.
template <class Corrida>
void KV_AjusteDifBalanceo::Corre(Corrida corrida) {
    VentanaBase::Corre(Marco.Botones(), *avance_, [&] {
        const std::optional<std::pair<QString, QString>> fin = corrida();
        if (!fin) return;
        rutaInforme_ = fin->first;
        Dlg().MsgBox(fin->second, estilo::OK, {});
        AbreInforme(DialogosControles(), rutaInforme_, QStringLiteral("open"), 0, 6);
    });
}

void KV_AjusteDifBalanceo::CmdEjecutar_Click() {
    if (Corriendo()) return;
    // The difference below which vouchers are adjusted must be an amount: a text or an endless
    // number is named here rather than answered by the runtime's own error.
    if (QLineEdit* dif = Campo("Dif"); dif && !ImporteValido(dif, QStringLiteral("Sólo Dif"))) return;
    Corre([this]() -> std::optional<std::pair<QString, QString>> {
        EntradasAjuste e{Texto("Anio"),   Texto("Mes"),      Texto("Dif"),      Texto("TC"),
                         Texto("Cuenta"), Texto("CuentaEF"), Texto("CuentaCF"), txtfields[0]->text(),
                         Chkiva->isChecked()};
        ajuste_.reset();  // the last run's result set goes before the next one opens
        ajuste_ = std::make_unique<AjusteBalanceo>(std::move(e), ServiciosPrograma(*avance_, AjusteBalanceo::CarpetaInforme()),
                                                   [](const QString& clave) { return ModGlobal::Cfg(clave); });
        ultimaFechas_ = false;
        if (!ajuste_->Ejecuta()) {
            // The field the run refused takes the cursor, its text selected to type over.
            if (QLineEdit* c = ajuste_->CampoRechazado() ? Campo(ajuste_->CampoRechazado()) : nullptr) {
                c->setFocus();
                c->selectAll();
            }
            return std::nullopt;
        }
        return std::pair{ajuste_->RutaInforme(), ajuste_->TextoFinal()};
    });
}

void KV_AjusteDifBalanceo::ControlFechas() {
    Corre([this]() -> std::optional<std::pair<QString, QString>> {
        fechas_.reset();
        fechas_ = std::make_unique<CorreccionFechas>(Texto("Periodo"), ServiciosPrograma(*avance_, CarpetaDatos()));
        ultimaFechas_ = true;
        // A report that could not be written has been explained; there is no file to offer.
        if (!fechas_->Ejecuta()) return std::nullopt;
        return std::pair{fechas_->RutaInforme(),
                         QStringLiteral("Proceso Finalizado, consulte el archivo ") + fechas_->RutaInforme()};
    });
}

// The window is kept by the main window with what was typed in it.
void KV_AjusteDifBalanceo::CmdSalir_Click() { close(); }

void KV_AjusteDifBalanceo::Registra(const QString& Mensaje) {
    if (ultimaFechas_ && fechas_) fechas_->Registra(Mensaje);
    else if (!ultimaFechas_ && ajuste_) ajuste_->Registra(Mensaje);
}

}  // namespace kv
