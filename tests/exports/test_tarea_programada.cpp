// Registering the scheduled export task: the three files byte for byte, the command run
// through the runner, and the refusals.
#include "comun/comun.h"
#include "comun/disco_lleno.h"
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
    // Skips the two byte-order-mark bytes and reads the rest as UTF-16 code units, so a 10-byte
    // file gives 4 characters; the integer division drops an odd trailing byte, and the bytes must
    // hold at least the mark.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// The clock is handed in, so the expected dates depend only on these cases. A number picks that
// day of the clock's month, so "05" gives day 5. A blank, an empty box or a non-number falls back
// to the 15th. A 31 in April gives the 30th.
TEST(FechaInicioTarea, DiaDelMesDelServidor) {
    const QDateTime marzo(QDate(2025, 3, 20), QTime(10, 0));
    const QDateTime abril(QDate(2025, 4, 2), QTime(10, 0));
    const struct {
        const char* dia;
        QDateTime servidor;
        const char* esperado;
    } casos[] = {{"5", marzo, "2025-03-05"}, {"", marzo, "2025-03-15"}, {"  ", marzo, "2025-03-15"},
                 {"05", marzo, "2025-03-05"}, {"31", abril, "2025-04-30"}, {"x", abril, "2025-04-15"}};
    // Streaming the day into the failure message names the case that broke, since every case
    // shares this one line.
    for (const auto& c : casos) EXPECT_EQ(FechaInicioTarea(QString::fromUtf8(c.dia), c.servidor), QString::fromUtf8(c.esperado)) << c.dia;
}

// The day the registration takes: one or two digits of a day of a month, or nothing (the 15th).
TEST(DiaTareaValido, SoloUnDiaDelMesONada) {
    // Blanks around a day are trimmed and a leading zero is accepted, so " 5 " and "05" both pass.
    for (const char* dia : {"", "  ", "1", " 5 ", "05", "29", "31"}) EXPECT_TRUE(DiaTareaValido(QString::fromUtf8(dia))) << dia;
    // Refused: zero, anything past 31, signs, a decimal, an inner blank, a digit outside ASCII,
    // and a 20-digit string that must not wrap around into a valid day.
    for (const char* dia : {"0", "00", "32", "abc", "12345678901234567890", "-1", "+5", "1.5", "1 5", "٣"})
        EXPECT_FALSE(DiaTareaValido(QString::fromUtf8(dia))) << dia;
}

