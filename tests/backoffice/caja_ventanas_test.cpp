// The cash book's windows as the office uses them: the movements of the picked day, a new
// movement and its record dialog, the checks of its fields, and the posted flag.

#include "backoffice/ui/brwcaixa.h"
#include "backoffice/ui/dlgcaixa.h"
#include "caja_fixture.h"
#include "framework/db_check_box.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "support/fallo_provocado.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the real movements window and its record dialog with typed keys and clicks, then compares
// three views of the result: the grid, the stored rows and the messages shown. SetUp stores one
// movement on the 14th and one on the 15th before opening the window, so row counts and row
// positions in the tests start from those two. Dialog steps go through conFicha, because the
// dialog is modal: the step has to be ready before the command that opens it runs.
class CajaVentanas : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        add(caixa(), {{"Fecha", QDate(2024, 3, 14)}, {"Concept", "DEL CATORCE"}, {"Cuenta", "5700000"},
                      {"Tipocta", "C"}, {"Debe", 10}});
        add(caixa(), {{"Fecha", QDate(2024, 3, 15)}, {"Concept", "DEL QUINCE"}, {"Cuenta", "6290000"},
                      {"Tipocta", "C"}, {"Haber", 4}});
        sesion().opcionactual = Tbrwcaixa::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwcaixa"));
        // The test just borrows this pointer. The window lives in the fixture's MDI area, which
        // TearDown closes.
        w = openers_detail::abierta<Tbrwcaixa>();
        ASSERT_NE(w, nullptr);
    }

    // Reads the text on display in column 1, the concept, so it tells what the user sees and not
    // what the table holds.
    QStringList conceptosEnRejilla() const {
        QStringList textos;
        const QAbstractItemModel* model = w->DBGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            textos << model->data(model->index(row, 1), Qt::DisplayRole).toString();
        return textos;
    }

    // Opens the record dialog with `comando` and runs `paso` on it; a dialog still open
    // afterwards is cancelled without asking.
    void conFicha(QAction* comando, std::function<void(Tdlgcaixa&)> paso) { ::conDialogo<Tdlgcaixa>(driver, comando, std::move(paso)); }

    // Leaving the field matters as much as typing: the lookups and refusals tested below happen on
    // the way out.
    static void teclea(QLineEdit* edit, const QString& texto) { tecleaYSale(edit, texto); }

    Tbrwcaixa* w = nullptr;
};

TEST_F(CajaVentanas, ShowsTheMovementsOfThePickedDayOnly) {
    w->mfecha->setDate(QDate(2024, 3, 14));
    EXPECT_EQ(conceptosEnRejilla(), QStringList{"DEL CATORCE"});
    w->mfecha->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(conceptosEnRejilla(), QStringList{"DEL QUINCE"});
    w->mfecha->setDate(QDate(2024, 3, 16));
    EXPECT_EQ(conceptosEnRejilla(), QStringList{});
}

