/*
 * Builds the company comparison window and runs a ComparacionEmpresas from its typed fields. The
 * constructor makes one bound line edit per kCampos entry and places it under ORIGEN, DESTINO or
 * the window itself. Form_Load fills those boxes from the current connection's settings. Both run
 * buttons go through Corre, which packs the fields into EntradasComparacion and builds a fresh
 * ComparacionEmpresas inside VentanaBase::Corre, with the three buttons and the progress passed
 * along. After a finished run that wrote reports, the user is shown the first report's path and
 * then each report is opened in turn.
 */
#include "entries/cempresas.h"

#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_niveles.h"
#include "startup/modglobal_ventanas.h"
#include "widgets/fila_etiquetada.h"
#include "widgets/marco_ventana.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv {

namespace {

// Bound field, label, frame (0 none, 1 ORIGEN, 2 DESTINO), masked.
struct DefCampo {
    const char* campo;
    const char* etiqueta;
    // Indexes both grillas and filas in the constructor, so it must be 0, 1 or 2.
    int marco;
    bool oculto;
};
// Entry i describes txtfields[i], and the constructor marks indexes 0 and 1 as numbers, so Periodo
// and Mes must stay first.
constexpr DefCampo kCampos[] = {
    {"Periodo", "Ejercicio ", 0, false},     {"Mes", "Mes", 0, false},
    {"Serverori", "Servidor", 1, false},     {"databaseori", "Base de Datos", 1, false},
    {"usuarioori", "Usuario", 1, false},     {"passwordori", "PassWord", 1, true},
    {"Server", "Servidor", 2, false},        {"database", "Base de Datos", 2, false},
    {"usuario", "Usuario", 2, false},        {"password", "PassWord", 2, true},
};

}  // namespace

// The comparison paints no bar: the sink is the status line and the event loop.
CEmpresas::CEmpresas(QWidget* padre)
    : VentanaAsientos(padre),
      avance_(std::make_unique<AvanceVentana>(SinCuadro, 0, [this](const QString& t) { LblMensaje->setText(t); })) {
    setObjectName(QStringLiteral("CEmpresas"));
    setWindowTitle(QStringLiteral("Controlar de Asientos Contables"));
    FrmSql = new QGroupBox(QStringLiteral("ORIGEN"), this);
    FrmSql->setObjectName(QStringLiteral("FrmSql"));
    FrmSqlDest = new QGroupBox(QStringLiteral("DESTINO"), this);
    FrmSqlDest->setObjectName(QStringLiteral("FrmSqlDest"));
    auto* grillaPeriodo = new QGridLayout;
    QGridLayout* grillas[] = {grillaPeriodo, new QGridLayout(FrmSql), new QGridLayout(FrmSqlDest)};
    // One row counter per grid, so each frame's labels stack on their own; for example, ORIGEN's
    // four boxes take rows 0 to 3.
    int filas[] = {0, 0, 0};
    // Reads kCampos[i] for every box, so kCampos must hold at least txtfields.size() entries,
    // which is ten.
    for (size_t i = 0; i < txtfields.size(); ++i) {
        const DefCampo& d = kCampos[i];
        // Frame 0 parents the box to the window, and its row goes into grillaPeriodo.
        QWidget* marco = d.marco == 1 ? FrmSql : d.marco == 2 ? FrmSqlDest : static_cast<QWidget*>(this);
        auto* caja = new QLineEdit(marco);
        caja->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        caja->setProperty(PropiedadCampo, QString::fromLatin1(d.campo));
        if (d.oculto) caja->setEchoMode(QLineEdit::Password);
        caja->installEventFilter(this);
        Carga().Atiende(caja);
        txtfields[i] = caja;
        FilaEtiquetada(*grillas[d.marco], filas[d.marco]++, QString::fromLatin1(d.etiqueta), caja);
    }
    RegistraCampos({txtfields.begin(), txtfields.end()});
    // Indexes 0 and 1 are Periodo and Mes by kCampos order, not by lookup.
    txtfields[0]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Numero));
    txtfields[1]->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Numero));

    CmdComparar = BotonVentana(this, "CmdComparar", QStringLiteral("&Comparar Plan de Cuentas"));
    CmdEjecutar = BotonVentana(this, "CmdEjecutar", QStringLiteral("&Ejecutar"));
    CmdSalir = BotonVentana(this, "CmdSalir", QStringLiteral("Salir"));
    auto nuevaCasilla = [this](const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nombre));
        return c;
    };
    ChkInsertaPDC = nuevaCasilla("ChkInsertaPDC", "Insertar las cuentas nuevos, en la base de Datos Destino");
    ChkInsertar = nuevaCasilla("ChkInsertar", "Insertar los Asientos nuevos, en la base de Datos Destino");
    ChkSoloMovClientes =
        nuevaCasilla("ChkSoloMovClientes", "Solo los asientos que intervenga una cuenta de un cliente");
    auto nuevaEtiqueta = [this](const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QLatin1String(nombre));
        l->setWordWrap(true);
        return l;
    };
    LblMensaje = nuevaEtiqueta("LblMensaje", "");
    Label3 = nuevaEtiqueta("Label3",
                           "Este proceso Controla los Asientos entre dos Empresas, mostrando los que son diferentes, "
                           "debe completar los datos para la conexion a la Empresa Origen, y Destino.");
    Label2 = nuevaEtiqueta("Label2", "Ingrese el Ejercicio a Controlar, si desea ver un mes en particular, complete "
                                     "el campo Mes.");

    auto* marcos = new QHBoxLayout;
    marcos->addWidget(FrmSql);
    marcos->addWidget(FrmSqlDest);
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdComparar);
    botones->addStretch();
    botones->addWidget(CmdEjecutar);
    botones->addWidget(CmdSalir);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Label3);
    capa->addLayout(marcos);
    capa->addWidget(Label2);
    capa->addLayout(grillaPeriodo);
    capa->addWidget(ChkInsertaPDC);
    capa->addWidget(ChkInsertar);
    capa->addWidget(ChkSoloMovClientes);
    capa->addWidget(LblMensaje);
    capa->addLayout(botones);
    setMinimumWidth(560);

    connect(CmdComparar, &QPushButton::clicked, this, &CEmpresas::CmdComparar_Click);
    connect(CmdEjecutar, &QPushButton::clicked, this, &CEmpresas::CmdEjecutar_Click);
    connect(CmdSalir, &QPushButton::clicked, this, &CEmpresas::CmdSalir_Click);
}

