// Values stored into typed columns: converted as SQL Server converts them, or the statement
// refused with its error and nothing of it stored, whichever way the statement stores them
// (VALUES with or without the column list, INSERT ... SELECT of a literal, of a column or of
// a whole row with "*", UPDATE of a literal or of a column).
#include "casos_dialecto.h"
#include "formas_guardado.h"

#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"

namespace kv::ado {
namespace {

const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;");
const QStringList kColumnas = {"C", "I", "Y", "B", "D", "M", "SM", "F", "SD", "DD", "G"};

class Guardados : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
        cn.Execute(QStringLiteral("CREATE TABLE DESTINO (C VARCHAR(4) PRIMARY KEY, I INT, Y TINYINT, B BIT, D DECIMAL(9,2), "
                                  "M MONEY, SM SMALLMONEY, F DATETIME, SD SMALLDATETIME, DD DATE, G BIGINT)"));
        // The source of INSERT ... SELECT and UPDATE from a column keeps each value as written;
        // FUENTE has DESTINO's columns without their types, for INSERT ... SELECT *.
        cn.Execute(QStringLiteral("CREATE TABLE ORIGEN (X)"));
        cn.Execute(QStringLiteral("CREATE TABLE FUENTE (%1)").arg(kColumnas.join(QLatin1String(", "))));
    }
    // The stored value with its SQLite type, or "-" when the row is not there.
    QString Guardado(const QString& columna, const QString& clave = QStringLiteral("k")) const {
        const QStringList r = prueba::ConsultaEnBase(
            archivo, QStringLiteral("SELECT quote(%1)||typeof(%1) FROM DESTINO WHERE C = '%2'").arg(columna, clave));
        return r.isEmpty() ? QStringLiteral("-") : r.front();
    }
    qint64 Nativo(const QString& sql) { return casos::Nativo(cn, sql); }
    QString archivo;
    Connection cn;
};

struct Caso {
    const char* valor;     // as written in the statement
    const char* columna;
    const char* guardado;  // quote(value)||typeof(value) as stored; null when refused
    qint64 nativo;         // SQL Server's error when refused
};

// clang-format off
const Caso kCasos[] = {
    {"'5'",                  "I",  "5integer", 0},
    {"' 12 '",               "I",  "12integer", 0},
    {"''",                   "I",  "0integer", 0},
    {"1.9",                  "I",  "1integer", 0},
    {"-7",                   "I",  "-7integer", 0},
    {"NULL",                 "I",  "NULLnull", 0},
    {"'1.5'",                "I",  nullptr, 245},
    {"'abc'",                "I",  nullptr, 245},
    {"'5 OR 1=1'",           "I",  nullptr, 245},
    {"3000000000",           "I",  nullptr, 8115},
    {"'3000000000'",         "I",  nullptr, 248},
    {"300",                  "Y",  nullptr, 220},
    {"'TRUE'",               "B",  "1integer", 0},
    {"5",                    "B",  "1integer", 0},
    {"'x'",                  "B",  nullptr, 245},
    {"' 12.345 '",           "D",  "12.35real", 0},
    {"'abc'",                "D",  nullptr, 8114},
    {"'12345678'",           "D",  nullptr, 8115},
    {"' 7.25 '",             "M",  "7.25real", 0},
    {"'7.123456'",           "M",  "7.1235real", 0},
    {"'abc'",                "M",  nullptr, 235},
    {"'300000'",             "SM", nullptr, 8115},
    {"'15/01/2024'",         "F",  "'2024-01-15 00:00:00'text", 0},
    {"'2024-01-15 10:30:00'", "F", "'2024-01-15 10:30:00'text", 0},
    {"45",                   "F",  "'1900-02-15 00:00:00'text", 0},
    {"'31/02/2024'",         "F",  nullptr, 242},
    {"'abc'",                "F",  nullptr, 241},
    {"'15/01/2024 10:30:45'", "SD", "'2024-01-15 10:31:00'text", 0},
    {"'01/01/2080'",         "SD", nullptr, 242},
    {"'15/01/2024 10:30'",   "DD", "'2024-01-15 00:00:00'text", 0},
    // Money texts as SQL Server reads them: a currency sign, thousands commas.
    {"'$1,000.50'",          "M",  "1000.5real", 0},
    {"'1,000'",              "M",  "1000integer", 0},
    {"' -$5 '",              "SM", "-5integer", 0},
    {"'$-1,234,567.8'",      "M",  "-1234567.8real", 0},
    {"'1.000,50'",           "M",  nullptr, 235},
    {"',5'",                 "M",  nullptr, 235},
    {"'$'",                  "M",  "0integer", 0},
    {"'1,000'",              "D",  nullptr, 8114},
    // Ranges: BIGINT's largest value has no double, 2^63 is past it.
    {"9223372036854775807",  "G",  "9223372036854775807integer", 0},
    {"-9223372036854775808", "G",  "-9223372036854775808integer", 0},
    {"9223372036854775808",  "G",  nullptr, 8115},
    {"'300000'",             "M",  "300000integer", 0},
    {"214748.3647",          "SM", "214748.3647real", 0},
    {"214748.3648",          "SM", nullptr, 8115},
    // DATETIME keeps 1/300 s: .999 is the next second, here the next day.
    {"'31/12/2024 23:59:59.999'", "F", "'2025-01-01 00:00:00'text", 0},
    {"'31/12/2024 23:59:59.998'", "F", "'2024-12-31 23:59:59'text", 0},
    // A number below a double's range is 0, whether written or read from a column.
    {"1e-400",               "F",  "'1900-01-01 00:00:00'text", 0},
};
// clang-format on

