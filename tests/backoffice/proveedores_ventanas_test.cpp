// The suppliers and the expense groups: codes never given twice, a code that exists refused with
// the table's message and the dialog kept open, picks, and the supplier's payment method.

#include "backoffice/ui/brwcongi.h"
#include "backoffice/ui/brwprov.h"
#include "backoffice/ui/dlgcongi.h"
#include "backoffice/ui/dlgpro.h"
#include "compras_fixture.h"
#include "framework/db_edit.h"
#include "framework/db_memo.h"
#include "framework/elecciones.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One entry per master table, so the same tests run on suppliers and on expense groups. elige
// opens the picker and returns the pick; seleccion reads the session value that the pick leaves
// behind.
struct Maestro {
    const char* nombre;
    QString fichero;
    QString campoCodigo;
    QString campoNombre;
    const char* clase; // as the main window opens it
    QString mensajeDuplicado;
    QVariant (*elige)();
    double (*seleccion)();
};

// Called by GoogleTest to print a parameter; without it a failure would show the struct as raw
// bytes.
void PrintTo(const Maestro& maestro, std::ostream* out) { *out << maestro.nombre; }

const Maestro kMaestros[] = {
    {"Proveedores", "proveedo.DB", "CODIGO", "NOMBRE", "Tbrwprov",
     "Error en la tabla PROVEEDO\nCódigo ya existe", eleccion::proveedor,
     [] { return sesion().proveedorseleccionado; }},
    {"Conceptos", "conceptosgi.db", "Codigo", "Des", "Tbrwcongi",
     "Error en la tabla CONCEPTOSGI\nCódigo ya existe", eleccion::grupoGastos,
     [] { return sesion().conceptoseleccionado; }},
};

class Maestros : public ComprasFixture, public testing::WithParamInterface<Maestro> {
protected:
    // The window is opened by its class name and then held as the base Twndbrowers, so the tests
    // need not know which list they drive. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ComprasFixture::SetUp();
        ASSERT_TRUE(ventanas::abre(QString::fromLatin1(GetParam().clase)));
        ventana = abierta<Twndbrowers>();
        ASSERT_NE(ventana, nullptr);
    }
    QStringList codigos() const { return columna(GetParam().fichero, GetParam().campoCodigo); }

    // Adds a row with `nuevo`: checks the code it proposes, names it and accepts it.
    void anade(const QString& codigoPropuesto, const QString& nombre) {
        // The lambda runs while the dialog is open. The proposed code is checked before anything
        // is typed, and accepting has to close the dialog.
        conDialogo<FichaMaestra>(driver, ventana->nuevo, [&](FichaMaestra& ficha) {
            EXPECT_EQ(ficha.codigo->text(), codigoPropuesto);
            EXPECT_TRUE(ficha.codigo->isEnabled());
            tecleaYSale(ficha.nombre, nombre);
            ficha.aceptar()->click();
            EXPECT_FALSE(ficha.isVisible());
        });
    }

    Twndbrowers* ventana = nullptr;
};

// The first row added takes 8 and is then deleted. Working from the rows left, whose highest code
// is 7, would propose 8 again; the 9 shows that the highest code given is remembered.
TEST_P(Maestros, ANewCodeIsTheHighestEverGivenPlusOneSoADeletedCodeNeverReturns) {
    anade("8", "NUEVO");
    EXPECT_EQ(codigos().last(), "8");
    ASSERT_TRUE(ventana->table()->locate(GetParam().campoCodigo, 8));
    // Deleting asks for confirmation, so the answer is queued before the call.
    user.service.queueAnswer(MessageButton::Yes);
    ventana->borrarClick();
    EXPECT_FALSE(codigos().contains("8"));
    anade("9", "OTRO");
    EXPECT_EQ(codigos().last(), "9");
}

TEST_P(Maestros, ACodeThatExistsShowsTheTablesMessageAndTheDialogStaysOpenOnTheCode) {
    const QStringList antes = codigos();
    // Code 1 is taken in both tables. One message is expected in all, the focus goes to the code
    // to be corrected, and the codes read afterwards are the same as before.
    conDialogo<FichaMaestra>(driver, ventana->nuevo, [this](FichaMaestra& ficha) {
        tecleaYSale(ficha.codigo, "1");
        tecleaYSale(ficha.nombre, "REPETIDO");
        ficha.aceptar()->click();
        EXPECT_TRUE(ficha.isVisible());
        EXPECT_EQ(textos(), QStringList{GetParam().mensajeDuplicado});
        EXPECT_EQ(QApplication::focusWidget(), ficha.codigo);
    });
    EXPECT_EQ(codigos(), antes);
}

