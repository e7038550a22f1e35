#include "platform/basic/archivo_texto.h"

#include "platform/basic/carpetas.h"
#include "platform/basic/error_vb.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace kv {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr char16_t kAlto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char ByteDe(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        const char16_t u = kAlto[i];
        // An unassigned byte stands for the C1 control of the same number.
        if ((u != 0 && u == c) || (u == 0 && c == static_cast<char32_t>(0x80 + i)))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

ErrorVB ErrorApertura(const QString& ruta, const QString& motivo) {
    const QFileInfo info(ruta);
    if (!info.absoluteDir().exists())
        return ErrorVB(errores::RutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso"), ruta);
    return ErrorVB(errores::ErrorAccesoRuta, QStringLiteral("Error de acceso a la ruta o el archivo"),
                   ruta + QStringLiteral(": ") + motivo);
}

ErrorVB ErrorEscritura(const QString& ruta) {
    return ErrorVB(errores::ErrorES, QStringLiteral("Error de E/S en el dispositivo"), ruta);
}

constexpr qsizetype kTamanoLote = 64 * 1024;

}  // namespace

// Reports of a hundred megabytes go through here: one pass over the UTF-16 text, a pair of
// surrogates taken as the one character it stands for (and written as one '?').
QByteArray AWindows1252(const QString& texto) {
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    char* salida = bytes.data();
    qsizetype n = 0;
    const char16_t* p = reinterpret_cast<const char16_t*>(texto.utf16());
    const char16_t* const fin = p + texto.size();
    for (; p < fin; ++p) {
        const char16_t u = *p;
        if (u < 0x80) {
            salida[n++] = static_cast<char>(u);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && p + 1 < fin && QChar::isLowSurrogate(p[1])) c = QChar::surrogateToUcs4(u, *++p);
        salida[n++] = ByteDe(c);
    }
    bytes.truncate(n);
    return bytes;
}

bool CabeEnWindows1252(const QString& texto) { return DeWindows1252(AWindows1252(texto)) == texto; }

QString DeWindows1252(const QByteArray& bytes) {
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && kAlto[u - 0x80] != 0)
            texto += QChar(kAlto[u - 0x80]);
        else
            texto += QChar(static_cast<char16_t>(u));
    }
    return texto;
}

QStringList LeeLineasAnsi(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists())
        throw ErrorVB(errores::ArchivoNoEncontrado, QStringLiteral("No se ha encontrado el archivo"), ruta);
    if (!f.open(QIODevice::ReadOnly)) throw ErrorApertura(ruta, f.errorString());
    const QString texto = DeWindows1252(f.readAll());
    QStringList lineas;
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineas << actual;
            actual.clear();
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty()) lineas << actual;
    return lineas;
}

ArchivoTexto::ArchivoTexto(const QString& ruta, ModoArchivo modo) { Abre(ruta, modo); }

ArchivoTexto::~ArchivoTexto() {
    // A destructor must not throw; a caller that needs the write error calls Cierra.
    CierraSinError();
}

void ArchivoTexto::Abre(const QString& ruta, ModoArchivo modo) {
    if (archivo_.isOpen()) CierraSinError();
    archivo_.setFileName(ruta);
    pendiente_.clear();
    // A file with a tail is written at a position of its own, which appending would not allow.
    // An append that cannot open the file leaves it on disk as it was, tail and all.
    const bool conCola = modo == ModoArchivo::Agrega && colaEnDisco_;
    if (!conCola) colaEnDisco_ = false;
    const QIODevice::OpenMode m = conCola ? QIODevice::ReadWrite
                                  : modo == ModoArchivo::Agrega ? QIODevice::WriteOnly | QIODevice::Append
                                                                : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!archivo_.open(m | QIODevice::Unbuffered)) throw ErrorApertura(ruta, archivo_.errorString());
    colaEnDisco_ = false;
    escrito_ = archivo_.size();
    if (conCola && escrito_ >= cola_.size() && archivo_.seek(escrito_ - cola_.size()) &&
        archivo_.read(cola_.size()) == cola_) {
        escrito_ -= cola_.size();
        colaEnDisco_ = true;
    }
    archivo_.seek(archivo_.size());
}

