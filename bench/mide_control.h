#pragma once
// The run of an IVA-book benchmark: the generated company opened on the embedded server, then
// the check and the plain query timed R times each; prints the best of each and their ratio.
#include "banco.h"

namespace kv::banco {

// `control` runs the check once and gives its seconds, with its findings in `hallazgos`.
inline int MideControl(int argc, char** argv, const QString& nombre, const QString& consulta,
                       const std::function<double(long& hallazgos)>& control) {
    QCoreApplication app(argc, argv);
    const Opciones o = LeeOpciones(app, QStringLiteral("kv_bench_iva"));
    PreparaEntorno(o.dir, true);
    return Protegido([&] {
        PreparaEmpresa(o.dir.filePath(QStringLiteral("DEMO.sqlite")), o.comprobantes);
        return MideContraDemo(o, {nombre, QStringLiteral("hallazgos"), control}, {consulta},
                              QStringLiteral("consulta_plana.txt"));
    });
}

}  // namespace kv::banco
