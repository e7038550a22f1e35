// The developer's tools as they are run from the shell: kv_demo writes the three databases
// and reports its faults; kv_sql reaches them through the data engine.
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "comun/disco_lleno.h"
#include "demo/generador.h"
#include "platform/ado/ado.h"
#include "platform/basic/consola.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace kv::prueba {
namespace {

struct Salida {
    int codigo = -1;
    QString out, err;
};

Salida Corre(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral(KV_DIR_BINARIOS "/") + programa, argumentos);
    Salida s;
    if (!p.waitForFinished(120000)) return s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Read as a console shows it: on Windows the tools write its code page, not UTF-8.
    s.out = TextoConsola(p.readAllStandardOutput());
    s.err = TextoConsola(p.readAllStandardError());
    return s;
}

// The tools write text lines: Windows ends them with CR LF.
#ifdef _WIN32
const QString kFin = QStringLiteral("\r\n");
#else
const QString kFin = QStringLiteral("\n");
#endif

const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;");

class Herramientas : public ConCarpeta {};

TEST_F(Herramientas, KvDemoEscribeLasTresBasesEInformaLasFallas) {
    // A folder with an accent, printed as the console shows it.
    const QString dir = carpeta.archivo(QStringLiteral("Datos Año"));
    const Salida s = Corre(QStringLiteral("kv_demo"), {QStringLiteral("--dir"), dir,
                                                       QStringLiteral("--vouchers"), QStringLiteral("600"),
                                                       QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // Each path printed as the system writes it (backslashes on Windows).
    for (const char* base : {"DEMO.sqlite", "DEMO2.sqlite", "VQ_ESTADISTICAS.sqlite"}) {
        const QString ruta = QDir::toNativeSeparators(dir + QLatin1Char('/') + QLatin1String(base));
        EXPECT_TRUE(QFile::exists(ruta)) << base;
        EXPECT_TRUE(s.out.contains(ruta)) << s.out.toStdString();
    }
    // Each kind is printed with the count that the file records.
    const auto fallas = demo::LeeFallasPlantadas(dir + QStringLiteral("/DEMO.sqlite"));
    for (const auto& [nombre, cantidad] : fallas)
        EXPECT_TRUE(s.out.contains(QStringLiteral("    %1\t%2").arg(nombre).arg(cantidad) + kFin)) << nombre.toStdString();
    EXPECT_EQ(ConsultaEnBase(dir + QStringLiteral("/VQ_ESTADISTICAS.sqlite"),
                             QStringLiteral("SELECT VALOR || ' ' || Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'")),
              QStringList{QStringLiteral("30 BaseDeDatos")});
    // The second company is smaller and lacks accounts the first one has.
    EXPECT_EQ(ConsultaEnBase(dir + QStringLiteral("/DEMO2.sqlite"),
                             QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '5203'")),
              QStringList{QStringLiteral("0")});
}

// On a disk too small for the companies kv_demo fails, says which file it did not leave, and
// leaves none begun: the engine would open an empty or half file as a company.
TEST_F(Herramientas, KvDemoEnUnDiscoChicoNoDejaUnaEmpresaAMedias) {
    for (const int kilobytes : {64, 512}) {
        SCOPED_TRACE(kilobytes);
        DiscoLleno chico(carpeta.archivo(QStringLiteral("chico%1").arg(kilobytes)), kilobytes, false);
        if (!chico.Hecho()) GTEST_SKIP() << chico.Motivo().toStdString();
        const Salida s = Corre(QStringLiteral("kv_demo"), {QStringLiteral("--dir"), chico.ruta()});
        EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QStringLiteral("No se dejo "))) << s.err.toStdString();
        EXPECT_EQ(QDir(chico.ruta()).entryList(QDir::Files), QStringList());
    }
}

TEST_F(Herramientas, KvDemoSinCarpetaTerminaConError) {
    const Salida s = Corre(QStringLiteral("kv_demo"), {});
    EXPECT_NE(s.codigo, 0);
    EXPECT_TRUE(s.err.contains(QStringLiteral("--dir")));
}

TEST_F(Herramientas, KvSqlImprimeFilasConEncabezado) {
    const QString db = CreaBaseVacia(carpeta.ruta());
    ASSERT_TRUE(EjecutaEnBase(db, QStringLiteral(
        "INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('1', 'PESOS'), ('2', 'DOLARES')")));
    const Salida s = Corre(QStringLiteral("kv_sql"),
                           {kCadena, QStringLiteral("SELECT TOP 1 Codigo, Descripcion, NULL AS Nada FROM TA_MONEDAS"
                                                    " with(nolock) ORDER BY Codigo DESC")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Codigo\tDescripcion\tNada") + kFin + QStringLiteral("2\tDOLARES\tNULL") + kFin);
    // Accents, as the console shows them.
    const Salida acentos = Corre(QStringLiteral("kv_sql"), {kCadena, QStringLiteral("SELECT 'Ñandú Año' AS Razón")});
    ASSERT_EQ(acentos.codigo, 0) << acentos.err.toStdString();
    EXPECT_EQ(acentos.out, QStringLiteral("Razón") + kFin + QStringLiteral("Ñandú Año") + kFin);
}

TEST_F(Herramientas, KvSqlMuestraLosErroresConSuNumeroNativo) {
    CreaBaseVacia(carpeta.ruta());
    const QString insercion = QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('1', 'PESOS')");
    ASSERT_EQ(Corre(QStringLiteral("kv_sql"), {kCadena, insercion}).codigo, 0);
    const Salida s = Corre(QStringLiteral("kv_sql"), {kCadena, insercion});
    EXPECT_NE(s.codigo, 0);
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("Numero\tNativo\tSQLSTATE\tDescripcion") + kFin)) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("\t2627\t"))) << s.err.toStdString();

    // A database that is not in the data folder is not created by connecting to it.
    const Salida otra = Corre(QStringLiteral("kv_sql"),
                              {QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =NOEXISTE;UId=X;Pwd=X;"),
                               QStringLiteral("SELECT 1")});
    EXPECT_NE(otra.codigo, 0);
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("NOEXISTE.sqlite"))));
}

// The checks read the generated company through the data engine in SQL Server's dialect.
TEST_F(Herramientas, LaEmpresaGeneradaSeLeePorElMotor) {
    demo::OpcionesGenerador op;
    op.comprobantes = 800;
    const auto r = demo::GeneraEmpresa(carpeta.archivo(QStringLiteral("DEMO.sqlite")), op);
    ado::Connection cn;
    cn.Open(kCadena);
    auto rs = cn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM VT_ASIENTOS_SALDO WHERE YEAR(FECHA) =  2024"
                                        " AND ABS(SALDO) >1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(QStringLiteral("N")).Value(),
              Valor(qint64(r.fallas[demo::falla::DesbalanceoFueraTolerancia] +
                           2 * r.fallas[demo::falla::FechasDistintas])));
}

}  // namespace
}  // namespace kv::prueba
