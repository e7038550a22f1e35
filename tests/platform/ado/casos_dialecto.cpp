/*
 * Turns recordsets into the tab-separated lines the case tables expect, reads the native error
 * number of a failing statement, and runs a case list against a connection. CorreCasos sends each
 * case's statements in order, reads the rows through Filas, and renders each value through Texto.
 * It compares the joined text, so a case fails on the first differing character.
 */
#include "casos_dialecto.h"

#include "platform/basic/error_vb.h"

#include <gtest/gtest.h>

namespace kv::ado::casos {

// Vacio and Nulo both print as NULL. Doubles and Moneda use 15 significant digits, so 0.5 prints
// as "0.5" and 121.0 as "121". Any other alternative is read as a truth value, 1 or 0.
QString Texto(const Valor& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Vacio> || std::is_same_v<T, Nulo>) return QStringLiteral("NULL");
            else if constexpr (std::is_same_v<T, qint64>) return QString::number(x);
            else if constexpr (std::is_same_v<T, double>) return QString::number(x, 'g', 15);
            else if constexpr (std::is_same_v<T, Moneda>) return QString::number(x.ADoble(), 'g', 15);
            else if constexpr (std::is_same_v<T, QString>) return x;
            else if constexpr (std::is_same_v<T, QDateTime>)
                return x.toString(x.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else return x ? QStringLiteral("1") : QStringLiteral("0");
        },
        v.dato());
}

QStringList Filas(Recordset& rs, const QStringList& campos, int cuantos) {
    QStringList r;
    // A statement that returns no open recordset gives no rows rather than reading a closed one.
    if (rs.State() != adStateOpen) return r;
    // Walks the recordset to EOF, so it is spent after the call.
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList f;
        // `cuantos` is capped by FieldCount, so an expected line with more tabs than the recordset
        // has fields still reads only real fields.
        if (campos.isEmpty())
            for (int i = 0; i < std::min(cuantos, rs.FieldCount()); ++i) f << Texto(rs.Fields(i).Value());
        else
            for (const QString& c : campos) f << Texto(rs.Fields(c).Value());
        r << f.join(QLatin1Char('\t'));
    }
    return r;
}

qint64 Nativo(Connection& cn, const QString& sql) {
    try {
        cn.Execute(sql);
    } catch (const ErrorVB&) {
        // -1 means an ErrorVB was thrown while the connection's Errors collection was empty.
        return cn.Errors().Count() > 0 ? cn.Errors().Item(0).NativeError : -1;
    }
    return 0;
}

void CorreCasos(Connection& cn, const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("Parte ") + c.parte + ": " + c.sentencias.join(QStringLiteral(" | ")).toStdString());
        // The field count comes from the first expected row: "a\tb\tc" has 2 tabs, so 3 fields are
        // read. With no expected rows it is 1.
        const int cuantos = static_cast<int>(c.esperado.value(0).count(QLatin1Char('\t'))) + 1;
        try {
            std::shared_ptr<Recordset> rs;
            for (const QString& s : c.sentencias) rs = cn.Execute(s);
            if (c.lectura) rs = cn.Execute(QString::fromUtf8(c.lectura));
            QStringList filas = Filas(*rs, c.campos, cuantos), esperado = c.esperado;
            // Sorting both sides makes the comparison ignore order. Only a last statement with
            // ORDER BY and no read-back is compared in the order given.
            if (c.lectura || !c.sentencias.last().contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive)) {
                filas.sort();
                esperado.sort();
            }
            EXPECT_EQ(filas.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
        } catch (const ErrorVB& e) {
            // The failure is recorded and the loop goes on to the next case.
            ADD_FAILURE() << e.Description.toStdString();
        }
    }
}

}  // namespace kv::ado::casos