TEST_F(Guardados, CadaFormaConvierteOComoElServidorRechazaSinGuardarNada) {
    for (const Caso& c : kCasos) {
        const QString valor = QString::fromUtf8(c.valor), columna = QString::fromUtf8(c.columna);
        const QStringList todos = casos::FilaConValor(kColumnas, columna, valor);
        cn.Execute(QStringLiteral("DELETE FROM ORIGEN"));
        cn.Execute(QStringLiteral("DELETE FROM FUENTE"));
        ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("INSERT INTO ORIGEN VALUES (%1)").arg(valor)));
        ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("INSERT INTO FUENTE VALUES (%1)").arg(todos.join(QLatin1String(", ")))));
        for (const casos::FormaGuardado& f : casos::FormasDeGuardar(columna, valor, todos)) {
            SCOPED_TRACE(std::string(c.valor) + " en " + c.columna + ", " + f.nombre);
            cn.Execute(QStringLiteral("DELETE FROM DESTINO"));
            if (f.actualiza) cn.Execute(QStringLiteral("INSERT INTO DESTINO (C) VALUES ('k')"));
            EXPECT_EQ(Nativo(f.sentencia), c.nativo);
            // Refused: no row inserted, and the row updated keeps its Null.
            const QString nada = f.actualiza ? QStringLiteral("NULLnull") : QStringLiteral("-");
            EXPECT_EQ(Guardado(columna), c.guardado ? QString::fromUtf8(c.guardado) : nada);
        }
    }
}

// One refused value refuses the whole statement: no row of it stays, on any form.
TEST_F(Guardados, UnValorRechazadoDeshaceTodaLaSentencia) {
    ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("INSERT INTO ORIGEN VALUES ('1'), ('2'), ('dos'), ('4')")));
    EXPECT_EQ(Nativo(QStringLiteral("INSERT INTO DESTINO (C, I) VALUES ('a', '1'), ('b', 'x'), ('c', 3)")), 245);
    EXPECT_EQ(Nativo(QStringLiteral("INSERT INTO DESTINO (C, I) SELECT X, X FROM ORIGEN")), 245);
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT COUNT(*) FROM DESTINO")), QStringList{"0"});

    cn.Execute(QStringLiteral("INSERT INTO DESTINO (C, I, F) SELECT X, 0, '15/01/2024' FROM ORIGEN"));
    EXPECT_EQ(Nativo(QStringLiteral("UPDATE DESTINO SET I = C")), 245);
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT DISTINCT I FROM DESTINO")), QStringList{"0"});
    // The dates stored in the one form compare as dates.
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT COUNT(*) FROM DESTINO WHERE F = '2024-01-15 00:00:00'")),
              QStringList{"4"});
    // A select list's "alias = expression" stays an alias; its expression is the value converted.
    cn.Execute(QStringLiteral("INSERT INTO DESTINO (C, I) SELECT C = 'al', I = ' 8 '"));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT quote(I)||typeof(I) FROM DESTINO WHERE C = 'al'")),
              QStringList{"8integer"});
    // Within a script the statements before the refused one stay, as on the server.
    EXPECT_EQ(Nativo(QStringLiteral("UPDATE DESTINO SET I = 7 WHERE C = '1'\nUPDATE DESTINO SET I = 'siete' WHERE C = '2'")), 245);
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT C || '=' || I FROM DESTINO WHERE C IN ('1', '2') ORDER BY C")),
              (QStringList{"1=7", "2=0"}));
}

}  // namespace
}  // namespace kv::ado
