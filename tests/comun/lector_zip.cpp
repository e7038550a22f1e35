/*
 * Reads zip archives held whole in memory. The end record is found by scanning back from the
 * file's end, and the central directory it points to gives each member's name, method, sizes and
 * local header offset, widened from the ZIP64 extra field when a 32-bit field is saturated. A
 * member's bytes are then taken from just after its local header and returned as stored or
 * inflated. Every read goes through Bytes, and both public functions read and parse the file again
 * on each call.
 */
#include "comun/lector_zip.h"

#include <QFile>
#include <optional>
#include <vector>
#include <zlib.h>

namespace kv::prueba {

namespace {

struct Miembro {
    QString nombre;
    quint16 metodo = 0;
    quint64 comprimido = 0, tamano = 0, local = 0;
};

// Little-endian integers read with their bounds checked: a damaged file gives nothing.
class Bytes {
public:
    explicit Bytes(const QByteArray& b) : b_(b) {}
    // Written as n <= size - pos so that pos + n cannot overflow; e.g. size 10, pos 8, n 3 gives 3
    // <= 2, false.
    bool Hay(quint64 pos, quint64 n) const { return pos <= quint64(b_.size()) && n <= quint64(b_.size()) - pos; }
    quint64 Entero(quint64 pos, int n) const {
        quint64 v = 0;
        // No bound check here: callers ask Hay first or stay within a record already known to fit.
        // Little-endian, so bytes 0x50 0x4b give 0x4b50.
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | quint8(b_[qsizetype(pos) + i]);
        return v;
    }
    QByteArray Tramo(quint64 pos, quint64 n) const { return b_.mid(qsizetype(pos), qsizetype(n)); }
    qsizetype Tamano() const { return b_.size(); }

private:
    // A reference, so the array must outlive this object; the public functions keep it in a local
    // for that reason.
    const QByteArray& b_;
};

constexpr quint32 kFinDirectorio = 0x06054b50, kEntradaDirectorio = 0x02014b50, kCabeceraLocal = 0x04034b50;
constexpr quint32 kMaximo32 = 0xFFFFFFFF;

// A size or an offset too big for its 32-bit field is in the entry's ZIP64 extra field, in
// this order: size, compressed size, offset (only those that overflowed).
void LeeZip64(const Bytes& z, quint64 extra, quint64 largo, Miembro& m) {
    quint64 p = extra;
    while (z.Hay(p, 4) && p + 4 <= extra + largo) {
        const quint64 id = z.Entero(p, 2), n = z.Entero(p + 2, 2);
        quint64 q = p + 4;
        if (id == 1 && z.Hay(q, n)) {
            for (quint64* campo : {&m.tamano, &m.comprimido, &m.local}) {
                // Only fields still at 0xFFFFFFFF take 8 bytes, in the order listed; a field whose
                // 8 bytes would run past the block keeps its 32-bit value.
                if (*campo != kMaximo32 || q + 8 > p + 4 + n) continue;
                *campo = z.Entero(q, 8);
                q += 8;
            }
            return;
        }
        p += 4 + n;
    }
}

std::optional<std::vector<Miembro>> Directorio(const Bytes& z) {
    // The end record is the last thing in the file, before a comment of up to 64 KB.
    qsizetype fin = -1;
    // The end record has 22 fixed bytes, so the scan starts 22 before the end; a file shorter than
    // that is never scanned and yields nullopt.
    for (qsizetype p = z.Tamano() - 22; p >= 0 && p >= z.Tamano() - 22 - 65535; --p)
        if (z.Entero(quint64(p), 4) == kFinDirectorio) {
            fin = p;
            break;
        }
    if (fin < 0) return std::nullopt;
    const quint64 cantidad = z.Entero(quint64(fin) + 10, 2);
    quint64 p = z.Entero(quint64(fin) + 16, 4);
    std::vector<Miembro> miembros;
    for (quint64 i = 0; i < cantidad; ++i) {
        if (!z.Hay(p, 46) || z.Entero(p, 4) != kEntradaDirectorio) return std::nullopt;
        Miembro m;
        m.metodo = quint16(z.Entero(p + 10, 2));
        m.comprimido = z.Entero(p + 20, 4);
        m.tamano = z.Entero(p + 24, 4);
        const quint64 largoNombre = z.Entero(p + 28, 2), largoExtra = z.Entero(p + 30, 2),
                      largoComentario = z.Entero(p + 32, 2);
        m.local = z.Entero(p + 42, 4);
        // Name, extra field and comment must all fit before any of them is read.
        if (!z.Hay(p + 46, largoNombre + largoExtra + largoComentario)) return std::nullopt;
        m.nombre = QString::fromUtf8(z.Tramo(p + 46, largoNombre));
        LeeZip64(z, p + 46 + largoNombre, largoExtra, m);
        miembros.push_back(m);
        p += 46 + largoNombre + largoExtra + largoComentario;
    }
    return miembros;
}

QByteArray Descomprime(const QByteArray& datos, quint64 tamano) {
    // A size a test's workbook never has is a damaged directory, not a reason to allocate it.
    if (tamano == 0 || tamano > (quint64(1) << 30)) return {};
    QByteArray salida(qsizetype(tamano), Qt::Uninitialized);
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return {};  // raw deflate, as zip stores it
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    s.avail_in = uInt(datos.size());
    s.next_out = reinterpret_cast<Bytef*>(salida.data());
    s.avail_out = uInt(salida.size());
    const int r = inflate(&s, Z_FINISH);
    // Output must both end the stream and fill the buffer exactly; a member that inflates to more
    // or fewer bytes than recorded yields nothing.
    const bool completo = r == Z_STREAM_END && s.total_out == tamano;
    inflateEnd(&s);
    return completo ? salida : QByteArray();
}

QByteArray Contenido(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

QStringList NombresZip(const QString& archivo) {
    const QByteArray b = Contenido(archivo);
    const Bytes z(b);
    QStringList nombres;
    if (const auto miembros = Directorio(z))
        for (const Miembro& m : *miembros) nombres << m.nombre;
    return nombres;
}

QByteArray MiembroZip(const QString& archivo, const QString& nombre) {
    const QByteArray b = Contenido(archivo);
    const Bytes z(b);
    const auto miembros = Directorio(z);
    if (!miembros) return {};
    for (const Miembro& m : *miembros) {
        // The first entry with this name wins; later duplicates are never reached.
        if (m.nombre != nombre) continue;
        if (!z.Hay(m.local, 30) || z.Entero(m.local, 4) != kCabeceraLocal) return {};
        // The local header carries its own name and extra lengths, which may differ from the
        // directory's, so the data offset is derived from them.
        const quint64 datos = m.local + 30 + z.Entero(m.local + 26, 2) + z.Entero(m.local + 28, 2);
        if (!z.Hay(datos, m.comprimido)) return {};
        const QByteArray tramo = z.Tramo(datos, m.comprimido);
        if (m.metodo == 0) return m.comprimido == m.tamano ? tramo : QByteArray();
        if (m.metodo == 8) return Descomprime(tramo, m.tamano);
        return {};
    }
    return {};
}

}  // namespace kv::prueba
