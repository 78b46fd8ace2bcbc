// Receipt numbers: the larger of the counter + 1 and the series' highest number + 1, written
// together with the receipt or not at all.

#include "generacion_fixture.h"
#include "support/qt_printers.h"
#include "receipts/numerador_recibos.h"

#include <gtest/gtest.h>

namespace {

class Numerador : public GeneracionFixture {
protected:
    // A receipt row of the series with that number, as any path would write it.
    static void escribeRecibo(const QString& serie, double factura) {
        engine::Table recibos(kAliasCurso, "recibos.db");
        recibos.open();
        add(recibos, {{"Serie", serie}, {"Factura", factura}, {"Cliente", "00009"}});
    }
    static engine::Table& params() { return dm1()->dataset("params"); }
};

struct CasoNumero {
    const char* serie;
    double mayorA; // highest Factura on file in series A (0: none)
    double mayorB;
    double numero; // the counters are Reciboa 10 and Recibo 20
    const char* contadores;
};

class NumeroSiguiente : public Numerador, public testing::WithParamInterface<CasoNumero> {};

TEST_P(NumeroSiguiente, ElMayorEntreContadorYUltimoNumeroDeLaSerieMasUno) {
    const CasoNumero& c = GetParam();
    if (c.mayorA > 0)
        escribeRecibo("A", c.mayorA);
    if (c.mayorB > 0)
        escribeRecibo("B", c.mayorB);
    NumeradorRecibos numerador(params());
    EXPECT_EQ(numerador.siguiente(c.serie), c.numero);
    const double usado = numerador.graba(c.serie, [&](double numero) { escribeRecibo(c.serie, numero); });
    EXPECT_EQ(usado, c.numero);
    EXPECT_EQ(contadores(), c.contadores);
    EXPECT_EQ(numerador.siguiente(c.serie), c.numero + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Series, NumeroSiguiente,
    testing::Values(CasoNumero{"A", 0, 0, 11, "11 | 20"}, CasoNumero{"B", 0, 0, 21, "10 | 21"},
                    // The counter behind the series: a number another path wrote is not repeated.
                    CasoNumero{"A", 15, 0, 16, "16 | 20"}, CasoNumero{"B", 0, 20, 21, "10 | 21"},
                    // The counter ahead of the series: the numbers it skipped stay skipped.
                    CasoNumero{"A", 4, 0, 11, "11 | 20"},
                    // Only the receipt's own series counts.
                    CasoNumero{"A", 0, 99, 11, "11 | 20"}, CasoNumero{"B", 99, 0, 21, "10 | 21"}));

TEST_F(Numerador, SiLaEscrituraFallaNoQuedaNadaYElContadorNoSeMueve) {
    NumeradorRecibos numerador(params());
    EXPECT_THROW(numerador.graba("A",
                                 [](double numero) {
                                     escribeRecibo("A", numero);
                                     throw engine::DbError(engine::ErrorCode::General, "fallo de prueba");
                                 }),
                 engine::DbError);
    EXPECT_EQ(recibos({"Serie", "Factura"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
    EXPECT_FALSE(params().isEditing());
    // The next receipt takes the number the failed one would have had.
    EXPECT_EQ(numerador.graba("A", [](double numero) { escribeRecibo("A", numero); }), 11);
}

TEST_F(Numerador, DentroDeOtraTransaccionSeDeshaceConElla) {
    engine::Database& curso = session.database(kAliasCurso);
    {
        engine::TransactionGuard transaccion(curso);
        NumeradorRecibos(params()).graba("B", [](double numero) { escribeRecibo("B", numero); });
    }
    EXPECT_EQ(recibos({"Serie", "Factura"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
}

TEST_F(Numerador, UnaSerieQueNoEsAniBRechazaSinEscribir) {
    NumeradorRecibos numerador(params());
    bool escrito = false;
    EXPECT_THROW(numerador.graba("F", [&](double) { escrito = true; }), engine::DbError);
    EXPECT_FALSE(escrito);
    EXPECT_EQ(contadores(), "10 | 20");
}

} // namespace
