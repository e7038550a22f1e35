// Connection, Recordset and Errors on the embedded engine, over files built from the demo
// schema: what the data layer reads (counts, positions, types) and the errors it acts on.
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"
#include "platform/ado/motor.h"
#include "platform/basic/conversiones.h"

#include <QFile>

namespace kv::ado {
namespace {

// Every test opens DEMO through this string. SetUp first creates DEMO's file in the test's folder,
// because Open never creates a missing database, as AbreSoloUnaBaseExistenteYNoLaCrea checks.
const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;");

// Each test gets its own empty DEMO file in a fresh folder and an open connection `cn` on it.
// Tests that need a second database create its file themselves.
class Ado : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
    }
    // CortaConexiones is a static call that affects every connection, not just `cn`. Restoring
    // here also runs when an assertion stops a test midway, so a cut never carries over into the
    // next test.
    void TearDown() override { Connection::RestauraConexiones(); }

    // The error the statement raises, with the connection's Errors left as it filled them.
    ErrorVB Falla(const QString& sql) {
        try {
            cn.Execute(sql);
        } catch (const ErrorVB& e) {
            return e;
        }
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return {};
    }
    // Only the Number is kept, and 0 means nothing was raised. A call that should fail but doesn't
    // therefore shows up as a mismatch against the expected errores code.
    template <class F> static qint64 NumeroDe(F&& f) {
        try {
            f();
        } catch (const ErrorVB& e) {
            return e.Number;
        }
        return 0;
    }

    QString archivo;
    Connection cn;
};

// A missing database is a provider error with native 4060, and the failed Open leaves `otra`
// closed. The same test then checks the state errors: opening what is open, closing what is
// closed, and using a closed connection.
TEST_F(Ado, AbreSoloUnaBaseExistenteYNoLaCrea) {
    Connection otra;
    try {
        otra.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=NOEXISTE;UId=x;Pwd=y;"));
        FAIL();
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::ErrorProveedor);
        ASSERT_EQ(otra.Errors().Count(), 1);
        EXPECT_EQ(otra.Errors().Item(0).NativeError, 4060);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("Cannot open database \"NOEXISTE\"")));
    }
    // The failed attempt must not leave an empty NOEXISTE.sqlite behind, or a later Open would
    // find it and succeed.
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("NOEXISTE.sqlite"))));
    EXPECT_EQ(otra.State(), adStateClosed);
    EXPECT_EQ(cn.State(), adStateOpen);
    EXPECT_EQ(cn.DefaultDatabase(), QStringLiteral("DEMO"));
    EXPECT_EQ(cn.Provider(), QStringLiteral("SQLOLEDB"));
    // Opening an open connection is refused instead of reopening it, so `cn` stays on DEMO.
    EXPECT_EQ(NumeroDe([&] { cn.Open(kCadena); }), errores::ObjetoAbierto);
    cn.Close();
    EXPECT_EQ(NumeroDe([&] { cn.Close(); }), errores::ObjetoCerrado);
    EXPECT_EQ(NumeroDe([&] { cn.Execute(QStringLiteral("SELECT 1")); }), errores::ObjetoCerrado);
    Recordset rs;
    // At this point `cn` is closed, so the recordset refuses it as a connection rather than
    // reporting a closed object.
    EXPECT_EQ(NumeroDe([&] { rs.Open(QStringLiteral("SELECT 1"), &cn); }), errores::ConexionNoValida);
}

