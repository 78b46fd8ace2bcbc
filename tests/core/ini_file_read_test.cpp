/*
 * Reads INI files from exact bytes and checks the encoding detected, the lookup of sections and
 * keys, and the conversion to integers and booleans. Each test writes its bytes to a temporary
 * folder, builds an IniFile on that path and queries it. The parameterised suites pass a default
 * that no sample holds or try both defaults, so a value that was found can be told from a
 * fallback.
 */
#include "core/ini_file.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>

namespace {

IniFile iniWith(const TempFolder &folder, const QByteArray &bytes) {
    // The bytes are written before the IniFile is built, so the object starts from a file already
    // complete on disk.
    return IniFile(folder.writeFile("prueba.ini", bytes));
}

TEST(IniFileRead, HandWrittenWindows1252FileReadsBackExactly) {
    TempFolder folder;
    // The byte C9 followed by R is not valid UTF-8, which rules that encoding out. The literal is
    // split after \x93 because the c of "comillas" is a hexadecimal digit and would become part of
    // the escape.
    const IniFile ini = iniWith(folder, "[Configuracion adicional]\r\n"
                                        "Nombre ordenante=ACADEMIA P\xC9REZ, S.L.\r\n"
                                        "Euro=\x80 y \x93"
                                        "comillas\x94\r\n");

    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Windows1252);
    EXPECT_EQ(ini.readString("Configuracion adicional", "Nombre ordenante"), u"ACADEMIA PÉREZ, S.L.");
    EXPECT_EQ(ini.readString("Configuracion adicional", "Euro"), u"€ y “comillas”");
}

TEST(IniFileRead, Utf8FileIsRecognised) {
    TempFolder folder;
    const IniFile ini = iniWith(folder, "[Centro]\nNombre=Colegio Peña \xE2\x82\xAC\n");

    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf8);
    EXPECT_EQ(ini.readString("Centro", "Nombre"), u"Colegio Peña €");
}

// One lookup in one file. An expected "(falta)" means that the key was not found, while an empty
// text means that it was found without a value.
struct ReadCase {
    const char *name;
    QByteArray file;
    QString section;
    QString key;
    QString expected;
};

// The generator at the end of the instantiation uses `name` as the test name, so names must be
// unique and hold only letters, digits and underscores.
class IniFileReadString : public testing::TestWithParam<ReadCase> {};

TEST_P(IniFileReadString, FindsTheValueAsWindowsDoes) {
    TempFolder folder;
    const ReadCase &c = GetParam();
    EXPECT_EQ(iniWith(folder, c.file).readString(c.section, c.key, "(falta)"), c.expected);
}

// One file gathers the awkward lines: a key before any section, a comment with an equals sign, a
// value ending in a backslash, tabs, a line without an equals sign, and a repeated key and
// section. Puerto appears twice and COM1 wins, because the first copy counts. The second
// [Impresora Ticket] is not merged into the first, so Duplicada is not found.
const QByteArray kSample = "Suelta=fuera de seccion\r\n"
                           "; Comentario=no es clave\r\n"
                           "[Impresora Ticket]\r\n"
                           "Puerto=COM1\r\n"
                           "  Nombre ordenante  =   Juan, \"el de la tienda\"  \r\n"
                           "Ruta=C:\\Datos\\Pumbrel\\\r\n"
                           "Formula=a=b+c\r\n"
                           "Vacia=\r\n"
                           "\tTabulada\t=\tsi\t\r\n"
                           "Puerto=COM2\r\n"
                           "sin igual\r\n"
                           "[ Otra ]\r\n"
                           "Clave=otra\r\n"
                           "[Impresora Ticket]\r\n"
                           "Duplicada=en la segunda copia\r\n";

