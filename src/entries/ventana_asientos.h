#pragma once
// What the accounting-entry windows share: the focused field's background colour, the
// right-button look-up hook, Esc kept by the field, and the run guard (while a run is active
// its buttons are disabled and a close asked for meanwhile waits for the end of the run).
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <vector>

namespace kv {

class VentanaAsientos : public QDialog {
    Q_OBJECT
public:
    explicit VentanaAsientos(QWidget* padre = nullptr);

    // The field look-up hook of the entry windows: it does nothing.
    void cmdConsultar() {}
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);
    bool Corriendo() const { return corriendo_; }

protected:
    // The window's text fields, in index order, for the focus colours and the look-up hook;
    // each field sends its events here (installEventFilter(this)).
    void RegistraCampos(std::vector<QLineEdit*> campos);
    // Runs `cuerpo` with `botones` disabled; whatever way it ends (the end of the program
    // included) they are enabled again and a close asked for meanwhile goes ahead. A run
    // asked for while another is active does nothing.
    void CorreProtegido(std::initializer_list<QPushButton*> botones, const std::function<void()>& cuerpo);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    std::vector<QLineEdit*> campos_;
    bool corriendo_ = false;
    bool cierrePendiente_ = false;
};

}  // namespace kv
