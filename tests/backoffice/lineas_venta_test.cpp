// The lines of delivery notes and direct invoices: stock of the articles, bases by the document's
// own rates, each change all or nothing; and the numbering of new headers across desktops.

#include "articulos_fixture.h"
#include "backoffice/cabeceras_venta.h"
#include "backoffice/lineas_venta.h"
#include "support/fallo_provocado.h"

#include <QProcess>

#include <array>

namespace {

// Checks the rules behind sale lines and document numbers: which base a rate belongs to, which
// price field a tariff uses, how stock and bases follow each change, and how numbers are given
// out. The line tests run once for delivery notes and once for direct invoices, through a
// parameter naming their tables. They store a header first, then change lines through LineasVenta
// and read the tables back, so an undone change must show in stock, bases and lines alike. The
// numbering tests use a second connection, or two processes, to make proposals collide.
TEST(BaseDelTipo, RateZeroIsTheExemptBaseAndOtherwiseTheFirstEqualRateWins) {
    struct Caso {
        double iva;
        std::array<double, 3> tipos;
        std::optional<int> base;
    };
    const Caso casos[] = {
        {0, {21, 10, 4}, 0},  {21, {21, 10, 4}, 1}, {10, {21, 10, 4}, 2},
        {4, {21, 10, 4}, 3},  {10, {21, 10, 10}, 2}, // the same rate twice counts once, in the first
        {16, {21, 10, 4}, std::nullopt},            {0, {0, 10, 4}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.iva);
        EXPECT_EQ(baseDelTipo(c.iva, c.tipos), c.base);
    }
}

// No tariff and an unknown one both fall back to the first price, so the function always has a
// field to name in the cases tried here.
TEST(CampoPrecioTarifa, EachTariffNamesItsOwnPriceField) {
    EXPECT_EQ(campoPrecioTarifa(""), "Pventa");
    EXPECT_EQ(campoPrecioTarifa("1"), "Pventa");
    EXPECT_EQ(campoPrecioTarifa("2"), "Pventa2");
    EXPECT_EQ(campoPrecioTarifa("3"), "Pventa3");
    EXPECT_EQ(campoPrecioTarifa("9"), "Pventa");
}

// One kind of document for the parameterised tests: what to pass to the rules and which tables to
// read back. The text in numero becomes the suffix of the test's name, so it must be unique and
// made of characters googletest accepts there.
struct Clase {
    DocumentoVenta clase;
    const char* cabecera;
    const char* lineas;
    const char* numero;
};

// Every test starts with an empty document of series A and ten L1 in stock. C1 keeps the twelve
// that the base fixture gives it.
class LineasDeVenta : public ArticulosFixture, public testing::WithParamInterface<Clase> {
protected:
    void SetUp() override {
        ArticulosFixture::SetUp();
        stock("L1", 10);
        CabeceraVenta c;
        c.serie = "A";
        c.fecha = QDate(2026, 3, 2);
        c.cliente = "A101";
        c.nombre = "ANA";
        // The number is chosen when the header is stored, so the returned value is kept: the lines
        // have to be filed under it.
        numero = grabaCabeceraNueva(curso(), GetParam().clase, c);
    }

    static void stock(const QString& ref, double cantidad) {
        ASSERT_TRUE(art().findKey({ref}));
        art().edit();
        art().field("Stock").setValue(cantidad);
        art().post();
    }
    // Reads the stored table and not the shared cursor, so a change made through the database is
    // seen. The separator is part of the prefix, so that L1 does not match a reference such as
    // L10. A missing article gives -1, which a real stock could also be.
    double stockDe(const QString& ref) {
        for (const QString& fila : filas("ARTICULO.DB", {"Ref", "Stock"}))
            if (fila.startsWith(ref + " | "))
                return fila.section(" | ", 1).toDouble();
        return -1;
    }
    // The exempt base and then those of the document's three rates. Without a header, value(0)
    // gives an empty string instead of failing.
    QString bases() { return filas(GetParam().cabecera, {"Base0", "Base1", "Base2", "Base3"}).value(0); }
    QStringList lineas() { return filas(GetParam().lineas, {"Numlin", "Ref", "Cantidad", "Iva"}); }

