// The benchmarks' generated companies: a pair made with one voucher count is reused while the
// count stays, the one missing of such a pair is made beside the other, and a company of
// another size, or of a size not on record, is never replaced: the error names what to remove.
#include "../../bench/banco.h"
#include "comun/base_demo.h"
#include "comun/comun.h"

#include <QCryptographicHash>

namespace kv::prueba {
namespace {

QByteArray Huella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The description of error 58 raised by preparing, or the empty text when nothing was raised.
QString Rechazo(const QString& base, int comprobantes, const QString& segunda) {
    try {
        banco::PreparaEmpresa(base, comprobantes, segunda);
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, 58);
        return e.Description;
    }
    return {};
}

TEST_F(ConCarpeta, LaEmpresaQueFaltaSeGeneraYLaDeOtroTamanoSeNombra) {
    const QString base = carpeta.archivo(QStringLiteral("DEMO.sqlite")), segunda = carpeta.archivo(QStringLiteral("DEMO2.sqlite"));
    const QString lineas = QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS");
    ASSERT_EQ(Rechazo(base, 100, segunda), QString());
    ASSERT_FALSE(Huella(base).isEmpty());
    ASSERT_FALSE(Huella(segunda).isEmpty());

    // The same count reuses both, untouched; the one missing is made again as it was, and the
    // other one is left as it is.
    const QByteArray demo = Huella(base), demo2 = Huella(segunda);
    EXPECT_EQ(Rechazo(base, 100, segunda), QString());
    EXPECT_EQ(Huella(base), demo);
    EXPECT_EQ(Huella(segunda), demo2);
    for (const QString& falta : {segunda, base}) {
        SCOPED_TRACE(falta.toStdString());
        const QString queda = falta == base ? segunda : base;
        const QStringList antes = ConsultaEnBase(falta, lineas);
        const QByteArray otra = Huella(queda);
        ASSERT_TRUE(QFile::remove(falta));
        EXPECT_EQ(Rechazo(base, 100, segunda), QString());
        EXPECT_EQ(ConsultaEnBase(falta, lineas), antes);
        EXPECT_EQ(Huella(queda), otra);
    }

    // Another count, with one or both there, names the files there are.
    const QString dir = carpeta.ruta();
    EXPECT_EQ(Rechazo(base, 200, segunda), "la empresa de " + dir + " se generó con 100 comprobantes, no con 200: use "
                                           "otra --dir, o borre DEMO.sqlite y DEMO2.sqlite para generarla de nuevo");
    ASSERT_TRUE(QFile::remove(base));
    EXPECT_EQ(Rechazo(base, 200, segunda), "la empresa de " + dir + " se generó con 100 comprobantes, no con 200: use "
                                           "otra --dir, o borre DEMO2.sqlite para generarla de nuevo");
    // A pair whose count is not on record is not vouched for, even with one of them missing.
    ASSERT_TRUE(QFile::remove(base + QStringLiteral(".comprobantes")));
    EXPECT_EQ(Rechazo(base, 100, segunda), "la empresa de " + dir + " no dice con cuántos comprobantes se generó, no "
                                           "con 100: use otra --dir, o borre DEMO2.sqlite para generarla de nuevo");
    EXPECT_FALSE(QFile::exists(base));
}

}  // namespace
}  // namespace kv::prueba
