// The activity and price-list dialogs: the checks on leaving their code edits, the picks from
// the teacher and price-list browsers, and empty prices.

#include "academic/ui/brwacti.h"
#include "academic/ui/brwprec.h"
#include "academic/ui/brwprof.h"
#include "academic/ui/dlgacti.h"
#include "academic/ui/dlgprec.h"
#include "academic_fixture.h"
#include "data/calc_rules.h"
#include "framework/db_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace academico {
namespace {

// Two teachers and two price lists with different names and prices, so what a dialog shows tells
// which record it took. Codes such as 99, 7 or P9 are absent on purpose and serve as unknown ones.
class ActivitiesAndPrices : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        add(dm1()->dataset("prof"), {{"CODIGO", 1}, {"NOMBRE", "MARTA"}});
        add(dm1()->dataset("prof"), {{"CODIGO", 2}, {"NOMBRE", "LUIS"}});
        add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Nombre", "GENERAL"}, {"Pe1", 30}});
        add(dm1()->dataset("prea"), {{"Codigo", "P2"}, {"Nombre", "REDUCIDA"}, {"Pe1", 20}});
    }

    // A dialog of class D over a new row of its table, shown and active.
    template <typename D>
    std::unique_ptr<D> fichaNueva(const char* dataset) {
        // The row is appended before the dialog is built, because the dialog gets no row passed
        // in: it works on whatever the shared dataset is editing.
        dm1()->dataset(dataset).append();
        auto dialogo = std::make_unique<D>();
        muestra(*dialogo);
        return dialogo;
    }
    static void muestra(QDialog& dialogo) {
        dialogo.show();
        dialogo.activateWindow();
        // Without an active window QApplication::focusWidget() is null and the edits get no focus
        // events, so the checks on leaving them would not run.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    // Types into an edit of the dialog and leaves it for `destino`; the messages this gave.
    QStringList tecleaYSal(QWidget& dialogo, const char* edit, const char* texto, QWidget* destino) {
        auto* campo = dialogo.findChild<QLineEdit*>(edit);
        EXPECT_NE(campo, nullptr) << edit;
        if (!campo)
            return {};
        // Counted before the focus moves, so a message caused by leaving the previous edit is
        // included too.
        const qsizetype antes = user.service.messages().size();
        campo->setFocus();
        campo->selectAll();
        // Deletes the selected text first: with an empty `texto` nothing else would clear what an
        // earlier case left in the edit.
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        destino->setFocus();
        // Queued events are delivered before the messages are collected, so a check or a focus
        // change posted to the event loop is seen as well.
        QApplication::processEvents();
        return mensajesDesde(antes);
    }
};

// One dialog serves all the rows, so their order matters: a refused entry keeps the focus, and a
// later row puts a valid value in that same edit before the next edit is tried. The last accepted
// entries (A1, P2, teacher 1, teacher 2) are what the checks after the loop and the saved row rely
// on.
TEST_F(ActivitiesAndPrices, LeavingACodeEditChecksItUnlessLeftForCancelar) {
    struct Caso {
        const char* edit;
        const char* texto;
        bool haciaCancelar;
        const char* mensaje; // "" for none
    };
    const Caso casos[] = {
        {"vcodigo", "", true, ""},
        {"vprecio", "", true, ""},
        {"vacti1", "99", true, ""},
        {"vcodigo", "", false, "Código no válido"},
        {"vcodigo", "A1", false, ""},
        {"vprecio", "", false, "Precio no válido"},
        {"vprecio", "P9", false, "Precio no válido"},
        {"vprecio", "P2", false, ""},
        {"vacti1", "0", false, ""},
        {"vacti1", "", false, ""},
        {"vacti1", "99", false, "Profesor no válido"},
        {"vacti1", "1", false, ""},
        {"vacti2", "7", false, "Profesor no válido"},
        {"vacti2", "2", false, ""},
    };
    auto dialogo = fichaNueva<Tdlgacti>("acti");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.edit) + " '" + caso.texto + (caso.haciaCancelar ? "' -> cancelar" : "'"));
        // The cast gives both branches of the conditional the common type QWidget*.
        QWidget* destino = caso.haciaCancelar ? static_cast<QWidget*>(dialogo->cancelar()) : dialogo->vhorario;
        const QStringList mensajes = tecleaYSal(*dialogo, caso.edit, caso.texto, destino);
        // The first character decides: "" starts with the terminating zero, so an empty list of
        // messages is expected.
        EXPECT_EQ(mensajes, *caso.mensaje ? QStringList{QString::fromUtf8(caso.mensaje)} : QStringList());
        if (*caso.mensaje) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.edit);
        }
    }
    // Teachers 1 and 2 typed last into vacti1 and vacti2 show their names, and pe1 shows the 20 of
    // price list P2, not the 30 of P1.
    EXPECT_EQ(dialogo->nomprof->text(), "MARTA");
    EXPECT_EQ(dialogo->nomprof1->text(), "LUIS");
    EXPECT_EQ(dialogo->findChild<QLineEdit*>("pe1")->text(), "20,00");

    // Typed in small letters, the name must reach the table in capitals.
    QTest::keyClicks(dialogo->vnombre, "ingles");
    dialogo->aceptar()->click();
    EXPECT_FALSE(dialogo->isVisible());
    ASSERT_TRUE(dm1()->dataset("acti").locate("Codigo", "A1"));
    EXPECT_EQ(dm1()->dataset("acti").field("Nombre").asString(), "INGLES");
    EXPECT_EQ(dm1()->dataset("acti").field("Precio").asString(), "P2");
    // vacti2 feeds Prof1; the field for vacti1 is Prof.
    EXPECT_EQ(dm1()->dataset("acti").field("Prof1").asFloat(), 2);
}

