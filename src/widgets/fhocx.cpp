/*
 * A date-range picker: a pick-only combo of named periods and two date boxes, with
 * Fh_Desde/Fh_Hasta holding the range as text. Picking a period, by the operator or through
 * ComboText, computes both ends from Hoy() and writes them into the boxes. Editing a box updates
 * the range only when the box loses focus or when Enter passes the checks in txtFechas_KeyDown. An
 * event filter on the boxes turns Qt focus and key events into the
 * GotFocus/LostFocus/KeyDown/KeyPress handlers, and a replaceable clock lets tests fix the day.
 */
#include "widgets/fhocx.h"

#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <optional>

namespace kv {

namespace {

const QString kTituloAviso = QStringLiteral("Aviso al Operador");

// Empty until EstableceReloj installs a clock; while it is empty, Hoy falls back to the system
// date.
FhOcx::RelojFecha& Reloj() {
    static FhOcx::RelojFecha reloj;
    return reloj;
}

// The system's short date text of a day.
QString TextoSistema(const QDate& fecha) { return fecha.toString(Regional::FormatoFechaCorta()); }

// Two-digit day, "/", two-digit month, "/", four-digit year.
QString TextoArmado(int dia, int mes, int anio) {
    // For example, (5, 3, 2024) gives "05/03/2024". The month and year periods use this fixed
    // form, while the week and day periods follow the system's short format.
    return QStringLiteral("%1/%2/%3").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(anio, 4, 10, QLatin1Char('0'));
}

// The last day of a month: its first day, one month on, one day back.
int UltimoDia(int mes, int anio) { return QDate(anio, mes, 1).addMonths(1).addDays(-1).day(); }

// Weekday counted from Sunday = 1.
int DiaSemana(const QDate& fecha) { return fecha.dayOfWeek() % 7 + 1; }

// A runtime colour as Qt's: &HBBGGRR, or a system colour (high bit set) from the palette.
QColor ColorRuntime(quint32 color) {
    // 0x00FF0000 has blue in its top colour byte and gives QColor(0, 0, 255). 0x8000000F has the
    // high bit and index 15, which gives the palette's button colour; any other system index gives
    // the window colour.
    if (color & 0x80000000u) {
        const QPalette paleta = QGuiApplication::palette();
        // 15: button face; the rest of the system colours are not asked for by any caller.
        return (color & 0xFFu) == 15 ? paleta.color(QPalette::Button) : paleta.color(QPalette::Window);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The first matching period, in the order the pick compares them (case ignored).
enum class Periodo { MesActual, AnioActual, AnioPasado, MesPasado, SemanaActual, SemanaPasada, Fecha, SemanaProxima, Todo };

// Returns nullopt for text outside the list, and the pick then leaves the range as it was. Because
// case is ignored, the combo's "Año pasado" matches "Año Pasado".
std::optional<Periodo> PeriodoDeTexto(const QString& texto) {
    static const std::pair<const char*, Periodo> orden[] = {
        {"Mes Actual", Periodo::MesActual},       {"Año Actual", Periodo::AnioActual},
        {"Año Pasado", Periodo::AnioPasado},      {"Mes Pasado", Periodo::MesPasado},
        {"Semana Actual", Periodo::SemanaActual}, {"Semana Pasada", Periodo::SemanaPasada},
        {"Fecha", Periodo::Fecha},                {"Semana Proxima", Periodo::SemanaProxima},
        {"Todo", Periodo::Todo},
    };
    for (const auto& [nombre, periodo] : orden)
        if (texto.compare(QString::fromUtf8(nombre), Qt::CaseInsensitive) == 0) return periodo;
    return std::nullopt;
}

}  // namespace

// The combo's items in display order, which differs from the order PeriodoDeTexto compares them.
const QStringList& FhOcx::Periodos() {
    static const QStringList periodos = {
        QStringLiteral("Fecha"),        QStringLiteral("Semana Actual"), QStringLiteral("Semana Proxima"),
        QStringLiteral("Semana Pasada"), QStringLiteral("Mes Actual"),   QStringLiteral("Año Actual"),
        QStringLiteral("Mes Pasado"),    QStringLiteral("Año pasado"),   QStringLiteral("Todo"),
    };
    return periodos;
}

// Installs a clock and returns the one it replaces, so a test can put the old one back; an empty
// clock brings back the system date.
FhOcx::RelojFecha FhOcx::EstableceReloj(RelojFecha reloj) {
    std::swap(Reloj(), reloj);
    return reloj;
}

QDate FhOcx::Hoy() { return Reloj() ? Reloj()() : QDate::currentDate(); }

FhOcx::FhOcx(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("FhOcx"));
    auto* exterior = new QHBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    PicFondo = new QWidget(this);
    PicFondo->setObjectName(QStringLiteral("PicFondo"));
    PicFondo->setAutoFillBackground(true);
    exterior->addWidget(PicFondo);

    QFont calibri(QStringLiteral("Calibri"));
    auto* capa = new QHBoxLayout(PicFondo);
    capa->setContentsMargins(2, 2, 2, 2);
    CmbComboFH = new QComboBox(PicFondo);
    CmbComboFH->setObjectName(QStringLiteral("CmbComboFH"));
    CmbComboFH->setEditable(false);  // pick-only
    CmbComboFH->setFont(calibri);
    capa->addWidget(CmbComboFH);
    const char* campos[] = {"FECHA_DESDE", "FECHA_HASTA"};
    for (int i = 0; i < 2; ++i) {
        auto* caja = new QLineEdit(PicFondo);
        caja->setObjectName(QStringLiteral("txtFechas_%1").arg(i));
        // Each box carries its field name and a date type as properties.
        caja->setProperty(PropiedadCampo, QString::fromLatin1(campos[i]));
        caja->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Fecha));
        caja->setFont(calibri);
        caja->setMinimumWidth(QFontMetrics(calibri).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        // The widget filters the boxes' events itself; see eventFilter.
        caja->installEventFilter(this);
        txtFechas[size_t(i)] = caja;
        if (i == 0) {
            capa->addWidget(caja);
            Label2 = new QLabel(QStringLiteral("Hasta"), PicFondo);
            Label2->setObjectName(QStringLiteral("Label2"));
            Label2->setFont(calibri);
            capa->addWidget(Label2);
        } else {
            capa->addWidget(caja);
        }
    }
    // Tab runs combo, first box, second box.
    setTabOrder(CmbComboFH, txtFechas[0]);
    setTabOrder(txtFechas[0], txtFechas[1]);
    // Only the operator's picks: a pick of the period already shown computes it again.
    connect(CmbComboFH, &QComboBox::activated, this, [this] { CmbComboFH_Click(); });

