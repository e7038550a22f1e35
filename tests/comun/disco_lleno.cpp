/*
 * Mounts a tmpfs of the given size on the folder, lets `antes` write into it, and then fills it
 * with one file until writes fail. The destructor unmounts only what the constructor mounted. On
 * Windows nothing is mounted, and Motivo says why.
 */
#include "comun/disco_lleno.h"

#include <QDir>
#include <QFile>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace kv::prueba {

DiscoLleno::DiscoLleno(const QString& carpeta, const std::function<void(const QString&)>& antes)
    : DiscoLleno(carpeta, 64, true, antes) {}

DiscoLleno::DiscoLleno(const QString& carpeta, int kilobytes, bool llena,
                       const std::function<void(const QString&)>& antes)
    : ruta_(carpeta) {
    QDir().mkpath(carpeta);
#ifdef _WIN32
    (void)kilobytes;
    (void)llena;
    (void)antes;
    motivo_ = QStringLiteral("un sistema de archivos pequeño propio es un montaje de Linux");
#else
    const QByteArray punto = QFile::encodeName(carpeta);
    const QByteArray opciones = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("kv_lleno", punto.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opciones.constData()) != 0) {
        motivo_ = QStringLiteral("no se puede montar un sistema de archivos pequeño en %1: %2")
                      .arg(carpeta, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    montado_ = true;
    if (antes) antes(carpeta);
    if (!llena) return;
    const int fd = ::open((punto + "/relleno").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        motivo_ = QStringLiteral("no se puede llenar %1").arg(carpeta);
        return;
    }
    // For 64 KB the loop tries 16 + 64 = 80 blocks of 4 KB, more than fits. Single bytes then fill
    // any gap smaller than a block.
    char bloque[4096] = {};
    // Bounded: the file system is full long before the last pass.
    for (int i = 0; i < kilobytes / 4 + 64; ++i)
        if (::write(fd, bloque, sizeof bloque) < 0) break;
    for (int i = 0; i < 4096; ++i)
        if (::write(fd, bloque, 1) < 0) break;
    ::close(fd);
#endif
}

DiscoLleno::~DiscoLleno() {
#ifndef _WIN32
    // MNT_DETACH unmounts even while a file inside is still open.
    if (montado_) ::umount2(QFile::encodeName(ruta_).constData(), MNT_DETACH);
#endif
}

}  // namespace kv::prueba
