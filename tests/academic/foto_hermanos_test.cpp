// The student's photo (shrunk into its frame, saved under the student's code, shown, cleared,
// viewed from the list, printed on the card) and the student's siblings.

#include "academic/foto_alumno.h"
#include "academic/ui/brwalum.h"
#include "academic/ui/brwhermanos.h"
#include "academic/ui/dlgalum1.h"
#include "academic/ui/dlgfotoalu.h"
#include "academic/ui/dlghermanos.h"
#include "academic/ui/impresion_alumno.h"
#include "academic/ui/panel_foto_alumno.h"
#include "academic/ui/panel_hermanos.h"
#include "academic_fixture.h"
#include "data/calc_rules.h"
#include "data/rutas.h"
#include "framework/caja_imagen.h"
#include "framework/db_edit.h"
#include "printing/informe.h"
#include "printing/plantillas_por_defecto.h"

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace academico {
namespace {

// ---- The rules -------------------------------------------------------------------------------

TEST(FotoAlumno, APictureShrinksIntoTheFrameKeepingItsProportions) {
    // The frame is 400 x 285 and the height is fitted first. 1600 x 1200 becomes 1600 * 285 / 1200
    // = 380 wide. 2000 x 300 becomes 1900 x 285, still too wide, and then 400 x 60. 4000 x 3 would
    // end 0.3 high and is raised to 1. The last row expects a default QSize, which is invalid, and
    // not one of 0 x 0.
    const struct {
        QSize imagen;
        QSize guardada;
    } casos[] = {
        {{1600, 1200}, {380, 285}}, // too high: the height decides
        {{300, 200}, {300, 200}},   // fits: unchanged
        {{2000, 300}, {400, 60}},   // too high, then still too wide
        {{400, 285}, {400, 285}},
        {{4000, 3}, {400, 1}},      // never a side of no pixels
        {{3, 4000}, {1, 285}},
        {{0, 0}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.imagen.width());
        EXPECT_EQ(foto_alumno::tamanoEnMarco(caso.imagen), caso.guardada);
    }
}

// The side with the smaller ratio decides. 168 / 380 is 44.2 %, less one gives 43; 233 / 300 is
// 77.7 %, which gives 77, so the result is rounded to the nearest and not cut, as cutting would
// give 76. One side of 0 is enough for no zoom, which also avoids dividing by it.
TEST(FotoAlumno, TheFitZoomIsOnePercentShortOfTheNarrowerSideAndNoneWithoutPixels) {
    EXPECT_EQ(foto_alumno::zoomAjustado({380, 285}, {168, 183}), 43);
    EXPECT_EQ(foto_alumno::zoomAjustado({300, 200}, {233, 167}), 77);
    EXPECT_EQ(foto_alumno::zoomAjustado({0, 0}, {168, 183}), std::nullopt);
    EXPECT_EQ(foto_alumno::zoomAjustado({0, 10}, {168, 183}), std::nullopt);
}

// The code becomes part of a file name, so separators, dots and blanks are refused outright and
// not replaced. The second argument is the picture number in the name, and it is 1 when left out.
TEST(FotoAlumno, OnlyACodeOfLettersAndDigitsNamesAPhoto) {
    EXPECT_EQ(foto_alumno::nombreFichero("A101"), QString("V_A101_1.jpg"));
    EXPECT_EQ(foto_alumno::nombreFichero("00007", '2'), QString("V_00007_2.jpg"));
    for (const char* codigo : {"", "..", "A/1", "A\\1", "A 1", "A.1"})
        EXPECT_EQ(foto_alumno::nombreFichero(codigo), std::nullopt) << codigo;
}

// A name with any folder part gives an empty path; it is not cut down to its last part.
// Backslashes and drive letters are refused too, even on systems where they are ordinary
// characters in a file name.
TEST(FotoAlumno, OnlyABareFileNameIsLookedForInThePhotoFolder) {
    EXPECT_EQ(foto_alumno::rutaEnCarpeta("/f/fotos", "V_A1_1.jpg"), QString("/f/fotos/V_A1_1.jpg"));
    for (const char* foto : {"", "../x.jpg", "..", "sub/x.jpg", "/etc/x.jpg", "c:\\x.jpg", "..\\x.jpg"})
        EXPECT_TRUE(foto_alumno::rutaEnCarpeta("/f/fotos", foto).isEmpty()) << foto;
}

// ---- The windows -----------------------------------------------------------------------------

class StudentPhoto : public AcademicWindows {
protected:
    // The paths must point into the temporary root before anything asks rutas() for a folder, or
    // the test would work in other folders. The photo folder is created here because the tests put
    // pictures straight into it. The student added last stays current, so several tests edit it
    // without locating it.
    void SetUp() override {
        AcademicWindows::SetUp();
        registerCalcRules();
        grant(1, "Alumnos", "VMFBI");
        inicializarrutas(root.path());
        ASSERT_TRUE(QDir().mkpath(rutas().dirfotos));
        add(alumnos(), {{"Codigo", "A101"}, {"Nombre", "ANA"}, {"Pc", 1}});
    }

    engine::Table& alumnos() { return dm1()->dataset("alumnos"); }

    // A JPEG of that size made for the test, outside the photo folder.
    QString jpeg(int ancho, int alto, const QString& nombre = "origen.jpg") {
        // The name is relative to the root, so "fotos/V_A101_1.jpg" puts a stored photo in place
        // without going through the dialog.
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        imagen.fill(Qt::darkCyan);
        const QString ruta = root.filePath(nombre);
        QImageWriter escritor(ruta, "jpg");
        EXPECT_TRUE(escritor.write(imagen)) << escritor.errorString().toStdString();
        return ruta;
    }

    // Takes the size from the file itself, not from the program. A missing or unreadable file
    // gives an invalid size, so comparing it also proves that the file is there.
    static QSize tamanoEnDisco(const QString& ruta) { return QImageReader(ruta).size(); }
    QString fotoGuardada(const QString& nombre) const { return QDir(rutas().dirfotos).filePath(nombre); }

    std::unique_ptr<Tdlgalum1> ficha(const QString& codigo) { return fichaAlumno(codigo); }

    // "Cargar desde fichero" choosing `fichero` without a dialog; the messages it gave, and
    // whether it asked for a file at all.
    QStringList carga(Tdlgalum1& dialogo, const QString& fichero, bool* pedido = nullptr) {
        // The replaced chooser stays in the panel after this returns, so whatever pedido points to
        // must still exist if babrir is clicked again. An unchanged *pedido means the panel gave
        // up before asking for a file.
        const qsizetype antes = user.service.messages().size();
        dialogo.fotografia->eligeFichero = [fichero, pedido](QWidget*) {
            if (pedido)
                *pedido = true;
            return fichero;
        };
        dialogo.fotografia->babrir->click();
        return mensajesDesde(antes);
    }

    // The card template the program ships, as the student list prints it.
    static bool cargaCarnet(printing::Informe& informe) {
        // The templates have to be installed first, since the report is then read from the reports
        // folder.
        printing::instalaPlantillasPorDefecto();
        return informe.carga(QDir(rutas().dirinformes).filePath(printing::plantillaPorDefecto("Palmacen")));
    }

    QString photoGuardada(const QString& codigo) {
        // Returns the row as "code | photo", or an empty string when no row has the code, so a
        // lost student fails the comparison instead of crashing it.
        return filas("alumnos.db", {"Codigo", "Photo"}).filter(codigo + " |").value(0);
    }
};

// Three loads in one dialog, each replacing the one before. The row names the final file at once,
// but the picture waits under another name until OK, so the folder holds one file after every load
// and never a pile of abandoned ones.
TEST_F(StudentPhoto, ALoadedPictureIsSavedShrunkUnderTheStudentsCodeAndNamedInPhoto) {
    const struct {
        QSize origen;
        QSize guardada;
    } casos[] = {{{1600, 1200}, {380, 285}}, {{300, 200}, {300, 200}}, {{2000, 300}, {400, 60}}};
    auto dialogo = ficha("A101");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.origen.width());
        EXPECT_EQ(carga(*dialogo, jpeg(caso.origen.width(), caso.origen.height())), QStringList());
        EXPECT_EQ(dialogo->fotografia->foto1->imagen().size(), caso.guardada);
        EXPECT_TRUE(dialogo->fotografia->elegida());
        EXPECT_EQ(alumnos().field("Photo").asString(), "V_A101_1.jpg");
        // Until the student is saved the picture only waits: one file, not yet the photo's.
        EXPECT_FALSE(QFile::exists(fotoGuardada("V_A101_1.jpg")));
        EXPECT_EQ(QDir(rutas().dirfotos).entryList(QDir::Files).size(), 1);
    }
    // The last picture, 400 x 60, fits the 168 x 183 box at 41 %.
    EXPECT_EQ(dialogo->fotografia->foto1->zoom(), 41);
    // OK is the step that gives the waiting picture its final name; afterwards that must be the
    // only file in the folder.
    dialogo->aceptar()->click();
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(photoGuardada("A101"), "A101 | V_A101_1.jpg");
    // The last one loaded, read back here apart from the program.
    EXPECT_EQ(QDir(rutas().dirfotos).entryList(QDir::Files), QStringList{"V_A101_1.jpg"});
    EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_A101_1.jpg")), QSize(400, 60));
    EXPECT_EQ(QImageReader(fotoGuardada("V_A101_1.jpg")).format(), "jpeg");
}

