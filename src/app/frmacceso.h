#pragma once
// The connection dialog: the application user, the password, the database and the server,
// and the list of connections registered on this installation (BASES.TXT), from which one
// is loaded with a click, and to which a typed connection is added once it opens.
#include "data/bases_txt.h"
#include "data/dialogo_conexion.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace kv {

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    // Building the window is loading it: it is centred and its list filled.
    explicit frmAcceso(QWidget* parent = nullptr);

    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;  // set and read by the callers only
    QLineEdit* TxtPuerto = nullptr;        // shown; the server box carries the port that is used
    QListWidget* lstBases = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

    // True after Conectar, false after Cancelar.
    bool Aceptar() const { return aceptar_; }
    void setAceptar(bool valor) { aceptar_ = valor; }

    // Registers the typed connection when BASES.TXT does not exist yet.
    void RegistrarBases();
    // Runs a program minimized and waits for it; false with ErrDevuelto when it cannot start.
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    // Refills the list from BASES.TXT and picks its first entry.
    void llenarlist();
    // Leaves the server and database of the first line named `Nombre` in the look-up results.
    void DatosBase(const QString& Nombre);
    // Whether the database opens with this login, tried on a connection of its own.
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    // Loads the list's current entry into the boxes.
    void AsignarDatosBase();
    // Gives a box its hint, shown while the box is empty and never handed on as a value.
    void MensajeInicial(QLineEdit* ObjTxt);

    // Event handlers.
    void Form_Load();
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void Label8_Click();
    void lstBases_Click();
    void lstBases_DblClick();
    void lstBases_KeyDown();

    // The port value, as the pick uses it.
    std::optional<QString> Puerto() const { return puerto_; }

    // The maker's web address that Label8 opens.
    static QString DireccionWeb();

    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ArmaControles();
    // The database and the server hold something; else the empty box is named and takes the
    // cursor.
    bool CajasLlenas();
    // The registration of the typed connection (data/registro_bases.h), shown as under way
    // while it waits. When `conexionSigue` (Conectar), a company that is missing or in use is
    // left for the connection that follows to tell.
    void Registra(bool conexionSigue);
    QHBoxLayout* pie_ = nullptr;  // the foot, where a registration under way says so
    bool esperando_ = false;      // a registration is under way
    QString rutaBases_;
    RegistroConexion leido_;  // the record last read from the file
    QString servidorEncontrado_;
    QString baseEncontrada_;
    std::optional<QString> puerto_;
    bool aceptar_ = false;
};

// The connection dialog as the data layer asks for it: each Mostrar shows frmAcceso modal
// with the values of the boxes and writes back what was typed.
class DialogoAcceso : public DialogoConexion {
public:
    ~DialogoAcceso() override;
    void Mostrar() override;
    void Ocultar() override;
    void Descarga() override;
    // The window while it is loaded.
    frmAcceso* ventana() const { return ventana_; }

private:
    QPointer<frmAcceso> ventana_;
};

// Installs DialogoAcceso as the data layer's connection dialog.
void InstalaDialogoAcceso();

// The start-up string of a desktop shortcut: the program on this server and database.
QString ParametrosAccesoDirecto(const QString& servidor, const QString& base);
// The .desktop entry that starts the program on this server and database.
QString EntradaEscritorio(const QString& programa, const QString& servidor, const QString& base);

}  // namespace kv
