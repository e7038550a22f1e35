// A written workbook read back before it is put in place. libxlsxwriter writes every part of
// the workbook to a scratch file first and does not tell when one of those writes fails (a full
// temporary folder): the zip it makes then holds empty or cut parts, or parts with a piece
// missing in the middle (a tag cut inside a cell's text, or a text silently shorter), which the
// spreadsheet program refuses to open or shows wrong. Each part is inflated here and must be
// whole: its checksum and size those of the zip's directory, its XML well-formed to the end, and
// each sheet holding the rows, the cells and the texts it was given.
#include "platform/excel/xlsx_comun.h"

#include <QFile>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>
#include <cstring>
#include <string>
#include <string_view>

namespace kv::excel::xlsx {

namespace {

quint32 Le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32{u[0]} | quint32{u[1]} << 8 | quint32{u[2]} << 16 | quint32{u[3]} << 24;
}
quint16 Le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<quint16>(u[0] | u[1] << 8);
}

quint64 Mezcla(quint64 x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

struct Parte {
    QString nombre;
    quint16 metodo = 0;
    quint32 crc = 0, comprimido = 0, tamano = 0, local = 0;
};

// What a byte can be in XML: a blank, the start or the rest of a name, the end of a text.
constexpr quint8 kBlanco = 1, kInicia = 2, kSigue = 4, kFinTexto = 8;
constexpr std::array<quint8, 256> kClases = [] {
    std::array<quint8, 256> t{};
    for (const int c : {' ', '\n', '\r', '\t'}) t[static_cast<size_t>(c)] = kBlanco;
    for (int c = 0; c < 256; ++c) {
        const bool inicia = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        if (inicia) t[static_cast<size_t>(c)] |= kInicia | kSigue;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') t[static_cast<size_t>(c)] |= kSigue;
    }
    t['<'] |= kFinTexto;
    t['&'] |= kFinTexto;
    return t;
}();
quint8 Clase(char c) { return kClases[static_cast<unsigned char>(c)]; }

// The character a reference names ("amp", "#233", "#xE9"), in UTF-8; empty when it names none.
std::string Referida(const std::string& ref) {
    if (ref == "amp") return "&";
    if (ref == "lt") return "<";
    if (ref == "gt") return ">";
    if (ref == "quot") return "\"";
    if (ref == "apos") return "'";
    if (ref.size() < 2 || ref[0] != '#') return {};
    const bool hex = ref[1] == 'x';
    const std::string cifras = ref.substr(hex ? 2 : 1);
    if (cifras.empty() || cifras.size() > 6) return {};
    char32_t c = 0;
    for (const char d : cifras) {
        const int v = d >= '0' && d <= '9' ? d - '0'
            : hex && d >= 'a' && d <= 'f'   ? d - 'a' + 10
            : hex && d >= 'A' && d <= 'F'   ? d - 'A' + 10
                                            : -1;
        if (v < 0) return {};
        c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
    }
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return QString::fromUcs4(&c, 1).toStdString();
}

// Reads one XML part as it is inflated, piece by piece, as strictly as a spreadsheet program
// does: every element closed in its order, attributes quoted, references known, nothing but
// blanks, comments and instructions around the one root. For a sheet it also takes each cell's
// mark (HuellaCelda), to be compared with what the sheet was given.
class LectorXml {
public:
    explicit LectorXml(bool hoja) : hoja_(hoja) {}

    void Toma(const char* p, size_t n) {
        const char* const fin = p + n;
        // Runs of the same kind (a name, a value, a text) are taken whole: a sheet is hundreds of
        // megabytes, almost all of them tags.
        const auto hasta = [fin](const char* q, quint8 clase) {
            while (q < fin && !(Clase(*q) & clase)) ++q;
            return q;
        };
        const auto mientras = [fin](const char* q, quint8 clase) {
            while (q < fin && (Clase(*q) & clase)) ++q;
            return q;
        };
        while (p < fin && !mal_) {
            const char c = *p;
            switch (estado_) {
            case E::Texto: {
                const char* q = hasta(p, kFinTexto);
                if (inicios_.empty()) {
                    for (const char* r = p; r < q; ++r)
                        if (!(Clase(*r) & kBlanco)) return Mal();
                } else if (captura_) {
                    Acumula(p, static_cast<size_t>(q - p));
                }
                p = q;
                if (p == fin) return;
                if (*p == '&') {
                    if (inicios_.empty()) return Mal();
                    refDesde_ = E::Texto;
                    ref_.clear();
                    estado_ = E::Referencia;
                    break;
                }
                ++p;
                estado_ = E::Menor;
                if (p < fin && (*p == '/' || (Clase(*p) & kInicia)) && EtiquetaEntera(p, fin) && mal_) return;
                continue;
            }
            case E::Menor:
                // A tag whose end is at hand is read in one go; one that runs past this piece, or
                // holds what the quick reading leaves out, goes byte by byte.
                if ((c == '/' || (Clase(c) & kInicia)) && EtiquetaEntera(p, fin)) {
                    if (mal_) return;
                    continue;
                }
                if (c == '?') {
                    estado_ = E::Instruccion;
                    previo_ = 0;
                } else if (c == '!') {
                    estado_ = E::Marca;
                    guiones_ = 0;
                } else if (c == '/') {
                    if (inicios_.empty()) return Mal();
                    nombre_.clear();
                    estado_ = E::Cierre;
                } else if (Clase(c) & kInicia) {
                    if (inicios_.empty() && raiz_) return Mal();  // a second root
                    nombre_.clear();
                    estado_ = E::Nombre;
                    continue;
                } else {
                    return Mal();
                }
                break;
            case E::Instruccion:
                if (previo_ == '?' && c == '>') estado_ = E::Texto;
                previo_ = c;
                break;
            case E::Marca:
                if (c != '-') return Mal();
                if (++guiones_ == 2) {
                    estado_ = E::Comentario;
                    guiones_ = 0;
                }
                break;
            case E::Comentario:
                if (c == '>' && guiones_ >= 2) estado_ = E::Texto;
                else guiones_ = c == '-' ? guiones_ + 1 : 0;
                break;
            case E::Nombre: {
                const char* q = mientras(p, kSigue);
                nombre_.append(p, static_cast<size_t>(q - p));
                p = q;
                if (p == fin) return;
                const char d = *p;
                if (!(Clase(d) & kBlanco) && d != '>' && d != '/') return Mal();
                Abre(nombre_);
                trasValor_ = false;
                estado_ = d == '>' ? E::Texto : d == '/' ? E::Vacia : E::Etiqueta;
                break;
            }
            case E::Etiqueta:
                if (Clase(c) & kBlanco) {
                    trasValor_ = false;
                } else if (c == '>') {
                    estado_ = E::Texto;
                } else if (c == '/') {
                    estado_ = E::Vacia;
                } else if ((Clase(c) & kInicia) && !trasValor_) {
                    atributo_.clear();
                    estado_ = E::Atributo;
                    continue;
                } else {
                    return Mal();
                }
                break;
            case E::Atributo: {
                const char* q = mientras(p, kSigue);
                atributo_.append(p, static_cast<size_t>(q - p));
                p = q;
                if (p == fin) return;
                if (*p == '=') estado_ = E::AntesValor;
                else if (Clase(*p) & kBlanco) estado_ = E::AntesIgual;
                else return Mal();
                break;
            }
            case E::AntesIgual:
                if (c == '=') estado_ = E::AntesValor;
                else if (!(Clase(c) & kBlanco)) return Mal();
                break;
            case E::AntesValor:
                if (c == '"' || c == '\'') {
                    comilla_ = c;
                    valor_.clear();
                    guardaValor_ = enCelda_ && elementos_.back() == Elemento::Celda && atributo_.size() == 1 &&
                        (atributo_[0] == 'r' || atributo_[0] == 't');
                    estado_ = E::Valor;
                } else if (!(Clase(c) & kBlanco)) {
                    return Mal();
                }
                break;
            case E::Valor: {
                const char* q = p;
                while (q < fin && *q != comilla_ && !(Clase(*q) & kFinTexto)) ++q;
                if (guardaValor_ && valor_.size() < 32) valor_.append(p, std::min<size_t>(static_cast<size_t>(q - p), 32));
                p = q;
                if (p == fin) return;
                if (*p == comilla_) {
                    if (guardaValor_) Atributo(atributo_[0], valor_);
                    trasValor_ = true;
                    estado_ = E::Etiqueta;
                } else if (*p == '<') {
                    return Mal();
                } else {
                    refDesde_ = E::Valor;
                    ref_.clear();
                    estado_ = E::Referencia;
                }
                break;
            }
            case E::Vacia:
                if (c != '>') return Mal();
                Cierra();
                estado_ = E::Texto;
                break;
            case E::Cierre: {
                if (nombre_.empty() && !(Clase(c) & kInicia)) return Mal();
                const char* q = mientras(p, kSigue);
                nombre_.append(p, static_cast<size_t>(q - p));
                p = q;
                if (p == fin) return;
                if (*p != '>' && !(Clase(*p) & kBlanco)) return Mal();
                if (!Arriba(nombre_)) return Mal();
                if (*p == '>') {
                    Cierra();
                    estado_ = E::Texto;
                } else {
                    estado_ = E::TrasCierre;
                }
                break;
            }
            case E::TrasCierre:
                if (c == '>') {
                    Cierra();
                    estado_ = E::Texto;
                } else if (!(Clase(c) & kBlanco)) {
                    return Mal();
                }
                break;
            case E::Referencia:
                if (c == ';') {
                    const std::string letra = Referida(ref_);
                    if (letra.empty()) return Mal();
                    if (refDesde_ == E::Texto) {
                        if (captura_) Acumula(letra.data(), letra.size());
                    } else if (guardaValor_ && valor_.size() < 32) {
                        valor_ += letra;
                    }
                    estado_ = refDesde_;
                } else if (ref_.size() < 10 && !(Clase(c) & (kBlanco | kFinTexto))) {
                    ref_ += c;
                } else {
                    return Mal();
                }
                break;
            }
            ++p;
        }
    }

    // Empty when what was read is one whole document; else what is wrong with it.
    QString Falla(const QString& parte) const {
        if (mal_) return QStringLiteral("la parte %1 está mal formada").arg(parte);
        if (!raiz_ || !inicios_.empty() || estado_ != E::Texto)
            return QStringLiteral("la parte %1 quedó cortada").arg(parte);
        return {};
    }
    const HuellaHoja& Huella() const { return huella_; }

private:
    enum class E : quint8 {
        Texto, Menor, Instruccion, Marca, Comentario, Nombre, Etiqueta, Atributo, AntesIgual, AntesValor, Valor,
        Vacia, Cierre, TrasCierre, Referencia
    };

    void Mal() { mal_ = true; }

    void Acumula(const char* p, size_t n) {
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n));
        largo_ += n;
    }

    // Reads the tag that starts at `p` (past its "<") when it ends within [p, fin) and is plain:
    // attributes without references, no ">" inside a value. True, with `p` past its ">", when it
    // was read (or found wrong: mal_); false, with nothing changed, when it is left to the
    // byte-by-byte reading.
    bool EtiquetaEntera(const char*& p, const char* fin) {
        const auto* gt = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(fin - p)));
        if (!gt) return false;
        const auto mientras = [](const char* q, quint8 clase) {
            while (Clase(*q) & clase) ++q;  // the ">" ends every run
            return q;
        };
        if (*p == '/') {
            if (inicios_.empty()) return Mal(), true;  // nothing open to close
            if (!(Clase(p[1]) & kInicia)) return false;
            const char* q = mientras(p + 1, kSigue);
            const std::string_view nombre(p + 1, static_cast<size_t>(q - p - 1));
            q = mientras(q, kBlanco);
            if (q != gt) return false;
            if (!Arriba(nombre)) return Mal(), true;
            Cierra();
            estado_ = E::Texto;
            p = gt + 1;
            return true;
        }
        struct Par {
            std::string_view nombre, valor;
        };
        std::array<Par, 8> atributos;
        size_t cuantos = 0;
        const char* q = mientras(p, kSigue);
        const std::string_view nombre(p, static_cast<size_t>(q - p));
        bool vacia = false, trasValor = false;
        for (;;) {
            const char d = *q;
            if (Clase(d) & kBlanco) {
                trasValor = false;
                ++q;
            } else if (d == '>') {
                break;
            } else if (d == '/') {
                if (q + 1 != gt) return false;
                vacia = true;
                break;
            } else if ((Clase(d) & kInicia) && !trasValor && cuantos < atributos.size()) {
                const char* a = q;
                q = mientras(q, kSigue);
                const std::string_view atributo(a, static_cast<size_t>(q - a));
                q = mientras(q, kBlanco);
                if (*q != '=') return false;
                q = mientras(q + 1, kBlanco);
                const char comilla = *q;
                if (comilla != '"' && comilla != '\'') return false;
                const char* v = ++q;
                while (q < gt && *q != comilla && *q != '<' && *q != '&') ++q;
                if (q == gt || *q != comilla) return false;
                atributos[cuantos++] = {atributo, std::string_view(v, static_cast<size_t>(q - v))};
                ++q;
                trasValor = true;
            } else {
                return false;
            }
        }
        if (inicios_.empty() && raiz_) return Mal(), true;  // a second root
        Abre(nombre);
        if (enCelda_ && elementos_.back() == Elemento::Celda)
            for (size_t i = 0; i < cuantos; ++i)
                if (atributos[i].nombre.size() == 1) Atributo(atributos[i].nombre[0], atributos[i].valor);
        if (vacia) Cierra();
        estado_ = E::Texto;
        p = gt + 1;
        return true;
    }

    // The elements of a sheet that count, known by number once opened.
    enum class Elemento : quint8 { Otro, Fila, Celda, Texto, Formula, Valor };
    static Elemento DeNombre(std::string_view n) {
        if (n.size() == 1) {
            switch (n[0]) {
            case 'c': return Elemento::Celda;
            case 't': return Elemento::Texto;
            case 'f': return Elemento::Formula;
            case 'v': return Elemento::Valor;
            default: return Elemento::Otro;
            }
        }
        return n == "row" ? Elemento::Fila : Elemento::Otro;
    }

    // Whether `nombre` is that of the element on top, the one a closing tag must close.
    bool Arriba(std::string_view nombre) const {
        const size_t desde = inicios_.back();
        if (pila_.size() - desde != nombre.size()) return false;
        for (size_t i = 0; i < nombre.size(); ++i)
            if (pila_[desde + i] != nombre[i]) return false;
        return true;
    }

    // The element just named opens; in a sheet, a row is counted and a cell starts.
    void Abre(std::string_view nombre) {
        raiz_ = true;
        inicios_.push_back(static_cast<quint32>(pila_.size()));
        pila_ += nombre;
        const Elemento e = hoja_ ? DeNombre(nombre) : Elemento::Otro;
        elementos_.push_back(e);
        switch (e) {
        case Elemento::Fila: ++huella_.filas; break;
        case Elemento::Celda:
            enCelda_ = true;
            fila_ = columna_ = 0;
            esTexto_ = conFormula_ = conValor_ = false;
            crc_ = crc32(0L, Z_NULL, 0);
            largo_ = 0;
            break;
        case Elemento::Texto: captura_ = enCelda_; break;
        case Elemento::Formula:
            captura_ = enCelda_;
            conFormula_ = enCelda_;
            break;
        case Elemento::Valor: conValor_ = enCelda_; break;
        case Elemento::Otro: break;
        }
    }

    // An attribute of a cell that tells where it is ("r") or what it holds ("t").
    void Atributo(char nombre, std::string_view valor) {
        if (nombre == 't') {
            esTexto_ = valor == "inlineStr";
        } else if (nombre == 'r') {
            size_t i = 0;
            for (; i < valor.size() && valor[i] >= 'A' && valor[i] <= 'Z'; ++i) columna_ = columna_ * 26 + (valor[i] - 'A' + 1);
            for (; i < valor.size() && valor[i] >= '0' && valor[i] <= '9'; ++i) fila_ = fila_ * 10 + (valor[i] - '0');
        }
    }

    // The element on top closes; in a sheet, a cell ends with its mark.
    void Cierra() {
        const Elemento e = elementos_.back();
        if (e == Elemento::Texto || e == Elemento::Formula) {
            captura_ = false;
        } else if (e == Elemento::Celda && enCelda_) {
            const TipoCelda tipo = conFormula_ ? TipoCelda::Formula
                : esTexto_                    ? TipoCelda::Texto
                : conValor_                   ? TipoCelda::Numero
                                              : TipoCelda::Blanco;
            const bool conTexto = tipo == TipoCelda::Texto || tipo == TipoCelda::Formula;
            ++huella_.celdas;
            huella_.suma += HuellaCelda(fila_, columna_, tipo, conTexto ? static_cast<quint32>(crc_) : 0, conTexto ? largo_ : 0);
            enCelda_ = captura_ = false;
        }
        pila_.resize(inicios_.back());
        inicios_.pop_back();
        elementos_.pop_back();
    }

    const bool hoja_;
    E estado_ = E::Texto, refDesde_ = E::Texto;
    bool mal_ = false, raiz_ = false, trasValor_ = false, guardaValor_ = false;
    char previo_ = 0, comilla_ = 0;
    int guiones_ = 0;
    std::string nombre_, atributo_, valor_, ref_;
    std::string pila_;               // the names of the open elements, one after the other
    std::vector<quint32> inicios_;   // where each begins in pila_
    std::vector<Elemento> elementos_;
    // The cell being read.
    bool enCelda_ = false, captura_ = false, esTexto_ = false, conFormula_ = false, conValor_ = false;
    int fila_ = 0, columna_ = 0;
    uLong crc_ = 0;
    quint64 largo_ = 0;
    HuellaHoja huella_;
};

