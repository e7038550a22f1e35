// Registering the scheduled export task: the three files byte for byte, the command run
// through the runner, and the refusals.
#include "comun/comun.h"
#include "comun/fixture_db_dll.h"
#include "exports/frmestudiocontable.h"
#include "exports/tarea_programada.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/util_windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace kv::prueba {
namespace {

// The task's file as the Task Scheduler reads it: UTF-16 after its byte-order mark.
QString TextoUtf16(const QByteArray& bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

TEST(FechaInicioTarea, DiaDelMesDelServidor) {
    const QDateTime marzo(QDate(2025, 3, 20), QTime(10, 0));
    const QDateTime abril(QDate(2025, 4, 2), QTime(10, 0));
    const struct {
        const char* dia;
        QDateTime servidor;
        const char* esperado;
    } casos[] = {{"5", marzo, "2025-03-05"}, {"", marzo, "2025-03-15"}, {"  ", marzo, "2025-03-15"},
                 {"05", marzo, "2025-03-05"}, {"31", abril, "2025-04-30"}, {"x", abril, "2025-04-15"}};
    for (const auto& c : casos) EXPECT_EQ(FechaInicioTarea(QString::fromUtf8(c.dia), c.servidor), QString::fromUtf8(c.esperado)) << c.dia;
}

TEST(DefinicionTarea, LineasQueLeeElProgramador) {
    const QStringList l = DefinicionTarea(QStringLiteral("2025-03-05"), QTime(8, 30), QStringLiteral("C:\\R&D\\"),
                                          QStringLiteral("C:\\Prog\\"), QStringLiteral("@server=S; @dbname=D; zavo@"));
    ASSERT_EQ(l.size(), 52);
    EXPECT_EQ(l[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    EXPECT_EQ(l[8], QStringLiteral("      <StartBoundary>2025-03-05T08:30:00</StartBoundary>"));
    EXPECT_EQ(l[44], QStringLiteral("      <Command>C:\\R&amp;D\\CerrarExe.CMD</Command>"));
    EXPECT_EQ(l[47], QStringLiteral("      <Command>C:\\Prog\\Ut_Mervadoquinal.exe</Command>"));
    EXPECT_EQ(l[48], QStringLiteral("      <Arguments>@server=S; @dbname=D; zavo@</Arguments>"));
    EXPECT_EQ(l[51], QStringLiteral("</Task>"));
    EXPECT_EQ(LineasTareaCmd(QStringLiteral(" ZavoCont "), QStringLiteral("C:\\d\\tarea.xml")),
              (QStringList{QStringLiteral("SCHTASKS /Delete /TN ZavoCont /F"),
                           QStringLiteral("SCHTASKS /Create /TN ZavoCont /xml \"C:\\d\\tarea.xml\"")}));
    EXPECT_EQ(LineasTareaCmd(QStringLiteral("Mi Tarea"), QStringLiteral("x.xml"))[0], QStringLiteral("SCHTASKS /Delete /TN \"Mi Tarea\" /F"));
}

TEST(LeeHoraTarea, SoloUnaHora) {
    const std::pair<const char*, const char*> casos[] = {
        {"8:30", "08:30:00"}, {" 08:30 ", "08:30:00"}, {"8:30:15", "08:30:15"}, {"0:00", "00:00:00"}, {"23:59", "23:59:00"},
        {"", nullptr}, {"01/03/2024", nullptr}, {"01/03/2024 08:30", nullptr}, {"2024-03-01", nullptr},
        {"25:00", nullptr}, {"8:60", nullptr}, {"8", nullptr}, {"8.30", nullptr}, {"8:30 hs", nullptr},
    };
    for (const auto& [texto, esperado] : casos) {
        const auto hora = LeeHoraTarea(QString::fromUtf8(texto));
        if (!esperado) {
            EXPECT_FALSE(hora.has_value()) << texto;
            continue;
        }
        ASSERT_TRUE(hora.has_value()) << texto;
        EXPECT_EQ(hora->toString(QStringLiteral("HH:mm:ss")), QString::fromUtf8(esperado)) << texto;
    }
}

// The server's clock comes from the demo company.
class Registro : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        abridorPrevio = UtilWin().EstableceAbridor([this](const QString& a, const QString&) { abiertos << a; return true; });
    }
    void TearDown() override {
        UtilWin().EstableceAbridor(abridorPrevio);
        ConBaseDemo::TearDown();
    }
    bool Registra(const DatosTarea& d, qintptr manejador = 40) {
        return RegistroTarea(
                   d,
                   [this, manejador](const QString& archivo, QString& error) {
                       corridos << archivo;
                       contenido = carpeta.Lee(QStringLiteral("dest/TAREA.CMD"));
                       if (manejador > 32) return true;
                       error = TextoErrorShell(manejador);
                       return false;
                   },
                   [this](const QString& m, const QString& t, int s) { avisos << m + QLatin1Char('|') + t + QLatin1Char('|') + QString::number(s); })
            .Registra();
    }
    UtilWindows::Abridor abridorPrevio;
    QStringList abiertos, corridos, avisos;
    QByteArray contenido;
};

TEST_F(Registro, EscribeLosTresArchivosYCorreLaTarea) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    QDir().mkpath(destino);
    QFile viejo(carpeta.archivo(QStringLiteral("dest/tarea.xml")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write(QByteArray(5000, 'x'));
    viejo.close();
    ASSERT_TRUE(Registra({destino, QStringLiteral("ZavoCont"), QStringLiteral("8:30"), QStringLiteral("5"), QStringLiteral("@server=S; zavo@")}));

    const QString d = destino + QDir::separator();
    EXPECT_EQ(carpeta.Lee(QStringLiteral("dest/CerrarExe.CMD")), QByteArray("taskkill /F /IM Ut_Mervadoquinal.exe\r\n"));
    EXPECT_EQ(contenido, AWindows1252(QStringLiteral("SCHTASKS /Delete /TN ZavoCont /F\r\nSCHTASKS /Create /TN ZavoCont /xml \"") + d +
                                      QStringLiteral("tarea.xml\"\r\n")));
    // UTF-16, as its first line declares: the Task Scheduler refuses the file otherwise.
    const QByteArray bytes = carpeta.Lee(QStringLiteral("dest/tarea.xml"));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    const QString xml = TextoUtf16(bytes);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</Task>\r\n")));
    EXPECT_EQ(xml.count(QStringLiteral("\r\n")), 52);
    EXPECT_TRUE(xml.contains(QStringLiteral("-05T08:30:00</StartBoundary>\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Command>") + CarpetaPrograma() + QDir::separator() + QStringLiteral("Ut_Mervadoquinal.exe</Command>")));
    EXPECT_EQ(corridos, QStringList{d + QStringLiteral("TAREA.CMD")});
#ifdef Q_OS_WIN
    EXPECT_EQ(avisos, QStringList{QStringLiteral("PROCESO EJECUTADO, POR FAVOR VERIFIQUE DESDE EL PROGRAMADOR DE TAREAS DE WINDOWS, "
                                                 "LA TAREA ZavoCont|ATENCION|5")});
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("Taskschd.msc")});
#else
    // No Task Scheduler here: the notice says what was done and what was not.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Se escribieron los archivos de la tarea ZavoCont en ") + d +
                                  QStringLiteral(", pero en este sistema no se registra: no hay programador de tareas de "
                                                 "Windows.|ATENCION|5")});
    EXPECT_TRUE(abiertos.isEmpty());
