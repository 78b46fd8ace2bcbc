// What saving, editing and deleting purchase lines does to the article (stock, last and average
// cost), to the supplier's price row and to the note's bases, each in one transaction.

#include "albaranes_compra_fixture.h"
#include "data/totales_documento.h"
#include "support/fallo_provocado.h"

#include <QRandomGenerator>

#include <cmath>
#include <map>

namespace {

using Compras = AlbaranesCompraFixture;

// Each case saves one line and compares the article with the table. The average is weighted by
// units: 10 at 5.00 plus 10 at 6.00 gives 110 / 20 = 5.5. Where the weighting makes no sense the
// line's own cost becomes the average: with no stock or negative stock before, with negative stock
// after, or when the result would fall below 0, as (50 - 80) / 6 does for the return of 4 at
// 20.00.
TEST_F(Compras, OneLineMovesStockLastAndAverageCost) {
    struct Caso {
        const char* que;
        double stock, pcostem;   // the article before
        const char* mueveStock;  // the note's "Actualizar stock"
        double cantidad, pcoste; // the line
        double stockDespues, pcostemDespues;
    };
    // With -4 units at 3.00, receiving 6 at 7.00 would weigh to (-12 + 42) / 2 = 15, dearer than
    // either cost, so 7 is expected. The last two cases leave the stock at 10 but still expect
    // 5.5: the note's flag holds back the units, not the cost.
    const Caso casos[] = {
        {"10 at 5.00 receiving 10 for 60.00", 10, 5, "S", 10, 6, 20, 5.5},
        {"nothing in stock receiving 4 at 12.00", 0, 0, "S", 4, 12, 4, 12},
        {"stock -4 receiving 4: the line's cost", -4, 3, "S", 4, 7, 0, 7},
        {"stock -4 averages over no units", -4, 3, "S", 6, 7, 2, 7},
        {"a return of more than is in stock: the line's cost", 3, 5, "S", -5, 7, -2, 7},
        {"a return that would leave a negative average: the line's cost", 10, 5, "S", -4, 20, 6, 20},
        {"a note that does not move stock", 10, 5, "N", 10, 6, 10, 5.5},
        {"a note whose flag is empty", 10, 5, "", 10, 6, 10, 5.5},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // A fresh article and a fresh note for each case, so no case starts from the stock or
        // average another one left.
        const QString ref = QStringLiteral("C%1").arg(++n);
        const ClaveAlbaranCompra clave{7, QStringLiteral("N%1").arg(n)};
        articulo(ref, caso.stock, caso.pcostem);
        nota(clave, QString::fromLatin1(caso.mueveStock));
        reglas().grabaLinea(clave, linea(ref, caso.cantidad, caso.pcoste));
        EXPECT_DOUBLE_EQ(deArticulo(ref, "Stock"), caso.stockDespues);
        EXPECT_DOUBLE_EQ(deArticulo(ref, "Pcostem"), caso.pcostemDespues);
        // The last cost is the line's cost in every case, returns and notes that move no stock
        // included.
        EXPECT_DOUBLE_EQ(deArticulo(ref, "Upcoste"), caso.pcoste);
        // Rows of the earlier cases are still in artprov, so the filter picks the one that begins
        // with this article. The purchase date expected is the note's date, not today's.
        EXPECT_EQ(filas("artprov", {"Ref", "Proveedor", "Pcoste", "Ultcompra"}).filter(ref + " |"),
                  QStringList{ref + QStringLiteral(" | 7 | %1 | 15/03/2024").arg(caso.pcoste)});
    }
}

// The second line is saved on top of the first, so its Stockmedio is 20, the stock just before it,
// while the first line holds 10. The base adds cost times quantity: 10 x 6 + 1 x 2.5 = 62.5.
TEST_F(Compras, ANewLineIsNumberedAfterTheNotesLastAndAddedToItsBase) {
    EXPECT_EQ(reglas().grabaLinea(kNota, linea("LIB1", 10, 6)), 1);
    EXPECT_EQ(reglas().grabaLinea(kNota, linea("LIB1", 1, 2.5)), 2);
    EXPECT_EQ(filas("lincom.db", {"Numlin", "Ref", "Cantidad", "Stockmedio"}),
              (QStringList{"1 | LIB1 | 10 | 10", "2 | LIB1 | 1 | 20"}));
    EXPECT_DOUBLE_EQ(deNota("Base1"), 62.5);
}

// A line with its number set replaces the stored one. Going from 10 to 8 units first undoes the
// 10, (110 - 60) / 10 = 5, and then adds the 8, (50 + 48) / 18 = 5.44. If the old part stayed in,
// the stock would grow with every pass instead of ending at 20.
TEST_F(Compras, EditingALineTakesItsOldContributionOutFirst) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    ASSERT_DOUBLE_EQ(deArticulo("LIB1", "Pcostem"), 5.5);
    for (double cantidad : {8.0, 10.0, 8.0, 10.0}) {
        LineaCompra editada = linea("LIB1", cantidad, 6);
        editada.numlin = 1;
        reglas().grabaLinea(kNota, editada);
    }
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Stock"), 20);
    // Repeated taking out and putting in may drift the average by a cent; the extra digits of the
    // tolerance absorb floating point error. Stock and base allow no such drift.
    EXPECT_NEAR(deArticulo("LIB1", "Pcostem"), 5.5, 0.0100001);
    EXPECT_DOUBLE_EQ(deNota("Base1"), 60);
}

