// The receipt completed by hand for one student: saved paid (cash-book row and collection) or
// pending (pending charge), numbered in its series when it is saved, and all or nothing.

#include "ficha_recibo_fixture.h"
#include "receipts/ficha_recibo.h"
#include "receipts/recibo_generado.h"
#include "support/course_fixture.h"
#include "support/fallo_provocado.h"

#include <gtest/gtest.h>

namespace {

// Saves hand-made receipts through FichaRecibo and compares the rows left in the receipt,
// cash-book, collection, pending-charge and counter tables with literal text. A test proposes a
// receipt, types over some fields of the row still being inserted, then saves it as paid or
// pending. The form object is built anew at each call, so what passes from one step to the next
// lives in the shared "pena" and "params" datasets. Proposing must therefore come before typing or
// saving.
const QDate kDiaRecibo{2024, 3, 15};
// Later than the receipt's date on purpose: the cash row is expected on 15/03 and the collection
// on 20/03, so a mix-up of the two dates shows.
const QDate kDiaCobro{2024, 3, 20};

class FichaReciboTest : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        preparaFichaRecibo();
    }

    static engine::Table& recibos() { return dm1()->dataset("pena"); }
    static engine::Table& params() { return dm1()->dataset("params"); }
    engine::Database& curso() { return session.database(kAliasCurso); }
    static FichaRecibo ficha() { return FichaRecibo(recibos(), params()); }

    // The receipt the student list proposes for the student, in March.
    static void propone(const QString& alumno, double profesor = 0) {
        ficha().nuevo(alumnoFicha(alumno), profesor, kDiaRecibo);
    }
    // Needs the row that propone left in insertion; it calls neither edit nor append itself.
    static void pon(const QString& campo, const QVariant& valor) { recibos().field(campo).setValue(valor); }

    static QString contadores() { return filas("PARAMS.DB", {"Reciboa", "Recibo"}).value(0); }
    // Every row the receipt may leave behind, and the counters.
    static QStringList todo() {
        // The counters come first and always give one entry, so a course with no receipt reads as
        // the single string "125 | 40".
        return QStringList{contadores()} + filas("recibos.db", {"Serie", "Factura"}) + filas("caixa", {"Concept"}) +
               filas("cobrosa.db", {"Factura"}) + filas("pendientea.DB", {"Factura"});
    }
};

TEST_F(FichaReciboTest, PaidItBooksTheCashRowAndTheCollectionAndRaisesTheCounter) {
    propone("7", 3);
    EXPECT_EQ(recibos().field("Serie").asString(), "A");
    EXPECT_EQ(recibos().field("Factura").asFloat(), 126);
    pon("Nmes", 3);
    // The fee proposed for student 7 is 80 (two activities at 40), so 55.5 in all three tables
    // proves that the typed total is the one booked.
    pon("Total", 55.5); // typed over the fee

    EXPECT_EQ(ficha().graba(true, kDiaCobro), 126);

    EXPECT_EQ(contadores(), "126 | 40");
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Cliente", "Nomcli", "Fechafra", "Vto", "Descripcion",
                                   "Total", "Pendiente", "Eb", "Prof", "Nmes", "Diario", "Des1", "Des2", "Enletra"}),
              QStringList{"A | 126 | 7 | ANA GARCIA | 15/03/2024 |  | MARZO | 55.5 | 0 | B | 3 | 3 | M | INGLES | "
                          "MUSICA | " +
                          ReciboGenerado::enLetras(55.5)});
    // The account 430000007 has nine characters, like the cash account, and ends in the student's
    // code. Mes follows Nmes and not the date: a March receipt saved without Nmes leaves it blank.
    EXPECT_EQ(filas("caixa", {"Tipo", "Concept", "Fecha", "Debe", "Haber", "Cuenta", "Tipocta", "Serie", "Numero",
                              "Fpago", "Prof", "Nmes", "Mes", "Codigo"}),
              QStringList{"C | COB REC Nº A126 ANA GARCIA | 15/03/2024 | 55.5 |  | 430000007 | A | A | 126 | 1 | "
                          "3 | 3 | MARZO | 7"});
    EXPECT_EQ(filas("cobrosa.db", {"Cliente", "Serie", "Factura", "Importe", "Fecha", "Comentario", "Eb", "Prof",
                                   "Nmes", "Mes", "Diario", "Concepto", "Concepto1", "Concepto2", "Fpago"}),
              QStringList{"7 | A | 126 | 55.5 | 20/03/2024 | COB REC Nº A126 ANA GARCIA | B | 3 | 3 | MARZO | M | "
                          "MARZO | INGLES | MUSICA | "});
    EXPECT_EQ(filas("pendientea.DB", {"Factura"}), QStringList{});
    EXPECT_FALSE(recibos().isEditing());
}

