/*
 * Writes test rows straight into a SQLite company file, and breaks the file on purpose. Each
 * helper opens its own connection through demo::AbreBase, holds it in the Base guard and closes it
 * before returning, so calls share no state. InsertaLineaAsiento and LlenaRelleno build SQL text
 * with Lit and hand it to EjecutaEnBase. RompeArchivo reads page figures through ConsultaEnBase
 * and then overwrites raw bytes.
 */
#include "comun/base_demo.h"

#include "platform/basic/error_vb.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kv::prueba {

namespace {
struct Base {
    sqlite3* db = nullptr;
    ~Base() { sqlite3_close(db); }
};

// A literal for SQLite: quoted text with its apostrophes doubled, numbers with a point.
QString Lit(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
// Four decimals with a point, e.g. 1336 becomes 1336.0000 and 100.5 becomes 100.5000.
QString Lit(double v) { return QString::number(v, 'f', 4); }
QString Lit(int v) { return QString::number(v); }
}  // namespace

// sqlite3_exec runs every statement of the text in turn and stops at the first that fails. The
// message it gives is allocated by SQLite, so it goes back through sqlite3_free. An ErrorVB thrown
// while opening becomes a test failure.
bool EjecutaEnBase(const QString& archivo, const QString& sql) {
    try {
        Base b{demo::AbreBase(archivo)};
        char* mensaje = nullptr;
        if (sqlite3_exec(b.db, sql.toUtf8().constData(), nullptr, nullptr, &mensaje) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << (mensaje ? mensaje : "");
            sqlite3_free(mensaje);
            return false;
        }
        return true;
    } catch (const ErrorVB& e) {
        ADD_FAILURE() << e.Description.toStdString();
        return false;
    }
}

// Only the first statement of the text is prepared, and only column 0 is read. Stepping ends at
// the first result that is not a row, and the rows read so far are returned.
QStringList ConsultaEnBase(const QString& archivo, const QString& sql) {
    QStringList r;
    try {
        Base b{demo::AbreBase(archivo)};
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(b.db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(b.db);
            return r;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            r << (sqlite3_column_type(st, 0) == SQLITE_NULL
                      ? QStringLiteral("NULL")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        // sqlite3_close refuses while a statement is unfinalized, so this must come before the
        // guard closes the connection.
        sqlite3_finalize(st);
    } catch (const ErrorVB& e) {
        ADD_FAILURE() << e.Description.toStdString();
    }
    return r;
}

// The column list and the value list must keep the same order and count: 19 pairs, plus 21 for the
// book. UNEGOCIO, MONEDA and IDCAJAS are always '1', and COTIZACION is always 1.0000.
bool InsertaLineaAsiento(const QString& archivo, const LineaAsiento& l) {
    QString columnas = QStringLiteral(
        "FECHA, FECHASUBDIARIO, PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA,"
        " CUENTA, IMPORTE, [DEBE-HABER], TC, SUCURSAL, NUMERO, LETRA, DETALLE, UNEGOCIO, MONEDA,"
        " COTIZACION, IDCAJAS");
    QStringList valores{Lit(l.fecha), Lit(l.fecha), Lit(l.periodo), Lit(l.tipoReg), Lit(l.mes),
                        Lit(l.asiento), Lit(l.secuencia), Lit(l.cuenta), Lit(l.importe),
                        Lit(l.debeHaber), Lit(l.tc), Lit(l.sucursal), Lit(l.numero), Lit(l.letra),
                        Lit(l.detalle), Lit(QStringLiteral("1")), Lit(QStringLiteral("1")), Lit(1.0),
                        Lit(QStringLiteral("1"))};
    if (!l.livaTipo.isEmpty()) {
        columnas += QStringLiteral(
            ", LIVA_TIPO, LIVA_TC, LIVA_SUC, LIVA_NRO, LIVA_LET, LIVA_IMPNETOGRAV,"
            " LIVA_IMPNETONGRAV, LIVA_EXENTO, LIVA_IMPIVA, LIVA_ALICIVA, LIVA_IMPIVAREC,"
            " LIVA_IMPIVA2, LIVA_ALICIVA2, LIVA_IMPIVA3, LIVA_ALICIVA3, LIVA_IMPIVA4, LIVA_ALICIVA4,"
            " LIVA_RET_PERC, LIVA_RET_IBTOS, LIVA_RET_GANANCIAS, LIVA_TOTAL");
        valores << Lit(l.livaTipo) << Lit(l.tc) << Lit(l.sucursal) << Lit(l.numero) << Lit(l.letra)
                << Lit(l.netoGravado) << Lit(l.netoNoGravado) << Lit(l.exento) << Lit(l.iva)
                << Lit(l.alicuota) << Lit(l.ivaRec) << Lit(l.iva2) << Lit(l.alicuota2) << Lit(l.iva3)
                << Lit(l.alicuota3) << Lit(l.iva4) << Lit(l.alicuota4) << Lit(l.retPerc)
                << Lit(l.retIBtos) << Lit(l.retGanancias) << Lit(l.total);
    }
    return EjecutaEnBase(archivo, QStringLiteral("INSERT INTO MV_ASIENTOS (") + columnas +
                                      QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) +
                                      QLatin1Char(')'));
}

// x counts from 1 to 2000, and '%0200d' zero-pads each number to 200 characters, so kLeeRelleno
// returns 2000 rows and 400000 characters.
void LlenaRelleno(const QString& archivo) {
    EjecutaEnBase(archivo, QStringLiteral("CREATE TABLE RELLENO (A INTEGER PRIMARY KEY, B VARCHAR(200));"
                                          "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
                                          "INSERT INTO RELLENO SELECT x, printf('%0200d', x) FROM n;"));
}

void RompeArchivo(const QString& archivo, Rotura rotura) {
    qint64 desde = 0, largo = 0;
    if (rotura == Rotura::PaginaPisada) {
        // RELLENO came last into a file with no free pages: every page from its root on is its own.
        const auto numero = [&](const char* sql) { return ConsultaEnBase(archivo, QString::fromLatin1(sql)).value(0).toLongLong(); };
        const qint64 raiz = numero("SELECT rootpage FROM sqlite_master WHERE name = 'RELLENO'");
        const qint64 paginas = numero("PRAGMA page_count");
        largo = numero("PRAGMA page_size");
        ASSERT_GT(paginas - raiz, 10) << "RELLENO is too small";
        // Pages are numbered from 1, so page k starts at byte (k - 1) * page size. With root 5 and
        // 45 pages, page (5 + 45) / 2 = 25 is overwritten from byte 24 * 4096 when pages are 4096
        // bytes.
        desde = ((raiz + paginas) / 2 - 1) * largo;
    }
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << archivo.toStdString();
    if (rotura == Rotura::Truncado) {
        ASSERT_TRUE(f.resize(f.size() / 2));
        return;
    }
    if (rotura == Rotura::AlAzar) largo = f.size();
    if (rotura == Rotura::CentroPisado) {
        // The block is at most 64 KB and at most half the file, and it is centred. A 200 KB file
        // gets 64 KB from byte 68 KB; a 40 KB file gets 20 KB from byte 10 KB.
        largo = qMin<qint64>(64 * 1024, f.size() / 2);
        desde = (f.size() - largo) / 2;
    }
    QByteArray basura(largo, '\0');
    // A fixed seed writes the same bytes on every run, so a failure repeats.
    QRandomGenerator azar(14);
    for (char& c : basura) c = static_cast<char>(azar.bounded(256));
    ASSERT_TRUE(f.seek(desde));
    ASSERT_EQ(f.write(basura), largo);
}

// Without SQLITE_OPEN_CREATE the file must already exist. BEGIN EXCLUSIVE takes the write lock at
// once, rather than at the first write.
EmpresaTomada::EmpresaTomada(const QString& archivo) {
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "the company could not be taken: " << sqlite3_errmsg(db_);
}

EmpresaTomada::~EmpresaTomada() { Suelta(); }

// ROLLBACK ends the exclusive transaction and releases the lock. The null check makes a second
// call, such as the destructor's, do nothing.
void EmpresaTomada::Suelta() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// In numbers: 21 per cent of 1000 is 210, not 231, and 1000 + 5 + 231 makes 1236, not the 1336
// total. The other fields keep LineaAsiento's defaults.
LineaAsiento VentaACorregir(const QString& numero, int asiento) {
    LineaAsiento l;
    l.livaTipo = QStringLiteral("VENTAS");
    l.numero = numero;
    l.asiento = asiento;
    l.detalle = QStringLiteral("FC ") + numero;
    l.netoGravado = 1000;
    l.netoNoGravado = 5;
    l.iva = 231;
    l.alicuota = 21;
    l.total = 1336;
    return l;
}

}  // namespace kv::prueba
