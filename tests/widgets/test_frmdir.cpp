// The folder picker FrmDir: drive list, folder tree, label, and the callers' protocol.
#include "comun/comun.h"
#include "comun/espera_caja.h"
#include "platform/utilidades/utilidades.h"
#include "widgets/frmdir.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace kv {
namespace {

class FrmDirPrueba : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        QDir raiz(carpeta.ruta());
        for (const char* sub : {"Informes", "mis Datos", "Mis Informes/2024", "Mis Informes/2023", "zeta"})
            ASSERT_TRUE(raiz.mkpath(sub));
        QFile archivo(carpeta.archivo("no es carpeta.txt"));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    }
    QString Nativa(const QString& relativa = {}) const {
        return QDir::toNativeSeparators(relativa.isEmpty() ? carpeta.ruta() : carpeta.archivo(relativa));
    }
    // Adds the test folder to the drive list as a drive with a volume label and picks it.
    static void EligeUnidad(FrmDir& f, const QString& texto) {
        f.Drive1->addItem(texto);
        f.Drive1->setCurrentIndex(f.Drive1->count() - 1);
    }
    static QStringList Hijos(const QTreeWidgetItem* item) {
        QStringList nombres;
        for (int i = 0; i < item->childCount(); ++i) nombres << item->child(i)->text(0);
        return nombres;
    }
};

TEST_F(FrmDirPrueba, ControlesYCarga) {
    if (prueba::BajoWine()) GTEST_SKIP() << "Wine gives drive letters in either case and no volume labels";
    FrmDir f;
    EXPECT_EQ(f.windowTitle(), "Seleccione un directorio");
    EXPECT_EQ(f.CmdAceptar->text(), "&Aceptar");
    EXPECT_EQ(f.CmdCancelar->text(), "&Cancelar");
    EXPECT_EQ(f.SelPath, "");
    ASSERT_GT(f.Drive1->count(), 0);
#ifndef Q_OS_WIN
    EXPECT_EQ(f.Drive1->itemText(0), "/");  // the file system's root comes first
#endif
    // The tree opens at the root of the drive list's current drive, and the label shows it.
    const QString raiz = QDir::toNativeSeparators(FrmDir::RaizUnidad(f.Drive1->currentText()));
    EXPECT_EQ(f.Dir1->Path(), raiz);
    EXPECT_EQ(f.LblDir->text(), raiz);
    ASSERT_EQ(f.Dir1->topLevelItemCount(), 1);
    EXPECT_EQ(f.Dir1->topLevelItem(0)->text(0), raiz);
    // The current drive holds the current folder.
    EXPECT_TRUE(QDir::toNativeSeparators(QDir::currentPath() + "/").startsWith(raiz, Qt::CaseInsensitive));
}

TEST(FrmDir, RaizDeLaUnidad) {
    const QString sep = QDir::separator();
    struct Caso {
        QString texto;
        QString raiz;
    };
    const Caso casos[] = {
        {"c: [SYSTEM]", "c:" + sep},  // the volume label is dropped
        {"c:", "c:" + sep},
        {"D: [Datos 2]", "D:" + sep},
        {"/", "/"},
        {"/media/usb [USB KEY]", "/media/usb" + sep},
        {"/home", "/home" + sep},
        {"/mnt/a [b] [RESPALDO]", "/mnt/a [b]" + sep},
    };
    for (const Caso& c : casos) EXPECT_EQ(FrmDir::RaizUnidad(c.texto), c.raiz) << c.texto.toStdString();
}

TEST_F(FrmDirPrueba, UnidadConEtiquetaAbreSuRaiz) {
    if (prueba::BajoWine()) GTEST_SKIP() << "Wine gives drive letters in either case and no volume labels";
    FrmDir f;
    EligeUnidad(f, carpeta.ruta() + " [DATOS]");
    EXPECT_EQ(f.Dir1->Path(), Nativa());
    EXPECT_EQ(f.LblDir->text(), Nativa());
    ASSERT_EQ(f.Dir1->topLevelItemCount(), 1);
    const QTreeWidgetItem* raiz = f.Dir1->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), Nativa() + QDir::separator());
    EXPECT_TRUE(raiz->isExpanded());
    // Folders only, in name order without regard to case.
    EXPECT_EQ(Hijos(raiz), (QStringList{"Informes", "mis Datos", "Mis Informes", "zeta"}));
}

TEST_F(FrmDirPrueba, ElArbolCambiaLaEtiqueta) {
    if (prueba::BajoWine()) GTEST_SKIP() << "Wine gives drive letters in either case and no volume labels";
    FrmDir f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EligeUnidad(f, carpeta.ruta());
    // The operator opens "Mis Informes" and clicks "2023".
    QTreeWidgetItem* misInformes = f.Dir1->topLevelItem(0)->child(2);
    ASSERT_EQ(misInformes->text(0), "Mis Informes");
    misInformes->setExpanded(true);
    EXPECT_EQ(Hijos(misInformes), (QStringList{"2023", "2024"}));
    QTreeWidgetItem* anio = misInformes->child(0);
    const QRect zona = f.Dir1->visualItemRect(anio);
    ASSERT_TRUE(zona.isValid());
    QTest::mouseClick(f.Dir1->viewport(), Qt::LeftButton, {}, zona.center());
    EXPECT_EQ(f.Dir1->Path(), Nativa("Mis Informes/2023"));
    EXPECT_EQ(f.LblDir->text(), Nativa("Mis Informes/2023"));
    // Setting the path by code opens the tree down to it.
    f.Dir1->setPath(carpeta.archivo("Mis Informes/2024"));
    EXPECT_EQ(f.LblDir->text(), Nativa("Mis Informes/2024"));
    EXPECT_EQ(f.Dir1->currentItem()->text(0), "2024");
}

