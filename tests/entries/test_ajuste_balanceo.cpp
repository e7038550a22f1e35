// The balancing adjustment, run headless on a real company file: which vouchers it adjusts,
// the line it inserts (number, account, side, amounts), the IVA rewrite, and that a voucher
// gets all of its repair or none of it.
#include "controles/informe.h"
#include "entries/ajuste_balanceo.h"
#include "data/empresa_bloqueada.h"
#include "platform/basic/pasos.h"
#include "entries/base_ajuste.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_sentencias.h"

#include <QElapsedTimer>
#include <QFile>
#include <utility>


namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));
const QDateTime kAhora(QDate(2026, 3, 7), QTime(14, 5, 9));
const QString kEstrellas = QString(69, QLatin1Char('*'));

class AjusteTest : public ConAjuste {
protected:
    bool Corre(EntradasAjuste e, int respuesta = 3) {
        ajuste = std::make_unique<AjusteBalanceo>(
            std::move(e), ServiciosControl{gDB(), kComa, *guion, avance, carpeta.ruta(),
                                           [this, respuesta](const ErrorVB& err) {
                                               errores << err.Description;
                                               return respuesta;
                                           },
                                           [] { return kAhora; }},
            [](const QString& clave) { return ModGlobal::Cfg(clave); });
        return ajuste->Ejecuta();
    }
    static EntradasAjuste Entradas(const QString& tc = {}, bool iva = false) {
        return {QStringLiteral("2024"), {}, QStringLiteral("1"), tc, QStringLiteral("9999"), QStringLiteral("1101"),
                QStringLiteral("4300"), QStringLiteral("2"), iva};
    }
    QStringList Avisos() const {
        QStringList r;
        for (const auto& p : guion->preguntas()) r << p.titulo + QStringLiteral("|") + p.texto;
        return r;
    }

    AvanceGrabado avance;
    QStringList errores;
    std::unique_ptr<AjusteBalanceo> ajuste;
};

// What the statement selects on a few vouchers, each once with its lines: only those off by
// more than nothing and at most the tolerance, of the month and type typed. Junk in the month
// or the tolerance reads as the number it starts with; a type with a quote is a type that no
// voucher has, never a wider selection.
TEST_F(AjusteTest, LaSentenciaSeleccionaSegunMesToleranciaYTipo) {
    Entrada("FC", "00000001", 1, {1, 2}, 0.5);
    Entrada("FC", "00000002", 2, {1, 2}, -0.5);
    Entrada("TK", "00000003", 3, {1, 2}, 0.25);
    Entrada("FC", "00000004", 4, {1, 2}, 1.5);  // beyond the tolerance
    Entrada("FC", "00000005", 5, {1, 2}, 0);    // balanced
    Entrada("FC", "00000006", 6, {1, 2}, 0.5, "2023-03-15 00:00:00");
    EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET MES_OPERATIVO = 4 WHERE NUMERO = '00000002'");
    struct Caso { const char* mes; const char* dif; const char* tc; QStringList numeros; } casos[] = {
        {"", "1", "", {"00000001", "00000002", "00000003"}},
        {"0", "0,5", " ", {"00000001", "00000002", "00000003"}},
        {"3", "0.5", "", {"00000001", "00000003"}},
        {"x", "1", " tk ", {"00000003"}},
        {"4x", "0.3", "", {}},
        {"", "0,3' OR '1'='1", "", {"00000003"}},
        {"", "1", "F'C", {}},
        {"", "1", "x' OR '1'='1", {}},
    };
    for (const Caso& c : casos) {
        QStringList numeros;
        const auto rs = gDB().gCnn.Execute(AjusteBalanceo::SentenciaAjuste("2024", c.mes, c.dif, c.tc));
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString n = Util().NzTexto((*rs)["Numero"]);
            if (numeros.isEmpty() || numeros.back() != n) numeros << n;
        }
        EXPECT_EQ(numeros, c.numeros) << c.mes << " / " << c.dif << " / " << c.tc;
    }
    EXPECT_EQ(AjusteBalanceo::NombreInforme(QTime(9, 5, 3)), QStringLiteral("090503.xls"));
}

// Each row of the statement brings one line of the voucher on that date, in line order, with
// what the adjustment line copies from it.
TEST_F(AjusteTest, CadaFilaTraeUnaLineaDelComprobante) {
    Entrada("FC", "00000001", 7, {2, 1, 4}, 0.5);
    const auto rs = gDB().gCnn.Execute(AjusteBalanceo::SentenciaAjuste("2024", {}, "1", {}));
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext())
        filas << Util().NzTexto((*rs)["SecuenciaLinea"]) + QLatin1Char(' ') + Util().NzTexto((*rs)["AsientoLinea"]) +
                     QLatin1Char(' ') + Util().NzTexto((*rs)["Detalle"]);
    EXPECT_EQ(filas, (QStringList{"1 7 FC 00000001", "2 7 FC 00000001", "4 7 FC 00000001"}));
}

