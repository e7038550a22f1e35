#pragma once
// A folder on a small file system of its own, filled up: every write into it fails for want
// of space, as on a full disk. Mounting one takes the rights of the system's administrator;
// where the test runs without them there is none, and Motivo() says why (for GTEST_SKIP).
#include <QString>

#include <functional>

namespace kv::prueba {

class DiscoLleno {
public:
    // Mounts a file system of `kilobytes` on `carpeta` (made if missing); `antes`, when given,
    // writes what the disk already held (old files); then fills it, or leaves it with its room
    // (a small disk that fills part-way through a write) when `llena` is false.
    explicit DiscoLleno(const QString& carpeta, int kilobytes = 64, bool llena = true,
                        const std::function<void(const QString&)>& antes = {});
    DiscoLleno(const QString& carpeta, const std::function<void(const QString&)>& antes);
    ~DiscoLleno();
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    bool Hecho() const { return motivo_.isEmpty(); }
    const QString& Motivo() const { return motivo_; }
    const QString& ruta() const { return ruta_; }

private:
    QString ruta_, motivo_;
    bool montado_ = false;
};

}  // namespace kv::prueba
