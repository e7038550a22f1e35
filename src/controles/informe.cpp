#include "controles/informe.h"

#include "platform/basic/conversiones.h"
#include "platform/basic/invariante.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"

#include <QFile>
#include <QFileInfo>

namespace kv {

QString RutaInforme(const QString& carpeta, const QString& nombre) { return Utilidades::AgregaBarra(carpeta) + nombre; }

QString LineaInforme(const QStringList& columnas) { return columnas.join(TabInforme); }

bool AbreInforme(Dialogos& dialogos, const QString& ruta, const QString& verbo, qintptr ventana, int modo) {
    if (UtilWin().EjecutaShell(ventana, verbo, ruta, QString(), QString(), modo) > 32) return true;
    AvisaInformeNoAbierto(dialogos, ruta);
    return false;
}

void AvisaInformeNoAbierto(Dialogos& dialogos, const QString& ruta) {
    const QString crlf = QStringLiteral("\r\n");
    dialogos.MsgBox(QStringLiteral("No se pudo abrir el archivo") + crlf + ruta + crlf +
                        QStringLiteral("No hay en este equipo un programa que lo abra; el archivo quedó guardado."),
                    estilo::Exclamation, QStringLiteral("Aviso al Usuario"));
}

ResguardoInforme::ResguardoInforme(QString ruta) : ruta_(std::move(ruta)) {
    if (!QFileInfo(ruta_).isFile()) return;
    const QString aparte = ruta_ + QStringLiteral(".anterior");
    QFile::remove(aparte);  // left by a run the process did not survive
    if (QFile::rename(ruta_, aparte)) aparte_ = aparte;
}

ResguardoInforme::~ResguardoInforme() {
    if (aparte_.isEmpty()) return;
    if (confirmado_) {
        QFile::remove(aparte_);
        return;
    }
    QFile::remove(ruta_);
    QFile::rename(aparte_, ruta_);
    // Put back or, when the rename failed, still set aside: the last good report is never lost.
    KV_INVARIANTE(QFileInfo::exists(ruta_) || QFileInfo::exists(aparte_));
}

const QString LineaInformeIncompleto =
    QStringLiteral("INFORME INCOMPLETO: el control se detuvo antes de terminar; faltan los hallazgos que siguen.");

void ArchivoInforme::Abre(const QString& ruta, ModoArchivo modo) {
    const bool nueva = modo == ModoArchivo::Reemplaza && estado_ != EstadoInforme::EnCurso;
    if (nueva) {
        if (Abierto()) ArchivoTexto::CierraSinError();
        anterior_.emplace(ruta);
        cambios_ = false;
        falla_.reset();
        estado_ = EstadoInforme::EnCurso;
    }
    try {
        ArchivoTexto::Abre(ruta, modo);
        if (modo == ModoArchivo::Reemplaza) PoneCola(LineaInformeIncompleto);
    } catch (const ErrorVB& e) {
        // A report that cannot even say it is incomplete is no report: the run goes on, or
        // not, without one.
        Pierde(e);
        Abandona();
        throw;
    }
}

void ArchivoInforme::Pierde(const ErrorVB& e) {
    if (!falla_) falla_ = e;
}

// Once the report is cut no line goes in: a report with a gap would read as whole.
template <class Escritura>
void ArchivoInforme::Anota(Escritura escritura) {
    if (falla_) return;
    try {
        escritura();
    } catch (const ErrorVB& e) {
        Pierde(e);
        throw;
    }
}

void ArchivoInforme::Escribe(const QString& linea) {
    Anota([&] { ArchivoTexto::Escribe(linea); });
}

void ArchivoInforme::EscribeSinFin(const QString& texto) {
    Anota([&] { ArchivoTexto::EscribeSinFin(texto); });
}

void ArchivoInforme::EscribeLineas(const QStringList& lineas) {
    for (const QString& l : lineas) Escribe(l);
}

void ArchivoInforme::Registra(const QString& linea) noexcept {
    if (!Abierto()) return;
    try {
        Escribe(linea);
    } catch (...) {
    }
}

void ArchivoInforme::Asienta(const QString& linea) {
    if (falla_) throw *falla_;
    try {
        EscribeEntera(linea);
    } catch (const ErrorVB& e) {
        Pierde(e);
        throw;
    }
}

void ArchivoInforme::AsientaPendiente() {
    if (falla_) throw *falla_;
    try {
        Asegura();
    } catch (const ErrorVB& e) {
        Pierde(e);
        throw;
    }
}

void ArchivoInforme::Termina() {
    if (estado_ != EstadoInforme::EnCurso) {
        ArchivoTexto::Cierra();
        return;
    }
    if (falla_) {
        Abandona();
        return;
    }
    try {
        // Closed half-way, the report is on disk with its mark: it is taken up again to end it.
        if (!Abierto()) ArchivoTexto::Abre(Ruta(), ModoArchivo::Agrega);
        QuitaCola();
        ArchivoTexto::Cierra();
    } catch (const ErrorVB& e) {
        // Nothing is left to retry or to skip: the run's end tells what the report holds.
        Pierde(e);
        Abandona();
        return;
    }
    if (anterior_) anterior_->Confirma();
    anterior_.reset();
    cambios_ = false;
    estado_ = EstadoInforme::Completo;
}

void ArchivoInforme::Abandona() noexcept {
    if (estado_ != EstadoInforme::EnCurso) {
        ArchivoTexto::CierraSinError();
        return;
    }
    bool marcado = false;
    if (Abierto()) {
        try {
            // The lines found so far go in before the mark.
            Asegura();
        } catch (const ErrorVB& e) {
            Pierde(e);
        }
        marcado = ColaEnDisco();
        // With no room even for the mark, a report of findings only gives up its last ones to
        // make room for it, and with none at all goes: unmarked, it would read as a finished
        // run. A report of changes made keeps every line: it is their only record.
        if (!marcado && !cambios_) marcado = TerminaConLinea(LineaInformeIncompleto);
        ArchivoTexto::CierraSinError();
        if (!marcado && !cambios_) QFile::remove(Ruta());
    } else {
        marcado = ColaEnDisco();
    }
    // The report of changes already made is their only record: whatever the disk refused,
    // it stays.
    KV_INVARIANTE(!cambios_ || QFileInfo::exists(Ruta()));
    const bool hayAnterior = anterior_ && !anterior_->Aparte().isEmpty();
    if (anterior_ && cambios_) anterior_->Confirma();
    anterior_.reset();  // puts the previous report back unless confirmed
    estado_ = cambios_ ? (marcado ? EstadoInforme::Incompleto : EstadoInforme::SinMarca)
              : hayAnterior ? EstadoInforme::Anterior
              : marcado     ? EstadoInforme::Incompleto
                            : EstadoInforme::Ninguno;
    cambios_ = false;
}

bool FinCorrida(ArchivoInforme& informe, bool completo, Dialogos& dialogos, const QString& cambios) {
    if (completo && informe.Estado() == EstadoInforme::Completo) return true;
    informe.Abandona();
    AvisaInformeFallido(dialogos, informe, cambios);
    return false;
}

Respondedor DetieneSiFallaInforme(const ArchivoInforme& informe, Respondedor respondedor) {
    return [&informe, respondedor = std::move(respondedor)](const ErrorVB& e) {
        return informe.Entero() ? respondedor(e) : respuestas::Anular;
    };
}

bool AvisaInformeFallido(Dialogos& dialogos, const ArchivoInforme& informe, const QString& cambios) {
    if (informe.Entero()) return false;
    const QString crlf = QStringLiteral("\r\n");
    QString texto = QStringLiteral("No se pudo escribir el informe ") + informe.Ruta() + crlf +
                    QStringLiteral("(") + QString::number(informe.Falla()->Number) + QStringLiteral(") ") +
                    informe.Falla()->Description + crlf;
    switch (informe.Estado()) {
    case EstadoInforme::Incompleto:
        texto += QStringLiteral("El informe está incompleto: le faltan líneas y termina con \"INFORME INCOMPLETO\".");
        break;
    case EstadoInforme::SinMarca:
        texto += QStringLiteral("El informe está incompleto: le faltan líneas y no hubo lugar para marcarlo "
                                "\"INFORME INCOMPLETO\".");
        break;
    case EstadoInforme::Anterior:
        texto += QStringLiteral("El archivo que quedó con ese nombre es el informe de la corrida anterior, no el de ésta.");
        break;
    default:
        texto += QStringLiteral("No quedó ningún informe de esta corrida.");
        break;
    }
    if (!cambios.isEmpty()) texto += crlf + cambios;
    dialogos.MsgBox(texto, estilo::Exclamation, QStringLiteral("Aviso al Usuario"));
    return true;
}

QStringList ArchivoInforme::EncabezadoAsientos(const QDateTime& fecha, const QString& base, const QString& titulo,
                                               const QString& leyenda) {
    const QString asteriscos(69, QLatin1Char('*'));
    return {asteriscos, QStringLiteral("Fecha: ") + TextoFecha(fecha) + QStringLiteral("   Base de Datos: ") + base,
            QString(69, QLatin1Char('-')), titulo, leyenda, asteriscos};
}

QString ArchivoInforme::TitulosAsientos() {
    return LineaInforme({QStringLiteral("FECHA"), QStringLiteral("TC"), QStringLiteral("COMPROBANTE"),
                         QStringLiteral("SUBDIARIO"), QStringLiteral("ASIENTO"), QStringLiteral("DIFERENCIA")});
}

QStringList ArchivoInforme::EncabezadoFechas(const QString& desde, const QString& hasta) {
    return {LineaInforme({QStringLiteral("FECHA DESDE"), desde}), LineaInforme({QStringLiteral("FECHA HASTA"), hasta}),
            QString()};
}

QStringList ArchivoInforme::EncabezadoLibro(const QString& libro, const QString& desde, const QString& hasta,
                                            const QStringList& titulos) {
    return {QStringLiteral("LIBRO DE IVA (") + libro + QLatin1Char(')'),
            LineaInforme({QStringLiteral("FECHA DESDE"), desde, QStringLiteral("FECHA HASTA"), hasta}), QString(),
            LineaInforme(titulos)};
}

}  // namespace kv
