/*
 * Drives the state behind the compression dialog without opening a window. A FormularioCompresion
 * is loaded from a ZipOptions, changed through its methods and public fields, and copied back by
 * guardaEn. Both compruebaAceptar and guardaEn return an error text, or a result that tests false
 * when all is well.
 */
#include "backup/formulario_compresion.h"

#include <gtest/gtest.h>

using Modo = ZipOptions::MultiModo;

TEST(FormularioCompresion, OpensWithNoMultiVolumeWhateverWasLoaded) {
    ZipOptions o;
    o.multiModo = Modo::Span;
    o.libresPrimerDisco = 200000;
    FormularioCompresion f(o);
    f.activa();
    EXPECT_EQ(f.multiModo, Modo::Ninguno);
    EXPECT_FALSE(f.primerBloqueHabilitado);
    EXPECT_FALSE(f.bloqueHabilitado);
    EXPECT_FALSE(f.etiquetasHabilitado);

    // Span shows 0 and not the loaded 200000, and leaves the second size disabled since it uses
    // just one.
    f.cambiaMultiModo(Modo::Span);
    EXPECT_EQ(f.textoPrimerBloque, QStringLiteral("0"));
    EXPECT_EQ(f.etiquetaPrimerBloque, QStringLiteral("Ahorar espacio en el primer disquete"));
    EXPECT_TRUE(f.primerBloqueHabilitado);
    EXPECT_FALSE(f.bloqueHabilitado);
    EXPECT_TRUE(f.etiquetasHabilitado);

    f.cambiaMultiModo(Modo::Bloques);
    EXPECT_EQ(f.textoPrimerBloque, QStringLiteral("200000")) << "the text it had when the dialog opened";
    EXPECT_EQ(f.etiquetaPrimerBloque, QStringLiteral("Tamaño del primer bloque"));
    EXPECT_TRUE(f.bloqueHabilitado);
    EXPECT_FALSE(f.etiquetasHabilitado);
}

TEST(FormularioCompresion, LevelStaysWithinZeroToNine) {
    ZipOptions o;
    o.nivel = 9;
    FormularioCompresion f(o);
    f.subeNivel();
    EXPECT_EQ(f.nivel, 9);
    // Twelve steps down from 9 are three too many. The single step up afterwards gives 1, so the
    // extra ones were not stored.
    for (int i = 0; i < 12; ++i)
        f.bajaNivel();
    EXPECT_EQ(f.nivel, 0);
    f.subeNivel();
    EXPECT_EQ(f.nivel, 1);
}

TEST(FormularioCompresion, ChosenFilesOnceAndMasksAsTyped) {
    FormularioCompresion f{ZipOptions{}};
    f.anadeElegidos({"/d/a.db", "/d/b.db"});
    // /d/a.db is already listed and is skipped, while the repeated mask below is kept and the
    // empty one ignored.
    f.anadeElegidos({"/d/a.db", "/d/c.db"});
    f.anadeComodin(QStringLiteral("*.DB"));
    f.anadeComodin(QStringLiteral("*.DB"));
    f.anadeComodin(QString());
    EXPECT_EQ(f.ficheros, (QStringList{"/d/a.db", "/d/b.db", "/d/c.db", "*.DB", "*.DB"}));
    f.eliminaFichero(1);
    // A position past the end changes nothing.
    f.eliminaFichero(99);
    EXPECT_EQ(f.ficheros, (QStringList{"/d/a.db", "/d/c.db", "*.DB", "*.DB"}));
    f.borraLista();
    EXPECT_EQ(f.compruebaAceptar(), QStringLiteral("No hay archivos seleccionados"));
    f.anadeComodin(QStringLiteral("*.*"));
    EXPECT_FALSE(f.compruebaAceptar());
}

TEST(FormularioCompresion, StoredPathsDriveRelativePathsAndVolumes) {
    ZipOptions o;
    o.guardaRutas = true;
    o.guardaVolumenes = true;
    FormularioCompresion f(o);
    EXPECT_TRUE(f.guardaVolumenes);
    EXPECT_FALSE(f.rutasRelativasHabilitada()) << "no root folder";
    f.raiz = QStringLiteral("/datos");
    EXPECT_TRUE(f.rutasRelativasHabilitada());
    // Switching paths off also clears the volume choice, not just its enabled state.
    f.cambiaGuardaRutas(false);
    EXPECT_FALSE(f.rutasRelativasHabilitada());
    EXPECT_FALSE(f.guardaVolumenesHabilitado());
    EXPECT_FALSE(f.guardaVolumenes);
}

TEST(FormularioCompresion, StoreCopiesTheChoicesAndBlockSizesByMode) {
    ZipOptions o;
    o.libresPrimerDisco = 25000;
    o.zipInfoPrimerDisco = true;
    FormularioCompresion f(o);
    f.activa();
    f.anadeComodin(QStringLiteral("*.*"));
    f.nivel = 9;
    f.recursivo = true;
    f.zipInfoPrimerDisco = false;
    f.clave = QStringLiteral("k");
    ASSERT_FALSE(f.guardaEn(o));
    EXPECT_EQ(o.ficheros, QStringList{"*.*"});
    EXPECT_EQ(o.nivel, 9);
    EXPECT_TRUE(o.recursivo);
    EXPECT_EQ(o.clave, QStringLiteral("k"));
    EXPECT_EQ(o.multiModo, Modo::Ninguno);
    // The form says false by now, but this mode does not copy it.
    EXPECT_TRUE(o.zipInfoPrimerDisco) << "mmNone keeps the multi-volume sizes";
    EXPECT_EQ(o.libresPrimerDisco, 25000);

    f.cambiaMultiModo(Modo::Span);
    // Set after the mode, because changing the mode replaces this text.
    f.textoPrimerBloque = QStringLiteral("1200");
    ASSERT_FALSE(f.guardaEn(o));
    EXPECT_EQ(o.libresPrimerDisco, 1200);
    EXPECT_FALSE(o.zipInfoPrimerDisco);

    f.cambiaMultiModo(Modo::Bloques);
    f.textoPrimerBloque = QStringLiteral("100000");
    f.textoBloque = QStringLiteral("abc");
    f.nivel = 2;
    const ZipOptions antes = o;
    // The first size is valid and the second is not, yet nothing is copied: the level stays 9, not
    // 2.
    EXPECT_EQ(f.guardaEn(o), QStringLiteral("'abc' no es un valor entero válido"));
    EXPECT_EQ(o.nivel, antes.nivel) << "nothing stored";
    f.textoBloque = QStringLiteral("50000");
    ASSERT_FALSE(f.guardaEn(o));
    // Bloques stores the first text in primerBloque, where Span used libresPrimerDisco.
    EXPECT_EQ(o.primerBloque, 100000);
    EXPECT_EQ(o.tamanoBloque, 50000);
    EXPECT_EQ(o.multiModo, Modo::Bloques);
}
