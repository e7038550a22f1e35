#include "ivabooks/control_huecos.h"

#include "data/db_dll.h"
#include "ivabooks/filtro_fechas.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

const QString Tab = QStringLiteral("\t");

QString Sql(const QString& texto) { return Util().TextoSQL(texto, Utilidades::FormatoCodigo); }

}  // namespace

ControlHuecos::ControlHuecos(EntradasHuecos entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    if (!s_.respondedor) s_.respondedor = [](const ErrorVB& e) { return Util().DialogoError(e); };
    if (s_.carpeta.isEmpty()) s_.carpeta = CarpetaTemporal();
}

ControlHuecos::~ControlHuecos() {
    try {
        archivo_.Cierra();
    } catch (const ErrorVB&) {
    }
}

QString ControlHuecos::RutaInforme() const { return Util().AgregaBarra(s_.carpeta) + NombreInforme; }

QString ControlHuecos::TipoDe(const QString& textoCombo) { return textoCombo.left(4).trimmed(); }

bool ControlHuecos::Combinado() const { return tipo_.compare(TipoCombinado, Qt::CaseInsensitive) == 0; }

QString ControlHuecos::Filtro(const QString& desde, const QString& hasta, const QString& tipo) {
    QString filtro = FiltroFechas(desde, hasta, true);
    if (tipo.compare(TipoCombinado, Qt::CaseInsensitive) == 0)
        filtro += QStringLiteral(" AND (TC = 'TK' OR (TC= 'TKFC' AND LETRA = 'B'))  ");
    return filtro;
}

