/*
 * Imitates ADO's Connection, Recordset and Field on top of database engines chosen from the
 * connection string. Each engine call appends its failures to the connection's errors_, and only
 * the first of them is thrown, as an ErrorVB. A Recordset either holds a whole table, with pos_ as
 * its row index, or reads a forward-only cursor, with posicion_ and fin_. Each call first passes
 * through Utilizable, which clears errors_, applies the time-out and fails when a test hook has
 * cut the database. A separate hook, run through PasoEsperaBloqueo, is called during lock waits,
 * and reentry into it is blocked.
 */
#include "platform/ado/ado.h"

#include "platform/ado/motor.h"
#include "platform/basic/invariante.h"

#include <QMutex>
#include <QSet>
#include <utility>

namespace kv::ado {

namespace {

// ADO's own texts, as a Spanish installation gives them.
const char* const kCerrado = "No se permite realizar la operación si el objeto está cerrado.";
const char* const kAbierto = "No se permite realizar la operación si el objeto está abierto.";
const char* const kNoValida =
    "No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida "
    "en este contexto.";
const char* const kNoEncontrado =
    "No se encontró el elemento en la colección que corresponde con el nombre o el ordinal "
    "pedido.";
const char* const kBofEof =
    "BOF o EOF es True, o el actual registro se eliminó. La operación pedida por la "
    "aplicación necesita un registro actual.";
const char* const kFuente = "Microsoft OLE DB Provider for SQL Server";
const char* const kNoPermitida = "La operación solicitada por la aplicación no se permite en este contexto.";

[[noreturn]] void Falla(qint64 numero, const char* texto) {
    // Every error thrown here carries "ADODB" as its source.
    throw ErrorVB(numero, QString::fromUtf8(texto), QStringLiteral("ADODB"));
}

// Databases cut by the test hook, upper case; "*" cuts every one.
QMutex gMutexCortes;
// Read and written only while gMutexCortes is held.
QSet<QString> gCortadas;

bool EstaCortada(const QString& nombre) {
    QMutexLocker l(&gMutexCortes);
    // Names are stored upper case, so "ventas" matches a cut "VENTAS".
    return gCortadas.contains(QStringLiteral("*")) || gCortadas.contains(nombre.toUpper());
}

void AgregaConexionPerdida(Errors& errores) {
    // Gives the same SQLSTATE, native code and source that a dropped SQL Server link would report.
    errores.Add({errores::ErrorProveedor, QStringLiteral("08S01"),
                 QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. "
                                "Check your network documentation."),
                 nativo::ConexionPerdida, QString::fromLatin1(kFuente)});
}

std::unique_ptr<Motor> EligeMotor(const ParametrosConexion& p) {
    const QString proveedor = p.Valor(QStringLiteral("PROVIDER")).trimmed();
    // SERVER takes precedence; DATA SOURCE is used only when SERVER is absent or empty.
    QString servidor = p.Valor(QStringLiteral("SERVER"));
    if (servidor.isEmpty()) servidor = p.Valor(QStringLiteral("DATA SOURCE"));
    // "SQLOLEDB" or "SQLOLEDB.1" matches, but "SQLOLEDBX" does not. For example,
    // "Provider=SQLOLEDB.1;Data Source=sqlite" gets the SQLite engine, while "Provider=MSDASQL"
    // gets nullptr.
    if (proveedor.compare(QStringLiteral("SQLOLEDB"), Qt::CaseInsensitive) == 0 ||
        proveedor.startsWith(QStringLiteral("SQLOLEDB."), Qt::CaseInsensitive)) {
        if (servidor.trimmed().compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0)
            return CreaMotorSQLite();
        return CreaMotorODBC();
    }
    if (proveedor.startsWith(QStringLiteral("OraOLEDB.Oracle"), Qt::CaseInsensitive))
        return CreaMotorODBC();
    return nullptr;
}

Error SinEspecificar() {
    // Used when an engine reported failure but added no error of its own.
    return {errores::ErrorProveedor, QStringLiteral("HY000"), QStringLiteral("Error no especificado"), 0,
            QString::fromLatin1(kFuente)};
}

// The first of an engine's failures as a runtime error.
[[noreturn]] void LanzaPrimera(const Errors& fallas) {
    // Only the first error is thrown, and a missing source becomes the SQL Server provider's name.
    const Error e = fallas.Count() > 0 ? fallas.Item(0) : SinEspecificar();
    throw ErrorVB(e.Number, e.Description, e.Source.isEmpty() ? QString::fromLatin1(kFuente) : e.Source);
}

// The rows of a materialised result handed out one by one, for an engine that cannot read
// them as they are asked for.
class CursorMaterializado final : public Cursor {
public:
    // fila_ starts at -1, so the first Siguiente moves to row 0. With no rows, that first call
    // already returns false.
    explicit CursorMaterializado(std::shared_ptr<TablaDatos> tabla) : tabla_(std::move(tabla)) {}
    const std::shared_ptr<TablaDatos>& Tabla() const override { return tabla_; }
    long Fila() const override { return fila_; }
    bool Siguiente(Errors&) override { return ++fila_ < tabla_->NumFilas(); }
    // The count is the table's total, whatever row the cursor stands on.
    long Cuenta(Errors&) override { return tabla_->NumFilas(); }

private:
    std::shared_ptr<TablaDatos> tabla_;
    long fila_ = -1;
};

}  // namespace