TEST(DefinicionTarea, LineasQueLeeElProgramador) {
    // The arguments are start date, start time, destination folder, program folder and the
    // program's arguments. Both folders are passed with their trailing separator, and the file
    // names are appended straight onto them.
    const QStringList l = DefinicionTarea(QStringLiteral("2025-03-05"), QTime(8, 30), QStringLiteral("C:\\R&D\\"),
                                          QStringLiteral("C:\\Prog\\"), QStringLiteral("@server=S; @dbname=D; zavo@"));
    // The definition is always 52 lines. The line positions checked below depend on that count,
    // and the file test further down counts 52 CRLFs.
    ASSERT_EQ(l.size(), 52);
    EXPECT_EQ(l[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    EXPECT_EQ(l[8], QStringLiteral("      <StartBoundary>2025-03-05T08:30:00</StartBoundary>"));
    // The destination's ampersand is escaped as &amp; because the lines end up in an XML file.
    EXPECT_EQ(l[44], QStringLiteral("      <Command>C:\\R&amp;D\\CerrarExe.CMD</Command>"));
    EXPECT_EQ(l[47], QStringLiteral("      <Command>C:\\Prog\\Ut_Mervadoquinal.exe</Command>"));
    EXPECT_EQ(l[48], QStringLiteral("      <Arguments>@server=S; @dbname=D; zavo@</Arguments>"));
    EXPECT_EQ(l[51], QStringLiteral("</Task>"));
    // The task name is trimmed. The silent delete (>NUL 2>&1) runs first, so a task that is not
    // yet registered is no error. Create then reads the XML from a quoted path.
    EXPECT_EQ(LineasTareaCmd(QStringLiteral(" ZavoCont "), QStringLiteral("C:\\d\\tarea.xml")),
              (QStringList{QStringLiteral("@echo off"), QStringLiteral("SCHTASKS /Delete /TN ZavoCont /F >NUL 2>&1"),
                           QStringLiteral("SCHTASKS /Create /TN ZavoCont /xml \"C:\\d\\tarea.xml\"")}));
    // A name holding a blank is quoted in the SCHTASKS command.
    EXPECT_EQ(LineasTareaCmd(QStringLiteral("Mi Tarea"), QStringLiteral("x.xml"))[1], QStringLiteral("SCHTASKS /Delete /TN \"Mi Tarea\" /F >NUL 2>&1"));
}

// Only a time of day is taken: H:mm or H:mm:ss, trimmed, with seconds defaulting to zero. Dates,
// out-of-range hours or minutes, a bare hour, a dot separator and trailing text are all refused.
TEST(LeeHoraTarea, SoloUnaHora) {
    const std::pair<const char*, const char*> casos[] = {
        {"8:30", "08:30:00"}, {" 08:30 ", "08:30:00"}, {"8:30:15", "08:30:15"}, {"0:00", "00:00:00"}, {"23:59", "23:59:00"},
        {"", nullptr}, {"01/03/2024", nullptr}, {"01/03/2024 08:30", nullptr}, {"2024-03-01", nullptr},
        {"25:00", nullptr}, {"8:60", nullptr}, {"8", nullptr}, {"8.30", nullptr}, {"8:30 hs", nullptr},
    };
    for (const auto& [texto, esperado] : casos) {
        const auto hora = LeeHoraTarea(QString::fromUtf8(texto));
        // A null expectation means the text must be refused. The continue skips the value check,
        // which would have nothing to read.
        if (!esperado) {
            EXPECT_FALSE(hora.has_value()) << texto;
            continue;
        }
        // ASSERT leaves the test on failure, so the dereference on the next line never meets an
        // empty optional.
        ASSERT_TRUE(hora.has_value()) << texto;
        EXPECT_EQ(hora->toString(QStringLiteral("HH:mm:ss")), QString::fromUtf8(esperado)) << texto;
    }
}

// The server's clock comes from the demo company.
class Registro : public ConBaseDemo {
protected:
    // The base set-up runs before the global connection. The file opener is swapped for one that
    // only records what would be opened, so no program is launched. The previous opener is kept
    // for TearDown.
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        abridorPrevio = UtilWin().EstableceAbridor([this](const QString& a, const QString&) { abiertos << a; return true; });
    }
    void TearDown() override {
        // The real opener is put back before the base tears down, so later tests launch files
        // normally.
        UtilWin().EstableceAbridor(abridorPrevio);
        ConBaseDemo::TearDown();
    }
    // `fallo`: what the runner answers (its error text), empty when the file ran well.
    bool Registra(const DatosTarea& d, const QString& fallo = {}) {
        // RegistroTarea is handed the data, the scripted dialogs, a runner, a notice sink and a
        // clock. The clock is fixed at 10:00 on a day in March, so the start date does not depend
        // on the real time.
        RegistroTarea registro(
            d, *guion,
            [this, fallo](const QString& archivo, QString& error) {
                corridos << archivo;
                // TAREA.CMD is read at the moment it is run. The test therefore checks exactly the
                // bytes the runner received.
                contenido = carpeta.Lee(QStringLiteral("dest/TAREA.CMD"));
                // An empty fallo means success. Otherwise the runner reports failure and hands
                // fallo back as the error text.
                if (fallo.isEmpty()) return true;
                error = fallo;
                return false;
            },
            [this](const QString& m, const QString& t, int s) { avisos << m + QLatin1Char('|') + t + QLatin1Char('|') + QString::number(s); },
            [] { return QDateTime(QDate(2025, 3, 20), QTime(10, 0)); });
        const bool hecho = registro.Registra();
        // The refused field is read after Registra and stays Ninguno when nothing was refused.
        rechazado = registro.CampoRechazado();
        return hecho;
    }
    CampoTarea rechazado = CampoTarea::Ninguno;
    UtilWindows::Abridor abridorPrevio;
    // abiertos holds paths given to the opener, corridos the command files handed to the runner,
    // and avisos the notices.
    QStringList abiertos, corridos, avisos;
    QByteArray contenido;
};

TEST_F(Registro, EscribeLosTresArchivosYCorreLaTarea) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    QDir().mkpath(destino);
    QFile viejo(carpeta.archivo(QStringLiteral("dest/tarea.xml")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // A 5000-byte old definition is left first. If the new one were written over it in place, old
    // bytes would remain at its end, and the line count and closing tag checks would fail.
    viejo.write(QByteArray(5000, 'x'));
    viejo.close();
    // The fields are folder, name, time, day and the program's arguments.
    ASSERT_TRUE(Registra({destino, QStringLiteral("ZavoCont"), QStringLiteral("8:30"), QStringLiteral("5"), QStringLiteral("@server=S; zavo@")}));

    const QString d = destino + QDir::separator();
    // The close script is compared byte for byte, CRLF included.
    EXPECT_EQ(carpeta.Lee(QStringLiteral("dest/CerrarExe.CMD")), QByteArray("taskkill /F /IM Ut_Mervadoquinal.exe\r\n"));
    // BytesComandos gives the expected bytes of those three lines, compared with the snapshot
    // taken when the runner ran.
    EXPECT_EQ(contenido, BytesComandos({QStringLiteral("@echo off"), QStringLiteral("SCHTASKS /Delete /TN ZavoCont /F >NUL 2>&1"),
                                        QStringLiteral("SCHTASKS /Create /TN ZavoCont /xml \"") + d + QStringLiteral("tarea.xml\"")}));
    // UTF-16, as its first line declares: the Task Scheduler refuses the file otherwise.
    const QByteArray bytes = carpeta.Lee(QStringLiteral("dest/tarea.xml"));
    // FF FE is the little-endian byte-order mark, followed by "<?xml" as two bytes per character.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    const QString xml = TextoUtf16(bytes);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</Task>\r\n")));
    // Each of the 52 lines, the last included, ends in CRLF.
    EXPECT_EQ(xml.count(QStringLiteral("\r\n")), 52);
    EXPECT_TRUE(xml.contains(QStringLiteral("2025-03-05T08:30:00</StartBoundary>\r\n")));  // the given clock's month
    // The program's path comes from CarpetaPrograma, not from the destination folder.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Command>") + CarpetaPrograma() + QDir::separator() + QStringLiteral("Ut_Mervadoquinal.exe</Command>")));
    // The runner is called exactly once, with TAREA.CMD inside the destination.
    EXPECT_EQ(corridos, QStringList{d + QStringLiteral("TAREA.CMD")});
#ifdef Q_OS_WIN
    EXPECT_EQ(avisos, QStringList{QStringLiteral("PROCESO EJECUTADO, POR FAVOR VERIFIQUE DESDE EL PROGRAMADOR DE TAREAS DE WINDOWS, "
                                                 "LA TAREA ZavoCont|ATENCION|5")});
    // On Windows the Task Scheduler console is opened through the opener.
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("Taskschd.msc")});
#else
    // No Task Scheduler here: the notice says what was done and what was not.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Se escribieron los archivos de la tarea ZavoCont en ") + d +
                                  QStringLiteral(", pero en este sistema no se registra: no hay programador de tareas de "
                                                 "Windows.|ATENCION|5")});
    EXPECT_TRUE(abiertos.isEmpty());
