#include "platform/utilidades/buscador_codigos.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/conversiones.h"

#include <QFile>

namespace kv {

namespace {

QString Campo(const QByteArray& registro, int desde, int largo) {
    return DeWindows1252(registro.mid(desde, largo)).trimmed();
}

}  // namespace

BuscadorCodigos::BuscadorCodigos() = default;
BuscadorCodigos::~BuscadorCodigos() = default;

BuscadorCodigos& Buscador() {
    static BuscadorCodigos b;
    return b;
}

ado::Connection* BuscadorCodigos::Conexion() {
    if (!conexion_) conexion_ = std::make_unique<ado::Connection>();
    if (conexion_->State() == ado::adStateOpen && cadenaAbierta_ == CadenaConexion) return conexion_.get();
    if (conexion_->State() == ado::adStateOpen) conexion_->Close();
    cadenaAbierta_.clear();
    if (!CadenaConexion.isEmpty()) {
        try {
            conexion_->Open(CadenaConexion);
            cadenaAbierta_ = CadenaConexion;
        } catch (const ErrorVB&) {
            // Left closed: Busca reports it when the look-up is asked for.
        }
    }
    return conexion_.get();
}

std::vector<BuscadorCodigos::Definicion> BuscadorCodigos::LeeDefiniciones(const QString& archivo) {
    std::vector<Definicion> definiciones;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return definiciones;
    const QByteArray datos = f.readAll();
    for (qsizetype inicio = 0; inicio + LargoRegistro <= datos.size(); inicio += LargoRegistro) {
        const QByteArray registro = datos.mid(inicio, LargoRegistro);
        Definicion d{Campo(registro, 0, 100), Campo(registro, 100, 100),
                     Campo(registro, 200, 500).split('|', Qt::SkipEmptyParts)};
        for (QString& c : d.Columnas) c = c.trimmed();
        d.Columnas.removeAll(QString());
        if (!d.Tabla.isEmpty()) definiciones.push_back(std::move(d));
    }
    return definiciones;
}

std::optional<BuscadorCodigos::Definicion> BuscadorCodigos::BuscaDefinicion(const QString& archivo,
                                                                             const QString& tabla) {
    for (auto& d : LeeDefiniciones(archivo))
        if (d.Tabla.compare(tabla.trimmed(), Qt::CaseInsensitive) == 0) return d;
    return std::nullopt;
}

}  // namespace kv
