#pragma once
// The floor of the Excel export, shared by bench_xlsx_directo and bench_exportar_excel: the
// statement the export of the sales book sends, read straight through SQLite and written
// straight through libxlsxwriter in constant-memory mode, with the export's own look and
// nothing more: the title and header rows, amounts with "#,##0.00", dates as date serials,
// numeric codes as text, every other row grey, the total of LIVA_TOTAL and every column fitted
// to its longest shown text. Also what both benchmarks print of a workbook: the data rows its
// sheet holds, and the process's peak memory.
#include "banco.h"
#include "platform/excel/excel.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <vector>
#include <xlsxwriter.h>

namespace kv::banco::directo {


// The export's statement, as bench_exportar_excel sends it.
inline const char* const kConsulta = "SELECT * FROM LIBROIVAVENTAS WHERE FECHA >= '2024-01-01' AND FECHA < '2025-01-01' "
                        "ORDER BY FECHA, TC, SUCURSAL, NUMERO, LETRA";

enum class Clase { Fecha, Importe, Entero, Texto };

inline Clase ClaseDe(const char* declarado) {
    const QByteArray d = QByteArray(declarado ? declarado : "").toUpper();
    if (d.contains("DATE") || d.contains("TIME")) return Clase::Fecha;
    if (d.contains("MONEY") || d.startsWith("DECIMAL") || d.startsWith("NUMERIC")) return Clase::Importe;
    if (d.contains("INT")) return Clase::Entero;
    return Clase::Texto;
}

// Characters of a UTF-8 text (what a column's width counts).
inline int Caracteres(const unsigned char* t, int bytes) {
    int n = 0;
    for (int i = 0; i < bytes; ++i) n += (t[i] & 0xC0) != 0x80;
    return n;
}

// "1.234,56": the length of an amount under "#,##0.00".
inline int LargoImporte(double v) {
    const double centavos = std::floor(std::fabs(v) * 100 + 0.5);
    int cifras = 1;
    for (double e = std::floor(centavos / 100); e >= 10; e = std::floor(e / 10)) ++cifras;
    return cifras + (cifras - 1) / 3 + 3 + (v < 0 && centavos > 0 ? 1 : 0);
}

inline int LargoGeneral(double v) {
    char b[40];
    return std::snprintf(b, sizeof b, "%.15g", v);
}

// A text that is a number other than zero, which the export keeps as text ("@").
inline bool NumeroNoCero(const unsigned char* t, int bytes) {
    int i = 0, cifras = 0;
    bool noCero = false;
    while (i < bytes && t[i] == ' ') ++i;
    if (i < bytes && (t[i] == '-' || t[i] == '+')) ++i;
    for (; i < bytes && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.' || t[i] == ','); ++i)
        if (t[i] >= '0' && t[i] <= '9') {
            ++cifras;
            noCero |= t[i] != '0';
        }
    while (i < bytes && t[i] == ' ') ++i;
    return i == bytes && cifras > 0 && noCero;
}

inline double SerialISO(const unsigned char* t) {
    auto n = [t](int desde, int cifras) {
        int r = 0;
        for (int i = desde; i < desde + cifras; ++i) r = r * 10 + (t[i] - '0');
        return r;
    };
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(n(0, 4), n(5, 2), n(8, 2))));
}

struct Resultado {
    double segundos = 0;
    long filas = 0;
};

