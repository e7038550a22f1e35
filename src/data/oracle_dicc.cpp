#include "data/oracle_dicc.h"

#include "data/texto_sql.h"
#include "platform/basic/conversiones.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <optional>
#include <vector>

namespace kv::oracle {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

// A non-empty literal travels through the rules as a token of private-use characters, so
// that no rule can reach inside it; the empty literal '' stays, since rule 7 acts on it.
const QChar kAbreFicha(0xE000);
const QChar kCierraFicha(0xE001);
constexpr char16_t kDigitoFicha = 0xE010;

class Literales {
public:
    QString Oculta(const QString& texto) {
        QString oculto;
        int desde = 0;
        for (const LiteralSql& l : LiteralesSql(texto, true)) {
            oculto += texto.mid(desde, l.inicio - desde);
            const QString literal = texto.mid(l.inicio, l.fin - l.inicio + 1);
            oculto += literal.size() == 2 ? literal : Ficha(literal);
            desde = l.fin + 1;
        }
        return oculto + texto.mid(desde);
    }

    QString Ficha(const QString& literal) {
        QString ficha(kAbreFicha);
        for (QChar c : QString::number(textos_.size())) ficha += QChar(kDigitoFicha + (c.unicode() - u'0'));
        textos_.push_back(literal);
        return ficha + kCierraFicha;
    }

    // The literal a token stands for, apostrophes included.
    const QString& Literal(const QRegularExpressionMatch& m) const {
        int indice = 0;
        for (QChar c : m.capturedView(1)) indice = indice * 10 + (c.unicode() - kDigitoFicha);
        return textos_.at(static_cast<size_t>(indice));
    }

    QString Restaura(const QString& texto) const {
        QString restaurado;
        qsizetype desde = 0;
        for (const auto& m : Fichas().globalMatch(texto)) {
            restaurado += texto.mid(desde, m.capturedStart() - desde) + Literal(m);
            desde = m.capturedEnd();
        }
        return restaurado + texto.mid(desde);
    }

    static const QRegularExpression& Fichas() {
        static const QRegularExpression rx(QStringLiteral("\uE000([\uE010-\uE019]+)\uE001"));
        return rx;
    }

private:
    std::vector<QString> textos_;
};

const QString kDespuesPalabra = QString::fromLatin1(kFinPalabraSql);

// Oracle rejects SQL Server's lock hint and owner prefix, and nearly every statement of the
// system carries one of them.
QString QuitaSugerenciasYPropietario(QString s) {
    static const QRegularExpression nolock = PalabraSql(QStringLiteral("with\\s*\\(\\s*nolock\\s*\\)"));
    static const QRegularExpression dbo = PalabraSql(QStringLiteral("dbo\\."));
    return s.remove(nolock).remove(dbo);
}

// TOP n becomes a ROWNUM condition. With an ORDER BY and no GROUP BY the numbering must
// follow the sort, so the statement is wrapped; Oracle numbers rows before it sorts them.
QString ReglaTop(const QString& s) {
    static const QRegularExpression top = PalabraSql(QStringLiteral("top\\s"));
    static const QRegularExpression blanco(QStringLiteral("\\s"));
    static const QRegularExpression select = PalabraSql(QStringLiteral("select") + kDespuesPalabra);
    const QRegularExpressionMatch m = top.match(s);
    if (!m.hasMatch()) return s;
    const QString cabeza = s.left(m.capturedStart());
    const QString resto = s.mid(m.capturedStart() + 3).trimmed();
    const qsizetype corte = resto.indexOf(blanco);
    const QString cantidad = corte < 0 ? resto : resto.left(corte);
    QString cuerpo = corte < 0 ? QString() : resto.mid(corte + 1).trimmed();

    QString colaGroup, colaOrder;
    if (const qsizetype g = s.indexOf(QStringLiteral(" GROUP BY "), 0, CI); g >= 0) {
        colaGroup = s.mid(g);
    } else if (const qsizetype o = s.indexOf(QStringLiteral("ORDER BY "), 0, CI); o >= 0) {
        colaOrder = s.mid(o);
    }
    if (!colaOrder.isEmpty()) {
        qsizetype inicioSelect = -1;
        for (const auto& ms : select.globalMatch(cabeza)) inicioSelect = ms.capturedStart();
        const qsizetype dentro = inicioSelect < 0 ? 0 : inicioSelect;
        return cabeza.left(dentro) + QStringLiteral("SELECT * FROM (") + cabeza.mid(dentro) + cuerpo +
               QStringLiteral(") WHERE ROWNUM <= ") + cantidad;
    }
    const QString limite = (s.contains(QStringLiteral(" WHERE "), CI) ? QStringLiteral(" AND ROWNUM <= ")
                                                                      : QStringLiteral(" WHERE ROWNUM <= ")) +
                           cantidad;
    if (const QString cola = colaGroup.trimmed(); !cola.isEmpty()) cuerpo.replace(cola, QStringLiteral(" "), CI);
    const QChar b(u' ');
    return cabeza + b + cuerpo + b + limite + b + colaGroup + b + colaOrder;
}

QString ReglaLen(QString s) {
    for (int blancos = 0; blancos <= 4; ++blancos)
        s.replace(QStringLiteral(" LEN") + QString(blancos, u' ') + u'(', QStringLiteral(" LENGTH("), CI);
    return s;
}

// A day-first date, with its time when it has one, as Oracle's TO_DATE reads it back.
std::optional<QString> FechaOracle(const QString& literal) {
    static const QRegularExpression fecha(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = fecha.match(literal);
    if (!m.hasMatch()) return std::nullopt;
    const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!dia.isValid()) return std::nullopt;
    if (!m.hasCaptured(4))
        return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(TextoFecha(QDateTime(dia, QTime(0, 0))));
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!hora.isValid()) return std::nullopt;
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')").arg(TextoFechaHora(QDateTime(dia, hora)));
}

