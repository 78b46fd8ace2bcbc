/*
 * Pins down how free text is turned into optional numbers and yes/no answers, with one table of
 * cases for each parser. An empty optional means that nothing usable was found, which keeps it
 * apart from a real 0 or false.
 */
#include "core/text_values.h"

#include <QString>

#include <climits>
#include <gtest/gtest.h>

namespace {

struct IntegerCase {
    const char16_t *text;
    std::optional<int> expected;
};

class LeadingInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingInteger, ReadsSignAndLeadingDigits) {
    EXPECT_EQ(parseLeadingInteger(GetParam().text), GetParam().expected);
}

// Reading stops at the first character that is not a digit, so "1.5" gives 1, but a sign must
// touch its digits and "- 3" gives nothing. Numbers beyond the int range stick to INT_MAX or
// INT_MIN instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeadingInteger,
    testing::Values(IntegerCase{u"0", 0}, IntegerCase{u"  42 ", 42}, IntegerCase{u"-17", -17},
                    IntegerCase{u"+5", 5}, IntegerCase{u"12abc", 12}, IntegerCase{u"007", 7},
                    IntegerCase{u"2147483647", INT_MAX}, IntegerCase{u"-2147483648", INT_MIN},
                    IntegerCase{u"123456789012345678901234", INT_MAX}, IntegerCase{u"-99999999999", INT_MIN},
                    IntegerCase{u"", std::nullopt}, IntegerCase{u"-", std::nullopt},
                    IntegerCase{u"abc", std::nullopt}, IntegerCase{u"- 3", std::nullopt},
                    IntegerCase{u"1.5", 1}));

struct TruthCase {
    const char16_t *text;
    std::optional<bool> expected;
};

class TruthValue : public testing::TestWithParam<TruthCase> {};

TEST_P(TruthValue, RecognisesSpanishAndEnglishAnswers) {
    EXPECT_EQ(parseTruthValue(GetParam().text), GetParam().expected);
}

// Case and outer spaces are ignored, but the whole text must match: "yes please" is rejected,
// unlike "12abc" above.
INSTANTIATE_TEST_SUITE_P(
    Casos, TruthValue,
    testing::Values(TruthCase{u"1", true}, TruthCase{u"TRUE", true}, TruthCase{u"Yes", true},
                    TruthCase{u"s", true}, TruthCase{u"Si", true}, TruthCase{u"SÍ", true},
                    TruthCase{u"sí", true}, TruthCase{u" on ", true}, TruthCase{u"0", false},
                    TruthCase{u"False", false}, TruthCase{u"NO", false}, TruthCase{u"n", false},
                    TruthCase{u"Off", false}, TruthCase{u"", std::nullopt}, TruthCase{u"2", std::nullopt},
                    TruthCase{u"quizá", std::nullopt}, TruthCase{u"yes please", std::nullopt}));

} // namespace
