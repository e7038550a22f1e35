#pragma once
// Text for a console: what the command-line tools write, and how the text of a program's
// answer is read back. On Windows a console shows its output code page (850 on a Spanish
// system, 437 on an English one), not UTF-8: bytes written in another encoding show as other
// letters ("AÃ±o" for "Año"). Elsewhere consoles read UTF-8.
#include <QByteArray>
#include <QString>
#include <QTextStream>

namespace kv {

#ifdef _WIN32
// Text in a Windows code page and back; a character the page lacks becomes the page's
// closest one (or its default character).
QByteArray ACodigoPagina(const QString& texto, unsigned pagina);
QString DeCodigoPagina(const QByteArray& bytes, unsigned pagina);
#endif

// The bytes a console shows as this text, and the text a console shows for these bytes: on
// Windows in the console's output code page, or the system's OEM one for a program without a
// console (its output then goes to a file or another program, which read it in that page, as
// they read the system's own tools); elsewhere UTF-8.
QByteArray BytesConsola(const QString& texto);
QString TextoConsola(const QByteArray& bytes);

// The standard output or error of a command-line tool, written as the console shows it: to a
// Windows console through its wide-character API (it shows every letter whatever its code
// page), redirected in BytesConsola's encoding. Streams like a QTextStream; what was written
// goes out on flush() and at the end.
class SalidaConsola {
public:
    enum class Flujo { Salida, Error };
    explicit SalidaConsola(Flujo flujo);
    ~SalidaConsola();
    SalidaConsola(const SalidaConsola&) = delete;
    SalidaConsola& operator=(const SalidaConsola&) = delete;

    template <typename T>
    SalidaConsola& operator<<(const T& valor) {
        texto_ << valor;
        // A long output (a query's rows) goes out line by line, not held whole.
        if (pendiente_.size() >= 16384 && pendiente_.endsWith(QLatin1Char('\n'))) flush();
        return *this;
    }
    void flush();

private:
    Flujo flujo_;
    QString pendiente_;
    QTextStream texto_;
};

}  // namespace kv
