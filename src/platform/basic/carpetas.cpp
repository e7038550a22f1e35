#include "platform/basic/carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kv {

namespace {
QString SinBarraFinal(QString c) {
    // "C:\\" keeps its separator: without it, it would be the drive's current folder.
    while (c.size() > 1 && (c.endsWith('/') || c.endsWith('\\')) && !c.endsWith(QLatin1String(":\\")) &&
           !c.endsWith(QLatin1String(":/")))
        c.chop(1);
    return QDir::toNativeSeparators(c);
}

QString CarpetaEjecutable() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

#ifdef _WIN32
// Windows reports a folder as writable from its attributes alone, and a folder of Program
// Files says yes to a user who may not write there: only writing a file tells.
bool SePuedeEscribir(const QString& carpeta) {
    QTemporaryFile prueba(carpeta + QStringLiteral("/kv_prueba_XXXXXX.tmp"));
    return prueba.open();
}

QString CarpetaPropia() {
    QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (local.isEmpty()) local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return local + QStringLiteral("/kv_Tervaloquindrex");
}
#else
bool SePuedeEscribir(const QString& carpeta) { return QFileInfo(carpeta).isWritable(); }

QString CarpetaPropia() { return QDir::homePath() + "/.local/share/kv_Tervaloquindrex"; }
#endif
}  // namespace

QString CarpetaDatos() {
    const QString env = qEnvironmentVariable("KV_DATOS");
    if (!env.isEmpty()) return SinBarraFinal(env);
    const QString exe = CarpetaEjecutable();
    if (!exe.isEmpty() && SePuedeEscribir(exe)) return SinBarraFinal(exe);
    const QString propia = CarpetaPropia();
    QDir().mkpath(propia);
    return SinBarraFinal(propia);
}

namespace {
QString& CarpetaProgramaFijada() {
    static QString carpeta;
    return carpeta;
}
}  // namespace

QString CarpetaPrograma() {
    if (!CarpetaProgramaFijada().isEmpty()) return SinBarraFinal(CarpetaProgramaFijada());
    // Without the application object there is no executable's folder to ask for: the data
    // folder, which is the executable's own when it can be written.
    const QString exe = CarpetaEjecutable();
    return exe.isEmpty() ? CarpetaDatos() : SinBarraFinal(exe);
}

void EstableceCarpetaPrograma(const QString& carpeta) { CarpetaProgramaFijada() = carpeta; }

QString CarpetaTemporal() {
    for (const char* v : {"TEMP", "TMP"}) {
        const QString c = qEnvironmentVariable(v);
        if (!c.isEmpty()) return SinBarraFinal(c);
    }
    return SinBarraFinal(QDir::tempPath());
}

QString Ruta(const QString& carpeta, const QString& nombre) {
    if (carpeta.isEmpty()) return nombre;
    if (carpeta.endsWith('/') || carpeta.endsWith('\\')) return carpeta + nombre;
    return carpeta + QDir::separator() + nombre;
}

}  // namespace kv
