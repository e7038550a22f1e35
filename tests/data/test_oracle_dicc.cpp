// The SQL Server to Oracle rewrite: pure text, so one table holds every rule.
#include "data/oracle_dicc.h"
#include "platform/basic/error_vb.h"

#include <gtest/gtest.h>

namespace kv::oracle {
namespace {

// One row of the rewrite table: the name goes to SCOPED_TRACE so a failing row can be told apart,
// and the expected text is exact, so the blanks a rule leaves behind are part of it. For example,
// dropping "TOP 1 " from "SELECT TOP 1 * FROM T" leaves two blanks after SELECT, and the appended
// condition brings two trailing blanks: "SELECT  * FROM T  WHERE ROWNUM <= 1  ".
struct CasoDicc {
    const char* nombre;
    const char* entrada;
    const char* esperado;
};

// How TOP n is placed depends on the rest of the statement. With ORDER BY, the query is wrapped as
// SELECT * FROM (...) WHERE ROWNUM <= n, so rows are counted after they are sorted; inside an
// INSERT only the SELECT part is wrapped. Otherwise "AND ROWNUM <= n" joins an existing WHERE, or
// a new WHERE goes before GROUP BY. Anything inside quotes is copied unchanged, so a rule that
// starts matching inside literals breaks the rows near the end of the table.
const CasoDicc kCasos[] = {
    // A single word: only LEN has a meaning of its own.
    {"palabra len", "len", "LENGTH"},
    {"palabra LEN entre blancos", "  LEN ", "LENGTH"},
    {"palabra con parentesis", "LEN(X)", "LEN(X)"},
    {"palabra con apostrofo suelto", "'X", "'X"},
    {"texto vacio", "", ""},

    // TOP n.
    {"top sin where", "SELECT TOP 1 * FROM T", "SELECT  * FROM T  WHERE ROWNUM <= 1  "},
    {"top con where", "SELECT TOP 5 A FROM T WHERE B = 1", "SELECT  A FROM T WHERE B = 1  AND ROWNUM <= 5  "},
    {"top con order by: numera despues de ordenar",
     "SELECT TOP 10 CODIGO FROM MA_CUENTAS WHERE X = 1 ORDER BY CODIGO",
     "SELECT * FROM (SELECT CODIGO FROM MA_CUENTAS WHERE X = 1 ORDER BY CODIGO) WHERE ROWNUM <= 10"},
    {"top con order by dentro de un insert", "INSERT INTO X SELECT DISTINCT TOP 2 A FROM T ORDER BY A DESC",
     "INSERT INTO X SELECT * FROM (SELECT DISTINCT A FROM T ORDER BY A DESC) WHERE ROWNUM <= 2"},
    {"top con group by y order by", "SELECT TOP 3 A, COUNT(*) FROM T GROUP BY A ORDER BY A",
     "SELECT  A, COUNT(*) FROM T    WHERE ROWNUM <= 3  GROUP BY A ORDER BY A "},
    {"top solo como palabra", "SELECT LAPTOP FROM STOP_T WHERE A = 1", "SELECT LAPTOP FROM STOP_T WHERE A = 1"},

    // LEN( with up to four blanks before the parenthesis.
    {"len", "SELECT LEN(A), LEN (B), LEN    (C) FROM T", "SELECT LENGTH(A), LENGTH(B), LENGTH(C) FROM T"},

    // Brackets.
    {"corchetes", "SELECT [NUMERO ASIENTO] FROM T", "SELECT \"NUMERO ASIENTO\" FROM T"},

    // Day-first date literals, with and without a time.
    {"fecha", "SELECT * FROM T WHERE FECHA >= '01/03/2024'",
     "SELECT * FROM T WHERE FECHA >= TO_DATE('01/03/2024','DD/MM/YYYY')"},
    {"fecha sin ceros", "SELECT * FROM T WHERE F BETWEEN '1/3/2024' AND '31/12/2024'",
     "SELECT * FROM T WHERE F BETWEEN TO_DATE('01/03/2024','DD/MM/YYYY') AND TO_DATE('31/12/2024','DD/MM/YYYY')"},
    {"fecha con hora", "UPDATE T SET F = '01/03/2024 14:05' WHERE A = 1",
     "UPDATE T SET F = TO_DATE('01/03/2024 14:05:00','DD/MM/YYYY HH24:MI:SS') WHERE A = 1"},
    {"fecha con segundos", "SELECT * FROM T WHERE F < '31/12/2023 23:59:59'",
     "SELECT * FROM T WHERE F < TO_DATE('31/12/2023 23:59:59','DD/MM/YYYY HH24:MI:SS')"},
    {"literales que no son fechas", "SELECT * FROM T WHERE A = 'PG' AND B = '0001' AND C = '31/02/2024' AND D = '2024-03-01'",
     "SELECT * FROM T WHERE A = 'PG' AND B = '0001' AND C = '31/02/2024' AND D = '2024-03-01'"},
    {"fecha ya convertida", "SELECT * FROM T WHERE F = TO_DATE('01/03/2024','DD/MM/YYYY')",
     "SELECT * FROM T WHERE F = TO_DATE('01/03/2024','DD/MM/YYYY')"},

    // CHARINDEX takes its arguments the other way round from InStr.
    {"charindex", "SELECT CHARINDEX('-', CODIGO) FROM T", "SELECT InStr(CODIGO, '-') FROM T"},
    {"charindex con inicio", "SELECT charindex('-',CODIGO,3) FROM T", "SELECT InStr(CODIGO, '-', 3) FROM T"},
    {"charindex anidado", "SELECT CHARINDEX('.', SUBSTRING(C, CHARINDEX('-', C), 5)) FROM T",
     "SELECT InStr(SUBSTR(C, InStr(C, '-'), 5), '.') FROM T"},

    // Conversions and style 103.
    {"convert nvarchar 103", "SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T",
     "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
    {"convert int", "SELECT CONVERT(INT, CODIGO) FROM T", "SELECT TO_NUMBER( CODIGO) FROM T"},
    {"103 que es un numero", "SELECT A FROM T WHERE B = 103", "SELECT A FROM T WHERE B = 103"},
    {"103 fuera del to_char", "SELECT CONVERT(NVARCHAR, F, 103) FROM T WHERE ID = 103 OR ID = 1103",
     "SELECT TO_CHAR( F, 'DD/MM/YYYY') FROM T WHERE ID = 103 OR ID = 1103"},

    // Comparisons with the empty text after WHERE.
    {"vacio", "SELECT CODIGO FROM T WHERE NOMBRE = ''", "SELECT CODIGO FROM T WHERE NOMBRE  IS NULL "},
    {"vacio antes del where queda", "UPDATE T SET A = '' WHERE B=''", "UPDATE T SET A = '' WHERE B IS NULL "},

    // SUBSTRING and ISNULL.
    {"substring e isnull", "SELECT SUBSTRING(A, 1, 2), isnull(B, 0) FROM T", "SELECT SUBSTR(A, 1, 2), NVL(B, 0) FROM T"},

    // The lock hint and the owner prefix.
    {"nolock y dbo", "SELECT * FROM dbo.MA_CUENTAS with(nolock) WHERE X = 1", "SELECT * FROM MA_CUENTAS  WHERE X = 1"},
    {"nolock con blancos y dbo en cuatro partes", "SELECT A FROM T WITH ( NoLock ) , SRV.EMPRESA.DBO.U",
     "SELECT A FROM T  , SRV.EMPRESA.U"},
    {"dbo dentro de un nombre", "SELECT A FROM ADMDBO.T", "SELECT A FROM ADMDBO.T"},

    // Literals keep what the user typed.
    {"clave entre corchetes en un literal", "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '[FECHA HASTA]'",
     "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '[FECHA HASTA]'"},
    {"reglas dentro de un literal",
     "UPDATE T SET D = 'ISNULL(x) top 5 Charindex(a, b) with(nolock) dbo. LEN( SUBSTRING( = '''' 103' WHERE A = 1",
     "UPDATE T SET D = 'ISNULL(x) top 5 Charindex(a, b) with(nolock) dbo. LEN( SUBSTRING( = '''' 103' WHERE A = 1"},
    {"literal que termina en apostrofo doblado", "SELECT A FROM T WHERE B = 'a = '''",
     "SELECT A FROM T WHERE B = 'a = '''"},

    // Nothing to rewrite.
    {"sin reglas", "SELECT CODIGO, NOMBRE FROM MA_CUENTAS WHERE CODIGO = '1.1'",
     "SELECT CODIGO, NOMBRE FROM MA_CUENTAS WHERE CODIGO = '1.1'"},
    {"delete sin reglas", "DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 1"},

    // Several rules in one statement.
    {"combinado",
     "SELECT TOP 1 [NRO ASIENTO], ISNULL(IMPORTE, 0) FROM dbo.MV_ASIENTOS with(nolock) WHERE FECHA = '05/06/2024' "
     "AND LEN(DETALLE) > 0",
     "SELECT  \"NRO ASIENTO\", NVL(IMPORTE, 0) FROM MV_ASIENTOS  WHERE FECHA = TO_DATE('05/06/2024','DD/MM/YYYY') "
     "AND LENGTH(DETALLE) > 0  AND ROWNUM <= 1  "},
};

// Each row goes through ORACLE_Dicc on its own. Comparing std::string values makes a mismatch
// print both texts, doubled blanks included.
TEST(OracleDicc, ReescribeCadaRegla) {
    for (const CasoDicc& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ORACLE_Dicc(QString::fromUtf8(c.entrada)).toStdString(), std::string(c.esperado));
    }
}

// Each of the three inputs leaves a literal open. In "'it''s", the doubled apostrophe is an
// escaped one, so the literal is still unclosed; the last input has a single apostrophe. Each must
// throw ErrorVB with LlamadaInvalida. This differs from the single word "'X" in kCasos, which
// comes back unchanged.
TEST(OracleDicc, ApostrofosSinParFallanConArgumentoInvalido) {
    for (const char* texto : {"SELECT A FROM T WHERE B = 'x", "SELECT A FROM T WHERE B = 'it''s", "SELECT ' FROM T"}) {
        SCOPED_TRACE(texto);
        try {
            ORACLE_Dicc(QString::fromUtf8(texto));
            // Reached only when ORACLE_Dicc returns normally. An exception of any other type is
            // not caught here, so it still makes the test fail.
            ADD_FAILURE() << "no error";
        } catch (const ErrorVB& e) {
            EXPECT_EQ(e.Number, errores::LlamadaInvalida);
        }
    }
}

// Only the provider decides. Its key and value may carry blanks and any letter case, and a bare
// provider name with no key also counts. "ORACLE" in the server, database, data source or user
// values does not count, and empty text is not Oracle.
TEST(OracleDicc, EsConexionOracleMiraSoloElProveedor) {
    const struct {
        const char* texto;
        bool oracle;
    } casos[] = {
        {"OraOLEDB.Oracle.1", true},
        {"SQLOLEDB", false},
        {"", false},
        {"Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=EMPRESA;Password=EMPRESA;", true},
        {" provider = oraoledb.oracle ;Data Source=X;", true},
        {"PROVIDER=SQLOLEDB;Server=ORACLE01;Database =ORACLEDB;UId=oracle;Pwd=oracle;", false},
        {"Data Source=ORACLE;User Id=X;", false},
    };
    // Each case is traced by its text, so a failure names the connection string that gave the
    // wrong answer.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(EsConexionOracle(QString::fromUtf8(c.texto)), c.oracle);
    }
}

}  // namespace
}  // namespace kv::oracle
