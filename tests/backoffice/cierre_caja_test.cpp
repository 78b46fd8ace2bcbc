// The cash closing without windows: the opening balance of a period, the cash balance the closing
// stores, and the closings kept one per day.

#include "backoffice/cierre_caja.h"
#include "caja_fixture.h"
#include "engine/query.h"

namespace {

// Feeds closings and movements to CierreCaja and compares the balance it returns with the rows
// left in saldos. A closing takes the latest balance dated before its first day, adds the cash
// movements of the period and stores the result on its last day, where it can serve as the opening
// of a later period. Method 1 is cash and method 2, added here, is not, which lets the tests tell
// the two apart. The last two tests cover what the printed report needs: its running figures and
// the order of its movements.
class CierreCajaTest : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        add(dm1()->dataset("fpago"), {{"Codigo", 2}, {"Nombre", "BANCO"}, {"Caja", "N"}});
        // Built here and not with the test object, because the course database has to be set up
        // first.
        cierreCaja.emplace(curso());
    }

    static void saldo(const QDate& dia, double importe) {
        add(dm1()->dataset("saldos"), {{"FETXA", dia}, {"SALDO", importe}});
    }
    static void movimiento(const QDate& dia, int fpago, double debe, double haber, const QString& concepto = "MOV") {
        add(caixa(), {{"Fecha", dia}, {"Concept", concepto}, {"Fpago", fpago}, {"Debe", debe}, {"Haber", haber}});
    }
    static QStringList saldos() { return filas("saldos", {"FETXA", "SALDO"}); }

    std::optional<CierreCaja> cierreCaja;
};

const QDate k1(2024, 3, 1), k5(2024, 3, 5), k10(2024, 3, 10), k31(2024, 3, 31);

TEST_F(CierreCajaTest, TheOpeningBalanceIsTheLatestClosingBeforeTheFirstDay) {
    // With no closing stored, the opening is 0 and existe() tells that apart from a stored balance
    // of 0.
    EXPECT_FALSE(cierreCaja->saldoAnterior(k5).existe());
    EXPECT_EQ(cierreCaja->saldoAnterior(k5).saldo, 0);
    saldo(k1, 100);
    saldo(k10, 250);
    struct Caso {
        QDate desde;
        QDate fecha;
        double saldo;
    };
    // The closing must be strictly before the first day: a period starting on the 10th still opens
    // with the 100 of the 1st, and one starting on the 11th takes the 250. On the 1st itself there
    // is nothing earlier.
    for (const Caso& c : {Caso{k5, k1, 100}, Caso{k10, k1, 100}, Caso{k10.addDays(1), k10, 250},
                          Caso{QDate(2025, 1, 1), k10, 250}, Caso{k1, {}, 0}, Caso{QDate(2024, 2, 1), {}, 0}}) {
        SCOPED_TRACE(c.desde.toString("dd/MM/yyyy").toStdString());
        const SaldoCaja anterior = cierreCaja->saldoAnterior(c.desde);
        EXPECT_EQ(anterior.fecha, c.fecha);
        EXPECT_EQ(anterior.saldo, c.saldo);
    }
}

// Only the cash moves the cash balance, and the opening balance counts once: summing each method's
// balance from the opening (100 + 30 for the cash, 100 + 200 for the bank) would store 430.
TEST_F(CierreCajaTest, TheClosingStoresTheOpeningPlusTheCashMovementsOnly) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0);
    movimiento(QDate(2024, 3, 7), 1, 0, 20);
    movimiento(QDate(2024, 3, 6), 2, 200, 0);
    movimiento(QDate(2024, 3, 4), 1, 1000, 0); // before the period
    // 100 + 50 - 20 = 130. The bank's 200 and the 1000 of the 4th stay out.
    EXPECT_EQ(cierreCaja->saldoFinal(k5, k31), 130);
    EXPECT_EQ(cierreCaja->cierre(k5, k31), 130);
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "31/03/2024 | 130"}));
}

