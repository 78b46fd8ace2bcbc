/*
 * Edits INI files through IniFile, saves them and compares the result byte by byte, so that a
 * change touches its own line and leaves comments, blank lines, line endings and encoding as they
 * were. Edits are made on the object and reach the disk with save, which returns false and leaves
 * a text in errorString when it fails. The table of edits covers new, changed and deleted keys and
 * sections, and the closing tests cover listing and failed saves.
 */
#include "core/ini_file.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QFile>

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(IniFileWrite, ChangingOneKeyOfAWindows1252FileRewritesOnlyThatLine) {
    TempFolder folder;
    const QByteArray original = "; Configuraci\xF3n del centro\r\n"
                                "[Configuracion adicional]\r\n"
                                "Nombre ordenante=ACADEMIA P\xC9REZ, S.L.\r\n"
                                "Clave borrado = vieja  \r\n"
                                "\r\n"
                                "[Impresora Ticket]\r\n"
                                "Puerto=COM1\r\n";
    const QString path = folder.writeFile("pumbrel.ini", original);

    IniFile ini(path);
    // The names differ in case from those in the file and still match. The line keeps its own
    // spelling of the key.
    ini.writeString("CONFIGURACION ADICIONAL", "clave BORRADO", u"ñandú €"_qs);
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();

    QByteArray expected = original;
    // The blanks around the equals sign stay, and those after the old value go with it. The new
    // text is in Windows-1252, where the euro is byte 80. The first a of "ñandú" is written \x61
    // because a plain a would extend the escape before it.
    expected.replace("Clave borrado = vieja  \r\n", "Clave borrado = \xF1\x61nd\xFA \x80\r\n");
    EXPECT_EQ(folder.readFile("pumbrel.ini"), expected);
    EXPECT_EQ(IniFile(path).readString("Configuracion adicional", "Nombre ordenante"),
              u"ACADEMIA PÉREZ, S.L.");
}

// One edit with the bytes before and after it. The edit is a function, so a single test body
// serves writing, deleting and erasing.
struct EditCase {
    const char *name;
    QByteArray before; // null: the file does not exist yet
    std::function<void(IniFile &)> edit;
    QByteArray after;
};

class IniFileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(IniFileEdit, WritesExactlyTheExpectedBytes) {
    TempFolder folder;
    const EditCase &c = GetParam();
    // With null bytes the path lies two folders deep and neither exists, so save has to create
    // them.
    const QString path = c.before.isNull() ? folder.filePath("nueva/carpeta/nuevo.ini")
                                           : folder.writeFile("nuevo.ini", c.before);
    IniFile ini(path);
    c.edit(ini);
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();

    // The file is read raw, since reading it back with IniFile would hide differences in blanks,
    // line endings or encoding.
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), c.after);
}

