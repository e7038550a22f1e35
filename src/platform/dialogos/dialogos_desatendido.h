#pragma once
// The seam for runs without anyone at the screen (the scheduled export): every box gets the
// same answer and every question is written to a log, so the run never waits.
#include "platform/dialogos/dialogos.h"

namespace kv {

class DialogosDesatendido : public Dialogos {
public:
    // `respuesta` answers every box that has that button, the box's default button otherwise.
    // The log goes to `archivoLog` (appended, UTF-8) or to stderr when empty.
    explicit DialogosDesatendido(int respuesta = respuesta::OK, QString archivoLog = {});

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    // Answers the caller's default text.
    std::optional<QString> InputBox(const QString& mensaje, const QString& titulo,
                                    const QString& porDefecto) override;
    // Pickers are cancelled: nobody can choose.
    std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro,
                                         const QString& carpeta) override;
    std::optional<QString> ElegirCarpeta(const QString& titulo, const QString& carpeta) override;
    std::optional<QDate> ElegirFecha(const QDate& inicial) override;
    // Logs and raises ProgramaTerminado for the scheduled run to unwind.
    [[noreturn]] void TerminaPrograma(int codigo) override;

private:
    void Anota(const QString& linea);
    int respuesta_;
    QString archivoLog_;
};

}  // namespace kv
