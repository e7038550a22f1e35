#include "entries/ajuste_balanceo.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/recorrido.h"
#include "controles/transaccion.h"
#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "data/sentencia.h"
#include "entries/control_balanceo.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_sentencias.h"

namespace kv {

namespace {

constexpr qint64 ClaveDuplicada = 2627;
constexpr int UltimaSecuencia = 10;  // a duplicate key at this number is not tried again

const QString SinLineas = QStringLiteral("No se ajustó: el comprobante no tiene líneas con esa fecha");

// A text as one column of a report line.
QString UnaLinea(QString texto) {
    for (QChar& ch : texto)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t')) ch = QLatin1Char(' ');
    return texto.simplified();
}

bool Es(const QString& tc, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (Iguales(tc, QLatin1String(t))) return true;
    return false;
}

}  // namespace

// The row of VT_ASIENTOS_SALDO being adjusted.
struct AjusteBalanceo::Comprobante {
    QDateTime fecha;
    QString fechaTexto, tc, sucursal, numero, letra, tipoReg, mesOperativo, periodo, asiento;
    Moneda saldo, debe, haber;
    QString Identidad() const { return sucursal + numero + letra; }
};

AjusteBalanceo::AjusteBalanceo(EntradasAjuste entradas, ServiciosControl servicios, LectorCfg cfg)
    : e_(std::move(entradas)), s_(std::move(servicios)), cfg_(std::move(cfg)) {
    CompletaServicios(s_);
    progreso_ = PasoProgreso([reloj = s_.reloj] { return reloj().time(); });
}

AjusteBalanceo::~AjusteBalanceo() = default;

QString AjusteBalanceo::CarpetaInforme() {
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.trimmed().isEmpty() ? CarpetaTemporal() : temp;
}

QString AjusteBalanceo::NombreInforme(const QTime& hora) {
    return hora.toString(QStringLiteral("HHmmss")) + QStringLiteral(".xls");
}

// Each row of VT_ASIENTOS_SALDO comes with the voucher's lines on that date, in line order, so
// that no voucher needs a statement of its own to read them: only the columns the adjustment line
// copies (a voucher without a line on the date brings one row without any).
QString AjusteBalanceo::SentenciaAjuste(const QString& anio, const QString& mes, const QString& dif,
                                         const QString& tc) {
    QString s = QStringLiteral("SELECT *, TC + SUCURSAL + NUMERO + LETRA AS CLAVE FROM VT_ASIENTOS_SALDO ");
    if (Val(mes) == 0)
        s += QStringLiteral(" WHERE YEAR(FECHA) =  ") + LiteralNumero(anio);
    else
        s += QStringLiteral(" WHERE MES_OPERATIVO = ") + LiteralNumero(mes) + QStringLiteral(" AND YEAR(FECHA) =  ") +
             LiteralNumero(anio);
    s += QStringLiteral(" AND ABS(SALDO)>0 AND ABS(SALDO) <=") + LiteralImporte(dif);
    if (!tc.trimmed().isEmpty()) s += QStringLiteral(" AND TC='") + DentroDeLiteral(tc.trimmed()) + QStringLiteral("' ");
    // After the voucher key the date makes "the first row of each voucher" the same on every
    // run and every engine.
    return QStringLiteral("SELECT V.*, L.Secuencia AS SecuenciaLinea, L.idcajaS, L.Detalle, L.Moneda, L.Cotizacion, "
                          "L.UNegocio, L.[numero asiento] AS AsientoLinea FROM (") +
           s +
           QStringLiteral(") V LEFT JOIN MV_ASIENTOS L ON L.FECHA = V.FECHA AND L.TC = V.TC AND L.SUCURSAL = V.SUCURSAL "
                          "AND L.NUMERO = V.NUMERO AND L.LETRA = V.LETRA ORDER BY V.CLAVE, V.FECHA, L.SECUENCIA");
}

int AjusteBalanceo::PrimeraLibre(const std::vector<int>& secuencias) {
    int libre = 1;
    for (int s : secuencias) {
        if (s > libre) break;
        ++libre;
    }
    return libre;
}

void AjusteBalanceo::Asienta(const QString& linea) {
    try {
        archivo_.Asienta(linea);
    } catch (const ErrorVB& e) {
        fallaInforme_ = e;
        throw;
    }
}

void AjusteBalanceo::AvisaInforme(const ErrorVB& e) {
    s_.dialogos.MsgBox(QStringLiteral("No se pudo escribir el informe ") + ruta_ + QStringLiteral("\r\n") + e.Description +
                           (ajustados_ == 0 ? QStringLiteral("\r\nNo se ajustó ningún comprobante.")
                                            : QStringLiteral("\r\nEl proceso se detuvo antes del siguiente ajuste; los ") +
                                                  QString::number(ajustados_) +
                                                  QStringLiteral(" comprobantes ajustados están en el informe.")),
                       estilo::Critical, {});
}

bool AjusteBalanceo::AceptaEntradas() {
    campoRechazado_ = nullptr;
    // A year that is no year would adjust the year its leading digits happen to name; the
    // run stops at the warning.
    if (!ControlBalanceo::AnioValido(e_.anio)) {
        campoRechazado_ = "Anio";
        s_.dialogos.MsgBox(QStringLiteral("Debe informar correctamente el año!!!"), estilo::Information,
                           QStringLiteral("Aviso al usuario"));
        return false;
    }
    // So would a month the view cannot hold: the run would adjust nothing and say so as if the
    // month were clean. The balance control refuses it in the same words.
    if (!ControlBalanceo::AceptaMes(e_.mes, s_.dialogos)) {
        campoRechazado_ = "Mes";
        return false;
    }
    if (!s_.db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), e_.cuenta.trimmed(), QStringLiteral("CODIGO"), nullptr, 8,
                             {}, true)) {
        campoRechazado_ = "Cuenta";
        s_.dialogos.MsgBox(QStringLiteral("La cuenta informada es inexistente!!!"), estilo::Information,
                           QStringLiteral("Aviso al Usuario"));
        return false;
    }
    return true;
}

