#include "ivabooks/control_huecos.h"

#include "controles/informe.h"
#include "controles/lecturas.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "data/sentencia.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

#include <algorithm>

namespace kv {

namespace {



// The case folding of the database's comparisons: the ASCII letters alone.
QString Pliega(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

const std::array<QString, 3> Vistas = {QStringLiteral("V_mv_stock"), QStringLiteral("V_mv_cpte"),
                                       QStringLiteral("V_mv_cpteacciones")};
constexpr int ClavesPorConsulta = 200;

// The number each row is ordered by, read by the database, is also the number it is compared
// as: a NUMERO such as `1e3` is 1000 to both, never 1000 in the order and 1 in the comparison.
const QString ColumnaOrden = QStringLiteral("NUMEROORDEN");
const QString Orden = QStringLiteral("CONVERT(FLOAT,NUMERO) AS ") + ColumnaOrden;
const QString Origen = QStringLiteral("ControlHuecos");

// The database could not read a NUMERO as a number (SQL Server's 8114, Oracle's 1722): every
// statement that orders those rows fails, and only those.
bool NumeroIlegible(const FallaSentencia& f) { return f.error.NativeError == 8114 || f.error.NativeError == 1722; }

QString MotivoNumero(const QString& descripcion) {
    return QStringLiteral("No se pudo leer un NUMERO del grupo como número: ") + descripcion.trimmed();
}

}  // namespace

ControlHuecos::ControlHuecos(EntradasHuecos entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
    if (s_.carpeta.isEmpty()) s_.carpeta = CarpetaTemporal();
}

ControlHuecos::~ControlHuecos() = default;

QString ControlHuecos::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme); }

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
    return QStringLiteral("SELECT SUCURSAL,LETRA FROM LIBROIVAVENTAS WHERE TC='") + DentroDeLiteral(tipo) + QStringLiteral("'  ") +
           filtro + QStringLiteral(" GROUP BY SUCURSAL,LETRA ORDER BY SUCURSAL,LETRA");
}

