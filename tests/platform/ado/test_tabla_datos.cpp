// The materialised rows: dates come back by their day and time whatever the workstation's
// zone, the same value however often a cell is read, and a row its filler left short reads
// as Null.
#include "comun/comun.h"
#include "platform/ado/tabla_datos.h"
#include "platform/basic/conversiones.h"

namespace kv::ado {
namespace {

TablaDatos Tabla(int columnas) {
    std::vector<Columna> c(static_cast<size_t>(columnas));
    for (int i = 0; i < columnas; ++i) c[static_cast<size_t>(i)].Name = QStringLiteral("C%1").arg(i);
    return TablaDatos(std::move(c));
}

TEST(TablaDatos, CadaFechaVuelveComoSeGuardoAunqueSeLeaMuchasVeces) {
    // More distinct date-times than the table keeps built, so that many share a slot, read
    // in an order other than the one they were put in.
    TablaDatos t = Tabla(1);
    constexpr int kFilas = 6000;
    auto fecha = [](int i) {
        return QDateTime(QDate(1999, 1, 1).addDays((i * 37) % 9000), QTime(0, 0).addSecs((i % 7) * 3599));
    };
    for (int i = 0; i < kFilas; ++i) {
        t.NuevaFila();
        t.PoneFecha(fecha(i).date(), fecha(i).time());
    }
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int i = kFilas - 1; i >= 0; i -= (vuelta + 1)) {
            const Valor v = t.Lee(i, 0);
            ASSERT_EQ(v.tipo(), Valor::Tipo::Fecha) << i;
            ASSERT_EQ(std::get<QDateTime>(v.dato()), fecha(i)) << i;
        }
    EXPECT_EQ(t.Lee(kFilas - 1, 0), t.Lee(kFilas - 1, 0));
}

TEST(TablaDatos, FechasInvalidasSonNulasYUnaFilaIncompletaSeLeeNula) {
    TablaDatos t = Tabla(3);
    t.NuevaFila();
    t.PoneFecha(QDate(2024, 2, 30), QTime(0, 0));
    t.Pone(Valor(QDateTime()));
    t.PoneEntero(7);
    t.NuevaFila();
    t.PoneEntero(8);  // the filler stops here
    EXPECT_TRUE(t.Lee(0, 0).EsNulo());
    EXPECT_TRUE(t.Lee(0, 1).EsNulo());
    EXPECT_EQ(t.Lee(0, 2), Valor(qint64{7}));
    EXPECT_EQ(t.Lee(1, 0), Valor(qint64{8}));
    EXPECT_TRUE(t.Lee(1, 1).EsNulo());
    EXPECT_TRUE(t.Lee(1, 2).EsNulo());
    // A new row completes the short one with Nulls.
    t.NuevaFila();
    EXPECT_TRUE(t.Lee(1, 2).EsNulo());
    EXPECT_TRUE(t.Lee(2, 0).EsNulo());
}

// What an ODBC driver hands over as a local date-time: the day whose midnight daylight saving
// skipped stays that day, not Null.
using TablaDatosEnBuenosAires = prueba::HusoArgentino;

TEST_F(TablaDatosEnBuenosAires, UnaMedianocheSaltadaNoSePierde) {
    TablaDatos t = Tabla(2);
    t.NuevaFila();
    t.Pone(Valor(QDateTime(QDate(2007, 12, 30), QTime(0, 0))));
    t.PoneFecha(QDate(2008, 10, 19), QTime(0, 15));
    EXPECT_EQ(TextoFecha(CDate(t.Lee(0, 0))), QStringLiteral("30/12/2007"));
    EXPECT_EQ(TextoFecha(CDate(t.Lee(0, 1))), QStringLiteral("19/10/2008 00:15:00"));
}

}  // namespace
}  // namespace kv::ado
