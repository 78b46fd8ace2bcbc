// The creditor identifier of the academy: its check digits cover the NIF and "ES00" but not the
// business code, and a NIF that cannot be one is refused in words the user understands.

#include "data/identificador_acreedor.h"
#include "sepa_lector.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Checks how a NIF and a suffix become a creditor identifier, through one table of accepted pairs
// and one of refused pairs. An accepted pair is compared with the identifier rebuilt from its
// normalised parts, and one literal value anchors the check digits. A refused pair must give an
// empty identifier and an error holding the expected words.
struct NifAcreedor {
    const char *nif;
    const char *sufijo;
    const char *nifNormalizado;
    const char *sufijoEsperado;
};

class SepaAcreedorValido : public testing::TestWithParam<NifAcreedor> {};

TEST_P(SepaAcreedorValido, CarriesTheCheckDigitsOfTheNifAndTheSuffix) {
    const NifAcreedor &c = GetParam();
    const IdentificadorAcreedor id = identificadorAcreedor(c.nif, c.sufijo);
    ASSERT_TRUE(id.valido()) << id.error.toStdString();
    const QString nif = c.nifNormalizado;
    // The check digits are worked out from the NIF alone, so a suffix of 000 or 007 leaves them
    // the same. The parts add up to 2 + 2 + 3 + 9 = 16 characters.
    EXPECT_EQ(id.identificador, "ES" + digitosControlAcreedor(nif) + c.sufijoEsperado + nif);
}

// In the last case spaces and dots go, letters become capitals, the leading ES is dropped and 7 is
// padded to 007, which gives ES77007B85626240.
INSTANTIATE_TEST_SUITE_P(Casos, SepaAcreedorValido,
                         testing::Values(NifAcreedor{"B85626240", "", "B85626240", "000"},
                                         NifAcreedor{"A08663619", "", "A08663619", "000"},
                                         NifAcreedor{"12345678Z", "", "12345678Z", "000"},
                                         NifAcreedor{"X1234567L", "", "X1234567L", "000"},
                                         NifAcreedor{"b-85626240", "", "B85626240", "000"},
                                         NifAcreedor{"ESB85626240", "001", "B85626240", "001"},
                                         NifAcreedor{" es b.85.626.240 ", " 7 ", "B85626240", "007"}));

TEST(SepaAcreedor, KnownIdentifierOfAPublishedNif) {
    // A whole literal, so a mistake in the check digit helper cannot hide on both sides of the
    // comparison.
    EXPECT_EQ(identificadorAcreedor("B85626240", "").identificador, "ES77000B85626240");
}

struct AcreedorRechazado {
    const char *nif;
    const char *sufijo;
    const char *palabrasDelMensaje;
};

class SepaAcreedorRechazado : public testing::TestWithParam<AcreedorRechazado> {};

TEST_P(SepaAcreedorRechazado, GivesNoIdentifierAndSaysWhy) {
    const AcreedorRechazado &c = GetParam();
    const IdentificadorAcreedor id = identificadorAcreedor(c.nif, c.sufijo);
    EXPECT_TRUE(id.identificador.isEmpty());
    EXPECT_TRUE(id.error.contains(c.palabrasDelMensaje)) << id.error.toStdString();
}

// A lone hyphen counts as missing, since nothing remains once punctuation goes. ESB8562624 is
// counted as 10 characters: its ES is not taken off when only eight would remain. A suffix fails
// by length (1234) or by holding a letter (A1).
INSTANTIATE_TEST_SUITE_P(Casos, SepaAcreedorRechazado,
                         testing::Values(AcreedorRechazado{"", "", "Falta el NIF"},
                                         AcreedorRechazado{" - ", "", "Falta el NIF"},
                                         AcreedorRechazado{"B8562624", "", "9 letras o cifras y tiene 8"},
                                         AcreedorRechazado{"B856262401", "", "tiene 10"},
                                         AcreedorRechazado{"ESB8562624", "", "tiene 10"},
                                         AcreedorRechazado{"B85626240", "1234", "sufijo"},
                                         AcreedorRechazado{"B85626240", "A1", "sufijo"}));

} // namespace
