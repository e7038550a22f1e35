#pragma once
// "Unir Archivos": the window of the file merge (UnionArchivos, union_archivos.h). It shows the
// three folders, kept in the configuration table between openings, and hands them as typed to
// the merge with the program's dialogs and command runner.
#include "widgets/ventana_base.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class frmUnirArchivos : public VentanaBase {
    Q_OBJECT
public:
    explicit frmUnirArchivos(QWidget* padre = nullptr);

    QLineEdit* txtArchivo1 = nullptr;
    QLineEdit* txtArchivo2 = nullptr;
    QLineEdit* txtDestino = nullptr;
    std::array<QPushButton*, 3> cmdBuscar{};  // 0 destination, 1 first folder, 2 second folder
    QPushButton* cmdUnir = nullptr;
    QLabel* Label4 = nullptr;

    void Form_Load();
    void Form_Unload();
    void cmdBuscar_Click(int Index);
    void cmdUnir_Click();

    // A path as one word of the command line: quoted when it holds a blank (or a character
    // the interpreter would act on).
    static QString saneaDirectorio2(const QString& Ruta);
    // Every component of the path that holds a blank between double quotes.
    static QString saneaDirectorio(const QString& Ruta);

    // Why a path cannot travel in UNIR.CMD (MotivoNoCabeEnComandos); empty when it can.
    static QString MotivoRutaNoTransmisible(const QString& ruta);

protected:
    void closeEvent(QCloseEvent* evento) override;
    // Esc and the window's close box end here: the folders are saved and the window goes.
    void reject() override;

private:
    void Une();
    bool descargada_ = false;
};

}  // namespace kv
