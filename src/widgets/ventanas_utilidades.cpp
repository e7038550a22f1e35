// The members of the maker's utility classes that draw: laying a window out and the code
// look-up window. Their classes live below the windows (platform/utilidades), which never link
// a widget; a program that shows windows links these with the rest of kv_widgets.
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/buscador_codigos.h"
#include "platform/utilidades/utilidades.h"
#include "widgets/dialogos_qt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace kv {

namespace {

// The look-up window: a filter box over a grid; the key column is kept hidden when the
// definition does not show it.
class VentanaBuscador : public QDialog {
public:
    // Column headings are the definition's names where it gives them, as the user wrote them.
    VentanaBuscador(const QString& titulo, ado::Recordset& filas, int columnaClave, int visibles,
                    const QStringList& nombres)
        : QDialog(VentanaDuenia()) {
        setWindowTitle(titulo);
        setObjectName(QStringLiteral("BuscadorCodigos"));
        auto* capa = new QVBoxLayout(this);
        capa->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
        filtro_ = new QLineEdit(this);
        filtro_->setObjectName(QStringLiteral("filtro"));
        capa->addWidget(filtro_);
        grilla_ = new QTableWidget(this);
        grilla_->setObjectName(QStringLiteral("grilla"));
        grilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grilla_->setSelectionMode(QAbstractItemView::SingleSelection);
        grilla_->verticalHeader()->hide();
        capa->addWidget(grilla_);
        auto* botones = new QDialogButtonBox(this);
        for (auto [texto, papel] : {std::pair{"Aceptar", QDialogButtonBox::AcceptRole},
                                    std::pair{"Cancelar", QDialogButtonBox::RejectRole}})
            botones->addButton(QString::fromLatin1(texto), papel)->setAutoDefault(false);
        capa->addWidget(botones);
        connect(botones, &QDialogButtonBox::accepted, this, &VentanaBuscador::Elige);
        connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

        const int columnas = filas.FieldCount();
        grilla_->setColumnCount(columnas);
        QStringList titulos;
        for (int c = 0; c < columnas; ++c) titulos << nombres.value(c, filas.Fields(c).Name());
        grilla_->setHorizontalHeaderLabels(titulos);
        for (int c = visibles; c < columnas; ++c) grilla_->setColumnHidden(c, true);
        for (; !filas.EOF_(); filas.MoveNext()) {
            const int f = grilla_->rowCount();
            grilla_->insertRow(f);
            for (int c = 0; c < columnas; ++c) {
                const QString texto = TextoCanonico(filas.Fields(c).Value());
                grilla_->setItem(f, c, new QTableWidgetItem(texto));
                if (c == columnaClave) claves_ << texto;
            }
        }
        grilla_->resizeColumnsToContents();
        grilla_->horizontalHeader()->setStretchLastSection(true);
        resize(640, 420);

        connect(filtro_, &QLineEdit::textChanged, this, &VentanaBuscador::Filtra);
        connect(grilla_, &QTableWidget::cellDoubleClicked, this, &VentanaBuscador::Elige);
        filtro_->installEventFilter(this);
        grilla_->installEventFilter(this);
        Filtra({});
        filtro_->setFocus();
    }

    QString elegido;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Elige();
            return true;
        }
        if (objeto == filtro_ && (tecla == Qt::Key_Down || tecla == Qt::Key_PageDown)) {
            grilla_->setFocus();
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    }

private:
    void Filtra(const QString& texto) {
        int primera = -1;
        for (int f = 0; f < grilla_->rowCount(); ++f) {
            bool coincide = texto.isEmpty();
            for (int c = 0; c < grilla_->columnCount() && !coincide; ++c)
                coincide = !grilla_->isColumnHidden(c) &&
                           grilla_->item(f, c)->text().contains(texto, Qt::CaseInsensitive);
            grilla_->setRowHidden(f, !coincide);
            if (coincide && primera < 0) primera = f;
        }
        if (primera >= 0) grilla_->selectRow(primera);
        else grilla_->clearSelection();
    }

    void Elige() {
        const int f = grilla_->currentRow();
        if (f < 0 || grilla_->isRowHidden(f) || grilla_->selectionModel()->selectedRows().isEmpty()) return;
        elegido = claves_.value(f);
        accept();
    }

    QLineEdit* filtro_ = nullptr;
    QTableWidget* grilla_ = nullptr;
    QStringList claves_;
};

}  // namespace

void Utilidades::PreparaFormulario(QWidget* formulario, int) const {
    if (!formulario) return;
    formulario->adjustSize();
    QRect marco;
    if (QWidget* padre = formulario->parentWidget(); padre && formulario->isWindow())
        marco = padre->window()->geometry();
    else if (QScreen* pantalla = QGuiApplication::primaryScreen())
        marco = pantalla->availableGeometry();
    if (!marco.isValid() || !formulario->isWindow()) return;
    QRect r = formulario->frameGeometry();
    r.moveCenter(marco.center());
    formulario->move(r.topLeft());
}

bool BuscadorCodigos::Busca(const QString& vista, ado::Connection* conexion, const QString&,
                            const QString&, const QString&, const QString&, bool, const QString&) {
    valorElegido_.clear();
    if (!Habilitado) return false;
    if (!conexion) conexion = Conexion();

    const auto definicion = BuscaDefinicion(ArchivoDefiniciones, vista);
    const QString titulo = definicion && !definicion->Titulo.isEmpty() ? definicion->Titulo : vista.trimmed();
    QStringList columnas = definicion ? definicion->Columnas : QStringList();
    const int visibles = columnas.isEmpty() ? -1 : static_cast<int>(columnas.size());
    if (!columnas.isEmpty() && !CampoClave.isEmpty() && !columnas.contains(CampoClave, Qt::CaseInsensitive))
        columnas << CampoClave;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                            .arg(columnas.isEmpty() ? QStringLiteral("*") : columnas.join(QStringLiteral(", ")),
                                 vista.trimmed());

    ado::Recordset filas;
    int clave = 0;
    try {
        if (!conexion || conexion->State() != ado::adStateOpen)
            throw ErrorVB(errores::ConexionNoValida,
                          QStringLiteral("No hay conexión con la base de datos para la búsqueda"));
        filas.Open(sql, conexion);
        if (!CampoClave.isEmpty()) {
            clave = filas.IndiceDe(CampoClave);
            if (clave < 0)
                throw ErrorVB(errores::CampoNoEncontrado,
                              QStringLiteral("No se encontró el campo %1 en %2").arg(CampoClave, vista.trimmed()));
        }
    } catch (const ErrorVB& e) {
        Dlg().MsgBox(e.Description, estilo::OK | estilo::Critical, titulo);
        return false;
    }
    VentanaBuscador ventana(titulo, filas, clave, visibles < 0 ? filas.FieldCount() : visibles, columnas);
    if (ventana.exec() != QDialog::Accepted) return false;
    valorElegido_ = ventana.elegido;
    return true;
}

}  // namespace kv