TEST(PrimeraLibre, PrimerHuecoOSiguienteAlUltimo) {
    EXPECT_EQ(AjusteBalanceo::PrimeraLibre({1, 2, 4}), 3);
    EXPECT_EQ(AjusteBalanceo::PrimeraLibre({1, 2, 3}), 4);
    EXPECT_EQ(AjusteBalanceo::PrimeraLibre({}), 1);
}

// Positive and negative imbalances within the tolerance get their line; zero and beyond the
// tolerance are left alone; the report lists the adjusted ones byte for byte.
TEST_F(AjusteTest, InsertaLaLineaQueBalanceaYLaInforma) {
    Entrada("FC", "00000001", 1, {1, 2}, 0.5);
    Entrada("FC", "00000002", 2, {1, 2}, -0.5);
    Entrada("FC", "00000003", 3, {1, 2}, 1.5);  // beyond the tolerance
    Entrada("FC", "00000004", 4, {1, 2}, 0);
    Entrada("FC", "00000005", 5, {1, 2}, 1);  // the tolerance itself is adjusted
    ASSERT_TRUE(Corre(Entradas()));
    EXPECT_EQ(Lineas("00000001"), (QStringList{"1 4101 D 100.5 -", "2 4101 H 100 -", "3 9999 H 0.5 100.5"}));
    EXPECT_EQ(Lineas("00000002"), (QStringList{"1 4101 D 99.5 -", "2 4101 H 100 -", "3 9999 D 0.5 100"}));
    EXPECT_EQ(Lineas("00000003").size(), 2);
    EXPECT_EQ(Lineas("00000004").size(), 2);
    EXPECT_EQ(Lineas("00000005").size(), 3);
    EXPECT_EQ(ajuste->Ajustados(), 3);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM VT_ASIENTOS_SALDO WHERE SALDO <> 0"), "1");
    // The line copies the entry's first line and is marked as the adjustment's.
    EXPECT_EQ(Uno("SELECT FECHA || '|' || FECHASUBDIARIO || '|' || PERIODO || '|' || TIPO_REG || '|' || "
                  "MES_OPERATIVO || '|' || [NUMERO ASIENTO] || '|' || DETALLE || '|' || USUARIO_LOGEADO || '|' || "
                  "FECHAHORA_GRABACION FROM MV_ASIENTOS WHERE NUMERO = '00000001' AND SECUENCIA = 3"),
              QStringLiteral("2024-03-15 00:00:00|2024-03-15 00:00:00|2|V|3|1|FC 00000001|Ajuste automático por "
                             "desbalanceo|2026-03-07 14:05:09"));

    EXPECT_TRUE(ajuste->RutaInforme().endsWith(QStringLiteral("140509.xls")));
    EXPECT_EQ(carpeta.Lee("140509.xls"),
              QByteArray("FECHA\tTC\tCOMPROBANTE\tSUBDIARIO\tASIENTO\tDIFERENCIA\r\n") + kEstrellas.toLatin1() +
                  "\r\nFecha: 07/03/2026 14:05:09   Base de Datos: DEMO\r\n" + QByteArray(69, '-') +
                  "\r\nControl Balanceo de Asientos, para el Periodo: 2\r\nDiferencias encontradas...\r\n" +
                  kEstrellas.toLatin1() +
                  "\r\n15/03/2024\tFC\t0001 00000001 A\tV\t3-1\t0,5\r\n15/03/2024\tFC\t0001 00000002 A\tV\t3-2\t-0,5"
                  "\r\n15/03/2024\tFC\t0001 00000005 A\tV\t3-5\t1\r\n");
    EXPECT_TRUE(avance.mensajes.contains("Procesando... 3"));
    EXPECT_EQ(avance.mensajes.back(), QString());
}

