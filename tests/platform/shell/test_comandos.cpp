// Command files: written for Windows byte for byte, run here through the stand-in
// interpreter, and the path quoting of the command lines.
#include "comun/comun.h"
#include "platform/basic/error_vb.h"
#include "platform/shell/comandos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace kv::prueba {
namespace {

class Comandos : public ConCarpeta {
protected:
    void Escribe(const QString& nombre, const QByteArray& bytes) {
        QFile f(carpeta.archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// The "ñ" as the interpreter reads it: Windows-1252's byte here, the OEM code page's on Windows
// (0xA4 in 437 and 850).
QByteArray EnieDelInterprete() {
#ifdef _WIN32
    char byte = 0;
    WideCharToMultiByte(GetOEMCP(), 0, L"\u00f1", 1, &byte, 1, nullptr, nullptr);
    return QByteArray(1, byte);
#else
    return "\xF1";
#endif
}

TEST_F(Comandos, ElArchivoSeEscribeEnLaPaginaDelInterpreteConCrLfYSeReemplaza) {
    const QString cmd = carpeta.archivo(QStringLiteral("A.CMD"));
    EscribeArchivoComandos(cmd, {QStringLiteral("linea vieja mas larga que la nueva")});
    EscribeArchivoComandos(cmd, {QStringLiteral("copy año + b c"), QStringLiteral("taskkill /F /IM x.exe")});
    EXPECT_EQ(carpeta.Lee(QStringLiteral("A.CMD")), "copy a" + EnieDelInterprete() + "o + b c\r\ntaskkill /F /IM x.exe\r\n");
    EXPECT_THROW(EscribeArchivoComandos(carpeta.archivo(QStringLiteral("no/hay/X.CMD")), {}), ErrorVB);
}

TEST_F(Comandos, CopyConcatenaLosArchivosAunConBlancosYApostrofos) {
    QDir(carpeta.ruta()).mkpath(QStringLiteral("Mis Datos/Sub"));
    Escribe(QStringLiteral("Mis Datos/it's a.txt"), "uno\r\n");
    Escribe(QStringLiteral("b.txt"), "dos\r\n");
    const QString a = carpeta.archivo(QStringLiteral("Mis Datos/it's a.txt"));
    const QString b = carpeta.archivo(QStringLiteral("b.txt"));
    const QString d = carpeta.archivo(QStringLiteral("Mis Datos/Sub/$(salida) x.txt"));
    const QString cmd = carpeta.archivo(QStringLiteral("UNIR.CMD"));
    EscribeArchivoComandos(cmd, {QStringLiteral("copy ") + CitaRutaComando(a) + QStringLiteral(" + ") + CitaRutaComando(b) +
                                 QLatin1Char(' ') + CitaRutaComando(d),
                                 QStringLiteral("SCHTASKS /Delete /TN ZavoCont /F")});
    EXPECT_GT(EjecutaArchivoComandos(cmd, {}).manejador, 32);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Mis Datos/Sub/$(salida) x.txt")), QByteArray("uno\r\ndos\r\n\x1a"));
}

// Joining files, copy reads each one as text, up to its first Ctrl+Z, and ends the result with
// one; copying a single file takes it whole.
TEST_F(Comandos, CopyUneEnModoTextoYCopiaUnaSolaFuenteEntera) {
    struct Caso {
        const char* nombre;
        QByteArray primero, segundo;
        bool unidos;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {"sin marca", "a\r\n", "b\r\n", true, "a\r\nb\r\n\x1a"},
        {"marca en el primero", QByteArray("a\x1a" "basura\r\n"), "b\r\n", true, "ab\r\n\x1a"},
        {"marca al final de ambos", "a\r\n\x1a", "b\r\n\x1a", true, "a\r\nb\r\n\x1a"},
        {"primero solo marca", "\x1a", "b", true, "b\x1a"},
        {"binarios con nulos", QByteArray("a\0b", 3), QByteArray("\0c\x1a" "d", 4), true, QByteArray("a\0b\0c\x1a", 6)},
        {"una sola fuente", QByteArray("a\x1a" "b"), {}, false, QByteArray("a\x1a" "b")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribe(QStringLiteral("p.txt"), c.primero);
        Escribe(QStringLiteral("s.txt"), c.segundo);
        const QString cmd = carpeta.archivo(QStringLiteral("UNIR.CMD"));
        QString linea = QStringLiteral("copy ") + carpeta.archivo(QStringLiteral("p.txt"));
        if (c.unidos) linea += QStringLiteral(" + ") + carpeta.archivo(QStringLiteral("s.txt"));
        EscribeArchivoComandos(cmd, {linea + QLatin1Char(' ') + carpeta.archivo(QStringLiteral("d.txt"))});
        EXPECT_GT(EjecutaArchivoComandos(cmd, {}).manejador, 32);
        EXPECT_EQ(carpeta.Lee(QStringLiteral("d.txt")), c.esperado);
    }
}

TEST_F(Comandos, UnaFuenteQueFaltaNoDejaDestinoNiRestos) {
#ifdef _WIN32
    GTEST_SKIP() << "this is the stand-in for Windows' copy; Windows' own writes what it found (the merge checks "
                    "its sources before it runs)";
#endif
    Escribe(QStringLiteral("a.txt"), "uno");
    const QString cmd = carpeta.archivo(QStringLiteral("UNIR.CMD"));
    EscribeArchivoComandos(cmd, {QStringLiteral("copy ") + carpeta.archivo(QStringLiteral("a.txt")) + QStringLiteral(" + ") +
                                 carpeta.archivo(QStringLiteral("falta.txt")) + QLatin1Char(' ') + carpeta.archivo(QStringLiteral("d.txt"))});
    const CorridaComandos corrida = EjecutaArchivoComandos(cmd, {});
    EXPECT_GT(corrida.manejador, 32);
    EXPECT_NE(corrida.codigo, 0);  // the failure is the file's result, with the reason written
    EXPECT_TRUE(corrida.salida.contains(QStringLiteral("falta.txt"))) << corrida.salida.toStdString();
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("d.txt"))));
    EXPECT_EQ(ArchivosAparte(carpeta.ruta()), QStringList());
}

// The stand-in's copy writes aside under a new name of its own and moves the result into
// place: a link planted under the name the copy used to write aside with, or under the
// destination's own name, is never written through (the file it points to stays as it was);
// a name as long as the system allows is copied, not refused for its name aside.
TEST_F(Comandos, LaCopiaNoEscribeAtravesDeUnEnlacePlantado) {
#ifdef _WIN32
    GTEST_SKIP() << "this is the stand-in for Windows' copy";
#endif
    for (const EnlacePlantado& c : CasosEnlacePlantado()) {
        SCOPED_TRACE(c.nombre);
        CarpetaPrueba otra;
        const QString a = otra.Escribe(QStringLiteral("a.txt"), "uno\r\n"), b = otra.Escribe(QStringLiteral("b.txt"), "dos\r\n");
        if (!PlantaEnlace(otra, c)) continue;
        const QString destino = otra.archivo(QStringLiteral("D/") + c.archivo), cmd = otra.archivo(QStringLiteral("D/UNIR.CMD"));
        EscribeArchivoComandos(cmd, {QStringLiteral("copy ") + a + QStringLiteral(" + ") + b + QLatin1Char(' ') + destino});
        const CorridaComandos corrida = EjecutaArchivoComandos(cmd, {});
        EXPECT_EQ(corrida.codigo, 0) << corrida.salida.toStdString();
        SinEscribirPorElEnlace(otra, c, QByteArray("uno\r\ndos\r\n\x1a"));
    }
}

TEST_F(Comandos, UnArchivoQueNoArrancaLlegaAlLlamador) {
    try {
        EjecutaArchivoComandos(carpeta.archivo(QStringLiteral("NOHAY.CMD")), {});
        FAIL() << "a missing command file must raise";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::ArchivoNoEncontrado);
    }
}

TEST_F(Comandos, LaEsperaCedeAlBucleDeEventos) {
    Escribe(QStringLiteral("LENTO.CMD"), "copy a + b c\r\n");
    int cedidas = 0;
    // A stand-in that takes a while: the real runner is replaced and restored.
    const auto previo = EstableceEjecutorComandos([](const QString&, const std::function<void()>& cede) {
        for (int i = 0; i < 3; ++i) cede();
        return CorridaComandos{};
    });
    EXPECT_EQ(EjecutaArchivoComandos(carpeta.archivo(QStringLiteral("LENTO.CMD")), [&] { ++cedidas; }).manejador, 0);
    EXPECT_EQ(cedidas, 3);
    EstableceEjecutorComandos(previo);
}

// A child that ends at once, while the wait hands control to the event loop: the loop may
// collect the child before the wait looks at it again, and the run must still end. The cede
// gives the child time to end first; a run that never saw its end stops at the bound and fails.
TEST_F(Comandos, UnHijoQueTerminaEnSeguidaSeVeTerminadoAunqueElBucleLoRecoja) {
    Escribe(QStringLiteral("a.txt"), "uno");
    const QString cmd = carpeta.archivo(QStringLiteral("COPIA.CMD"));
    EscribeArchivoComandos(cmd, {QStringLiteral("copy ") + carpeta.archivo(QStringLiteral("a.txt")) + QLatin1Char(' ') +
                                 carpeta.archivo(QStringLiteral("d.txt"))});
    struct SinFin {};
#ifdef _WIN32
    // The race is the POSIX child reaper's; under Wine a start in a few hundred can fail on its
    // own ("Internal error"), which is no fault of the loop.
    const int vueltas = 20;
#else
    const int vueltas = 200;
#endif
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        int cedidas = 0;
        const auto cede = [&] {
            if (++cedidas > 500) throw SinFin{};  // 10 s of 20 ms waits for a child that takes a few ms
            QThread::msleep(vuelta % 3);
            QCoreApplication::processEvents();
        };
        try {
            ASSERT_GT(EjecutaArchivoComandos(cmd, cede).manejador, 32);
        } catch (const SinFin&) {
            FAIL() << "run " << vuelta << " never saw its child end";
        }
    }
    EXPECT_EQ(carpeta.Lee(QStringLiteral("d.txt")), QByteArray("uno"));
}

