// The main window: its caption and menu, how each item opens its window (modal and released,
// modal and kept, modeless and brought forward), its load and the ways the program ends.
#include "app/frmcontrol.h"
#include "comun/base_demo.h"
#include "comun/espera_caja.h"
#include "comun/fixture_db_dll.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/util_windows.h"
#include "startup/modglobal.h"
#include "startup/modglobal_inicio.h"
#include "widgets/avisos_ventanas.h"
#include "widgets/dll_display.h"

#include "widgets/dialogos_qt.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

namespace kv::prueba {
namespace {

class Principal : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        InstalaAvisos();
        ModGlobal::ReiniciaEstado();
        ModGlobal::gComando = QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO;");
    }
    void TearDown() override {
        gDisplay().CartelCerrar();
        EstableceAvisos(nullptr);
        ModGlobal::gComando.clear();
        ModGlobal::ReiniciaEstado();
        ConBaseDemo::TearDown();
    }
    int Accesos() const {
        return ConsultaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")), QStringLiteral("SELECT COUNT(*) FROM Control_Acceso"))
            .value(0)
            .toInt();
    }
    // The export window opened from the menu, without a destination: its run asks for one and
    // stops. Null (and a failure) when the menu did not open exactly one.
    static FrmEstudioContable* EstudioSinDestino(FrmControl& f) {
        f.mnu_EstudiosContables->trigger();
        const auto abiertas = f.findChildren<FrmEstudioContable*>();
        EXPECT_EQ(abiertas.size(), 1);
        if (abiertas.size() != 1) return nullptr;
        abiertas[0]->txtfields[0]->clear();
        return abiertas[0];
    }
};

TEST_F(Principal, TituloYMenu) {
    FrmControl f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Control de Asientos"));
    const QList<QAction*> arriba = f.menuBar()->actions();
    ASSERT_EQ(arriba.size(), 1);
    EXPECT_EQ(arriba[0]->text(), QStringLiteral("&Controles"));
    QStringList nombres, titulos;
    for (QAction* a : f.mnu_Ctrol->actions()) {
        nombres << a->objectName();
        titulos << a->text();
    }
    EXPECT_EQ(nombres, (QStringList{"mnu_CtrolHuecos", "mnu_CtrolNGrav", "mnu_CtrolLineal", "mnu_Balanceo", "mnuAjBalanceo",
                                    "Mnu_CuentaIVA", "mnu_CtrolLibroIVA", "mnu_EstudiosContables", "mnu_Salir"}));
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Control C&orrelatividad en numeración"),
                                    QStringLiteral("Control de &Netos Gravados"), QStringLiteral("Control &Lineal de Totales"),
                                    QStringLiteral("Control &Balanceo de Asientos"),
                                    QStringLiteral("Ajuste por Diferencia Balanceo de &Asientos"),
                                    QStringLiteral("Control cuenta de IVA con IVA en Libro de IVA"),
                                    QStringLiteral("Control Libro de IVA - Detalle del Comprobante"),
                                    QStringLiteral("Generar Archivos Estudios Contables"), QStringLiteral("&Salir")}));
    EXPECT_NE(f.findChild<QLineEdit*>(QStringLiteral("txtStatus")), nullptr);
    EXPECT_NE(f.findChild<CuadroImagen*>(QStringLiteral("Pic")), nullptr);
}

// ---- modal windows -------------------------------------------------------------------------

struct CasoModal {
    const char* nombre;
    QAction* FrmControl::*item;
    const char* titulo;
    bool conserva;  // the same instance, with its state, at the next opening
    std::function<qsizetype(FrmControl&)> abiertas;
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoModal& c, std::ostream* os) { *os << c.nombre; }

template <class T>
std::function<qsizetype(FrmControl&)> De() {
    return [](FrmControl& f) { return f.findChildren<T*>().size(); };
}