// The line number and the account of the line, by the entry's numbering and voucher type.
TEST_F(AjusteTest, NumeroYCuentaSegunLaEntrada) {
    Configura("IVADFCONSF", "2105");
    EjecutaEnBase(Base(), "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA) VALUES "
                          "('FC', '000100000013A', '2024-03-15 00:00:00', '1301')");
    EjecutaEnBase(Base(), "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA) VALUES "
                          "('FCC', '000100000017A', '2024-03-15 00:00:00', '2101')");
    struct Caso { const char* tc; const char* numero; std::vector<int> secuencias; const char* linea; } casos[] = {
        {"FC", "00000011", {1, 2, 4}, "3 9999"},
        {"FC", "00000012", {1, 2, 3}, "4 9999"},
        {"FC", "00000013", {2, 3}, "1 1301"},   // the voucher's own account
        {"TK", "00000014", {1, 3}, "2 2105"},   // IVADFCONSF
        {"CB", "00000015", {1, 3}, "2 1101"},   // the cash account
        {"PG", "00000016", {1, 3}, "2 9999"},
        {"FCC", "00000017", {2, 3}, "1 2101"},  // a purchase: its record in C_MV_CPTE
        {"TK", "00000018", {2, 3}, "1 4300"},   // no account on its record: consumer final
    };
    int asiento = 10;
    for (const Caso& c : casos) Entrada(c.tc, c.numero, ++asiento, c.secuencias, 0.25);
    ASSERT_TRUE(Corre(Entradas()));
    for (const Caso& c : casos)
        EXPECT_EQ(Uno(QStringLiteral("SELECT SECUENCIA || ' ' || CUENTA FROM MV_ASIENTOS WHERE NUMERO = '%1' "
                                     "AND USUARIO_LOGEADO LIKE 'Ajuste%'")
                          .arg(c.numero)),
                  QString::fromLatin1(c.linea))
            << c.tc << " " << c.numero;
    EXPECT_TRUE(guion->preguntas().empty());
}

// Another entry holding the next numbers: each taken number is passed, up to 9; at 10 the
// box names the date and the run goes on with the next voucher.
TEST_F(AjusteTest, ClaveDuplicadaProbandoHastaNueve) {
    struct Caso { int ocupadas; const char* resultado; } casos[] = {{3, "5"}, {8, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ocupadas);
        EjecutaEnBase(Base(), "DELETE FROM MV_ASIENTOS");
        guion->Olvida();
        Entrada("FC", "00000021", 7, {1}, -99.5);  // one debit line of 0.5
        std::vector<int> otras;
        for (int s = 2; s < 2 + c.ocupadas; ++s) otras.push_back(s);
        Entrada("ND", "00000022", 7, otras, 0);
        Entrada("FC", "00000023", 8, {1, 2}, 0.5);  // the next voucher is still adjusted
        guion->Responde(5);
        ASSERT_TRUE(Corre(Entradas()));
        EXPECT_EQ(Uno("SELECT IFNULL(MAX(SECUENCIA), '') FROM MV_ASIENTOS WHERE NUMERO = '00000021' AND "
                      "USUARIO_LOGEADO LIKE 'Ajuste%'"),
                  QString::fromLatin1(c.resultado));
        EXPECT_EQ(Lineas("00000023").size(), 3);
        const QStringList avisos = Avisos();
        if (*c.resultado) {
            EXPECT_TRUE(avisos.isEmpty());
        } else {
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("ATENCIÓN|"))) << avisos[0].toStdString();
            EXPECT_TRUE(avisos[0].endsWith(QStringLiteral("\r\nFecha del Asiento: 15/03/2024")));
            EXPECT_EQ(guion->preguntas()[0].estilo, estilo::AbortRetryIgnore | estilo::Critical);
        }
    }
}

TEST_F(AjusteTest, CorrigeIvaYNetoDelComprobante) {
    EjecutaEnBase(Base(), "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, ImporteIVA, IMPORTE_S_IVA) VALUES "
                          "('FC', '000100000031A', '2024-03-15 00:00:00', '1301', 5, 7)");
    Entrada("FC", "00000031", 31, {1, 2}, 0.42);
    Entrada("FC", "00000032", 32, {1, 2}, -0.1);
    ASSERT_TRUE(Corre(Entradas({}, true)));
    EXPECT_EQ(Uno("SELECT LIVA_IMPIVA || ' ' || LIVA_IMPNETOGRAV FROM MV_ASIENTOS WHERE NUMERO = '00000031' AND "
                  "SECUENCIA = 1"),
              "0.42 2");
    EXPECT_EQ(Uno("SELECT ImporteIVA || ' ' || IMPORTE_S_IVA FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000031A'"),
              "0.42 2");
    // The net is the IVA over 21 per cent, kept to four decimals, with the sign of the difference.
    EXPECT_EQ(Uno("SELECT LIVA_IMPIVA || ' ' || LIVA_IMPNETOGRAV FROM MV_ASIENTOS WHERE NUMERO = '00000032' AND "
                  "SECUENCIA = 1"),
              "-0.1 -0.4762");
    EXPECT_EQ(ajuste->Ajustados(), 2);
}