// Names match without regard to case and blanks around names and values are trimmed, but quotes
// and backslashes stay. Only the first equals sign separates, so "Formula=a=b+c" gives "a=b+c". In
// the last case the byte order mark has to be skipped for [A] to be seen as a header.
INSTANTIATE_TEST_SUITE_P(
    Casos, IniFileReadString,
    testing::Values(
        ReadCase{"SeccionYClaveSinMayusculas", kSample, "IMPRESORA ticket", "puerto", "COM1"},
        ReadCase{"EspaciosAlrededorRecortadosComillasSeQuedan", kSample, "Impresora Ticket",
                 "Nombre ordenante", "Juan, \"el de la tienda\""},
        ReadCase{"BarrasInvertidasSinEscapes", kSample, "Impresora Ticket", "Ruta", "C:\\Datos\\Pumbrel\\"},
        ReadCase{"SoloElPrimerIgualSepara", kSample, "Impresora Ticket", "Formula", "a=b+c"},
        ReadCase{"ValorVacioNoEsElDefecto", kSample, "Impresora Ticket", "Vacia", ""},
        ReadCase{"TabuladoresRecortados", kSample, "Impresora Ticket", "Tabulada", "si"},
        ReadCase{"PrimeraClaveRepetidaGana", kSample, "Impresora Ticket", "Puerto", "COM1"},
        ReadCase{"EspaciosDentroDeCorchetes", kSample, "Otra", "Clave", "otra"},
        ReadCase{"ClaveDeOtraSeccionNoSeVe", kSample, "Otra", "Puerto", "(falta)"},
        ReadCase{"ClaveFueraDeSeccionNoSeVe", kSample, "", "Suelta", "(falta)"},
        ReadCase{"ComentarioNoEsClave", kSample, "Impresora Ticket", "; Comentario", "(falta)"},
        ReadCase{"SeccionRepetidaSoloCuentaLaPrimera", kSample, "Impresora Ticket", "Duplicada", "(falta)"},
        ReadCase{"SeccionInexistente", kSample, "Nada", "Puerto", "(falta)"},
        ReadCase{"FicheroSinSaltoFinal", "[A]\nb=1", "A", "b", "1"},
        ReadCase{"FinesDeLineaMezclados", "[A]\r\nb=1\nc=2\r\n", "a", "C", "2"},
        ReadCase{"MarcaDeOrdenUtf8", "\xEF\xBB\xBF[A]\nb=\xC3\xB1\n", "A", "b", u"ñ"_qs}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniFileRead, MissingFileReadsAsEmpty) {
    TempFolder folder;
    // Neither the file nor its folder exists. That counts as an empty file and not as an error, so
    // the defaults apply and errorString stays empty.
    const IniFile ini(folder.filePath("no/existe.ini"));

    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString("A", "b", "defecto"), "defecto");
    EXPECT_TRUE(ini.errorString().isEmpty());
}

// One stored value with its reading as an integer and as a boolean. The two are independent: "12"
// is a number but no boolean, and "No" is a boolean but no number.
struct TypedCase {
    QByteArray value; // null: the key is missing
    int expectedInteger;
    std::optional<bool> expectedBool; // empty: the default is returned
};

class IniFileTypedRead : public testing::TestWithParam<TypedCase> {};

TEST_P(IniFileTypedRead, ConvertsOrFallsBackToTheDefault) {
    TempFolder folder;
    const TypedCase &c = GetParam();
    // A null value leaves the key out altogether, while "" writes "k=". Both end in the default,
    // by different routes.
    const IniFile ini = iniWith(folder, c.value.isNull() ? QByteArray("[S]\n") : "[S]\nk=" + c.value + "\n");

    EXPECT_EQ(ini.readInteger("S", "k", -7), c.expectedInteger);
    // Reading with both defaults separates a real value from a fallback: "0" gives false twice,
    // while "12" gives true and then false.
    EXPECT_EQ(ini.readBool("S", "k", true), c.expectedBool.value_or(true));
    EXPECT_EQ(ini.readBool("S", "k", false), c.expectedBool.value_or(false));
}

// An integer is read from the leading digits, with an optional sign, so "12abc" gives 12 and "abc"
// the default -7. A number too large stops at INT_MAX. Of the numbers, just 1 and 0 count as
// booleans; the bytes S C3 8D are "SÍ" in UTF-8, which reads as true.
INSTANTIATE_TEST_SUITE_P(Casos, IniFileTypedRead,
                         testing::Values(TypedCase{QByteArray(), -7, std::nullopt},
                                         TypedCase{"", -7, std::nullopt}, TypedCase{"12", 12, std::nullopt},
                                         TypedCase{"1", 1, true}, TypedCase{"0", 0, false},
                                         TypedCase{"-5", -5, std::nullopt}, TypedCase{"+8", 8, std::nullopt},
                                         TypedCase{"12abc", 12, std::nullopt},
                                         TypedCase{"abc", -7, std::nullopt},
                                         TypedCase{"99999999999", INT_MAX, std::nullopt},
                                         TypedCase{"No", -7, false}, TypedCase{"S\xC3\x8D", -7, true}));

} // namespace