void AjusteBalanceo::Encabezado() {
    for (const QString& l :
         ArchivoInforme::EncabezadoAsientos(s_.reloj(), s_.db.gDBName,
                                            QStringLiteral("Control Balanceo de Asientos, para el Periodo: ") + e_.periodo,
                                            QStringLiteral("Diferencias encontradas...")))
        Asienta(l);
}

bool AjusteBalanceo::Ejecuta() {
    if (!AceptaEntradas()) return false;
    claveAnterior_.clear();
    ajustados_ = fallidos_ = 0;
    fallaInforme_.reset();
    ruta_ = kv::RutaInforme(s_.carpeta, NombreInforme(s_.reloj().time()));
    // A line of the report that cannot be written ends the run whatever the answer: no voucher
    // is adjusted that the report would not list.
    const Respondedor responde = [this](const ErrorVB& e) {
        return fallaInforme_ || !archivo_.Entero() ? respuestas::Anular : s_.respondedor(e);
    };
    std::vector<Paso> pasos{
        [this] { archivo_.Abre(ruta_); },
        [this] { s_.avance.Mensaje(QStringLiteral("Procesando Datos... Por Favor Espere...")); },
        [this] { Asienta(ArchivoInforme::TitulosAsientos()); },
        [this] { s_.avance.Cede(); },
        [this] { Encabezado(); },
        [this] { sentencia_ = SentenciaAjuste(e_.anio, e_.mes, e_.dif, e_.tc); },
        [this] { s_.db.AbrirRecordset(sentencia_, rs_); },
    };
    AgregaRecorrido(pasos, rs_, {[this] { AjustaFila(); }}, responde, {&s_.avance, &progreso_});
    pasos.push_back([this] { s_.avance.Mensaje({}); });
    pasos.push_back([this] { archivo_.Termina(); });
    if (EjecutaPasos(pasos, responde) && archivo_.Estado() == EstadoInforme::Completo) return true;
    // An abandoned run still lets go of its report; one that lists an adjusted voucher stays.
    archivo_.Abandona();
    // A report that could not be opened, or a line of the window's that the disk refused, cut
    // the report too.
    if (fallaInforme_) AvisaInforme(*fallaInforme_);
    else if (archivo_.Falla()) AvisaInforme(*archivo_.Falla());
    return false;
}