// A101 has a 300 x 200 photo. A picture loaded and then given up (the dialog cancelled, moved to
// another student, or the row held by another desktop) leaves that photo as it was, and no file
// behind.
TEST_F(StudentPhoto, APictureNotSavedWithTheStudentLeavesTheStoredPhoto) {
    // The student that the move to the next record lands on.
    add(alumnos(), {{"Codigo", "A102"}, {"Nombre", "BEA"}, {"Pc", 1}});
    // Sets the field and writes the file separately, so the stored photo does not depend on the
    // loading code under test.
    const auto conFoto = [&] {
        ASSERT_TRUE(alumnos().locate("Codigo", "A101"));
        alumnos().edit();
        alumnos().field("Photo").setValue("V_A101_1.jpg");
        alumnos().post();
        jpeg(300, 200, "fotos/V_A101_1.jpg");
    };
    // The exact list of files proves two things: the old photo is still there and the waiting
    // picture is gone. The size tells the photos apart, 300 x 200 for the stored one and 380 x 285
    // for the one loaded.
    const auto intacta = [&] {
        EXPECT_EQ(QDir(rutas().dirfotos).entryList(QDir::Files), QStringList{"V_A101_1.jpg"});
        EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_A101_1.jpg")), QSize(300, 200));
        EXPECT_EQ(photoGuardada("A101"), "A101 | V_A101_1.jpg");
    };
    conFoto();
    {
        SCOPED_TRACE("cancelled");
        auto dialogo = ficha("A101");
        EXPECT_EQ(carga(*dialogo, jpeg(1600, 1200)), QStringList());
        EXPECT_EQ(dialogo->fotografia->foto1->imagen().size(), QSize(380, 285)); // the waiting one shows
        user.service.queueAnswer(MessageButton::Yes);                             // "¿ Cancelar edición ?"
        dialogo->cancelar()->click();
        EXPECT_FALSE(dialogo->isVisible());
        // Checked while the dialog object still exists: the waiting file must go when the dialog
        // closes, not when it is destroyed.
        intacta();
    }
    {
        SCOPED_TRACE("moved to another student");
        auto dialogo = ficha("A101");
        EXPECT_EQ(carga(*dialogo, jpeg(1600, 1200)), QStringList());
        user.service.queueAnswer(MessageButton::Yes);
        dialogo->bproximoClick();
        EXPECT_EQ(alumnos().field("Codigo").asString(), "A102");
        // OK now saves A102. A picture still waiting from A101 would be stored under the wrong
        // student here and show up as a second file.
        dialogo->aceptar()->click();
        intacta();
    }
    {
        SCOPED_TRACE("held by another desktop");
        ASSERT_TRUE(alumnos().locate("Codigo", "A101"));
        // A second session that puts the row in edit before the dialog is opened, so the dialog
        // cannot get it for editing.
        auto otroEscritorio = CourseFixture::otroEscritorio();
        engine::Table ajena(*otroEscritorio, "alumnos.db");
        ajena.open();
        ASSERT_TRUE(ajena.findKey({"A101"}));
        ajena.edit();
        // Built straight over the row where alumnos() stands, which is not in edit.
        auto dialogo = std::make_unique<Tdlgalum1>();
        dialogo->show();
        // One message and no edit begun: the load is refused as a whole. Cancel then has nothing
        // to ask, so no answer is queued for it.
        EXPECT_EQ(carga(*dialogo, jpeg(1600, 1200)).size(), 1);
        EXPECT_FALSE(alumnos().isEditing());
        dialogo->cancelar()->click();
        ajena.cancel();
        intacta();
    }
}

