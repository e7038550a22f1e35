// The data layer's error dialog and its VQERR.LOG line; the schema checks; the SQL literals.
#include "comun/fixture_db_dll.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/conversiones.h"

#include <QDir>
#include <QFile>

namespace kv::prueba {

// Failures other than a lost connection go to the data layer's dialog: Retry opens again,
// Ignore goes on with the recordset closed; each answer is a line of the log.
TEST_F(ConBaseDemo, TratamientoErroresEnAbrirRecordsetEscribeLaLinea) {
    // ConectaGlobal gives the connected global object, whose gCnn.Errors() still holds the failure
    // that was shown.
    DB_Dll& db = ConectaGlobal();
    ado::Recordset rs;
    // Retry opens again, which fails again. Ignore ends the loop with the recordset closed while
    // the connection stays flagged open.
    guion->Responde(respuesta::Retry);
    guion->Responde(respuesta::Ignore);
    db.AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_TRUE(db.gOpenFlag);
    ASSERT_EQ(guion->preguntas().size(), 2u);
    const auto& p = guion->preguntas()[0];
    ASSERT_GT(db.gCnn.Errors().Count(), 0);
    const ado::Error e = db.gCnn.Errors().Item(0);
    // The dialog text comes from the first error in the connection's collection: the number in
    // brackets, then the description trimmed.
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(e.Number) + ") " +
                            e.Description.trimmed();
    EXPECT_EQ(p.texto, mensaje);
    // The title ends with the routine, the fixed text and a 5. It begins with the error's source,
    // not with the routine's dash.
    EXPECT_TRUE(p.titulo.endsWith(QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 "))) << p.titulo.toStdString();
    EXPECT_FALSE(p.titulo.startsWith(QStringLiteral(" - ")));  // the error's source comes first
    // The timestamp is a fixed value, written month-day-year as LineaLogErrores shows with
    // 12-31-2026.
    const QString linea = QStringLiteral("03-07-2026 14:05:09 Rutina: - AbrirRecordset Mensaje ") + mensaje +
                          QStringLiteral(" Respondió : ");
    EXPECT_EQ(carpeta.Lee(QStringLiteral("VQERR.LOG")),
              AWindows1252(linea + "Reintentar\r\n" + linea + "Ignorar\r\n"));
    EXPECT_EQ(p.estilo, 18);
}

TEST_F(ConBaseDemo, TratamientoErroresFormas) {
    // A DB_Dll that was never connected: TratamientoErrores needs no connection.
    DB_Dll db;
    const ErrorVB error(53, QStringLiteral("  No se encontró el archivo  "), QStringLiteral("Origen"));

    // Error 0: nothing shown, nothing written, not even the file.
    EXPECT_EQ(db.TratamientoErrores(ErrorVB(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("VQERR.LOG"))));

    // No routine, OK-only box: the title has no routine and the line no answer word.
    EXPECT_EQ(db.TratamientoErrores(error, 0), respuesta::OK);
    EXPECT_EQ(guion->preguntas().back().titulo, QStringLiteral("Origen Aviso al operador!!! - 5 "));
    EXPECT_EQ(guion->preguntas().back().estilo, 0);
    // The padded description is trimmed in the line. With no routine, nothing follows Rutina:,
    // which leaves two spaces.
    EXPECT_EQ(carpeta.Lee(QStringLiteral("VQERR.LOG")),
              AWindows1252(QStringLiteral("03-07-2026 14:05:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (53) "
                                          "No se encontró el archivo Respondió : \r\n")));

    // A chosen log file takes the line; the program folder's log is left alone.
    QFile::remove(carpeta.archivo(QStringLiteral("VQERR.LOG")));
    db.SetArchivoErrores(carpeta.archivo(QStringLiteral("otro.log")));
    EXPECT_EQ(db.ArchivoErrores(), carpeta.archivo(QStringLiteral("otro.log")));
    guion->Responde(respuesta::Ignore);
    // The routine "Rutina  " is trimmed and written after a dash. The scripted Ignore is returned
    // and logged as Ignorar.
    EXPECT_EQ(db.TratamientoErrores(error, std::nullopt, QStringLiteral("Rutina  ")), respuesta::Ignore);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("otro.log")),
              AWindows1252(QStringLiteral("03-07-2026 14:05:09 Rutina: - Rutina Mensaje Ha ocurrido el Siguiente "
                                          "Error (53) No se encontró el archivo Respondió : Ignorar\r\n")));
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("VQERR.LOG"))));

    // A log that cannot be written loses its line, and the answer still counts.
    db.SetArchivoErrores(carpeta.archivo(QStringLiteral("no/existe/VQERR.LOG")));
    guion->Responde(respuesta::Retry);
    EXPECT_EQ(db.TratamientoErrores(error), respuesta::Retry);
}

// Each answer code maps to its Spanish word, and 1 maps to an empty word. The message " m " is
// trimmed, and the time is written month-day-year with a 24-hour clock.
TEST(LineaLogErrores, PalabrasDeRespuesta) {
    const QDateTime t(QDate(2026, 12, 31), QTime(23, 59, 58));
    const std::pair<int, const char*> casos[] = {{4, "Reintentar"}, {5, "Ignorar"}, {3, "Abortar"}, {2, "Cancelar"},
                                                 {6, "Sí"},         {7, "No"},      {1, ""}};
    for (const auto& [r, palabra] : casos)
        EXPECT_EQ(LineaLogErrores(t, QStringLiteral("X"), QStringLiteral(" m "), r),
                  QStringLiteral("12-31-2026 23:59:58 Rutina: - X Mensaje m Respondió : ") + QString::fromUtf8(palabra));
}

