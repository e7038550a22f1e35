#include "exports/frmestudiocontable.h"

#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "exports/exportacion_estudio.h"
#include "exports/frmunirarchivos.h"
#include "exports/modexportarexcel.h"
#include "exports/tarea_programada.h"
#include "platform/basic/error_vb.h"
#include "platform/dialogos/avisos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/comandos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/buscador_codigos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_inicio.h"
#include "startup/modglobal_lanzador.h"
#include "startup/modglobal_sentencias.h"
#include "startup/modglobal_ventanas.h"
#include "startup/skin.h"
#include "widgets/barra_estado.h"
#include "widgets/fhocx.h"
#include "widgets/fila_etiquetada.h"
#include "widgets/frmdir.h"
#include "widgets/progreso.h"
#include "widgets/servicios_programa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kv {

namespace {

const QString kDatos = QStringLiteral("DATOS");

void Graba(const QString& clave, const Valor& valor) { ModGlobal::GrabaCfg(clave, valor, {}, false, kDatos, true, false); }

const char* const kCaptions[8] = {
    "Generar Excel, detalle de Ventas ",
    "Generar archivos para el Regimen de Informacion Compras/Ventas AFIP",
    "Generar Excel, libro de iva Compras ",
    "Generar Excel, Detalle de Compras ",
    "Generar Excel, libro de iva Ventas",
    "Generar Excel, Asientos (excepto ventas y cobranzas)",
    "Generar PDF, libro de iva Compras ",
    "Generar PDF, libro de iva Ventas",
};

// The merge window lives on when the export window closes: one for the process.
QPointer<frmUnirArchivos>& VentanaUnir() {
    static QPointer<frmUnirArchivos> v;
    return v;
}

}  // namespace

// The program's own services of the export, handed to it by this window.
ServiciosExportacionEstudio ServiciosExportacionEstudio::DelPrograma() {
    ServiciosExportacionEstudio s;
    s.ExportaExcel = [](const QString& sql, const QString& titulo, const QString& archivo, AvanceControl* progreso,
                        const QString& totales) {
        return ModExportarExcel::ExportarExcelPorRS(BaseControles(), DialogosControles(), sql, false, titulo, QString(), archivo,
                                             progreso, totales);
    };
    s.MostrarAviso = [](const QString& mensaje, const QString& titulo, int espera) {
        Aviso().AvisoTemporal(mensaje, titulo, espera);
    };
    s.GrabaConfiguracion = Graba;
    s.FechaServidor = [] { return ModGlobal::FechaServidor(BaseControles()); };
    s.Lanza = [](const QString& programa, QString& parametros, bool entera) {
        qint32 tarea = 0;
        (entera ? ModGlobal::MenuExes2 : ModGlobal::MenuExes)(programa, parametros, tarea);
        return tarea;
    };
    return s;
}

FrmEstudioContable::FrmEstudioContable(QWidget* padre) : VentanaBase(padre) {
    setWindowTitle(QStringLiteral("Datos para Contadores"));
    setAttribute(Qt::WA_DeleteOnClose);
    Construye();
    // The status bar shares its width out in fixed parts: this width leaves the register's
    // panel room for a usual description.
    setMinimumWidth(760);
}

