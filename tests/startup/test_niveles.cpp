// The account-code levels read from the configuration table, and the "start" of a report.
#include "platform/utilidades/util_windows.h"
#include "startup/fixture_modglobal.h"
#include "startup/modglobal_niveles.h"

namespace kv::prueba {
namespace {

// Level values are globals, so they are reset before and after each test.
class NivelesTest : public ConModGlobal {
protected:
    void SetUp() override {
        ConModGlobal::SetUp();
        ast::ReiniciaNiveles();
    }
    void TearDown() override {
        ast::ReiniciaNiveles();
        ConModGlobal::TearDown();
    }
    // Only non-null entries write a row, so a null leaves that level's key missing.
    static void Niveles(const std::array<const char*, 6>& valores) {
        const char* claves[] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                "Digitos_SubRubro", "Digitos_Cuenta",      "Digitos_SubCuenta"};
        for (size_t i = 0; i < 6; ++i)
            if (valores[i]) Pon(QLatin1String(claves[i]), QString::fromLatin1(valores[i]));
    }
    // The six level widths followed by their total; Posiciones gives each level's end position
    // followed by the account length.
    static std::array<qint16, 7> Digitos() {
        using namespace ast;
        return {gDigitosCapitulo, gDigitosSubCapitulo, gDigitosRubro, gDigitosSubRubro,
                gDigitosCuenta,   gDigitosSubCuenta,   gDigitosTotal};
    }
    static std::array<qint16, 7> Posiciones() {
        using namespace ast;
        return {gPosCapitulo, gPosSubCapitulo, gPosRubro, gPosSubRubro, gPosCuenta, gPosSubCuenta, gLargoCuenta};
    }
};

TEST_F(NivelesTest, DigitosYPosicionesSegunLasClaves) {
    struct Caso {
        const char* nombre;
        std::array<const char*, 6> valores;
        std::array<qint16, 7> digitos, posiciones;
    } casos[] = {
        {"habitual", {"1", "1", "2", "2", "2", "3"}, {1, 1, 2, 2, 2, 3, 11}, {1, 2, 4, 6, 8, 11, 11}},
        {"sin claves", {}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        // Leading numbers only; halves to even. A position rounds the running sum, not each level.
        {"textos", {"3abc", "x2", " 2.5", "3.5", "", "1"}, {3, 0, 2, 4, 0, 1, 10}, {3, 3, 6, 10, 10, 11, 11}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the level keys left by the previous case.
        Ejecuta(gDB(), QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'DIGITOS%'"));
        Niveles(c.valores);
        ast::ObtieneDigitosNiveles();
        ast::ObtienePosicionesNiveles();
        EXPECT_EQ(Digitos(), c.digitos);
        EXPECT_EQ(Posiciones(), c.posiciones);
    }
}

TEST_F(NivelesTest, DesbordamientoLlegaAlLlamador) {
    // 30000 + 30000 does not fit in 16 bits, so loading the widths throws ErrorVB with the
    // overflow number.
    Niveles({"30000", "30000", "0", "0", "0", "0"});
    try {
        ast::ObtieneDigitosNiveles();
        FAIL() << "sin error";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::Desbordamiento);
    }
    // Only the first key changes; 40000 alone does not fit, and the position load is expected to
    // throw.
    Niveles({"40000", "0", "0", "0", "0", "0"});
    EXPECT_THROW(ast::ObtienePosicionesNiveles(), ErrorVB);
}

TEST(EjecutaStart, ComillasSoloCuandoHacenFalta) {
    // A path with a blank is quoted for start unless it already contains a quote.
    EXPECT_EQ(ast::LineaStart("/tmp/a.txt"), QStringLiteral("start /tmp/a.txt"));
    EXPECT_EQ(ast::LineaStart("/tmp/mis datos/a.txt"), QStringLiteral("start \"/tmp/mis datos/a.txt\""));
    EXPECT_EQ(ast::LineaStart("\"/tmp/mis datos\"/a.txt"), QStringLiteral("start \"/tmp/mis datos\"/a.txt"));

    QStringList abiertos;
    bool abre = true;
    auto anterior = UtilWin().EstableceAbridor([&](const QString& archivo, const QString&) {
        abiertos << archivo;
        return abre;
    });
    // Null and true as the second argument both open the file, and the opener receives the path
    // without quotes.
    ast::EjecutaStart(QStringLiteral("/tmp/mis datos/a.txt"), Valor::Null());
    ast::EjecutaStart(QStringLiteral("/tmp/b.txt"), true);
    EXPECT_EQ(abiertos, (QStringList{"/tmp/mis datos/a.txt", "/tmp/b.txt"}));
    abre = false;
    // When the opener reports failure, EjecutaStart throws ErrorVB.
    EXPECT_THROW(ast::EjecutaStart(QStringLiteral("/tmp/c.txt"), true), ErrorVB);
    UtilWin().EstableceAbridor(anterior);
}

}  // namespace
}  // namespace kv::prueba
