#pragma once
// What every check window shares: the guard of a run. While a run is active its buttons are
// disabled, a second start does nothing, and a close asked for meanwhile waits for the end of
// the run and then goes ahead.
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <vector>

namespace kv {

class VentanaBase : public QDialog {
    Q_OBJECT
public:
    explicit VentanaBase(QWidget* padre = nullptr) : QDialog(padre) {}
    bool Corriendo() const { return corriendo_; }

protected:
    // Runs `corrida` with `botones` disabled; whatever way it ends (the end of the program
    // included) they are enabled again and a close asked for meanwhile goes ahead. A run
    // asked for while another is active does nothing.
    void Corre(const std::vector<QPushButton*>& botones, const std::function<void()>& corrida);
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    bool corriendo_ = false;
    bool cierrePendiente_ = false;
};

}  // namespace kv