// This default runs the whole statement at once. When the statement returns no rows, cursor stays
// null and the call still succeeds.
bool Motor::AbreCursor(const QString& sql, std::unique_ptr<Cursor>& cursor, Errors& errores) {
    ResultadoMotor r;
    if (!Ejecuta(sql, r, errores)) return false;
    if (r.filas) cursor = std::make_unique<CursorMaterializado>(std::move(r.filas));
    return true;
}

ParametrosConexion ParametrosConexion::Lee(const QString& connectionString) {
    ParametrosConexion p;
    // Parts without '=' are skipped, keys are trimmed and upper-cased, and the first occurrence of
    // a key wins. The value is everything after the first '=', so "PWD=a=b" gives "a=b".
    for (const QString& parte : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString clave = parte.left(igual).trimmed().toUpper();
        if (!clave.isEmpty() && !p.items.contains(clave)) p.items.insert(clave, parte.mid(igual + 1).trimmed());
    }
    return p;
}

// ---------------------------------------------------------------- Connection

Connection::Connection() = default;
Connection::~Connection() {
    // An open engine is closed when the connection is destroyed.
    if (motor_) motor_->Cierra();
}

void Connection::FallaDesdeMotor() {
    // Makes sure there is always an error to throw, so this call never returns.
    if (errors_.Count() == 0) errors_.Add(SinEspecificar());
    LanzaPrimera(errors_);
}

void Connection::Open(const QString& connectionString, const QString& userId,
                      const QString& password, long) {
    // Opening twice is an error, as in ADO. Below, any earlier engine is dropped and the errors
    // are cleared.
    if (State() == adStateOpen) Falla(errores::ObjetoAbierto, kAbierto);
    errors_.Clear();
    motor_.reset();
    // An empty argument keeps the ConnectionString property already set.
    if (!connectionString.isEmpty()) ConnectionString = connectionString;
    const ParametrosConexion p = ParametrosConexion::Lee(ConnectionString);
    std::unique_ptr<Motor> motor = EligeMotor(p);
    if (!motor) {
        errors_.Add({errores::ErrorProveedor, QStringLiteral("IM002"),
                     QStringLiteral("No se encontró el proveedor especificado: ") +
                         p.Valor(QStringLiteral("PROVIDER")),
                     0, QStringLiteral("ADODB.Connection")});
        FallaDesdeMotor();
    }
    // An explicit user or password overrides the UID and PWD in the string.
    const QString usuario = userId.isEmpty() ? p.Valor(QStringLiteral("UID")) : userId;
    const QString clave = password.isEmpty() ? p.Valor(QStringLiteral("PWD")) : password;
    motor->FijaTiempoEspera(CommandTimeout);  // opening may wait for another process's lock
    if (!motor->Abre(p, usuario, clave, errors_)) FallaDesdeMotor();
    // A cut database is opened, then closed again at once and reported as a lost connection.
    if (EstaCortada(motor->NombreBase())) {
        motor->Cierra();
        AgregaConexionPerdida(errors_);
        FallaDesdeMotor();
    }
    motor->FijaAislamiento(IsolationLevel);
    // motor_ is set only after every step has succeeded, so any throw above leaves the connection
    // closed.
    motor_ = std::move(motor);
    perdida_ = false;
}

