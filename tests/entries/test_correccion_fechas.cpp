// The date-consistency correction on a real company file: which vouchers it finds, the date
// their lines end with, and the report of what it changed.
#include "entries/base_ajuste.h"
#include "controles/informe.h"
#include "entries/correccion_fechas.h"
#include "data/empresa_bloqueada.h"
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <vector>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));

class CorreccionFechasTest : public ConAjuste {
protected:
    bool Corre(const QString& periodo, const QString& folder = {}) {
        fechas = std::make_unique<CorreccionFechas>(
            periodo, ServiciosControl{gDB(), kComa, *guion, *sumidero, folder.isEmpty() ? carpeta.ruta() : folder, {},
                                      [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); }});
        return fechas->Ejecuta();
    }
    // Two vouchers, each with lines on two dates.
    void DosComprobantesConDosFechas() {
        int asiento = 0;
        for (const char* numero : {"00000001", "00000002"}) {
            Entrada("FC", numero, ++asiento, {1}, 0, "2024-03-15 00:00:00");
            Entrada("FC", numero, asiento, {2}, 0, "2024-03-16 00:00:00");
        }
    }
    QStringList Avisos() const {
        QStringList r;
        for (const auto& p : guion->preguntas()) r << p.texto;
        return r;
    }
    QStringList Fechas(const QString& numero, const QString& tipoReg = QStringLiteral("V")) const {
        return ConsultaEnBase(Base(), QStringLiteral("SELECT DISTINCT FECHA FROM MV_ASIENTOS WHERE NUMERO = '%1' AND "
                                                     "TIPO_REG = '%2' ORDER BY FECHA")
                                          .arg(numero, tipoReg));
    }
    QStringList Hallazgos() const { return LineasInforme(CorreccionFechas::NombreInforme).mid(6); }

    AvanceGrabado avance;
    AvanceControl* sumidero = &avance;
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

// Another program holds the company past the wait: the correction asks once, as every
// correction does (it used to answer Omitir itself, so each voucher waited in turn with no way
// out). Omitir lists every voucher as not corrected, in the program's words, without waiting
// again; Anular lists the voucher it was at and ends the run; Reintentar, the lock gone meanwhile,
// corrects them.
TEST_F(CorreccionFechasTest, UnaEmpresaTomadaSePreguntaUnaVez) {
    const QString motivo = CorreccionFechas::NoCorregido +
                           QStringLiteral("la empresa está en uso por otro programa, que la tiene bloqueada");
    const struct {
        int respuesta;
        bool termina;
        int lineas, corregidos;
    } casos[] = {{respuestas::Omitir, true, 2, 0}, {respuestas::Anular, false, 1, 0}, {respuestas::Reintentar, true, 2, 2}};
    gDB().gCnn.CommandTimeout = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        EjecutaEnBase(Base(), "DELETE FROM MV_ASIENTOS");
        DosComprobantesConDosFechas();
        guion->Olvida();
        guion->Responde(c.respuesta);
        TerminaAccionBloqueo();
        QFile::remove(carpeta.archivo(CorreccionFechas::NombreInforme));  // no previous report to come back
        EmpresaTomada otra(Base());
        const auto previa = ado::EstableceEsperaBloqueo([&] {
            if (!guion->preguntas().empty()) otra.Suelta();
        });
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(Corre(QStringLiteral("2")), c.termina);
        EXPECT_LT(reloj.elapsed(), 1900);  // one wait of a second, not one per voucher
        ado::EstableceEsperaBloqueo(previa);
        otra.Suelta();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Empresa en uso"));
        EXPECT_EQ(fechas->Corregidos(), c.corregidos);
        QStringList h = Hallazgos();
        // An abandoned run's report ends with its mark.
        if (!c.termina && !h.isEmpty() && h.back() == LineaInformeIncompleto) h.removeLast();
        ASSERT_EQ(h.size(), c.lineas) << h.join('\n').toStdString();
        for (const QString& l : h) {
            EXPECT_EQ(l.endsWith(motivo), c.corregidos == 0) << l.toStdString();
            EXPECT_FALSE(l.contains(QStringLiteral("Lock request"))) << l.toStdString();
        }
        EXPECT_EQ(Fechas("00000001").size(), c.corregidos ? 1 : 2);
    }
    TerminaAccionBloqueo();
}

