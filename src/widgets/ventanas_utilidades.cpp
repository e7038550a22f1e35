// What the maker's utility library draws: laying a window out and the code look-up window.
#include "widgets/ventanas_utilidades.h"

#include "platform/basic/conversiones.h"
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
        // The grid is read-only and selects single whole rows, so a selection always stands for
        // one record.
        grilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grilla_->setSelectionMode(QAbstractItemView::SingleSelection);
        grilla_->verticalHeader()->hide();
        capa->addWidget(grilla_);
        auto* botones = new QDialogButtonBox(this);
        // Neither button is auto-default, so Return does not press one of them; eventFilter turns
        // Return into Elige instead.
        for (auto [texto, papel] : {std::pair{"Aceptar", QDialogButtonBox::AcceptRole},
                                    std::pair{"Cancelar", QDialogButtonBox::RejectRole}})
            botones->addButton(QString::fromLatin1(texto), papel)->setAutoDefault(false);
        capa->addWidget(botones);
        connect(botones, &QDialogButtonBox::accepted, this, &VentanaBuscador::Elige);
        connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

        const int columnas = filas.FieldCount();
        grilla_->setColumnCount(columnas);
        QStringList titulos;
        // A heading falls back to the field's own name for each column past the names given: with
        // two names over four fields, columns 2 and 3 show their field names.
        for (int c = 0; c < columnas; ++c) titulos << nombres.value(c, filas.Fields(c).Name());
        grilla_->setHorizontalHeaderLabels(titulos);
        // Columns from index visibles on are hidden, so a key column placed there is loaded but
        // not shown, and Filtra does not search it.
        for (int c = visibles; c < columnas; ++c) grilla_->setColumnHidden(c, true);
        // Reads the recordset from its current position to its end, so the caller's recordset is
        // left at EOF.
        for (; !filas.EOF_(); filas.MoveNext()) {
            const int f = grilla_->rowCount();
            grilla_->insertRow(f);
            for (int c = 0; c < columnas; ++c) {
                const QString texto = TextoCanonico(filas.Fields(c).Value());
                grilla_->setItem(f, c, new QTableWidgetItem(texto));
                // claves_ gets one entry per row in row order, so a grid row index maps straight
                // to its key; a columnaClave outside the columns leaves claves_ empty, and Elige
                // then returns an empty string.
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
        // The empty filter shows every row and selects the first, so Return at once chooses it.
        Filtra({});
        filtro_->setFocus();
    }

    QString elegido;

protected:
    // The filter and the grid both send their key presses here: Return or Enter chooses from
    // either one, and Down or PageDown in the filter moves the focus into the grid.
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
            // An empty filter matches every row; otherwise a row matches when any visible cell
            // contains the text regardless of case, so "caj" matches "CAJA".
            bool coincide = texto.isEmpty();
            for (int c = 0; c < grilla_->columnCount() && !coincide; ++c)
                coincide = !grilla_->isColumnHidden(c) &&
                           grilla_->item(f, c)->text().contains(texto, Qt::CaseInsensitive);
            grilla_->setRowHidden(f, !coincide);
            if (coincide && primera < 0) primera = f;
        }
        // Selecting the first match gives Elige a current row; with no match the selection is
        // cleared and Elige does nothing.
        if (primera >= 0) grilla_->selectRow(primera);
        else grilla_->clearSelection();
    }

    void Elige() {
        const int f = grilla_->currentRow();
        // Nothing is chosen when there is no current row, when that row is hidden by the filter,
        // or when nothing is selected, so Return on an empty result leaves the window open.
        if (f < 0 || grilla_->isRowHidden(f) || grilla_->selectionModel()->selectedRows().isEmpty()) return;
        elegido = claves_.value(f);
        accept();
    }

    QLineEdit* filtro_ = nullptr;
    QTableWidget* grilla_ = nullptr;
    QStringList claves_;
};

class VentanasQt : public VentanasUtilidades {
public:
    void PreparaFormulario(QWidget* formulario) override {
        // Sizing first makes frameGeometry give the final size before it is centred.
        formulario->adjustSize();
        QRect marco;
        // A window with a parent is centred on its parent's top-level window, any other window on
        // the primary screen's available area; a widget that is not a window is only resized.
        if (QWidget* padre = formulario->parentWidget(); padre && formulario->isWindow())
            marco = padre->window()->geometry();
        else if (QScreen* pantalla = QGuiApplication::primaryScreen())
            marco = pantalla->availableGeometry();
        if (!marco.isValid() || !formulario->isWindow()) return;
        QRect r = formulario->frameGeometry();
        r.moveCenter(marco.center());
        formulario->move(r.topLeft());
    }

    std::optional<QString> EligeFila(const QString& titulo, ado::Recordset& filas, int columnaClave, int visibles,
                                     const QStringList& nombres) override {
        VentanaBuscador ventana(titulo, filas, columnaClave, visibles, nombres);
        // Cancelar, closing the window or Escape gives nullopt; an accepted choice can still be an
        // empty string when no key was stored for its row.
        if (ventana.exec() != QDialog::Accepted) return std::nullopt;
        return ventana.elegido;
    }
};

}  // namespace

void InstalaVentanasUtilidades() { EstableceVentanas(std::make_shared<VentanasQt>()); }

}  // namespace kv