// One voucher: its first row in the statement's order is listed and adjusted; the rows of
// the same voucher that follow it are passed over.
void AjusteBalanceo::AjustaFila() {
    auto texto = [this](const char* campo) { return TextoConcatena(rs_.Fields(QLatin1String(campo)).Value(), s_.regional); };
    Comprobante c;
    c.tc = texto("TC");
    c.sucursal = texto("Sucursal");
    c.numero = texto("Numero");
    c.letra = texto("letra");
    const QString clave = c.tc + c.sucursal + c.numero + c.letra;
    if (Iguales(clave, claveAnterior_)) return;
    c.mesOperativo = texto("Mes_Operativo");
    s_.avance.Mensaje(QStringLiteral("Procesando... ") + c.mesOperativo);
    c.saldo = CCur(rs_["Saldo"], s_.regional);
    // Below a ten-thousandth there is nothing a currency amount could carry.
    if (c.saldo == Moneda()) return;
    c.fecha = CDate(rs_["fecha"]);
    c.fechaTexto = TextoFecha(c.fecha);
    c.tipoReg = texto("Tipo_Reg");
    c.periodo = texto("Periodo");
    c.asiento = texto("numero asiento");
    c.debe = CCur(rs_["DEBE"], s_.regional);
    c.haber = CCur(rs_["Haber"], s_.regional);
    const QString linea = LineaInforme({texto("fecha"), c.tc,
                                        c.sucursal + QLatin1Char(' ') + c.numero + QLatin1Char(' ') + c.letra, c.tipoReg,
                                        c.mesOperativo + QLatin1Char('-') + c.asiento, texto("Saldo")});
    claveAnterior_ = clave;

    // A voucher left unadjusted is listed with why in a last column.
    auto sinAjuste = [&](const QString& error) {
        ++fallidos_;
        Asienta(linea + TabInforme + UnaLinea(error));
    };
    QString error;
    std::optional<Aviso> aviso;
    try {
        PrimeraLinea l = LeePrimeraLinea();
        if (!l.hayLineas) {
            // Without a line of its own on that date the voucher has no business unit, entry
            // number or currency to give the adjustment line: it is left as it is.
            error = SinLineas;
        } else {
            const QString cabecera = l.faltaPrimera ? CuentaCabecera(c) : QString();
            // The box waits until the voucher's transaction is over, so no lock is held
            // meanwhile. A transaction that cannot begin stops the voucher with its error.
            Transaccion t(s_.db.gCnn);
            aviso = InsertaLinea(c, l, cabecera, error);
            if (!aviso && e_.corregirIva) aviso = CorrigeIva(c, error);
            if (!aviso) {
                // The line is on disk before the commit: a run stopped at any moment leaves no
                // adjusted voucher out of its report. A line that cannot be written takes the
                // voucher back (the transaction is let go of) and ends the run.
                Asienta(linea);
                t.Confirma();
                archivo_.AnotaCambios();
                ++ajustados_;
            }
        }
    } catch (const ErrorVB& e) {
        // The error dialog of the run shows it; the voucher is listed again as not adjusted
        // (its commit may be what failed), unless it is the report that failed.
        if (!fallaInforme_) sinAjuste(MotivoFalla(e));
        throw;
    }
    if (aviso || !error.isEmpty()) sinAjuste(error);
    // A company another program holds was asked about when its statement met it: no box again,
    // and after Anular the run ends here.
    if (AccionAnulada()) throw ErrorDeBloqueo();
    if (aviso && !aviso->texto.isEmpty()) s_.dialogos.MsgBox(aviso->texto, aviso->estilo, aviso->titulo);
}

QString AjusteBalanceo::TextoFinal() const {
    return QStringLiteral("Proceso Finalizado.\r\nComprobantes ajustados: ") + QString::number(ajustados_) +
           QStringLiteral("\r\nComprobantes con error: ") + QString::number(fallidos_) +
           QStringLiteral(" (marcados en el informe)\r\nConsulte el archivo ") + ruta_;
}

