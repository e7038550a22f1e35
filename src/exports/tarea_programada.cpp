#include "exports/tarea_programada.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

QString Xml(const QString& texto) { return QString(texto).toHtmlEscaped(); }

QString Comillas(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }


// Only Windows has the Task Scheduler: elsewhere the command file's SCHTASKS lines are
// passed over and the task stays unregistered.
#ifdef Q_OS_WIN
constexpr bool kHayProgramadorTareas = true;
#else
constexpr bool kHayProgramadorTareas = false;
#endif

}  // namespace

std::optional<QTime> LeeHoraTarea(const QString& hora) {
    // A time alone holds only digits and colons; the reader also takes dates.
    const QString t = hora.trimmed();
    for (const QChar c : t)
        if (!c.isDigit() && c != u':') return std::nullopt;
    const auto leida = LeeFecha(t);
    if (!leida || !t.contains(u':')) return std::nullopt;
    return leida->time();
}

bool DiaTareaValido(const QString& dia) {
    const QString d = dia.trimmed();
    if (d.isEmpty()) return true;
    if (d.size() > 2) return false;
    for (const QChar c : d)
        if (c < u'0' || c > u'9') return false;
    const int n = d.toInt();
    return n >= 1 && n <= 31;
}

QString FechaInicioTarea(const QString& dia, const QDateTime& servidor) {
    const QDate mes(servidor.date().year(), servidor.date().month(), 1);
    bool numero = false;
    int d = dia.trimmed().toInt(&numero);
    if (!numero || d < 1) d = 15;
    d = std::min(d, mes.daysInMonth());
    return QDate(mes.year(), mes.month(), d).toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList DefinicionTarea(const QString& fechaInicio, const QTime& hora, const QString& destino,
                            const QString& carpetaPrograma, const QString& argumentos) {
    return {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"),
        QStringLiteral("<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"),
        QStringLiteral("  <RegistrationInfo>"),
        QStringLiteral("    <Date>2009-03-20T05:18:33.8972515</Date>"),
        QStringLiteral("    <Author>ZAVO</Author>"),
        QStringLiteral("  </RegistrationInfo>"),
        QStringLiteral("  <Triggers>"),
        QStringLiteral("    <CalendarTrigger>"),
        QStringLiteral("      <StartBoundary>") + Xml(fechaInicio) + QLatin1Char('T') +
            hora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("</StartBoundary>"),
        QStringLiteral("      <Enabled>true</Enabled>"),
        QStringLiteral("      <ScheduleByDay>"),
        QStringLiteral("        <DaysInterval>1</DaysInterval>"),
        QStringLiteral("      </ScheduleByDay>"),
        QStringLiteral("    </CalendarTrigger>"),
        QStringLiteral("  </Triggers>"),
        QStringLiteral("  <Principals>"),
        QStringLiteral("    <Principal id=\"Author\">"),
        QStringLiteral("      <LogonType>InteractiveToken</LogonType>"),
        QStringLiteral("      <RunLevel>LeastPrivilege</RunLevel>"),
        QStringLiteral("    </Principal>"),
        QStringLiteral("  </Principals>"),
        QStringLiteral("  <Settings>"),
        QStringLiteral("    <IdleSettings>"),
        QStringLiteral("      <Duration>PT10M</Duration>"),
        QStringLiteral("      <WaitTimeout>PT1H</WaitTimeout>"),
        QStringLiteral("      <StopOnIdleEnd>true</StopOnIdleEnd>"),
        QStringLiteral("      <RestartOnIdle>false</RestartOnIdle>"),
        QStringLiteral("    </IdleSettings>"),
        QStringLiteral("    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"),
        QStringLiteral("    <DisallowStartIfOnBatteries>true</DisallowStartIfOnBatteries>"),
        QStringLiteral("    <StopIfGoingOnBatteries>true</StopIfGoingOnBatteries>"),
        QStringLiteral("    <AllowHardTerminate>true</AllowHardTerminate>"),
        QStringLiteral("    <StartWhenAvailable>false</StartWhenAvailable>"),
        QStringLiteral("    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>"),
        QStringLiteral("    <AllowStartOnDemand>true</AllowStartOnDemand>"),
        QStringLiteral("    <Enabled>true</Enabled>"),
        QStringLiteral("    <Hidden>false</Hidden>"),
        QStringLiteral("    <RunOnlyIfIdle>false</RunOnlyIfIdle>"),
        QStringLiteral("    <WakeToRun>false</WakeToRun>"),
        QStringLiteral("    <ExecutionTimeLimit>PT72H</ExecutionTimeLimit>"),
        QStringLiteral("    <Priority>7</Priority>"),
        QStringLiteral("  </Settings>"),
        QStringLiteral("  <Actions Context=\"Author\">"),
        QStringLiteral("    <Exec>"),
        QStringLiteral("      <Command>") + Xml(destino) + QLatin1String(ArchivoCerrarExe) + QStringLiteral("</Command>"),
        QStringLiteral("    </Exec>"),
        QStringLiteral("    <Exec>"),
        QStringLiteral("      <Command>") + Xml(carpetaPrograma) + QLatin1String(ProgramaTarea) + QStringLiteral("</Command>"),
        QStringLiteral("      <Arguments>") + Xml(argumentos) + QStringLiteral("</Arguments>"),
        QStringLiteral("    </Exec>"),
        QStringLiteral("  </Actions>"),
        QStringLiteral("</Task>"),
    };
}

QStringList LineasTareaCmd(const QString& nombre, const QString& archivoXml) {
    // A name with a blank travels quoted; otherwise SCHTASKS would fail without anyone seeing.
    // The delete finds no task the first time: its answer is no failure of the registration,
    // and the file's result is the create's.
    // Echo off: run by hand, the file shows SCHTASKS's answer alone, as the failure box does.
    // The name is the scheduler's, not a path: its slashes stay as typed.
    QString tn = CitaPalabraComando(nombre.trimmed());
    // A name that reads as one of SCHTASKS's switches ("/F", "/?", "-Z") would be taken for it:
    // it travels quoted too.
    if (!tn.startsWith(QLatin1Char('"')) && (tn.startsWith(QLatin1Char('/')) || tn.startsWith(QLatin1Char('-')) || tn.contains(QLatin1Char('?'))))
        tn = Comillas(tn);
    return {QStringLiteral("@echo off"), QStringLiteral("SCHTASKS /Delete /TN ") + tn + QStringLiteral(" /F >NUL 2>&1"),
            QStringLiteral("SCHTASKS /Create /TN ") + tn + QStringLiteral(" /xml ") + Comillas(archivoXml)};
}

RegistroTarea::RegistroTarea(DatosTarea datos, Dialogos& dialogos, Ejecutor ejecutor, Aviso aviso, Reloj fechaServidor)
    : datos_(std::move(datos)), dialogos_(dialogos), ejecutor_(std::move(ejecutor)), aviso_(std::move(aviso)),
      fechaServidor_(std::move(fechaServidor)) {}

bool RegistroTarea::Rechaza(CampoTarea campo, const QString& mensaje, int icono) {
    campoRechazado_ = campo;
    dialogos_.MsgBox(mensaje, icono, QStringLiteral("Atencion"));
    return false;
}

bool RegistroTarea::Registra() {
    campoRechazado_ = CampoTarea::Ninguno;
    // The folder as the export takes it: blanks around it would name another folder (one
    // made of a blank alone, under the working folder, for a box that looks empty).
    const QString carpeta = datos_.Destino.trimmed();
    const QString nombre = datos_.Nombre.trimmed();
    const auto hora = LeeHoraTarea(datos_.Hora);
    if (!hora) return Rechaza(CampoTarea::Hora, QStringLiteral("Corrija o ingrese una hora valida"), estilo::Information);
    if (carpeta.isEmpty()) return Rechaza(CampoTarea::Carpeta, QStringLiteral("Debe informar la carpeta destino"), estilo::Information);
    if (nombre.isEmpty()) return Rechaza(CampoTarea::Nombre, QStringLiteral("Debe informar el nombre de la tarea"));
    // A day that is no day of a month would start the task on a day the user never chose.
    if (!DiaTareaValido(datos_.Dia))
        return Rechaza(CampoTarea::Dia, QStringLiteral("El campo \"Dia del Mes\" debe tener un día del mes, de 1 a 31, o "
                                                       "quedar vacío para el 15 (tiene \"") +
                                            datos_.Dia + QStringLiteral("\")."));
    // The scheduler starts the task in a folder of its own: a folder typed relative to where
    // this program runs is written out whole.
    const QString absoluta = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()));
    const QString destino = Utilidades::AgregaBarra(absoluta);
    // The folder and the name travel in TAREA.CMD (the definition is UTF-16 and carries anything).
    if (const QString motivo = MotivoNoCabeEnComandos(destino); !motivo.isEmpty())
        return Rechaza(CampoTarea::Carpeta, QStringLiteral("La carpeta ") + destino + QStringLiteral(" no se puede usar en la tarea: ") +
                                                motivo + QLatin1Char('.'));
    if (const QString motivo = MotivoNoCabeEnComandos(nombre); !motivo.isEmpty())
        return Rechaza(CampoTarea::Nombre,
                       QStringLiteral("El nombre de la tarea ") + nombre + QStringLiteral(" no se puede usar: ") + motivo + QLatin1Char('.'));
    // The files live in the folder: one typed but not there yet is made.
    if (const QString error = CreaCarpeta(absoluta); !error.isEmpty()) return Rechaza(CampoTarea::Carpeta, error);
    const QString programa = Utilidades::AgregaBarra(CarpetaPrograma());
    const QString xml = destino + QLatin1String(ArchivoTareaXml);
    const QString cmd = destino + QLatin1String(ArchivoTareaCmd);
    const QString fecha = FechaInicioTarea(datos_.Dia, fechaServidor_());
    // The three files are one registration: all written, or the old ones left (a cut
    // definition beside an old TAREA.CMD would register the old task from half a file). The
    // definition says it is UTF-16, and the Task Scheduler reads it so: written in the ANSI
    // code page, SCHTASKS would refuse it as malformed.
    EscribeArchivosEnteros({{destino + QLatin1String(ArchivoCerrarExe),
                             BytesComandos({QStringLiteral("taskkill /F /IM ") + QLatin1String(ProgramaTarea)})},
                            {xml, BytesUtf16(DefinicionTarea(fecha, *hora, destino, programa, datos_.Argumentos))},
                            {cmd, BytesComandos(LineasTareaCmd(nombre, xml))}});
    QString error;
    if (!ejecutor_(cmd, error)) {
        dialogos_.MsgBox(QStringLiteral("No se registró la tarea ") + nombre + QStringLiteral(": ") + error,
                         estilo::Exclamation, QStringLiteral("Atencion"));
        return false;
    }
    if (!kHayProgramadorTareas) {
        aviso_(QStringLiteral("Se escribieron los archivos de la tarea ") + datos_.Nombre + QStringLiteral(" en ") + destino +
                   QStringLiteral(", pero en este sistema no se registra: no hay programador de tareas de Windows."),
               QStringLiteral("ATENCION"), 5);
        return true;
    }
    aviso_(QStringLiteral("PROCESO EJECUTADO, POR FAVOR VERIFIQUE DESDE EL PROGRAMADOR DE TAREAS DE WINDOWS, LA TAREA ") +
               datos_.Nombre,
           QStringLiteral("ATENCION"), 5);
    EjecutaConsolaTareas();
    return true;
}

void EjecutaConsolaTareas() {
    try {
        ModGlobal::AbreDocumento(QStringLiteral("Taskschd.msc"), true);
    } catch (...) {
    }
}

}  // namespace kv