void ArchivoTexto::EscribeBytes(const QByteArray& bytes) {
    if (!archivo_.isOpen())
        throw ErrorVB(errores::ArchivoIncorrecto, QStringLiteral("Nombre o número de archivo incorrecto"),
                      archivo_.fileName());
    pendiente_ += bytes;
    if (pendiente_.size() >= kTamanoLote) Vacia(false);
}

void ArchivoTexto::Vacia(bool todo) {
    const qsizetype n = todo ? pendiente_.size() : pendiente_.lastIndexOf("\r\n") + 2;
    if (n <= 0) return;
    if (cola_.isEmpty() || !colaEnDisco_) {
        if (archivo_.write(pendiente_.constData(), n) == n) {
            escrito_ += n;
            pendiente_.remove(0, n);
            return;
        }
    } else {
        // The lines over the old tail and the tail after them, in one write.
        QByteArray bloque;
        bloque.reserve(n + cola_.size());
        bloque.append(pendiente_.constData(), n).append(cola_);
        const qint64 tomados = archivo_.seek(escrito_) ? archivo_.write(bloque) : -1;
        if (tomados == bloque.size()) {
            escrito_ += n;
            pendiente_.remove(0, n);
            return;
        }
        // The whole lines the disk took stay, as many as leave room for the tail in what it took.
        const qint64 cabe = std::min<qint64>(tomados - cola_.size(), n);
        const qsizetype fin = cabe >= 2 ? bloque.lastIndexOf("\r\n", cabe - 2) : -1;
        if (fin >= 0) escrito_ += fin + 2;
    }
    pendiente_.clear();
    RestauraCola();
    throw ErrorEscritura(archivo_.fileName());
}

void ArchivoTexto::RestauraCola() {
    // The tail's bytes were the file's before the write: writing them again over themselves
    // takes no room the disk has not already given.
    if (colaEnDisco_ && archivo_.seek(escrito_) && archivo_.write(cola_) == cola_.size() &&
        archivo_.resize(escrito_ + cola_.size()))
        return;
    colaEnDisco_ = false;
    archivo_.resize(escrito_);
    archivo_.seek(escrito_);
}

void ArchivoTexto::PoneCola(const QString& linea) {
    if (!archivo_.isOpen())
        throw ErrorVB(errores::ArchivoIncorrecto, QStringLiteral("Nombre o número de archivo incorrecto"),
                      archivo_.fileName());
    cola_ = AWindows1252(linea) + "\r\n";
    colaEnDisco_ = false;
    // Written through with the pending lines, which it then follows.
    if (archivo_.seek(escrito_) && archivo_.write(pendiente_ + cola_) == pendiente_.size() + cola_.size()) {
        escrito_ += pendiente_.size();
        pendiente_.clear();
        colaEnDisco_ = true;
        return;
    }
    pendiente_.clear();
    RestauraCola();
    throw ErrorEscritura(archivo_.fileName());
}

void ArchivoTexto::QuitaCola() {
    if (!archivo_.isOpen()) return;
    Vacia(true);
    if (colaEnDisco_ && !archivo_.resize(escrito_)) {
        RestauraCola();
        throw ErrorEscritura(archivo_.fileName());
    }
    colaEnDisco_ = false;
    cola_.clear();
    archivo_.seek(escrito_);
}

void ArchivoTexto::Escribe(const QString& linea) { EscribeBytes(AWindows1252(linea) + "\r\n"); }

void ArchivoTexto::EscribeSinFin(const QString& texto) { EscribeBytes(AWindows1252(texto)); }

void ArchivoTexto::EscribeEntera(const QString& linea) {
    if (!archivo_.isOpen())
        throw ErrorVB(errores::ArchivoIncorrecto, QStringLiteral("Nombre o número de archivo incorrecto"),
                      archivo_.fileName());
    // With every line before it, in one write: what a failed write leaves is cut back to a
    // line's end.
    pendiente_ += AWindows1252(linea) + "\r\n";
    Vacia(true);
}

