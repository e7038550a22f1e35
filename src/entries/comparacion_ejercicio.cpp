// The state of the current fiscal year, looked at before entries are copied into another
// company: a year closed or with its result accounts cancelled, or an open previous year,
// deserves a word to the user.
#include "data/db_dll.h"
#include "entries/comparacion_empresas.h"
#include "platform/basic/conversiones.h"

namespace kv {

namespace {
// A flag of MV_EJERCICIOS; Null reads as false.
bool Marcado(const Valor& v) { return !v.EsNulo() && !v.EsVacio() && ValorNumerico(v) != 0; }
}  // namespace

bool ValidaEstadoPeriodoActual(DB_Dll& db, qint16 periodo, const Regional& regional, const Respondedor& respondedor,
                               QString& Mensaje, QString& fhd, QString& FHH) {
    ado::Recordset rs;
    bool resultado = false, decidido = false;
    auto decide = [&](bool valor) {
        resultado = valor;
        decidido = true;
    };
    const ResultadoPasos r = EjecutaPasos(
        {
            [&] {
                db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs, nullptr,
                                  ado::adOpenDynamic, ado::adLockOptimistic);
            },
            [&] {
                if (!rs.EOF_()) return;
                Mensaje = QStringLiteral("No se han creado Ejercicios!!!") + QChar(13) +
                          QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema");
                decide(false);
            },
            [&] {
                if (decidido) return;
                rs.MoveFirst();
                while (!rs.EOF_() && ValorNumerico(rs["PERIODO"]) != periodo) rs.MoveNext();
                if (rs.EOF_()) decide(true);  // a year without its row passes silently
            },
            [&] {
                if (!decidido) fhd = TextoConcatena(rs["Fecha Desde"], regional);
            },
            [&] {
                if (!decidido) FHH = TextoConcatena(rs["fecha hasta"], regional);
            },
            [&] {
                if (decidido) return;
                const bool cerrado = Marcado(rs["Cerrado"]), cancelacion = Marcado(rs["Cancelacion"]);
                if (cerrado && cancelacion)
                    Mensaje = QStringLiteral(
                        "El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados");
                else if (cerrado)
                    Mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
                else if (cancelacion)
                    Mensaje = QStringLiteral(
                        "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados");
                else
                    return;
                decide(false);
            },
            [&] {
                if (decidido) return;
                // Only the year just before matters; a Null there passes like a closed one.
                rs.MovePrevious();
                if (rs.BOF()) return decide(true);
                const Valor cerrado = rs["Cerrado"];
                if (!cerrado.EsNulo() && !Marcado(cerrado)) {
                    Mensaje = QStringLiteral("El Periodo anterior (") + TextoConcatena(rs["PERIODO"], regional) +
                              QStringLiteral(") no tiene realizado el cierre");
                    return decide(false);
                }
                decide(true);
            },
        },
        respondedor);
    if (rs.State() != ado::adStateClosed) db.CierraRecordset(rs);
    return r.Completo && resultado;
}

}  // namespace kv
