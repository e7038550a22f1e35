#pragma once
// What every test shares: a data folder of its own (KV_DATOS, TEMP) and a QApplication.
#include <QDir>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace kv::prueba {

// A fresh data folder for one test: sets KV_DATOS and TEMP to it while it lives.
class CarpetaPrueba {
public:
    CarpetaPrueba();
    ~CarpetaPrueba();
    // In the platform's own form, as the program gives its folders (backslashes on Windows).
    QString ruta() const { return QDir::toNativeSeparators(dir_.path()); }
    QString archivo(const QString& nombre) const { return QDir::toNativeSeparators(dir_.filePath(nombre)); }
    // Reads a whole file as bytes (empty when missing).
    QByteArray Lee(const QString& nombre) const;
    // Writes a file of the folder with these bytes; its path.
    QString Escribe(const QString& nombre, const QByteArray& datos) const;

private:
    QTemporaryDir dir_;
    QByteArray datosAnterior_, tempAnterior_;
};

// Base fixture: a data folder per test.
class ConCarpeta : public ::testing::Test {
protected:
    CarpetaPrueba carpeta;
};

// The workstation's zone set to Buenos Aires while the test runs, restored after. There
// daylight saving skipped the midnights of 30/12/2007 and 19/10/2008: those local date-times
// do not exist, yet they are days of the books. Skipped where the system lacks the zone's data.
class HusoArgentino : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QByteArray anterior_;
    bool habia_ = false;
};

// Whether the tests run under Wine, where a few things of Windows are not as on Windows
// (drive letters in either case, volume labels, substitute fonts).
bool BajoWine();

// The process's resident memory in KB as /proc/self/status gives it: "VmRSS:" now, "VmHWM:"
// its peak; -1 where there is no such file.
long MemoriaKB(const char* campo);

// The files written aside ("*.kvtmp") left in a folder: none once a write has ended, whatever
// its outcome.
QStringList ArchivosAparte(const QString& carpeta);

// What anyone who can write a destination folder may plant: a link under the name a write used
// to go aside with, or under the result's own name; and a name as long as the system allows,
// which a longer name aside would not fit. `archivo` is the result's name in the folder D,
// `enlace` the link planted there (none for the long name).
struct EnlacePlantado {
    const char* nombre;
    QString archivo, enlace;
};
const std::vector<EnlacePlantado>& CasosEnlacePlantado();
// In `otra`: the folder D, the user's file "ajeno.txt" elsewhere and, for a case with one, the
// link to it planted in D. False, with a test failure, when the link could not be made.
bool PlantaEnlace(const CarpetaPrueba& otra, const EnlacePlantado& caso);
// After the write: D's result is a file of its own holding `esperado`, the user's file is as it
// was, and nothing is left aside in D but the planted link.
void SinEscribirPorElEnlace(const CarpetaPrueba& otra, const EnlacePlantado& caso, const QByteArray& esperado);

}  // namespace kv::prueba
