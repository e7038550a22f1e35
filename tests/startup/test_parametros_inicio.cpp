/*
 * Checks how ParametrosInicio::Lee turns a start-up string of `@Key=value;` pairs into fields, and
 * that ArmaParametrosInicio builds a string Lee reads back. A table of CasoInicio rows drives one
 * parameterized test that compares every field. Separate tests cover the connection string built
 * when EsOracle is set, the previous password kept when no password key appears, and the full
 * round trip.
 */
#include "startup/parametros_inicio.h"

#include <gtest/gtest.h>

namespace kv {

// One table row holds a display name, the input string and the expected value of each field Lee
// fills from it.
struct CasoInicio {
    const char* nombre;
    const char* cadena;
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* logeado;
    const char* clave;
    const char* caja;
    bool oracle;
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoInicio& c, std::ostream* os) { *os << c.nombre; }

class ParametrosInicioTabla : public ::testing::TestWithParam<CasoInicio> {};

TEST_P(ParametrosInicioTabla, LeeCadaClave) {
    const CasoInicio& c = GetParam();
    const ParametrosInicio p = ParametrosInicio::Lee(QString::fromUtf8(c.cadena));
    EXPECT_EQ(p.Servidor, QString::fromUtf8(c.servidor));
    EXPECT_EQ(p.BaseDatos, QString::fromUtf8(c.base));
    EXPECT_EQ(p.Usuario, QString::fromUtf8(c.usuario));
    EXPECT_EQ(p.UsuarioLogeado, QString::fromUtf8(c.logeado));
    EXPECT_EQ(p.ClaveUsuario, QString::fromUtf8(c.clave));
    EXPECT_EQ(p.Caja, QString::fromUtf8(c.caja));
    EXPECT_EQ(p.EsOracle, c.oracle);
}

// Keys match regardless of case, and spaces and extra `=` around a value are trimmed. A server
// `maquina/INST:1433` yields INST. A missing @Caja gives 1, but `@Caja=;` gives empty. A password
// equal to the database name, in any case, reads as `* *`. A leading `#` on the server sets
// EsOracle and is removed. When @UsuarioLogeado comes first, Usuario reads as `Logeado` followed
// by that value. A last value needs no closing `;`.
INSTANTIATE_TEST_SUITE_P(
    Casos, ParametrosInicioTabla,
    ::testing::Values(
        CasoInicio{"vacia", "", "", "", "", "", "", "1", false},
        CasoInicio{"completa", "@Server=SRV01; @DbName=EMPRESA; @Usuario=ANA; @Password=secreta; @Caja=3;",
                   "SRV01", "EMPRESA", "ANA", "ANA", "secreta", "3", false},
        CasoInicio{"instancia y puerto", "@Server = maquina/INST:1433 ; @DbName= E ;", "INST", "E", "", "", "", "1",
                   false},
        CasoInicio{"iguales y blancos", "@DbName= == EMPRESA == ;", "", "EMPRESA", "", "", "", "1", false},
        CasoInicio{"marca de clave guardada", "@DBNAME=Empresa; @PASSWORD=EMPRESA;", "", "Empresa", "", "", "* *",
                   "1", false},
        CasoInicio{"logeado antes que usuario", "@UsuarioLogeado=PEDRO; @Usuario=ANA;", "", "", "LogeadoPEDRO",
                   "PEDRO", "", "1", false},
        CasoInicio{"logeado propio", "@Usuario=ANA; @UsuarioLogeado = PEDRO;", "", "", "ANA", "PEDRO", "", "1",
                   false},
        CasoInicio{"oracle", "@Server=#ORA1; @DbName=XE; @Usuario=u; @Password=p;", "ORA1", "XE", "u", "u", "p",
                   "1", true},
        CasoInicio{"caja vacia", "@Caja=;", "", "", "", "", "", "", false},
        CasoInicio{"formato de los lanzadores",
                   " ; @server=SRV; @dbname=DB; @usuario=DB; @Password=DB; @ParametroAdicional=1; zavo@",
                   "SRV", "DB", "DB", "DB", "* *", "1", false},
        CasoInicio{"valor final sin punto y coma", "@DbName=EMPRESA; @Usuario= ANA ", "", "EMPRESA", "ANA", "ANA",
                   "", "1", false}),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so spaces become underscores:
        // `instancia y puerto` gives `instancia_y_puerto`.
        QString n = QString::fromUtf8(info.param.nombre);
        n.replace(' ', '_');
        return n.toStdString();
    });

// With EsOracle set, the database name becomes the Data Source, and user and password go in as
// User Id and Password.
TEST(ParametrosInicio, OracleArmaSuCadenaConLaBaseComoOrigen) {
    const auto p = ParametrosInicio::Lee("@Server=#ORA1; @DbName=XE; @Usuario=u; @Password=p;");
    EXPECT_EQ(p.CadenaConexionOracle, "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;");
}

// The second argument is the password kept when the string has no @Password key. An @Password key
// with an empty value still replaces it with empty.
TEST(ParametrosInicio, ClaveAusenteConservaLaAnterior) {
    EXPECT_EQ(ParametrosInicio::Lee("@DbName=X;", "previa").ClaveUsuario, "previa");
    EXPECT_EQ(ParametrosInicio::Lee("@DbName=X; @Password=;", "previa").ClaveUsuario, "");
}

TEST(ParametrosInicio, IdaYVueltaConLaFormaDeLosLanzadores) {
    // The arguments are, in order, server, database, user, password, extra parameter and cash box.
    // The user is written again as @UsuarioLogeado after the `zavo@` marker.
    const QString cadena = ArmaParametrosInicio("SRV01", "EMPRESA", "ANA", "clave", "@Prog:2|", "4");
    EXPECT_EQ(cadena, " ; @server=SRV01; @dbname=EMPRESA; @usuario=ANA; @Password=clave; "
                      "@ParametroAdicional=@Prog:2|; zavo@ ; @UsuarioLogeado = ANA; @Caja=4;");
    // A password unlike the database name comes back as given, and the `:` and `|` inside the
    // extra parameter survive the split on `;`.
    const auto p = ParametrosInicio::Lee(cadena);
    EXPECT_EQ(p.Servidor, "SRV01");
    EXPECT_EQ(p.BaseDatos, "EMPRESA");
    EXPECT_EQ(p.Usuario, "ANA");
    EXPECT_EQ(p.UsuarioLogeado, "ANA");
    EXPECT_EQ(p.ClaveUsuario, "clave");
    EXPECT_EQ(p.ParametroAdicional, "@Prog:2|");
    EXPECT_EQ(p.Caja, "4");
}

}  // namespace kv