void Connection::Close() {
    if (State() != adStateOpen) Falla(errores::ObjetoCerrado, kCerrado);
    motor_->Cierra();
    motor_.reset();
}

// A connection counts as open only while it has an engine and that engine reports itself open.
int Connection::State() const { return motor_ && motor_->Abierto() ? adStateOpen : adStateClosed; }

bool Connection::Utilizable() {
    // Clearing here means errors_ only ever holds the failures of the current call.
    errors_.Clear();
    if (State() != adStateOpen) return false;
    // A connection that lost its link stays broken until it is closed and opened again,
    // as a real one does; the code's reconnection path does exactly that.
    if (perdida_ || EstaCortada(motor_->NombreBase())) {
        perdida_ = true;
        AgregaConexionPerdida(errors_);
        FallaDesdeMotor();
    }
    // Every call, a transaction's among them, waits at most the time-out set now.
    motor_->FijaTiempoEspera(CommandTimeout);
    return true;
}

// Returns a closed Recordset when the statement yields no rows.
std::shared_ptr<Recordset> Connection::Execute(const QString& sql, long* recordsAffected, long) {
    // The count stays -1 when nothing runs. It is filled from the engine even when the statement
    // fails, before the throw.
    if (recordsAffected) *recordsAffected = -1;
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    ResultadoMotor r;
    const bool ok = motor_->Ejecuta(sql, r, errors_);
    if (recordsAffected) *recordsAffected = r.registrosAfectados;
    if (!ok) FallaDesdeMotor();
    auto rs = std::make_shared<Recordset>();
    if (r.filas) rs->Adopta(std::move(r.filas));
    return rs;
}

void Connection::BeginTrans() {
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    if (!motor_->IniciaTransaccion(errors_)) FallaDesdeMotor();
}

void Connection::CommitTrans() {
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    if (!motor_->ConfirmaTransaccion(errors_)) FallaDesdeMotor();
}

void Connection::RollbackTrans() {
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    if (!motor_->DeshaceTransaccion(errors_)) FallaDesdeMotor();
}

std::shared_ptr<Recordset> Connection::OpenSchema(int schema, const QStringList& criteria) {
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    ResultadoMotor r;
    if (!motor_->Esquema(schema, criteria, r, errors_)) FallaDesdeMotor();
    auto rs = std::make_shared<Recordset>();
    if (r.filas) rs->Adopta(std::move(r.filas));
    return rs;
}

// Empty while no engine is attached.
QString Connection::DefaultDatabase() const { return motor_ ? motor_->BaseDefecto() : QString(); }

void Connection::SetDefaultDatabase(const QString& db) {
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    if (!motor_->FijaBaseDefecto(db, errors_)) FallaDesdeMotor();
}

QString Connection::Provider() const {
    if (motor_) return motor_->Proveedor();
    // Before a successful Open, the provider comes from the connection string as written.
    return ParametrosConexion::Lee(ConnectionString).Valor(QStringLiteral("PROVIDER"));
}

void Connection::CortaConexiones(const QString& databaseName) {
    QMutexLocker l(&gMutexCortes);
    // A blank name cuts every database. Open connections notice the cut at their next Utilizable
    // call.
    gCortadas.insert(databaseName.trimmed().isEmpty() ? QStringLiteral("*") : databaseName.trimmed().toUpper());
}

void Connection::RestauraConexiones() {
    QMutexLocker l(&gMutexCortes);
    gCortadas.clear();
}

// ---------------------------------------------------------------- Field

QString Field::Name() const { return tabla_->columnas().at(static_cast<size_t>(columna_)).Name; }
int Field::Type() const { return tabla_->columnas().at(static_cast<size_t>(columna_)).Type; }
qint64 Field::DefinedSize() const {
    return tabla_->columnas().at(static_cast<size_t>(columna_)).DefinedSize;
}