// A new student typed with A101's code: its picture never replaces A101's photo; once given a
// code of its own, the picture is saved under that code.
TEST_F(StudentPhoto, ANewStudentWithAnotherStudentsCodeLeavesThatStudentsPhoto) {
    // The row added in SetUp is still the current one, so this edits A101.
    alumnos().edit();
    alumnos().field("Photo").setValue("V_A101_1.jpg");
    alumnos().post();
    jpeg(300, 200, "fotos/V_A101_1.jpg");

    auto dialogo = ficha({});
    // Set in the table and not typed, so the repeated code is met at OK and not when an edit is
    // left.
    alumnos().field("Codigo").setValue("A101");
    alumnos().field("Nombre").setValue("OTRA");
    EXPECT_EQ(carga(*dialogo, jpeg(1600, 1200)), QStringList());
    const qsizetype antes = user.service.messages().size();
    dialogo->aceptar()->click();
    // The repeated code stops the save with a message and the dialog stays open. The picture must
    // not have been moved into place before that, or A101 would already have lost its own.
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_FALSE(mensajesDesde(antes).isEmpty());
    EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_A101_1.jpg")), QSize(300, 200));

    // The picture was loaded while the code was A101. Both the stored name and the file must
    // follow the code the student has when saved, so the result is V_B202_1.jpg without loading it
    // again.
    alumnos().field("Codigo").setValue("B202");
    dialogo->aceptar()->click();
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(photoGuardada("B202"), "B202 | V_B202_1.jpg");
    EXPECT_EQ(photoGuardada("A101"), "A101 | V_A101_1.jpg");
    EXPECT_EQ(QDir(rutas().dirfotos).entryList(QDir::Files), (QStringList{"V_A101_1.jpg", "V_B202_1.jpg"}));
    EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_A101_1.jpg")), QSize(300, 200));
    EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_B202_1.jpg")), QSize(380, 285));
}

