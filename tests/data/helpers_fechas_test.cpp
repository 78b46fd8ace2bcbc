/*
 * Checks the age in whole years between two dates, and against the current day when the second is
 * omitted.
 */
#include "data/helpers_fechas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct AgeCase {
    QDate birth;
    QDate today;
    int expected;
};

class Calculaedad : public testing::TestWithParam<AgeCase> {};

TEST_P(Calculaedad, CountsWholeYears) {
    const AgeCase &c = GetParam();
    EXPECT_EQ(calculaedad(c.birth, c.today), c.expected);
}

// Someone born on 29 February turns a year older on 1 March in common years: still 0 on 28
// February 2005, 1 the day after. In a leap year the day itself counts, so 2008 gives 3 on the
// 28th and 4 on the 29th. A null date and the impossible 30 February both give 0.
INSTANTIATE_TEST_SUITE_P(Casos, Calculaedad,
                         testing::Values(AgeCase{QDate(2010, 5, 20), QDate(2024, 5, 19), 13},
                                         AgeCase{QDate(2010, 5, 20), QDate(2024, 5, 20), 14},
                                         AgeCase{QDate(2010, 12, 31), QDate(2024, 1, 1), 13},
                                         AgeCase{QDate(2004, 2, 29), QDate(2005, 2, 28), 0},
                                         AgeCase{QDate(2004, 2, 29), QDate(2005, 3, 1), 1},
                                         AgeCase{QDate(2004, 2, 29), QDate(2008, 2, 28), 3},
                                         AgeCase{QDate(2004, 2, 29), QDate(2008, 2, 29), 4},
                                         AgeCase{QDate(2003, 3, 1), QDate(2004, 2, 29), 0},
                                         AgeCase{QDate(2020, 6, 1), QDate(2020, 6, 1), 0},
                                         AgeCase{QDate(), QDate(2024, 1, 1), 0},
                                         AgeCase{QDate(2023, 2, 30), QDate(2024, 3, 1), 0}));

// Birth dates are derived from the current day, so the expected ages hold whenever the test runs.
TEST(Calculaedad, CountsUpToTodayByDefault) {
    EXPECT_EQ(calculaedad(QDate::currentDate().addYears(-10)), 10);
    EXPECT_EQ(calculaedad(QDate::currentDate().addYears(-10).addDays(1)), 9);
}

} // namespace
