// "Generar recibos efectivo / domiciliados" driven as a user: the range, the run and its messages.

#include "data/globales.h"
#include "framework/key_conventions.h"
#include "framework/window_registry.h"
#include "generacion_fixture.h"
#include "receipts/ui/dlggenrecibo.h"
#include "receipts/ui/registro_cobros.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Drives the dialog with real key and mouse events, so the checks on focus, on leaving a field and
// on buttons go the way a user's would. Window registry and session are shared by the process, and
// tests here write to both.
class DlgGenRecibo : public GeneracionFixture {
protected:
    void SetUp() override {
        guiApplication();
        KeyConventions::install();
        GeneracionFixture::SetUp();
    }
    void TearDown() override {
        // Forgets the windows a test registered, such as the student browser or the collection
        // windows; otherwise buttons expected to be disabled could find one in a later test.
        ventanas::olvidaTodas();
        // The chosen student is kept in the session, so it is emptied for the next test.
        sesion() = EstadoSesion{};
        GeneracionFixture::TearDown();
    }

    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks need the dialog active and not merely visible.
    static void abre(Tdlggenrecibo& dialog) { muestraActiva(dialog); }

    // Types a code into an edit and leaves it with Tab.
    static void teclea(QLineEdit* edit, const QString& texto) {
        // Selecting everything makes the typed code replace the old one instead of being added to
        // it. Tab then takes the focus away, which is what sets off the check of the code, and the
        // events still queued are handled before the caller looks at the result.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Built afresh from the message service on each call, in the order the messages were shown;
    // replacing the service therefore empties it.
    QStringList textos() const {
        QStringList list;
        for (const MessageRequest& m : user.service.messages())
            list << m.text;
        return list;
    }
};

TEST_F(DlgGenRecibo, SeAbreConElMesLosTitulosYTodosLosAlumnos) {
    Tdlggenrecibo dialog;
    abre(dialog);

    EXPECT_EQ(dialog.mcomen->text(), conceptoDelMes(QDate::currentDate()));
    EXPECT_EQ(dialog.mfecha->date(), QDate::currentDate());
    EXPECT_EQ(dialog.mcomen1->text(), "CUOTA ANUAL AMPA/APA");
    EXPECT_EQ(dialog.mcomen2->text(), "SEGURO ANUAL ACTIVIDADES EXTRA ESCOLARES");
    EXPECT_TRUE(dialog.detalles[static_cast<int>(DetalleRecibo::Actividades)]->isChecked());
    EXPECT_FALSE(dialog.importefijo->isEnabled());
    // Code and name are joined so that one comparison covers both: the proposed range goes from
    // the first student to the last.
    EXPECT_EQ(dialog.mcsoc1->text() + " " + dialog.mnsoc1->text(), "00001 ANA BANCO");
    EXPECT_EQ(dialog.mcsoc2->text() + " " + dialog.mnsoc2->text(), "00004 OTRO SISTEMA");
    EXPECT_EQ(QApplication::focusWidget(), dialog.mcsoc1);
    // Before a run there is something to generate and nothing to accept; the run swaps the two
    // buttons.
    EXPECT_TRUE(dialog.mgenerar->isVisible());
    EXPECT_FALSE(dialog.aceptar()->isVisible());

    // Clicks 4 pixels from the left edge, on the button's indicator: the middle of a wide radio
    // button may lie beyond its text, where Qt ignores the click.
    QTest::mouseClick(dialog.cobroFijo, Qt::LeftButton, {}, QPoint(4, dialog.cobroFijo->height() / 2));
    EXPECT_TRUE(dialog.importefijo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialog.importefijo);
}

TEST_F(DlgGenRecibo, UnRangoElegidoGeneraSusRecibosYTerminaConElMensaje) {
    Tdlggenrecibo dialog;
    abre(dialog);
    // Both ends of the range are typed, and leaving each edit has to fill in the name beside it.
    teclea(dialog.mcsoc1, "00002");
    teclea(dialog.mcsoc2, "00003");
    EXPECT_EQ(dialog.mnsoc1->text(), "LUIS EFECTIVO");
    EXPECT_EQ(dialog.mnsoc2->text(), "EVA INACTIVA");

    QTest::mouseClick(dialog.mgenerar, Qt::LeftButton);

    EXPECT_EQ(textos(), QStringList{"Proceso terminado"});
    // Two students are in the range but one receipt comes out: 00003 is gone through without
    // getting any. The number is 21 because the counter of series B stood at 20.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente", "Descripcion"}),
              QStringList{"B | 21 | 00002 | " + conceptoDelMes(QDate::currentDate())});
    // The label keeps the last student gone through, even though no receipt was written for her.
    EXPECT_EQ(dialog.Label4->text(), "00003 EVA INACTIVA");
    EXPECT_EQ(dialog.barra->value(), dialog.barra->maximum());
    EXPECT_FALSE(dialog.mgenerar->isVisible());
    EXPECT_TRUE(dialog.aceptar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.aceptar()); // what is left to do: Enter closes
}

