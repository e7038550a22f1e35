// kv_demo --dir DIR [--vouchers N] [--seed S]: writes the demo companies DEMO and DEMO2 and
// the statistics database into DIR, and tells how many faults of each kind it planted.
#include "demo/generador.h"
#include "platform/basic/consola.h"
#include "platform/basic/error_vb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <exception>

namespace {

void Informa(kv::SalidaConsola& out, const QString& archivo, const kv::demo::ResumenGeneracion& r) {
    // Paths as the system writes them (backslashes on Windows), as the user typed them there.
    out << QDir::toNativeSeparators(archivo) << ": " << r.comprobantes << " comprobantes, " << r.lineasAsiento
        << " lineas de asiento, " << r.lineasStock << " lineas de stock, "
        << QString::number(r.segundos, 'f', 2) << " s\n";
    out << "  fallas plantadas:\n";
    for (int i = 0; i < kv::demo::falla::Cantidad; ++i)
        out << "    " << kv::demo::falla::Nombre(i) << '\t' << r.fallas[static_cast<size_t>(i)] << '\n';
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Genera la empresa de demostracion."));
    p.addHelpOption();
    p.addOption({QStringLiteral("dir"), QStringLiteral("Carpeta de datos."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes del año (3000)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("seed"), QStringLiteral("Semilla (1)."), QStringLiteral("S")});
    // What the tool writes, the console shows: folders and the help carry accents. Qt would
    // write its help and its errors in another encoding, so they go through the same output.
    kv::SalidaConsola out(kv::SalidaConsola::Flujo::Salida), err(kv::SalidaConsola::Flujo::Error);
    if (!p.parse(app.arguments())) {
        err << p.errorText() << '\n';
        return 1;
    }
    if (p.isSet(QStringLiteral("help"))) {
        out << p.helpText();
        return 0;
    }
    p.process(app);  // what else Qt answers itself (--help-all)
    if (!p.isSet(QStringLiteral("dir"))) {
        err << "Falta --dir DIR\n";
        return 2;
    }
    bool ok = true, ok2 = true;
    kv::demo::OpcionesGenerador op;
    if (p.isSet(QStringLiteral("vouchers"))) op.comprobantes = p.value(QStringLiteral("vouchers")).toInt(&ok);
    if (p.isSet(QStringLiteral("seed"))) op.semilla = p.value(QStringLiteral("seed")).toULongLong(&ok2);
    if (!ok || !ok2 || op.comprobantes < 1) {
        err << "--vouchers y --seed deben ser numeros positivos\n";
        return 2;
    }
    const QDir dir(p.value(QStringLiteral("dir")));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "No se pudo crear " << QDir::toNativeSeparators(dir.path()) << '\n';
        return 1;
    }
    // The file being written: one the run could not finish is removed, never left for the
    // engine to open as an empty or half company.
    QString enCurso;
    const auto quitaEnCurso = [&] {
        if (enCurso.isEmpty()) return;
        QFile::remove(enCurso);
        QFile::remove(enCurso + QStringLiteral("-journal"));
        err << "No se dejo " << QDir::toNativeSeparators(enCurso) << ": no se pudo terminar de escribir\n";
    };
    try {
        const QString demo = dir.filePath(QStringLiteral("DEMO.sqlite"));
        enCurso = demo;
        Informa(out, demo, kv::demo::GeneraEmpresa(demo, op));

        // A second, smaller company with a shorter chart, to compare companies with.
        kv::demo::OpcionesGenerador op2 = op;
        op2.comprobantes = std::max(100, op.comprobantes / 10);
        op2.semilla = op.semilla + 1000;
        op2.razonSocial = QStringLiteral("SEGUNDA EMPRESA S.R.L.");
        op2.cuit = QStringLiteral("30709876543");
        op2.cuentasReducidas = true;
        const QString demo2 = dir.filePath(QStringLiteral("DEMO2.sqlite"));
        enCurso = demo2;
        Informa(out, demo2, kv::demo::GeneraEmpresa(demo2, op2));

        const QString est = dir.filePath(QStringLiteral("VQ_ESTADISTICAS.sqlite"));
        enCurso = est;
        kv::demo::GeneraEstadisticas(est);
        enCurso.clear();
        out << QDir::toNativeSeparators(est) << '\n';
    } catch (const kv::ErrorVB& e) {
        err << "Error " << e.Number << ": " << e.Description << '\n';
        quitaEnCurso();
        return 1;
    } catch (const std::exception& e) {
        err << "Error: " << e.what() << '\n';
        quitaEnCurso();
        return 1;
    }
    return 0;
}
