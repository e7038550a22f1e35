#include "platform/shell/comandos.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/consola.h"
#include "platform/basic/error_vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kv {

namespace {

EjecutorComandos& EjecutorInstalado() {
    static EjecutorComandos e;
    return e;
}

QString CitaSh(const QString& texto) {
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

#ifdef Q_OS_WIN
// The interpreter reads a command file, and its commands write their answers, in the
// console's code page: the system's OEM one (850 on a Spanish system, 437 on an English one).
QByteArray ACodigoComandos(const QString& texto) { return ACodigoPagina(texto, GetOEMCP()); }
QString DeCodigoComandos(const QByteArray& bytes) { return DeCodigoPagina(bytes, GetOEMCP()); }

QString TextoSalida(const QByteArray& bytes) { return DeCodigoComandos(bytes); }
#else
QByteArray ACodigoComandos(const QString& texto) { return AWindows1252(texto); }
QString DeCodigoComandos(const QByteArray& bytes) { return DeWindows1252(bytes); }
// The stand-in's commands answer in the system's own encoding.
QString TextoSalida(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }
#endif

// The interpreter's copy joining files works in text mode: each source counts only up to its
// first end-of-file mark (Ctrl+Z, 0x1A), and the result gets one such mark at its end. This
// shell function writes a source up to its mark; it fails when the source cannot be read.
const char* const FuncionHastaFin =
    "kv_hasta_fin() { kv_n=$(LC_ALL=C grep -obUa -m1 \"$(printf '\\032')\" -- \"$1\" | head -n1 | cut -d: -f1); "
    "if [ -n \"$kv_n\" ]; then head -c \"$kv_n\" -- \"$1\"; else cat -- \"$1\"; fi; }";

// "copy A + B [+ C...] D": the sources joined by "+" words, then the destination. One source
// alone is copied whole, as copy does by default; joined sources in text mode, as copy does
// when it joins them. `textoUsado` tells the caller the script needs FuncionHastaFin.
QString TraduceCopy(const QStringList& palabras, bool& textoUsado) {
    QStringList fuentes;
    QString destino;
    bool esperaFuente = true;
    for (qsizetype i = 1; i < palabras.size(); ++i) {
        const QString& p = palabras[i];
        if (p == QLatin1String("+")) {
            esperaFuente = true;
        } else if (esperaFuente) {
            fuentes << p;
            esperaFuente = false;
        } else {
            destino = p;
        }
    }
    if (fuentes.isEmpty()) return {};
    if (destino.isEmpty()) destino = QFileInfo(fuentes.first()).fileName();  // copy into the current folder
    QString sh;
    if (fuentes.size() == 1) {
        sh = QStringLiteral("cat -- ") + CitaSh(fuentes.first());
    } else {
        textoUsado = true;
        sh = QStringLiteral("{ ");
        for (const QString& f : fuentes) sh += QStringLiteral("kv_hasta_fin ") + CitaSh(f) + QStringLiteral(" && ");
        sh += QStringLiteral("printf '\\032'; }");
    }
    // The destination may be one of the sources (copy A + B A): written aside, then moved. The
    // file aside has a new random name beside the destination, short so that it fits wherever
    // the destination's name fits, and is created by the write itself with noclobber on (set -C:
    // O_EXCL), so a file or a link already under that name is never written through; only a
    // file this copy created is removed. mv -T replaces the destination's name itself: a link
    // there is not followed, nor a folder entered. A copy that failed ends the script with a
    // failure, as copy sets its exit code.
    const QString aparte = CitaSh(QFileInfo(destino).path() + QStringLiteral("/~kvXXXXXXXXXX.kvtmp"));
    return QStringLiteral("kv_mio= && kv_t=$(mktemp -u -- ") + aparte + QStringLiteral(") && { kv_mio=1; ") + sh +
           QStringLiteral("; } > \"$kv_t\" && mv -fT -- \"$kv_t\" ") + CitaSh(destino) +
           QStringLiteral(" || { [ -n \"$kv_mio\" ] && rm -f -- \"$kv_t\"; false; }");
}

#ifdef Q_OS_WIN
// The interpreter gets the file's native path (with "/" its copy copies nothing) and runs
// minimised, not in front of the user's window.
void IniciaInterpreteMinimizado(QProcess& proceso, const QString& archivo) {
    proceso.setProgram(QStringLiteral("cmd.exe"));
    // Nobody answers a command that asks (copy's "Overwrite?"): it reads the end at once.
    proceso.setStandardInputFile(QProcess::nullDevice());
    // Echo off (/q): the interpreter would write every command into the answer that tells why
    // the file failed.
    proceso.setNativeArguments(QStringLiteral("/q /c \"") + QDir::toNativeSeparators(archivo) + QLatin1Char('"'));
    proceso.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
        a->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        a->startupInfo->wShowWindow = SW_SHOWMINNOACTIVE;
    });
    proceso.start();
}
#endif

