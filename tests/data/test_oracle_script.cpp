// The Oracle script runner. No Oracle server can run here, so the runner talks to a
// connection that records every call; the adapter over a real connection is tested on the
// embedded engine at the end.
#include "comun/comun.h"
#include "data/oracle_script.h"
#include "data/oracle_script_ado.h"
#include "platform/basic/error_vb.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace kv::oracle {
namespace {

// Records BeginTrans, Execute (with the statement's text), CommitTrans, RollbackTrans and the
// guard queries; clears its error collection at every call, as ADO does.
class ConexionGrabadora : public ConexionScript {
public:
    // Every call in order, with Execute carrying the text the runner sent after its own rewrite.
    // The tests compare the whole list at once.
    QStringList llamadas;
    // When this is empty, nothing is refused. Otherwise the match is on a substring of the
    // rewritten statement: "(2)" picks out only the second insert of its script.
    QString fallaSi;                       // a statement holding this text is refused
    // When set, RollbackTrans records itself and then throws. This checks that the runner still
    // reports the statement's error, not the rollback's.
    bool fallaRollback = false;
    // Matched against the exact text of the rewritten guard query, so doubled blanks left by the
    // rewrite must be copied here too.
    QStringList consultasConFilas;         // guard queries that find a row
    // Reported as the affected rows of each Execute. -1 stands for a statement that reports no
    // count, which the runner must not add.
    long filasPorSentencia = 1;
    // Added only after the statement has run and set afectados, so no exception is raised. The
    // runner finds them only by reading Errors().
    std::vector<qint64> avisosTrasEjecutar;  // errors a statement that runs leaves behind
    ado::Errors errores;

    void BeginTrans() override { Llamada(QStringLiteral("BeginTrans")); }
    // The call is recorded first, so a refused statement still shows in llamadas. The check comes
    // before afectados is set, so a refused statement reports no rows.
    void Execute(const QString& sentencia, long& afectados) override {
        Llamada(QStringLiteral("Execute ") + sentencia);
        if (!fallaSi.isEmpty() && sentencia.contains(fallaSi)) Falla(2627);
        afectados = filasPorSentencia;
        for (qint64 numero : avisosTrasEjecutar) errores.Add({numero, {}, QStringLiteral("aviso"), 0, {}});
    }
    void CommitTrans() override { Llamada(QStringLiteral("CommitTrans")); }
    // The call is recorded before the optional failure, so the call list is the same whether or
    // not the rollback fails.
    void RollbackTrans() override {
        Llamada(QStringLiteral("RollbackTrans"));
        if (fallaRollback) Falla(11);
    }
    // Only a query listed in consultasConFilas finds rows; any other text finds none.
    bool DevuelveFilas(const QString& consulta) override {
        Llamada(QStringLiteral("DevuelveFilas ") + consulta);
        return consultasConFilas.contains(consulta);
    }
    ado::Errors& Errors() override { return errores; }