TEST_P(Maestros, LeavingAnEmptyCodeReturnsToItWithoutAMessage) {
    conDialogo<FichaMaestra>(driver, ventana->nuevo, [this](FichaMaestra& ficha) {
        ficha.codigo->setFocus();
        ficha.codigo->selectAll();
        // Deleting by key and leaving by Tab takes the edit through its real exit handling, which
        // setText would not. Events then run so that a queued return of the focus is seen.
        QTest::keyClick(ficha.codigo, Qt::Key_Delete);
        QTest::keyClick(ficha.codigo, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), ficha.codigo);
        EXPECT_EQ(textos(), QStringList{});
    });
}

TEST_P(Maestros, AnExistingRowKeepsItsCodeAndOpensOnTheName) {
    ASSERT_TRUE(ventana->table()->locate(GetParam().campoCodigo, 5));
    conDialogo<FichaMaestra>(driver, ventana->editar, [](FichaMaestra& ficha) {
        // The code is fixed once the row exists, so its edit is disabled and the name takes the
        // first focus. A name typed in lower case is stored as CAMBIADO.
        EXPECT_FALSE(ficha.codigo->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), ficha.nombre);
        tecleaYSale(ficha.nombre, "cambiado");
        ficha.aceptar()->click();
        EXPECT_FALSE(ficha.isVisible());
    });
    EXPECT_EQ(filas(GetParam().fichero, {GetParam().campoCodigo, GetParam().campoNombre}).contains("5 | CAMBIADO"),
              true);
}

