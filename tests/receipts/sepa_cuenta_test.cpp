// Every IBAN of the file is computed from the account's four parts and checked before use; an account
// that fails a check gives no IBAN, so its charge is reported instead of collected.

#include "receipts/sepa_cuenta.h"
#include "sepa_lector.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct CuentaCaso {
    CuentaBancaria cuenta;
    const char *iban; // "" when the account must be refused
};

class SepaCuenta : public testing::TestWithParam<CuentaCaso> {};

TEST_P(SepaCuenta, GivesTheCheckedIbanOrNothing) {
    const CuentaCaso &c = GetParam();
    const QString iban = ibanCuenta(c.cuenta);
    EXPECT_EQ(iban, c.iban);
    if (!iban.isEmpty()) {
        EXPECT_TRUE(ibanValido(iban));
    }
}

// IBANs and control digits worked out by hand from the published algorithms.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepaCuenta,
    testing::Values(CuentaCaso{{"2100", "0418", "45", "0200051332"}, "ES9121000418450200051332"},
                    CuentaCaso{{"2100 ", " 0418", "45", "0200051332 "}, "ES9121000418450200051332"},
                    CuentaCaso{{"0049", "1500", "01", "2810123456"}, "ES7700491500012810123456"},
                    CuentaCaso{{"2100", "0418", "54", "0200051332"}, ""},
                    CuentaCaso{{"2100", "0418", "", "0200051332"}, ""},
                    CuentaCaso{{"0000", "0000", "00", "0200051332"}, ""},
                    CuentaCaso{{"2100", "0418", "45", ""}, ""},
                    CuentaCaso{{"2100", "0418", "40", "0000000000"}, ""},
                    CuentaCaso{{"21A0", "0418", "45", "0200051332"}, ""},
                    CuentaCaso{{"2100", "0418", "45", "02000513321"}, ""}));

} // namespace
