/*
 * Checks how the configuration and pictures folders are resolved from environment variables, and
 * how folder listings treat file masks. Each test works in a temporary folder, with one fixture
 * steering the environment and another planting a fixed set of files. The folder functions read
 * the environment when called, so variables are set before the call.
 */
#include "data/helpers_carpetas.h"
#include "support/qt_printers.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Members are initialised in the order declared, and home builds its value from folder, so folder
// has to come first.
class Dirwindows : public testing::Test {
protected:
    TempFolder folder;
    ScopedEnvironment home{"HOME", folder.filePath("casa")};
    // These two must start out absent, or the fallback to the home folder would never be reached.
    ScopedEnvironment xdg{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnvironment override{"PUMBREL_CONFIG_DIR", std::nullopt};
};

// Both variables are set, which proves the precedence of the explicit folder. Its value ends in a
// slash that the result must not keep.
TEST_F(Dirwindows, ExplicitFolderWinsAndIsCreatedWithoutTrailingSlash) {
    qputenv("XDG_CONFIG_HOME", folder.filePath("xdg").toLocal8Bit());
    qputenv("PUMBREL_CONFIG_DIR", (folder.filePath("propia/pumbrel") + "/").toLocal8Bit());

    EXPECT_EQ(dirwindows(), folder.filePath("propia/pumbrel"));
    EXPECT_TRUE(QFileInfo(folder.filePath("propia/pumbrel")).isDir());
}

TEST_F(Dirwindows, UsesTheXdgConfigFolder) {
    qputenv("XDG_CONFIG_HOME", folder.filePath("xdg").toLocal8Bit());

    EXPECT_EQ(dirwindows(), folder.filePath("xdg/pumbrel"));
    EXPECT_TRUE(QFileInfo(folder.filePath("xdg/pumbrel")).isDir());
}

// Nothing has created casa beforehand, so dirwindows has to make the whole chain of folders, not
// just the last one.
TEST_F(Dirwindows, FallsBackToTheHomeConfigFolder) {
    EXPECT_EQ(dirwindows(), folder.filePath("casa/.config/pumbrel"));
    EXPECT_TRUE(QFileInfo(folder.filePath("casa/.config/pumbrel")).isDir());
}

TEST_F(Dirwindows, IsEmptyWhenTheFolderCannotBeCreated) {
    // A regular file stands where a parent folder is needed, so creation must fail, and the
    // failure is reported as an empty string.
    folder.writeFile("fichero", "x");
    qputenv("PUMBREL_CONFIG_DIR", folder.filePath("fichero/pumbrel").toLocal8Bit());

    EXPECT_EQ(dirwindows(), QString());
}

// The same call answers differently once Pictures exists, so the result cannot be remembered from
// the first call.
TEST_F(Dirwindows, PicturesFolderFallsBackToHome) {
    qputenv("XDG_CONFIG_HOME", folder.filePath("xdg").toLocal8Bit());
    QDir().mkpath(folder.filePath("casa"));
    EXPECT_EQ(dirimagenes(), folder.filePath("casa"));

    QDir().mkpath(folder.filePath("casa/Pictures"));
    EXPECT_EQ(dirimagenes(), folder.filePath("casa/Pictures"));
}

class Listados : public testing::Test {
protected:
    void SetUp() override {
        // Chosen to catch wrong matches: a hidden file, a file inside a subfolder, and folders
        // with a dot in their name, one of which would fit *.qr2.
        for (const char *name : {"Recibo.QR2", "lista.qr2", "notas.txt", "LEEME", ".oculto.qr2", "b.qr2.bak",
                                 "Curso 2023/dentro.qr2", "alfa/x", "datos.old/x", ".git/x", "carpeta.qr2/x"})
            folder.writeFile(name, "x");
    }

    // Joined by hand so that an empty pattern leaves the path ending in a slash, which has to list
    // the folder's files.
    QString mask(const QString &pattern) const { return folder.path() + "/" + pattern; }

    TempFolder folder;
};

struct MaskCase {
    const char *pattern;
    QStringList expected;
};

// Listados already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Listaficheros : public Listados, public testing::WithParamInterface<MaskCase> {};

TEST_P(Listaficheros, MatchesLikeWindowsMasks) {
    EXPECT_EQ(listaficheros(mask(GetParam().pattern)), GetParam().expected) << GetParam().pattern;
}

// Matching and order both ignore case, so lista.qr2 comes before Recibo.QR2. As in Windows, *.*
// also takes LEEME, which has no dot, while *. takes only names without one. Hidden files and
// folders are left out, and a missing folder gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Casos, Listaficheros,
    testing::Values(MaskCase{"*.qr2", {"lista.qr2", "Recibo.QR2"}},
                    MaskCase{"*.*", {"b.qr2.bak", "LEEME", "lista.qr2", "notas.txt", "Recibo.QR2"}},
                    MaskCase{"", {"b.qr2.bak", "LEEME", "lista.qr2", "notas.txt", "Recibo.QR2"}},
                    MaskCase{"*", {"b.qr2.bak", "LEEME", "lista.qr2", "notas.txt", "Recibo.QR2"}},
                    MaskCase{"?ecibo.*", {"Recibo.QR2"}}, MaskCase{"leeme.*", {"LEEME"}},
                    MaskCase{"*.", {"LEEME"}}, MaskCase{"*.q?2", {"lista.qr2", "Recibo.QR2"}},
                    MaskCase{"*qr2*", {"b.qr2.bak", "lista.qr2", "Recibo.QR2"}},
                    MaskCase{"notas.txt", {"notas.txt"}}, MaskCase{"*.doc", {}},
                    MaskCase{"no existe/*.*", {}}));

// datos.old, .git and carpeta.qr2 are dropped for their dot; the rest come sorted without regard
// to case.
TEST_F(Listados, SubfoldersWithoutADotInTheirName) {
    EXPECT_EQ(listasubdirectorios(folder.path() + "/"), QStringList({"alfa", "Curso 2023"}));
    EXPECT_EQ(listasubdirectorios(folder.filePath("no existe/")), QStringList());
}

} // namespace
