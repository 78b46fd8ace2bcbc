// Amounts in Spanish words: masculine and feminine forms, currency words, the groups of millions,
// billions and trillions, rounding to cents, the overflow text and the blanks.

#include "data/letras.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <ostream>

namespace {

// One amount and the exact text expected, blanks included. The defaults describe a masculine
// amount without currency words, so most cases give only the first two fields.
struct CasoLetras {
    // Long double because the largest amounts need more digits than a double holds:
    // 9999999999999999999 would turn into 10^19, which is already the overflow text.
    long double numero;
    const char *texto; // UTF-8
    bool masculino = true;
    const char *moneda = "";
    const char *centavos = "";
};

// Shows the inputs in failure messages. The amount is narrowed to double for printing only, so the
// largest ones may appear rounded there.
void PrintTo(const CasoLetras &c, std::ostream *os) {
    *os << std::setprecision(17) << static_cast<double>(c.numero) << (c.masculino ? "" : " (femenino)") << " " << c.moneda;
}

class EnLetras : public testing::TestWithParam<CasoLetras> {};

// Sets the public fields first and then calls EnLetras, which takes its input from them. Amounts
// are rounded to cents before the words are chosen: 1.999 reads as two, and 0.005 as one cent. A
// zero part is left out together with "con", so 0.50 is just "cincuenta " and zero is empty text.
TEST_P(EnLetras, WritesTheAmountInWords) {
    const CasoLetras &c = GetParam();
    TLetras letras;
    letras.Numero = c.numero;
    letras.Masculino = c.masculino;
    // The literals are UTF-8, so they are converted explicitly to keep accented letters intact.
    letras.Moneda = QString::fromUtf8(c.moneda);
    letras.Centavos = QString::fromUtf8(c.centavos);
    EXPECT_EQ(letras.EnLetras(), QString::fromUtf8(c.texto));
}

// Without currency words every text but the empty one ends in one blank.
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, EnLetras,
    testing::Values(CasoLetras{0, ""}, CasoLetras{0.01L, "un "}, CasoLetras{0.50L, "cincuenta "},
                    CasoLetras{1, "un "}, CasoLetras{21, "veintiun "},
                    CasoLetras{21.21L, "veintiun con veintiun "}, CasoLetras{101, "ciento un "},
                    CasoLetras{200, "doscientos "},
                    CasoLetras{345.67L, "trescientos cuarenta y cinco con sesenta y siete "},
                    CasoLetras{555, "quinientos cincuenta y cinco "}, CasoLetras{1000, "mil "},
                    CasoLetras{1500, "mil quinientos "}, CasoLetras{2000, "dos mil "},
                    CasoLetras{21000, "veintiun mil "},
                    CasoLetras{999999, "novecientos noventa y nueve mil novecientos noventa y nueve "},
                    CasoLetras{1000000, "un millón "}, CasoLetras{2500000, "dos millones quinientos mil "},
                    CasoLetras{1000000000, "mil millones "}, CasoLetras{1000000000000, "un billón "},
                    CasoLetras{9000000000000000000.0L, "nueve trillones "},
                    CasoLetras{10000000000000000000.0L, "# # # # # # # # # "}, CasoLetras{1.999L, "dos "},
                    CasoLetras{1.9999999999999998L, "dos "}, CasoLetras{0.005L, "un "},
                    CasoLetras{2.675L, "dos con sesenta y ocho "}));

// Covers the irregular words and the joins between groups. A hundred is "cien" alone or before
// mil, but "ciento" before a smaller number; a single thousand is "mil" without "un", even in
// 2001000. The amount 500000000000000.2 is held as .1875, so taking its cents directly would give
// nineteen instead of the twenty expected.
INSTANTIATE_TEST_SUITE_P(
    Palabras, EnLetras,
    testing::Values(
        CasoLetras{15, "quince "}, CasoLetras{16, "dieciséis "}, CasoLetras{20, "veinte "},
        CasoLetras{22, "veintidós "}, CasoLetras{23, "veintitrés "}, CasoLetras{24, "veinticuatro "},
        CasoLetras{26, "veintiséis "}, CasoLetras{29, "veintinueve "}, CasoLetras{30, "treinta "},
        CasoLetras{31, "treinta y un "}, CasoLetras{99, "noventa y nueve "}, CasoLetras{100, "cien "},
        CasoLetras{110, "ciento diez "}, CasoLetras{500, "quinientos "}, CasoLetras{700, "setecientos "},
        CasoLetras{905, "novecientos cinco "}, CasoLetras{1001, "mil un "}, CasoLetras{100000, "cien mil "},
        CasoLetras{2001000, "dos millones mil "}, CasoLetras{21000000, "veintiun millones "},
        CasoLetras{1234567.89L, "un millón doscientos treinta y cuatro mil quinientos sesenta y siete "
                                "con ochenta y nueve "},
        CasoLetras{1000000000000000.0L, "mil billones "},
        CasoLetras{2000001000000.0L, "dos billones un millón "},
        CasoLetras{1000000000000000000.0L, "un trillón "},
        CasoLetras{9999999999999999999.0L,
                   "nueve trillones novecientos noventa y nueve mil novecientos noventa y nueve billones "
                   "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos "
                   "noventa y nueve mil novecientos noventa y nueve "},
        CasoLetras{1e25L, "# # # # # # # # # "},
        // From a thousand billion on the cents are not written.
        CasoLetras{1000000000000000.25L, "mil billones "},
        // Amounts as receipts hold them (doubles), where the binary value lies below the cents typed.
        CasoLetras{500000000000000.2, "quinientos billones con veinte "},
        CasoLetras{80000000000000.1, "ochenta billones con diez "},
        CasoLetras{500000000000000.1, "quinientos billones con diez "},
        CasoLetras{999999999999999.9, "novecientos noventa y nueve billones novecientos noventa y nueve mil "
                                      "novecientos noventa y nueve millones novecientos noventa y nueve mil "
                                      "novecientos noventa y nueve con noventa "}));

