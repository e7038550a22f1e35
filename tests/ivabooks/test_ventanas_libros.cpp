// The IVA-book check windows as a user meets them: a typed date that is no date is named before
// anything is opened, a failed run leaves the previous report as it was, the bar is left clear at
// the end of every run, and each date box sits after its own word.
#include "ivabooks/base_libro.h"
#include "ivabooks/control_detalle.h"
#include "ivabooks/control_huecos.h"
#include "ivabooks/frmhuecos.h"
#include "ivabooks/frmkvlivadif.h"
#include "ivabooks/frmkvlivadif2.h"
#include "ivabooks/frmkvlivadif3.h"
#include "platform/dialogos/dialogos.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/util_windows.h"
#include "widgets/etiqueta_fechas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <functional>

namespace kv::prueba {
namespace {

const QByteArray kBueno = "el informe bueno de la corrida anterior\r\n";

// One window of the three, driven the same way: its dates, its button, its bar and its report.
struct VentanaLibro {
    std::unique_ptr<VentanaBase> ventana;
    QLineEdit* desde;
    QLineEdit* hasta;
    QPushButton* comprobar;
    CuadroImagen* barra;
    QString informe;  // the report's file name in the test folder
    int preguntasPrevias;  // questions a run asks before anything is opened (the announcement)
    QString nombreHasta;   // the date-to as its caption names it
    bool barraAlPreguntar;  // the bar still shows the run at the closing question (the gap and
                            // detail checks clear it before they ask)
};

struct CasoVentana {
    const char* nombre;
    std::function<VentanaLibro()> crea;
};
void PrintTo(const CasoVentana& c, std::ostream* os) { *os << c.nombre; }

const CasoVentana kVentanas[] = {
    {"Huecos",
     [] {
         auto* v = new FrmHuecos;
         v->Form_Load();
         return VentanaLibro{std::unique_ptr<VentanaBase>(v), v->txtfields[0], v->txtfields[1], v->Marco.Ejecutar,
                             v->Marco.Cuadro, ControlHuecos::NombreInforme, 0, QStringLiteral("Fecha Hasta"), false};
     }},
    {"CuentaIVA",
     [] {
         auto* v = new frmKVLIVADIF2;
         v->txtfields[2]->setText(QStringLiteral("210301"));
         return VentanaLibro{std::unique_ptr<VentanaBase>(v), v->txtfields[0], v->txtfields[1], v->Marco.Ejecutar,
                             v->Marco.Cuadro, QStringLiteral("controlic3.xls"), 1, QStringLiteral("Fecha hasta"), true};
     }},
    {"Detalle",
     [] {
         auto* v = new frmKVLIVADIF3;
         return VentanaLibro{std::unique_ptr<VentanaBase>(v), v->txtfields[0], v->txtfields[1], v->Marco.Ejecutar,
                             v->Marco.Cuadro, ControlDetalle::NombreInforme, 0, QStringLiteral("Fecha hasta"), false};
     }},
};

class VentanasLibros : public ConLibro, public ::testing::WithParamInterface<CasoVentana> {
protected:
    void SetUp() override {
        ConLibro::SetUp();
        EjecutaEnBase(Base(), "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('210301', 'IVA Debito Fiscal')");
    }
    void Previo(const QString& informe) {
        QFile f(carpeta.archivo(informe));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kBueno);
    }
    static bool Limpia(CuadroImagen* barra) {
        QImage blanca(barra->imagen().size(), barra->imagen().format());
        blanca.fill(Qt::white);
        return barra->imagen() == blanca;
    }
};

// A date that is no date stops the run before the report is opened: one box names the field and
// what it holds, the field takes the focus, and the previous report is as it was.
TEST_P(VentanasLibros, UnaFechaQueNoEsFechaSeNombraAntesDeAbrirNada) {
    Libro("FC", "0001", "00000001", "A");
    // The IVA-account window asks for its period itself: the date-from is a date here.
    for (const char* hasta : {"31/02/2024", "3l/03/2024"}) {
        SCOPED_TRACE(hasta);
        VentanaLibro v = GetParam().crea();
        Previo(v.informe);
        v.ventana->show();
        guion->Olvida();
        v.desde->setText(QStringLiteral("01/03/2024"));
        v.hasta->setText(QString::fromUtf8(hasta));
        v.comprobar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("El campo \"%1\" debe tener una fecha válida, como 31/12/2024 "
                                                              "(tiene \"%2\").")
                                                   .arg(v.nombreHasta, QString::fromUtf8(hasta)));
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(v.hasta->selectedText(), v.hasta->text());
        EXPECT_EQ(carpeta.Lee(v.informe), kBueno);
        EXPECT_TRUE(v.comprobar->isEnabled());
    }
}

