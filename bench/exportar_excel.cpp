// bench_exportar_excel [--dir DIR] [--vouchers N] [--runs R]: a year of the sales IVA book of a
// generated company (324000 vouchers make about 1,000,000 entry lines) exported to .xlsx
// headless, with a picture box for progress as the export window gives one, beside its floor:
// the same statement written straight through libxlsxwriter (xlsx_directo.h). The sides
// alternate R times; prints the best time of each with the data rows its workbook holds, their
// ratio, and the process's peak memory taken after the first export, before the floor runs.
// The company is generated once and reused while the voucher count stays the same.
#include "xlsx_directo.h"

#include "data/db_dll.h"
#include "exports/modexportarexcel.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/avance_ventana.h"
#include "widgets/progreso.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, QStringLiteral("kv_bench_excel"));
    kv::banco::PreparaEntorno(o.dir);
    return kv::banco::Protegido([&] {
        namespace directo = kv::banco::directo;
        const QString base = o.dir.filePath(QStringLiteral("DEMO.sqlite"));
        const bool habia = QFile::exists(base);
        kv::banco::PreparaEmpresa(base, o.comprobantes);
        if (!kv::banco::AbreEmpresa(o.dir)) return 1;
        kv::CuadroImagen cuadro;
        cuadro.resize(400, 20);
        kv::CuadroImagen* const pCuadro = &cuadro;
        kv::AvanceVentana avance(pCuadro, 255);
        const QString libro = o.dir.filePath(QStringLiteral("libro_ventas.xlsx"));
        const QString piso = o.dir.filePath(QStringLiteral("libro_ventas_directo.xlsx"));
        double exportacion = std::numeric_limits<double>::max(), directa = exportacion;
        long pico = 0;
        for (int i = 0; i < o.corridas; ++i) {
            avance.Reinicia();
            QElapsedTimer t;
            t.start();
            const auto r = kv::ModExportarExcel::ExportarExcelPorRS(
                kv::gDB(), kv::Dlg(), QString::fromLatin1(directo::kConsulta), false, QStringLiteral("IVA Ventas"), {},
                libro, &avance, QStringLiteral("LIVA_TOTAL"));
            if (r != kv::ModExportarExcel::Resultado::Hecho)
                throw kv::ErrorVB(75, QStringLiteral("la exportacion no guardo ") + libro);
            exportacion = std::min(exportacion, t.nsecsElapsed() / 1e9);
            if (i == 0) pico = kv::banco::PicoMemoriaKB();
            directa = std::min(directa, directo::Escribe(base, piso).segundos);
        }
        const auto cuenta = [](const QString& archivo) {
            return QString::number(directo::FilasDeDatos(archivo)) + QStringLiteral(" filas, ")
                + QString::number(QFileInfo(archivo).size() / 1024) + QStringLiteral(" KB");
        };
        kv::banco::Imprime({QStringLiteral("exportacion a Excel"), exportacion, cuenta(libro)},
                           {QStringLiteral("escritor xlsx directo"), directa, cuenta(piso)});
        kv::banco::ImprimePico(QStringLiteral(" de la exportacion"), pico, !habia);
        return 0;
    });
}
