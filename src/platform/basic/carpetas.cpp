#include "platform/basic/carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

namespace {
QString SinBarraFinal(QString c) {
    while (c.size() > 1 && (c.endsWith('/') || c.endsWith('\\'))) c.chop(1);
    return c;
}
}  // namespace

QString CarpetaDatos() {
    const QString env = qEnvironmentVariable("KV_DATOS");
    if (!env.isEmpty()) return SinBarraFinal(env);
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exe.isEmpty() && QFileInfo(exe).isWritable()) return SinBarraFinal(exe);
    const QString propia = QDir::homePath() + "/.local/share/kv_Tervaloquindrex";
    QDir().mkpath(propia);
    return propia;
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
    if (!QCoreApplication::instance()) return CarpetaDatos();
    return SinBarraFinal(QCoreApplication::applicationDirPath());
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
    return carpeta + '/' + nombre;
}

}  // namespace kv
