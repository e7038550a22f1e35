#pragma once
// The run of an IVA-book benchmark: the generated company opened on the embedded server, then
// the check and the plain query timed R times each; prints the best of each and their ratio.
#include "banco.h"
#include "data/db_dll.h"
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos_desatendido.h"

#include <functional>
#include <limits>

namespace kv::banco {

// `control` runs the check once and gives its seconds, with its findings in `hallazgos`.
inline int MideControl(int argc, char** argv, const QString& nombre, const QString& consulta,
                       const std::function<double(long& hallazgos)>& control) {
    QCoreApplication app(argc, argv);
    const Opciones o = LeeOpciones(app, QStringLiteral("kv_bench_iva"));
    qputenv("KV_DATOS", o.dir.path().toUtf8());
    qputenv("TEMP", o.dir.path().toUtf8());
    EstableceDialogos(std::make_shared<DialogosDesatendido>(respuesta::Abort));
    QTextStream& out = Salida();
    try {
        const QString base = o.dir.filePath(QStringLiteral("DEMO.sqlite"));
        PreparaEmpresa(base, o.comprobantes);
        DB_Dll& db = gDB();
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) {
            out << "no se pudo abrir la empresa\n";
            return 1;
        }
        double tControl = std::numeric_limits<double>::max(), tConsulta = tControl;
        long hallazgos = 0, filas = 0;
        for (int i = 0; i < o.corridas; ++i) {
            tControl = std::min(tControl, control(hallazgos));
            tConsulta = std::min(tConsulta, ConsultaPlana(base, consulta, o.dir.filePath(QStringLiteral("consulta_plana.txt")), filas));
        }
        out << nombre << ": " << QString::number(tControl, 'f', 3) << " s (" << hallazgos << " hallazgos)\n"
            << "consulta plana (sqlite3): " << QString::number(tConsulta, 'f', 3) << " s (" << filas << " filas)\n"
            << "proporcion: " << QString::number(tControl / tConsulta, 'f', 2) << "\n";
    } catch (const ErrorVB& e) {
        out << "error: " << e.Description << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kv::banco
