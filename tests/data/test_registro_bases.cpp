// The registration of a typed connection without its dialog: handed the boxes' texts, it opens
// the company on a connection of its own, appends the line, offers it to ODBC.exe, and says
// in Spanish why not when it does not.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "data/bases_txt.h"
#include "data/registro_bases.h"
#include "platform/basic/carpetas.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace kv::prueba {
namespace {

class RegistroBasesPrueba : public ConBaseDemo {
protected:
    // The registration as the dialog hands it its services, with ODBC.exe's start recorded.
    ResultadoRegistroBases Registra(const DatosRegistroBases& d, bool conexionSigue, int segundos = 30) {
        ServiciosRegistroBases s{*guion, carpeta.ruta(), segundos, [](const QString& nombre) -> QString {
                                     if (!QFile::exists(ArchivoBases())) return {};
                                     LectorBases lector(ArchivoBases());
                                     RegistroConexion r;
                                     while (!lector.Fin()) {
                                         lector.Lee(r);
                                         if (r.Nombre.trimmed() == nombre.trimmed()) return r.Servidor;
                                     }
                                     return {};
                                 }};
        s.recorta = [this](const DatosRegistroBases& r) { recortados.push_back(r.servidor + '|' + r.base); };
        s.inicia = [this](const QString& programa, const QStringList& argumentos) {
            iniciados.push_back(programa + ' ' + argumentos.join(' '));
        };
        return RegistroBases(d, s).Registra(conexionSigue);
    }
    QStringList recortados, iniciados;
};

// A company that opens is registered under DATABASE / SERVER with the database as its login,
// and ODBC.exe, when the suite has it beside the program, learns the server and the database.
TEST_F(RegistroBasesPrueba, UnaEmpresaQueAbreSeRegistraYSeOfreceAOdbc) {
    prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("OTRA"));
    EstableceCarpetaPrograma(carpeta.ruta());
    QFile odbc(carpeta.archivo(QStringLiteral("ODBC.exe")));
    ASSERT_TRUE(odbc.open(QIODevice::WriteOnly));
    odbc.close();
    const ResultadoRegistroBases r = Registra({"pepe", "x", " otra ", " sqlite ", "0"}, false);
    EstableceCarpetaPrograma({});
    EXPECT_TRUE(r.registrada);
    EXPECT_TRUE(r.cierre);
    EXPECT_EQ(r.puerto, QStringLiteral("1433"));
    EXPECT_EQ(recortados, QStringList{"sqlite|otra"});
    EXPECT_TRUE(guion->preguntas().empty());
    LectorBases lector(ArchivoBases());
    RegistroConexion leido;
    lector.Lee(leido);
    EXPECT_EQ(leido.Nombre, "OTRA / SQLITE");
    EXPECT_EQ(leido.Base, "otra");
    EXPECT_EQ(leido.Servidor, "sqlite");
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_TRUE(iniciados[0].endsWith("ODBC.exe Server=sqlite;DB=otra;")) << iniciados[0].toStdString();

    // The same key again: told, nothing written, nothing trimmed or started.
    guion->Olvida();
    recortados.clear();
    iniciados.clear();
    const QByteArray antes = carpeta.Lee("BASES.TXT");
    const ResultadoRegistroBases otra = Registra({"", "", "OTRA", "SQLITE", ""}, false);
    EXPECT_FALSE(otra.registrada || otra.cierre);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "La conexion que intenta registrar ya existe ");
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), antes);
    EXPECT_TRUE(recortados.isEmpty());
    EXPECT_TRUE(iniciados.isEmpty());
}

// A company another program holds is waited for once, not once for each login tried: the user
// is told it is in use and that nothing was registered. Under Conectar the connection that
// follows tells it, so the registration says nothing.
TEST_F(RegistroBasesPrueba, UnaEmpresaTomadaSeEsperaUnaVezYSeDice) {
    for (const bool conexionSigue : {false, true}) {
        SCOPED_TRACE(conexionSigue);
        guion->Olvida();
        EmpresaTomada otra(carpeta.archivo(QStringLiteral("DEMO.sqlite")));
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoRegistroBases r = Registra({"pepe", "x", "DEMO", "SQLITE", ""}, conexionSigue, 1);
        EXPECT_GE(reloj.elapsed(), 900);
        EXPECT_LT(reloj.elapsed(), 1900);  // one wait of a second, not two
        EXPECT_FALSE(r.registrada || r.cierre);
        EXPECT_FALSE(QFile::exists(ArchivoBases()));
        if (conexionSigue) {
            EXPECT_TRUE(guion->preguntas().empty());
            continue;
        }
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto,
                  "La empresa DEMO está en uso por otro programa, que la tiene bloqueada: no se pudo abrir en el tiempo "
                  "de espera. Cierre ese programa o espere a que termine, e intente nuevamente.\r\nLa conexión no se "
                  "registró.");
        EXPECT_EQ(guion->preguntas()[0].titulo, "AVISO AL OPERADOR");
    }
    // Let go, the same company registers.
    guion->Olvida();
    EXPECT_TRUE(Registra({"pepe", "x", "DEMO", "SQLITE", ""}, false, 1).registrada);
    EXPECT_TRUE(guion->preguntas().empty());
}

// A port the currency type cannot hold is the registration's failure: told in its own words,
// nothing registered, and the closing steps (the list read again) still run.
TEST_F(RegistroBasesPrueba, UnaFallaDeLaComprobacionSeDiceYElCierreSigue) {
    const ResultadoRegistroBases r = Registra({"pepe", "x", "DEMO", "SQLITE", "99999999999999999999999"}, false);
    EXPECT_FALSE(r.registrada);
    EXPECT_TRUE(r.cierre);
    EXPECT_FALSE(r.puerto);
    EXPECT_TRUE(recortados.isEmpty());
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith("SQL Server start failed.  \rSQL-DMO error:   6 "));
    EXPECT_FALSE(QFile::exists(ArchivoBases()));
}

}  // namespace
}  // namespace kv::prueba
