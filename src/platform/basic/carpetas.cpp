/*
 * Works out the program's folders (data, program, temporary) from environment variables, the
 * executable's folder and a per-user folder, each returned in native separators without a trailing
 * one. It also builds a folder chain one level at a time, giving the first failing level's reason
 * in Spanish for the user. It creates uniquely named empty files beside a target and renames one
 * file over another, which EscribeArchivosEnteros combines so that a file is replaced whole.
 * CarpetaPrograma reads a process-wide value that EstableceCarpetaPrograma sets; while that is
 * empty, the executable's or data folder is used.
 */
#include "platform/basic/carpetas.h"

#include "platform/basic/archivo_texto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kv {

namespace {
// Strips every trailing separator while more than one character remains, so "/" survives and
// "C:\\datos\\\\" becomes "C:\\datos".
QString SinBarraFinal(QString c) {
    // "C:\\" keeps its separator: without it, it would be the drive's current folder.
    while (c.size() > 1 && (c.endsWith('/') || c.endsWith('\\')) && !c.endsWith(QLatin1String(":\\")) &&
           !c.endsWith(QLatin1String(":/")))
        c.chop(1);
    return QDir::toNativeSeparators(c);
}

// Empty when there is no QCoreApplication yet; callers read empty as "no executable folder" and
// fall back.
QString CarpetaEjecutable() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

#ifdef _WIN32
// Windows reports a folder as writable from its attributes alone, and a folder of Program
// Files says yes to a user who may not write there: only writing a file tells.
bool SePuedeEscribir(const QString& carpeta) {
    // The probe is created with a unique name and, being a QTemporaryFile, removed again when it
    // goes out of scope.
    QTemporaryFile prueba(carpeta + QStringLiteral("/kv_prueba_XXXXXX.tmp"));
    return prueba.open();
}

QString CarpetaPropia() {
    // LOCALAPPDATA comes first; Qt's generic data location is used only when that variable is
    // unset or empty.
    QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (local.isEmpty()) local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return local + QStringLiteral("/kv_Tervaloquindrex");
}
#else
// Here the answer rests on the permission bits QFileInfo reports, with no file written.
bool SePuedeEscribir(const QString& carpeta) { return QFileInfo(carpeta).isWritable(); }

QString CarpetaPropia() { return QDir::homePath() + "/.local/share/kv_Tervaloquindrex"; }
#endif
}  // namespace

// Tried in order: KV_DATOS, then the executable's folder if a file can be written there, then the
// per-user folder, which is created first.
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
// A function-local static, so it exists from its first use; an empty value means no folder has
// been fixed.
QString& CarpetaProgramaFijada() {
    static QString carpeta;
    return carpeta;
}
}  // namespace

QString CarpetaPrograma() {
    // A fixed folder wins over the executable's.
    if (!CarpetaProgramaFijada().isEmpty()) return SinBarraFinal(CarpetaProgramaFijada());
    // Without the application object there is no executable's folder to ask for: the data
    // folder, which is the executable's own when it can be written.
    const QString exe = CarpetaEjecutable();
    return exe.isEmpty() ? CarpetaDatos() : SinBarraFinal(exe);
}

// Passing an empty string undoes the fixing, since CarpetaPrograma only tests for emptiness.
void EstableceCarpetaPrograma(const QString& carpeta) { CarpetaProgramaFijada() = carpeta; }

QString CarpetaTemporal() {
    // TEMP before TMP; QDir::tempPath only when neither is set to something non-empty.
    for (const char* v : {"TEMP", "TMP"}) {
        const QString c = qEnvironmentVariable(v);
        if (!c.isEmpty()) return SinBarraFinal(c);
    }
    return SinBarraFinal(QDir::tempPath());
}

namespace {

// Makes one folder whose parent is there; empty when done, else why not, in the user's words.
QString CreaUnaCarpeta(const QString& carpeta, const QString& padre) {
    // A name that already exists counts as success: only a real failure returns a reason.
    const QString nativa = QDir::toNativeSeparators(carpeta), padreNativo = QDir::toNativeSeparators(padre);
#ifdef _WIN32
    if (CreateDirectoryW(reinterpret_cast<const wchar_t*>(nativa.utf16()), nullptr)) return {};
    const DWORD e = GetLastError();
    switch (e) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return {};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return QStringLiteral("no hay permiso para crear carpetas en ") + padreNativo;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return QStringLiteral("el disco está lleno");
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return QStringLiteral("el nombre no es válido para una carpeta");
    default: return QStringLiteral("el sistema no permite crear carpetas en %1 (error %2)").arg(padreNativo).arg(e);
    }
#else
    // errno is read only when mkdir failed; the 0777 mode is still narrowed by the process umask.
    if (::mkdir(QFile::encodeName(carpeta).constData(), 0777) == 0 || errno == EEXIST) return {};
    switch (errno) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("no hay permiso para crear carpetas en ") + padreNativo;
    case ENOSPC:
    case EDQUOT: return QStringLiteral("el disco está lleno");
    case ENAMETOOLONG: return QStringLiteral("el nombre es demasiado largo");
    default: return QStringLiteral("el sistema no permite crear carpetas en ") + padreNativo;
    }
#endif
}