CorridaComandos EjecutorPorDefecto(const QString& archivo, const std::function<void()>& cede) {
    const QFileInfo info(archivo);
    if (!info.isFile())
        throw ErrorVB(errores::ArchivoNoEncontrado, QStringLiteral("Archivo no encontrado: ") + archivo,
                      QStringLiteral("EjecutaArchivoComandos"));
    QProcess proceso;
    proceso.setWorkingDirectory(info.absolutePath());
#ifdef Q_OS_WIN
    IniciaInterpreteMinimizado(proceso, info.absoluteFilePath());
#else
    proceso.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), TraduceComandos(LeeLineasAnsi(archivo))});
#endif
    if (!proceso.waitForStarted())
        throw ErrorVB(errores::ErrorAccesoRuta, proceso.errorString(), QStringLiteral("EjecutaArchivoComandos"));
    const qint64 id = proceso.processId();
    // The commands write a line or two (copy's count, SCHTASKS's answer): kept until the end.
    EsperaFinProceso(proceso, cede);
    CorridaComandos corrida;
    corrida.manejador = static_cast<qintptr>(std::max<qint64>(id, 33));
    corrida.codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    corrida.salida = TextoSalida(proceso.readAllStandardOutput() + proceso.readAllStandardError());
    return corrida;
}

// The name of the last command of a command file, as written ("SCHTASKS"); empty when the
// file cannot be read or holds none. Echo switches and remarks are no commands.
QString UltimaOrden(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lineas = DeCodigoComandos(f.readAll()).split(QLatin1Char('\n'));
    for (auto l = lineas.crbegin(); l != lineas.crend(); ++l) {
        const QStringList palabras = PalabrasComando(l->trimmed());
        if (palabras.isEmpty()) continue;
        QString orden = palabras.first();
        if (orden.startsWith(QLatin1Char('@'))) orden.remove(0, 1);
        if (orden.isEmpty() || orden.compare(QLatin1String("echo"), Qt::CaseInsensitive) == 0 ||
            orden.compare(QLatin1String("rem"), Qt::CaseInsensitive) == 0)
            continue;
        return orden;
    }
    return {};
}

}  // namespace

bool EsperaFinProceso(QProcess& proceso, const std::function<void()>& cede, QDeadlineTimer plazo) {
    // The state, not the wait's answer, tells that the child has ended: once the event loop run
    // by `cede` has collected it, waitForFinished answers false at once, every time. A short wait
    // in each pass keeps the event loop alive without holding a processor.
    while (proceso.state() != QProcess::NotRunning && !plazo.hasExpired()) {
        if (proceso.waitForFinished(20)) break;
        if (cede) cede();
    }
    return proceso.state() == QProcess::NotRunning;
}

QByteArray BytesComandos(const QStringList& lineas) {
    QByteArray bytes;
    for (const QString& l : lineas) bytes += ACodigoComandos(l) + "\r\n";
    return bytes;
}

void EscribeArchivoComandos(const QString& ruta, const QStringList& lineas) {
    EscribeArchivosEnteros({{ruta, BytesComandos(lineas)}});
}

