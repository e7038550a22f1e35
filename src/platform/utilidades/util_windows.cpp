#include "platform/utilidades/util_windows.h"

#include "platform/basic/carpetas.h"
#include "platform/shell/comandos.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace kv {

namespace {

#ifdef _WIN32
// The shell's own verb ("open" when none is given) on the document, as the user's double
// click would; its value above 32 when it worked, else the shell's error code.
int AbreConShell(const QString& archivo, const QString& verbo) {
    const std::wstring v = (verbo.trimmed().isEmpty() ? QStringLiteral("open") : verbo.trimmed()).toStdWString();
    const std::wstring a = QDir::toNativeSeparators(archivo).toStdWString();
    return static_cast<int>(reinterpret_cast<qintptr>(
        ShellExecuteW(nullptr, v.c_str(), a.c_str(), nullptr, nullptr, SW_SHOWNORMAL)));
}

// The name of the user the program runs as, from the system when no variable gives it.
QString UsuarioSistema() {
    wchar_t nombre[257];
    DWORD largo = sizeof nombre / sizeof nombre[0];
    if (!GetUserNameW(nombre, &largo) || largo == 0) return {};
    return QString::fromWCharArray(nombre, static_cast<qsizetype>(largo) - 1);  // largo counts the final zero
}
#else
// The desktop's own opener, as the user's double click would use it; its answer is its exit
// status (see AbridorPrograma).
int AbreConShell(const QString& archivo, const QString& verbo) {
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty()) return 2;
    const QString destino = QFileInfo::exists(archivo) ? QFileInfo(archivo).absoluteFilePath() : archivo;
    return AbridorPrograma(abridor)(destino, verbo) ? 33 : 2;
}

QString UsuarioSistema() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return {};
}
#endif

int AbreConEscritorio(const QString& archivo, const QString& verbo) {
    // Without a screen (tests, the scheduled run) there is no one to show the document to.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::fprintf(stderr, "EjecutaShell sin pantalla: %s\n", archivo.toLocal8Bit().constData());
        return 2;
    }
    return AbreConShell(archivo, verbo);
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
    return UsuarioSistema();
}

QString UtilWindows::CarpetaTemporal() const { return kv::CarpetaTemporal(); }

int UtilWindows::EjecutaShell(qintptr, const QString& verbo, const QString& archivo, const QString&,
                              const QString&, int) {
    QString ruta = archivo.trimmed();
    if (ruta.size() >= 2 && ruta.startsWith('"') && ruta.endsWith('"')) ruta = ruta.mid(1, ruta.size() - 2);
    if (abridor_) return abridor_(ruta, verbo) ? 33 : 2;
    return AbreConEscritorio(ruta, verbo);
}

UtilWindows::Abridor AbridorPrograma(const QString& programa, std::chrono::milliseconds espera) {
    return [programa, espera](const QString& archivo, const QString&) {
        // Owned by the application rather than by this call: an opener still running when the
        // wait ends is left to run, and goes once it ends.
        auto* proceso = new QProcess(QCoreApplication::instance());
        QObject::connect(proceso, &QProcess::finished, proceso, &QObject::deleteLater);
        proceso->setProcessChannelMode(QProcess::ForwardedChannels);
        proceso->start(programa, {archivo});
        if (!proceso->waitForStarted()) {
            proceso->deleteLater();
            return false;
        }
        // The window keeps painting while the opener answers; what the user types meanwhile
        // waits for the answer.
        const bool termino = EsperaFinProceso(
            *proceso, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }, QDeadlineTimer(espera));
        if (!termino) return true;
        return proceso->exitStatus() == QProcess::NormalExit && proceso->exitCode() == 0;
    };
}

UtilWindows::Abridor UtilWindows::EstableceAbridor(Abridor abridor) {
    std::swap(abridor_, abridor);
    return abridor;
}

}  // namespace kv
