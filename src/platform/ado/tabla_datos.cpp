#include "platform/ado/tabla_datos.h"

#include <QHash>

#include <array>
#include <cstring>
#include <limits>

namespace kv::ado {

namespace {

// Rows are kept in fixed blocks so that growing a large result never copies it and the
// peak stays close to the final size (a doubling vector would need up to three times).
constexpr size_t kFilasBloque = 4096;
constexpr size_t kBytesBloqueTexto = size_t{1} << 20;

using Tipo = Valor::Tipo;

// One column: a tag per row (what the cell holds, Null included) and an 8-byte slot per
// row with the number, the packed date or the place of the text in the pool.
struct ColumnaDatos {
    struct Bloque {
        std::array<quint8, kFilasBloque> tipos;
        std::array<qint64, kFilasBloque> datos;
    };
    std::vector<std::unique_ptr<Bloque>> bloques;
};

// Dates as Julian day and milliseconds of the day: no time-zone arithmetic on the way in
// or out, the wall-clock value the database holds comes back unchanged.
qint64 EmpacaFecha(QDate dia, QTime hora) { return dia.toJulianDay() * 86400000LL + hora.msecsSinceStartOfDay(); }

QDateTime DesempacaFecha(qint64 v) {
    qint64 dia = v / 86400000LL, ms = v % 86400000LL;
    if (ms < 0) { ms += 86400000LL; --dia; }
    return QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// The date-times a table has handed out, by their packed value. Building a local date-time
// asks the time zone (with TZ unset the C library reads the zone file again every time, some
// microseconds), while a result's dates are a few days repeated over many rows. A copy is the
// same value as one built afresh while the zone stays as it was.
class FechasHechas {
public:
    FechasHechas() { claves_.fill(std::numeric_limits<qint64>::min()); }
    QDateTime De(qint64 v) {
        const size_t i = static_cast<size_t>((static_cast<quint64>(v) * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
        if (claves_[i] != v) {
            fechas_[i] = DesempacaFecha(v);
            claves_[i] = v;
        }
        return fechas_[i];
    }

private:
    static constexpr int kBits = 10;
    std::array<qint64, size_t{1} << kBits> claves_;
    std::array<QDateTime, size_t{1} << kBits> fechas_;
};

}  // namespace

struct TablaDatos::Impl {
    std::vector<Columna> columnas;
    std::vector<ColumnaDatos> datos;
    QHash<QString, int> indices;  // upper-case name -> first column of that name
    long filas = 0;
    int siguiente = 0;  // column the next Pone* fills
    // Texts: UTF-8 bytes after a 4-byte length, in blocks of about a megabyte.
    std::vector<std::vector<char>> textos;
    mutable std::unique_ptr<FechasHechas> fechas;  // made at the first date read

    void Guarda(Tipo t, qint64 v) {
        if (filas == 0 || siguiente >= static_cast<int>(columnas.size()))
            throw ErrorVB(errores::FueraDeRango, QStringLiteral("Columna fuera de rango al llenar filas"));
        const size_t f = static_cast<size_t>(filas - 1);
        auto& b = *datos[static_cast<size_t>(siguiente)].bloques[f / kFilasBloque];
        b.tipos[f % kFilasBloque] = static_cast<quint8>(t);
        b.datos[f % kFilasBloque] = v;
        ++siguiente;
    }

    qint64 GuardaTexto(const char* p, int n) {
        const size_t hace_falta = sizeof(quint32) + static_cast<size_t>(n);
        if (textos.empty() || textos.back().capacity() - textos.back().size() < hace_falta) {
            textos.emplace_back();
            textos.back().reserve(std::max(kBytesBloqueTexto, hace_falta));
        }
        auto& b = textos.back();
        const size_t pos = b.size();
        const quint32 largo = static_cast<quint32>(n);
        b.insert(b.end(), reinterpret_cast<const char*>(&largo),
                 reinterpret_cast<const char*>(&largo) + sizeof largo);
        b.insert(b.end(), p, p + n);
        return static_cast<qint64>((textos.size() - 1) << 32 | pos);
    }

    QString LeeTexto(qint64 v) const {
        const auto& b = textos[static_cast<size_t>(v >> 32)];
        const size_t pos = static_cast<size_t>(v & 0xffffffffLL);
        quint32 largo = 0;
        std::memcpy(&largo, b.data() + pos, sizeof largo);
        return QString::fromUtf8(b.data() + pos + sizeof largo, static_cast<qsizetype>(largo));
    }
};

TablaDatos::TablaDatos(std::vector<Columna> columnas) : d_(std::make_unique<Impl>()) {
    d_->columnas = std::move(columnas);
    d_->datos.resize(d_->columnas.size());
    for (int i = static_cast<int>(d_->columnas.size()) - 1; i >= 0; --i)
        d_->indices.insert(d_->columnas[static_cast<size_t>(i)].Name.toUpper(), i);
}

TablaDatos::~TablaDatos() = default;

const std::vector<Columna>& TablaDatos::columnas() const { return d_->columnas; }
int TablaDatos::NumColumnas() const { return static_cast<int>(d_->columnas.size()); }
long TablaDatos::NumFilas() const { return d_->filas; }

int TablaDatos::IndiceDe(const QString& nombre) const {
    return d_->indices.value(nombre.trimmed().toUpper(), -1);
}

Columna& TablaDatos::columna(int i) { return d_->columnas.at(static_cast<size_t>(i)); }

void TablaDatos::NuevaFila() {
    // A row left short by its filler is completed with Nulls rather than left undefined.
    while (d_->filas > 0 && d_->siguiente < NumColumnas()) PoneNulo();
    // Every cell of a block is written before it is read (Lee stops at the last row's filled
    // cells), so a new block is left as it comes: a small result is not charged for clearing
    // the rows it never has.
    const size_t bloque = static_cast<size_t>(d_->filas) / kFilasBloque;
    for (auto& c : d_->datos)
        if (c.bloques.size() <= bloque) c.bloques.push_back(std::make_unique_for_overwrite<ColumnaDatos::Bloque>());
    ++d_->filas;
    d_->siguiente = 0;
}

void TablaDatos::Vacia() {
    d_->filas = 0;
    d_->siguiente = 0;
    for (auto& c : d_->datos)
        if (c.bloques.size() > 1) c.bloques.resize(1);
    if (d_->textos.size() > 1) d_->textos.resize(1);
    if (!d_->textos.empty()) d_->textos.front().clear();
}

void TablaDatos::PoneNulo() { d_->Guarda(Tipo::Nulo, 0); }
void TablaDatos::PoneEntero(qint64 v) { d_->Guarda(Tipo::Entero, v); }

void TablaDatos::PoneDoble(double v) {
    qint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    d_->Guarda(Tipo::Doble, bits);
}

void TablaDatos::PoneMoneda(Moneda v) { d_->Guarda(Tipo::Moneda, v.Diezmilesimos()); }

void TablaDatos::PoneTexto(const QString& v) {
    const QByteArray u = v.toUtf8();
    PoneTextoUtf8(u.constData(), static_cast<int>(u.size()));
}

void TablaDatos::PoneTextoUtf8(const char* datos, int largo) {
    d_->Guarda(Tipo::Texto, d_->GuardaTexto(datos, largo));
}

void TablaDatos::PoneFecha(QDate dia, QTime hora) {
    if (!dia.isValid() || !hora.isValid()) return PoneNulo();
    d_->Guarda(Tipo::Fecha, EmpacaFecha(dia, hora));
}

// By its day and time, not by QDateTime::isValid: a local midnight that daylight saving skips
// is "invalid" to Qt, yet it is a day of the books.
void TablaDatos::PoneFecha(const QDateTime& v) { PoneFecha(v.date(), v.time()); }

void TablaDatos::PoneBooleano(bool v) { d_->Guarda(Tipo::Booleano, v ? 1 : 0); }

void TablaDatos::Pone(const Valor& v) {
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Vacio> || std::is_same_v<T, Nulo>) PoneNulo();
            else if constexpr (std::is_same_v<T, qint64>) PoneEntero(x);
            else if constexpr (std::is_same_v<T, double>) PoneDoble(x);
            else if constexpr (std::is_same_v<T, Moneda>) PoneMoneda(x);
            else if constexpr (std::is_same_v<T, QString>) PoneTexto(x);
            else if constexpr (std::is_same_v<T, QDateTime>) PoneFecha(x);
            else PoneBooleano(x);
        },
        v.dato());
}

Valor TablaDatos::Lee(long fila, int columna) const {
    if (fila < 0 || fila >= d_->filas || columna < 0 || columna >= NumColumnas())
        throw ErrorVB(errores::FueraDeRango, QStringLiteral("Fila o columna fuera de rango"));
    if (fila == d_->filas - 1 && columna >= d_->siguiente) return Valor::Null();
    const size_t f = static_cast<size_t>(fila);
    const auto& b = *d_->datos[static_cast<size_t>(columna)].bloques[f / kFilasBloque];
    const qint64 v = b.datos[f % kFilasBloque];
    switch (static_cast<Tipo>(b.tipos[f % kFilasBloque])) {
    case Tipo::Entero: return Valor(v);
    case Tipo::Doble: {
        double x;
        std::memcpy(&x, &v, sizeof x);
        return Valor(x);
    }
    case Tipo::Moneda: return Valor(Moneda::DesdeDiezmilesimos(v));
    case Tipo::Texto: return Valor(d_->LeeTexto(v));
    case Tipo::Fecha:
        if (!d_->fechas) d_->fechas = std::make_unique<FechasHechas>();
        return Valor(d_->fechas->De(v));
    case Tipo::Booleano: return Valor(v != 0);
    default: return Valor::Null();
    }
}

}  // namespace kv::ado
