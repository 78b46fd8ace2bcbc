// Writing a file whole: a full disk is told as such, naming the file.

#include "core/escritura_fichero.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// On Linux /dev/full opens normally and refuses each write for lack of space, which gives a full
// disk without filling one. The 200000 bytes exceed QFile's buffer, so the data has to reach the
// device.
TEST(EscrituraFichero, AFullDiskIsToldAsSuchNamingTheFile) {
    QFile lleno("/dev/full");
    if (!lleno.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    const QString texto = escribeEntero(lleno, QByteArray(200000, 'x'));
    EXPECT_EQ(texto, "No queda espacio en el disco para escribir el fichero /dev/full. Libere espacio en ese disco y "
                     "repita la operación.");
}

TEST(EscrituraFichero, AWholeWriteReachesTheFileAndSaysNothing) {
    TempFolder carpeta;
    QFile fichero(carpeta.filePath("remesa.txt"));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    // An empty text means success. The file is opened without QIODevice::Text, so CR LF is written
    // as given.
    EXPECT_EQ(escribeEntero(fichero, "0180 remesa\r\n"), "");
    fichero.close();
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichero.readAll(), "0180 remesa\r\n");
}

TEST(EscrituraFichero, AnyOtherFailureGivesTheSystemsTextAsDetail) {
    TempFolder carpeta;
    QFile soloLectura(carpeta.filePath("leido.txt"));
    // Opening for reading does not create a file, so it is created empty first.
    ASSERT_TRUE(soloLectura.open(QIODevice::WriteOnly));
    soloLectura.close();
    ASSERT_TRUE(soloLectura.open(QIODevice::ReadOnly));
    // Writing to a device opened only for reading fails for a reason other than space. Only the
    // start of the message is compared, since the detail varies with the system.
    const QString texto = escribeEntero(soloLectura, "abc");
    EXPECT_TRUE(texto.startsWith("No se puede escribir el fichero " + carpeta.filePath("leido.txt") + ".\nDetalle: "))
        << texto.toStdString();
}

} // namespace
