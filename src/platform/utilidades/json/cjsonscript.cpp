#include "platform/utilidades/json/cjsonscript.h"

#include "platform/basic/error_vb.h"
#include "platform/utilidades/json/cstringbuilder.h"

namespace kv {

namespace {

constexpr int NivelMaximo = 40;  // calls entered with the counter at 0..40: 41 levels

// Raises the nesting counter for one call and lowers it again however the call ends, so
// a failing script does not lower the limit for the object's later scripts.
class Nivel {
public:
    explicit Nivel(int& contador) : c_(contador) { ++c_; }
    ~Nivel() { --c_; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

private:
    int& c_;
};

// A member of a command's argument object; a missing one (or any member of an array)
// is an empty value.
ValorJSON Miembro(const ValorJSON* argumento, const QString& nombre) {
    if (!argumento || argumento->tipo() != ValorJSON::Tipo::Diccionario) return {};
    const ValorJSON* v = argumento->diccionario()->Busca(nombre);
    return v ? *v : ValorJSON();
}

// A value as text without running it. A number always takes a point, as rendered
// numbers do, so that it cannot be mistaken for the "," between arguments.
QString TextoSimple(const ValorJSON& v) {
    switch (v.tipo()) {
    case ValorJSON::Tipo::Texto: return v.texto();
    case ValorJSON::Tipo::Decimal: return v.decimal().Texto();
    case ValorJSON::Tipo::Booleano: return v.logico() ? QStringLiteral("True") : QStringLiteral("False");
    default: return {};  // Empty, Null and objects have no text of their own
    }
}

// The values of an argument object as text, joined by ",".
QString ValoresUnidos(const ValorJSON* argumento) {
    QStringList valores;
    if (argumento && argumento->tipo() == ValorJSON::Tipo::Diccionario)
        for (const auto& par : *argumento->diccionario()) valores << TextoSimple(par.second);
    else if (argumento)
        for (const auto& v : *argumento->coleccion()) valores << TextoSimple(v);
    return valores.join(u',');
}

bool Compara(const QString& tipo, const QString& v1, const QString& v2) {
    if (tipo == u"eq") return v1.compare(v2, Qt::CaseInsensitive) == 0;
    const int c = v1.compare(v2, Qt::CaseSensitive);  // character codes, so "10" < "9"
    if (tipo == u"gt") return c > 0;
    if (tipo == u"lt") return c < 0;
    if (tipo == u"gte") return c >= 0;
    if (tipo == u"lte") return c <= 0;
    return false;
}

}  // namespace

QString cJSONScript::Eval(const QString& sJSON) {
    const ValorJSON guion = JSON::Analiza(sJSON);
    if (!JSON::ObtieneErrores().isEmpty() || !guion.EsObjeto()) {
        dlg_.MsgBox(JSON::ObtieneErrores(), estilo::Exclamation, QStringLiteral("Parser Error"));
        return {};
    }
    if (guion.tipo() == ValorJSON::Tipo::Diccionario) return ExecCommand(guion);
    cStringBuilder sb;
    for (const ValorJSON& elemento : *guion.coleccion()) {
        if (elemento.tipo() == ValorJSON::Tipo::Nulo) sb.Append(QStringLiteral("null"));
        else if (elemento.tipo() == ValorJSON::Tipo::Texto) sb.Append(elemento.texto());
        else sb.Append(ExecCommand(elemento));
    }
    return sb.toString();
}

QString cJSONScript::ExecCommand(const ValorJSON& obj) {
    if (anidamiento_ > NivelMaximo) return QStringLiteral("ERROR: Nesting level exceeded.");
    Nivel nivel(anidamiento_);
    switch (obj.tipo()) {
    case ValorJSON::Tipo::Vacio: return {};
    case ValorJSON::Tipo::Nulo: return QStringLiteral("null");
    case ValorJSON::Tipo::Texto: return obj.texto();
    case ValorJSON::Tipo::Booleano: return obj.logico() ? QStringLiteral("true") : QStringLiteral("false");
    case ValorJSON::Tipo::Decimal: return obj.decimal().Texto();
    case ValorJSON::Tipo::Coleccion: {
        cStringBuilder sb;
        for (const ValorJSON& elemento : *obj.coleccion()) sb.Append(ExecCommand(elemento));
        return sb.toString();
    }
    case ValorJSON::Tipo::Diccionario: return EjecutaComandos(*obj.diccionario());
    }
    return {};
}

QString cJSONScript::EjecutaComandos(const Diccionario& comandos) {
    cStringBuilder sb;
    for (const auto& [clave, valor] : comandos) {
        // A text value is the command's own text; an object holds its arguments. Each
        // command sees only its own value.
        const ValorJSON* argumento = nullptr;
        if (valor.EsObjeto()) argumento = &valor;
        else if (valor.tipo() != ValorJSON::Tipo::Texto)
            throw ErrorVB(424, QStringLiteral("Se requiere un objeto"));
        const auto representa = [&](const QString& nombre) {
            return ExecCommand(Miembro(argumento, nombre));
        };
        const QString comando = clave.toLower();

        if (comando == u"alert") {
            const QString mensaje = representa(QStringLiteral("message"));
            dlg_.MsgBox(mensaje, estilo::Information, representa(QStringLiteral("title")));
        } else if (comando == u"input") {
            const QString aviso = representa(QStringLiteral("prompt"));
            const QString titulo = representa(QStringLiteral("title"));
            sb.Append(dlg_.InputBox(aviso, titulo, representa(QStringLiteral("default"))).value_or(QString()));
        } else if (comando == u"switch") {
            QString resultado = representa(QStringLiteral("default"));
            const QString caso = representa(QStringLiteral("case")).toLower();
            const ValorJSON items = Miembro(argumento, QStringLiteral("items"));
            if (items.tipo() == ValorJSON::Tipo::Coleccion) {
                for (const ValorJSON& item : *items.coleccion()) {
                    if (TextoSimple(Miembro(&item, QStringLiteral("case"))).toLower() == caso) {
                        resultado = ExecCommand(Miembro(&item, QStringLiteral("return")));
                        break;
                    }
                }
            }
            sb.Append(resultado);
        } else if (comando == u"set") {
            // Names are rendered on both sides, so a number names the same variable in
            // set and get.
            const QString nombre = representa(QStringLiteral("name"));
            variables_.Item(nombre) = representa(QStringLiteral("value"));
        } else if (comando == u"get") {
            // reading a name never set creates it, empty
            QString texto = TextoSimple(variables_.Item(representa(QStringLiteral("name"))));
            if (texto.isEmpty()) texto = representa(QStringLiteral("default"));
            sb.Append(texto);
        } else if (comando == u"if") {
            const QString v1 = representa(QStringLiteral("value1"));
            const QString v2 = representa(QStringLiteral("value2"));
            const QString tipo = TextoSimple(Miembro(argumento, QStringLiteral("type"))).toLower();
            sb.Append(representa(Compara(tipo, v1, v2) ? QStringLiteral("true") : QStringLiteral("false")));
        } else if (comando == u"return") {
            sb.Append(TextoSimple(valor));
        } else {
            sb.Append(QStringLiteral("<%") + clave.toUpper() + QStringLiteral("(") +
                      (argumento ? ValoresUnidos(argumento) : valor.texto()) + QStringLiteral(")%>"));
        }
    }
    return sb.toString();
}

}  // namespace kv
