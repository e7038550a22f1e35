// The date-range control FhOcx: its nine periods, the date checks on Enter, the key filter and
// the range taken when a box loses the focus.
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos_guion.h"
#include "widgets/ayuda_carga.h"
#include "widgets/fhocx.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kv {
namespace {

// Each test gets a scripted dialog seam and a fixed clock. SetUp swaps in a DialogosGuion that
// records the boxes asked instead of showing them, and points FhOcx's clock at `hoy`; TearDown
// puts the previous clock back and passes nullptr, which the dialog tests show returns the seam to
// the unattended dialogs.
class FhOcxPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        guion = std::make_shared<DialogosGuion>();
        EstableceDialogos(guion);
        // The lambda reads `hoy` on each call, so a test may change `hoy` after SetUp and the next
        // control computes its periods from that day. The previous clock is kept because the new
        // one captures `this`, which is gone once the fixture ends.
        relojAnterior = FhOcx::EstableceReloj([this] { return hoy; });
    }
    void TearDown() override {
        FhOcx::EstableceReloj(relojAnterior);
        EstableceDialogos(nullptr);
    }
    // The message boxes asked, as "title|style|text".
    QStringList Cajas() const {
        // Joins each recorded question into one string, so a test compares every box asked with
        // one list, e.g. "Aviso al Operador|16|Debe ingresar una fecha!!!". Style 16 is the one
        // shown with the Critical icon.
        QStringList cajas;
        for (const auto& p : guion->preguntas())
            cajas << p.titulo + QLatin1Char('|') + QString::number(p.estilo) + QLatin1Char('|') + p.texto;
        return cajas;
    }
    // Checks the stored range, which is distinct from the text in the two boxes; the overload
    // below checks the boxes. Many tests set one and expect the other unchanged.
    static void Rango(const FhOcx& f, const char* desde, const char* hasta) {
        EXPECT_EQ(f.Fh_Desde, desde);
        EXPECT_EQ(f.Fh_Hasta, hasta);
    }
    static void Cajas(const FhOcx& f, const char* desde, const char* hasta) {
        EXPECT_EQ(f.txtFechas[0]->text(), desde);
        EXPECT_EQ(f.txtFechas[1]->text(), hasta);
    }

    // From this Wednesday, "Semana Actual" is Sunday 11/02 to Saturday 17/02, and "Mes Actual"
    // ends on 29/02.
    QDate hoy{2024, 2, 14};  // a Wednesday of a leap-year February
    std::shared_ptr<DialogosGuion> guion;
    FhOcx::RelojFecha relojAnterior;
};