void ArchivoTexto::Cierra() {
    if (!archivo_.isOpen()) return;
    struct Cerrado {
        QFile& f;
        ~Cerrado() { f.close(); }
    } cerrado{archivo_};
    Vacia(true);
}

void ArchivoTexto::CierraSinError() noexcept {
    try {
        Cierra();
    } catch (...) {
    }
}

bool ArchivoTexto::TerminaConLinea(const QString& linea) noexcept {
    if (!archivo_.isOpen()) return false;
    pendiente_.clear();
    const QByteArray marca = AWindows1252(linea) + "\r\n";
    bool hecho = false;
    // The bytes of the dropped lines are space the disk already gave this file: the line
    // goes where they ended, no further than the file's old end.
    if (escrito_ >= marca.size()) {
        const qint64 desde = std::max<qint64>(0, escrito_ - marca.size() - 65536);
        QFile lector(archivo_.fileName());
        if (lector.open(QIODevice::ReadOnly) && lector.seek(desde)) {
            const QByteArray cola = lector.read(escrito_ - desde);
            const qsizetype limite = cola.size() - marca.size();  // the line ends by the old end
            const qsizetype fin = limite >= 2 ? cola.lastIndexOf("\r\n", limite - 2) : -1;
            const qint64 corte = fin >= 0 ? desde + fin + 2 : (desde == 0 ? 0 : -1);
            if (corte >= 0 && archivo_.resize(corte) && archivo_.seek(corte)) {
                escrito_ = corte;
                hecho = archivo_.write(marca) == marca.size();
                if (hecho) escrito_ += marca.size();
                else archivo_.resize(escrito_);
            }
        }
    }
    archivo_.close();
    return hecho;
}

QByteArray BytesUtf16(const QStringList& lineas) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& l : lineas) {
        const QString linea = l + QStringLiteral("\r\n");
        for (const QChar c : linea) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    }
    return bytes;
}

void EscribeArchivoUtf16(const QString& ruta, const QStringList& lineas) { EscribeArchivosEnteros({{ruta, BytesUtf16(lineas)}}); }

void EscribeArchivosEnteros(const QList<QPair<QString, QByteArray>>& archivos) {
    // Each written aside under a new name of its own in its folder, never through the file or
    // link that holds its name (a link planted in a shared folder would have its target
    // overwritten), and put in place in one step. What was written aside and not put in place
    // goes, whatever stopped the writing.
    struct Apartes {
        std::vector<std::pair<QString, QString>> lista;  // aside, target
        ~Apartes() {
            for (const auto& a : lista) QFile::remove(a.first);
        }
    } apartes;
    for (const auto& [ruta, bytes] : archivos) {
        QString motivo;
        const QString aparte = CreaArchivoAparte(QFileInfo(ruta).absolutePath(), &motivo);
        if (aparte.isEmpty()) throw ErrorApertura(ruta, motivo);
        apartes.lista.emplace_back(aparte, ruta);
        QFile f(aparte);
        if (!f.open(QIODevice::WriteOnly)) throw ErrorApertura(ruta, f.errorString());
        // Written through to the system here, so that a full disk shows before any file is put
        // in place; what is left is the rename.
        if (f.write(bytes) != bytes.size() || !f.flush())
            throw ErrorVB(errores::ErrorES, QStringLiteral("Error de E/S en el dispositivo"), ruta);
        f.close();
        if (f.error() != QFileDevice::NoError) throw ErrorVB(errores::ErrorES, QStringLiteral("Error de E/S en el dispositivo"), ruta);
    }
    for (auto& [aparte, ruta] : apartes.lista) {
        if (!ReemplazaArchivo(aparte, ruta)) throw ErrorVB(errores::ErrorES, QStringLiteral("Error de E/S en el dispositivo"), ruta);
        aparte.clear();
    }
}

}  // namespace kv
