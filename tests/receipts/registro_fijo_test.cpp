// The records of the fixed-width bank files: each field at its width, texts in plain ASCII, numbers
// never cut, and the record exactly its length with CR LF.

#include "receipts/registro_fijo.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Checks the building of fixed-width records from the bottom up: PadField fits one text to a
// width, RepiteCaracter makes the filling, and RegistroFijo chains fields into a record of a set
// length. Overflow is not thrown: the chain goes on, and cabe() tells afterwards whether
// everything fitted, so it has to be asked before the line is used.
struct Relleno {
    const char *texto;
    char alineacion;
    int ancho;
    char relleno;
    const char *esperado;
};

// The quotes make leading and trailing blanks visible in the name of a failed case.
void PrintTo(const Relleno &r, std::ostream *os) { *os << '"' << r.texto << "\" " << r.alineacion << r.ancho; }

class PadFieldCasos : public testing::TestWithParam<Relleno> {};

TEST_P(PadFieldCasos, TrimsCutsAndPadsOnTheSideTheAlignmentSays) {
    const Relleno &r = GetParam();
    EXPECT_EQ(PadField(r.texto, QChar(r.alineacion), r.ancho, QChar(r.relleno)).toStdString(), r.esperado);
}

// 'I', in either case, fills on the left and 'D' on the right, after trimming: "  49 " becomes
// "49" and then "0049". Too long a text loses its end with both alignments, so "123456" at 4 gives
// "1234".
INSTANTIATE_TEST_SUITE_P(Casos, PadFieldCasos,
                         testing::Values(Relleno{"  49 ", 'I', 4, '0', "0049"}, Relleno{"49", 'i', 4, '0', "0049"},
                                         Relleno{" AB ", 'D', 4, ' ', "AB  "}, Relleno{"ABCDEF", 'D', 4, ' ', "ABCD"},
                                         Relleno{"123456", 'I', 4, '0', "1234"}, Relleno{"", 'I', 3, '0', "000"},
                                         Relleno{"", 'D', 2, ' ', "  "}));

TEST(RepiteCaracter, GivesNothingForNoneOrFewer) {
    EXPECT_EQ(RepiteCaracter(u'x', 3), "xxx");
    EXPECT_EQ(RepiteCaracter(u'x', 0), "");
    EXPECT_EQ(RepiteCaracter(u'x', -2), "");
}

TEST(RegistroFijo, EveryFieldAtItsWidthAndTheRecordExactlyItsLengthWithCrLf) {
    const RegistroFijo r = RegistroFijo(30)
                               .texto(QStringLiteral("Peña"), 6)
                               .campo(QStringLiteral(" 49"), u'I', 4, u'0')
                               .numero(1250, 6)
                               .fecha(QDate(2024, 3, 5))
                               .fechaCorta(QDate(2024, 3, 5));
    EXPECT_TRUE(r.cabe());
    // The widths add up to the 30 declared: "PENA  " 6, "0049" 4, "001250" 6, "20240305" 8 and
    // "050324" 6. CR LF comes on top of that length.
    EXPECT_EQ(r.linea(), QByteArray("PENA  004900125020240305050324\r\n"));
    EXPECT_EQ(RegistroFijo(10).texto(QStringLiteral("AB"), 2).linea(), QByteArray("AB        \r\n"));
}

TEST(RegistroFijo, NoDateIsWrittenAsZerosInTheShortForm) {
    EXPECT_EQ(RegistroFijo(6).fechaCorta(QDate()).linea(), QByteArray("000000\r\n"));
}

TEST(RegistroFijo, ANumberThatDoesNotFitIsNeverCutButMakesTheRecordFaulty) {
    const RegistroFijo grande = RegistroFijo(12).numero(12345, 4).texto(QStringLiteral("X"), 1);
    EXPECT_FALSE(grande.cabe());
    EXPECT_FALSE(grande.linea().contains("1234"));
    // Even a faulty record keeps its length, 12 plus CR LF, so it can't be told from a good one by
    // size.
    EXPECT_EQ(grande.linea().size(), 14);
    EXPECT_FALSE(RegistroFijo(12).numero(-5, 4).cabe());
    // Each field fits its own width here, but 3 + 2 goes past the record's 4.
    EXPECT_FALSE(RegistroFijo(4).texto(QStringLiteral("ABC"), 3).texto(QStringLiteral("DE"), 2).cabe());
}

} // namespace