// A range the wrong way round would find nothing and leave a report of headings only: the
// date-to is named, with the date-from it cannot precede, before anything is opened. The same
// day at both ends is a range.
TEST_P(VentanasLibros, UnRangoAlRevesSeNombraAntesDeAbrirNada) {
    Libro("FC", "0001", "00000001", "A");
    VentanaLibro v = GetParam().crea();
    Previo(v.informe);
    v.ventana->show();
    v.desde->setText(QStringLiteral("01/03/2024"));
    v.hasta->setText(QStringLiteral("29/02/2024"));
    v.comprobar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto,
              QStringLiteral("El campo \"%1\" no puede ser anterior al campo \"Fecha desde\", 01/03/2024 (tiene \"29/02/2024\").")
                  .arg(v.nombreHasta));
    EXPECT_EQ(v.hasta->selectedText(), v.hasta->text());
    EXPECT_EQ(carpeta.Lee(v.informe), kBueno);

    guion->Olvida();
    v.hasta->setText(QStringLiteral("01/03/2024"));
    for (int i = 0; i < v.preguntasPrevias; ++i) guion->Responde(respuesta::OK);
    guion->Responde(respuesta::No);
    v.comprobar->click();
    ASSERT_EQ(guion->preguntas().size(), size_t(v.preguntasPrevias + 1));
    EXPECT_TRUE(guion->preguntas().back().texto.contains(QStringLiteral("¿Desea abrirlo?")));
}

// A run abandoned half-way (the book cannot be read, the error answered with leave) gives the
// previous report back instead of a truncated one, and leaves its bar clear.
TEST_P(VentanasLibros, UnaCorridaAbandonadaDevuelveElInformeAnteriorYDejaLaBarraLimpia) {
    Libro("FC", "0001", "00000001", "A");
    VentanaLibro v = GetParam().crea();
    Previo(v.informe);
    v.desde->setText(QStringLiteral("01/03/2024"));
    v.hasta->setText(QStringLiteral("31/03/2024"));
    Sql(QStringLiteral("DROP VIEW LIBROIVAVENTAS"));
    for (int i = 0; i < v.preguntasPrevias; ++i) guion->Responde(respuesta::OK);
    for (int i = 0; i < 4; ++i) guion->Responde(respuesta::Abort);
    v.comprobar->click();
    EXPECT_FALSE(guion->preguntas().empty());
    EXPECT_EQ(carpeta.Lee(v.informe), kBueno);
    EXPECT_TRUE(Limpia(v.barra));
    EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("*.anterior")}, QDir::Files), QStringList{});
}

// The scripted boxes, with a look at the window each time one is asked.
class DialogosMirando : public DialogosGuion {
public:
    std::function<void()> mira;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        if (mira) mira();
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

// A run to its end leaves its bar clear (not reading "Leidos: n DE n 100%" as if still on), also
// the one that still shows it while it asks its closing question; its own report replaces the
// previous one.
TEST_P(VentanasLibros, UnaCorridaCompletaDejaSuInformeYLaBarraLimpia) {
    for (const char* n : {"00000001", "00000003"}) Libro("FC", "0001", n, "A");
    Sql(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_IMPIVA = 21"));  // every voucher carries IVA
    auto mirando = std::make_shared<DialogosMirando>();
    EstableceDialogos(mirando);
    VentanaLibro v = GetParam().crea();
    Previo(v.informe);
    v.ventana->resize(500, 300);
    v.ventana->show();
    v.desde->setText(QStringLiteral("01/03/2024"));
    v.hasta->setText(QStringLiteral("31/03/2024"));
    std::vector<bool> barraLimpia;
    mirando->mira = [&] { barraLimpia.push_back(Limpia(v.barra)); };
    for (int i = 0; i < v.preguntasPrevias; ++i) mirando->Responde(respuesta::OK);
    mirando->Responde(respuesta::No);
    v.comprobar->click();
    EstableceDialogos(guion);
    ASSERT_EQ(mirando->preguntas().size(), size_t(v.preguntasPrevias + 1));
    EXPECT_TRUE(mirando->preguntas().back().texto.contains(QStringLiteral("¿Desea abrirlo?")));
    EXPECT_EQ(!barraLimpia.back(), v.barraAlPreguntar);
    EXPECT_TRUE(Limpia(v.barra));
    EXPECT_NE(carpeta.Lee(v.informe), kBueno);
}

INSTANTIATE_TEST_SUITE_P(Ventanas, VentanasLibros, ::testing::ValuesIn(kVentanas),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The gap window's dates are both optional; either one that is typed must be a date.
TEST_F(VentanasLibros, HuecosNombraCadaFechaDelRango) {
    Previo(ControlHuecos::NombreInforme);
    FrmHuecos v;
    v.txtfields[0]->setText(QStringLiteral("32/13/2024"));
    v.Marco.Ejecutar->click();
    v.txtfields[0]->clear();
    v.txtfields[1]->setText(QStringLiteral("marzo"));
    v.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 2u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("El campo \"Fecha desde\"")));
    EXPECT_TRUE(guion->preguntas()[1].texto.startsWith(QStringLiteral("El campo \"Fecha Hasta\"")));
    EXPECT_EQ(carpeta.Lee(ControlHuecos::NombreInforme), kBueno);
}

// The IVA-account window opens with no account until a book is picked: a run without one, or
// with one the chart of accounts does not have, would list every voucher as missing it. It is
// refused before the run, naming the field, which takes the focus.
TEST_F(VentanasLibros, CuentaIVASinCuentaOConUnaDesconocidaNoCorre) {
    Libro("FC", "0001", "00000001", "A");
    Previo(QStringLiteral("controlic3.xls"));
    frmKVLIVADIF2 v;
    v.show();
    v.txtfields[0]->setText(QStringLiteral("01/03/2024"));
    v.txtfields[1]->setText(QStringLiteral("31/03/2024"));
    const struct {
        const char *cuenta, *debe;
    } casos[] = {{"", "debe tener la cuenta de IVA que se busca en los asientos"},
                 {"   ", "debe tener la cuenta de IVA que se busca en los asientos"},
                 {"999999", "debe tener una cuenta que exista en el plan de cuentas"}};
    for (const auto& [cuenta, debe] : casos) {
        guion->Olvida();
        v.txtfields[2]->setText(QString::fromUtf8(cuenta));
        v.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("El campo \"Cuenta\" %1 (tiene \"%2\").")
                                                   .arg(QString::fromUtf8(debe), QString::fromUtf8(cuenta)));
        EXPECT_EQ(v.focusWidget(), v.txtfields[2]);
        EXPECT_EQ(carpeta.Lee(QStringLiteral("controlic3.xls")), kBueno);
    }
}