// The old contribution must come out of the article the stored line names, not of the one now
// typed. LIB1 returns to 10 units at 5, and LIB2, which had none, takes the line's 10 at 6.
TEST_F(Compras, EditingALineOntoAnotherArticleGivesTheFirstBackItsFigures) {
    articulo("LIB2", 0, 0);
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    LineaCompra otra = linea("LIB2", 10, 6);
    otra.numlin = 1;
    reglas().grabaLinea(kNota, otra);
    EXPECT_EQ(filas("ARTICULO.DB", {"Ref", "Stock", "Pcostem"}), (QStringList{"LIB1 | 10 | 5", "LIB2 | 10 | 6"}));
}

// Deletion reverses the weighting: (20 x 5.5 - 10 x 6) / 10 = 5. The last cost has no earlier
// value to return to, so it keeps the 6 of the deleted line.
TEST_F(Compras, DeletingALineTakesItsStockAndItsPartOfTheAverageOut) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    reglas().borraLinea(kNota, 1);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Stock"), 10);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Pcostem"), 5);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Upcoste"), 6); // the last cost stays, and so does artprov
    EXPECT_EQ(filas("artprov", {"Ref"}), QStringList{"LIB1"});
    EXPECT_EQ(filas("lincom.db", {"Numlin"}), QStringList{});
    EXPECT_DOUBLE_EQ(deNota("Base1"), 0);
}

// The line brings the stock from -4 to 0, so the average is simply its cost, 7, and the earlier 3
// is not kept in it. Deleting the line therefore restores the units but leaves the average at 7.
TEST_F(Compras, AnAverageTakenOverNoUnitsIsNotTakenOutAgain) {
    articulo("NEG", -4, 3);
    reglas().grabaLinea(kNota, linea("NEG", 4, 7));
    ASSERT_DOUBLE_EQ(deArticulo("NEG", "Pcostem"), 7);
    reglas().borraLinea(kNota, 1);
    EXPECT_DOUBLE_EQ(deArticulo("NEG", "Pcostem"), 7);
    EXPECT_DOUBLE_EQ(deArticulo("NEG", "Stock"), -4);
}

