// The accounting link's windows, opened as the main window opens them: "Parametros contables" keeps
// the one row of CUENTAS1, "Traspaso de datos a Contaplus" asks, shows the progress of each step and
// gives way to "Cerrar", or says why nothing was done.

#include "traspaso_fixture.h"

#include "backoffice/ui/dlgconta1.h"
#include "backoffice/ui/dlgparamconta.h"
#include "backoffice/ui/registro_backoffice.h"
#include "data/calc_rules.h"
#include "framework/db_edit.h"
#include "framework/window_registry.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Opens the two accounting windows by their registered names and works them as a user would, with
// the message answers queued in advance. `abre` runs a test's steps on the open dialog, and
// `escribe` replaces the text of an edit. Results are checked on the dialog's labels and buttons,
// then in the course tables and the files of the transfer folder once it has closed.
class ContabilidadVentanas : public TraspasoFixture {
protected:
    void SetUp() override {
        // Widgets need the QApplication to exist before any of them is built, so this comes ahead
        // of the rest.
        guiApplication();
        TraspasoFixture::SetUp();
        registerCalcRules();
        registraVentanasBackoffice();
    }
    void TearDown() override {
        // The timer goes first so that it cannot fire while the windows and the base fixture are
        // being taken down.
        driver.reset();
        ventanas::olvidaTodas();
        TraspasoFixture::TearDown();
    }

    // Opens the window by its registered name, as the main window does, and runs `paso` on it.
    template <typename D>
    void abre(const char* clase, std::function<void(D&)> paso) {
        // ASSERT_TRUE returns only from the lambda, so a failed opening is reported but does not
        // by itself stop the test.
        conDialogo<D>(driver, [clase] { ASSERT_TRUE(ventanas::abre(QLatin1String(clase))); }, std::move(paso));
    }

    static void escribe(DbEdit* edit, const QString& texto) {
        edit->setFocus(Qt::OtherFocusReason);
        // Selecting everything makes the keys replace the old value instead of adding to it. Focus
        // stays in the edit afterwards.
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    std::unique_ptr<QTimer> driver;
};

TEST_F(ContabilidadVentanas, LosParametrosSeGuardanEnLaFilaDeCuentas1) {
    dm1()->dataset("cuentas").first();
    // Starts with no row in CUENTAS1, so accepting the dialog has to create it; the single row
    // expected at the end proves it did.
    dm1()->dataset("cuentas").deleteRecord();

    abre<Tdlgparamconta>("Tdlgparamconta", [&](Tdlgparamconta& d) {
        EXPECT_EQ(d.windowTitle(), "Parametros contables");
        EXPECT_EQ(QApplication::focusWidget(), d.vsocio);
        escribe(d.vsocio, "430");
        escribe(d.vcaja, "57000000");
        escribe(d.vingreso, "70500000");
        escribe(d.vbanco, "57200001");
        escribe(d.vpro, "P1");
        escribe(d.vdpto, "01");
        // `click()` does not move the focus, so the department just typed is still in the focused
        // edit when OK saves.
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });

    EXPECT_EQ(filas("CUENTAS1.db", {"Socio", "Caja", "Ingresos", "Cbanco", "Proy", "Depar"}),
              QStringList{"430 | 57000000 | 70500000 | 57200001 | P1 | 01"});
}

TEST_F(ContabilidadVentanas, ElTraspasoPreguntaMuestraElAvanceYTerminaConCerrar) {
    abre<Tdlgconta1>("Tdlgconta1", [&](Tdlgconta1& d) {
        EXPECT_EQ(d.windowTitle(), "Traspaso de datos a Contaplus");
        EXPECT_EQ(d.vhasta->date(), QDate::currentDate());
        EXPECT_EQ(d.vruta->text(), "contaplus/traspaso");
        EXPECT_FALSE(d.progreso->isVisible());
        // A fixed date replaces today's, so the counts below do not depend on the day the test
        // runs.
        d.vhasta->setDate(kHasta);

        // Answering No must leave no trace: no progress shown and no folder created. The dialog
        // stays open, and the same button is used again for the Yes.
        user.service.queueAnswer(MessageButton::No);
        d.aceptar()->click();
        EXPECT_EQ(user.service.messages().back().text, "¿Empezar proceso de contabilización?");
        EXPECT_EQ(user.service.messages().back().caption, "Atención");
        EXPECT_FALSE(d.progreso->isVisible());
        EXPECT_FALSE(QFileInfo::exists(carpeta()));

        user.service.queueAnswer(MessageButton::Yes);
        d.aceptar()->click();
        EXPECT_TRUE(d.progreso->isVisible());
        // Labels are found by object name; a renamed label gives a null pointer here and crashes
        // the test.
        const auto texto = [&d](const char* nombre) { return d.findChild<QLabel*>(QLatin1String(nombre))->text(); };
        // The transfer runs inside `click()`, so the labels already hold the last values of each
        // step.
        EXPECT_EQ(QStringList({texto("tfcli"), texto("pfcli"), texto("tcliente")}),
                  QStringList({"1", "1", "A 345 GARCÍA LÓPEZ, ANA MARÍA"}));
        EXPECT_EQ(QStringList({texto("tcaja"), texto("pcaja"), texto("tlcaja")}),
                  QStringList({"2", "2", "COB REC Nº A345"})); // the last in the index: empty flags, then "N"
        EXPECT_EQ(QStringList({texto("tfpro"), texto("pfpro")}), QStringList({"2", "1"}));
        EXPECT_EQ(QStringList({texto("ldev1"), texto("ldev2")}), QStringList({"1", "1"}));
        // Once done, OK disappears so the transfer cannot be started again from this dialog, and
        // the other button closes it.
        EXPECT_FALSE(d.aceptar()->isVisible());
        EXPECT_EQ(d.cancelar()->text(), "Cerrar");
        EXPECT_EQ(QApplication::focusWidget(), d.cancelar());
        d.cancelar()->click();
        EXPECT_FALSE(d.isVisible());
    });

    EXPECT_TRUE(QFileInfo::exists(enCarpeta("xdiario.dbf")));
    EXPECT_TRUE(QFileInfo::exists(enCarpeta("xsubcta.dbf")));
    // Only the first receipt is marked as transferred; the second keeps its empty flag.
    EXPECT_EQ(columna("recibos.db", "Modif"), (QStringList{"S", ""}));
}

TEST_F(ContabilidadVentanas, UnTraspasoQueNoSeHaceLoDiceYLaCarpetaEscritaSeGuarda) {
    // A plain file takes the name the path needs for its parent folder, so creating
    // fichero/traspaso must fail.
    root.writeFile("fichero", "x");
    abre<Tdlgconta1>("Tdlgconta1", [&](Tdlgconta1& d) {
        d.vhasta->setDate(kHasta);
        escribe(d.vruta, "fichero/traspaso");

        d.aceptar()->click();

        EXPECT_EQ(user.textos().back(), "No se puede crear la carpeta fichero/traspaso");
        // After the failure OK is still visible and enabled, and the other button still reads
        // Cancelar, so the user can correct the path and try again.
        EXPECT_TRUE(d.aceptar()->isVisible());
        EXPECT_TRUE(d.aceptar()->isEnabled());
        EXPECT_EQ(d.cancelar()->text(), "Cancelar");
        d.cancelar()->click();
        EXPECT_FALSE(d.isVisible());
    });

    // The typed folder is remembered even though the transfer failed, while no record is marked as
    // transferred.
    EXPECT_EQ(columna("CUENTAS1.db", "Dir"), QStringList{"fichero/traspaso"});
    EXPECT_EQ(marcas(), sinMarcar());
}

} // namespace