void FrmEstudioContable::Construye() {
    auto* capa = new QGridLayout(this);
    int fila = 0;
    FhOcx1 = new FhOcx(this);
    FilaEtiquetada(*capa, fila++, QStringLiteral("Periodo :"), FhOcx1, 3);

    const auto campo = [this](int i, const char* nombreCampo, const char* tag) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        t->setProperty(PropiedadCampo, QLatin1String(nombreCampo));
        t->setProperty("Tag", QLatin1String(tag));
        t->installEventFilter(this);
        txtfields[static_cast<size_t>(i)] = t;
        return t;
    };
    campo(0, "DESTINO_ARCHIVOSCONT", "");
    campo(1, "Nombre", "");
    campo(2, "Nombre", "FMTHORA");
    campo(3, "Nombre", "");
    campo(4, "UnidadNegocio", "V_ta_unidadnegocio");

    CmdBuscarCarpeta = new QPushButton(QStringLiteral("..."), this);
    FilaEtiquetada(*capa, fila, QStringLiteral("Carpeta  "), txtfields[0], 2);
    capa->addWidget(CmdBuscarCarpeta, fila++, 3);
    FilaEtiquetada(*capa, fila++, QStringLiteral("Unidad de Negocio:"), txtfields[4]);

    auto* marco = new QGroupBox(this);
    auto* capaMarco = new QGridLayout(marco);
    for (int n = 0; n < 8; ++n) {
        ChkGenera[static_cast<size_t>(n)] = new QCheckBox(QLatin1String(kCaptions[n]), marco);
        lblUltimaFecha[static_cast<size_t>(n)] = new QLabel(QStringLiteral("Ultima ejecucion"), marco);
        capaMarco->addWidget(ChkGenera[static_cast<size_t>(n)], n, 0);
        capaMarco->addWidget(lblUltimaFecha[static_cast<size_t>(n)], n, 1);
    }
    capa->addWidget(marco, fila++, 0, 1, 4);

    auto* tarea = new QGroupBox(QStringLiteral("Programar Tarea"), this);
    auto* capaTarea = new QGridLayout(tarea);
    capaTarea->addWidget(txtfields[1], 0, 0, 1, 2);
    FilaEtiquetada(*capaTarea, 1, QStringLiteral("Hora"), txtfields[2]);
    FilaEtiquetada(*capaTarea, 2, QStringLiteral("Dia del Mes"), txtfields[3]);
    CmdTarea = new QPushButton(QStringLiteral("&Programar Tarea"), tarea);
    capaTarea->addWidget(CmdTarea, 3, 0, 1, 2);
    auto* nota1 = new QLabel(QStringLiteral("Al pulsar \"Programar Tarea\" , el sistema intentará crear una tarea programada segun los datos especificados"), tarea);
    auto* nota2 = new QLabel(QStringLiteral(
        "Recuerde que debe tener permisos de administrador sobre este equipo. En algunos casos, puede que el antivirus "
        "detecte una actividad sospechosa o bloquee la creacion automatica de la tarea. En este caso, tiene dos opciones, "
        "desactive temporalmente el antivirus, o cree la tarea manualmente desde el programador de tareas, segun los "
        "parametros indicados aqui."), tarea);
    for (QLabel* n : {nota1, nota2}) n->setWordWrap(true);
    capaTarea->addWidget(nota1, 4, 0, 1, 2);
    capaTarea->addWidget(nota2, 5, 0, 1, 2);
    capa->addWidget(tarea, fila++, 0, 1, 4);

    Marco.CreaCuadro(this, nullptr)->setMinimumHeight(18);
    avance_ = Marco.Avance(BarraRoja);
    capa->addWidget(Marco.Cuadro, fila++, 0, 1, 4);
    // The frame's run and exit buttons are made around the window's own two, and stand to their right.
    Marco.Ejecutar = new QPushButton(QStringLiteral("&Ejecutar"), this);
    cmdUnir = new QPushButton(QStringLiteral("Unir Archivos"), this);
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Marco.Salir = new QPushButton(QStringLiteral("Salir"), this);
    capa->addWidget(Command1, fila, 0);
    capa->addWidget(cmdUnir, fila, 1);
    capa->addWidget(Marco.Ejecutar, fila, 2);
    capa->addWidget(Marco.Salir, fila++, 3);
    sbStatusBar = new BarraEstado(this);
    // The start-up's set-up fills these by key: the message, the connection and the version. No
    // seventh panel: it would hold nothing, and its share of the width goes to these.
    for (const char* clave : {"MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION"})
        sbStatusBar->AgregaPanel(QLatin1String(clave));
    capa->addWidget(sbStatusBar, fila, 0, 1, 4);

    // Tab follows the window as it reads: the period, the folder, the unit, the outputs, the
    // task's name, hour and day with its button, then the buttons along the bottom.
    std::vector<QWidget*> orden{FhOcx1->CmbComboFH, FhOcx1->txtFechas[0], FhOcx1->txtFechas[1], txtfields[0], CmdBuscarCarpeta,
                                txtfields[4]};
    orden.insert(orden.end(), ChkGenera.begin(), ChkGenera.end());
    orden.insert(orden.end(), {txtfields[1], txtfields[2], txtfields[3], CmdTarea, Command1, cmdUnir, Marco.Ejecutar, Marco.Salir});
    for (size_t i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);

    for (QPushButton* b : {CmdBuscarCarpeta, Marco.Ejecutar, Marco.Salir, CmdTarea, cmdUnir, Command1}) b->setAutoDefault(false);
    Marco.Conecta(this, &FrmEstudioContable::CmdGenerar_Click, &FrmEstudioContable::CmdSalir_Click);
    connect(CmdTarea, &QPushButton::clicked, this, &FrmEstudioContable::CmdTarea_Click);
    connect(CmdBuscarCarpeta, &QPushButton::clicked, this, &FrmEstudioContable::CmdBuscarCarpeta_Click);
    connect(cmdUnir, &QPushButton::clicked, this, &FrmEstudioContable::cmdUnir_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmEstudioContable::Command1_Click);
}