TEST_F(DlgGenRecibo, UnCodigoDesconocidoSeAvisaYElFocoSeQuedaHastaCorregirlo) {
    Tdlggenrecibo dialog;
    abre(dialog);
    struct Caso {
        QLineEdit* edit;
        const char* malo;
        const char* bueno;
        const char* aviso;
    };
    // The last two rows differ on purpose: 7 is a number with no group behind it, while x fails
    // earlier, when the text is turned into a whole number.
    const Caso casos[] = {{dialog.mcsoc1, "99999", "00002", "Socio no existe"},
                          {dialog.mcsoc2, "99999", "00003", "Alumno no existe"},
                          {dialog.mgrup1, "7", "1", "Grupo no existe"},
                          {dialog.mgrup2, "x", "2", "'x' no es un valor entero válido"}};
    for (const Caso& c : casos) {
        // An edit on a hidden tab page cannot take the focus, so its page is brought to the front
        // first.
        dialog.pc->setCurrentWidget(c.edit->parentWidget());
        // A new service for each row, so that textos() holds this row's messages alone.
        user.service = ScriptedMessageService{};
        teclea(c.edit, c.malo);
        EXPECT_EQ(textos(), QStringList{c.aviso});
        EXPECT_EQ(QApplication::focusWidget(), c.edit) << c.aviso;
        teclea(c.edit, c.bueno);
        // Still the one message from before: the good code must add none, and the focus is now
        // free to move on.
        EXPECT_EQ(textos(), QStringList{c.aviso});
        EXPECT_NE(QApplication::focusWidget(), c.edit) << c.aviso;
    }
}

TEST_F(DlgGenRecibo, EnUnCursoSinAlumnosSePuedeTrabajarSinAvisosYSeDiceQueNoHayAlumnos) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    // Goes back to the first record after each deletion, so the loop ends when the table is empty
    // wherever a deletion leaves the cursor.
    for (alumnos.first(); !alumnos.isEmpty(); alumnos.first())
        alumnos.deleteRecord();
    Tdlggenrecibo dialog;
    abre(dialog);
    EXPECT_EQ(dialog.Label4->text(), "No hay alumnos en este curso");
    EXPECT_EQ(QApplication::focusWidget(), dialog.mcsoc1);

    // Moves in and out of the empty student edits. An empty code must neither warn nor hold the
    // focus, or nobody could leave the field in a course without students.
    for (QWidget* destino : std::initializer_list<QWidget*>{dialog.mcsoc2, dialog.mcomen, dialog.mcsoc1, dialog.mcomen1}) {
        QTest::mouseClick(destino, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), destino) << destino->objectName().toStdString();
    }
    EXPECT_EQ(textos(), QStringList());

    QTest::mouseClick(dialog.mgenerar, Qt::LeftButton);
    // A run over no students ends like any other, with no receipt written and both counters where
    // they were.
    EXPECT_EQ(textos(), QStringList{"Proceso terminado"});
    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
}

