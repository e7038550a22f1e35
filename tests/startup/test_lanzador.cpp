// The sibling-program launcher (ModGlobal.MenuExes, MenuExes2) and the sibling parameter list.
#include "comun/comun.h"
#include "data/db_dll.h"
#include "platform/basic/carpetas.h"
#include "data/log_errores.h"
#include "data/sesion.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_errores.h"
#include "startup/modglobal_lanzador.h"
#include "startup/procesos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace kv {
namespace {

using namespace ModGlobal;

// What the recording starter saw.
struct Inicio {
    QString programa;
    QString parametros;
};

class Lanzador : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        guion = std::make_shared<DialogosGuion>();
        EstableceDialogos(guion);
        EstableceRelojLog([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
        ReiniciaObjetosDB();
        ReiniciaEstado();
        SesionGlobal() = Sesion{};
        gDB().gServidor = QStringLiteral("SRV01");
        gDB().gDBName = QStringLiteral("EMPRESA");
        SesionGlobal().gUsuarioLogeado = QStringLiteral("JUAN");
        SesionGlobal().gClaveUsuario = QStringLiteral("* *");
        gCaja = QStringLiteral("3");
        // The stand-ins of the sibling programs live in the test's folder.
        EstableceCarpetaPrograma(carpeta.ruta());
    }
    void TearDown() override {
        EstableceCarpetaPrograma({});
        EstableceIniciadorProceso({});
        EstableceDialogos(nullptr);
        EstableceRelojLog({});
        ReiniciaObjetosDB();
        ReiniciaEstado();
        SesionGlobal() = Sesion{};
    }
    // Records every start and answers `id`.
    void Registra(qint64 id = 4242) {
        EstableceIniciadorProceso([this, id](const QString& programa, const QString& parametros) {
            iniciados.push_back({programa, parametros});
            return id;
        });
    }
    // Where the sibling programs are: beside the program on Windows, the data folder elsewhere.
    static QString Carpeta() { return Util().AgregaBarra(CarpetaPrograma()); }
    // The start-up string the launcher writes for this login and free item.
    static QString Esperada(const QString& libre) {
        return QStringLiteral(" ; @server=SRV01; @dbname=EMPRESA; @usuario=JUAN; @Password=* *; @ParametroAdicional=") +
               libre + QStringLiteral("; zavo@ ; @UsuarioLogeado = JUAN; @Caja=3;");
    }
    // The message boxes asked, as "title|style|text".
    QStringList Cajas() const {
        QStringList cajas;
        for (const auto& p : guion->preguntas())
            if (p.clase == DialogosGuion::Clase::MsgBox)
                cajas << p.titulo + QLatin1Char('|') + QString::number(p.estilo) + QLatin1Char('|') + p.texto;
        return cajas;
    }
    static QString NoImplementada() {
        return QStringLiteral("Atención|16|Opcion no Implementada!\rComuniquese con su proveedor de sistemas");
    }

    std::shared_ptr<DialogosGuion> guion;
    std::vector<Inicio> iniciados;
};

TEST(ParametrosPrograma, ArmaYLeeLaLista) {
    ParametrosPrograma lista;
    lista.Agrega("tipo", "C").Agrega("FHD", "01/03/2024").Agrega("FHH", "31/03/2024").Agrega("Ung", "   1")
        .Agrega("arch", "C:\\Contador\\LibroIVACompras_01032024_31032024");
    EXPECT_EQ(lista.Texto(), "@tipo:C|@FHD:01/03/2024|@FHH:31/03/2024|@Ung:   1|"
                             "@arch:C:\\Contador\\LibroIVACompras_01032024_31032024|");
    EXPECT_EQ(QString(ParametrosPrograma().Agrega("DEST", "C:\\SIAP\\3-2024")), "@DEST:C:\\SIAP\\3-2024|");
    EXPECT_EQ(ParametrosPrograma().Texto(), "");

    const auto items = ParametrosPrograma::Items(lista);
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], (QPair<QString, QString>("tipo", "C")));
    EXPECT_EQ(items[3], (QPair<QString, QString>("Ung", "   1")));
    // The value keeps a ":" of its own (a drive letter); keys are found in any case.
    EXPECT_EQ(ParametrosPrograma::Valor(lista, "ARCH"), "C:\\Contador\\LibroIVACompras_01032024_31032024");
    EXPECT_EQ(ParametrosPrograma::Valor(lista, "fhh"), "31/03/2024");
    EXPECT_EQ(ParametrosPrograma::Valor(lista, "DEST"), std::nullopt);
    // A last item without its "|", and text that is no item.
    EXPECT_EQ(ParametrosPrograma::Items("basura|@a:1|@b:2"),
              (QList<QPair<QString, QString>>{{"a", "1"}, {"b", "2"}}));
}

