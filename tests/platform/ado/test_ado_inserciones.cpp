// INSERT ... VALUES of literals, which the engine compiles once per shape and runs again with
// other values: every value lands as the literal itself would have landed, the column checks
// and the rounding of amounts still apply, and a refused insert leaves the next one unharmed.
#include "casos_dialecto.h"

#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"

namespace kv::ado {
namespace {

const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;");
const QString kColumnas = QStringLiteral("(C, N, M, F, D, T)");

class Inserciones : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
        for (const char* tabla : {"COMPILADA", "ESCRITA"})
            cn.Execute(QStringLiteral("CREATE TABLE %1 (C VARCHAR(4) PRIMARY KEY, N INT, M MONEY, F FLOAT, D DATETIME, "
                                      "T VARCHAR(10))")
                           .arg(QLatin1String(tabla)));
    }
    // Each stored value with its SQLite type, row by row.
    QStringList Guardado(const char* tabla) const {
        return prueba::ConsultaEnBase(
            archivo, QStringLiteral("SELECT quote(C)||typeof(C)||' '||quote(N)||typeof(N)||' '||quote(M)||typeof(M)||' '||"
                                    "quote(F)||typeof(F)||' '||quote(D)||typeof(D)||' '||quote(T)||typeof(T) FROM %1 ORDER BY rowid")
                         .arg(QLatin1String(tabla)));
    }
    qint64 Nativo(const QString& sql) { return casos::Nativo(cn, sql); }
    QString archivo;
    Connection cn;
};

// The same literals through the compiled statement and through an INSERT ... SELECT, which is
// compiled as written: the rows stored must be the same, value and type.
TEST_F(Inserciones, CadaValorQuedaComoQuedaElLiteral) {
    const char* const filas[] = {
        "'a', 1, 1.5, 2.5, '2024-01-31 00:00:00', 'texto'",
        "'O''B', -3, -0.00005, 1e3, NULL, 'ñandú'",
        "'12', '12', '7.25', '3', '2024-02-29', 12",
        "'x', +4, 123456789.123456, -1.5E-3, '20240301', -0",
        "'y', 2147483647, 0.12345, 12345678901234567890, NULL, ''",
    };
    for (const char* f : filas) {
        SCOPED_TRACE(f);
        EXPECT_NO_THROW(cn.Execute(QStringLiteral("INSERT INTO COMPILADA %1 VALUES (%2)").arg(kColumnas, QString::fromUtf8(f))));
        EXPECT_NO_THROW(cn.Execute(QStringLiteral("INSERT INTO ESCRITA %1 SELECT %2").arg(kColumnas, QString::fromUtf8(f))));
    }
    EXPECT_EQ(Guardado("COMPILADA"), Guardado("ESCRITA"));
    ASSERT_EQ(Guardado("COMPILADA").size(), 5);
    // The amount is rounded to four places, as on every insert.
    EXPECT_TRUE(Guardado("COMPILADA").at(3).contains(QLatin1String("123456789.1235real")));
}

TEST_F(Inserciones, UnaInsercionRechazadaNoDejaNadaYLaSiguienteSeHace) {
    const QString alta = QStringLiteral("INSERT INTO COMPILADA %1 VALUES (%2, 1, 1, 1, NULL, 'x')").arg(kColumnas);
    struct Caso {
        const char* clave;
        qint64 nativo;
    };
    const Caso casos[] = {{"'a'", 0}, {"'a'", 2627}, {"'b'", 0}, {"'largo'", 8152}, {"'c'", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(Nativo(alta.arg(QLatin1String(c.clave))), c.nativo);
    }
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT C FROM COMPILADA ORDER BY rowid")),
              (QStringList{"a", "b", "c"}));
    // Inside a transaction, the rows it inserted go with its rollback.
    cn.BeginTrans();
    cn.Execute(alta.arg(QLatin1String("'d'")));
    cn.RollbackTrans();
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT COUNT(*) FROM COMPILADA")), QStringList{"3"});
}

// The table changes between two inserts of one shape: the second follows the table as it is.
TEST_F(Inserciones, UnCambioDeLaTablaSeSigue) {
    const QString alta = QStringLiteral("INSERT INTO COMPILADA (C, T) VALUES ('%1', 'abc')");
    cn.Execute(alta.arg(QLatin1String("a")));
    cn.Execute(QStringLiteral("DROP TABLE COMPILADA"));
    cn.Execute(QStringLiteral("CREATE TABLE COMPILADA (C VARCHAR(4), T VARCHAR(2))"));
    EXPECT_EQ(Nativo(alta.arg(QLatin1String("b"))), 8152);
    cn.Execute(QStringLiteral("ALTER TABLE COMPILADA ADD N INT"));
    cn.Execute(QStringLiteral("INSERT INTO COMPILADA (C, T) VALUES ('c', 'ab')"));
    EXPECT_EQ(prueba::ConsultaEnBase(archivo, QStringLiteral("SELECT C || T || ifnull(N, '-') FROM COMPILADA")),
              QStringList{"cab-"});
}

}  // namespace
}  // namespace kv::ado