#endif
    // A successful registration asks no questions.
    EXPECT_TRUE(guion->preguntas().empty());
}

#ifdef _WIN32
// Here the command file really reaches the Task Scheduler through the interpreter: afterwards
// the task is there (deleting it works once), also when it was registered twice (replaced).
TEST_F(Registro, ElProgramadorDeTareasRecibeLaTarea) {
    // A folder with accents: the command file reaches SCHTASKS in the interpreter's code page.
    const QString destino = carpeta.archivo(QStringLiteral("Exportación con blanco"));
    // The process id in the name keeps simultaneous test runs from deleting each other's tasks.
    const QString nombre = QStringLiteral("kv_prueba_%1").arg(QCoreApplication::applicationPid());
    // The runner here is the program's real one, so SCHTASKS actually runs.
    const auto ejecuta = [](const QString& archivo, QString& error) { return CorreArchivoComandos(archivo, error); };
    const auto aviso = [](const QString&, const QString&, int) {};
    // Registering twice checks that the delete line lets the second registration replace the first
    // instead of failing on a duplicate.
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(RegistroTarea({destino, nombre, QStringLiteral("8:30"), QStringLiteral("5"), QStringLiteral("@x")},
                                  *guion, ejecuta, aviso, [] { return QDateTime::currentDateTime(); })
                        .Registra());
    const auto borra = [&] {
        QProcess p;
        p.start(QStringLiteral("schtasks"), {QStringLiteral("/Delete"), QStringLiteral("/TN"), nombre, QStringLiteral("/F")});
        // The exit code of schtasks itself, or -1 when it does not finish within the 60-second
        // wait.
        return p.waitForFinished(60000) ? p.exitCode() : -1;
    };
    EXPECT_EQ(borra(), 0);  // registered
    EXPECT_NE(borra(), 0);  // and only once
    EXPECT_TRUE(guion->preguntas().empty());
}
#endif