// The code is checked before a file is asked for, so the user does not choose a picture only to
// have it refused; pedido stays false to prove it.
TEST_F(StudentPhoto, AStudentWithoutACodeGetsNoPhotoFile) {
    auto dialogo = ficha({});
    bool pedido = false;
    EXPECT_EQ(carga(*dialogo, jpeg(300, 200), &pedido), QStringList{"Código no válido"});
    EXPECT_FALSE(pedido);
    EXPECT_TRUE(QDir(rutas().dirfotos).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(alumnos().field("Photo").asString().isEmpty());
}

// Three sources that give no picture: text under a .jpg name, an empty file and a path that does
// not exist. Each gives the same single message and leaves the stored file as it was.
TEST_F(StudentPhoto, APictureThatCannotBeReadOrSavedChangesNothing) {
    alumnos().edit();
    alumnos().field("Photo").setValue("V_A101_1.jpg");
    alumnos().post();
    jpeg(300, 200, "fotos/V_A101_1.jpg");
    QFile basura(root.filePath("basura.jpg"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no es una imagen");
    basura.close();
    QFile vacia(root.filePath("vacia.jpg"));
    ASSERT_TRUE(vacia.open(QIODevice::WriteOnly));
    vacia.close();

    auto dialogo = ficha("A101");
    for (const QString& origen : {basura.fileName(), vacia.fileName(), root.filePath("no-existe.jpg")}) {
        SCOPED_TRACE(origen.toStdString());
        EXPECT_EQ(carga(*dialogo, origen), QStringList{"Error al cargar foto"});
        EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_A101_1.jpg")), QSize(300, 200));
    }
    // Without the photo folder nothing can be written.
    ASSERT_TRUE(QDir(rutas().dirfotos).removeRecursively());
    EXPECT_EQ(carga(*dialogo, jpeg(1600, 1200)), QStringList{"Error al cargar foto"});
    EXPECT_EQ(alumnos().field("Photo").asString(), "V_A101_1.jpg");
}

// Clearing empties the field and the box, and saving stores that, but the picture file stays on
// disk at 380 x 285.
TEST_F(StudentPhoto, BorrarImagenEmptiesPhotoAndKeepsTheFile) {
    auto dialogo = ficha("A101");
    carga(*dialogo, jpeg(1600, 1200));
    dialogo->aceptar()->click();

    // The second dialog reads the photo from the folder, which shows that the first one stored it
    // in a form the panel can find again.
    dialogo = ficha("A101");
    EXPECT_EQ(dialogo->fotografia->foto1->imagen().size(), QSize(380, 285));
    dialogo->fotografia->bborrar->click();
    EXPECT_TRUE(dialogo->fotografia->foto1->imagen().isNull());
    dialogo->aceptar()->click();
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(photoGuardada("A101"), "A101 | ");
    EXPECT_EQ(tamanoEnDisco(fotoGuardada("V_A101_1.jpg")), QSize(380, 285));
}

// The first value is ignored because no box has been chosen; the click on vfoto1 chooses one.
TEST_F(StudentPhoto, TheZoomActsOnlyOnceABoxIsChosen) {
    auto dialogo = ficha("A101");
    PanelFotoAlumno& panel = *dialogo->fotografia;
    const int antes = panel.foto1->zoom();
    panel.ZoomEdit->setValue(150);
    EXPECT_EQ(panel.foto1->zoom(), antes);
    QTest::mouseClick(panel.vfoto1, Qt::LeftButton);
    // It has to differ from the 150 set before: a spin box reports no change when given the value
    // it already has, and the zoom would not move.
    panel.ZoomEdit->setValue(151);
    EXPECT_EQ(panel.foto1->zoom(), 151);
}

TEST_F(StudentPhoto, APhotoNameOutsideThePhotoFolderIsNeverRead) {
    // The file exists and is a good picture, so an empty box can only mean that the name was
    // refused, not that the file was missing.
    jpeg(300, 200, "x.jpg"); // beside the photo folder: "../x.jpg" from it
    alumnos().edit();
    alumnos().field("Photo").setValue("../x.jpg");
    alumnos().post();

    auto dialogo = ficha("A101");
    EXPECT_EQ(user.textos(), QStringList{" Error cargando imagen "});
    EXPECT_TRUE(dialogo->fotografia->foto1->imagen().isNull());
    dialogo->cancelar()->click();

    // Nor by the viewer of the list...
    Tbrwalum* w = (abrirbrowse<Tbrwalum>(), openers_detail::abierta<Tbrwalum>());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->table()->locate("Codigo", "A101"));
    // Set by the callback. Without it the test would also pass if the viewer never opened and none
    // of the checks inside had run.
    bool visto = false;
    cuandoAbra<Tdlgfotoalu>([&visto](Tdlgfotoalu& visor) {
        visto = true;
        EXPECT_TRUE(visor.foto->imagen().isNull());
        visor.aceptar()->click();
    });
    w->vfoto->trigger();
    EXPECT_TRUE(visto);
    // The viewer does open, because the field is not empty, and gives the same message as the
    // dialog: one from each, two in all.
    EXPECT_EQ(user.textos(), (QStringList{" Error cargando imagen ", " Error cargando imagen "}));

    // ...nor by the card, which falls back to the picture the row holds.
    printing::Informe informe;
    ASSERT_TRUE(cargaCarnet(informe));
    preparaFichaAlumno(informe, alumnos());
    // Preparing the report sets this hook, which fills in the picture for each row. The test calls
    // it by hand for the detail band, so no printing is needed to see which file would be used.
    ASSERT_TRUE(informe.antesDeBanda);
    informe.antesDeBanda(*informe.banda("detalle"));
    EXPECT_EQ(informe.componente("foto")->imageFile, QString());
}

// A101 has a photo and B2 has none. The same action must show the viewer for the first and do
// nothing, without a message, for the second.
TEST_F(StudentPhoto, TheListShowsTheCurrentStudentsPhotoAndOnlyWhenItHasOne) {
    jpeg(300, 200, "fotos/V_A101_1.jpg");
    alumnos().edit();
    alumnos().field("Photo").setValue("V_A101_1.jpg");
    alumnos().post();
    add(alumnos(), {{"Codigo", "B2"}, {"Nombre", "BEA"}, {"Pc", 1}});

    Tbrwalum* w = (abrirbrowse<Tbrwalum>(), openers_detail::abierta<Tbrwalum>());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->vfoto->toolTip(), "Ver fotografia alumno");
    ASSERT_TRUE(w->table()->locate("Codigo", "A101"));
    bool visto = false;
    cuandoAbra<Tdlgfotoalu>([&visto](Tdlgfotoalu& visor) {
        visto = true;
        EXPECT_EQ(visor.windowTitle(), "Foto alumno");
        EXPECT_FALSE(visor.cancelar()->isVisible());
        EXPECT_EQ(visor.foto->imagen().size(), QSize(300, 200));
        // The same fit as elsewhere: a picture 300 wide in a box 233 wide gives 77.7 %, less one
        // and rounded.
        EXPECT_EQ(visor.foto->zoom(), 77);
        visor.aceptar()->click();
    });
    w->vfoto->trigger();
    EXPECT_TRUE(visto);

    ASSERT_TRUE(w->table()->locate("Codigo", "B2"));
    w->vfoto->trigger(); // no photo: nothing opens
    // Had a viewer opened, it would be the active modal window or would have blocked the trigger
    // above.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(user.textos().isEmpty());

    // The card prints the photo of the folder.
    ASSERT_TRUE(w->table()->locate("Codigo", "A101"));
    printing::Informe informe;
    ASSERT_TRUE(cargaCarnet(informe));
    preparaFichaAlumno(informe, alumnos());
    informe.antesDeBanda(*informe.banda("detalle"));
    // The card gets the full path of the file in the photo folder, not the bare name stored in the
    // row.
    EXPECT_EQ(informe.componente("foto")->imageFile, fotoGuardada("V_A101_1.jpg"));
}

// ---- Siblings --------------------------------------------------------------------------------

class StudentSiblings : public AcademicWindows {
protected:
    // A link is a row with the owner of the list in Codigo and the sibling in Codh. D4 and C3
    // start out linked, which leaves A1 and B2 free to be joined by the tests.
    void SetUp() override {
        AcademicWindows::SetUp();
        registerCalcRules();
        grant(1, "Alumnos", "VMFBI");
        for (auto [codigo, nombre] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"A1", "ANA"}, {"B2", "BEA"}, {"C3", "CARLOS"}, {"D4", "DANI"}})
            add(alumnos(), {{"Codigo", codigo}, {"Nombre", nombre}, {"Pc", 1}});
        add(dm1()->dataset("lalumnos"), {{"Codigo", "D4"}, {"Codh", "C3"}}); // D4 owns a list
        dm1()->dataset("calu").refresh(); // as the watcher of changed tables does
    }

    engine::Table& alumnos() { return dm1()->dataset("alumnos"); }

    std::unique_ptr<Tdlgalum1> ficha(const QString& codigo) { return fichaAlumno(codigo); }

    // Types a code into the sibling edit and leaves it; the messages this gave.
    QStringList teclea(Tdlghermanos& dialogo, const QString& codigo) {
        const qsizetype antes = user.service.messages().size();
        // Focus changes reach the edits only while their window is active, and a dialog that has
        // just opened may not be active yet.
        if (!dialogo.isActiveWindow())
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        dialogo.vcodigo->setFocus();
        dialogo.vcodigo->selectAll();
        QTest::keyClick(dialogo.vcodigo, Qt::Key_Delete);
        QTest::keyClicks(dialogo.vcodigo, codigo);
        // Leaves the edit without pressing OK, so the check made on leaving is seen apart from the
        // one OK makes.
        dialogo.aceptar()->setFocus();
        // Lets the refusal put the focus back in the edit before the caller looks at where it is.
        QApplication::processEvents();
        return mensajesDesde(antes);
    }

    // Rows come in table order and are not sorted, so D4's link from SetUp stands first in the
    // expected lists.
    static QStringList enlaces() { return filas("lalumnos.db", {"Codigo", "Codh"}); }
};

