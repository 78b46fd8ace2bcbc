// Texts go into the file in the characters the banks accept, and every field keeps its width.

#include "receipts/sepa_texto.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char *texto;
    const char *esperado;
};

// Prints the input text, so a failure names the conversion that went wrong.
void PrintTo(const Conversion &c, std::ostream *os) { *os << '"' << c.texto << '"'; }

class SepaTexto : public testing::TestWithParam<Conversion> {};

TEST_P(SepaTexto, KeepsOnlyCapitalsDigitsAndTheAllowedSigns) {
    // The literals are UTF-8 and must be decoded as such, or each accented letter would arrive as
    // two characters.
    EXPECT_EQ(textoSepa(QString::fromUtf8(GetParam().texto)).toStdString(), GetParam().esperado);
}

// A sign outside the set becomes one space, and so does the emoji, although it takes two QChar
// units. Some letters grow, as "Straße" to "STRASSE", so the length of a text is known only after
// its conversion. The thorn has no replacement here and leaves a space.
INSTANTIATE_TEST_SUITE_P(Casos, SepaTexto,
                         testing::Values(Conversion{"Música", "MUSICA"}, Conversion{"Peña", "PENA"},
                                         Conversion{"1ºB", "1OB"}, Conversion{"2ª planta", "2A PLANTA"},
                                         Conversion{"Açores Über", "ACORES UBER"},
                                         Conversion{"àèìòù ÀÉÍÓÚ", "AEIOU AEIOU"},
                                         Conversion{"C/ Mayor (5) 2-3, a.b?+:'", "C/ MAYOR (5) 2-3, A.B?+:'"},
                                         Conversion{"a&b_c€d", "A B C D"}, Conversion{"x😀y", "X Y"},
                                         // Letters with a base letter that no accent mark separates.
                                         Conversion{"Søren Ørsted", "SOREN ORSTED"},
                                         Conversion{"Ærø æble", "AERO AEBLE"}, Conversion{"Straße", "STRASSE"},
                                         Conversion{"Łódź ł", "LODZ L"}, Conversion{"Œuvre cœur", "OEUVRE COEUR"},
                                         Conversion{"Đurić đ", "DURIC D"}, Conversion{"ẞ ħŧŀ", "SS HTL"},
                                         Conversion{"Þór", " OR"},
                                         Conversion{"", ""}));

TEST(SepaTexto, NamesLoseTheirDotsAndCommas) {
    // Only the dots and commas go; the ñ and the small letters stay, so this does not replace
    // textoSepa.
    EXPECT_EQ(sinPuntosNiComas("Peña, S.L."), "Peña SL");
}

TEST(SepaTexto, FieldsAreCutOrPaddedToTheirWidth) {
    // Text keeps its start and is filled with spaces on the right, while a number is filled with
    // zeros on the left: 3575 in 8 places gets four of them.
    EXPECT_EQ(campoTexto("ABCDEF", 4), "ABCD");
    EXPECT_EQ(campoTexto("AB", 4), "AB  ");
    EXPECT_EQ(campoNumero(3575, 8), "00003575");
}

} // namespace