// From the voucher's first row on: the rows of the same voucher and date that follow it carry
// its lines. The recordset is left on the first row.
PrimeraLinea AjusteBalanceo::LeePrimeraLinea() {
    PrimeraLinea l;
    static const char* const Clave[] = {"TC", "Sucursal", "Numero", "letra", "fecha"};
    std::vector<Valor> clave;
    for (const char* campo : Clave) clave.push_back(rs_.Fields(QLatin1String(campo)).Value());
    const auto mismo = [&] {
        for (size_t i = 0; i < clave.size(); ++i)
            if (!(rs_.Fields(QLatin1String(Clave[i])).Value() == clave[i])) return false;
        return true;
    };
    const long inicio = rs_.AbsolutePosition();
    std::vector<int> secuencias;
    for (; !rs_.EOF_() && mismo(); rs_.MoveNext()) {
        if (rs_["SecuenciaLinea"].EsNulo()) continue;
        if (!l.hayLineas) {
            l.hayLineas = true;
            l.idCajas = Utilidades::NzTexto(rs_["idcajaS"]);
            l.detalle = Utilidades::NzTexto(rs_["Detalle"]);
            l.moneda = Utilidades::NzTexto(rs_["Moneda"]);
            l.cotizacion = Utilidades::NzTexto(rs_["Cotizacion"]);
            l.unegocio = Utilidades::NzTexto(rs_["UNegocio"]);
            l.asiento = static_cast<qint64>(ValorNumerico(rs_["AsientoLinea"]));
        }
        secuencias.push_back(CLng(rs_["SecuenciaLinea"], s_.regional));
    }
    rs_.AbsolutePosition(inicio);
    if (l.hayLineas) {
        l.faltaPrimera = secuencias.front() > 1;
        l.secuencia = l.faltaPrimera ? 1 : PrimeraLibre(secuencias);
    }
    return l;
}

QString AjusteBalanceo::CuentaCabecera(const Comprobante& c) {
    const bool compras = Es(c.tc, {"FCC", "NCC", "NDC", "PGFP", "PG", "OPG"});
    const QString tabla = compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
    const QString condicion = QStringLiteral("  TC = '") + DentroDeLiteral(c.tc) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                              DentroDeLiteral(c.Identidad()) + QStringLiteral("' AND FECHA = '") + DentroDeLiteral(c.fechaTexto) +
                              QStringLiteral("' ");
    QString cuenta = Utilidades::NzTexto(s_.db.DatosTabla(tabla, c.Identidad(), QStringLiteral("cuenta"),
                                                          QStringLiteral("Idcomprobante"), 8, condicion, true, false))
                         .trimmed();
    if (!compras && cuenta.isEmpty() && Es(c.tc, {"CBCT", "TK", "FP"})) cuenta = e_.cuentaCF.trimmed();
    return cuenta;
}

QString AjusteBalanceo::CuentaAjuste(const Comprobante& c, int secuencia, const QString& cuentaCabecera) const {
    if (!cuentaCabecera.isEmpty()) return cuentaCabecera;
    QString cuenta;
    if (secuencia == 2) {
        if (Es(c.tc, {"CBCT", "CB", "CBFP"})) cuenta = e_.cuentaEF.trimmed();
        else if (Es(c.tc, {"TK", "TKFC", "FC", "NC", "ND", "FP"})) cuenta = cfg_(QStringLiteral("IVADFCONSF")).trimmed();
    }
    return cuenta.isEmpty() ? e_.cuenta.trimmed() : cuenta;
}

