/*
 * Appends connection records to BASES.TXT in the data folder and reads them back field by field.
 * RegistraConexion writes five comma-separated fields, quoting those that need it, with the
 * password passed through Util().Encripta. LectorBases loads the whole file once; Campo then walks
 * it with pos_, handling quoted fields, doubled quotes and CR, LF or CRLF line ends.
 */
#include "data/bases_txt.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/utilidades/utilidades.h"

#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The whole file as text; nothing for a missing file.
QString LeeTodo(const QString& ruta, bool faltaEsError) {
    QFile f(ruta);
    if (!f.exists()) {
        if (faltaEsError) throw ErrorVB(53, QStringLiteral("No se encontró el archivo"));
        return {};
    }
    // A file that exists but cannot be opened raises error 75. The bytes read are decoded as
    // Windows-1252.
    if (!f.open(QIODevice::ReadOnly)) throw ErrorVB(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    return DeWindows1252(f.readAll());
}

// A field that holds a comma or a double quote goes between quotes, its quotes doubled:
// written bare it would split in two on reading and shift every later field of the file.
QString CampoEscrito(const QString& campo) {
    const QString t = campo.trimmed();
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"'))) return t;
    // Example: a,"b has its quote doubled to a,""b and is then wrapped in quotes, which Campo
    // reads back as a,"b.
    return QLatin1Char('"') + QString(t).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool EsFinLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

}  // namespace

QString ArchivoBases() { return Util().AgregaBarra(CarpetaDatos()) + QStringLiteral("BASES.TXT"); }

namespace LBM_Common {

void RegistraConexion(const QString& nombre, const QString& base, const QString& usuario,
                      const QString& clave, const QString& servidor) {
    const QString ruta = ArchivoBases();
    const QString texto = LeeTodo(ruta, false);
    // This is the text after the last CRLF, or the whole text when there is none. A non-blank tail
    // means the last record has no line end after it.
    const QString ultimo = texto.mid(texto.lastIndexOf(kCRLF) < 0 ? 0 : texto.lastIndexOf(kCRLF) + 2);
    ArchivoTexto archivo(ruta, ModoArchivo::Agrega);
    const QString codificada = Util().Encripta(clave);
    // A CR goes first so the new record starts on a line of its own. Campo accepts a bare CR as a
    // line end.
    if (!ultimo.trimmed().isEmpty()) archivo.EscribeSinFin(QStringLiteral("\r"));
    archivo.Escribe(CampoEscrito(nombre) + QLatin1Char(',') + CampoEscrito(base) + QLatin1Char(',') +
                    CampoEscrito(usuario) + QLatin1Char(',') + CampoEscrito(codificada) + QLatin1Char(',') +
                    CampoEscrito(servidor));
    archivo.Cierra();
}

}  // namespace LBM_Common

LectorBases::LectorBases(const QString& ruta) : texto_(LeeTodo(ruta, true)) {}

void LectorBases::Lee(RegistroConexion& r) {
    // Fields are read in file order. A file that runs out in the middle of a record raises error
    // 62 on the next field.
    for (QString* campo : {&r.Nombre, &r.Base, &r.Usuario, &r.Clave, &r.Servidor}) *campo = Campo();
}

QString LectorBases::Campo() {
    if (Fin()) throw ErrorVB(62, QStringLiteral("La entrada ha pasado el final del archivo"));
    const qsizetype n = texto_.size();
    while (pos_ < n && EsBlanco(texto_[pos_])) ++pos_;
    QString campo;
    // A field starting with a quote runs to the closing quote, with a doubled quote read as one
    // quote character.
    if (pos_ < n && texto_[pos_] == QLatin1Char('"')) {
        ++pos_;
        while (pos_ < n) {
            const QChar c = texto_[pos_++];
            if (c != QLatin1Char('"')) {
                campo += c;
            } else if (pos_ < n && texto_[pos_] == QLatin1Char('"')) {
                campo += c;
                ++pos_;
            } else {
                break;
            }
        }
        // Whatever stands between the closing quote and the delimiter is not part of the field.
        while (pos_ < n && texto_[pos_] != QLatin1Char(',') && !EsFinLinea(texto_[pos_])) ++pos_;
    } else {
        const qsizetype inicio = pos_;
        while (pos_ < n && texto_[pos_] != QLatin1Char(',') && !EsFinLinea(texto_[pos_])) ++pos_;
        // An unquoted field ends at a comma or a line end and loses its trailing blanks. Its
        // leading blanks were already skipped above.
        campo = texto_.mid(inicio, pos_ - inicio);
        while (!campo.isEmpty() && EsBlanco(campo.back())) campo.chop(1);
    }
    // The delimiter is consumed here. A CR followed by LF counts as one line end; otherwise the
    // next call would stop at the LF and return an empty field.
    if (pos_ < n) {
        const QChar fin = texto_[pos_++];
        if (fin == QLatin1Char('\r') && pos_ < n && texto_[pos_] == QLatin1Char('\n')) ++pos_;
    }
    return campo;
}

}  // namespace kv
