// bench_exportar_excel [--dir DIR] [--vouchers N]: a year of the sales IVA book of a generated
// company (324000 vouchers make about 1,000,000 entry lines) exported to .xlsx headless, with
// a picture box for progress as the export window gives one, beside the sqlite3 shell writing
// the same rows to a CSV file. Prints both times and their ratio. The company is generated
// once and reused while the voucher count stays the same.
#include "data/db_dll.h"
#include "demo/generador.h"
#include "exports/modexportarexcel.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos_desatendido.h"
#include "startup/progreso.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace {

QTextStream out(stdout);

const char* kConsulta = "SELECT * FROM LIBROIVAVENTAS WHERE FECHA >= '2024-01-01' AND FECHA < '2025-01-01' "
                        "ORDER BY FECHA, TC, SUCURSAL, NUMERO, LETRA";

void PreparaEmpresa(const QDir& dir, int comprobantes) {
    const QString base = dir.filePath(QStringLiteral("DEMO.sqlite"));
    QFile f(dir.filePath(QStringLiteral("DEMO.comprobantes")));
    if (QFile::exists(base) && f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() == comprobantes) {
        out << "empresa reutilizada: " << base << "\n";
        return;
    }
    f.close();
    kv::demo::OpcionesGenerador op;
    op.comprobantes = comprobantes;
    const auto r = kv::demo::GeneraEmpresa(base, op);
    out << "empresa generada: " << r.comprobantes << " comprobantes, " << r.lineasAsiento << " lineas de asiento, "
        << QString::number(r.segundos, 'f', 1) << " s\n";
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(comprobantes));
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("dir"), QStringLiteral("Carpeta de la empresa."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("vouchers"), QStringLiteral("Comprobantes (324000)."), QStringLiteral("N")});
    p.process(app);
    const QDir dir(p.isSet(QStringLiteral("dir")) ? p.value(QStringLiteral("dir"))
                                                  : kv::Ruta(kv::CarpetaTemporal(), QStringLiteral("kv_bench_excel")));
    const int comprobantes = p.isSet(QStringLiteral("vouchers")) ? p.value(QStringLiteral("vouchers")).toInt() : 324000;
    QDir().mkpath(dir.path());
    qputenv("KV_DATOS", dir.path().toUtf8());
    kv::EstableceDialogos(std::make_shared<kv::DialogosDesatendido>(kv::respuesta::Abort));
    try {
        PreparaEmpresa(dir, comprobantes);
        kv::DB_Dll& db = kv::gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) {
            out << "no se pudo abrir la empresa\n";
            return 1;
        }
        kv::CuadroImagen cuadro;
        cuadro.resize(400, 20);
        const QString libro = dir.filePath(QStringLiteral("libro_ventas.xlsx"));
        QElapsedTimer t;
        t.start();
        kv::ModExportarExcel::ExportarExcelPorRS(QString::fromLatin1(kConsulta), false, QStringLiteral("IVA Ventas"), {},
                                                 libro, &cuadro, QStringLiteral("Liva_Total"));
        const double excel = t.nsecsElapsed() / 1e9;

        const QString csv = dir.filePath(QStringLiteral("libro_ventas.csv"));
        t.restart();
        QProcess q;
        q.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-header"),
                                            dir.filePath(QStringLiteral("DEMO.sqlite")),
                                            QStringLiteral(".output ") + csv, QString::fromLatin1(kConsulta)});
        q.waitForFinished(-1);
        const double plano = t.nsecsElapsed() / 1e9;
        QFile f(csv);
        const long filas = f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') - 1 : -1;
        out << "exportacion a Excel: " << QString::number(excel, 'f', 3) << " s ("
            << QFileInfo(libro).size() / 1024 << " KB)\n"
            << "consulta plana a CSV (sqlite3): " << QString::number(plano, 'f', 3) << " s (" << filas << " filas)\n"
            << "proporcion: " << QString::number(excel / plano, 'f', 2) << "\n";
    } catch (const kv::ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}
