#include "platform/ado/ado.h"

#include "platform/ado/motor.h"

#include <QMutex>
#include <QSet>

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

[[noreturn]] void Falla(qint64 numero, const char* texto) {
    throw ErrorVB(numero, QString::fromUtf8(texto), QStringLiteral("ADODB"));
}

// Databases cut by the test hook, upper case; "*" cuts every one.
QMutex gMutexCortes;
QSet<QString> gCortadas;

bool EstaCortada(const QString& nombre) {
    QMutexLocker l(&gMutexCortes);
    return gCortadas.contains(QStringLiteral("*")) || gCortadas.contains(nombre.toUpper());
}

void AgregaConexionPerdida(Errors& errores) {
    errores.Add({errores::ErrorProveedor, QStringLiteral("08S01"),
                 QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. "
                                "Check your network documentation."),
                 nativo::ConexionPerdida, QString::fromLatin1(kFuente)});
}

std::unique_ptr<Motor> EligeMotor(const ParametrosConexion& p) {
    const QString proveedor = p.Valor(QStringLiteral("PROVIDER")).trimmed();
    QString servidor = p.Valor(QStringLiteral("SERVER"));
    if (servidor.isEmpty()) servidor = p.Valor(QStringLiteral("DATA SOURCE"));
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

}  // namespace

ParametrosConexion ParametrosConexion::Lee(const QString& connectionString) {
    ParametrosConexion p;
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
    if (motor_) motor_->Cierra();
}

void Connection::FallaDesdeMotor() {
    if (errors_.Count() == 0)
        errors_.Add({errores::ErrorProveedor, QStringLiteral("HY000"),
                     QStringLiteral("Error no especificado"), 0, QString::fromLatin1(kFuente)});
    const Error& e = errors_.Item(0);
    throw ErrorVB(e.Number, e.Description, e.Source.isEmpty() ? QString::fromLatin1(kFuente) : e.Source);
}

void Connection::Open(const QString& connectionString, const QString& userId,
                      const QString& password, long) {
    if (State() == adStateOpen) Falla(errores::ObjetoAbierto, kAbierto);
    errors_.Clear();
    motor_.reset();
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
    const QString usuario = userId.isEmpty() ? p.Valor(QStringLiteral("UID")) : userId;
    const QString clave = password.isEmpty() ? p.Valor(QStringLiteral("PWD")) : password;
    motor->FijaTiempoEspera(CommandTimeout);  // opening may wait for another process's lock
    if (!motor->Abre(p, usuario, clave, errors_)) FallaDesdeMotor();
    if (EstaCortada(motor->NombreBase())) {
        motor->Cierra();
        AgregaConexionPerdida(errors_);
        FallaDesdeMotor();
    }
    motor->FijaAislamiento(IsolationLevel);
    motor_ = std::move(motor);
    perdida_ = false;
}

void Connection::Close() {
    if (State() != adStateOpen) Falla(errores::ObjetoCerrado, kCerrado);
    motor_->Cierra();
    motor_.reset();
}

int Connection::State() const { return motor_ && motor_->Abierto() ? adStateOpen : adStateClosed; }

bool Connection::Utilizable() {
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

std::shared_ptr<Recordset> Connection::Execute(const QString& sql, long* recordsAffected, long) {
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

QString Connection::DefaultDatabase() const { return motor_ ? motor_->BaseDefecto() : QString(); }

void Connection::SetDefaultDatabase(const QString& db) {
    if (!Utilizable()) Falla(errores::ObjetoCerrado, kCerrado);
    if (!motor_->FijaBaseDefecto(db, errors_)) FallaDesdeMotor();
}

QString Connection::Provider() const {
    if (motor_) return motor_->Proveedor();
    return ParametrosConexion::Lee(ConnectionString).Valor(QStringLiteral("PROVIDER"));
}

void Connection::CortaConexiones(const QString& databaseName) {
    QMutexLocker l(&gMutexCortes);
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
    if (fila_ < 0 || fila_ >= tabla_->NumFilas()) Falla(errores::EOFoBOF, kBofEof);
    return tabla_->Lee(fila_, columna_);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::Open(const QString& source, Connection* activeConnection, int, int, long) {
    if (abierto_) Falla(errores::ObjetoAbierto, kAbierto);
    if (!activeConnection || activeConnection->State() != adStateOpen)
        Falla(errores::ConexionNoValida, kNoValida);
    auto rs = activeConnection->Execute(source);
    // An action statement leaves the recordset closed, as ADO does.
    if (rs->abierto_) Adopta(rs->tabla_);
}

void Recordset::Adopta(std::shared_ptr<TablaDatos> tabla) {
    tabla_ = std::move(tabla);
    abierto_ = true;
    pos_ = tabla_->NumFilas() > 0 ? 0 : -1;
}

void Recordset::Close() {
    if (!abierto_) Falla(errores::ObjetoCerrado, kCerrado);
    abierto_ = false;
    tabla_.reset();
}

int Recordset::State() const { return abierto_ ? adStateOpen : adStateClosed; }

const TablaDatos& Recordset::Tabla() const {
    if (!abierto_) Falla(errores::ObjetoCerrado, kCerrado);
    return *tabla_;
}

bool Recordset::BOF() const { return Tabla().NumFilas() == 0 || pos_ < 0; }
bool Recordset::EOF_() const {
    const long n = Tabla().NumFilas();
    return n == 0 || pos_ >= n;
}
long Recordset::RecordCount() const { return Tabla().NumFilas(); }

long Recordset::AbsolutePosition() const {
    const long n = Tabla().NumFilas();
    if (n == 0) return -1;  // adPosUnknown
    if (pos_ < 0) return -2;  // adPosBOF
    if (pos_ >= n) return -3;  // adPosEOF
    return pos_ + 1;
}

void Recordset::AbsolutePosition(long posicion) {
    if (posicion < 1 || posicion > Tabla().NumFilas()) Falla(errores::EOFoBOF, kBofEof);
    pos_ = posicion - 1;
}

void Recordset::MoveFirst() {
    if (Tabla().NumFilas() == 0) Falla(errores::EOFoBOF, kBofEof);
    pos_ = 0;
}

void Recordset::MoveLast() {
    if (Tabla().NumFilas() == 0) Falla(errores::EOFoBOF, kBofEof);
    pos_ = Tabla().NumFilas() - 1;
}

void Recordset::MoveNext() {
    if (EOF_()) Falla(errores::EOFoBOF, kBofEof);
    ++pos_;
}

void Recordset::MovePrevious() {
    if (BOF()) Falla(errores::EOFoBOF, kBofEof);
    --pos_;
}

int Recordset::FieldCount() const { return Tabla().NumColumnas(); }
int Recordset::IndiceDe(const QString& nombre) const { return Tabla().IndiceDe(nombre); }

Field Recordset::Fields(int indice) const {
    if (indice < 0 || indice >= Tabla().NumColumnas()) Falla(errores::CampoNoEncontrado, kNoEncontrado);
    Field f;
    f.tabla_ = tabla_;
    f.columna_ = indice;
    f.fila_ = pos_;
    return f;
}

Field Recordset::Fields(const QString& nombre) const { return Fields(IndiceDe(nombre)); }

}  // namespace kv::ado
