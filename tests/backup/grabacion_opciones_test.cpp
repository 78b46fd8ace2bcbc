/*
 * Checks how the burning options travel between MCDB.ini and OpcionesGrabacion. lee takes the path
 * and a set of values to fall back on, guarda writes the options to the same file, and the keys
 * sit in its [Options] section. The tests either write the INI text by hand and read it, or save a
 * struct and compare it with what comes back. One test leaves the INI file aside and checks the
 * paths worked out from CarpetasCopia.
 */
#include "backup/carpetas_copia.h"
#include "backup/grabacion_opciones.h"
#include "core/ini_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

struct OpcionesMcdb : ::testing::Test {
    TempFolder carpeta;
    // Members are built in declaration order, so carpeta has to stay above ini, whose initialiser
    // asks it for a path.
    QString ini = carpeta.filePath(QStringLiteral("MCDB.ini"));
};

} // namespace

TEST_F(OpcionesMcdb, NoFileGivesTheDefaults) {
    const OpcionesGrabacion o = OpcionesGrabacion::lee(ini, {});
    EXPECT_EQ(o, OpcionesGrabacion{});
    // The comparison above would still pass if a default changed in the struct itself; the
    // literals from here on pin the values.
    EXPECT_EQ(o.guardarCamino, GuardarCamino::NoGuardar);
    EXPECT_EQ(o.kit.volumen, QStringLiteral("DIVIVI DE SEGURIDAD"));
    EXPECT_EQ(o.kit.tamanoCache, 4194304);
    EXPECT_EQ(o.kit.sistema, QStringLiteral(" "));
    EXPECT_EQ(o.kit.editor, QStringLiteral("Binary Magic"));
    EXPECT_EQ(o.kit.preparador, QStringLiteral("Magic CD/DVD Burner"));
    EXPECT_TRUE(o.kit.hacerOpc);
    EXPECT_TRUE(o.kit.proteccionUnderrun);
    EXPECT_FALSE(o.kit.cerrarDisco);
    EXPECT_EQ(o.textoSesion, QStringLiteral("0"));
}

TEST_F(OpcionesMcdb, TheThreePathStatesRoundTrip) {
    // The same file is saved over and over, so each save must replace the SavePath left by the one
    // before.
    for (const GuardarCamino g :
         {GuardarCamino::NoGuardar, GuardarCamino::Guardar, GuardarCamino::CaminoCompleto}) {
        OpcionesGrabacion o;
        o.guardarCamino = g;
        ASSERT_TRUE(o.guarda(ini));
        EXPECT_EQ(OpcionesGrabacion::lee(ini, {}).guardarCamino, g);
    }
    // The file still holds the last state of the loop, so CaminoCompleto has to stay at the end of
    // the list.
    EXPECT_EQ(IniFile(ini).readString(QStringLiteral("Options"), QStringLiteral("SavePath")),
              QStringLiteral("GRAYED"));
}

TEST_F(OpcionesMcdb, SavePathTextsAsOlderFilesWroteThem) {
    const struct {
        const char *texto;
        GuardarCamino estado;
    } casos[] = {{"GRAYED", GuardarCamino::CaminoCompleto},
                 {"grayed", GuardarCamino::CaminoCompleto},
                 {"CHECKED", GuardarCamino::Guardar},
                 {"Checked", GuardarCamino::Guardar},
                 {"1", GuardarCamino::Guardar},
                 {"0", GuardarCamino::NoGuardar},
                 {"UNCHECKED", GuardarCamino::NoGuardar},
                 {"", GuardarCamino::NoGuardar},
                 {"cualquiera", GuardarCamino::NoGuardar}};
    // Upper and lower case are alike and "1" counts as Guardar, while a text outside the known
    // words falls to NoGuardar.
    for (const auto &c : casos) {
        carpeta.writeFile(QStringLiteral("MCDB.ini"), QByteArray("[Options]\nSavePath=") + c.texto + "\n");
        EXPECT_EQ(OpcionesGrabacion::lee(ini, {}).guardarCamino, c.estado) << c.texto;
    }
}