    static LineaVenta linea(double numlin, const QString& ref, double cantidad, double precio, double iva) {
        LineaVenta l;
        l.numlin = numlin;
        l.ref = ref;
        l.concepto = ref;
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = iva;
        return l;
    }

    LineasVenta reglas() { return LineasVenta(curso(), GetParam().clase); }
    double numero = 0;
};

TEST_P(LineasDeVenta, TheStockFollowsTheQuantityAndTheArticleOfTheLine) {
    LineasVenta r = reglas();
    const LineaVenta tres = linea(1, "L1", 3, 20, 4);
    // No old line means a new one: 10 - 3 = 7.
    r.grabaLinea("A", numero, std::nullopt, tres);
    EXPECT_EQ(stockDe("L1"), 7);

    const LineaVenta cinco = linea(1, "L1", 5, 20, 4);
    // The old quantity goes back before the new one is taken: 7 + 3 - 5 = 5.
    r.grabaLinea("A", numero, tres, cinco);
    EXPECT_EQ(stockDe("L1"), 5);

    LineaVenta precio = cinco;
    precio.precio = 25;
    // With the same quantity and article, a new price moves the amount but not the stock.
    r.grabaLinea("A", numero, cinco, precio);
    EXPECT_EQ(stockDe("L1"), 5);

    const LineaVenta otro = linea(1, "C1", 5, 2.5, 21);
    // The line changes article: L1 recovers its 5 and returns to 10, while C1 gives 5 of its 12.
    // The amount moves as well, from the base at 4 % to the one at 21 %: 5 x 2.5 = 12.5.
    r.grabaLinea("A", numero, precio, otro);
    EXPECT_EQ(stockDe("L1"), 10);
    EXPECT_EQ(stockDe("C1"), 7);
    EXPECT_EQ(lineas(), QStringList{"1 | C1 | 5 | 21"});
    EXPECT_EQ(bases(), "0 | 12.5 | 0 | 0");
}

// The caller's copy of the old line is stale (the line was saved again since): the stored line's
// quantity and amount are the ones that go back.
TEST_P(LineasDeVenta, TheOldLineIsTheStoredOneNotTheCallersCopy) {
    LineasVenta r = reglas();
    const LineaVenta tres = linea(1, "L1", 3, 20, 4);
    r.grabaLinea("A", numero, std::nullopt, tres);
    r.grabaLinea("A", numero, tres, linea(1, "L1", 5, 20, 4));

    // The caller still says 3, but 5 are stored: 5 + 5 - 6 = 4. Trusting the caller would give 5 +
    // 3 - 6 = 2 in stock, and a base of 100 - 60 + 120 = 160 instead of 120.
    r.grabaLinea("A", numero, tres, linea(1, "L1", 6, 20, 4));

    EXPECT_EQ(stockDe("L1"), 4);
    EXPECT_EQ(bases(), "0 | 0 | 0 | 120");
    EXPECT_EQ(lineas(), QStringList{"1 | L1 | 6 | 4"});
}

TEST_P(LineasDeVenta, AnUnstockedArticleAndAVanishedReferenceLeaveTheStocksAlone) {
    ASSERT_TRUE(art().findKey({"C1"}));
    art().edit();
    // An article marked N keeps its 12 whatever is sold.
    art().field("Cstock").setValue("N");
    art().post();
    LineasVenta r = reglas();
    r.grabaLinea("A", numero, std::nullopt, linea(1, "C1", 3, 2.5, 21));
    // A reference with no article is still a valid line: it can be stored and deleted, and there
    // is simply no stock to move.
    r.grabaLinea("A", numero, std::nullopt, linea(2, "YA-NO-EXISTE", 3, 1, 21));
    r.borraLinea("A", numero, 2);
    EXPECT_EQ(stockDe("C1"), 12);
    EXPECT_EQ(lineas(), QStringList{"1 | C1 | 3 | 21"});
}

TEST_P(LineasDeVenta, ALineAtRateZeroGoesInAndOutOfTheExemptBase) {
    LineasVenta r = reglas();
    r.grabaLinea("A", numero, std::nullopt, linea(1, "L1", 2, 10, 0));
    r.grabaLinea("A", numero, std::nullopt, linea(2, "C1", 4, 2.5, 10));
    // 2 x 10 = 20 at rate 0 goes to Base0, and 4 x 2.5 = 10 at 10 % to Base2.
    EXPECT_EQ(bases(), "20 | 0 | 10 | 0");
    r.borraLinea("A", numero, 1);
    // Deleting the line takes its 20 out of the same base it went into and leaves the other line's
    // amount alone.
    EXPECT_EQ(bases(), "0 | 0 | 10 | 0");
    EXPECT_EQ(stockDe("L1"), 10);
}

TEST_P(LineasDeVenta, TheBasesFollowTheDocumentsOwnRatesNotTheCompanysOfToday) {
    engine::Table& params = dm1()->dataset("params");
    params.first();
    params.edit();
    // The header was stored in SetUp with 21 as its first rate. If the line were matched against
    // the parameters, 21 would no longer be found there and the line would be refused.
    params.field("IVAN").setValue(23);
    params.post();
    LineasVenta r = reglas();
    r.grabaLinea("A", numero, std::nullopt, linea(1, "C1", 2, 5, 21));
    EXPECT_EQ(bases(), "0 | 10 | 0 | 0");
}

TEST_P(LineasDeVenta, ARateNoneOfTheDocumentsWritesNothing) {
    LineasVenta r = reglas();
    const LineaVenta buena = linea(1, "L1", 3, 20, 4);
    r.grabaLinea("A", numero, std::nullopt, buena);
    try {
        // A change of an existing line, so the old one would have to be given back first. The
        // refusal must leave that undone too: the stock stays at 7 and the base at 3 x 20 = 60.
        r.grabaLinea("A", numero, buena, linea(1, "L1", 5, 20, 16));
        // Reached just when nothing was thrown; without it, an accepted rate would pass this block
        // in silence.
        ADD_FAILURE() << "a rate of 16 was taken";
    } catch (const engine::DbError& error) {
        EXPECT_STREQ(error.what(), "Tipo de IVA no válido");
    }
    EXPECT_EQ(stockDe("L1"), 7);
    EXPECT_EQ(bases(), "0 | 0 | 0 | 60");
    EXPECT_EQ(lineas(), QStringList{"1 | L1 | 3 | 4"});
}

TEST_P(LineasDeVenta, DeletingTheDocumentGivesEveryQuantityBackOrOnAFailureKeepsEverything) {
    LineasVenta r = reglas();
    r.grabaLinea("A", numero, std::nullopt, linea(1, "L1", 3, 20, 4));
    r.grabaLinea("A", numero, std::nullopt, linea(2, "C1", 2, 2.5, 21));
    // The name without its extension, as the helper that makes a row fail takes the table:
    // LINALB.DB becomes LINALB.
    const QString tablaLineas = QString(GetParam().lineas).section('.', 0, 0);

    haceFallarFila(curso(), tablaLineas, "Numlin", 2);
    EXPECT_THROW(r.borraDocumento("A", numero), engine::DbError);
    EXPECT_EQ(stockDe("L1"), 7);
    EXPECT_EQ(stockDe("C1"), 10);
    EXPECT_EQ(lineas(), (QStringList{"1 | L1 | 3 | 4", "2 | C1 | 2 | 21"}));
    EXPECT_EQ(filas(GetParam().cabecera, {"Serie"}), QStringList{"A"});
}

// The same document as in the failing case, this time deleted whole: both stocks return to their
// starting 10 and 12, and neither the lines nor the header remain.
TEST_P(LineasDeVenta, DeletingTheDocumentGivesEveryQuantityBack) {
    LineasVenta r = reglas();
    r.grabaLinea("A", numero, std::nullopt, linea(1, "L1", 3, 20, 4));
    r.grabaLinea("A", numero, std::nullopt, linea(2, "C1", 2, 2.5, 21));
    r.borraDocumento("A", numero);
    EXPECT_EQ(stockDe("L1"), 10);
    EXPECT_EQ(stockDe("C1"), 12);
    EXPECT_EQ(lineas(), QStringList{});
    EXPECT_EQ(filas(GetParam().cabecera, {"Serie"}), QStringList{});
}

// Each test runs twice, with the suffix Albaran or Factura. A new kind of document needs one more
// entry here, provided its tables have the columns the helpers read.
INSTANTIATE_TEST_SUITE_P(Documentos, LineasDeVenta,
                         testing::Values(Clase{DocumentoVenta::Albaran, "CABALB.DB", "LINALB.DB", "Albaran"},
                                         Clase{DocumentoVenta::FacturaDirecta, "cabfdir.DB", "linfdir.DB", "Factura"}),
                         [](const auto& info) { return std::string(info.param.numero); });

using AlbaranesAlumnos = ArticulosFixture;

TEST_F(AlbaranesAlumnos, AnInvoicedNoteIsNotDeleted) {
    CabeceraVenta c;
    c.serie = "A";
    c.fecha = QDate(2026, 3, 2);
    c.cliente = "A101";
    // Stored already linked to invoice B-12, so the note counts as invoiced without an invoice
    // having to exist.
    c.otrosCampos = {{"Factura", 12}, {"Serief", "B"}, {"Marca", "F"}};
    const double numero = grabaCabeceraNueva(curso(), DocumentoVenta::Albaran, c);
    EXPECT_EQ(numero, 1);
    try {
        // The refusal comes before anything is removed: the note is still in the table afterwards.
        LineasVenta(curso(), DocumentoVenta::Albaran).borraDocumento("A", numero);
        ADD_FAILURE() << "an invoiced note was deleted";
    } catch (const engine::DbError& error) {
        EXPECT_STREQ(error.what(), "Albaran ya está facturado");
    }
    EXPECT_EQ(columna("CABALB.DB", "Albaran"), QStringList{"1"});
}

TEST_F(AlbaranesAlumnos, ATariffTwoCustomerTakesTheSecondPriceOfTheArticle) {
    ASSERT_TRUE(art().findKey({"L1"}));
    art().edit();
    art().field("Pventa2").setValue(17.5);
    art().post();
    // Looked up again after the post, so the prices are read from the stored row.
    ASSERT_TRUE(art().findKey({"L1"}));
    EXPECT_EQ(art().field(campoPrecioTarifa("2")).asFloat(), 17.5);
    EXPECT_EQ(art().field(campoPrecioTarifa("1")).asFloat(), 20);
}

class FacturasDirectas : public ArticulosFixture {
protected:
    // Sets the next number of series B directly, which lets a test start from any point or turn
    // the counter back.
    static void contador(double valor) {
        engine::Table& params = dm1()->dataset("params");
        params.first();
        params.edit();
        params.field("FACTURAB").setValue(valor);
        params.post();
    }
    // With propuesto true the number is an untouched proposal and may be replaced when it is
    // taken; with false it was typed and must be kept or refused.
    static CabeceraVenta factura(double numero, bool propuesto) {
        CabeceraVenta c;
        c.serie = "B";
        c.numero = numero;
        c.numeroPropuesto = propuesto;
        c.fecha = QDate(2026, 3, 2);
        c.cliente = "A101";
        c.nombre = "ANA";
        return c;
    }
    // Takes the connection as an argument, so the counter can also be read as the other desktop
    // sees it.
    QString contadorB(engine::Database& base) { return filas(base, "PARAMS.DB", {"FACTURAB"}).value(0); }
};

TEST_F(FacturasDirectas, TheCounterHoldsTheNextNumberAndOnlyEverMovesUp) {
    contador(57);
    EXPECT_EQ(numeroPropuesto(curso(), DocumentoVenta::FacturaDirecta, "B"), 57);
    EXPECT_EQ(grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, factura(57, true)), 57);
    EXPECT_EQ(contadorB(curso()), "58");
    // A typed number ahead of the counter pulls it along: 70 is stored and the next one is 71.
    EXPECT_EQ(grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, factura(70, false)), 70);
    EXPECT_EQ(contadorB(curso()), "71");
    contador(58);
    // A typed number behind the counter fills a gap and leaves it at 58; moving it to 41 would
    // lead back to numbers already used, such as 57.
    EXPECT_EQ(grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, factura(40, false)), 40);
    EXPECT_EQ(contadorB(curso()), "58");
    EXPECT_EQ(filas("cabfdir.DB", {"Serie", "Factura", "Cliente", "Iva1", "Iva2", "Iva3"}),
              (QStringList{"B | 40 | A101 | 21 | 10 | 4", "B | 57 | A101 | 21 | 10 | 4", "B | 70 | A101 | 21 | 10 | 4"}));
}

