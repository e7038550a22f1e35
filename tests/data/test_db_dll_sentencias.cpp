// Recordsets and action statements: the marker rule, the error collection left for the
// callers, the statement runner that reads it, closing recordsets.
#include "comun/fixture_db_dll.h"
#include "data/sentencia.h"
#include "platform/basic/conversiones.h"

namespace kv::prueba {

namespace {

long Cuenta(DB_Dll& db, const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, &db.gCnn);
    return static_cast<long>(ValorNumerico(rs.Fields(0).Value()));
}

}  // namespace

TEST_F(ConBaseDemo, ReglaDeLaMarcaEnSentenciasDeAccion) {
    DB_Dll& db = ConectaGlobal();
    struct Caso {
        const char* entrada;
        const char* enviada;
    };
    const Caso casos[] = {
        // Without CREATE and DROP the marker goes, whatever the case of its letters.
        {"UPDATE @admin_V_TA_Cajas SET DESCRIPCION = 'x'", "UPDATE V_TA_Cajas SET DESCRIPCION = 'x'"},
        {"DELETE FROM @ADMIN_V_TA_Cajas", "DELETE FROM V_TA_Cajas"},
        // CREATE and DROP with DELETE, or with the marker: the marker goes.
        {"CREATE TABLE T1 (A INT) DROP TABLE T1 DELETE FROM @Admin_V_TA_Cajas",
         "CREATE TABLE T1 (A INT) DROP TABLE T1 DELETE FROM V_TA_Cajas"},
        {"CREATE TABLE T2 (A INT) INSERT INTO T2 SELECT COUNT(*) FROM @Admin_V_TA_Cajas DROP TABLE T2",
         "CREATE TABLE T2 (A INT) INSERT INTO T2 SELECT COUNT(*) FROM V_TA_Cajas DROP TABLE T2"},
        // A work-table script without the marker goes through the synonym rule.
        {"CREATE TABLE T3 (A INT) DROP TABLE T3", "CREATE TABLE T3 (A INT) DROP TABLE T3"},
    };
    Ejecuta(db, QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'Caja')"));
    for (const Caso& c : casos) {
        QString s = QString::fromUtf8(c.entrada);
        long n = 0;
        db.EjecutaConsultaSQL(s, n);
        EXPECT_EQ(s, QString::fromUtf8(c.enviada));
        EXPECT_EQ(db.gCnn.Errors().Count(), 0) << c.entrada;
    }
    EXPECT_EQ(Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas")), 0);
}

// For a user who is not an administrator only a work-table script (CREATE and DROP, no
// DELETE, no marker) reads the confidential tables through their synonym views; every other
// action statement, an UPDATE of a confidential table among them, runs on the real table.
TEST_F(ConBaseDemo, ReglaDeLaMarcaParaQuienNoEsAdministrador) {
    DB_Dll& db = ConectaGlobal();
    Ejecuta(db, QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CONFIDENCIAL) VALUES "
                               "('1', 'Caja', 0), ('2', 'Sueldos directorio', 1)"));
    Ejecuta(db, QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'Caja')"));
    struct Caso {
        bool admin;
        const char* entrada;
        const char* enviada;
        long vistas;  // rows the script copied into the work table
    };
    const Caso casos[] = {
        {false, "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM MA_CUENTAS",
         "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM SS_MA_CUENTAS", 1},
        {false, "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM @Admin_MA_CUENTAS",
         "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM MA_CUENTAS", 2},
        {false, "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM MA_CUENTAS "
                "DELETE FROM VISTAS WHERE 1 = 0",
         "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM MA_CUENTAS "
         "DELETE FROM VISTAS WHERE 1 = 0", 2},
        {true, "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM MA_CUENTAS",
         "DROP TABLE VIEJA CREATE TABLE VISTAS (CODIGO VARCHAR(15)) INSERT INTO VISTAS SELECT CODIGO FROM MA_CUENTAS", 2},
    };
    for (const Caso& c : casos) {
        Ejecuta(db, QStringLiteral("CREATE TABLE VIEJA (A INT)"));
        db.gEsAdmin = c.admin;
        QString s = QString::fromUtf8(c.entrada);
        long n = 0;
        db.EjecutaConsultaSQL(s, n);
        EXPECT_EQ(s, QString::fromUtf8(c.enviada));
        EXPECT_EQ(db.gCnn.Errors().Count(), 0) << c.entrada;
        EXPECT_EQ(Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM VISTAS")), c.vistas) << c.entrada;
        Ejecuta(db, QStringLiteral("DROP TABLE VISTAS"));
    }

    db.gEsAdmin = false;
    QString cambio = QStringLiteral("UPDATE V_TA_Cajas SET DESCRIPCION = 'Otra'");
    long n = 0;
    db.EjecutaConsultaSQL(cambio, n);
    EXPECT_EQ(cambio, QStringLiteral("UPDATE V_TA_Cajas SET DESCRIPCION = 'Otra'"));
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(n, 1);
}