// The row's last purchase date is compared with the note's, 15/03/2024. A row dated later keeps
// its cost and its reference; a row of the same day or earlier takes both from the line, together
// with the note's date.
TEST_F(Compras, TheSuppliersPriceRowFollowsTheLatestPurchaseOnly) {
    struct Caso {
        const char* que;
        QDate ultcompra;
        const char* despues;
    };
    const Caso casos[] = {
        {"a later purchase is left", QDate(2024, 3, 20), "LIB1 | 7 | 5 | 20/03/2024 | VIEJA"},
        {"one of the same day is updated", QDate(2024, 3, 15), "LIB1 | 7 | 6 | 15/03/2024 | NUEVA"},
        {"an earlier one is updated", QDate(2024, 1, 2), "LIB1 | 7 | 6 | 15/03/2024 | NUEVA"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // Each case needs a single price row with a known date and a single line. The article is
        // not reset between cases, which does no harm because its figures are not compared here.
        curso().run("DELETE FROM artprov");
        curso().run("DELETE FROM lincom");
        engine::Table artp(kAliasCurso, "artprov");
        artp.open();
        add(artp, {{"Ref", "LIB1"}, {"Proveedor", 7}, {"Pcoste", 5}, {"Ultcompra", caso.ultcompra}, {"Refp", "VIEJA"}});
        LineaCompra l = linea("LIB1", 1, 6);
        l.refp = "NUEVA";
        reglas().grabaLinea(kNota, l);
        EXPECT_EQ(filas("artprov", {"Ref", "Proveedor", "Pcoste", "Ultcompra", "Refp"}),
                  QStringList{QString::fromLatin1(caso.despues)});
    }
}

// The reference has to survive at full length in the line and in the price row, since the lookup
// afterwards compares it with what was typed. A shortened copy would no longer lead back to the
// article.
TEST_F(Compras, ASupplierReferenceOfFifteenCharactersIsKeptWhole) {
    LineaCompra l = linea("LIB1", 1, 6);
    l.refp = "978-84-376-0494";
    reglas().grabaLinea(kNota, l);
    EXPECT_EQ(filas("lincom.db", {"Refp"}), QStringList{"978-84-376-0494"});
    EXPECT_EQ(filas("artprov", {"Refp"}), QStringList{"978-84-376-0494"});
    // With just the supplier's reference filled in, the article can come from nowhere but the
    // lookup, which takes the supplier from the note's key.
    LineaCompra porProveedor;
    porProveedor.refp = "978-84-376-0494";
    ASSERT_TRUE(reglas().completaPorReferenciaProveedor(kNota, porProveedor));
    EXPECT_EQ(porProveedor.ref, "LIB1");
}

// The note carries 18, 8 and 4 while the current parameters say 21, 10 and 4, so the 18 and the 8
// prove that the rate is read from the note. Classes N, R and S take the first, second and third
// rate; the unknown class X falls back to the first.
TEST_F(Compras, ALinesRateComesFromTheNoteByTheArticlesClass) {
    articulo("RED", 0, 0, "R");
    articulo("SUP", 0, 0, "S");
    articulo("OTRA", 0, 0, "X");
    const ClaveAlbaranCompra antigua{7, "VIEJA"};
    nota(antigua, "S", QDate(2010, 5, 1), {18, 8, 4});
    const std::pair<const char*, double> casos[] = {{"LIB1", 18}, {"RED", 8}, {"SUP", 4}, {"OTRA", 18}};
    for (const auto& [ref, iva] : casos) {
        SCOPED_TRACE(ref);
        LineaCompra l;
        // The typed reference has trailing blanks; the article must be found all the same and the
        // line given the reference without them.
        l.ref = QString::fromLatin1(ref) + "  ";
        ASSERT_TRUE(reglas().completaPorReferencia(antigua, l));
        EXPECT_EQ(l.ref, QString::fromLatin1(ref));
        EXPECT_DOUBLE_EQ(l.iva, iva);
    }
    LineaCompra ninguna;
    ninguna.ref = "NOEXISTE";
    EXPECT_FALSE(reglas().completaPorReferencia(antigua, ninguna));
}

// The amount is 10 x 6 = 60, from the cost and not from the price of 6.5. With the rates 21, 21
// and 4, adding to each base that matches would count the line twice, so the first match takes it.
// Deletion has to choose the same base, or one would stay at 60 and another go to -60.
TEST_F(Compras, ALinesAmountGoesIntoTheFirstBaseOfItsRateOnly) {
    struct Caso {
        const char* que;
        std::array<double, 3> ivas;
        double iva;
        std::array<double, 3> bases;
    };
    const Caso casos[] = {
        {"the note's second rate", {21, 10, 4}, 10, {0, 60, 0}},
        {"two equal rates: the first", {21, 21, 4}, 21, {60, 0, 0}},
        {"rates of an older year", {18, 8, 4}, 18, {60, 0, 0}},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        const ClaveAlbaranCompra clave{7, QStringLiteral("B%1").arg(++n)};
        nota(clave, "S", QDate(2024, 3, 15), caso.ivas);
        LineaCompra l = linea("LIB1", 10, 6);
        l.iva = caso.iva;
        // The number returned by the save is what the deletion needs to find this line.
        const double numlin = reglas().grabaLinea(clave, l);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(deNota(QStringLiteral("Base%1").arg(i + 1), clave), caso.bases[i]) << i + 1;
        reglas().borraLinea(clave, numlin);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(deNota(QStringLiteral("Base%1").arg(i + 1), clave), 0) << i + 1;
    }
}

// The question arises when the line's price, 7, differs from the article's, 6.5. It carries the
// figures of now and those the save would leave: stock 10 and 20, average 5 and 5.5.
TEST_F(Compras, ThePriceQuestionShowsTheArticleNowAndAfterTheLine) {
    const std::optional<CambioPvp> cambio = reglas().cambioPvp(kNota, linea("LIB1", 10, 6, 7));
    ASSERT_TRUE(cambio);
    EXPECT_EQ(cambio->ref, "LIB1");
    EXPECT_DOUBLE_EQ(cambio->pventa, 6.5);
    EXPECT_DOUBLE_EQ(cambio->npvp, 7);
    EXPECT_DOUBLE_EQ(cambio->stock, 10);
    EXPECT_DOUBLE_EQ(cambio->nstock, 20);
    EXPECT_DOUBLE_EQ(cambio->pcostem, 5);
    EXPECT_DOUBLE_EQ(cambio->ncostem, 5.5);
    EXPECT_DOUBLE_EQ(cambio->nupcoste, 6);
    // No question for a price equal to the article's, nor for an article that does not exist and
    // so has no price to change.
    EXPECT_FALSE(reglas().cambioPvp(kNota, linea("LIB1", 10, 6, 6.5)));
    EXPECT_FALSE(reglas().cambioPvp(kNota, linea("NOEXISTE", 10, 6, 7)));

    // The last argument is the sale price the office decided on. It goes to the article as given,
    // 7.25, and not the 7 of the line.
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6, 7), 7.25);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Pventa"), 7.25);
    // The line's 7 still differs from the article's 7.25, yet saving it again with just another
    // text must not bring the question back.
    LineaCompra igual = linea("LIB1", 10, 6, 7);
    igual.numlin = 1;
    igual.concepto = "OTRO TEXTO";
    EXPECT_FALSE(reglas().cambioPvp(kNota, igual)); // nothing the article sees changed
}

