/*
 * Checks the texts, headings and alignment of the columns that list an archive's entries. The
 * tests share no state: textosFila turns one EntradaZip into a text per column, and the same
 * column numbers index the headings and the alignment.
 */
#include "backup/lista_archivo.h"

#include <gtest/gtest.h>

using namespace lista_archivo;

TEST(ListaArchivo, RowTextsFollowTheColumnFormats) {
    EntradaZip e;
    e.nombre = QStringLiteral("alumnos.db");
    e.ruta = QStringLiteral("db2024/");
    e.fecha = QDateTime(QDate(2024, 1, 31), QTime(15, 7, 9));
    e.tamano = 1000;
    e.comprimido = 420;
    e.metodo = QStringLiteral("Deflate");
    e.disco = 2;
    const auto t = textosFila(e);
    EXPECT_EQ(t[0], QStringLiteral("alumnos.db"));
    EXPECT_EQ(t[1], QStringLiteral("2024/01/31"));
    EXPECT_EQ(t[2], QStringLiteral("03:07pm"));
    // Sizes are padded on the left to eight characters, so 1000 gets four spaces.
    EXPECT_EQ(t[3], QStringLiteral("    1000"));
    EXPECT_EQ(t[4], QStringLiteral("     420"));
    // The percentage is the space saved: 420 bytes of 1000 leave 58%, padded to four characters.
    EXPECT_EQ(t[5], QStringLiteral(" 58%"));
    EXPECT_EQ(t[6], QStringLiteral("Deflate"));
    EXPECT_EQ(t[7], QStringLiteral("db2024/"));
    EXPECT_EQ(t[8], QStringLiteral("2"));
}

TEST(ListaArchivo, HoursAndEmptyEntries) {
    struct Caso {
        QTime hora;
        const char *texto;
    };
    // Midnight and noon are both written as 12 and differ only in am or pm; the other two check
    // the leading zero and the subtraction of 12.
    for (const Caso &c : {Caso{QTime(0, 5), "12:05am"}, Caso{QTime(12, 0), "12:00pm"}, Caso{QTime(9, 30), "09:30am"},
                          Caso{QTime(23, 59), "11:59pm"}}) {
        EntradaZip e;
        e.fecha = QDateTime(QDate(2024, 1, 1), c.hora);
        EXPECT_EQ(textosFila(e)[2], QString::fromLatin1(c.texto));
    }
    EntradaZip vacia;
    vacia.fecha = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
    // An empty file has no size to divide by, and its row shows 100%.
    EXPECT_EQ(textosFila(vacia)[5], QStringLiteral("100%"));
    EXPECT_EQ(textosFila(vacia)[3], QStringLiteral("       0"));
    EntradaZip grande = vacia;
    // Twelve digits, more than the eight the padding aims for.
    grande.tamano = 123456789012;
    EXPECT_EQ(textosFila(grande)[3], QStringLiteral("123456789012")) << "never cut";
}

TEST(ListaArchivo, HeadingsAndAlignment) {
    EXPECT_EQ(cabecerasCopia().size(), columnas);
    EXPECT_EQ(cabecerasRestaurar().size(), columnas);
    EXPECT_EQ(cabecerasCopia().at(4), QStringLiteral("Compres"));
    EXPECT_EQ(cabecerasRestaurar().at(6), QStringLiteral("Metodo"));
    // The sample texts are one fewer than the columns, so they must not be indexed up to columnas.
    EXPECT_EQ(textosMuestra().size(), columnas - 1);
    for (int c = 0; c < columnas; ++c)
        EXPECT_EQ(alineacion(c), c >= 1 && c <= 5 ? Alineacion::Derecha : Alineacion::Izquierda) << c;
}