// Whether `texto` ends in "TO_DATE(" and blanks: the literal that follows is its argument.
bool AbreToDate(const QString& texto) {
    qsizetype fin = texto.size();
    while (fin > 0 && texto[fin - 1].isSpace()) --fin;
    return fin >= 8 && QStringView(texto).mid(fin - 8, 8).compare(u"TO_DATE(", CI) == 0;
}

// A literal that is already TO_DATE's first argument is left as it is.
QString ReglaFechas(const QString& s, Literales& literales) {
    QString resultado;
    qsizetype desde = 0;
    for (const auto& m : Literales::Fichas().globalMatch(s)) {
        const QString& literal = literales.Literal(m);
        const auto fecha = FechaOracle(literal.mid(1, literal.size() - 2));
        resultado += s.mid(desde, m.capturedStart() - desde);
        desde = m.capturedEnd();
        if (!fecha || AbreToDate(resultado)) {
            resultado += m.captured(0);
            continue;
        }
        // The new literals are hidden too, so that no later rule reads inside them.
        resultado += literales.Oculta(*fecha);
    }
    return resultado + s.mid(desde);
}

// CHARINDEX(buscado, texto[, inicio]) is InStr(texto, buscado[, inicio]): Oracle takes the
// arguments the other way round.
QString ReglaCharindex(const QString& s) {
    static const QRegularExpression charindex = PalabraSql(QStringLiteral("charindex\\s*\\("));
    QString resultado;
    qsizetype desde = 0;
    QRegularExpressionMatch m = charindex.match(s, desde);
    while (m.hasMatch()) {
        resultado += s.mid(desde, m.capturedStart() - desde);
        std::vector<qsizetype> comas;
        const qsizetype abre = m.capturedEnd() - 1;
        const qsizetype cierra = CierreParentesis(s, abre, &comas);
        if (cierra < 0 || comas.empty() || comas.size() > 2) {
            resultado += QStringLiteral("InStr");
            desde = m.capturedStart() + 9;
        } else {
            std::vector<QString> args;
            qsizetype inicio = abre + 1;
            comas.push_back(cierra);
            for (qsizetype coma : comas) {
                args.push_back(ReglaCharindex(s.mid(inicio, coma - inicio)).trimmed());
                inicio = coma + 1;
            }
            std::swap(args[0], args[1]);
            resultado += QStringLiteral("InStr(");
            for (size_t i = 0; i < args.size(); ++i) resultado += (i ? QStringLiteral(", ") : QString()) + args[i];
            resultado += u')';
            desde = cierra + 1;
        }
        m = charindex.match(s, desde);
    }
    return resultado + s.mid(desde);
}