// The edit changes quantity, cost and sale price, so a partial write to the article, the line or
// the base would show in the comparison. A new line is tried as well, because it adds a row where
// the edit replaces one.
TEST_F(Compras, AFailureOnTheSuppliersPricesLeavesEverythingAsItWas) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    const QStringList antes = todo();
    // The first line is saved before the fault is set and the snapshot taken in between, so the
    // edit has a stored line to work on.
    haceFallar(curso(), "artprov");
    LineaCompra editada = linea("LIB1", 8, 6.5, 7);
    editada.numlin = 1;
    EXPECT_THROW(reglas().grabaLinea(kNota, editada, 7), engine::DbError);
    EXPECT_THROW(reglas().grabaLinea(kNota, linea("LIB1", 3, 4)), engine::DbError);
    EXPECT_EQ(todo(), antes);
    // After the exception the connection must be free again; a transaction left open would take in
    // the work that follows.
    EXPECT_FALSE(curso().inTransaction());
}

// Both deletions must update or remove the header, where the fault is set, so what they did to the
// article and the lines has to be undone. A database error leaves as an exception, whereas a
// refusal comes back in the result.
TEST_F(Compras, AFailureHalfWayThroughADeletionLeavesEverythingAsItWas) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    reglas().grabaLinea(kNota, linea("LIB1", 2, 6));
    const QStringList antes = todo();
    haceFallar(curso(), "cabcom");
    EXPECT_THROW(reglas().borraLinea(kNota, 2), engine::DbError);
    EXPECT_THROW(reglas().borraAlbaran(kNota), engine::DbError);
    EXPECT_EQ(todo(), antes);
}

// Built up, LIB1 goes 5, 5.5 and (110 + 40) / 25 = 6, and LIB2 goes 3 and (3 + 48) / 5 = 10.2.
// Taking the lines out in reverse leads LIB1 back through 5.5 to 5 and LIB2 to 3. The other note
// shares LIB2 and must keep its unit, its line and its header.
TEST_F(Compras, DeletingANoteTakesOutEachOfItsLinesLastFirst) {
    articulo("LIB2", 0, 0);
    nota({7, "OTRA"}, "S");
    reglas().grabaLinea({7, "OTRA"}, linea("LIB2", 1, 3));
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    reglas().grabaLinea(kNota, linea("LIB2", 4, 12));
    reglas().grabaLinea(kNota, linea("LIB1", 5, 8));
    ASSERT_EQ(filas("ARTICULO.DB", {"Ref", "Stock", "Pcostem"}), (QStringList{"LIB1 | 25 | 6", "LIB2 | 5 | 10.2"}));
    const AlbaranesCompra::Resultado r = reglas().borraAlbaran(kNota);
    EXPECT_TRUE(r.hecho);
    EXPECT_EQ(filas("ARTICULO.DB", {"Ref", "Stock", "Pcostem"}), (QStringList{"LIB1 | 10 | 5", "LIB2 | 1 | 3"}));
    EXPECT_EQ(filas("lincom.db", {"Albaran"}), QStringList{"OTRA"});
    EXPECT_EQ(filas("cabcom.db", {"Albaran"}), QStringList{"OTRA"});
}