// Without its report the run changes nothing and says why: a folder that is not there, a
// report name taken by a folder, a report whose first lines the device refuses.
TEST_F(CorreccionFechasTest, SinInformeNoSeCorrigeNada) {
    DosComprobantesConDosFechas();
    QDir(carpeta.ruta()).mkdir(QStringLiteral("ocupada"));
    QDir(carpeta.archivo(QStringLiteral("ocupada"))).mkdir(CorreccionFechas::NombreInforme);
    std::vector<const char*> carpetas{"no_existe", "ocupada"};
#ifndef _WIN32
    // A full device is Linux's /dev/full, reached through a link.
    QDir(carpeta.ruta()).mkdir(QStringLiteral("llena"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), carpeta.archivo(QStringLiteral("llena/")) +
                                                           CorreccionFechas::NombreInforme));
    carpetas.push_back("llena");
#endif
    for (const char* folder : carpetas) {
        SCOPED_TRACE(folder);
        guion->Olvida();
        EXPECT_FALSE(Corre(QStringLiteral("2"), carpeta.archivo(QString::fromLatin1(folder))));
        EXPECT_EQ(Fechas("00000001"), (QStringList{"2024-03-15 00:00:00", "2024-03-16 00:00:00"}));
        EXPECT_EQ(Fechas("00000002"), (QStringList{"2024-03-15 00:00:00", "2024-03-16 00:00:00"}));
        const QStringList avisos = Avisos();
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith("No se pudo escribir el informe " + fechas->RutaInforme() + "\r\n"));
        EXPECT_TRUE(avisos[0].endsWith("\r\nNo se corrigió ninguna fecha.")) << avisos[0].toStdString();
        EXPECT_EQ(guion->preguntas()[0].estilo, estilo::Critical);
        EXPECT_EQ(fechas->Corregidos(), 0);
    }
}

// The device refuses the second voucher's line: the first stays corrected and listed, the
// second's correction is taken back and nothing runs after it.
TEST_F(CorreccionFechasTest, LineaQueNoSeEscribeDetieneLaCorrida) {
#ifdef _WIN32
    GTEST_SKIP() << "the full device is Linux's /dev/full";
#endif
    DosComprobantesConDosFechas();
    Entrada("FC", "00000003", 3, {1}, 0, "2024-03-15 00:00:00");
    Entrada("FC", "00000003", 3, {2}, 0, "2024-03-16 00:00:00");
    // Once the first finding is on disk, the report's name is given to a full device.
    struct Llena : AvanceGrabado {
        QString informe, copia;
        bool hecho = false;
        void Cede() override {
            // The headings, the first finding and the mark that follows the lines.
            if (hecho || LeeLineasAnsiSiHay(informe).size() < 8) return;
            hecho = QFile::rename(informe, copia) && QFile::link(QStringLiteral("/dev/full"), informe);
        }
        static QStringList LeeLineasAnsiSiHay(const QString& ruta) {
            return QFile::exists(ruta) ? LeeLineasAnsi(ruta) : QStringList();
        }
    } llena;
    llena.informe = carpeta.archivo(CorreccionFechas::NombreInforme);
    llena.copia = carpeta.archivo(QStringLiteral("antes.xls"));
    sumidero = &llena;
    EXPECT_FALSE(Corre(QStringLiteral("2")));
    ASSERT_TRUE(llena.hecho);
    EXPECT_EQ(Fechas("00000001"), QStringList{"2024-03-15 00:00:00"});
    EXPECT_EQ(Fechas("00000002"), (QStringList{"2024-03-15 00:00:00", "2024-03-16 00:00:00"}));
    EXPECT_EQ(Fechas("00000003"), (QStringList{"2024-03-15 00:00:00", "2024-03-16 00:00:00"}));
    EXPECT_EQ(LeeLineasAnsi(llena.copia).mid(6),
              (QStringList{"Subdiario:V  Comprobante: FC 0001-00000001A  Fecha:16/03/2024", LineaInformeIncompleto}));
    EXPECT_EQ(fechas->Corregidos(), 1);
    const QStringList avisos = Avisos();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].endsWith("\r\nEl proceso se detuvo antes de la siguiente corrección; las 1 correcciones "
                                   "hechas están en el informe."))
        << avisos[0].toStdString();
}

}  // namespace
}  // namespace kv::prueba