// Gender reaches the units, the thousands and the cents, but not the larger groups, because millón
// and billón are masculine nouns: 21000 is "veintiuna mil" while 21000000 is "veintiun millones".
// One amount can mix both, as 2000000021 does with "dos mil millones veintiuna".
INSTANTIATE_TEST_SUITE_P(Femenino, EnLetras,
                         testing::Values(CasoLetras{200, "doscientas ", false},
                                         CasoLetras{21.01L, "veintiuna con una ", false},
                                         CasoLetras{21000000, "veintiun millones ", false},
                                         CasoLetras{1, "una ", false}, CasoLetras{500, "quinientas ", false},
                                         CasoLetras{201, "doscientas una ", false},
                                         CasoLetras{21000, "veintiuna mil ", false},
                                         CasoLetras{500000000, "quinientos millones ", false},
                                         CasoLetras{2000000021, "dos mil millones veintiuna ", false},
                                         CasoLetras{301000000000000.0L, "trescientos un billones ", false},
                                         CasoLetras{1000000, "un millón ", false}));

// A currency word ends its part without the usual blank, but cents with no word of their own keep
// it, as in "veinte ". Below one unit the currency is left out and only the cents are named. Words
// are put in lower case and repeated blanks shrink to one. Lowering touches only plain letters, so
// CÉNTIMOS comes out as "cÉntimos".
INSTANTIATE_TEST_SUITE_P(Moneda, EnLetras,
                         testing::Values(CasoLetras{123.45L,
                                                    "ciento veintitrés euros con cuarenta y cinco céntimos",
                                                    true, "euros", "céntimos"},
                                         CasoLetras{2, "dos euros", true, "euros", "céntimos"},
                                         CasoLetras{0.5L, "cincuenta céntimos", true, "euros", "céntimos"},
                                         CasoLetras{1.5L, "un con cincuenta céntimos", true, "", "céntimos"},
                                         CasoLetras{3.2L, "tres euros con veinte ", true, "euros", ""},
                                         CasoLetras{12, "doce euros", true, "EUROS", "CÉNTIMOS"},
                                         CasoLetras{0.12L, "doce cÉntimos", true, "EUROS", "CÉNTIMOS"},
                                         CasoLetras{7, "siete euros de oro", true, "Euros   de  Oro"}));

// EnLetras changes the object: the sign is removed from Numero itself, so a caller that still
// needs the negative amount has to keep its own copy.
TEST(Letras, ANegativeAmountReadsAsItsAbsoluteValueWhichStays) {
    TLetras letras;
    letras.Numero = -21.21L;
    EXPECT_EQ(letras.EnLetras(), "veintiun con veintiun ");
    EXPECT_EQ(letras.Numero, 21.21L);
}

// Pins the starting state that callers get when they set only Numero, then shows that the
// separator has no effect on the words.
TEST(Letras, StartsMasculineWithoutCurrencyWordsAndIgnoresTheSeparator) {
    TLetras letras;
    EXPECT_TRUE(letras.Masculino);
    EXPECT_EQ(letras.Numero, 0);
    EXPECT_TRUE(letras.Moneda.isEmpty());
    EXPECT_TRUE(letras.Centavos.isEmpty());
    // A default QChar is the null character, so the constructor has to give this field a real one.
    EXPECT_FALSE(letras.Separador.isNull());
    letras.Numero = 345.67L;
    // The same object is used for all three calls, which also shows that writing a positive amount
    // leaves Numero fit for the next call.
    for (const QChar separador : {QChar(','), QChar('.'), QChar('x')}) {
        letras.Separador = separador;
        EXPECT_EQ(letras.EnLetras(), "trescientos cuarenta y cinco con sesenta y siete ");
    }
}

} // namespace
