// The INI reader on small files written as the program's users leave them.
#include "platform/utilidades/archivo_ini.h"

#include "platform/basic/archivo_texto.h"
#include "comun/comun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kv {
namespace {

// Fixture that writes INI files into the test's own folder (carpeta).
class LeeIni : public prueba::ConCarpeta {
protected:
    // Text is written as Windows-1252, so characters such as ñ take one byte each, as in the
    // users' files. A failed open stops only this helper, through ASSERT_TRUE's return.
    void Escribe(const QString& nombre, const QString& texto) {
        QFile f(carpeta.archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AWindows1252(texto));
    }
};

TEST_F(LeeIni, SectionsAndKeysIgnoreCase) {
    Escribe("KD000vz.INI",
            "; configuración\r\n"
            "[General]\r\n"
            "FlatToolbars=0\r\n"
            "[PC01|JUAN]\r\n"
            "  Skin = Azul \r\n"
            "Vacia=\r\n"
            "Comillas=\" con blancos \"\r\n"
            "Año=Peñarol\r\n"
            "Igual=a=b\r\n"
            "[ pc01|juan ]\r\n"
            "Otra=segunda sección\r\n"
            "[Final]\n"
            "Ultima=sin fin de línea");
    struct {
        const char* archivo;
        const char* seccion;
        const char* clave;
        const char* valor;
    } casos[] = {
        {"KD000vz.INI", "General", "FlatToolbars", "0"},
        {"kd000vz.ini", "GENERAL", "flattoolbars", "0"},     // the bare name in any case
        {"kd000vz.ini", "pc01|Juan", "SKIN", "Azul"},
        {"kd000vz.ini", "PC01|JUAN", "Vacia", ""},           // present and empty: not the default
        {"kd000vz.ini", "PC01|JUAN", "Comillas", " con blancos "},
        {"kd000vz.ini", "PC01|JUAN", "AÑO", "Peñarol"},
        {"kd000vz.ini", "PC01|JUAN", "igual", "a=b"},
        {"kd000vz.ini", "PC01|JUAN", "Otra", "def"},         // only the first section of a name
        {"kd000vz.ini", "Final", "Ultima", "sin fin de línea"},
        {"kd000vz.ini", "General", "Skin", "def"},           // key of another section
        {"kd000vz.ini", "PC02|JUAN", "Skin", "def"},
        {"kd000vz.ini", "PC01", "Skin", "def"},
        {"otro.ini", "General", "FlatToolbars", "def"},      // no file
        {"", "General", "FlatToolbars", "def"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Ini().LeeIni(QString::fromUtf8(c.archivo), QString::fromUtf8(c.seccion),
                               QString::fromUtf8(c.clave), "def"),
                  QString::fromUtf8(c.valor))
            << c.archivo << " [" << c.seccion << "] " << c.clave;
}

TEST_F(LeeIni, APathIsReadWhereItPoints) {
    Escribe("sub.ini", "[S]\r\nK=v\r\n");
    // A full path is read from where it points, not looked up by its bare name.
    EXPECT_EQ(Ini().LeeIni(carpeta.archivo("sub.ini"), "s", "k", "def"), "v");
    // The added "x" names a file that does not exist, so the default comes back.
    EXPECT_EQ(Ini().LeeIni(carpeta.archivo("SUB.INI") + "x", "s", "k", "def"), "def");
}

}  // namespace
}  // namespace kv