TEST_F(ActivitiesAndPrices, OkRefusesAnEmptyCodeOrPriceListAndKeepsTheDialogOpen) {
    struct Caso {
        const char* codigo;
        const char* precio;
        const char* mensaje;
        const char* foco;
    };
    const Caso casos[] = {
        {"", "P1", "Código no válido", "vcodigo"},
        {"A1", "", "Precio no válido", "vprecio"},
        {"A1", "P9", "Precio no válido", "vprecio"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        auto dialogo = fichaNueva<Tdlgacti>("acti");
        // The values go straight into the row and click() does not move the focus, so the message
        // comes from OK itself and not from leaving an edit.
        dm1()->dataset("acti").field("Codigo").setValue(caso.codigo);
        dm1()->dataset("acti").field("Precio").setValue(caso.precio);
        const qsizetype antes = user.service.messages().size();
        dialogo->aceptar()->click();
        EXPECT_EQ(mensajesDesde(antes), QStringList{QString::fromUtf8(caso.mensaje)});
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.foco);
        // Queued before reject(), which asks the question while it runs.
        user.service.queueAnswer(MessageButton::Yes); // "¿ Cancelar edición ?"
        dialogo->reject();
        // The appended row must be gone, since the next case appends its own to the same dataset.
        EXPECT_TRUE(dm1()->dataset("acti").isEmpty());
    }
}

TEST_F(ActivitiesAndPrices, ThePriceListDialogWantsACodeForANewRowOnly) {
    auto nueva = fichaNueva<Tdlgprec>("prea");
    EXPECT_TRUE(nueva->vcodigo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), nueva->vcodigo);
    EXPECT_EQ(tecleaYSal(*nueva, "vcodigo", "", nueva->vnombre), QStringList{"Código no válido"});
    user.service.queueAnswer(MessageButton::Yes);
    nueva->reject();
    // The first dialog is destroyed before the same dataset is moved to P1 and put in edit for the
    // second.
    nueva.reset();

    engine::Table& prea = dm1()->dataset("prea");
    ASSERT_TRUE(prea.locate("Codigo", "P1"));
    prea.edit();
    Tdlgprec existente;
    muestra(existente);
    // The code of a stored row cannot be edited, so the focus starts on the name instead.
    EXPECT_FALSE(existente.vcodigo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), existente.vnombre);
    existente.reject();
}

TEST_F(ActivitiesAndPrices, PicksStoreTheChosenCodeAndACancelledPickChangesNothing) {
    struct Caso {
        const char* nombre;
        std::function<void(Tdlgacti&)> pide;
        std::function<void()> responde;
        const char* campo;
        QVariant esperado;
    };
    // `tipo` is a null pointer that carries nothing but the browser's class. The result is a
    // function that, when called, arms the step: place the picker on `codigo`, then press `tecla`.
    // Everything is captured by copy because the step runs later.
    const auto eligeEn = [](auto* tipo, const char* campo, QVariant codigo, Qt::Key tecla) {
        using W = std::remove_pointer_t<decltype(tipo)>;
        return [=] {
            cuandoAbra<W>([=](W& picker) {
                picker.table()->locate(campo, codigo);
                QTest::keyClick(picker.DBGrid1, tecla);
            });
        };
    };
    // The last row depends on the one before: the price is already P2, the picker is moved to P1
    // and Escape leaves it, so P2 must remain.
    const Caso casos[] = {
        {"F2 en el profesor #1", [](Tdlgacti& d) { d.vacti1->setFocus(); QTest::keyClick(d.vacti1, Qt::Key_F2); },
         eligeEn(static_cast<Tbrwprof*>(nullptr), "CODIGO", 2, Qt::Key_Return), "Prof", 2.0},
        {"botón del profesor #2", [](Tdlgacti& d) { d.bacti2->click(); },
         eligeEn(static_cast<Tbrwprof*>(nullptr), "CODIGO", 1, Qt::Key_Return), "Prof1", 1.0},
        {"botón del precio", [](Tdlgacti& d) { d.bprec->click(); },
         eligeEn(static_cast<Tbrwprec*>(nullptr), "Codigo", "P2", Qt::Key_Return), "Precio", "P2"},
        {"precio cancelado", [](Tdlgacti& d) { d.bprec->click(); },
         eligeEn(static_cast<Tbrwprec*>(nullptr), "Codigo", "P1", Qt::Key_Escape), "Precio", "P2"},
    };
    auto dialogo = fichaNueva<Tdlgacti>("acti");
    dm1()->dataset("acti").field("Codigo").setValue("A1");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Armed before the pick is asked for, because the modal picker holds up the caller until
        // it closes.
        caso.responde();
        caso.pide(*dialogo);
        EXPECT_EQ(dm1()->dataset("acti").field(caso.campo).value(), caso.esperado);
    }
    EXPECT_EQ(sesion().precioseleccionado, ""); // the cancelled pick left it cleared
    // Teacher 1 was the last one picked, with the second teacher's button; the price picks leave
    // it alone.
    EXPECT_EQ(sesion().profesorseleccionado, 1);
    user.service.queueAnswer(MessageButton::Yes);
    dialogo->reject();
}