TEST_F(FrmDirPrueba, UnidadQueNoEstaNoCambiaNada) {
    if (prueba::BajoWine()) GTEST_SKIP() << "Wine gives drive letters in either case and no volume labels";
    FrmDir f;
    EligeUnidad(f, carpeta.ruta());
    EligeUnidad(f, carpeta.archivo("no existe") + " [PERDIDA]");
    EXPECT_EQ(f.Dir1->Path(), Nativa());
    EXPECT_EQ(f.LblDir->text(), Nativa());
    EXPECT_THROW(f.Dir1->setPath(carpeta.archivo("no es carpeta.txt")), ErrorVB);
    EXPECT_EQ(f.Dir1->Path(), Nativa());
}

// The picker opens at the folder the caller's box holds, whatever blanks or final separator it
// carries, with the tree still rooted at its drive; a box that names no folder leaves it at
// the current drive's root.
TEST_F(FrmDirPrueba, AbreEnLaCarpetaDeLaCaja) {
    const QString sep = QDir::separator();
    struct Caso {
        QString caja;
        QString esperada;  // empty: the current drive's root
    } casos[] = {
        {carpeta.archivo("Mis Informes/2024"), Nativa("Mis Informes/2024")},
        {"  " + Nativa("Mis Informes") + sep + "  ", Nativa("Mis Informes")},
        {carpeta.archivo("zeta") + "/", Nativa("zeta")},
        {carpeta.archivo("no existe"), {}},
        {carpeta.archivo("no es carpeta.txt"), {}},
        {"   ", {}},
        {{}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja.toStdString());
        FrmDir f;
        const QString raizUnidad = f.Dir1->Path();
        f.AbreEn(c.caja);
        const QString esperada = c.esperada.isEmpty() ? raizUnidad : c.esperada;
        EXPECT_EQ(f.Dir1->Path(), esperada);
        EXPECT_EQ(f.LblDir->text(), esperada);
        // The folders above it can still be reached: the tree's top is a drive's root.
        ASSERT_EQ(f.Dir1->topLevelItemCount(), 1);
        // A drive's letter is the same drive in either case (Wine gives both).
        const QString raiz = f.Dir1->topLevelItem(0)->text(0),
                      unidad = QDir::toNativeSeparators(FrmDir::RaizUnidad(f.Drive1->currentText()));
        EXPECT_EQ(raiz.compare(unidad, Qt::CaseInsensitive), 0) << raiz.toStdString() << " / " << unidad.toStdString();
        EXPECT_TRUE(esperada.startsWith(f.Dir1->topLevelItem(0)->text(0), Qt::CaseInsensitive));
    }
    // Through the callers' protocol: accepted at once, the folder of the box comes back.
    prueba::AlAbrirse([](QWidget* caja) { qobject_cast<FrmDir*>(caja)->CmdAceptar_Click(); });
    EXPECT_EQ(ElegirDirectorio(nullptr, carpeta.archivo("mis Datos")), Nativa("mis Datos"));
}

TEST_F(FrmDirPrueba, AceptarDaLaCarpetaYCancelarNada) {
    const QString elegida = carpeta.archivo("Mis Informes/2024");
    struct Caso {
        const char* nombre;
        std::function<void(FrmDir&)> accion;
        QString selPath;
    };
    const Caso casos[] = {
        {"aceptar", [](FrmDir& f) { QTest::mouseClick(f.CmdAceptar, Qt::LeftButton); }, Nativa("Mis Informes/2024")},
        {"cancelar", [](FrmDir& f) { QTest::mouseClick(f.CmdCancelar, Qt::LeftButton); }, ""},
        {"escape", [](FrmDir& f) { QTest::keyClick(&f, Qt::Key_Escape); }, ""},
        {"cerrar", [](FrmDir& f) { f.close(); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool visto = false;
        prueba::AlAbrirse([&](QWidget* caja) {
            auto* f = qobject_cast<FrmDir*>(caja);
            ASSERT_NE(f, nullptr);
            visto = true;
            f->Dir1->setPath(elegida);
            c.accion(*f);
        });
        EXPECT_EQ(ElegirDirectorio(), c.selPath);
        EXPECT_TRUE(visto);
    }
}

TEST_F(FrmDirPrueba, ProtocoloDeLosLlamadores) {
    // Show modal, read SelPath, release: the window is hidden, not destroyed, by its buttons.
    auto* f = new FrmDir;
    prueba::AlAbrirse([&](QWidget*) {
        f->Dir1->setPath(carpeta.archivo("zeta"));
        f->CmdAceptar_Click();
    });
    f->exec();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->SelPath, Nativa("zeta"));
    delete f;
}

}  // namespace
}  // namespace kv
