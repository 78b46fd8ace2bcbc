/*
 * Checks the text helpers that prepare codes: the digit test, left padding with zeros, the
 * replacement of letters by numbers, and a cut by characters. Inputs outside ASCII are given as
 * UTF-16, so the exact code units are under the test's control.
 */
#include "data/helpers_texto.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct NumericCase {
    const char16_t *text;
    bool expected;
};

class Esnumerico : public testing::TestWithParam<NumericCase> {};

TEST_P(Esnumerico, AcceptsOnlyDigitsZeroToNine) {
    EXPECT_EQ(esnumerico(QString::fromUtf16(GetParam().text)), GetParam().expected);
}

// Arabic-Indic and full-width digits are digits in Unicode, yet they must be refused. Empty text
// is accepted, so a caller that needs at least one digit has to check for that itself.
INSTANTIATE_TEST_SUITE_P(Casos, Esnumerico,
                         testing::Values(NumericCase{u"", true}, NumericCase{u"0123456789", true},
                                         NumericCase{u"12 3", false}, NumericCase{u"-1", false},
                                         NumericCase{u"1.5", false}, NumericCase{u"12a", false},
                                         NumericCase{u"١٢", false}, NumericCase{u"１２", false}));

struct PadCase {
    const char *text;
    int length;
    const char *expected;
};

class Rellenaceros : public testing::TestWithParam<PadCase> {};

TEST_P(Rellenaceros, PadsOnTheLeftWithoutEverCutting) {
    EXPECT_EQ(rellenaceros(GetParam().text, GetParam().length), GetParam().expected);
}

// The length is a minimum: text already that long comes back whole, and a zero or negative length
// adds nothing.
INSTANTIATE_TEST_SUITE_P(Casos, Rellenaceros,
                         testing::Values(PadCase{"12", 5, "00012"}, PadCase{"", 3, "000"},
                                         PadCase{"12345", 3, "12345"}, PadCase{"123", 3, "123"},
                                         PadCase{"7", 0, "7"}, PadCase{"7", -2, "7"},
                                         PadCase{"A1", 4, "00A1"}));

struct LettersCase {
    const char16_t *text;
    const char *expected;
};

class Letrasanumeros : public testing::TestWithParam<LettersCase> {};

TEST_P(Letrasanumeros, ReplacesCapitalLettersByTheirNumbers) {
    EXPECT_EQ(letrasanumeros(QString::fromUtf16(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

// A counts as 10 and so on up to Z as 35, so ES00 becomes 14, 28, 00. Digits, lower-case letters,
// signs and Ñ stay as they are.
INSTANTIATE_TEST_SUITE_P(Casos, Letrasanumeros,
                         testing::Values(LettersCase{u"ES00", "142800"}, LettersCase{u"AZ", "1035"},
                                         LettersCase{u"GB82WEST", "16118232142829"}, LettersCase{u"", ""},
                                         LettersCase{u"es", "es"}, LettersCase{u"Ñ-1", "Ñ-1"}));

// The emoji takes two UTF-16 units but counts as one character: two characters of the text return
// three units, and one returns only the "a". Cutting by units would leave half a pair behind.
TEST(PrimerosCaracteres, CutsByCharactersNeverInsideOne) {
    struct Caso {
        const char16_t *texto;
        int n;
        const char16_t *esperado;
    };
    for (const Caso &c : {Caso{u"GARCÍA LÓPEZ, ANA", 14, u"GARCÍA LÓPEZ, "}, Caso{u"abc", 5, u"abc"}, Caso{u"abc", 0, u""},
                          Caso{u"a\U0001F600b", 2, u"a\U0001F600"}, Caso{u"a\U0001F600b", 1, u"a"}, Caso{u"", 3, u""}}) {
        // Names the failing text, since all cases share one loop.
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        EXPECT_EQ(primerosCaracteres(QString::fromUtf16(c.texto), c.n), QString::fromUtf16(c.esperado));
    }
}

} // namespace