TEST_P(Maestros, APickGivesTheRowsCodeAndClosingWithoutOneGivesNothing) {
    // Prepared before elige(), which does not return until the picker is closed. The Return key on
    // the located row makes the pick.
    alAbrirseModal([](QWidget* modal) {
        auto* lista = modal->findChild<Twndbrowers*>();
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->indice->currentIndex(), 1); // a pick starts on the name order
        ASSERT_TRUE(lista->table()->locate(GetParam().campoCodigo, 5));
        QTest::keyClick(lista->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(GetParam().elige(), QVariant(5.0));
    EXPECT_EQ(GetParam().seleccion(), 5);
    QApplication::processEvents();
    EXPECT_EQ(abierta<Twndbrowers>(), nullptr); // the open list made way for the picker

    alAbrirseModal([](QWidget* modal) {
        auto* lista = modal->findChild<Twndbrowers*>();
        ASSERT_NE(lista, nullptr);
        QTest::keyClick(lista->DBGrid1, Qt::Key_Escape);
    });
    // Escape gives a null value and puts the session back to 0, so the earlier 5 cannot pass for a
    // new pick.
    EXPECT_TRUE(GetParam().elige().isNull());
    EXPECT_EQ(GetParam().seleccion(), 0);
}

TEST_P(Maestros, F5MovesToTheNextOrderWrappingAfterTheLastClearsTheSearchAndPaintsItsTitle) {
    // The title of the column that sets the order is yellow. With two orders, code (0) and name
    // (1), the first F5 moves the yellow to the name and the second leads back to 0.
    const auto titulo = [this](int columna) {
        return ventana->DBGrid1->model()->headerData(columna, Qt::Horizontal, Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(ventana->indice->currentIndex(), 0);
    EXPECT_EQ(titulo(0), QColor(Qt::yellow));
    ventana->clave->setText("5");
    QTest::keyClick(ventana, Qt::Key_F5);
    EXPECT_EQ(ventana->indice->currentIndex(), 1);
    EXPECT_EQ(ventana->clave->text(), "");
    EXPECT_EQ(titulo(1), QColor(Qt::yellow));
    EXPECT_EQ(titulo(0), QColor(240, 202, 166));
    QTest::keyClick(ventana, Qt::Key_F5);
    EXPECT_EQ(ventana->indice->currentIndex(), 0);
}

// nombre becomes the suffix of the test names, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Compras, Maestros, testing::ValuesIn(kMaestros),
                         [](const testing::TestParamInfo<Maestro>& info) { return std::string(info.param.nombre); });

class SinMaestros : public ComprasFixture {
protected:
    // Has the fixture leave the suppliers and groups empty, which the next test needs to see the
    // first code proposed.
    bool conMaestros() const override { return false; }
};

TEST_F(SinMaestros, TheFirstSupplierAndTheFirstGroupOfAnEmptyTableGetCodeOne) {
    const std::function<void()> abre[] = {[] { abrirbrowse<Tbrwprov>(); }, [] { abrirbrowse<Tbrwcongi>(); }};
    for (const auto& abreLista : abre) {
        abreLista();
        auto* ventana = abierta<Twndbrowers>();
        ASSERT_NE(ventana, nullptr);
        conDialogo<FichaMaestra>(driver, ventana->nuevo,
                                 [](FichaMaestra& ficha) { EXPECT_EQ(ficha.codigo->text(), "1"); });
        // Closes the first list so that abierta finds the second one in the next round.
        area->closeAllSubWindows();
    }
}

class Proveedores : public ComprasFixture {
protected:
    void SetUp() override {
        ComprasFixture::SetUp();
        abrirbrowse<Tbrwprov>();
        ventana = abierta<Tbrwprov>();
        ASSERT_NE(ventana, nullptr);
    }
    Tbrwprov* ventana = nullptr;
};

TEST_F(Proveedores, AnUnknownOrEmptyPaymentMethodIsRefusedAndKeepsTheFocus) {
    ASSERT_TRUE(pro().locate("CODIGO", 2));
    conDialogo<Tdlgpro>(driver, ventana->editar, [this](Tdlgpro& d) {
        EXPECT_EQ(d.pc1->currentWidget(), d.p1);
        // Method 99 does not exist and an empty value fares no better: each attempt to leave adds
        // the same message and gives the focus back. Method 2 adds no third message and fills in
        // its name.
        tecleaYSale(d.vfpago, "99");
        EXPECT_EQ(textos(), QStringList{"Forma de pago no válida"});
        EXPECT_EQ(QApplication::focusWidget(), d.vfpago);
        d.vfpago->selectAll();
        QTest::keyClick(d.vfpago, Qt::Key_Delete);
        QTest::keyClick(d.vfpago, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(textos(), (QStringList{"Forma de pago no válida", "Forma de pago no válida"}));
        EXPECT_EQ(QApplication::focusWidget(), d.vfpago);
        tecleaYSale(d.vfpago, "2");
        EXPECT_EQ(textos().size(), 2);
        EXPECT_EQ(d.vnomfpago->text(), "TRANSFERENCIA");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(filas("proveedo.DB", {"CODIGO", "Fpago"}).contains("2 | 2"));
}

TEST_F(Proveedores, EachPageOpensOnItsFirstField) {
    ASSERT_TRUE(pro().locate("CODIGO", 2));
    conDialogo<Tdlgpro>(driver, ventana->editar, [](Tdlgpro& d) {
        // p1 goes last because the dialog already opens on it: setting the current page again
        // would change nothing and so test nothing.
        const std::pair<QWidget*, QWidget*> paginas[] = {{d.p2, d.ventidad}, {d.p3, d.observ}, {d.p1, d.vnif}};
        for (const auto& [pagina, primero] : paginas) {
            d.pc1->setCurrentWidget(pagina);
            EXPECT_EQ(QApplication::focusWidget(), primero);
        }
    });
}

TEST_F(Proveedores, TheSearchFindsTheNumberOfTheDigitsTypedOnTheCodeOrderAndTheNameOnTheOther) {
    // On the code order letters are dropped, so N7 searches for 7. A code not on file leads to the
    // next one: with no supplier 3, the search stops at 5.
    const std::pair<const char*, int> porCodigo[] = {{"5", 5}, {"3", 5}, {"N7", 7}};
    for (const auto& [texto, codigo] : porCodigo) {
        ventana->clave->clear();
        QTest::keyClicks(ventana->clave, texto);
        EXPECT_EQ(pro().field("CODIGO").asFloat(), codigo) << texto;
    }
    ventana->seleccionaIndice(1);
    // The edit is emptied first because keyClicks adds to what it holds. Lower-case li finds
    // LIMPIEZAS NORTE, so case does not count.
    ventana->clave->clear();
    QTest::keyClicks(ventana->clave, "li");
    EXPECT_EQ(pro().field("NOMBRE").asString(), "LIMPIEZAS NORTE");
}

} // namespace
