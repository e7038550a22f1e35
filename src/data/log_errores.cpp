/*
 * Formats the lines of the error log and appends them to its file. The date comes from AhoraLog,
 * whose clock is a function kept in a static that tests can replace.
 */
#include "data/log_errores.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"

#include <QFile>

namespace kv {

namespace {
// Created on first use and empty until EstableceRelojLog sets it.
RelojLog& Reloj() {
    static RelojLog reloj;
    return reloj;
}
}  // namespace

// Maps the message box's answer codes to words, e.g. 4 gives "Reintentar"; any other code, OK
// among them, gives the empty word.
QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case 4: return QStringLiteral("Reintentar");
    case 5: return QStringLiteral("Ignorar");
    case 3: return QStringLiteral("Abortar");
    case 2: return QStringLiteral("Cancelar");
    case 6: return QStringLiteral("Sí");
    case 7: return QStringLiteral("No");
    default: return {};
    }
}

QString MensajeError(qint64 numero, const QString& descripcion) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero) +
           QStringLiteral(") ") + descripcion.trimmed();
}

QString LineaLogErrores(const QDateTime& cuando, const std::optional<QString>& rutina, const QString& mensaje,
                        int respuesta) {
    QString textoRutina;
    if (rutina) {
        // Only trailing blanks are cut: "Alta   " gives "- Alta". A routine that is present but
        // empty still writes "- ".
        qsizetype fin = rutina->size();
        while (fin > 0 && rutina->at(fin - 1) == QLatin1Char(' ')) --fin;
        textoRutina = QStringLiteral("- ") + rutina->left(fin);
    }
    // Numeric patterns only, so the line is the same under any regional setting.
    return TextoFechaHoraMesPrimero(cuando) + QStringLiteral(" Rutina: ") +
           textoRutina + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
           QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

bool AgregaLineaLog(const QString& archivo, const QString& linea) {
    try {
        ArchivoTexto log(archivo, ModoArchivo::Agrega);
        log.Escribe(linea);
        log.Cierra();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TocaArchivoLog(const QString& archivo) {
    QFile f(archivo);
    // Append mode creates a missing file without truncating an existing one.
    if (f.open(QIODevice::Append)) f.close();
}

void EstableceRelojLog(RelojLog reloj) { Reloj() = std::move(reloj); }

// An empty function tests false, so the workstation's current time is used.
QDateTime AhoraLog() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }

}  // namespace kv
