#include "comun/comun.h"

#include <QFile>

namespace kv::prueba {

CarpetaPrueba::CarpetaPrueba()
    : datosAnterior_(qgetenv("KV_DATOS")), tempAnterior_(qgetenv("TEMP")) {
    qputenv("KV_DATOS", dir_.path().toUtf8());
    qputenv("TEMP", dir_.path().toUtf8());
}

CarpetaPrueba::~CarpetaPrueba() {
    qputenv("KV_DATOS", datosAnterior_);
    qputenv("TEMP", tempAnterior_);
}

QByteArray CarpetaPrueba::Lee(const QString& nombre) const {
    QFile f(archivo(nombre));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace kv::prueba
