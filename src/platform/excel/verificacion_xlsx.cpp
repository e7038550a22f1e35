// A written workbook read back before it is put in place. libxlsxwriter writes every part of
// the workbook to a scratch file first and does not tell when one of those writes fails (a full
// temporary folder): the zip it makes then holds empty or cut parts, which the spreadsheet
// program refuses to open. Each part is inflated here and must be whole: its checksum and size
// those of the zip's directory, and its XML closing its first element.
#include "platform/excel/xlsx_comun.h"

#include <QFile>
#include <zlib.h>

#include <array>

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

struct Parte {
    QString nombre;
    quint16 metodo = 0;
    quint32 crc = 0, comprimido = 0, tamano = 0, local = 0;
};

// The name of the first element of an XML text ("worksheet" of "<?xml ...?><worksheet ...>").
QByteArray PrimerElemento(const QByteArray& inicio) {
    for (qsizetype i = inicio.indexOf('<'); i >= 0 && i + 1 < inicio.size(); i = inicio.indexOf('<', i + 1)) {
        if (inicio[i + 1] == '?' || inicio[i + 1] == '!') continue;
        qsizetype f = i + 1;
        while (f < inicio.size() && inicio[f] != ' ' && inicio[f] != '>' && inicio[f] != '/' && inicio[f] != '\r' &&
               inicio[f] != '\n')
            ++f;
        return inicio.mid(i + 1, f - i - 1);
    }
    return {};
}

// Inflates one part, streaming: its checksum, its size, its first and its last bytes, and when
// `filas` is given the rows it holds. A row's element is the only place "<row " can stand: in
// a text it would be written "&lt;row ".
bool LeeParte(QFile& f, const Parte& p, QString& motivo, qint64* filas = nullptr) {
    std::array<char, 30> local{};
    if (!f.seek(p.local) || f.read(local.data(), 30) != 30 || Le32(local.data()) != 0x04034b50)
        return motivo = QStringLiteral("falta la parte ") + p.nombre, false;
    if (!f.seek(qint64{p.local} + 30 + Le16(local.data() + 26) + Le16(local.data() + 28)))
        return motivo = QStringLiteral("falta la parte ") + p.nombre, false;
    z_stream z{};
    if (p.metodo == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return motivo = QStringLiteral("sin memoria"), false;
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 total = 0;
    QByteArray inicio, fin;
    std::array<char, 65536> entrada{}, salida{};
    quint32 resto = p.comprimido;
    int rc = Z_OK;
    QByteArray cola;  // the end of the bytes before, where a "<row " may begin
    const auto toma = [&](const char* datos, size_t n) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(datos), static_cast<uInt>(n));
        total += n;
        if (filas) {
            const QByteArray trozo = cola + QByteArray::fromRawData(datos, static_cast<qsizetype>(n));
            for (qsizetype i = trozo.indexOf("<row "); i >= 0; i = trozo.indexOf("<row ", i + 1)) ++*filas;
            cola = trozo.right(4);
        }
        if (inicio.size() < 512) inicio.append(datos, static_cast<qsizetype>(std::min<size_t>(n, 512)));
        fin.append(datos, static_cast<qsizetype>(n));
        if (fin.size() > 256) fin = fin.right(256);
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
    if ((p.metodo == 8 && rc != Z_STREAM_END) || crc != p.crc || total != p.tamano)
        return motivo = QStringLiteral("la parte %1 está dañada").arg(p.nombre), false;
    if (total == 0) return motivo = QStringLiteral("la parte %1 quedó vacía").arg(p.nombre), false;
    if (p.nombre.endsWith(QLatin1String(".xml")) || p.nombre.endsWith(QLatin1String(".rels"))) {
        const QByteArray raiz = PrimerElemento(inicio);
        const QByteArray ultimo = fin.trimmed();
        if (raiz.isEmpty() || !(ultimo.endsWith("</" + raiz + ">") || (ultimo.endsWith("/>") && !inicio.contains("</"))))
            return motivo = QStringLiteral("la parte %1 quedó cortada").arg(p.nombre), false;
    }
    return true;
}

}  // namespace

QString FaltaEnLibro(const QString& archivo, const std::vector<int>& filas) {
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
    QString motivo;
    for (const Parte& p : lista) {
        // "xl/worksheets/sheet3.xml" is the third sheet added.
        static const QString prefijo = QStringLiteral("xl/worksheets/sheet");
        bool esHoja = false;
        const int n = p.nombre.startsWith(prefijo) && p.nombre.endsWith(QLatin1String(".xml"))
            ? p.nombre.mid(prefijo.size(), p.nombre.size() - prefijo.size() - 4).toInt(&esHoja)
            : 0;
        const bool cuenta = esHoja && n >= 1 && n <= static_cast<int>(filas.size());
        qint64 halladas = 0;
        if (!LeeParte(f, p, motivo, cuenta ? &halladas : nullptr)) return motivo;
        if (cuenta && halladas != filas[static_cast<size_t>(n - 1)])
            return QStringLiteral("la hoja %1 tiene %2 de sus %3 filas").arg(n).arg(halladas).arg(filas[static_cast<size_t>(n - 1)]);
    }
    return {};
}

}  // namespace kv::excel::xlsx
