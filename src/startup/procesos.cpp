/*
 * Starts programs detached through one replaceable starter kept in a function-local static.
 * IniciaProceso calls that starter when one is set and otherwise the system starter. The system
 * starter checks the path, builds the command line for the platform and starts the program with
 * QProcess::startDetached.
 */
#include "startup/procesos.h"

#include "platform/basic/error_vb.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <string>

namespace kv {

namespace {

IniciadorProceso& Iniciador() {
    // Created on first use and empty until EstableceIniciadorProceso sets one.
    static IniciadorProceso iniciador;
    return iniciador;
}

}  // namespace

qint64 IniciaProcesoSistema(const QString& programa, const QString& parametros) {
    const QFileInfo info(programa);
    // A blank path, a missing file or a folder are rejected before QProcess is tried, so they
    // raise 53 rather than a start failure.
    if (programa.trimmed().isEmpty() || !info.exists() || info.isDir())
        throw ErrorVB(errores::ArchivoNoEncontrado, QStringLiteral("No se ha encontrado el archivo: ") + programa);
    QProcess proceso;
    proceso.setProgram(programa);
#ifdef Q_OS_WIN
    // The started program reads its command line as one text: the program (quoted only when
    // it holds a blank) immediately followed by the parameters, untouched.
    const QString nativo = QDir::toNativeSeparators(programa);
    // The buffer must outlive startDetached, which hands its pointer to the Windows call. "C:/Mis
    // Prog/a.exe" with " @x=1;" gives the line "C:\Mis Prog\a.exe" in quotes followed directly by
    // " @x=1;".
    std::wstring linea =
        ((nativo.contains(QLatin1Char(' ')) ? QLatin1Char('"') + nativo + QLatin1Char('"') : nativo) + parametros)
            .toStdWString();
    proceso.setCreateProcessArgumentsModifier(
        [&linea](QProcess::CreateProcessArguments* argumentos) { argumentos->arguments = linea.data(); });
#else
    proceso.setArguments({parametros});
#endif
    qint64 id = 0;
    if (!proceso.startDetached(&id))
        throw ErrorVB(errores::ErrorAccesoRuta, QStringLiteral("No se pudo ejecutar el programa: ") + programa);
    return id;
}

qint64 IniciaProceso(const QString& programa, const QString& parametros) {
    const IniciadorProceso& iniciador = Iniciador();
    // An empty function tests false, so after a reset the system starter runs.
    return iniciador ? iniciador(programa, parametros) : IniciaProcesoSistema(programa, parametros);
}

IniciadorProceso EstableceIniciadorProceso(IniciadorProceso iniciador) {
    // The swap puts the new starter in place and leaves the old one in the parameter, which is
    // returned.
    std::swap(Iniciador(), iniciador);
    return iniciador;
}

}  // namespace kv