// What the windows run their command files with: a handle of 32 or less is a process that did
// not open, told by its text; above it the file ran, and failed when its last command did, told
// by what the commands wrote (else by the code). The event loop turns while it waits, and a file
// that cannot be started at all still reaches the caller.
TEST_F(Comandos, CorrerComoLasVentanasDaElTextoDelShellYMantieneVivoElBucle) {
    const struct {
        CorridaComandos corrida;
        const char* texto;
    } casos[] = {{{0, 0, {}}, "Error desconocido"},
                 {{2, 0, {}}, "Archivo no encontrado"},
                 {{32, 0, {}}, "DLL no encontrada"},
                 {{33, 0, QStringLiteral("        1 archivo(s) copiado(s).\r\n")}, nullptr},
                 {{4000, 0, {}}, nullptr},
                 {{4000, 1, QStringLiteral("ERROR: El sistema no puede encontrar\r\n  el archivo especificado.\r\n")},
                  "ERROR: El sistema no puede encontrar el archivo especificado."},
                 {{4000, 5, {}}, "el intérprete de comandos terminó con el código 5"}};
    for (const auto& [corrida, texto] : casos) {
        SCOPED_TRACE(corrida.manejador);
        bool atendido = false;
        QTimer::singleShot(0, [&] { atendido = true; });
        const auto previo = EstableceEjecutorComandos([c = corrida](const QString&, const std::function<void()>& cede) {
            cede();
            return c;
        });
        QString error = QStringLiteral("previo");
        const bool corrio = CorreArchivoComandos(carpeta.archivo(QStringLiteral("X.CMD")), error);
        EstableceEjecutorComandos(previo);
        EXPECT_EQ(corrio, texto == nullptr);
        EXPECT_EQ(error, texto ? QString::fromUtf8(texto) : QStringLiteral("previo"));
        EXPECT_TRUE(atendido);
    }
    QString error;
    EXPECT_THROW(CorreArchivoComandos(carpeta.archivo(QStringLiteral("NOHAY.CMD")), error), ErrorVB);
}