// ---------------------------------------------------------------- schema

TEST_F(ConBaseDemo, TablasYColumnas) {
    // Table and column names are trimmed and matched without regard to case.
    DB_Dll& db = ConectaGlobal();
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("  ta_usuarios ")));
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_NADA")));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral(" administrador ")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NADA")));
    // NOMBRE exists in TA_USUARIOS but not here, so the check is made per table.
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("V_TA_Cajas"), QStringLiteral("NOMBRE")));

    // AddField trims the table and column names and adds a default constraint named
    // DF_<table>_<column>, which is read back from SQLite's sqlite_master.
    db.AddField(QStringLiteral(" TA_USUARIOS "), QStringLiteral(" NIVEL "), QStringLiteral("INT"), false, Valor(0));
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NIVEL")));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TA_USUARIOS'"), &db.gCnn);
    EXPECT_TRUE(TextoCanonico(rs.Fields(0).Value()).contains(QStringLiteral("CONSTRAINT DF_TA_USUARIOS_NIVEL DEFAULT (0)")));

    // VerCampoDB adds the missing column with its type and default, and reports true.
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("V_TA_Cajas"), QStringLiteral("EXTRA"), true, QStringLiteral("VARCHAR(4)"),
                              true, Valor(QStringLiteral("'A'"))));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("V_TA_Cajas"), QStringLiteral("EXTRA")));
    // For a missing table it still returns true but creates nothing, as the next check shows.
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_NADA"), QStringLiteral("X"), true, QStringLiteral("INT"), true));
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_NADA")));
    EXPECT_TRUE(guion->preguntas().empty());
}

TEST_F(ConBaseDemo, ColumnasEnOracleSiempreExisten) {
    // With an Oracle provider string, ExisteCampoDB reports any column as present.
    gDB().gCnn.ConnectionString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORA;");
    EXPECT_TRUE(gDB().ExisteCampoDB(QStringLiteral("CUALQUIERA"), QStringLiteral("NADA")));
}

TEST_F(ConBaseDemo, CatalogoIlegibleVaAlDialogo) {
    DB_Dll db;  // never opened
    guion->Responde(respuesta::Abort);
    // Reading the catalogue of an unopened connection fails into the dialog under routine
    // VerificaCampos, which also writes the log line.
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].titulo.endsWith(QStringLiteral(" - VerificaCampos Aviso al operador!!! - 5 ")));
    EXPECT_TRUE(carpeta.Lee(QStringLiteral("VQERR.LOG")).contains("Rutina: - VerificaCampos Mensaje"));
}

// ---------------------------------------------------------------- literals

TEST(SQLValue, Literales) {
    DB_Dll db;
    // Null becomes NULL, but 0 when the second argument is "@"; an empty string likewise becomes
    // '' or 0.
    EXPECT_EQ(db.SQLValue(Valor::Null()), QStringLiteral("NULL"));
    EXPECT_EQ(db.SQLValue(Valor::Null(), QStringLiteral("@")), QStringLiteral("0"));
    EXPECT_EQ(db.SQLValue(QString()), QStringLiteral("''"));
    EXPECT_EQ(db.SQLValue(QString(), QStringLiteral("@")), QStringLiteral("0"));
    // The default quote doubles embedded quotes, while an empty quote argument inserts the text as
    // it is.
    EXPECT_EQ(db.SQLValue(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(db.SQLValue(QStringLiteral("O'Brien"), QStringLiteral("")), QStringLiteral("O'Brien"));
    // With "@" the comma becomes a decimal point, and values are rounded to four decimals, so
    // 1.23456 gives 1.2346.
    EXPECT_EQ(db.SQLValue(QStringLiteral("12,5"), QStringLiteral("@")), QStringLiteral("12.5"));
    EXPECT_EQ(db.SQLValue(12.5, QStringLiteral("@")), QStringLiteral("12.5"));
    EXPECT_EQ(db.SQLValue(QStringLiteral("1.23456"), QStringLiteral("@")), QStringLiteral("1.2346"));
    EXPECT_EQ(db.SQLValue(QStringLiteral("-3"), QStringLiteral("@")), QStringLiteral("-3"));
    // "#" also gives the bare number.
    EXPECT_EQ(db.SQLValue(QStringLiteral("7"), QStringLiteral("#")), QStringLiteral("7"));
    // For text, SQLValue2 gives the same literal as SQLValue.
    EXPECT_EQ(db.SQLValue2(QStringLiteral("a'b")), db.SQLValue(QStringLiteral("a'b")));
}

TEST(SQLValue, ClasesDeTipos) {
    // Checks every code from 0 to 205 against each classifier. ADOComilla returns a quote exactly
    // for the date and text codes.
    for (int t = 0; t <= 205; ++t) {
        const bool fecha = t == 7 || t == 64 || t == 133 || t == 134 || t == 135 || t == 137;
        const bool texto = t == 8 || t == 129 || t == 130 || (t >= 200 && t <= 203);
        const bool numero = (t >= 2 && t <= 5) || t == 14 || (t >= 16 && t <= 21) || t == 131;
        EXPECT_EQ(DB_Dll::adodate(t), fecha) << t;
        EXPECT_EQ(DB_Dll::ADOText(t), texto) << t;
        EXPECT_EQ(DB_Dll::ADONumeric(t), numero) << t;
        EXPECT_EQ(DB_Dll::ADOComilla(t), fecha || texto ? QStringLiteral("'") : QString()) << t;
        EXPECT_EQ(DB_Dll::ADOCurrency(t), t == 6) << t;
        EXPECT_EQ(DB_Dll::ADOBoolean(t), t == 11) << t;
    }
}

}  // namespace kv::prueba
