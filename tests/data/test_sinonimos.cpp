#include "data/sinonimos.h"

#include <gtest/gtest.h>

namespace kv {

struct CasoSinonimo {
    const char* entrada;
    bool admin;
    bool confidencialidad;
    const char* salida;
};

// The case by its name in a failure message, not as raw bytes.
void PrintTo(const CasoSinonimo& c, std::ostream* os) { *os << (c.entrada ? c.entrada : "") << (c.admin ? " (admin)" : "") << (c.confidencialidad ? " (confidencial)" : ""); }

class SinonimosTabla : public ::testing::TestWithParam<CasoSinonimo> {};

TEST_P(SinonimosTabla, Reescribe) {
    const auto& c = GetParam();
    EXPECT_EQ(SinonimosConfidenciales(QString::fromUtf8(c.entrada), c.admin, c.confidencialidad),
              QString::fromUtf8(c.salida));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SinonimosTabla,
    ::testing::Values(
        // Administrators read the real objects; the marker never reaches the server.
        CasoSinonimo{"SELECT * FROM @Admin_MA_CUENTAS WHERE 1=1", true, false, "SELECT * FROM MA_CUENTAS WHERE 1=1"},
        CasoSinonimo{"SELECT * FROM MA_CUENTAS WHERE 1=1", true, true, "SELECT * FROM MA_CUENTAS WHERE 1=1"},
        CasoSinonimo{"SELECT * FROM MA_CUENTAS WHERE 1=1", false, false, "SELECT * FROM SS_MA_CUENTAS WHERE 1=1"},
        CasoSinonimo{"select * from ma_cuentas where 1=1", false, false, "select * from SS_MA_CUENTAS where 1=1"},
        // With the setting off, a statement that names MV_ASIENTOS anywhere is left alone.
        CasoSinonimo{"SELECT MV_ASIENTOS.CUENTA FROM MV_ASIENTOS , MA_CUENTAS X", false, false,
                     "SELECT MV_ASIENTOS.CUENTA FROM MV_ASIENTOS , MA_CUENTAS X"},
        CasoSinonimo{"SELECT MV_ASIENTOS.CUENTA FROM MV_ASIENTOS , MA_CUENTAS X", false, true,
                     "SELECT SS_MV_ASIENTOS.CUENTA FROM SS_MV_ASIENTOS , SS_MA_CUENTAS X"},
        // Every layout is mapped: end of text, after a comma, before ")", after a tab or a line break.
        CasoSinonimo{"SELECT * FROM MA_CUENTAS", false, false, "SELECT * FROM SS_MA_CUENTAS"},
        CasoSinonimo{"SELECT * FROM MA_CUENTAS,V_TA_CAJAS", false, false, "SELECT * FROM SS_MA_CUENTAS,SS_V_TA_CAJAS"},
        CasoSinonimo{"SELECT * FROM (SELECT * FROM\tV_TA_DEPOSITO)", false, false,
                     "SELECT * FROM (SELECT * FROM\tSS_V_TA_DEPOSITO)"},
        CasoSinonimo{"SELECT *\r\nFROM V_TA_FAMILIAS\r\n", false, false, "SELECT *\r\nFROM SS_V_TA_FAMILIAS\r\n"},
        CasoSinonimo{"SELECT * FROM AC_CUENTASDIARIO_CCOSTO, AC_CUENTASDIARIO", false, false,
                     "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO, SS_AC_CUENTASDIARIO"},
        CasoSinonimo{"SELECT {MA_CUENTAS.CODIGO} FROM dbo.MA_CUENTAS", false, false,
                     "SELECT {SS_MA_CUENTAS.CODIGO} FROM dbo.SS_MA_CUENTAS"},
        // Only this company's own names map: unqualified or qualified by dbo, bracketed or not,
        // also as a column's table. A name qualified by another database or a server points to
        // another company and stays as written.
        CasoSinonimo{"SELECT [dbo].[MA_CUENTAS].CODIGO, dbo.MA_CUENTAS.NOMBRE FROM [dbo].[MA_CUENTAS]", false, false,
                     "SELECT [dbo].[SS_MA_CUENTAS].CODIGO, dbo.SS_MA_CUENTAS.NOMBRE FROM [dbo].[SS_MA_CUENTAS]"},
        CasoSinonimo{"SELECT * FROM [SRV].[DEST].dbo.MA_CUENTAS A, MA_CUENTAS B", false, false,
                     "SELECT * FROM [SRV].[DEST].dbo.MA_CUENTAS A, SS_MA_CUENTAS B"},
        CasoSinonimo{"SELECT * FROM SRV.DEST.dbo.MA_CUENTAS, DEST.dbo.V_TA_CAJAS, DEST..MA_CUENTAS", false, false,
                     "SELECT * FROM SRV.DEST.dbo.MA_CUENTAS, DEST.dbo.V_TA_CAJAS, DEST..MA_CUENTAS"},
        CasoSinonimo{"SELECT DEST.dbo.MA_CUENTAS.CODIGO FROM \"DEST\".\"dbo\".\"MA_CUENTAS\", [DEST]..[MA_CUENTAS]", false, false,
                     "SELECT DEST.dbo.MA_CUENTAS.CODIGO FROM \"DEST\".\"dbo\".\"MA_CUENTAS\", [DEST]..[MA_CUENTAS]"},
        // Another schema of the same company is not the program's: its name is left too.
        CasoSinonimo{"SELECT * FROM otro.MA_CUENTAS", false, false, "SELECT * FROM otro.MA_CUENTAS"},
        // Names that only contain a confidential name, and text inside literals, stay.
        CasoSinonimo{"SELECT * FROM MA_CUENTASADIC WHERE D = 'MA_CUENTAS '", false, false,
                     "SELECT * FROM MA_CUENTASADIC WHERE D = 'MA_CUENTAS '"},
        // The marker anywhere brings back the real accounts table too.
        CasoSinonimo{"SELECT * FROM MA_CUENTAS , @Admin_V_TA_CAJAS ", false, false,
                     "SELECT * FROM MA_CUENTAS , V_TA_CAJAS "},
        CasoSinonimo{"UPDATE @admin_V_TA_Cajas SET X = 1", false, false, "UPDATE V_TA_Cajas SET X = 1"},
        // Quoted text is the user's data: the marker and the table names inside it stay as typed,
        // for administrators and for everyone else.
        CasoSinonimo{"UPDATE T SET MAIL = 'correo x@Admin_ventas.com'", true, false,
                     "UPDATE T SET MAIL = 'correo x@Admin_ventas.com'"},
        CasoSinonimo{"UPDATE @Admin_V_TA_CAJAS SET D = 'x@Admin_y SS_MA_CUENTAS ''@admin_'''", false, false,
                     "UPDATE V_TA_CAJAS SET D = 'x@Admin_y SS_MA_CUENTAS ''@admin_'''"}));

TEST(Sinonimos, QuitaLaMarcaSinImportarMayusculas) {
    EXPECT_EQ(QuitaMarcaAdmin("UPDATE @admin_V_TA_Cajas SET a=1; SELECT * FROM @ADMIN_MA_CUENTAS"),
              "UPDATE V_TA_Cajas SET a=1; SELECT * FROM MA_CUENTAS");
    EXPECT_EQ(QuitaMarcaAdmin("INSERT INTO @Admin_T VALUES('a@Admin_b', '@ADMIN_')"),
              "INSERT INTO T VALUES('a@Admin_b', '@ADMIN_')");
}

}  // namespace kv

