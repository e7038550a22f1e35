// bench_xlsx_directo [--dir DIR] [--vouchers N] [--runs R]: the floor of the Excel export
// (xlsx_directo.h) alone. Prints the best time of R runs, the data rows the workbook holds and
// the process's peak memory. The company is generated once and reused while the voucher count
// stays the same; bench_exportar_excel runs this floor beside the export on the same company.
#include "xlsx_directo.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, QStringLiteral("kv_bench_excel"));
    kv::banco::PreparaEntorno(o.dir);
    return kv::banco::Protegido([&] {
        namespace directo = kv::banco::directo;
        const QString base = o.dir.filePath(QStringLiteral("DEMO.sqlite"));
        const bool habia = QFile::exists(base);
        kv::banco::PreparaEmpresa(base, o.comprobantes);
        const QString archivo = o.dir.filePath(QStringLiteral("libro_ventas_directo.xlsx"));
        double mejor = std::numeric_limits<double>::max();
        for (int i = 0; i < o.corridas; ++i) mejor = std::min(mejor, directo::Escribe(base, archivo).segundos);
        const long pico = kv::banco::PicoMemoriaKB();
        kv::banco::Salida() << "escritor xlsx directo: " << QString::number(mejor, 'f', 3) << " s ("
                            << directo::FilasDeDatos(archivo) << " filas, " << QFileInfo(archivo).size() / 1024 << " KB)\n";
        kv::banco::ImprimePico({}, pico, !habia);
        return 0;
    });
}
