/*
 * Checks the number helpers: decimal rounding as value and as text, parsing of typed numbers, the
 * remainder by 97 of long digit strings, and bounded random integers. The rounding cases compare
 * exactly, since the result must be the very double that the written decimal gives.
 */
#include "data/helpers_numeros.h"
#include "support/qt_printers.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

struct RoundCase {
    double x;
    int n;
    double expected;
};

class Redondea : public testing::TestWithParam<RoundCase> {};

TEST_P(Redondea, RoundsTheWrittenNumberHalfAwayFromZero) {
    const RoundCase &c = GetParam();
    const double result = redondea(c.x, c.n);
    EXPECT_EQ(result, c.expected) << c.x << " a " << c.n << " decimales";
    // -0.0 == 0 is true, so the equality above cannot tell them apart; the sign bit can.
    EXPECT_FALSE(result == 0 && std::signbit(result)) << "sin ceros negativos";
}

// The double written 2.675 is slightly below that value, so rounding its binary form would give
// 2.67; the expected 2.68 follows the decimal as written. The number of decimals is held within 0
// to 4: 1.23456 at 9 gives 1.2346, and 2.5 at -1 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, Redondea,
    testing::Values(RoundCase{2.675, 2, 2.68}, RoundCase{1.005, 2, 1.01}, RoundCase{-0.125, 2, -0.13},
                    RoundCase{0.125, 2, 0.13}, RoundCase{0, 2, 0}, RoundCase{-0.0, 2, 0},
                    RoundCase{0.285, 2, 0.29}, RoundCase{1.255, 2, 1.26}, RoundCase{2.5, 0, 3},
                    RoundCase{-2.5, 0, -3}, RoundCase{1.4999, 0, 1}, RoundCase{0.5, 0, 1},
                    RoundCase{0.05, 1, 0.1}, RoundCase{9.995, 2, 10}, RoundCase{-99.9996, 3, -100},
                    RoundCase{123456.785, 2, 123456.79}, RoundCase{12.3, 2, 12.3}, RoundCase{1e15, 2, 1e15},
                    RoundCase{1e22, 4, 1e22}, RoundCase{1234567890123.455, 2, 1234567890123.46},
                    RoundCase{1e-9, 4, 0}, RoundCase{-1e-9, 4, 0}, RoundCase{5e-5, 4, 0.0001},
                    RoundCase{4.9e-5, 4, 0}, RoundCase{0.00049, 3, 0}, RoundCase{1.23456, 9, 1.2346},
                    RoundCase{2.5, -1, 3}));

TEST(Redondea, AsTextKeepsTheDigitsChosenWithEveryDecimal) {
    for (const auto &[x, n, texto] : {std::tuple{2.675, 2, "2.68"}, {-0.125, 2, "-0.13"}, {-0.001, 2, "0.00"},
                                      {0.0, 2, "0.00"}, {9.995, 2, "10.00"}, {2.5, 0, "3"}, {12.3, 2, "12.30"},
                                      {500000000000000.2, 2, "500000000000000.20"},
                                      {1e22, 1, "10000000000000000000000.0"}, {5e-5, 4, "0.0001"}})
        EXPECT_EQ(redondeaTexto(x, n), texto) << x << " a " << n << " decimales";
}

TEST(Redondea, LeavesInfinityAndNotANumberAlone) {
    EXPECT_EQ(redondea(INFINITY, 2), INFINITY);
    EXPECT_TRUE(std::isnan(redondea(NAN, 2)));
}

TEST(NumeroTecleado, ReadsADecimalCommaOrPointAndNothingElse) {
    for (const auto &[texto, valor] : {std::pair{"12,555", 12.555}, {" 20 ", 20.0}, {"-3,5", -3.5}, {"0.25", 0.25}})
        EXPECT_EQ(numeroTecleado(QString::fromUtf8(texto)), valor) << texto;
    // No value means the text was refused, which keeps it apart from a typed 0. A number with both
    // separators is refused instead of guessed at, and so is one too large for a double.
    for (const char *texto : {"", "  ", "abc", "12,5,3", "1.234,5", "12 €", "1e999", "inf", "nan"})
        EXPECT_EQ(numeroTecleado(QString::fromUtf8(texto)), std::nullopt) << texto;
}

struct ModuloCase {
    const char *digits;
    int expected;
};

class Modulo97 : public testing::TestWithParam<ModuloCase> {};

// The strings exceed any built-in integer, so the remainder has to be carried from chunk to chunk.
// The 26-digit case leaves 7, and 98 - 7 = 91 is the check number of the first IBAN in the account
// tests. Empty text counts as 0; any non-digit gives -1.
TEST_P(Modulo97, IsTheRemainderOfTheWholeNumber) {
    EXPECT_EQ(modulo97(GetParam().digits), GetParam().expected) << GetParam().digits;
}

// Remainders checked with arbitrary-precision arithmetic; lengths around the six-digit chunks.
INSTANTIATE_TEST_SUITE_P(Casos, Modulo97,
                         testing::Values(ModuloCase{"", 0}, ModuloCase{"0", 0}, ModuloCase{"97", 0},
                                         ModuloCase{"98", 1}, ModuloCase{"123456", 72},
                                         ModuloCase{"1234567", 48}, ModuloCase{"123456789012", 18},
                                         ModuloCase{"1234567890123", 86}, ModuloCase{"0000000000097", 0},
                                         ModuloCase{"21000418450200051332142800", 7},
                                         ModuloCase{"99999999999999999999999999999999999", 83},
                                         ModuloCase{"12A4", -1}, ModuloCase{" 12", -1}));

// With four possible values, 500 draws leave practically no chance of missing one, so the set
// proves that both ends are included.
TEST(Aleatorio, StaysWithinBothBoundsAndReachesThem) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(aleatorio(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
}

TEST(Aleatorio, HandlesASingleValueReversedBoundsAndTheWholeRange) {
    EXPECT_EQ(aleatorio(7, 7), 7);
    for (int i = 0; i < 50; ++i) {
        const int value = aleatorio(5, 3);
        EXPECT_TRUE(value >= 3 && value <= 5) << value;
    }
    std::set<int> extremes;
    // An upper bound of INT_MAX leaves no room for adding one to make it inclusive.
    for (int i = 0; i < 50; ++i)
        extremes.insert(aleatorio(INT_MAX - 1, INT_MAX));
    EXPECT_EQ(extremes, (std::set<int>{INT_MAX - 1, INT_MAX}));
    // Any int would be a valid result, so only the call itself matters: the range holds 2^32
    // values, more than an int can count.
    aleatorio(INT_MIN, INT_MAX);
}

} // namespace
