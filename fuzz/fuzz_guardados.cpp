// Values stored into the typed columns of the embedded engine, written every way a statement
// can store them: VALUES with and without the column list, INSERT ... SELECT of the value, of a
// column holding it and of a whole row with "*", UPDATE to the value and to a column holding it.
// Every way must store the same thing, or every way refuse it and leave nothing stored. The
// first input byte picks the column, the second whether the value is written as a number (when
// it reads as one) or as a quoted text; the rest is the value. Before the first input, the
// values at the edge of every type are stored every way and compared with SQL Server's answers.
#include "comun_fuzz.h"
#include "platform/ado/formas_guardado.h"
#include "platform/ado/ado.h"
#include "platform/basic/error_vb.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

using kv::ado::Connection;

const QStringList kColumnas = kv::ado::casos::ColumnasDestino();

// The company file in a folder of its own (in memory when the system has one), the engine's
// connection on it, and a plain SQLite handle that reads what was stored and writes the
// sources as SQLite would keep the value.
struct Banco {
    Connection cn;
    sqlite3* crudo = nullptr;

    Banco() {
        const QString raiz = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString carpeta = raiz + QStringLiteral("/kv_fuzz_guardados_%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(carpeta);
        qputenv("KV_DATOS", carpeta.toUtf8());
        const QString archivo = carpeta + QStringLiteral("/FUZZ.sqlite");
        QFile::remove(archivo);
        if (sqlite3_open(archivo.toUtf8().constData(), &crudo) != SQLITE_OK) std::abort();
        Crudo(QStringLiteral("CREATE TABLE DESTINO (%1); CREATE TABLE ORIGEN (X); CREATE TABLE FUENTE (%2)")
                  .arg(QLatin1String(kv::ado::casos::kTablaDestino), kColumnas.join(QLatin1String(", "))));
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=FUZZ;UId=x;Pwd=x;"));
    }
    void Crudo(const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(crudo, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "SQLite rechazó la preparación: %s\n%s\n", error ? error : "", sql.toUtf8().constData());
            std::abort();
        }
    }
    QString Lee(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        QString r = QStringLiteral("-");
        if (sqlite3_prepare_v2(crudo, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return r;
    }
    bool Ejecuta(const QString& sql) {
        try {
            cn.Execute(sql);
            return true;
        } catch (const kv::ErrorVB&) {
            return false;
        }
    }
    qint64 Nativo() const { return cn.Errors().Count() > 0 ? cn.Errors().Item(0).NativeError : 0; }
    // The values at the edge of each type, stored every way: SQL Server's own answer, not only
    // the same answer every way (which a value wrong in every form would pass).
    void Bordes() {
        for (const kv::ado::casos::Borde& c : kv::ado::casos::kBordes) {
            const QString valor = QString::fromUtf8(c.valor), columna = QString::fromUtf8(c.columna);
            const QStringList fila = kv::ado::casos::FilaConValor(kColumnas, columna, valor);
            Crudo(QStringLiteral("DELETE FROM ORIGEN; DELETE FROM FUENTE; INSERT INTO ORIGEN VALUES (%1); INSERT INTO FUENTE VALUES (%2)")
                      .arg(valor, fila.join(QLatin1String(", "))));
            for (const auto& f : kv::ado::casos::FormasDeGuardar(columna, valor, fila)) {
                if (f.deColumna && kv::ado::casos::MasCifrasQueUnDoble(valor)) continue;
                Crudo(QStringLiteral("DELETE FROM DESTINO"));
                if (f.actualiza) Crudo(QStringLiteral("INSERT INTO DESTINO (C) VALUES ('k')"));
                const bool guardado = Ejecuta(f.sentencia);
                const QString leido = Lee(QStringLiteral("SELECT quote(%1)||typeof(%1) FROM DESTINO WHERE C = 'k'").arg(columna));
                const QString esperado = c.guardado ? QString::fromUtf8(c.guardado) : f.actualiza ? QStringLiteral("NULLnull") : QStringLiteral("-");
                if (guardado != (c.guardado != nullptr) || (!guardado && Nativo() != c.nativo) || leido != esperado) {
                    std::fprintf(stderr, "%s en %s, %s: %s %lld, se esperaba %s %lld\n", c.valor, c.columna, f.nombre,
                                 leido.toUtf8().constData(), static_cast<long long>(guardado ? 0 : Nativo()),
                                 esperado.toUtf8().constData(), static_cast<long long>(c.nativo));
                    std::abort();
                }
            }
        }
    }
};

struct Resultado {
    bool guardado = false;
    QString valor;  // quote(value)||typeof(value), "-" without the row
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo < 2 || largo > 66) return 0;
    static Banco b;
    static const bool bordes = (b.Bordes(), true);
    (void)bordes;
    const QString columna = kColumnas.at(1 + datos[0] % (kColumnas.size() - 1));
    QString texto = kv::fuzz::TextoUtf8(datos + 2, largo - 2);
    texto.remove(QChar(0));
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    const bool comoNumero = (datos[1] & 1) && numero.match(texto).hasMatch();
    const QString valor = comoNumero ? texto : QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');

    const QStringList fila = kv::ado::casos::FilaConValor(kColumnas, columna, valor);
    b.Crudo(QStringLiteral("DELETE FROM ORIGEN; DELETE FROM FUENTE"));
    // SQLite may refuse the value itself (a number past a double): then no form has a source.
    char* error = nullptr;
    const QString fuentes = QStringLiteral("INSERT INTO ORIGEN VALUES (%1); INSERT INTO FUENTE VALUES (%2)").arg(valor, fila.join(QLatin1String(", ")));
    if (sqlite3_exec(b.crudo, fuentes.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        sqlite3_free(error);
        return 0;
    }
    std::vector<kv::ado::casos::FormaGuardado> formas = kv::ado::casos::FormasDeGuardar(columna, valor, fila);
    if (comoNumero && kv::ado::casos::MasCifrasQueUnDoble(texto))
        formas.erase(std::remove_if(formas.begin(), formas.end(), [](const auto& f) { return f.deColumna; }), formas.end());
    std::vector<Resultado> resultados;
    for (const auto& f : formas) {
        b.Crudo(QStringLiteral("DELETE FROM DESTINO"));
        if (f.actualiza) b.Crudo(QStringLiteral("INSERT INTO DESTINO (C) VALUES ('k')"));
        Resultado r;
        r.guardado = b.Ejecuta(f.sentencia);
        r.valor = b.Lee(QStringLiteral("SELECT quote(%1)||typeof(%1) FROM DESTINO WHERE C = 'k'").arg(columna));
        const QString nada = f.actualiza ? QStringLiteral("NULLnull") : QStringLiteral("-");
        const bool otraFila = b.Lee(QStringLiteral("SELECT COUNT(*) FROM DESTINO")) != QLatin1String(f.actualiza || r.guardado ? "1" : "0");
        if ((!r.guardado && r.valor != nada) || otraFila) {
            std::fprintf(stderr, "%s: rechazada pero guardó %s en %s\n", f.nombre, r.valor.toUtf8().constData(), columna.toUtf8().constData());
            std::abort();
        }
        resultados.push_back(r);
    }
    for (size_t i = 1; i < resultados.size(); ++i) {
        const Resultado &a = resultados[0], &x = resultados[i];
        if (a.guardado == x.guardado && (!a.guardado || a.valor == x.valor)) continue;
        std::fprintf(stderr, "%s en %s: \"%s\" da %s (%s), \"%s\" da %s (%s)\n", valor.toUtf8().constData(), columna.toUtf8().constData(),
                     formas[0].nombre, resultados[0].guardado ? "guardado" : "rechazo", resultados[0].valor.toUtf8().constData(),
                     formas[i].nombre, resultados[i].guardado ? "guardado" : "rechazo", resultados[i].valor.toUtf8().constData());
        std::abort();
    }
    return 0;
}
