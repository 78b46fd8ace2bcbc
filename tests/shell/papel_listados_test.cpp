// The listings' paper as [Listados] keeps it, without windows.

#include "core/ini_file.h"
#include "shell/papel_listados.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Reads the paper settings from small files written for each case and checks the kind, width and
// height that come out, then checks which combinations count as valid. Both tests walk a table of
// cases, and the trace names the case that failed. The measures are held as text, so an unusable
// entry such as "20,5" can be kept and judged by valido().
TEST(PapelListados, ReadsTheKindWithTheMeasuresItShows) {
    struct Caso {
        const char *fichero; // nullptr: there is no file
        PapelListados::Tipo papel;
        const char *ancho;
        const char *alto;
    };
    // A fixed kind ignores the stored measures: Papel=1 with 200 x 280 still gives 279 x 216.
    // Papel=2 takes them, and falls back to 210 x 297 when they are absent.
    const Caso casos[] = {
        {nullptr, PapelListados::A4, "210", "297"},
        {"[Listados]\r\nPapel=1\r\nAncho=200\r\nAlto=280\r\n", PapelListados::Carta, "279", "216"},
        {"[Listados]\r\nPapel=2\r\nAncho=200\r\nAlto=280\r\n", PapelListados::Personalizado, "200", "280"},
        {"[Listados]\r\nPapel=2\r\n", PapelListados::Personalizado, "210", "297"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.fichero ? caso.fichero : "(sin fichero)");
        TempFolder folder;
        const QString path =
            caso.fichero ? folder.writeFile("pumbrel.ini", caso.fichero) : folder.filePath("pumbrel.ini");
        const PapelListados papel = PapelListados::lee(IniFile(path));
        EXPECT_EQ(papel.papel, caso.papel);
        EXPECT_EQ(papel.ancho, caso.ancho);
        EXPECT_EQ(papel.alto, caso.alto);
    }
}

TEST(PapelListados, OnlyCustomPaperNeedsWholeMillimetres) {
    struct Caso {
        int papel;
        const char *ancho;
        const char *alto;
        bool valido;
    };
    // The widths 1, 0 and 1000 and the height 999 mark the limits: 1 and 999 pass, 0 and 1000
    // fail.
    const Caso casos[] = {
        {PapelListados::Personalizado, "200", "280", true},
        {PapelListados::Personalizado, "1", "999", true},
        {PapelListados::Personalizado, "", "280", false},
        {PapelListados::Personalizado, "200", "", false},
        {PapelListados::Personalizado, "0", "280", false},
        {PapelListados::Personalizado, "20,5", "280", false},
        {PapelListados::Personalizado, "1000", "280", false},
        {PapelListados::A4, "", "", true},
        {PapelListados::Carta, "x", "y", true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.papel << " " << caso.ancho << " x " << caso.alto);
        EXPECT_EQ((PapelListados{caso.papel, caso.ancho, caso.alto}.valido()), caso.valido);
    }
}

} // namespace
