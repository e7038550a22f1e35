// The demo company generator: the same seed gives the same company, and every planted fault
// is found by plain SQL as often as the generator says it planted it.
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "demo/generador.h"
#include "platform/utilidades/utilidades.h"

#include <QCryptographicHash>
#include <sqlite3.h>

namespace kv::prueba {
namespace {

namespace f = kv::demo::falla;

// A digest of every row of the tables the generator fills, in key order.
QByteArray Huella(const QString& db) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    const char* const consultas[] = {
        "SELECT quote(FECHA)||quote(TC)||quote(SUCURSAL)||quote(NUMERO)||quote(LETRA)||quote(CUENTA)"
        "||quote(IMPORTE)||quote([DEBE-HABER])||quote(LIVA_TOTAL)||quote(LIVA_IMPNETOGRAV) FROM MV_ASIENTOS"
        " ORDER BY PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA",
        "SELECT quote(TC)||quote(IDCOMPROBANTE)||quote(SECUENCIA)||quote(IMPORTE_S_IVA)||quote(Cantidad)"
        " FROM V_MV_Stock ORDER BY TC, IDCOMPROBANTE, SECUENCIA",
        "SELECT quote(FALLA)||quote(TC)||quote(NUMERO)||quote(DIFERENCIA) FROM AUX_FALLAS_PLANTADAS ORDER BY rowid",
        "SELECT quote(CODIGO)||quote(DESCRIPCION) FROM MA_CUENTAS ORDER BY CODIGO",
    };
    for (const char* c : consultas)
        for (const QString& fila : ConsultaEnBase(db, QLatin1String(c))) h.addData(fila.toUtf8());
    return h.result().toHex();
}

class Generador : public ConCarpeta {
protected:
    demo::ResumenGeneracion Genera(const QString& nombre, int comprobantes, quint64 semilla) {
        demo::OpcionesGenerador op;
        op.comprobantes = comprobantes;
        op.semilla = semilla;
        return demo::GeneraEmpresa(carpeta.archivo(nombre + QStringLiteral(".sqlite")), op);
    }
};

TEST_F(Generador, LaMismaSemillaDaLaMismaEmpresa) {
    const auto a = Genera(QStringLiteral("A"), 400, 42);
    const auto b = Genera(QStringLiteral("B"), 400, 42);
    const auto c = Genera(QStringLiteral("C"), 400, 43);
    EXPECT_EQ(a.lineasAsiento, b.lineasAsiento);
    EXPECT_EQ(a.lineasStock, b.lineasStock);
    EXPECT_EQ(a.fallas, b.fallas);
    const QByteArray ha = Huella(carpeta.archivo(QStringLiteral("A.sqlite")));
    EXPECT_EQ(ha, Huella(carpeta.archivo(QStringLiteral("B.sqlite"))));
    EXPECT_NE(ha, Huella(carpeta.archivo(QStringLiteral("C.sqlite"))));
    EXPECT_EQ(a.comprobantes, 400);
}

// A company made again while something still has it open (the program, kv_sql, a test's
// connection): Windows deletes no open file, so it is emptied where it is and filled anew;
// the new company is the one every later reader sees.
TEST_F(Generador, UnaEmpresaAbiertaSeGeneraDeNuevo) {
    Genera(QStringLiteral("A"), 300, 42);
    Genera(QStringLiteral("B"), 300, 43);
    sqlite3* abierta = nullptr;
    ASSERT_EQ(sqlite3_open(carpeta.archivo(QStringLiteral("A.sqlite")).toUtf8().constData(), &abierta), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(abierta, "SELECT COUNT(*) FROM MV_ASIENTOS", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_NO_THROW(Genera(QStringLiteral("A"), 300, 43));
    sqlite3_close(abierta);
    EXPECT_EQ(Huella(carpeta.archivo(QStringLiteral("A.sqlite"))), Huella(carpeta.archivo(QStringLiteral("B.sqlite"))));
}

// The IVA a book row implies at the rates the net-taxed check knows.
#define NETO_CALCULADO                                                                          \
    "((CASE WHEN LIVA_ALICIVA=21 THEN LIVA_IMPIVA ELSE 0 END + CASE WHEN LIVA_ALICIVA2=21 THEN " \
    "LIVA_IMPIVA2 ELSE 0 END)/0.21 + (CASE WHEN LIVA_ALICIVA=10.5 THEN LIVA_IMPIVA ELSE 0 END + " \
    "CASE WHEN LIVA_ALICIVA2=10.5 THEN LIVA_IMPIVA2 ELSE 0 END)/0.105)"
#define SUMA_PARTES                                                                              \
    "(LIVA_IMPNETOGRAV+LIVA_IMPNETONGRAV+CASE WHEN LIVA_EXENTO<>LIVA_IMPNETONGRAV THEN LIVA_EXENTO " \
    "ELSE 0 END+LIVA_IMPIVA+LIVA_IMPIVAREC+LIVA_RET_PERC+LIVA_RET_IBTOS+LIVA_RET_GANANCIAS+"       \
    "LIVA_IMPIVA2+LIVA_IMPIVA3+LIVA_IMPIVA4)"
#define NUMEROS                                                                                  \
    "WITH n AS (SELECT CAST(NUMERO AS INTEGER) AS N, LAG(CAST(NUMERO AS INTEGER)) OVER (PARTITION " \
    "BY TC, SUCURSAL, LETRA ORDER BY CAST(NUMERO AS INTEGER)) AS P FROM LIBROIVAVENTAS) "

TEST_F(Generador, CadaFallaPlantadaLaEncuentraElSqlSimple) {
    const auto r = Genera(QStringLiteral("DEMO"), 3000, 1);
    const QString db = carpeta.archivo(QStringLiteral("DEMO.sqlite"));
    const auto n = [&](int tipo) { return r.fallas[static_cast<size_t>(tipo)]; };
    struct Caso {
        const char* nombre;
        const char* sql;
        int esperado;
    };
    const Caso casos[] = {
        {"desbalanceo dentro de la tolerancia",
         "SELECT COUNT(*) FROM VT_ASIENTOS_SALDO WHERE ABS(SALDO) > 0 AND ABS(SALDO) <= 1",
         n(f::DesbalanceoDentroTolerancia)},
        // An entry whose lines carry two dates shows as two rows, each off by the moved line.
        {"desbalanceo fuera de la tolerancia",
         "SELECT COUNT(*) FROM VT_ASIENTOS_SALDO WHERE ABS(SALDO) > 1",
         n(f::DesbalanceoFueraTolerancia) + 2 * n(f::FechasDistintas)},
        {"fechas distintas en un asiento",
         "SELECT COUNT(*) FROM (SELECT TC FROM MV_ASIENTOS GROUP BY TC, SUCURSAL, NUMERO, LETRA,"
         " PERIODO, TIPO_REG HAVING COUNT(DISTINCT FECHA) > 1)",
         n(f::FechasDistintas)},
        {"huecos", NUMEROS "SELECT COUNT(*) FROM n WHERE N - P > 1", n(f::HuecoNumeracion)},
        {"repetidos", NUMEROS "SELECT COUNT(*) FROM n WHERE N = P", n(f::NumeroRepetido)},
        {"neto gravado en ventas",
         "SELECT COUNT(*) FROM LIBROIVAVENTAS WHERE ABS(LIVA_IMPNETOGRAV - " NETO_CALCULADO ") > 0.1",
         n(f::NetoGravadoVentas)},
        // Utilities bill IVA at 27 %, which the check does not know: left out here.
        {"neto gravado en compras",
         "SELECT COUNT(*) FROM LIBROIVACOMPRAS WHERE ABS(LIVA_IMPNETOGRAV - " NETO_CALCULADO ") > 0.1"
         " AND LIVA_ALICIVA <> 27",
         n(f::NetoGravadoCompras)},
        {"comprobantes sin la cuenta de IVA",
         "SELECT COUNT(*) FROM LIBROIVAVENTAS l WHERE ABS(LIVA_IMPIVA) + ABS(LIVA_IMPIVA2) > 0 AND NOT"
         " EXISTS (SELECT 1 FROM MV_ASIENTOS a WHERE a.CUENTA = (SELECT DFI_IVARI FROM TA_CUENTASIVA)"
         " AND a.TC = l.TC AND a.SUCURSAL = l.SUCURSAL AND a.NUMERO = l.NUMERO AND a.LETRA = l.LETRA)",
         n(f::SinCuentaIVA)},
        {"otro importe en la cuenta de IVA",
         "SELECT COUNT(*) FROM LIBROIVAVENTAS l JOIN MV_ASIENTOS a ON a.rowid = (SELECT MIN(rowid) FROM"
         " MV_ASIENTOS x WHERE x.CUENTA = '210301' AND x.TC = l.TC AND x.SUCURSAL = l.SUCURSAL AND"
         " x.NUMERO = l.NUMERO AND x.LETRA = l.LETRA) WHERE ABS(ABS(a.IMPORTE) - ABS(l.LIVA_IMPIVA)) > 0.1"
         " AND ABS(ABS(a.IMPORTE) - ABS(l.LIVA_IMPIVA2)) > 0.1",
         n(f::ImporteCuentaIVA)},
        // Sold goods leave the stock with a negative quantity, so header plus stock value is 0.
        {"cabecera contra detalle",
         "SELECT COUNT(*) FROM LIBROIVAVENTAS l WHERE ABS(LIVA_IMPNETOGRAV + LIVA_IMPNETONGRAV +"
         " LIVA_EXENTO + (SELECT IFNULL(SUM(s.IMPORTE_S_IVA * s.Cantidad), 0) FROM V_MV_Stock s WHERE"
         " s.TC = l.TC AND s.IDCOMPROBANTE = l.SUCURSAL || l.NUMERO || l.LETRA AND s.Anulado = 0)) > 0.01",
         n(f::CabeceraDetalle)},
        {"total de linea en ventas",
         "SELECT COUNT(*) FROM LIBROIVAVENTAS WHERE ROUND(LIVA_TOTAL - " SUMA_PARTES ", 4) <> 0",
         n(f::TotalLineaVentas)},
        {"total de linea en compras",
         "SELECT COUNT(*) FROM LIBROIVACOMPRAS WHERE ROUND(LIVA_TOTAL - " SUMA_PARTES ", 4) <> 0",
         n(f::TotalLineaCompras)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_GT(c.esperado, 0);
        EXPECT_EQ(ConsultaEnBase(db, QLatin1String(c.sql)), QStringList{QString::number(c.esperado)});
    }
    // What the generator reported is what it recorded in the file.
    const auto leidas = demo::LeeFallasPlantadas(db);
    for (int i = 0; i < f::Cantidad; ++i) EXPECT_EQ(leidas.at(f::Nombre(i)), n(i)) << f::Nombre(i).toStdString();
}

TEST_F(Generador, UsuariosConClaveGuardada) {
    Genera(QStringLiteral("DEMO"), 200, 1);
    const QString db = carpeta.archivo(QStringLiteral("DEMO.sqlite"));
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT NOMBRE || ' ' || Administrador || ' ' || SISTEMA"
                                                " FROM TA_USUARIOS ORDER BY NOMBRE")),
              (QStringList{QStringLiteral("ADMIN 1 kd000vz"), QStringLiteral("DEMO 1 kd000vz"),
                           QStringLiteral("OPERADOR 0 kd000vz")}));
    const QStringList claves = ConsultaEnBase(db, QStringLiteral("SELECT Password FROM TA_USUARIOS ORDER BY NOMBRE"));
    ASSERT_EQ(claves.size(), 3);
    EXPECT_NE(claves.at(1), QStringLiteral("DEMO"));  // stored encoded, not in clear
    EXPECT_EQ(Util().Desencripta(claves.at(0)), QStringLiteral("admin123"));
    EXPECT_EQ(Util().Desencripta(claves.at(1)), QStringLiteral("DEMO"));
    EXPECT_EQ(Util().Desencripta(claves.at(2)), QStringLiteral("operador1"));
}

TEST_F(Generador, EmpresaPlausible) {
    Genera(QStringLiteral("DEMO"), 1500, 5);
    const QString db = carpeta.archivo(QStringLiteral("DEMO.sqlite"));
    // Every voucher type and letter the checks meet, with IVA at 21, 10.5 and 27 per cent.
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT DISTINCT TC || LETRA FROM LIBROIVAVENTAS ORDER BY 1")),
              (QStringList{"FCA", "FCB", "NCA", "NCB", "NDA", "NDB", "TKB", "TKFCA", "TKFCB"}));
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT DISTINCT LIVA_ALICIVA FROM LIBROIVACOMPRAS"
                                                " WHERE LIVA_ALICIVA > 0 ORDER BY 1")),
              (QStringList{"10.5", "21", "27"}));
    // The configuration the checks read, and the IVA account the IVA-account check looks for.
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'condiva'")),
              QStringList{"1"});
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT DFI_IVARI FROM TA_CUENTASIVA")), QStringList{"210301"});
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS a WHERE NOT EXISTS"
                                                " (SELECT 1 FROM MA_CUENTAS m WHERE m.CODIGO = a.CUENTA)")),
              QStringList{"0"});
}

}  // namespace
}  // namespace kv::prueba
