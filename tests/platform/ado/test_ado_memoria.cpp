// A year of IVA-book rows materialised in one recordset must fit in memory comfortably.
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

}  // namespace
}  // namespace kv::ado