TEST_F(OpcionesMcdb, EveryOptionRoundTrips) {
    OpcionesGrabacion o;
    o.archivar = true;
    // Needed for the session text to survive: without import the reader gives "0", not the "3" set
    // below.
    o.importarSesion = true;
    o.textoSesion = QStringLiteral("3");
    o.isoRapido = true;
    o.expulsar = true;
    o.mostrarArchivos = true;
    o.arranque = true;
    o.kit.cerrarPista = false;
    o.kit.cerrarDisco = true;
    o.kit.joliet = false;
    o.kit.pruebaEscritura = true;
    o.kit.hacerOpc = false;
    o.kit.imagenArranque = QStringLiteral("/boot/disco.img");
    o.kit.volumen = QStringLiteral("COPIA LUNES");
    o.kit.tamanoCache = 16 * 1048576;
    ASSERT_TRUE(o.guarda(ini));
    EXPECT_EQ(OpcionesGrabacion::lee(ini, {}), o);
    // A round trip passes with any spelling that both sides share; reading the raw text pins "1"
    // and "0" as the stored form.
    const IniFile f(ini);
    EXPECT_EQ(f.readString(QStringLiteral("Options"), QStringLiteral("ArchiveFiles")), QStringLiteral("1"));
    EXPECT_EQ(f.readString(QStringLiteral("Options"), QStringLiteral("JolietFS")), QStringLiteral("0"));
    EXPECT_EQ(f.readString(QStringLiteral("Options"), QStringLiteral("Bootable")), QStringLiteral("1"));
}

TEST_F(OpcionesMcdb, TheSessionNumberIsReadOnlyWithImport) {
    // Both files carry SessionNo=4 and differ only in ImportSession, so the change from "0" to "4"
    // can come only from that key.
    carpeta.writeFile(QStringLiteral("MCDB.ini"), "[Options]\nImportSession=0\nSessionNo=4\n");
    EXPECT_EQ(OpcionesGrabacion::lee(ini, {}).textoSesion, QStringLiteral("0"));
    carpeta.writeFile(QStringLiteral("MCDB.ini"), "[Options]\nImportSession=1\nSessionNo=4\n");
    EXPECT_EQ(OpcionesGrabacion::lee(ini, {}).textoSesion, QStringLiteral("4"));
}

TEST_F(OpcionesMcdb, AbsentKeysKeepTheCurrentValues) {
    carpeta.writeFile(QStringLiteral("MCDB.ini"), "[Options]\nEjectDisc=1\n");
    OpcionesGrabacion actuales;
    // Neither this value nor the volume name is in the file, so they can reach the result only
    // through the second argument of lee.
    actuales.mostrarArchivos = true;
    actuales.kit.volumen = QStringLiteral("OTRO");
    const OpcionesGrabacion o = OpcionesGrabacion::lee(ini, actuales);
    EXPECT_TRUE(o.expulsar);
    EXPECT_TRUE(o.mostrarArchivos);
    EXPECT_EQ(o.kit.volumen, QStringLiteral("OTRO"));
}

TEST_F(OpcionesMcdb, FilesLieBesideTheBackupSettings) {
    // The first folder is for data and receives the ISO file; the second is the user's and
    // receives the options and the list of archived files.
    const CarpetasCopia c = CarpetasCopia::desde(carpeta.filePath(QStringLiteral("datos")),
                                                 carpeta.filePath(QStringLiteral("usuario")));
    EXPECT_EQ(rutaOpcionesGrabacion(c), carpeta.filePath(QStringLiteral("usuario/MCDB.ini")));
    EXPECT_EQ(rutaManifiestoGrabacion(c),
              carpeta.filePath(QStringLiteral("usuario/grabacion_archivados.txt")));
    EXPECT_EQ(rutaIsoPorDefecto(c), carpeta.filePath(QStringLiteral("datos/zip/abc.iso")));
}

TEST_F(OpcionesMcdb, PseudoDrivesAreFilesOnly) {
    // The list is split at ';'. Of its four entries two survive: /dev/sr0 lacks the stdio: prefix,
    // and a bare stdio: names no file.
    carpeta.writeFile(QStringLiteral("MCDB.ini"),
                      "[Options]\nPseudoUnidades=stdio:/tmp/a.img; /dev/sr0 ;stdio:;stdio:/tmp/b.img\n");
    const OpcionesGrabacion o = OpcionesGrabacion::lee(ini, {});
    EXPECT_EQ(o.pseudoUnidades, (QStringList{"stdio:/tmp/a.img", "stdio:/tmp/b.img"}));
    ASSERT_TRUE(o.guarda(ini));
    EXPECT_EQ(OpcionesGrabacion::lee(ini, {}), o);
}