// What cannot be written into the files is refused before anything is written, naming the
// field, which the window then gets the cursor into.
TEST_F(Registro, LoQueNoSePuedeEscribirSeRechazaSinEscribirNada) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    const QString dc = destino + QDir::separator();
    const struct {
        QString destino, nombre, hora, mensaje;
        CampoTarea campo;
    } casos[] = {
        {destino, QStringLiteral("ZavoCont"), QStringLiteral("01/03/2024"), QStringLiteral("Corrija o ingrese una hora valida"), CampoTarea::Hora},
        {destino, QStringLiteral("ZavoCont"), QStringLiteral("01/03/2024 08:30"), QStringLiteral("Corrija o ingrese una hora valida"), CampoTarea::Hora},
        {carpeta.archivo(QStringLiteral("Łódź")), QStringLiteral("ZavoCont"), QStringLiteral("8:30"),
         QStringLiteral("La carpeta ") + carpeta.archivo(QStringLiteral("Łódź")) + QDir::separator() +
             QStringLiteral(" no se puede usar en la tarea: lleva caracteres que el intérprete de comandos no puede leer en la página de "
                            "códigos del sistema."),
         CampoTarea::Carpeta},
        {carpeta.archivo(QStringLiteral("100%")), QStringLiteral("ZavoCont"), QStringLiteral("8:30"),
         QStringLiteral("La carpeta ") + carpeta.archivo(QStringLiteral("100%")) + QDir::separator() +
             QStringLiteral(" no se puede usar en la tarea: lleva el signo %, que el intérprete de comandos toma por una variable."),
         CampoTarea::Carpeta},
        {destino, QStringLiteral("Tarea日本"), QStringLiteral("8:30"),
         QStringLiteral("El nombre de la tarea Tarea日本 no se puede usar: lleva caracteres que el intérprete de comandos no puede leer "
                        "en la página de códigos del sistema."),
         CampoTarea::Nombre},
        {destino, QStringLiteral("Tarea \"X\""), QStringLiteral("8:30"),
         QStringLiteral("El nombre de la tarea Tarea \"X\" no se puede usar: lleva comillas dobles."), CampoTarea::Nombre},
        {destino, QStringLiteral("%PATH%"), QStringLiteral("8:30"),
         QStringLiteral("El nombre de la tarea %PATH% no se puede usar: lleva el signo %, que el intérprete de comandos toma por una "
                        "variable."),
         CampoTarea::Nombre},
        {destino, QStringLiteral("   "), QStringLiteral("8:30"), QStringLiteral("Debe informar el nombre de la tarea"), CampoTarea::Nombre},
        // A box holding a blank alone is no folder (it would be one named " " where the program runs).
        {QStringLiteral(" "), QStringLiteral("ZavoCont"), QStringLiteral("8:30"), QStringLiteral("Debe informar la carpeta destino"),
         CampoTarea::Carpeta},
    };
    // Each case must be refused before the runner and before the destination folder exists.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        // The recorded questions are cleared so that each case sees only its own box.
        guion->Olvida();
        // The day is a valid 5 and the arguments are empty, so only the field under test can be
        // refused.
        EXPECT_FALSE(Registra({c.destino, c.nombre, c.hora, QStringLiteral("5"), {}}));
        EXPECT_EQ(rechazado, c.campo);
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, c.mensaje);
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Atencion"));
        // The refusal comes before the folder is made, so a rejected registration leaves nothing
        // on disk.
        EXPECT_FALSE(QDir(c.destino).exists());
    }
    // Across every case, nothing was run and no notice was given.
    EXPECT_TRUE(corridos.isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
}