// An invoice number in the header is enough to refuse. The refusal is reported through the result
// with its message and without an exception, and nothing has been touched by then.
TEST_F(Compras, AnInvoicedNoteIsNotDeleted) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    curso().run("UPDATE cabcom SET factura = 'F-9'");
    const QStringList antes = todo();
    const AlbaranesCompra::Resultado r = reglas().borraAlbaran(kNota);
    EXPECT_FALSE(r.hecho);
    EXPECT_EQ(r.error, "Albaran ya está facturado");
    EXPECT_EQ(todo(), antes);
}

// Saves, edits and deletes at random on two articles and two notes: the stock is always the
// starting stock plus the quantities of the lines left, each base the sum of its lines, and the
// average cost a number not below 0.
TEST_F(Compras, ARandomRunKeepsStockAndBasesInStepWithTheLines) {
    // Starting below zero sends the run through the cases where the average cannot be weighted.
    articulo("LIB2", -3, 2);
    const ClaveAlbaranCompra notas[] = {kNota, {7, "A-2"}};
    nota(notas[1], "S", QDate(2024, 3, 16), {21, 10, 4});
    const std::map<QString, double> inicial = {{"LIB1", 10}, {"LIB2", -3}};
    // A fixed seed repeats the same run on the same build, so the step number in the trace is
    // enough to find a failure again.
    QRandomGenerator azar(20240315);
    const QString refs[] = {"LIB1", "LIB2"};
    const double ivas[] = {21, 10, 4};
    for (int paso = 0; paso < 120; ++paso) {
        SCOPED_TRACE(paso);
        const ClaveAlbaranCompra& clave = notas[azar.bounded(2)];
        engine::Table lineas(kAliasCurso, "lincom.db");
        lineas.open();
        std::vector<double> numeros;
        // Both notes belong to supplier 7, so the note number alone tells their lines apart.
        for (lineas.first(); !lineas.eof(); lineas.next())
            if (lineas.field("Albaran").asString() == clave.albaran)
                numeros.push_back(lineas.field("Numlin").asFloat());
        // 0 adds a line, 1 edits one and 2 deletes one. An empty note has nothing to edit or
        // delete, so it gets a new line.
        const int que = numeros.empty() ? 0 : azar.bounded(3);
        if (que == 2) {
            reglas().borraLinea(clave, numeros[azar.bounded(int(numeros.size()))]);
        } else {
            // The upper bound is excluded: quantities run from -3 to 14, returns and zero
            // included, and costs from 0.01 to 19.99.
            LineaCompra l = linea(refs[azar.bounded(2)], azar.bounded(-3, 15), azar.bounded(1, 2000) / 100.0);
            l.iva = ivas[azar.bounded(3)];
            if (azar.bounded(4) == 0)
                l.dto = 10;
            // Article and rate were drawn anew above, so an edit may also move the line to the
            // other article or to another base.
            if (que == 1)
                l.numlin = numeros[azar.bounded(int(numeros.size()))];
            reglas().grabaLinea(clave, l);
        }

        for (const auto& [ref, stock] : inicial) {
            double suma = stock;
            for (const QString& cantidad : filas("lincom.db", {"Ref", "Cantidad"}).filter(ref + " |"))
                suma += cantidad.section(" | ", 1).toDouble();
            EXPECT_NEAR(deArticulo(ref, "Stock"), suma, 1e-9) << ref.toStdString();
            // The average depends on the order of the saves and cannot be summed from the lines
            // left, so just its bounds are checked. The finite test catches a division by zero
            // units.
            const double medio = deArticulo(ref, "Pcostem");
            EXPECT_TRUE(std::isfinite(medio) && medio >= 0) << ref.toStdString() << " " << medio;
        }
        for (const ClaveAlbaranCompra& n : notas) {
            std::array<double, 3> bases{};
            engine::Table todas(kAliasCurso, "lincom.db");
            todas.open();
            for (todas.first(); !todas.eof(); todas.next()) {
                if (todas.field("Albaran").asString() != n.albaran)
                    continue;
                const double iva = todas.field("Iva").asFloat();
                // The run uses no rates but 21, 10 and 4, so what is neither of the first two
                // belongs to the third base.
                const int base = iva == 21 ? 0 : iva == 10 ? 1 : 2;
                bases[base] += importeLineaCompra({todas.field("Cantidad").asFloat(), todas.field("Precio").asFloat(),
                                                   todas.field("Dto").asFloat(), todas.field("Pcoste").asFloat()});
            }
            // Half a cent of tolerance lets the stored base be rounded without hiding a line that
            // was missed or counted twice.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(deNota(QStringLiteral("Base%1").arg(i + 1), n), bases[i], 0.005)
                    << n.albaran.toStdString() << " base " << i + 1;
        }
    }
}

} // namespace