TEST_F(FichaReciboTest, NotPaidItLeavesAPendingChargeOfTheWholeTotal) {
    struct Caso {
        const char* alumno;
        const char* recibo;
        const char* pendiente;
        const char* contadores;
    };
    const Caso casos[] = {
        // Monthly: named by the first activity, the others below it.
        {"7", "A | 126 | 50 | 50",
         "7 | A | 126 | ANA GARCIA | 15/03/2024 |  | 50 | 50 | B | 3 | M | INGLES | MUSICA |  |  | ", "126 | 40"},
        // Daily: no name, the lines.
        {"8", "B | 41 | 50 | 50",
         "8 | B | 41 | LUIS PEREZ | 15/03/2024 |  | 50 | 50 | E |  | D |  |  | CLASE SUELTA | 4 | 10.125", "126 | 41"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.alumno);
        // Teacher 3 is passed for both students, yet the expected charge of student 8 has a blank
        // Prof; student 7 has teacher 3 in the student record too.
        propone(caso.alumno, 3);
        pon("Total", 50);
        ficha().ponPendiente(false);
        // What stays open is the receipt's total, not the student's fee.
        EXPECT_EQ(recibos().field("Pendiente").asFloat(), 50);
        ficha().graba(false, kDiaCobro);
        // The tables are not emptied between the two passes, so last() picks the row just written,
        // and the second pass expects the counters at 126 | 41, with the first pass's 126 still in
        // place.
        EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Total", "Pendiente"}).last(), caso.recibo);
        EXPECT_EQ(filas("pendientea.DB", {"Cliente", "Serie", "Factura", "Nomcli", "Fechafra", "Vto", "Total",
                                          "Pendiente", "Eb", "Prof", "Diario", "Descripcion", "Descripcion1",
                                          "Des01", "D01", "P01"})
                      .last(),
                  caso.pendiente);
        EXPECT_EQ(contadores(), caso.contadores);
    }
    EXPECT_EQ(filas("caixa", {"Concept"}), QStringList{});
    EXPECT_EQ(filas("cobrosa.db", {"Factura"}), QStringList{});
}

TEST_F(FichaReciboTest, WithoutAMonthTheCashRowAndTheCollectionHaveNone) {
    propone("8");
    ficha().graba(true, kDiaCobro);
    EXPECT_EQ(filas("caixa", {"Concept", "Nmes", "Mes"}), QStringList{"COB REC Nº B41 LUIS PEREZ |  | "});
    EXPECT_EQ(filas("cobrosa.db", {"Nmes", "Mes", "Diario", "Concepto", "Des01", "D01", "P01"}),
              QStringList{" |  | D |  | CLASE SUELTA | 4 | 10.125"});
}

TEST_F(FichaReciboTest, TheSeriesFollowsThePaymentFormAndTheNumberIsTakenOnSaving) {
    propone("7");
    pon("Eb", "E");
    // Changing Eb by itself is not followed by a check; numera is what moves the proposal from
    // A126 to series B, where the counter 40 gives 41.
    ficha().numera();
    EXPECT_EQ(recibos().field("Serie").asString(), "B");
    EXPECT_EQ(recibos().field("Factura").asFloat(), 41);
    // Another desktop numbers a receipt of the series in the meantime.
    engine::Table otro(curso(), "recibos.db");
    otro.open();
    // The row takes B41 but leaves the counter at 40, so the counter alone would hand out 41
    // again. Getting 42 shows that saving also looks at the numbers already on file.
    add(otro, {{"Serie", "B"}, {"Factura", 41}, {"Cliente", "8"}});

    EXPECT_EQ(ficha().graba(true, kDiaCobro), 42);

    // Reciboa is still 125 although A126 was proposed first: a proposal spends no number.
    EXPECT_EQ(contadores(), "125 | 42");
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Cliente", "Eb"}),
              (QStringList{"B | 41 | 8 | ", "B | 42 | 7 | E"}));
    EXPECT_EQ(filas("caixa", {"Concept"}), QStringList{"COB REC Nº B42 ANA GARCIA"});
}