// Runs the panel's three paths in turn: a new link after several refusals, a repeated sibling, and
// an edit that changes nothing. The links are read from the table after each one, so a refused
// attempt that left a row behind would show.
TEST_F(StudentSiblings, OnlyAStudentOfNoListNotTheStudentNorOneListedJoinsTheList) {
    auto dialogo = ficha("A1");
    PanelHermanos& panel = *dialogo->hermanos;
    EXPECT_EQ(panel.title(), " Hermanos(as) ");
    ASSERT_TRUE(panel.nuevo->isEnabled());

    const struct {
        const char* codigo;
        QStringList mensajes;
    } rechazos[] = {
        {"ZZ", {"Alumno no válido"}},
        {"D4", {"Alumno ya introducido"}}, // owns a list of its own
        {"A1", {"Alumno ya introducido"}}, // the student itself
    };
    // Registered before nuevo is clicked, since that click returns only when the sibling dialog
    // has closed. The checks inside therefore run in the middle of the click further down.
    cuandoAbra<Tdlghermanos>([&](Tdlghermanos& hermano) {
        EXPECT_EQ(hermano.windowTitle(), "Selección hermanos(as)");
        for (const auto& caso : rechazos) {
            SCOPED_TRACE(caso.codigo);
            EXPECT_EQ(teclea(hermano, caso.codigo), caso.mensajes);
            // A refused code brings the focus back to its edit, so the next one can be typed over
            // it.
            EXPECT_EQ(QApplication::focusWidget(), hermano.vcodigo);
        }
        // Typed in lower case and accepted; the link below is stored as B2.
        EXPECT_EQ(teclea(hermano, "b2"), QStringList());
        EXPECT_EQ(hermano.vnombre->text(), "BEA");
        hermano.aceptar()->click();
    });
    panel.nuevo->click();
    EXPECT_EQ(enlaces(), (QStringList{"D4 | C3", "A1 | B2"}));
    EXPECT_EQ(columna(panel.grid, 0), QStringList{"BEA"});

    // The same sibling twice: refused, and OK keeps the dialog open until Cancel.
    cuandoAbra<Tdlghermanos>([&](Tdlghermanos& hermano) {
        EXPECT_EQ(teclea(hermano, "B2"), QStringList{"Alumno ya introducido"});
        const qsizetype antes = user.service.messages().size();
        // OK repeats the check although leaving the edit has already complained, so the refused
        // code cannot be saved by simply pressing on.
        hermano.aceptar()->click();
        EXPECT_TRUE(hermano.isVisible());
        EXPECT_EQ(mensajesDesde(antes), QStringList{"Alumno ya introducido"});
        hermano.cancelar()->click();
    });
    // Used by the Cancel inside the callback, which asks because a code was typed.
    user.service.queueAnswer(MessageButton::Yes); // "¿ Cancelar edición ?"
    panel.nuevo->click();
    EXPECT_EQ(enlaces(), (QStringList{"D4 | C3", "A1 | B2"}));

    // The row edited keeps its own sibling.
    cuandoAbra<Tdlghermanos>([&](Tdlghermanos& hermano) {
        // B2 is already listed, but by the very row being edited, so the search for repeated
        // siblings has to leave that row out.
        EXPECT_EQ(teclea(hermano, "B2"), QStringList());
        hermano.aceptar()->click();
        EXPECT_FALSE(hermano.isVisible());
    });
    panel.editar->click();
    EXPECT_EQ(enlaces(), (QStringList{"D4 | C3", "A1 | B2"}));
}

