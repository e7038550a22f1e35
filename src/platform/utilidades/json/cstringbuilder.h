#pragma once
// A text built from many pieces: the buffer is kept larger than the text and grows by
// whole chunks, so appending copies only the added characters.
// Sizes are held in bytes (two per character) as the runtime counted them; the interface
// speaks in characters. Insert and Remove count positions from 0, Find from 1.
#include <QString>

namespace kv {

class cStringBuilder {
public:
    enum class Comparacion { Binaria, Texto };  // exact, or without regard to case

    // Used length in characters.
    qint64 Length() const { return usados_ / 2; }
    // Capacity in characters.
    qint64 Capacity() const { return capacidad_ / 2; }
    // Chunk size in characters. A size of 0 or less raises error 5 (the buffer could
    // never grow); one whose byte count passes 32 bits raises error 6.
    qint64 ChunkSize() const { return bloque_ / 2; }
    void ChunkSize(qint64 iChunkSize);

    QString toString() const { return buffer_.left(Length()); }
    // Replaces the whole content; an empty text also gives back the capacity.
    void TheString(const QString& sThis);
    void Clear();

    void AppendNL(const QString& sThis);
    void Append(const QString& sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Inserts before position iIndex (0-based); iIndex equal to Length appends.
    // Outside 0..Length: error 9, nothing changes.
    void Insert(qint64 iIndex, const QString& sThis);
    void InsertByVal(qint64 iIndex, QString sThis) { Insert(iIndex, sThis); }
    // Removes lLen characters from position iIndex (0-based); a stretch outside the used
    // text, or a negative position or length: error 9, nothing changes.
    void Remove(qint64 iIndex, qint64 lLen);
    // 1-based position of sToFind in the used text from lStartIndex (below 1: from the
    // start), or 0. Characters left past the used text by Remove are never matched.
    qint64 Find(const QString& sToFind, qint64 lStartIndex = 0,
                Comparacion compare = Comparacion::Binaria) const;
    // Gives back free capacity down to at most one chunk.
    void HeapMinimize();

private:
    // Grows the buffer by whole chunks until it holds `bytes`.
    void Asegura(qint64 bytes);

    QString buffer_;         // Capacity() characters; those past the used text mean nothing
    qint64 bloque_ = 16384;  // bytes
    qint64 usados_ = 0;      // bytes
    qint64 capacidad_ = 0;   // bytes
};

}  // namespace kv
