// The date-consistency correction on a real company file: which vouchers it finds, the date
// their lines end with, and the report of what it changed.
#include "entries/base_ajuste.h"
#include "entries/correccion_fechas.h"
#include "platform/basic/regional.h"

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));

class CorreccionFechasTest : public ConAjuste {
protected:
    bool Corre(const QString& periodo) {
        fechas = std::make_unique<CorreccionFechas>(
            periodo, ServiciosControl{gDB(), kComa, *guion, avance, carpeta.ruta(), {},
                                      [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); }});
        return fechas->Ejecuta();
    }
    QStringList Fechas(const QString& numero, const QString& tipoReg = QStringLiteral("V")) const {
        return ConsultaEnBase(Base(), QStringLiteral("SELECT DISTINCT FECHA FROM MV_ASIENTOS WHERE NUMERO = '%1' AND "
                                                     "TIPO_REG = '%2' ORDER BY FECHA")
                                          .arg(numero, tipoReg));
    }
    QStringList Hallazgos() const { return LineasInforme(CorreccionFechas::NombreInforme).mid(6); }

    AvanceGrabado avance;
    std::unique_ptr<CorreccionFechas> fechas;
};

TEST(SentenciaFechas, PeriodoComoNumero) {
    EXPECT_EQ(CorreccionFechas::SentenciaFechas(" "),
              "SELECT PERIODO, TIPO_REG, FECHA, TC, SUCURSAL, Numero , Letra From dbo.MV_ASIENTOS WHERE PERIODO =  0 "
              "GROUP BY TC, SUCURSAL, NUMERO, LETRA, PERIODO,  Tipo_Reg , Fecha ORDER BY TC, SUCURSAL, NUMERO, LETRA, "
              "PERIODO, Tipo_Reg, Fecha");
    EXPECT_TRUE(CorreccionFechas::SentenciaFechas("2 x").contains("PERIODO =  2 GROUP"));
}

// Two and three dates end with the first; one date and another sub-journal are left alone.
TEST_F(CorreccionFechasTest, TodasLasLineasTomanLaPrimeraFecha) {
    Entrada("FC", "00000001", 1, {1, 2}, 0, "2024-03-15 00:00:00");
    Entrada("FC", "00000001", 1, {3}, 0, "2024-03-17 00:00:00");
    Entrada("FC", "00000002", 2, {1}, 0, "2024-03-10 00:00:00");
    Entrada("FC", "00000002", 2, {2}, 0, "2024-03-11 00:00:00");
    Entrada("FC", "00000002", 2, {3}, 0, "2024-03-12 00:00:00");
    Entrada("FC", "00000003", 3, {1, 2}, 0, "2024-03-20 00:00:00");
    ASSERT_TRUE(Corre(QStringLiteral("2")));
    // The same number in another sub-journal is another entry.
    EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET TIPO_REG = 'C', FECHA = '2024-05-01 00:00:00' WHERE NUMERO = "
                          "'00000003' AND SECUENCIA = 2");
    EXPECT_EQ(Fechas("00000001"), QStringList{"2024-03-15 00:00:00"});
    EXPECT_EQ(Fechas("00000002"), QStringList{"2024-03-10 00:00:00"});
    EXPECT_EQ(Hallazgos(), (QStringList{"Subdiario:V  Comprobante: FC 0001-00000001A  Fecha:17/03/2024",
                                        "Subdiario:V  Comprobante: FC 0001-00000002A  Fecha:11/03/2024",
                                        "Subdiario:V  Comprobante: FC 0001-00000002A  Fecha:12/03/2024"}));
    EXPECT_EQ(fechas->Corregidos(), 3);
    ASSERT_TRUE(Corre(QStringLiteral("2")));
    EXPECT_TRUE(Hallazgos().isEmpty());
    EXPECT_EQ(Fechas("00000003", "C"), QStringList{"2024-05-01 00:00:00"});
}

TEST_F(CorreccionFechasTest, EncabezadoConElPeriodoTalComoSeEscribio) {
    Entrada("FC", "00000001", 1, {1}, 0, "2024-03-15 00:00:00");
    Entrada("FC", "00000001", 1, {2}, 0, "2024-03-16 00:00:00");
    ASSERT_TRUE(Corre(QStringLiteral("")));  // fiscal year 0: nothing
    EXPECT_EQ(LineasInforme(CorreccionFechas::NombreInforme),
              (QStringList{QString(69, '*'), "Fecha: 07/03/2026 14:05:09   Base de Datos: DEMO", QString(69, '-'),
                           "Control fechas de Asientos, para el Periodo: ",
                           "Diferencias encontradas Y CORREGIDAS...", QString(69, '*')}));
    ASSERT_TRUE(Corre(QStringLiteral("2 ")));
    EXPECT_EQ(LineasInforme(CorreccionFechas::NombreInforme)[3],
              "Control fechas de Asientos, para el Periodo: 2 ");
}

// A correction the database refuses is not reported as made.
TEST_F(CorreccionFechasTest, CorreccionRechazadaQuedaSenalada) {
    Entrada("FC", "00000001", 1, {1}, 0, "2024-03-15 00:00:00");
    Entrada("FC", "00000001", 1, {2}, 0, "2024-03-16 00:00:00");
    EjecutaEnBase(Base(), "CREATE TRIGGER BLOQUEA BEFORE UPDATE ON MV_ASIENTOS BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    ASSERT_TRUE(Corre(QStringLiteral("2")));
    const QStringList h = Hallazgos();
    ASSERT_EQ(h.size(), 1);
    EXPECT_TRUE(h[0].startsWith("Subdiario:V  Comprobante: FC 0001-00000001A  Fecha:16/03/2024" +
                                CorreccionFechas::NoCorregido));
    EXPECT_TRUE(h[0].contains("bloqueado"));
    EXPECT_EQ(fechas->Corregidos(), 0);
    EXPECT_TRUE(guion->preguntas().empty());
}

}  // namespace
}  // namespace kv::prueba