TEST_F(Ado, RecordsetMaterializadoConPosicionesYTipos) {
    long n = 0;
    // The UNION ALL inserts three rows, so `n` receives 3. Row 1102 gets an empty MEDIODEPAGO and
    // 1103 gets Null, so the reads below can tell "" from Null.
    cn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) "
                              "SELECT '1101', 'Caja', 'EF' UNION ALL SELECT '1102', 'Banco', '' "
                              "UNION ALL SELECT '1103', 'Valores', NULL"), &n);
    EXPECT_EQ(n, 3);
    cn.Execute(QStringLiteral("CREATE TABLE PRECIOS (ID INT, IMPORTE MONEY, TASA DECIMAL(19,4), FACTOR FLOAT)"));
    cn.Execute(QStringLiteral("INSERT INTO PRECIOS VALUES (1, 1.2345, 21, 0.5)"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT CODIGO, Descripcion, MEDIODEPAGO, NIVEL, IMPUTABLE FROM MA_CUENTAS ORDER BY CODIGO"), &cn);
    // The recordset is materialized: its RecordCount is known as soon as it opens, and it starts
    // on the first row.
    ASSERT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_FALSE(rs.BOF());
    // Field lookup ignores case: "codigo", "CODIGO" and "Codigo" all find the same column.
    EXPECT_EQ(rs.Fields(QStringLiteral("codigo")).Value(), Valor("1101"));
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Type(), tipo::Texto);
    // The size reported is the column's declared size in the demo schema, not the length of the
    // value read.
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).DefinedSize(), 15);
    EXPECT_EQ(rs.Fields(QStringLiteral("NIVEL")).Type(), tipo::Entero);
    EXPECT_EQ(rs.Fields(QStringLiteral("IMPUTABLE")).Type(), tipo::Booleano);
    EXPECT_EQ(rs[QStringLiteral("IMPUTABLE")], Valor(true));
    rs.MoveNext();
    EXPECT_EQ(rs[QStringLiteral("MEDIODEPAGO")], Valor(""));  // empty, not Null
    rs.MoveLast();
    EXPECT_TRUE(rs[QStringLiteral("MEDIODEPAGO")].EsNulo());
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    // Past the last row the position is -3, ADO's adPosEOF. Before the first row it is -2,
    // adPosBOF, as checked further down.
    EXPECT_EQ(rs.AbsolutePosition(), -3);
    EXPECT_EQ(NumeroDe([&] { rs.MoveNext(); }), errores::EOFoBOF);
    EXPECT_EQ(NumeroDe([&] { rs.Fields(0).Value(); }), errores::EOFoBOF);
    // Starting past row 3, the four moves visit rows 3, 2 and 1, and the fourth lands on BOF.
    for (int i = 0; i < 4; ++i) rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), -2);
    EXPECT_EQ(NumeroDe([&] { rs.MovePrevious(); }), errores::EOFoBOF);
    EXPECT_EQ(NumeroDe([&] { rs.Fields(QStringLiteral("NOESTA")); }), errores::CampoNoEncontrado);
    rs.MoveFirst();
    EXPECT_EQ(rs[QStringLiteral("Codigo")], Valor("1101"));
    rs.Close();
    EXPECT_EQ(NumeroDe([&] { rs.RecordCount(); }), errores::ObjetoCerrado);

    // IMPORTE 1.2345 reads as 12345 ten-thousandths. TASA, a DECIMAL holding 21, is read as money
    // with 210000. FACTOR stays a double, and COUNT(*) is a whole number.
    auto m = cn.Execute(QStringLiteral("SELECT IMPORTE, IMPORTE * 2, COUNT(*) AS N, TASA, FACTOR FROM PRECIOS"));
    EXPECT_EQ(m->Fields(0).Type(), tipo::Moneda);
    EXPECT_EQ(m->Fields(0).Value(), Valor(Moneda::DesdeDiezmilesimos(12345)));
    EXPECT_EQ(m->Fields(QStringLiteral("TASA")).Value(), Valor(Moneda::DesdeDiezmilesimos(210000)));
    EXPECT_EQ(m->Fields(QStringLiteral("FACTOR")).Type(), tipo::Doble);
    EXPECT_EQ(m->Fields(1).Name(), QString());  // an expression without alias has no name
    // MONEY times a whole number is money on SQL Server, exact to the ten-thousandth.
    EXPECT_EQ(m->Fields(1).Type(), tipo::Moneda);
    // The product is 1.2345 × 2 = 2.469, which is 24690 ten-thousandths, with no rounding through
    // a double.
    EXPECT_EQ(m->Fields(1).Value(), Valor(Moneda::DesdeDiezmilesimos(24690)));
    EXPECT_EQ(m->Fields(QStringLiteral("n")).Type(), tipo::Entero);

    // An empty result still describes its columns. It is at BOF and EOF at once, so MoveFirst
    // raises the same error as moving past either end.
    auto vacio = cn.Execute(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 0"));
    EXPECT_TRUE(vacio->BOF() && vacio->EOF_());
    EXPECT_EQ(vacio->RecordCount(), 0);
    EXPECT_EQ(NumeroDe([&] { vacio->MoveFirst(); }), errores::EOFoBOF);
    EXPECT_GT(vacio->FieldCount(), 5);
}

