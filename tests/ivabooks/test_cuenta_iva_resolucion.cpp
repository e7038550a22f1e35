// Which IVA account each book takes: the motive's accounts first, then the company's row of
// TA_CUENTASIVA by IVA condition, then the configuration; and the window's account box.
#include "comun/base_asientos.h"
#include "ivabooks/cuenta_iva.h"
#include "ivabooks/frmkvlivadif2.h"
#include "platform/basic/archivo_texto.h"

#include <map>

namespace kv::prueba {
namespace {

using Cfg = std::map<QString, QString>;

class ResolucionTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
    }
    // The company's row: every column Null but the ones given.
    void Cuentas(const Cfg& columnas) {
        QStringList c, v;
        for (const auto& [col, val] : columnas) {
            c << col;
            v << "'" + val + "'";
        }
        if (c.isEmpty()) return;
        ASSERT_TRUE(EjecutaEnBase(Base(), "INSERT INTO TA_CUENTASIVA (" + c.join(',') + ") VALUES (" + v.join(',') + ")"));
    }
    CuentasIVA Resolutor(const Cfg& cfg) {
        return CuentasIVA(gDB(), [this, cfg](const QString& clave) {
            ++lecturasCfg;
            auto it = cfg.find(clave);
            return it == cfg.end() ? QStringLiteral(" ") : it->second;
        });
    }
    // The accounts in the order the tables list them: iva, rec, impInt, descuentos, percIva,
    // percIb, retGan, itc.
    QStringList Compras(int cond, const QString& motivo, const Cfg& cfg = {}) {
        const CuentasIVA::Salidas c = Resolutor(cfg).ObtieneCuentaIVACF(cond, motivo);
        return {c.iva, c.rec, c.impInt, c.descuentos, c.percIva, c.percIb, c.retGan, c.itc};
    }
    // iva, rec, percIva, percIb, impInt, descuentos, itc; sales have no withholding account.
    QStringList Ventas(int cond, const QString& motivo, const Cfg& cfg = {}) {
        const CuentasIVA::Salidas c = Resolutor(cfg).ObtieneCuentaIVADF(cond, motivo);
        EXPECT_EQ(c.retGan, QString());
        return {c.iva, c.rec, c.percIva, c.percIb, c.impInt, c.descuentos, c.itc};
    }
    int lecturasCfg = 0;
};

const Cfg kCompras = {{"CFI_IVARI", " 110 "}, {"CFI_IVARI1", "111"}, {"CFI_IVARI2", "112"}, {"CFI_IVARI3", "113"},
                      {"C_CFI_PERCIVA", "120"}, {"C_CFI_PERCIB", "121"}, {"C_CFI_PERCGAN", "122"},
                      {"C_CFI_IMPINT", "123"}, {"C_CFI_DESCUENTO", "124"}};

TEST_F(ResolucionTest, ComprasPorCondicion) {
    struct Caso { int cond; Cfg cambios; QString iva, rec; } casos[] = {
        {1, {}, "110", ""}, {2, {}, "110", "111"}, {3, {}, "112", ""}, {4, {}, "110", ""},
        {5, {}, "113", ""}, {6, {}, "112", ""}, {7, {}, "110", ""},
        {5, {{"CFI_IVARI3", "  "}}, "110", ""},  // its own column blank: the general account
        {0, {}, "110", ""},                       // no condition key
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(EjecutaEnBase(Base(), "DELETE FROM TA_CUENTASIVA"));
        Cfg fila = kCompras;
        for (const auto& [k, v] : c.cambios) fila[k] = v;
        Cuentas(fila);
        const QStringList o = Compras(c.cond, {});
        EXPECT_EQ(o[0], c.iva) << c.cond;
        EXPECT_EQ(o[1], c.rec) << c.cond;
        EXPECT_EQ(o.mid(2), (QStringList{"123", "124", "120", "121", "122", "123"})) << c.cond;
    }
}

TEST_F(ResolucionTest, ComprasImpuestoInternoYDescuentosDeLaConfiguracion) {
    Cfg fila = kCompras;
    fila.erase("C_CFI_IMPINT");
    fila.erase("C_CFI_DESCUENTO");
    Cuentas(fila);
    // No key: one blank, as the configuration reads a missing key.
    QStringList o = Compras(1, {});
    EXPECT_EQ(o[2], " ");
    EXPECT_EQ(o[7], " ");
    EXPECT_EQ(o[3], " ");
    o = Compras(1, {}, {{"CuentaImpuestoInterno", "600"}, {"CuentaDesCuentosRecibidos", "601"}});
    EXPECT_EQ(o[2], "600");
    EXPECT_EQ(o[7], "600");
    EXPECT_EQ(o[3], "601");
}

