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

class Guardados : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
        cn.Execute(QStringLiteral("CREATE TABLE DESTINO (%1)").arg(QLatin1String(casos::kTablaDestino)));
        // The source of INSERT ... SELECT and UPDATE from a column keeps each value as written;
        // FUENTE has DESTINO's columns without their types, for INSERT ... SELECT *.
        cn.Execute(QStringLiteral("CREATE TABLE ORIGEN (X)"));
        cn.Execute(QStringLiteral("CREATE TABLE FUENTE (%1)").arg(casos::ColumnasDestino().join(QLatin1String(", "))));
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


TEST_F(Guardados, CadaFormaConvierteOComoElServidorRechazaSinGuardarNada) {
    for (const casos::Borde& c : casos::kBordes) {
        const QString valor = QString::fromUtf8(c.valor), columna = QString::fromUtf8(c.columna);
        const QStringList todos = casos::FilaConValor(casos::ColumnasDestino(), columna, valor);
        cn.Execute(QStringLiteral("DELETE FROM ORIGEN"));
        cn.Execute(QStringLiteral("DELETE FROM FUENTE"));
        ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("INSERT INTO ORIGEN VALUES (%1)").arg(valor)));
        ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("INSERT INTO FUENTE VALUES (%1)").arg(todos.join(QLatin1String(", ")))));
        for (const casos::FormaGuardado& f : casos::FormasDeGuardar(columna, valor, todos)) {
            if (f.deColumna && casos::MasCifrasQueUnDoble(valor)) continue;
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