// A last command that failed without a word is named, with its code: the file's exit code is
// its. Echo switches and remarks are no commands; a file that holds none keeps the
// interpreter's words.
TEST_F(Comandos, UnaOrdenQueFallaSinDecirPorQueSeNombra) {
    const QStringList tarea = {QStringLiteral("@echo off"), QStringLiteral("SCHTASKS /Delete /TN x /F >NUL 2>&1"),
                               QStringLiteral("SCHTASKS /Create /TN x /xml \"C:\\d\\tarea.xml\"")};
    const struct {
        QStringList lineas;
        QString salida;
        const char* texto;
    } casos[] = {
        {tarea, {}, "SCHTASKS terminó con el código 1 sin dar motivo"},
        {tarea, QStringLiteral("ERROR: Acceso denegado.\r\n"), "ERROR: Acceso denegado."},
        {{QStringLiteral("copy a + b c"), QString(), QStringLiteral("REM fin"), QStringLiteral("@ECHO OFF")}, {},
         "copy terminó con el código 1 sin dar motivo"},
        {{QStringLiteral("@echo off")}, {}, "el intérprete de comandos terminó con el código 1"},
    };
    const QString cmd = carpeta.archivo(QStringLiteral("X.CMD"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EscribeArchivoComandos(cmd, c.lineas);
        const auto previo = EstableceEjecutorComandos(
            [s = c.salida](const QString&, const std::function<void()>&) { return CorridaComandos{4000, 1, s}; });
        QString error;
        const bool corrio = CorreArchivoComandos(cmd, error);
        EstableceEjecutorComandos(previo);
        EXPECT_FALSE(corrio);
        EXPECT_EQ(error, QString::fromUtf8(c.texto));
    }
    // The stand-in never writes the commands it runs: echo off is nothing for it to do.
    EXPECT_EQ(TraduceComandos({QStringLiteral("@echo off")}), QString());
}

#ifdef _WIN32
// The real interpreter: a command that fails in silence (SCHTASKS without its definition file,
// under Wine) leaves a reason that holds no echo of the commands, whether or not the file turns
// echo off itself.
TEST_F(Comandos, ElInterpreteNoEscribeLasOrdenesEnElMotivo) {
    const QString cmd = carpeta.archivo(QStringLiteral("T.CMD"));
    EscribeArchivoComandos(cmd, {QStringLiteral("SCHTASKS /Create /TN kv_prueba_nohay_%1 /xml \"%2\"")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QDir::toNativeSeparators(carpeta.archivo(QStringLiteral("nohay.xml"))))});
    QString error;
    EXPECT_FALSE(CorreArchivoComandos(cmd, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("/Create"))) << error.toStdString();
}
#endif