#endif
    EXPECT_TRUE(guion->preguntas().empty());
}

#ifdef _WIN32
// Here the command file really reaches the Task Scheduler through the interpreter: afterwards
// the task is there (deleting it works once), also when it was registered twice (replaced).
TEST_F(Registro, ElProgramadorDeTareasRecibeLaTarea) {
    const QString destino = carpeta.archivo(QStringLiteral("dest con blanco"));
    const QString nombre = QStringLiteral("kv_prueba_%1").arg(QCoreApplication::applicationPid());
    const auto ejecuta = [](const QString& archivo, QString& error) {
        const qintptr r = EjecutaArchivoComandos(archivo, {});
        if (r > 32) return true;
        error = TextoErrorShell(r);
        return false;
    };
    const auto aviso = [](const QString&, const QString&, int) {};
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(RegistroTarea({destino, nombre, QStringLiteral("8:30"), QStringLiteral("5"), QStringLiteral("@x")},
                                  ejecuta, aviso)
                        .Registra());
    const auto borra = [&] {
        QProcess p;
        p.start(QStringLiteral("schtasks"), {QStringLiteral("/Delete"), QStringLiteral("/TN"), nombre, QStringLiteral("/F")});
        return p.waitForFinished(60000) ? p.exitCode() : -1;
    };
    EXPECT_EQ(borra(), 0);  // registered
    EXPECT_NE(borra(), 0);  // and only once
    EXPECT_TRUE(guion->preguntas().empty());
}
#endif

