// The firehose recordset (adUseServer, forward-only): the rows, types and sizes the
// materialised one gives, read one at a time; its count; the moves it refuses; its failures
// at open, mid-way and on a closed connection; and memory that does not grow with the rows.
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"
#include "platform/basic/error_esperado.h"

namespace kv::ado {
namespace {

const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=DEMO;UId=DEMO;Pwd=DEMO;");

class AdoCursor : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
        // Expressions whose first values are Null (their type comes from a later row) and a
        // text expression whose size grows row by row.
        cn.Execute(QStringLiteral("CREATE TABLE T (N INT, NOMBRE VARCHAR(20), IMPORTE MONEY, FECHA DATETIME, TASA FLOAT,"
                                  " SI BIT)"));
        cn.Execute(QStringLiteral(
            "INSERT INTO T VALUES (1, 'uno', 1.5, '2024-03-01 00:00:00', 0.5, 1), (2, NULL, NULL, NULL, NULL, NULL),"
            " (3, 'tres', -2.25, '2024-03-02 10:30:00', 21, 0), (4, '', 0, '1899-12-30 08:00:00', 0, 1)"));
    }
    static Recordset Abre(Connection& cn, const QString& sql, int ubicacion) {
        Recordset rs;
        rs.CursorLocation = ubicacion;
        rs.Open(sql, &cn, adOpenForwardOnly);
        return rs;
    }
    Connection cn;
};

TEST_F(AdoCursor, LasMismasFilasTiposYTamanosQueElMaterializado) {
    const QString sql = QStringLiteral(
        "SELECT N, NOMBRE, IMPORTE, FECHA, TASA, SI, CASE WHEN N > 2 THEN IMPORTE * 2 END AS DOBLE,"
        " CASE WHEN N > 1 THEN REPLICATE('x', N) END AS EQUIS, CASE WHEN N = 3 THEN FECHA END AS CUANDO"
        " FROM T ORDER BY N");
    Recordset m;
    m.Open(sql, &cn);
    Recordset c;
    c.CursorLocation = adUseServer;
    c.Open(sql, &cn, adOpenForwardOnly);
    ASSERT_EQ(c.State(), adStateOpen);
    EXPECT_FALSE(c.BOF());
    EXPECT_EQ(c.RecordCount(), 4);
    EXPECT_EQ(c.FieldCount(), m.FieldCount());
    for (long fila = 1; !m.EOF_(); ++fila, m.MoveNext(), c.MoveNext()) {
        ASSERT_FALSE(c.EOF_()) << fila;
        EXPECT_EQ(c.AbsolutePosition(), fila);
        for (int i = 0; i < m.FieldCount(); ++i) {
            EXPECT_EQ(c.Fields(i).Value(), m.Fields(i).Value()) << fila << " " << m.Fields(i).Name().toStdString();
            // An expression's type is known from its first value that is not Null.
            if (!m.Fields(i).Value().EsNulo()) {
                EXPECT_EQ(c.Fields(i).Type(), m.Fields(i).Type()) << i;
            }
        }
    }
    EXPECT_TRUE(c.EOF_());
    EXPECT_FALSE(c.BOF());
    EXPECT_EQ(c.AbsolutePosition(), -3);
    EXPECT_EQ(c.RecordCount(), 4);
    // At the end every column knows its type and size, as the materialised result does.
    for (int i = 0; i < m.FieldCount(); ++i) {
        EXPECT_EQ(c.Fields(i).Name(), m.Fields(i).Name());
        EXPECT_EQ(c.Fields(i).Type(), m.Fields(i).Type()) << i;
        EXPECT_EQ(c.Fields(i).DefinedSize(), m.Fields(i).DefinedSize()) << i;
    }
    EXPECT_EQ(prueba::NumeroDeError([&] { c.Fields(0).Value(); }), errores::EOFoBOF);
    EXPECT_EQ(prueba::NumeroDeError([&] { c.MoveNext(); }), errores::EOFoBOF);
    c.Close();
    EXPECT_EQ(prueba::NumeroDeError([&] { c.EOF_(); }), errores::ObjetoCerrado);
}

TEST_F(AdoCursor, SoloHaciaAdelante) {
    Recordset rs = Abre(cn, QStringLiteral("SELECT N FROM T ORDER BY N"), adUseServer);
    EXPECT_NO_THROW(rs.MoveFirst());  // standing on the first row already
    EXPECT_NO_THROW(rs.AbsolutePosition(1));
    rs.MoveNext();
    EXPECT_EQ(rs[QStringLiteral("N")], Valor(qint64{2}));
    for (auto mueve : std::initializer_list<std::function<void()>>{
             [&] { rs.MoveFirst(); }, [&] { rs.MovePrevious(); }, [&] { rs.MoveLast(); }, [&] { rs.AbsolutePosition(1); }})
        EXPECT_EQ(prueba::NumeroDeError(mueve), errores::OperacionNoPermitida);
    EXPECT_EQ(rs[QStringLiteral("N")], Valor(qint64{2}));
    // The client-side recordset is still the default, and moves back.
    Recordset m = Abre(cn, QStringLiteral("SELECT N FROM T ORDER BY N"), adUseClient);
    m.MoveLast();
    m.MovePrevious();
    EXPECT_EQ(m[QStringLiteral("N")], Valor(qint64{3}));
}