void FrmEstudioContable::Form_Load() {
    Util().PreparaFormulario(this, 0);
    ModGlobal::ConfiguraFormulario(this);
    QString cadena;
    ModGlobal::IniciaAplicacion(false, QString(), cadena, 3);
    ModGlobal::AplicaSkin(this);
    ModGlobal::ConfiguraBarraEstado(sbStatusBar, QString());
    for (int n = 0; n < 8; ++n)
        lblUltimaFecha[static_cast<size_t>(n)]->setText(ModGlobal::Cfg(QStringLiteral("UltimaContadores") + QString::number(n)));
    // A folder never saved reads as one blank: the box opens empty, not holding a blank the
    // user cannot see and would type after.
    txtfields[0]->setText(ModGlobal::Cfg(QStringLiteral("DESTINO_ARCHIVOSCONT")).trimmed());
    txtfields[1]->setText(ModGlobal::Cfg(QStringLiteral("TAREACONT")));
    txtfields[3]->setText(ModGlobal::Cfg(QStringLiteral("DIACONT")));
    txtfields[2]->setText(ModGlobal::Cfg(QStringLiteral("HORACONT")));
    txtfields[4]->setText(ModGlobal::Cfg(QStringLiteral("UNEGOCIOCONT")));
    for (int n = 0; n < 8; ++n) {
        QString valor = ModGlobal::Cfg(QStringLiteral("GenUltimaContadores") + QString::number(n));
        ChkGenera[static_cast<size_t>(n)]->setChecked(ModGlobal::ConvierteBooleano(valor, true));
    }
    // Fields a company held by another program did not let the load read are not written back
    // over the saved ones when the window closes.
    camposLeidos_ = !AccionSinLoBloqueado();
    const QString base = BaseControles().gDBName;
    ArgumentosTarea = QStringLiteral("@server=") + BaseControles().gServidor + QStringLiteral("; @dbname=") + base +
                      QStringLiteral("; @usuario=") + base + QStringLiteral("; @Password=") + base +
                      QStringLiteral("; @ParametroAdicional=1; zavo@");
}

bool FrmEstudioContable::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) Form_Activate();
    return VentanaBase::event(evento);
}

void FrmEstudioContable::Form_Activate() {
    // The previous month is the window's default period, for a range not yet given: a date-to
    // the user typed (a run left with the date-from blank) is kept.
    if (FhOcx1->Fh_Desde.trimmed().isEmpty() && FhOcx1->Fh_Hasta.trimmed().isEmpty() &&
        FhOcx1->txtFechas[1]->text().trimmed().isEmpty())
        FhOcx1->ComboText(QStringLiteral("Mes Pasado"));
    if (txtfields[1]->text().trimmed().isEmpty()) txtfields[1]->setText(QStringLiteral("ZavoCont"));
    // The notices of the run take the activation and give it back: the unattended export
    // runs once per opening, never again inside itself.
    if (ModGlobal::gParametroAdicional.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0 && !desatendidoHecho_ &&
        !Corriendo()) {
        desatendidoHecho_ = true;
        QTimer::singleShot(0, this, &FrmEstudioContable::CmdGenerar_Click);
    }
}

