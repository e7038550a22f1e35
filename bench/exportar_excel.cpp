// bench_exportar_excel [--dir DIR] [--vouchers N]: a year of the sales IVA book of a generated
// company (324000 vouchers make about 1,000,000 entry lines) exported to .xlsx headless, with
// a picture box for progress as the export window gives one, beside the sqlite3 shell writing
// the same rows to a CSV file. Prints both times and their ratio. The company is generated
// once and reused while the voucher count stays the same.
#include "banco.h"
#include "data/db_dll.h"
#include "exports/modexportarexcel.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/avance_ventana.h"
#include "widgets/progreso.h"

#include <QApplication>
#include <QFileInfo>

namespace {

const char* kConsulta = "SELECT * FROM LIBROIVAVENTAS WHERE FECHA >= '2024-01-01' AND FECHA < '2025-01-01' "
                        "ORDER BY FECHA, TC, SUCURSAL, NUMERO, LETRA";

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The export is timed once: a workbook of a year takes long enough to be steady.
    kv::banco::Lectura l{QStringLiteral("kv_bench_excel")};
    l.corridas = false;
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, l);
    const QDir& dir = o.dir;
    kv::banco::PreparaEntorno(dir);
    return kv::banco::Protegido([&] {
        const QString base = dir.filePath(QStringLiteral("DEMO.sqlite"));
        kv::banco::PreparaEmpresa(base, o.comprobantes);
        if (!kv::banco::AbreEmpresa(dir)) return 1;
        kv::CuadroImagen cuadro;
        cuadro.resize(400, 20);
        kv::CuadroImagen* const pCuadro = &cuadro;
        kv::AvanceVentana avance(pCuadro, 255);
        const QString libro = dir.filePath(QStringLiteral("libro_ventas.xlsx"));
        QElapsedTimer t;
        t.start();
        kv::ModExportarExcel::ExportarExcelPorRS(kv::gDB(), kv::Dlg(), QString::fromLatin1(kConsulta), false,
                                                 QStringLiteral("IVA Ventas"), {}, libro, &avance,
                                                 QStringLiteral("Liva_Total"));
        const double excel = t.nsecsElapsed() / 1e9;

        long filas = 0;
        const double plano = kv::banco::ConsultaPlana(base, QStringList{QString::fromLatin1(kConsulta)},
                                                      dir.filePath(QStringLiteral("libro_ventas.csv")), filas,
                                                      {QStringLiteral("-csv"), QStringLiteral("-header")});
        // The header line is no row of the book.
        if (filas > 0) --filas;
        kv::banco::Imprime({QStringLiteral("exportacion a Excel"), excel,
                            QString::number(QFileInfo(libro).size() / 1024) + QStringLiteral(" KB")},
                           {QStringLiteral("consulta plana a CSV (sqlite3)"), plano, QString::number(filas) + QStringLiteral(" filas")});
        return 0;
    });
}
