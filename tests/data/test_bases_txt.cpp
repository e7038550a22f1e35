/*
 * Tests the BASES.TXT list of connections. RegistraConexion appends a record of five
 * comma-separated fields ending in CR LF, with the fourth field stored in its Encripta form.
 * LectorBases reads the records back under the rules of delimited input. Each test either
 * registers connections or writes raw bytes with Escribe, then checks the file's bytes through
 * carpeta.Lee, the records LeeTodos returns, or both.
 */
#include "comun/comun.h"
#include "data/bases_txt.h"
#include "platform/utilidades/utilidades.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace kv {
namespace {

using prueba::ConCarpeta;

// Replaces the file's whole content with exactly these bytes. A failed open is a fatal failure
// that returns only from this helper, not from the calling test.
void Escribe(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The whole records of the file; `error` receives the number that stopped the reading.
std::vector<RegistroConexion> LeeTodos(const QString& ruta, qint64* error = nullptr) {
    std::vector<RegistroConexion> r;
    LectorBases lector(ruta);
    try {
        // Each Lee fills one whole record. Fin is checked before every read, so an empty file
        // gives no records.
        while (!lector.Fin()) {
            RegistroConexion uno;
            lector.Lee(uno);
            r.push_back(uno);
        }
    } catch (const ErrorVB& e) {
        // Without an error pointer the failure reaches the test; with one, its number is kept and
        // the records read so far are returned.
        if (!error) throw;
        *error = e.Number;
    }
    return r;
}

// The text as the file stores it in the fourth field, so expectations never spell out encrypted
// bytes.
QByteArray Enc(const char* texto) { return Util().Encripta(QString::fromUtf8(texto)).toLatin1(); }

using BasesTxt = ConCarpeta;

TEST_F(BasesTxt, EscribeYReleeByteAByteConUnCampoQueLlevaComa) {
    LBM_Common::RegistraConexion(" EMPRESA1 / SRV01\\SQLEXPRESS ", "empresa1 ", "empresa1", "empresa1",
                                 " srv01\\sqlexpress:1500");
    LBM_Common::RegistraConexion("MI,EMPRESA / SRV02", "mi,empresa", "mi\"usr", "mi,empresa", "srv02");
    // The first record loses its outer blanks. The name and base that hold commas are written in
    // quotes, and the quote inside the user is doubled within quotes.
    const QByteArray esperado = "EMPRESA1 / SRV01\\SQLEXPRESS,empresa1,empresa1," + Enc("empresa1") +
                                ",srv01\\sqlexpress:1500\r\n"
                                "\"MI,EMPRESA / SRV02\",\"mi,empresa\",\"mi\"\"usr\"," +
                                Enc("mi,empresa") + ",srv02\r\n";
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), esperado);

    const auto leidos = LeeTodos(ArchivoBases());
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[0].Nombre, "EMPRESA1 / SRV01\\SQLEXPRESS");
    EXPECT_EQ(leidos[0].Servidor, "srv01\\sqlexpress:1500");
    EXPECT_EQ(leidos[1].Nombre, "MI,EMPRESA / SRV02");
    EXPECT_EQ(leidos[1].Base, "mi,empresa");
    EXPECT_EQ(leidos[1].Usuario, "mi\"usr");
    // Clave comes back in its stored form; only Desencripta gives the plain text again.
    EXPECT_EQ(Util().Desencripta(leidos[1].Clave), "mi,empresa");
    EXPECT_EQ(leidos[1].Servidor, "srv02");
}

// A file whose last line has no line end gets a lone CR before the new record. The reader takes
// that CR as a line end, so "s1" reads cleanly.
TEST_F(BasesTxt, UnaUltimaLineaSinFinRecibeUnCRAntesDelRegistroNuevo) {
    Escribe(ArchivoBases(), "A / S1,a,a,x,s1");
    LBM_Common::RegistraConexion("B / S2", "b", "b", "b", "s2");
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), "A / S1,a,a,x,s1\rB / S2,b,b," + Enc("b") + ",s2\r\n");
    const auto leidos = LeeTodos(ArchivoBases());
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[0].Servidor, "s1");
    EXPECT_EQ(leidos[1].Nombre, "B / S2");
}

// The runtime's comma-separated input: fields are a stream, five per record.
TEST_F(BasesTxt, LecturaConLasReglasDeEntradaDelimitada) {
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        std::vector<std::vector<QString>> registros;
        qint64 error = 0;  // a short last record reads past the end of the file
    };
    // Each case is the file's bytes, the records expected and the error number expected, where 0
    // means none.
    const std::vector<Caso> casos{
        {"blancos iniciales y finales fuera", "  A / S ,  a ,u,p,  s  \r\n", {{"A / S", "a", "u", "p", "s"}}},
        {"fin de linea LF o CR solo", "A,a,u,p,s\nB,b,u,p,s\rC,c,u,p,s", {{"A", "a", "u", "p", "s"},
                                                                         {"B", "b", "u", "p", "s"},
                                                                         {"C", "c", "u", "p", "s"}}},
        {"una linea corta toma campos de la siguiente", "A,a,u\r\nB,b,u,p,s\r\n",
         {{"A", "a", "u", "B", "b"}}, 62},
        {"comillas hasta la de cierre, lo demas hasta la coma se pierde", "\"A, B\"xx,\"a\",u,p,s\r\n",
         {{"A, B", "a", "u", "p", "s"}}},
        {"nombre vacio se lee igual", ",a,u,p,s\r\n", {{"", "a", "u", "p", "s"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribe(ArchivoBases(), c.contenido);
        // Reset for each case so an earlier case's error cannot leak into this one.
        qint64 error = 0;
        const auto leidos = LeeTodos(ArchivoBases(), &error);
        EXPECT_EQ(error, c.error);
        ASSERT_EQ(leidos.size(), c.registros.size());
        for (size_t i = 0; i < leidos.size(); ++i) {
            const auto& r = leidos[i];
            EXPECT_EQ((std::vector<QString>{r.Nombre, r.Base, r.Usuario, r.Clave, r.Servidor}), c.registros[i]);
        }
    }
}

// The reader's constructor already fails on a missing file, so ADD_FAILURE is reached only if it
// opened something.
TEST_F(BasesTxt, SinArchivoElLectorDaError53YElPrimerRegistroLoCrea) {
    try {
        LectorBases lector(ArchivoBases());
        ADD_FAILURE() << "se esperaba el error 53";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, 53);
    }
    // Registering on a missing file creates it with this record first.
    LBM_Common::RegistraConexion("A / S", "a", "a", "a", "s");
    EXPECT_TRUE(carpeta.Lee("BASES.TXT").startsWith("A / S,a,a,"));
}

}  // namespace
}  // namespace kv
