/*
 * Answers every question without waiting and logs a timestamped line for each: boxes get the
 * configured answer when the style offers it, input boxes their default text, pickers a cancel,
 * and ending the program raises ProgramaTerminado.
 */
#include "platform/dialogos/dialogos_desatendido.h"

#include "platform/basic/conversiones.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>

namespace kv {

DialogosDesatendido::DialogosDesatendido(int respuesta, QString archivoLog)
    : respuesta_(respuesta), archivoLog_(std::move(archivoLog)) {}

void DialogosDesatendido::Anota(const QString& linea) {
    const QString completa =
        TextoFechaHora(QDateTime::currentDateTime()) + " " + linea + "\n";
    // With no log path the line goes to stderr in the local 8-bit encoding and is flushed, so it
    // is out before the call returns.
    if (archivoLog_.isEmpty()) {
        std::fputs(completa.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return;
    }
    QFile f(archivoLog_);
    // When the file cannot be opened, the line is dropped without any report.
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write(completa.toUtf8());
}

int DialogosDesatendido::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    // For example the answer Yes (6) on an OKCancel box is not one of its buttons, so the box's
    // default OK (1) is given instead.
    const int r = BotonesDeEstilo(estilo).contains(respuesta_) ? respuesta_ : BotonPorDefecto(estilo);
    Anota(QStringLiteral("MsgBox [%1] (%2) %3 -> %4")
              .arg(titulo.isEmpty() ? QString(NombrePrograma) : titulo)
              .arg(estilo)
              .arg(texto)
              .arg(r));
    return r;
}

std::optional<QString> DialogosDesatendido::InputBox(const QString& mensaje, const QString& titulo,
                                                     const QString& porDefecto) {
    Anota(QStringLiteral("InputBox [%1] %2 -> \"%3\"").arg(titulo, mensaje, porDefecto));
    // The default text, even when empty, counts as typed text, never as a cancel.
    return porDefecto;
}

std::optional<QString> DialogosDesatendido::ElegirArchivo(const QString& titulo, const QString& filtro,
                                                          const QString&) {
    Anota(QStringLiteral("ElegirArchivo [%1] %2 -> cancelado").arg(titulo, filtro));
    return std::nullopt;
}

std::optional<QString> DialogosDesatendido::ElegirCarpeta(const QString& titulo, const QString&) {
    Anota(QStringLiteral("ElegirCarpeta [%1] -> cancelado").arg(titulo));
    return std::nullopt;
}

std::optional<QDate> DialogosDesatendido::ElegirFecha(const QDate& inicial) {
    Anota(QStringLiteral("ElegirFecha %1 -> cancelado").arg(TextoFecha(QDateTime(inicial, QTime(0, 0)))));
    return std::nullopt;
}

void DialogosDesatendido::TerminaPrograma(int codigo) {
    Anota(QStringLiteral("TerminaPrograma %1").arg(codigo));
    // Thrown after logging, so the end is on record before the stack unwinds.
    throw ProgramaTerminado{codigo};
}

}  // namespace kv
