// The reading back of a workbook, on workbooks made by hand: a zip whose parts have their right
// checksums but whose sheet is not what a spreadsheet program reads (a tag cut, a reference it
// does not know, a text shorter than the one given) is not whole.
#include "comun/comun.h"
#include "platform/excel/xlsx_comun.h"

#include <zlib.h>

namespace kv::prueba {
namespace {

using namespace kv::excel;

// Appends the low byte first, so 0x1234 goes out as 0x34 then 0x12, the little-endian order every
// zip header field below is written in.
void Le16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
// Built from two Le16 calls with the low half first, so all four bytes run from least to most
// significant.
void Le32(QByteArray& b, quint32 v) {
    Le16(b, quint16(v & 0xFFFF));
    Le16(b, quint16(v >> 16));
}

// A zip of stored parts, each with its right checksum and sizes.
QByteArray Zip(const std::vector<std::pair<QByteArray, QByteArray>>& partes) {
    // zip gets each local header and its data in turn, while directorio holds the central entries
    // until every part is in, since each entry needs the offset its part got in zip.
    QByteArray zip, directorio;
    for (const auto& [nombre, datos] : partes) {
        // A fresh CRC-32 starts from 0 in zlib, and the parts are stored uncompressed, so the
        // compressed and uncompressed sizes written below are both datos.size().
        const quint32 crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(datos.constData()), static_cast<uInt>(datos.size())));
        // Writes the fields the local and central headers share; only the central one carries the
        // extra 16-bit field right after its signature, hence the Le16(b, 20) when central is
        // true.
        const auto cabecera = [&](QByteArray& b, bool central) {
            Le32(b, central ? 0x02014b50 : 0x04034b50);
            if (central) Le16(b, 20);
            for (const quint16 v : {20, 0, 0, 0, 0}) Le16(b, v);  // version, flags, stored, time, date
            Le32(b, crc);
            Le32(b, quint32(datos.size()));
            Le32(b, quint32(datos.size()));
            Le16(b, quint16(nombre.size()));
            // Extra field length 0, so the name is followed directly by the data locally and by
            // nothing in the central entry.
            Le16(b, 0);
        };
        QByteArray central;
        cabecera(central, true);
        for (const quint16 v : {0, 0, 0}) Le16(central, v);  // comment, disk, internal attributes
        Le32(central, 0);                                     // external attributes
        // The local header's offset is taken before cabecera(zip, false) appends it, so it points
        // at that header's first byte; the first part gets 0.
        Le32(central, quint32(zip.size()));
        directorio += central + nombre;
        cabecera(zip, false);
        zip += nombre + datos;
    }
    // Every local header and data block is already in zip, so its size is where the central
    // directory starts.
    const auto inicio = quint32(zip.size());
    zip += directorio;
    // End record: disk numbers 0, entries on this disk and in all both partes.size(), then the
    // directory's size and its offset inicio, and a comment length of 0.
    Le32(zip, 0x06054b50);
    for (const quint16 v : {0, 0}) Le16(zip, v);
    Le16(zip, quint16(partes.size()));
    Le16(zip, quint16(partes.size()));
    Le32(zip, quint32(directorio.size()));
    Le32(zip, inicio);
    Le16(zip, 0);
    return zip;
}

// The expected sheet holds one text cell whose checksum and byte length are taken from the text as
// given, so "a & b" (5 bytes) does not match a cell that reads back as "a & bc" (6 bytes).
xlsx::HuellaHoja UnaCelda(const QByteArray& texto) {
    const auto crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(texto.constData()), static_cast<uInt>(texto.size())));
    return {1, 1, xlsx::HuellaCelda(1, 1, xlsx::TipoCelda::Texto, crc, static_cast<quint64>(texto.size()))};
}

// Only inherits ConCarpeta, whose carpeta each workbook is written into.
class VerificacionXlsx : public ConCarpeta {};