TEST_F(CierreCajaTest, APeriodWithoutMovementsStoresItsOpeningBalance) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 20), 1, 50, 0); // after the period
    EXPECT_EQ(cierreCaja->cierre(k5, k10), 100);
    // April opens with the 100 closed on 10 March. The 50 of 20 March lies in neither period, so
    // it is not counted.
    EXPECT_EQ(cierreCaja->cierre(QDate(2024, 4, 1), QDate(2024, 4, 2)), 100);
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "10/03/2024 | 100", "02/04/2024 | 100"}));
    // Without any closing before, nothing is 0.
    EXPECT_EQ(cierreCaja->cierre(QDate(2024, 2, 1), QDate(2024, 2, 2)), 0);
}

TEST_F(CierreCajaTest, ClosingADayAgainReplacesItsBalance) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0);
    EXPECT_EQ(cierreCaja->cierre(k5, k31), 150);
    movimiento(QDate(2024, 3, 8), 1, 0, 70.25);
    // The opening is again the 100 of the 1st, not the 150 just stored on the 31st: 100 + 50 -
    // 70.25 = 79.75.
    EXPECT_EQ(cierreCaja->cierre(k5, k31), 79.75);
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "31/03/2024 | 79.75"}));
}

TEST_F(CierreCajaTest, AClosingThatCannotBeWrittenLeavesTheStoredOnes) {
    saldo(k1, 100);
    saldo(k31, 5);
    // Another desktop edits the day's closing: its row is locked.
    auto escritorio = otroEscritorio();
    engine::Table ajeno(*escritorio, "saldos");
    ajeno.open();
    // The lock is taken on the current row, so the other desktop must first stand on the 31st.
    ASSERT_TRUE(ajeno.findKey({k31}));
    ajeno.edit();
    EXPECT_THROW(cierreCaja->cierre(k5, k31), engine::DbError);
    ajeno.cancel();
    // The refused closing leaves the old 5 in place, neither deleted nor overwritten.
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "31/03/2024 | 5"}));
}

TEST_F(CierreCajaTest, TheReportsFiguresRunOverTheGroupsOfMethods) {
    SaldosInformeCaja s(100);
    s.empiezaGrupo(1);
    EXPECT_TRUE(s.efectivo());
    s.anota(50, 0);
    EXPECT_EQ(s.saldo(), 150);
    s.anota(0, 20);
    EXPECT_EQ(s.saldo(), 130);
    EXPECT_EQ(s.debeGrupo(), 50);
    EXPECT_EQ(s.haberGrupo(), 20);
    s.cierraGrupo();
    s.empiezaGrupo(2);
    EXPECT_FALSE(s.efectivo());
    // Starting a group sets its own sums back to 0, while the balance carries on.
    EXPECT_EQ(s.debeGrupo(), 0);
    s.anota(200, 0);
    // A group that is not cash adds to the sums and leaves the balance alone.
    EXPECT_EQ(s.saldo(), 130);
    s.cierraGrupo();
    // The totals span both groups: 50 + 200 in and 20 + 0 out.
    EXPECT_EQ(s.totalDebe(), 250);
    EXPECT_EQ(s.totalHaber(), 20);
    EXPECT_EQ(s.saldo(), 130);
}

TEST_F(CierreCajaTest, TheReportsMovementsComeByMethodDateAndEntryWithTheMethodsName) {
    // Entered out of order on purpose. The two cash rows of the 6th share method and date, so the
    // order of entry decides between them, and the row of 1 April falls outside the period.
    movimiento(QDate(2024, 3, 7), 2, 200, 0, "BANCO DIA 7");
    movimiento(QDate(2024, 3, 7), 1, 1, 0, "CAJA DIA 7");
    movimiento(QDate(2024, 3, 6), 1, 2, 0, "CAJA DIA 6");
    movimiento(QDate(2024, 3, 6), 1, 3, 0, "CAJA DIA 6 OTRO");
    movimiento(QDate(2024, 4, 1), 1, 4, 0, "FUERA");
    engine::Query caja(curso());
    CierreCaja::abreMovimientos(caja, k5, k31);
    QStringList leidas;
    for (caja.first(); !caja.eof(); caja.next())
        leidas << caja.field("fecha").asDate().toString("dd/MM") + " " + caja.field("concept").asString() + " " +
                      caja.field("nomfpago").asString();
    EXPECT_EQ(leidas, (QStringList{"06/03 CAJA DIA 6 CONTADO", "06/03 CAJA DIA 6 OTRO CONTADO",
                                   "07/03 CAJA DIA 7 CONTADO", "07/03 BANCO DIA 7 BANCO"}));
}

} // namespace
