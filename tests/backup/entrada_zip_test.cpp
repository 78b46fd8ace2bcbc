#include "backup/entrada_zip.h"

#include <gtest/gtest.h>

TEST(EntradaZip, RatioIsTheSpaceSavedAsAWholePercentage) {
    struct Caso {
        qint64 comprimido, tamano;
        int ratio;
    };
    const Caso casos[] = {{420, 1000, 58}, {0, 0, 100}, {1000, 1000, 0}, {1005, 1000, 0}, {0, 10, 100}, {1, 3, 67}};
    for (const Caso& c : casos)
        EXPECT_EQ(ratioCompresion(c.comprimido, c.tamano), c.ratio) << c.comprimido << "/" << c.tamano;
}
