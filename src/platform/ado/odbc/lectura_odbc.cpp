/*
 * Reads the current result set of an ODBC statement into a TablaDatos. LeeFilas describes every
 * column once and maps each to an ADO type and a way of reading through TipoDesdeODBC. It then
 * creates the table with those columns and fetches row by row, reading each cell with SQLGetData
 * in column order into the table's Pone methods. Decimal and money values travel as text, and
 * DecimalEscalado turns them into exact scaled integers, falling back to a double only when they
 * do not fit. Any failed ODBC call ends the read with false, leaving whatever rows were already
 * read in the table.
 */
#include "platform/ado/odbc/lectura_odbc.h"

#include "platform/ado/odbc/odbc_base.h"

#include <cstdlib>
#include <limits>

namespace kv::ado::odbc {

namespace {

using Lectura = TipoColumna::Lectura;

// SQL_SUCCESS_WITH_INFO counts as success, so a call that only warns still yields its data.
bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// The driver gives the number as text so that no double rounds it on the way.
bool LeeTextoNumero(SQLHSTMT stmt, SQLUSMALLINT col, char (&buf)[80], bool& nulo) {
    // Only the NULL indicator is kept; the digits are read from buf, which the driver ends with a
    // terminator.
    SQLLEN ind = 0;
    if (!Ok(SQLGetData(stmt, col, SQL_C_CHAR, buf, sizeof buf, &ind))) return false;
    nulo = ind == SQL_NULL_DATA;
    return true;
}

// Texts come in pieces of the buffer until the driver says the value is complete.
bool LeeTexto(SQLHSTMT stmt, SQLUSMALLINT col, QString& salida, bool& nulo) {
    // Each piece holds at most 2047 characters plus the terminator the driver writes, so a longer
    // text takes several SQLGetData calls on the same column.
    constexpr SQLLEN kPieza = 2048;
    SQLWCHAR buf[kPieza];
    salida.clear();
    nulo = false;
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(stmt, col, SQL_C_WCHAR, buf, sizeof buf, &ind);
        // SQL_NO_DATA means nothing of the value remains to be read.
        if (r == SQL_NO_DATA) return true;
        if (!Ok(r)) return false;
        if (ind == SQL_NULL_DATA) {
            nulo = true;
            return true;
        }
        // Works out how many characters arrived in this piece. ind holds the bytes left before
        // this call, or SQL_NO_TOTAL; anything beyond the buffer means a full piece. For example,
        // a 5000-character value arrives as 2047, then 2047, then 906 characters.
        const SQLLEN cabe = kPieza - 1;
        const SQLLEN llegan = (ind == SQL_NO_TOTAL || ind / static_cast<SQLLEN>(sizeof(SQLWCHAR)) > cabe)
                                  ? cabe
                                  : ind / static_cast<SQLLEN>(sizeof(SQLWCHAR));
        salida += DesdeWide(buf, llegan);
        // SQL_SUCCESS means this piece completed the value.
        if (r == SQL_SUCCESS) return true;
        if (llegan < cabe) return true;  // a warning other than truncation
    }
}

// Reads one cell with the C type chosen by its column's Lectura and appends it to the current row;
// a NULL indicator appends a null instead. LeeFilas calls it for columns 1 to n in order.
bool LeeCelda(SQLHSTMT stmt, SQLUSMALLINT col, const TipoColumna& t, TablaDatos& tabla) {
    SQLLEN ind = 0;
    switch (t.lectura) {
    case Lectura::Entero: {
        SQLBIGINT v = 0;
        if (!Ok(SQLGetData(stmt, col, SQL_C_SBIGINT, &v, sizeof v, &ind))) return false;
        ind == SQL_NULL_DATA ? tabla.PoneNulo() : tabla.PoneEntero(v);
        return true;
    }
    case Lectura::Doble: {
        SQLDOUBLE v = 0;
        if (!Ok(SQLGetData(stmt, col, SQL_C_DOUBLE, &v, sizeof v, &ind))) return false;
        ind == SQL_NULL_DATA ? tabla.PoneNulo() : tabla.PoneDoble(v);
        return true;
    }
    case Lectura::Booleano: {
        unsigned char v = 0;
        if (!Ok(SQLGetData(stmt, col, SQL_C_BIT, &v, sizeof v, &ind))) return false;
        ind == SQL_NULL_DATA ? tabla.PoneNulo() : tabla.PoneBooleano(v != 0);
        return true;
    }
    case Lectura::Fecha: {
        SQL_TIMESTAMP_STRUCT v{};
        if (!Ok(SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &v, sizeof v, &ind))) return false;
        if (ind == SQL_NULL_DATA) tabla.PoneNulo();
        else
            tabla.PoneFecha(QDate(v.year, v.month, v.day),
                            QTime(v.hour, v.minute, v.second, static_cast<int>(v.fraction / 1000000)));
        return true;
    }
    case Lectura::Hora: {
        SQL_TIME_STRUCT v{};
        if (!Ok(SQLGetData(stmt, col, SQL_C_TYPE_TIME, &v, sizeof v, &ind))) return false;
        // A time alone is a date-time on day zero, as the runtime's Date holds it.
        if (ind == SQL_NULL_DATA) tabla.PoneNulo();
        else tabla.PoneFecha(QDate(1899, 12, 30), QTime(v.hour, v.minute, v.second));
        return true;
    }
    case Lectura::Moneda:
    case Lectura::Decimal: {
        char buf[80] = {};
        bool nulo = false;
        if (!LeeTextoNumero(stmt, col, buf, nulo)) return false;
        if (nulo) {
            tabla.PoneNulo();
            return true;
        }
        qint64 v = 0;
        // Money always, and any decimal of scale 1 to 4, is read at scale 4: "12.5" becomes 125000
        // ten-thousandths. Scale 0 goes to an integer, while other scales, or values too large,
        // fall through to the double below.
        if (t.lectura == Lectura::Moneda || (t.escala > 0 && t.escala <= 4)) {
            // Exact in ten-thousandths whenever the scale allows it.
            if (DecimalEscalado(buf, 4, v)) {
                tabla.PoneMoneda(Moneda::DesdeDiezmilesimos(v));
                return true;
            }
        } else if (t.escala == 0 && DecimalEscalado(buf, 0, v)) {
            tabla.PoneEntero(v);
            return true;
        }
        // Beyond an exact representation: the nearest double rather than nothing.
        tabla.PoneDoble(std::strtod(buf, nullptr));
        return true;
    }
    case Lectura::Texto: {
        QString s;
        bool nulo = false;
        if (!LeeTexto(stmt, col, s, nulo)) return false;
        nulo ? tabla.PoneNulo() : tabla.PoneTexto(s);
        return true;
    }
    }
    // Reached only for a Lectura value that the switch does not name.
    return false;
}

}  // namespace