// What cannot be written into the files is refused before anything is written.
TEST_F(Registro, LoQueNoSePuedeEscribirSeRechazaSinEscribirNada) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    const struct {
        QString destino, nombre, hora, mensaje;
    } casos[] = {
        {destino, QStringLiteral("ZavoCont"), QStringLiteral("01/03/2024"), QStringLiteral("Corrija o ingrese una hora valida")},
        {destino, QStringLiteral("ZavoCont"), QStringLiteral("01/03/2024 08:30"), QStringLiteral("Corrija o ingrese una hora valida")},
        {carpeta.archivo(QStringLiteral("Łódź")), QStringLiteral("ZavoCont"), QStringLiteral("8:30"),
         QStringLiteral("La carpeta ") + carpeta.archivo(QStringLiteral("Łódź")) + QDir::separator() +
             QStringLiteral(" tiene caracteres que no se pueden escribir en los archivos de la tarea.")},
        {destino, QStringLiteral("Tarea€Ω"), QStringLiteral("8:30"),
         QStringLiteral("El nombre de la tarea Tarea€Ω tiene caracteres que no se pueden escribir en los archivos de la tarea.")},
        // A box holding a blank alone is no folder (it would be one named " " where the program runs).
        {QStringLiteral(" "), QStringLiteral("ZavoCont"), QStringLiteral("8:30"), QStringLiteral("Debe informar la carpeta destino")},
    };
    for (const auto& c : casos) {
        guion->Olvida();
        EXPECT_FALSE(Registra({c.destino, c.nombre, c.hora, QStringLiteral("5"), {}})) << c.hora.toStdString();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, c.mensaje);
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Atencion"));
        EXPECT_FALSE(QDir(c.destino).exists());
    }
    EXPECT_TRUE(corridos.isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
}

// A folder that cannot be made: the error reaches the window, and no notice says otherwise.
TEST_F(Registro, UnaCarpetaQueNoSePuedeEscribirNoAvisaExito) {
    QFile archivo(carpeta.archivo(QStringLiteral("archivo")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    EXPECT_THROW(Registra({carpeta.archivo(QStringLiteral("archivo/dest")), QStringLiteral("ZavoCont"), QStringLiteral("8:30"),
                           {}, {}}),
                 ErrorVB);
    EXPECT_TRUE(corridos.isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
}

// Blanks typed around the folder: the files go into the folder named, as the export's do.
TEST_F(Registro, LaCarpetaSeTomaSinBlancosAlrededor) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    ASSERT_TRUE(Registra({QStringLiteral("  ") + destino + QStringLiteral(" "), QStringLiteral("ZavoCont"), QStringLiteral("8:30"), {}, {}}));
    const QString d = destino + QDir::separator();
    EXPECT_EQ(corridos, QStringList{d + QStringLiteral("TAREA.CMD")});
    EXPECT_TRUE(TextoUtf16(carpeta.Lee(QStringLiteral("dest/tarea.xml")))
                    .contains(QStringLiteral("<Command>") + d + QStringLiteral("CerrarExe.CMD</Command>")));
    EXPECT_EQ(QDir(carpeta.ruta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dest")});
}

TEST_F(Registro, HoraVaciaNoEscribeNada) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    EXPECT_FALSE(Registra({destino, QStringLiteral("ZavoCont"), QString(), QStringLiteral("5"), {}}));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Corrija o ingrese una hora valida"));
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Atencion"));
    EXPECT_FALSE(QDir(destino).exists());
    EXPECT_TRUE(corridos.isEmpty());
}

TEST_F(Registro, UnComandoQueNoSeAbreSeAvisaYSigue) {
    ASSERT_TRUE(Registra({carpeta.archivo(QStringLiteral("dest")), QStringLiteral(" Otra "), QStringLiteral("9:00"), {}, {}}, 0));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Error desconocido"));
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral(" Otra "))) << avisos[0].toStdString();  // the name as typed
}

}  // namespace
}  // namespace kv::prueba
