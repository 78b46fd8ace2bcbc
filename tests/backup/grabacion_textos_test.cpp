/*
 * Pins the texts and numbers shown about drives, sizes and sessions, through free functions that
 * need no disc or writer. Each case is an input with its exact output, so blanks, zero padding,
 * the decimal comma and the dot for thousands all count. Sizes come in bytes or in blocks of 2048
 * bytes, according to the function, and 512 blocks make one megabyte.
 */
#include "backup/grabacion_textos.h"

#include <gtest/gtest.h>

TEST(GrabacionTextos, SpeedFromTextTakesTheNumberBeforeItsX) {
    const struct {
        const char *texto;
        int factor;
    } casos[] = {{"Max", 0}, {"24x", 24}, {"8x", 8}, {"1x", 1}, {"52x", 52}, {"", 0}, {"x", 0}, {"abc", 0}};
    // Texts without a number before the x, "Max" and the empty one among them, give 0.
    for (const auto &c : casos)
        EXPECT_EQ(SpeedFromText(QString::fromLatin1(c.texto)), c.factor) << c.texto;
}

TEST(GrabacionTextos, SpeedsInKilobytesBecomeRoundedFactors) {
    const struct {
        int kbs;
        int factor;
        const char *texto;
    } casos[] = {{176, 1, "1x"}, {1411, 8, "8x"}, {4234, 24, "24x"}, {7056, 40, "40x"},
                 {264, 1, "1x"}, {265, 2, "2x"},  {0, 0, "0x"}};
    // One factor is about 176.4 kB/s and the quotient is rounded: 264 gives 1.497 and so 1, 265
    // gives 1.502 and so 2. Cutting the decimals would turn 1411, which is 7.999, into 7x.
    for (const auto &c : casos) {
        EXPECT_EQ(factorVelocidad(c.kbs), c.factor) << c.kbs;
        EXPECT_EQ(textoFactor(factorVelocidad(c.kbs)), QString::fromLatin1(c.texto)) << c.kbs;
    }
}

TEST(GrabacionTextos, SizesInMegabytes) {
    EXPECT_EQ(textoMegas(0), QStringLiteral("0,00 MB"));
    EXPECT_EQ(textoMegas(1048576), QStringLiteral("1,00 MB"));
    EXPECT_EQ(textoMegas(1572864), QStringLiteral("1,50 MB"));
    EXPECT_EQ(textoMegas(std::int64_t(1234) * 1048576 + 524288), QStringLiteral("1.234,50 MB"));
    EXPECT_EQ(textoMegasSectores(512), QStringLiteral("1,00"));
    // The two arguments differ in unit: 524288 bytes written are 0,50 MB, and 1024 sectors of 2048
    // bytes are 2,00 MB.
    EXPECT_EQ(textoProgresoEscritura(524288, 1024), QStringLiteral("0,50/2,00 MB"));
    // 359847 × 2048 = 736966656 bytes, which divided by 1048576 is 702.826.
    EXPECT_EQ(textoMegasBloques(359847), QStringLiteral("702,83 MB"));
    EXPECT_EQ(textoMegasBloques(0), QStringLiteral("0,00 MB"));
}

TEST(GrabacionTextos, SessionRows) {
    EXPECT_EQ(cabeceraSesiones(), QStringLiteral(" Numero     Inicio     Tamaño"));
    EntradaToc e;
    e.minutos = 0;
    e.segundos = 2;
    e.cuadros = 0;
    EXPECT_EQ(textoInicioPista(e), QStringLiteral("00:02:00"));
    e.minutos = 12;
    e.segundos = 34;
    e.cuadros = 56;
    EXPECT_EQ(textoInicioPista(e), QStringLiteral("12:34:56"));
    const struct {
        int pista;
        std::int64_t bloques;
        const char *fila;
    } casos[] = {
        {1, 6144, "  001      00:02:00    12 MB"},    // 12 MB
        {2, 10, "  002      00:02:00     1 MB"},      // under half a megabyte still shows 1
        {12, 359847, "  012      00:02:00   703 MB"}, // rounded
        {3, 0, "  003      00:02:00  ???? MB"},       // volume descriptor not readable
        {100, 2048000, "  100      00:02:00  4000 MB"},
    };
    // Blocks are divided by 512 and rounded, so 6144 gives 12 and 359847 gives 703. Zero blocks
    // means an unknown size and not an empty one. The track number is padded to three digits.
    for (const auto &c : casos)
        EXPECT_EQ(filaSesion(c.pista, QStringLiteral("00:02:00"), c.bloques), QString::fromUtf8(c.fila))
            << c.pista;
    // Free space is cut down, not rounded as in the session rows: 1023 / 512 is 1.998 and still
    // shows 1 MB.
    EXPECT_EQ(filaEspacioLibre(QStringLiteral("79:59:74"), 1024),
              QStringLiteral(" Free      79:59:74     2 MB"));
    EXPECT_EQ(filaEspacioLibre(QStringLiteral("00:00:00"), 1023),
              QStringLiteral(" Free      00:00:00     1 MB"));
}

TEST(GrabacionTextos, MediumNames) {
    const struct {
        TipoMedio medio;
        const char *nombre;
    } casos[] = {{TipoMedio::Desconocido, "UNKNOWN"},
                 {TipoMedio::CdRom, "CD-ROM"},
                 {TipoMedio::CdR, "CD-R"},
                 {TipoMedio::CdRw, "CD-RW"},
                 {TipoMedio::DvdRom, "DVD-ROM"},
                 {TipoMedio::DvdR, "DVD-R"},
                 {TipoMedio::DvdRam, "DVD-RAM"},
                 {TipoMedio::DvdRwSecuencial, "DVD-RW"},
                 {TipoMedio::DvdRwRestringido, "DVD-RW"},
                 {TipoMedio::DvdMasRw, "DVD+RW"},
                 {TipoMedio::DdcdRom, "DDCD-ROM"},
                 {TipoMedio::DdcdR, "DDCD-R"},
                 {TipoMedio::DdcdRw, "DDCD-RW"}};
    // Both kinds of DVD-RW share one name, so a medium can't be told back from its text.
    for (const auto &c : casos)
        EXPECT_EQ(nombreMedio(c.medio), QString::fromLatin1(c.nombre));
}

TEST(GrabacionTextos, TheSessionFieldMustNameASession) {
    const QString aviso = QStringLiteral("No puede importarse la sesión");
    const struct {
        bool importar;
        const char *texto;
        bool avisa;
    } casos[] = {{true, "2", false},  {true, "-1", false}, {true, "", false},  {true, "0", true},
                 {true, "abc", true}, {true, "2x", true},  {true, "-5", true}, {false, "abc", false}};
    // With import off nothing is checked, so even "abc" passes. With it on, "-1" and an empty
    // field are accepted, but "0", other negatives and "2x" are not. The null QString expected for
    // no warning compares equal to an empty text.
    for (const auto &c : casos)
        EXPECT_EQ(avisoSesion(c.importar, QString::fromLatin1(c.texto)), c.avisa ? aviso : QString())
            << c.texto;
    // Blanks around the number are ignored; a text that is no number gives no value.
    EXPECT_EQ(sesionTecleada(QStringLiteral(" 3 ")), 3);
    EXPECT_FALSE(sesionTecleada(QStringLiteral("tres")));
}