// A column size beyond int range is capped at int's maximum before it becomes the defined size of
// a text column.
TipoColumna TipoDesdeODBC(SQLSMALLINT tipoSql, SQLULEN tamanoColumna, SQLSMALLINT decimales) {
    const qint64 tam = static_cast<qint64>(std::min<SQLULEN>(tamanoColumna, std::numeric_limits<int>::max()));
    switch (tipoSql) {
    case SQL_INTEGER: return {tipo::Entero, 4, Lectura::Entero, 0};
    case SQL_SMALLINT: return {tipo::Entero, 2, Lectura::Entero, 0};
    case SQL_TINYINT: return {tipo::Entero, 1, Lectura::Entero, 0};
    case SQL_BIGINT: return {tipo::EnteroLargo, 8, Lectura::Entero, 0};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return {tipo::Doble, 8, Lectura::Doble, 0};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // money is decimal(19,4) to the driver, smallmoney decimal(10,4).
        if (decimales == 4 && (tamanoColumna == 19 || tamanoColumna == 10))
            return {tipo::Moneda, 8, Lectura::Moneda, 4};
        // Any other decimal keeps its scale in escala, which LeeCelda uses to choose between
        // money, integer and double.
        return {tipo::Numerico, 19, Lectura::Decimal, decimales};
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    // Dates without a time are read as timestamps too, so they carry midnight.
    case SQL_DATE: return {tipo::FechaHora, 16, Lectura::Fecha, 0};
    case SQL_TYPE_TIME:
    case SQL_TIME: return {tipo::FechaHora, 16, Lectura::Hora, 0};
    case SQL_BIT: return {tipo::Booleano, 2, Lectura::Booleano, 0};
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return {tipo::TextoUnicode, tam, Lectura::Texto, 0};
    case SQL_LONGVARCHAR: return {tipo::TextoLargo, tam, Lectura::Texto, 0};
    // Every SQL type without a case of its own, plain varchar included, is read as text.
    default: return {tipo::Texto, tam, Lectura::Texto, 0};
    }
}

