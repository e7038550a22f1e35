#pragma once
// The general helpers of the maker's utility library: text cutting and counting, amounts,
// SQL literals, the error dialog, the stored-password encoding.
#include "platform/basic/error_vb.h"
#include "platform/basic/moneda.h"
#include "platform/basic/valor.h"
#include "platform/dialogos/dialogos.h"

#include <QString>

class QWidget;

namespace kv {

// The helpers that only compute are static: code that must not reach the program's services
// (the checks) calls them on the class, never through Util().
class Utilidades {
public:
    // The format of TextoSQL that gives a code to be put between apostrophes.
    static constexpr int FormatoCodigo = 4;
    static constexpr int FormatoNumero = -1;

    // The text cut to at most `largo` characters (nothing for a negative length).
    static QString Recorta(const QString& texto, int largo);
    // The amount written at the start of a text ("," or "." as decimal sign; 0 for no number).
    static Moneda TextoAMoneda(const QString& texto);
    // A value as one canonical text per type; the empty text for Null and Empty.
    static QString NzTexto(const Valor& valor);
    // The number of blank-separated words.
    static int CuentaPalabras(const QString& texto);
    // The text without any occurrence of `caracter`.
    static QString QuitaCaracter(const QString& texto, const QString& caracter);
    // The text with every occurrence of `viejo` replaced by `nuevo`.
    static QString Reemplaza(const QString& texto, const QString& viejo, const QString& nuevo);
    // A date chosen in the modal picker, as "dd/MM/yyyy"; the empty text when cancelled.
    QString PideFecha() const;
    // Sets a window up in its load handler: fitted and centred over its parent or on its screen,
    // by the windows the program installed (platform/utilidades/ventanas.h).
    void PreparaFormulario(QWidget* formulario, int modo = 0) const;
    // The SQL form of a value: with FormatoCodigo the text with its apostrophes doubled, for the
    // caller to put between apostrophes; otherwise the amount it holds as a numeric literal.
    static QString TextoSQL(const QString& texto, int formato = FormatoNumero);
    // A quoted date literal, day first ('dd/MM/yyyy', with the time when it is not midnight),
    // which SQL Server (SET DATEFORMAT dmy) and our SQLite engine read as that day.
    // A text that is no date raises the type-mismatch error.
    static QString FechaSQL(const QString& fecha);
    // Shows the error (Abort/Retry/Ignore unless `botones` says otherwise) and gives the
    // answer: 4 retry, 5 go on, anything else leave.
    int DialogoError(const ErrorVB& error, int botones = estilo::AbortRetryIgnore,
                     const QString& rutina = {}) const;
    // The text of that dialog: "Ha ocurrido el Siguiente Error (n) " and the description, and
    // "Rutina: " with the routine on a line of its own when one is named.
    static QString TextoError(const ErrorVB& error, const QString& rutina = {});
    // A storable encoding of a text: never holds "," nor a quote nor a blank, so it survives
    // comma-separated files, trimming and SQL quoting. Desencripta gives the text back.
    QString Encripta(const QString& texto) const;
    QString Desencripta(const QString& texto) const;
    // The folder ending in the native separator (a folder already ending in "/" or "\" is
    // left as it is; the empty text stays empty).
    static QString AgregaBarra(const QString& carpeta);
};

// The process-wide object, created on first use.
Utilidades& Util();

// Two texts that are the same but for case, as the suite's text comparison finds them.
inline bool Iguales(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace kv