#include "comun/base_demo.h"
#include "comun/comun.h"
#include "data/db_dll.h"
#include "data/sesion.h"

namespace kv {

// A user who is not an administrator reads the synonym view through the global object;
// the same statement of an administrator reads the real table.
TEST(SinonimosEnDBDll, AbrirRecordsetLeeLaVistaSegunElUsuario) {
    prueba::CarpetaPrueba carpeta;
    prueba::CreaBaseVacia(carpeta.ruta(), "DEMO");
    ReiniciaObjetosDB();
    DB_Dll& db = gDB();
    db.gServidor = "SQLITE";
    db.gDBName = db.gUsuario = db.gUserPassWord = "DEMO";
    db.OpenServerADODB(false, 3, {}, false, false);
    ASSERT_TRUE(db.gOpenFlag);
    ado::Recordset rs;
    QString sql = "SELECT * FROM MA_CUENTAS WHERE 1=0";
    db.gEsAdmin = false;
    SesionGlobal().gSSConfidencialidad = false;
    db.AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, "SELECT * FROM SS_MA_CUENTAS WHERE 1=0");
    db.gEsAdmin = true;
    sql = "SELECT * FROM @Admin_MA_CUENTAS WHERE 1=0";
    db.AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, "SELECT * FROM MA_CUENTAS WHERE 1=0");
    db.CierraRecordset(rs);
    ReiniciaObjetosDB();
}

}  // namespace kv