TEST_F(CajaVentanas, ANewMovementTakesThePickedDayALedgerAccountAndMethodOne) {
    w->mfecha->setDate(QDate(2024, 3, 16)); // a day without movements
    // The step runs inside the modal dialog, so its checks are done by the time conFicha returns.
    conFicha(w->nuevo, [this](Tdlgcaixa& d) {
        EXPECT_EQ(d.fecha->text(), "16/03/2024");
        // The date comes from the day picked in the window and cannot be changed in the dialog.
        EXPECT_FALSE(d.fecha->isEnabled());
        EXPECT_EQ(caixa().field("Tipocta").asString(), "C");
        EXPECT_FALSE(d.tipocta->isChecked());
        EXPECT_EQ(d.fpago->text(), "1");
        EXPECT_EQ(d.nomfpago->text(), "CONTADO");
        EXPECT_EQ(QApplication::focusWidget(), d.cuenta);
        teclea(d.cuenta, "6290000");
        EXPECT_EQ(d.nomcta->text(), "GASTOS VARIOS");
        teclea(d.concepto, "FOTOCOPIAS");
        // Typed with a decimal comma, read back from the table as 12.5.
        teclea(d.Haber, "12,5");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos(), QStringList{});
    EXPECT_EQ(filas("caixa", {"Fecha", "Concept", "Cuenta", "Tipocta", "Debe", "Haber", "Fpago", "Contabil"}).last(),
              "16/03/2024 | FOTOCOPIAS | 6290000 | C | 0 | 12.5 | 1 | N");
    EXPECT_EQ(conceptosEnRejilla(), QStringList{"FOTOCOPIAS"});
}

TEST_F(CajaVentanas, MoneyInDisablesMoneyOutUntilItIsZeroAgain) {
    conFicha(w->nuevo, [](Tdlgcaixa& d) {
        teclea(d.debe, "25");
        EXPECT_FALSE(d.Haber->isEnabled());
        EXPECT_EQ(caixa().field("Haber").asFloat(), 0);
        // Zero counts as no amount, so it frees the other side again. The rule works both ways, as
        // the next lines show with 3 on the other side.
        teclea(d.debe, "0");
        EXPECT_TRUE(d.Haber->isEnabled());
        teclea(d.Haber, "3");
        EXPECT_FALSE(d.debe->isEnabled());
    });
}

TEST_F(CajaVentanas, AnUnknownLedgerAccountIsRefusedOnLeavingAndOnOk) {
    conFicha(w->nuevo, [this](Tdlgcaixa& d) {
        teclea(d.cuenta, "999");
        EXPECT_EQ(textos(), QStringList{"Cuenta no válida"});
        EXPECT_EQ(QApplication::focusWidget(), d.cuenta);
        // The bad account is still in the field, so OK checks it again, shows the message a second
        // time and keeps the dialog open. conFicha then cancels it.
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(textos(), (QStringList{"Cuenta no válida", "Cuenta no válida"}));
    });
    // Still the two rows of SetUp: the cancelled record left nothing behind.
    EXPECT_EQ(filas("caixa", {"Concept"}).size(), 2);
}

TEST_F(CajaVentanas, AStudentIsStoredAsTheStudentsSubAccountHoweverItIsTyped) {
    const std::pair<const char*, const char*> casos[] = {{"7", "ANA GARCIA"}, {"430000007", "ANA GARCIA"}};
    for (const auto& [tecleado, nombre] : casos) {
        SCOPED_TRACE(tecleado);
        conFicha(w->nuevo, [&](Tdlgcaixa& d) {
            // The box is ticked before typing because it decides where the account is looked up:
            // among the students instead of the ledger accounts.
            d.tipocta->click();
            EXPECT_EQ(caixa().field("Tipocta").asString(), "A");
            teclea(d.cuenta, QString::fromLatin1(tecleado));
            EXPECT_EQ(d.cuenta->text(), "430000007");
            EXPECT_EQ(d.nomcta->text(), QString::fromLatin1(nombre));
            d.aceptar()->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(filas("caixa", {"Cuenta", "Tipocta"}).last(), "430000007 | A");
        // recNo counts from 1 and the model's rows from 0, hence the subtraction. Column 6 shows
        // the account's name.
        EXPECT_EQ(w->DBGrid1->model()->data(w->DBGrid1->model()->index(caixa().recNo() - 1, 6)).toString(),
                  "ANA GARCIA");
    }
    conFicha(w->nuevo, [this](Tdlgcaixa& d) {
        d.tipocta->click();
        teclea(d.cuenta, "999");
        // The same 999 that gives "Cuenta no válida" for a ledger account gets the students'
        // message here.
        EXPECT_EQ(textos().last(), "Alumnos no válido");
    });
}

TEST_F(CajaVentanas, UnknownPaymentMethodOrTeacherKeepTheFocus) {
    conFicha(w->nuevo, [this](Tdlgcaixa& d) {
        teclea(d.fpago, "9");
        EXPECT_EQ(textos().value(0), "Forma de pago no válida");
        EXPECT_EQ(QApplication::focusWidget(), d.fpago);
        teclea(d.fpago, "1");
        // The last field: left for another one (Tab would reach OK, which checks it on closing).
        d.vprof->setFocus();
        QTest::keyClicks(d.vprof, "8");
        d.concepto->setFocus();
        // Pending events are handled first, so that the refusal and the return of the focus have
        // taken place before they are checked.
        QApplication::processEvents();
        EXPECT_EQ(textos().value(1), "Profesor no válida");
        EXPECT_EQ(QApplication::focusWidget(), d.vprof);
        // Without selecting the refused 8 first, the new key would be added to it instead of
        // replacing it.
        d.vprof->selectAll();
        QTest::keyClicks(d.vprof, "3");
        d.concepto->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(d.vnomprof->text(), "MARTA");
        // Still the two refusals: the valid method and teacher added no message.
        EXPECT_EQ(textos().size(), 2);
    });
}

TEST_F(CajaVentanas, ThePostedFlagTogglesAndAnEngineErrorIsReportedNotDropped) {
    w->mfecha->setDate(QDate(2024, 3, 15));
    for (const char* esperado : {"S", "N"}) {
        w->bestado->trigger();
        // Index 1 is the movement of the 15th, the picked day. Its flag starts empty, which counts
        // as not posted, so the first toggle gives S.
        EXPECT_EQ(filas("caixa", {"Contabil"}).value(1), esperado);
    }
    // From here on writing to the table fails, so the toggle to S must leave N stored, show one
    // message and not leave the row in edit.
    haceFallar(curso(), "caixa");
    w->bestado->trigger();
    EXPECT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().value(0).contains("fallo provocado")) << textos().value(0).toStdString();
    EXPECT_EQ(filas("caixa", {"Contabil"}).value(1), "N");
    EXPECT_FALSE(caixa().isEditing());
}

} // namespace
