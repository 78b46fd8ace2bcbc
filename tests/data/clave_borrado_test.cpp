/*
 * Checks the deletion password kept in pumbrel.ini: which entries are accepted for a given stored
 * value, and how a new password is written. Each test points PUMBREL_CONFIG_DIR at its own
 * temporary folder, so the functions read and write a file there. Old values in clear text are
 * still accepted, while new ones are stored as an Argon2id hash.
 */
#include "data/clave_borrado.h"
#include "support/qt_printers.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class ClaveBorrado : public testing::Test {
protected:
    TempFolder folder;
    // Must be declared after folder, whose path it uses; it is also destroyed before it.
    ScopedEnvironment configFolder{"PUMBREL_CONFIG_DIR", folder.path()};
};

struct StoredCase {
    const char *name;
    QByteArray ini; // null: there is no pumbrel.ini
    const char16_t *typed;
    bool accepted;
};

class ClaveBorradoGuardada : public ClaveBorrado, public testing::WithParamInterface<StoredCase> {};

TEST_P(ClaveBorradoGuardada, AcceptsWhatTheStoredValueAllows) {
    const StoredCase &c = GetParam();
    // A null array leaves the file out altogether, which is a different case from a file without
    // the password.
    if (!c.ini.isNull())
        folder.writeFile("pumbrel.ini", c.ini);

    EXPECT_EQ(compruebaclaveborrado(QString::fromUtf16(c.typed)), c.accepted);
}

// With no password stored, only an empty entry is accepted. Once there is one, the entry must
// match it exactly, so "pepe" fails against "Pepe", although the section and key names are found
// in any case. The byte F1 is ñ in Windows-1252, the encoding in which the file is read.
INSTANTIATE_TEST_SUITE_P(
    Casos, ClaveBorradoGuardada,
    testing::Values(
        StoredCase{"SinFicheroEntradaVacia", QByteArray(), u"", true},
        StoredCase{"SinFicheroOtraEntrada", QByteArray(), u"1234", false},
        StoredCase{"SinClaveEntradaVacia", "[Configuracion adicional]\r\n", u"", true},
        StoredCase{"ValorVacioOtraEntrada", "[Configuracion adicional]\r\nClave borrado=\r\n", u"x", false},
        StoredCase{"EnClaroExacta", "[Configuracion adicional]\r\nClave borrado=1234\r\n", u"1234", true},
        StoredCase{"EnClaroVaciaNoVale", "[Configuracion adicional]\r\nClave borrado=1234\r\n", u"", false},
        StoredCase{"EnClaroDistintasMayusculas", "[configuracion ADICIONAL]\nclave BORRADO=Pepe\n", u"pepe",
                   false},
        StoredCase{"EnClaroWindows1252", "[Configuracion adicional]\r\nClave borrado=a\xF1o\r\n", u"año",
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClaveBorrado, StoresAHashThatVerifiesAndKeepsTheRestOfTheFile) {
    const QByteArray before =
        "; centro\r\n[Configuracion adicional]\r\nNombre ordenante=ACADEMIA P\xC9REZ\r\n"
        "Clave borrado=vieja\r\n";
    folder.writeFile("pumbrel.ini", before);

    ASSERT_TRUE(guardaclaveborrado(u"Año2024"_qs));

    const QByteArray after = folder.readFile("pumbrel.ini");
    // Only the value is replaced: the comment, the other setting and its Windows-1252 byte stay as
    // they were, and the line endings and number of lines do not change.
    EXPECT_TRUE(
        after.startsWith("; centro\r\n[Configuracion adicional]\r\nNombre ordenante=ACADEMIA P\xC9REZ\r\n"
                         "Clave borrado=$argon2id$"));
    EXPECT_TRUE(after.endsWith("\r\n"));
    EXPECT_EQ(after.count('\n'), before.count('\n'));
    EXPECT_FALSE(after.contains("2024"));
    EXPECT_TRUE(compruebaclaveborrado(u"Año2024"_qs));
    EXPECT_FALSE(compruebaclaveborrado("vieja"));
    EXPECT_FALSE(compruebaclaveborrado(""));
}

TEST_F(ClaveBorrado, CreatesTheSettingsFileWhenMissing) {
    ASSERT_TRUE(guardaclaveborrado("1234"));

    // A new file gets plain line feeds, whereas an existing one keeps its own line endings.
    EXPECT_TRUE(
        folder.readFile("pumbrel.ini").startsWith("[Configuracion adicional]\nClave borrado=$argon2id$"));
    EXPECT_TRUE(compruebaclaveborrado("1234"));
}

TEST_F(ClaveBorrado, ReportsASettingsFileThatCannotBeWritten) {
    folder.writeFile("fichero", "x");
    // Replaces the fixture's folder for this test with a path below a plain file, where no folder
    // can be created.
    ScopedEnvironment unusable{"PUMBREL_CONFIG_DIR", folder.filePath("fichero/pumbrel")};

    EXPECT_FALSE(guardaclaveborrado("1234"));
}

} // namespace
