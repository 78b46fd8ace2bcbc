/*
 * Tests the CD dialogs against a fake recorder whose disc, track table and folders are plain data
 * set by the fixture. The session report is built from that data and feeds the session list, which
 * hands the chosen session number to a callback. The session browser and the layout editor show
 * the recorder's folders and send extractions and deletions back to it. Those requests are checked
 * in the recorder's call log, and the boxes shown to the user in the scripted messages. The last
 * tests cover the read-only capabilities window and the advanced recording options.
 */
#include "backup/informacion_disco.h"
#include "backup/ui/arbol_sesion.h"
#include "backup/ui/caracteristicas_unidad.h"
#include "backup/ui/editor_disposicion.h"
#include "backup/ui/opciones_avanzadas.h"
#include "backup/ui/sesiones_disco.h"
#include "grabadora_falsa.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Joins rows into one string so that a failed comparison prints readable text. A single string
// converts to a one-row list, so both sides can be written either way.
std::string texto(const QStringList &lista) { return lista.join(u'\n').toStdString(); }

// Turns each top-level row into its first `columnas` cells joined by a bar. Empty cells are kept:
// a folder with no date gives "docs| < DIR > |".
QStringList filas(const QTreeWidget &rejilla, int columnas) {
    QStringList lista;
    for (int i = 0; i < rejilla.topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < columnas; ++c)
            celdas << rejilla.topLevelItem(i)->text(c);
        lista << celdas.join(u'|');
    }
    return lista;
}

// Computes the block address from minutes, seconds and frames: 75 frames a second, less the 150
// frames before block 0. So 0:02:00 gives 0, 2:34:00 gives 11400 and 4:28:50 gives 20000.
EntradaToc toc(int pista, int m, int s, int f) { return {pista, (m * 60 + s) * 75 + f - 150, m, s, f}; }

struct DialogosCd : ::testing::Test {
    DialogosCd() {
        guiApplication();
        InformacionDisco disco;
        disco.medio = TipoMedio::CdR;
        disco.capacidadBloques = 359847;
        disco.bloquesUsados = 1000;
        // Capacity less the 1000 used blocks. At 2048 bytes a block this is about 700.9 MB, listed
        // as 700 MB.
        disco.bloquesLibres = 358847;
        disco.primeraPista = 1;
        disco.ultimaPista = 3;
        g.disco = disco;
        // Track 3 carries just its number, and the final entry gives the start shown for the free
        // space.
        g.toc = {{1, toc(1, 0, 2, 0)}, {2, toc(2, 2, 34, 0)}, {3, EntradaToc{3}}, {kPistaFinal, toc(kPistaFinal, 4, 28, 50)}};
        g.volumenes = {{1, 500}, {2, 0}};
        // The root holds one folder and one file, and the folder is empty, so the dialogs meet all
        // three cases.
        EntradaDisposicion docs{QStringLiteral("docs"), 0, {}, true, true};
        EntradaDisposicion a{QStringLiteral("a.txt"), 3000, QDateTime(QDate(2024, 1, 31), QTime(10, 0, 5)), false, true};
        g.carpetas = {{QStringLiteral("/"), {docs, a}}, {QStringLiteral("/docs"), {}}};
    }

    GrabadoraFalsa g;
    ScriptedMessages mensajes;
};

TEST_F(DialogosCd, SessionRowsGiveEachReadableTrackThenTheFreeSpace) {
    const InformeSesiones informe = leeSesiones(g);
    // Track 3 has no usable start; track 2's volume descriptor cannot be read.
    EXPECT_EQ(texto(informe.filas), texto({"  001      00:02:00     1 MB", "  002      02:34:00  ???? MB", " Free      04:28:50   700 MB"}));
    EXPECT_EQ(informe.medio, QStringLiteral("CD-R"));

    // Without the final entry the free row falls back to a zero start, but keeps its size, which
    // does not depend on that entry.
    g.toc.remove(kPistaFinal);
    EXPECT_EQ(leeSesiones(g).filas.last(), QStringLiteral(" Free      00:00:00   700 MB"));
    // With no disc information the report is a single error row.
    g.disco.reset();
    EXPECT_EQ(texto(leeSesiones(g).filas), "Error obteniendo información");
}

