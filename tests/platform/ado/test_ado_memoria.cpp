// A year of IVA-book rows materialised in one recordset must fit in memory comfortably; a
// statement of megabytes that cannot run is refused without growing with it.
#include "casos_dialecto.h"
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"
#include "platform/ado/tabla_datos.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

namespace kv::ado {
namespace {

using prueba::MemoriaKB;

class Memoria : public prueba::ConCarpeta {};

TEST_F(Memoria, DoscientasMilFilasDelLibroIVA) {
    const QString archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
    // The rows go in straight through SQLite: what is measured is the read.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archivo.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
        "INSERT INTO MV_ASIENTOS (FECHA, PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, "
        "IMPORTE, [DEBE-HABER], TC, SUCURSAL, NUMERO, LETRA, DETALLE, LIVA_TIPO, LIVA_IMPNETOGRAV, LIVA_IMPIVA, "
        "LIVA_ALICIVA, LIVA_TOTAL) VALUES (?, 2, 'V', 3, ?, 1, '1101', ?, 'D', 'FC', '0001', ?, 'A', ?, 'VENTAS', ?, ?, 21, ?)",
        -1, &st, nullptr), SQLITE_OK);
    constexpr int kFilas = 200000;
    for (int i = 0; i < kFilas; ++i) {
        const QByteArray fecha = QStringLiteral("2024-%1-%2 00:00:00").arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toUtf8();
        const QByteArray numero = QString::number(i).rightJustified(8, QLatin1Char('0')).toUtf8();
        const QByteArray detalle = "FC A 0001-" + numero + " Cliente numero " + QByteArray::number(i % 500);
        const double neto = 100 + i % 1000, iva = neto * 0.21;
        sqlite3_bind_text(st, 1, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, i);
        sqlite3_bind_double(st, 3, neto + iva);
        sqlite3_bind_text(st, 4, numero.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, detalle.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, neto);
        sqlite3_bind_double(st, 7, iva);
        sqlite3_bind_double(st, 8, neto + iva);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    Connection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=DEMO;UId=DEMO;Pwd=DEMO;"));
    const long antes = MemoriaKB("VmRSS:");
    QElapsedTimer reloj;
    reloj.start();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM LIBROIVAVENTAS with(nolock) WHERE FECHA >= '01/01/2024' AND FECHA <= '31/12/2024'"), &cn);
    const qint64 ms = reloj.elapsed();
    const long despues = MemoriaKB("VmRSS:");
    ASSERT_EQ(rs.RecordCount(), kFilas);
    const double mb = (despues - antes) / 1024.0;
    std::printf("[ medida  ] %d filas x %d columnas: %.1f MB más de memoria residente, %lld ms (pico del proceso %ld MB)\n",
                kFilas, rs.FieldCount(), mb, static_cast<long long>(ms), MemoriaKB("VmHWM:") / 1024);
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer pads and holds back every allocation: the budget is the plain build's.
    EXPECT_LT(mb, 200.0);
#endif
    rs.MoveLast();
    EXPECT_EQ(rs[QStringLiteral("LIVA_ALICIVA")], Valor(Moneda::DesdeDiezmilesimos(210000)));
}

// Ten megabytes of one expression or of one IN list: SQL Server refuses them (191, 8623), and so
// does the engine, while reading the text, before it is cut into tokens or changes anything; the
// process's peak does not grow with the statement.
TEST_F(Memoria, UnaSentenciaDeDiezMegabytesSeRechazaAlLeerla) {
    prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
    Connection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=DEMO;UId=DEMO;Pwd=DEMO;"));
    cn.Execute(QStringLiteral("CREATE TABLE V (ID int)"));
    cn.Execute(QStringLiteral("INSERT INTO V VALUES (1)"));
    const std::pair<QString, qint64> casos[] = {
        {QStringLiteral("DELETE FROM V\nSELECT 1") + QStringLiteral("+1").repeated(5'000'000), 191},
        {QStringLiteral("DELETE FROM V\nSELECT 1 WHERE 1 IN (") + QStringLiteral("1,").repeated(5'000'000) + QStringLiteral("1)"), 8623},
    };
    for (const auto& [sql, nativo] : casos) {
        SCOPED_TRACE(nativo);
        // The peak starts again from what the process holds now (Linux; elsewhere nothing is measured).
        QFile limpia(QStringLiteral("/proc/self/clear_refs"));
        const bool mide = limpia.open(QIODevice::WriteOnly) && limpia.write("5") == 1;
        limpia.close();
        const long antes = MemoriaKB("VmHWM:");
        EXPECT_EQ(casos::Nativo(cn, sql), nativo);
        const double mb = (MemoriaKB("VmHWM:") - antes) / 1024.0;
        std::printf("[ medida  ] %lld: %.1f MB más de pico\n", static_cast<long long>(nativo), mide ? mb : -1.0);
#ifndef __SANITIZE_ADDRESS__
        if (mide) {
            EXPECT_LT(mb, 150.0);
        }
#endif
        auto rs = cn.Execute(QStringLiteral("SELECT COUNT(*) FROM V"));
        EXPECT_EQ(casos::Texto(rs->Fields(0).Value()), QStringLiteral("1"));  // nothing of the batch ran
    }
}

}  // namespace
}  // namespace kv::ado
