/*
 * Keeps the text in a QString buffer longer than the text itself, with used length, capacity and
 * chunk size all held in bytes. Each change first passes its new byte total to Asegura, which pads
 * the buffer with spaces in whole chunks; only then are characters copied in place and usados_
 * moved. Comprueba checks byte counts against the signed 32-bit range and raises overflow past it.
 * Clear drops the buffer, and HeapMinimize trims it.
 */
#include "platform/utilidades/json/cstringbuilder.h"

#include "platform/basic/error_vb.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {

constexpr qint64 MaximoLargo = std::numeric_limits<qint32>::max();

// Byte counts were 32-bit signed in the runtime; anything past that is its overflow.
qint64 Comprueba(qint64 bytes) {
    if (bytes > MaximoLargo || bytes < -MaximoLargo - 1)
        throw ErrorVB(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
    return bytes;
}

[[noreturn]] void FueraDeRango() {
    throw ErrorVB(errores::FueraDeRango, QStringLiteral("El subíndice está fuera del intervalo"));
}

}  // namespace

void cStringBuilder::ChunkSize(qint64 iChunkSize) {
    if (iChunkSize <= 0)
        throw ErrorVB(errores::LlamadaInvalida,
                      QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    // Clamping to MaximoLargo characters before doubling keeps the product inside qint64; for
    // example, 1,500,000,000 characters give 3,000,000,000 bytes and raise overflow.
    bloque_ = Comprueba(std::min(iChunkSize, MaximoLargo) * 2);
}

void cStringBuilder::Asegura(qint64 bytes) {
    Comprueba(bytes);
    if (bytes <= capacidad_) return;
    // the growth loop of whole chunks, in one step
    const qint64 bloques = (bytes - capacidad_ + bloque_ - 1) / bloque_;
    // Rounding up to whole chunks can pass 32 bits even when `bytes` itself fits.
    const qint64 nueva = Comprueba(capacidad_ + bloques * bloque_);
    buffer_.append(QString((nueva - capacidad_) / 2, u' '));
    capacidad_ = nueva;
}

void cStringBuilder::TheString(const QString& sThis) {
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    Asegura(Comprueba(qint64(sThis.size()) * 2));
    // The buffer is only overwritten from the start; characters past the new length stay but lie
    // beyond usados_.
    std::copy(sThis.cbegin(), sThis.cend(), buffer_.begin());
    usados_ = qint64(sThis.size()) * 2;
}

void cStringBuilder::Clear() {
    buffer_.clear();
    usados_ = 0;
    capacidad_ = 0;
}

void cStringBuilder::AppendNL(const QString& sThis) {
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Append(const QString& sThis) {
    Asegura(usados_ + qint64(sThis.size()) * 2);
    // Length() is still the old length here, so the copy starts just after the used text.
    std::copy(sThis.cbegin(), sThis.cend(), buffer_.begin() + Length());
    usados_ += qint64(sThis.size()) * 2;
}

void cStringBuilder::Insert(qint64 iIndex, const QString& sThis) {
    if (iIndex < 0 || iIndex > Length()) FueraDeRango();
    const qint64 largo = sThis.size();
    Asegura(usados_ + largo * 2);
    auto inicio = buffer_.begin() + iIndex;
    // The ranges overlap, so the tail is shifted right from its end; growing must come first so
    // the shifted tail has room.
    std::copy_backward(inicio, buffer_.begin() + Length(), buffer_.begin() + Length() + largo);
    std::copy(sThis.cbegin(), sThis.cend(), inicio);
    usados_ += largo * 2;
}

void cStringBuilder::Remove(qint64 iIndex, qint64 lLen) {
    // Every check comes before any change, so a failing call leaves the text as it was.
    if (iIndex < 0 || lLen < 0 || iIndex > Length() || iIndex + lLen > Length()) FueraDeRango();
    auto destino = buffer_.begin() + iIndex;
    std::copy(destino + lLen, buffer_.begin() + Length(), destino);
    usados_ -= lLen * 2;
}

qint64 cStringBuilder::Find(const QString& sToFind, qint64 lStartIndex, Comparacion compare) const {
    // Converts the 1-based start to 0-based; indexOf's -1 for no match becomes 0, and a match at
    // 0-based 4 gives 5.
    const qint64 desde = std::max<qint64>(lStartIndex, 1) - 1;
    if (desde >= Length()) return 0;
    const QStringView usado = QStringView(buffer_).left(Length());
    const auto sensible = compare == Comparacion::Binaria ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return usado.indexOf(sToFind, desde, sensible) + 1;
}

void cStringBuilder::HeapMinimize() {
    while (capacidad_ - usados_ > bloque_) capacidad_ -= bloque_;
    buffer_.truncate(Capacity());
}

}  // namespace kv
