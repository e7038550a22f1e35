// The net-taxed control's window, offscreen: how it opens, a run with the question at its end,
// and a run left after an error.
#include "comun/disco_lleno.h"
#include "comun/variable_entorno.h"
#include "ivabooks/base_netos.h"
#include "ivabooks/frmkvlivadif.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"

#include <QApplication>
#include <QTest>
#include <vector>

namespace kv::prueba {
namespace {

class VentanaNetos : public ConNetos {
protected:
    void SetUp() override {
        ConNetos::SetUp();
        EstableceEntornoControles({nullptr, &coma});
        abridorAnterior = UtilWin().EstableceAbridor([this](const QString& archivo, const QString&) {
            abiertos << archivo;
            return true;
        });
    }
    void TearDown() override {
        UtilWin().EstableceAbridor(abridorAnterior);
        EstableceEntornoControles({});
        ConNetos::TearDown();
    }
    static QLineEdit* Campo(frmKVLIVADIF& w, const char* nombre) {
        const int i = Carga().IndiceCampo(QLatin1String(nombre), w.txtfields);
        return i < 0 ? nullptr : w.txtfields[size_t(i)];
    }
    // 1231 agrees with the net: reported on every run, never corrected; 1331 is corrected.
    void UnaVenta(double total = 1231) {
        LineaAsiento l;
        l.livaTipo = QStringLiteral("VENTAS");
        l.netoGravado = 1000;
        l.iva = 231;
        l.alicuota = 21;
        l.total = total;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    }

