#include "entries/comparacion_empresas.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"

#include <unordered_map>

namespace kv {

namespace {

const QString Procesando = QStringLiteral("Procesando Datos... Por Favor Espere...");
const QString BannerError = QStringLiteral("********* error *************");
const QString Atencion = QStringLiteral("Atención");

// Failing steps of a run are passed over; an error that ends the run leaves it.
constexpr qint64 FinDeCorrida = -1;

// Runs steps that each pass over their own failure.
void Cada(std::initializer_list<Paso> pasos) {
    EjecutaPasos(pasos, [](const ErrorVB&) { return respuestas::Omitir; });
}

}  // namespace

ComparacionEmpresas::ComparacionEmpresas(EntradasComparacion entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    if (!e_.insertar) e_.insertar = [] { return false; };
    if (!s_.respondedor)
        s_.respondedor = RespuestaError(s_.dialogos, estilo::AbortRetryIgnore, QStringLiteral("ValidaTCRegistraciones"));
}

ComparacionEmpresas::~ComparacionEmpresas() {
    Cada({[this] { informe_.Cierra(); }, [this] { resumen_.Cierra(); }});
}

QString ComparacionEmpresas::Destino(const QString& tabla) const {
    return e_.servidor + QLatin1Char('.') + e_.base + QStringLiteral(".dbo.") + tabla;
}

QString ComparacionEmpresas::Texto(const ado::Recordset& rs, const char* campo) const {
    return TextoConcatena(rs.Fields(QLatin1String(campo)).Value(), s_.regional);
}

// The outer table carries an alias: inside the subquery an unqualified or table-qualified
// CODIGO names the inner table, which would make every account "exist" in DESTINO.
QString ComparacionEmpresas::SentenciaCuentas(const QString& servidor, const QString& base) {
    return QStringLiteral("SELECT  * FROM MA_CUENTAS ORIGEN  WHERE not exists(Select * from ") + servidor +
           QLatin1Char('.') + base + QStringLiteral(".dbo.MA_CUENTAS  where CODIGO = ORIGEN.CODIGO )");
}

QString ComparacionEmpresas::SentenciaAsientos(const QString& servidor, const QString& base, const QString& periodo,
                                               const QString& mes) {
    QString s = QStringLiteral("SELECT  * FROM VT_ASIENTOS_SALDO ORIGEN ");
    if (Val(mes) == 0)
        s += QStringLiteral("WHERE PERIODO =  ") + LiteralNumero(periodo);
    else
        s += QStringLiteral("WHERE (MES_OPERATIVO = ") + LiteralNumero(mes) + QStringLiteral(") AND PERIODO =  ") +
             LiteralNumero(periodo);
    return s + QStringLiteral(" and not exists(Select * from ") + servidor + QLatin1Char('.') + base +
           QStringLiteral(".dbo.vt_asientos_saldo  where Tipo_Reg = ORIGEN.Tipo_Reg and Periodo = ORIGEN.periodo and  "
                          "Mes_Operativo = ORIGEN.Mes_Operativo and [numero asiento] = ORIGEN.[numero asiento]) ");
}

void ComparacionEmpresas::Registra(const QString& mensaje) {
    if (!informe_.Abierto()) return;
    try {
        informe_.Escribe(mensaje);
    } catch (const ErrorVB&) {
    }
}

bool ComparacionEmpresas::Confirma() {
    const int r = s_.dialogos.MsgBox(QStringLiteral("Esta seguro que desea insertar los datos nuevos, desde la base ") +
                                         e_.baseOrigen + QStringLiteral(" en la base de datos ") + e_.base,
                                     estilo::YesNo, Atencion);
    return r == respuesta::Yes;
}

void ComparacionEmpresas::AbreInforme(ArchivoTexto& archivo, const QString& nombre) {
    const QString ruta = kv::RutaInforme(s_.carpeta, nombre);
    informes_ << ruta;
    archivo.Abre(ruta);
}

void ComparacionEmpresas::Avanza() {
    s_.avance.Cede();
    s_.avance.Mensaje(QStringLiteral("Procesando... ") + QString::number(contador_) + QStringLiteral(" de ") +
                      QString::number(rs_.RecordCount()));
    ++contador_;
}

// The shared shape of both runs: the status line, the title, the comparison, and per row
// the given steps; the row's own result set is let go before the next row.
ResultadoPasos ComparacionEmpresas::Recorre(const QString& titulo, const QString& sentencia,
                                            std::vector<Paso> porFila) {
    porFila.insert(porFila.begin(), [this] { Avanza(); });
    porFila.push_back([this] { s_.db.CierraRecordset(lineas_); });
    porFila.push_back([this] { rs_.MoveNext(); });
    const Respondedor sigue = [this](const ErrorVB& e) {
        return e.Number == FinDeCorrida ? respuestas::Anular : respuestas::Omitir;
    };
    return EjecutaPasos(
        {
            [this] { s_.avance.Mensaje(Procesando); },
            [this] { s_.avance.Cede(); },
            [this, titulo] { Registra(titulo); },
            [this, sentencia] { s_.db.AbrirRecordset(sentencia, rs_, nullptr, 0, 1); },
            [this] {
                // The data layer has shown why; a report that reads "nothing is missing"
                // would be wrong, so the run ends here.
                if (rs_.State() == ado::adStateClosed) throw ErrorVB(FinDeCorrida, QStringLiteral("sin comparacion"));
            },
            [this] {
                if (!rs_.EOF_()) rs_.MoveFirst();
            },
            PasoMientras([this] { return !rs_.EOF_(); }, std::move(porFila), sigue),
            [this] { s_.db.CierraRecordset(rs_); },
        },
        sigue);
}

ComparacionEmpresas::Fin ComparacionEmpresas::Termina(const ResultadoPasos& r) {
    const Fin fin = r.Completo ? Fin::Terminada : cancelada_ ? Fin::Cancelada : Fin::SinComparacion;
    // A cancelled run keeps its last status text; its reports are closed all the same, so
    // that what was written is on disk.
    if (fin != Fin::Cancelada) Cada({[this] { s_.avance.Mensaje({}); }});
    Cada({[this] { s_.db.CierraRecordset(lineas_); }, [this] { s_.db.CierraRecordset(rs_); },
          [this] { informe_.Cierra(); }, [this] { resumen_.Cierra(); }});
    todas_.reset();
    return fin;
}

// A copy failed when the connection's error collection holds anything after it.
void ComparacionEmpresas::VerificaCopia(const QString& fila) {
    ado::Errors& errores = s_.db.gCnn.Errors();
    if (errores.Count() == 0) return;
    Registra(BannerError);
    Registra(fila);
    Registra(BannerError);
    const int r = s_.dialogos.MsgBox(QStringLiteral("Se ha detectado un error:") + errores.Item(0).Description +
                                         QStringLiteral("\r\nCancelar proceso?"),
                                     estilo::YesNo, QStringLiteral("Error Detectado"));
    if (r == respuesta::Yes) {
        cancelada_ = true;
        throw ErrorVB(FinDeCorrida, QStringLiteral("cancelado"));
    }
    errores.Clear();
}

// ---------------------------------------------------------------- accounts

ComparacionEmpresas::Fin ComparacionEmpresas::ComparaCuentas() {
    informes_.clear();
    contador_ = 0;
    cancelada_ = false;
    if (e_.insertar() && !Confirma()) return Fin::Desistida;
    Cada({[this] { AbreInforme(informe_, NombreInforme); }});
    const QString titulo = QStringLiteral("Los REGISTROS mostrados a continuacion, no existen en la base ") +
                           e_.servidor + QLatin1Char('/') + e_.base;
    return Termina(Recorre(titulo, SentenciaCuentas(e_.servidor, e_.base),
                           {[this] { ListaCuenta(); }, [this] { CopiaCuenta(); }}));
}

void ComparacionEmpresas::ListaCuenta() {
    s_.db.AbrirRecordset(QStringLiteral("Select * FROM MA_CUENTAS WHERE CODIGO = '") +
                             DentroDeLiteral(Texto(rs_, "Codigo")) + QStringLiteral("' ORDER BY CODIGO"),
                         lineas_, &s_.db.gCnn, 0, 1);
    if (lineas_.EOF_()) return;
    lineas_.MoveFirst();
    Registra(Texto(rs_, "Codigo") + QLatin1Char('-') + Texto(rs_, "Descripcion"));
}

void ComparacionEmpresas::CopiaCuenta() {
    if (!e_.insertar()) return;
    const QString codigo = DentroDeLiteral(Texto(rs_, "Codigo"));
    long afectados = 0;
    s_.db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO ") + Destino(QStringLiteral("MA_CUENTAS ")) +
                                 QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '") + codigo +
                                 QLatin1Char('\''),
                             &afectados);
    if (s_.db.gCnn.Errors().Count() > 0) {
        QString fila = QStringLiteral(" Cuenta: ");
        Cada({[&] { fila += Texto(rs_, "Codigo") + QLatin1Char('-') + Texto(rs_, "Descripcion"); }});
        VerificaCopia(fila);
        return;  // its additional data is not copied without it
    }
    ado::Recordset adicionales;
    s_.db.AbrirRecordset(QStringLiteral("Select * FROM MA_CUENTASADIC WHERE CODIGO = '") + codigo + QLatin1Char('\''),
                         adicionales, &s_.db.gCnn, 0, 1);
    if (adicionales.State() == ado::adStateClosed || adicionales.EOF_()) return;
    s_.db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO ") + Destino(QStringLiteral("MA_CUENTASADIC ")) +
                                 QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE CODIGO = '") + codigo +
                                 QLatin1Char('\''),
                             &afectados);
    s_.db.CierraRecordset(adicionales);
}

