#pragma once
// Keyboard help for the data-entry windows: Enter and the arrow and page keys move between
// fields, typed characters are filtered by the kind of field, and the fields of a window's
// `txtfields` array are found by the name of the field they are bound to.
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <memory>

namespace kv {

// Dynamic properties of a QLineEdit read here.
inline constexpr const char* PropiedadCampo = "DataField";  // the bound field name
inline constexpr const char* PropiedadTipo = "TipoCampo";   // the kind of field, see below

// Kinds of field that FiltraTecla knows (the property's text, any case).
namespace tipo_campo {
inline constexpr const char* Numero = "numero";     // digits only
inline constexpr const char* Fecha = "fecha";       // digits and "/" ("-" and "." become "/")
inline constexpr const char* Importe = "importe";   // digits, one decimal sign, a leading "-"
inline constexpr const char* Mayusculas = "mayusculas";  // letters turned to upper case
}  // namespace tipo_campo

class AyudaCarga {
public:
    AyudaCarga();
    ~AyudaCarga();
    AyudaCarga(const AyudaCarga&) = delete;
    AyudaCarga& operator=(const AyudaCarga&) = delete;

    // Key codes are Qt::Key values; 13 is also taken as Enter.
    bool EsTeclaNavegacion(int tecla) const;
    // Moves the focus from the focused widget to the next (Enter, Down, Page Down) or previous
    // (Up, Page Up) widget of its window in tab order. True when the key was a navigation key.
    bool Navega(int tecla) const;
    // Filters a character typed into `campo`: it may change `tecla` or set it to 0 to cancel it.
    void FiltraTecla(QLineEdit* campo, int& tecla) const;
    // The index of the element whose bound field name equals `campo`, ignoring case; -1 if none.
    template <class Lista>
    int IndiceCampo(const QString& campo, const Lista& txtfields) const {
        int i = 0;
        for (const auto* caja : txtfields) {
            if (caja && caja->property(PropiedadCampo).toString().compare(campo, Qt::CaseInsensitive) == 0)
                return i;
            ++i;
        }
        return -1;
    }
    // Gives a line edit the usual handling of both events: navigation keys move the focus (and
    // are consumed, so Enter never presses a window's default button), typed characters go
    // through FiltraTecla.
    void Atiende(QLineEdit* campo);

private:
    class Filtro;
    std::unique_ptr<Filtro> filtro_;
};

// The process-wide object, created on first use.
AyudaCarga& Carga();

}  // namespace kv
