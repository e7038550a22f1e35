#include "entries/comparacion_empresas.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "data/sentencia.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"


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

// To the result's next row. The entries are read forward as they are listed, so a read can
// break off half-way: the rest of the result is then unknown, and a report that stopped there
// would read as complete. The user is told and the run ends.
void Siguiente(ado::Recordset& rs, Dialogos& dialogos) {
    try {
        rs.MoveNext();
    } catch (const ErrorVB& e) {
        dialogos.MsgBox(QStringLiteral("Se interrumpió la lectura de los datos: ") + e.Description, estilo::Exclamation,
                        Atencion);
        throw ErrorVB(FinDeCorrida, QStringLiteral("lectura interrumpida"));
    }
}

}  // namespace

ComparacionEmpresas::ComparacionEmpresas(EntradasComparacion entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    if (!e_.insertar) e_.insertar = [] { return false; };
    if (!e_.periodoActual) e_.periodoActual = &periodoPropio_;
    if (!s_.respondedor)
        s_.respondedor = RespuestaError(s_.db, s_.dialogos, estilo::AbortRetryIgnore, QStringLiteral("ValidaTCRegistraciones"));
}

ComparacionEmpresas::~ComparacionEmpresas() = default;

bool ComparacionEmpresas::NombreValido(const QString& nombre, bool servidor) {
    if (nombre.trimmed().isEmpty()) return false;
    const QString& signos = servidor ? SignosServidor : SignosBase;
    for (const QChar c : nombre)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && !signos.contains(c)) return false;
    return true;
}

