/*
 * Builds and runs the connection dialog. ArmaControles lays out the boxes, the list of registered
 * connections and the buttons, and wires their signals. Form_Load then fills the list from the
 * connections file; selecting its first entry loads that entry into the boxes through
 * AsignarDatosBase and DatosBase. Enter moves from box to box through the event filter, and only a
 * focused button answers it. Conectar and Cancelar set aceptar_ and hide the dialog, which ends
 * its modal run. DialogoAcceso keeps one window, copies its own fields into the boxes before each
 * run and reads them back afterwards.
 */
#include "app/frmacceso.h"

#include "data/sesion.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_errores.h"
#include "widgets/fila_etiquetada.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kv {

namespace {

// Creates a named push button owned by padre, so it is freed with the dialog.
QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Enter on a focused button presses it; Enter in a box never presses a button.
    b->setAutoDefault(true);
    return b;
}

// The placeholder hints that MensajeInicial gives the boxes; AyudaServidor, the longest of the
// three, also sets the boxes' minimum width.
const QString AyudaUsuario = QStringLiteral("Ingrese el usuario");
const QString AyudaBase = QStringLiteral("ingrese el nombre de la base de datos");
const QString AyudaServidor = QStringLiteral("ingrese el nombre del servidor e instancia");

// Creates a named line edit with its tooltip; its placeholder is set later by MensajeInicial.
QLineEdit* Caja(const QString& nombre, const QString& ayuda, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setToolTip(ayuda);
    return c;
}

}  // namespace

// The controls must exist before Form_Load, which fills lstBases and gives the boxes their hints.
frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAcceso"));
    ArmaControles();
    Form_Load();
}

QString frmAcceso::DireccionWeb() { return QStringLiteral("https://www.zavoket.com.ar"); }

