#pragma once
// Reads the members of a zip file (stored or deflated), the container of an .xlsx workbook,
// with zlib and nothing else: the tests start no unpacking program of the host.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::prueba {

// The members' names in the order of the central directory; empty when the file cannot be
// read or is not a zip.
QStringList NombresZip(const QString& archivo);
// The member's bytes, unpacked; empty when the file or the member is missing or damaged.
QByteArray MiembroZip(const QString& archivo, const QString& nombre);

}  // namespace kv::prueba
