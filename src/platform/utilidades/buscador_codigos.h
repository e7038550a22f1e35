#pragma once
// The modal code look-up: a grid over a table or view, with a filter box; Enter or a double
// click chooses a row and ValorElegido gives its key. What each look-up shows (its title and
// columns) comes from the lookup-definition file, records of 1202 bytes.
#include "platform/ado/ado.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class BuscadorCodigos {
public:
    // One record of the definition file.
    struct Definicion {
        QString Titulo;
        QString Tabla;
        QStringList Columnas;
    };
    static constexpr int LargoRegistro = 1202;

    BuscadorCodigos();
    ~BuscadorCodigos();
    BuscadorCodigos(const BuscadorCodigos&) = delete;
    BuscadorCodigos& operator=(const BuscadorCodigos&) = delete;

    QString CadenaConexion;
    bool Habilitado = false;
    QString ArchivoDefiniciones;
    QString CampoClave;

    // The look-up's own connection, opened from CadenaConexion when first asked for (and again
    // when the string changed); closed when it cannot be opened.
    ado::Connection* Conexion();

    // Shows the look-up over `vista` through `conexion` (nothing: the look-up's own). The four
    // texts, the flag and the last text are the callers' extra search settings; every caller
    // leaves them empty and they play no part. Nothing is shown while the look-up is switched
    // off. True when a row was chosen. The window is the one the program installed
    // (platform/utilidades/ventanas.h): with none, no row is chosen.
    bool Busca(const QString& vista, ado::Connection* conexion = nullptr, const QString& = {},
               const QString& = {}, const QString& = {}, const QString& = {}, bool = false,
               const QString& = {});
    // The key of the row chosen by the last Busca; empty when none was.
    QString ValorElegido() const { return valorElegido_; }

    // The records of a definition file; an incomplete last record is left out.
    static std::vector<Definicion> LeeDefiniciones(const QString& archivo);
    // The record for a table or view (names compared ignoring case), if any.
    static std::optional<Definicion> BuscaDefinicion(const QString& archivo, const QString& tabla);

private:
    std::unique_ptr<ado::Connection> conexion_;
    QString cadenaAbierta_;
    QString valorElegido_;
};

// The process-wide object, created on first use.
BuscadorCodigos& Buscador();

}  // namespace kv
