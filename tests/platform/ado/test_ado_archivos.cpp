// Another connection's locks and broken database files on the embedded engine: a brief lock
// is waited for, one held past the command's time-out ends in SQL Server's lock time-out with
// nothing written, and a broken file is reported as what it is, never as a lost connection.
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"
#include "platform/ado/motor.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace kv::ado {
namespace {

using namespace std::chrono_literals;

const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;");
constexpr qint64 kTiempoAgotado = -2147217871, kBloqueo = 1222;  // SQL Server's lock time-out

QString Alta(const char* codigo) {
    return QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('%1', 'x')").arg(QLatin1String(codigo));
}

// Another program's connection to the same file, through SQLite alone. It waits for locks
// itself, so that only the engine under test can time out.
class OtraConexion {
public:
    explicit OtraConexion(const QString& archivo) {
        sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 10000);
    }
    ~OtraConexion() { sqlite3_close_v2(db_); }
    OtraConexion(const OtraConexion&) = delete;
    OtraConexion& operator=(const OtraConexion&) = delete;
    void Ejecuta(const char* sql) {
        char* mensaje = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &mensaje), SQLITE_OK) << sql << ": " << (mensaje ? mensaje : "");
        sqlite3_free(mensaje);
    }

private:
    sqlite3* db_ = nullptr;
};

class Archivos : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
    }
    // The error the call raises, with the connection's Errors left as it filled them.
    template <class F> ErrorVB Falla(F&& f) {
        try {
            f();
        } catch (const ErrorVB& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return {};
    }
    QStringList Monedas() const {
        return prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT Codigo FROM TA_MONEDAS ORDER BY 1"));
    }
    // Exactly one error, with SQL Server's native number, naming the database file.
    void UnError(const ErrorVB& e, qint64 nativo) const {
        ASSERT_EQ(cn.Errors().Count(), 1) << e.Description.toStdString();
        EXPECT_EQ(cn.Errors().Item(0).NativeError, nativo) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("DEMO.sqlite'"))) << e.Description.toStdString();
    }

    QString archivo;
    Connection cn;
};

