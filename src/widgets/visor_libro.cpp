// The program's viewer: the sheet as a table in a small window. The print preview is modal,
// as the spreadsheet's is; a visible workbook gets a window of its own that can save it.
#include "widgets/visor_libro.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kv::excel {

namespace {

QDialog* VentanaHoja(const Hoja& hoja, const QString& titulo) {
    auto* ventana = new QDialog;
    ventana->setWindowTitle(titulo);
    auto* texto = new QTextBrowser(ventana);
    texto->setHtml(HtmlDeHoja(hoja));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), ventana);
    QObject::connect(cerrar, &QPushButton::clicked, ventana, &QDialog::accept);
    botones->addWidget(cerrar);
    auto* capa = new QVBoxLayout(ventana);
    capa->addWidget(texto);
    capa->addLayout(botones);
    ventana->resize(900, 600);
    return ventana;
}

class VisorQt : public Visor {
public:
    void VistaPrevia(const Hoja& hoja) override {
        QDialog* ventana = VentanaHoja(hoja, QStringLiteral("Vista preliminar - ") + hoja.Name());
        ventana->exec();
        delete ventana;
    }
    void Muestra(std::shared_ptr<Libro> libro) override {
        QDialog* ventana = VentanaHoja(libro->ActiveSheet(), QStringLiteral("Libro - ") + libro->ActiveSheet().Name());
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        auto* guardar = new QPushButton(QStringLiteral("&Guardar como..."), ventana);
        ventana->layout()->addWidget(guardar);
        // The window owns the workbook, which lives until the user closes it.
        QObject::connect(guardar, &QPushButton::clicked, ventana, [ventana, libro] {
            const QString ruta = QFileDialog::getSaveFileName(ventana, QStringLiteral("Guardar como"), {},
                                                              QStringLiteral("Libro de Excel (*.xlsx)"));
            if (ruta.isEmpty()) return;
            QString error;
            if (!libro->SaveAs(ruta, &error))
                QMessageBox::warning(ventana, QStringLiteral("Guardar como"), error);
        });
        ventana->show();
    }
};

}  // namespace

void InstalaVisor() { EstableceVisor(std::make_shared<VisorQt>()); }

}  // namespace kv::excel
