// Key look-ups: the statements they build and what they answer on the demo company.
#include "comun/fixture_db_dll.h"
#include "data/sentencias_consulta.h"
#include "platform/basic/conversiones.h"

#include <QFile>

namespace kv::prueba {

namespace {

// Picks which statement builder a case runs. Datos and DatosSinTrim call the same builder, with
// its trim flag set to true and false.
enum class Cual { Existe, ExisteST, Datos, DatosSinTrim };

// One row of the exact-text table: builder, key value, type code, extra condition and the expected
// statement. The comparison is byte for byte, so every space counts.
struct CasoSentencia {
    Cual cual;
    const char* valor;
    // Codes 0 with "Y" and 131 with "X + 1" put the value into the statement as written, without
    // quotes or conversion.
    int codigo;
    // For Existe and ExisteST, a non-blank condition takes the place of the key comparison: "A =
    // 1" gives WHERE A = 1, and text that already holds a WHERE after something else gets none
    // added. For Datos the condition is joined to the key test with AND. In Existe a condition of
    // only blanks counts as none.
    const char* condicion;
    // ExisteST builds SELECT * without TOP 1 and compares the column as stored, so " 1 " stays ='
    // 1 '. Existe and Datos wrap the column in LTRIM(RTRIM()) only for text keys, and DatosSinTrim
    // does not wrap it at all.
    const char* sentencia;
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoSentencia& c, std::ostream* os) { *os << (c.valor ? c.valor : "") << " -> " << (c.sentencia ? c.sentencia : ""); }

// Each builder gets table T and column C. The codes fall in the classes ClasesDeTipos checks: 8 is
// text, 7 a date, and 3, 4 and 5 numbers. A text key is trimmed and its quotes doubled, so " 1 "
// gives ='1' and O'Brien gives 'O''Brien'. A numeric code keeps only the leading number, so
// "12abc" gives 12 and "abc" gives 0. A date is quoted and, in Datos, padded, so 7/3/2026 gives
// '07/03/2026'.
const CasoSentencia kCasos[] = {
    {Cual::Existe, " 1 ", 8, "", "SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='1'"},
    {Cual::Existe, "O'Brien", 8, "", "SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='O''Brien'"},
    {Cual::Existe, "07/03/2026", 7, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = '07/03/2026' "},
    {Cual::Existe, "12abc", 3, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = 12"},
    {Cual::Existe, "abc", 4, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = 0"},
    {Cual::Existe, " 2.5", 5, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = 2.5"},
    {Cual::Existe, "X + 1", 131, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = X + 1"},
    {Cual::Existe, "1", 8, "A = 1", "SELECT TOP 1 * FROM T with(nolock)  WHERE A = 1"},
    {Cual::Existe, "1", 8, "X WHERE A = 1", "SELECT TOP 1 * FROM T with(nolock)  X WHERE A = 1"},
    {Cual::Existe, "1", 8, "WHERE A = 1", "SELECT TOP 1 * FROM T with(nolock)  WHERE WHERE A = 1"},
    {Cual::Existe, "1", 8, "   ", "SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='1'"},
    {Cual::ExisteST, " 1 ", 8, "", "SELECT * FROM T with(nolock)   WHERE C =' 1 '"},
    {Cual::ExisteST, "O'B", 8, "", "SELECT * FROM T with(nolock)   WHERE C ='O''B'"},
    {Cual::ExisteST, "7", 3, "", "SELECT * FROM T with(nolock)   WHERE C = 7"},
    {Cual::ExisteST, "1", 8, " tc = 'FC' and idcomprobante = '1'",
     "SELECT * FROM T with(nolock)   WHERE  tc = 'FC' and idcomprobante = '1'"},
    {Cual::Datos, " 1 ", 8, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='1' "},
    {Cual::Datos, "1", 8, "A = 2", "SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='1'  AND A = 2"},
    {Cual::Datos, "1", 8, "  ", "SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='1'   "},
    {Cual::DatosSinTrim, " O'B ", 8, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C =' O''B ' "},
    {Cual::Datos, "7/3/2026", 7, "A = 2", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = '07/03/2026'  AND A = 2"},
    {Cual::Datos, "3,5", 3, "A = 2", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = 3 AND A = 2"},
    {Cual::Datos, "Y", 0, "", "SELECT TOP 1 * FROM T with(nolock)  WHERE C = Y"},
};

// Each kCasos row becomes its own test through ValuesIn below.
class Sentencias : public ::testing::TestWithParam<CasoSentencia> {};

}  // namespace

TEST_P(Sentencias, TextoExacto) {
    const auto& c = GetParam();
    const QString T = QStringLiteral("T"), C = QStringLiteral("C"), V = QString::fromUtf8(c.valor),
                  cond = QString::fromUtf8(c.condicion);
    QString s;
    switch (c.cual) {
    case Cual::Existe: s = SentenciaExisteEnTabla(T, V, C, c.codigo, cond); break;
    case Cual::ExisteST: s = SentenciaExisteEnTablaST(T, V, C, c.codigo, cond); break;
    case Cual::Datos: s = SentenciaDatosTabla(T, V, C, c.codigo, cond, true); break;
    case Cual::DatosSinTrim: s = SentenciaDatosTabla(T, V, C, c.codigo, cond, false); break;
    }
    // Comparing as std::string makes a mismatch print both statements in full, spaces included.
    EXPECT_EQ(s.toStdString(), std::string(c.sentencia));
}

INSTANTIATE_TEST_SUITE_P(Casos, Sentencias, ::testing::ValuesIn(kCasos));

// CodigoTipoConsulta takes an int, a double or text, and trims the text before reading it. Text
// that is not a number, like an empty Valor, yields -1.
TEST(CodigoTipoConsulta, NumerosYTextos) {
    EXPECT_EQ(CodigoTipoConsulta(8), 8);
    EXPECT_EQ(CodigoTipoConsulta(7.0), 7);
    EXPECT_EQ(CodigoTipoConsulta(QStringLiteral(" 3 ")), 3);
    EXPECT_EQ(CodigoTipoConsulta(QStringLiteral("'")), -1);
    EXPECT_EQ(CodigoTipoConsulta(Valor()), -1);
}

namespace {

class Busquedas : public ConBaseDemo {
protected:
    // Rows chosen to tell the look-ups apart. ' 7 ' has blanks round its key, 'O''B' has a NULL
    // description, and '2' has a description with blanks. ANA has Administrador 12 for a numeric
    // look-up. The base SetUp runs first, so these rows go into the demo company.
    void SetUp() override {
        ConBaseDemo::SetUp();
        DB_Dll& db = ConectaGlobal();
        Ejecuta(db, QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES (' 7 ', 'Con blancos'), "
                                   "('O''B', NULL), ('2', ' Caja dos ')"));
        Ejecuta(db, QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Administrador) VALUES ('ANA', 'KV', 12)"));
        Ejecuta(db, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC', '0001000000011', "
                                   "'07/03/2026')"));
    }
};

}  // namespace

TEST_F(Busquedas, ExisteEnTabla) {
    DB_Dll& db = gDB();
    const QString cajas = QStringLiteral("V_TA_Cajas"), id = QStringLiteral("IDCAJAS");
    EXPECT_TRUE(db.ExisteEnTabla(cajas, QStringLiteral("7"), id));     // both sides trimmed
    EXPECT_FALSE(db.ExisteEnTablaST(cajas, QStringLiteral("7"), id));  // the column as stored
    EXPECT_TRUE(db.ExisteEnTablaST(cajas, QStringLiteral(" 7 "), id));
    // The quote in the key is doubled in the statement, so both look-ups find the row.
    EXPECT_TRUE(db.ExisteEnTabla(cajas, QStringLiteral("O'B"), id));
    EXPECT_TRUE(db.ExisteEnTablaST(cajas, QStringLiteral("O'B"), id));
    EXPECT_FALSE(db.ExisteEnTabla(cajas, QStringLiteral("9"), id));
    // Code 3 is numeric, so only the leading 12 of "12 años" is compared, just as "12abc" gives 12
    // in kCasos. No recordset is passed.
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("12 años"), QStringLiteral("Administrador"),
                                 nullptr, 3));
    // Code 7 quotes the date; the next call shows that a different date misses.
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("V_MV_CPTE"), QStringLiteral("07/03/2026"), QStringLiteral("FECHA"),
                                 nullptr, 7));
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_MV_CPTE"), QStringLiteral("08/03/2026"), QStringLiteral("FECHA"),
                                  nullptr, 7));
    // Value and column are empty, so the condition alone makes the WHERE clause. The table name
    // matches in any case.
    EXPECT_TRUE(db.ExisteEnTablaST(QStringLiteral("V_mv_cpte"), QString(), QString(), nullptr, 8,
                                   QStringLiteral(" tc = 'FC' and idcomprobante = '0001000000011'")));
    EXPECT_FALSE(db.ExisteEnTablaST(QStringLiteral("V_mv_cpte"), QString(), QString(), nullptr, 8,
                                    QStringLiteral(" tc = 'NC' and idcomprobante = '0001000000011'")));
    // None of these look-ups, hits or misses, raised a dialog.
    EXPECT_TRUE(guion->preguntas().empty());
}

// A recordset passed in is reused. After a hit it is left open on the found row; after a miss it
// stays open at end of file instead of being closed.
TEST_F(Busquedas, ExisteEnTablaDejaAbiertoElRecordsetDelLlamador) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    // It is opened on another table first, so the row read afterwards proves the look-up reopened
    // it.
    rs.Open(QStringLiteral("SELECT * FROM TA_USUARIOS"), &db.gCnn);
    ASSERT_TRUE(db.ExisteEnTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("2"), QStringLiteral("IDCAJAS"), &rs));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    // The description comes back untrimmed, blanks included.
    EXPECT_EQ(TextoCanonico(rs["DESCRIPCION"]), QStringLiteral(" Caja dos "));
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("5"), QStringLiteral("IDCAJAS"), &rs));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(rs.EOF_());
}

