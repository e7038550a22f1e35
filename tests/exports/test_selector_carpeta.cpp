// The folder buttons of the export and merge windows: the picker opens at the folder the box
// holds, and what it gives goes back into that box.
#include "comun/comun.h"
#include "exports/frmestudiocontable.h"
#include "exports/frmunirarchivos.h"
#include "platform/utilidades/utilidades.h"
#include "widgets/frmdir.h"

#include <QLineEdit>
#include <array>

namespace kv::prueba {
namespace {

// Installs a picker that notes the folder it was opened at and answers `elegida`.
class SelectorCarpeta : public ConCarpeta {
protected:
    void SetUp() override {
        elegida = carpeta.archivo(QStringLiteral("Elegida"));
        previo = EstableceSelectorCarpeta([this](QWidget*, const QString& inicial) {
            abiertas << inicial;
            return elegida;
        });
    }
    void TearDown() override { EstableceSelectorCarpeta(previo); }
    QString elegida;
    QStringList abiertas;
    kv::SelectorCarpeta previo;
};

TEST_F(SelectorCarpeta, LaUnionAbreCadaBusquedaEnLaCarpetaDeSuCaja) {
    frmUnirArchivos v;
    const std::array<QLineEdit*, 3> cajas{v.txtDestino, v.txtArchivo1, v.txtArchivo2};
    QStringList enLasCajas;
    for (int i = 0; i < 3; ++i) {
        enLasCajas << carpeta.archivo(QStringLiteral("Caja%1/").arg(i));
        cajas[size_t(i)]->setText(enLasCajas.last());
    }
    for (int i = 0; i < 3; ++i) v.cmdBuscar_Click(i);
    EXPECT_EQ(abiertas, enLasCajas);
    for (QLineEdit* caja : cajas) EXPECT_EQ(caja->text(), Util().AgregaBarra(elegida));
}

TEST_F(SelectorCarpeta, LaExportacionAbreEnLaCarpetaDeSuCaja) {
    FrmEstudioContable v;
    QLineEdit* caja = v.txtfields[0];
    caja->setText(carpeta.archivo(QStringLiteral("Destino")));
    v.CmdBuscarCarpeta_Click();
    EXPECT_EQ(abiertas, QStringList{carpeta.archivo(QStringLiteral("Destino"))});
    EXPECT_EQ(caja->text(), elegida);
}

}  // namespace
}  // namespace kv::prueba