TEST_F(FacturasDirectas, ATypedNumberThatExistsIsRefusedAndWritesNothing) {
    contador(57);
    grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, factura(57, true));
    try {
        // The number is marked as typed, so it is not swapped for the next free one, as a proposal
        // would be. The counter stays at 58 from the first invoice.
        grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, factura(57, false));
        ADD_FAILURE() << "a second invoice B 57 was written";
    } catch (const engine::DbError& error) {
        EXPECT_TRUE(error.is(engine::ErrorCode::KeyViolation));
        EXPECT_STREQ(error.what(), "Error en la tabla CABFDIR\nCódigo ya existe");
    }
    EXPECT_EQ(columna("cabfdir.DB", "Factura"), QStringList{"57"});
    EXPECT_EQ(contadorB(curso()), "58");
}

TEST_F(FacturasDirectas, TwoDesktopsProposedTheSameNumberEachGetOneOfTheirOwn) {
    contador(1);
    auto otro = otroEscritorio();
    for (int i = 0; i < 50; ++i) {
        // Both windows propose before either stores; each stores its untouched proposal.
        const double mio = numeroPropuesto(curso(), DocumentoVenta::FacturaDirecta, "B");
        const double suyo = numeroPropuesto(*otro, DocumentoVenta::FacturaDirecta, "B");
        // Proposing reserves nothing, so both desktops are offered the same number. This is the
        // collision each round needs.
        ASSERT_EQ(mio, suyo);
        grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, factura(mio, true));
        // The number has just been taken by the other desktop, so this invoice gets the next one.
        // The first round gives 1 and 2, the last 99 and 100, which leaves the counter at 101.
        grabaCabeceraNueva(*otro, DocumentoVenta::FacturaDirecta, factura(suyo, true));
    }
    QStringList numeros = columna("cabfdir.DB", "Factura");
    EXPECT_EQ(numeros.size(), 100);
    // The same size after removing duplicates proves that no number was given twice.
    numeros.removeDuplicates();
    EXPECT_EQ(numeros.size(), 100);
    EXPECT_EQ(contadorB(*otro), "101");
}