QString ControlHuecos::SentenciaNumeros(const QString& tipo, const QString& sucursal, const QString& letra,
                                        const QString& filtro) {
    // The combined numbering spans two types and every letter: each row brings its own, so the
    // look-ups can ask for the voucher that continues the previous one.
    if (tipo.compare(TipoCombinado, Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT FECHA,NUMERO,IMPORTE,TC,LETRA,") + Orden +
               QStringLiteral(" FROM LIBROIVAVENTAS WHERE SUCURSAL='") + DentroDeLiteral(sucursal) + QLatin1Char('\'') + filtro + QStringLiteral(" ORDER BY CONVERT(FLOAT,NUMERO) ASC");
    return QStringLiteral("SELECT FECHA,NUMERO,IMPORTE,") + Orden + QStringLiteral(" FROM LIBROIVAVENTAS WHERE TC='") +
           DentroDeLiteral(tipo) + QStringLiteral("' AND SUCURSAL='") + DentroDeLiteral(sucursal) + QStringLiteral("' AND LETRA='") + DentroDeLiteral(letra) +
           QStringLiteral("' ") + filtro + QStringLiteral(" ORDER BY CONVERT(FLOAT,NUMERO) ASC");
}

QString ControlHuecos::SentenciaTodos(const QString& tipo, const QString& filtro) {
    if (tipo.compare(TipoCombinado, Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT SUCURSAL,LETRA,FECHA,NUMERO,TC,") + Orden +
               QStringLiteral(" FROM LIBROIVAVENTAS WHERE SUCURSAL <> ''") + filtro + QStringLiteral(" ORDER BY SUCURSAL,CONVERT(FLOAT,NUMERO) ASC");
    return QStringLiteral("SELECT SUCURSAL,LETRA,FECHA,NUMERO,") + Orden + QStringLiteral(" FROM LIBROIVAVENTAS WHERE TC='") +
           DentroDeLiteral(tipo) + QStringLiteral("'  ") + filtro + QStringLiteral(" ORDER BY SUCURSAL,LETRA,CONVERT(FLOAT,NUMERO) ASC");
}

QString ControlHuecos::OchoDigitos(Moneda numero) {
    const qint64 entero = CLng(numero);
    const QString digitos = QString::number(entero < 0 ? -entero : entero).rightJustified(8, QLatin1Char('0'));
    return entero < 0 ? QLatin1Char('-') + digitos : digitos;
}

void ControlHuecos::Registra(const QString& linea) { archivo_.Escribe(linea); }

void ControlHuecos::Encabezado() {
    archivo_.EscribeLineas(ArchivoInforme::EncabezadoFechas(e_.fDesde, e_.fHasta));
    Registra(LineaInforme({QString(11, ' '), QString(5, ' '), QString(9, ' '), QString(9, ' '), QString(6, ' '),
                           QString(9, ' '), QString(8, ' '), QStringLiteral("CONTROL INTERNO"), QString(), QString()}));
    Registra(LineaInforme({QStringLiteral("COMPROBANTE"), QStringLiteral("LETRA"), QStringLiteral("NRO DESDE"),
                           QStringLiteral("NRO HASTA"), QStringLiteral("ESTADO"), QStringLiteral("CANTIDAD"),
                           QStringLiteral("ULT.FECHA"), QStringLiteral("STOCK"), QStringLiteral("CPTE"),
                           QStringLiteral("ACCIONES")}));
}

bool ControlHuecos::Ejecuta() {
    auto cede = [this] { s_.avance.Cede(); };
    auto siCompara = [this](Paso paso) {
        return Paso([this, paso = std::move(paso)] { return compara_ ? paso() : Flujo::Sigue; });
    };
    if (!LeeEntradas({[this] {
                         tipo_ = TipoDe(e_.comprobante);
                         filtro_ = Filtro(e_.fDesde, e_.fHasta, tipo_);
                     }},
                     s_.respondedor))
        return false;
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] { archivo_.Abre(RutaInforme()); },
            [this] { Encabezado(); },
            [this] { s_.avance.Progreso(0, QStringLiteral("SELECCIONANDO COMPROBANTE")); },
            [this] { LeeTodos(); },
            [this] { LeeGrupos(); },
            [this] { CargaExistentes(); },
            PasoMientras(
                [this] { return grupo_ < lista_.size(); },
                {
                    [this] { TomaGrupo(); },
                    cede,
                    [this] { hallazgos_ = false; },
                    [this] { anterior_ = Moneda(); },
                    [this] { AbreNumeros(); },
                    PasoMientras(
                        [this] { return filas_ && !filas_->EOF_() && filas_->AbsolutePosition() <= hasta_; },
                        {
                            [this] { Avanza(); },
                            cede,
                            [this] { CalculaFila(); },
                            siCompara([this] { stock_ = Existe(0); }),
                            siCompara([this] { cpte_ = Existe(1); }),
                            siCompara([this] { acciones_ = Existe(2); }),
                            siCompara(cede),
                            siCompara([this] { RegistraHallazgo(); }),
                            [this] {
                                anterior_ = Numero();
                                if (Combinado()) {
                                    tipoBusqueda_ = TextoConcatena(filas_->Fields(campoTC_).Value(), s_.regional);
                                    letraBusqueda_ = TextoConcatena(filas_->Fields(campoLetra_).Value(), s_.regional);
                                }
                            },
                            [this] { filas_->MoveNext(); },
                        },
                        s_.respondedor),
                    [this] {
                        if (separado_) s_.db.CierraRecordset(numeros_);
                    },
                    [this] {
                        if (noControlado_)
                            Registra(LineaInforme({tipo_ + QLatin1Char(' ') + sucursal_, letra_, QStringLiteral("  "),
                                                   QStringLiteral("  "), QStringLiteral("NO CONTROLADO"), *noControlado_}));
                        else if (!hallazgos_)
                            Registra(LineaInforme({tipo_ + QLatin1Char(' ') + sucursal_, letra_, QStringLiteral("  "),
                                                   QStringLiteral("  "), QStringLiteral("CORRECTO")}));
                    },
                    [this] { s_.avance.Mensaje({}); },
                    [this] { ++grupo_; },
                },
                s_.respondedor),
            [this] { archivo_.Termina(); },
        },
        s_.respondedor);
    // An abandoned run still lets go of its report, and the previous one comes back.
    return FinCorrida(archivo_, r.Completo, s_.dialogos);
}

void ControlHuecos::LeeTodos() {
    lista_.clear();
    grupo_ = 0;
    separado_ = false;
    existentes_.reset();
    // A number that the database cannot read fails the statement of every group at once: then
    // each group is asked on its own, so that the number costs only its group.
    if (const auto falla = AbreSentencia(s_.db, SentenciaTodos(tipo_, filtro_), todos_)) {
        if (!NumeroIlegible(*falla)) throw falla->ComoError(Origen);
        separado_ = true;
    }
}

// The numbers of the rows from the current one to the end, for the walk; false with the
// reason when one cannot be taken as an amount (a number too large), which leaves the rows
// to be checked one group at a time.
bool ControlHuecos::LeeValores(ado::Recordset& rs, QString& motivo) {
    const int orden = rs.IndiceDe(ColumnaOrden);
    valores_.reserve(size_t(std::max(0L, rs.RecordCount())));
    try {
        for (; !rs.EOF_(); rs.MoveNext()) {
            const Valor v = rs.Fields(orden).Value();
            valores_.push_back(v.EsNulo() ? Moneda() : CCur(v, s_.regional));
        }
    } catch (const ErrorVB& e) {
        motivo = MotivoNumero(e.Description);
        return false;
    }
    return true;
}

// The groups, with each row's number read once for the walks that follow. From the single
// statement when it could be read whole; else, one statement per group later, from the groups
// as the group statement gives them.
void ControlHuecos::LeeGrupos() {
    lista_.clear();
    valores_.clear();
    QString motivo;
    if (!separado_) separado_ = !LeeValores(todos_, motivo) || !AgrupaTodos();
    if (!separado_) return;
    valores_.clear();
    s_.db.CierraRecordset(todos_);
    lista_.clear();
    s_.db.AbrirRecordset(SentenciaGrupos(tipo_, filtro_), grupos_);
    for (; !grupos_.EOF_(); grupos_.MoveNext())
        lista_.push_back({TextoConcatena(grupos_["Sucursal"], s_.regional),
                          Combinado() ? QString() : TextoConcatena(grupos_["letra"], s_.regional), 0, 0});
    s_.db.CierraRecordset(grupos_);
}

// The single statement's groups: runs of rows of the same branch and letter (the same to the
// database, which ignores the case of ASCII letters). False when two rows of a group spell it
// differently.
bool ControlHuecos::AgrupaTodos() {
    if (todos_.RecordCount() > 0) todos_.MoveFirst();
    const int sucursal = todos_.IndiceDe(QStringLiteral("SUCURSAL")), letra = todos_.IndiceDe(QStringLiteral("LETRA"));
    for (; !todos_.EOF_(); todos_.MoveNext()) {
        const QString s = TextoConcatena(todos_.Fields(sucursal).Value(), s_.regional);
        const QString l = Combinado() ? QString() : TextoConcatena(todos_.Fields(letra).Value(), s_.regional);
        const long fila = todos_.AbsolutePosition();
        if (!lista_.empty() && s == lista_.back().sucursal && l == lista_.back().letra) {
            lista_.back().hasta = fila;
            continue;
        }
        if (!lista_.empty() && Pliega(s) == Pliega(lista_.back().sucursal) && Pliega(l) == Pliega(lista_.back().letra))
            return false;
        lista_.push_back({s, l, fila, fila});
    }
    return true;
}

// The three look-ups of every finding in a few statements: the keys come from the same walk
// over the numbers that the report makes, and each view is asked for them in batches.
void ControlHuecos::CargaExistentes() {
    if (separado_) return;
    QHash<QString, QSet<QString>> claves;  // per type looked for
    const int tc = todos_.IndiceDe(QStringLiteral("TC")), letra = todos_.IndiceDe(QStringLiteral("LETRA"));
    for (const Grupo& g : lista_) {
        QString tipo = tipo_, letraG = Combinado() ? QString() : g.letra;
        Moneda previo;
        todos_.AbsolutePosition(g.desde);
        for (long fila = g.desde; fila <= g.hasta; ++fila, todos_.MoveNext()) {
            const Moneda actual = valores_[size_t(fila - 1)];
            if (previo > Moneda() && previo + Moneda::DesdeEntero(1) != actual)
                claves[tipo].insert(g.sucursal + OchoDigitos(previo + Moneda::DesdeEntero(1)) + letraG);
            previo = actual;
            if (Combinado()) {
                tipo = TextoConcatena(todos_.Fields(tc).Value(), s_.regional);
                letraG = TextoConcatena(todos_.Fields(letra).Value(), s_.regional);
            }
        }
    }
    std::array<QHash<QString, QSet<QString>>, 3> existentes;
    ado::Recordset rs;
    for (size_t v = 0; v < Vistas.size(); ++v)
        for (auto t = claves.cbegin(); t != claves.cend(); ++t) {
            QSet<QString>& hallados = existentes[v][t.key()];
            const QStringList lista(t.value().cbegin(), t.value().cend());
            for (qsizetype i = 0; i < lista.size(); i += ClavesPorConsulta) {
                QStringList literales;
                for (const QString& c : lista.mid(i, ClavesPorConsulta)) literales << LiteralTexto(c);
                s_.db.AbrirRecordset(QStringLiteral("SELECT idcomprobante FROM ") + Vistas[v] + QStringLiteral(" WHERE tc = '") +
                                         DentroDeLiteral(t.key()) + QStringLiteral("' and idcomprobante IN (") + literales.join(QLatin1Char(',')) +
                                         QLatin1Char(')'),
                                     rs);
                for (; !rs.EOF_(); rs.MoveNext()) hallados.insert(Pliega(TextoConcatena(rs.Fields(0).Value(), s_.regional)));
                s_.db.CierraRecordset(rs);
            }
        }
    existentes_ = std::move(existentes);
}

void ControlHuecos::TomaGrupo() {
    sucursal_ = lista_[grupo_].sucursal;
    letra_ = lista_[grupo_].letra;
    tipoBusqueda_ = tipo_;
    letraBusqueda_ = letra_;
}

// In a run of one statement per group, a group whose numbers the database cannot read is
// left out with its reason, and the run goes on with the next group; any other failure of
// its statement goes to the error dialog, and the group is left out with that error whatever
// the answer, so that it is never called correct.
void ControlHuecos::AbreNumeros() {
    filas_ = nullptr;
    noControlado_.reset();
    if (separado_) {
        valores_.clear();
        if (const auto falla = AbreSentencia(s_.db, SentenciaNumeros(tipo_, sucursal_, letra_, filtro_), numeros_)) {
            if (NumeroIlegible(*falla)) {
                noControlado_ = MotivoNumero(falla->error.Description);
                return;
            }
            noControlado_ = falla->error.Description.trimmed();
            throw falla->ComoError(Origen);
        }
        QString motivo;
        if (!LeeValores(numeros_, motivo)) {
            noControlado_ = motivo;
            return;
        }
        if (numeros_.RecordCount() > 0) numeros_.MoveFirst();
        filas_ = &numeros_;
        desde_ = 1;
        hasta_ = numeros_.RecordCount();
    } else {
        filas_ = &todos_;
        desde_ = lista_[grupo_].desde;
        hasta_ = lista_[grupo_].hasta;
        todos_.AbsolutePosition(desde_);
    }
    campoFecha_ = filas_->IndiceDe(QStringLiteral("FECHA"));
    campoTC_ = filas_->IndiceDe(QStringLiteral("TC"));
    campoLetra_ = filas_->IndiceDe(QStringLiteral("LETRA"));
    pintado_.Reinicia();
}

// The bar every few milliseconds and at the group's last row.
void ControlHuecos::Avanza() {
    const long posicion = filas_->AbsolutePosition() - desde_ + 1, total = hasta_ - desde_ + 1;
    if (!pintado_.Toca(posicion == total)) return;
    s_.avance.Progreso(double(posicion) * 100.0 / double(total), sucursal_ + QLatin1Char(' ') + letra_);
}

// Whether this row is compared with the previous one, and the look-ups' answers cleared.
void ControlHuecos::CalculaFila() {
    compara_ = false;
    stock_ = cpte_ = acciones_ = false;
    previo_ = anterior_;
    if (previo_ <= Moneda()) return;
    actual_ = Numero();
    compara_ = previo_ + Moneda::DesdeEntero(1) != actual_;
}

// The current row's number, as the statement ordered it.
Moneda ControlHuecos::Numero() const { return valores_[size_t(filas_->AbsolutePosition() - 1)]; }

// Whether the voucher that should follow the previous number exists in the view.
bool ControlHuecos::Existe(int vista) const {
    const QString clave = sucursal_ + OchoDigitos(previo_ + Moneda::DesdeEntero(1)) + letraBusqueda_;
    if (existentes_) return (*existentes_)[static_cast<size_t>(vista)].value(tipoBusqueda_).contains(Pliega(clave));
    const QString condicion = QStringLiteral(" tc = '") + DentroDeLiteral(tipoBusqueda_) + QStringLiteral("' and idcomprobante = '") +
                              DentroDeLiteral(clave) + QLatin1Char('\'');
    return s_.db.ExisteEnTablaST(Vistas[static_cast<size_t>(vista)], tipoBusqueda_, QStringLiteral("tc"), nullptr, 8,
                                 condicion, false);
}

void ControlHuecos::RegistraHallazgo() {
    const Moneda uno = Moneda::DesdeEntero(1);
    const bool duplicado = previo_ == actual_;
    const Moneda desde = duplicado ? previo_ : previo_ + uno;
    const Moneda hasta = duplicado ? actual_ : actual_ - uno;
    hallazgos_ = true;
    Registra(LineaInforme({tipo_ + QLatin1Char(' ') + sucursal_, letra_, OchoDigitos(desde), OchoDigitos(hasta),
                           duplicado ? QStringLiteral("DUPLICADO") : QStringLiteral("Inexistentes"),
                           (actual_ - (previo_ + uno)).Texto(s_.regional),
                           TextoConcatena(filas_->Fields(campoFecha_).Value(), s_.regional), TextoBooleano(stock_),
                           TextoBooleano(cpte_), TextoBooleano(acciones_)}));
}

}  // namespace kv
