#pragma once
// The subset of ADO that the data layer uses: Connection, Recordset, Errors, over two
// engines (embedded SQLite speaking SQL Server's dialect, and ODBC). Failures raise
// kv::ErrorVB, as ADO raised runtime errors, and fill the connection's Errors collection.
#include "platform/basic/error_vb.h"
#include "platform/basic/valor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kv::ado {

// ADO data-type codes of a column.
namespace tipo {
constexpr int Entero = 3, EnteroLargo = 20, Simple = 4, Doble = 5, Moneda = 6, Fecha = 7,
              Booleano = 11, Numerico = 131, FechaHora = 135, Texto = 200, TextoUnicode = 202,
              TextoLargo = 201;
}
// Connection and recordset states, cursor locations, schema ids.
constexpr int adStateClosed = 0, adStateOpen = 1;
constexpr int adUseServer = 2, adUseClient = 3;
constexpr int adSchemaColumns = 4, adSchemaTables = 20;
constexpr int adXactReadUncommitted = 256, adXactReadCommitted = 4096;

struct Error {
    qint64 Number = 0;
    QString SQLState;
    QString Description;
    qint64 NativeError = 0;  // as SQL Server gives it, whatever the engine (see nativo)
    QString Source;
};

// Native numbers the code acts on, as SQL Server gives them; every engine reports its own
// faults under these.
namespace nativo {
constexpr qint64 ClaveDuplicada = 2627, Restriccion = 547, NoNulo = 515, Truncado = 8152,
                 ConexionPerdida = 11, EsperaBloqueo = 1222;
// "Cannot open database requested by the login": the server has no such database, or the
// login may not open it.
constexpr qint64 BaseNoAbre = 4060;
// A database that cannot be written (3906), a damaged file (824) and a file that is no
// database at all (5172).
constexpr qint64 SoloLectura = 3906, ArchivoDanado = 824, NoEsBase = 5172;
}

class Errors {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const Error& Item(int i) const { return items_.at(static_cast<size_t>(i)); }
    void Clear() { items_.clear(); }
    void Add(Error e) { items_.push_back(std::move(e)); }

private:
    std::vector<Error> items_;
};

// A column of a materialised result: name, ADO type code and defined size.
struct Columna {
    QString Name;
    int Type = tipo::Texto;
    qint64 DefinedSize = 0;
};

class TablaDatos;  // materialised rows, stored compactly (tabla_datos.h)
class Motor;       // one engine behind a connection (motor.h)
class Cursor;      // rows read as they are asked for (motor.h)
// How a recordset is opened, as ADO names them. The engines always materialise the rows, so
// these only travel with the call: any cursor reads the same rows.
constexpr int adOpenForwardOnly = 0, adOpenDynamic = 2;
constexpr int adLockReadOnly = 1, adLockOptimistic = 3;
constexpr long adCmdUnspecified = -1;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reads the connection string the data layer builds and picks the engine.
    void Open(const QString& connectionString = {}, const QString& userId = {},
              const QString& password = {}, long options = -1);
    void Close();  // error 3704 when already closed
    int State() const;

    // Runs a statement or a script. Rows, when the statement returns any, come back as
    // an open recordset; recordsAffected receives the engine's count (-1 when none).
    std::shared_ptr<class Recordset> Execute(const QString& sql, long* recordsAffected = nullptr,
                                             long options = -1);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // ADO's schema rowsets: adSchemaTables (TABLE_NAME, TABLE_TYPE) and adSchemaColumns
    // (TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH), restricted by the
    // criteria array as ADO's (catalog, schema, table[, column or table type]).
    std::shared_ptr<class Recordset> OpenSchema(int schema, const QStringList& criteria = {});

    QString ConnectionString;
    int CursorLocation = adUseServer;
    int CommandTimeout = 30;
    int IsolationLevel = adXactReadCommitted;
    QString DefaultDatabase() const;
    void SetDefaultDatabase(const QString& db);

    // The provider named by the open connection string ("SQLOLEDB", "OraOLEDB.Oracle.1").
    QString Provider() const;

    ado::Errors& Errors() { return errors_; }
    const ado::Errors& Errors() const { return errors_; }

    // Test hook: makes the database unreachable (every call fails as a lost connection,
    // native 11, and reopening fails) until restored. Applies to every connection of the
    // process that names the same database file or server.
    static void CortaConexiones(const QString& databaseName);
    static void RestauraConexiones();

    Motor* motor() const { return motor_.get(); }

private:
    friend class Recordset;
    [[noreturn]] void FallaDesdeMotor();  // raises the first collected error as ErrorVB
    // Clears Errors; false when closed; raises the lost connection when cut.
    bool Utilizable();
    std::unique_ptr<Motor> motor_;
    ado::Errors errors_;
    bool perdida_ = false;
};

class Field {
public:
    QString Name() const;
    int Type() const;
    qint64 DefinedSize() const;
    Valor Value() const;

private:
    friend class Recordset;
    std::shared_ptr<const TablaDatos> tabla_;  // kept alive while the field is held
    int columna_ = 0;
    long fila_ = 0;
};

// A materialised, client-side recordset (ADO's adUseClient cursor), or, with CursorLocation
// adUseServer and a forward-only cursor, a firehose one that reads each row as MoveNext asks
// and holds only that row: its RecordCount counts the result with a second pass of the
// statement, and any move backwards is refused (3219).
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    int CursorLocation = adUseClient;  // read at Open

    // Opens on a statement through the given connection (which must be open).
    void Open(const QString& source, Connection* activeConnection, int cursorType = 0,
              int lockType = 1, long options = -1);
    void Close();  // error 3704 when already closed
    int State() const;
    void CancelUpdate() {}

    bool BOF() const;
    bool EOF_() const;  // EOF is a macro of <cstdio>
    long RecordCount() const;
    long AbsolutePosition() const;  // 1-based; -1..-3 as ADO when not on a row
    void AbsolutePosition(long posicion);  // moves to that 1-based row; error 3021 outside
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    int FieldCount() const;
    Field Fields(int indice) const;
    Field Fields(const QString& nombre) const;  // ignoring case; error 3265 when absent
    Valor operator[](const QString& nombre) const { return Fields(nombre).Value(); }
    int IndiceDe(const QString& nombre) const;  // -1 when absent

    // Used by the engines and by Connection::Execute.
    void Adopta(std::shared_ptr<TablaDatos> tabla);

private:
    const TablaDatos& Tabla() const;  // error 3704 when closed
    [[noreturn]] static void NoHaciaAtras();
    std::shared_ptr<TablaDatos> tabla_;
    long pos_ = 0;  // 0-based row; == count is EOF; -1 is BOF
    bool abierto_ = false;
    // The firehose cursor: the row it stands on (1-based, 0 when the result had none), whether
    // it went past the last row, and the count once asked for.
    std::unique_ptr<Cursor> cursor_;
    long posicion_ = 0;
    bool fin_ = false;
    mutable long cuenta_ = -1;
};

// What an engine does on each pass of its wait for a lock that another program holds: the
// program installs a hook that lets its windows paint through a wait of many seconds; there is
// none until it does. Gives the previous hook.
std::function<void()> EstableceEsperaBloqueo(std::function<void()> espera);
// Called by the engines on each pass of that wait.
void PasoEsperaBloqueo();
// While cut, an engine that meets another program's lock fails at once instead of waiting:
// the user has already waited for that program once in the same action. Gives the previous
// setting.
bool CortaEsperaBloqueo(bool cortada);
bool EsperaBloqueoCortada();

}  // namespace kv::ado