CEmpresas::~CEmpresas() = default;

QLineEdit* CEmpresas::Campo(const QString& nombre) const {
    // Finds the box by its bound field name rather than by position; when there is no match, Texto
    // gives an empty string and Form_Load skips the value.
    const int i = Carga().IndiceCampo(nombre, txtfields);
    return i >= 0 ? txtfields[size_t(i)] : nullptr;
}

QString CEmpresas::Texto(const char* campo) const {
    const QLineEdit* c = Campo(QLatin1String(campo));
    return c ? c->text() : QString();
}

void CEmpresas::Form_Load() {
    Util().PreparaFormulario(this, 0);
    ModGlobal::ConfiguraFormulario(this);
    const DB_Dll& db = gDB();
    // ORIGEN shows the current connection, and DESTINO starts on the same server with database,
    // user and password blank. Mes 0 asks for the whole year, because SentenciaFaltantes adds a
    // month filter only when Val(mes) is not zero.
    const std::pair<const char*, QString> valores[] = {
        {"Serverori", db.gServidor}, {"usuarioori", db.gUsuario}, {"passwordori", db.gUserPassWord},
        {"databaseori", db.gDBName}, {"Server", db.gServidor},    {"usuario", QString()},
        {"password", QString()},     {"database", QString()},     {"Periodo", QStringLiteral("1")},
        {"Mes", QStringLiteral("0")},
    };
    for (const auto& [campo, valor] : valores)
        if (QLineEdit* c = Campo(QLatin1String(campo))) c->setText(valor);
}

void CEmpresas::Registra(const QString& Mensaje) {
    // Forwards only while a ComparacionEmpresas exists, which is from the first run on; before
    // that the line is dropped.
    if (control_) control_->Registra(Mensaje);
}

// Checks gPeriodo on the shared connection, with errors offered as Abort/Retry/Ignore.
bool CEmpresas::ValidaEstadoPeriodoActual(QString& Mensaje, QString& fhd, QString& FHH) {
    return kv::ValidaEstadoPeriodoActual(
        BaseControles(), ModGlobal::gPeriodo, RegionalControles(),
        RespuestaError(DialogosControles(), estilo::AbortRetryIgnore, QStringLiteral("ValidaTCRegistraciones")), Mensaje,
        fhd, FHH);
}

void CEmpresas::CmdComparar_Click() { Corre(false); }

void CEmpresas::CmdEjecutar_Click() { Corre(true); }

void CEmpresas::CmdSalir_Click() { close(); }

void CEmpresas::Corre(bool asientos) {
    // Returns at once while a run is still active, so a second click does nothing.
    if (Corriendo()) return;
    // The entries run copies by ChkInsertar and the accounts run by ChkInsertaPDC. The lambda
    // reads the box each time it is called, not once at the start.
    QCheckBox* copia = asientos ? ChkInsertar : ChkInsertaPDC;
    // The order must match EntradasComparacion. Passing gPeriodo's address lets an entries copy
    // store the typed year as the current period.
    EntradasComparacion entradas{Texto("Server"), Texto("database"), Texto("databaseori"), Texto("Periodo"),
                                 Texto("Mes"), [copia] { return copia->isChecked(); }, &ModGlobal::gPeriodo};

    VentanaBase::Corre({CmdComparar, CmdEjecutar, CmdSalir}, *avance_, [&] {
        // The previous run's object is destroyed before the new one exists, so Registra reaches no
        // stale run.
        control_.reset();
        ServiciosControl servicios = ServiciosPrograma(*avance_, CarpetaDatos());
        // An empty respondedor makes the ComparacionEmpresas constructor install its own
        // RespuestaError.
        servicios.respondedor = {};  // the comparison's own answer to the fiscal-year check
        control_ = std::make_unique<ComparacionEmpresas>(std::move(entradas), std::move(servicios));
        const auto resultado = asientos ? control_->ComparaAsientos() : control_->ComparaCuentas();
        // Kept even for a run that did not finish, so Informes() lists its paths as well.
        informes_ = control_->Informes();
        // Only a Terminada run with reports is announced; the other endings have already told the
        // user what happened.
        if (resultado != ComparacionEmpresas::Fin::Terminada || informes_.isEmpty()) return;
        Dlg().MsgBox(QStringLiteral("Proceso Finalizado, consulte el archivo ") + informes_.first(), estilo::OK, {});
        for (const QString& informe : informes_) {
            try {
                // An ErrorVB raised here is caught below, so one report that fails to open does
                // not stop the remaining ones.
                ast::EjecutaStart(informe, true);
            } catch (const ErrorVB&) {
                // A report that cannot be opened is still on disk: the user is told, and the
                // next one is tried.
                AvisaInformeNoAbierto(DialogosControles(), informe);
            }
        }
    });
}

}  // namespace kv
