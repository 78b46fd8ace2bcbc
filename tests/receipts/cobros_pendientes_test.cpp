// Collecting pending charges: the collection row, its cash-book rows by payment method, the
// charge's new balance, and a failure half-way that leaves nothing behind.

#include "pendientes_fixture.h"
#include "receipts/cobros_pendientes.h"

#include <gtest/gtest.h>

namespace {

// Checks the booking of collections without a window. The fixture loads two charges, A 101 with
// 50.5 open and B 202 with 20; preparaCobro starts an unposted collection from the current charge,
// the test changes it, and registra writes the collection, its cash rows and the new balance. The
// files are then read back as text rows and compared. These column lists fix the order of the
// values in the expected rows, where an unset field shows as an empty value.
const QStringList kCobro = {"Serie", "Factura", "Cliente", "Importe", "Fpago", "Fecha"};
const QStringList kCaja = {"Tipo", "Fecha", "Concept", "Debe", "Haber", "Cuenta", "Tipocta", "Serie",
                           "Numero", "Fpago", "Codigo", "Contabil"};
const QStringList kPendiente = {"Serie", "Factura", "Pendiente"};

// The helpers return the data module's shared tables, so the cursor a test moves is the one that
// preparing and recording use. The course database itself is used to empty tables and to provoke
// failures.
class CobroPendiente : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        preparaPendientes(dm1()->dataset("params"), dm1()->dataset("fpago"), dm1()->dataset("alumnos"), pendientes());
    }

    static engine::Table& pendientes() { return dm1()->dataset("penda"); }
    static engine::Table& cobros() { return dm1()->dataset("coba"); }
    engine::Database& curso() { return session.database(kAliasCurso); }

    // Starts the collection of receipt A 101 and sets what the user changes in the dialog.
    static void preparaA101(double importe, double formaPago, int mes = 0) {
        // The collection is built from the charge under the cursor, so the charge must be located
        // before it is prepared.
        ASSERT_TRUE(pendientes().locate({"Serie", "Factura"}, {"A", 101}));
        CobrosPendientes::preparaCobro(pendientes(), cobros(), kDiaCobro);
        cobros().field("Importe").setValue(importe);
        cobros().field("Fpago").setValue(formaPago);
        // Month 0 stands for not chosen and leaves the field as preparaCobro set it.
        if (mes != 0)
            cobros().field("Nmes").setValue(mes);
    }
    static void cobraA101(double importe, double formaPago, int mes = 0) {
        preparaA101(importe, formaPago, mes);
        // The collection comes first here and the charge second, the reverse of preparaCobro.
        CobrosPendientes::registra(cobros(), pendientes());
    }
};

TEST_F(CobroPendiente, CollectingTheWholeAmountInCashRemovesTheChargeAndBooksItInTheCashBook) {
    cobraA101(50.5, 1, 3);

    EXPECT_EQ(filas("pendientea.DB", kPendiente), QStringList{"B | 202 | 20"});
    EXPECT_EQ(filas("cobrosa.db", kCobro), QStringList{"A | 101 | 7 | 50.5 | 1 | 15/03/2024"});
    EXPECT_EQ(filas("caixa", kCaja),
              QStringList{"C | 15/03/2024 | COBRO REC PEND A101 ANA GARCIA | 50.5 |  | 430000007 | A | A | 101 | 1 | "
                          "7 | N"});
    // The test sets just the number 3; the month's name in the cash row is filled in by the code
    // under test.
    EXPECT_EQ(filas("caixa", {"Nmes", "Mes"}), QStringList{"3 | MARZO"});
}

TEST_F(CobroPendiente, PartialCollectionsLeaveTheRestUntilNothingIsLeft) {
    // 50.5 - 30 leaves 20.5 open. The next collection takes exactly that, so the charge disappears
    // while both collections and both cash rows remain.
    cobraA101(30, 1);
    EXPECT_EQ(filas("pendientea.DB", kPendiente), (QStringList{"A | 101 | 20.5", "B | 202 | 20"}));

    cobraA101(20.5, 1);
    EXPECT_EQ(filas("pendientea.DB", kPendiente), QStringList{"B | 202 | 20"});
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe"}), (QStringList{"101 | 30", "101 | 20.5"}));
    EXPECT_EQ(filas("caixa", {"Concept", "Debe"}),
              (QStringList{"COBRO REC PEND A101 ANA GARCIA | 30", "COBRO REC PEND A101 ANA GARCIA | 20.5"}));
}

