// The embedded engine: one SQLite file per database in the data folder, other databases of
// the folder attached on demand, every statement translated from SQL Server's dialect.
#include "platform/ado/sqlite/base_sqlite.h"
#include "platform/ado/sqlite/dialecto.h"
#include "platform/ado/sqlite/extensiones.h"
#include "platform/ado/sqlite/identidad_sqlite.h"
#include "platform/ado/sqlite/inserciones_sqlite.h"
#include "platform/basic/carpetas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kv::ado::sqlite {

namespace {

class CursorSQLite;

// The command's time-out runs from the start of the outermost call into the engine to its
// end; a nested call (a script's BEGIN TRANSACTION) runs on the same clock.
class Cronometro {
public:
    explicit Cronometro(QElapsedTimer& reloj) : reloj_(reloj), propio_(!reloj.isValid()) {
        if (propio_) reloj_.start();
    }
    ~Cronometro() {
        if (propio_) reloj_.invalidate();
    }
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

private:
    QElapsedTimer& reloj_;
    bool propio_;
};

class MotorSQLite final : public Motor {
public:
    ~MotorSQLite() override { Cierra(); }
    QString Proveedor() const override { return QStringLiteral("SQLOLEDB"); }
    bool Abre(const ParametrosConexion& p, const QString&, const QString&, Errors& errores) override;
    void Cierra() override;
    bool Abierto() const override { return db_ != nullptr; }
    bool Ejecuta(const QString& sql, ResultadoMotor& resultado, Errors& errores) override;
    bool AbreCursor(const QString& sql, std::unique_ptr<Cursor>& cursor, Errors& errores) override;
    bool IniciaTransaccion(Errors& errores) override;
    bool ConfirmaTransaccion(Errors& errores) override;
    bool DeshaceTransaccion(Errors& errores) override;
    bool Esquema(int esquema, const QStringList& criterios, ResultadoMotor& resultado,
                 Errors& errores) override {
        Cronometro c(reloj_);
        return EsquemaSQLite(db_, base_, esquema, criterios, resultado, errores);
    }
    void FijaTiempoEspera(int segundos) override { segundos_ = segundos; }
    void FijaAislamiento(int) override {}  // SQLite readers never block on a writer's rows
    QString BaseDefecto() const override { return base_; }
    bool FijaBaseDefecto(const QString& base, Errors& errores) override;
    QString NombreBase() const override { return base_; }

private:
    friend class CursorSQLite;
    // A database is a file of the data folder: a name that would reach another folder
    // ("../../otra/OTRA", "C:x", "\\srv\\x") names no database (an empty path, no file).
    static QString Archivo(const QString& base) {
        static const QRegularExpression fuera(QStringLiteral(R"([/\\:\x00-\x1f])"));
        const QString nombre = base.trimmed();
        if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..") || nombre.contains(fuera))
            return {};
        return Ruta(CarpetaDatos(), nombre + QStringLiteral(".sqlite"));
    }
    bool AbreArchivo(const QString& base, Errors& errores);
    QString EsquemaDeBase(const QString& base);
    int ClaseColumna(const QStringList& tablas, const QString& columna) const;
    bool LeeCatalogoTipos();  // false: a schema's catalogue could not be read
    bool EjecutaUna(const Sentencia& s, ResultadoMotor& resultado, Errors& errores);
    bool EjecutaTexto(const QString& sql, const QString& original, ResultadoMotor& resultado,
                      Errors& errores, bool* existe = nullptr, const ClasesResultado* clases = nullptr);
    // One INSERT compiled before with other values (Inserciones), run with its values bound.
    bool InsertaCompilada(sqlite3_stmt* st, const QString& original, ResultadoMotor& resultado, Errors& errores);
    // SELECT ... INTO: the table made with the SELECT's column types, then filled.
    bool SeleccionaEn(const Sentencia& s, ResultadoMotor& resultado, Errors& errores);
    // The catalogue and the column controls again, after a change of the schema.
    void CambioEsquema();
    // The ADO type of a computed column that the translation could tell, else 0.
    int TipoSugerido(const ClasesResultado& clases, int columna, const QString& nombre) const;
    bool Simple(const char* sql, Errors& errores);
    // Brings the nesting level in line with the engine; without a transaction, reports
    // SQL Server's error for the verb (when given one) and answers false.
    bool HayTransaccion(qint64 nativoSinElla, const char* verbo, Errors& errores);
    // SET IDENTITY_INSERT table ON | OFF, refused as SQL Server refuses it.
    bool InsercionIdentidad(const Sentencia& s, Errors& errores);
    static int Progreso(void* yo);
    static int Ocupado(void* yo, int veces);