// The IVA-account window needs both dates (the date-from's month names its report): one that is
// blank or no date is named, with the cursor in it, before anything is asked or opened.
TEST_F(VentanasLibros, CuentaIVANombraCadaFechaQueFalta) {
    Libro("FC", "0001", "00000001", "A");
    Previo(QStringLiteral("controlic3.xls"));
    frmKVLIVADIF2 v;
    v.show();
    v.txtfields[2]->setText(QStringLiteral("210301"));
    const struct {
        const char *desde, *hasta;
        int campo;
        const char* texto;
    } casos[] = {
        {"marzo", "31/03/2024", 0, "El campo \"Fecha desde\" debe tener una fecha válida, como 31/12/2024 (tiene \"marzo\")."},
        {"", "31/03/2024", 0, "El campo \"Fecha desde\" debe tener una fecha válida, como 31/12/2024 (tiene \"\")."},
        {"01/03/2024", " ", 1, "El campo \"Fecha hasta\" debe tener una fecha válida, como 31/12/2024 (tiene \" \")."},
        {"31/03/2024", "01/03/2024", 1,
         "El campo \"Fecha hasta\" no puede ser anterior al campo \"Fecha desde\", 31/03/2024 (tiene \"01/03/2024\")."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        guion->Olvida();
        v.txtfields[0]->setText(QString::fromUtf8(c.desde));
        v.txtfields[1]->setText(QString::fromUtf8(c.hasta));
        v.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(v.focusWidget(), v.txtfields[size_t(c.campo)]);
        EXPECT_EQ(carpeta.Lee(QStringLiteral("controlic3.xls")), kBueno);
    }
}

// The detail window's difference to leave out is named when it is no amount of 0 or more (the
// runtime answered "(13) No coinciden los tipos", "(5)", "(6) Desbordamiento" and Retry asked
// again): one box, the cursor in the field, nothing opened.
TEST_F(VentanasLibros, DetalleNombraUnaDiferenciaQueNoEsImporte) {
    Libro("FC", "0001", "00000001", "A");
    Previo(ControlDetalle::NombreInforme);
    frmKVLIVADIF3 v;
    v.show();
    v.txtfields[0]->setText(QStringLiteral("01/03/2024"));
    v.txtfields[1]->setText(QStringLiteral("31/03/2024"));
    for (const char* omitir : {"abc", "-5", "12345678901234567890123", "", "1.2.3"}) {
        SCOPED_TRACE(omitir);
        guion->Olvida();
        v.txtfields[2]->setText(QString::fromUtf8(omitir));
        v.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto,
                  QStringLiteral("El campo \"Omitir diferencias\" debe tener un importe de 0 o más, como 0.01 (tiene \"%1\").")
                      .arg(QString::fromUtf8(omitir)));
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(v.focusWidget(), v.txtfields[2]);
        EXPECT_EQ(carpeta.Lee(ControlDetalle::NombreInforme), kBueno);
    }
    // Either decimal sign, and 0, are amounts: the run goes on to its question.
    for (const char* omitir : {"0,5", "0"}) {
        guion->Olvida();
        v.txtfields[2]->setText(QString::fromUtf8(omitir));
        guion->Responde(respuesta::No);
        v.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u) << omitir;
        EXPECT_TRUE(guion->preguntas()[0].texto.contains(QStringLiteral("¿Desea abrirlo?")));
    }
}

