// Deleting receipts with their pending charges, collections, cash rows and invoiced delivery notes:
// one receipt, several, a series' range; all or nothing, and no number given twice.

#include "borrado_fixture.h"
#include "receipts/borrado_recibos.h"
#include "receipts/numerador_recibos.h"

#include <gtest/gtest.h>

namespace {

// The notes as they stand once A6 is gone, whether deleted alone or within A5..A7, since A6 is the
// only one of those three that invoices a note. A released note reads 0 as its invoice number,
// while A4, never invoiced, reads blank.
const QStringList kNotasIntactasSalvoA1 = {"A | 1 |  | 0 |  | ", "A | 2 | A | 8 | 01/03/2024 | S",
                                           "A | 3 | B | 6 | 01/03/2024 | S", "A | 4 |  |  |  | "};

class Borrado : public BorradoFixture {
protected:
    // The limits go in as text, so a case can also pass something that is not a number.
    BorradoRecibos::Resultado rango(const QString& serie, const QString& desde, const QString& hasta) {
        return BorradoRecibos(params()).borraRango(serie, desde, hasta);
    }
};

TEST_F(Borrado, UnRangoSeLlevaSusRecibosConTodoLoSuyoYNadaDeOtraSerie) {
    const BorradoRecibos::Resultado r = rango("A", "5", "7");

    EXPECT_TRUE(r.hecho) << r.error.toStdString();
    // Only rows of the receipts table count: A5, A6 and A7 make 3, although four pending charges
    // go.
    EXPECT_EQ(r.recibos, 3);
    EXPECT_EQ(recibos(), (QStringList{"A | 8 | 00004", "B | 6 | 00005"}));
    // The pending charge A6 that an earlier receipt left behind goes with the range.
    EXPECT_EQ(pendientes(), (QStringList{"A | 8 | 00004", "B | 6 | 00005"}));
    EXPECT_EQ(cobros(), (QStringList{"A | 8 | 00004", "B | 6 | 00005"}));
    // The row typed by hand is not an automatic one.
    EXPECT_EQ(caja(), (QStringList{"C | A | 8 | COB REC Nº A8 00004", "C | B | 6 | COB REC Nº B6 00005",
                                   " | A | 6 | A MANO"}));
    EXPECT_EQ(albaranes(), kNotasIntactasSalvoA1);
    // Reciboa rises from 5 to 7, the highest number deleted, so that 7 is not handed out again;
    // Recibo, the counter of series B, keeps its 5.
    EXPECT_EQ(contadores(), "7 | 5");
}

// Where the deletion of A5..A7 fails: the database refuses to change or delete that row.
struct CasoFallo {
    const char* tabla;
    const char* campo;
    double valor;
};

void PrintTo(const CasoFallo& c, std::ostream* out) { *out << c.tabla << "." << c.campo << "=" << c.valor; }

// One deletion changes six tables, and a refusal in one of them has to undo what was already done
// in the others.
class FalloEnElRango : public Borrado, public testing::WithParamInterface<CasoFallo> {};

TEST_P(FalloEnElRango, NoBorraNadaYDiceLoQueDijoLaBase) {
    // Taken before the failure is set up and compared whole afterwards, so a partial deletion in
    // one table or a moved counter would show.
    const QStringList antes = todo();
    haceFallarFila(curso(), GetParam().tabla, GetParam().campo, GetParam().valor);

    const BorradoRecibos::Resultado r = rango("A", "5", "7");

    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(r.error.contains("fallo provocado")) << r.error.toStdString();
    EXPECT_EQ(todo(), antes);
    // The params dataset is shared, so a failed change of the counter must not leave it in edit
    // state.
    EXPECT_FALSE(params().isEditing());
}

// Number 7 is the last of the range, so the rows of A5 and A6 are accepted and the refusal comes
// from A7's. The notes fail at 6, the only receipt of the range with one, and params at 5, the
// counter's value before it rises.
INSTANTIATE_TEST_SUITE_P(Tablas, FalloEnElRango,
                         testing::Values(CasoFallo{"recibos", "Factura", 7}, CasoFallo{"pendientea", "Factura", 7},
                                         CasoFallo{"cobrosa", "Factura", 7}, CasoFallo{"caixa", "Numero", 7},
                                         CasoFallo{"cabalb", "Factura", 6}, CasoFallo{"params", "Reciboa", 5}));

TEST_F(Borrado, UnaFilaQueOtroPuestoEditaDejaTodoComoEstaba) {
    const QStringList antes = todo();
    // A second connection plays the other workstation. It is declared before the table that uses
    // it, so it is destroyed after it.
    std::unique_ptr<engine::Database> otro = otroEscritorio();
    engine::Table cobro(*otro, "cobrosa.db");
    cobro.open();
    ASSERT_TRUE(cobro.locate({"Serie", "Factura"}, {"A", 7}));
    cobro.edit();

    const BorradoRecibos::Resultado r = rango("A", "5", "7");

    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(r.error.startsWith("Registro bloqueado por otro usuario")) << r.error.toStdString();
    EXPECT_EQ(todo(), antes);
    // The row stays in edit through the deletion and the comparison; only now is it let go.
    cobro.cancel();
}

struct CasoSinBorrar {
    const char* desde;
    const char* hasta;
    const char* error; // "" when it is no fault
};

void PrintTo(const CasoSinBorrar& c, std::ostream* out) { *out << "'" << c.desde << "'..'" << c.hasta << "'"; }

class RangoSinBorrar : public Borrado, public testing::WithParamInterface<CasoSinBorrar> {};

TEST_P(RangoSinBorrar, NoTocaNada) {
    const QStringList antes = todo();

    const BorradoRecibos::Resultado r = rango("A", GetParam().desde, GetParam().hasta);

    EXPECT_EQ(r.error, QString::fromUtf8(GetParam().error));
    // An empty range is a success with zero receipts; hecho is false only when there is an error
    // text.
    EXPECT_EQ(r.hecho, r.error.isEmpty());
    EXPECT_EQ(r.recibos, 0);
    EXPECT_EQ(todo(), antes);
}

// The first three ranges are valid but hold no receipt: reversed, below A5 and above A8. The rest
// have a limit that is no whole number, and both "7,5" and "7.5" are refused rather than rounded.
INSTANTIATE_TEST_SUITE_P(
    Numeros, RangoSinBorrar,
    testing::Values(CasoSinBorrar{"7", "5", ""}, CasoSinBorrar{"1", "4", ""}, CasoSinBorrar{"9", "20", ""},
                    CasoSinBorrar{"", "7", "Número de recibo no válido"},
                    CasoSinBorrar{"cinco", "7", "Número de recibo no válido"},
                    CasoSinBorrar{"5", "7,5", "Número de recibo no válido"},
                    CasoSinBorrar{"5", "7.5", "Número de recibo no válido"},
                    CasoSinBorrar{"5", "", "Número de recibo no válido"}));

TEST_F(Borrado, UnReciboSeLlevaLoSuyoYLiberaSusAlbaranes) {
    const BorradoRecibos::Resultado r = BorradoRecibos(params()).borra("A", 6);

    EXPECT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(r.recibos, 1);
    const QStringList quedan = {"A | 5 | 00001", "A | 7 | 00003", "A | 8 | 00004", "B | 6 | 00005"};
    EXPECT_EQ(recibos(), quedan);
    // The same list serves for the charges: the old charge A6 of student 00009 goes too, so
    // charges are matched by series and number, not by student.
    EXPECT_EQ(pendientes(), quedan);
    EXPECT_EQ(cobros(), quedan);
    EXPECT_EQ(caja(), (QStringList{"C | A | 5 | COB REC Nº A5 00001", "C | A | 7 | COB REC Nº A7 00003",
                                   "C | A | 8 | COB REC Nº A8 00004", "C | B | 6 | COB REC Nº B6 00005",
                                   " | A | 6 | A MANO"}));
    EXPECT_EQ(albaranes(), kNotasIntactasSalvoA1);
    EXPECT_EQ(contadores(), "6 | 5");
}

TEST_F(Borrado, UnReciboQueNoSePuedeBorrarEntero) {
    const QStringList antes = todo();
    // Two cash rows carry number 6, but the one typed by hand is not deleted, so it is the
    // automatic row that makes this fail.
    haceFallarFila(curso(), "caixa", "Numero", 6);

    const BorradoRecibos::Resultado r = BorradoRecibos(params()).borra("A", 6);

    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(r.error.startsWith("Error al borrar recibo\n")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("fallo provocado")) << r.error.toStdString();
    EXPECT_EQ(todo(), antes);
}

TEST_F(Borrado, VariosRecibosCadaUnoEnteroOPorCompleto) {
    // Only A7 can fail, which puts a failure between receipts that can be deleted.
    haceFallarFila(curso(), "cobrosa", "Factura", 7);
    QList<ReciboABorrar> preguntados;
    QStringList fallos;

    const int borrados = BorradoRecibos(params()).borraVarios(
        {{"A", 5}, {"A", 6}, {"A", 7}, {"B", 6}},
        [&](const ReciboABorrar& recibo) {
            preguntados << recibo;
            // Returning false skips the receipt without counting it as a failure, and the next one
            // is still asked about.
            return recibo.factura != 6 || recibo.serie != "A"; // A6 is not confirmed
        },
        [&](const ReciboABorrar& recibo, const QString& error) {
            // Keeps the heading line of the error and drops the database's own text after it.
            fallos << recibo.serie + QString::number(recibo.factura) + ": " + error.section('\n', 0, 0);
        });

    // A5 and B6 went; A6 was not confirmed and A7 failed.
    EXPECT_EQ(borrados, 2);
    EXPECT_EQ(preguntados, (QList<ReciboABorrar>{{"A", 5}, {"A", 6}, {"A", 7}, {"B", 6}}));
    EXPECT_EQ(fallos, QStringList{"A7: Error al borrar recibo"});
    // A7 failed whole; the receipts before and after it went.
    EXPECT_EQ(recibos(), (QStringList{"A | 6 | 00002", "A | 7 | 00003", "A | 8 | 00004"}));
    // The old charge of student 00009 is still here because A6 was skipped; it comes last, as it
    // was added last.
    EXPECT_EQ(pendientes(), (QStringList{"A | 6 | 00002", "A | 7 | 00003", "A | 8 | 00004", "A | 6 | 00009"}));
    EXPECT_EQ(cobros(), (QStringList{"A | 6 | 00002", "A | 7 | 00003", "A | 8 | 00004"}));
    EXPECT_EQ(filas("caixa", {"Serie", "Numero"}), (QStringList{"A | 6", "A | 7", "A | 8", "A | 6"}));
    // Third note, A3, released by the deletion of B6.
    EXPECT_EQ(albaranes().value(2), "A | 3 |  | 0 |  | ");
    // Deleting A5 leaves Reciboa at 5, and the undone A7 does not raise it to 7. Deleting B6 lifts
    // Recibo from 5 to 6.
    EXPECT_EQ(contadores(), "5 | 6");
}

// Reciboa is 5 while the receipts of series A go up to A8: deleting the last ones must not give
// their numbers again.
struct CasoNumeracion {
    const char* desde;
    const char* hasta;
};

void PrintTo(const CasoNumeracion& c, std::ostream* out) { *out << c.desde << ".." << c.hasta; }

class NumeracionTrasBorrar : public Borrado, public testing::WithParamInterface<CasoNumeracion> {};

TEST_P(NumeracionTrasBorrar, ElSiguienteReciboNoRepiteUnNumeroBorrado) {
    const CasoNumeracion& c = GetParam();
    BorradoRecibos borrado(params());
    // Equal limits go through the single deletion and the others through the range, so both ways
    // are held to the same numbering. One side is a QString so that the texts are compared and not
    // the pointers.
    if (QString(c.desde) == c.hasta)
        ASSERT_TRUE(borrado.borra("A", QString(c.desde).toDouble()).hecho);
    else
        ASSERT_TRUE(borrado.borraRango("A", c.desde, c.hasta).hecho);

    NumeradorRecibos numerador(params());
    // 9 follows A8, the highest receipt there was. With 5..9 no receipt of series A remains to
    // count from, and the typed limit 9 must not count as a deleted number, or the next would be
    // 10.
    EXPECT_EQ(numerador.siguiente("A"), 9);
    // Asking for the next number did not use it up: graba hands the same 9 to the callback, which
    // adds the receipt, and returns it.
    const double numero = numerador.graba("A", [&](double n) {
        engine::Table nuevos(curso(), "recibos.db");
        nuevos.open();
        add(nuevos, {{"Serie", "A"}, {"Factura", n}, {"Cliente", "00001"}});
    });
    EXPECT_EQ(numero, 9);
    // Nothing lowers a counter: deleting A9 again leaves it at 9, B untouched.
    ASSERT_TRUE(borrado.borraRango("A", "1", "9").hecho);
    EXPECT_EQ(contadores(), "9 | 5");
    // The same numerator object is used after the deletion and still goes on from the counter, 9,
    // to 10.
    EXPECT_EQ(numerador.siguiente("A"), 10);
}

INSTANTIATE_TEST_SUITE_P(Borrados, NumeracionTrasBorrar,
                         testing::Values(CasoNumeracion{"8", "8"}, CasoNumeracion{"7", "8"}, CasoNumeracion{"5", "9"}));

// The highest number deleted, 8, is below the counter's 40, so the counter must stay and the next
// receipt is 41.
TEST_F(Borrado, UnContadorPorDelanteNoSeMueve) {
    params().edit();
    params().field("Reciboa").setValue(40);
    params().post();

    ASSERT_TRUE(rango("A", "5", "8").hecho);

    EXPECT_EQ(contadores(), "40 | 5");
    EXPECT_EQ(NumeradorRecibos(params()).siguiente("A"), 41);
}

} // namespace
