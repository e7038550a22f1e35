// The balancing adjustment's report as the record of what it changed: every committed voucher
// is in the report on disk whatever stops the run (a process killed at a random moment, a disk
// that fills half-way), no half line is left, and a voucher whose transaction cannot begin is
// not adjusted.
#include "entries/ajuste_balanceo.h"
#include "comun/proceso_hijo.h"
#include "entries/base_ajuste.h"
#include "platform/basic/regional.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));

class AjusteInformeTest : public ConAjuste {
protected:
    // `n` vouchers, each 0,5 short of credits.
    void Desbalanceados(int n) {
        for (int i = 1; i <= n; ++i)
            Entrada(QStringLiteral("FC"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), i, {1, 2}, 0.5);
    }
    static EntradasAjuste Entradas() {
        return {QStringLiteral("2024"), {}, QStringLiteral("1"), {}, QStringLiteral("9999"), QStringLiteral("1101"),
                QStringLiteral("4300"), QStringLiteral("2"), false};
    }
    // The run on a connection of its own, with the configuration handed in: nothing global.
    bool Corre(DB_Dll& db, const QString& folder, QTime hora, Respondedor respondedor = {}) {
        ServiciosControl s{db, kComa, *guion, avance, folder, std::move(respondedor),
                           [hora] { return QDateTime(QDate(2026, 3, 7), hora); }};
        ajuste = std::make_unique<AjusteBalanceo>(Entradas(), std::move(s), [](const QString&) { return QString(); });
        return ajuste->Ejecuta();
    }
    // The numbers of the vouchers that hold an adjustment line.
    QSet<QString> Ajustados() const {
        const QStringList n = ConsultaEnBase(
            Base(), QStringLiteral("SELECT NUMERO FROM MV_ASIENTOS WHERE USUARIO_LOGEADO = '%1'").arg(AjusteBalanceo::UsuarioAjuste));
        return {n.begin(), n.end()};
    }
    // The vouchers a report lists, each line checked whole: six columns, the file ending with
    // its line end.
    static QSet<QString> Listados(const QString& ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << ruta.toStdString();
        QSet<QString> r;
        const QStringList lineas = LeeLineasAnsi(ruta);
        for (qsizetype i = 7; i < lineas.size(); ++i) {
            if (lineas[i] == LineaInformeIncompleto) continue;
            const QStringList c = lineas[i].split(QLatin1Char('\t'));
            EXPECT_EQ(c.size(), 6) << lineas[i].toStdString();
            if (c.size() > 2) r << c[2].split(QLatin1Char(' ')).value(1);
        }
        return r;
    }

    AvanceMudo avance;
    std::unique_ptr<AjusteBalanceo> ajuste;
};

// A child process runs the adjustment and is killed once its report holds a random number of
// vouchers: every voucher committed by then is in the report on disk. Three kills, each on
// what the last one left.
TEST_F(AjusteInformeTest, UnProcesoMatadoNoDejaAjustesFueraDelInforme) {
#ifdef _WIN32
    GTEST_SKIP() << "a child made with fork() and killed with SIGKILL is POSIX";
#else
    Desbalanceados(240);
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const QTime hora(14, 5, vuelta);
        const QString ruta = carpeta.archivo(AjusteBalanceo::NombreInforme(hora));
        const QSet<QString> antes = Ajustados();
        // At least two lines: the second is written after the first voucher's commit.
        const int meta = 2 + int(QRandomGenerator::global()->bounded(40));
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // The inherited connection is left alone: the child opens its own.
            DB_Dll db;
            Conecta(db);
            Corre(db, carpeta.ruta(), hora, [](const ErrorVB&) { return respuestas::Anular; });
            _exit(0);
        }
        // Seven lines of headings and the mark after the lines.
        MataAlEstarListo(hijo, [&] { return QFile::exists(ruta) && LeeLineasAnsi(ruta).size() >= 8 + meta; });
        QSet<QString> nuevos = Ajustados() - antes;
        ASSERT_FALSE(nuevos.isEmpty());
        const QSet<QString> listados = Listados(ruta);
        for (const QString& n : nuevos) EXPECT_TRUE(listados.contains(n)) << n.toStdString();
    }