// A blank "hasta" is named like a wrong one, with the cursor in it; a blank "desde" is not
// refused (the book is read from its start).
TEST_F(VentanasLibros, DetalleNombraUnaFechaHastaEnBlanco) {
    Libro("FC", "0001", "00000001", "A");
    Previo(ControlDetalle::NombreInforme);
    frmKVLIVADIF3 v;
    v.show();
    v.txtfields[0]->clear();
    v.txtfields[1]->setText(QStringLiteral("  "));
    v.txtfields[2]->setText(QStringLiteral("0"));
    v.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("El campo \"Fecha hasta\" debe tener una fecha")))
        << guion->preguntas()[0].texto.toStdString();
    EXPECT_EQ(v.focusWidget(), v.txtfields[1]);
    EXPECT_EQ(carpeta.Lee(ControlDetalle::NombreInforme), kBueno);
}

// "¿Desea abrirlo?" answered Sí on a system with no program for the report (xdg-open exits 3,
// "no method available") says so, with the path, instead of nothing; the report stays.
TEST_F(VentanasLibros, SiNadaAbreElInformeSeAvisa) {
#ifdef _WIN32
    GTEST_SKIP() << "the stand-in opener is a shell script";
#else
    Libro("FC", "0001", "00000001", "A");
    const QString abridor = carpeta.Escribe(QStringLiteral("xdg-open"),
                                            "#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n");
    QFile::setPermissions(abridor, QFile::permissions(abridor) | QFileDevice::ExeOwner);
    UtilWin().EstableceAbridor(AbridorPrograma(abridor));
    FrmHuecos v;
    v.show();
    guion->Responde(respuesta::Yes);
    v.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 2u);
    const QString ruta = carpeta.archivo(ControlHuecos::NombreInforme);
    EXPECT_TRUE(guion->preguntas()[0].texto.endsWith(ruta + QStringLiteral("\r\n¿Desea abrirlo?")));
    EXPECT_EQ(guion->preguntas()[1].texto, QStringLiteral("No se pudo abrir el archivo\r\n") + ruta +
                                               QStringLiteral("\r\nNo hay en este equipo un programa que lo abra; el "
                                                              "archivo quedó guardado."));
    EXPECT_FALSE(carpeta.Lee(ControlHuecos::NombreInforme).isEmpty());
#endif
}

// "Fecha desde:", nineteen blanks, "hasta": the caption keeps its text, and on screen each box
// comes right after its own word, left to right.
TEST(EtiquetaFechas, CadaCajaVaTrasSuPalabra) {
    frmKVLIVADIF netos;
    frmKVLIVADIF2 cuenta;
    frmKVLIVADIF3 detalle;
    const struct {
        QWidget* ventana;
        QLabel* etiqueta;
        QLineEdit* desde;
        QLineEdit* hasta;
    } casos[] = {{&netos, netos.Label5, netos.txtfields[3], netos.txtfields[4]},
                 {&cuenta, cuenta.Label5, cuenta.txtfields[0], cuenta.txtfields[1]},
                 {&detalle, detalle.Label5, detalle.txtfields[0], detalle.txtfields[1]}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana->objectName().toStdString());
        c.ventana->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(c.etiqueta->text(), QStringLiteral("Fecha desde:") + QString(19, QLatin1Char(' ')) + QStringLiteral("hasta"));
        auto* fila = c.ventana->findChild<EtiquetaFechas*>();
        ASSERT_NE(fila, nullptr);
        EXPECT_EQ(fila->PalabraDesde()->text(), QStringLiteral("Fecha desde:"));
        EXPECT_EQ(fila->PalabraHasta()->text(), QStringLiteral("hasta"));
        const auto x = [&](QWidget* w) { return w->mapTo(c.ventana, QPoint(0, 0)).x(); };
        const auto fin = [&](QWidget* w) { return x(w) + w->width(); };
        EXPECT_TRUE(fila->PalabraDesde()->isVisible() && fila->PalabraHasta()->isVisible());
        EXPECT_LE(fin(fila->PalabraDesde()), x(c.desde));
        EXPECT_LE(fin(c.desde), x(fila->PalabraHasta()));
        EXPECT_LE(fin(fila->PalabraHasta()), x(c.hasta));
        // Each box is wide enough for a whole date.
        for (QLineEdit* caja : {c.desde, c.hasta})
            EXPECT_GE(caja->width(), caja->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")));
    }
}

}  // namespace
}  // namespace kv::prueba