void frmAcceso::ArmaControles() {
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* titulo = new QLabel(QStringLiteral("Control de Acceso"), this);
    QFont grande = titulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    titulo->setFont(grande);
    auto* subtitulo = new QLabel(QStringLiteral("AUTENTICACION"), this);
    QFont negrita = subtitulo->font();
    negrita.setBold(true);
    subtitulo->setFont(negrita);

    // These tooltip texts are separate from the placeholder hints that MensajeInicial sets.
    TxtUserId = Caja(QStringLiteral("TxtUserId"), QStringLiteral("Ingrese el nombre de usuario"), this);
    TxtUserPassword = Caja(QStringLiteral("TxtUserPassword"), QStringLiteral("Ingrese la contraseña"), this);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtUserPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    TxtDbName = Caja(QStringLiteral("TxtDbName"), QStringLiteral("ingrese el nombre de la base de datos"), this);
    TxtServidor = Caja(QStringLiteral("TxtServidor"), QStringLiteral("ingrese el nombre del servidor e instancia"), this);
    CboPlataformaDB = new QComboBox(this);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtPuerto = Caja(QStringLiteral("TxtPuerto"), QStringLiteral("Ingrese el Puerto "), this);
    TxtPuerto->setText(QStringLiteral("1433"));
    // Wide enough for six digits plus 16 pixels of margin.
    TxtPuerto->setFixedWidth(TxtPuerto->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);

    auto* campos = new QGridLayout;
    const QList<QPair<QString, QWidget*>> filas{{QStringLiteral("Usuario"), TxtUserId},
                                                {QStringLiteral("Contraseña"), TxtUserPassword},
                                                {QStringLiteral("Base de datos"), TxtDbName},
                                                {QStringLiteral("Servidor"), TxtServidor}};
    int fila = 0;
    // The four boxes take rows 0 to 3, leaving fila at 4 for the platform row, whose column 2
    // holds the port box.
    for (const auto& [texto, control] : filas) FilaEtiquetada(*campos, fila++, texto, control, 2);
    FilaEtiquetada(*campos, fila, QStringLiteral("Plataforma"), CboPlataformaDB);
    campos->addWidget(TxtPuerto, fila, 2);
    campos->setColumnStretch(1, 1);
    // Every hint is read whole: the boxes are at least as wide as the longest one.
    const int anchoAyuda = TxtServidor->fontMetrics().horizontalAdvance(AyudaServidor) + 16;
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) c->setMinimumWidth(anchoAyuda);
    // A stretch on the row below the last keeps the rows packed at the top.
    campos->setRowStretch(fila + 1, 1);

    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setMinimumWidth(260);
    auto* registradas = new QVBoxLayout;
    registradas->addWidget(Etiqueta(QStringLiteral("Conexiones registradas"), this));
    registradas->addWidget(lstBases, 1);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(campos, 1);
    cuerpo->addSpacing(12);
    cuerpo->addLayout(registradas, 1);

    bcAceptar = Boton(QStringLiteral("bcAceptar"), QStringLiteral("Conectar"), this);
    bcCancelar = Boton(QStringLiteral("bcCancelar"), QStringLiteral("Cancelar"), this);
    CmdRegistrar = Boton(QStringLiteral("CmdRegistrar"), QStringLiteral("Registrar"), this);
    CmdLineaComando = Boton(QStringLiteral("CmdLineaComando"), QStringLiteral("Crear Acceso Directo"), this);
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdRegistrar);
    botones->addWidget(CmdLineaComando);
    botones->addStretch(1);
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);

    Label7 = new QLabel(QStringLiteral("ZAVO KET"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFont(negrita);
    Label8 = new QLabel(QStringLiteral("<a href=\"%1\">www.zavoket.com.ar</a>").arg(DireccionWeb()), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // pie_ is kept so that a registration under way can insert its status line into the foot.
    auto* pie = pie_ = new QHBoxLayout;
    pie->addWidget(Label7);
    pie->addStretch(1);
    pie->addWidget(Label8);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo);
    raiz->addWidget(subtitulo);
    raiz->addSpacing(6);
    raiz->addLayout(cuerpo, 1);
    raiz->addSpacing(6);
    raiz->addLayout(botones);
    raiz->addLayout(pie);

    // Tab follows the boxes from top to bottom, then the platform, the port, the list and the
    // buttons.
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, TxtPuerto);
    setTabOrder(TxtPuerto, lstBases);
    setTabOrder(lstBases, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);
    setTabOrder(bcCancelar, CmdRegistrar);
    setTabOrder(CmdRegistrar, CmdLineaComando);

    // The port box is not filtered, so Enter there reaches keyPressEvent and presses nothing.
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) c->installEventFilter(this);
    lstBases->installEventFilter(this);
    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
    connect(Label8, &QLabel::linkActivated, this, &frmAcceso::Label8_Click);
    // Selecting an entry, also from code, loads it; so does a click on the current entry.
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) lstBases_Click();  // emptying the list selects nothing
    });
    connect(lstBases, &QListWidget::itemClicked, this, &frmAcceso::lstBases_Click);
    connect(lstBases, &QListWidget::itemDoubleClicked, this, &frmAcceso::lstBases_DblClick);
    adjustSize();
}

void frmAcceso::Form_Load() {
    Util().PreparaFormulario(this);
    // Filling the list selects row 0, which already loads that entry into the boxes.
    llenarlist();
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(c);
}

// Only the user, database and server boxes get a hint; any other box, the password one included,
// gets an empty placeholder.
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt) {
    if (!ObjTxt) return;
    const QString nombre = ObjTxt->objectName();
    QString hint;
    if (nombre == QLatin1String("TxtUserId")) hint = AyudaUsuario;
    else if (nombre == QLatin1String("TxtDbName")) hint = AyudaBase;
    else if (nombre == QLatin1String("TxtServidor")) hint = AyudaServidor;
    ObjTxt->setPlaceholderText(hint);
}

bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses are handled here; every other event goes on to QDialog.
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Any key on the list first reloads the entry that was current before the key. Returning false
    // lets the list handle the key, and if the row moves, currentRowChanged loads the new entry.
    if (objeto == lstBases) {
        lstBases_KeyDown();
        return false;
    }
    // Keys other than Enter reach the box unchanged.
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    QWidget* siguiente = nullptr;
    if (objeto == TxtUserId) siguiente = TxtUserPassword;
    else if (objeto == TxtUserPassword) siguiente = TxtDbName;
    else if (objeto == TxtDbName) siguiente = TxtServidor;
    else if (objeto == TxtServidor) siguiente = bcAceptar;
    if (!siguiente) return false;
    siguiente->setFocus(Qt::TabFocusReason);
    return true;  // Enter only moves on; it never presses Conectar from a box
}