// ---------------------------------------------------------------- entries

ComparacionEmpresas::Fin ComparacionEmpresas::ComparaAsientos() {
    informes_.clear();
    contador_ = 0;
    cancelada_ = false;
    todas_.reset();
    todasLeidas_ = false;
    if (e_.insertar() && !PreparaCopiaAsientos()) return Fin::Desistida;
    Cada({[this] { AbreInforme(informe_, NombreInforme); }, [this] { AbreInforme(resumen_, NombreResumen); }});
    const QString titulo = QStringLiteral("Los asientos mostrados a continuacion, no existen en la base ") +
                           e_.servidor + QLatin1Char('/') + e_.base;
    return Termina(Recorre(titulo, SentenciaAsientos(e_.servidor, e_.base, e_.periodo, e_.mes),
                           {[this] { ListaAsiento(); }, [this] { CopiaAsiento(); }}));
}

// Before entries are copied: the question, the typed fiscal year as the current period, its
// state, and its dates into DESTINO's settings. False when the user declines.
bool ComparacionEmpresas::PreparaCopiaAsientos() {
    if (!Confirma()) return false;
    // A year that is no number (or no 16-bit one) leaves the current period as it was.
    Cada({[this] { ModGlobal::gPeriodo = static_cast<qint16>(CInt(Valor(e_.periodo), s_.regional)); }});
    QString mensaje, desde, hasta;
    if (!ValidaEstadoPeriodoActual(s_.db, ModGlobal::gPeriodo, s_.regional, s_.respondedor, mensaje, desde,
                                   hasta) &&
        !mensaje.trimmed().isEmpty()) {
        const int r = s_.dialogos.MsgBox(mensaje + QStringLiteral("\r\n-Desea continuar...?"), estilo::YesNo, Atencion);
        if (r != respuesta::Yes) return false;
    }
    // A year without its row gives no dates: DESTINO's settings are then left as they are
    // rather than emptied.
    if (desde.isEmpty() && hasta.isEmpty()) return true;
    const QString tabla = Destino(QStringLiteral("ta_configuracion"));
    Cada({[&] {
              s_.db.EjecutaConsultaSQL(QStringLiteral("update ") + tabla + QStringLiteral(" set valor = '") +
                                       DentroDeLiteral(desde) + QStringLiteral("' where clave = 'FECHAOPERDESDE' "));
          },
          [&] {
              s_.db.EjecutaConsultaSQL(QStringLiteral("update ") + tabla + QStringLiteral(" set valor = '") +
                                       DentroDeLiteral(hasta) + QStringLiteral("' where clave = 'FECHAOPERHASTA' "));
          }});
    return true;
}

