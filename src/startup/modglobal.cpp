// The module's process-wide values and the small shared services.
#include "startup/modglobal.h"

#include "data/db_dll.h"
#include "data/sesion.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/util_windows.h"

#include <QFile>
#include <QFileInfo>

namespace kv::ModGlobal {

QString gParametroAdicional;
QString gMenu;
QString gCaja;
QString gTablaConfiguracion;

bool gSSConfidencialidad = false;
qint16 gPeriodo = 0;
qint32 gCFondo = 0;
qint32 gCLetra = 0;
bool gUsaFechaDia = false;
QString gUNegocio;
qint32 gCondIvaEmpresa = 0;
QString gCondicionIvaEmpresa;

AjustesSuite gSuite;

QStringList gProgramasVentas;

void ReiniciaEstado() {
    gParametroAdicional.clear();
    gMenu.clear();
    gCaja.clear();
    gTablaConfiguracion.clear();
    gSSConfidencialidad = false;
    SesionGlobal().gSSConfidencialidad = false;
    gPeriodo = 0;
    gCFondo = gCLetra = 0;
    gUsaFechaDia = false;
    gUNegocio.clear();
    gCondIvaEmpresa = 0;
    gCondicionIvaEmpresa.clear();
    gSuite = {};
    gProgramasVentas.clear();
}

// ---------------------------------------------------------------- small services

bool ExisteArchivo(const QString& ruta) {
    const QString limpia = QString(ruta).remove(QLatin1Char('"'));
    if (limpia.isEmpty() || QFileInfo(limpia).isDir()) return false;
    QFile archivo(limpia);
    const bool abierto = archivo.open(QIODevice::ReadOnly | QIODevice::Text);
    archivo.close();
    return abierto;
}

namespace {

QDateTime AlSegundo(const QDateTime& f) {
    const QTime h = f.time();
    return QDateTime(f.date(), QTime(h.hour(), h.minute(), h.second()));
}

// The date of the day without the server's clock: where the suite works with a fixed
// operating date, the configured last operating day; otherwise the workstation's clock.
QDateTime FechaSinServidor() {
    if (gUsaFechaDia) {
        const QString hasta = Cfg(QStringLiteral("FECHAOPERHASTA"));
        if (const auto f = LeeFecha(hasta.trimmed())) return *f;
    }
    return AlSegundo(QDateTime::currentDateTime());
}

}  // namespace

QDateTime FechaServidor() { return FechaServidor(gDB()); }

QDateTime FechaServidor(DB_Dll& db) {
    std::optional<QDateTime> fecha;
    ado::Recordset rs;
    try {
        db.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs);
        if (!rs.BOF() && !rs.EOF_()) fecha = AlSegundo(CDate(rs[QStringLiteral("fecha")]));
    } catch (const ErrorVB&) {
        // A statement the server cannot run (Oracle has no getDate) was already reported by
        // the data layer; the day still needs a date.
    }
    try {
        db.CierraRecordset(rs);
    } catch (const ErrorVB&) {
    }
    if (fecha && fecha->isValid()) return *fecha;
    return FechaSinServidor();
}

QString DocumentoParaShell(const QString& documento) {
    if (!documento.contains(QLatin1Char('"')) && documento.contains(QLatin1Char(' ')))
        return QLatin1Char('"') + documento + QLatin1Char('"');
    return documento;
}

void AbreDocumento(const QString& documento, bool mostrar) {
    UtilWin().EjecutaShell(0, QString(), DocumentoParaShell(documento), QString(), QString(), mostrar ? 6 : 0);
}

}  // namespace kv::ModGlobal