void FrmEstudioContable::Trabaja(const std::function<void()>& trabajo) {
    Corre({CmdBuscarCarpeta, Marco.Ejecutar, Marco.Salir, CmdTarea, cmdUnir, Command1}, *avance_, [&] {
        try {
            trabajo();
        } catch (const ErrorVB& e) {
            Util().DialogoError(e, estilo::OK, QStringLiteral("FrmEstudioContable"));
        }
    });
}

void FrmEstudioContable::CmdGenerar_Click() {
    if (Corriendo()) return;
    // The run takes the dates the boxes show, checked before anything is saved or made: a date
    // that is no date would stop it half-way, and a period the wrong way round exports nothing.
    FhOcx1->txtFechas_LostFocus(0);
    if (!RangoValido(FhOcx1->txtFechas[0], QStringLiteral("Periodo desde"), FhOcx1->txtFechas[1],
                     QStringLiteral("Periodo hasta")))
        return;
    Trabaja([this] {
        DatosExportacionEstudio d;
        d.Destino = txtfields[0]->text();
        d.UnidadNegocio = txtfields[static_cast<size_t>(Carga().IndiceCampo(QStringLiteral("UnidadNegocio"), txtfields))]->text();
        d.FhDesde = FhOcx1->Fh_Desde;
        d.FhHasta = FhOcx1->Fh_Hasta;
        for (size_t n = 0; n < 8; ++n) d.Genera[n] = ChkGenera[n]->isChecked();
        Marco.Cuadro->setVisible(true);
        const bool hecho =
            ExportacionEstudio(d, ServiciosExportacionEstudio::DelPrograma(), DialogosControles(), avance_.get()).Ejecuta();
        // A run stopped at its check stopped at the folder: the cursor goes there, as the
        // task's button puts it for the same message.
        if (!hecho) txtfields[0]->setFocus();
        // The close waits for the end of the run.
        if (hecho && ModGlobal::gParametroAdicional == QLatin1String("1")) close();
    });
}

void FrmEstudioContable::CmdTarea_Click() {
    Trabaja([this] {
        DatosTarea d{txtfields[0]->text(), txtfields[1]->text(), txtfields[2]->text(), txtfields[3]->text(), ArgumentosTarea};
        const ServiciosExportacionEstudio servicios = ServiciosExportacionEstudio::DelPrograma();
        RegistroTarea registro(d, DialogosControles(), &FrmEstudioContable::EjecutarCmd, servicios.MostrarAviso,
                               servicios.FechaServidor);
        if (registro.Registra()) return;
        // The cursor goes to the field the registration refused.
        const CampoTarea campo = registro.CampoRechazado();
        QLineEdit* const rechazado = campo == CampoTarea::Carpeta ? txtfields[0]
                                     : campo == CampoTarea::Nombre ? txtfields[1]
                                     : campo == CampoTarea::Hora   ? txtfields[2]
                                     : campo == CampoTarea::Dia    ? txtfields[3]
                                                                   : nullptr;
        if (rechazado) {
            rechazado->setFocus();
            rechazado->selectAll();
        }
    });
}

void FrmEstudioContable::Command1_Click() {
    Trabaja([] { CorrigeProvinciasCompras(BaseControles()); });
}

void FrmEstudioContable::CmdBuscarCarpeta_Click() {
    const int i = Carga().IndiceCampo(QStringLiteral("DESTINO_ARCHIVOSCONT"), txtfields);
    const QString elegida = EligeCarpeta(this, i >= 0 ? txtfields[static_cast<size_t>(i)]->text() : QString());
    if (i >= 0) txtfields[static_cast<size_t>(i)]->setText(elegida);
}

void FrmEstudioContable::CmdSalir_Click() { close(); }

void FrmEstudioContable::cmdUnir_Click() {
    QPointer<frmUnirArchivos>& v = VentanaUnir();
    if (!v) {
        v = new frmUnirArchivos(parentWidget());
        v->Form_Load();
    }
    v->show();
    v->raise();
    v->activateWindow();
}

void FrmEstudioContable::closeEvent(QCloseEvent* evento) {
    if (Corriendo()) return VentanaBase::closeEvent(evento);  // closes at the end of the run
    Form_Unload();
    VentanaBase::closeEvent(evento);
}