TEST_F(Ado, FechasYDinero) {
    // The date is written day-first. It is read back as a date-time value and stored in the file
    // as ISO text, which the query on the raw file confirms.
    cn.Execute(QStringLiteral("INSERT INTO AUX_ERR (Proceso, fecha, Error) VALUES ('p', '31/12/2024 23:59:58', 7)"));
    auto rs = cn.Execute(QStringLiteral("SELECT fecha, Error FROM AUX_ERR"));
    EXPECT_EQ(rs->Fields(QStringLiteral("fecha")).Type(), tipo::FechaHora);
    EXPECT_EQ(rs->Fields(QStringLiteral("fecha")).Value(),
              Valor(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT fecha FROM AUX_ERR")),
              QStringList{QStringLiteral("2024-12-31 23:59:58")});
}

// In Buenos Aires a day whose local midnight daylight saving skipped is stored, found, moved
// by the engine's date functions and read back like any other day.
class AdoEnBuenosAires : public prueba::HusoArgentino {
protected:
    void SetUp() override {
        prueba::HusoArgentino::SetUp();
        // When the base SetUp skips the test, no file is created or opened.
        if (IsSkipped()) return;
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
    }

    prueba::CarpetaPrueba carpeta;
    QString archivo;
    Connection cn;
};

TEST_F(AdoEnBuenosAires, UnDiaSinMedianocheLocalEsUnaFechaComoOtras) {
    // One row is stored at 00:00 exactly and one at 00:15. Both must be stored as written, and the
    // first must still satisfy fecha >= '30/12/2007'.
    cn.Execute(QStringLiteral("INSERT INTO AUX_ERR (Proceso, fecha, Error) VALUES ('a', '30/12/2007', 1)"));
    cn.Execute(QStringLiteral("INSERT INTO AUX_ERR (Proceso, fecha, Error) VALUES ('b', '19/10/2008 00:15', 2)"));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT fecha FROM AUX_ERR ORDER BY Error")),
              (QStringList{QStringLiteral("2007-12-30 00:00:00"), QStringLiteral("2008-10-19 00:15:00")}));
    auto rs = cn.Execute(QStringLiteral("SELECT fecha, DATEADD(day, 1, fecha) AS siguiente FROM AUX_ERR "
                                        "WHERE fecha >= '30/12/2007' ORDER BY Error"));
    ASSERT_EQ(rs->RecordCount(), 2);
    const struct { const char* fecha; const char* siguiente; } esperado[] = {
        {"30/12/2007", "31/12/2007"}, {"19/10/2008 00:15:00", "20/10/2008 00:15:00"}};
    for (const auto& e : esperado) {
        for (const auto& [campo, texto] : {std::pair{"fecha", e.fecha}, std::pair{"siguiente", e.siguiente}}) {
            const Valor v = rs->Fields(QString::fromLatin1(campo)).Value();
            ASSERT_EQ(v.tipo(), Valor::Tipo::Fecha) << campo;
            // TextoFecha leaves out a midnight time, so '30/12/2007' appears without a time while
            // the 00:15 values keep theirs.
            EXPECT_EQ(TextoFecha(CDate(v)), QString::fromLatin1(texto)) << campo;
        }
        rs->MoveNext();
    }
}

