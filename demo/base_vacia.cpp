/*
 * Builds empty SQLite databases from a schema script held as a Qt resource. TextoEsquema reads the
 * script, CreaEsquema clears any file already at the path, opens it through AbreBase, which
 * registers the engine's extensions on the handle, and runs the script in one transaction.
 * CreaBaseVacia picks the schema by name and gives back the path. Every failure surfaces as
 * ErrorVB.
 */
#include "demo/base_vacia.h"

#include "demo/generador_interno.h"
#include "platform/ado/sqlite/extensiones.h"
#include "platform/basic/error_vb.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace kv::demo {

QString TextoEsquema(EsquemaDemo cual) {
    // Empresa reads esquema.sql; the only other value, Estadisticas, reads
    // esquema_estadisticas.sql.
    QFile f(cual == EsquemaDemo::Empresa ? QStringLiteral(":/demo/esquema.sql")
                                         : QStringLiteral(":/demo/esquema_estadisticas.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorVB(errores::ArchivoNoEncontrado, QStringLiteral("Falta el esquema de demostración"));
    return QString::fromUtf8(f.readAll());
}

sqlite3* AbreBase(const QString& archivo, bool crear) {
    sqlite3* db = nullptr;
    const int modo = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &db, modo, nullptr);
    // Extensions are registered only on a handle that opened; if either step fails the handle is
    // closed and the engine's message, or empty text when there is no handle, goes into the error.
    if (rc == SQLITE_OK) rc = ado::sqlite::RegistraExtensiones(db);
    if (rc != SQLITE_OK) {
        const QString texto = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw ErrorVB(errores::ErrorAccesoRuta,
                      QStringLiteral("No se pudo abrir %1: %2").arg(archivo, texto));
    }
    return db;
}

namespace {

// Windows deletes no file that is open, and a company may be open in the program or a tool
// while it is made again: then the database is emptied where it is, which every connection
// to it sees.
bool VaciaEnSuLugar(const QString& archivo) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Another connection holding a lock gets up to five seconds before the reset fails.
    sqlite3_busy_timeout(db, 5000);
    // The reset flag is turned on, VACUUM then rewrites the file empty, and the flag is turned off
    // again; the && chain stops at the first failing step and gives false.
    const bool vacia = sqlite3_db_config(db, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr) == SQLITE_OK &&
                       sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK &&
                       sqlite3_db_config(db, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return vacia;
}

}  // namespace

void interno::CreaEsquema(const QString& archivo, EsquemaDemo cual) {
    // The schema is read first, so a missing resource raises before the existing file is touched.
    const QString esquema = TextoEsquema(cual);
    // Removing the file comes first; it is emptied in place only when removal fails, and the error
    // is raised only when both fail.
    if (QFile::exists(archivo) && !QFile::remove(archivo) && !VaciaEnSuLugar(archivo))
        throw ErrorVB(errores::ErrorAccesoRuta, QStringLiteral("No se pudo reemplazar ") + archivo);
    sqlite3* db = AbreBase(archivo, true);
    try {
        // Large pages: a year of entry lines loads and scans faster (set before any table).
        interno::EjecutaSql(db, "PRAGMA page_size=16384;");
        // The whole script runs between BEGIN and COMMIT; a failing statement throws from
        // EjecutaSql, and the catch closes the handle before rethrowing.
        interno::EjecutaSql(db, ("BEGIN;" + esquema.toUtf8() + "COMMIT;").constData());
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

QString CreaBaseVacia(const QString& carpeta, const QString& nombre) {
    const QString archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".sqlite"));
    // The comparison ignores case, so "vq_estadisticas" also gets the statistics schema.
    interno::CreaEsquema(archivo, nombre.compare(QStringLiteral("VQ_ESTADISTICAS"), Qt::CaseInsensitive) == 0
                                      ? EsquemaDemo::Estadisticas
                                      : EsquemaDemo::Empresa);
    return archivo;
}

}  // namespace kv::demo
