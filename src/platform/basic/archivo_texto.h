#pragma once
// Report and command files as the runtime's text output writes them: one byte per
// character in Windows-1252 (a character outside it becomes "?"), CR LF after every line.
// Opening failures raise ErrorVB so that the caller's error dialog can show them.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kv {

// Text to Windows-1252 bytes, "?" for what the code page cannot hold.
QByteArray AWindows1252(const QString& texto);
// Whether Windows-1252 holds every character of the text (nothing would become "?").
bool CabeEnWindows1252(const QString& texto);
// Windows-1252 bytes to text; the five unassigned bytes map to the C1 controls, as
// Windows does, so that they round-trip.
QString DeWindows1252(const QByteArray& bytes);

// The lines of a Windows-1252 text file, split at CR LF, LF or a lone CR; a last line
// without its end is kept. Error 53 when the file does not exist, 75 when it cannot be read.
QStringList LeeLineasAnsi(const QString& ruta);

// The lines in UTF-16 (little-endian, with its byte-order mark), CR LF after every line: the
// form in which Windows' own tools read an XML file that declares "UTF-16".
QByteArray BytesUtf16(const QStringList& lineas);
// A text file in UTF-16 (BytesUtf16), replacing the file whole (EscribeArchivosEnteros).
void EscribeArchivoUtf16(const QString& ruta, const QStringList& lineas);

// Files that belong together (a command file and the definition it names), each replacing its
// old copy: every one is written aside first and only when all are written are they put in
// place, so a failure (a full disk) leaves the old files as they were, never a cut one. Written
// aside under new names (CreaArchivoAparte): a link under a file's name is replaced, its target
// never written.
// Errors as ArchivoTexto's: 76 when a folder does not exist, 75 when a file cannot be
// written there, 57 when the data could not be written.
void EscribeArchivosEnteros(const QList<QPair<QString, QByteArray>>& archivos);

enum class ModoArchivo { Reemplaza, Agrega };

class ArchivoTexto {
public:
    ArchivoTexto() = default;
    // Opens at once; see Abre.
    explicit ArchivoTexto(const QString& ruta, ModoArchivo modo = ModoArchivo::Reemplaza);
    ~ArchivoTexto();
    ArchivoTexto(const ArchivoTexto&) = delete;
    ArchivoTexto& operator=(const ArchivoTexto&) = delete;

    // Creates or replaces the file, or appends to it. Error 76 when its folder does not
    // exist, 75 when it cannot be opened for writing. Appending to a file that ends with this
    // object's tail (PoneCola) goes on before the tail.
    void Abre(const QString& ruta, ModoArchivo modo = ModoArchivo::Reemplaza);
    // The text and CR LF.
    void Escribe(const QString& linea = {});
    // The text without a line end (the runtime's Print with a trailing ";").
    void EscribeSinFin(const QString& texto);
    // The text and CR LF handed to the system in one write, with every line before it. When
    // the system does not take all of it (a full disk), the file is cut back to where the line
    // began, so that no half line is left, and error 57 is raised.
    void EscribeEntera(const QString& linea);
    // Flushes and closes; error 57 when the data could not be written. Closing a closed
    // file does nothing. A tail stays on disk.
    void Cierra();

    // A line kept on disk as the file's last one from now on: every later write goes in before
    // it, in the same write, so that the file on disk is at every moment its whole lines
    // followed by the tail. A write the disk refuses keeps the whole lines it took, as many as
    // leave room for the tail in the bytes it took, and puts the tail back after them (those
    // bytes were given to the file already, so no more room is needed). Error 57 when the tail
    // itself cannot be written; the file then holds its whole lines only.
    void PoneCola(const QString& linea);
    // Writes what is pending and takes the tail off, the file staying open: error 57, and the
    // tail still on disk, when the pending lines could not be written.
    void QuitaCola();
    // Hands every pending line to the system (error 57 as Cierra), the file staying open.
    void Asegura() { Vacia(true); }
    // Whether the file on disk ends with the tail.
    bool ColaEnDisco() const { return colaEnDisco_; }
    // Closes without raising: for destructors and abandoned runs, where the report is let go
    // of and there is nobody left to tell of a failed flush.
    void CierraSinError() noexcept;

    bool Abierto() const { return archivo_.isOpen(); }
    QString Ruta() const { return archivo_.fileName(); }

    // Writes `linea` as the file's last line where a full disk refused it at its end: the
    // whole lines before it are dropped, from the last, until the space they held takes it.
    // The file is left closed; false when not even that made room (the file then stays as
    // it was on disk, whole lines only). Lines not yet handed to the system are let go of.
    bool TerminaConLinea(const QString& linea) noexcept;

private:
    void EscribeBytes(const QByteArray& bytes);
    // After a write the disk refused: the file cut back to its whole lines, with the tail after
    // them when it was there.
    void RestauraCola();
    // Hands the pending bytes to the system in one write: every whole line when `todo` is
    // false, everything when true. When the system does not take all of it the file is cut
    // back to where the write began (so no part of a line stays), the bytes are let go of and
    // error 57 is raised.
    void Vacia(bool todo);
    QFile archivo_;
    // Lines are kept here, not in the file's buffer, which would hand a part of a line to
    // a disk that fills.
    QByteArray pendiente_;
    qint64 escrito_ = 0;  // the bytes on disk: whole lines
    QByteArray cola_;     // the tail, written after escrito_
    bool colaEnDisco_ = false;
};

}  // namespace kv