// The configuration is read through the reader the adjustment was handed, when a line needs
// it, and the statement's field list is its own: the program's shared list is left as it was.
TEST_F(AjusteTest, LaConfiguracionYLosCamposLleganPorSusEntradas) {
    Configura("IVADFCONSF", "2105");  // the program's configuration, not read
    Entrada("TK", "00000014", 14, {1, 3}, 0.25);
    Entrada("FC", "00000015", 15, {1, 2}, 0.25);
    ModGlobal::AgregaCampo(QStringLiteral("OTRA"), QStringLiteral("x"), QStringLiteral("'"), true);
    const std::vector<ModGlobal::CampoSQL> antes = ModGlobal::gCampos;
    QStringList leidas;
    ajuste = std::make_unique<AjusteBalanceo>(
        Entradas(), ServiciosControl{gDB(), kComa, *guion, avance, carpeta.ruta(), {}, [] { return kAhora; }},
        [&](const QString& clave) {
            leidas << clave;
            return QStringLiteral(" 2101 ");
        });
    ASSERT_TRUE(ajuste->Ejecuta());
    EXPECT_EQ(leidas, QStringList{"IVADFCONSF"});
    EXPECT_EQ(Uno("SELECT SECUENCIA || ' ' || CUENTA FROM MV_ASIENTOS WHERE NUMERO = '00000014' AND USUARIO_LOGEADO "
                  "LIKE 'Ajuste%'"),
              "2 2101");
    EXPECT_EQ(ModGlobal::gCampos, antes);
}

// A voucher's repair is one unit: an insert that fails leaves its amounts alone, and an IVA
// rewrite that fails takes its line back. Each voucher left unadjusted is listed with why, and
// counted apart from the adjusted ones.
TEST_F(AjusteTest, UnComprobanteRecibeTodaSuCorreccionONada) {
    EjecutaEnBase(Base(), "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, ImporteIVA) VALUES "
                          "('FC', '000100000042A', '2024-03-15 00:00:00', '1301', 5)");
    Entrada("FC", "00000041", 41, {1}, -99.58);  // one debit line of 0.42
    Entrada("ND", "00000049", 41, {2, 3, 4, 5, 6, 7, 8, 9}, 0);  // every number up to 9 taken
    Entrada("FC", "00000042", 42, {1, 2}, 0.42);
    EjecutaEnBase(Base(), "CREATE TRIGGER BLOQUEA BEFORE UPDATE ON V_MV_CPTE BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    guion->Responde(3);
    ASSERT_TRUE(Corre(Entradas({}, true)));
    EXPECT_EQ(Uno("SELECT IFNULL(LIVA_IMPIVA, 0) FROM MV_ASIENTOS WHERE NUMERO = '00000041' AND SECUENCIA = 1"), "0");
    EXPECT_EQ(Lineas("00000042").size(), 2);
    EXPECT_EQ(Uno("SELECT IFNULL(LIVA_IMPIVA, 0) FROM MV_ASIENTOS WHERE NUMERO = '00000042' AND SECUENCIA = 1"), "0");
    EXPECT_EQ(ajuste->Ajustados(), 0);
    EXPECT_EQ(ajuste->Fallidos(), 2);
    const QStringList avisos = Avisos();
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("ATENCIÓN|")));
    EXPECT_TRUE(avisos[1].startsWith(QStringLiteral("|"))) << avisos[1].toStdString();
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("bloqueado")));
    // All stay listed, each with the error in a last column of its own.
    const QStringList informe = LineasInforme("140509.xls");
    ASSERT_EQ(informe.size(), 9);
    const QStringList primera = informe[7].split('\t'), segunda = informe[8].split('\t');
    ASSERT_EQ(primera.size(), 7);
    EXPECT_EQ(primera.mid(0, 6), (QStringList{"15/03/2024", "FC", "0001 00000041 A", "V", "3-41", "0,42"}));
    EXPECT_FALSE(primera[6].isEmpty());
    EXPECT_FALSE(primera[6].contains('\r'));
    ASSERT_EQ(segunda.size(), 7);
    EXPECT_EQ(segunda[2], "0001 00000042 A");
    EXPECT_TRUE(segunda[6].contains("bloqueado")) << segunda[6].toStdString();
    EXPECT_EQ(ajuste->TextoFinal(), QStringLiteral("Proceso Finalizado.\r\nComprobantes ajustados: 0\r\nComprobantes con "
                                                   "error: 2 (marcados en el informe)\r\nConsulte el archivo ") +
                                        ajuste->RutaInforme());
}