// The other connection writes and commits after a moment; the engine waits for it, also when
// its own transaction first reads and then writes (a voucher's repair).
TEST_F(Archivos, UnBloqueoBreveSeEsperaYLaEscrituraSeHace) {
    cn.CommandTimeout = 10;
    OtraConexion otra(archivo);
    const auto bloqueaUnMomento = [&](const char* sql) {
        otra.Ejecuta(sql);
        return std::thread([&] {
            std::this_thread::sleep_for(300ms);
            otra.Ejecuta("COMMIT");
        });
    };
    QElapsedTimer reloj;
    reloj.start();
    std::thread suelta = bloqueaUnMomento("BEGIN IMMEDIATE; INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'x')");
    EXPECT_NO_THROW(cn.Execute(Alta("2")));
    suelta.join();
    EXPECT_GE(reloj.elapsed(), 250);

    suelta = bloqueaUnMomento("BEGIN IMMEDIATE; INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('3', 'x')");
    EXPECT_NO_THROW({
        cn.BeginTrans();
        cn.Execute(QStringLiteral("SELECT COUNT(*) FROM TA_MONEDAS"));
        cn.Execute(Alta("4"));
        cn.CommitTrans();
    });
    suelta.join();
    EXPECT_EQ(Monedas(), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(Archivos, UnBloqueoMasLargoQueElTiempoDeEsperaDaElErrorDeBloqueo) {
    cn.CommandTimeout = 1;
    OtraConexion otra(archivo);
    otra.Ejecuta("BEGIN IMMEDIATE; INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'x')");
    QElapsedTimer reloj;
    reloj.start();
    ErrorVB e = Falla([&] { cn.Execute(Alta("2")); });
    EXPECT_GE(reloj.elapsed(), 900);
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_EQ(e.Number, kTiempoAgotado);
    UnError(e, kBloqueo);
    EXPECT_TRUE(e.Description.startsWith(QStringLiteral("Lock request time out period exceeded.")));
    // Nor does a transaction start; none is left open.
    UnError(Falla([&] { cn.BeginTrans(); }), kBloqueo);
    EXPECT_EQ(cn.Errors().Item(0).SQLState, QStringLiteral("HYT00"));
    otra.Ejecuta("COMMIT");
    EXPECT_EQ(Monedas(), QStringList{"1"});
    EXPECT_NO_THROW(cn.Execute(Alta("2")));

    // The file keeps a write-ahead log: another connection's reader does not hold a commit back.
    otra.Ejecuta("BEGIN; SELECT COUNT(*) FROM TA_MONEDAS");
    cn.BeginTrans();
    cn.Execute(Alta("3"));
    EXPECT_NO_THROW(cn.CommitTrans());
    otra.Ejecuta("COMMIT");
    EXPECT_EQ(Monedas(), (QStringList{"1", "2", "3"}));

    // A file with a rollback journal that another connection is reading when it is opened keeps
    // its journal. There a commit waits in vain for that reader: the transaction stays open for
    // the caller's rollback, and nothing of it reaches the file.
    cn.Close();
    otra.Ejecuta("PRAGMA journal_mode=DELETE");
    otra.Ejecuta("BEGIN; SELECT COUNT(*) FROM TA_MONEDAS");
    cn.Open(kCadena);
    cn.BeginTrans();
    cn.Execute(Alta("4"));
    UnError(Falla([&] { cn.CommitTrans(); }), kBloqueo);
    cn.RollbackTrans();
    otra.Ejecuta("COMMIT");
    EXPECT_EQ(Monedas(), (QStringList{"1", "2", "3"}));
}

// A company that another program holds when it is opened: the opening waits up to the time-out,
// calling the program's hook on every pass (its windows paint meanwhile), and then fails with
// the lock time-out, not as a login that failed. Once the other program is done it opens.
TEST_F(Archivos, UnaEmpresaBloqueadaAlAbrirlaDaElErrorDeBloqueoYLaEsperaAvisa) {
    cn.Close();
    OtraConexion otra(archivo);
    otra.Ejecuta("BEGIN EXCLUSIVE");
    int pasos = 0;
    const auto previa = EstableceEsperaBloqueo([&] { ++pasos; });
    Connection nueva;
    nueva.CommandTimeout = 1;
    QElapsedTimer reloj;
    reloj.start();
    const ErrorVB e = Falla([&] { nueva.Open(kCadena); });
    EXPECT_GE(reloj.elapsed(), 900);
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_GT(pasos, 10);  // a pass every few milliseconds, never one long sleep
    ASSERT_EQ(nueva.Errors().Count(), 1) << e.Description.toStdString();
    EXPECT_EQ(nueva.Errors().Item(0).NativeError, kBloqueo);
    EXPECT_EQ(nueva.Errors().Item(0).SQLState, QStringLiteral("HYT00"));
    EXPECT_TRUE(e.Description.contains(QStringLiteral("DEMO.sqlite'"))) << e.Description.toStdString();
    otra.Ejecuta("COMMIT");
    EXPECT_NO_THROW(nueva.Open(kCadena));
    EstableceEsperaBloqueo(previa);
}

// The company keeps a write-ahead log while it is open, and the last connection to close gives
// the file back its rollback journal, with everything committed in the file itself.
TEST_F(Archivos, ElRegistroAnticipadoDuraMientrasEstaAbierta) {
    const auto modo = [&] { return prueba::ConsultaEnBase(archivo, QStringLiteral("PRAGMA journal_mode")); };
    cn.Execute(Alta("1"));
    EXPECT_EQ(modo(), QStringList{"wal"});
    Connection otra;
    otra.Open(kCadena);
    otra.Execute(Alta("2"));
    cn.Close();
    EXPECT_EQ(modo(), QStringList{"wal"});  // the other one still has it open
    otra.Close();
    EXPECT_EQ(modo(), QStringList{"delete"});
    EXPECT_FALSE(QFileInfo::exists(archivo + QStringLiteral("-wal")));
    EXPECT_EQ(Monedas(), (QStringList{"1", "2"}));
}

// Each break found on an open connection and again on opening the file anew: one error,
// SQL Server's number for it, the file named; never the lost connection (native 11). An open
// connection reads the file through its write-ahead log, which still holds the header it read:
// a header overwritten under it shows as damage, and as no database once the file is opened anew.
TEST_F(Archivos, UnArchivoRotoSeInformaComoTal) {
    struct Hallado {
        qint64 nativo;
        const char* texto;
    };
    const Hallado danado{824, "the database file is damaged"}, ajeno{5172, "is not a valid database file header"};
    struct Caso {
        prueba::Rotura rotura;
        Hallado abierta, reabierta;
    };
    const Caso casos[] = {
        {prueba::Rotura::Truncado, danado, danado},
        {prueba::Rotura::AlAzar, danado, ajeno},
        {prueba::Rotura::PaginaPisada, danado, danado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.rotura));
        if (cn.State() == adStateOpen) cn.Close();
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        prueba::LlenaRelleno(archivo);
        cn.Open(kCadena);
        ASSERT_EQ(prueba::ConsultaEnBase(archivo, prueba::kLeeRelleno), QStringList{"2000"});
        prueba::RompeArchivo(archivo, c.rotura);
        for (bool reabre : {false, true}) {
            const ErrorVB e = Falla([&] {
                if (reabre) {
                    cn.Close();
                    cn.Open(kCadena);
                }
                cn.Execute(prueba::kLeeRelleno);
            });
            const Hallado& h = reabre ? c.reabierta : c.abierta;
            EXPECT_EQ(e.Number, errores::ErrorProveedor);
            UnError(e, h.nativo);
            EXPECT_TRUE(e.Description.contains(QLatin1String(h.texto))) << e.Description.toStdString();
        }
    }
    // Another company's file, reached through its four-part names, is named when broken.
    prueba::RompeArchivo(prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO2")), prueba::Rotura::AlAzar);
    const ErrorVB e = Falla([&] { cn.Execute(QStringLiteral("SELECT COUNT(*) FROM SQLITE.DEMO2.dbo.MA_CUENTAS")); });
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 5172);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("DEMO2.sqlite'"))) << e.Description.toStdString();
}

