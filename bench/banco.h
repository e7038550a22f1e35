#pragma once
// What the benchmarks share: their command line (--dir, --vouchers, --runs), the generated
// company kept between runs, the connection to it, the sqlite3 shell on the plain side, and
// the three lines of figures they print.
#include "data/db_dll.h"
#include "demo/generador.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos_desatendido.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <limits>
#include <sys/resource.h>

namespace kv::banco {

inline QTextStream& Salida() {
    static QTextStream s(stdout);
    return s;
}

// Which options a benchmark takes besides --dir. Those that only read a company made by
// another program leave out --vouchers; those that time a single run leave out --runs.
struct Lectura {
    QString carpeta;  // the default folder, under the temporary one
    bool comprobantes = true;
    bool corridas = true;
    QString ayudaDir = QStringLiteral("Carpeta de la empresa.");
    QList<QCommandLineOption> otras = {};
};

struct Opciones {
    QDir dir;
    int comprobantes = 324000;
    int corridas = 3;
    QHash<QString, QString> otras;  // the values given to Lectura::otras, by name
};

inline Opciones LeeOpciones(const QCoreApplication& app, const Lectura& l) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("dir"), l.ayudaDir, QStringLiteral("DIR")});
    if (l.comprobantes)
        p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes (324000)."), QStringLiteral("N")});
    if (l.corridas)
        p.addOption({QStringLiteral("runs"), QStringLiteral("Corridas de cada lado (3)."), QStringLiteral("R")});
    p.addOptions(l.otras);
    p.process(app);
    Opciones o;
    o.dir = QDir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir")) : Ruta(CarpetaTemporal(), l.carpeta));
    if (l.comprobantes && p.isSet(QStringLiteral("vouchers"))) o.comprobantes = p.value(QStringLiteral("vouchers")).toInt();
    if (l.corridas && p.isSet(QStringLiteral("runs"))) o.corridas = std::max(1, p.value(QStringLiteral("runs")).toInt());
    for (const QCommandLineOption& x : l.otras)
        if (p.isSet(x)) o.otras.insert(x.names().constFirst(), p.value(x));
    // Only a benchmark that generates its company may need the folder made; the others would
    // find an empty one no better than none.
    if (l.comprobantes) QDir().mkpath(o.dir.path());
    return o;
}

inline Opciones LeeOpciones(const QCoreApplication& app, const QString& carpeta) {
    return LeeOpciones(app, Lectura{carpeta});
}

// The company's folder as the data folder, and no dialog waiting for a hand. `temporal` also
// keeps the check's scratch files beside the company, for the benchmarks that always did.
inline void PreparaEntorno(const QDir& dir, bool temporal = false) {
    qputenv("KV_DATOS", dir.path().toUtf8());
    if (temporal) qputenv("TEMP", dir.path().toUtf8());
    EstableceDialogos(std::make_shared<DialogosDesatendido>(respuesta::Abort));
}