// Enter that no control took (the port box, the list, the platform) presses nothing: only a
// focused button answers it.
void frmAcceso::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmAcceso::lstBases_Click() { AsignarDatosBase(); }
void frmAcceso::lstBases_KeyDown() { AsignarDatosBase(); }

void frmAcceso::lstBases_DblClick() {
    AsignarDatosBase();
    bcAceptar_Click();
}

// DatosBase leaves its previous results when no record matches, so the boxes then show the last
// server and database it found.
void frmAcceso::AsignarDatosBase() {
    const QListWidgetItem* actual = lstBases->currentItem();
    DatosBase(actual ? actual->text().trimmed() : QString());
    QString servidor = servidorEncontrado_;
    const qsizetype dosPuntos = servidor.indexOf(QLatin1Char(':'));
    // A port after a colon is split off. For "srv1:5000", puerto_ becomes "5000" and the server
    // box shows "SRV1". Without a colon the server is shown as read, and puerto_ keeps its
    // previous value.
    if (dosPuntos >= 0) {
        puerto_ = servidor.mid(dosPuntos + 1);
        servidor = servidor.left(dosPuntos).trimmed().toUpper();
    }
    TxtServidor->setText(servidor);
    // Each load empties the login boxes; only the server, the database and the port come from the
    // file.
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(baseEncontrada_);
    TxtPuerto->setText(puerto_.value_or(QString()));
}

// No connection opens or is registered without its database and its server: the empty box is
// named, takes the cursor, and the dialog stays (rather than a technical text from the
// connection, or a login blamed for it).
bool frmAcceso::CajasLlenas() {
    // The database box is checked before the server box, so only the first empty one is named. The
    // message ends with that box's placeholder, e.g. El campo "Servidor" está vacío: ingrese el
    // nombre del servidor e instancia.
    for (QLineEdit* caja : {TxtDbName, TxtServidor}) {
        if (!caja->text().trimmed().isEmpty()) continue;
        Dlg().MsgBox(QStringLiteral("El campo \"") + (caja == TxtDbName ? QStringLiteral("Base de datos") : QStringLiteral("Servidor")) +
                         QStringLiteral("\" está vacío: ") + caja->placeholderText() + QLatin1Char('.'),
                     estilo::Exclamation, QStringLiteral("Atención"));
        caja->setFocus();
        return false;
    }
    return true;
}

void frmAcceso::bcAceptar_Click() {
    if (!CajasLlenas()) return;
    // The login reaches the session only once both boxes hold something, and before RegistrarBases
    // runs.
    SesionGlobal().gUsuarioLogeado = TxtUserId->text();
    SesionGlobal().gClaveUsuario = TxtUserPassword->text();
    aceptar_ = true;
    // Registration runs only when the file does not exist yet, and with conexionSigue set, so a
    // company that is missing or in use is left for the connection that follows.
    RegistrarBases();
    // Hiding the modal dialog ends its exec, which returns control to DialogoAcceso::Mostrar.
    hide();
}

void frmAcceso::bcCancelar_Click() {
    aceptar_ = false;
    hide();
}

// Escape and the window's close box cancel; not while a registration is under way, which ends
// with a box of its own.
void frmAcceso::reject() {
    if (esperando_) return;
    bcCancelar_Click();
}

void frmAcceso::RegistrarBases() {
    rutaBases_ = ArchivoBases();
    if (!ModGlobal::ExisteArchivo(rutaBases_)) Registra(true);
}

void frmAcceso::Label8_Click() { ModGlobal::AbreDocumento(DireccionWeb(), true); }

// ---------------------------------------------------------------- the list of BASES.TXT

