/*
 * Checks two builders of account numbers: a Spanish IBAN from its four parts, and a student's
 * subaccount from a code and a total length. Both fill short parts with zeros on the left. They
 * differ on excess: the IBAN is refused, while the subaccount simply grows longer.
 */
#include "data/helpers_cuentas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// An empty expected text means that the parts are refused. Bank and account are required, but
// branch and control digits may be empty and become zeros: "49", "1", "", "1" is read as 0049 0001
// 00 0000000001. A part that is too long or holds a non-digit, even a blank as in "4 ", gives no
// IBAN.
struct IbanCase {
    const char *entidad;
    const char *oficina;
    const char *dc;
    const char *cuenta;
    const char *expected;
};

class Calculaiban : public testing::TestWithParam<IbanCase> {};

TEST_P(Calculaiban, BuildsTheSpanishIbanOrNothing) {
    const IbanCase &c = GetParam();
    EXPECT_EQ(calculaiban(c.entidad, c.oficina, c.dc, c.cuenta), c.expected);
}

// Expected check digits computed independently with arbitrary-precision arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Casos, Calculaiban,
    testing::Values(IbanCase{"2100", "0418", "45", "0200051332", "IBAN ES91 2100 0418 4502 0005 1332"},
                    IbanCase{"2100", "0418", "45", "51332", "IBAN ES03 2100 0418 4500 0005 1332"},
                    IbanCase{"49", "1", "", "1", "IBAN ES02 0049 0001 0000 0000 0001"},
                    IbanCase{"2038", "", "", "123", "IBAN ES34 2038 0000 0000 0000 0123"},
                    IbanCase{"21A0", "0418", "45", "0200051332", ""},
                    IbanCase{"2100", "0418", "4 ", "51332", ""}, IbanCase{"", "0418", "45", "0200051332", ""},
                    IbanCase{"2100", "0418", "45", "", ""}, IbanCase{"21000", "0418", "45", "0200051332", ""},
                    IbanCase{"2100", "04180", "45", "0200051332", ""},
                    IbanCase{"2100", "0418", "450", "0200051332", ""},
                    IbanCase{"2100", "0418", "45", "02000513320", ""}));

struct SubaccountCase {
    const char *code;
    int cashLength;
    const char *expected;
};

class Subcuentaalumno : public testing::TestWithParam<SubaccountCase> {};

TEST_P(Subcuentaalumno, PrefixesFortyThreeAndPadsToTheCashAccountLength) {
    EXPECT_EQ(subcuentaalumno(GetParam().code, GetParam().cashLength), GetParam().expected);
}

// The code is padded to the length minus the two digits of the prefix: "123" at 9 becomes 43 +
// 0000123. A code of nine digits is not cut, so the result has eleven, and an empty code leaves
// only zeros after 43.
INSTANTIATE_TEST_SUITE_P(Casos, Subcuentaalumno,
                         testing::Values(SubaccountCase{"123", 9, "430000123"},
                                         SubaccountCase{"1", 6, "430001"},
                                         SubaccountCase{"1234567", 9, "431234567"},
                                         SubaccountCase{"123456789", 9, "43123456789"},
                                         SubaccountCase{"", 4, "4300"}));

} // namespace
