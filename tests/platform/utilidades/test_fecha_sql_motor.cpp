// The date literals of the utility library on the embedded engine of a demo company: the
// engine must read each one as the day (and time) it was written for.
#include "platform/utilidades/utilidades.h"

#include "platform/ado/ado.h"
#include "comun/base_demo.h"
#include "comun/comun.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

class FechaSQLEnElMotor : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        base = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("EMPRESA"));
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;"));
    }
    QString base;
    ado::Connection cn;
};

TEST_F(FechaSQLEnElMotor, TheEngineStoresAndComparesTheDayWritten) {
    struct {
        const char* maquina;
        const char* fecha;
        const char* guardada;
    } casos[] = {
        {"A", "1/3/29", "2029-03-01 00:00:00"},             // two-digit year, 2000s side of the pivot
        {"B", "1/3/30", "1930-03-01 00:00:00"},             // 1900s side
        {"C", "31-12-99", "1999-12-31 00:00:00"},
        {"D", "29/02/2024 13:05", "2024-02-29 13:05:00"},   // not midnight: the time goes too
        {"E", "2024-03-01", "2024-03-01 00:00:00"},
        {"F", "05.06.07", "2007-06-05 00:00:00"},           // day first, whatever the separator
    };
    for (const auto& c : casos)
        cn.Execute(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Ingreso) VALUES ('") +
                   QString::fromLatin1(c.maquina) + QStringLiteral("', ") + Util().FechaSQL(c.fecha) +
                   QStringLiteral(")"));
    const QStringList guardadas =
        prueba::ConsultaEnBase(base, QStringLiteral("SELECT Ingreso FROM Control_Acceso ORDER BY Maquina"));
    ASSERT_EQ(guardadas.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(guardadas[i], QString::fromLatin1(casos[i].guardada)) << casos[i].fecha;

    // As "FECHA >= " and "FECHA <= " conditions: the bounds are days, not texts.
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT Maquina FROM Control_Acceso WHERE Ingreso >= ") + Util().FechaSQL("01/01/2000") +
                QStringLiteral(" AND Ingreso <= ") + Util().FechaSQL("29/02/2024 13:05") +
                QStringLiteral(" ORDER BY Maquina"),
            &cn);
    QStringList dentro;
    for (; !rs.EOF_(); rs.MoveNext()) dentro << Util().NzTexto(rs[QStringLiteral("Maquina")]);
    EXPECT_EQ(dentro, (QStringList{"D", "F"}));
}

}  // namespace
}  // namespace kv