// Two desktops as two programs on the server, each storing 50 invoices with the proposed numbers.
TEST_F(FacturasDirectas, TwoProcessesStoringFiftyInvoicesEachGetAHundredNumbers) {
    // Two processes need a database both can reach, so the test is skipped without the server.
    if (!onServer())
        GTEST_SKIP() << "desktops share a server on PostgreSQL";
    contador(1);
    std::array<QProcess, 2> escritorios;
    // Both are started before either is waited for, so that their work can overlap; waiting inside
    // this loop would run them one after the other.
    for (QProcess& escritorio : escritorios)
        escritorio.start(FACTURADOR, QStringList{"50"} + session.aliasParams(kAliasCurso));
    QStringList dados;
    for (QProcess& escritorio : escritorios) {
        ASSERT_TRUE(escritorio.waitForFinished(120000));
        EXPECT_EQ(escritorio.exitCode(), 0) << escritorio.readAllStandardError().toStdString();
        // Each program writes the numbers it was given, one to a line; together they must make a
        // hundred.
        dados += QString::fromUtf8(escritorio.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    EXPECT_EQ(dados.size(), 100);
    QStringList numeros = columna("cabfdir.DB", "Factura");
    EXPECT_EQ(numeros.size(), 100);
    numeros.removeDuplicates();
    EXPECT_EQ(numeros.size(), 100);
    EXPECT_EQ(contadorB(curso()), "101");
}

TEST_F(FacturasDirectas, ANoteNumberProposedTwiceIsTakenAgainToo) {
    auto otro = otroEscritorio();
    CabeceraVenta c = factura(0, true);
    c.serie = "A";
    // The other desktop receives the proposal, but this one stores it first. When the other stores
    // the same header, number 1 is taken and it gets 2: delivery notes follow the rule of
    // invoices.
    c.numero = numeroPropuesto(*otro, DocumentoVenta::Albaran, "A");
    grabaCabeceraNueva(curso(), DocumentoVenta::Albaran, c);
    EXPECT_EQ(grabaCabeceraNueva(*otro, DocumentoVenta::Albaran, c), 2);
    EXPECT_EQ(columna("CABALB.DB", "Albaran"), (QStringList{"1", "2"}));
}

} // namespace