namespace {
// The key of the comparison row as the statements of one entry name it.
QString CondicionAsiento(const ado::Recordset& rs) {
    return QStringLiteral("mes_operativo = ") + TextoCanonico(rs["Mes_Operativo"]) +
           QStringLiteral(" and [numero asiento] = ") + TextoCanonico(rs["numero asiento"]) +
           QStringLiteral(" and periodo = ") + TextoCanonico(rs["Periodo"]) + QStringLiteral(" and tipo_reg = '") +
           DentroDeLiteral(TextoCanonico(rs["Tipo_Reg"])) + QLatin1Char('\'');
}

const QString SentenciaLineas = QStringLiteral(
    "Select *, MA_CUENTAS.DESCRIPCION AS cuenta from MV_ASIENTOS INNER JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = "
    "MA_CUENTAS.CODIGO WHERE ");

// The fields a block reads, in the order of the indexes EscribeBloque receives.
enum CampoLinea { cTC, cSucursal, cNumero, cLetra, cFecha, cConcepto, cGrabacion, cCuenta, cDescripcion, cImporte, cDH, cCampos };
const char* const NombresCampo[cCampos] = {"TC",    "Sucursal",  "Numero",      "letra",   "fecha",     "Concepto",
                                           "FECHAHORA_GRABACION", "Cuenta", "Descripcion", "Importe", "Debe-Haber"};

void Indices(const ado::Recordset& rs, int* campo) {
    for (int i = 0; i < cCampos; ++i) campo[i] = rs.IndiceDe(QLatin1String(NombresCampo[i]));
}

// An entry's key as its own statement matches it: numbers by value, the sub-journal as the
// NOCASE collation compares it (letter case and trailing blanks ignored). Only what can be
// told apart exactly qualifies: whole numbers and ASCII texts.
struct ClaveAsiento {
    qint64 mes = 0, numero = 0;
    QByteArray tipo;
    bool operator==(const ClaveAsiento&) const = default;
};
struct HashClave {
    size_t operator()(const ClaveAsiento& c) const {
        return qHash(c.tipo) ^ (std::hash<qint64>()(c.mes) * 31u) ^ (std::hash<qint64>()(c.numero) * 1000003u);
    }
};

bool Entero(const Valor& v, qint64& n) {
    if (v.tipo() != Valor::Tipo::Entero) return false;
    n = std::get<qint64>(v.dato());
    return true;
}

bool Clave(const Valor& tipo, const Valor& mes, const Valor& numero, ClaveAsiento& c) {
    if (tipo.tipo() != Valor::Tipo::Texto || !Entero(mes, c.mes) || !Entero(numero, c.numero)) return false;
    const QString& t = std::get<QString>(tipo.dato());
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
    c.tipo.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = t[i].unicode();
        if (u >= 0x80) return false;
        c.tipo[i] = static_cast<char>(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }
    return true;
}
}  // namespace

