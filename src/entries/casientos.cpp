/*
 * Builds and runs the window of the entries' balance control, with boxes for the year, the month,
 * a difference to leave out and a hidden fiscal-year box. Form_Load fills the boxes from today's
 * date. Ejecutar checks the month and the amount, then hands the inputs to a new ControlBalanceo
 * inside VentanaBase::Corre, which holds the buttons and the progress sink for the run. A run that
 * returns true shows the report's path and opens the report. The last control is kept, so Registra
 * can still reach its report after the run.
 */
#include "entries/casientos.h"

#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_ventanas.h"
#include "widgets/fila_etiquetada.h"

#include <QGridLayout>
#include <cmath>

namespace kv {

CAsientos::CAsientos(QWidget* padre) : VentanaAsientos(padre) {
    setObjectName(QStringLiteral("CAsientos"));
    setWindowTitle(QStringLiteral("Anulacion de Asientos de Cierre y Apertura"));
    // Each box carries its name in PropiedadCampo. Campo finds boxes by these names, so they must
    // match the names read in Form_Load and Corre.
    const char* campos[] = {"Periodo", "Mes", "Anio", "Dif"};
    for (int i = 0; i < 4; ++i) {
        txtfields[i] = new QLineEdit(this);
        txtfields[i]->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        txtfields[i]->setProperty(PropiedadCampo, QString::fromLatin1(campos[i]));
        txtfields[i]->installEventFilter(this);
        Carga().Atiende(txtfields[i]);
    }
    RegistraCampos({txtfields.begin(), txtfields.end()});
    // Mes and Anio take numbers and Dif an amount.
    txtfields[1]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Numero));
    txtfields[2]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Numero));
    txtfields[3]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Importe));

    auto* grilla = new QGridLayout;
    // The grid's order differs from the indices: index 2 is the year and index 1 the month.
    FilaEtiquetada(*grilla, 0, QStringLiteral("Ejercicio "), txtfields[0])->hide();
    txtfields[0]->hide();
    FilaEtiquetada(*grilla, 1, QStringLiteral("Año"), txtfields[2]);
    FilaEtiquetada(*grilla, 2, QStringLiteral("Mes"), txtfields[1]);
    FilaEtiquetada(*grilla, 3, QStringLiteral("Omitir Dif < a:"), txtfields[3]);

    auto* instruccion = new QLabel(
        QStringLiteral("Ingrese el Año a Controlar, si desea ver un mes en particular, complete el campo Mes."), this);
    instruccion->setObjectName(QStringLiteral("LblInstruccion"));
    instruccion->setWordWrap(true);
    LblMensaje = new QLabel(this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    Marco.CreaCuadro(this, "PicMsg");
    Marco.CreaBotones(this, "CmdEjecutar", QStringLiteral("&Ejecutar"), "CmdSalir");

    Marco.Arma(this, {instruccion, grilla, LblMensaje});
    // The tab order follows the grid (year, month, difference), not the field indices.
    setTabOrder(txtfields[2], txtfields[1]);
    setTabOrder(txtfields[1], txtfields[3]);
    setTabOrder(txtfields[3], Marco.Ejecutar);
    setTabOrder(Marco.Ejecutar, Marco.Salir);
    // The load fits the window to its contents; the wrapped instruction alone would let it
    // shrink to a narrow column.
    setMinimumWidth(440);
    resize(440, 260);

    // The sink writes its messages to LblMensaje, and every run of this window is given the same
    // sink.
    avance_ = Marco.Avance(BarraRoja, [this](const QString& t) { LblMensaje->setText(t); });

    Marco.Conecta(this, &CAsientos::CmdEjecutar_Click, &CAsientos::CmdSalir_Click);
}

CAsientos::~CAsientos() = default;

QLineEdit* CAsientos::Campo(const QString& nombre) const {
    const int i = Carga().IndiceCampo(nombre, txtfields);
    // A name that is not among the boxes gives null, and every caller here checks for it.
    return i >= 0 ? txtfields[size_t(i)] : nullptr;
}

void CAsientos::Form_Load() {
    Util().PreparaFormulario(this, 0);
    ModGlobal::ConfiguraFormulario(this);
    // With ControlarFechas set, the same window serves the date control, and Ejecutar then runs
    // with dates checked.
    if (ControlarFechas) setWindowTitle(QStringLiteral("Control Fecha de Asientos"));
    const QDate hoy = AhoraControles().date();
    // The fiscal-year box (Periodo) is left empty: nothing fills it.
    if (auto* c = Campo(QStringLiteral("ANIO"))) c->setText(QString::number(hoy.year()));
    if (auto* c = Campo(QStringLiteral("MES"))) c->setText(QString::number(hoy.month()));
    if (auto* c = Campo(QStringLiteral("Dif"))) c->setText(QStringLiteral("1"));
}

void CAsientos::CmdEjecutar_Click() { Corre(ControlarFechas); }

void CAsientos::ControlFechas() { Corre(true); }

void CAsientos::CmdSalir_Click() { close(); }

void CAsientos::Registra(const QString& Mensaje) {
    // Before the first run there is no control, so the message is dropped.
    if (control_) control_->Registra(Mensaje);
}

void CAsientos::Corre(bool fechas) {
    // A click during a run is ignored rather than starting a second one.
    if (Corriendo()) return;
    // A box that Campo does not find reads as empty text.
    auto texto = [this](const char* campo) {
        const QLineEdit* c = Campo(QLatin1String(campo));
        return c ? c->text() : QString();
    };
    EntradasBalanceo entradas{texto("Anio"), texto("Mes"), texto("Dif"), texto("Periodo"), fechas};
    // A month the view cannot hold is refused as the year is, before the report is touched.
    if (!ControlBalanceo::AceptaMes(entradas.mes, Dlg())) {
        if (QLineEdit* mes = Campo(QStringLiteral("Mes"))) {
            mes->setFocus();
            mes->selectAll();
        }
        return;
    }
    // So is a difference to leave out that is no amount, rather than answered by the runtime.
    if (QLineEdit* dif = Campo(QStringLiteral("Dif")); dif && !ImporteValido(dif, QStringLiteral("Omitir Dif"))) return;

    VentanaBase::Corre(Marco.Botones(), *avance_, [&] {
        control_.reset();  // the last run's result set goes before the next one opens
        control_ = std::make_unique<ControlBalanceo>(std::move(entradas), ServiciosPrograma(*avance_, CarpetaDatos()));
        // The path is taken before Ejecuta, so the window still holds it when the run fails.
        rutaInforme_ = control_->RutaInforme();
        // A false result ends here, without the closing box and without opening the report.
        if (!control_->Ejecuta()) return;
        Dlg().MsgBox(QStringLiteral("Proceso Finalizado, consulte el archivo ") + rutaInforme_, estilo::OK, {});
        AbreInforme(DialogosControles(), rutaInforme_, QStringLiteral("open"), 0, 6);
    });
}

}  // namespace kv