// A large part read on a thread of its own beside the inflating, which then costs no time of
// its own: the inflated bytes go over in pieces of a megabyte, in order, a few at most waiting.
class LecturaParalela {
public:
    explicit LecturaParalela(LectorXml& lector) : lector_(lector), hilo_([this] { Corre(); }) {}
    ~LecturaParalela() { Termina(); }
    LecturaParalela(const LecturaParalela&) = delete;
    LecturaParalela& operator=(const LecturaParalela&) = delete;

    void Toma(const char* p, size_t n) {
        actual_.insert(actual_.end(), p, p + n);
        if (actual_.size() >= kLote) Entrega();
    }
    // Everything handed over has been read.
    void Termina() {
        if (!hilo_.joinable()) return;
        Entrega();
        {
            const std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        hay_.notify_one();
        hilo_.join();
    }

private:
    static constexpr size_t kLote = size_t{1} << 20, kEnEspera = 4;
    void Entrega() {
        if (actual_.empty()) return;
        std::unique_lock<std::mutex> l(m_);
        lugar_.wait(l, [this] { return cola_.size() < kEnEspera; });
        cola_.push_back(std::move(actual_));
        actual_ = {};
        l.unlock();
        hay_.notify_one();
    }
    void Corre() {
        for (;;) {
            std::vector<char> pieza;
            {
                std::unique_lock<std::mutex> l(m_);
                hay_.wait(l, [this] { return !cola_.empty() || fin_; });
                if (cola_.empty()) return;
                pieza = std::move(cola_.front());
                cola_.pop_front();
            }
            lugar_.notify_one();
            lector_.Toma(pieza.data(), pieza.size());
        }
    }
    LectorXml& lector_;
    std::vector<char> actual_;
    std::deque<std::vector<char>> cola_;
    std::mutex m_;
    std::condition_variable hay_, lugar_;
    bool fin_ = false;
    std::thread hilo_;  // the last member: it starts once the others are there
};

// Inflates one part, streaming: its checksum and its size, and for an XML part the document it
// holds (LectorXml), whose sheet marks go to `huella` when it is a sheet.
bool LeeParte(QFile& f, const Parte& p, QString& motivo, HuellaHoja* huella = nullptr) {
    std::array<char, 30> local{};
    if (!f.seek(p.local) || f.read(local.data(), 30) != 30 || Le32(local.data()) != 0x04034b50)
        return motivo = QStringLiteral("falta la parte ") + p.nombre, false;
    if (!f.seek(qint64{p.local} + 30 + Le16(local.data() + 26) + Le16(local.data() + 28)))
        return motivo = QStringLiteral("falta la parte ") + p.nombre, false;
    const bool xml = p.nombre.endsWith(QLatin1String(".xml")) || p.nombre.endsWith(QLatin1String(".rels"));
    LectorXml lector(huella != nullptr);
    std::optional<LecturaParalela> paralela;
    if (xml && p.tamano >= (8u << 20)) {
        try {
            paralela.emplace(lector);
        } catch (const std::system_error&) {
            // No thread to be had: the part is read here, as a small one is.
        }
    }
    z_stream z{};
    if (p.metodo == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return motivo = QStringLiteral("sin memoria"), false;
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 total = 0;
    std::array<char, 65536> entrada{}, salida{};
    quint32 resto = p.comprimido;
    int rc = Z_OK;
    const auto toma = [&](const char* datos, size_t n) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(datos), static_cast<uInt>(n));
        total += n;
        if (paralela) paralela->Toma(datos, n);
        else if (xml) lector.Toma(datos, n);
    };
    while (resto > 0 && rc != Z_STREAM_END) {
        const qint64 n = f.read(entrada.data(), std::min<qint64>(resto, static_cast<qint64>(entrada.size())));
        if (n <= 0) break;
        resto -= static_cast<quint32>(n);
        if (p.metodo != 8) {
            toma(entrada.data(), static_cast<size_t>(n));
            continue;
        }
        z.next_in = reinterpret_cast<Bytef*>(entrada.data());
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(salida.data());
            z.avail_out = static_cast<uInt>(salida.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) break;
            toma(salida.data(), salida.size() - z.avail_out);
        } while (z.avail_out == 0 && rc == Z_OK);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
    }
    if (p.metodo == 8) inflateEnd(&z);
    if (paralela) paralela->Termina();
    if ((p.metodo == 8 && rc != Z_STREAM_END) || crc != p.crc || total != p.tamano)
        return motivo = QStringLiteral("la parte %1 está dañada").arg(p.nombre), false;
    if (total == 0) return motivo = QStringLiteral("la parte %1 quedó vacía").arg(p.nombre), false;
    if (xml) {
        motivo = lector.Falla(p.nombre);
        if (!motivo.isEmpty()) return false;
        if (huella) *huella = lector.Huella();
    }
    return true;
}

}  // namespace

