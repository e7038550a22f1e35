#pragma once
// The daily scheduled task that repeats the accounting-firm export unattended. The program
// never talks to the Task Scheduler: it writes the task definition (Task Scheduler 1.2 XML)
// and a command file that deletes and re-creates the task with SCHTASKS, and runs that file.
// Every day the task first ends any running copy of the export program, then starts it with
// the task arguments (a start-up string whose additional parameter "1" asks for the export).
#include "platform/dialogos/dialogos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

namespace kv {

// What the registration reads from the export window.
struct DatosTarea {
    QString Destino;     // folder of the three files, as typed (used trimmed)
    QString Nombre;      // task name
    QString Hora;        // start time, as typed
    QString Dia;         // day of the month of the first start; empty: the 15th
    QString Argumentos;  // ArgumentosTarea
};

// The export program the task starts, and the command file that ends its running copies.
inline constexpr const char* ProgramaTarea = "Ut_Mervadoquinal.exe";
inline constexpr const char* ArchivoCerrarExe = "CerrarExe.CMD";
inline constexpr const char* ArchivoTareaCmd = "TAREA.CMD";
inline constexpr const char* ArchivoTareaXml = "tarea.xml";

// "yyyy-MM-dd" of that day of the server's month; the 15th for an empty (or blank or not
// numeric) day, the month's last day for a day the month does not have.
QString FechaInicioTarea(const QString& dia, const QDateTime& servidor);

// The hour of the task: "H:mm" or "H:mm:ss", nothing else (a date, or a date with its time,
// is no hour).
std::optional<QTime> LeeHoraTarea(const QString& hora);

// The lines of tarea.xml; the start is written "yyyy-MM-ddTHH:mm:ss". `destino` and
// `carpetaPrograma` end in their separator. Values are escaped for XML, so a folder like R&D
// reaches the scheduler as typed.
QStringList DefinicionTarea(const QString& fechaInicio, const QTime& hora, const QString& destino,
                            const QString& carpetaPrograma, const QString& argumentos);

// The lines of TAREA.CMD: echo off, then delete the task of that name (its answer discarded),
// then create it from the XML file.
QStringList LineasTareaCmd(const QString& nombre, const QString& archivoXml);

// The field a registration refused, for the window to put the cursor in.
enum class CampoTarea { Ninguno, Carpeta, Nombre, Hora, Dia };

// Whether the day field holds a day of a month (1 to 31, digits only) or nothing (the 15th).
bool DiaTareaValido(const QString& dia);

class RegistroTarea {
public:
    // The runner of command files (CorreArchivoComandos, the export window's EjecutarCmd) and
    // the timed notice; a refusal is told through `dialogos`.
    using Ejecutor = std::function<bool(const QString& archivo, QString& error)>;
    using Aviso = std::function<void(const QString& mensaje, const QString& titulo, int segundos)>;
    // The server's clock, whose month the task's first start falls in.
    using Reloj = std::function<QDateTime()>;

    RegistroTarea(DatosTarea datos, Dialogos& dialogos, Ejecutor ejecutor, Aviso aviso, Reloj fechaServidor);

    // Writes the three files, runs TAREA.CMD, shows the notice and, where there is a Task
    // Scheduler, opens its console. False, told in a box, when the hour, the folder (an empty
    // one, one that cannot be made, or one the command file cannot carry), the name (empty,
    // or one the command file cannot carry) or the day (no day of a month) was refused and
    // nothing was written, or when
    // SCHTASKS refused the task (with its answer). Files that cannot be written raise ErrorVB
    // and leave the old ones.
    bool Registra();
    // What the last Registra refused.
    CampoTarea CampoRechazado() const { return campoRechazado_; }

private:
    bool Rechaza(CampoTarea campo, const QString& mensaje, int icono = estilo::Exclamation);
    CampoTarea campoRechazado_ = CampoTarea::Ninguno;
    DatosTarea datos_;
    Dialogos& dialogos_;
    Ejecutor ejecutor_;
    Aviso aviso_;
    Reloj fechaServidor_;
};

// Opens the Task Scheduler console so the user can check the task; errors are passed over.
void EjecutaConsolaTareas();

}  // namespace kv
