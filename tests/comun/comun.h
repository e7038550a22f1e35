#pragma once
// What every test shares: a data folder of its own (KV_DATOS, TEMP) and a QApplication.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::prueba {

// A fresh data folder for one test: sets KV_DATOS and TEMP to it while it lives.
class CarpetaPrueba {
public:
    CarpetaPrueba();
    ~CarpetaPrueba();
    QString ruta() const { return dir_.path(); }
    QString archivo(const QString& nombre) const { return dir_.filePath(nombre); }
    // Reads a whole file as bytes (empty when missing).
    QByteArray Lee(const QString& nombre) const;

private:
    QTemporaryDir dir_;
    QByteArray datosAnterior_, tempAnterior_;
};

// Base fixture: a data folder per test.
class ConCarpeta : public ::testing::Test {
protected:
    CarpetaPrueba carpeta;
};

}  // namespace kv::prueba