// For "/a/b/c" the loop collects "/", "/a", "/a/b", "/a/b/c" in that order, stopping at the root,
// whose parent path is itself. Each level that is not a folder is then either reported or created
// inside the level before it. The result is empty when every level ends up a folder.
QString MotivoSinCarpeta(const QString& carpeta) {
    // From the top down: the first level that is not a folder is where the reason lies.
    const QString absoluta = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(carpeta)).absoluteFilePath());
    QStringList niveles;
    for (QString c = absoluta;; c = QFileInfo(c).path()) {
        niveles.prepend(c);
        if (QFileInfo(c).path() == c) break;
    }
    for (qsizetype i = 0; i < niveles.size(); ++i) {
        const QFileInfo nivel(niveles[i]);
        if (nivel.isDir()) continue;
        if (nivel.exists()) return QDir::toNativeSeparators(niveles[i]) + QStringLiteral(" es un archivo, no una carpeta");
        // A link to nothing: the system would answer that the name is taken, and the folder
        // still would not be there.
        if (nivel.isSymbolicLink())
            return QStringLiteral("%1 es un enlace a %2, que no existe")
                .arg(QDir::toNativeSeparators(niveles[i]), QDir::toNativeSeparators(nivel.symLinkTarget()));
        // The root has no parent to be made in, so its absence can only be reported.
        if (i == 0) return QStringLiteral("no existe ") + QDir::toNativeSeparators(niveles[i]);
        if (QString motivo = CreaUnaCarpeta(niveles[i], niveles[i - 1]); !motivo.isEmpty()) return motivo;
    }
    return {};
}

}  // namespace

QString CreaCarpeta(const QString& carpeta) {
    // An existing folder returns at once, without walking the levels.
    if (QFileInfo(carpeta).isDir()) return {};
    const QString motivo = MotivoSinCarpeta(carpeta);
    if (motivo.isEmpty()) return {};
    // For example: "No se pudo crear la carpeta X: el disco está lleno."
    return QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(carpeta) + QStringLiteral(": ") + motivo + QLatin1Char('.');
}

// Up to 16 random names "~kv" plus ten of 36 letters and digits plus ".kvtmp". A taken name moves
// on to the next try. The result is the path of a new empty file, already closed, or empty with
// the reason in motivo when it is non-null. If all 16 names were taken, the starting reason
// stands.
QString CreaArchivoAparte(const QString& carpeta, QString* motivo) {
    static const char letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QString nativa = QDir::toNativeSeparators(carpeta);
    QString razon = QStringLiteral("no se encontró un nombre libre en ") + nativa;
    for (int intento = 0; intento < 16; ++intento) {
        QString nombre = QStringLiteral("~kv");
        for (int i = 0; i < 10; ++i) nombre += QLatin1Char(letras[QRandomGenerator::system()->bounded(36)]);
        const QString ruta = Ruta(carpeta, nombre + QStringLiteral(".kvtmp"));
        // Created by the system or not at all (O_EXCL, CREATE_NEW): a name that is there, a link
        // among them, is never opened.
#ifdef _WIN32
        const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(ruta).utf16()), GENERIC_WRITE, 0,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return ruta;
        }
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
        razon = e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT ? QStringLiteral("no hay permiso para escribir en ") + nativa
            : e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL  ? QStringLiteral("el disco de %1 está lleno").arg(nativa)
            : e == ERROR_PATH_NOT_FOUND                            ? QStringLiteral("no existe la carpeta ") + nativa
                : QStringLiteral("el sistema no permite crear archivos en %1 (error %2)").arg(nativa).arg(e);
#else
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return ruta;
        }
        const int e = errno;
        if (e == EEXIST) continue;
        razon = e == EACCES || e == EPERM || e == EROFS ? QStringLiteral("no hay permiso para escribir en ") + nativa
            : e == ENOSPC || e == EDQUOT                ? QStringLiteral("el disco de %1 está lleno").arg(nativa)
            : e == ENOENT || e == ENOTDIR               ? QStringLiteral("no existe la carpeta ") + nativa
                                                        : QStringLiteral("el sistema no permite crear archivos en ") + nativa;
#endif
        // Any error other than a taken name ends the search at once, with razon already set for
        // it.
        break;
    }
    if (motivo) *motivo = razon;
    return {};
}

// True when the rename succeeded. On Windows, MOVEFILE_WRITE_THROUGH makes the call return only
// after the move has reached the disk.
bool ReemplazaArchivo(const QString& desde, const QString& hacia) {
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(desde).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(hacia).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // rename replaces the name itself: a link under it goes, its target is not touched.
    return ::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hacia).constData()) == 0;
#endif
}

// Lists the regular files (stat follows links) whose byte names do not survive a decode and encode
// in the local file-name encoding. They are shown decoded as Windows-1252 and sorted. The list is
// empty on Windows or when the folder cannot be opened.
QStringList NombresIlegibles(const QString& carpeta) {
    QStringList nombres;
#ifndef _WIN32
    const QByteArray lugar = QFile::encodeName(carpeta);
    DIR* d = ::opendir(lugar.constData());
    if (!d) return nombres;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nombre(e->d_name);
        if (QFile::encodeName(QFile::decodeName(nombre)) == nombre) continue;
        struct stat info{};
        if (::stat((lugar + '/' + nombre).constData(), &info) == 0 && S_ISREG(info.st_mode)) nombres << DeWindows1252(nombre);
    }
    ::closedir(d);
    nombres.sort();
#else
    (void)carpeta;
#endif
    return nombres;
}

// An empty folder gives the name alone. A folder already ending in either separator is joined as
// it stands; otherwise QDir::separator() goes between, so on Windows Ruta("C:\\datos", "a.txt")
// gives "C:\\datos\\a.txt".
QString Ruta(const QString& carpeta, const QString& nombre) {
    if (carpeta.isEmpty()) return nombre;
    if (carpeta.endsWith('/') || carpeta.endsWith('\\')) return carpeta + nombre;
    return carpeta + QDir::separator() + nombre;
}

}  // namespace kv