QString ReglaConversiones(QString s) {
    s.replace(QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("), CI);
    return s.replace(QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("), CI);
}

// Oracle stores the empty text as null, so a comparison with '' after WHERE asks for null.
QString ReglaVacio(const QString& s) {
    const qsizetype where = s.indexOf(QStringLiteral("WHERE "), 0, CI);
    if (where < 0) return s;
    QString desde = s.mid(where);
    desde.replace(QStringLiteral("= ''"), QStringLiteral(" IS NULL "), CI);
    desde.replace(QStringLiteral("=''"), QStringLiteral(" IS NULL "), CI);
    return s.left(where) + desde;
}

// Style 103 of a conversion to text is the day-first date; only a 103 standing alone as an
// argument of TO_CHAR is a style, any other 103 is a number.
QString ReglaEstilo103(QString s) {
    static const QRegularExpression estilo = PalabraSql(QStringLiteral("(?<!\\.)103(?![\\w@#$.])"));
    qsizetype p = 0;
    QRegularExpressionMatch m = estilo.match(s, p);
    while (m.hasMatch()) {
        p = m.capturedStart();
        int nivel = 0;
        qsizetype abre = -1;
        for (qsizetype i = p - 1; i >= 0 && abre < 0; --i) {
            if (s[i] == u')') {
                ++nivel;
            } else if (s[i] == u'(') {
                if (nivel == 0) abre = i;
                --nivel;
            }
        }
        if (abre >= 7 && s.mid(abre - 7, 8).compare(QStringLiteral("TO_CHAR("), CI) == 0) {
            s.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
            p += 12;
        } else {
            p += 3;
        }
        m = estilo.match(s, p);
    }
    return s;
}

QString ReglasFinales(QString s) {
    s.replace(QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("), CI);
    return s.replace(QStringLiteral("ISNULL("), QStringLiteral("NVL("), CI);
}

}  // namespace

QString ORACLE_Dicc(const QString& sentencia) {
    static const QRegularExpression blanco(QStringLiteral("\\s"));
    const QString palabra = sentencia.trimmed();
    if (palabra.isEmpty() || !palabra.contains(blanco)) {
        return palabra.compare(QStringLiteral("LEN"), CI) == 0 ? QStringLiteral("LENGTH") : sentencia;
    }
    Literales literales;
    QString s = literales.Oculta(sentencia);
    s = QuitaSugerenciasYPropietario(s);
    s = ReglaTop(s);
    s = ReglaLen(s);
    s.replace(u'[', u'"').replace(u']', u'"');
    s = ReglaFechas(s, literales);
    s = ReglaCharindex(s);
    s = ReglaConversiones(s);
    s = ReglaVacio(s);
    s = ReglaEstilo103(s);
    s = ReglasFinales(s);
    return literales.Restaura(s);
}

bool EsConexionOracle(const QString& proveedorOCadena) {
    QString proveedor = proveedorOCadena;
    if (proveedorOCadena.contains(u'=')) {
        proveedor.clear();
        for (const QString& item : proveedorOCadena.split(u';')) {
            const qsizetype igual = item.indexOf(u'=');
            if (igual > 0 && item.left(igual).trimmed().compare(QStringLiteral("Provider"), CI) == 0)
                proveedor = item.mid(igual + 1);
        }
    }
    return proveedor.contains(QStringLiteral("ORACLE"), CI);
}

}  // namespace kv::oracle