// SQL Server's native numbers for what the code acts on, with the statement-terminated
// message after each, and nothing written.
TEST_F(Ado, ErroresConNumerosDeSQLServer) {
    cn.Execute(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'Pesos')"));
    // HIJA carries a foreign key to TA_MONEDAS and a CHECK on N. The last two cases each break
    // exactly one of these rules.
    cn.Execute(QStringLiteral("CREATE TABLE HIJA (ID INT PRIMARY KEY, MONEDA VARCHAR(2) REFERENCES TA_MONEDAS(Codigo), "
                              "N INT CHECK (N > 0))"));
    struct Caso { const char* sql; qint64 nativo; const char* estado; const char* texto; };
    const Caso casos[] = {
        {"INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'Otra')", 2627, "23000", "Violation of PRIMARY KEY"},
        {"INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('2', NULL)", 515, "23000", "Cannot insert the value NULL into column 'Descripcion'"},
        {"INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('123', 'x')", 8152, "22001", "String or binary data would be truncated."},
        {"UPDATE TA_MONEDAS SET Codigo = 'ABC'", 8152, "22001", "truncated"},
        {"INSERT INTO HIJA (ID, MONEDA, N) VALUES (1, '9', 1)", 547, "23000", "FOREIGN KEY"},
        {"INSERT INTO HIJA (ID, MONEDA, N) VALUES (1, '1', 0)", 547, "23000", "CHECK"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const ErrorVB e = Falla(QString::fromUtf8(c.sql));
        // Each failure fills two errors: first the specific one with its SQLSTATE, then 3621, SQL
        // Server's "statement has been terminated".
        ASSERT_EQ(cn.Errors().Count(), 2);
        EXPECT_EQ(cn.Errors().Item(0).NativeError, c.nativo);
        EXPECT_EQ(cn.Errors().Item(0).SQLState, QLatin1String(c.estado));
        EXPECT_TRUE(e.Description.contains(QLatin1String(c.texto))) << e.Description.toStdString();
        EXPECT_EQ(cn.Errors().Item(1).NativeError, 3621);
    }
    // Trailing blanks beyond the size are cut without an error, as on SQL Server.
    cn.Execute(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('2  ', 'Dolar')"));
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT DESCRIPCION FROM TA_MONEDAS ORDER BY 1")),
              (QStringList{QStringLiteral("Dolar"), QStringLiteral("Pesos")}));

    Falla(QStringLiteral("SELECT * FROM NO_EXISTE"));
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 208);
    // A missing table maps to ErrorParametros and a missing column to ErrorSintaxis, so the data
    // layer can tell the two apart.
    EXPECT_EQ(cn.Errors().Item(0).Number, errores::ErrorParametros);
    Falla(QStringLiteral("SELECT NOCOLUMNA FROM TA_MONEDAS"));
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 207);
    EXPECT_EQ(cn.Errors().Item(0).Number, errores::ErrorSintaxis);
    Falla(QStringLiteral("EXEC sp_nada 1"));
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 2812);
    // The collection is cleared at the start of the next call: Execute, a recordset's Open,
    // OpenSchema, and the connection's Open.
    cn.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(cn.Errors().Count(), 0);
    Falla(QStringLiteral("SELECT * FROM NO_EXISTE"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT 1"), &cn);
    EXPECT_EQ(cn.Errors().Count(), 0);
    Falla(QStringLiteral("SELECT * FROM NO_EXISTE"));
    cn.OpenSchema(adSchemaTables);
    EXPECT_EQ(cn.Errors().Count(), 0);
    Falla(QStringLiteral("SELECT * FROM NO_EXISTE"));
    // Close does not clear the collection: the error left by the failed SELECT is still there
    // until the following Open.
    cn.Close();
    ASSERT_EQ(cn.Errors().Count(), 1);
    cn.Open(kCadena);
    EXPECT_EQ(cn.Errors().Count(), 0);
}

TEST_F(Ado, ConexionCortadaHastaReabrir) {
    Connection estadisticas;
    prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
    estadisticas.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=VQ_ESTADISTICAS;UId=a;Pwd=b;"));
    // The cut matches "demo" against DEMO regardless of case, and it leaves VQ_ESTADISTICAS
    // working. While the cut is in place, even a fresh Open of DEMO fails as a lost connection
    // (08S01).
    Connection::CortaConexiones(QStringLiteral("demo"));
    const ErrorVB e = Falla(QStringLiteral("SELECT * FROM TA_MONEDAS"));
    EXPECT_EQ(e.Number, errores::ErrorProveedor);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors().Item(0).NativeError, nativo::ConexionPerdida);
    EXPECT_EQ(cn.Errors().Item(0).SQLState, QStringLiteral("08S01"));
    EXPECT_NO_THROW(estadisticas.Execute(QStringLiteral("SELECT * FROM TA_CONFIGURACION")));  // another database
    cn.Close();
    EXPECT_EQ(NumeroDe([&] { cn.Open(kCadena); }), errores::ErrorProveedor);
    EXPECT_EQ(cn.Errors().Item(0).NativeError, nativo::ConexionPerdida);
    Connection::RestauraConexiones();
    cn.Open(kCadena);
    EXPECT_NO_THROW(cn.Execute(QStringLiteral("SELECT * FROM TA_MONEDAS")));

    // A link lost while open stays lost until the connection is opened again.
    Connection::CortaConexiones({});
    EXPECT_EQ(NumeroDe([&] { estadisticas.Execute(QStringLiteral("SELECT 1")); }), errores::ErrorProveedor);
    Connection::RestauraConexiones();
    EXPECT_EQ(NumeroDe([&] { estadisticas.Execute(QStringLiteral("SELECT 1")); }), errores::ErrorProveedor);
    estadisticas.Close();
    estadisticas.Open();
    EXPECT_NO_THROW(estadisticas.Execute(QStringLiteral("SELECT 1")));
}