    sqlite3* db_ = nullptr;
    QString base_;
    QHash<QString, QString> adjuntas_;  // upper-case database name -> schema name
    TiposColumnas tipos_;
    QHash<QString, std::pair<QString, QString>> identidadesTablas_;  // upper-case table -> identity column, its type
    ContextoDialecto contexto_;
    int nivel_ = 0;  // SQL Server's @@TRANCOUNT
    qint64 filas_ = 0;  // @@ROWCOUNT: the rows the last statement touched or read
    bool xactAbort_ = false;  // SET XACT_ABORT ON: a failing statement rolls the transaction back
    int segundos_ = 30;
    QElapsedTimer reloj_;
    // A database of the folder that could not be attached while translating: the statement
    // that names it fails with the reason.
    Errors falloAdjunta_;
    QSet<CursorSQLite*> cursores_;  // open on this connection, let go when it closes
    Inserciones inserciones_;
    Identidades identidades_;
};

// A lone SELECT stepped as its reader asks for the rows: one row held at a time, whatever
// the size of the result. Each step is timed as a statement is.
class CursorSQLite final : public Cursor {
public:
    CursorSQLite(MotorSQLite& motor, SentenciaSQLite st, QString original, const TipoSugerido& sugerido)
        : motor_(&motor), st_(std::move(st)), original_(std::move(original)), lector_(st_.get(), sugerido) {
        motor.cursores_.insert(this);
    }
    ~CursorSQLite() override { Suelta(); }
    CursorSQLite(const CursorSQLite&) = delete;
    CursorSQLite& operator=(const CursorSQLite&) = delete;

    const std::shared_ptr<TablaDatos>& Tabla() const override { return lector_.tabla(); }
    long Fila() const override { return 0; }
    bool Siguiente(Errors& errores) override;
    long Cuenta(Errors& errores) override;

    // The connection closes: the statement goes with it, and a later read fails.
    void Suelta() {
        if (motor_) motor_->cursores_.remove(this);
        st_.reset();
        motor_ = nullptr;
    }

private:
    bool Cerrado(Errors& errores) {
        if (st_) return false;
        AgregaError(errores, numero::Proveedor, "08003", 0, QStringLiteral("Connection is closed."));
        return true;
    }
    MotorSQLite* motor_;
    SentenciaSQLite st_;
    QString original_;  // as written, for the error texts
    LectorFilas lector_;
    qint64 leidas_ = 0;
    bool terminado_ = false;
};

bool CursorSQLite::Siguiente(Errors& errores) {
    lector_.tabla()->Vacia();
    if (terminado_ || Cerrado(errores)) return false;
    int rc;
    {
        Cronometro c(motor_->reloj_);
        rc = lector_.Lee();
    }
    if (rc == SQLITE_ROW) {
        ++leidas_;
        return true;
    }
    terminado_ = true;
    if (rc == SQLITE_DONE) motor_->filas_ = leidas_;
    else AgregaErrorSQLite(sqlite3_db_handle(st_.get()), rc, original_, errores);
    // The read ends here, not when the recordset is closed.
    sqlite3_reset(st_.get());
    return false;
}

long CursorSQLite::Cuenta(Errors& errores) {
    if (Cerrado(errores)) return -1;
    // The statement as SQLite took it, inside a count: run on the same connection while the
    // cursor's read is open, it sees the same data.
    QString texto = QString::fromUtf8(sqlite3_sql(st_.get())).trimmed();
    while (texto.endsWith(QLatin1Char(';'))) texto = texto.chopped(1).trimmed();
    const QByteArray cuenta = (QStringLiteral("SELECT COUNT(*) FROM (\n") + texto + QStringLiteral("\n)")).toUtf8();
    sqlite3* db = sqlite3_db_handle(st_.get());
    SentenciaSQLite st;
    long n = -1;
    int rc;
    {
        Cronometro c(motor_->reloj_);
        rc = PreparaSentencia(db, cuenta.constData(), st);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st.get())) == SQLITE_ROW)
            n = static_cast<long>(sqlite3_column_int64(st.get(), 0));
    }
    if (n < 0) AgregaErrorSQLite(db, rc, original_, errores);
    return n;
}