#endif
}

// The report's folder on a file system with room for a few dozen lines: the run stops at the
// line that does not fit, that voucher is taken back, every adjusted voucher is listed, no half
// line is left and the user is told. Needs a private mount (root); skipped without one.
TEST_F(AjusteInformeTest, UnDiscoLlenoDetieneLaCorridaSinAjustesFueraDelInforme) {
#ifdef _WIN32
    GTEST_SKIP() << "a small file system of its own is a Linux mount";
#else
    Desbalanceados(150);
    const QString llena = carpeta.archivo(QStringLiteral("llena"));
    ASSERT_TRUE(QDir().mkpath(llena));
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(llena).constData(), "tmpfs", 0, "size=4k") != 0)
        GTEST_SKIP() << "sin un sistema de archivos pequeño propio";
    EXPECT_FALSE(Corre(gDB(), llena, QTime(14, 5, 9)));
    const QSet<QString> ajustados = Ajustados();
    EXPECT_FALSE(ajustados.isEmpty());
    EXPECT_LT(ajustados.size(), 150);
    EXPECT_EQ(ajuste->Ajustados(), ajustados.size());
    EXPECT_EQ(Listados(llena + QStringLiteral("/140509.xls")), ajustados);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("No se pudo escribir el informe ")));
    EXPECT_TRUE(guion->preguntas()[0].texto.endsWith(QStringLiteral(" comprobantes ajustados están en el informe.")));
    umount2(QFile::encodeName(llena).constData(), MNT_DETACH);
#endif
}

// A report that refuses its first line (a full device): nothing is adjusted and the user is told.
TEST_F(AjusteInformeTest, SinInformeNoSeAjustaNada) {
#ifdef _WIN32
    GTEST_SKIP() << "the full device is Linux's /dev/full";
#else
    Desbalanceados(3);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), carpeta.archivo(QStringLiteral("140509.xls"))));
    EXPECT_FALSE(Corre(gDB(), carpeta.ruta(), QTime(14, 5, 9)));
    EXPECT_TRUE(Ajustados().isEmpty());
    EXPECT_EQ(ajuste->Ajustados(), 0);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.endsWith(QStringLiteral("\r\nNo se ajustó ningún comprobante.")));
#endif
}

// Another connection holds the write lock past the wait: each voucher's transaction cannot
// begin, so none is adjusted; each is listed with why, in the program's words, and the error
// dialog is asked.
TEST_F(AjusteInformeTest, UnaTransaccionQueNoComienzaNoAjustaElComprobante) {
    Desbalanceados(2);
    DB_Dll otra;
    Conecta(otra);
    otra.gCnn.BeginTrans();
    otra.gCnn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR"));
    gDB().gCnn.CommandTimeout = 1;
    QStringList errores;
    EXPECT_TRUE(Corre(gDB(), carpeta.ruta(), QTime(14, 5, 9), [&](const ErrorVB& e) {
        errores << e.Description;
        return respuestas::Omitir;
    }));
    otra.gCnn.RollbackTrans();
    EXPECT_TRUE(Ajustados().isEmpty());
    EXPECT_EQ(ajuste->Ajustados(), 0);
    EXPECT_EQ(ajuste->Fallidos(), 2);
    ASSERT_EQ(errores.size(), 2);
    const QStringList informe = LineasInforme(QStringLiteral("140509.xls"));
    ASSERT_EQ(informe.size(), 9);
    for (const QString& l : informe.mid(7)) {
        const QStringList c = l.split(QLatin1Char('\t'));
        ASSERT_EQ(c.size(), 7);
        EXPECT_EQ(c[6], QStringLiteral("la empresa está en uso por otro programa, que la tiene bloqueada"));
    }
}

}  // namespace
}  // namespace kv::prueba