std::optional<AjusteBalanceo::Aviso> AjusteBalanceo::InsertaLinea(const Comprobante& c, PrimeraLinea& l,
                                                                   const QString& cuentaCabecera, QString& error) {
    const bool credito = c.saldo > Moneda();
    for (;;) {
        const QString texto = QStringLiteral("'"), numero = QStringLiteral("@");
        // The statement's own field list, its values written as this run's connection writes them.
        std::vector<ModGlobal::CampoSQL> campos;
        const auto campo = [&](const QString& nombre, const QString& valor, const QString& tipo) {
            ModGlobal::AgregaCampo(campos, s_.db, nombre, valor, tipo);
        };
        campo(QStringLiteral("Fecha"), c.fechaTexto, texto);
        campo(QStringLiteral("FechaSubDiario"), c.fechaTexto, texto);
        campo(QStringLiteral("UNegocio"), l.unegocio, texto);
        campo(QStringLiteral("MES_OPERATIVO"), c.mesOperativo, numero);
        campo(QStringLiteral("[numero asiento]"), QString::number(l.asiento), numero);
        campo(QStringLiteral("Cuenta"), CuentaAjuste(c, l.secuencia, cuentaCabecera), texto);
        campo(QStringLiteral("Secuencia"), QString::number(l.secuencia), numero);
        campo(QStringLiteral("CabImporte"), (credito ? c.debe : c.haber).TextoSQL(), numero);
        campo(QStringLiteral("[DEBE-HABER]"), credito ? QStringLiteral("H") : QStringLiteral("D"), texto);
        campo(QStringLiteral("Importe"), c.saldo.Abs().TextoSQL(), numero);
        campo(QStringLiteral("Periodo"), c.periodo, texto);
        campo(QStringLiteral("TC"), c.tc, texto);
        campo(QStringLiteral("Sucursal"), c.sucursal, texto);
        campo(QStringLiteral("Numero"), c.numero, texto);
        campo(QStringLiteral("Letra"), c.letra, texto);
        campo(QStringLiteral("Tipo_Reg"), c.tipoReg, texto);
        campo(QStringLiteral("Detalle"), l.detalle, texto);
        campo(QStringLiteral("Moneda"), l.moneda, texto);
        campo(QStringLiteral("Cotizacion"), l.cotizacion, numero);
        campo(QStringLiteral("IdCajas"), l.idCajas, texto);
        campo(QStringLiteral("USUARIO_LOGEADO"), UsuarioAjuste, texto);
        campo(QStringLiteral("Fechahora_Grabacion"), TextoFechaHora(s_.reloj()), texto);
        QStringList sentencias{QString()};
        QString condicion;
        ModGlobal::ArmaSentencia(campos, sentencias, QStringLiteral("MV_ASIENTOS"), false, condicion, false);
        QString sentencia;
        for (const QString& s : sentencias) sentencia += s + QStringLiteral("\r\n");

        const auto falla = EjecutaSentencia(s_.db, sentencia);
        if (!falla) return std::nullopt;
        // Another line took the number meanwhile: the next one is tried.
        if (falla->error.NativeError == ClaveDuplicada && ++l.secuencia < UltimaSecuencia) continue;
        // A company that cannot be written fails every voucher alike: the run's error answer
        // tells it once and ends the run.
        if (FallaDeEmpresa(falla->error) != FallaEmpresa::Ninguna) throw falla->ComoError(QStringLiteral("AjusteBalanceo"));
        // The answer changes nothing: the run goes on with the next voucher.
        const QString descripcion = MotivoFalla(falla->error);
        error = descripcion;
        if (falla->error.NativeError == ado::nativo::EsperaBloqueo) return Aviso{};
        return Aviso{descripcion + QStringLiteral("\r\nFecha del Asiento: ") + c.fechaTexto,
                     QStringLiteral("ATENCIÓN"), estilo::AbortRetryIgnore | estilo::Critical};
    }
}

std::optional<AjusteBalanceo::Aviso> AjusteBalanceo::CorrigeIva(const Comprobante& c, QString& error) {
    const QString iva = s_.db.SQLValue(Valor(c.saldo), QStringLiteral("@"));
    // The net taxed amount behind an IVA at 21 per cent.
    const QString neto = s_.db.SQLValue(Valor(Moneda::DesdeDoble(c.saldo.ADoble() / 0.21)), QStringLiteral("@"));
    const QString asientos =
        QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_IMPIVA = ") + iva + QStringLiteral(", LIVA_IMPNETOGRAV = ") + neto +
        QStringLiteral(" WHERE TC = '") + DentroDeLiteral(c.tc) + QStringLiteral("' AND SUCURSAL = '") + DentroDeLiteral(c.sucursal) +
        QStringLiteral("' AND NUMERO = '") + DentroDeLiteral(c.numero) + QStringLiteral("' AND LETRA = '") + DentroDeLiteral(c.letra) +
        QStringLiteral("' AND SECUENCIA = 1");
    const QString comprobante = QStringLiteral("UPDATE V_MV_CPTE SET ImporteIVA = ") + iva +
                                QStringLiteral(", IMPORTE_S_IVA = ") + neto + QStringLiteral(" WHERE TC = '") +
                                DentroDeLiteral(c.tc) + QStringLiteral("' AND IDCOMPROBANTE = '") + DentroDeLiteral(c.Identidad()) +
                                QStringLiteral("'");
    for (const QString& s : {asientos, comprobante}) {
        if (const auto falla = EjecutaSentencia(s_.db, s)) {
            error = MotivoFalla(falla->error);
            if (falla->error.NativeError == ado::nativo::EsperaBloqueo) return Aviso{};
            return Aviso{error, {}, estilo::OK};
        }
    }
    return std::nullopt;
}

}  // namespace kv