quint64 HuellaCelda(int fila, int columna, TipoCelda tipo, quint32 crcTexto, quint64 largoTexto) {
    const quint64 lugar = (quint64{static_cast<quint32>(fila)} << 24) | (quint64{static_cast<quint32>(columna)} << 2) |
        static_cast<quint64>(tipo);
    return Mezcla(Mezcla(lugar) ^ (quint64{crcTexto} << 32 | (largoTexto & 0xFFFFFFFFu)));
}

QByteArray TextoEnHoja(const QByteArray& texto) {
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n'; };
    if (std::none_of(texto.begin(), texto.end(), control)) return texto;
    QByteArray r;
    r.reserve(texto.size() + 32);
    for (const char c : texto) {
        if (control(c)) r += QByteArrayLiteral("_x") + QByteArray::number(static_cast<int>(c), 16).toUpper().rightJustified(4, '0') + '_';
        else r += c;
    }
    return r;
}

QString FaltaEnLibro(const QString& archivo, const std::vector<HuellaHoja>& hojas) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no se puede leer ") + archivo;
    // The end of the central directory: its record is in the last 64 KB and 22 bytes.
    const qint64 largo = f.size();
    const qint64 desde = std::max<qint64>(0, largo - 65557);
    f.seek(desde);
    const QByteArray cola = f.read(largo - desde);
    qsizetype e = cola.size() - 22;
    while (e >= 0 && Le32(cola.constData() + e) != 0x06054b50) --e;
    if (e < 0) return QStringLiteral("el archivo no es un libro completo");
    const quint16 partes = Le16(cola.constData() + e + 10);
    const quint32 tamano = Le32(cola.constData() + e + 12), inicio = Le32(cola.constData() + e + 16);
    if (!f.seek(inicio)) return QStringLiteral("el archivo no es un libro completo");
    const QByteArray directorio = f.read(tamano);
    if (directorio.size() != static_cast<qsizetype>(tamano)) return QStringLiteral("el archivo no es un libro completo");
    std::vector<Parte> lista;
    bool tipos = false, libro = false, hoja = false;
    for (qsizetype i = 0; lista.size() < partes;) {
        if (i + 46 > directorio.size() || Le32(directorio.constData() + i) != 0x02014b50)
            return QStringLiteral("el archivo no es un libro completo");
        const char* c = directorio.constData() + i;
        Parte p;
        p.metodo = Le16(c + 10);
        p.crc = Le32(c + 16);
        p.comprimido = Le32(c + 20);
        p.tamano = Le32(c + 24);
        p.local = Le32(c + 42);
        const quint16 nombre = Le16(c + 28);
        p.nombre = QString::fromUtf8(c + 46, std::min<qsizetype>(nombre, directorio.size() - i - 46));
        i += 46 + nombre + Le16(c + 30) + Le16(c + 32);
        tipos = tipos || p.nombre == QLatin1String("[Content_Types].xml");
        libro = libro || p.nombre == QLatin1String("xl/workbook.xml");
        hoja = hoja || p.nombre.startsWith(QLatin1String("xl/worksheets/sheet"));
        lista.push_back(std::move(p));
    }
    if (!tipos || !libro || !hoja) return QStringLiteral("faltan partes del libro");
    std::vector<bool> vistas(hojas.size(), false);
    QString motivo;
    for (const Parte& p : lista) {
        // "xl/worksheets/sheet3.xml" is the third sheet added.
        static const QString prefijo = QStringLiteral("xl/worksheets/sheet");
        bool esHoja = false;
        const int n = p.nombre.startsWith(prefijo) && p.nombre.endsWith(QLatin1String(".xml"))
            ? p.nombre.mid(prefijo.size(), p.nombre.size() - prefijo.size() - 4).toInt(&esHoja)
            : 0;
        const bool cuenta = esHoja && n >= 1 && n <= static_cast<int>(hojas.size());
        HuellaHoja hallada;
        if (!LeeParte(f, p, motivo, cuenta ? &hallada : nullptr)) return motivo;
        if (!cuenta) continue;
        const HuellaHoja& dada = hojas[static_cast<size_t>(n - 1)];
        vistas[static_cast<size_t>(n - 1)] = true;
        if (hallada.filas != dada.filas)
            return QStringLiteral("la hoja %1 tiene %2 de sus %3 filas").arg(n).arg(hallada.filas).arg(dada.filas);
        if (hallada.celdas != dada.celdas)
            return QStringLiteral("la hoja %1 tiene %2 de sus %3 celdas").arg(n).arg(hallada.celdas).arg(dada.celdas);
        if (hallada.suma != dada.suma)
            return QStringLiteral("la hoja %1 no tiene en sus celdas lo que se escribió en ellas").arg(n);
    }
    for (size_t i = 0; i < vistas.size(); ++i)
        if (!vistas[i]) return QStringLiteral("falta la hoja %1").arg(i + 1);
    return {};
}

}  // namespace kv::excel::xlsx