TEST_F(Ado, TransaccionesDeLaAPIYDeTexto) {
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM TA_MONEDAS");
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'Pesos')"));
    cn.RollbackTrans();
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, cuenta), QStringList{QStringLiteral("0")});

    // The script opens the transaction; the commit or rollback comes in a later call.
    const QString script = QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'Pesos')"
                                          "\rUPDATE TA_MONEDAS SET DESCRIPCION = 'Peso' WHERE Codigo = '1'\r");
    long n = 0;
    cn.Execute(script, &n);
    EXPECT_EQ(n, 2);
    cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, cuenta), QStringList{QStringLiteral("0")});

    cn.Execute(script);
    cn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT DESCRIPCION FROM TA_MONEDAS")),
              QStringList{QStringLiteral("Peso")});

    // A failing statement stops the script; its transaction waits for the caller's rollback.
    Falla(QStringLiteral("BEGIN TRANSACTION \rINSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('7', 'x')"
                         "\rINSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('1', 'dup')"
                         "\rINSERT INTO TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('8', 'y')\r"));
    // '7' was inserted and the duplicate '1' then failed with 2627, so '8' never ran. The rollback
    // below removes '7', leaving only the '1' committed earlier.
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 2627);
    cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, cuenta), QStringList{QStringLiteral("1")});
    Falla(QStringLiteral("COMMIT TRANSACTION"));
    // The rollback ended the transaction, so this COMMIT has none to close and fails with 3902.
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 3902);
}

TEST_F(Ado, EsquemasDeTablasYColumnas) {
    auto t = cn.OpenSchema(adSchemaTables);
    bool hay = false;
    for (; !t->EOF_(); t->MoveNext())
        if (t->Fields(QStringLiteral("TABLE_NAME")).Value() == Valor("TA_USUARIOS")) {
            hay = true;
            EXPECT_EQ(t->Fields(QStringLiteral("TABLE_TYPE")).Value(), Valor("TABLE"));
        }
    EXPECT_TRUE(hay);
    // The restrictions are catalog, schema and table name in that order, and empty ones match
    // anything. The lowercase name still finds the view.
    auto v = cn.OpenSchema(adSchemaTables, {{}, {}, QStringLiteral("libroivaventas")});
    ASSERT_EQ(v->RecordCount(), 1);
    EXPECT_EQ(v->Fields(QStringLiteral("TABLE_TYPE")).Value(), Valor("VIEW"));

    // The catalog restriction must name the open database. Here "DEMO" returns TA_USUARIOS's
    // columns, while "OTRA" returns none.
    auto c = cn.OpenSchema(adSchemaColumns, {QStringLiteral("DEMO"), {}, QStringLiteral("ta_usuarios")});
    EXPECT_EQ(c->RecordCount(), 8);
    EXPECT_EQ(c->Fields(QStringLiteral("COLUMN_NAME")).Value(), Valor("NOMBRE"));
    EXPECT_EQ(c->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value(), Valor(qint64{20}));
    EXPECT_EQ(cn.OpenSchema(adSchemaColumns, {QStringLiteral("OTRA"), {}, QStringLiteral("TA_USUARIOS")})->RecordCount(), 0);

    // A column added through the dialect is seen, and its length is enforced at once.
    cn.Execute(QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD Apodo VARCHAR(3) Null  CONSTRAINT DF_TA_USUARIOS_Apodo DEFAULT ('ab')"));
    EXPECT_EQ(cn.OpenSchema(adSchemaColumns, {{}, {}, QStringLiteral("TA_USUARIOS")})->RecordCount(), 9);
    Falla(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Apodo) VALUES ('u', 's', 'abcd')"));
    EXPECT_EQ(cn.Errors().Item(0).NativeError, 8152);
}

TEST_F(Ado, TiempoDeEsperaDelComando) {
    cn.CommandTimeout = 1;
    const ErrorVB e = Falla(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT COUNT(*) FROM n"));
    EXPECT_EQ(cn.Errors().Item(0).SQLState, QStringLiteral("HYT00"));
    EXPECT_NO_THROW(cn.Execute(QStringLiteral("SELECT 1")));
}

}  // namespace
}  // namespace kv::ado