Valor Field::Value() const {
    // A field taken past the last row, or before the first, has a row index out of range and fails
    // with the BOF/EOF error here.
    if (fila_ < 0 || fila_ >= tabla_->NumFilas()) Falla(errores::EOFoBOF, kBofEof);
    KV_INVARIANTE(columna_ >= 0 && columna_ < tabla_->NumColumnas());
    return tabla_->Lee(fila_, columna_);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::Open(const QString& source, Connection* activeConnection, int cursorType, int, long) {
    if (abierto_) Falla(errores::ObjetoAbierto, kAbierto);
    if (!activeConnection || activeConnection->State() != adStateOpen)
        Falla(errores::ConexionNoValida, kNoValida);
    // Only a server-side, forward-only open streams through a cursor. Any other kind runs through
    // Execute and holds the whole table.
    if (CursorLocation != adUseServer || cursorType != adOpenForwardOnly) {
        auto rs = activeConnection->Execute(source);
        // An action statement leaves the recordset closed, as ADO does.
        if (rs->abierto_) Adopta(rs->tabla_);
        return;
    }
    Connection& cn = *activeConnection;
    if (!cn.Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    std::unique_ptr<Cursor> cursor;
    if (!cn.motor_->AbreCursor(source, cursor, cn.errors_)) cn.FallaDesdeMotor();
    // No cursor means the statement gave no rows, and the recordset stays closed.
    if (!cursor) return;
    // The first row is read now, so a statement that fails only once it runs fails here, as
    // the materialised one does.
    const bool hayFila = cursor->Siguiente(cn.errors_);
    // A false result with no errors is an empty result, which opens at EOF; with errors it is a
    // failure.
    if (!hayFila && cn.errors_.Count() > 0) cn.FallaDesdeMotor();
    cursor_ = std::move(cursor);
    tabla_ = cursor_->Tabla();
    abierto_ = true;
    // posicion_ is 1 on the first row and 0 for an empty result. cuenta_ of -1 means the count has
    // not been asked for yet.
    posicion_ = hayFila ? 1 : 0;
    fin_ = !hayFila;
    cuenta_ = -1;
}

void Recordset::Adopta(std::shared_ptr<TablaDatos> tabla) {
    tabla_ = std::move(tabla);
    cursor_.reset();
    abierto_ = true;
    // An empty table stands before its first row, at -1, so BOF and EOF are both true.
    pos_ = tabla_->NumFilas() > 0 ? 0 : -1;
}

void Recordset::Close() {
    if (!abierto_) Falla(errores::ObjetoCerrado, kCerrado);
    abierto_ = false;
    tabla_.reset();
    cursor_.reset();
}

int Recordset::State() const { return abierto_ ? adStateOpen : adStateClosed; }

const TablaDatos& Recordset::Tabla() const {
    if (!abierto_) Falla(errores::ObjetoCerrado, kCerrado);
    // Every read and move passes here: an open recordset has its rows, and stands on one of
    // them, before the first or after the last; any other place would read (and a check
    // would then write) another row's values.
    KV_INVARIANTE(tabla_ != nullptr);
    KV_INVARIANTE(cursor_ ? posicion_ >= 0 && (posicion_ > 0 || fin_) : pos_ >= -1 && pos_ <= tabla_->NumFilas());
    return *tabla_;
}

void Recordset::NoHaciaAtras() { Falla(errores::OperacionNoPermitida, kNoPermitida); }

bool Recordset::BOF() const {
    const long n = Tabla().NumFilas();
    // A cursor is at BOF only when its result was empty, because Open already moved onto the first
    // row.
    if (cursor_) return posicion_ == 0;
    return n == 0 || pos_ < 0;
}
bool Recordset::EOF_() const {
    const long n = Tabla().NumFilas();
    if (cursor_) return fin_;
    return n == 0 || pos_ >= n;
}

long Recordset::RecordCount() const {
    const long n = Tabla().NumFilas();
    if (!cursor_) return n;
    // The cursor is asked for its count once, and the answer is cached. A negative count means the
    // cursor failed.
    if (cuenta_ < 0) {
        Errors fallas;
        const long cuenta = cursor_->Cuenta(fallas);
        if (cuenta < 0) LanzaPrimera(fallas);
        cuenta_ = cuenta;
    }
    return cuenta_;
}

long Recordset::AbsolutePosition() const {
    const long n = Tabla().NumFilas();
    if (cursor_) {
        if (posicion_ == 0) return -1;  // adPosUnknown
        // For example, a cursor on its fourth row returns 4, and one past its end returns -3.
        return fin_ ? -3 : posicion_;
    }
    if (n == 0) return -1;  // adPosUnknown
    if (pos_ < 0) return -2;  // adPosBOF
    if (pos_ >= n) return -3;  // adPosEOF
    // For example, with 3 rows, pos_ 2 gives 3 and pos_ 3 gives -3.
    return pos_ + 1;
}

void Recordset::AbsolutePosition(long posicion) {
    if (cursor_) {
        // A cursor accepts only the position it already holds. Standing on row 4, setting 4 does
        // nothing, while setting 2 fails.
        if (EOF_() || posicion != posicion_) NoHaciaAtras();
        return;
    }
    if (posicion < 1 || posicion > Tabla().NumFilas()) Falla(errores::EOFoBOF, kBofEof);
    pos_ = posicion - 1;
}

void Recordset::MoveFirst() {
    if (cursor_) {
        // Standing on the first row already is no move.
        if (BOF()) Falla(errores::EOFoBOF, kBofEof);
        // For a cursor, only standing on row 1 passes; any other row would need moving backwards.
        if (fin_ || posicion_ != 1) NoHaciaAtras();
        return;
    }
    if (Tabla().NumFilas() == 0) Falla(errores::EOFoBOF, kBofEof);
    pos_ = 0;
}

void Recordset::MoveLast() {
    // NoHaciaAtras throws, so a cursor never reaches the lines below.
    if (cursor_) NoHaciaAtras();
    if (Tabla().NumFilas() == 0) Falla(errores::EOFoBOF, kBofEof);
    pos_ = Tabla().NumFilas() - 1;
}

void Recordset::MoveNext() {
    if (EOF_()) Falla(errores::EOFoBOF, kBofEof);
    if (!cursor_) {
        ++pos_;
        return;
    }
    Errors fallas;
    if (cursor_->Siguiente(fallas)) {
        ++posicion_;
        return;
    }
    // fin_ is set before any failure is thrown, so after a failed read the recordset is at EOF.
    fin_ = true;
    if (fallas.Count() > 0) LanzaPrimera(fallas);
}

void Recordset::MovePrevious() {
    if (cursor_) NoHaciaAtras();
    if (BOF()) Falla(errores::EOFoBOF, kBofEof);
    // From pos_ 0 this lands on -1, the BOF place.
    --pos_;
}

int Recordset::FieldCount() const { return Tabla().NumColumnas(); }
int Recordset::IndiceDe(const QString& nombre) const { return Tabla().IndiceDe(nombre); }

Field Recordset::Fields(int indice) const {
    if (indice < 0 || indice >= Tabla().NumColumnas()) Falla(errores::CampoNoEncontrado, kNoEncontrado);
    Field f;
    f.tabla_ = tabla_;
    f.columna_ = indice;
    // A firehose field reads the row the cursor stands on; past the last one there is none.
    f.fila_ = cursor_ ? (fin_ ? -1 : cursor_->Fila()) : pos_;
    return f;
}

Field Recordset::Fields(const QString& nombre) const { return Fields(IndiceDe(nombre)); }

namespace {
std::function<void()>& EsperaBloqueoInstalada() {
    // Function-local statics are built on first use, whatever the order in which globals are
    // initialised.
    static std::function<void()> espera;
    return espera;
}

bool& Cortada() {
    static bool cortada = false;
    return cortada;
}
}  // namespace

// Returns the previous setting, so the caller can restore it.
bool CortaEsperaBloqueo(bool cortada) { return std::exchange(Cortada(), cortada); }

bool EsperaBloqueoCortada() { return Cortada(); }

std::function<void()> EstableceEsperaBloqueo(std::function<void()> espera) {
    // Returns the hook that was installed before, so the caller can put it back later.
    std::swap(EsperaBloqueoInstalada(), espera);
    return espera;
}

void PasoEsperaBloqueo() {
    // A wait started by what the hook let run (a statement of a timer) does not run it again.
    static bool enCurso = false;
    const auto& espera = EsperaBloqueoInstalada();
    // Nothing runs when no hook is installed or a call is already in progress.
    if (!espera || enCurso) return;
    enCurso = true;
    struct Fin {
        // The guard is reset on every exit, an exception from the hook included, so later waits
        // still run the hook.
        ~Fin() { enCurso = false; }
    } fin;
    espera();
}

}  // namespace kv::ado
