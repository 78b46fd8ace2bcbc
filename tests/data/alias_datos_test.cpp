/*
 * Checks how the parameters of a course's database alias are built from those of the shared alias:
 * the shared PATH is replaced by the course folder, and server settings are carried over in their
 * order.
 */
#include "data/alias_datos.h"

#include <gtest/gtest.h>

namespace {

TEST(AliasDatos, ACourseOnTheServerKeepsEveryConnectionSettingOfTheSharedAlias) {
    const QStringList comun{"PATH=/datos/db",  "DRIVER=POSTGRES",      "HOST=servidor", "PORT=5433",
                            "DATABASE=pumbrel", "USER=academia", "SSLMODE=verify-full"};
    const QStringList servidor = ajustesServidor(comun);
    EXPECT_EQ(servidor, (QStringList{"DRIVER=POSTGRES", "HOST=servidor", "PORT=5433", "DATABASE=pumbrel",
                                     "USER=academia", "SSLMODE=verify-full"}));
    // The schema goes last and only accompanies server settings; the desktop case below passes one
    // and gets just the PATH.
    EXPECT_EQ(parametrosAlias("/datos/db2014", servidor, esquemaCurso(comun, "2014")),
              QStringList{"PATH=/datos/db2014"} + servidor + QStringList{"SCHEMA=db2014"});
}

TEST(AliasDatos, OneDesktopHasOnlyItsFolder) {
    EXPECT_TRUE(ajustesServidor({"PATH=/datos/db"}).isEmpty());
    EXPECT_EQ(parametrosAlias("/datos/db2014", {}, "db2014"), QStringList{"PATH=/datos/db2014"});
}

} // namespace
