// SQL literals and the classes of ADO column types.
#include "data/db_dll.h"

#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

// With "@", a null becomes 0 and goes through TextoAMoneda. Otherwise a null is NULL, "'" quotes
// the regional text escaped with FormatoCodigo, and any other Tipo returns the text bare.
QString DB_Dll::SQLValue(const Valor& valor, const QString& Tipo) const {
    if (Tipo == QLatin1String("@")) {
        // An amount with a point as decimal sign, whatever the workstation writes.
        const QString texto = valor.EsNulo() ? QStringLiteral("0") : TextoCanonico(valor);
        return Util().TextoAMoneda(texto).TextoSQL();
    }
    if (valor.EsNulo()) return QStringLiteral("NULL");
    const QString texto = TextoConcatena(valor, Regional::Sistema());
    if (Tipo == QLatin1String("'")) {
        return QLatin1Char('\'') + Util().TextoSQL(texto, Utilidades::FormatoCodigo) + QLatin1Char('\'');
    }
    return texto;
}

QString DB_Dll::SQLValue2(const Valor& valor, const QString& Tipo) const { return SQLValue(valor, Tipo); }

bool DB_Dll::adodate(int Qtype) {
    switch (Qtype) {
    case 7: case 64: case 133: case 134: case 135: case 137: return true;
    default: return false;
    }
}

bool DB_Dll::ADOText(int Qtype) {
    switch (Qtype) {
    case 8: case 129: case 130: case 200: case 201: case 202: case 203: return true;
    default: return false;
    }
}

// Date and text types get a single quote as delimiter; every other type gets an empty string, so
// its value is written unquoted.
QString DB_Dll::ADOComilla(int Qtype) {
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

bool DB_Dll::ADONumeric(int Qtype) {
    switch (Qtype) {
    case 2: case 3: case 4: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return true;
    default: return false;
    }
}

bool DB_Dll::ADOCurrency(int Qtype) { return Qtype == 6; }
bool DB_Dll::ADOBoolean(int Qtype) { return Qtype == 11; }

}  // namespace kv