void frmAcceso::llenarlist() {
    // The reader is optional so that it is built in a step of its own and closed by reset before
    // row 0 is selected. The loop's condition also stops when no reader was built.
    std::optional<LectorBases> lector;
    // Errors from every step, the loop's included, are shown under the name FormLoad.
    const auto respondedor = [](const ErrorVB& e) {
        return ModGlobal::MuestraError(e, std::nullopt, QStringLiteral("FormLoad"));
    };
    const std::vector<Paso> pasos{
        [&] {
            rutaBases_ = ArchivoBases();
            const bool hayArchivo = ModGlobal::ExisteArchivo(rutaBases_);
            // Clearing the list emits currentRowChanged with -1, which the handler connected in
            // ArmaControles ignores.
            lstBases->clear();
            // Without the file the list stays empty.
            return hayArchivo ? Flujo::Sigue : Flujo::Fin;
        },
        [&] { lector.emplace(rutaBases_); },
        PasoMientras([&] { return lector && !lector->Fin(); },
                     {[&] { lector->Lee(leido_); },
                      [&] {
                          // Records with a blank name are read but not listed.
                          if (!leido_.Nombre.trimmed().isEmpty()) lstBases->addItem(leido_.Nombre);
                      }},
                     respondedor),
        [&] {
            lector.reset();
            // Selecting row 0 emits currentRowChanged, which loads that entry into the boxes.
            if (lstBases->count() > 0) lstBases->setCurrentRow(0);
        },
    };
    EjecutaPasos(pasos, respondedor);
}

// Reads the file from its start on every call and stops at the first record whose trimmed name
// matches. With no match, or without the file, servidorEncontrado_ and baseEncontrada_ keep what
// they held.
void frmAcceso::DatosBase(const QString& Nombre) {
    if (!ModGlobal::ExisteArchivo(rutaBases_)) return;
    try {
        LectorBases lector(rutaBases_);
        while (!lector.Fin()) {
            lector.Lee(leido_);
            if (Nombre.trimmed() == leido_.Nombre.trimmed()) {
                servidorEncontrado_ = leido_.Servidor;
                baseEncontrada_ = leido_.Base;
                return;
            }
        }
    } catch (...) {
        // Any exception from opening or reading is shown under the name DatosBase, and the look-up
        // ends with the previous results in place.
        ModGlobal::MuestraError(ErrorActual(), std::nullopt, QStringLiteral("DatosBase"));
    }
}

// ---------------------------------------------------------------- the adapter

DialogoAcceso::~DialogoAcceso() { delete ventana_.data(); }

void DialogoAcceso::Mostrar() {
    // One window is built on first use and kept between calls. After Descarga deletes it, the next
    // call builds a new one, whose list is filled again.
    if (!ventana_) ventana_ = new frmAcceso;
    frmAcceso& v = *ventana_;
    v.TxtDbName->setText(TxtDbName);
    v.TxtServidor->setText(TxtServidor);
    // Nothing to connect to yet: the registered connection the list shows chosen fills the
    // boxes, rather than looking chosen over empty ones.
    if (TxtDbName.trimmed().isEmpty() && TxtServidor.trimmed().isEmpty() && v.lstBases->currentItem())
        v.AsignarDatosBase();
    // User and password are set after the load, which empties them, so the adapter's own values
    // win.
    v.TxtUserId->setText(TxtUserId);
    v.TxtUserPassword->setText(TxtUserPassword);
    v.CboPlataformaDB->setCurrentIndex(CboPlataformaDB_ListIndex);
    v.setAceptar(Aceptar);
    v.TxtUserId->setFocus();
    v.exec();
    // The window can be deleted during exec, for instance by Descarga. The QPointer is then null,
    // and the fields keep their previous values.
    if (!ventana_) return;
    Aceptar = v.Aceptar();
    TxtDbName = v.TxtDbName->text();
    TxtServidor = v.TxtServidor->text();
    TxtUserId = v.TxtUserId->text();
    TxtUserPassword = v.TxtUserPassword->text();
    CboPlataformaDB_ListIndex = v.CboPlataformaDB->currentIndex();
}

void DialogoAcceso::Ocultar() {
    // Hiding the window during its modal run ends that run.
    if (ventana_) ventana_->hide();
}

// Deleting through the QPointer clears it, so Mostrar builds a fresh window and the destructor
// finds nothing left to delete.
void DialogoAcceso::Descarga() { delete ventana_.data(); }

void InstalaDialogoAcceso() { EstableceDialogoConexion(std::make_shared<DialogoAcceso>()); }

}  // namespace kv