// The control inside a window, with a field after it and a default button, as a window
// holds it; shown and active so that the focus and the keys are real.
class Anfitrion : public QDialog {
public:
    // The field comes after the control, so leaving the second date box moves the focus to
    // `siguiente`. The default button lets the Enter tests prove that Enter in a date box never
    // clicks it.
    Anfitrion() {
        auto* capa = new QVBoxLayout(this);
        fh = new FhOcx(this);
        capa->addWidget(fh);
        siguiente = new QLineEdit(this);
        siguiente->setObjectName("siguiente");
        capa->addWidget(siguiente);
        aceptar = new QPushButton("Aceptar", this);
        aceptar->setDefault(true);
        capa->addWidget(aceptar);
    }
    // The tests assert on this result: unless the window is active, focus changes and key clicks
    // would not reach the widgets.
    bool Muestra() {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    FhOcx* fh = nullptr;
    QLineEdit* siguiente = nullptr;
    QPushButton* aceptar = nullptr;
};

TEST_F(FhOcxPrueba, AlCrearseMuestraFechaConCajasYRangoVacios) {
    FhOcx f;
    ASSERT_EQ(f.CmbComboFH->count(), 9);
    QStringList lista;
    for (int i = 0; i < f.CmbComboFH->count(); ++i) lista << f.CmbComboFH->itemText(i);
    EXPECT_EQ(lista, (QStringList{"Fecha", "Semana Actual", "Semana Proxima", "Semana Pasada", "Mes Actual",
                                  "Año Actual", "Mes Pasado", "Año pasado", "Todo"}));
    EXPECT_EQ(lista, FhOcx::Periodos());
    EXPECT_FALSE(f.CmbComboFH->isEditable());
    EXPECT_EQ(f.CmbComboFH->currentText(), "Fecha");
    Cajas(f, "", "");
    Rango(f, "", "");
    EXPECT_EQ(f.PeriodoSeleccionado, "Fecha");
    EXPECT_EQ(f.Label2->text(), "Hasta");
    // Each box carries, under PropiedadCampo, the name of the field it stands for.
    EXPECT_EQ(f.txtFechas[0]->property(PropiedadCampo).toString(), "FECHA_DESDE");
    EXPECT_EQ(f.txtFechas[1]->property(PropiedadCampo).toString(), "FECHA_HASTA");
    for (QWidget* w : {static_cast<QWidget*>(f.CmbComboFH), static_cast<QWidget*>(f.txtFechas[0]),
                       static_cast<QWidget*>(f.txtFechas[1]), static_cast<QWidget*>(f.Label2)})
        EXPECT_EQ(w->font().family(), "Calibri") << w->objectName().toStdString();
    // The range is also read by name.
    f.Fh_Desde = "01/01/2024";
    // The range members are also Qt properties, so reading or writing by name reaches the same
    // values.
    EXPECT_EQ(f.property("Fh_Desde").toString(), "01/01/2024");
    EXPECT_TRUE(f.setProperty("Fh_Hasta", QString("31/01/2024")));
    EXPECT_EQ(f.Fh_Hasta, "31/01/2024");
    EXPECT_EQ(f.property("PeriodoSeleccionado").toString(), "Fecha");
}

TEST_F(FhOcxPrueba, LosNuevePeriodos) {
    struct Caso {
        QDate hoy;
        const char* periodo;
        const char* desde;
        const char* hasta;
    };
    // Sunday and Saturday of the same week show that the week runs from Sunday to Saturday
    // whichever day it is. Example: from Thursday 02/01/2025 the current week is 29/12 to 04/01,
    // so the past week is 22/12/2024 to 28/12/2024.
    const QDate miercoles(2024, 2, 14), domingo(2024, 3, 10), sabado(2024, 3, 16);
    const Caso casos[] = {
        {miercoles, "Fecha", "14/02/2024", "14/02/2024"},
        {miercoles, "Semana Actual", "11/02/2024", "17/02/2024"},
        {miercoles, "Semana Proxima", "18/02/2024", "24/02/2024"},
        {miercoles, "Semana Pasada", "04/02/2024", "10/02/2024"},
        {miercoles, "Mes Actual", "01/02/2024", "29/02/2024"},  // leap year
        {miercoles, "Año Actual", "01/01/2024", "31/12/2024"},
        {miercoles, "Mes Pasado", "01/01/2024", "31/01/2024"},
        {miercoles, "Año pasado", "01/01/2023", "31/12/2023"},
        {miercoles, "Todo", "01/01/1980", "31/12/2220"},
        // Weeks run from Sunday to Saturday.
        {domingo, "Semana Actual", "10/03/2024", "16/03/2024"},
        {sabado, "Semana Actual", "10/03/2024", "16/03/2024"},
        {domingo, "Semana Pasada", "03/03/2024", "09/03/2024"},
        {sabado, "Semana Proxima", "17/03/2024", "23/03/2024"},
        // Month ends and year turns.
        {QDate(2023, 2, 3), "Mes Actual", "01/02/2023", "28/02/2023"},
        {QDate(2025, 1, 15), "Mes Pasado", "01/12/2024", "31/12/2024"},
        {QDate(2023, 3, 31), "Mes Pasado", "01/02/2023", "28/02/2023"},
        {QDate(2024, 12, 31), "Mes Actual", "01/12/2024", "31/12/2024"},
        {QDate(2025, 1, 2), "Semana Pasada", "22/12/2024", "28/12/2024"},
        {QDate(2024, 12, 30), "Semana Proxima", "05/01/2025", "11/01/2025"},
        {QDate(2024, 1, 5), "Año pasado", "01/01/2023", "31/12/2023"},
        {QDate(2024, 7, 4), "Fecha", "04/07/2024", "04/07/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.hoy.toString("dd/MM/yyyy").toStdString());
        // `hoy` is set before the control is built, so its clock gives this case's day.
        hoy = c.hoy;
        FhOcx f;
        f.ComboText(QString::fromUtf8(c.periodo));
        EXPECT_EQ(f.CmbComboFH->currentText(), QString::fromUtf8(c.periodo));
        Rango(f, c.desde, c.hasta);
        Cajas(f, c.desde, c.hasta);
        EXPECT_EQ(f.PeriodoSeleccionado, QString::fromUtf8(c.periodo));
    }
}

TEST_F(FhOcxPrueba, ComboTextIgnoraMayusculasYDescartaLoQueNoEsPeriodo) {
    FhOcx f;
    // Case is ignored, and the period is shown with the list's own spelling.
    f.ComboText("mes pasado");
    EXPECT_EQ(f.CmbComboFH->currentText(), "Mes Pasado");
    Rango(f, "01/01/2024", "31/01/2024");
    // Case folding covers the Ñ as well: "AÑO PASADO" selects "Año pasado".
    f.ComboText("AÑO PASADO");
    EXPECT_EQ(f.CmbComboFH->currentText(), "Año pasado");
    EXPECT_EQ(f.PeriodoSeleccionado, "Año pasado");
    Rango(f, "01/01/2023", "31/12/2023");
    // Not one of the nine: list, boxes and range stay.
    f.txtFechas[0]->setText("05/05/2023");
    for (const char* texto : {"Quincena", "", " Todo", "Mes"}) {
        f.ComboText(texto);
        EXPECT_EQ(f.CmbComboFH->currentText(), "Año pasado") << texto;
        Rango(f, "01/01/2023", "31/12/2023");
        Cajas(f, "05/05/2023", "31/12/2023");
        EXPECT_EQ(f.PeriodoSeleccionado, "Año pasado");
    }
    // The same period again computes it again.
    f.ComboText("Año pasado");
    // Choosing the period that is already selected computes it again and overwrites the typed
    // "05/05/2023".
    Cajas(f, "01/01/2023", "31/12/2023");
}

TEST_F(FhOcxPrueba, ElegirConElTecladoCalculaElRango) {
    Anfitrion a;
    ASSERT_TRUE(a.Muestra());
    FhOcx& f = *a.fh;
    f.CmbComboFH->setFocus();
    QTest::keyClick(f.CmbComboFH, Qt::Key_Down);  // Fecha -> Semana Actual
    EXPECT_EQ(f.CmbComboFH->currentText(), "Semana Actual");
    Rango(f, "11/02/2024", "17/02/2024");
    EXPECT_EQ(f.PeriodoSeleccionado, "Semana Actual");
    QTest::keyClick(f.CmbComboFH, Qt::Key_End);  // Todo
    Rango(f, "01/01/1980", "31/12/2220");
    // Picking the period already shown computes it again over what was typed.
    f.txtFechas[1]->setText("01/01/2000");
    // Emitting activated stands for picking the same item again. The index does not change, yet
    // the typed 01/01/2000 is still replaced.
    emit f.CmbComboFH->activated(f.CmbComboFH->currentIndex());
    Cajas(f, "01/01/1980", "31/12/2220");
}

// fDiaSem gives the weekday as text, 1 for Sunday to 7 for Saturday, and ignores any time part
// (Saturday 23:59 is still 7). It gives an empty text for an impossible day such as 30/02, for
// text that is not a date, for an empty Valor and for Null.
TEST_F(FhOcxPrueba, DiaDeLaSemanaYUltimoDiaDelMes) {
    FhOcx f;
    struct Dia {
        Valor fecha;
        const char* dia;
    };
    const Dia dias[] = {
        {QDateTime(QDate(2024, 3, 10), QTime()), "1"},  // Sunday
        {QDateTime(QDate(2024, 3, 16), QTime(23, 59)), "7"},
        {"14/02/2024", "4"},
        {"29/02/2024", "5"},
        {"30/02/2024", ""},
        {"no es fecha", ""},
        {Valor(), ""},
        {Valor::Null(), ""},
    };
    for (const Dia& d : dias) EXPECT_EQ(f.fDiaSem(d.fecha), d.dia);

    struct Mes {
        const char* mes;
        const char* anio;
        qint16 ultimo;
    };
    // These cases follow the Gregorian leap rules: 2000 is a leap year and 1900 is not. A leading
    // zero in the month ("02") is accepted.
    const Mes meses[] = {{"2", "2024", 29}, {"02", "2023", 28}, {"2", "2000", 29}, {"2", "1900", 28},
                         {"4", "2024", 30}, {"12", "2024", 31}, {"1", "2220", 31}};
    for (const Mes& m : meses) EXPECT_EQ(f.fUltimoDiaDelMes(m.mes, m.anio), m.ultimo) << m.mes << "/" << m.anio;
    // A month outside 1 to 12, an empty month or non-numeric text must throw ErrorVB with
    // TiposNoCoinciden. ADD_FAILURE runs only when nothing was thrown.
    for (const auto& [mes, anio] : {std::pair{"13", "2024"}, std::pair{"", "2024"}, std::pair{"x", "y"}}) {
        try {
            f.fUltimoDiaDelMes(mes, anio);
            ADD_FAILURE() << mes << "/" << anio;
        } catch (const ErrorVB& e) {
            EXPECT_EQ(e.Number, errores::TiposNoCoinciden);
        }
    }
}

TEST_F(FhOcxPrueba, CargarPeriodoEscribeLasCajasYElRangoEsperaAlFoco) {
    FhOcx f;
    f.CargarPeriodo("Todo", "05/03/2024", "no es fecha");
    EXPECT_EQ(f.CmbComboFH->currentText(), "Todo");
    Cajas(f, "05/03/2024", "31/12/2220");  // only the valid date replaces the period's
    Rango(f, "01/01/1980", "31/12/2220");
    // Losing the focus in either box copies both box texts into the range; until then, the range
    // is the period's.
    f.txtFechas_LostFocus(1);  // either box: both texts
    Rango(f, "05/03/2024", "31/12/2220");
    // Without a period the list stays.
    f.CargarPeriodo("", "01/01/2024", "31/01/2024");
    EXPECT_EQ(f.CmbComboFH->currentText(), "Todo");
    Cajas(f, "01/01/2024", "31/01/2024");
    Rango(f, "05/03/2024", "31/12/2220");
    // MostrarFechas puts the range back into the boxes.
    f.MostrarFechas();
    Cajas(f, "05/03/2024", "31/12/2220");
}

TEST_F(FhOcxPrueba, ColorDeFondo) {
    FhOcx f;
    qint32 color = 0;
    // A zero colour is rewritten in place to 0x8000000F, and the background takes the application
    // palette's Button colour.
    f.DefineColorFondo(color);
    EXPECT_EQ(quint32(color), 0x8000000Fu);
    EXPECT_EQ(f.PicFondo->palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Button));
    color = 0x00FF8000;  // &HBBGGRR: blue FF, green 80, red 00
    f.DefineColorFondo(color);
    EXPECT_EQ(color, 0x00FF8000);
    EXPECT_EQ(f.PicFondo->palette().color(QPalette::Window), QColor(0x00, 0x80, 0xFF));
    // Without autoFillBackground, the Window colour of the palette would not be painted.
    EXPECT_TRUE(f.PicFondo->autoFillBackground());
}

TEST_F(FhOcxPrueba, EnterRevisaLaFechaYAvanza) {
    const QString vacia = "Aviso al Operador|16|Debe ingresar una fecha!!!";
    const QString invalida = QString::fromUtf8("Aviso al Operador|16|Debe ingresar un formato de fecha válido!!!");
    const QString orden = "Aviso al Operador|16|La fecha hasta no puede ser menor a la fecha desde";
    struct Caso {
        const char* nombre;
        const char* desde;
        const char* hasta;
        int caja;             // where Enter is pressed
        QString aviso;        // empty: none, the focus moves on and the range is taken
    };
    // "Hasta menor por la hora" compares with the time: 10:00 on 10/03 is later than the midnight
    // of the bare "10/03/2024". The order check also needs a valid first date, so "xx" with Enter
    // in the second box raises nothing.
    const Caso casos[] = {
        {"desde vacia", "   ", "31/03/2024", 0, vacia},
        {"hasta vacia", "01/03/2024", "", 1, vacia},
        {"desde invalida", "32/01/2024", "31/03/2024", 0, invalida},
        {"hasta invalida", "01/03/2024", "31/02/2024", 1, invalida},
        {"hasta menor", "10/03/2024", "01/03/2024", 1, orden},
        {"hasta menor por la hora", "10/03/2024 10:00", "10/03/2024", 1, orden},
        // The order is checked only on Enter in the second box.
        {"desde mayor", "10/03/2024", "01/03/2024", 0, {}},
        {"desde valida", "01/03/2024", "31/03/2024", 0, {}},
        {"hasta valida", "01/03/2024", "31/03/2024", 1, {}},
        {"hasta igual", "01/03/2024", "01/03/2024", 1, {}},
        // A first box without a date has no order to check.
        {"desde invalida con Enter en hasta", "xx", "31/03/2024", 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The script is shared by every case, so its recorded boxes are cleared first.
        guion->Olvida();
        Anfitrion a;
        ASSERT_TRUE(a.Muestra());
        FhOcx& f = *a.fh;
        // From 14/02/2024, "Mes Pasado" sets the range to 01/01/2024 to 31/01/2024. A case that
        // warns must leave this range untouched, showing that the bad text was not taken.
        f.ComboText("Mes Pasado");
        f.txtFechas[0]->setText(QString::fromUtf8(c.desde));
        f.txtFechas[1]->setText(QString::fromUtf8(c.hasta));
        QLineEdit* caja = f.txtFechas[size_t(c.caja)];
        caja->setFocus();
        QSignalSpy pulsado(a.aceptar, &QPushButton::clicked);
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_EQ(pulsado.count(), 0);  // Enter belongs to the box, never to the default button
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(Cajas(), QStringList{c.aviso});
            // After a warning, the focus stays in the box so that the date can be corrected.
            EXPECT_EQ(QApplication::focusWidget(), caja);
            Rango(f, "01/01/2024", "31/01/2024");
        } else {
            EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join("\n").toStdString();
            // When the check passes, Enter acts like moving on: from the first box to the second,
            // and from the second to the next field. The range is taken as typed.
            EXPECT_EQ(QApplication::focusWidget(), c.caja == 0 ? f.txtFechas[1] : a.siguiente);
            Rango(f, c.desde, c.hasta);
        }
    }
}

TEST_F(FhOcxPrueba, SalirDeUnaCajaTomaAmbasSinRevisar) {
    Anfitrion a;
    ASSERT_TRUE(a.Muestra());
    FhOcx& f = *a.fh;
    f.txtFechas[0]->setFocus();
    f.txtFechas[0]->setText("10/03/2024");
    f.txtFechas[1]->setText("01/03/2024");
    // Leaving for the next field copies both box texts without any check.
    a.siguiente->setFocus();  // leaving with a first date after the last one: no check
    Rango(f, "10/03/2024", "01/03/2024");
    EXPECT_TRUE(Cajas().isEmpty());
    // Moving between the boxes takes both, too.
    f.txtFechas[1]->setFocus();
    f.txtFechas[0]->setText("abc");
    // Moving from the second box to the first also takes both texts, even one that is not a date,
    // such as "abc".
    f.txtFechas[0]->setFocus();
    Rango(f, "abc", "01/03/2024");
}

TEST_F(FhOcxPrueba, AlEntrarSeSeleccionaTodoYLasTeclasSeFiltran) {
    Anfitrion a;
    ASSERT_TRUE(a.Muestra());
    FhOcx& f = *a.fh;
    f.txtFechas[1]->setText("31/01/2024");
    f.txtFechas[0]->setFocus();
    // Entering by Tab selects the whole text of the box. The next steps show the same for focus
    // set directly.
    QTest::keyClick(f.txtFechas[0], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.txtFechas[1]);
    EXPECT_EQ(f.txtFechas[1]->selectedText(), "31/01/2024");
    // Also when the focus comes by other means than the keyboard.
    f.txtFechas[0]->setText("01/01/2024");
    a.siguiente->setFocus();
    f.txtFechas[0]->setFocus();
    EXPECT_EQ(f.txtFechas[0]->selectedText(), "01/01/2024");
    f.txtFechas[1]->setFocus();
    EXPECT_EQ(f.txtFechas[1]->selectedText(), "31/01/2024");
    // Typing replaces the selection; the utility library's date filter changes "-" and "."
    // into "/" and drops letters.
    QTest::keyClicks(f.txtFechas[1], "1a5-0x2.2024");
    // Because the text was selected, typing replaces it: the letters a and x are dropped, and "-"
    // and "." become "/", so "1a5-0x2.2024" ends as "15/02/2024".
    EXPECT_EQ(f.txtFechas[1]->text(), "15/02/2024");
    int tecla = 'b';
    // The key code is passed by reference. A letter is set to 0 and so swallowed, while "-" is
    // turned into "/".
    f.txtFechas_KeyPress(1, tecla);
    EXPECT_EQ(tecla, 0);
    tecla = '-';
    f.txtFechas_KeyPress(0, tecla);
    EXPECT_EQ(tecla, '/');
    // Keys other than Enter do nothing in the handler.
    f.txtFechas_KeyDown(1, Qt::Key_Down);
    EXPECT_TRUE(Cajas().isEmpty());
}

}  // namespace
}  // namespace kv
