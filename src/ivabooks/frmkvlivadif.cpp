#include "ivabooks/frmkvlivadif.h"

#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "ivabooks/control_netos.h"
#include "ivabooks/fin_control.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/utilidades.h"
#include "widgets/etiqueta_fechas.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace kv {

frmKVLIVADIF::frmKVLIVADIF(QWidget* padre)
    : VentanaBase(padre), avance_(Marco.Cuadro, BarraAzul, nullptr, AvanceVentana::Vacio::LimpiaCuadro) {
    setObjectName(QStringLiteral("frmKVLIVADIF"));
    setWindowTitle(QStringLiteral("LIVA -dif "));
    const char* campos[] = {"FDesde", "FHasta"};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* caja = txtfields[size_t(3 + i)] = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtfields_%1").arg(3 + i));
        caja->setProperty(PropiedadCampo, QString::fromLatin1(campos[i]));
        caja->setProperty(PropiedadTipo, QString::fromLatin1(tipo_campo::Fecha));
        Carga().Atiende(caja);
    }
    Label5 = new QLabel(QStringLiteral("Fecha desde:") + QString(19, QLatin1Char(' ')) + QStringLiteral("hasta"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    optVentas = new QRadioButton(QStringLiteral("Ventas"), this);
    optVentas->setObjectName(QStringLiteral("optVentas"));
    optVentas->setChecked(true);
    optCompras = new QRadioButton(QStringLiteral("Compras"), this);
    optCompras->setObjectName(QStringLiteral("optCompras"));
    ChkMurgal = new QCheckBox(QStringLiteral("Especial MURGAL (Corrige NO GRAV)"), this);
    ChkMurgal->setObjectName(QStringLiteral("ChkMurgal"));
    Label1 = new QLabel(QStringLiteral("CORRIGE EL NETO GRAV SI HAY DIFERENCIA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Marco.CreaCuadro(this, "Picture1")->setMinimumHeight(22);
    Marco.CreaBotones(this, "cmdComprobar", QStringLiteral("Comprobar"), "cmdSalir");

    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new EtiquetaFechas(Label5, txtfields[3], txtfields[4], this));
    fechas->addStretch();
    auto* libros = new QHBoxLayout;
    libros->addWidget(optVentas);
    libros->addWidget(optCompras);
    libros->addStretch();
    Marco.Arma(this, {fechas, libros, ChkMurgal, Label1});
    // Tab goes through the fields as they read, the book and the correction included, and
    // reaches the buttons last, as in the other windows.
    setTabOrder(txtfields[3], txtfields[4]);
    setTabOrder(txtfields[4], optVentas);
    setTabOrder(optVentas, optCompras);
    setTabOrder(optCompras, ChkMurgal);
    setTabOrder(ChkMurgal, Marco.Ejecutar);
    setTabOrder(Marco.Ejecutar, Marco.Salir);
    setMinimumWidth(380);

    Marco.Conecta(this, &frmKVLIVADIF::cmdComprobar_Click, &frmKVLIVADIF::CmdSalir_Click);
}

frmKVLIVADIF::~frmKVLIVADIF() = default;

QLineEdit* frmKVLIVADIF::Campo(const QString& nombre) const {
    const int i = Carga().IndiceCampo(nombre, txtfields);
    return i >= 0 ? txtfields[size_t(i)] : nullptr;
}

void frmKVLIVADIF::cmdComprobar_Click() {
    if (Corriendo()) return;
    // The run corrects the book's entries: a date that is no date would be dropped and the
    // correction run over more than was asked, and a range the wrong way round would read as a
    // clean book. Either is named before anything is read or changed.
    if (!RangoValido(Campo(QStringLiteral("FDesde")), QStringLiteral("Fecha desde"), Campo(QStringLiteral("FHasta")),
                     QStringLiteral("Fecha hasta")))
        return;
    Corre(Marco.Botones(), avance_, [this] { Corrida(); });
}

void frmKVLIVADIF::Corrida() {
    auto texto = [this](const char* campo) {
        const QLineEdit* c = Campo(QLatin1String(campo));
        return c ? c->text() : QString();
    };
    EntradasNetos entradas{texto("FDesde"), texto("FHasta"), optVentas->isChecked(), ChkMurgal->isChecked()};
    // The book and the option are inputs of the run: they cannot change under it.
    struct Opciones {
        std::array<QWidget*, 3> w;
        explicit Opciones(std::array<QWidget*, 3> l) : w(l) {
            for (QWidget* x : w) x->setEnabled(false);
        }
        ~Opciones() {
            for (QWidget* x : w) x->setEnabled(true);
        }
    } opciones{{optVentas, optCompras, ChkMurgal}};

    ControlNetos control(std::move(entradas), ServiciosPrograma(avance_, CarpetaTemporal()));
    rutaInforme_ = control.RutaInforme();
    // Leaving the run after an error keeps the window open, as it was.
    if (!control.Ejecuta()) return;
    // A report of headings only is not worth opening: the box says there was nothing.
    if (control.HayHallazgos())
        OfreceAbrirInforme(DialogosControles(), rutaInforme_,
                           control.TextoFinal() + QStringLiteral("\r\nSe generó el archivo "),
                           QStringLiteral("Aviso al Usuario"), qintptr(winId()));
    else
        Dlg().MsgBox(control.TextoFinal(), estilo::Information, QStringLiteral("Aviso al Usuario"));
    hide();
}

void frmKVLIVADIF::CmdSalir_Click() { hide(); }

void frmKVLIVADIF::txtfields_KeyDown(int, int KeyCode, int) { Carga().Navega(KeyCode); }

void frmKVLIVADIF::txtfields_KeyPress(int Index, int& KeyAscii) {
    Carga().FiltraTecla(txtfields.at(size_t(Index)), KeyAscii);
}

}  // namespace kv