TEST_F(ConBaseDemo, SentenciaFallidaDejaSuErrorYLaSiguienteLoLimpia) {
    DB_Dll& db = ConectaGlobal();
    QString alta = QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'Caja')");
    long n = 0;
    db.EjecutaConsultaSQL(alta, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);

    db.EjecutaConsultaSQL(alta, n);  // the same key again: raises nothing, reports in the collection
    ASSERT_GT(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, 2627);
    EXPECT_FALSE(db.gCnn.Errors().Item(0).Description.isEmpty());

    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_Cajas SET DESCRIPCION = 'Otra'"), &n);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(guion->preguntas().empty());
}

// A value too long for its column aborts the statement; the truncation stays where the
// caller looks, so the caller knows nothing was written.
// A statement the database refuses gives its errors with the statement, and the collection is
// left empty; one it runs gives none.
TEST_F(ConBaseDemo, LaSentenciaRechazadaDaSusErroresConLaSentencia) {
    DB_Dll& db = ConectaGlobal();
    const QString menu = QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('A', 'P', 'N')");
    long filas = -1;
    EXPECT_FALSE(EjecutaSentencia(db, menu, &filas));
    EXPECT_EQ(filas, 1);

    const QString mala = QStringLiteral("INSERT INTO T_NO_EXISTE VALUES (1)");
    const auto falla = EjecutaSentencia(db, mala);
    ASSERT_TRUE(falla);
    EXPECT_EQ(falla->sentencia, mala);
    EXPECT_EQ(falla->error.NativeError, 208);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    const ErrorVB e = falla->ComoError(QStringLiteral("Prueba"));
    EXPECT_EQ(e.Number, falla->error.Number);
    EXPECT_EQ(e.Description, falla->error.Description + QStringLiteral("\r\n") + mala);
    EXPECT_EQ(e.Source, QStringLiteral("Prueba"));

    // A duplicate also leaves the server's notice that the statement was terminated: it is
    // no error of its own.
    const auto duplicada = EjecutaSentencia(db, menu);
    ASSERT_TRUE(duplicada);
    ASSERT_EQ(duplicada->errores.size(), 1u);
    EXPECT_EQ(duplicada->error.NativeError, 2627);
    EXPECT_EQ(duplicada->errores.front().NativeError, 2627);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
}

TEST_F(ConBaseDemo, TruncadoQuedaEnLaColeccion) {
    DB_Dll& db = ConectaGlobal();
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS) VALUES ('123456789')"));
    ASSERT_GT(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, 8152);
    EXPECT_EQ(Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas")), 0);
}

TEST_F(ConBaseDemo, EjecutaConsultaDevuelveElResultadoPedido) {
    DB_Dll& db = ConectaGlobal();
    Ejecuta(db, QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'Caja')"));
    std::shared_ptr<ado::Recordset> rs;
    QString s = QStringLiteral("SELECT DESCRIPCION FROM @Admin_V_TA_Cajas");
    long n = 0;
    db.EjecutaConsultaSQL(s, n, &rs);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(TextoCanonico((*rs)["DESCRIPCION"]), QStringLiteral("Caja"));
}

TEST_F(ConBaseDemo, AbrirRecordsetCierraElAnteriorYQuitaLaMarca) {
    DB_Dll& db = ConectaGlobal();
    Ejecuta(db, QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'Caja'), ('2', 'Otra')"));
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas WHERE IDCAJAS = '1'"), rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    QString s = QStringLiteral("SELECT * FROM @ADMIN_V_TA_Cajas ORDER BY IDCAJAS");
    db.AbrirRecordset(s, rs);  // already open: closed and reopened
    EXPECT_EQ(s, QStringLiteral("SELECT * FROM V_TA_Cajas ORDER BY IDCAJAS"));
    EXPECT_EQ(rs.RecordCount(), 2);
    db.CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    db.CierraRecordset(rs);  // closing a closed one does nothing
    EXPECT_TRUE(guion->preguntas().empty());
}

TEST_F(ConBaseDemo, AbrirRecordsetEnOtraConexion) {
    DB_Dll& db = ConectaGlobal();
    DB_Dll otra;
    Conecta(otra);
    Ejecuta(otra, QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS) VALUES ('9')"));
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs, &otra.gCnn);
    EXPECT_EQ(rs.RecordCount(), 1);
}

}  // namespace kv::prueba