// Parses a decimal numeral into an integer scaled by 10^escala, rounding the digits past the scale
// half to even, and fails rather than lose integer digits. At scale 4, "-1.23456" keeps 12345,
// sees 6 next and gives -12346. "0.00005" gives 0 (a bare 5 with an even value), while "0.00015"
// gives 2.
bool DecimalEscalado(const char* texto, int escala, qint64& salida) {
    const char* p = texto;
    while (*p == ' ') ++p;
    bool negativo = false;
    if (*p == '-' || *p == '+') negativo = *p++ == '-';
    __int128 v = 0;
    int decimales = -1, digitos = 0;
    int siguiente = -1;      // first digit past the scale
    bool restoNoCero = false;  // any digit after that one
    for (; *p; ++p) {
        if (*p == '.') {
            // A second decimal point makes the text no number.
            if (decimales >= 0) return false;
            decimales = 0;
            continue;
        }
        // The first character that is neither a digit nor a point ends the digits, and only spaces
        // may follow it, so "1E5" fails.
        if (*p < '0' || *p > '9') break;
        ++digitos;
        if (decimales >= escala) {
            if (siguiente < 0) siguiente = *p - '0';
            else restoNoCero = restoNoCero || *p != '0';
            continue;
        }
        v = v * 10 + (*p - '0');
        if (decimales >= 0) ++decimales;
        // Checked after every kept digit, so the 128-bit value never grows far beyond int64 range.
        if (v > std::numeric_limits<qint64>::max()) return false;
    }
    while (*p == ' ') ++p;
    if (*p != '\0' || digitos == 0) return false;
    // Pads missing decimals: "7" at scale 4 becomes 70000.
    for (int d = std::max(decimales, 0); d < escala; ++d) v *= 10;
    if (siguiente > 5 || (siguiente == 5 && (restoNoCero || (v & 1)))) ++v;
    // Rounding up can itself push the value past the int64 maximum.
    if (v > std::numeric_limits<qint64>::max()) return false;
    salida = static_cast<qint64>(negativo ? -v : v);
    return true;
}

bool LeeFilas(SQLHSTMT stmt, std::shared_ptr<TablaDatos>& tabla) {
    SQLSMALLINT n = 0;
    if (!Ok(SQLNumResultCols(stmt, &n))) return false;
    std::vector<Columna> columnas;
    std::vector<TipoColumna> tipos;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(n); ++i) {
        SQLWCHAR nombre[256] = {};
        SQLSMALLINT largo = 0, tipoSql = 0, decimales = 0, nulos = 0;
        SQLULEN tamano = 0;
        if (!Ok(SQLDescribeColW(stmt, i, nombre, 256, &largo, &tipoSql, &tamano, &decimales, &nulos)))
            return false;
        tipos.push_back(TipoDesdeODBC(tipoSql, tamano, decimales));
        // A column name longer than 255 characters is cut to the 255 that the buffer holds.
        columnas.push_back({DesdeWide(nombre, std::min<SQLSMALLINT>(largo, 255)), tipos.back().tipoADO,
                            tipos.back().tamano});
    }
    // The table is created before any fetch, so a result without rows still carries its columns.
    tabla = std::make_shared<TablaDatos>(std::move(columnas));
    for (;;) {
        const SQLRETURN r = SQLFetch(stmt);
        // SQL_NO_DATA ends the result normally; only the statement's current result set is read.
        if (r == SQL_NO_DATA) return true;
        if (!Ok(r)) return false;
        // NuevaFila opens the row that this fetch's cells fill, one per column in order.
        tabla->NuevaFila();
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(n); ++i)
            if (!LeeCelda(stmt, i, tipos[i - 1], *tabla)) return false;
    }
}

}  // namespace kv::ado::odbc
