#pragma once
// BASES.TXT: the connections registered on this installation, one line each, five fields
// separated by commas (name, database, user, encoded password, server as typed). The
// connection dialog lists them and loads one into its boxes; it appends a line per
// registration. The file is never rewritten.
#include <QString>

namespace kv {

struct RegistroConexion {
    QString Nombre;    // "DATABASE / SERVER", upper case, the server without its port
    QString Base;
    QString Usuario;
    QString Clave;     // as stored: encoded
    QString Servidor;  // as typed, with any ":" and port
};

// The file in the program folder.
QString ArchivoBases();

namespace LBM_Common {
// Appends one connection; the password is encoded here. A file whose last line lacks its
// line end gets a CR first, so the old line stays a line of its own. Raises the runtime's
// file errors to the caller.
void RegistraConexion(const QString& nombre, const QString& base, const QString& usuario,
                      const QString& clave, const QString& servidor);
}  // namespace LBM_Common

// Reads the file with the runtime's rules for comma-separated input: fields are a stream,
// five per record whatever the line breaks; leading blanks are skipped; a field that begins
// with a double quote runs to the closing one (a doubled quote inside stands for one);
// otherwise it ends at a comma, CR, LF or CR LF.
class LectorBases {
public:
    // Error 53 when the file does not exist, 75 when it cannot be read.
    explicit LectorBases(const QString& ruta);
    bool Fin() const { return pos_ >= texto_.size(); }
    // The next five fields into `r`, each assigned as soon as it is read; error 62 when the
    // file ends before a field.
    void Lee(RegistroConexion& r);

private:
    QString Campo();
    QString texto_;
    qsizetype pos_ = 0;
};

}  // namespace kv
