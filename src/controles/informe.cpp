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
    if (modo == ModoArchivo::Reemplaza && !anterior_) {
        if (Abierto()) ArchivoTexto::CierraSinError();
        anterior_.emplace(ruta);
        cambios_ = false;
    }
    ArchivoTexto::Abre(ruta, modo);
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

void ArchivoInforme::Termina() {
    Cierra();
    if (anterior_) anterior_->Confirma();
    anterior_.reset();
    cambios_ = false;
}

void ArchivoInforme::Abandona() noexcept {
    if (Abierto()) {
        try {
            // Whole or not at all: a full disk gets no half mark.
            EscribeEntera(LineaInformeIncompleto);
        } catch (...) {
            // The disk that refused the findings refuses the mark too. A report of findings
            // only gives up its last ones to make room for it, and with no room at all goes:
            // unmarked, it would read as a finished run. A report of changes made keeps every
            // line: it is their only record.
            if (!cambios_ && !TerminaConLinea(LineaInformeIncompleto)) QFile::remove(Ruta());
        }
        // The report of changes already made is their only record: whatever the disk refused,
        // it stays.
        KV_INVARIANTE(!cambios_ || QFileInfo::exists(Ruta()));
    }
    ArchivoTexto::CierraSinError();
    if (anterior_ && cambios_) anterior_->Confirma();
    anterior_.reset();  // puts the previous report back unless confirmed
    cambios_ = false;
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