// The dialog's own close calls reject while it closes; reject must not ask for another close
// (that one would be refused while the first is under way, and the window would stay).
void FrmEstudioContable::reject() {
    if (!Corriendo()) Form_Unload();
    VentanaBase::reject();
}

void FrmEstudioContable::Form_Unload() {
    if (descargada_ || !camposLeidos_) return;
    descargada_ = true;
    for (int n = 0; n < 8; ++n)
        Graba(QStringLiteral("GenUltimaContadores") + QString::number(n), ChkGenera[static_cast<size_t>(n)]->isChecked() ? 1 : 0);
    Graba(QStringLiteral("TAREACONT"), txtfields[1]->text());
    Graba(QStringLiteral("HORACONT"), txtfields[2]->text());
    Graba(QStringLiteral("DIACONT"), txtfields[3]->text());
}

bool FrmEstudioContable::eventFilter(QObject* objeto, QEvent* evento) {
    const auto it = std::find(txtfields.begin(), txtfields.end(), objeto);
    if (it != txtfields.end()) {
        const int i = static_cast<int>(it - txtfields.begin());
        switch (evento->type()) {
        case QEvent::FocusIn: txtfields_GotFocus(i); break;
        case QEvent::FocusOut: txtfields_LostFocus(i); break;
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_F5) {
                BuscarAyudaCampo();
                return true;
            }
            if (Carga().EsTeclaNavegacion(tecla->key())) {
                txtfields_KeyDown(i, tecla->key());
                return true;
            }
            if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
                int ascii = tecla->text().at(0).unicode();
                Carga().FiltraTecla(txtfields[static_cast<size_t>(i)], ascii);
                if (ascii == 0) return true;
                if (ascii != tecla->text().at(0).unicode()) {
                    txtfields[static_cast<size_t>(i)]->insert(QString(QChar(ascii)));
                    return true;
                }
            }
            break;
        }
        default: break;
        }
    }
    return VentanaBase::eventFilter(objeto, evento);
}

void FrmEstudioContable::txtfields_KeyDown(int, int KeyCode) {
    if (Carga().EsTeclaNavegacion(KeyCode)) Carga().Navega(KeyCode);
}

void FrmEstudioContable::txtfields_GotFocus(int Index) {
    campoActual_ = Index;
    QPalette p = txtfields[static_cast<size_t>(Index)]->palette();
    p.setColor(QPalette::Base, ColorVB(static_cast<quint32>(ModGlobal::gCFondo)));
    p.setColor(QPalette::Text, ColorVB(static_cast<quint32>(ModGlobal::gCLetra)));
    txtfields[static_cast<size_t>(Index)]->setPalette(p);
}

void FrmEstudioContable::txtfields_LostFocus(int Index) {
    QPalette p = txtfields[static_cast<size_t>(Index)]->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    txtfields[static_cast<size_t>(Index)]->setPalette(p);
}

void FrmEstudioContable::BuscarAyudaCampo() {
    QLineEdit* campo = txtfields[static_cast<size_t>(campoActual_)];
    const QString tag = campo->property("Tag").toString();
    QString valor;
    try {
        if (tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
            valor = Util().PideFecha();
        } else if (tag.compare(QLatin1String("V_TA_UnidadNegocio"), Qt::CaseInsensitive) == 0) {
            Buscador().CampoClave = QStringLiteral("CODIGO");
            // A look-up closed without a choice keeps the code the user had typed.
            if (!Buscador().Busca(QStringLiteral("V_TA_UnidadNegocio"), Buscador().Conexion(), {}, {}, {}, {}, false, {}))
                return;
            valor = Buscador().ValorElegido();
        } else {
            // A field without a look-up (the hour) keeps what the user typed.
            return;
        }
    } catch (const ErrorVB&) {
    }
    campo->setText(valor.trimmed());
    txtfields_KeyDown(campoActual_, Qt::Key_Return);
}

void FrmEstudioContable::EjecutarTareaProg() { EjecutaConsolaTareas(); }

bool FrmEstudioContable::EjecutarCmd(const QString& Archivo, QString& ErrDevuelto) {
    return CorreArchivoComandos(Archivo, ErrDevuelto);
}

QString FrmEstudioContable::saneaDirectorio(const QString& Ruta) { return CitaComponentesRuta(Ruta); }

}  // namespace kv