inline Resultado Escribe(const QString& base, const QString& archivo) {
    QElapsedTimer reloj;
    reloj.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr) != SQLITE_OK)
        throw kv::ErrorVB(5, QString::fromUtf8(sqlite3_errmsg(db)));

    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook* libro = workbook_new_opt(archivo.toUtf8().constData(), &opciones);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    workbook_add_worksheet(libro, "Hoja2");
    auto formato = [libro](bool gris, const char* numero) {
        lxw_format* f = workbook_add_format(libro);
        if (gris) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, 0xC0C0C0);
        }
        if (numero) format_set_num_format(f, numero);
        return f;
    };
    lxw_format* titulo = workbook_add_format(libro);
    format_set_font_color(titulo, LXW_COLOR_RED);
    format_set_bold(titulo);
    lxw_format* encabezado = workbook_add_format(libro);
    format_set_font_color(encabezado, LXW_COLOR_WHITE);
    format_set_bold(encabezado);
    format_set_pattern(encabezado, LXW_PATTERN_SOLID);
    format_set_bg_color(encabezado, 0x0000FF);
    format_set_border(encabezado, LXW_BORDER_THIN);
    lxw_format* total = workbook_add_format(libro);
    format_set_bold(total);
    lxw_format *fecha[2], *importe[2], *texto[2], *general[2];
    for (int g = 0; g < 2; ++g) {
        fecha[g] = formato(g, "dd/mm/yyyy");
        importe[g] = formato(g, "#,##0.00");
        texto[g] = formato(g, "@");
        general[g] = g ? formato(true, nullptr) : nullptr;
    }

    // The columns but ID, as the export lists them.
    std::vector<int> columnas;
    std::vector<Clase> clases;
    std::vector<int> largos;
    int columnaTotal = -1;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char* nombre = sqlite3_column_name(st, i);
        if (std::strcmp(nombre, "ID") == 0) continue;
        if (std::strcmp(nombre, "LIVA_TOTAL") == 0) columnaTotal = static_cast<int>(columnas.size());
        largos.push_back(static_cast<int>(std::strlen(nombre)));
        columnas.push_back(i);
        clases.push_back(ClaseDe(sqlite3_column_decltype(st, i)));
    }
    const auto m = static_cast<lxw_col_t>(columnas.size());
    // Rows go out in order: the title row before the header.
    worksheet_write_string(hoja, 0, 1, "IVA Ventas", titulo);
    worksheet_write_string(hoja, 0, m - 1, "12/12", titulo);
    largos[1] = std::max(largos[1], 10);
    for (lxw_col_t c = 0; c < m; ++c)
        worksheet_write_string(hoja, 1, c, sqlite3_column_name(st, columnas[c]), encabezado);

    lxw_row_t fila = 2;
    double suma = 0;
    for (; sqlite3_step(st) == SQLITE_ROW; ++fila) {
        const int g = fila % 2 == 0 ? 1 : 0;  // the export greys the odd rows, counted from 1
        for (lxw_col_t c = 0; c < m; ++c) {
            const int i = columnas[c];
            const int tipo = sqlite3_column_type(st, i);
            if (tipo == SQLITE_NULL) {
                if (g) worksheet_write_blank(hoja, fila, c, general[g]);
                continue;
            }
            int largo = 0;
            switch (clases[c]) {
            case Clase::Fecha:
                worksheet_write_number(hoja, fila, c, SerialISO(sqlite3_column_text(st, i)), fecha[g]);
                largo = 10;
                break;
            case Clase::Importe:
            case Clase::Entero: {
                const double v = sqlite3_column_double(st, i);
                const bool conFormato = clases[c] == Clase::Importe && v != 0;
                worksheet_write_number(hoja, fila, c, v, conFormato ? importe[g] : general[g]);
                largo = conFormato ? LargoImporte(v) : LargoGeneral(v);
                if (static_cast<int>(c) == columnaTotal) suma += v;
                break;
            }
            case Clase::Texto: {
                const unsigned char* t = sqlite3_column_text(st, i);
                int bytes = sqlite3_column_bytes(st, i);
                if (tipo != SQLITE_TEXT) {
                    const double v = sqlite3_column_double(st, i);
                    worksheet_write_number(hoja, fila, c, v, general[g]);
                    largo = LargoGeneral(v);
                } else if (NumeroNoCero(t, bytes)) {
                    worksheet_write_string(hoja, fila, c, reinterpret_cast<const char*>(t), texto[g]);
                    largo = Caracteres(t, bytes);
                } else {
                    while (bytes > 0 && t[bytes - 1] == ' ') --bytes;
                    while (bytes > 0 && *t == ' ') ++t, --bytes;
                    const std::string s(reinterpret_cast<const char*>(t), static_cast<size_t>(bytes));
                    if (bytes == 0) worksheet_write_blank(hoja, fila, c, general[g]);
                    else worksheet_write_string(hoja, fila, c, s.c_str(), general[g]);
                    largo = Caracteres(t, bytes);
                }
                break;
            }
            }
            largos[c] = std::max(largos[c], largo);
        }
    }
    const long filas = static_cast<long>(fila) - 2;
    if (columnaTotal >= 0) {
        const QByteArray letra = kv::excel::NombreColumna(columnaTotal + 1).toLatin1();
        const QByteArray formula = "=SUM(" + letra + "3:" + letra + QByteArray::number(static_cast<qint64>(fila)) + ")";
        worksheet_write_formula_num(hoja, fila, static_cast<lxw_col_t>(columnaTotal), formula.constData(), total, suma);
        largos[static_cast<size_t>(columnaTotal)] = std::max(largos[static_cast<size_t>(columnaTotal)], LargoImporte(suma));
    }
    for (lxw_col_t c = 0; c < m; ++c)
        worksheet_set_column(hoja, c, c, std::min(255.0, largos[c] * 1.1 + 1), nullptr);
    sqlite3_finalize(st);
    sqlite3_close(db);
    const lxw_error e = workbook_close(libro);
    if (e != LXW_NO_ERROR) throw kv::ErrorVB(75, QString::fromUtf8(lxw_strerror(e)));
    return {reloj.nsecsElapsed() / 1e9, filas};
}

// The data rows of the first sheet of a written workbook: its rows after the title and header
// rows, less the totals row (the one with formulas). Read back from the file, through the
// unzip tool, a chunk at a time.
inline long FilasDeDatos(const QString& archivo, int filasEncabezado = 2) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!p.waitForStarted()) return -1;
    long filas = 0, conFormula = 0;
    bool formulaEnFila = false;
    QByteArray resto;
    const auto lee = [&](bool fin) {
        const QByteArray b = resto + p.readAllStandardOutput();
        const QByteArrayView v(b);
        // A tag may be cut at the end of a chunk: the last bytes wait for the next one.
        const qsizetype hasta = fin ? b.size() : std::max<qsizetype>(0, b.size() - 5);
        for (qsizetype i = 0; (i = b.indexOf('<', i)) >= 0 && i < hasta; ++i) {
            if (v.sliced(i).startsWith("<row ")) {
                if (formulaEnFila) ++conFormula;
                formulaEnFila = false;
                ++filas;
            } else if (v.sliced(i).startsWith("<f>")) {
                formulaEnFila = true;
            }
        }
        resto = b.mid(hasta);
    };
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        lee(false);
    }
    lee(true);
    if (formulaEnFila) ++conFormula;
    return p.exitCode() == 0 ? filas - filasEncabezado - conFormula : -1;
}

}  // namespace kv::banco::directo
