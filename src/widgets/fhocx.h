#pragma once
// The date-range control: the operator picks a named period from a list (today, this week,
// last month, this year, everything...) or types the two dates. The range is kept as two
// day-first texts, Fh_Desde and Fh_Hasta, which a window reads from the control (also by
// name, as Qt properties of the same names).
#include "platform/basic/valor.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace kv {

class AyudaCarga;

class FhOcx : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Fh_Desde MEMBER Fh_Desde)
    Q_PROPERTY(QString Fh_Hasta MEMBER Fh_Hasta)
    Q_PROPERTY(QString PeriodoSeleccionado MEMBER PeriodoSeleccionado)

public:
    // The nine periods in list order.
    static const QStringList& Periodos();

    explicit FhOcx(QWidget* padre = nullptr);
    ~FhOcx() override;

    // Constituent controls.
    QComboBox* CmbComboFH = nullptr;           // pick-only list of the periods
    std::array<QLineEdit*, 2> txtFechas{};     // 0: FECHA_DESDE, 1: FECHA_HASTA
    QLabel* Label2 = nullptr;                  // "Hasta"
    QWidget* PicFondo = nullptr;               // the background

    // Public state: the range ("dd/mm/yyyy" texts, empty until chosen or typed) and the
    // trimmed text of the period last computed by a pick.
    QString Fh_Desde;
    QString Fh_Hasta;
    QString PeriodoSeleccionado;

    // Sets the list's text: one of the nine periods (any case) selects it and computes its
    // range as a pick does; any other text changes nothing.
    void ComboText(const QString& texto);
    // Copies Fh_Desde into the first box and Fh_Hasta into the second.
    void MostrarFechas();
    // The weekday of a date as text, "1" (Sunday) to "7" (Saturday); "" when it is no date.
    QString fDiaSem(const Valor& fecha) const;
    // The number of the month's last day. Error 13 when month and year make no date.
    qint16 fUltimoDiaDelMes(const QString& mes, const QString& anio) const;
    // Computes the range of the period the list shows and writes it into the boxes; a text
    // that is no period leaves the range as it is. Runs on every pick by the operator.
    void CmbComboFH_Click();
    // Selects the period (when not empty), then writes each date text that is a date into
    // its box. The range takes the typed dates when the boxes next lose the focus or on Enter.
    void CargarPeriodo(const QString& periodo, const QString& desde, const QString& hasta);
    // The background colour (&HBBGGRR, or &H80000000 + a system colour index); 0 becomes the
    // button-face colour &H8000000F, also in the caller's variable.
    void DefineColorFondo(qint32& color);
    // Both boxes into the range, whichever lost the focus.
    void txtFechas_LostFocus(int index);

    // The other handlers of the boxes.
    void txtFechas_GotFocus(int index);                 // selects the whole text
    void txtFechas_KeyDown(int index, int KeyCode);     // Enter: checks, moves on, takes the range
    void txtFechas_KeyPress(int index, int& KeyAscii);  // the utility library's key filter

    // The day the periods are computed from: the workstation's date unless a test or a
    // scheduled run installs its own (an empty function restores it). Gives the previous one.
    using RelojFecha = std::function<QDate()>;
    static RelojFecha EstableceReloj(RelojFecha reloj);
    static QDate Hoy();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    AyudaCarga& Ayuda();
    void TomaRango();
    void Aviso(const QString& texto);
    std::unique_ptr<AyudaCarga> ayuda_;  // created on first use
};

}  // namespace kv
