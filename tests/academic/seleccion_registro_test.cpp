// Picking in the academic browsers fills their selection variables, and the windows open by class
// name once registered.

#include "academic/ui/brwacti.h"
#include "academic/ui/brwhorasprof.h"
#include "academic/ui/brwprec.h"
#include "academic/ui/brwprof.h"
#include "academic/ui/registro_academico.h"
#include "academic_fixture.h"

namespace academico {
namespace {

class Picks : public AcademicWindows {
protected:
    // Two rows in each table make the pick a real choice.
    void SetUp() override {
        AcademicWindows::SetUp();
        add(dm1()->dataset("prof"), {{"CODIGO", 4}, {"NOMBRE", "MARTA"}});
        add(dm1()->dataset("prof"), {{"CODIGO", 8}, {"NOMBRE", "LUIS"}});
        add(dm1()->dataset("acti"), {{"Codigo", "ING"}, {"Nombre", "INGLES"}});
        add(dm1()->dataset("acti"), {{"Codigo", "PIA"}, {"Nombre", "PIANO"}});
        add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Nombre", "GENERAL"}});
        add(dm1()->dataset("prea"), {{"Codigo", "P2"}, {"Nombre", "REDUCIDA"}});
        // Cleared before each test, so that a value already in the session cannot pass for a pick.
        sesion().profesorseleccionado = 0;
        sesion().actividadseleccionada.clear();
        sesion().precioseleccionado.clear();
    }

    // Picks the row whose `campo` is `codigo` in the next browser of class W, with Enter or a
    // double click.
    template <typename W>
    static void responde(const char* campo, const QVariant& codigo, bool dobleClic) {
        // Captured by value, because this function returns before the browser opens and its
        // arguments would be gone by then.
        cuandoAbra<W>([=](W& picker) {
            ASSERT_TRUE(picker.modoSeleccion());
            ASSERT_TRUE(picker.table()->locate(campo, codigo));
            // Gives the grid the chance to follow the dataset before its current cell is used or
            // receives the key.
            QApplication::processEvents();
            if (dobleClic) {
                // The double click has to land on the cell of the located row, so its position is
                // taken from the grid.
                const QRect celda = picker.DBGrid1->visualRect(picker.DBGrid1->currentIndex());
                QTest::mouseDClick(picker.DBGrid1->viewport(), Qt::LeftButton, {}, celda.center());
            } else {
                QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
            }
        });
    }
    template <typename W>
    static void elige(const char* campo, const QVariant& codigo, bool dobleClic) {
        // The answer is prepared first: the call below returns only when the picker has closed.
        responde<W>(campo, codigo, dobleClic);
        abrirbrowse<W>(true);
    }
};

TEST_F(Picks, PickingFillsTheSelectionVariableOfEachBrowser) {
    // The session variables differ in type, so each case brings its own way to pick and to read
    // the result as text.
    struct Caso {
        const char* nombre;
        std::function<void()> elige;
        std::function<QString()> variable;
        QString esperado;
    };
    const Caso casos[] = {
        {"Tbrwprof", [] { elige<Tbrwprof>("CODIGO", 8, false); },
         [] { return QString::number(sesion().profesorseleccionado); }, "8"},
        {"Tbrwacti", [] { elige<Tbrwacti>("Codigo", "PIA", true); }, [] { return sesion().actividadseleccionada; }, "PIA"},
        {"Tbrwprec", [] { elige<Tbrwprec>("Codigo", "P2", false); }, [] { return sesion().precioseleccionado; }, "P2"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.elige();
        EXPECT_EQ(caso.variable(), caso.esperado);
        EXPECT_TRUE(area->subWindowList().isEmpty()); // the picker is gone
    }
}

TEST_F(Picks, APickerStartsOnTheNameIndexOrOnTheCodeIndexWhenAsked) {
    // The names are ordered by the index "NOM", while the order by code is the primary index,
    // whose name is empty.
    for (const bool porCodigo : {false, true}) {
        sesion().ordenporcodigo = porCodigo;
        QString indice;
        cuandoAbra<Tbrwacti>([&](Tbrwacti& picker) {
            indice = picker.table()->indexName();
            // Leaves without picking, after which the selection variable must still be empty.
            picker.salirClick();
        });
        abrirbrowse<Tbrwacti>(true);
        EXPECT_EQ(indice, porCodigo ? "" : "NOM");
        EXPECT_EQ(sesion().actividadseleccionada, "");
    }
}

TEST_F(Picks, TheRegisteredWindowsOpenByClassName) {
    registraVentanasAcademicas();
    sesion().opcionactual = "Control horario";
    for (const char* clase : {"Tbrwprof", "Tbrwacti", "Tbrwprec", "Tbrwhorasprof", "Tbrwpresen"}) {
        SCOPED_TRACE(clase);
        ASSERT_TRUE(ventanas::abre(QString::fromLatin1(clase)));
        QMdiSubWindow* abierta = area->activeSubWindow();
        ASSERT_NE(abierta, nullptr);
        // The title could be shared by several windows; the class name shows that this very class
        // was opened.
        EXPECT_STREQ(abierta->widget()->metaObject()->className(), clase);
        // Closed before the next one opens, so that the active window in each turn is the one just
        // asked for.
        area->closeAllSubWindows();
    }
    for (const char* clase : {"Tbrwprof", "Tbrwacti", "Tbrwprec"})
        EXPECT_TRUE(ventanas::seleccionRegistrada(QString::fromLatin1(clase))) << clase;

    // Picking through the registered name must fill the same variable as opening the browser by
    // its type.
    responde<Tbrwprec>("Codigo", "P1", false);
    ASSERT_TRUE(ventanas::abreSeleccion("Tbrwprec"));
    EXPECT_EQ(sesion().precioseleccionado, "P1");
}

} // namespace
} // namespace academico
