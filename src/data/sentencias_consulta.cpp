// The statements of the key look-ups.
#include "data/sentencias_consulta.h"

#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

// The two type codes that change how the key and the statement end are written; codes 3, 4 and 5
// are handled below as numbers.
constexpr int kTexto = 8, kFecha = 7;

QString Apostrofes(const QString& texto) { return Util().TextoSQL(texto, Utilidades::FormatoCodigo); }

// The key written as the type code asks: a date literal the engine reads, a number with a
// point, or the text unchanged.
QString ClaveLiteral(int codigo, const QString& valor) {
    switch (codigo) {
    case kFecha: return Util().FechaSQL(valor.trimmed());
    // Val takes the number from the text, and the formatted result is trimmed because it may carry
    // blanks.
    case 3: case 4: case 5: return TextoDoble(Val(valor), QLatin1Char('.')).trimmed();
    default: return valor;
    }
}

// The condition is appended after one blank when it already says WHERE.
QString Enlace(const QString& condicion) {
    // The match is case-insensitive and needs a blank on each side: for example, "ESTADO = 1" gets
    // " WHERE ESTADO = 1".
    return condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                               : QStringLiteral(" WHERE ");
}

}  // namespace

int CodigoTipoConsulta(const Valor& tipo) {
    switch (tipo.tipo()) {
    case Valor::Tipo::Entero:
    case Valor::Tipo::Doble:
    case Valor::Tipo::Moneda:
        // The cast drops any fraction toward zero, so a code of 8.9 is taken as 8.
        return static_cast<int>(ValorNumerico(tipo));
    case Valor::Tipo::Texto: {
        bool ok = false;
        const int n = std::get<QString>(tipo.dato()).trimmed().toInt(&ok);
        // A text such as " 8 " gives 8; "8a" or an empty text fails toInt and gives -1.
        return ok ? n : -1;
    }
    default:
        return -1;
    }
}

QString SentenciaExisteEnTabla(const QString& T, const QString& V, const QString& C, int codigo,
                               const QString& condicion) {
    // A non-blank condition replaces the key test, so V, C and codigo play no part here.
    if (!condicion.trimmed().isEmpty())
        return QStringLiteral("SELECT TOP 1 * FROM ") + T + QStringLiteral(" with(nolock) ") + Enlace(condicion) +
               condicion;
    // Example: T CLIENTES, C CODIGO, V " A1 " gives "SELECT TOP 1  * FROM CLIENTES with(nolock)
    // WHERE LTRIM(RTRIM(CODIGO)) ='A1'".
    if (codigo == kTexto)
        return QStringLiteral("SELECT TOP 1  * FROM ") + T + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + C +
               QStringLiteral(")) ='") + Apostrofes(V.trimmed()) + QStringLiteral("'");
    QString s = QStringLiteral("SELECT TOP 1 * FROM ") + T + QStringLiteral(" with(nolock)  WHERE ") + C +
                QStringLiteral(" = ") + ClaveLiteral(codigo, V);
    if (codigo == kFecha) s += QStringLiteral(" ");
    return s;
}

QString SentenciaExisteEnTablaST(const QString& T, const QString& V, const QString& C, int codigo,
                                 const QString& condicion) {
    if (!condicion.trimmed().isEmpty())
        return QStringLiteral("SELECT * FROM ") + T + QStringLiteral(" with(nolock)  ") + Enlace(condicion) + condicion;
    // Unlike the TOP 1 form, the text key below is neither trimmed nor compared to a trimmed
    // column.
    const QString inicio = QStringLiteral("SELECT * FROM ") + T + QStringLiteral(" with(nolock)   WHERE ") + C;
    if (codigo == kTexto) return inicio + QStringLiteral(" ='") + Apostrofes(V) + QStringLiteral("'");
    QString s = inicio + QStringLiteral(" = ") + ClaveLiteral(codigo, V);
    if (codigo == kFecha) s += QStringLiteral(" ");
    return s;
}

QString SentenciaDatosTabla(const QString& T, const QString& V, const QString& C, int codigo,
                            const QString& condicion, bool usaTrim) {
    // With a blank condition X is empty, and the condition itself (blank or whitespace) is still
    // appended as it is.
    const QString X = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM ") + T + QStringLiteral(" with(nolock)  WHERE ");
    if (codigo == kTexto && usaTrim)
        return inicio + QStringLiteral("LTRIM(RTRIM(") + C + QStringLiteral(")) ='") + Apostrofes(V.trimmed()) +
               QStringLiteral("' ") + X + condicion;
    // Example: C CODIGO, V "A1", condition "ACTIVO=1" gives "... WHERE CODIGO ='A1'  AND
    // ACTIVO=1".
    if (codigo == kTexto)
        return inicio + C + QStringLiteral(" ='") + Apostrofes(V) + QStringLiteral("' ") + X + condicion;
    if (codigo == kFecha)
        return inicio + C + QStringLiteral(" = ") + ClaveLiteral(codigo, V) + QStringLiteral(" ") + X + condicion;
    // Numeric and other codes get no blank after the key, so " AND " alone separates the key from
    // the condition.
    return inicio + C + QStringLiteral(" = ") + ClaveLiteral(codigo, V) + X + condicion;
}

}  // namespace kv
