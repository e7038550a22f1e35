// Every window of the program closes the three ways a user closes it: its own exit button, Esc
// (the same in every window while no run is going) and the window's close box. A window that saves its fields on
// closing has saved them, whichever way it went.
#include "app/frmacceso.h"
#include "con_programa.h"
#include "exports/frmunirarchivos.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

namespace kv::prueba {
namespace {

enum class Via { Boton, Esc, CuadroCierre };

struct CasoCierre {
    const char* nombre;
    std::function<QWidget*(QWidget* padre)> crea;
    const char* boton;  // its exit button's text ("" when it has none)
};

void PrintTo(const CasoCierre& c, std::ostream* os) { *os << c.nombre; }

template <class Ventana>
std::function<QWidget*(QWidget*)> Crea() {
    return [](QWidget* padre) -> QWidget* {
        auto* v = new Ventana(padre);
        v->Form_Load();
        return v;
    };
}

class Cierre : public ConPrograma, public ::testing::WithParamInterface<CasoCierre> {
protected:
    void SetUp() override {
        ConPrograma::SetUp();
        principal.show();
    }
};

QPushButton* BotonDe(QWidget* ventana, const QString& texto) {
    for (QPushButton* b : ventana->findChildren<QPushButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == texto) return b;
    return nullptr;
}

// Closes the window one way, as the user would; true when it is gone or hidden afterwards.
bool Cierra(QWidget* ventana, Via via, const QString& boton) {
    QPointer<QWidget> v(ventana);
    v->show();
    QApplication::setActiveWindow(v);
    if (!QTest::qWaitForWindowActive(v)) return false;
    switch (via) {
    case Via::Boton: {
        QPushButton* b = BotonDe(v, boton);
        if (!b) {
            ADD_FAILURE() << "no button " << boton.toStdString();
            return false;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    }
    case Via::Esc: {
        // Esc reaches the widget that has the focus first, as it does from the keyboard.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == v.data() ? foco : v.data(), Qt::Key_Escape);
        break;
    }
    case Via::CuadroCierre:
        // What the window's close box asks: the platform window is closed.
        v->windowHandle()->close();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return v.isNull() || !v->isVisible();
}

TEST_P(Cierre, ConSuBotonConEscYConElCuadroDeCierre) {
    const CasoCierre& c = GetParam();
    for (Via via : {Via::Boton, Via::Esc, Via::CuadroCierre}) {
        if (via == Via::Boton && QString::fromUtf8(c.boton).isEmpty()) continue;
        SCOPED_TRACE(int(via));
        QPointer<QWidget> v(c.crea(&principal));
        const bool cerrada = Cierra(v, via, QString::fromUtf8(c.boton));
        EXPECT_TRUE(cerrada);
        delete v.data();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, Cierre,
    ::testing::Values(CasoCierre{"Huecos", Crea<FrmHuecos>(), "Salir"},
                      CasoCierre{"NetosGravados", Crea<frmKVLIVADIF>(), "Salir"},
                      CasoCierre{"CuentaIVA", Crea<frmKVLIVADIF2>(), "Salir"},
                      CasoCierre{"Detalle", Crea<frmKVLIVADIF3>(), "Salir"},
                      CasoCierre{"Balanceo", Crea<CAsientos>(), "Salir"},
                      CasoCierre{"Ajuste", Crea<KV_AjusteDifBalanceo>(), "Salir"},
                      CasoCierre{"Estudios", Crea<FrmEstudioContable>(), "Salir"},
                      CasoCierre{"UnirArchivos", Crea<frmUnirArchivos>(), ""},
                      CasoCierre{"Acceso", [](QWidget* padre) -> QWidget* { return new frmAcceso(padre); }, "Cancelar"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The export and merge windows save their fields on closing, whichever way they are closed.
TEST_F(Cierre, LasVentanasQueGuardanAlCerrarGuardanDeCualquierManera) {
    int vez = 0;
    for (Via via : {Via::Boton, Via::Esc, Via::CuadroCierre}) {
        SCOPED_TRACE(int(via));
        const QString marca = QStringLiteral("marca%1").arg(++vez);
        auto* estudio = new FrmEstudioContable(&principal);
        estudio->Form_Load();
        estudio->txtfields[1]->setText(marca);
        ASSERT_TRUE(Cierra(estudio, via, QStringLiteral("Salir")));
        EXPECT_EQ(Cfg("TAREACONT"), marca);
        if (via == Via::Boton) continue;  // the merge window has no exit button of its own
        auto* unir = new frmUnirArchivos(&principal);
        unir->Form_Load();
        unir->txtDestino->setText(marca);
        ASSERT_TRUE(Cierra(unir, via, {}));
        EXPECT_EQ(Cfg("UT_Mervado_UnirDestino"), marca);
    }
}

}  // namespace
}  // namespace kv::prueba