// New lines take the ending the file already uses, and a new file uses LF and UTF-8. A new key
// goes after the last line with content, ahead of the blank lines closing its section. If the file
// lacks a final line break, one is added first: "b=1" becomes "b=1\r\nc=1\r\n". Erasing the last
// section also takes the blank line before it. In Windows-1252 a character without a byte becomes
// a question mark, and each line break inside a value becomes one space.
INSTANTIATE_TEST_SUITE_P(
    Casos, IniFileEdit,
    testing::Values(
        EditCase{"FicheroNuevoEnUtf8", QByteArray(),
                 [](IniFile &ini) { ini.writeString("Impresora Ticket", "Nombre ordenante", u"Peña"_qs); },
                 "[Impresora Ticket]\nNombre ordenante=Pe\xC3\xB1\x61\n"},
        EditCase{"MismoValorNoCambiaNada", "[A]\r\nb = 1 ; nota\r\n",
                 [](IniFile &ini) { ini.writeString("a", "B", "1 ; nota"); }, "[A]\r\nb = 1 ; nota\r\n"},
        EditCase{"CambioConservaComentariosYFinesLF", "; cabecera\n[A]\n\nb=1\n# otra cosa\nc=2\n",
                 [](IniFile &ini) { ini.writeString("A", "b", "10"); },
                 "; cabecera\n[A]\n\nb=10\n# otra cosa\nc=2\n"},
        EditCase{"ClaveNuevaAntesDeLasLineasEnBlanco", "[A]\r\nb=1\r\n\r\n\r\n[B]\r\nc=2\r\n",
                 [](IniFile &ini) { ini.writeString("A", "Nueva clave", "x"); },
                 "[A]\r\nb=1\r\nNueva clave=x\r\n\r\n\r\n[B]\r\nc=2\r\n"},
        EditCase{"ClaveNuevaEnSeccionVacia", "[A]\r\n[B]\r\n",
                 [](IniFile &ini) { ini.writeInteger("A", "n", -3); }, "[A]\r\nn=-3\r\n[B]\r\n"},
        EditCase{"ClaveNuevaTrasUltimaLineaSinSalto", "[A]\r\nb=1",
                 [](IniFile &ini) { ini.writeBool("A", "c", true); }, "[A]\r\nb=1\r\nc=1\r\n"},
        EditCase{"SeccionNuevaAlFinalSeparada", "[A]\r\nb=1\r\n",
                 [](IniFile &ini) { ini.writeBool("Otra seccion", "c", false); },
                 "[A]\r\nb=1\r\n\r\n[Otra seccion]\r\nc=0\r\n"},
        EditCase{"BorrarClaveSoloQuitaSuLinea", "[A]\nb=1\nc=2\n[B]\nc=3\n",
                 [](IniFile &ini) { ini.deleteKey("a", "C"); }, "[A]\nb=1\n[B]\nc=3\n"},
        EditCase{"BorrarSeccionDejaLasDemas", "[A]\nb=1\n\n[B]\n;nota\nc=3\n\n[C]\nd=4\n",
                 [](IniFile &ini) { ini.eraseSection("b"); }, "[A]\nb=1\n\n[C]\nd=4\n"},
        EditCase{"BorrarUltimaSeccion", "[A]\nb=1\n\n[B]\nc=3\n", [](IniFile &ini) { ini.eraseSection("B"); },
                 "[A]\nb=1\n"},
        EditCase{"MarcaDeOrdenUtf8SeConserva", "\xEF\xBB\xBF[A]\nb=1\n",
                 [](IniFile &ini) { ini.writeString("A", "b", u"ñ"_qs); }, "\xEF\xBB\xBF[A]\nb=\xC3\xB1\n"},
        EditCase{"Windows1252SinRepresentacionEsInterrogacion", "[A]\nb=\xE1\n",
                 [](IniFile &ini) { ini.writeString("A", "b", u"Ω€"_qs); }, "[A]\nb=?\x80\n"},
        EditCase{"SaltoDeLineaEnElValorNoPartelaClave", "[A]\n",
                 [](IniFile &ini) { ini.writeString("A", "b", "uno\r\ndos\ntres"); },
                 "[A]\nb=uno dos tres\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniFileWrite, ListsSectionsAndKeysOnceInFileOrder) {
    TempFolder folder;
    // Uno appears twice with different case, and so does the key b within it. Each is listed once,
    // with its first spelling.
    IniFile ini(folder.writeFile("a.ini", "[Uno]\nb=1\nA=2\nB=3\n[Dos]\n[uno]\nc=4\n"));

    EXPECT_EQ(ini.sections(), QStringList({"Uno", "Dos"}));
    EXPECT_EQ(ini.keys("UNO"), QStringList({"b", "A"}));
    EXPECT_TRUE(ini.hasKey("uno", "a"));
    EXPECT_FALSE(ini.hasKey("Dos", "b"));

    // Both copies have to go: if just the first were erased, the second [uno] would appear in the
    // list.
    ini.eraseSection("uno");
    EXPECT_EQ(ini.sections(), QStringList({"Dos"}));
}

TEST(IniFileWrite, SaveReportsAFolderThatCannotBeCreated) {
    TempFolder folder;
    folder.writeFile("soy-un-fichero", "x");
    // A plain file stands where the path needs a folder, so the folder cannot be created and the
    // save fails.
    IniFile ini(folder.filePath("soy-un-fichero/pumbrel.ini"));
    ini.writeString("A", "b", "1");

    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorString().isEmpty());
}

TEST(IniFileWrite, AFileThatCannotBeReadIsNeverOverwritten) {
    TempFolder folder;
    // Unlike a missing file, a path that exists but cannot be read is an error. It is kept until
    // save, which refuses to write because the earlier content is unknown.
    IniFile ini(folder.path()); // a folder cannot be read as a file
    ini.writeString("A", "b", "1");

    EXPECT_FALSE(ini.save());
    EXPECT_TRUE(ini.errorString().contains("leer")) << ini.errorString().toStdString();
}

} // namespace
