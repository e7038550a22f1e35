// A company that no answer mends: one the program may read but not write (its file read-only,
// or its folder, where no journal can be made), met by each correction that writes; and one
// whose file is damaged, met by the start-up. Each is told once, in Spanish, naming the file,
// and what was being done stops there: no box per voucher, no login advice, no box about the
// closed objects the first failure leaves behind.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "comun/solo_lectura.h"
#include "controles/avance_control.h"
#include "data/empresa_bloqueada.h"
#include "entries/ajuste_balanceo.h"
#include "entries/correccion_fechas.h"
#include "ivabooks/control_netos.h"
#include "platform/basic/regional.h"
#include "startup/fixture_inicio.h"
#include "startup/modglobal.h"

#include <QTemporaryDir>
#include <functional>

namespace kv::prueba {
namespace {

struct SinAvance : AvanceControl {
    void Mensaje(const QString&) override {}
    void Progreso(double, const QString&) override {}
    void Cede() override {}
};

class EmpresaInutilizable : public ConBaseDemo {
protected:
    QString Base() const { return carpeta.archivo(QStringLiteral("DEMO.sqlite")); }
    // Every line of the entries, so that a change of any kind shows.
    QStringList Asientos() const {
        return ConsultaEnBase(Base(), QStringLiteral("SELECT NUMERO || '|' || SECUENCIA || '|' || FECHA || '|' || IMPORTE || "
                                                     "'|' || IFNULL(LIVA_IMPNETOGRAV, '-') || '|' || "
                                                     "IFNULL(LIVA_IMPNETONGRAV, '-') FROM MV_ASIENTOS ORDER BY 1"));
    }
    QStringList Cajas() const {
        QStringList r;
        for (const auto& p : guion->preguntas()) r << p.titulo + QStringLiteral("|") + p.texto;
        return r;
    }
};

// The words for a company that cannot be written, naming its file.
QString TextoSoloLectura(const QString& archivo) {
    return QStringLiteral("La empresa DEMO no se puede escribir: su archivo ") + archivo +
           QStringLiteral(" es de sólo lectura, o lo es la carpeta que lo contiene (donde se anotan los cambios mientras "
                          "se hacen). Pida permiso de escritura sobre el archivo y su carpeta, o copie la empresa a una "
                          "carpeta donde pueda escribir, e intente nuevamente.");
}

// Something for each correction to write: two vouchers off by 0,50 on one date (the
// adjustment), with a second line a day later (the date correction), both sales with a
// non-taxed amount and a net that disagrees with their IVA (the net-taxed correction).
void Comprobantes(const QString& base) {
    ASSERT_TRUE(EjecutaEnBase(base, "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, MONEDA) VALUES "
                                    "('9999', 'AJUSTES', NULL, NULL), ('1101', 'CAJA', 'EF', ' 1 ')"));
    for (int i = 1; i <= 2; ++i) {
        LineaAsiento l;
        l.numero = QStringLiteral("0000000%1").arg(i);
        l.asiento = i;
        l.importe = 100.5;
        l.livaTipo = QStringLiteral("VENTAS");
        l.netoGravado = 1000;
        l.netoNoGravado = 5;
        l.iva = 231;
        l.alicuota = 21;
        l.total = 1331;
        ASSERT_TRUE(InsertaLineaAsiento(base, l));
        l.secuencia = 2;
        l.importe = 100;
        l.debeHaber = QStringLiteral("H");
        ASSERT_TRUE(InsertaLineaAsiento(base, l));
        l.secuencia = 3;
        l.importe = 0;
        l.fecha = QStringLiteral("2024-03-16 00:00:00");
        ASSERT_TRUE(InsertaLineaAsiento(base, l));
    }
}

// Each correction that writes, run on a company that cannot be written: one box, in Spanish,
// naming the company's file, and the run ends unfinished with nothing changed. The run is
// asked through the checks' own error answer, as the program asks it.
TEST_F(EmpresaInutilizable, UnaEmpresaDeSoloLecturaSeDiceUnaVezYDetieneLaCorreccion) {
    Comprobantes(Base());
    const QStringList antes = Asientos();
    const Regional coma{QLatin1Char(',')};
    SinAvance avance;
    struct Correccion {
        const char* nombre;
        std::function<bool(ServiciosControl)> corre;
    };
    const Correccion correcciones[] = {
        {"ajuste", [](ServiciosControl s) {
             return AjusteBalanceo({QStringLiteral("2024"), {}, QStringLiteral("1"), {}, QStringLiteral("9999"),
                                    QStringLiteral("1101"), QStringLiteral("4300"), QStringLiteral("2"), true},
                                   std::move(s), [](const QString& clave) { return ModGlobal::Cfg(clave); })
                 .Ejecuta();
         }},
        {"fechas", [](ServiciosControl s) { return CorreccionFechas(QStringLiteral("2"), std::move(s)).Ejecuta(); }},
        {"no gravado", [](ServiciosControl s) {
             return ControlNetos({QString(), QString(), true, true}, std::move(s)).Ejecuta();
         }},
    };
    const QString texto = TextoSoloLectura(Base());
    for (const auto que : {SoloLectura::Que::Archivo, SoloLectura::Que::Carpeta}) {
        for (const Correccion& c : correcciones) {
            SCOPED_TRACE(std::string(c.nombre) + (que == SoloLectura::Que::Archivo ? " / archivo" : " / carpeta"));
            guion->Olvida();
            QTemporaryDir informes;  // the report's folder can be written
            bool termino = true;
            {
                SoloLectura soloLectura(Base(), que, {informes.path()});
                if (!soloLectura.Hecho()) GTEST_SKIP() << soloLectura.Motivo().toStdString();
                // Opened as the user opens it: it reads, and each correction finds its vouchers.
                ReiniciaObjetosDB();
                ConectaGlobal();
                ASSERT_TRUE(gDB().gOpenFlag);
                termino = c.corre(ServiciosControl{gDB(), coma, *guion, avance, informes.path(), {}});
                ReiniciaObjetosDB();
            }
            EXPECT_FALSE(termino);
            EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Empresa de sólo lectura|") + texto});
            EXPECT_EQ(guion->preguntas().front().estilo, estilo::Critical);
            EXPECT_EQ(Asientos(), antes);
        }
    }
}

using InicioEmpresaSoloLectura = ConInicio;

// A company that can only be read still opens, for the checks that only read it; the access
// row that the start-up cannot write says so once, in Spanish.
TEST_F(InicioEmpresaSoloLectura, AbreYDiceUnaVezQueNoSePuedeEscribir) {
    for (const auto que : {SoloLectura::Que::Archivo, SoloLectura::Que::Carpeta}) {
        SCOPED_TRACE(que == SoloLectura::Que::Archivo ? "archivo" : "carpeta");
        ReiniciaObjetosDB();
        ModGlobal::ReiniciaEstado();
        guion->Olvida();
        QTemporaryDir temporal;
        SoloLectura soloLectura(Base(), que, {temporal.path()});
        if (!soloLectura.Hecho()) GTEST_SKIP() << soloLectura.Motivo().toStdString();
        Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO;"));
        EXPECT_TRUE(gDB().gOpenFlag);
        EXPECT_FALSE(guion->terminado());
        EXPECT_EQ(Cajas(), QStringList{TextoSoloLectura(Base())});
        ReiniciaObjetosDB();
    }
}

class InicioEmpresaDanada : public ConInicio, public ::testing::WithParamInterface<Rotura> {};

// The start-up on a damaged company file: cut in half, the file fails as it is opened; with 64
// KB of random bytes in the middle it opens, and the first read of the start-up that reaches
// them fails. Either way one box says the file is damaged and names it (the login advice
// would send the user after a wrong password; the boxes about closed objects after the first
// failure would only repeat it) and the program ends, without asking for a login.
TEST_P(InicioEmpresaDanada, SeDiceUnaVezQueElArchivoEstaDanadoYElProgramaTermina) {
    RompeArchivo(Base(), GetParam());
    guion->Responde(respuesta::No);  // the connection's box asks whether to try again
    EXPECT_THROW(Inicia(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO;")), ProgramaTerminado);
    const QStringList cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1) << cajas.join(QStringLiteral("\n")).toStdString();
    const QString danado = QStringLiteral("El archivo de la empresa DEMO está dañado (") + Base() +
                           QStringLiteral("): no se puede leer ni escribir como base de datos. Restáurelo desde una "
                                          "copia de seguridad o hágalo reparar antes de volver a usarlo.");
    EXPECT_TRUE(cajas[0].contains(danado)) << cajas[0].toStdString();
    EXPECT_FALSE(cajas[0].contains(QStringLiteral("Verifique el Usuario"))) << cajas[0].toStdString();
    EXPECT_EQ(dialogo->mostrado, 0);
    EXPECT_TRUE(guion->terminado());
    EXPECT_EQ(gDisplay().ventana(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Roturas, InicioEmpresaDanada, ::testing::Values(Rotura::Truncado, Rotura::CentroPisado),
                         [](const ::testing::TestParamInfo<Rotura>& i) {
                             return std::string(i.param == Rotura::Truncado ? "Truncado" : "CentroPisado");
                         });

}  // namespace
}  // namespace kv::prueba
