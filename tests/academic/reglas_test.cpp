// The rules behind the academic windows: the teacher list's letter tabs, the hours filter's
// number and the periodicity names.

#include "academic/filtro_profesor.h"
#include "academic/periodicidades.h"
#include "academic/pestanas_letra.h"

#include <gtest/gtest.h>

namespace {

TEST(PestanasLetra, AStarThenTheLettersWithOrWithoutChAndLl) {
    const QStringList pestanas = pestanasLetra();
    ASSERT_FALSE(pestanas.isEmpty());
    EXPECT_EQ(pestanas.first(), "*");
    // The default strip is the plain 26 letters, with neither Ñ nor the digraphs.
    EXPECT_EQ(pestanas.mid(1).join(QString()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Each digraph comes right after its first letter, as in the older Spanish alphabet. The blank
    // in the join keeps "Ch" apart from a "C" followed by an "h".
    const QStringList conDigrafos = pestanasLetra(Alfabeto::ConChYLl);
    EXPECT_EQ(conDigrafos.mid(1).join(QLatin1Char(' ')), "A B C Ch D E F G H I J K L Ll M N O P Q R S T U V W X Y Z");
}

TEST(PestanasLetra, ALetterSelectsTheNamesThatBeginWithIt) {
    struct Caso {
        const char* pestana;
        // The two ends of the range, or nothing when the tab sets no range.
        std::optional<std::pair<const char*, const char*>> rango;
    };
    // The upper end is the tab's text with "zzz" added, so M runs from "M" to "Mzzz". The text
    // must be that of a tab exactly: "CH" is not "Ch", and "MA" is no tab at all. These give no
    // range, as "*" does.
    const Caso casos[] = {
        {"*", std::nullopt},
        {"A", std::pair{"A", "Azzz"}},
        {"M", std::pair{"M", "Mzzz"}},
        {"Z", std::pair{"Z", "Zzzz"}},
        {"Ch", std::pair{"Ch", "Chzzz"}},
        {"Ll", std::pair{"Ll", "Llzzz"}},
        {"CH", std::nullopt},
        {"", std::nullopt},
        {"MA", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pestana);
        const std::optional<RangoTexto> rango = rangoPestana(QString::fromLatin1(caso.pestana));
        // Fatal, because the values below are read from both sides and each must have one.
        ASSERT_EQ(rango.has_value(), caso.rango.has_value());
        if (rango) {
            EXPECT_EQ(rango->desde, caso.rango->first);
            EXPECT_EQ(rango->hasta, caso.rango->second);
        }
    }
}

TEST(FiltroProfesor, TheTypedNumberOrZeroForAnythingElse) {
    // The text counts only as a whole: "3a" gives 0 and not 3. Blanks around it and leading zeros
    // do no harm, and the decimal sign is the comma.
    const std::pair<const char*, double> casos[] = {
        {"3", 3}, {" 12 ", 12}, {"007", 7}, {"0", 0}, {"", 0}, {"abc", 0}, {"3a", 0}, {"2,5", 2.5},
    };
    for (const auto& [texto, numero] : casos)
        EXPECT_EQ(profesorDelFiltro(QString::fromLatin1(texto)), numero) << texto;
}

TEST(Periodicidades, NamedOneToSixAndNothingOutside) {
    // The numbers next to both ends, 0 and 7, give an empty name instead of reading outside the
    // list.
    const std::pair<int, const char*> casos[] = {
        {0, ""}, {1, "Mensual"}, {2, "Bi Mensual"}, {3, "Trimestral"},
        {4, "Semestral"}, {5, "Anual"}, {6, "Semanal"}, {7, ""},
    };
    for (const auto& [numero, nombre] : casos)
        EXPECT_EQ(nombrePeriodicidad(numero), QString::fromLatin1(nombre)) << numero;
}

} // namespace
