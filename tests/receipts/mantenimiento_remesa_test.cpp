// The upkeep of a remittance already made: cancelling it, deleting one of its collections and
// changing the amount of one, each whole or not at all.

#include "receipts/mantenimiento_remesa.h"
#include "remesa_hecha_fixture.h"
#include "support/fallo_provocado.h"

namespace {

using Mantenimiento = RemesaHechaFixture;

// The number comes from typed text. Blanks around it are dropped, so " 12 " gives 12, while a
// fraction such as "7.5" is refused rather than cut to 7, even though the result is a double.
TEST(NumeroRemesa, OnlyAWholeNumberAboveZeroNamesARemittance) {
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"7", 7}, {" 12 ", 12}, {"0", std::nullopt}, {"", std::nullopt}, {"siete", std::nullopt},
        {"-3", std::nullopt}, {"7.5", std::nullopt}};
    for (const auto& [texto, numero] : casos)
        EXPECT_EQ(MantenimientoRemesa::numeroRemesa(texto), numero) << texto;
}

// Cancelling has three effects to check: the charges are pending again with their full data, the
// collections are gone, and so are their cash rows. Rows of other origin must survive.
TEST_F(Mantenimiento, CancellingARemittanceGivesEveryChargeBackAndRemovesItsRows) {
    const MantenimientoRemesa::Resultado r = MantenimientoRemesa(curso()).anula(7);

    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(r.cobros, 3);
    engine::Table pendientes(kAliasCurso, "pendientea.DB");
    // Sets the order by series and number, which the expected list relies on.
    pendientes.setIndexName("serfac");
    QStringList devueltos;
    // The blank after the number keeps the match exact: "A | 1 " does not take in a row that
    // begins "A | 10 ".
    for (const QString& fila : filas(pendientes, {"Serie", "Factura", "Cliente", "Nomcli", "Diario", "Total", "Pendiente",
                                                  "Descripcion", "Descripcion1", "Dca", "Dseg", "Fechafra"}))
        if (fila.startsWith("A | 1 ") || fila.startsWith("A | 2 ") || fila.startsWith("A | 6 "))
            devueltos << fila;
    // Total and Pendiente are equal in each row, so the charge comes back wholly unpaid; charge 2,
    // for example, has 20.5 in both.
    EXPECT_EQ(devueltos, (QStringList{
                             "A | 1 | A1 | MÚSICA PÉREZ | M | 10 | 10 | Música diciembre | Recibo 1 | AMPA | SEGURO | 16/12/2026",
                             "A | 2 | A1 | MÚSICA PÉREZ | M | 20.5 | 20.5 | Música diciembre | Recibo 2 | AMPA | SEGURO | 16/12/2026",
                             "A | 6 | A1 | MÚSICA PÉREZ | M | 12 | 12 | Música diciembre | Recibo 6 | AMPA | SEGURO | 16/12/2026"}));
    EXPECT_FALSE(columna("cobrosa.db", "Remesa").contains("7"));
    EXPECT_FALSE(columna("caixa", "Remesa").contains("7"));
    // What the remittance did not write stays: the cash collection and the older remittance's row.
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe", "Remesa"}), QStringList{"1 | 40 | 0"});
    // A cash row without a remittance has an empty Remesa, whereas the collection above has 0.
    // Both forms must be left alone.
    EXPECT_EQ(filas("caixa", {"Numero", "Debe", "Remesa"}), (QStringList{"9 | 9 | 5", "1 | 40 | "}));
}

TEST_F(Mantenimiento, ARemittanceThatCannotBeCancelledWholeStaysAsItWas) {
    const QStringList antes = todo();
    // Failing at the third collection rather than the first gives the earlier ones a chance to be
    // written, so the comparison below shows that they are undone too.
    haceFallarFila(curso(), "cobrosa", "Factura", 6); // the third collection

    const MantenimientoRemesa::Resultado r = MantenimientoRemesa(curso()).anula(7);

    EXPECT_FALSE(r.hecho);
    // The failure is reported in the result and not thrown, and its text is the cause that the
    // database gave.
    EXPECT_TRUE(r.error.contains("fallo provocado")) << r.error.toStdString();
    EXPECT_EQ(todo(), antes);
}

