// The balance control on a generated company: what it reports is exactly what the generator
// planted, and the run is reached from the main window's menu.
#include "app/frmcontrol.h"
#include "comun/base_asientos.h"
#include "demo/generador.h"
#include "entries/casientos.h"
#include "entries/control_balanceo.h"
#include "platform/basic/regional.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"

#include <QSet>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));

class BalanceoDemoTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        demo::OpcionesGenerador op;
        op.comprobantes = 4000;
        demo::GeneraEmpresa(Base(), op);
        ConectaGlobal();
    }
    // The planted vouchers of these kinds, as "TC<TAB>branch number letter", sorted.
    QStringList Plantados(const QString& fallas) const {
        QStringList r = ConsultaEnBase(Base(), "SELECT TC || char(9) || SUCURSAL || ' ' || NUMERO || ' ' || LETRA "
                                               "FROM AUX_FALLAS_PLANTADAS WHERE FALLA IN (" + fallas + ")");
        r.sort();
        return r;
    }
    // The vouchers of a balance report, in the same form.
    QStringList Informados() const {
        QStringList r;
        for (const QString& l : LineasInforme(ControlBalanceo::NombreInforme).mid(7)) {
            const QStringList f = l.split('\t');
            r << f.value(1) + '\t' + f.value(2);
        }
        return r;
    }
    bool Corre(EntradasBalanceo e) {
        AvanceMudo avance;
        ControlBalanceo c(std::move(e), ServiciosControl{gDB(), kComa, *guion, avance, carpeta.ruta(),
                                                         [](const ErrorVB&) { return 3; }});
        return c.Ejecuta();
    }
    static const inline QString kFueraDeTolerancia = "'DesbalanceoFueraTolerancia', 'FechasDistintas'";
};

TEST_F(BalanceoDemoTest, AnioCompletoListaLosDesbalancesPlantados) {
    ASSERT_TRUE(Corre({"2024", "", "1", {}, false}));
    QStringList informados = Informados();
    EXPECT_EQ(informados.size(), QSet<QString>(informados.begin(), informados.end()).size());  // one line per voucher
    informados.sort();
    const QStringList plantados = Plantados(kFueraDeTolerancia);
    ASSERT_GT(plantados.size(), 10);
    EXPECT_EQ(informados, plantados);

    // Below the threshold the ones within the tolerance show too.
    ASSERT_TRUE(Corre({"2024", "", "0,001", {}, false}));
    QStringList todos = Informados();
    todos.sort();
    EXPECT_EQ(todos, Plantados(kFueraDeTolerancia + ", 'DesbalanceoDentroTolerancia'"));
}

TEST_F(BalanceoDemoTest, ModoFechasListaLosComprobantesConDosFechas) {
    ASSERT_TRUE(Corre({"2024", "", "1", {}, true}));
    QStringList informados;
    for (const QString& l : LineasInforme(ControlBalanceo::NombreInformeFechas).mid(6)) {
        // "Subdiario:V  Comprobante: FC 0001-00000001A  Fecha:..."
        const QString c = l.section(QStringLiteral("Comprobante: "), 1).section(QStringLiteral("  Fecha:"), 0, 0);
        const QString numero = c.section(' ', 1).section('-', 1);
        informados << c.section(' ', 0, 0) + '\t' + c.section(' ', 1).section('-', 0, 0) + ' ' + numero.left(8) +
                          ' ' + numero.mid(8);
    }
    informados.sort();
    EXPECT_EQ(informados, Plantados("'FechasDistintas'"));
}

// Acts on the balance window once the menu has shown it (its load lets events run before).
void AlMostrarse(FrmControl& principal, std::function<void(CAsientos*)> accion) {
    auto* reloj = new QTimer(&principal);
    QObject::connect(reloj, &QTimer::timeout, &principal, [reloj, &principal, accion] {
        CAsientos* w = principal.findChild<CAsientos*>();
        if (!w || !w->isVisible()) return;
        reloj->deleteLater();
        reloj->stop();
        accion(w);
    });
    reloj->start(5);
}

// From the menu: the window opens with its defaults, runs, ends, and "Salir" releases it so
// the next opening starts afresh.
TEST_F(BalanceoDemoTest, CorridaDesdeElMenu) {
    EstableceEntornoControles({nullptr, &kComa, nullptr, [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); }});
    QStringList abiertos;
    auto anterior = UtilWin().EstableceAbridor([&](const QString& a, const QString&) {
        abiertos << a;
        return true;
    });
    FrmControl principal;
    principal.show();
    QStringList vistos;
    auto campo = [](CAsientos* w, const char* n) { return w->txtfields[size_t(Carga().IndiceCampo(QLatin1String(n), w->txtfields))]; };
    AlMostrarse(principal, [&](CAsientos* w) {
        vistos << campo(w, "Anio")->text() + "/" + campo(w, "Mes")->text() + "/" + campo(w, "Dif")->text();
        campo(w, "Anio")->setText("2024");
        campo(w, "Mes")->clear();
        QTest::mouseClick(w->Marco.Ejecutar, Qt::LeftButton);
        QTest::mouseClick(w->Marco.Salir, Qt::LeftButton);
    });
    principal.mnu_Balanceo->trigger();
    EXPECT_EQ(principal.findChild<CAsientos*>(), nullptr);
    const QString ruta = carpeta.archivo(ControlBalanceo::NombreInforme);
    EXPECT_EQ(abiertos, QStringList{ruta});
    QStringList informados = Informados();
    informados.sort();
    EXPECT_EQ(informados, Plantados(kFueraDeTolerancia));

    AlMostrarse(principal, [&](CAsientos* w) {
        vistos << campo(w, "Anio")->text() + "/" + campo(w, "Mes")->text() + "/" + campo(w, "Dif")->text();
        QTest::mouseClick(w->Marco.Salir, Qt::LeftButton);
    });
    principal.mnu_Balanceo->trigger();
    EXPECT_EQ(vistos, (QStringList{"2026/3/1", "2026/3/1"}));
    UtilWin().EstableceAbridor(anterior);
    EstableceEntornoControles({});
}

}  // namespace
}  // namespace kv::prueba
