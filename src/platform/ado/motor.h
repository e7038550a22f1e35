#pragma once
// One engine behind an ado::Connection. Engines report failures by adding to the
// connection's Errors collection and returning false; Connection raises ErrorVB.
#include "platform/ado/ado.h"
#include "platform/ado/tabla_datos.h"

#include <QMap>

namespace kv::ado {

// The connection string's items, keys trimmed and upper-cased ("DATABASE =" -> "DATABASE").
struct ParametrosConexion {
    QMap<QString, QString> items;
    QString Valor(const QString& clave) const { return items.value(clave.toUpper()); }
    static ParametrosConexion Lee(const QString& connectionString);
};

struct ResultadoMotor {
    std::shared_ptr<TablaDatos> filas;  // null when the statement returned no rows
    long registrosAfectados = -1;
};

// A result read as its reader asks for the rows, forward only: an engine that can holds one
// row at a time, one that cannot hands out the rows of its materialised result.
class Cursor {
public:
    virtual ~Cursor() = default;
    // The table that holds the current row, and the row's index in it.
    virtual const std::shared_ptr<TablaDatos>& Tabla() const = 0;
    virtual long Fila() const = 0;
    // To the next row (the first at the first call); false past the last one, or on a
    // failure, which is then in `errores`.
    virtual bool Siguiente(Errors& errores) = 0;
    // The rows of the whole result, counted by the engine as it sees the same data; -1 with
    // the reason in `errores` when they could not be counted.
    virtual long Cuenta(Errors& errores) = 0;
};

class Motor {
public:
    virtual ~Motor() = default;
    virtual QString Proveedor() const = 0;
    virtual bool Abre(const ParametrosConexion& p, const QString& usuario, const QString& clave,
                      Errors& errores) = 0;
    virtual void Cierra() = 0;
    virtual bool Abierto() const = 0;
    virtual bool Ejecuta(const QString& sql, ResultadoMotor& resultado, Errors& errores) = 0;
    // The rows of `sql` as a cursor (null for a statement without rows). By default the
    // statement runs as Ejecuta runs it and its materialised rows are handed out.
    virtual bool AbreCursor(const QString& sql, std::unique_ptr<Cursor>& cursor, Errors& errores);
    virtual bool IniciaTransaccion(Errors& errores) = 0;
    virtual bool ConfirmaTransaccion(Errors& errores) = 0;
    virtual bool DeshaceTransaccion(Errors& errores) = 0;
    virtual bool Esquema(int esquema, const QStringList& criterios, ResultadoMotor& resultado,
                         Errors& errores) = 0;
    virtual void FijaTiempoEspera(int segundos) = 0;
    virtual void FijaAislamiento(int nivel) = 0;
    virtual QString BaseDefecto() const = 0;
    virtual bool FijaBaseDefecto(const QString& base, Errors& errores) = 0;
    // The name that CortaConexiones matches (database file or server/database).
    virtual QString NombreBase() const = 0;
};

// Made by each engine's own file.
std::unique_ptr<Motor> CreaMotorSQLite();
std::unique_ptr<Motor> CreaMotorODBC();

// The columns of the tables (20) and columns (4) schema rowsets, the same for every engine.
inline std::vector<Columna> ColumnasEsquema(bool tablas) {
    std::vector<Columna> cols = {{QStringLiteral("TABLE_CATALOG"), tipo::TextoUnicode, 128},
                                 {QStringLiteral("TABLE_SCHEMA"), tipo::TextoUnicode, 128},
                                 {QStringLiteral("TABLE_NAME"), tipo::TextoUnicode, 128}};
    if (tablas) cols.push_back({QStringLiteral("TABLE_TYPE"), tipo::TextoUnicode, 128});
    else
        cols.insert(cols.end(), {{QStringLiteral("COLUMN_NAME"), tipo::TextoUnicode, 128},
                                 {QStringLiteral("ORDINAL_POSITION"), tipo::Entero, 4},
                                 {QStringLiteral("IS_NULLABLE"), tipo::Booleano, 2},
                                 {QStringLiteral("DATA_TYPE"), tipo::Entero, 4},
                                 {QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), tipo::Entero, 4},
                                 {QStringLiteral("NUMERIC_SCALE"), tipo::Entero, 4}});
    return cols;
}

// Native numbers the code acts on, as SQL Server gives them.
namespace nativo {
constexpr qint64 ClaveDuplicada = 2627, Restriccion = 547, NoNulo = 515, Truncado = 8152,
                 ConexionPerdida = 11, EsperaBloqueo = 1222;
// "Cannot open database requested by the login": the server has no such database, or the
// login may not open it.
constexpr qint64 BaseNoAbre = 4060;
}

}  // namespace kv::ado