TEST_F(CobroPendiente, ABalanceThatRoundsToNothingRemovesTheCharge) {
    // 1.00 collected as 0.54 + 0.46: 1.00 - 0.54 - 0.46 is not 0 in binary floating point.
    ASSERT_TRUE(pendientes().locate({"Serie", "Factura"}, {"A", 101}));
    pendientes().edit();
    pendientes().field("Pendiente").setValue(1.0);
    pendientes().post();

    // Payment method 3 books no cash row, so the balance is the one thing at stake here.
    cobraA101(0.54, 3);
    EXPECT_EQ(filas("pendientea.DB", kPendiente), (QStringList{"A | 101 | 0.46", "B | 202 | 20"}));
    // The tiny remainder left by the subtraction must round to zero cents and remove the charge,
    // not leave it open with an invisible amount.
    cobraA101(0.46, 3);
    EXPECT_EQ(filas("pendientea.DB", kPendiente), QStringList{"B | 202 | 20"});
}

TEST_F(CobroPendiente, CollectingMoreThanIsOpenLeavesANegativeBalance) {
    cobraA101(60, 3);
    // 50.5 - 60 gives -9.5. The charge is removed at a balance of zero, not below it, so an
    // overpayment stays visible.
    EXPECT_EQ(filas("pendientea.DB", kPendiente), (QStringList{"A | 101 | -9.5", "B | 202 | 20"}));
}

TEST_F(CobroPendiente, ThePaymentMethodDecidesTheCashRows) {
    struct Caso {
        const char* metodo;
        double formaPago;
        QStringList caja; // Debe | Haber | Fpago
    };
    const Caso casos[] = {
        {"CONTADO", 1, {"50.5 |  | 1"}},
        {"VISA: money in and out again", 2, {"50.5 |  | 2", " | 50.5 | 2"}},
        {"TALON: Caja N", 3, {}},
        {"a method that does not exist", 9, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.metodo);
        curso().emptyTable("caixa");
        curso().emptyTable("cobrosa");
        pendientes().refresh();
        // An earlier round collected the whole 50.5 and so removed the charge; it is added again
        // with the same data. In the first round it is still there.
        if (!pendientes().locate({"Serie", "Factura"}, {"A", 101}))
            add(pendientes(), {{"Cliente", "7"}, {"Fechafra", QDate(2024, 3, 1)}, {"Serie", "A"}, {"Factura", 101},
                               {"Nomcli", "ANA GARCIA"}, {"Total", 50.5}, {"Pendiente", 50.5}});

        cobraA101(50.5, caso.formaPago);

        EXPECT_EQ(filas("caixa", {"Debe", "Haber", "Fpago"}), caso.caja);
        // The collection is recorded in all four cases, also when the method books no cash row or
        // does not exist.
        EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe"}), QStringList{"101 | 50.5"});
    }
}