TEST(TextoErrorShell, TablaDeCodigos) {
    const std::pair<qintptr, const char*> casos[] = {
        {0, "Error desconocido"}, {2, "Archivo no encontrado"}, {3, "Carpeta no existe"}, {5, "Acceso denegado"},
        {8, "Sin memoria"}, {31, "No association for file extension"}, {32, "DLL no encontrada"}, {4, "Error desconocido"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(TextoErrorShell(valor), QString::fromUtf8(texto)) << valor;
}

TEST(CitaRuta, UnaPalabraDeLaLineaDeComandos) {
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\A\\y.txt", "C:\\A\\y.txt"},
        {"C:\\Dest\\Mes 1\\y.txt", "\"C:\\Dest\\Mes 1\\y.txt\""},
        {"\"C:\\a b\"", "\"\"C:\\a b\"\""},  // quoted again, as callers expect
        {"C:\\R&D\\x.txt", "\"C:\\R&D\\x.txt\""},
        {"C:\\a+b.txt", "\"C:\\a+b.txt\""},
        {"", ""},
    };
    for (const auto& [ruta, esperado] : casos) EXPECT_EQ(CitaRutaComando(QString::fromUtf8(ruta)), QString::fromUtf8(esperado)) << ruta;
    EXPECT_EQ(PalabrasComando(QStringLiteral("copy \"a b\" + c  \"d e\"")),
              (QStringList{QStringLiteral("copy"), QStringLiteral("a b"), QStringLiteral("+"), QStringLiteral("c"), QStringLiteral("d e")}));
}

// What a command file cannot carry is named; what it can passes, accented letters included.
TEST(MotivoNoCabeEnComandos, LoQueUnArchivoDeComandosNoLleva) {
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\Exportación Contadores\\Año uno\\B.TXT", ""},
        {"R&D (2024); a+b, c=d", ""},
        {"com\"illas", "lleva comillas dobles"},
        {"100%.txt", "lleva el signo %, que el intérprete de comandos toma por una variable"},
        {"nl\nnombre.txt", "lleva un salto de línea u otro carácter de control"},
        {"tab\tulado", "lleva un salto de línea u otro carácter de control"},
        {"日本.txt", "lleva caracteres que el intérprete de comandos no puede leer en la página de códigos del sistema"},
    };
    for (const auto& [texto, motivo] : casos)
        EXPECT_EQ(MotivoNoCabeEnComandos(QString::fromUtf8(texto)), QString::fromUtf8(motivo)) << texto;
}

// The file's bytes are in the code page the interpreter reads: on Windows the system's OEM
// one, where "ó" is not Windows-1252's byte.
TEST(BytesComandos, EnLaPaginaDelInterprete) {
    const QString linea = QStringLiteral("copy C:\\Exportación\\a.txt");
#ifdef _WIN32
    const QByteArray bytes = BytesComandos({linea});
    const int n = MultiByteToWideChar(GetOEMCP(), 0, bytes.constData(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring leido(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(GetOEMCP(), 0, bytes.constData(), static_cast<int>(bytes.size()), leido.data(), n);
    EXPECT_EQ(QString::fromStdWString(leido), linea + QStringLiteral("\r\n"));
    EXPECT_FALSE(bytes.contains('\xF3')) << "Windows-1252's ó";
#else
    EXPECT_EQ(BytesComandos({linea, QString()}), QByteArray("copy C:\\Exportaci\xF3n\\a.txt\r\n\r\n"));
#endif
}

TEST(CitaRuta, PorComponentes) {
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\Mis Datos\\Sub Carpeta\\a b.txt", "C:\\\"Mis Datos\"\\\"Sub Carpeta\"\\a b.txt"},
        {"/home/mi carpeta/x", "/home/\"mi carpeta\"/x"},
        {"sin blancos\\", "\"sin blancos\"\\"},
        {"a b", "a b"},
    };
    for (const auto& [ruta, esperado] : casos) EXPECT_EQ(CitaComponentesRuta(QString::fromUtf8(ruta)), QString::fromUtf8(esperado)) << ruta;
}

}  // namespace
}  // namespace kv::prueba
