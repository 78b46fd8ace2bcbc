/*
 * Checks the archive name of a session and the folders `CarpetasCopia` derives from the
 * environment, then that `prepara` creates the work and outgoing folders.
 */
#include "backup/carpetas_copia.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

// The name is the year, the month and the day padded to two digits, then "_1.zip": 5 December 2025
// gives "20251205_1.zip".
TEST(CarpetasCopia, SessionArchiveNameIsTheStartDay) {
    EXPECT_EQ(nombreArchivoSesion(QDate(2024, 1, 31)), QStringLiteral("20240131_1.zip"));
    EXPECT_EQ(nombreArchivoSesion(QDate(2025, 12, 5)), QStringLiteral("20251205_1.zip"));
}

TEST(CarpetasCopia, FoldersLieUnderTheMainProgramsDataRootAndSettingsFolder) {
    TempFolder raiz;
    TempFolder ajustes;
    // Both variables must be set before `delPrograma` reads them. They win over the folder passed
    // to it, which does not exist and appears in none of the results.
    const ScopedEnvironment dir("PUMBREL_DIR", raiz.path());
    const ScopedEnvironment config("PUMBREL_CONFIG_DIR", ajustes.path());
    const CarpetasCopia c = CarpetasCopia::delPrograma(QStringLiteral("/no/existe"));
    const QDir r(raiz.path());
    EXPECT_EQ(c.origen, r.absoluteFilePath(QStringLiteral("db")));
    EXPECT_EQ(c.trabajo, r.absoluteFilePath(QStringLiteral("zip")));
    EXPECT_EQ(c.envios, r.absoluteFilePath(QStringLiteral("envios")));
    EXPECT_EQ(c.ajustes, QDir(ajustes.path()).absoluteFilePath(QStringLiteral("backup.ini")));
    // Only the folder of the key file is fixed here, not its name.
    EXPECT_EQ(QFileInfo(c.claveSecretos).absolutePath(), QDir(ajustes.path()).absolutePath());
    ASSERT_TRUE(c.prepara());
    EXPECT_TRUE(QFileInfo(c.trabajo).isDir());
    EXPECT_TRUE(QFileInfo(c.envios).isDir());
}
