// The IVA-account control on a generated company: the sales vouchers it reports are exactly
// the ones planted without their IVA account or with another amount on it, and a clean
// purchases book gives an empty report.
#include "comun/base_asientos.h"
#include "demo/generador.h"
#include "ivabooks/control_cuenta_iva.h"
#include "ivabooks/cuenta_iva.h"
#include "platform/basic/regional.h"
#include "startup/modglobal.h"

namespace kv::prueba {
namespace {

class CuentaIvaDemoTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        demo::OpcionesGenerador op;
        op.comprobantes = 3000;
        demo::GeneraEmpresa(Base(), op);
        ConectaGlobal();
    }
    QStringList Corre(bool compras) {
        AvanceMudo avance;
        // The control keeps a reference to the settings: they live as long as it does.
        const Regional coma(QLatin1Char(','));
        CuentasIVA cuentas(gDB(), [](const QString& clave) { return ModGlobal::Cfg(clave); });
        EntradasCuentaIVA e{"01/01/2024", "31/12/2024", cuentas.CuentaIVA(compras), compras};
        ControlCuentaIVA c(std::move(e), ServiciosControl{gDB(), coma, *guion, avance, carpeta.ruta(),
                                                          [](const ErrorVB&) { return 3; }});
        EXPECT_TRUE(c.Ejecuta());
        return LeeLineasAnsi(c.RutaInforme());
    }
};

TEST_F(CuentaIvaDemoTest, VentasListaLoPlantadoYComprasNada) {
    QStringList informados;
    for (const QString& l : Corre(false)) {
        const QStringList f = l.split('\t');
        // The missing-account line joins the voucher number; the amount line keeps it apart.
        if (f.last().startsWith("No esta"))
            informados << "SinCuentaIVA\t" + f[0] + '\t' + f[1];
        else
            informados << "ImporteCuentaIVA\t" + f[4] + '\t' + f[5] + f[6] + f[7];
    }
    informados.sort();
    QStringList plantados = ConsultaEnBase(Base(), "SELECT FALLA || char(9) || TC || char(9) || SUCURSAL || NUMERO || LETRA "
                                                   "FROM AUX_FALLAS_PLANTADAS WHERE FALLA IN ('SinCuentaIVA', 'ImporteCuentaIVA')");
    plantados.sort();
    EXPECT_GT(plantados.size(), 1);
    EXPECT_EQ(informados, plantados);
    EXPECT_EQ(Corre(true), QStringList());
}

}  // namespace
}  // namespace kv::prueba
