#pragma once
// A workbook viewer for the export tests: records what would have been shown instead of
// opening windows.
#include "platform/excel/excel.h"

#include <memory>
#include <vector>

namespace kv::prueba {

class VisorPrueba : public excel::Visor {
public:
    int previas = 0;
    std::vector<std::shared_ptr<excel::Libro>> mostrados;
    QString html;
    void VistaPrevia(const excel::Hoja& hoja) override {
        ++previas;
        html = excel::HtmlDeHoja(hoja);
    }
    void Muestra(std::shared_ptr<excel::Libro> libro) override { mostrados.push_back(std::move(libro)); }
};

// Installs a VisorPrueba for the life of the object.
struct ConVisorPrueba {
    std::shared_ptr<VisorPrueba> visor = std::make_shared<VisorPrueba>();
    ConVisorPrueba() { excel::EstableceVisor(visor); }
    ~ConVisorPrueba() { excel::EstableceVisor(nullptr); }
    ConVisorPrueba(const ConVisorPrueba&) = delete;
    ConVisorPrueba& operator=(const ConVisorPrueba&) = delete;
};

}  // namespace kv::prueba