TEST_F(Busquedas, DatosTabla) {
    DB_Dll& db = gDB();
    const QString cajas = QStringLiteral("@Admin_V_TA_Cajas"), id = QStringLiteral("IdCajas"),
                  desc = QStringLiteral("Descripcion");
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("2"), desc, id), Valor(QStringLiteral(" Caja dos ")));
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("7"), desc, id), Valor(QStringLiteral("Con blancos")));
    // With the trim flag false the key column is compared as stored. "7" then no longer matches '
    // 7 ', and the result is an empty text value.
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("7"), desc, id, 8, QString(), false), Valor(QString()));
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("O'B"), desc, id, QStringLiteral("'")), Valor(QString()));  // Null
    // A missing key gives the same empty text value as the NULL column above.
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("9"), desc, id), Valor(QString()));
    // A condition that also holds keeps the hit.
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("2"), desc, id, 8, QStringLiteral("DESCRIPCION LIKE '%dos%'")),
              Valor(QStringLiteral(" Caja dos ")));
    // A condition that fails turns the same key into a miss.
    EXPECT_EQ(db.DatosTabla(cajas, QStringLiteral("2"), desc, id, 8, QStringLiteral("DESCRIPCION = 'x'")),
              Valor(QString()));
    // Key " ANA" is trimmed, and the numeric column comes back as the text "12".
    EXPECT_EQ(db.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral(" ANA"), QStringLiteral("Administrador"),
                            QStringLiteral("nombre")),
              Valor(QStringLiteral("12")));
    EXPECT_TRUE(guion->preguntas().empty());
}

