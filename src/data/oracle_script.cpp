#include "data/oracle_script.h"

#include "data/oracle_dicc.h"
#include "data/texto_sql.h"

#include <QRegularExpression>
#include <vector>

namespace kv::oracle {

namespace {

constexpr auto CI = Qt::CaseInsensitive;
constexpr auto RxCI = QRegularExpression::CaseInsensitiveOption;

// The lone informational message the Oracle provider leaves behind a script that ran well.
constexpr qint64 kAvisoProveedorOracle = 0x40EC9;

QString Palabras(const char* patron) {
    return QString::fromLatin1(patron) + QString::fromLatin1(kFinPalabraSql);
}

// The SQL Server-only parts of a piece of script text outside any literal: the row-count
// switch, the batch separator GO, carriage returns, and the long forms of the transaction
// commands.
QString NormalizaTramo(QString t, bool alFinal) {
    static const QRegularExpression nocount = PalabraSql(Palabras("SET\\s+NOCOUNT\\s+(?:ON|OFF)"));
    static const QRegularExpression goLinea(QStringLiteral("\\r?\\nGO "), RxCI);
    static const QRegularExpression goSolo(QStringLiteral("\\r?\\nGO\\r?\\n"), RxCI);
    static const QRegularExpression goFinal(QStringLiteral("\\r?\\nGO\\s*$"), RxCI);
    static const QRegularExpression begin = PalabraSql(Palabras("BEGIN\\s+TRANS(?:ACTION)?"));
    static const QRegularExpression commit = PalabraSql(Palabras("COMMIT\\s+TRANS(?:ACTION)?"));
    static const QRegularExpression rollback = PalabraSql(Palabras("ROLLBACK\\s+TRANS(?:ACTION)?"));
    t.remove(nocount);
    t.replace(QStringLiteral(" GO "), QStringLiteral(" "), CI);
    t.replace(goLinea, QStringLiteral(" "));
    t.replace(goLinea, QStringLiteral(" "));
    t.replace(goSolo, QStringLiteral(" "));
    if (alFinal) t.replace(goFinal, QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(begin, QStringLiteral("SET TRANSACTION"));
    t.replace(commit, QStringLiteral("COMMIT"));
    return t.replace(rollback, QStringLiteral("ROLLBACK"));
}

QString Normaliza(const QString& script) {
    QString normal;
    qsizetype desde = 0;
    for (const LiteralSql& l : LiteralesSql(script, false)) {
        normal += NormalizaTramo(script.mid(desde, l.inicio - desde), false);
        normal += script.mid(l.inicio, l.fin - l.inicio + 1);
        desde = l.fin + 1;
    }
    return normal + NormalizaTramo(script.mid(desde), true);
}

const QRegularExpression& Guarda() {
    static const QRegularExpression rx(QStringLiteral("^IF\\s+NOT\\s+EXISTS?\\s*\\("), RxCI);
    return rx;
}

// Where each statement starts: at every keyword outside literals, except inside the
// parenthesised query of an IF NOT EXISTS, which belongs to its guard.
std::vector<qsizetype> InicioDeSentencias(const QString& oculto) {
    static const QRegularExpression clave = PalabraSql(
        Palabras("(?:INSERT|DELETE|UPDATE|CREATE|DROP|ALTER|GRANT|COMMIT|ROLLBACK|SET\\s+TRANSACTION"
                 "|IF\\s+NOT\\s+EXISTS?|IF\\s+EXISTS?)"));
    std::vector<qsizetype> inicios;
    qsizetype saltaHasta = -1;
    for (const auto& m : clave.globalMatch(oculto)) {
        if (m.capturedStart() <= saltaHasta) continue;
        inicios.push_back(m.capturedStart());
        const auto guarda = Guarda().match(oculto.mid(m.capturedStart()));
        if (guarda.hasMatch()) saltaHasta = CierreParentesis(oculto, m.capturedStart() + guarda.capturedEnd() - 1);
    }
    return inicios;
}

class Ejecucion {
public:
    Ejecucion(ConexionScript& cnn, long& afectados) : cnn_(cnn), afectados_(afectados) {}

    void Sentencia(const QString& pieza) {
        const QString comando = pieza.simplified();
        if (comando.compare(QStringLiteral("SET TRANSACTION"), CI) == 0) {
            cnn_.BeginTrans();
            ++abiertas_;
        } else if (comando.compare(QStringLiteral("COMMIT"), CI) == 0) {
            cnn_.CommitTrans();
            Cerrada();
        } else if (comando.compare(QStringLiteral("ROLLBACK"), CI) == 0) {
            cnn_.RollbackTrans();
            Cerrada();
        } else {
            QString sentencia = ORACLE_Dicc(pieza);
            DescartaSentenciaNoOracle(sentencia);
            if (sentencia.trimmed().isEmpty()) return;
            long n = -1;
            cnn_.Execute(sentencia, n);
            if (n > 0) afectados_ += n;
        }
    }

    // IF NOT EXISTS (query) statement: the statement runs only when the query finds nothing.
    // `siguiente` is the statement when the keyword behind the query started a piece of its own.
    // False when `pieza` is no such guard.
    bool Guardada(const QString& pieza, const QString* siguiente, bool& usaSiguiente) {
        usaSiguiente = false;
        const QString oculto = OcultaLiterales(pieza);
        const auto m = Guarda().match(oculto);
        if (!m.hasMatch()) return false;
        const qsizetype abre = m.capturedEnd() - 1;
        const qsizetype cierra = CierreParentesis(oculto, abre);
        if (cierra < 0) return false;
        QString sentencia = pieza.mid(cierra + 1).trimmed();
        if (sentencia.isEmpty() && siguiente) {
            sentencia = *siguiente;
            usaSiguiente = true;
        }
        if (sentencia.isEmpty()) return true;
        if (!cnn_.DevuelveFilas(ORACLE_Dicc(pieza.mid(abre + 1, cierra - abre - 1).trimmed()))) Sentencia(sentencia);
        return true;
    }

    // A failure must not leave the script's transaction open on the connection; the error
    // collection keeps what the failing statement left, which the rollback would clear.
    void DeshaceTransaccion() {
        if (abiertas_ == 0) return;
        const ado::Errors errores = cnn_.Errors();
        for (; abiertas_ > 0; --abiertas_) {
            try {
                cnn_.RollbackTrans();
            } catch (...) {
                // The statement's error is the one that goes up.
            }
        }
        cnn_.Errors() = errores;
    }

private:
    void Cerrada() {
        if (abiertas_ > 0) --abiertas_;
    }

    ConexionScript& cnn_;
    long& afectados_;
    int abiertas_ = 0;
};

}  // namespace

QString EjecutaScriptOracle(ConexionScript& cnn, QString& SentenciaSQL, long& RecordsAffected) {
    const QString normal = Normaliza(SentenciaSQL);
    SentenciaSQL = normal;
    const std::vector<qsizetype> inicios = InicioDeSentencias(OcultaLiterales(normal));
    if (inicios.empty()) return {};
    const auto pieza = [&](size_t i) {
        const qsizetype fin = i + 1 < inicios.size() ? inicios[i + 1] : normal.size();
        return normal.mid(inicios[i], fin - inicios[i]).trimmed();
    };
    Ejecucion ejecucion(cnn, RecordsAffected);
    try {
        for (size_t i = 0; i < inicios.size(); ++i) {
            SentenciaSQL = normal.mid(inicios[i]);
            const QString actual = pieza(i);
            const QString siguiente = i + 1 < inicios.size() ? pieza(i + 1) : QString();
            bool usaSiguiente = false;
            if (ejecucion.Guardada(actual, i + 1 < inicios.size() ? &siguiente : nullptr, usaSiguiente)) {
                if (usaSiguiente) ++i;
            } else {
                ejecucion.Sentencia(actual);
            }
        }
    } catch (...) {
        ejecucion.DeshaceTransaccion();
        throw;
    }
    SentenciaSQL.clear();
    ado::Errors& errores = cnn.Errors();
    if (errores.Count() == 1 && errores.Item(0).Number == kAvisoProveedorOracle) errores.Clear();
    return {};
}

QString DescartaSentenciaNoOracle(QString& Sentencia) {
    static const QRegularExpression noOracle =
        PalabraSql(QStringLiteral("(?:SET\\s+NOCOUNT|IF\\s+NOT\\s+EXIST)"));
    if (OcultaLiterales(Sentencia).contains(noOracle)) {
        Sentencia.clear();
        return {};
    }
    return Sentencia;
}

}  // namespace kv::oracle