TEST_F(DlgGenRecibo, ElBuscadorDeAlumnosEscribeCodigoYNombre) {
    // Takes the place of the student browser: no list opens, and the code is left in the session,
    // where the dialog has to pick it up after the click.
    ventanas::registraSeleccion("Tbrwalum", [] { sesion().alumnoseleccionado = "00004"; });
    Tdlggenrecibo dialog;
    abre(dialog);
    teclea(dialog.mcsoc1, "00002");

    QTest::mouseClick(dialog.bsoc1, Qt::LeftButton);

    EXPECT_EQ(dialog.mcsoc1->text() + " " + dialog.mnsoc1->text(), "00004 OTRO SISTEMA");
    EXPECT_FALSE(dialog.bgrup1->isEnabled()); // no group browser registered
}

TEST_F(DlgGenRecibo, PorGruposUnFalloNombraAlAlumnoYGenerarDeNuevoSigueSinCobrarDosVeces) {
    // Makes the pending entry of 00002 collide, so the run fails at the second student with the
    // first receipt already written.
    pendienteQueChocaCon("00002");
    Tdlggenrecibo dialog;
    abre(dialog);
    // The group edits are on the second page of the tabs.
    dialog.pc->setCurrentIndex(1);
    teclea(dialog.mgrup1, "1");
    teclea(dialog.mgrup2, "2");
    EXPECT_EQ(dialog.mngrup1->text() + " / " + dialog.mngrup2->text(), "GRUPO 1 / GRUPO 2");

    QTest::mouseClick(dialog.mgenerar, Qt::LeftButton);

    // A run that stops must not also claim to have finished. The receipt of 00001 stays, which is
    // why the message counts one.
    EXPECT_FALSE(textos().contains("Proceso terminado"));
    EXPECT_TRUE(textos().value(0).startsWith("No se ha podido grabar el recibo del alumno 00002 LUIS EFECTIVO."));
    EXPECT_TRUE(textos().value(0).contains("Recibos grabados en esta generación: 1."));
    EXPECT_TRUE(textos().value(0).contains("Para seguir, pulse Generar"));
    EXPECT_EQ(user.service.messages().value(0).icon, MessageIcon::Error);
    EXPECT_EQ(recibos({"Cliente"}), QStringList{"00001"});
    // Both ways out are offered after a failure: generate again or close.
    EXPECT_TRUE(dialog.mgenerar->isVisible() && dialog.mgenerar->isEnabled());
    EXPECT_TRUE(dialog.aceptar()->isVisible());

    // The cause mended, the run goes on from where it stopped: the office is asked, and "Sí" (the
    // default) leaves out the student who has his receipt already.
    session.database(kAliasCurso).run("DROP INDEX _un_pendiente_por_alumno");
    // The messages add up over both runs: the error of the first, then the question and the
    // closing message of the second, three in all.
    QTest::mouseClick(dialog.mgenerar, Qt::LeftButton);
    ASSERT_EQ(textos().size(), 3);
    EXPECT_TRUE(textos().value(1).startsWith("1 alumno del rango tiene ya un recibo con fecha ")) << textos().value(1).toStdString();
    EXPECT_EQ(user.service.messages().value(1).defaultButton, MessageButton::Yes);
    EXPECT_EQ(textos().value(2), "Proceso terminado");
    // 00001 appears once, so the second run has added 00002 alone.
    EXPECT_EQ(recibos({"Cliente"}), (QStringList{"00001", "00002"}));
    EXPECT_FALSE(dialog.mgenerar->isVisible());
}

TEST_F(DlgGenRecibo, ElMenuLoAbreModalYCerrarloSinGenerarNoEscribeNada) {
    registraVentanasCobros();
    QString titulo;
    // ventanas::abre does not return until the modal dialog closes, so the click has to be queued
    // beforehand; the timer fires inside the dialog's own event loop. The title is copied out
    // because the dialog is looked at only while it is open.
    QTimer::singleShot(0, [&titulo] {
        if (auto* dialog = qobject_cast<Tdlggenrecibo*>(QApplication::activeModalWidget())) {
            titulo = dialog->windowTitle();
            dialog->cancelar()->click();
        }
    });
    ASSERT_TRUE(ventanas::abre("Tdlggenrecibo"));
    EXPECT_EQ(titulo, "Generar recibos efectivo / domiciliados");
    // Closing without generating leaves no receipt and spends no number.
    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
}

} // namespace
