// kv_sql "CONNECTION STRING" "STATEMENT": runs one statement or script through the ado layer,
// as the program would, and prints the rows as tab-separated lines under a header line, or
// the connection's Errors collection with a non-zero exit. With Server=SQLITE the databases
// are the .sqlite files of the data folder (KV_DATOS).
#include "platform/ado/ado.h"
#include "platform/basic/consola.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// A value as one cell: its canonical text, NULL apart from the empty text, and no tab or
// line break that would break the row.
QString Celda(const kv::Valor& v) {
    if (v.EsNulo()) return QStringLiteral("NULL");
    QString s = kv::TextoCanonico(v);
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

void ImprimeFilas(kv::SalidaConsola& out, kv::ado::Recordset& rs) {
    QStringList fila;
    for (int i = 0; i < rs.FieldCount(); ++i) fila << rs.Fields(i).Name();
    out << fila.join(QLatin1Char('\t')) << '\n';
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (!rs.EOF_()) {
        fila.clear();
        for (int i = 0; i < rs.FieldCount(); ++i) fila << Celda(rs.Fields(i).Value());
        out << fila.join(QLatin1Char('\t')) << '\n';
        rs.MoveNext();
    }
}

int ImprimeErrores(kv::SalidaConsola& err, const kv::ado::Connection& cn, const kv::ErrorVB& e) {
    err << "Numero\tNativo\tSQLSTATE\tDescripcion\n";
    if (cn.Errors().Count() == 0) {
        err << e.Number << "\t\t\t" << e.Description << '\n';
        return 1;
    }
    for (int i = 0; i < cn.Errors().Count(); ++i) {
        const kv::ado::Error& x = cn.Errors().Item(i);
        err << x.Number << '\t' << x.NativeError << '\t' << x.SQLState << '\t' << x.Description << '\n';
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The rows and the engine's messages carry accents: written as the console shows them.
    kv::SalidaConsola out(kv::SalidaConsola::Flujo::Salida), err(kv::SalidaConsola::Flujo::Error);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "Uso: kv_sql \"CADENA DE CONEXION\" \"SENTENCIA\"\n";
        return 2;
    }
    kv::ado::Connection cn;
    try {
        cn.Open(args.at(1));
        long afectados = -1;
        auto rs = cn.Execute(args.at(2), &afectados);
        if (rs && rs->State() == kv::ado::adStateOpen && rs->FieldCount() > 0)
            ImprimeFilas(out, *rs);
        else if (afectados >= 0)
            out << afectados << " filas afectadas\n";
        cn.Close();
    } catch (const kv::ErrorVB& e) {
        out.flush();
        const int rc = ImprimeErrores(err, cn, e);
        err.flush();
        return rc;
    }
    return 0;
}