// Generates the company into `base` when there is none. A company already there is reused
// when it was made with the same count; one of another size, or of a size not on record, is
// never replaced unasked: error 58 names the files to remove, or says to pass another --dir.
// With `segunda`, a second company is generated there too, as kv_demo writes it: a tenth of
// the vouchers and a shorter chart. The count on record vouches for both: of a pair made with
// the same count, the one missing is made again beside the other.
inline void PreparaEmpresa(const QString& base, int comprobantes, const QString& segunda = {}) {
    QTextStream& out = Salida();
    QFile f(base + QStringLiteral(".comprobantes"));
    QStringList hay, faltan;
    for (const QString& archivo : segunda.isEmpty() ? QStringList{base} : QStringList{base, segunda})
        (QFile::exists(archivo) ? hay : faltan) << archivo;
    if (!hay.isEmpty()) {
        const QString registro = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
        f.close();
        if (registro.isEmpty() || registro.toInt() != comprobantes) {
            QStringList nombres;
            for (const QString& archivo : hay) nombres << QFileInfo(archivo).fileName();
            throw ErrorVB(58, QStringLiteral("la empresa de ") + QFileInfo(base).path() +
                                  (registro.isEmpty() ? QStringLiteral(" no dice con cuántos comprobantes se generó")
                                                      : QStringLiteral(" se generó con ") + registro + QStringLiteral(" comprobantes")) +
                                  QStringLiteral(", no con ") + QString::number(comprobantes) +
                                  QStringLiteral(": use otra --dir, o borre ") + nombres.join(QStringLiteral(" y ")) +
                                  QStringLiteral(" para generarla de nuevo"));
        }
        if (faltan.isEmpty()) {
            if (segunda.isEmpty())
                out << "empresa reutilizada: " << base << "\n";
            else
                out << "empresas reutilizadas: " << QFileInfo(base).path() << "\n";
            return;
        }
        for (const QString& archivo : hay) out << "empresa reutilizada: " << archivo << "\n";
    }
    // A count left from an earlier company must not vouch for one whose generation stops half-way.
    QFile::remove(f.fileName());
    demo::OpcionesGenerador op;
    op.comprobantes = comprobantes;
    const auto informa = [&out](const demo::ResumenGeneracion& r, const QString& archivo) {
        out << "empresa generada: " << QFileInfo(archivo).fileName() << ", " << r.comprobantes << " comprobantes, "
            << r.lineasAsiento << " lineas de asiento, " << QString::number(r.segundos, 'f', 1) << " s\n";
    };
    if (faltan.contains(base)) informa(demo::GeneraEmpresa(base, op), base);
    if (faltan.contains(segunda)) {
        demo::OpcionesGenerador op2 = op;
        op2.comprobantes = std::max(100, comprobantes / 10);
        op2.semilla = op.semilla + 1000;
        op2.razonSocial = QStringLiteral("SEGUNDA EMPRESA S.R.L.");
        op2.cuit = QStringLiteral("30709876543");
        op2.cuentasReducidas = true;
        informa(demo::GeneraEmpresa(segunda, op2), segunda);
    }
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(comprobantes));
    // The check that follows may run for minutes; the generation figures should not wait for it.
    out.flush();
}

// A fresh copy of the generated EMPRESA.sqlite named `nombre`.sqlite, for a side that writes.
inline QString CopiaEmpresa(const QDir& dir, const QString& nombre) {
    const QString copia = dir.filePath(nombre + QStringLiteral(".sqlite"));
    QFile::remove(copia);
    if (!QFile::copy(dir.filePath(QStringLiteral("EMPRESA.sqlite")), copia))
        throw ErrorVB(75, QStringLiteral("no se pudo copiar la empresa"));
    return copia;
}

// Opens DEMO in the global data-access object, as the application logs in to it.
inline bool AbreEmpresa(const QDir& dir) {
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
    db.OpenServerADODB(false, 3, QString(), false, false);
    if (!db.gOpenFlag) Salida() << "no se pudo abrir la empresa en " << dir.path() << "\n";
    return db.gOpenFlag;
}

// The error dialog of a check run headless: the error is printed and the run aborted.
inline int InformaError(const ErrorVB& e) {
    Salida() << "error: " << e.Description << "\n";
    return 3;
}

// Runs a benchmark's body, turning an error of the data layer into its message and exit code 1.
inline int Protegido(const std::function<int()>& cuerpo) {
    try {
        return cuerpo();
    } catch (const ErrorVB& e) {
        Salida() << "error: " << e.Description << "\n";
        return 1;
    }
}

// The lines of a file (its line feeds), read a piece at a time: a report of a hundred
// megabytes read whole would be the largest thing the process ever held. -1 without the file.
inline long CuentaLineas(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    long n = 0;
    while (!f.atEnd()) n += f.read(1 << 20).count('\n');
    return n;
}