    // Initialisation: the nine periods, "Fecha" shown, both boxes and the range empty.
    CmbComboFH->clear();
    CmbComboFH->addItems(Periodos());
    // ComboText("Fecha") fills both boxes with today's date. The boxes are then cleared and
    // TomaRango copies the empty text, so a new control shows "Fecha" with an empty range.
    ComboText(QStringLiteral("Fecha"));
    for (QLineEdit* caja : txtFechas) caja->clear();
    TomaRango();
}

FhOcx::~FhOcx() = default;

// Built on first use.
AyudaCarga& FhOcx::Ayuda() {
    if (!ayuda_) ayuda_ = std::make_unique<AyudaCarga>();
    return *ayuda_;
}

// The range follows the boxes only when this runs: at construction, on focus loss, and after a
// good Enter.
void FhOcx::TomaRango() {
    Fh_Desde = txtFechas[0]->text();
    Fh_Hasta = txtFechas[1]->text();
}

void FhOcx::Aviso(const QString& texto) { Dlg().MsgBox(texto, estilo::Critical, kTituloAviso); }

// MatchFixedString compares without regard to case, and unknown text changes nothing.
// setCurrentIndex does not emit activated, so the period is computed by calling CmbComboFH_Click
// directly.
void FhOcx::ComboText(const QString& texto) {
    const int indice = CmbComboFH->findText(texto, Qt::MatchFixedString);  // any case
    if (indice < 0) return;
    CmbComboFH->setCurrentIndex(indice);
    CmbComboFH_Click();
}

void FhOcx::MostrarFechas() {
    txtFechas[0]->setText(Fh_Desde);
    txtFechas[1]->setText(Fh_Hasta);
}

// Empty text for a value that is not a date; otherwise 1 for Sunday through 7 for Saturday.
QString FhOcx::fDiaSem(const Valor& fecha) const {
    if (!IsDate(fecha)) return {};
    return QString::number(DiaSemana(CDate(fecha).date()));
}

// Joins "01/", the trimmed month and the trimmed year into a date text. Text that LeeFecha cannot
// read throws a type-mismatch ErrorVB instead of returning a value.
qint16 FhOcx::fUltimoDiaDelMes(const QString& mes, const QString& anio) const {
    const auto primero = LeeFecha(QStringLiteral("01/") + mes.trimmed() + QLatin1Char('/') + anio.trimmed());
    if (!primero) throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    return static_cast<qint16>(UltimoDia(primero->date().month(), primero->date().year()));
}

// Unrecognised text still rewrites the boxes from the current Fh_Desde/Fh_Hasta and is stored as
// PeriodoSeleccionado.
void FhOcx::CmbComboFH_Click() {
    const QString texto = CmbComboFH->currentText().trimmed();
    const QDate hoy = Hoy();
    // DiaSemana counts Sunday as 1, so on a Wednesday (4) this steps back 3 days; on a Sunday it
    // stays put.
    const QDate domingo = hoy.addDays(-DiaSemana(hoy) + 1);  // the Sunday of this week
    if (const auto periodo = PeriodoDeTexto(texto)) {
        switch (*periodo) {
        case Periodo::MesActual:
            Fh_Desde = TextoArmado(1, hoy.month(), hoy.year());
            // Leap years come from UltimoDia: in February 2024 the range ends on the 29th.
            Fh_Hasta = TextoArmado(UltimoDia(hoy.month(), hoy.year()), hoy.month(), hoy.year());
            break;
        case Periodo::AnioActual:
            Fh_Desde = TextoArmado(1, 1, hoy.year());
            Fh_Hasta = TextoArmado(31, 12, hoy.year());
            break;
        case Periodo::AnioPasado:
            Fh_Desde = TextoArmado(1, 1, hoy.year() - 1);
            Fh_Hasta = TextoArmado(31, 12, hoy.year() - 1);
            break;
        case Periodo::MesPasado: {
            // addMonths(-1) carries January back to December of the previous year.
            const QDate antes = hoy.addMonths(-1);
            Fh_Desde = TextoArmado(1, antes.month(), antes.year());
            Fh_Hasta = TextoArmado(UltimoDia(antes.month(), antes.year()), antes.month(), antes.year());
            break;
        }
        case Periodo::SemanaActual:
            Fh_Desde = TextoSistema(domingo);
            Fh_Hasta = TextoSistema(domingo.addDays(6));
            break;
        case Periodo::SemanaPasada:
            // The Saturday before this week's Sunday, then six more days back: the whole
            // Sunday-to-Saturday week before.
            Fh_Desde = TextoSistema(domingo.addDays(-1).addDays(-6));
            Fh_Hasta = TextoSistema(domingo.addDays(-1));
            break;
        case Periodo::Fecha:
            Fh_Desde = Fh_Hasta = TextoSistema(hoy);
            break;
        case Periodo::SemanaProxima:
            // Sunday to Saturday of next week: days 7 to 13 after this Sunday.
            Fh_Desde = TextoSistema(domingo.addDays(7));
            Fh_Hasta = TextoSistema(domingo.addDays(13));
            break;
        case Periodo::Todo:
            // Fixed text bounds, not derived from today.
            Fh_Desde = QStringLiteral("01/01/1980");
            Fh_Hasta = QStringLiteral("31/12/2220");
            break;
        }
    }
    MostrarFechas();
    // Stores the trimmed combo text, whatever was picked.
    PeriodoSeleccionado = texto;
}

// An empty period leaves the combo alone. Each date text that IsDate accepts then overwrites its
// box, while a rejected one leaves the period's value. Only the boxes change here, not
// Fh_Desde/Fh_Hasta.
void FhOcx::CargarPeriodo(const QString& periodo, const QString& desde, const QString& hasta) {
    if (!periodo.isEmpty()) ComboText(periodo);
    if (IsDate(desde)) txtFechas[0]->setText(desde);
    if (IsDate(hasta)) txtFechas[1]->setText(hasta);
}

void FhOcx::DefineColorFondo(qint32& color) {
    // Zero is taken as the system button face (index 15 with the high bit) and written back to the
    // caller's variable.
    if (color == 0) color = static_cast<qint32>(0x8000000Fu);
    QPalette paleta = PicFondo->palette();
    paleta.setColor(QPalette::Window, ColorRuntime(static_cast<quint32>(color)));
    PicFondo->setPalette(paleta);
}

void FhOcx::txtFechas_LostFocus(int) { TomaRango(); }

// Selects the whole text so that typing replaces it.
void FhOcx::txtFechas_GotFocus(int index) {
    if (index < 0 || index > 1) return;
    txtFechas[size_t(index)]->setSelection(0, int(txtFechas[size_t(index)]->text().size()));
}

void FhOcx::txtFechas_KeyDown(int index, int KeyCode) {
    // Only Enter (13) is checked. Each failing check warns and returns before TomaRango, so the
    // range keeps its previous value. On success the focus helper handles the key and the range is
    // taken from both boxes.
    if (KeyCode != 13 || index < 0 || index > 1) return;
    const QString texto = txtFechas[size_t(index)]->text();
    if (texto.trimmed().isEmpty()) {
        Aviso(QStringLiteral("Debe ingresar una fecha!!!"));
        return;
    }
    const auto fecha = LeeFecha(texto);
    if (!fecha) {
        Aviso(QStringLiteral("Debe ingresar un formato de fecha válido!!!"));
        return;
    }
    if (index == 1) {
        // A first box without a valid date has no order to check against.
        const auto desde = LeeFecha(txtFechas[0]->text());
        // Equal dates pass; only a second date strictly earlier than a readable first one is
        // refused.
        if (desde && *desde > *fecha) {
            Aviso(QStringLiteral("La fecha hasta no puede ser menor a la fecha desde"));
            return;
        }
    }
    Ayuda().Navega(KeyCode);
    TomaRango();
}

void FhOcx::txtFechas_KeyPress(int index, int& KeyAscii) {
    if (index < 0 || index > 1) return;
    Ayuda().FiltraTecla(txtFechas[size_t(index)], KeyAscii);
}

bool FhOcx::eventFilter(QObject* objeto, QEvent* evento) {
    int index = -1;
    for (int i = 0; i < 2; ++i)
        if (objeto == txtFechas[size_t(i)]) index = i;
    // Objects other than the two boxes pass straight through.
    if (index < 0) return QWidget::eventFilter(objeto, evento);
    QLineEdit* caja = txtFechas[size_t(index)];
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Another window taking or giving back the focus (a message box) is no focus change
        // between the boxes.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) break;
        if (evento->type() == QEvent::FocusIn) txtFechas_GotFocus(index);
        else txtFechas_LostFocus(index);
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Ctrl or Alt with Enter is left to normal handling.
        if (enter && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Enter is the box's own: never the default button of the window around it.
            if (evento->type() == QEvent::KeyPress) txtFechas_KeyDown(index, 13);
            // Accepting the ShortcutOverride keeps Enter from firing a window shortcut such as the
            // default button. KeyDown runs only on the KeyPress itself, so it runs once per press.
            evento->accept();
            return true;
        }
        if (evento->type() != QEvent::KeyPress) break;
        const QString texto = tecla->text();
        // Only single printable characters without Ctrl/Alt go through the filter; anything else,
        // including Backspace and the arrows, reaches the box untouched.
        if (texto.size() != 1 || texto[0].unicode() < 32 || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            break;
        int codigo = texto[0].unicode();
        const int original = codigo;
        txtFechas_KeyPress(index, codigo);
        // If the filter left the code as it was, the box handles the key normally. Otherwise the
        // original key is swallowed, and a non-zero replacement is inserted in its place unless
        // the box is read-only.
        if (codigo == original) break;
        if (codigo != 0 && !caja->isReadOnly()) caja->insert(QString(QChar(char16_t(codigo))));
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace kv