TEST_F(ActivitiesAndPrices, AnEmptyPriceShowsEmptyAndCountsAsZero) {
    abrirbrowse<Tbrwprec>();
    Tbrwprec* precios = openers_detail::abierta<Tbrwprec>();
    ASSERT_NE(precios, nullptr);
    cuandoAbra<Tdlgprec>([](Tdlgprec& d) {
        QTest::keyClicks(d.vcodigo, "P3");
        QTest::keyClicks(d.vnombre, "VERANO");
        QTest::keyClicks(d.findChild<QLineEdit*>("Pe1"), "45,5");
        d.aceptar()->click();
    });
    // trigger() returns once the dialog has closed, so the new price list can be looked up right
    // after it.
    precios->nuevo->trigger();
    engine::Table& prea = dm1()->dataset("prea");
    ASSERT_TRUE(prea.locate("Codigo", "P3"));
    EXPECT_EQ(prea.field("Pe1").asFloat(), 45.5);
    // A price left untyped is stored as null, not as 0.
    EXPECT_TRUE(prea.field("Pe2").isNull());
    const int pe1 = 2, pe2 = 3; // grid columns after Codigo and Nombre
    const QModelIndex fila = precios->DBGrid1->currentIndex();
    EXPECT_EQ(fila.siblingAtColumn(pe1).data().toString(), "45,50");
    EXPECT_EQ(fila.siblingAtColumn(pe2).data().toString(), "");

    add(dm1()->dataset("acti"), {{"Codigo", "A3"}, {"Nombre", "PISCINA"}, {"Precio", "P3"}});
    dm1()->dataset("acti").edit();
    {
        Tdlgacti ficha;
        EXPECT_EQ(ficha.findChild<QLineEdit*>("pe1")->text(), "45,50");
        EXPECT_EQ(ficha.findChild<QLineEdit*>("pe2")->text(), "");
        ficha.reject();
    }

    // The student's cuota is a calculated field, so its rules are registered before it is read.
    registerCalcRules();
    engine::Table& alumnos = dm1()->dataset("alumnos");
    // With Pc 1 the cash student pays Pe1, 45.5; with Pc 2 it is Pe2, which is null and counts as
    // 0.
    const std::pair<int, double> casos[] = {{1, 45.5}, {2, 0}};
    for (const auto& [periodicidad, cuota] : casos) {
        add(alumnos, {{"Codigo", QString::number(periodicidad)}, {"Diario", "M"}, {"Pc", periodicidad}, {"Eb", "E"},
                      {"Acti1", "A3"}});
        EXPECT_EQ(alumnos.field("cuota").value(), QVariant(cuota)) << periodicidad;
    }
}

// "007" and the stored "7" differ as text but are the same number. The neighbours 5 and 9 make a
// wrong landing visible.
TEST_F(ActivitiesAndPrices, TheActivityCodeSearchFindsTheTypedNumber) {
    for (const char* codigo : {"5", "7", "9"})
        add(dm1()->dataset("acti"), {{"Codigo", codigo}, {"Nombre", QString("ACTIVIDAD %1").arg(codigo)}});
    abrirbrowse<Tbrwacti>();
    Tbrwacti* w = openers_detail::abierta<Tbrwacti>();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->clave, "007");
    EXPECT_EQ(w->table()->field("Codigo").asString(), "7");
}

} // namespace
} // namespace academico