// Another program holds the company: the run asks once; after Omitir the vouchers after the
// first fail without waiting again, after Anular the run ends at the first. Each report line
// says why in the program's words, not in SQL Server's English. No voucher is adjusted.
TEST_F(AjusteTest, UnaEmpresaTomadaSeDiceEnElInformeConPalabrasDelPrograma) {
    Entrada("FC", "00000001", 1, {1, 2}, 0.5);
    Entrada("FC", "00000002", 2, {1, 2}, -0.5);
    gDB().gCnn.CommandTimeout = 1;
    for (const auto& [respuesta, lineas] : {std::pair{respuestas::Omitir, 2}, std::pair{respuestas::Anular, 1}}) {
        SCOPED_TRACE(respuesta);
        guion->Olvida();
        guion->Responde(respuesta);
        TerminaAccionBloqueo();
        QFile::remove(carpeta.archivo(QStringLiteral("140509.xls")));  // no previous report to come back
        {
            EmpresaTomada otra(Base());
            ajuste = std::make_unique<AjusteBalanceo>(
                Entradas(), ServiciosControl{gDB(), kComa, *guion, avance, carpeta.ruta(), {}, [] { return kAhora; }},
                [](const QString& clave) { return ModGlobal::Cfg(clave); });
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_EQ(ajuste->Ejecuta(), respuesta == respuestas::Omitir);
            EXPECT_LT(reloj.elapsed(), 1900);  // one wait of a second
        }
        TerminaAccionBloqueo();
        ASSERT_EQ(guion->preguntas().size(), 1u) << guion->preguntas().back().texto.toStdString();
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Empresa en uso"));
        EXPECT_EQ(ajuste->Ajustados(), 0);
        EXPECT_EQ(Lineas("00000001").size(), 2);
        QStringList hallazgos = LineasInforme("140509.xls").mid(7);
        if (!hallazgos.isEmpty() && hallazgos.back() == LineaInformeIncompleto) hallazgos.removeLast();
        ASSERT_EQ(hallazgos.size(), lineas) << hallazgos.join('\n').toStdString();
        for (const QString& l : hallazgos)
            EXPECT_TRUE(l.endsWith(QStringLiteral("\tla empresa está en uso por otro programa, que la tiene bloqueada")))
                << l.toStdString();
    }
    gDB().gCnn.CommandTimeout = 30;
}

TEST_F(AjusteTest, SoloLaPrimeraFilaDeCadaComprobante) {
    Entrada("FC", "00000051", 51, {1, 2}, 0.5, "2024-03-15 00:00:00");
    Entrada("FC", "00000051", 52, {1, 2}, 0.5, "2024-03-16 00:00:00");
    ASSERT_TRUE(Corre(Entradas()));
    EXPECT_EQ(Uno("SELECT COUNT(*) || ' ' || MAX(FECHA) FROM MV_ASIENTOS WHERE USUARIO_LOGEADO LIKE 'Ajuste%'"),
              "1 2024-03-15 00:00:00");
    EXPECT_EQ(LineasInforme("140509.xls").size(), 8);
}

TEST_F(AjusteTest, FiltrosDeTipoYSinDiferencias) {
    Entrada("FC", "00000061", 61, {1, 2}, 0.5);
    ASSERT_TRUE(Corre(Entradas("TK")));
    EXPECT_EQ(LineasInforme("140509.xls").size(), 7);
    EXPECT_EQ(Lineas("00000061").size(), 2);
    EXPECT_EQ(ajuste->Ajustados(), 0);
}

// Refused inputs stop before any report or data is touched.
TEST_F(AjusteTest, CuentaInexistenteOAnioInvalidoNoTocanNada) {
    Entrada("FC", "00000071", 71, {1, 2}, 0.5);
    struct Caso { const char* anio; const char* cuenta; const char* aviso; } casos[] = {
        {"2024", " ", "Aviso al Usuario|La cuenta informada es inexistente!!!"},
        {"2024", "8888", "Aviso al Usuario|La cuenta informada es inexistente!!!"},
        {"2024x", "9999", "Aviso al usuario|Debe informar correctamente el año!!!"},
    };
    for (const Caso& c : casos) {
        guion->Olvida();
        EntradasAjuste e = Entradas();
        e.anio = c.anio;
        e.cuenta = c.cuenta;
        EXPECT_FALSE(Corre(e));
        EXPECT_EQ(Avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_FALSE(QFile::exists(carpeta.archivo("140509.xls")));
        EXPECT_EQ(Lineas("00000071").size(), 2);
    }
}

}  // namespace
}  // namespace kv::prueba