TEST_F(DialogosCd, OnlyASessionRowOpensTheSessionBrowser) {
    QList<int> abiertas;
    TfrmSessions dialogo(leeSesiones(g), [&abiertas](int s) { abiertas << s; });
    EXPECT_EQ(hijoNombrado<QLabel>(dialogo, "lHeading")->text(), QStringLiteral(" Numero     Inicio     Tamaño"));
    auto *ver = hijoNombrado<QPushButton>(dialogo, "bViewFiles");
    // No row is selected yet, so the button asks for one and does not call back.
    ver->click();
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Seleccione una sesión de la lista")});
    dialogo.lista()->setCurrentRow(2); // the free space
    ver->click();
    dialogo.lista()->setCurrentRow(1);
    ver->click();
    // Row 1 opened session 2, and the free-space row before it added nothing.
    EXPECT_EQ(abiertas, QList<int>{2});

    // Here the free space is the first row, so treating row 0 as session 1 would be caught.
    TfrmSessions solo(InformeSesiones{{QStringLiteral(" Free      00:00:00   700 MB")}}, [&abiertas](int s) { abiertas << s; });
    solo.lista()->setCurrentRow(0);
    solo.verArchivos();
    EXPECT_EQ(abiertas, QList<int>{2});
}

TEST_F(DialogosCd, TheSessionBrowserListsAndExtracts) {
    TempFolder trabajo;
    TempFolder elegida;
    auto *arbol = new TfrmTree(g, trabajo.path());
    arbol->eligeCarpeta = [&elegida](QWidget *) { return elegida.path(); };
    ASSERT_EQ(arbol->arbol()->topLevelItemCount(), 1);
    QTreeWidgetItem *raiz = arbol->arbol()->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("CDROOT"));
    ASSERT_EQ(raiz->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("docs"));
    EXPECT_EQ(texto(filas(*arbol->rejilla(), 2)), texto({" 1 docs| < DIR > ", " 2 a.txt|     3000"}));

    // A folder is refused before any name is asked for; the single prompt counted further down
    // proves it.
    arbol->extraeFila(arbol->rejilla()->topLevelItem(0));
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("No puede extraerse un directorio, docs es un directorio")});

    // The typed name replaces the file's own, and the target is the work folder given to the
    // constructor.
    mensajes.service.queuePromptAnswer({true, QStringLiteral("copia.txt")});
    arbol->extraeFila(arbol->rejilla()->topLevelItem(1));
    ASSERT_EQ(mensajes.service.prompts().size(), 1);
    EXPECT_EQ(mensajes.service.prompts().at(0), (PromptRequest{"Extraer archivo", "Introduzca nombre y destino", "a.txt"}));
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("extraeArchivo /a.txt ") + trabajo.filePath(QStringLiteral("copia.txt")));

    // This button takes the folder from the chooser hook and keeps the file's own name. It then
    // shows the file being extracted as its caption.
    hijoNombrado<QPushButton>(*arbol, "Msg")->click();
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("extraeArchivo /a.txt ") + elegida.filePath(QStringLiteral("a.txt")));
    EXPECT_EQ(hijoNombrado<QPushButton>(*arbol, "Msg")->text(), QStringLiteral("Extrayendo a.txt"));

    arbol->arbol()->setCurrentItem(raiz->child(0));
    // Two empty cells joined by the bar, so the grid has one blank row and not zero rows.
    EXPECT_EQ(texto(filas(*arbol->rejilla(), 2)), "|") << "an empty folder gives one empty row";
    delete arbol;
}