    std::string Llamadas() const { return llamadas.join(u'\n').toStdString(); }

private:
    // Every call empties the collection first, so it holds only what the last call left. In the
    // failure test the rollback comes after the refused Execute. The 2627 entry read at the end
    // can therefore only be there if the runner puts it back after RollbackTrans, dropping the
    // rollback's own entry 11.
    void Llamada(const QString& llamada) {
        errores.Clear();
        llamadas << llamada;
    }
    // The collection is filled before the throw, so a caller catching the ErrorVB can still read
    // the native number. Being noreturn, Falla keeps Execute from ever setting afectados for a
    // refused statement.
    [[noreturn]] void Falla(qint64 nativo) {
        errores.Add({errores::ErrorSintaxis, QStringLiteral("23000"), QStringLiteral("rechazada"), nativo, {}});
        throw ErrorVB(errores::ErrorSintaxis, QStringLiteral("rechazada"));
    }
};

// Joined with the same separator as Llamadas, so a mismatch shows both call sequences in full.
std::string Lista(std::initializer_list<const char*> llamadas) {
    QStringList l;
    for (const char* c : llamadas) l << QString::fromUtf8(c);
    return l.join(u'\n').toStdString();
}

// The number of the error the call raises; 0 when it raises none.
template <class F>
qint64 NumeroDeError(F&& llamada) {
    // Only ErrorVB is caught. Any other exception passes through and fails the test.
    try {
        llamada();
    } catch (const ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

// A bare \r separates lines, and empty lines produce no call. BEGIN and COMMIT become BeginTrans
// and CommitTrans and add no rows. The date is rewritten before Execute. The count is 5 + 3 + 3 =
// 11. A script that runs to the end is left empty.
TEST(EjecutaScriptOracle, TransaccionConInsertYUpdate) {
    ConexionGrabadora cnn;
    cnn.filasPorSentencia = 3;
    QString script = QStringLiteral(
        "BEGIN TRANSACTION\r\rINSERT INTO T (A, F) VALUES (1, '01/03/2024')\rUPDATE T SET A = 2\r\rCOMMIT TRANSACTION");
    long afectados = 5;
    EXPECT_EQ(EjecutaScriptOracle(cnn, script, afectados), QString());
    EXPECT_EQ(cnn.Llamadas(), Lista({"BeginTrans",
                                     "Execute INSERT INTO T (A, F) VALUES (1, TO_DATE('01/03/2024','DD/MM/YYYY'))",
                                     "Execute UPDATE T SET A = 2", "CommitTrans"}));
    EXPECT_EQ(afectados, 11) << "only the executed statements count, added to what the caller had";
    EXPECT_TRUE(script.isEmpty());
}

// SET NOCOUNT and GO produce no call, and the short TRANS forms map to transaction calls. With
// filasPorSentencia at -1 the total stays at the caller's 4.
TEST(EjecutaScriptOracle, QuitaNocountGoYFormasLargasDeTransaccion) {
    ConexionGrabadora cnn;
    cnn.filasPorSentencia = -1;
    QString script = QStringLiteral(
        "SET NOCOUNT ON\r\nBEGIN TRANS\r\nDELETE FROM dbo.T WHERE A = 1\r\nGO\r\nROLLBACK TRANS\r\nGO");
    long afectados = 4;
    EjecutaScriptOracle(cnn, script, afectados);
    EXPECT_EQ(cnn.Llamadas(), Lista({"BeginTrans", "Execute DELETE FROM T WHERE A = 1", "RollbackTrans"}));
    EXPECT_EQ(afectados, 4) << "a statement that reports no count adds nothing";

    ConexionGrabadora cnn2;
    // Both NOCOUNT forms are dropped whatever their case, leaving only the UPDATE between them.
    QString nocount = QStringLiteral("SET NOCOUNT ON UPDATE T SET A = 1 set nocount off");
    EjecutaScriptOracle(cnn2, nocount, afectados);
    EXPECT_EQ(cnn2.Llamadas(), Lista({"Execute UPDATE T SET A = 1"}));
}

// Neither text holds a splitting keyword, so nothing is sent and afectados keeps 7. The script
// only loses its \r characters, each replaced by a blank.
TEST(EjecutaScriptOracle, SinPalabraClaveNoEjecutaNada) {
    for (const char* texto : {"SELECT A FROM T\r\n", "EXEC P_RECALCULA 1"}) {
        SCOPED_TRACE(texto);
        ConexionGrabadora cnn;
        QString script = QString::fromUtf8(texto);
        long afectados = 7;
        EjecutaScriptOracle(cnn, script, afectados);
        EXPECT_TRUE(cnn.llamadas.isEmpty());
        EXPECT_EQ(afectados, 7);
        EXPECT_EQ(script, QString::fromUtf8(texto).replace(u'\r', u' ')) << "keeps the normalised text";
    }
}

// Keywords split only as whole words outside quotes. LASTUPDATE, 'COMMIT', READ COMMITTED and 'x
// GO y' split nothing. An IF EXISTS piece is sent as it stands, unlike IF NOT EXISTS. Five Execute
// calls at one row each give 5.
TEST(EjecutaScriptOracle, PalabrasClaveSoloEnterasYFueraDeLiterales) {
    ConexionGrabadora cnn;
    QString script = QStringLiteral(
        "IF EXISTS (SELECT * FROM T WHERE A = 1) DROP TABLE T "
        "UPDATE T SET NOTA = 'INSERT DELETE ', LASTUPDATE = 1 WHERE B = 'COMMIT' "
        "SET TRANSACTION ISOLATION LEVEL READ COMMITTED "
        "INSERT INTO U (A) VALUES ('x GO y')");
    long afectados = 0;
    EjecutaScriptOracle(cnn, script, afectados);
    EXPECT_EQ(cnn.Llamadas(),
              Lista({"Execute IF EXISTS (SELECT * FROM T WHERE A = 1)", "Execute DROP TABLE T",
                     "Execute UPDATE T SET NOTA = 'INSERT DELETE ', LASTUPDATE = 1 WHERE B = 'COMMIT'",
                     "Execute SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
                     "Execute INSERT INTO U (A) VALUES ('x GO y')"}));
    EXPECT_EQ(afectados, 5);
}

// The guard's condition, rewritten and without its outer parentheses, goes to DevuelveFilas.
// Removing "with(nolock)" leaves the doubled blank in consulta. The guard rules only the INSERT
// that follows; the UPDATE always runs, giving 1 or 2 rows.
TEST(EjecutaScriptOracle, IfNotExistsEjecutaLaSentenciaSoloSinFilas) {
    const QString consulta = QStringLiteral("SELECT * FROM T  WHERE F = TO_DATE('01/03/2024','DD/MM/YYYY') AND (A = 1)");
    for (bool hayFilas : {false, true}) {
        SCOPED_TRACE(hayFilas);
        ConexionGrabadora cnn;
        if (hayFilas) cnn.consultasConFilas << consulta;
        QString script = QStringLiteral(
            "IF NOT EXISTS (SELECT * FROM dbo.T with(nolock) WHERE F = '01/03/2024' AND (A = 1))\r\n"
            "  INSERT INTO T (F, A) VALUES ('01/03/2024', 1)\r\nUPDATE U SET B = 2");
        long afectados = 0;
        EjecutaScriptOracle(cnn, script, afectados);
        QStringList esperadas{QStringLiteral("DevuelveFilas ") + consulta};
        if (!hayFilas) esperadas << "Execute INSERT INTO T (F, A) VALUES (TO_DATE('01/03/2024','DD/MM/YYYY'), 1)";
        esperadas << "Execute UPDATE U SET B = 2";
        EXPECT_EQ(cnn.Llamadas(), esperadas.join(u'\n').toStdString());
        EXPECT_EQ(afectados, hayFilas ? 1 : 2);
    }
}

// When no keyword splits the guard from its statement, the text after the condition's closing
// parenthesis is the guarded statement.
TEST(EjecutaScriptOracle, IfNotExistsConLaSentenciaEnLaMismaPieza) {
    ConexionGrabadora cnn;
    QString script = QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T) EXEC P_CARGA");
    long afectados = 0;
    EjecutaScriptOracle(cnn, script, afectados);
    EXPECT_EQ(cnn.Llamadas(), Lista({"DevuelveFilas SELECT 1 FROM T", "Execute EXEC P_CARGA"}));
}

// The second insert is refused, so the runner rolls back and rethrows ErrorSintaxis, even when the
// rollback fails too. The script keeps the text from the failing statement on, with COMMIT
// TRANSACTION cut to COMMIT. Only the first insert counts, giving 1.
TEST(EjecutaScriptOracle, UnaFallaDeshaceLaTransaccionDelScriptYConservaElError) {
    for (bool fallaRollback : {false, true}) {
        SCOPED_TRACE(fallaRollback);
        ConexionGrabadora cnn;
        cnn.fallaSi = QStringLiteral("(2)");
        cnn.fallaRollback = fallaRollback;
        QString script = QStringLiteral(
            "BEGIN TRANSACTION INSERT INTO T VALUES (1) INSERT INTO T VALUES (2) UPDATE U SET A = 1 COMMIT TRANSACTION");
        long afectados = 0;
        EXPECT_EQ(NumeroDeError([&] { EjecutaScriptOracle(cnn, script, afectados); }), errores::ErrorSintaxis);
        EXPECT_EQ(cnn.Llamadas(), Lista({"BeginTrans", "Execute INSERT INTO T VALUES (1)",
                                         "Execute INSERT INTO T VALUES (2)", "RollbackTrans"}));
        ASSERT_EQ(cnn.errores.Count(), 1);
        EXPECT_EQ(cnn.errores.Item(0).NativeError, 2627) << "the failing statement's error stays readable";
        EXPECT_EQ(script.toStdString(), "INSERT INTO T VALUES (2) UPDATE U SET A = 1 COMMIT");
        EXPECT_EQ(afectados, 1);
    }
}

// The transaction was committed before the DELETE failed, so no RollbackTrans follows. The error
// stops the script, and DROP TABLE U is never sent.
TEST(EjecutaScriptOracle, UnaFallaFueraDeTransaccionNoDeshaceNada) {
    ConexionGrabadora cnn;
    cnn.fallaSi = QStringLiteral("DELETE");
    QString script = QStringLiteral("BEGIN TRANS INSERT INTO T VALUES (1) COMMIT TRANS DELETE FROM T WHERE A = 2 DROP TABLE U");
    long afectados = 0;
    EXPECT_THROW(EjecutaScriptOracle(cnn, script, afectados), ErrorVB);
    EXPECT_EQ(cnn.Llamadas(), Lista({"BeginTrans", "Execute INSERT INTO T VALUES (1)", "CommitTrans",
                                     "Execute DELETE FROM T WHERE A = 2"}));
}

// The transaction is already open when rewriting the UPDATE throws LlamadaInvalida, so no Execute
// is sent but RollbackTrans is.
TEST(EjecutaScriptOracle, UnApostrofoSinParDeshaceLaTransaccion) {
    ConexionGrabadora cnn;
    QString script = QStringLiteral("BEGIN TRANSACTION UPDATE T SET A = 'x COMMIT TRANSACTION");
    long afectados = 0;
    EXPECT_EQ(NumeroDeError([&] { EjecutaScriptOracle(cnn, script, afectados); }), errores::LlamadaInvalida);
    EXPECT_EQ(cnn.Llamadas(), Lista({"BeginTrans", "RollbackTrans"}));
}

// After a statement runs, exactly one entry with 265929 is removed. Two such entries, or one with
// another number, stay in the collection.
TEST(EjecutaScriptOracle, UnAvisoSolitarioDelProveedorSeDescarta) {
    const struct {
        std::vector<qint64> avisos;
        int quedan;
    } casos[] = {{{265929}, 0}, {{265929, 265929}, 2}, {{-2147217900}, 1}};
    for (const auto& c : casos) {
        ConexionGrabadora cnn;
        cnn.avisosTrasEjecutar = c.avisos;
        QString script = QStringLiteral("DELETE FROM T");
        long afectados = 0;
        EjecutaScriptOracle(cnn, script, afectados);
        EXPECT_EQ(cnn.errores.Count(), c.quedan);
    }
}

// A discarded statement comes back empty, and its argument is emptied too. A kept one comes back
// unchanged, including one that holds SET NOCOUNT only inside a literal and IF EXISTS without NOT.
TEST(DescartaSentenciaNoOracle, DescartaNocountEIfNotExists) {
    const struct {
        const char* sentencia;
        bool descartada;
    } casos[] = {
        {"SET NOCOUNT ON", true},
        {"if not exists (select 1 from t)", true},
        {"IF NOT EXIST(SELECT 1 FROM T)", true},
        {"INSERT INTO T (A) VALUES ('SET NOCOUNT')", false},
        {"IF EXISTS (SELECT 1 FROM T)", false},
        {"UPDATE T SET A = 1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        QString sentencia = QString::fromUtf8(c.sentencia);
        const QString resultado = DescartaSentenciaNoOracle(sentencia);
        EXPECT_EQ(resultado, c.descartada ? QString() : QString::fromUtf8(c.sentencia));
        EXPECT_EQ(sentencia, resultado);
    }
}

// The adapter on a real connection of the embedded engine: the guard reads real rows and a
// refused statement leaves the table as it was, with its error in the collection.
class ConexionScriptAdoPrueba : public prueba::ConCarpeta {
protected:
    // The empty file is created before Open, in the folder the fixture provides. The primary key
    // on A makes a second insert of the same value be refused.
    void SetUp() override {
        QFile base(carpeta.archivo(QStringLiteral("PRUEBA.sqlite")));
        ASSERT_TRUE(base.open(QIODevice::WriteOnly));
        base.close();
        cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =PRUEBA;UId=PRUEBA;Pwd=PRUEBA;"));
        cnn.Execute(QStringLiteral("CREATE TABLE T (A INT NOT NULL PRIMARY KEY)"));
    }
    // Counts the rows through the RecordCount of a new recordset, so it reads what the table holds
    // after any rollback.
    long Filas() {
        return cnn.Execute(QStringLiteral("SELECT A FROM T"))->RecordCount();
    }
    ado::Connection cnn;
};

// afectados is shared by both runs. The guard finds the row on the second run, so only one insert
// is counted and the table keeps one row.
TEST_F(ConexionScriptAdoPrueba, GuardaYTransaccionSobreLaConexion) {
    ConexionScriptAdo adaptador(cnn);
    long afectados = 0;
    for (int vez = 0; vez < 2; ++vez) {
        QString script = QStringLiteral("IF NOT EXISTS (SELECT * FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1)");
        EjecutaScriptOracle(adaptador, script, afectados);
    }
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(afectados, 1);

    QString script = QStringLiteral(
        "BEGIN TRANSACTION\r\nINSERT INTO T (A) VALUES (2)\r\nINSERT INTO T (A) VALUES (1)\r\nCOMMIT TRANSACTION");
    EXPECT_THROW(EjecutaScriptOracle(adaptador, script, afectados), ErrorVB);
    bool duplicada = false;
    // The whole collection is searched, because the refused insert's entry may not come first.
    for (int i = 0; i < cnn.Errors().Count(); ++i) duplicada |= cnn.Errors().Item(i).NativeError == 2627;
    EXPECT_TRUE(duplicada) << "the refused insert's error survives the rollback";
    EXPECT_EQ(Filas(), 1) << "the script's first insert was rolled back";
}

}  // namespace
}  // namespace kv::oracle