TEST_F(Mantenimiento, DeletingOneCollectionGivesItsChargeBackAndRemovesItsCashRowOnly) {
    engine::Table cobros(kAliasCurso, "cobrosa.db");
    cobros.open();
    // The number alone does not identify a collection: 1 occurs both in remittance 7 and outside
    // it. Hence the search by both fields, and the deletion by Clave.
    ASSERT_TRUE(cobros.locate({"Factura", "Remesa"}, {2, 7}));

    const MantenimientoRemesa::Resultado r = MantenimientoRemesa(curso()).suprimeCobro(cobros.field("Clave").asFloat());

    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Remesa"}), (QStringList{"1 | 7", "6 | 7", "1 | 0"}));
    EXPECT_EQ(filas("caixa", {"Numero", "Remesa"}), (QStringList{"9 | 5", "1 | 7", "6 | 7", "1 | "}));
    // The bar after the 2 closes the number, so a charge 20 would not match.
    QStringList cargo = filas("pendientea.DB", {"Serie", "Factura", "Total", "Pendiente", "Diario", "Dca"}).filter("A | 2 |");
    EXPECT_EQ(cargo, QStringList{"A | 2 | 20.5 | 20.5 | M | AMPA"});
}

TEST_F(Mantenimiento, DeletingACollectionThatCannotGoWholeLeavesEverything) {
    const QStringList antes = todo();
    // The failure hits the cash row, so the collection's deletion and the returned charge must be
    // undone with it.
    haceFallarFila(curso(), "caixa", "Numero", 2);
    engine::Table cobros(kAliasCurso, "cobrosa.db");
    cobros.open();
    ASSERT_TRUE(cobros.locate({"Factura", "Remesa"}, {2, 7}));

    const MantenimientoRemesa::Resultado r = MantenimientoRemesa(curso()).suprimeCobro(cobros.field("Clave").asFloat());

    EXPECT_FALSE(r.hecho);
    EXPECT_EQ(todo(), antes);
}

TEST_F(Mantenimiento, ANewAmountGoesToTheCollectionAndItsCashRowTogether) {
    // This is the data module's shared dataset, not a table of the test's own, so its index, range
    // and edit state outlast this reference.
    engine::Table& cobros = dm1()->dataset("coba");
    // The index goes first, since a range applies to the fields of the current index; 7 to 7 then
    // leaves only that remittance's rows.
    cobros.setIndexName("iremesa");
    cobros.setRange({7}, {7});
    ASSERT_TRUE(cobros.locate("Factura", 2));
    cobros.edit();
    // The third decimal is there to be rounded away: 18.004 must reach both tables as 18.
    cobros.field("Importe").setValue(18.004);

    MantenimientoRemesa::registraImporte(cobros);

    // registraImporte posts the row itself; the caller only puts it in edit and sets the amount.
    EXPECT_FALSE(cobros.isEditing());
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe"}), (QStringList{"1 | 10", "2 | 18", "6 | 12", "1 | 40"}));
    EXPECT_EQ(filas("caixa", {"Numero", "Debe", "Remesa"}), (QStringList{"9 | 9 | 5", "1 | 10 | 7", "2 | 18 | 7", "6 | 12 | 7", "1 | 40 | "}));
}

TEST_F(Mantenimiento, ANewAmountThatCannotBeBookedLeavesTheRowInEditWithIt) {
    const QStringList antes = todo();
    haceFallarFila(curso(), "caixa", "Numero", 2);
    engine::Table& cobros = dm1()->dataset("coba");
    cobros.setIndexName("iremesa");
    cobros.setRange({7}, {7});
    ASSERT_TRUE(cobros.locate("Factura", 2));
    cobros.edit();
    cobros.field("Importe").setValue(18.0);

    // Unlike anula and suprimeCobro, which return a Resultado, this one throws, so a caller has to
    // catch DbError.
    EXPECT_THROW(MantenimientoRemesa::registraImporte(cobros), engine::DbError);

    EXPECT_EQ(todo(), antes);
    // The stored data is as before, but the row keeps the typed 18 in edit, so the user can try
    // again or cancel.
    ASSERT_TRUE(cobros.isEditing());
    EXPECT_EQ(cobros.field("Factura").asFloat(), 2);
    EXPECT_EQ(cobros.field("Importe").asFloat(), 18.0);
    // Ends the edit, so the shared dataset is not left with a pending change.
    cobros.cancel();
}

} // namespace
