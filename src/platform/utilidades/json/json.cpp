#include "platform/utilidades/json/json.h"

#include "platform/basic/error_vb.h"
#include "platform/utilidades/json/cstringbuilder.h"

namespace kv {

bool ValorJSON::operator==(const ValorJSON& o) const {
    if (tipo() != o.tipo()) return false;
    switch (tipo()) {
    case Tipo::Diccionario: return *diccionario() == *o.diccionario();
    case Tipo::Coleccion: return *coleccion() == *o.coleccion();
    default: return d_ == o.d_;
    }
}

void Diccionario::Add(const QString& clave, ValorJSON valor) {
    if (indice_.contains(clave))
        throw ErrorVB(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
    indice_.insert(clave, pares_.size());
    pares_.emplace_back(clave, std::move(valor));
}

ValorJSON& Diccionario::Item(const QString& clave) {
    if (!indice_.contains(clave)) Add(clave, ValorJSON());
    return pares_[indice_.value(clave)].second;
}

const ValorJSON* Diccionario::Busca(const QString& clave) const {
    const auto i = indice_.constFind(clave);
    return i == indice_.constEnd() ? nullptr : &pares_[*i].second;
}

const ValorJSON& Coleccion::Item(qsizetype indice) const {
    if (indice < 1 || indice > Count())
        throw ErrorVB(errores::FueraDeRango, QStringLiteral("El subíndice está fuera del intervalo"));
    return elementos_[indice - 1];
}

namespace JSON {

namespace {

// Module state: the errors of the current reading, and whether the last literal read
// (true, false, null) was invalid. Such a literal leaves the position where it was, so
// the array or object holding it must end there or it would read it again for ever.
thread_local QString errores;
thread_local bool literalInvalido = false;
thread_local int anidamiento = 0;

// Each nested object or array costs the reader stack, and so does its deep comparison and
// release: text nested deeper than this is refused whole, while reading, instead of crashing
// the program (the evaluator runs only 41 levels anyway).
constexpr int kAnidamientoMaximo = 128;
struct DemasiadoAnidado {
    qsizetype posicion;
};

// Counts one level of nesting for as long as it lives.
class NivelLectura {
public:
    explicit NivelLectura(qsizetype pos) {
        if (++anidamiento > kAnidamientoMaximo) {
            --anidamiento;
            throw DemasiadoAnidado{pos};
        }
    }
    ~NivelLectura() { --anidamiento; }
    NivelLectura(const NivelLectura&) = delete;
    NivelLectura& operator=(const NivelLectura&) = delete;
};

const QString CRLF = QStringLiteral("\r\n");

// Positions are 1-based, as the error texts show them.
QChar Car(const QString& t, qsizetype pos) {
    return pos >= 1 && pos <= t.size() ? t.at(pos - 1) : QChar();
}
QString Desde(const QString& t, qsizetype pos, qsizetype largo = -1) {
    return t.mid(pos - 1, largo);
}
bool TomaLiteralInvalido() {
    return std::exchange(literalInvalido, false);
}

ValorJSON AnalizaValor(const QString& t, qsizetype& pos);

// Blanks, "(", ")", and comments. A "/" or "*" leaves a pending mark: "//" opens a line
// comment, "/*" a block comment, and inside a block a "/" after a marked "*" closes it.
void SaltaBlancos(const QString& t, qsizetype& pos) {
    bool linea = false, bloque = false, marca = false;
    for (; pos <= t.size(); ++pos) {
        const QChar c = t.at(pos - 1);
        if (c == u'\r' || c == u'\n') {
            linea = false;
            marca = false;
        } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
        } else if (c == u'/') {
            if (bloque) {
                if (marca) bloque = marca = false;
            } else if (marca) {
                linea = true;
                marca = false;
            } else {
                marca = true;
            }
        } else if (c == u'*') {
            if (marca) {
                bloque = true;
                marca = false;
            } else {
                marca = true;
            }
        } else if (!linea && !bloque) {
            return;
        }
    }
}

// The runtime's ANSI character function: codes 128 to 159 are Windows-1252's.
QChar CaracterAnsi(uint codigo) {
    static const char16_t c1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (codigo > 255)
        throw ErrorVB(errores::LlamadaInvalida,
                      QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    return codigo >= 0x80 && codigo < 0xA0 ? QChar(c1252[codigo - 0x80]) : QChar(char16_t(codigo));
}

// Up to four hexadecimal digits (fewer at the end of the text); anything else is a
// failed conversion.
uint Hexadecimal(const QString& digitos) {
    if (digitos.isEmpty())
        throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    uint v = 0;
    for (QChar c : digitos) {
        const int d = c.isDigit() && c.unicode() < 128 ? c.digitValue()
                      : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - 'a' + 10
                                                                      : -1;
        if (d < 0) throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
        v = v * 16 + uint(d);
    }
    return v;
}

// A string closed by its own opening quote; the end of the text also ends it, silently.
QString AnalizaCadena(const QString& t, qsizetype& pos) {
    const QChar comilla = Car(t, pos);
    ++pos;
    cStringBuilder sb;
    while (pos <= t.size()) {
        const QChar c = t.at(pos - 1);
        if (c == comilla) {
            ++pos;
            break;
        }
        if (c != u'\\') {
            sb.Append(QString(c));
            ++pos;
            continue;
        }
        ++pos;
        const bool hay = pos <= t.size();
        const QChar e = Car(t, pos);
        ++pos;
        switch (e.unicode()) {
        case u'b': sb.Append(QString(QChar(8))); break;
        case u'f': sb.Append(QString(QChar(12))); break;
        case u'n': sb.Append(QStringLiteral("\n")); break;
        case u'r': sb.Append(QStringLiteral("\r")); break;
        case u't': sb.Append(QStringLiteral("\t")); break;
        case u'u':
            sb.Append(QString(CaracterAnsi(Hexadecimal(Desde(t, pos, 4)))));
            pos += 4;
            break;
        default:  // quotes, "\", "/" and any other character stand for themselves
            if (hay) sb.Append(QString(e));
        }
    }
    return sb.toString();
}

// Numbers always take a point as decimal sign. One that runs to the very end of the text
// is left empty.
ValorJSON AnalizaNumero(const QString& t, qsizetype& pos) {
    SaltaBlancos(t, pos);
    QString numero;
    for (; pos <= t.size(); ++pos) {
        const QChar c = t.at(pos - 1);
        if (!QStringView(u"+-0123456789.eE").contains(c)) return Decimal::DesdeTexto(numero);
        numero += c;
    }
    return ValorJSON();
}

ValorJSON AnalizaLogico(const QString& t, qsizetype& pos) {
    if (Desde(t, pos, 4) == QLatin1String("true")) {
        pos += 4;
        return true;
    }
    if (Desde(t, pos, 5) == QLatin1String("false")) {
        pos += 5;
        return false;
    }
    errores += QStringLiteral("Invalid Boolean at position ") + QString::number(pos) + QStringLiteral(" : ") + Desde(t, pos) + CRLF;
    literalInvalido = true;
    return false;
}

ValorJSON AnalizaNulo(const QString& t, qsizetype& pos) {
    if (Desde(t, pos, 4) == QLatin1String("null")) {
        pos += 4;
        return Nulo{};
    }
    errores += QStringLiteral("Invalid null value at position ") + QString::number(pos) + QStringLiteral(" : ") + Desde(t, pos) + CRLF;
    literalInvalido = true;
    return ValorJSON();
}

// A key up to ":" outside quotes. Each kind of quote toggles its own quoted state and is
// not part of the key; blanks and line ends never are, quoted or not.
QString AnalizaClave(const QString& t, qsizetype& pos) {
    SaltaBlancos(t, pos);
    QString clave;
    bool dobles = false, simples = false;
    while (pos <= t.size()) {
        const QChar c = t.at(pos - 1);
        ++pos;
        if (c == u'"' || c == u'\'') {
            bool& estado = c == u'"' ? dobles : simples;
            estado = !estado;
            if (!estado) {
                SaltaBlancos(t, pos);
                if (Car(t, pos) != u':') {
                    errores += QStringLiteral("Invalid Key at position ") + QString::number(pos) + QStringLiteral(" : ") + clave + CRLF;
                    return clave;
                }
            }
        } else if (c == u':' && !dobles && !simples) {
            return clave;
        } else if (c != u'\r' && c != u'\n' && c != u'\t' && c != u' ') {
            clave += c;
        }
    }
    return clave;
}

// The members of an object or the elements of an array after the opening bracket, up to
// `cierre`; `lee` reads one and adds it. Commas between them may be left out. Errors that
// `lee` raises are the caller's.
template <class Lee>
void Recorre(const QString& t, qsizetype& pos, QChar cierre, Lee lee) {
    for (;;) {
        SaltaBlancos(t, pos);
        const QChar c = Car(t, pos);
        if (c == cierre) {
            ++pos;
            return;
        }
        if (c == u',') {
            ++pos;
            SaltaBlancos(t, pos);
        } else if (pos > t.size()) {
            errores += QStringLiteral("Missing '") + cierre + QStringLiteral("': ") + t.right(20) + CRLF;
            return;
        }
        lee();
        if (TomaLiteralInvalido()) return;
    }
}

std::shared_ptr<Diccionario> AnalizaObjeto(const QString& t, qsizetype& pos) {
    auto objeto = std::make_shared<Diccionario>();
    SaltaBlancos(t, pos);
    if (Car(t, pos) != u'{') {
        errores += QStringLiteral("Invalid Object at position ") + QString::number(pos) + QStringLiteral(" : ") + Desde(t, pos) + CRLF;
        return objeto;
    }
    const NivelLectura nivel(pos);
    ++pos;
    QString clave;
    try {
        Recorre(t, pos, u'}', [&] {
            clave = AnalizaClave(t, pos);
            objeto->Add(clave, AnalizaValor(t, pos));
        });
    } catch (const ErrorVB& e) {
        TomaLiteralInvalido();
        errores += e.Description + QStringLiteral(": ") + clave + CRLF;
    }
    return objeto;
}

std::shared_ptr<Coleccion> AnalizaLista(const QString& t, qsizetype& pos) {
    auto lista = std::make_shared<Coleccion>();
    SaltaBlancos(t, pos);
    if (Car(t, pos) != u'[') {
        errores += QStringLiteral("Invalid Array at position ") + QString::number(pos) + QStringLiteral(" : ") + Desde(t, pos, 20) + CRLF;
        return lista;
    }
    const NivelLectura nivel(pos);
    ++pos;
    try {
        Recorre(t, pos, u']', [&] { lista->Add(AnalizaValor(t, pos)); });
    } catch (const ErrorVB& e) {
        TomaLiteralInvalido();
        errores += e.Description + QStringLiteral(": ") + Desde(t, pos, 20) + CRLF;
    }
    return lista;
}

ValorJSON AnalizaValor(const QString& t, qsizetype& pos) {
    SaltaBlancos(t, pos);
    const QChar c = Car(t, pos);
    if (c == u'{') return AnalizaObjeto(t, pos);
    if (c == u'[') return AnalizaLista(t, pos);
    if (c == u'"' || c == u'\'') return AnalizaCadena(t, pos);
    if (c == u't' || c == u'f') return AnalizaLogico(t, pos);
    if (c == u'n') return AnalizaNulo(t, pos);
    return AnalizaNumero(t, pos);
}

}  // namespace

ValorJSON Analiza(const QString& texto) {
    errores.clear();
    literalInvalido = false;
    anidamiento = 0;
    qsizetype pos = 1;
    SaltaBlancos(texto, pos);
    const QChar c = Car(texto, pos);
    try {
        if (c == u'{') return AnalizaObjeto(texto, pos);
        if (c == u'[') return AnalizaLista(texto, pos);
    } catch (const DemasiadoAnidado& e) {
        errores += QStringLiteral("Nesting deeper than ") + QString::number(kAnidamientoMaximo) +
                   QStringLiteral(" levels at position ") + QString::number(e.posicion) + CRLF;
        return ValorJSON();
    }
    errores = QStringLiteral("Invalid JSON");
    return ValorJSON();
}

QString ObtieneErrores() {
    return errores;
}

}  // namespace JSON

}  // namespace kv