QString MotivoNoCabeEnComandos(const QString& texto) {
    if (texto.contains(QLatin1Char('"'))) return QStringLiteral("lleva comillas dobles");
    if (texto.contains(QLatin1Char('%'))) return QStringLiteral("lleva el signo %, que el intérprete de comandos toma por una variable");
    if (std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("lleva un salto de línea u otro carácter de control");
    if (DeCodigoComandos(ACodigoComandos(texto)) != texto)
        return QStringLiteral("lleva caracteres que el intérprete de comandos no puede leer en la página de códigos del sistema");
    return {};
}

CorridaComandos EjecutaArchivoComandos(const QString& archivo, const std::function<void()>& cede) {
    const EjecutorComandos& e = EjecutorInstalado();
    return e ? e(archivo, cede) : EjecutorPorDefecto(archivo, cede);
}

bool CorreArchivoComandos(const QString& archivo, QString& error) {
    const CorridaComandos corrida = EjecutaArchivoComandos(archivo, [] { QCoreApplication::processEvents(); });
    if (corrida.manejador <= 32) {
        error = TextoErrorShell(corrida.manejador);
        return false;
    }
    if (corrida.codigo == 0) return true;
    // The commands' own answer, on one line; a command that failed without a word, its name
    // and its code (the file's is its last command's).
    const QString salida = corrida.salida.simplified();
    if (!salida.isEmpty()) {
        error = salida;
        return false;
    }
    const QString orden = UltimaOrden(archivo);
    error = orden.isEmpty() ? QStringLiteral("el intérprete de comandos terminó con el código %1").arg(corrida.codigo)
                            : QStringLiteral("%1 terminó con el código %2 sin dar motivo").arg(orden).arg(corrida.codigo);
    return false;
}

EjecutorComandos EstableceEjecutorComandos(EjecutorComandos ejecutor) {
    std::swap(EjecutorInstalado(), ejecutor);
    return ejecutor;
}

QString TextoErrorShell(qintptr valor) {
    switch (valor) {
    case 2: return QStringLiteral("Archivo no encontrado");
    case 3: return QStringLiteral("Carpeta no existe");
    case 5: return QStringLiteral("Acceso denegado");
    case 8: return QStringLiteral("Sin memoria");
    case 11: return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26: return QStringLiteral("A sharing violation occurred");
    case 27: return QStringLiteral("Incomplete or invalid file association");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transaction failed");
    case 30: return QStringLiteral("DDE busy");
    case 31: return QStringLiteral("No association for file extension");
    case 32: return QStringLiteral("DLL no encontrada");
    default: return QStringLiteral("Error desconocido");
    }
}

QStringList PalabrasComando(const QString& linea) {
    QStringList palabras;
    QString actual;
    bool entreComillas = false, hayPalabra = false;
    for (const QChar c : linea) {
        if (c == QLatin1Char('"')) {
            entreComillas = !entreComillas;
            hayPalabra = true;
        } else if (!entreComillas && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (hayPalabra) palabras << actual;
            actual.clear();
            hayPalabra = false;
        } else {
            actual += c;
            hayPalabra = true;
        }
    }
    if (hayPalabra) palabras << actual;
    return palabras;
}

QString TraduceComandos(const QStringList& lineas) {
    QStringList sh;
    bool textoUsado = false;
    for (const QString& linea : lineas) {
        const QStringList palabras = PalabrasComando(linea);
        if (palabras.isEmpty()) continue;
        // The stand-in writes no command it runs: echo is always off.
        if (palabras.size() == 2 && palabras[0].compare(QLatin1String("@echo"), Qt::CaseInsensitive) == 0 &&
            palabras[1].compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
            continue;
        QString traducida;
        if (palabras.first().compare(QLatin1String("copy"), Qt::CaseInsensitive) == 0)
            traducida = TraduceCopy(palabras, textoUsado);
        if (traducida.isEmpty())
            traducida = QStringLiteral("echo ") + CitaSh(QStringLiteral("sin equivalente en este sistema: ") + linea) +
                        QStringLiteral(" >&2");
        sh << traducida;
    }
    if (textoUsado) sh.prepend(QLatin1String(FuncionHastaFin));
    // noclobber: what a copy writes aside is a file it creates (TraduceCopy).
    if (!sh.isEmpty()) sh.prepend(QStringLiteral("set -C"));
    return sh.join(QLatin1Char('\n'));
}

QString CitaPalabraComando(const QString& palabra) {
    // Besides the blank, these would split the word or start another command (a file named
    // "a&b.txt" must not run "b.txt"); "+" and "," would join or separate copy's sources.
    static const QString especiales = QStringLiteral(" &|<>^()+,;=");
    const bool cita = std::any_of(palabra.begin(), palabra.end(), [](QChar c) { return especiales.contains(c); });
    return cita ? QLatin1Char('"') + palabra + QLatin1Char('"') : palabra;
}

QString CitaRutaComando(const QString& ruta) {
#ifdef Q_OS_WIN
    // The interpreter's commands take only native paths: copy with "/" copies nothing.
    return CitaPalabraComando(QDir::toNativeSeparators(ruta));
#else
    return CitaPalabraComando(ruta);
#endif
}

QString CitaComponentesRuta(const QString& ruta) {
    QString resultado, componente;
    for (const QChar c : ruta) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            resultado += componente.contains(QLatin1Char(' ')) ? QLatin1Char('"') + componente + QLatin1Char('"') : componente;
            resultado += c;
            componente.clear();
        } else {
            componente += c;
        }
    }
    return resultado + componente;
}

}  // namespace kv