QString ComparacionEmpresas::Identificador(const QString& nombre) {
    return QLatin1Char('[') + QString(nombre).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

// A typed name is pasted into every statement of the run: one that could close the
// identifier and go on as SQL is refused before anything is asked or written.
bool ComparacionEmpresas::AceptaNombres() {
    struct Caja { const QString& nombre; bool servidor; QString aviso; };
    const Caja cajas[] = {
        {e_.servidor, true, QStringLiteral("El nombre del servidor de destino no es válido: ")},
        {e_.base, false, QStringLiteral("El nombre de la base de datos de destino no es válido: ")},
    };
    for (const Caja& c : cajas) {
        if (NombreValido(c.nombre, c.servidor)) continue;
        QStringList signos;
        for (const QChar x : c.servidor ? SignosServidor : SignosBase) signos << QString(x);
        s_.dialogos.MsgBox(c.aviso + QLatin1Char('"') + c.nombre + QLatin1Char('"') +
                               QStringLiteral("\r\nSólo puede llevar letras, números, blancos y los signos ") +
                               signos.join(QLatin1Char(' ')),
                           estilo::Exclamation, QStringLiteral("Aviso al usuario"));
        return false;
    }
    servidor_ = Identificador(e_.servidor);
    base_ = Identificador(e_.base);
    return true;
}

QString ComparacionEmpresas::Destino(const QString& tabla) const {
    return servidor_ + QLatin1Char('.') + base_ + QStringLiteral(".dbo.") + tabla;
}

QString ComparacionEmpresas::Texto(const ado::Recordset& rs, const char* campo) const {
    return TextoConcatena(rs.Fields(QLatin1String(campo)).Value(), s_.regional);
}

// The outer table carries an alias: inside the subquery an unqualified or table-qualified
// CODIGO names the inner table, which would make every account "exist" in DESTINO.
QString ComparacionEmpresas::SentenciaCuentas(const QString& servidor, const QString& base) {
    return QStringLiteral("SELECT  * FROM MA_CUENTAS ORIGEN  WHERE not exists(Select * from ") + Identificador(servidor) +
           QLatin1Char('.') + Identificador(base) + QStringLiteral(".dbo.MA_CUENTAS  where CODIGO = ORIGEN.CODIGO )");
}

namespace {
// The fields of a row of SentenciaFaltantes, in its order.
enum CampoFaltante {
    fTipoReg, fPeriodo, fMes, fNumero, fOrden, fTC, fSucursal, fNumeroCpte, fLetra, fFecha, fConcepto, fGrabacion,
    fCuenta, fDescripcion, fImporte, fDH, fConocida, fAsientos,
};
}  // namespace

// One statement for the whole run. The entries come from the comparison rows (VT_ASIENTOS_SALDO
// has one per voucher and date, so an entry may have several); each is taken once, at the
// place of its first row in voucher order, and brings its lines with it in their order. The
// block's heading is read from the entry's first line on a known account, which is the first
// such line the listing meets. Every row carries how many entries there are, so that the
// progress has its total without a pass of its own over a result that is read forward.
QString ComparacionEmpresas::SentenciaFaltantes(const QString& servidor, const QString& base, const QString& periodo,
                                                const QString& mes) {
    QString donde = QStringLiteral("WHERE ");
    if (Val(mes) != 0) donde += QStringLiteral("(MES_OPERATIVO = ") + LiteralNumero(mes) + QStringLiteral(") AND ");
    donde += QStringLiteral("PERIODO =  ") + LiteralNumero(periodo);
    return QStringLiteral(
               "SELECT F.Tipo_Reg, F.Periodo, F.Mes_Operativo, F.[numero asiento], F.orden, L.TC, L.Sucursal, "
               "L.Numero, L.letra, L.fecha, L.Concepto, L.FECHAHORA_GRABACION, "
               "L.Cuenta, MA_CUENTAS.Descripcion, L.Importe, L.[Debe-Haber], MA_CUENTAS.CODIGO AS Conocida, F.asientos "
               "FROM (SELECT Tipo_Reg, Periodo, Mes_Operativo, [numero asiento], MIN(orden) AS orden, "
               "COUNT(*) OVER () AS asientos "
               "FROM (SELECT Tipo_Reg, Periodo, Mes_Operativo, [numero asiento], "
               "ROW_NUMBER() OVER (ORDER BY TC, Sucursal, Numero, letra, fecha) AS orden "
               "FROM VT_ASIENTOS_SALDO ORIGEN ") +
           donde + QStringLiteral(" and not exists(Select * from ") + Identificador(servidor) + QLatin1Char('.') +
           Identificador(base) +
           QStringLiteral(".dbo.vt_asientos_saldo  where Tipo_Reg = ORIGEN.Tipo_Reg and Periodo = ORIGEN.periodo and  "
                          "Mes_Operativo = ORIGEN.Mes_Operativo and [numero asiento] = ORIGEN.[numero asiento]) ) C "
                          "GROUP BY Tipo_Reg, Periodo, Mes_Operativo, [numero asiento]) F "
                          "LEFT JOIN MV_ASIENTOS L ON L.periodo = F.Periodo AND L.tipo_reg = F.Tipo_Reg AND "
                          "L.mes_operativo = F.Mes_Operativo AND L.[numero asiento] = F.[numero asiento] "
                          "LEFT JOIN MA_CUENTAS ON L.CUENTA = MA_CUENTAS.CODIGO ORDER BY F.orden, L.secuencia");
}

bool ComparacionEmpresas::Confirma() {
    const int r = s_.dialogos.MsgBox(QStringLiteral("Esta seguro que desea insertar los datos nuevos, desde la base ") +
                                         e_.baseOrigen + QStringLiteral(" en la base de datos ") + e_.base,
                                     estilo::YesNo, Atencion);
    return r == respuesta::Yes;
}

void ComparacionEmpresas::AbreInforme(ArchivoInforme& archivo, const QString& nombre) {
    const QString ruta = kv::RutaInforme(s_.carpeta, nombre);
    informes_ << ruta;
    archivo.Abre(ruta);
}

void ComparacionEmpresas::Avanza() {
    s_.avance.Cede();
    s_.avance.Mensaje(QStringLiteral("Procesando... ") + QString::number(contador_) + QStringLiteral(" de ") +
                      QString::number(total_));
    ++contador_;
}

// The shared shape of both runs: the status line, the title, the comparison, and per row
// (per entry, for entries) the given steps, the last of which moves to the next one; the
// row's own result set is let go before the next row. `cuenta` gives how many the progress
// counts.
ResultadoPasos ComparacionEmpresas::Recorre(const QString& titulo, const QString& sentencia,
                                            std::vector<Paso> porFila, const std::function<long()>& cuenta) {
    porFila.insert(porFila.begin(), [this] { Avanza(); });
    porFila.insert(porFila.end() - 1, [this] { s_.db.CierraRecordset(lineas_); });
    const Respondedor sigue = [this](const ErrorVB& e) {
        return e.Number == FinDeCorrida ? respuestas::Anular : respuestas::Omitir;
    };
    return EjecutaPasos(
        {
            [this] { s_.avance.Mensaje(Procesando); },
            [this] { s_.avance.Cede(); },
            [this, titulo] { Registra(titulo); },
            [this, sentencia] { s_.db.AbrirRecordset(sentencia, rs_, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly); },
            [this] {
                // The data layer has shown why; a report that reads "nothing is missing"
                // would be wrong, so the run ends here.
                if (rs_.State() == ado::adStateClosed) throw ErrorVB(FinDeCorrida, QStringLiteral("sin comparacion"));
            },
            [this, cuenta] { total_ = cuenta(); },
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
    // A comparison that could not be read gives the previous reports back; a cancelled one
    // keeps what it wrote, the failed copy among it.
    Cada({[this] { s_.db.CierraRecordset(lineas_); }, [this] { s_.db.CierraRecordset(rs_); }});
    for (ArchivoInforme* archivo : {&informe_, &resumen_}) {
        if (fin == Fin::SinComparacion) archivo->Abandona();
        else Cada({[archivo] { archivo->Termina(); }});
    }
    asiento_.reset();
    // A report that lost lines is never announced as finished: the user is told what each holds.
    bool fallido = false;
    for (ArchivoInforme* archivo : {&informe_, &resumen_})
        fallido |= AvisaInformeFallido(s_.dialogos, *archivo,
                                       e_.insertar() ? QStringLiteral("Cada registro copiado a ") + e_.servidor +
                                                           QLatin1Char('/') + e_.base + QStringLiteral(" está en el informe.")
                                                     : QString());
    return fallido ? Fin::InformeFallido : fin;
}

void ComparacionEmpresas::FallaCopia(const QString& fila, const QString& descripcion) {
    Registra(BannerError);
    Registra(fila);
    Registra(BannerError);
    const int r = s_.dialogos.MsgBox(QStringLiteral("Se ha detectado un error:") + descripcion +
                                         QStringLiteral("\r\nCancelar proceso?"),
                                     estilo::YesNo, QStringLiteral("Error Detectado"));
    if (r == respuesta::Yes) {
        cancelada_ = true;
        throw ErrorVB(FinDeCorrida, QStringLiteral("cancelado"));
    }
}

// Both tables are read with no row; what matters is the names of their columns.
QString ComparacionEmpresas::ColumnasComunes(const QString& tabla) {
    const auto hecha = columnas_.constFind(tabla);
    if (hecha != columnas_.constEnd()) return *hecha;
    auto columnas = [this](const QString& origen) {
        QStringList nombres;
        ado::Recordset rs;
        try {
            rs.Open(QStringLiteral("SELECT * FROM ") + origen + QStringLiteral(" WHERE 1 = 0"), &s_.db.gCnn, 0, 1);
            for (int i = 0; i < rs.FieldCount(); ++i) nombres << rs.Fields(i).Name();
        } catch (const ErrorVB&) {
            s_.db.gCnn.Errors().Clear();
            nombres.clear();
        }
        return nombres;
    };
    const QStringList destino = columnas(Destino(tabla));
    QStringList comunes;
    for (const QString& c : columnas(tabla))
        if (destino.contains(c, Qt::CaseInsensitive)) comunes << Identificador(c);
    return columnas_[tabla] = comunes.join(QStringLiteral(", "));
}

// What is listed goes to disk before its copy is made: a copy the reports would not hold is not
// made, and the run ends there.
void ComparacionEmpresas::AsientaListado() {
    try {
        for (ArchivoInforme* archivo : {&informe_, &resumen_})
            if (archivo->Abierto() || !archivo->Entero()) archivo->AsientaPendiente();
    } catch (const ErrorVB&) {
        throw ErrorVB(FinDeCorrida, QStringLiteral("informe no escrito"));
    }
}

std::optional<QString> ComparacionEmpresas::Copia(const QString& tabla, const QString& condicion) {
    AsientaListado();
    const QString columnas = ColumnasComunes(tabla);
    if (columnas.isEmpty())
        return QStringLiteral("No se pudieron leer las columnas de ") + Destino(tabla) + QStringLiteral(" y de ") + tabla;
    const auto falla = EjecutaSentencia(s_.db, QStringLiteral("INSERT INTO ") + Destino(tabla) + QStringLiteral(" (") +
                                                   columnas + QStringLiteral(") SELECT ") + columnas +
                                                   QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + condicion);
    if (falla) return falla->error.Description;
    // DESTINO has changed: the reports are the record of it, kept by a run that stops.
    informe_.AnotaCambios();
    resumen_.AnotaCambios();
    return std::nullopt;
}

// ---------------------------------------------------------------- accounts

ComparacionEmpresas::Fin ComparacionEmpresas::ComparaCuentas() {
    informes_.clear();
    contador_ = total_ = 0;
    cancelada_ = false;
    columnas_.clear();
    if (!AceptaNombres()) return Fin::NombreInvalido;
    if (e_.insertar() && !Confirma()) return Fin::Desistida;
    Cada({[this] { AbreInforme(informe_, NombreInforme); }});
    const QString titulo = QStringLiteral("Los REGISTROS mostrados a continuacion, no existen en la base ") +
                           e_.servidor + QLatin1Char('/') + e_.base;
    // A chart is small, and each copy writes into the table the comparison reads: the result is
    // read whole before the first account is copied.
    rs_.CursorLocation = ado::adUseClient;
    return Termina(Recorre(titulo, SentenciaCuentas(e_.servidor, e_.base),
                           {[this] { ListaCuenta(); }, [this] { CopiaCuenta(); }, [this] { rs_.MoveNext(); }},
                           [this] { return rs_.RecordCount(); }));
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
    const QString condicion = QStringLiteral("CODIGO = '") + DentroDeLiteral(Texto(rs_, "Codigo")) + QLatin1Char('\'');
    if (const auto falla = Copia(QStringLiteral("MA_CUENTAS"), condicion)) {
        QString fila = QStringLiteral(" Cuenta: ");
        Cada({[&] { fila += Texto(rs_, "Codigo") + QLatin1Char('-') + Texto(rs_, "Descripcion"); }});
        FallaCopia(fila, *falla);
        return;  // its additional data is not copied without it
    }
    ado::Recordset adicionales;
    s_.db.AbrirRecordset(QStringLiteral("Select * FROM MA_CUENTASADIC WHERE ") + condicion, adicionales, &s_.db.gCnn,
                         0, 1);
    if (adicionales.State() == ado::adStateClosed || adicionales.EOF_()) return;
    // Its failure is not looked at: the account itself is in place.
    Copia(QStringLiteral("MA_CUENTASADIC"), condicion);
    s_.db.CierraRecordset(adicionales);
}

// ---------------------------------------------------------------- entries

// The entry the result stands on: its place, its key as the report shows it and as a copy
// names it.
struct ComparacionEmpresas::Asiento {
    Valor orden;
    QString mes, numero;
    Valor mesOperativo, numeroAsiento, periodo, tipoReg;
    // Only a copy needs it, so it is written only then.
    QString Condicion() const {
        return QStringLiteral("mes_operativo = ") + LiteralValor(mesOperativo) + QStringLiteral(" and [numero asiento] = ") +
               LiteralValor(numeroAsiento) + QStringLiteral(" and periodo = ") + LiteralValor(periodo) +
               QStringLiteral(" and tipo_reg = '") + DentroDeLiteral(TextoCanonico(tipoReg)) + QLatin1Char('\'');
    }
};

ComparacionEmpresas::Fin ComparacionEmpresas::ComparaAsientos() {
    informes_.clear();
    contador_ = total_ = 0;
    cancelada_ = false;
    columnas_.clear();
    asiento_.reset();
    if (!AceptaNombres()) return Fin::NombreInvalido;
    if (e_.insertar()) {
        if (const std::optional<Fin> fin = PreparaCopiaAsientos()) return *fin;
    }
    Cada({[this] { AbreInforme(informe_, NombreInforme); }, [this] { AbreInforme(resumen_, NombreResumen); }});
    const QString titulo = QStringLiteral("Los asientos mostrados a continuacion, no existen en la base ") +
                           e_.servidor + QLatin1Char('/') + e_.base;
    // A year's entries are read forward, one row held at a time, as they are listed: the
    // result never sits in memory whatever its size. Each copy writes only an entry the
    // comparison has already found missing.
    rs_.CursorLocation = ado::adUseServer;
    const auto asientos = [this] { return rs_.EOF_() ? 0L : static_cast<long>(ValorNumerico(rs_.Fields(fAsientos).Value())); };
    return Termina(Recorre(titulo, SentenciaFaltantes(e_.servidor, e_.base, e_.periodo, e_.mes),
                           {[this] { LeeAsiento(); }, [this] { ListaAsiento(); }, [this] { CopiaAsiento(); },
                            [this] {
                                // Past whatever of the entry a failing step left unread.
                                while (!rs_.EOF_() && asiento_ && rs_.Fields(fOrden).Value() == asiento_->orden)
                                    Siguiente(rs_, s_.dialogos);
                            }},
                           asientos));
}

// Before entries are copied: the question, the typed fiscal year as the current period, its
// state, and its dates into DESTINO's settings. Nothing when the copy may go ahead; how the
// run ends otherwise.
std::optional<ComparacionEmpresas::Fin> ComparacionEmpresas::PreparaCopiaAsientos() {
    if (!Confirma()) return Fin::Desistida;
    // A year that is no number (or no 16-bit one) leaves the current period as it was.
    Cada({[this] { *e_.periodoActual = static_cast<qint16>(CInt(Valor(e_.periodo), s_.regional)); }});
    QString mensaje, desde, hasta;
    if (!ValidaEstadoPeriodoActual(s_.db, *e_.periodoActual, s_.regional, s_.respondedor, mensaje, desde, hasta)) {
        // False without a warning: the years could not be read and the error was answered by
        // leaving (or passed over). The state of the year is unknown, so nothing is copied.
        if (mensaje.trimmed().isEmpty()) {
            s_.dialogos.MsgBox(QStringLiteral("No se pudo comprobar el estado del Ejercicio: no se insertó ningún asiento."),
                               estilo::Exclamation, Atencion);
            return Fin::SinEjercicio;
        }
        const int r = s_.dialogos.MsgBox(mensaje + QStringLiteral("\r\n-Desea continuar...?"), estilo::YesNo, Atencion);
        if (r != respuesta::Yes) return Fin::Desistida;
    }
    // A year without its row gives no dates: DESTINO's settings are then left as they are
    // rather than emptied.
    if (desde.isEmpty() && hasta.isEmpty()) return std::nullopt;
    const QString tabla = Destino(QStringLiteral("ta_configuracion"));
    Cada({[&] {
              s_.db.EjecutaConsultaSQL(QStringLiteral("update ") + tabla + QStringLiteral(" set valor = '") +
                                       DentroDeLiteral(desde) + QStringLiteral("' where clave = 'FECHAOPERDESDE' "));
          },
          [&] {
              s_.db.EjecutaConsultaSQL(QStringLiteral("update ") + tabla + QStringLiteral(" set valor = '") +
                                       DentroDeLiteral(hasta) + QStringLiteral("' where clave = 'FECHAOPERHASTA' "));
          }});
    return std::nullopt;
}

void ComparacionEmpresas::LeeAsiento() {
    auto a = std::make_unique<Asiento>();
    auto valor = [this](int campo) { return rs_.Fields(campo).Value(); };
    a->orden = valor(fOrden);
    a->mesOperativo = valor(fMes);
    a->numeroAsiento = valor(fNumero);
    a->periodo = valor(fPeriodo);
    a->tipoReg = valor(fTipoReg);
    a->mes = TextoConcatena(a->mesOperativo, s_.regional);
    a->numero = TextoConcatena(a->numeroAsiento, s_.regional);
    asiento_ = std::move(a);
}

// The block of the entry from its first line on a known account; an entry without such a
// line gets none. Leaves the result on the next entry's first row. The block goes to the
// report in one write.
void ComparacionEmpresas::ListaAsiento() {
    static const QString GuionesBloque = QString(64, QLatin1Char('-')), GuionesLineas = QString(63, QLatin1Char('-'));
    static const QString Fin = QStringLiteral("\r\n"), DosBlancos = QStringLiteral("  ");
    auto t = [this](int campo) { return TextoConcatena(rs_.Fields(campo).Value(), s_.regional); };
    // Appended piece by piece: a year's blocks are a hundred megabytes of text.
    QString& bloque = bloque_;
    bloque.resize(0);
    for (; !rs_.EOF_() && rs_.Fields(fOrden).Value() == asiento_->orden; Siguiente(rs_, s_.dialogos)) {
        if (rs_.Fields(fConocida).Value().EsNulo()) continue;
        if (bloque.isEmpty()) {
            const QString cpte = t(fTC) + QStringLiteral(" ,") + t(fSucursal) + QLatin1Char(' ') + t(fNumeroCpte) +
                                 QLatin1Char(' ') + t(fLetra);
            const QString fecha = t(fFecha);
            bloque += GuionesBloque;
            bloque += Fin;
            bloque += QStringLiteral(" Asiento: ");
            bloque += asiento_->mes;
            bloque += QLatin1Char('-');
            bloque += asiento_->numero;
            bloque += QStringLiteral(" TC: ");
            bloque += cpte;
            bloque += QStringLiteral(" Fecha: ");
            bloque += fecha;
            bloque += Fin;
            bloque += QStringView(t(fConcepto)).left(50);
            bloque += Fin;
            bloque += QLatin1Char('(');
            bloque += t(fGrabacion);
            bloque += QStringLiteral("),");
            bloque += Fin;
            bloque += GuionesLineas;
            bloque += Fin;
            resumen_.Registra(asiento_->mes + QLatin1Char('-') + asiento_->numero + QLatin1Char(',') + cpte +
                              QLatin1Char(',') + fecha + QLatin1Char(',') + e_.servidor + QLatin1Char('/') + e_.base);
        }
        // Each line ends with a line break of its own besides the report's.
        bloque += t(fCuenta);
        bloque += DosBlancos;
        bloque += QStringView(t(fDescripcion)).left(50);
        bloque += DosBlancos;
        bloque += t(fImporte);
        bloque += QLatin1Char(' ');
        bloque += t(fDH);
        bloque += Fin;
        bloque += Fin;
    }
    if (bloque.isEmpty() || !informe_.Abierto()) return;
    try {
        informe_.EscribeSinFin(bloque);
    } catch (const ErrorVB&) {
    }
}

// One INSERT ... SELECT for all the entry's lines: it goes in whole or not at all.
void ComparacionEmpresas::CopiaAsiento() {
    if (!e_.insertar()) return;
    if (const auto falla = Copia(QStringLiteral("MV_ASIENTOS"), asiento_->Condicion()))
        FallaCopia(QStringLiteral(" Asiento: ") + asiento_->mes + QLatin1Char('-') + asiento_->numero, *falla);
}

}  // namespace kv
