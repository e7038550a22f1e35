#pragma once
// An environment variable set for one test and restored after it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kv::prueba {

class VariableEntorno {
public:
    // Sets the variable, or removes it when `valor` is empty.
    VariableEntorno(const char* nombre, const std::optional<QString>& valor)
        : nombre_(nombre), existia_(qEnvironmentVariableIsSet(nombre)), anterior_(qgetenv(nombre)) {
        if (valor) qputenv(nombre, valor->toUtf8());
        else qunsetenv(nombre);
    }
    ~VariableEntorno() {
        if (existia_) qputenv(nombre_, anterior_);
        else qunsetenv(nombre_);
    }
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

private:
    const char* nombre_;
    bool existia_;
    QByteArray anterior_;
};

}  // namespace kv::prueba