// A failure other than a lost connection shows its description in "Aviso al Operador",
// without a log line; Abort gives what was reached; with IgnoraError nothing is asked there.
TEST_F(Busquedas, ErroresEnAvisoAlOperador) {
    DB_Dll& db = gDB();
    // Two answers are queued. The first dialog gets Retry, which runs the look-up again so it
    // fails again; the second gets Abort, so exactly two questions are recorded.
    guion->Responde(respuesta::Retry);
    guion->Responde(respuesta::Abort);
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1")));
    ASSERT_EQ(guion->preguntas().size(), 2u);
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(guion->preguntas()[0].estilo, 18);
    EXPECT_FALSE(guion->preguntas()[0].texto.isEmpty());

    guion->Olvida();
    guion->Responde(respuesta::Abort);
    // A non-date key with date code 7 fails, and the dialog text is exactly "No coinciden los
    // tipos".
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_MV_CPTE"), QStringLiteral("no es fecha"), QStringLiteral("FECHA"),
                                  nullptr, 7));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("No coinciden los tipos"));

    // A missing column: AbrirRecordset opens fine, reading the column fails.
    guion->Olvida();
    // The last argument set to true ignores the error: no dialog, and an empty text value. Without
    // it, Abort returns a default Valor(), which the test tells apart from Valor(QString()).
    EXPECT_EQ(db.DatosTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("2"), QStringLiteral("NO_HAY"),
                            QStringLiteral("IDCAJAS"), 8, QString(), true, true),
              Valor(QString()));
    EXPECT_TRUE(guion->preguntas().empty());
    guion->Responde(respuesta::Abort);
    EXPECT_EQ(db.DatosTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("2"), QStringLiteral("NO_HAY"),
                            QStringLiteral("IDCAJAS")),
              Valor());
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Operador"));
    // The look-up's dialog writes no VQERR.LOG, unlike AbrirRecordset's handler.
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("VQERR.LOG"))));
}

// With gOpenFlag false the look-up returns a default Valor().
TEST_F(Busquedas, DatosTablaSinConexionUtilizableDaVacio) {
    DB_Dll& db = gDB();
    db.gOpenFlag = false;  // what a failed reconnection leaves
    EXPECT_EQ(db.DatosTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("2"), QStringLiteral("DESCRIPCION"),
                            QStringLiteral("IDCAJAS")),
              Valor());
}

}  // namespace kv::prueba
