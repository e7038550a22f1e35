/*
 * General text, amount, SQL and password helpers. Most only compute, while PideFecha,
 * PreparaFormulario and DialogoError go through the installed dialogs and windows. Encripta and
 * Desencripta share the alphabet and the position shift below. A character of the alphabet moves
 * within it, and any other becomes an escape followed by hex digits. Decoding keeps its own count
 * of clear characters, so escapes of several digits do not upset the shift.
 */
#include "platform/utilidades/utilidades.h"

#include "platform/basic/conversiones.h"
#include "platform/utilidades/ventanas.h"

#include <QDir>
#include <QRegularExpression>

namespace kv {

namespace {

// The stored-password alphabet: printable ASCII up to "}" (so without "~"), less the characters that a
// comma-separated file, SQL quoting or trimming would disturb, and without the two escapes.
constexpr char EscapeCorto = '~';   // followed by two hex digits: a code below 256
constexpr char EscapeLargo = '^';   // followed by four hex digits: any other UTF-16 unit
// Built once, on the first call: the 93 characters from "!" to "}" less the four excluded leave 89
// letters, and both directions take every shift modulo that count.
const QString& Alfabeto() {
    static const QString a = [] {
        QString s;
        for (char c = '!'; c <= '}'; ++c)
            if (c != ',' && c != '"' && c != '\'' && c != EscapeLargo) s += QLatin1Char(c);
        return s;
    }();
    return a;
}
// A position-dependent shift, so that repeated characters do not show in the encoding.
int Clave(qsizetype i) {
    static const QByteArray clave = "kvTervaloquindrex";
    // The shift grows with the position, so the same character gives different letters at
    // different places, and the key wraps around its own length.
    return clave[i % clave.size()] + static_cast<int>(i) * 7;
}

}  // namespace

Utilidades& Util() {
    static Utilidades u;
    return u;
}

QString Utilidades::Recorta(const QString& texto, int largo) {
    return largo <= 0 ? QString() : texto.left(largo);
}

Moneda Utilidades::TextoAMoneda(const QString& texto) { return Moneda::DesdeTexto(texto); }

QString Utilidades::NzTexto(const Valor& valor) { return TextoCanonico(valor); }

int Utilidades::CuentaPalabras(const QString& texto) {
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    return static_cast<int>(texto.split(blancos, Qt::SkipEmptyParts).size());
}

QString Utilidades::QuitaCaracter(const QString& texto, const QString& caracter) {
    if (caracter.isEmpty()) return texto;
    return QString(texto).remove(caracter);
}

QString Utilidades::Reemplaza(const QString& texto, const QString& viejo, const QString& nuevo) {
    // An empty `viejo` is turned away here, because QString would insert `nuevo` between every
    // character.
    if (viejo.isEmpty()) return texto;
    return QString(texto).replace(viejo, nuevo);
}

QString Utilidades::PideFecha() const {
    const auto fecha = Dlg().ElegirFecha(QDate::currentDate());
    return fecha ? TextoFecha(QDateTime(*fecha, QTime(0, 0))) : QString();
}

void Utilidades::PreparaFormulario(QWidget* formulario, int) const {
    if (formulario) VentanasActuales().PreparaFormulario(formulario);
}

QString Utilidades::TextoSQL(const QString& texto, int formato) {
    // "O'Brien" becomes "O''Brien". Any other format reads the text as an amount, so a text
    // holding no number gives the literal of 0.
    if (formato == FormatoCodigo) return QString(texto).replace('\'', QStringLiteral("''"));
    return Moneda::DesdeTexto(texto).TextoSQL();
}

QString Utilidades::FechaSQL(const QString& fecha) {
    const auto f = LeeFecha(fecha.trimmed());
    if (!f)
        throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                      QStringLiteral("FechaSQL"));
    return QLatin1Char('\'') + TextoFecha(*f) + QLatin1Char('\'');
}

QString Utilidades::TextoError(const ErrorVB& error, const QString& rutina) {
    QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number) +
                    QStringLiteral(") ") + error.Description;
    if (!rutina.isEmpty()) texto += QStringLiteral("\r\nRutina: ") + rutina;
    return texto;
}

int Utilidades::DialogoError(const ErrorVB& error, int botones, const QString& rutina) const {
    // Only the low four bits of `botones` are kept, and the critical style is always added, so any
    // higher bits the caller passes are dropped.
    return Dlg().MsgBox(TextoError(error, rutina), (botones & 15) | estilo::Critical, {});
}

QString Utilidades::Encripta(const QString& texto) const {
    const QString& abc = Alfabeto();
    const int n = static_cast<int>(abc.size());
    QString r;
    r.reserve(texto.size() * 2);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A character outside the alphabet below 256 is XORed with the shift's low byte. For
        // example, a blank (0x20) under a shift whose low byte is 0x5A gives "~7A".
        const qsizetype p = abc.indexOf(c);
        if (p >= 0) {
            // Moving within the alphabet keeps the result a letter of it, so it is never a blank,
            // comma or quote.
            r += abc[(p + Clave(i)) % n];
        } else if (c.unicode() < 256) {
            r += QLatin1Char(EscapeCorto) +
                 QStringLiteral("%1").arg((c.unicode() ^ Clave(i)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        } else {
            // A UTF-16 unit of 256 or more keeps its high byte and has only its low byte mixed
            // with the shift, and four hex digits hold it whole.
            r += QLatin1Char(EscapeLargo) +
                 QStringLiteral("%1").arg(c.unicode() ^ (Clave(i) & 0xFF), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return r;
}

QString Utilidades::Desencripta(const QString& texto) const {
    const QString& abc = Alfabeto();
    const int n = static_cast<int>(abc.size());
    QString r;
    qsizetype j = 0;  // position in the clear text, which the shift depends on
    // j advances once per decoded character, while i advances by 1, or by 3 or 5 over an escape.
    for (qsizetype i = 0; i < texto.size(); ++j) {
        const QChar c = texto[i];
        const int cifras = c == QLatin1Char(EscapeCorto) ? 2 : c == QLatin1Char(EscapeLargo) ? 4 : 0;
        bool ok = false;
        const uint codigo = cifras ? texto.mid(i + 1, cifras).toUInt(&ok, 16) : 0;
        // A trailing "~" or "^" with too few digits, or with digits that are not hex, fails here.
        // Since it is not in the alphabet, it is then kept as it is.
        if (ok && texto.mid(i + 1, cifras).size() == cifras) {
            r += QChar(static_cast<char16_t>(cifras == 2 ? (codigo ^ Clave(j)) & 0xFF
                                                          : codigo ^ (Clave(j) & 0xFF)));
            i += 1 + cifras;
            continue;
        }
        // Subtracting the shift can go negative, and adding n after the first modulo brings it
        // back. For p = 2, shift 100 and n = 89: (-98 % 89 + 89) % 89 = 80, and (80 + 100) % 89 =
        // 2 again.
        const qsizetype p = abc.indexOf(c);
        // A character outside the encoding (a password stored in clear) is kept as it is.
        r += p >= 0 ? abc[((p - Clave(j)) % n + n) % n] : c;
        ++i;
    }
    return r;
}

QString Utilidades::AgregaBarra(const QString& carpeta) {
    // "C:\Datos" gets the native separator added: "\" on Windows, "/" elsewhere.
    if (carpeta.isEmpty() || carpeta.endsWith('/') || carpeta.endsWith('\\')) return carpeta;
    return carpeta + QDir::separator();
}

}  // namespace kv