TEST_F(Lanzador, EjecutableEnLaCarpetaDelProgramaOConRutaCompleta) {
    struct Caso {
        QString programa;
        QString ejecutable;
    };
    const Caso casos[] = {
        {"SHELL:UT_Quenasmorel.EXE", Carpeta() + "UT_Quenasmorel.EXE"},
        {"shell:RP_Dravintelos.EXE", Carpeta() + "RP_Dravintelos.EXE"},  // any case
        {"Ut_Mervadoquinal.exe", Carpeta() + "Ut_Mervadoquinal.exe"},    // no SHELL: the whole text
        {"SHELL:C:\\Suite\\UT_Quenasmorel.EXE", "C:\\Suite\\UT_Quenasmorel.EXE"},
        {"SHELL:/opt/suite/UT_Quenasmorel.EXE", "/opt/suite/UT_Quenasmorel.EXE"},
        // "SHELL" anywhere drops the first six characters, whatever they are.
        {"MiSHELL.exe", Carpeta() + "L.exe"},
    };
    for (const Caso& c : casos) EXPECT_EQ(EjecutableHermano(c.programa), c.ejecutable) << c.programa.toStdString();
    // The program's folder is the executable's, not the data folder (KV_DATOS, here the test's).
    EstableceCarpetaPrograma({});
    const QString programa = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    EXPECT_EQ(QDir::toNativeSeparators(EjecutableHermano("SHELL:UT_Quenasmorel.EXE")), programa + "UT_Quenasmorel.EXE");
    EXPECT_NE(CarpetaPrograma(), CarpetaDatos());
}

TEST_F(Lanzador, CadenaDeInicioByteAByte) {
    EXPECT_EQ(ParametrosHermano("@tipo:C|"), Esperada("@tipo:C|"));
    // A password typed in clear travels as it is; values are not escaped.
    SesionGlobal().gClaveUsuario = QStringLiteral("clave");
    gCaja.clear();
    EXPECT_EQ(ParametrosHermano(""),
              " ; @server=SRV01; @dbname=EMPRESA; @usuario=JUAN; @Password=clave; @ParametroAdicional=; zavo@ ; "
              "@UsuarioLogeado = JUAN; @Caja=;");
}

TEST_F(Lanzador, MenuExesSinBlancoPasaLaListaEntera) {
    Registra();
    QString lista = "@tipo:C|@FHD:01/03/2024|@FHH:31/03/2024|@Ung:1|@arch:C:\\Contador\\LibroIVACompras_01032024_31032024|";
    const QString original = lista;
    qint32 id = 0;
    MenuExes("SHELL:RP_Dravintelos.EXE", lista, id);
    EXPECT_EQ(id, 4242);
    EXPECT_EQ(lista, original);
    ASSERT_EQ(iniciados.size(), 1u);
    EXPECT_EQ(iniciados[0].programa, Carpeta() + "RP_Dravintelos.EXE");
    EXPECT_EQ(iniciados[0].parametros, Esperada(original));
    EXPECT_TRUE(Cajas().isEmpty());
}

TEST_F(Lanzador, MenuExesConBlancoPasaSoloLoQueSigueYLoDevuelve) {
    Registra();
    QString lista = "@tipo:V|@FHD:01/03/2024|@FHH:31/03/2024|@Ung:1|@arch:C:\\Mis Informes\\LibroIVAVentas_01032024_31032024|";
    qint32 id = 0;
    MenuExes("SHELL:RP_Dravintelos.EXE", lista, id);
    EXPECT_EQ(lista, "Informes\\LibroIVAVentas_01032024_31032024|");
    ASSERT_EQ(iniciados.size(), 1u);
    EXPECT_EQ(iniciados[0].parametros, Esperada("Informes\\LibroIVAVentas_01032024_31032024|"));
}

TEST_F(Lanzador, MenuExes2PasaLaListaEnteraAunConBlancos) {
    Registra(77);
    QString lista = "@FHD:01/03/2024|@FHH:31/03/2024|@DEST:C:\\Mis Informes\\SIAP\\3-2024|";
    const QString original = lista;
    qint32 id = 0;
    MenuExes2("SHELL:UT_Quenasmorel.EXE", lista, id);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(lista, original);
    ASSERT_EQ(iniciados.size(), 1u);
    EXPECT_EQ(iniciados[0].programa, Carpeta() + "UT_Quenasmorel.EXE");
    EXPECT_EQ(iniciados[0].parametros, Esperada(original));
}

