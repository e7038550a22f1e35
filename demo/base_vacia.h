#pragma once
// Empty databases built from the demo schema, for the generator and for the tests.
#include <QString>

struct sqlite3;

namespace kv::demo {

enum class EsquemaDemo {
    Empresa,       // a company database of the suite
    Estadisticas,  // the statistics database VQ_ESTADISTICAS
};

// The schema's SQL text, embedded in the library.
QString TextoEsquema(EsquemaDemo cual);

// Creates <carpeta>/<nombre>.sqlite (replacing a file of that name) holding the schema and no
// rows, and gives its path: the statistics schema for VQ_ESTADISTICAS, the company's for any
// other name. The one way the generator and the tests make an empty database. Raises
// kv::ErrorVB when the file cannot be created.
QString CreaBaseVacia(const QString& carpeta, const QString& nombre = QStringLiteral("DEMO"));

// Opens an existing database file with the engine's collation and functions registered on
// the handle; the caller closes it with sqlite3_close. Raises kv::ErrorVB on failure.
sqlite3* AbreBase(const QString& archivo, bool crear = false);

}  // namespace kv::demo