// Every line of the year (or month) in key and sequence order; each key owns one run of rows.
struct ComparacionEmpresas::TodasLasLineas {
    struct Tramo {
        long desde = 0, hasta = 0;  // 1-based, hasta excluded
        bool dudoso = false;        // a repeated sequence: the order of its ties is the statement's own
    };
    ado::Recordset rs;
    std::unordered_map<ClaveAsiento, Tramo, HashClave> tramos;
    int campo[cCampos] = {};

    // False when the rows do not fall into one run per key as the order promised.
    bool Agrupa() {
        const int tipo = rs.IndiceDe(QStringLiteral("Tipo_Reg")), mes = rs.IndiceDe(QStringLiteral("Mes_Operativo")),
                  numero = rs.IndiceDe(QStringLiteral("numero asiento")),
                  secuencia = rs.IndiceDe(QStringLiteral("secuencia"));
        if (tipo < 0 || mes < 0 || numero < 0 || secuencia < 0) return false;
        Indices(rs, campo);
        ClaveAsiento actual, c;
        Tramo* tramo = nullptr;
        Valor ultima;
        const long n = rs.RecordCount();
        for (long fila = 1; fila <= n; ++fila) {
            rs.AbsolutePosition(fila);
            if (!Clave(rs.Fields(tipo).Value(), rs.Fields(mes).Value(), rs.Fields(numero).Value(), c)) return false;
            const Valor sec = rs.Fields(secuencia).Value();
            if (tramo && c == actual) {
                if (sec == ultima) tramo->dudoso = true;
            } else {
                auto [it, nueva] = tramos.try_emplace(c);
                if (!nueva) return false;
                tramo = &it->second;
                tramo->desde = fila;
                actual = c;
            }
            tramo->hasta = fila + 1;
            ultima = sec;
        }
        return true;
    }
};

void ComparacionEmpresas::ListaAsiento() {
    if (ListaDesdeTodas()) return;
    s_.db.AbrirRecordset(SentenciaLineas + CondicionAsiento(rs_) + QStringLiteral(" order by secuencia"), lineas_,
                         &s_.db.gCnn, 0, 1);
    if (lineas_.EOF_()) return;  // an entry whose lines are not found gets no block
    lineas_.MoveFirst();
    int campo[cCampos];
    Indices(lineas_, campo);
    EscribeBloque(lineas_, campo, [this] { return !lineas_.EOF_(); });
}