TEST_F(CobroPendiente, TheCollectionTakesTheChargesDetailAndWholeOpenAmount) {
    struct Caso {
        const char* serie;
        double factura;
        QStringList cobro;
    };
    const QStringList campos = {"Cliente", "Serie", "Factura", "Diario", "Eb", "Importe", "Fecha", "Concepto",
                                "Concepto1", "Concepto2", "Concepto3", "Des01", "D01", "P01"};
    // The amount is what is open on the charge: B 202 gives 20, although its detail carries 2 and
    // 17.5. Empty places are detail fields the charge does not have.
    const Caso casos[] = {
        {"A", 101, {"7 | A | 101 | M | E | 50.5 | 15/03/2024 | N/Recibo:101 CUOTA MES DE MARZO | INGLES | MUSICA |  |  |  | "}},
        {"B", 202, {"8 | B | 202 | D | E | 20 | 15/03/2024 |  |  |  |  | CLASE SUELTA | 2 | 17.5"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.serie);
        ASSERT_TRUE(pendientes().locate({"Serie", "Factura"}, {caso.serie, caso.factura}));
        CobrosPendientes::preparaCobro(pendientes(), cobros(), kDiaCobro);
        QStringList valores;
        for (const QString& campo : campos)
            valores << cobros().field(campo).asString();
        EXPECT_EQ(QStringList{valores.join(" | ")}, caso.cobro);
        // The values were read from a row not yet posted; cancelling drops it so that the next
        // round can start another.
        cobros().cancel();
    }
}

// A failure after the collection row was posted (cash book) or at the very end (the charge's new
// balance) leaves no trace, and the collection is ready to be recorded again once the fault is gone:
// pressing OK twice books it once.
TEST_F(CobroPendiente, AFailureHalfWayLeavesNoTraceAndASecondTryBooksItOnce) {
    struct Caso {
        const char* tablaQueFalla;
        double importe;
        QStringList pendienteAlFinal;
    };
    // The amounts make the two endings differ: 50.5 clears the charge, while 30 leaves 20.5 open.
    const Caso casos[] = {{"caixa", 50.5, {"B | 202 | 20"}}, {"pendientea", 30, {"A | 101 | 20.5", "B | 202 | 20"}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tablaQueFalla);
        preparaA101(caso.importe, 2);
        // The fault is set after preparing, so that registra is the step that meets it.
        haceFallar(curso(), caso.tablaQueFalla);

        EXPECT_THROW(CobrosPendientes::registra(cobros(), pendientes()), engine::DbError);

        // When the cash book or the balance fails, the collection row has already been posted, so
        // an empty file shows that it was taken back.
        EXPECT_EQ(filas("cobrosa.db", kCobro), QStringList{});
        EXPECT_EQ(filas("caixa", kCaja), QStringList{});
        EXPECT_EQ(filas("pendientea.DB", kPendiente), (QStringList{"A | 101 | 50.5", "B | 202 | 20"}));
        // The row must be back in insert state with its values, and the charge still current, or
        // the second call would have nothing to record.
        ASSERT_EQ(cobros().state(), engine::Cursor::State::Insert);
        EXPECT_EQ(cobros().field("Importe").asFloat(), caso.importe);
        EXPECT_EQ(pendientes().field("Factura").asFloat(), 101);

        dejaDeFallar(curso(), caso.tablaQueFalla);
        CobrosPendientes::registra(cobros(), pendientes());

        EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe"}), QStringList{QStringLiteral("101 | %1").arg(caso.importe)});
        EXPECT_EQ(filas("caixa", {"Debe", "Haber"}).size(), 2); // VISA: in and out, once
        EXPECT_EQ(filas("pendientea.DB", kPendiente), caso.pendienteAlFinal);

        curso().emptyTable("caixa");
        curso().emptyTable("cobrosa");
        // The charges are emptied as well and loaded afresh, because each round leaves them
        // different.
        curso().emptyTable("pendientea");
        anadeCargos(pendientes());
    }
}

TEST_F(CobroPendiente, TheBalanceIsEveryOpenAmountRoundedToCents) {
    add(pendientes(), {{"Cliente", "8"}, {"Fechafra", QDate(2024, 3, 2)}, {"Serie", "B"}, {"Factura", 203},
                       {"Pendiente", 0.1}});
    add(pendientes(), {{"Cliente", "8"}, {"Fechafra", QDate(2024, 3, 3)}, {"Serie", "B"}, {"Factura", 204},
                       {"Pendiente", 0.2}});
    // 50.5 + 20 + 0.1 + 0.2 is 70.8. The comparison is exact, and 0.1 + 0.2 is not exactly 0.3 in
    // binary, so the sum has to be rounded to cents to pass.
    EXPECT_EQ(CobrosPendientes::saldo(curso()), 70.8);
}

} // namespace