TEST_F(ResolucionTest, ComprasPorMotivo) {
    Cuentas(kCompras);
    ASSERT_TRUE(EjecutaEnBase(Base(), "INSERT INTO V_TA_INPUT_COMPRAS (IDMOTIVOCPRA, CONDIVA, CFI_IVARI, CFI_IVARNI,"
                                      " C_CFI_PERCIVA, C_CFI_PERCIB, C_CFI_PERCGAN, C_CFI_IMPINT, C_CFI_IMPITC,"
                                      " C_CFI_DESCUENTO) VALUES ('01', '2', '210', '211', '220', '221', '222', '223',"
                                      " '224', '225')"));
    EXPECT_EQ(Compras(2, " 01 "), (QStringList{"210", "211", "223", "225", "220", "221", "222", "224"}));
    // A condition the motive does not list: the company's row.
    EXPECT_EQ(Compras(3, "01"), (QStringList{"112", "", "123", "124", "120", "121", "122", "123"}));
}

TEST_F(ResolucionTest, SinFilaDeCuentasTodoVacioYSinLeerLaConfiguracion) {
    EXPECT_EQ(Compras(1, {}, {{"CuentaImpuestoInterno", "600"}}), QStringList(8));
    EXPECT_EQ(Ventas(1, {}, {{"CuentaImpuestoInterno", "600"}}), QStringList(7));
    EXPECT_EQ(lecturasCfg, 0);
}

TEST_F(ResolucionTest, VentasPorCondicion) {
    const Cfg base = {{"DFI_IVARNI", "311"}, {"DFI_IVACF", "312"}, {"DFI_IVARM", "313"}, {"DFI_IVAREC", "314"},
                      {"DFI_RETPERC", "315"}, {"DFI_RETIBTOS", "316"}, {"V_DFI_PERCIB", "317"},
                      {"V_DFI_IMPINT", "318"}, {"V_DFI_DESCUENTO", "319"}};
    struct Caso { int cond; bool conIvari; QString iva; } casos[] = {
        {3, true, "310"}, {3, false, "312"}, {4, false, "312"}, {2, false, "311"}, {6, false, "311"},
        {5, false, "313"}, {1, false, ""}, {0, true, "310"},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(EjecutaEnBase(Base(), "DELETE FROM TA_CUENTASIVA"));
        Cfg fila = base;
        if (c.conIvari) fila["DFI_IVARI"] = "310";
        Cuentas(fila);
        const QStringList o = Ventas(c.cond, {});
        // PERCIVA falls back on DFI_RETPERC; the ITC account on the internal-taxes one.
        EXPECT_EQ(o, (QStringList{c.iva, "314", "315", "317", "318", "319", "318"})) << c.cond << c.conIvari;
    }
}

TEST_F(ResolucionTest, VentasPorMotivoYDescuentosDeLaConfiguracion) {
    Cuentas({{"DFI_IVARI", "310"}, {"DFI_IVAREC", "314"}});
    ASSERT_TRUE(EjecutaEnBase(Base(), "INSERT INTO V_TA_INPUT_VENTAS (IDMOTIVOVTA, CONDIVA, DFI_IVARI, DFI_IVARNI,"
                                      " V_DFI_PERCIVA, V_DFI_PERCIB, V_DFI_IMPINT, V_DFI_IMPITC, V_DFI_DESCUENTO)"
                                      " VALUES ('07', '6', '410', '411', '412', '413', '', '', '')"));
    const QStringList o = Ventas(6, "07", {{"CuentaImpuestoInterno", "600"}, {"CuentaDesCuentosOtorgados", "601"}});
    EXPECT_EQ(o, (QStringList{"411", "314", "412", "413", "600", "601", "600"}));
}

TEST_F(ResolucionTest, ErrorDeLecturaPasaPorElDialogoDeDatos) {
    ASSERT_TRUE(EjecutaEnBase(Base(), "DROP TABLE TA_CUENTASIVA"));
    // The data layer answers its own failure first; the resolver then meets the closed result.
    guion->Responde(3);
    guion->Responde(3);  // Abort: the outputs stay as they are
    EXPECT_EQ(Compras(1, {}), QStringList(8));
    ASSERT_FALSE(guion->preguntas().empty());
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith("Ha ocurrido el Siguiente Error ("));
    const QStringList log = LeeLineasAnsi(carpeta.archivo("VQERR.LOG"));
    EXPECT_TRUE(log.join('\n').contains("CuentaIVACF Mensaje")) << log.join('\n').toStdString();
}

TEST_F(ResolucionTest, ElegirLibroPoneSuCuentaEnLaVentana) {
    Cfg fila = kCompras;
    fila["DFI_IVARI"] = "310";
    Cuentas(fila);
    ASSERT_TRUE(EjecutaEnBase(Base(), "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONDIVA', '4.5')"));
    frmKVLIVADIF2 w;
    w.Form_Load();
    EXPECT_EQ(w.txtfields[2]->text(), QString());  // nothing until a book is picked
    EXPECT_TRUE(w.optVentas->isChecked());
    w.optCompras->click();
    EXPECT_EQ(w.txtfields[2]->text(), "110");  // 4.5 rounds to the even 4
    ASSERT_TRUE(EjecutaEnBase(Base(), "UPDATE TA_CONFIGURACION SET VALOR = '5'"));
    w.optCompras->click();
    EXPECT_EQ(w.txtfields[2]->text(), "113");
    w.optVentas->click();
    EXPECT_EQ(w.txtfields[2]->text(), "310");
}

}  // namespace
}  // namespace kv::prueba
