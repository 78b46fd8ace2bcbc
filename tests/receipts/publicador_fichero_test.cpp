// A bank file of any name reaches its folder whole or not at all, and never over another file.

#include "receipts/publicador_fichero.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Checks the two-step publishing of a file: write() puts the content in the folder and settles
// which name it will take, publish() makes it appear under that name, and destruction without
// publish() removes it. Each test lists the real folder between or after these steps and compares
// names and contents. Both calls answer false on failure, and error() then holds the text.
class Publicador : public testing::Test {
protected:
    // Hidden files are listed too, so a temporary file is counted whatever its name. entryList
    // sorts by name, which the comparisons with a whole list rely on.
    QStringList ficheros() const { return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden); }

    TempFolder carpeta;
};

TEST_F(Publicador, TakesTheNextFreeNameWithItsExtensionAndLeavesTheOthersAsTheyWere) {
    carpeta.writeFile("CSB19.TXT", "anterior");
    carpeta.writeFile("CSB19_2.TXT", "anterior 2");
    PublicadorFichero publicador(carpeta.path(), "CSB19.TXT", "csb");
    ASSERT_TRUE(publicador.write("nuevo")) << publicador.error().toStdString();
    // The content is already in the folder here, but the final name must not exist until
    // publish().
    EXPECT_FALSE(ficheros().contains("CSB19_3.TXT"));
    ASSERT_TRUE(publicador.publish()) << publicador.error().toStdString();
    EXPECT_EQ(publicador.rutaPublicada(), carpeta.filePath("CSB19_3.TXT"));
    EXPECT_EQ(carpeta.readFile("CSB19.TXT"), "anterior");
    EXPECT_EQ(carpeta.readFile("CSB19_2.TXT"), "anterior 2");
    EXPECT_EQ(carpeta.readFile("CSB19_3.TXT"), "nuevo");
    EXPECT_EQ(ficheros(), (QStringList{"CSB19.TXT", "CSB19_2.TXT", "CSB19_3.TXT"}));
}

TEST_F(Publicador, ANameWithoutExtensionGetsItsCopyNumberAtTheEnd) {
    carpeta.writeFile("remesa7", "anterior");
    PublicadorFichero publicador(carpeta.path(), "remesa7", "csb");
    ASSERT_TRUE(publicador.write("nuevo"));
    ASSERT_TRUE(publicador.publish());
    // Copy numbers start at 2, and with no extension to go before, the number closes the name.
    EXPECT_EQ(publicador.rutaPublicada(), carpeta.filePath("remesa7_2"));
}

TEST_F(Publicador, ANameReservedByAnotherWriterIsNotTaken) {
    PublicadorFichero primero(carpeta.path(), "CSB58.TXT", "csb");
    PublicadorFichero segundo(carpeta.path(), "CSB58.TXT", "csb");
    ASSERT_TRUE(primero.write("uno"));
    ASSERT_TRUE(segundo.write("dos"));
    // Publishing in the reverse order shows that the name is settled by write(): the first writer
    // keeps CSB58.TXT although the second publishes earlier.
    ASSERT_TRUE(segundo.publish());
    ASSERT_TRUE(primero.publish());
    EXPECT_EQ(carpeta.readFile("CSB58.TXT"), "uno");
    EXPECT_EQ(carpeta.readFile("CSB58_2.TXT"), "dos");
}

TEST_F(Publicador, WrittenButNotPublishedLeavesNothingBehind) {
    {
        PublicadorFichero publicador(carpeta.path(), "CSB19.TXT", "csb");
        ASSERT_TRUE(publicador.write("nuevo"));
        // The one file is the unpublished content, which must go when the block ends and destroys
        // the publisher.
        EXPECT_EQ(ficheros().size(), 1);
    }
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Publicador, AMissingFolderIsReported) {
    PublicadorFichero publicador(carpeta.filePath("remesas"), "CSB19.TXT", "csb");
    EXPECT_FALSE(publicador.write("nuevo"));
    EXPECT_TRUE(publicador.error().contains("carpeta de remesas")) << publicador.error().toStdString();
    EXPECT_FALSE(publicador.publish());
}

} // namespace
