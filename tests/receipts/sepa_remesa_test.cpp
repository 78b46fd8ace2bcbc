// Rules on the values of a remittance that do not depend on the file layout.

#include "receipts/sepa_remesa.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct Firma {
    QDate alta;
    QDate firma;
};

class SepaFechaFirma : public testing::TestWithParam<Firma> {};

TEST_P(SepaFechaFirma, IsTheEnrolmentWhenLaterThanTheStartOfSepa) {
    EXPECT_EQ(fechaFirmaMandato(GetParam().alta), GetParam().firma);
}

INSTANTIATE_TEST_SUITE_P(Casos, SepaFechaFirma,
                         testing::Values(Firma{QDate(2015, 9, 14), QDate(2015, 9, 14)},
                                         Firma{QDate(2009, 11, 1), QDate(2009, 11, 1)},
                                         Firma{QDate(2009, 10, 31), QDate(2009, 10, 31)},
                                         Firma{QDate(2001, 2, 3), QDate(2009, 10, 31)},
                                         Firma{QDate(), QDate(2009, 10, 31)}));

TEST(SepaMandato, IsTheStudentsCodeSoItStaysTheSameInEveryRemittance) {
    EXPECT_EQ(referenciaMandato("123"), "000123");
    EXPECT_EQ(referenciaMandato("000123 "), "000123");
    EXPECT_EQ(referenciaMandato("a-7"), "A-7");
}

TEST(SepaImporte, EurosBecomeWholeCentsRoundedAsWritten) {
    EXPECT_EQ(importeEnCentimos(20.5), 2050);
    EXPECT_EQ(importeEnCentimos(0.1 + 0.2), 30);
    EXPECT_EQ(importeEnCentimos(1.005), 101);
}

TEST(SepaEsquema, CoreUnlessCor1IsChosen) {
    EXPECT_EQ(versionCuaderno(RemesaSepa().esquema), "19143");
    EXPECT_EQ(versionCuaderno(EsquemaSepa::Cor1), "19154");
}

struct FechaCargo {
    QDate cargo;
    bool pideConfirmacion;
};

class SepaFechaCargo : public testing::TestWithParam<FechaCargo> {};

TEST_P(SepaFechaCargo, NotAfterTodayNeedsTheUsersConfirmation) {
    EXPECT_EQ(fechaCargoPideConfirmacion(GetParam().cargo, QDate(2024, 3, 5)), GetParam().pideConfirmacion);
}

INSTANTIATE_TEST_SUITE_P(Casos, SepaFechaCargo,
                         testing::Values(FechaCargo{QDate(2024, 3, 4), true},
                                         FechaCargo{QDate(2024, 3, 5), true},
                                         FechaCargo{QDate(2024, 3, 6), false}));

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

const CuentaBancaria kCuentaBuena{"2100", "0418", "45", "0200051332"};

INSTANTIATE_TEST_SUITE_P(
    Casos, SepaAdeudo,
    testing::Values(
        AdeudoCaso{1000, kCuentaBuena, "12", ""},
        AdeudoCaso{1000, {"0000", "0418", "45", "0200051332"}, "12", "Datos bancarios no son correctos"},
        AdeudoCaso{1000, {"2100", "0418", "45", ""}, "12", "Datos bancarios no son correctos"},
        AdeudoCaso{0, kCuentaBuena, "12", "Datos bancarios no son correctos"},
        AdeudoCaso{100'000'000'000, kCuentaBuena, "12", "El importe no cabe en el fichero de remesa"},
        AdeudoCaso{1000, kCuentaBuena, " ", "Falta el código del alumno"}));

} // namespace