// One statement instead of one per entry: every line of the year (and month) the comparison
// covers, each entry's lines kept in the order its own statement gives. Read silently; when
// it cannot be read, or does not group as expected, each entry reads its own lines.
bool ComparacionEmpresas::ListaDesdeTodas() {
    if (!todasLeidas_) {
        todasLeidas_ = true;
        auto todas = std::make_unique<TodasLasLineas>();
        QString filtro = QStringLiteral("MV_ASIENTOS.periodo = ") + LiteralNumero(e_.periodo);
        if (Val(e_.mes) != 0) filtro += QStringLiteral(" and MV_ASIENTOS.mes_operativo = ") + LiteralNumero(e_.mes);
        try {
            todas->rs.Open(SentenciaLineas + filtro +
                               QStringLiteral(" order by MV_ASIENTOS.tipo_reg, MV_ASIENTOS.mes_operativo, "
                                              "MV_ASIENTOS.[numero asiento], MV_ASIENTOS.secuencia"),
                           &s_.db.gCnn, 0, 1);
            if (todas->rs.State() != ado::adStateClosed && todas->Agrupa()) todas_ = std::move(todas);
        } catch (const ErrorVB&) {
            s_.db.gCnn.Errors().Clear();
        }
    }
    if (!todas_) return false;
    ClaveAsiento c;
    qint64 periodo = 0;
    if (!Entero(rs_["Periodo"], periodo) ||
        !Clave(rs_["Tipo_Reg"], rs_["Mes_Operativo"], rs_["numero asiento"], c))
        return false;
    const auto it = todas_->tramos.find(c);
    if (it == todas_->tramos.end()) return true;  // no lines: no block
    if (it->second.dudoso) return false;
    ado::Recordset& l = todas_->rs;
    l.AbsolutePosition(it->second.desde);
    const long hasta = it->second.hasta;
    EscribeBloque(l, todas_->campo, [&l, hasta] { return l.AbsolutePosition() > 0 && l.AbsolutePosition() < hasta; });
    return true;
}

void ComparacionEmpresas::EscribeBloque(ado::Recordset& l, const int* campo,
                                        const std::function<bool()>& quedan) {
    auto t = [&](int i) { return TextoConcatena(l.Fields(campo[i]).Value(), s_.regional); };
    auto registraResumen = [&] {
        if (!resumen_.Abierto()) return;
        resumen_.Escribe(Texto(rs_, "Mes_Operativo") + QLatin1Char('-') + Texto(rs_, "numero asiento") +
                         QLatin1Char(',') + t(cTC) + QStringLiteral(" ,") + t(cSucursal) + QLatin1Char(' ') +
                         t(cNumero) + QLatin1Char(' ') + t(cLetra) + QLatin1Char(',') + t(cFecha) + QLatin1Char(',') +
                         e_.servidor + QLatin1Char('/') + e_.base);
    };
    Cada({
        [this] { Registra(QString(64, QLatin1Char('-'))); },
        [&] {
            Registra(QStringLiteral(" Asiento: ") + Texto(rs_, "Mes_Operativo") + QLatin1Char('-') +
                     Texto(rs_, "numero asiento") + QStringLiteral(" TC: ") + t(cTC) + QStringLiteral(" ,") +
                     t(cSucursal) + QLatin1Char(' ') + t(cNumero) + QLatin1Char(' ') + t(cLetra) +
                     QStringLiteral(" Fecha: ") + t(cFecha));
        },
        [&] { Registra(t(cConcepto).left(50)); },
        [&] { Registra(QLatin1Char('(') + t(cGrabacion) + QStringLiteral("),")); },
        [this] { Registra(QString(63, QLatin1Char('-'))); },
        registraResumen,
    });
    EjecutaMientras(quedan,
                    {[&] {
                         Registra(t(cCuenta) + QStringLiteral("  ") + t(cDescripcion).left(50) + QStringLiteral("  ") +
                                  t(cImporte) + QLatin1Char(' ') + t(cDH) + QStringLiteral("\r\n"));
                     },
                     [&l] { l.MoveNext(); }},
                    [](const ErrorVB&) { return respuestas::Omitir; });
}

void ComparacionEmpresas::CopiaAsiento() {
    if (!e_.insertar()) return;
    long afectados = 0;
    s_.db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO ") + Destino(QStringLiteral("MV_ASIENTOS ")) +
                                 QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE ") + CondicionAsiento(rs_),
                             &afectados);
    if (s_.db.gCnn.Errors().Count() == 0) return;
    QString fila = QStringLiteral(" Asiento: ");
    Cada({[&] { fila += Texto(rs_, "Mes_Operativo") + QLatin1Char('-') + Texto(rs_, "numero asiento"); }});
    VerificaCopia(fila);
}

}  // namespace kv