bool MotorSQLite::Abre(const ParametrosConexion& p, const QString&, const QString&, Errors& errores) {
    QString base = p.Valor(QStringLiteral("DATABASE"));
    if (base.isEmpty()) base = p.Valor(QStringLiteral("INITIAL CATALOG"));
    return AbreArchivo(base.trimmed(), errores);
}

bool MotorSQLite::AbreArchivo(const QString& base, Errors& errores) {
    // Never created by opening: a missing file is a database the server does not have.
    if (base.isEmpty() || !QFileInfo(Archivo(base)).isFile()) {
        AgregaError(errores, numero::Proveedor, "42000", 4060,
                    QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(base));
        return false;
    }
    Cronometro c(reloj_);
    sqlite3* db = nullptr;
    // Each connection is used from one thread at a time: SQLite's own per-call locking only costs.
    int rc = sqlite3_open_v2(Archivo(base).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // A write-ahead log while the company is open: a commit syncs the disk once where the rollback
    // journal syncs it four times (a correction commits every voucher on its own), and another
    // connection's reader no longer holds a commit back, as a server's readers under read committed
    // do not. Asked before any wait for locks is set up: a file another connection holds in its
    // rollback journal, or one in a folder where the log cannot be written, keeps the journal.
    if (rc == SQLITE_OK) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Another process's lock is waited for, as the server waits: up to the time-out.
    if (rc == SQLITE_OK) rc = sqlite3_busy_handler(db, &MotorSQLite::Ocupado, this);
    if (rc == SQLITE_OK) rc = RegistraExtensiones(db);
    if (rc == SQLITE_OK) rc = identidades_.Registra(db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = CreaControlesColumnas(db, QStringLiteral("main"));
    if (rc != SQLITE_OK) {
        if (!AgregaErrorArchivo(db, rc, errores, {QDir::toNativeSeparators(Archivo(base))}))
            AgregaError(errores, numero::Proveedor, "08001", 4060,
                        QStringLiteral("Cannot open database \"%1\" requested by the login. %2")
                            .arg(base, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_progress_handler(db, 10000, &MotorSQLite::Progreso, this);
    db_ = db;
    base_ = base;
    nivel_ = 0;
    filas_ = 0;
    xactAbort_ = false;
    identidades_.Reinicia();
    adjuntas_.clear();
    contexto_.esquemaDeBase = [this](const QString& b) { return EsquemaDeBase(b); };
    contexto_.claseColumna = [this](const QStringList& t, const QString& c) { return ClaseColumna(t, c); };
    contexto_.largoColumna = [this](const QStringList& t, const QString& c) { return LargoEnTipos(tipos_, t, c); };
    contexto_.declaradoColumna = [this](const QStringList& t, const QString& c) { return DeclaradoEnTipos(tipos_, t, c); };
    contexto_.columnasTabla = [this](const QString& tabla) {
        std::vector<std::pair<QString, QString>> r;
        const auto t = tipos_.constFind(tabla.toUpper());
        if (t == tipos_.constEnd()) return r;
        r.resize(static_cast<size_t>(t->size()));
        for (auto c = t->constBegin(); c != t->constEnd(); ++c) {
            if (c->posicion < 1 || c->posicion > t->size()) return decltype(r){};
            r[static_cast<size_t>(c->posicion - 1)] = {c.key(), c->declarado};
        }
        return r;
    };
    contexto_.variableGlobal = [this](const QString& nombre) {
        if (nombre == QLatin1String("@@TRANCOUNT")) {
            Errors nada;
            HayTransaccion(0, "", nada);
            return QString::number(nivel_);
        }
        if (nombre == QLatin1String("@@ROWCOUNT")) return QString::number(filas_);
        if (nombre == QLatin1String("@@ERROR")) return QStringLiteral("0");  // a failing statement ends the batch
        if (nombre == QLatin1String("@@IDENTITY")) {
            const auto ultima = identidades_.Ultima();
            return ultima ? QString::number(*ultima) : QStringLiteral("NULL");
        }
        return QString();
    };
    contexto_.identidadTabla = [this](const QString& tabla) { return identidadesTablas_.value(tabla.toUpper()); };
    contexto_.insercionIdentidad = [this](const QString& tabla) {
        return !identidades_.Insercion().isEmpty() && identidades_.Insercion() == tabla.toUpper();
    };
    LeeCatalogoTipos();
    return true;
}

void MotorSQLite::Cierra() {
    for (CursorSQLite* c : QSet<CursorSQLite*>(cursores_)) c->Suelta();
    inserciones_.Suelta();
    if (db_) {
        // The last connection to close gives the file back its rollback journal: at rest the company
        // is one file again, which a copy takes whole and which opens where nothing can be written
        // (a log needs its companion files beside it). While another connection has it open the
        // change is refused at once, and the log stays for that one to give back.
        sqlite3_busy_handler(db_, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA main.journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    nivel_ = 0;
}

bool MotorSQLite::FijaBaseDefecto(const QString& base, Errors& errores) {
    if (base.trimmed().compare(base_, Qt::CaseInsensitive) == 0) return true;
    if (!QFileInfo(Archivo(base)).isFile()) {
        AgregaError(errores, numero::Proveedor, "42000", 911,
                    QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(base));
        return false;
    }
    Cierra();
    return AbreArchivo(base.trimmed(), errores);
}

int MotorSQLite::Progreso(void* yo) {
    auto* m = static_cast<MotorSQLite*>(yo);
    return m->segundos_ > 0 && m->reloj_.isValid() && m->reloj_.elapsed() > qint64{m->segundos_} * 1000;
}

// Called while another connection holds the lock the statement needs: waits a little and
// tries again, until the command's time-out (none when it is 0, as in ADO); then the
// statement fails with SQLITE_BUSY, told as SQL Server's lock time-out.
int MotorSQLite::Ocupado(void* yo, int veces) {
    if (EsperaBloqueoCortada()) return 0;
    auto* m = static_cast<MotorSQLite*>(yo);
    qint64 espera = std::min(1 << std::min(veces, 5), 25);  // ms: short at first, then steady
    if (m->segundos_ > 0) {
        if (!m->reloj_.isValid()) return 0;
        const qint64 resto = qint64{m->segundos_} * 1000 - m->reloj_.elapsed();
        if (resto <= 0) return 0;
        espera = std::min(espera, resto);
    }
    sqlite3_sleep(static_cast<int>(espera));
    PasoEsperaBloqueo();  // the program's windows paint meanwhile
    return 1;
}

bool MotorSQLite::LeeCatalogoTipos() {
    tipos_.clear();
    bool leido = LeeTiposColumnas(db_, QStringLiteral("main"), tipos_);
    for (const QString& e : adjuntas_) leido = LeeTiposColumnas(db_, e, tipos_) && leido;
    leido = LeeTiposColumnas(db_, QStringLiteral("temp"), tipos_) && leido;  // #tables, found first as SQLite finds them
    identidadesTablas_.clear();
    for (auto t = tipos_.constBegin(); t != tipos_.constEnd(); ++t)
        for (auto c = t->constBegin(); c != t->constEnd(); ++c)
            if (c->declarado.contains(QLatin1String("IDENTITY"), Qt::CaseInsensitive))
                identidadesTablas_.insert(t.key(), {c.key(), c->declarado});
    return leido;
}

void MotorSQLite::CambioEsquema() {
    inserciones_.Suelta();
    identidades_.Olvida();
    CreaControlesColumnas(db_, QStringLiteral("main"));
    CreaControlesColumnas(db_, QStringLiteral("temp"));
    LeeCatalogoTipos();
}

QString MotorSQLite::EsquemaDeBase(const QString& base) {
    const QString clave = base.trimmed().toUpper();
    if (clave == base_.toUpper()) return QStringLiteral("");
    if (adjuntas_.contains(clave)) return adjuntas_.value(clave);
    if (!QFileInfo(Archivo(base)).isFile()) return {};
    const QString nombre = base.trimmed();
    // The name quoted as an identifier, its own quotes doubled: a name holding '"' stays one name.
    const QString sql = QStringLiteral("ATTACH DATABASE '%1' AS \"%2\"")
                            .arg(QString(Archivo(base)).replace('\'', QLatin1String("''")),
                                 QString(nombre).replace('"', QLatin1String("\"\"")));
    if (const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if (falloAdjunta_.Count() == 0)
            AgregaErrorSQLite(db_, rc, sql, falloAdjunta_, {QDir::toNativeSeparators(Archivo(base))});
        return {};
    }
    adjuntas_.insert(clave, nombre);
    // Without its catalogue the other company's columns would take any value: the statement
    // that reaches it stops, and the file is let go.
    const int controles = CreaControlesColumnas(db_, nombre);
    if (controles != SQLITE_OK || !LeeCatalogoTipos()) {
        if (falloAdjunta_.Count() == 0)
            AgregaErrorSQLite(db_, controles != SQLITE_OK ? controles : sqlite3_errcode(db_), sql, falloAdjunta_,
                              {QDir::toNativeSeparators(Archivo(base))});
        adjuntas_.remove(clave);
        const QString suelta = QStringLiteral("DETACH DATABASE \"%1\"").arg(QString(nombre).replace('"', QLatin1String("\"\"")));
        sqlite3_exec(db_, suelta.toUtf8().constData(), nullptr, nullptr, nullptr);
        LeeCatalogoTipos();
        return {};
    }
    return nombre;
}

int MotorSQLite::ClaseColumna(const QStringList& tablas, const QString& columna) const {
    return ClaseEnTipos(tipos_, tablas, columna);
}

bool MotorSQLite::Simple(const char* sql, Errors& errores) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) AgregaErrorSQLite(db_, rc, QString::fromLatin1(sql), errores);
    return rc == SQLITE_OK;
}

bool MotorSQLite::HayTransaccion(qint64 nativoSinElla, const char* verbo, Errors& errores) {
    if (nivel_ > 0 && sqlite3_get_autocommit(db_)) nivel_ = 0;  // rolled back by the engine
    if (nivel_ > 0 || nativoSinElla == 0) return true;
    AgregaError(errores, numero::Sintaxis, "25000", nativoSinElla,
                QStringLiteral("The %1 TRANSACTION request has no corresponding BEGIN TRANSACTION.")
                    .arg(QLatin1String(verbo)));
    return false;
}

bool MotorSQLite::IniciaTransaccion(Errors& errores) {
    Cronometro c(reloj_);
    HayTransaccion(0, "", errores);
    // The write lock is taken at the start, waiting for another writer up to the time-out:
    // SQLite never waits for the write lock of a transaction that has already read (it fails
    // at once), and a repair reads before it writes. The lock covers the attached databases too.
    if (nivel_ == 0 && !Simple("BEGIN IMMEDIATE", errores)) return false;
    ++nivel_;
    return true;
}

bool MotorSQLite::ConfirmaTransaccion(Errors& errores) {
    Cronometro c(reloj_);
    if (!HayTransaccion(3902, "COMMIT", errores)) return false;
    if (nivel_ == 1 && !Simple("COMMIT", errores)) return false;
    --nivel_;
    return true;
}

bool MotorSQLite::DeshaceTransaccion(Errors& errores) {
    Cronometro c(reloj_);
    if (!HayTransaccion(3903, "ROLLBACK", errores)) return false;
    nivel_ = 0;  // SQL Server's ROLLBACK undoes every nested level
    return Simple("ROLLBACK", errores);
}

bool MotorSQLite::Ejecuta(const QString& sql, ResultadoMotor& resultado, Errors& errores) {
    const std::vector<Sentencia> sentencias = LeeScript(sql);
    Cronometro c(reloj_);
    // A script stops at its first failing statement; a transaction it opened stays open
    // for the caller to roll back, as the caller of a SQL Server batch expects (unless SET
    // XACT_ABORT ON asked for it to be rolled back).
    for (const Sentencia& s : sentencias)
        if (!EjecutaUna(s, resultado, errores)) {
            if (xactAbort_ && db_ && !sqlite3_get_autocommit(db_)) {
                Errors nada;
                DeshaceTransaccion(nada);
            }
            return false;
        }
    return true;
}

bool MotorSQLite::AbreCursor(const QString& sql, std::unique_ptr<Cursor>& cursor, Errors& errores) {
    // Only a lone SELECT is read as it goes; a script, a SELECT ... INTO or a statement that
    // does not translate, names a database that cannot be attached or does not prepare runs as
    // a batch runs, and tells its errors as one does.
    const std::vector<Sentencia> sentencias = LeeScript(sql);
    if (sentencias.size() == 1 && sentencias.front().clase == Sentencia::Clase::Normal) {
        Sentencia x;
        x.clase = sentencias.front().clase;
        x.original = sentencias.front().original;
        x.tokens = sentencias.front().tokens;
        bool traducida = true;
        falloAdjunta_.Clear();
        try {
            Traduce(x, contexto_);
        } catch (const Rechazo&) {
            traducida = false;
        }
        if (traducida && falloAdjunta_.Count() == 0 && x.destino.isEmpty()) {
            const QByteArray texto = x.sql.toUtf8();
            const char* resto = nullptr;
            SentenciaSQLite st;
            int rc;
            {
                Cronometro c(reloj_);
                rc = PreparaSentencia(db_, texto.constData(), st, &resto);
            }
            const bool sola = resto && QByteArray(resto).trimmed().isEmpty();
            if (rc == SQLITE_OK && st && sola && sqlite3_column_count(st.get()) > 0 && sqlite3_stmt_readonly(st.get())) {
                cursor = std::make_unique<CursorSQLite>(*this, std::move(st), x.original, [&](int i, const QString& n) {
                    return TipoSugerido(x.clases, i, n);
                });
                return true;
            }
        }
    }
    return Motor::AbreCursor(sql, cursor, errores);
}

bool MotorSQLite::EjecutaUna(const Sentencia& s, ResultadoMotor& resultado, Errors& errores) {
    const auto rechaza = [&](const Rechazo& r) {
        AgregaError(errores, numero::Sintaxis, "42000", r.nativo, r.texto);
        return false;
    };
    // Translated now, against the catalogue as it stands: a table an earlier statement of the
    // script made or changed is known.
    Sentencia x;
    const auto traduce = [&] {
        x.clase = s.clase;
        x.original = s.original;
        x.tokens = s.tokens;
        falloAdjunta_.Clear();
        try {
            Traduce(x, contexto_);
        } catch (const Rechazo& r) {
            rechaza(r);
            return false;
        }
        // A database the statement names that could not be attached: its reason, not the
        // "invalid object" the statement would meet.
        if (falloAdjunta_.Count() > 0) {
            for (int i = 0; i < falloAdjunta_.Count(); ++i) errores.Add(falloAdjunta_.Item(i));
            return false;
        }
        return true;
    };
    switch (s.clase) {
    case Sentencia::Clase::Omitida: filas_ = 0; return true;
    case Sentencia::Clase::Opcion:
        if (s.sql == QLatin1String("XACT_ABORT")) xactAbort_ = s.activa;
        else if (s.sql == QLatin1String("IDENTITY_INSERT") && !InsercionIdentidad(s, errores)) return false;
        filas_ = 0;
        return true;
    case Sentencia::Clase::Inicia: filas_ = 0; return IniciaTransaccion(errores);
    case Sentencia::Clase::Confirma: filas_ = 0; return ConfirmaTransaccion(errores);
    case Sentencia::Clase::Deshace: filas_ = 0; return DeshaceTransaccion(errores);
    case Sentencia::Clase::Rechazada: return rechaza(s.rechazo);
    case Sentencia::Clase::Procedimiento:
        AgregaError(errores, numero::Sintaxis, "42000", 2812,
                    QStringLiteral("Could not find stored procedure '%1'.").arg(s.sql));
        return false;
    case Sentencia::Clase::Bloque:
        for (const Sentencia& c : s.cuerpo)
            if (!EjecutaUna(c, resultado, errores)) return false;
        return true;
    case Sentencia::Clase::Si: {
        bool verdadera = false;
        ResultadoMotor nada;
        if (!traduce() || !EjecutaTexto(x.sql, s.original, nada, errores, &verdadera)) return false;
        for (const Sentencia& c : verdadera ? s.cuerpo : s.sino)
            if (!EjecutaUna(c, resultado, errores)) return false;
        return true;
    }
    case Sentencia::Clase::Normal: break;
    }
    if (!traduce()) return false;
    if (!x.destino.isEmpty()) return SeleccionaEn(x, resultado, errores);
    return EjecutaTexto(x.sql, x.original, resultado, errores, nullptr, &x.clases);
}

bool MotorSQLite::InsercionIdentidad(const Sentencia& s, Errors& errores) {
    const QString tabla = s.destino.toUpper();
    const auto t = tipos_.constFind(tabla);
    const auto falla = [&](qint64 nativo, const QString& texto) {
        AgregaError(errores, numero::Sintaxis, "42000", nativo, texto);
        return false;
    };
    if (t == tipos_.constEnd())
        return falla(1088, QStringLiteral("Cannot find the object \"%1\" because it does not exist or you do not have "
                                          "permissions.").arg(s.destino));
    if (!identidadesTablas_.contains(tabla))
        return falla(8106, QStringLiteral("Table '%1' does not have the identity property. Cannot perform SET operation.")
                               .arg(s.destino));
    QString& activa = identidades_.Insercion();
    if (s.activa && !activa.isEmpty() && activa != tabla)
        return falla(8107, QStringLiteral("IDENTITY_INSERT is already ON for table '%1.dbo.%2'. Cannot perform SET "
                                          "operation for table '%3'.").arg(base_, activa, s.destino));
    if (s.activa) activa = tabla;
    else if (activa == tabla) activa.clear();
    return true;
}

bool MotorSQLite::SeleccionaEn(const Sentencia& s, ResultadoMotor& resultado, Errors& errores) {
    SentenciaSQLite guarda;
    const QByteArray select = s.sql.toUtf8();
    if (PreparaSentencia(db_, select.constData(), guarda) != SQLITE_OK || !guarda) {
        AgregaErrorSQLite(db_, sqlite3_errcode(db_), s.original, errores);
        return false;
    }
    sqlite3_stmt* st = guarda.get();
    // Each column takes the declared type of the column it comes from (a text compares as
    // the schema's texts do), or the type of its expression as SQL Server gives it.
    QStringList columnas;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const QString nombre = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* declarado = sqlite3_column_decltype(st, i);
        if (!declarado && !NombreSimple(nombre)) {
            AgregaError(errores, numero::Sintaxis, "42000", 1038,
                        QStringLiteral("An object or column name is missing or empty. For SELECT INTO statements, "
                                       "verify each column has a name."));
            return false;
        }
        QString tipo = QString::fromUtf8(declarado);
        if (!declarado) {
            switch (s.clases.Clase(i, nombre, {})) {
            case clase::Texto: tipo = QStringLiteral("VARCHAR(8000)"); break;
            case clase::Moneda: tipo = QStringLiteral("MONEY"); break;
            case clase::Entero: tipo = QStringLiteral("INT"); break;
            case clase::Numero: tipo = QStringLiteral("FLOAT"); break;
            case clase::Fecha: tipo = QStringLiteral("DATETIME"); break;
            default: break;
            }
        }
        const int ado = LeeTipoDeclarado(tipo.toUtf8().constData()).tipo;
        if (ado == tipo::Texto || ado == tipo::TextoUnicode || ado == tipo::TextoLargo) tipo += QStringLiteral(" COLLATE NOCASE");
        columnas << QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1String("\" ") + tipo;
    }
    guarda.reset();
    ResultadoMotor nada;
    const QString crea = QStringLiteral("CREATE %1TABLE %2 (%3)")
                             .arg(s.temporal ? QStringLiteral("TEMP ") : QString(), s.destino, columnas.join(QLatin1String(", ")));
    if (!EjecutaTexto(crea, s.original, nada, errores)) return false;
    return EjecutaTexto(QStringLiteral("INSERT INTO %1 ").arg(s.destino) + s.sql, s.original, resultado, errores);
}

int MotorSQLite::TipoSugerido(const ClasesResultado& clases, int columna, const QString& nombre) const {
    const int c = clases.Clase(columna, nombre, [this](const QString& tabla, const QString& col) {
        const auto t = tipos_.constFind(tabla.section(QLatin1Char('.'), -1).toUpper());
        return t == tipos_.constEnd() ? clase::Desconocida : t->value(col.toUpper()).clase;
    });
    switch (c) {
    case clase::Moneda: return tipo::Moneda;
    case clase::Texto: return tipo::Texto;
    case clase::Fecha: return tipo::FechaHora;
    case clase::Entero: return tipo::Entero;
    default: return 0;
    }
}

bool MotorSQLite::EjecutaTexto(const QString& sql, const QString& original, ResultadoMotor& resultado,
                               Errors& errores, bool* existe, const ClasesResultado* clases) {
    if (!existe)
        if (sqlite3_stmt* st = inserciones_.Prepara(db_, sql)) return InsertaCompilada(st, original, resultado, errores);
    const QByteArray texto = sql.toUtf8();
    const char* resto = texto.constData();
    while (resto && *resto) {
        SentenciaSQLite guarda;
        int rc = PreparaSentencia(db_, resto, guarda, &resto);
        if (rc != SQLITE_OK) {
            AgregaErrorSQLite(db_, rc, original, errores);
            return false;
        }
        if (!guarda) continue;  // only blanks or comments
        sqlite3_stmt* st = guarda.get();
        identidades_.IniciaSentencia();
        const bool filas = sqlite3_column_count(st) > 0;
        const bool escribe = !sqlite3_stmt_readonly(st);
        if (existe) {
            rc = sqlite3_step(st);
            *existe = rc == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
            if (rc == SQLITE_ROW) rc = SQLITE_DONE;
        } else if (filas) {
            std::shared_ptr<TablaDatos> tabla;
            rc = clases ? LeeFilas(st, tabla, [&](int i, const QString& n) { return TipoSugerido(*clases, i, n); })
                        : LeeFilas(st, tabla);
            if (rc == SQLITE_DONE) filas_ = tabla->NumFilas();
            // ADO hands back the first result of a batch.
            if (rc == SQLITE_DONE && !resultado.filas) resultado.filas = std::move(tabla);
        } else {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        }
        identidades_.TerminaSentencia(rc == SQLITE_DONE);
        if (rc != SQLITE_DONE) {
            AgregaErrorSQLite(db_, rc, original, errores);
            return false;
        }
        const QString hecho = QString::fromUtf8(sqlite3_sql(st)).trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        guarda.reset();
        if (escribe && !filas) {
            if (hecho == QLatin1String("CREATE") || hecho == QLatin1String("ALTER") || hecho == QLatin1String("DROP")) {
                CambioEsquema();
                filas_ = 0;
            } else {
                filas_ = sqlite3_changes(db_);
                resultado.registrosAfectados = std::max(0L, resultado.registrosAfectados) + sqlite3_changes(db_);
            }
        }
    }
    return true;
}

bool MotorSQLite::InsertaCompilada(sqlite3_stmt* st, const QString& original, ResultadoMotor& resultado,
                                   Errors& errores) {
    identidades_.IniciaSentencia();
    const int rc = sqlite3_step(st);
    identidades_.TerminaSentencia(rc == SQLITE_DONE);
    if (rc != SQLITE_DONE) {
        AgregaErrorSQLite(db_, rc, original, errores);
        Inserciones::Devuelve(st);
        return false;
    }
    Inserciones::Devuelve(st);
    filas_ = sqlite3_changes(db_);
    resultado.registrosAfectados = std::max(0L, resultado.registrosAfectados) + sqlite3_changes(db_);
    return true;
}

}  // namespace

}  // namespace kv::ado::sqlite

namespace kv::ado {
std::unique_ptr<Motor> CreaMotorSQLite() { return std::make_unique<sqlite::MotorSQLite>(); }
}  // namespace kv::ado
