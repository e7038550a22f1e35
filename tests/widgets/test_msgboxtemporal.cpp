// The timed message box: MsgBoxTemporal.MostrarAviso with FrmMsgBox.
#include "comun/espera_caja.h"
#include "widgets/msgboxtemporal.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace kv {
namespace {

// A clock for the timed wait that moves `paso` milliseconds forward at every reading, so
// that waits of many seconds pass in a moment; `desde` is its first reading.
class RelojPrueba {
public:
    RelojPrueba(qint64 paso, qint64 desde = 0) : ahora_(desde - paso), paso_(paso) {
        anterior_ = FrmMsgBox::EstableceReloj([this] {
            ahora_ += paso_;
            if (lecturas_++ == 0) primera_ = ahora_;
            return ahora_;
        });
    }
    ~RelojPrueba() { FrmMsgBox::EstableceReloj(anterior_); }
    qint64 ahora() const { return ahora_; }
    qint64 transcurrido() const { return ahora_ - primera_; }  // from the reading that began the wait
    int lecturas() const { return lecturas_; }

private:
    qint64 ahora_;
    qint64 paso_;
    qint64 primera_ = 0;
    int lecturas_ = 0;
    FrmMsgBox::RelojEspera anterior_;
};

// What the test saw of the box while it was up.
struct Visto {
    bool mostrado = false;
    QString titulo, mensaje;
    std::array<bool, 5> imagenes{};
    QPoint posicion;
    QSize tamano;
};

void Mira(Visto& v, FrmMsgBox* caja) {
    v.mostrado = true;
    v.titulo = caja->windowTitle();
    v.mensaje = caja->LblMensaje->text();
    for (size_t i = 0; i < 5; ++i) v.imagenes[i] = caja->Image1[i]->isVisible();
    v.posicion = caja->pos();
    v.tamano = caja->size();
}

// Looks at the box as soon as it is up, then runs `accion` on it.
void AlMostrarse(Visto& v, std::function<void(FrmMsgBox&)> accion = {}) {
    prueba::AlAbrirse([&v, accion](QWidget* w) {
        auto* caja = qobject_cast<FrmMsgBox*>(w);
        ASSERT_NE(caja, nullptr);
        Mira(v, caja);
        if (accion) accion(*caja);
    });
}

TEST(FrmMsgBox, EstadoDeDisenoYLeyenda) {
    FrmMsgBox f;
    EXPECT_EQ(f.windowTitle(), "Aviso al operador");
    EXPECT_EQ(f.LblMensaje->text(), "Atencion!");
    EXPECT_EQ(f.CmdAceptar->text(), "&Aceptar");
    for (QLabel* imagen : f.Image1) EXPECT_FALSE(imagen->pixmap().isNull());
    EXPECT_EQ(f.Espera, 0);
    EXPECT_EQ(f.Boton, 0);
    f.Titulo = "Exportacion";
    f.Mensaje = "Se ha generado el archivo C:\\x.xlsx";
    EXPECT_EQ(f.windowTitle(), "Aviso al operador");  // nothing until asked
    f.ActualizarLeyenda();
    EXPECT_EQ(f.windowTitle(), "Exportacion");
    EXPECT_EQ(f.LblMensaje->text(), "Se ha generado el archivo C:\\x.xlsx");
}

TEST(MsgBoxTemporal, SinEsperaQuedaHastaAceptar) {
    RelojPrueba reloj(1000);  // would close any timed wait at once
    for (qint16 espera : {qint16(0), qint16(-3)}) {
        Visto v;
        bool seguiaVisible = false;
        QString tituloTrasAceptar, mensajeTrasAceptar;
        AlMostrarse(v, [&](FrmMsgBox& caja) {
            QTest::qWait(150);
            seguiaVisible = caja.isVisible();
            QTest::mouseClick(caja.CmdAceptar, Qt::LeftButton);
            tituloTrasAceptar = caja.windowTitle();
            mensajeTrasAceptar = caja.LblMensaje->text();
        });
        MsgBoxTemporal::MostrarAviso("Se ha generado el archivo /datos/Ventas.xlsx", "ATENCION", espera);
        ASSERT_TRUE(v.mostrado);
        EXPECT_TRUE(seguiaVisible);
        EXPECT_EQ(v.titulo, "ATENCION");
        EXPECT_EQ(v.mensaje, "Se ha generado el archivo /datos/Ventas.xlsx");
        EXPECT_EQ(v.imagenes, (std::array<bool, 5>{false, false, false, false, true}));
        EXPECT_EQ(tituloTrasAceptar, "ATENCION");
        EXPECT_EQ(mensajeTrasAceptar, "");
        EXPECT_EQ(reloj.lecturas(), 0);  // no timed wait
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MsgBoxTemporal, SeCentraEnLaPantalla) {
    Visto v;
    AlMostrarse(v, [](FrmMsgBox& caja) { caja.CmdAceptar_Click(); });
    MsgBoxTemporal::MostrarAviso("Aviso", "Titulo", 0);
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(v.posicion.x(), pantalla.left() + (pantalla.width() - v.tamano.width()) / 2, 1);
    EXPECT_NEAR(v.posicion.y(), pantalla.top() + (pantalla.height() - v.tamano.height()) / 2, 1);
}

// A long notice wraps into several lines; the box grows until every one of them shows.
TEST(MsgBoxTemporal, LaCajaCreceHastaSuTexto) {
    const QString largo = QStringLiteral(
        "PROCESO EJECUTADO, POR FAVOR VERIFIQUE DESDE EL PROGRAMADOR DE TAREAS DE WINDOWS, LA TAREA ZavoCont");
    for (const QString& mensaje : {largo, largo + largo + QStringLiteral("\n") + largo}) {
        int alto = 0, necesario = 0;
        QRect etiqueta, caja;
        Visto v;
        AlMostrarse(v, [&](FrmMsgBox& c) {
            QApplication::processEvents();
            alto = c.LblMensaje->height();
            necesario = c.LblMensaje->heightForWidth(c.LblMensaje->width());
            etiqueta = QRect(c.LblMensaje->mapTo(&c, QPoint(0, 0)), c.LblMensaje->size());
            caja = c.rect();
            c.CmdAceptar_Click();
        });
        MsgBoxTemporal::MostrarAviso(mensaje, "ATENCION", 0);
        EXPECT_GE(alto, necesario);
        EXPECT_TRUE(caja.contains(etiqueta)) << etiqueta.height() << " " << caja.height();
    }
}

TEST(MsgBoxTemporal, SeCierraSolaCumplidaLaEspera) {
    struct Caso {
        qint16 espera;
        qint64 paso;
    };
    for (const Caso c : {Caso{5, 500}, Caso{60, 5000}, Caso{1, 100}}) {
        SCOPED_TRACE(c.espera);
        RelojPrueba reloj(c.paso);
        Visto v;
        AlMostrarse(v);
        MsgBoxTemporal::MostrarAviso("Se ha generado el archivo x", "ATENCION", c.espera);
        ASSERT_TRUE(v.mostrado);
        // Closed at the first look at the clock that found the whole wait gone, not before.
        EXPECT_EQ(reloj.transcurrido(), qint64(c.espera) * 1000);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(MsgBoxTemporal, EsperaQueCruzaLaMedianoche) {
    // The clock reads the wall time, starting three seconds before midnight.
    const QDateTime inicio(QDate(2024, 3, 31), QTime(23, 59, 57));
    RelojPrueba reloj(200, inicio.toMSecsSinceEpoch());
    Visto v;
    AlMostrarse(v);
    MsgBoxTemporal::MostrarAviso("Aviso", "ATENCION", 5);
    ASSERT_TRUE(v.mostrado);
    EXPECT_EQ(reloj.transcurrido(), 5000);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(reloj.ahora()), QDateTime(QDate(2024, 4, 1), QTime(0, 0, 2)));
}

TEST(MsgBoxTemporal, ConElRelojVerdadero) {
    Visto v;
    AlMostrarse(v);
    QElapsedTimer medido;
    medido.start();
    MsgBoxTemporal::MostrarAviso("Aviso", "ATENCION", 1);
    EXPECT_TRUE(v.mostrado);
    EXPECT_GE(medido.elapsed(), 1000);
    EXPECT_LT(medido.elapsed(), 3000);
}

TEST(MsgBoxTemporal, AceptarDuranteLaEsperaOcultaYLaLlamadaDuraLaEspera) {
    RelojPrueba reloj(100);
    Visto v;
    bool ocultaAlAceptar = false;
    qint64 alAceptar = 0;
    int vecesVisibleDespues = 0;
    QTimer vigia;  // nothing is shown again after the click
    AlMostrarse(v, [&](FrmMsgBox& caja) {
        QTest::mouseClick(caja.CmdAceptar, Qt::LeftButton);
        ocultaAlAceptar = !caja.isVisible();
        alAceptar = reloj.transcurrido();
        QObject::connect(&vigia, &QTimer::timeout, [&, c = &caja] {
            if (c->isVisible()) ++vecesVisibleDespues;
        });
        vigia.start(5);
    });
    MsgBoxTemporal::MostrarAviso("Aviso", "ATENCION", 5);
    vigia.stop();
    ASSERT_TRUE(v.mostrado);
    EXPECT_TRUE(ocultaAlAceptar);
    EXPECT_LT(alAceptar, 5000);
    EXPECT_EQ(reloj.transcurrido(), 5000);  // returned when the wait ran out
    EXPECT_EQ(vecesVisibleDespues, 0);
}

// Clicked before the platform got to activate the box (nothing processed since it was shown):
// the wait still runs, so the call lasts it as when clicked later.
TEST(FrmMsgBox, AceptarAntesDeActivarseIgualEspera) {
    RelojPrueba reloj(100);
    FrmMsgBox f;
    f.Espera = 2;
    f.show();
    f.CmdAceptar_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.EsperaEnCurso());
}

TEST(MsgBoxTemporal, AceptarConElRelojVerdaderoEsperaIgual) {
    QElapsedTimer medido;
    qint64 alAceptar = -1;
    Visto v;
    AlMostrarse(v, [&](FrmMsgBox& caja) {
        caja.CmdAceptar_Click();
        alAceptar = medido.elapsed();
    });
    medido.start();
    MsgBoxTemporal::MostrarAviso("Aviso", "ATENCION", 1);
    EXPECT_GE(alAceptar, 0);
    EXPECT_LT(alAceptar, 900);
    EXPECT_GE(medido.elapsed(), 1000);
}

TEST(MsgBoxTemporal, PresentadorReemplazaLaCaja) {
    struct Aviso {
        QString mensaje, titulo;
        qint16 espera;
    };
    std::vector<Aviso> avisos;
    const auto anterior = MsgBoxTemporal::EstablecePresentador(
        [&](const QString& mensaje, const QString& titulo, qint16 espera) { avisos.push_back({mensaje, titulo, espera}); });
    QElapsedTimer medido;
    medido.start();
    MsgBoxTemporal::MostrarAviso("Se ha generado el archivo /x/LibroIVAVentas_01032024_31032024.PDF", "ATENCION", 5);
    MsgBoxTemporal::EstablecePresentador(anterior);
    EXPECT_LT(medido.elapsed(), 1000);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].mensaje, "Se ha generado el archivo /x/LibroIVAVentas_01032024_31032024.PDF");
    EXPECT_EQ(avisos[0].titulo, "ATENCION");
    EXPECT_EQ(avisos[0].espera, 5);
    // The box is back.
    Visto v;
    AlMostrarse(v, [](FrmMsgBox& caja) { caja.CmdAceptar_Click(); });
    MsgBoxTemporal::MostrarAviso("otra", "T", 0);
    EXPECT_TRUE(v.mostrado);
}

}  // namespace
}  // namespace kv
