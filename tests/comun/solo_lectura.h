#pragma once
// A company that the program may read but not write: its file read-only, or the folder that
// holds it (so no journal can be made beside the file), while the object lives. The
// administrator writes whatever the permissions say, so under it the process takes an
// unprivileged user's identity meanwhile, as the one who meets such a company does. Where that
// cannot be had, Motivo() says why (for GTEST_SKIP).
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::prueba {

class SoloLectura {
public:
    enum class Que { Archivo, Carpeta };
    // `otras`: folders the program must still write (the report's), opened to that user.
    SoloLectura(const QString& archivo, Que que, const QStringList& otras = {});
    ~SoloLectura();
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;

    bool Hecho() const { return motivo_.isEmpty(); }
    const QString& Motivo() const { return motivo_; }

private:
    struct Permiso {
        QString ruta;
        unsigned modo;
    };
    std::vector<Permiso> anteriores_;
    QString motivo_;
    bool otroUsuario_ = false;
};

}  // namespace kv::prueba
