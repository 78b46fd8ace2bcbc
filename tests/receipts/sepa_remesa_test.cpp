// Rules on the values of a remittance that do not depend on the file layout.

#include "receipts/sepa_remesa.h"
#include "support/qt_printers.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

struct Firma {
    QDate alta;
    QDate firma;
};

// Each case pairs an enrolment date with the signature date expected for the mandate.
class SepaFechaFirma : public testing::TestWithParam<Firma> {};

TEST_P(SepaFechaFirma, IsTheEnrolmentWhenLaterThanTheStartOfSepa) {
    EXPECT_EQ(fechaFirmaMandato(GetParam().alta), GetParam().firma);
}

// The signature date never falls before 31 October 2009. The cases stand a day after that limit,
// on it and years before it, and a null enrolment date gives the limit as well.
INSTANTIATE_TEST_SUITE_P(Casos, SepaFechaFirma,
                         testing::Values(Firma{QDate(2015, 9, 14), QDate(2015, 9, 14)},
                                         Firma{QDate(2009, 11, 1), QDate(2009, 11, 1)},
                                         Firma{QDate(2009, 10, 31), QDate(2009, 10, 31)},
                                         Firma{QDate(2001, 2, 3), QDate(2009, 10, 31)},
                                         Firma{QDate(), QDate(2009, 10, 31)}));

TEST(SepaMandato, IsTheStudentsCodeSoItStaysTheSameInEveryRemittance) {
    EXPECT_EQ(referenciaMandato("123"), "000123");
    // The trailing space must go before the zeros are added, or the same student would get a
    // second mandate reference. A code with other characters, as "a-7" below, is put in capitals
    // but not padded here.
    EXPECT_EQ(referenciaMandato("000123 "), "000123");
    EXPECT_EQ(referenciaMandato("a-7"), "A-7");
}

TEST(SepaImporte, EurosBecomeWholeCentsRoundedAsWritten) {
    EXPECT_EQ(importeEnCentimos(20.5), 2050);
    // The sum is slightly more than 0.3 in binary, and must not become 31 cents.
    EXPECT_EQ(importeEnCentimos(0.1 + 0.2), 30);
    // The double nearest 1.005 lies just below it, so multiplying by 100 and rounding plainly
    // would give 100. The amount as a person writes it has to decide.
    EXPECT_EQ(importeEnCentimos(1.005), 101);
}

TEST(SepaEsquema, CoreUnlessCor1IsChosen) {
    // A remittance built with no choice made must already carry the Core scheme.
    EXPECT_EQ(versionCuaderno(RemesaSepa().esquema), "19143");
    EXPECT_EQ(versionCuaderno(EsquemaSepa::Cor1), "19154");
}

struct FechaCargo {
    QDate cargo;
    bool pideConfirmacion;
};

class SepaFechaCargo : public testing::TestWithParam<FechaCargo> {};

TEST_P(SepaFechaCargo, NotAfterTodayNeedsTheUsersConfirmation) {
    // Today is passed in as a fixed date, so the result does not depend on the clock. The debit
    // date equal to today still asks; the first that does not is 6 March.
    EXPECT_EQ(fechaCargoPideConfirmacion(GetParam().cargo, QDate(2024, 3, 5)), GetParam().pideConfirmacion);
}

INSTANTIATE_TEST_SUITE_P(Casos, SepaFechaCargo,
                         testing::Values(FechaCargo{QDate(2024, 3, 4), true},
                                         FechaCargo{QDate(2024, 3, 5), true},
                                         FechaCargo{QDate(2024, 3, 6), false}));

// An empty problema means that the debit can be collected.
struct AdeudoCaso {
    qint64 importe;
    CuentaBancaria cuenta;
    const char *codigo;
    const char *problema;
};

class SepaAdeudo : public testing::TestWithParam<AdeudoCaso> {};

TEST_P(SepaAdeudo, IsReportedWhenTheBankCannotCollectIt) {
    AdeudoSepa adeudo;
    adeudo.codigoAlumno = GetParam().codigo;
    adeudo.importeCentimos = GetParam().importe;
    adeudo.cuenta = GetParam().cuenta;
    EXPECT_EQ(compruebaAdeudo(adeudo), GetParam().problema);
}

// The rejected cases below each change one thing from a good debit of 1000 cents on this account,
// so the message can only come from that change.
const CuentaBancaria kCuentaBuena{"2100", "0418", "45", "0200051332"};