TEST_F(VerificacionXlsx, UnaHojaQueNoSeLeeComoXmlOQueNoTieneLoDadoNoPasa) {
    const QString malFormada = QStringLiteral("la parte xl/worksheets/sheet1.xml está mal formada");
    const QString cortada = QStringLiteral("la parte xl/worksheets/sheet1.xml quedó cortada");
    const QString otroTexto = QStringLiteral("la hoja 1 no tiene en sus celdas lo que se escribió en ellas");
    // Every case sheet gets the same declaration, root and sheetData around it, so each case
    // differs only in what is inside or what is added after the root.
    const auto hoja = [](const QByteArray& dentro) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"x\"><sheetData>" + dentro +
            "</sheetData></worksheet>";
    };
    // In the XML the text is "a &amp; b", which must read back as the 5 bytes "a & b" to match the
    // given text.
    const QByteArray celda = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a &amp; b</t></is></c></row>)";
    const struct {
        const char* nombre;
        QByteArray xml;
        QByteArray dado;  // the text the cell was given
        QString falta;
    } casos[] = {
        {"entera", hoja(celda), "a & b", {}},
        {"con un comentario y blancos en las etiquetas", "<!-- c -->" + hoja(R"(<row  r = '1' ><c r="A1" t="inlineStr" ><is><t>a &#38; b</t ></is></c></row>)"), "a & b", {}},
        {"una referencia numérica", hoja(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&#xE9;&#233;</t></is></c></row>)"), "\xC3\xA9\xC3\xA9", {}},
        {"texto más corto", hoja(celda), "a & bc", otroTexto},
        {"etiqueta cortada dentro del texto", hoja(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a &amp; </row>)"), "a & b", malFormada},
        {"referencia desconocida", hoja(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a &nbsp; b</t></is></c></row>)"), "a & b", malFormada},
        {"& suelto", hoja(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a & b</t></is></c></row>)"), "a & b", malFormada},
        {"valor sin comillas", hoja(R"(<row r=1><c r="A1" t="inlineStr"><is><t>a &amp; b</t></is></c></row>)"), "a & b", malFormada},
        {"< en un valor", hoja(R"(<row r="<1"><c r="A1" t="inlineStr"><is><t>a &amp; b</t></is></c></row>)"), "a & b", malFormada},
        {"atributos sin blanco entre ellos", hoja(R"(<row r="1"><c r="A1"t="inlineStr"><is><t>a &amp; b</t></is></c></row>)"), "a & b", malFormada},
        {"cierre sin apertura", hoja(celda) + "</worksheet>", "a & b", malFormada},
        {"texto fuera de la raíz", hoja(celda) + "x", "a & b", malFormada},
        {"segunda raíz", hoja(celda) + "<worksheet/>", "a & b", malFormada},
        {"sin terminar", hoja(celda).chopped(5), "a & b", cortada},
        {"sin raíz", "<?xml version=\"1.0\"?>", "a & b", cortada},
    };
    // The content types and workbook parts are the same in every case, so only sheet1.xml decides
    // the result.
    const QByteArray tipos = R"(<?xml version="1.0"?><Types xmlns="t"/>)", libro = R"(<?xml version="1.0"?><workbook><sheets/></workbook>)";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The same file name is written again in each round, so each check reads only the current
        // case's zip.
        const QString ruta = carpeta.Escribe(QStringLiteral("hecho.xlsx"),
                                             Zip({{"[Content_Types].xml", tipos}, {"xl/workbook.xml", libro}, {"xl/worksheets/sheet1.xml", c.xml}}));
        // An empty falta means nothing was found missing; otherwise the message names which part
        // failed and how.
        EXPECT_EQ(xlsx::FaltaEnLibro(ruta, {UnaCelda(c.dado)}), c.falta);
    }
    // The other parts are read as strictly.
    const QString ruta = carpeta.Escribe(QStringLiteral("hecho.xlsx"), Zip({{"[Content_Types].xml", tipos},
                                                                             {"xl/workbook.xml", "<workbook><sheets></workbook>"},
                                                                             {"xl/worksheets/sheet1.xml", hoja(celda)}}));
    // Called without the expected sheets, so only the reading of the parts is checked, and the
    // workbook's unclosed sheets element is what fails.
    EXPECT_EQ(xlsx::FaltaEnLibro(ruta), QStringLiteral("la parte xl/workbook.xml está mal formada"));
}

}  // namespace
}  // namespace kv::prueba