// A folder that cannot be made is said as the export says it, and nothing else follows.
TEST_F(Registro, UnaCarpetaQueNoSePuedeCrearSeDiceComoEnLaExportacion) {
    // A plain file named "archivo" makes "archivo/dest" impossible to create as a folder.
    carpeta.Escribe(QStringLiteral("archivo"), "x");
    const QString destino = carpeta.archivo(QStringLiteral("archivo/dest"));
    EXPECT_FALSE(Registra({destino, QStringLiteral("ZavoCont"), QStringLiteral("8:30"), {}, {}}));
    EXPECT_EQ(rechazado, CampoTarea::Carpeta);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    // CreaCarpeta, called again on the same path, fails the same way, so the box must carry its
    // exact text.
    EXPECT_EQ(guion->preguntas()[0].texto, CreaCarpeta(destino));
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("No se pudo crear la carpeta ") + destino + QStringLiteral(": ")));
    EXPECT_TRUE(corridos.isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
}

// SCHTASKS refusing the task (or its file not starting) is told with its reason; no notice
// says the process was run, and the console is not opened.
TEST_F(Registro, UnaTareaQueSchtasksRechazaSeDiceConSuMotivo) {
    for (const QString& fallo : {QStringLiteral("ERROR: Acceso denegado."), QStringLiteral("Error desconocido")}) {
        guion->Olvida();
        // The name " Otra " is trimmed before it appears in the box.
        EXPECT_FALSE(Registra({carpeta.archivo(QStringLiteral("dest")), QStringLiteral(" Otra "), QStringLiteral("9:00"), {}, {}}, fallo));
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("No se registró la tarea Otra: ") + fallo);
        // A runner failure is not tied to any field, so no field is marked.
        EXPECT_EQ(rechazado, CampoTarea::Ninguno);
    }
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());
}

// SCHTASKS failing without a word (as Wine's does): the box says so, through the window's own
// runner, and carries no echo of the command file's lines.
TEST_F(Registro, UnSchtasksQueFallaCalladoSeDiceSinMotivo) {
    // The swapped-in executor answers with exit code 1 and no text. The previous executor is kept
    // so it can be put back.
    const auto previo = EstableceEjecutorComandos([](const QString&, const std::function<void()>&) { return CorridaComandos{4000, 1, {}}; });
    // The window's own runner is used, so the message built from a silent exit code comes from
    // that runner.
    const bool hecho = RegistroTarea({carpeta.archivo(QStringLiteral("dest")), QStringLiteral("ZavoCont"), QStringLiteral("8:30"), {}, {}},
                                     *guion, &FrmEstudioContable::EjecutarCmd, [](const QString&, const QString&, int) {},
                                     [] { return QDateTime(QDate(2025, 3, 20), QTime(10, 0)); })
                           .Registra();
    // The executor is restored before the first ASSERT. A failing ASSERT returns from the test and
    // would otherwise leave it swapped for later tests.
    EstableceEjecutorComandos(previo);
    EXPECT_FALSE(hecho);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    // With no text from SCHTASKS, the box gives the exit code instead of an echo of the file's
    // lines.
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("No se registró la tarea ZavoCont: SCHTASKS terminó con el código 1 sin dar motivo"));
    EXPECT_TRUE(abiertos.isEmpty());
}