// The edit is never entered, so the check on leaving does not run and OK is what has to catch the
// empty code. Cancel asks nothing here, as nothing was typed.
TEST_F(StudentSiblings, AnEmptySiblingIsNotSaved) {
    auto dialogo = ficha("A1");
    cuandoAbra<Tdlghermanos>([&](Tdlghermanos& hermano) {
        const qsizetype antes = user.service.messages().size();
        hermano.aceptar()->click();
        EXPECT_TRUE(hermano.isVisible());
        EXPECT_EQ(mensajesDesde(antes), QStringList{"Alumno no válido"});
        hermano.cancelar()->click();
    });
    dialogo->hermanos->nuevo->click();
    EXPECT_EQ(enlaces(), QStringList{"D4 | C3"});
}

TEST_F(StudentSiblings, ASiblingPickedFromHermanosIsCheckedWhenItsEditIsLeft) {
    auto dialogo = ficha("A1");
    cuandoAbra<Tdlghermanos>([&](Tdlghermanos& hermano) {
        // Registered inside the outer callback because the list opens from a button of the sibling
        // dialog, while that dialog is still open.
        cuandoAbra<Tbrwhermanos>([](Tbrwhermanos& lista) {
            EXPECT_EQ(lista.windowTitle(), "Hermanos");
            // Opened for picking, the list allows no changes to its rows.
            EXPECT_FALSE(lista.nuevo->isEnabled());
            EXPECT_FALSE(lista.editar->isEnabled());
            EXPECT_FALSE(lista.borrar->isEnabled());
            ASSERT_TRUE(lista.table()->locate("Codigo", "D4"));
            // Stands for opening the row in the grid, which here picks the student and hands the
            // code back to the edit.
            Q_EMIT lista.DBGrid1->openRequested();
        });
        const qsizetype antes = user.service.messages().size();
        hermano.bacti1->click();
        // The list took the activation with it. Without the dialog active again, moving the focus
        // would not count as leaving the edit.
        hermano.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&hermano));
        EXPECT_EQ(hermano.vcodigo->text(), "D4");
        EXPECT_EQ(hermano.focusWidget(), hermano.vcodigo);
        // Picking by itself checks nothing: D4, which owns a list, is written into the edit
        // without a message and refused when the focus moves on.
        EXPECT_TRUE(mensajesDesde(antes).isEmpty());
        hermano.aceptar()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(mensajesDesde(antes), QStringList{"Alumno ya introducido"});
        user.service.queueAnswer(MessageButton::Yes);
        hermano.cancelar()->click();
    });
    dialogo->hermanos->nuevo->click();
    EXPECT_EQ(enlaces(), QStringList{"D4 | C3"});
}