    UtilWindows::Abridor abridorAnterior;
    QStringList abiertos;
};

TEST_F(VentanaNetos, AbreConVentasSinOpcionYFechasVacias) {
    frmKVLIVADIF w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("LIVA -dif "));
    EXPECT_EQ(Carga().IndiceCampo(QStringLiteral("FDESDE"), w.txtfields), 3);
    EXPECT_EQ(Carga().IndiceCampo(QStringLiteral("fhasta"), w.txtfields), 4);
    EXPECT_EQ(Campo(w, "FDesde")->text(), QString());
    EXPECT_EQ(Campo(w, "FHasta")->text(), QString());
    EXPECT_TRUE(w.optVentas->isChecked());
    EXPECT_FALSE(w.optCompras->isChecked());
    EXPECT_FALSE(w.ChkMurgal->isChecked());
    EXPECT_EQ(w.ChkMurgal->text(), QStringLiteral("Especial MURGAL (Corrige NO GRAV)"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("CORRIGE EL NETO GRAV SI HAY DIFERENCIA"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("Fecha desde:                   hasta"));
    EXPECT_EQ(w.Marco.Ejecutar->text(), QStringLiteral("Comprobar"));
    EXPECT_EQ(w.Marco.Salir->text(), QStringLiteral("Salir"));
}

// Tab goes through the fields first, the book and the correction included, and reaches the
// buttons last (the option buttons came after Comprobar and Salir).
TEST_F(VentanaNetos, TabRecorreLosCamposAntesQueLosBotones) {
    frmKVLIVADIF w;
    w.Form_Load();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Campo(w, "FDesde")->setFocus();
    for (QWidget* esperado : std::vector<QWidget*>{Campo(w, "FHasta"), w.optVentas, w.ChkMurgal, w.Marco.Ejecutar,
                                                   w.Marco.Salir}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), esperado) << esperado->objectName().toStdString();
    }
}

TEST_F(VentanaNetos, LaCorridaPreguntaSiAbrirElInformeYOcultaLaVentana) {
    UnaVenta();
    for (const int respuestaAbrir : {respuesta::Yes, respuesta::No}) {
        guion->Olvida();
        abiertos.clear();
        frmKVLIVADIF w;
        w.show();
        Campo(w, "FDesde")->setText(QStringLiteral("01/03/2024"));
        Campo(w, "FHasta")->setText(QStringLiteral("31/03/2024"));
        guion->Responde(respuestaAbrir);
        w.Marco.Ejecutar->click();

        ASSERT_EQ(guion->preguntas().size(), 1u);
        const auto& p = guion->preguntas()[0];
        EXPECT_EQ(p.texto, QStringLiteral("Proceso Finalizado.\r\nDiferencias encontradas: 1\r\nDiferencias corregidas: 0\r\n"
                                          "Se generó el archivo \r\n") +
                               RutaInforme() + QStringLiteral("\r\n¿Desea abrirlo?"));
        EXPECT_EQ(p.titulo, QStringLiteral("Aviso al Usuario"));
        EXPECT_EQ(p.estilo, estilo::YesNo | estilo::Question);
        EXPECT_EQ(abiertos, respuestaAbrir == respuesta::Yes ? QStringList{RutaInforme()} : QStringList{});
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
        EXPECT_TRUE(w.optVentas->isEnabled());
        EXPECT_EQ(Informe().value(0), QStringLiteral("FECHA DESDE\t01/03/2024"));
        EXPECT_EQ(Informe().value(4), QStringLiteral("15/03/2024\tFC000100000001A\t1000\t1100\t-100"));
    }
}

// The closing box says what the run found and what it changed in the company; with nothing
// found there is no report worth opening, and none is offered.
TEST_F(VentanaNetos, ElCierreDiceCuantoEncontroYCuantoCorrigio) {
    const struct {
        const char* nombre;
        std::vector<double> totales;  // one sale each: 1231 agrees with its net, 1331 does not
        bool noGravado;
        const char* texto;
    } casos[] = {
        {"nada", {}, false, "Proceso Finalizado.\r\nNo se encontraron diferencias: no se corrigió nada."},
        {"una corregida de dos", {1231, 1331}, false,
         "Proceso Finalizado.\r\nDiferencias encontradas: 2\r\nDiferencias corregidas: 1\r\nSe generó el archivo "},
        {"con el no gravado", {1331}, true,
         "Proceso Finalizado.\r\nDiferencias encontradas: 1\r\nDiferencias corregidas: 1\r\n"
         "Líneas con el no gravado puesto en 0: 0\r\nSe generó el archivo "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("DELETE FROM MV_ASIENTOS")));
        int numero = 0;
        for (const double total : c.totales) {
            LineaAsiento l;
            l.livaTipo = QStringLiteral("VENTAS");
            l.numero = QStringLiteral("0000000%1").arg(++numero);
            l.asiento = numero;
            l.netoGravado = 1000;
            l.iva = 231;
            l.alicuota = 21;
            l.total = total;
            ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
        }
        guion->Olvida();
        abiertos.clear();
        frmKVLIVADIF w;
        w.show();
        w.ChkMurgal->setChecked(c.noGravado);
        if (!c.totales.empty()) guion->Responde(respuesta::Yes);
        w.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        const auto& p = guion->preguntas()[0];
        EXPECT_TRUE(p.texto.startsWith(QString::fromUtf8(c.texto))) << p.texto.toStdString();
        EXPECT_EQ(p.titulo, QStringLiteral("Aviso al Usuario"));
        if (c.totales.empty()) {
            EXPECT_EQ(p.texto, QString::fromUtf8(c.texto));
            EXPECT_EQ(p.estilo, estilo::Information);
            EXPECT_TRUE(abiertos.isEmpty());
        } else {
            EXPECT_EQ(p.estilo, estilo::YesNo | estilo::Question);
            EXPECT_EQ(abiertos, QStringList{RutaInforme()});
        }
        EXPECT_FALSE(w.isVisible());
    }
}