// A folder typed relative to where the program runs is written out whole: the scheduler,
// started elsewhere, finds it.
TEST_F(Registro, UnaCarpetaRelativaSeEscribeEntera) {
    const QString previo = QDir::currentPath();
    // The current folder is changed only around Registra and restored before the ASSERT, so a
    // failure does not leave it changed for other tests.
    QDir::setCurrent(carpeta.ruta());
    const bool hecho = Registra({QStringLiteral("dest"), QStringLiteral("ZavoCont"), QStringLiteral("8:30"), {}, {}});
    QDir::setCurrent(previo);
    ASSERT_TRUE(hecho);
    // The expected path is the absolute, native-separator form of "dest", ending in a separator.
    const QString d = QDir::toNativeSeparators(QFileInfo(carpeta.archivo(QStringLiteral("dest"))).absoluteFilePath()) + QDir::separator();
    EXPECT_EQ(corridos, QStringList{d + QStringLiteral("TAREA.CMD")});
    EXPECT_TRUE(TextoUtf16(carpeta.Lee(QStringLiteral("dest/tarea.xml")))
                    .contains(QStringLiteral("<Command>") + d + QStringLiteral("CerrarExe.CMD</Command>")));
}

// On a full disk the old registration's files stay whole: no cut definition beside an old
// TAREA.CMD, and nothing is run.
TEST_F(Registro, EnUnDiscoLlenoQuedanLosArchivosViejos) {
    // The lambda is handed the folder's path and leaves there the three files of an earlier
    // registration, each holding "viejo " and its own name.
    DiscoLleno lleno(carpeta.archivo(QStringLiteral("dest")), [](const QString& ruta) {
        for (const char* nombre : {"TAREA.CMD", "tarea.xml", "CerrarExe.CMD"}) {
            QFile f(ruta + QLatin1Char('/') + QLatin1String(nombre));
            if (f.open(QIODevice::WriteOnly)) f.write(QByteArray("viejo ") + nombre);
        }
    });
    // Where no full disk can be made, the test is skipped with the reason DiscoLleno gives.
    if (!lleno.Hecho()) GTEST_SKIP() << lleno.Motivo().toStdString();
    // A write failure surfaces as an ErrorVB thrown out of Registra, not as a false return.
    EXPECT_THROW(Registra({carpeta.archivo(QStringLiteral("dest")), QStringLiteral("Nueva"), QStringLiteral("8:30"), {}, {}}), ErrorVB);
    // Each old file must still be byte for byte what was left, so no new file half-replaced its
    // old one.
    for (const char* nombre : {"TAREA.CMD", "tarea.xml", "CerrarExe.CMD"})
        EXPECT_EQ(carpeta.Lee(QStringLiteral("dest/") + QLatin1String(nombre)), QByteArray("viejo ") + nombre);
    EXPECT_TRUE(corridos.isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
}

// Blanks typed around the folder: the files go into the folder named, as the export's do.
TEST_F(Registro, LaCarpetaSeTomaSinBlancosAlrededor) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    // Two blanks before the folder and one after.
    ASSERT_TRUE(Registra({QStringLiteral("  ") + destino + QStringLiteral(" "), QStringLiteral("ZavoCont"), QStringLiteral("8:30"), {}, {}}));
    const QString d = destino + QDir::separator();
    EXPECT_EQ(corridos, QStringList{d + QStringLiteral("TAREA.CMD")});
    EXPECT_TRUE(TextoUtf16(carpeta.Lee(QStringLiteral("dest/tarea.xml")))
                    .contains(QStringLiteral("<Command>") + d + QStringLiteral("CerrarExe.CMD</Command>")));
    // Only "dest" exists, so no folder was created under the untrimmed name.
    EXPECT_EQ(QDir(carpeta.ruta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dest")});
}

TEST_F(Registro, HoraVaciaNoEscribeNada) {
    const QString destino = carpeta.archivo(QStringLiteral("dest"));
    // An empty time gets the invalid-time message, the same as a malformed one.
    EXPECT_FALSE(Registra({destino, QStringLiteral("ZavoCont"), QString(), QStringLiteral("5"), {}}));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Corrija o ingrese una hora valida"));
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Atencion"));
    // The refusal comes before the destination folder is created.
    EXPECT_FALSE(QDir(destino).exists());
    EXPECT_TRUE(corridos.isEmpty());
}

}  // namespace
}  // namespace kv::prueba
