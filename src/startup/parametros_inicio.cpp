/*
 * Reads and writes the start-up parameter string. ValorClave finds a key anywhere in the text and
 * cuts its value at the next ";". Lee reads every field through ValorClave, then applies the
 * defaults, the stored-password marker and the Oracle server mark. ArmaParametrosInicio writes the
 * string, and ClaveInfiel reads its own output back through ValorClave to find a value that would
 * not return intact.
 */
#include "startup/parametros_inicio.h"

namespace kv {

std::optional<QString> ParametrosInicio::ValorClave(const QString& cadena, const QString& clave) {
    // The first case-insensitive match is taken wherever it stands, even inside a value or at the
    // start of a longer key.
    const qsizetype p = cadena.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0) return std::nullopt;
    const qsizetype desde = p + clave.size();
    // A value with no ";" after it runs to the end of the string: the start-up must not fail
    // on a hand-typed command line.
    const qsizetype fin = cadena.indexOf(';', p);
    QString crudo = fin < 0 ? cadena.mid(desde) : cadena.mid(desde, fin - desde);
    // Every "=" is dropped, not only the separator, so "@Password=a=b" reads "ab"; blanks at
    // either end go afterwards.
    crudo.remove('=');
    return crudo.trimmed();
}

ParametrosInicio ParametrosInicio::Lee(const QString& cadena, const QString& claveAnterior) {
    ParametrosInicio r;
    const auto valor = [&](const char* clave, const QString& defecto) {
        // An absent key gives the default; a key present with nothing after it gives an empty
        // text.
        return ValorClave(cadena, QString::fromLatin1(clave)).value_or(defecto);
    };
    r.ParametroAdicional = valor("@ParametroAdicional", {});
    r.Menu = valor("@Menu", {});
    const QString servidor = valor("@Server", {});
    r.BaseDatos = valor("@DbName", {});
    r.Usuario = valor("@Usuario", {});
    r.UsuarioLogeado = valor("@UsuarioLogeado", {});
    const QString clave = valor("@Password", claveAnterior);
    r.Caja = valor("@Caja", QStringLiteral("1"));

    if (r.UsuarioLogeado.trimmed().isEmpty()) r.UsuarioLogeado = r.Usuario.trimmed();
    // A password equal to the database name, case ignored, stands for the stored one:
    // @DbName=CONTA with @Password=conta gives "* *". An empty database name never matches.
    r.ClaveUsuario = clave.compare(r.BaseDatos, Qt::CaseInsensitive) == 0 && !r.BaseDatos.isEmpty()
                         ? MarcaClaveGuardada
                         : clave;
    QString sinMarca = servidor;
    // "#ORA" sets EsOracle and leaves server "ORA"; the connection string takes the password as
    // read, never the marker.
    if (!servidor.trimmed().isEmpty() && servidor.startsWith('#')) {
        r.EsOracle = true;
        sinMarca = servidor.mid(1);
        r.CadenaConexionOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + r.BaseDatos +
                                 QStringLiteral(";User Id=") + r.Usuario + QStringLiteral(";Password=") + clave +
                                 QStringLiteral(";");
    }
    r.Servidor = NormalizaServidor(sinMarca);
    return r;
}

// "tcp/host:1433" becomes "host:1433" after the slash and then "host"; only a ":" after the slash
// can cut.
QString NormalizaServidor(const QString& servidor) {
    const qsizetype barra = servidor.indexOf('/');
    QString s = barra < 0 ? servidor : servidor.mid(barra + 1);
    const qsizetype dosPuntos = s.indexOf(':');
    if (dosPuntos >= 0) s.truncate(dosPuntos);
    return s;
}

QString ArmaParametrosInicio(const QString& servidor, const QString& base, const QString& usuario,
                             const QString& clave, const QString& parametroAdicional,
                             const QString& caja) {
    // @UsuarioLogeado is written as the same user, with blanks around "=" that the reader trims.
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + base +
           QStringLiteral("; @usuario=") + usuario + QStringLiteral("; @Password=") + clave +
           QStringLiteral("; @ParametroAdicional=") + parametroAdicional +
           QStringLiteral("; zavo@ ; @UsuarioLogeado = ") + usuario + QStringLiteral("; @Caja=") + caja +
           QStringLiteral(";");
}

std::optional<QString> ClaveInfiel(const QString& servidor, const QString& base, const QString& usuario,
                                   const QString& clave, const QString& parametroAdicional,
                                   const QString& caja) {
    // Keys are checked in this order and the first mismatch is returned: a password "a;b" reads
    // back as "a", so "@Password" comes back.
    const QString cadena = ArmaParametrosInicio(servidor, base, usuario, clave, parametroAdicional, caja);
    const std::pair<const char*, const QString*> escritas[] = {
        {"@Server", &servidor},   {"@DbName", &base},   {"@Usuario", &usuario},
        {"@Password", &clave},    {"@ParametroAdicional", &parametroAdicional},
        {"@UsuarioLogeado", &usuario}, {"@Caja", &caja},
    };
    for (const auto& [nombre, valor] : escritas) {
        const QString llave = QString::fromLatin1(nombre);
        // An absent key compares unequal to any value, so it is reported too.
        if (ParametrosInicio::ValorClave(cadena, llave) != *valor) return llave;
    }
    // The writer never sends a menu: one found in the string came inside a value.
    if (ParametrosInicio::ValorClave(cadena, QStringLiteral("@Menu"))) return QStringLiteral("@Menu");
    return std::nullopt;
}

}  // namespace kv
