#include "platform/utilidades/util_windows.h"

#include "platform/basic/carpetas.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QUrl>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace kv {

namespace {

bool AbreConEscritorio(const QString& archivo, const QString&) {
    // Without a screen (tests, the scheduled run) there is no one to show the document to.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::fprintf(stderr, "EjecutaShell sin pantalla: %s\n", archivo.toLocal8Bit().constData());
        return false;
    }
    const QUrl url = QFileInfo::exists(archivo) ? QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath())
                                                : QUrl::fromUserInput(archivo);
    return QDesktopServices::openUrl(url);
}

}  // namespace

UtilWindows& UtilWin() {
    static UtilWindows u;
    return u;
}

QString UtilWindows::NombreEquipo() const {
    QString nombre = QSysInfo::machineHostName();
    if (const qsizetype punto = nombre.indexOf('.'); punto > 0) nombre.truncate(punto);
    return nombre.toUpper();
}

QString UtilWindows::UsuarioWindows() const {
    for (const char* variable : {"USER", "USERNAME"}) {
        const QString v = qEnvironmentVariable(variable);
        if (!v.isEmpty()) return v;
    }
#ifdef Q_OS_UNIX
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
#endif
    return {};
}

QString UtilWindows::CarpetaTemporal() const { return kv::CarpetaTemporal(); }

int UtilWindows::EjecutaShell(qintptr, const QString& verbo, const QString& archivo, const QString&,
                              const QString&, int) {
    QString ruta = archivo.trimmed();
    if (ruta.size() >= 2 && ruta.startsWith('"') && ruta.endsWith('"')) ruta = ruta.mid(1, ruta.size() - 2);
    const bool abierto = abridor_ ? abridor_(ruta, verbo) : AbreConEscritorio(ruta, verbo);
    return abierto ? 33 : 2;
}

UtilWindows::Abridor UtilWindows::EstableceAbridor(Abridor abridor) {
    std::swap(abridor_, abridor);
    return abridor;
}

}  // namespace kv