TEST_F(AdoCursor, SinFilasScriptsYSentenciasQueNoDevuelvenFilas) {
    Recordset vacio = Abre(cn, QStringLiteral("SELECT * FROM T WHERE 1 = 0"), adUseServer);
    EXPECT_TRUE(vacio.BOF() && vacio.EOF_());
    EXPECT_EQ(vacio.RecordCount(), 0);
    EXPECT_EQ(vacio.AbsolutePosition(), -1);
    EXPECT_EQ(prueba::NumeroDeError([&] { vacio.MoveFirst(); }), errores::EOFoBOF);
    EXPECT_GT(vacio.FieldCount(), 5);
    // A batch gives its first result, a statement without rows leaves the recordset closed.
    Recordset lote = Abre(cn, QStringLiteral("SELECT N FROM T WHERE N > 2 ORDER BY N; SELECT 9"), adUseServer);
    EXPECT_EQ(lote.RecordCount(), 2);
    lote.MoveNext();
    EXPECT_EQ(lote[QStringLiteral("N")], Valor(qint64{4}));
    lote.MoveNext();
    EXPECT_TRUE(lote.EOF_());
    Recordset accion = Abre(cn, QStringLiteral("UPDATE T SET TASA = 1 WHERE N = 1"), adUseServer);
    EXPECT_EQ(accion.State(), adStateClosed);
}

TEST_F(AdoCursor, FallasAlAbrirAMitadYConLaConexionCerrada) {
    Recordset rs;
    rs.CursorLocation = adUseServer;
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.Open(QStringLiteral("SELECT * FROM NO_EXISTE"), &cn, adOpenForwardOnly); }),
              errores::ErrorParametros);
    ASSERT_GT(cn.Errors().Count(), 0);
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 208);
    EXPECT_EQ(rs.State(), adStateClosed);
    // A row that fails once it is read: the rows before it were read, the move fails, and the
    // recordset is at its end. The engine refuses the value for an INT column: it is planted in the file.
    ASSERT_TRUE(prueba::EjecutaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")),
                                      QStringLiteral("INSERT INTO T (N) VALUES (-9223372036854775807 - 1)")));
    Recordset mitad = Abre(cn, QStringLiteral("SELECT ABS(N) AS A FROM T"), adUseServer);  // in the order written
    EXPECT_EQ(mitad[QStringLiteral("A")], Valor(qint64{1}));
    qint64 numero = 0;
    for (int i = 0; i < 5 && !mitad.EOF_() && numero == 0; ++i) numero = prueba::NumeroDeError([&] { mitad.MoveNext(); });
    EXPECT_NE(numero, 0);
    EXPECT_TRUE(mitad.EOF_());
    // The connection closes under an open cursor: its next read fails, nothing is left dangling.
    Recordset abierto = Abre(cn, QStringLiteral("SELECT N FROM T WHERE N > 0 ORDER BY N"), adUseServer);
    cn.Close();
    EXPECT_NE(prueba::NumeroDeError([&] { abierto.MoveNext(); }), 0);
    EXPECT_TRUE(abierto.EOF_());
    EXPECT_NE(prueba::NumeroDeError([&] { abierto.RecordCount(); }), 0);
    cn.Open(kCadena);
    EXPECT_EQ(Abre(cn, QStringLiteral("SELECT COUNT(*) AS C FROM T"), adUseServer)[QStringLiteral("C")], Valor(qint64{5}));
}

TEST_F(AdoCursor, LaMemoriaNoCreceConLasFilas) {
    constexpr int kFilas = 100000;
    cn.Execute(QStringLiteral("CREATE TABLE GRANDE (N INT, TEXTO VARCHAR(300))"));
    cn.Execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1)"
                              " INSERT INTO GRANDE SELECT n, REPLICATE('abcdefghij', 25) FROM s")
                   .arg(kFilas));
    const long antes = prueba::MemoriaKB("VmRSS:");
    Recordset rs = Abre(cn, QStringLiteral("SELECT N, TEXTO FROM GRANDE ORDER BY TEXTO, N DESC"), adUseServer);
    long filas = 0;
    qint64 suma = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++filas) suma += std::get<qint64>(rs.Fields(0).Value().dato());
    const long crecio = prueba::MemoriaKB("VmRSS:") - antes;
    EXPECT_EQ(filas, kFilas);
    EXPECT_EQ(suma, qint64{kFilas} * (kFilas + 1) / 2);
#ifndef __SANITIZE_ADDRESS__
    // The texts alone would take 25 MB held; a row at a time takes nothing that stays.
    EXPECT_LT(crecio, 8 * 1024) << crecio << " KB";
#else
    (void)crecio;
#endif
}

}  // namespace
}  // namespace kv::ado