// Reads of the database files fail on demand, as on a failing disk: SQLite's own file
// methods with the read replaced, through a default file system of its own.
class DiscoQueFalla {
public:
    DiscoQueFalla() {
        real_ = sqlite3_vfs_find(nullptr);
        propio_ = *real_;
        propio_.zName = "kv_disco_que_falla";
        propio_.xOpen = &Abre;
        sqlite3_vfs_register(&propio_, 1);
    }
    ~DiscoQueFalla() {
        sqlite3_vfs_unregister(&propio_);
        falla_ = false;
    }
    static inline bool falla_ = false;

private:
    static int Abre(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
        const int rc = real_->xOpen(real_, nombre, f, flags, salida);
        if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && f->pMethods) {
            metodos_ = *f->pMethods;
            lee_ = metodos_.xRead;
            metodos_.xRead = &Lee;
            f->pMethods = &metodos_;
        }
        return rc;
    }
    static int Lee(sqlite3_file* f, void* destino, int n, sqlite3_int64 desde) {
        return falla_ ? SQLITE_IOERR_READ : lee_(f, destino, n, desde);
    }
    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_io_methods metodos_{};
    static inline int (*lee_)(sqlite3_file*, void*, int, sqlite3_int64) = nullptr;
    sqlite3_vfs propio_{};
};

TEST_F(Archivos, UnErrorDeLecturaDelDiscoSeInformaComoTal) {
    cn.Close();
    prueba::LlenaRelleno(archivo);
    DiscoQueFalla disco;
    Connection otra;
    otra.Open(kCadena);
    DiscoQueFalla::falla_ = true;
    try {
        otra.Execute(prueba::kLeeRelleno);
        ADD_FAILURE() << "no error";
    } catch (const ErrorVB& e) {
        ASSERT_EQ(otra.Errors().Count(), 1);
        EXPECT_EQ(otra.Errors().Item(0).NativeError, 823);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("I/O operation on file '"))) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("DEMO.sqlite'")));
    }
    DiscoQueFalla::falla_ = false;
    EXPECT_EQ(otra.Execute(prueba::kLeeRelleno)->Fields(0).Value(), Valor(qint64{2000}));
}

}  // namespace
}  // namespace kv::ado
