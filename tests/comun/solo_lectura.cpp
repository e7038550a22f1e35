#include "comun/solo_lectura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kv::prueba {

#ifdef _WIN32

// Windows' tests run under Wine as the administrator, whose writes no permission stops, and a
// read-only folder does not stop Windows from creating files in it.
SoloLectura::SoloLectura(const QString&, Que, const QStringList&) {
    motivo_ = QStringLiteral("la identidad de un usuario sin privilegios se toma sólo en Linux");
}

SoloLectura::~SoloLectura() = default;

#else

namespace {

constexpr uid_t kNadie = 65534;  // the unprivileged user every Linux system has

}  // namespace

SoloLectura::SoloLectura(const QString& archivo, Que que, const QStringList& otras) {
    const QString carpeta = QFileInfo(archivo).absolutePath();
    const auto cambia = [&](const QString& ruta, unsigned modo) {
        struct stat st {};
        const QByteArray r = QFile::encodeName(ruta);
        if (::stat(r.constData(), &st) != 0) return;
        anteriores_.push_back({ruta, static_cast<unsigned>(st.st_mode & 07777)});
        ::chmod(r.constData(), modo);
    };
    // Everything else in the folder stays writable for that user: only the company is refused.
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        cambia(i.absoluteFilePath(), i.isDir() ? 0777 : 0666);
    if (que == Que::Archivo) cambia(archivo, 0444);
    cambia(carpeta, que == Que::Carpeta ? 0555 : 0777);
    for (const QString& o : otras) cambia(o, 0777);
    if (::geteuid() != 0) return;
    if (::seteuid(kNadie) != 0) {
        motivo_ = QStringLiteral("no se puede tomar la identidad de un usuario sin privilegios: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    otroUsuario_ = true;
}

SoloLectura::~SoloLectura() {
    if (otroUsuario_ && ::seteuid(0) != 0) std::abort();  // the rest of the tests would run unprivileged
    for (auto p = anteriores_.rbegin(); p != anteriores_.rend(); ++p)
        ::chmod(QFile::encodeName(p->ruta).constData(), p->modo);
}

#endif

}  // namespace kv::prueba
