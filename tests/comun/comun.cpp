/*
 * Gives each test a temporary data folder, a Buenos Aires time zone, memory readings, and the
 * planted-link cases for a destination folder. Environment variables change in a constructor or
 * SetUp and are put back in the destructor or TearDown. PlantaEnlace prepares folder D before the
 * write under test, and SinEscribirPorElEnlace checks it afterwards.
 */
#include "comun/comun.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <ctime>
#ifdef _WIN32
#include <windows.h>
#endif

namespace kv::prueba {

// dir_ is declared before the saved values, so the folder exists before ruta() is called here. The
// destructor body restores the variables before the folder is removed.
CarpetaPrueba::CarpetaPrueba()
    : datosAnterior_(qgetenv("KV_DATOS")), tempAnterior_(qgetenv("TEMP")) {
    qputenv("KV_DATOS", ruta().toUtf8());
    qputenv("TEMP", ruta().toUtf8());
}

CarpetaPrueba::~CarpetaPrueba() {
    qputenv("KV_DATOS", datosAnterior_);
    qputenv("TEMP", tempAnterior_);
}

QByteArray CarpetaPrueba::Lee(const QString& nombre) const {
    QFile f(archivo(nombre));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A failure is reported, but the path is still returned.
QString CarpetaPrueba::Escribe(const QString& nombre, const QByteArray& datos) const {
    QFile f(archivo(nombre));
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) ADD_FAILURE() << "no se pudo escribir " << nombre.toStdString();
    return f.fileName();
}

bool BajoWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Under Wine, ntdll exports wine_get_version; the ntdll of Windows itself does not.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

void HusoArgentino::SetUp() {
    anterior_ = qgetenv("TZ");
    habia_ = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/Argentina/Buenos_Aires");
    tzset();
    // Midnight of 30/12/2007 does not exist in Buenos Aires, so a valid QDateTime means the zone's
    // data is missing.
    if (QDateTime(QDate(2007, 12, 30), QTime(0, 0)).isValid())
        GTEST_SKIP() << "sin datos del huso horario de Buenos Aires";
}

void HusoArgentino::TearDown() {
    // TZ is unset again when it was not set before, rather than left empty.
    if (habia_) qputenv("TZ", anterior_);
    else qunsetenv("TZ");
    tzset();
}

long MemoriaKB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // A line "VmRSS:\t  12345 kB" loses the field name, is trimmed to "12345 kB" and gives 12345.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo)) return l.mid(static_cast<qsizetype>(std::strlen(campo))).trimmed().split(' ').value(0).toLong();
    return -1;
}

QStringList ArchivosAparte(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("*.kvtmp")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

const std::vector<EnlacePlantado>& CasosEnlacePlantado() {
    // Built once. The third name is 246 n's plus ".TXT", 250 characters, and its empty link means
    // none is planted.
    static const std::vector<EnlacePlantado> casos = {
        {"enlace junto al nombre aparte de antes", QStringLiteral("x.TXT"), QStringLiteral("x.TXT.kvtmp")},
        {"enlace en el nombre del resultado", QStringLiteral("x.TXT"), QStringLiteral("x.TXT")},
        {"nombre de 250 caracteres", QString(246, QLatin1Char('n')) + QStringLiteral(".TXT"), {}},
    };
    return casos;
}

bool PlantaEnlace(const CarpetaPrueba& otra, const EnlacePlantado& caso) {
    QDir().mkpath(otra.archivo(QStringLiteral("D")));
    const QString ajeno = otra.Escribe(QStringLiteral("ajeno.txt"), "del usuario");
    // The long-name case needs only D and the user's file.
    if (caso.enlace.isEmpty()) return true;
    const bool hecho = QFile::link(ajeno, otra.archivo(QStringLiteral("D/") + caso.enlace));
    EXPECT_TRUE(hecho) << "no se pudo plantar el enlace " << caso.enlace.toStdString();
    return hecho;
}

void SinEscribirPorElEnlace(const CarpetaPrueba& otra, const EnlacePlantado& caso, const QByteArray& esperado) {
    EXPECT_EQ(otra.Lee(QStringLiteral("D/") + caso.archivo), esperado);
    EXPECT_FALSE(QFileInfo(otra.archivo(QStringLiteral("D/") + caso.archivo)).isSymLink());
    EXPECT_EQ(otra.Lee(QStringLiteral("ajeno.txt")), QByteArray("del usuario"));
    QStringList quedan = ArchivosAparte(otra.archivo(QStringLiteral("D")));
    // Only a planted link that matches *.kvtmp, such as x.TXT.kvtmp, is taken off the list. Any
    // other leftover fails the check.
    quedan.removeOne(caso.enlace);
    EXPECT_EQ(quedan, QStringList());
}

}  // namespace kv::prueba