// The link is added before the dialog opens, so the panel has a row to delete. No keeps it; Yes
// removes it and leaves the D4 link alone.
TEST_F(StudentSiblings, BorrarRemovesTheLinkAfterConfirmingAndANewStudentHasNoList) {
    add(dm1()->dataset("lalumnos"), {{"Codigo", "A1"}, {"Codh", "B2"}});
    auto dialogo = ficha("A1");
    user.service.queueAnswer(MessageButton::No);
    dialogo->hermanos->borrar->click();
    EXPECT_EQ(enlaces(), (QStringList{"D4 | C3", "A1 | B2"}));
    user.service.queueAnswer(MessageButton::Yes);
    dialogo->hermanos->borrar->click();
    EXPECT_EQ(enlaces(), QStringList{"D4 | C3"});
    dialogo->cancelar()->click();

    // Leaves a new row, not yet saved and without a code, for the dialog to open over.
    alumnos().append();
    alumnos().field("Pc").setValue(1);
    {
        // The block destroys the dialog before the append is cancelled, so it never stands over a
        // row that is gone.
        Tdlgalum1 nuevo;
        nuevo.show();
        // A link needs the student's code as its owner, and this student has none yet.
        EXPECT_FALSE(nuevo.hermanos->nuevo->isEnabled());
    }
    alumnos().cancel();
}

} // namespace
} // namespace academico
