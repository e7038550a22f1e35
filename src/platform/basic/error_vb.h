#pragma once
// The runtime error that the code passes to error dialogs: what "Err" held in the
// original runtime. Every layer raises it as an exception; the step runner and the
// dialogs read it.
#include <QString>
#include <exception>
#include <string>

namespace kv {

class ErrorVB : public std::exception {
public:
    ErrorVB() = default;
    ErrorVB(qint64 numero, QString descripcion, QString origen = {})
        : Number(numero), Description(std::move(descripcion)), Source(std::move(origen)),
          texto_(Description.toStdString()) {}

    qint64 Number = 0;
    QString Description;
    QString Source;

    const char* what() const noexcept override { return texto_.c_str(); }

private:
    std::string texto_;
};

// The runtime's own error numbers that the code acts on.
namespace errores {
constexpr qint64 LlamadaInvalida = 5;      // invalid procedure call or argument
constexpr qint64 Desbordamiento = 6;       // overflow
constexpr qint64 FueraDeRango = 9;         // subscript out of range
constexpr qint64 TiposNoCoinciden = 13;    // type mismatch
constexpr qint64 ErrorInterno = 51;        // what a foreign exception becomes
constexpr qint64 ArchivoIncorrecto = 52;   // bad file name or number (file not open)
constexpr qint64 ArchivoNoEncontrado = 53;
constexpr qint64 ErrorES = 57;             // device input/output error
constexpr qint64 ErrorAccesoRuta = 75;     // path/file access error
constexpr qint64 RutaNoEncontrada = 76;
constexpr qint64 UsoNoValidoDeNull = 94;
constexpr qint64 ObjetoCerrado = 3704;      // operation not allowed when the object is closed
constexpr qint64 ObjetoAbierto = 3705;      // operation not allowed when the object is open
constexpr qint64 ConexionNoValida = 3709;   // the connection cannot be used
constexpr qint64 OperacionNoPermitida = 3219;
constexpr qint64 CampoNoEncontrado = 3265;  // item not found in the collection
constexpr qint64 EOFoBOF = 3021;            // either BOF or EOF is true
constexpr qint64 ErrorProveedor = -2147467259;  // &H80004005
constexpr qint64 ErrorSintaxis = -2147217900;   // &H80040E14
constexpr qint64 ErrorParametros = -2147217865; // &H80040E37
constexpr qint64 ErrorConversion = -2147217873; // &H80040E2F
}  // namespace errores

}  // namespace kv