// Seconds the sqlite3 shell takes to run `ordenes` on `base` with its output sent to `salida`;
// `filas` gets the lines written. `opciones` go before the file, as the shell wants them.
inline double ConsultaPlana(const QString& base, const QStringList& ordenes, const QString& salida, long& filas,
                            const QStringList& opciones = {}) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), opciones + QStringList{base, QStringLiteral(".output ") + salida} + ordenes);
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitCode() != 0) Salida() << "sqlite3: " << p.readAllStandardError() << "\n";
    filas = CuentaLineas(salida);
    return s;
}

inline double ConsultaPlana(const QString& base, const QString& consulta, const QString& salida, long& filas) {
    return ConsultaPlana(base, QStringList{consulta}, salida, filas);
}

// Seconds the sqlite3 shell takes to run `orden` on `base`; `impreso` gets what it printed.
inline double Sqlite(const QString& base, const QString& orden, QString& impreso) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {base, orden});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    impreso = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return s;
}

// The process's peak resident memory so far, in kilobytes.
inline long PicoMemoriaKB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The line of a peak taken with PicoMemoriaKB, in megabytes. A company generated by the same
// process counts in it, and the line says so.
inline void ImprimePico(const QString& de, long kb, bool generada) {
    Salida() << "pico de memoria" << de << ": " << QString::number(kb / 1024.0, 'f', 1) << " MB"
             << (generada ? QStringLiteral(" (con la generacion de la empresa)") : QString()) << "\n";
}

// One side of a comparison as printed: its label, its best time and what it counted.
struct Lado {
    QString nombre;
    double segundos;
    QString cuenta;
};

// The two sides and how many times slower the first is.
inline void Imprime(const Lado& a, const Lado& b) {
    Salida() << a.nombre << ": " << QString::number(a.segundos, 'f', 3) << " s (" << a.cuenta << ")\n"
             << b.nombre << ": " << QString::number(b.segundos, 'f', 3) << " s (" << b.cuenta << ")\n"
             << "proporcion: " << QString::number(a.segundos / b.segundos, 'f', 2) << "\n";
}

// A check against its plain query: each gives its seconds for one run and its count.
struct Medicion {
    QString nombre;  // the check's line
    QString unidad = QStringLiteral("hallazgos");  // what the check's count counts
    std::function<double(long&)> control;
    std::function<double(long&)> consulta = {};
    QString unidadConsulta = QStringLiteral("filas");
};

// Alternates the two sides `corridas` times, so that neither has the warmer cache throughout,
// and prints the best time of each with the counts of the last run.
inline void MideMejores(int corridas, const Medicion& m) {
    double control = std::numeric_limits<double>::max(), consulta = control;
    long hallazgos = 0, filas = 0;
    for (int i = 0; i < corridas; ++i) {
        control = std::min(control, m.control(hallazgos));
        consulta = std::min(consulta, m.consulta(filas));
    }
    Imprime({m.nombre, control, QString::number(hallazgos) + QLatin1Char(' ') + m.unidad},
            {QStringLiteral("consulta plana (sqlite3)"), consulta, QString::number(filas) + QLatin1Char(' ') + m.unidadConsulta});
}

// Opens DEMO in `o.dir` and measures the check in `m` against `ordenes` run by the sqlite3 shell
// on the same file into `archivo` beside it.
inline int MideContraDemo(const Opciones& o, Medicion m, const QStringList& ordenes, const QString& archivo) {
    if (!AbreEmpresa(o.dir)) return 1;
    const QString base = o.dir.filePath(QStringLiteral("DEMO.sqlite")), salida = o.dir.filePath(archivo);
    m.consulta = [&](long& filas) { return ConsultaPlana(base, ordenes, salida, filas); };
    MideMejores(o.corridas, m);
    return 0;
}

// The options of a check timed on bench_balanceo's company (or kv_demo's), which it reads and
// never generates, so it takes no --vouchers.
inline Lectura SobreBalanceo() {
    Lectura l{QStringLiteral("kv_bench_balanceo")};
    l.comprobantes = false;
    return l;
}

}  // namespace kv::banco