TEST_F(FichaReciboTest, CashRowsLeftUnderTheNumberGiveWayToTheReceiptsOwn) {
    engine::Table caja(curso(), "caixa");
    caja.open();
    add(caja,
        {{"Tipo", "C"}, {"Serie", "A"}, {"Numero", 126}, {"Fecha", kDiaRecibo}, {"Concept", "RESTO"}, {"Debe", 9}});
    // Same number in the other series. It must survive, because cash rows are matched by series
    // and number together.
    add(caja, {{"Tipo", "C"}, {"Serie", "B"}, {"Numero", 126}, {"Fecha", kDiaRecibo}, {"Concept", "OTRA SERIE"}});
    propone("7");
    ficha().graba(true, kDiaCobro);
    QStringList conceptos = filas("caixa", {"Concept"});
    conceptos.sort();
    EXPECT_EQ(conceptos, (QStringList{"COB REC Nº A126 ANA GARCIA", "OTRA SERIE"}));
}

struct CasoFallo {
    bool pagado;
    const char* tablaQueFalla;
};

// Runs the same steps for paid and pending receipts, with one table at a time refusing writes, so
// that the rollback is tried at different depths of the save.
class FichaReciboFallo : public FichaReciboTest, public testing::WithParamInterface<CasoFallo> {};

TEST_P(FichaReciboFallo, AFailureAnywhereLeavesNothingAndTheSameReceiptCanBeSavedAgain) {
    const CasoFallo& caso = GetParam();
    const QStringList antes = todo();
    propone("7");
    pon("Nmes", 3);
    // The failure is set up after the proposal, so it strikes while graba is writing.
    haceFallar(curso(), caso.tablaQueFalla);

    EXPECT_THROW(ficha().graba(caso.pagado, kDiaCobro), engine::DbError);

    EXPECT_EQ(todo(), antes);
    // An edit left open on the counters row would keep it locked for other desktops.
    EXPECT_FALSE(params().isEditing());
    // Fatal on purpose: the checks below read the row being inserted, and the second save reuses
    // it without proposing again.
    ASSERT_EQ(recibos().state(), engine::Cursor::State::Insert);
    EXPECT_EQ(recibos().field("Cliente").asString(), "7");
    EXPECT_EQ(recibos().field("Nmes").asInteger(), 3);

    dejaDeFallar(curso(), caso.tablaQueFalla);
    // Still 126: the failed attempt spent no number, and its rolled-back rows do not get in the
    // way.
    EXPECT_EQ(ficha().graba(caso.pagado, kDiaCobro), 126);
    EXPECT_EQ(contadores(), "126 | 40");
    EXPECT_EQ(filas("recibos.db", {"Factura"}), QStringList{"126"});
    EXPECT_EQ(filas("caixa", {"Numero"}), caso.pagado ? QStringList{"126"} : QStringList{});
    EXPECT_EQ(filas("cobrosa.db", {"Factura"}), caso.pagado ? QStringList{"126"} : QStringList{});
    EXPECT_EQ(filas("pendientea.DB", {"Factura"}), caso.pagado ? QStringList{} : QStringList{"126"});
}

// The counter is written last, after the collection or the pending charge.
INSTANTIATE_TEST_SUITE_P(Tablas, FichaReciboFallo,
                         testing::Values(CasoFallo{true, "recibos"}, CasoFallo{true, "caixa"},
                                         CasoFallo{true, "cobrosa"}, CasoFallo{true, "params"},
                                         CasoFallo{false, "pendientea"}, CasoFallo{false, "params"}));

TEST_F(FichaReciboTest, AReceiptOfNothingIsRefusedAndSpendsNoNumber) {
    propone("7");
    pon("Total", 0);
    EXPECT_THROW(ficha().graba(true, kDiaCobro), engine::DbError);
    EXPECT_EQ(todo(), QStringList{"125 | 40"});
    // The refused receipt stays in insertion with its fields, so the total can be corrected and
    // saved.
    EXPECT_EQ(recibos().state(), engine::Cursor::State::Insert);
}

} // namespace