// The amount 100'000'000'000 is the first with twelve digits, while the amount in record 03 has
// eleven places (89 to 99).
INSTANTIATE_TEST_SUITE_P(
    Casos, SepaAdeudo,
    testing::Values(
        AdeudoCaso{1000, kCuentaBuena, "12", ""},
        AdeudoCaso{1000, {"0000", "0418", "45", "0200051332"}, "12", "Datos bancarios no son correctos"},
        AdeudoCaso{1000, {"2100", "0418", "45", ""}, "12", "Datos bancarios no son correctos"},
        AdeudoCaso{0, kCuentaBuena, "12", "Datos bancarios no son correctos"},
        AdeudoCaso{100'000'000'000, kCuentaBuena, "12", "El importe no cabe en el fichero de remesa"},
        AdeudoCaso{1000, kCuentaBuena, " ", "Falta el código del alumno"}));

TEST(SepaAdeudo, AReceiptNumberThatDoesNotFitTheDebitReferenceIsReported) {
    AdeudoSepa adeudo;
    adeudo.codigoAlumno = "12";
    adeudo.importeCentimos = 1000;
    adeudo.cuenta = kCuentaBuena;
    // The receipt number is a double, so it can hold values that nine digits cannot show: ten
    // digits, a sign or a fraction.
    for (const double factura : {1e9, -1.0, 12.5}) {
        adeudo.factura = factura;
        EXPECT_EQ(compruebaAdeudo(adeudo), "El número de recibo no cabe en la referencia del adeudo") << factura;
    }
    // The largest number of nine digits is still accepted.
    adeudo.factura = 999'999'999;
    EXPECT_EQ(compruebaAdeudo(adeudo), "");
}

// The student is given twice because the reference holds the code padded to six places: "1234"
// goes in and "001234" comes back.
struct Referencia {
    const char *serie;
    double factura;
    const char *alumno;
    int posicion;
    const char *referencia;
    const char *alumnoLeido;
};

// Makes a failing case show its reference instead of the raw bytes of the struct.
void PrintTo(const Referencia &r, std::ostream *os) { *os << r.referencia; }

class SepaReferencia : public testing::TestWithParam<Referencia> {};

TEST_P(SepaReferencia, CarriesTheReceiptAndTheStudentAndGivesThemBack) {
    const Referencia &caso = GetParam();
    AdeudoSepa adeudo;
    adeudo.serie = caso.serie;
    adeudo.factura = caso.factura;
    adeudo.codigoAlumno = caso.alumno;
    // The time carries 45 milliseconds to show that they are dropped: the reference has
    // 240305090703, down to the second.
    const QString referencia =
        referenciaAdeudo(adeudo, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 45)), caso.posicion);
    EXPECT_EQ(referencia, caso.referencia);
    // The parts add up to the field at 11 to 45 of record 03: 1 + 9 + 6 + 12 + 4 characters and
    // three hyphens make 35.
    EXPECT_EQ(referencia.size(), 35);

    const std::optional<ReciboDeReferencia> leido = leeReferenciaAdeudo(referencia);
    // Stops here if nothing was read, since the lines below dereference the optional.
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->serie, QString(caso.serie).trimmed().toUpper());
    EXPECT_EQ(leido->factura, caso.factura);
    EXPECT_EQ(leido->alumno, caso.alumnoLeido);
    // A student's code put through alumnoEnReferencia must equal what is read back, so the two can
    // be compared directly.
    EXPECT_EQ(leido->alumno, alumnoEnReferencia(caso.alumno));
}

// Position 10'002 keeps its last four digits, 0002. A blank series is written as 0 in the first
// place and reads back as empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepaReferencia,
    testing::Values(Referencia{"A", 123, "1234", 1, "A000000123-001234-240305090703-0001", "001234"},
                    Referencia{"b", 999'999'999, "000123", 9999, "B999999999-000123-240305090703-9999", "000123"},
                    Referencia{"A", 5, "A7", 10'002, "A000000005-0000A7-240305090703-0002", "0000A7"},
                    Referencia{" ", 7, "45", 3, "0000000007-000045-240305090703-0003", "000045"}));

TEST(SepaReferencia, OtherFormsGiveNoReceipt) {
    // The first has the full 35 characters but its parts are arranged otherwise. The rest each
    // break one thing: a short position, a letter in the receipt number, a wrong separator, a
    // small letter as series, a blank student, and no text at all.
    for (const char *otra : {"20240305-090703045-0000000000000001", "A000000123-001234-240305090703-001",
                             "A00000012X-001234-240305090703-0001", "A000000123+001234-240305090703-0001",
                             "a000000123-001234-240305090703-0001", "A000000123-      -240305090703-0001", ""})
        EXPECT_FALSE(leeReferenciaAdeudo(otra)) << otra;
}

} // namespace
