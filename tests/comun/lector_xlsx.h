/*
 * Reads an .xlsx back for assertions. The constructor reads styles.xml and sharedStrings.xml
 * before the sheet, because each cell resolves its style index and shared-string index while the
 * sheet is parsed. Fonts, fills, borders and cell formats are stored in document order, so the ids
 * in the XML index straight into those lists. Cells go into a map keyed by reference, and widths
 * into a map keyed by column number.
 */
#pragma once
// Reads back what a test needs of an .xlsx file: the cells of a sheet with their value or
// formula and what their style says (bold, font colour, fill, border, number format), and the
// column widths. The file is a zip of XML parts (comun/lector_zip.h).
#include "comun/lector_zip.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace kv::prueba {

struct CeldaXlsx {
    QString valor;    // the value as stored (a number's text, a string)
    QString tipo;     // "n", "s", "inlineStr", "str" (formula result)
    QString formula;  // without "="
    bool negrita = false;
    QString colorFuente, relleno;  // "FFRRGGBB"; empty when none
    bool borde = false;
    QString formato;  // number format code; empty for General
};

class LectorXlsx {
public:
    explicit LectorXlsx(const QString& archivo, int hoja = 1) {
        Estilos(Parte(archivo, QStringLiteral("xl/styles.xml")));
        const QByteArray compartidas = Parte(archivo, QStringLiteral("xl/sharedStrings.xml"));
        Compartidas(compartidas);
        Hoja(Parte(archivo, QStringLiteral("xl/worksheets/sheet%1.xml").arg(hoja)));
        // A sheet part that comes back empty counts as a missing sheet.
        existe_ = !hojaXml_.isEmpty();
    }
    bool Existe() const { return existe_; }
    bool Hay(const QString& ref) const { return celdas_.contains(ref); }
    CeldaXlsx operator[](const QString& ref) const { return celdas_.value(ref); }
    // QMap keeps references in text order, so "A10" comes before "A2".
    QStringList Referencias() const { return celdas_.keys(); }
    // Gives -1 for a column with no width.
    double Ancho(int columna) const { return anchos_.value(columna, -1); }
    static QStringList Partes(const QString& archivo) { return NombresZip(archivo); }

private:
    struct Xf { int fuente = 0, relleno = 0, borde = 0, formato = 0; };
    struct Fuente { bool negrita = false; QString color; };

    static QByteArray Parte(const QString& archivo, const QString& parte) { return MiembroZip(archivo, parte); }

    // seccion is the last container opened, so a font's bold and colour, or a border's edges, are
    // taken only inside their own list. Entries are kept only from cellXfs, the list that a cell's
    // s attribute indexes. A border counts when its left or top edge has a style.
    void Estilos(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        QString seccion;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            const auto n = r.name();
            const auto a = r.attributes();
            if (n == u"numFmt") formatos_[a.value(QStringLiteral("numFmtId")).toInt()] = a.value(QStringLiteral("formatCode")).toString();
            else if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs") seccion = n.toString();
            else if (n == u"font" && seccion == u"fonts") fuentes_.push_back({});
            else if (n == u"b" && seccion == u"fonts") fuentes_.back().negrita = true;
            else if (n == u"color" && seccion == u"fonts") fuentes_.back().color = a.value(QStringLiteral("rgb")).toString();
            else if (n == u"fill") rellenos_.push_back({});
            else if (n == u"fgColor" && seccion == u"fills") rellenos_.back() = a.value(QStringLiteral("rgb")).toString();
            else if (n == u"border") bordes_.push_back(false);
            else if ((n == u"left" || n == u"top") && seccion == u"borders" && a.hasAttribute(QStringLiteral("style"))) bordes_.back() = true;
            else if (n == u"xf" && seccion == u"cellXfs")
                xfs_.push_back({a.value(QStringLiteral("fontId")).toInt(), a.value(QStringLiteral("fillId")).toInt(), a.value(QStringLiteral("borderId")).toInt(),
                                a.value(QStringLiteral("numFmtId")).toInt()});
        }
    }
    void Compartidas(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            // Each <t> is added in order, so a string's index is the count of <t> elements before
            // it.
            if (r.isStartElement() && r.name() == u"t") compartidas_ << r.readElementText();
        }
    }
    void Hoja(const QByteArray& xml) {
        hojaXml_ = xml;
        QXmlStreamReader r(xml);
        QString ref;
        CeldaXlsx c;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const auto a = r.attributes();
                if (r.name() == u"col") {
                    // A <col min="2" max="4" width="12"> gives columns 2, 3 and 4 a width of 12.
                    for (int i = a.value(QStringLiteral("min")).toInt(); i <= a.value(QStringLiteral("max")).toInt(); ++i)
                        anchos_[i] = a.value(QStringLiteral("width")).toDouble();
                } else if (r.name() == u"c") {
                    ref = a.value(QStringLiteral("r")).toString();
                    c = {};
                    c.tipo = a.hasAttribute(QStringLiteral("t")) ? a.value(QStringLiteral("t")).toString() : QStringLiteral("n");
                    // A missing s gives 0, and an index past a list gives zeros or empties, so
                    // such cells take the first style or none.
                    const Xf x = xfs_.value(a.value(QStringLiteral("s")).toInt());
                    const Fuente f = x.fuente < static_cast<int>(fuentes_.size()) ? fuentes_[x.fuente] : Fuente{};
                    c.negrita = f.negrita;
                    c.colorFuente = f.color;
                    c.relleno = rellenos_.value(x.relleno);
                    c.borde = bordes_.value(x.borde);
                    // Built-in format 49 is the text format "@". Other ids come from the file's
                    // numFmt list, so a built-in id not declared there, such as 0 (General), gives
                    // an empty code.
                    c.formato = x.formato == 49 ? QStringLiteral("@") : formatos_.value(x.formato);
                } else if (r.name() == u"v") {
                    const QString v = r.readElementText();
                    // For type "s" the value is an index into the shared strings.
                    c.valor = c.tipo == u"s" ? compartidas_.value(v.toInt()) : v;
                    celdas_[ref] = c;
                } else if (r.name() == u"f") {
                    c.formula = r.readElementText();
                    // A formula is stored at once. When its cached <v> follows, the cell is stored
                    // again with the value.
                    celdas_[ref] = c;
                } else if (r.name() == u"t") {
                    c.valor = r.readElementText();
                    celdas_[ref] = c;
                }
            } else if (r.isEndElement() && r.name() == u"c" && !celdas_.contains(ref)) {
                celdas_[ref] = c;  // a blank cell with its style
            }
        }
    }

    QHash<int, QString> formatos_;
    std::vector<Fuente> fuentes_;
    QStringList rellenos_;
    QList<bool> bordes_;
    QList<Xf> xfs_;
    QStringList compartidas_;
    QMap<QString, CeldaXlsx> celdas_;
    QHash<int, double> anchos_;
    QByteArray hojaXml_;
    bool existe_ = false;
};

}  // namespace kv::prueba