// The run corrects the company: a range that is no range (a date that is no date, dates the
// wrong way round) is named before anything is read or changed. One box names the field and
// what it holds, the cursor goes to it, the window stays, no net is corrected and the report of
// the run before is as it was.
TEST_F(VentanaNetos, UnRangoQueNoEsRangoNoCorrigeNada) {
    UnaVenta(1331);  // a run on March corrects its net
    const QStringList netos = Netos();
    {
        ArchivoTexto previo(RutaInforme());
        previo.Escribe(QStringLiteral("el informe de la corrida anterior"));
        previo.Cierra();
    }
    const QStringList informePrevio = Informe();
    const struct {
        const char *desde, *hasta, *campo, *texto;
    } casos[] = {
        {"31/02/2024", "31/03/2024", "FDesde",
         "El campo \"Fecha desde\" debe tener una fecha válida, como 31/12/2024 (tiene \"31/02/2024\")."},
        {"01/03/2024", "marzo", "FHasta",
         "El campo \"Fecha hasta\" debe tener una fecha válida, como 31/12/2024 (tiene \"marzo\")."},
        {"31/03/2024", "01/03/2024", "FHasta",
         "El campo \"Fecha hasta\" no puede ser anterior al campo \"Fecha desde\", 31/03/2024 (tiene \"01/03/2024\")."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        guion->Olvida();
        frmKVLIVADIF w;
        w.show();
        Campo(w, "FDesde")->setText(QString::fromUtf8(c.desde));
        Campo(w, "FHasta")->setText(QString::fromUtf8(c.hasta));
        w.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(w.focusWidget(), Campo(w, c.campo));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
        EXPECT_EQ(Netos(), netos);
        EXPECT_EQ(Informe(), informePrevio);
    }
}

// The temporary folder on a disk that fills half-way through the report: the corrections made
// are in it, it says it is incomplete, and the run ends telling so and what it changed, never
// as finished nor offering the report; the window stays open.
TEST_F(VentanaNetos, UnInformeCortadoSeDiceYNoSeOfrece) {
#ifdef _WIN32
    GTEST_SKIP() << "a small file system of its own is a Linux mount";
#else
    for (int i = 1; i <= 150; ++i)
        ASSERT_TRUE(InsertaLineaAsiento(Base(), VentaACorregir(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), i)));
    DiscoLleno disco(carpeta.archivo(QStringLiteral("temp")), 8, false);
    if (!disco.Hecho()) GTEST_SKIP() << disco.Motivo().toStdString();
    VariableEntorno temp("TEMP", disco.ruta());
    frmKVLIVADIF w;
    w.show();
    w.ChkMurgal->setChecked(true);
    w.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    const QString texto = guion->preguntas()[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo escribir el informe ") + RutaInforme())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("termina con \"INFORME INCOMPLETO\"")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Cada cambio hecho está en el informe.")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Finalizado")));
    EXPECT_FALSE(texto.contains(QStringLiteral("¿Desea abrirlo?")));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(w.isVisible());
    const QStringList lineas = Informe();
    EXPECT_EQ(lineas.last(), LineaInformeIncompleto);
    // Every voucher whose amounts changed is listed.
    const QString informe = lineas.join(QLatin1Char('\n'));
    for (const QString& n : ConsultaEnBase(Base(), QStringLiteral("SELECT NUMERO FROM MV_ASIENTOS WHERE "
                                                                  "LIVA_IMPNETONGRAV = 0 OR LIVA_IMPNETOGRAV <> 1000")))
        EXPECT_TRUE(informe.contains(QStringLiteral("FC0001") + n)) << n.toStdString();
    EXPECT_FALSE(ConsultaEnBase(Base(), QStringLiteral("SELECT NUMERO FROM MV_ASIENTOS WHERE LIVA_IMPNETONGRAV = 0")).isEmpty());
#endif
}

// Leaving after an error shows nothing more and keeps the window open for another try.
TEST_F(VentanaNetos, AbandonarTrasUnErrorDejaLaVentanaAbierta) {
    UnaVenta();
    ASSERT_TRUE(EjecutaEnBase(Base(), QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_IMPNETOGRAV = NULL")));
    frmKVLIVADIF w;
    w.show();
    guion->Responde(respuesta::Abort);
    w.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error")));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
    w.Marco.Salir->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace kv::prueba