// The window's "Salir" button, whatever window it is.
void PulsaSalir(QWidget* ventana) {
    for (QPushButton* b : ventana->findChildren<QPushButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Salir")) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no Salir button";
    ventana->hide();
}

class Modales : public Principal, public ::testing::WithParamInterface<CasoModal> {};

TEST_P(Modales, SeMuestraModalYVuelveAlCerrarse) {
    const CasoModal& c = GetParam();
    FrmControl f;
    f.show();
    std::vector<QPointer<QWidget>> vistas;
    for (int vez = 0; vez < 2; ++vez) {
        QString titulo;
        bool modal = false;
        AlAbrirse([&](QWidget* w) {
            titulo = w->windowTitle();
            modal = w->windowModality() == Qt::ApplicationModal;
            vistas.emplace_back(w);
            // A mark that only a kept instance still carries the next time.
            if (w->property("marca").toString().isEmpty()) w->setProperty("marca", vez);
            else w->setProperty("vuelta", true);
            PulsaSalir(w);
        });
        (f.*c.item)->trigger();
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(modal);
        EXPECT_EQ(c.abiertas(f), c.conserva ? 1 : 0);
    }
    ASSERT_EQ(vistas.size(), 2u);
    if (c.conserva) {
        EXPECT_EQ(vistas[0].data(), vistas[1].data());
        EXPECT_TRUE(vistas[1]->property("vuelta").toBool());
        EXPECT_FALSE(vistas[1]->isVisible());
    } else {
        EXPECT_TRUE(vistas[0].isNull());
        EXPECT_TRUE(vistas[1].isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, Modales,
    ::testing::Values(
        CasoModal{"Huecos", &FrmControl::mnu_CtrolHuecos, "Control de Huecos en numeracion", true, De<FrmHuecos>()},
        CasoModal{"NetosGravados", &FrmControl::mnu_CtrolNGrav, "LIVA -dif ", false, De<frmKVLIVADIF>()},
        CasoModal{"Balanceo", &FrmControl::mnu_Balanceo, "Anulacion de Asientos de Cierre y Apertura", false, De<CAsientos>()},
        CasoModal{"Ajuste", &FrmControl::mnuAjBalanceo, "Ajustes por diferencia de Balanceo", true, De<KV_AjusteDifBalanceo>()},
        CasoModal{"CuentaIVA", &FrmControl::Mnu_CuentaIVA, "LIVA -dif ", true, De<frmKVLIVADIF2>()}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ---- modeless windows, load and end ----------------------------------------------------------

TEST_F(Principal, ElDetalleDelLibroEsNoModalYVuelveAlFrente) {
    FrmControl f;
    f.show();
    f.mnu_CtrolLibroIVA->trigger();
    const auto abiertas = f.findChildren<frmKVLIVADIF3*>();
    ASSERT_EQ(abiertas.size(), 1);
    frmKVLIVADIF3* v = abiertas[0];
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowModality(), Qt::NonModal);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("CONTROL CABECERA / DETALLE"));
    // The menu stays usable beside it, and opening it again brings the same one forward.
    f.mnu_CtrolLibroIVA->trigger();
    EXPECT_EQ(f.findChildren<frmKVLIVADIF3*>(), abiertas);
    v->Marco.Salir->click();
    EXPECT_FALSE(v->isVisible());
    f.mnu_CtrolLibroIVA->trigger();
    EXPECT_EQ(f.findChildren<frmKVLIVADIF3*>(), abiertas);
    EXPECT_TRUE(v->isVisible());
}

TEST_F(Principal, LaCargaHaceElInicioYLaExportacionLoRepite) {
    FrmControl f;
    f.Form_Load();
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Accesos(), 1);

    f.show();
    f.mnu_EstudiosContables->trigger();
    const auto abiertas = f.findChildren<FrmEstudioContable*>();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_TRUE(abiertas[0]->isVisible());
    EXPECT_EQ(abiertas[0]->windowModality(), Qt::NonModal);
    EXPECT_EQ(abiertas[0]->windowTitle(), QStringLiteral("Datos para Contadores"));
    EXPECT_EQ(Accesos(), 2);
    // Brought forward again, it is not loaded again.
    f.mnu_EstudiosContables->trigger();
    EXPECT_EQ(f.findChildren<FrmEstudioContable*>(), abiertas);
    EXPECT_EQ(Accesos(), 2);
}

// The export window opened while another program holds the company: one box in Spanish (the
// start-up's script used to add "Aviso al Operador!" with SQL Server's English text). Anular
// means the window does not open; Omitir opens it, and what its load could not read is not
// written back over the saved settings when it closes.
TEST_F(Principal, LaExportacionAbiertaBajoUnBloqueoPreguntaUnaVez) {
    FrmControl f;
    f.Form_Load();
    f.show();
    gDB().gCnn.CommandTimeout = 1;
    for (const int respuesta : {respuestas::Anular, respuestas::Omitir}) {
        SCOPED_TRACE(respuesta);
        guion->Olvida();
        guion->Responde(respuesta);
        {
            EmpresaTomada otra(carpeta.archivo(QStringLiteral("DEMO.sqlite")));
            f.mnu_EstudiosContables->trigger();
        }
        ASSERT_EQ(guion->preguntas().size(), 1u) << guion->preguntas().back().texto.toStdString();
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Empresa en uso"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto abiertas = f.findChildren<FrmEstudioContable*>();
        if (respuesta == respuestas::Anular) {
            EXPECT_TRUE(abiertas.isEmpty());
            continue;
        }
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_TRUE(abiertas[0]->isVisible());
        abiertas[0]->txtfields[1]->setText(QStringLiteral("otra"));
        abiertas[0]->close();
        EXPECT_EQ(ConsultaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")),
                                 QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'TAREACONT'"))
                      .value(0),
                  QStringLiteral("0"));
    }
    gDB().gCnn.CommandTimeout = 30;
}

// The line-total check runs inside the main window: no window of its own opens, the status
// line is left clear and the main window stays as it was.
TEST_F(Principal, ElControlLinealCorreEnLaVentanaPrincipal) {
    LineaAsiento fila;
    fila.livaTipo = QStringLiteral("VENTAS");
    fila.netoGravado = 1000;
    fila.iva = 10;
    fila.total = 1000;
    ASSERT_TRUE(InsertaLineaAsiento(carpeta.archivo(QStringLiteral("DEMO.sqlite")), fila));
    QStringList abiertos;
    auto abridor = UtilWin().EstableceAbridor([&](const QString& a, const QString&) {
        abiertos << a;
        return true;
    });
    FrmControl f;
    f.Form_Load();
    f.show();
    const qsizetype hijos = f.findChildren<QWidget*>().size();
    QStringList estados;
    QObject::connect(f.txtStatus, &QLineEdit::textChanged, [&](const QString& t) { estados << t; });
    guion->Olvida();
    guion->RespondeTexto(QString());                // no lower bound
    guion->RespondeTexto(QString());                // no upper bound
    guion->RespondeTexto(QStringLiteral(" Ventas "));
    guion->Responde(respuesta::Yes);
    f.mnu_CtrolLineal->trigger();
    const QString ruta = carpeta.archivo(QStringLiteral("ControlLineal.xls"));
    ASSERT_EQ(guion->preguntas().size(), 4u);
    EXPECT_EQ(guion->preguntas()[3].texto, QStringLiteral("Se generó un archivo en \r\n") + ruta +
                                               QStringLiteral("\r\n¿Desea abrirlo?"));
    EXPECT_EQ(guion->preguntas()[3].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(abiertos, QStringList{ruta});
    EXPECT_EQ(carpeta.Lee(QStringLiteral("ControlLineal.xls")).split('\n').size(), 6);  // four titles, one row
    // The book's name while it ran, nothing after; no window of its own.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Libro de Iva ( Ventas )"), QString()}));
    EXPECT_EQ(f.txtStatus->text(), QString());
    EXPECT_EQ(f.findChildren<QWidget*>().size(), hijos);
    EXPECT_TRUE(f.mnu_Ctrol->isEnabled());
    EXPECT_TRUE(f.isVisible());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &f) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
    }
    // Cancel at a prompt ends the command: no prompt after it is asked, nothing runs.
    ASSERT_TRUE(QFile::remove(ruta));
    for (const size_t cancelada : {1u, 3u}) {
        guion->Olvida();
        for (size_t i = 1; i < cancelada; ++i) guion->RespondeTexto(QString());
        guion->RespondeTexto(std::nullopt);
        f.mnu_CtrolLineal->trigger();
        EXPECT_EQ(guion->preguntas().size(), cancelada);
        EXPECT_FALSE(QFile::exists(ruta));
        EXPECT_TRUE(f.mnu_Ctrol->isEnabled());
    }
    UtilWin().EstableceAbridor(abridor);
}

// While the export runs (it hands control to the event loop as it goes), a check opened from the
// menu would hold it, unseen, until the check's window closed: the items that open or run a
// check are off meanwhile. And a box the export raises belongs to the export window, even with
// the main window the active one, so the main window cannot cover it.
TEST_F(Principal, MientrasExportaLosControlesEsperanYSusCajasSonDeLaExportacion) {
    FrmControl f;
    f.Form_Load();
    f.show();
    FrmEstudioContable* estudio = EstudioSinDestino(f);
    ASSERT_NE(estudio, nullptr);
    InstalaDialogos();
    QWidget* duenia = nullptr;
    QString texto;
    QList<bool> activos;
    AlAbrirse([&](QWidget* caja) {
        duenia = caja->parentWidget();
        texto = qobject_cast<QMessageBox*>(caja)->text();
        for (QAction* a : f.mnu_Ctrol->actions()) activos << a->isEnabled();
        for (QPushButton* b : caja->findChildren<QPushButton*>()) b->click();
    });
    QApplication::setActiveWindow(&f);
    estudio->Marco.Ejecutar->click();
    EstableceDialogos(guion);
    EXPECT_EQ(texto, QStringLiteral("Debe informar la carpeta destino"));
    EXPECT_EQ(duenia, estudio);
    // Huecos, netos, lineal, balanceo, ajuste, cuenta de IVA off; the modeless windows and Salir on.
    EXPECT_EQ(activos, (QList<bool>{false, false, false, false, false, false, true, true, true}));
    for (QAction* a : f.mnu_Ctrol->actions()) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

// Closing the main window in the middle of an export does not end the program under the run
// (its workbook and scratch folder half done, the export window's fields unsaved): the close
// waits for the end of the run, then the export window closes as its user closes it, saving
// its fields, and the program ends.
TEST_F(Principal, CerrarDuranteUnaExportacionEsperaASuFin) {
    FrmControl f;
    f.Form_Load();
    f.show();
    FrmEstudioContable* estudio = EstudioSinDestino(f);
    ASSERT_NE(estudio, nullptr);
    estudio->txtfields[1]->setText(QStringLiteral("Tarea del cierre"));
    InstalaDialogos();
    bool terminadoDurante = true, visibleDurante = false;
    AlAbrirse([&](QWidget* caja) {
        f.close();  // as Alt+F4 on the main window while the run's box is up
        terminadoDurante = guion->terminado();
        visibleDurante = f.isVisible();
        for (QPushButton* b : caja->findChildren<QPushButton*>()) b->click();
    });
    estudio->Marco.Ejecutar->click();
    EstableceDialogos(guion);
    EXPECT_FALSE(terminadoDurante);
    EXPECT_TRUE(visibleDurante);
    for (int i = 0; i < 100 && !guion->terminado(); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(guion->terminado());
    EXPECT_EQ(ConsultaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")),
                             QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TAREACONT'"))
                  .value(0),
              QStringLiteral("Tarea del cierre"));
}

// The same for the line-total check, which runs in the main window itself: its report is
// written whole and offered, and then the program ends.
TEST_F(Principal, CerrarDuranteElControlLinealEsperaASuFin) {
    FrmControl f;
    f.Form_Load();
    f.show();
    bool terminadoDurante = true, cerrado = false;
    QObject::connect(f.txtStatus, &QLineEdit::textChanged, [&](const QString& t) {
        if (cerrado || !t.startsWith(QStringLiteral("Libro de Iva"))) return;
        cerrado = true;
        f.close();
        terminadoDurante = guion->terminado();
    });
    guion->Olvida();
    guion->RespondeTexto(QString());
    guion->RespondeTexto(QString());
    guion->RespondeTexto(QStringLiteral("Ventas"));
    guion->Responde(respuesta::No);  // not opened
    f.mnu_CtrolLineal->trigger();
    ASSERT_TRUE(cerrado);
    EXPECT_FALSE(terminadoDurante);
    EXPECT_EQ(guion->preguntas().size(), 4u);  // the run went to its end, its report offered
    EXPECT_TRUE(QFile::exists(carpeta.archivo(QStringLiteral("ControlLineal.xls"))));
    for (int i = 0; i < 100 && !guion->terminado(); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(guion->terminado());
}

// The main window's close box while a modal check runs: Qt drops the request, the program hands
// it here. The status line says the program closes when the run ends, and so it does; with the
// check idle nothing happens (its box is closed first, as in any program).
TEST_F(Principal, CerrarDuranteUnControlModalLoDiceYCierraAlTerminar) {
    struct Control : VentanaBase {
        using VentanaBase::VentanaBase;
        using VentanaBase::Corre;
    };
    FrmControl f;
    f.Form_Load();
    f.show();
    auto* control = new Control(&f);
    f.CierrePedidoDuranteModal();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.txtStatus->text(), QString());
    EXPECT_FALSE(guion->terminado());
    QString estado;
    bool terminadoDurante = true;
    control->Corre({}, [&] {
        f.CierrePedidoDuranteModal();
        estado = f.txtStatus->text();
        terminadoDurante = guion->terminado();
    });
    EXPECT_EQ(estado, QStringLiteral("El programa se cerrará al terminar la tarea en curso."));
    EXPECT_FALSE(terminadoDurante);
    for (int i = 0; i < 100 && !guion->terminado(); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(guion->terminado());
}

TEST_F(Principal, SalirTerminaElPrograma) {
    FrmControl f;
    EXPECT_THROW(f.mnu_Salir_Click(), ProgramaTerminado);
    EXPECT_TRUE(guion->terminado());
}

TEST_F(Principal, CerrarLaVentanaTerminaAunConVentanasNoModalesAbiertas) {
    FrmControl f;
    f.Form_Load();
    f.show();
    f.mnu_EstudiosContables->trigger();
    f.mnu_CtrolLibroIVA->trigger();
    f.close();
    EXPECT_TRUE(guion->terminado());
    EXPECT_TRUE(guion->preguntas().empty());
}

}  // namespace
}  // namespace kv::prueba
