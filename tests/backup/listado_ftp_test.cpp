// The FTP server's folder listing as the restore page's grid shows it, and the request names of
// its log.
#include "backup/listado_ftp.h"
#include "backup/peticion_ftp.h"

#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

// Feeds single lines, whole listing files and numeric codes to the listing functions and compares
// what comes back. filaListado() turns one line into a row or into nothing, and ParseDir() gives
// the rows of a file and then deletes it. Some cases sit in pairs around a limit: 19 characters
// give no row and 20 do, and eight fields give none where nine do.
TEST(ListadoFtp, EachLineGivesTheRowOfTheUnixLongFormat) {
    const struct {
        const char *linea;
        // The date is rebuilt with single blanks, so "Dec  5  2023" comes back as "Dec 5 2023". A
        // link that does give a row keeps its arrow and target as part of the name.
        std::optional<EntradaListado> fila; // nothing: no row
    } casos[] = {
        {"drwxr-xr-x   2 user     group        4096 Jan 31 10:00 divivi", std::nullopt},
        {"-rw-r--r--   1 user     group      123456 Jan 31 10:00 20240131_1.zip",
         EntradaListado{false, "20240131_1.zip", "123456", "Jan 31 10:00"}},
        {"-rw-r--r-- 1 u g 1 Jan 31 10:00 copia de enero.zip", EntradaListado{false, "copia de enero.zip", "1", "Jan 31 10:00"}},
        {"-rw-r--r-- 1 u g 77 Dec  5  2023 vieja.zip", EntradaListado{false, "vieja.zip", "77", "Dec 5 2023"}},
        {"-r 1 u g 5 J 1 1 ab", std::nullopt}, // 19 characters
        {"-r 1 u g 5 J 1 1 abc", EntradaListado{false, "abc", "5", "J 1 1"}},
        {"-rw-r--r-- 1 u g 5 Jan 1 ab.zip", std::nullopt}, // eight fields
        {"lrwxrwxrwx 1 u g 13 Jan 31 10:00 backups -> /data/backups", std::nullopt},
        {"lrwxrwxrwx 1 u g 14 Jan 31 10:00 last.zip -> 20240131_1.zip",
         EntradaListado{false, "last.zip -> 20240131_1.zip", "14", "Jan 31 10:00"}},
        {"total 12345678901234567890", std::nullopt},
        {"@@@@ ## !! garbage 123 xx", std::nullopt},        // 25 characters, six fields
        {"0123456789012345678901234", std::nullopt},        // one field
        {"                         ", std::nullopt},        // blanks only
        {"-rw-r--r-- 1 u g 5 Jan 31 10:00    ", std::nullopt}, // no name after the eighth field
    };
    for (const auto &caso : casos)
        EXPECT_EQ(filaListado(QString::fromUtf8(caso.linea)), caso.fila) << caso.linea;
}

TEST(ListadoFtp, TheListingFileGivesItsRowsAndIsDeleted) {
    TempFolder carpeta;
    const QString fichero = carpeta.writeFile(QStringLiteral("ftpdir.txt"),
                                              "drwxr-xr-x 2 u g 4096 Jan 31 10:00 divivi\r\n"
                                              "-rw-r--r-- 1 u g 10 Jan 31 10:00 B.ZIP\r\n"
                                              "corta\r\n"
                                              "-rw-r--r-- 1 u g 20 Feb  1 09:30 a.zip\r\n");
    // The directory drops out, and so does "corta" with its 5 characters. The two rows left keep
    // the order of the file, without the carriage return.
    const auto filas = ParseDir(fichero);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(*filas, (QList<EntradaListado>{{false, "B.ZIP", "10", "Jan 31 10:00"}, {false, "a.zip", "20", "Feb 1 09:30"}}));
    EXPECT_FALSE(QFile::exists(fichero));

    // The first call deleted the file, so it is written again. A listing without rows gives an
    // empty list and is deleted as well, which is why the next call finds no file and gives
    // nothing.
    carpeta.writeFile(QStringLiteral("ftpdir.txt"), "drwxr-xr-x 2 u g 4096 Jan 31 10:00 divivi\n");
    EXPECT_EQ(ParseDir(fichero), QList<EntradaListado>{});
    EXPECT_EQ(ParseDir(fichero), std::nullopt) << "no listing file";
}

TEST(ListadoFtp, RequestNamesByCode) {
    // Code 16 is a gap between two known codes; 41 and -1 lie outside the names tried here. All
    // three give "unknown", while 0 has a name of its own.
    const std::pair<int, const char *> casos[] = {
        {0, "none"},      {4, "CwdAsync"},      {5, "ConnectAsync"},  {7, "DirAsync"},       {10, "GetAsync"},
        {15, "QuitAsync"}, {16, "unknown"},     {17, "SizeAsync"},    {32, "PwdAsync"},      {37, "TypeSetAsync"},
        {40, "RestartGetAsync"}, {41, "unknown"}, {-1, "unknown"}};
    for (const auto &[codigo, nombre] : casos)
        EXPECT_EQ(LookupRequest(codigo), QString::fromLatin1(nombre)) << codigo;
}
