#include "startup/modglobal_niveles.h"

#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"
#include "platform/utilidades/util_windows.h"
#include "startup/modglobal.h"

#include <array>

namespace kv::ast {

qint16 gDigitosCapitulo = 0, gDigitosSubCapitulo = 0, gDigitosRubro = 0, gDigitosSubRubro = 0, gDigitosCuenta = 0,
       gDigitosSubCuenta = 0;
qint16 gDigitosTotal = 0;
qint16 gPosCapitulo = 0, gPosSubCapitulo = 0, gPosRubro = 0, gPosSubRubro = 0, gPosCuenta = 0, gPosSubCuenta = 0;
qint16 gLargoCuenta = 0;

namespace {

constexpr std::array<const char*, 6> kClaves = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                                "Digitos_SubRubro", "Digitos_Cuenta",      "Digitos_SubCuenta"};

// The number a key's text starts with (a missing key reads as one blank, that is 0).
double ValorClave(const QString& clave) { return Val(ModGlobal::Cfg(clave)); }

// A 16-bit result, rounded half to even; error 6 outside the range.
qint16 Entero16(double valor) { return static_cast<qint16>(CInt(valor)); }

// The runtime's conversion of a flag to a Boolean; Null and Empty count as false.
bool ComoBooleano(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Booleano: return std::get<bool>(v.dato());
    case Valor::Tipo::Texto: {
        const QString t = std::get<QString>(v.dato()).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        return Val(t) != 0;
    }
    case Valor::Tipo::Vacio:
    case Valor::Tipo::Nulo: return false;
    default: return ValorNumerico(v) != 0;
    }
}

}  // namespace

void ObtieneDigitosNiveles() {
    qint16* niveles[] = {&gDigitosCapitulo, &gDigitosSubCapitulo, &gDigitosRubro,
                         &gDigitosSubRubro, &gDigitosCuenta,      &gDigitosSubCuenta};
    for (size_t i = 0; i < kClaves.size(); ++i) *niveles[i] = Entero16(ValorClave(QLatin1String(kClaves[i])));
    int total = 0;
    for (const qint16* n : niveles) {
        total += *n;
        if (total < -32768 || total > 32767) throw ErrorVB(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
    }
    gDigitosTotal = static_cast<qint16>(total);
}

void ObtienePosicionesNiveles() {
    qint16* posiciones[] = {&gPosCapitulo, &gPosSubCapitulo, &gPosRubro, &gPosSubRubro, &gPosCuenta, &gPosSubCuenta};
    qint16 anterior = 0;
    for (size_t i = 0; i < kClaves.size(); ++i) {
        // Each end is the level's digits plus the previous end, summed in floating point and
        // only then rounded: "2.5" after an end of 1 gives 4 (3.5 to even).
        const double fin = ValorClave(QString::fromLatin1(kClaves[i]).toUpper()) + (i == 0 ? 0.0 : anterior);
        anterior = *posiciones[i] = Entero16(fin);
    }
    gLargoCuenta = gPosSubCuenta;
}

QString LineaStart(const QString& ruta) { return QStringLiteral("start ") + ModGlobal::DocumentoParaShell(ruta); }

void EjecutaStart(const QString& ruta, const Valor& conFoco) {
    // The command interpreter's "start" opens the file with its program; here the desktop's
    // opener does the same with the (possibly quoted) path.
    const int modo = ComoBooleano(conFoco) ? 2 : 6;
    const QString documento = LineaStart(ruta).mid(6);
    if (UtilWin().EjecutaShell(0, QStringLiteral("open"), documento, {}, {}, modo) <= 32)
        throw ErrorVB(errores::ArchivoNoEncontrado, QStringLiteral("No se pudo ejecutar: ") + LineaStart(ruta));
}

void ReiniciaNiveles() {
    for (qint16* v : {&gDigitosCapitulo, &gDigitosSubCapitulo, &gDigitosRubro, &gDigitosSubRubro, &gDigitosCuenta,
                      &gDigitosSubCuenta, &gDigitosTotal, &gPosCapitulo, &gPosSubCapitulo, &gPosRubro, &gPosSubRubro,
                      &gPosCuenta, &gPosSubCuenta, &gLargoCuenta})
        *v = 0;
}

}  // namespace kv::ast
