// The configuration table: key/value rows of the company database and of the statistics
// database, read and written one key at a time, nothing cached.
#include "startup/modglobal.h"

#include "data/db_dll.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_errores.h"

namespace kv::ModGlobal {

namespace {

const QString kTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");

QString Literal(const QString& texto) { return gDB().SQLValue(texto); }

QString TablaPrincipal() {
    // A read or a write before the first load names the table itself.
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = kTablaConfiguracion;
    return gTablaConfiguracion;
}

QString LeeClave(DB_Dll& db, const QString& tabla, const QString& clave, QString* valorAux, const QString& rutina) {
    const QString recortada = clave.trimmed();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                  Literal(recortada);
    // The date-range keys are written in upper case wherever the suite stores them.
    if (recortada.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0 ||
        recortada.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0)
        sql = sql.toUpper();

    QString resultado;
    ado::Recordset rs;
    const ResultadoPasos r = EjecutaPasos(
        {
            // Opening and reading are one step, so that Retry reads the key afresh.
            [&] {
                db.AbrirRecordset(sql, rs);
                if (rs.BOF()) {
                    resultado = QStringLiteral(" ");
                    if (valorAux) valorAux->clear();
                } else {
                    resultado = Util().NzTexto(rs[QStringLiteral("VALOR")]);
                    if (valorAux) *valorAux = Util().NzTexto(rs[QStringLiteral("ValorAux")]);
                }
            },
            [&] { db.CierraRecordset(rs); },
        },
        [&](const ErrorVB& e) { return MuestraError(e, std::nullopt, rutina); });
    if (!r) {
        db.CierraRecordset(rs);
        return {};
    }
    if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && resultado.trimmed().isEmpty())
        resultado = QStringLiteral("1");
    return resultado;
}

struct Escritura {
    QString clave;
    QString valor;
    bool conAux = false;  // ValorAux is written only when the caller gave one
    QString valorAux;
    bool politicaNegocio = false;
    QString grupo;
};

QString SentenciaInsert(const QString& tabla, const Escritura& e) {
    QString columnas = QStringLiteral("Grupo, CLAVE, VALOR, PoliticaNegocio");
    QString valores = Literal(e.grupo) + QStringLiteral(", ") + Literal(e.clave) + QStringLiteral(", ") +
                      Literal(e.valor) + QStringLiteral(", ") + (e.politicaNegocio ? QStringLiteral("1") : QStringLiteral("0"));
    if (e.conAux) {
        columnas += QStringLiteral(", ValorAux");
        valores += QStringLiteral(", ") + Literal(e.valorAux);
    }
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas + QStringLiteral(") VALUES (") +
           valores + QStringLiteral(")");
}

QString SentenciaUpdate(const QString& tabla, const Escritura& e, const QString& claveExistente) {
    QString s = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Grupo = ") + Literal(e.grupo) +
                QStringLiteral(", CLAVE = ") + Literal(e.clave) + QStringLiteral(", VALOR = ") + Literal(e.valor) +
                QStringLiteral(", PoliticaNegocio = ") + (e.politicaNegocio ? QStringLiteral("1") : QStringLiteral("0"));
    if (e.conAux) s += QStringLiteral(", ValorAux = ") + Literal(e.valorAux);
    return s + QStringLiteral(" WHERE CLAVE = ") + Literal(claveExistente);
}

// Looks the key's row up and inserts, updates or deletes it. Every failing step is passed
// over: the callers store choices of the user that are not worth stopping a run for.
void GrabaClave(DB_Dll& db, const QString& tabla, const QString& clave, const Escritura& e, bool borrar) {
    // The row is looked for with the key as it is stored, so that a key typed with blanks
    // around it updates its row instead of colliding with it.
    const QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                        Literal(clave.trimmed());
    ado::Recordset rs;
    EjecutaPasos(
        {
            [&] { db.AbrirRecordset(sql, rs, &db.gCnn, ado::adOpenDynamic, ado::adLockOptimistic); },
            [&] {
                QString sentencia;
                if (rs.BOF()) {
                    if (borrar) return;
                    sentencia = SentenciaInsert(tabla, e);
                } else {
                    const QString existente = Util().NzTexto(rs[QStringLiteral("CLAVE")]);
                    sentencia = borrar ? QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE CLAVE = ") +
                                             Literal(existente)
                                       : SentenciaUpdate(tabla, e, existente);
                }
                db.EjecutaConsultaSQL(sentencia);
            },
            [&] { db.CierraRecordset(rs); },
        },
        [](const ErrorVB&) { return respuestas::Omitir; });
}

Escritura ArmaEscritura(const QString& clave, const Valor& valor, const QString& valorAux, bool politicaNegocio,
                        const QString& grupo, bool recortar, bool recortarAux) {
    Escritura e;
    e.clave = clave.trimmed().toUpper();
    e.valor = Util().NzTexto(valor);
    if (recortar) e.valor = e.valor.trimmed();
    e.conAux = !valorAux.isEmpty();
    e.valorAux = recortarAux ? valorAux.trimmed() : valorAux;
    e.politicaNegocio = politicaNegocio;
    e.grupo = grupo;
    return e;
}

}  // namespace

QString Cfg(const QString& clave, QString& valorAux) {
    if (!gDB().gOpenFlag) return {};
    return LeeClave(gDB(), TablaPrincipal(), clave, &valorAux, QStringLiteral("Cfg"));
}

QString Cfg(const QString& clave) {
    if (!gDB().gOpenFlag) return {};
    return LeeClave(gDB(), TablaPrincipal(), clave, nullptr, QStringLiteral("Cfg"));
}

QString CfgVQ(const QString& clave, QString& valorAux) {
    return LeeClave(gDBEstadisticas(), kTablaConfiguracion, clave, &valorAux, QStringLiteral("CfgVQ"));
}

QString CfgVQ(const QString& clave) {
    return LeeClave(gDBEstadisticas(), kTablaConfiguracion, clave, nullptr, QStringLiteral("CfgVQ"));
}

void GrabaCfg(const QString& clave, const Valor& valor, const QString& valorAux, bool politicaNegocio,
              const QString& grupo, bool recortar, bool borrar) {
    GrabaClave(gDB(), TablaPrincipal(), clave,
               ArmaEscritura(clave, valor, valorAux, politicaNegocio, grupo, recortar, recortar), borrar);
}

void GrabaCfgVQ(const QString& clave, const Valor& valor, const QString& valorAux, bool politicaNegocio,
                const QString& grupo, bool recortar) {
    GrabaClave(gDBEstadisticas(), kTablaConfiguracion, clave,
               ArmaEscritura(clave, valor, valorAux, politicaNegocio, grupo, recortar, true), false);
}

}  // namespace kv::ModGlobal