// The start-up string cannot escape its values: a value that would come back otherwise (or
// bring in a key of its own) starts nothing, and the operator is told which key.
TEST_F(Lanzador, ValorQueLaCadenaNoPuedeLlevarNoIniciaNada) {
    struct Caso {
        const char* clave;
        const char* libre;
        const char* caja;
        const char* infiel;  // the key named in the box
    };
    const Caso casos[] = {
        {"p;@Menu=ADMIN;@Caja=9", "@tipo:C|", "3", "@Password"},
        {"p=q", "@tipo:C|", "3", "@Password"},
        {"x@Menu", "@tipo:C|", "3", "@Menu"},
        {"secreta ", "@tipo:C|", "3", "@Password"},
        {"secreta", "@arch:C:\\a;b|", "3", "@ParametroAdicional"},
        {"secreta", "@tipo:C|", "3;@Menu=X", "@Caja"},
    };
    for (const Caso& c : casos) {
        iniciados.clear();
        guion = std::make_shared<DialogosGuion>();
        EstableceDialogos(guion);
        Registra();
        SesionGlobal().gClaveUsuario = QString::fromUtf8(c.clave);
        gCaja = QString::fromUtf8(c.caja);
        QString lista = QString::fromUtf8(c.libre);
        qint32 id = 99;
        MenuExes2("SHELL:UT_Quenasmorel.EXE", lista, id);
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(iniciados.empty());
        const QStringList cajas = Cajas();
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].startsWith(QStringLiteral("Atención|16|No se puede iniciar el programa: el valor de ") +
                                        c.infiel + " "))
            << cajas[0].toStdString();
        EXPECT_FALSE(cajas[0].contains(QString::fromUtf8(c.clave))) << "the password is never shown";
    }
    // Values with blanks inside, colons, bars and the stored-password marker travel as they are.
    iniciados.clear();
    SesionGlobal().gClaveUsuario = QStringLiteral("* *");
    gCaja = QStringLiteral("3");
    QString lista = QStringLiteral("@arch:C:\\Mis Informes\\x|@Ung:   1|");
    qint32 id = 0;
    MenuExes2("SHELL:UT_Quenasmorel.EXE", lista, id);
    EXPECT_EQ(id, 4242);
    ASSERT_EQ(iniciados.size(), 1u);
}

TEST_F(Lanzador, NadaIniciadoDiceOpcionNoImplementada) {
    Registra(0);
    QString lista = "@tipo:C|";
    qint32 id = 99;  // a stale value is not taken for a started program
    MenuExes2("SHELL:UT_Quenasmorel.EXE", lista, id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Cajas(), QStringList{NoImplementada()});
}

TEST_F(Lanzador, FalloAlIniciarVaAlDialogoDeErrores) {
    struct Caso {
        int respuesta;            // the operator's answer to the error dialog
        qint32 id;                // the task id afterwards
        bool noImplementada;      // the "Opcion no Implementada!" box follows
        size_t intentos;          // starts tried
        const char* palabra;      // the answer in the log
    };
    const Caso casos[] = {
        {respuesta::Ignore, 0, true, 1, "Ignorar"},
        {respuesta::Abort, 0, false, 1, "Abortar"},
        {respuesta::Retry, 4242, false, 2, "Reintentar"},  // the second try starts it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabra);
        guion->Olvida();
        QFile::remove(ArchivoLogErrores());
        size_t intentos = 0;
        EstableceIniciadorProceso([&](const QString& programa, const QString&) -> qint64 {
            if (++intentos == 1) throw ErrorVB(53, "No se ha encontrado el archivo: " + programa);
            return 4242;
        });
        guion->Responde(c.respuesta);
        QString lista = "@tipo:C|";
        qint32 id = 0;
        MenuExes("SHELL:RP_Dravintelos.EXE", lista, id);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(intentos, c.intentos);
        const QStringList cajas = Cajas();
        ASSERT_GE(cajas.size(), 1);
        EXPECT_EQ(cajas[0], " - MenuExes Aviso al operador!!! - 2 |18|Ha ocurrido el Siguiente Error (53) "
                            "No se ha encontrado el archivo: " + Carpeta() + "RP_Dravintelos.EXE");
        EXPECT_EQ(cajas.size() == 2 && cajas[1] == NoImplementada(), c.noImplementada);
        EXPECT_EQ(cajas.size(), c.noImplementada ? 2 : 1);
        QFile archivoLog(ArchivoLogErrores());
        ASSERT_TRUE(archivoLog.open(QIODevice::ReadOnly));
        const QByteArray log = archivoLog.readAll();
        EXPECT_TRUE(log.contains(" Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53)")) << log.toStdString();
        EXPECT_TRUE(log.endsWith(QByteArray("Respondi\xf3 : ") + c.palabra + "\r\n")) << log.toStdString();
    }
}