TEST_F(DialogosCd, TheLayoutEditorTakesFilesAndFoldersOut) {
    TfrmDiscLayout editor(g);
    EXPECT_EQ(texto(filas(*editor.rejilla(), 3)), texto({"docs| < DIR > |", "a.txt|     3000|01-31-2024 10:00:05"}));

    editor.rejilla()->setCurrentItem(editor.rejilla()->topLevelItem(0));
    // The file command refuses a folder and points the user to the tree, where folders are
    // deleted.
    editor.borraArchivo();
    EXPECT_EQ(mensajes.textos(),
              QStringList{QStringLiteral("No puede eliminar el directorio, docs es un directorio, utilice el arbol para borrarlo")});
    editor.rejilla()->setCurrentItem(editor.rejilla()->topLevelItem(1));
    editor.borraArchivo();
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("eliminaArchivo /a.txt"));

    editor.borraCarpeta(); // the root stays
    EXPECT_FALSE(g.llamadas.last().startsWith(QStringLiteral("eliminaCarpeta")));
    // The tree's selection, not the grid's, decides which folder goes.
    editor.arbol()->setCurrentItem(editor.arbol()->topLevelItem(0)->child(0));
    editor.borraCarpeta();
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("eliminaCarpeta /docs"));
}

TEST_F(DialogosCd, CapabilitiesShowWhatTheDriveDoes) {
    // Reset first, so that the one capability set next is the only box that may be ticked.
    g.capacidadesUnidad = {};
    g.capacidadesUnidad.escribeCdr = true;
    TForm2 dialogo(g);
    // The dialog is on the stack; deleting itself on close would free memory it does not own.
    dialogo.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Caracteristicas dispositivo"));
    EXPECT_EQ(hijoNombrado<QLabel>(dialogo, "Label1")->text(), QStringLiteral("  FALSA  GRABADORA 8X"));
    EXPECT_EQ(hijoNombrado<QLabel>(dialogo, "Label2")->text(), QStringLiteral("Veloc.Max Escritura: 8x"));
    EXPECT_EQ(hijoNombrado<QLabel>(dialogo, "Label3")->text(), QStringLiteral("Veloc.Max Lectura  : 48x"));
    QStringList marcadas;
    for (const QCheckBox *c : dialogo.findChildren<QCheckBox *>()) {
        // The boxes report what the drive can do and must not be changeable.
        EXPECT_FALSE(c->isEnabled());
        if (c->isChecked())
            marcadas << c->text();
    }
    EXPECT_EQ(marcadas, QStringList{QStringLiteral("Escribe CDR")});
}

} // namespace

namespace {

TEST_F(DialogosCd, AdvancedOptionsStartFromTheDefaultsAndTheBootImageIsChosen) {
    TfrmSettings dialogo;
    dialogo.carga(OpcionesGrabacion{}, false);
    EXPECT_EQ(hijoNombrado<QLineEdit>(dialogo, "eVolLabel")->text(), QStringLiteral("DIVIVI DE SEGURIDAD"));
    EXPECT_EQ(hijoNombrado<QLabel>(dialogo, "lCacheSize")->text(), QStringLiteral(" 4 MB"));
    EXPECT_FALSE(hijoNombrado<QCheckBox>(dialogo, "cUnderrun")->isEnabled());
    EXPECT_FALSE(hijoNombrado<QLineEdit>(dialogo, "eSession")->isEnabled());

    auto *arranque = hijoNombrado<QCheckBox>(dialogo, "cBoot");
    // An empty path stands for a cancelled chooser.
    dialogo.eligeImagenArranque = [](QWidget *, const QString &) { return QString(); };
    arranque->click();
    EXPECT_FALSE(arranque->isChecked()) << "cancelling the chooser unchecks it";
    dialogo.eligeImagenArranque = [](QWidget *, const QString &) { return QStringLiteral("/discos/arranque.img"); };
    arranque->click();
    EXPECT_TRUE(arranque->isChecked());
    EXPECT_EQ(hijoNombrado<QLabel>(dialogo, "Label2")->text(), QStringLiteral("/discos/arranque.img"));

    // The slider counts megabytes and the option holds bytes: 16 becomes 16777216.
    hijoNombrado<QSlider>(dialogo, "sCacheSize")->setValue(16);
    // Accepting comes before the options are read back.
    dialogo.accept();
    EXPECT_EQ(dialogo.opciones().kit.tamanoCache, 16 * 1048576);
    EXPECT_TRUE(dialogo.opciones().arranque);
    EXPECT_EQ(dialogo.opciones().kit.imagenArranque, QStringLiteral("/discos/arranque.img"));
    EXPECT_EQ(dialogo.sesionImportar(), 0);
}

} // namespace