QString ControlHuecos::SentenciaGrupos(const QString& tipo, const QString& filtro) {
    if (tipo.compare(TipoCombinado, Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT SUCURSAL FROM (SELECT SUCURSAL FROM LIBROIVAVENTAS WHERE SUCURSAL <> ''") +
               filtro + QStringLiteral(" GROUP BY SUCURSAL,LETRA) AS A GROUP BY SUCURSAL ORDER BY SUCURSAL");
    return QStringLiteral("SELECT SUCURSAL,LETRA FROM LIBROIVAVENTAS WHERE TC='") + Sql(tipo) + QStringLiteral("'  ") +
           filtro + QStringLiteral(" GROUP BY SUCURSAL,LETRA ORDER BY SUCURSAL,LETRA");
}

QString ControlHuecos::SentenciaNumeros(const QString& tipo, const QString& sucursal, const QString& letra,
                                        const QString& filtro) {
    // The combined numbering spans two types and every letter: each row brings its own, so the
    // look-ups can ask for the voucher that continues the previous one.
    if (tipo.compare(TipoCombinado, Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT FECHA,NUMERO,IMPORTE,TC,LETRA FROM LIBROIVAVENTAS WHERE SUCURSAL='") +
               Sql(sucursal) + QLatin1Char('\'') + filtro + QStringLiteral(" ORDER BY CONVERT(FLOAT,NUMERO) ASC");
    return QStringLiteral("SELECT FECHA,NUMERO,IMPORTE FROM LIBROIVAVENTAS WHERE TC='") + Sql(tipo) +
           QStringLiteral("' AND SUCURSAL='") + Sql(sucursal) + QStringLiteral("' AND LETRA='") + Sql(letra) +
           QStringLiteral("' ") + filtro + QStringLiteral(" ORDER BY CONVERT(FLOAT,NUMERO) ASC");
}

QString ControlHuecos::OchoDigitos(Moneda numero) {
    const qint64 entero = CLng(numero);
    const QString digitos = QString::number(entero < 0 ? -entero : entero).rightJustified(8, QLatin1Char('0'));
    return entero < 0 ? QLatin1Char('-') + digitos : digitos;
}

void ControlHuecos::Registra(const QString& linea) { archivo_.Escribe(linea); }

void ControlHuecos::Encabezado() {
    Registra(QStringLiteral("FECHA DESDE") + Tab + e_.fDesde);
    Registra(QStringLiteral("FECHA HASTA") + Tab + e_.fHasta);
    Registra();
    Registra(QStringList{QString(11, ' '), QString(5, ' '), QString(9, ' '), QString(9, ' '), QString(6, ' '),
                         QString(9, ' '), QString(8, ' '), QStringLiteral("CONTROL INTERNO"), QString(), QString()}
                 .join(Tab));
    Registra(QStringList{QStringLiteral("COMPROBANTE"), QStringLiteral("LETRA"), QStringLiteral("NRO DESDE"),
                         QStringLiteral("NRO HASTA"), QStringLiteral("ESTADO"), QStringLiteral("CANTIDAD"),
                         QStringLiteral("ULT.FECHA"), QStringLiteral("STOCK"), QStringLiteral("CPTE"),
                         QStringLiteral("ACCIONES")}
                 .join(Tab));
}

bool ControlHuecos::Ejecuta() {
    auto cede = [this] { s_.avance.Cede(); };
    auto siCompara = [this](Paso paso) {
        return Paso([this, paso = std::move(paso)] {
            if (compara_) paso();
        });
    };
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] {
                tipo_ = TipoDe(e_.comprobante);
                filtro_ = Filtro(e_.fDesde, e_.fHasta, tipo_);
            },
            [this] { archivo_.Abre(RutaInforme()); },
            [this] { Encabezado(); },
            [this] { s_.avance.Progreso(0, QStringLiteral("SELECCIONANDO COMPROBANTE")); },
            [this] { s_.db.AbrirRecordset(SentenciaGrupos(tipo_, filtro_), grupos_); },
            PasoMientras(
                [this] { return !grupos_.EOF_(); },
                {
                    [this] { TomaGrupo(); },
                    cede,
                    [this] { hallazgos_ = false; },
                    [this] { anterior_.clear(); },
                    [this] { s_.db.AbrirRecordset(SentenciaNumeros(tipo_, sucursal_, letra_, filtro_), numeros_); },
                    PasoMientras(
                        [this] { return !numeros_.EOF_(); },
                        {
                            [this] {
                                s_.avance.Progreso(double(numeros_.AbsolutePosition()) * 100.0 /
                                                       double(numeros_.RecordCount()),
                                                   sucursal_ + QLatin1Char(' ') + letra_);
                            },
                            cede,
                            [this] { CalculaFila(); },
                            siCompara([this] { stock_ = Existe(QStringLiteral("V_mv_stock")); }),
                            siCompara([this] { cpte_ = Existe(QStringLiteral("V_mv_cpte")); }),
                            siCompara([this] { acciones_ = Existe(QStringLiteral("V_mv_cpteacciones")); }),
                            siCompara(cede),
                            siCompara([this] { RegistraHallazgo(); }),
                            [this] {
                                anterior_ = TextoConcatena(numeros_["Numero"], s_.regional);
                                if (Combinado()) {
                                    tipoBusqueda_ = TextoConcatena(numeros_["TC"], s_.regional);
                                    letraBusqueda_ = TextoConcatena(numeros_["LETRA"], s_.regional);
                                }
                            },
                            [this] { numeros_.MoveNext(); },
                        },
                        s_.respondedor),
                    [this] { s_.db.CierraRecordset(numeros_); },
                    [this] {
                        if (!hallazgos_)
                            Registra(tipo_ + QLatin1Char(' ') + sucursal_ + Tab + letra_ + Tab + QStringLiteral("  ") +
                                     Tab + QStringLiteral("  ") + Tab + QStringLiteral("CORRECTO"));
                    },
                    [this] { s_.avance.Mensaje({}); },
                    [this] { grupos_.MoveNext(); },
                },
                s_.respondedor),
            [this] { archivo_.Cierra(); },
        },
        s_.respondedor);
    if (!r.Completo) {
        // An abandoned run still lets go of its report, so what was written reaches the disk.
        try {
            archivo_.Cierra();
        } catch (const ErrorVB&) {
        }
    }
    return r.Completo;
}

void ControlHuecos::TomaGrupo() {
    sucursal_ = TextoConcatena(grupos_["Sucursal"], s_.regional);
    letra_ = Combinado() ? QString() : TextoConcatena(grupos_["letra"], s_.regional);
    tipoBusqueda_ = tipo_;
    letraBusqueda_ = letra_;
}

// Whether this row is compared with the previous one, and the look-ups' answers cleared.
void ControlHuecos::CalculaFila() {
    compara_ = false;
    stock_ = cpte_ = acciones_ = false;
    previo_ = Util().TextoAMoneda(anterior_);
    if (previo_ <= Moneda()) return;
    actual_ = Util().TextoAMoneda(TextoConcatena(numeros_["Numero"], s_.regional));
    compara_ = previo_ + Moneda::DesdeEntero(1) != actual_;
}

// Whether the voucher that should follow the previous number exists in the view.
bool ControlHuecos::Existe(const QString& vista) const {
    const QString clave = sucursal_ + OchoDigitos(previo_ + Moneda::DesdeEntero(1)) + letraBusqueda_;
    const QString condicion = QStringLiteral(" tc = '") + Sql(tipoBusqueda_) + QStringLiteral("' and idcomprobante = '") +
                              Sql(clave) + QLatin1Char('\'');
    return s_.db.ExisteEnTablaST(vista, tipoBusqueda_, QStringLiteral("tc"), nullptr, 8, condicion, false);
}

void ControlHuecos::RegistraHallazgo() {
    const Moneda uno = Moneda::DesdeEntero(1);
    const bool duplicado = previo_ == actual_;
    const Moneda desde = duplicado ? previo_ : previo_ + uno;
    const Moneda hasta = duplicado ? actual_ : actual_ - uno;
    hallazgos_ = true;
    Registra(QStringList{tipo_ + QLatin1Char(' ') + sucursal_, letra_, OchoDigitos(desde), OchoDigitos(hasta),
                         duplicado ? QStringLiteral("DUPLICADO") : QStringLiteral("Inexistentes"),
                         (actual_ - (previo_ + uno)).Texto(s_.regional),
                         TextoConcatena(numeros_["FECHA"], s_.regional), TextoBooleano(stock_),
                         TextoBooleano(cpte_), TextoBooleano(acciones_)}
                 .join(Tab));
}

}  // namespace kv