// A stand-in for a sibling program: records how many arguments it got and each of them,
// after a pause that shows the launcher does not wait for it.
class LanzadorReal : public Lanzador {
protected:
    void Suplente(const QString& nombre, const QString& registro, double pausa) {
        QFile f(carpeta.archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nsleep %1\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"%2.tmp\"\n"
                               "mv \"%2.tmp\" \"%2\"\n")
                    .arg(pausa)
                    .arg(registro)
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    // Waits for the stand-in's record.
    QByteArray Registro(const QString& registro) {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(registro) && reloj.elapsed() < 10000) QTest::qWait(20);
        QFile f(registro);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LanzadorReal, IniciaElProgramaDeLaCarpetaSinEsperarlo) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the stand-in is a shell script";
#endif
    const QString registro = carpeta.archivo("argumentos.txt");
    Suplente("UT_Quenasmorel.EXE", registro, 1);
    QString lista = "@FHD:01/03/2024|@FHH:31/03/2024|@DEST:/datos/Mis Informes/SIAP/3-2024|";
    qint32 id = 0;
    QElapsedTimer reloj;
    reloj.start();
    MenuExes2("SHELL:UT_Quenasmorel.EXE", lista, id);
    EXPECT_LT(reloj.elapsed(), 900);
    EXPECT_GT(id, 0);
    EXPECT_FALSE(QFile::exists(registro));  // still in its pause: not waited for
    EXPECT_TRUE(Cajas().isEmpty());
    // One argument: the start-up string exactly as written, leading blank and all.
    EXPECT_EQ(Registro(registro), "1\n" + Esperada(lista).toUtf8() + "\n");
}

#ifdef _WIN32
// On Windows the sibling is the .exe beside the program, not in the data folder: here the
// tests' own folder, where kv_sql.exe is built.
TEST_F(LanzadorReal, ElHermanoEsElExeJuntoAlPrograma) {
    EstableceCarpetaPrograma({});  // the executable's own folder, not the stand-ins'
    ASSERT_NE(Carpeta(), Util().AgregaBarra(CarpetaDatos()));
    QString lista = "@tipo:C|";
    qint32 id = 0;
    MenuExes2("SHELL:kv_sql.exe", lista, id);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(Cajas().isEmpty());
}
#endif

TEST_F(LanzadorReal, ProgramaInexistenteEsElError53) {
    guion->Responde(respuesta::Ignore);
    QString lista = "@tipo:C|";
    qint32 id = 0;
    MenuExes("SHELL:RP_Dravintelos.EXE", lista, id);
    EXPECT_EQ(id, 0);
    const QStringList cajas = Cajas();
    ASSERT_EQ(cajas.size(), 2);
    EXPECT_TRUE(cajas[0].contains("Ha ocurrido el Siguiente Error (53) No se ha encontrado el archivo: " + Carpeta() +
                                  "RP_Dravintelos.EXE"))
        << cajas[0].toStdString();
    EXPECT_EQ(cajas[1], NoImplementada());
}

TEST_F(LanzadorReal, ProgramaQueNoSePuedeEjecutarEsElError75) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "execute permission is a Unix notion";
#endif
    QFile f(carpeta.archivo("UT_Quenasmorel.EXE"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es un programa\n");
    f.close();
    guion->Responde(respuesta::Abort);
    QString lista = "@tipo:C|";
    qint32 id = 0;
    MenuExes2("SHELL:UT_Quenasmorel.EXE", lista, id);
    EXPECT_EQ(id, 0);
    const QStringList cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1);  // Abort: no further message
    EXPECT_TRUE(cajas[0].contains("Ha ocurrido el Siguiente Error (75) No se pudo ejecutar el programa: " + Carpeta() +
                                  "UT_Quenasmorel.EXE"))
        << cajas[0].toStdString();
}

TEST_F(LanzadorReal, ElIniciadorPuedeRegistrarYDejarIniciar) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the stand-in is a shell script";
#endif
    // The way a test of a calling window sees the launch and still runs the stand-in.
    const QString registro = carpeta.archivo("args.txt");
    Suplente("RP_Dravintelos.EXE", registro, 0);
    EstableceIniciadorProceso([this](const QString& programa, const QString& parametros) {
        iniciados.push_back({programa, parametros});
        return IniciaProcesoSistema(programa, parametros);
    });
    QString lista = "@tipo:V|";
    qint32 id = 0;
    MenuExes("SHELL:RP_Dravintelos.EXE", lista, id);
    EXPECT_GT(id, 0);
    ASSERT_EQ(iniciados.size(), 1u);
    EXPECT_EQ(Registro(registro), "1\n" + iniciados[0].parametros.toUtf8() + "\n");
}

}  // namespace
}  // namespace kv
