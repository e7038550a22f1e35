#pragma once
// What the benchmarks share: their command line (--dir, --vouchers, --runs), the generated
// company kept between runs, and the plain query run by the sqlite3 shell into a file.
#include "demo/generador.h"
#include "platform/basic/carpetas.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

namespace kv::banco {

inline QTextStream& Salida() {
    static QTextStream s(stdout);
    return s;
}

struct Opciones {
    QDir dir;
    int comprobantes = 324000;
    int corridas = 3;
};

// `carpeta` names the default folder under the temporary one.
inline Opciones LeeOpciones(const QCoreApplication& app, const QString& carpeta) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("dir"), QStringLiteral("Carpeta de la empresa."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes (324000)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Corridas de cada lado (3)."), QStringLiteral("R")});
    p.process(app);
    Opciones o;
    o.dir = QDir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir")) : Ruta(CarpetaTemporal(), carpeta));
    if (p.isSet(QStringLiteral("vouchers"))) o.comprobantes = p.value(QStringLiteral("vouchers")).toInt();
    if (p.isSet(QStringLiteral("runs"))) o.corridas = std::max(1, p.value(QStringLiteral("runs")).toInt());
    QDir().mkpath(o.dir.path());
    return o;
}

// Generates the company into `base` unless the file there was made with the same count.
inline void PreparaEmpresa(const QString& base, int comprobantes) {
    QFile f(base + QStringLiteral(".comprobantes"));
    if (QFile::exists(base) && f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() == comprobantes) {
        Salida() << "empresa reutilizada: " << base << "\n";
        return;
    }
    f.close();
    demo::OpcionesGenerador op;
    op.comprobantes = comprobantes;
    const auto r = demo::GeneraEmpresa(base, op);
    Salida() << "empresa generada: " << r.comprobantes << " comprobantes, " << r.lineasAsiento
             << " lineas de asiento, " << QString::number(r.segundos, 'f', 1) << " s\n";
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(comprobantes));
}

// Seconds the sqlite3 shell takes to run `consulta` on `base` into `salida`; `filas` gets
// the lines written.
inline double ConsultaPlana(const QString& base, const QString& consulta, const QString& salida, long& filas) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {base, QStringLiteral(".output ") + salida, consulta});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitCode() != 0) Salida() << "sqlite3: " << p.readAllStandardError() << "\n";
    QFile f(salida);
    filas = f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : -1;
    return s;
}

}  // namespace kv::banco
