#pragma once
// The start-up parameter string with which the suite's programs start one another:
// items "@Key=value;" found anywhere in the text, keys without regard to case.
#include <QString>
#include <optional>

namespace kv {

struct ParametrosInicio {
    QString ParametroAdicional;  // gParametroAdicional
    QString Menu;                // gMenu
    QString Servidor;            // normalised: after the first "/", before the next ":"
    QString BaseDatos;
    QString Usuario;             // application user (@Usuario)
    QString UsuarioLogeado;      // gUsuarioLogeado: @UsuarioLogeado, else @Usuario
    QString ClaveUsuario;        // gClaveUsuario: the password, or "* *" for the stored one
    QString Caja = QStringLiteral("1");
    bool EsOracle = false;       // the server began with "#"
    QString CadenaConexionOracle;  // only for Oracle

    // Reads every key in its fixed order. The password keeps claveAnterior when the key
    // is absent (the value a previous start-up left).
    static ParametrosInicio Lee(const QString& cadena, const QString& claveAnterior = {});

    // The value of one key as the reader sees it; nothing when the key is absent.
    static std::optional<QString> ValorClave(const QString& cadena, const QString& clave);
};

// The stored-password marker: the user's password is the one kept in TA_USUARIOS.
inline const QString MarcaClaveGuardada = QStringLiteral("* *");

// The server name given to the data-access object: after the first "/" (the whole text
// when there is none), cut before the first ":" that follows.
QString NormalizaServidor(const QString& servidor);

// The writers' form of the string, which the suite's readers expect.
QString ArmaParametrosInicio(const QString& servidor, const QString& base, const QString& usuario,
                             const QString& clave, const QString& parametroAdicional,
                             const QString& caja);

// The first key whose value the string `ArmaParametrosInicio` makes of these values would not
// give back as it went in (a ";" ends a value, every "=" is dropped, blanks at either end are
// trimmed, and a key's name inside a value is found first); nothing when every value travels
// faithfully. A key that the values would bring in (a "@Menu" hidden in a password) counts too.
std::optional<QString> ClaveInfiel(const QString& servidor, const QString& base, const QString& usuario,
                                   const QString& clave, const QString& parametroAdicional,
                                   const QString& caja);

}  // namespace kv
