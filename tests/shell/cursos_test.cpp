// Courses: creating, fixing, activating and deleting them, through the selector as a user does.

#include "core/ini_file.h"
#include "data/catalogue.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "engine/sqlite_backend.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "shell/cursos.h"
#include "shell/ui/cursos_ventanas.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Gives the course tests a fresh data root holding one course, 2014, which is also the active one.
// Further courses are made through the selector and its real dialog, so a test starts from the
// row, folder and messages that the normal path leaves behind. Selector calls that open a dialog
// block until it closes, so the code that fills it in is queued beforehand.
class Courses : public CourseFixture {
protected:
    // The order matters: the paths are pointed at the test's root before the directories are
    // prepared, and the 2014 row is in "empresas" before activarempresa is given its code.
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        inicializarrutas(root.path());
        preparardirectorios();
        add(dm2()->dataset("empresas"), {{"CODIGO", "2014"}, {"NOMBRE", "CURSO 2014"}, {"YEAR", 2014}});
        activarempresa("2014");
    }

    // Runs `action` when the next modal dialog shows.
    static void whenModal(std::function<void(QWidget*)> action) {
        // A zero timer fires once control is back in an event loop, which here is the loop of the
        // modal dialog itself. The caller must therefore queue the action before making the call
        // that opens the dialog. An ASSERT in the lambda leaves only the lambda, so the failure is
        // recorded and the test body goes on.
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(modal);
        });
    }

    // Creates a course through the selector's "nuevo" and its dialog.
    void createThroughDialog(Tbrwemp& selector, const QString& code, const QString& name) {
        whenModal([code, name](QWidget* modal) {
            auto* dialog = qobject_cast<Tdlgemp*>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->DBEdit1, code);
            QTest::keyClicks(dialog->DBEdit2, name);
            // The year is fixed at 2015 whatever the code is; the tests here check the code and
            // the name, not the year.
            QTest::keyClicks(dialog->DBEdit3, "2015");
            dialog->aceptar()->click();
            // A refused entry leaves the dialog on screen. It has to be cancelled here, or
            // nuevoClick would stay in its modal loop and the test would hang.
            if (dialog->isVisible())
                dialog->cancelar()->click();
        });
        // Returns after the dialog has closed, so callers can check rows, folders and messages on
        // the next line.
        selector.nuevoClick();
    }
};

TEST_F(Courses, ANewCourseGetsItsDatabaseAndTheSharedTemplatesButIsNotActivated) {
    // The row with Recibo 500 marks the shared template: finding it in the new course shows that
    // the table was copied with its rows and not merely created empty.
    engine::Table template_(session.database(kAliasComun), "Params.DB");
    template_.open();
    add(template_, {{"Recibo", 500}});
    // A plain file beside the shared database checks that files which are not tables are brought
    // along too.
    QFile extra(root.filePath("db/plantilla.txt"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("carta");
    // Closing flushes the text to disk before the course is created from this folder.
    extra.close();

    Tbrwemp selector;
    createThroughDialog(selector, "2015", "curso nuevo");
    EXPECT_EQ(cursoActivo(), "2014");
    EXPECT_TRUE(dm2()->dataset("empresas").locate("CODIGO", "2015"));
    // The name was typed in lower case, so this also checks that it is stored in capitals.
    EXPECT_EQ(dm2()->dataset("empresas").field("NOMBRE").asString(), "CURSO NUEVO");

    // The new course is opened straight from its folder, because the session still works on 2014.
    auto course = engine::Database::openFolder(rutas().carpetaCurso("2015"));
    for (const CatalogueEntry& entry : catalogue()) {
        // Tables with a dBase file name are left out of the database check; one of them,
        // XDIARIO.DBF, is looked for below as a file in the course folder.
        if (entry.scope == TableScope::Course && !engine::isDbaseFileName(entry.fileName)) {
            EXPECT_TRUE(course->hasTable(entry.fileName)) << entry.fileName.toStdString();
        }
    }
    engine::Table newParams(*course, "PARAMS.DB");
    newParams.open();
    EXPECT_EQ(newParams.field("Recibo").asInteger(), 500); // the template's row came along
    EXPECT_TRUE(QFileInfo::exists(rutas().carpetaCurso("2015") + "/plantilla.txt"));
    EXPECT_TRUE(QFileInfo::exists(rutas().carpetaCurso("2015") + "/XDIARIO.DBF"));
}

TEST_F(Courses, CodesThatCannotNameAFolderAreRefused) {
    // An empty result from validaCodigoCurso means the code is valid. "2015" passes with four
    // characters and "2015X" fails with five; "A1" shows that letters and shorter codes are
    // accepted, while a space, a path and "ñ" are not.
    const struct {
        QString code;
        bool valid;
    } cases[] = {{"2015", true}, {"A1", true}, {"", false}, {"/..", false}, {"2015X", false}, {"a b", false}, {"ñ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(validaCodigoCurso(c.code).isEmpty(), c.valid) << c.code.toStdString();

    // A folder named "db" plus "/.." would be "db/..", the data root itself. The root's entries
    // are listed before and after, so a file or folder created there by a refused code would show
    // up.
    const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Tbrwemp selector;
    createThroughDialog(selector, "/..", "MALO");
    EXPECT_FALSE(dm2()->dataset("empresas").locate("CODIGO", "/.."));
    EXPECT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "Codigo no válido");
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(Courses, ADuplicateCodeKeepsTheDialogOpen) {
    Tbrwemp selector;
    // 2014 already exists from SetUp. The helper cancels the dialog if it is still showing after
    // the refusal, and the single remaining row shows that the half-entered course was dropped.
    createThroughDialog(selector, "2014", "OTRO");
    ASSERT_FALSE(user.service.messages().empty());
    EXPECT_EQ(user.service.messages()[0].text, "Código de empresa ya existe");
    EXPECT_EQ(dm2()->dataset("empresas").recordCount(), 1);
}

TEST_F(Courses, FijarStoresTheWorkingCourse) {
    Tbrwemp selector;
    createThroughDialog(selector, "2015", "OTRO");
    // The selector acts on the current row of "empresas", so this locate is what chooses the
    // course to fix.
    ASSERT_TRUE(dm2()->dataset("empresas").locate("CODIGO", "2015"));
    selector.fijarClick();
    QFile file(ficheroIniEscritorio());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched, not values read through an ini reader, so the spelling of the
    // section and the key is checked as well.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("[General]")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Empresa=2015")) << bytes.toStdString();
    EXPECT_EQ(cursoActivo(), "2014"); // fixing does not activate
}

TEST_F(Courses, SelectingActivatesAndRecreatesTheCourseModule) {
    // This message exists in the log of 2014 only. If the module created for 2015 still read the
    // old course, the emptiness check at the end would fail.
    add(dm1()->dataset("sms"), {{"A", "600111222"}, {"Texto", "del curso 2014"}});
    Tbrwemp selector;
    createThroughDialog(selector, "2015", "OTRO");
    ASSERT_TRUE(dm2()->dataset("empresas").locate("CODIGO", "2015"));
    // Selecting replaces the module, so the old pointer is kept for comparison and must not be
    // dereferenced after seleccionarClick.
    Tdm1* before = dm1();
    selector.seleccionarClick();
    EXPECT_EQ(selector.result(), Tbrwemp::Seleccionado);
    EXPECT_EQ(cursoActivo(), "2015");
    EXPECT_NE(dm1(), nullptr);
    EXPECT_NE(dm1(), before);
    EXPECT_EQ(session.aliasParams(kAliasCurso).value(0), "PATH=" + rutas().carpetaCurso("2015"));
    // Selecting changes the working course together with the active one, whereas fijarClick leaves
    // the active course alone.
    EXPECT_EQ(empresaDeTrabajo(), "2015");
    EXPECT_TRUE(dm1()->dataset("sms").isOpen()); // the new course's message log, empty
    EXPECT_TRUE(dm1()->dataset("sms").isEmpty());
}

TEST_F(Courses, ADamagedCourseSaysWhyLeavesTheSelectorOpenAndIsNotMadeAnew) {
    const auto missingFile = [](const QString& code, const QString& file) {
        return "No se puede abrir el curso " + code + ": el fichero " + file + " no existe o está vacío";
    };
    // The cases are a missing folder, a folder without its database file, a database file of zero
    // bytes, and an empty code. The first three share one message, since a missing file and an
    // empty one are reported alike.
    const struct {
        QString code;
        bool folder, emptyFile;
        // A function rather than a string, because the file path in the message is known only once
        // the loop has worked out the course folder.
        std::function<QString(const QString& file)> message;
    } cases[] = {
        {"2011", false, false, [&](const QString& file) { return missingFile("2011", file); }},
        {"2012", true, false, [&](const QString& file) { return missingFile("2012", file); }},
        {"2013", true, true, [&](const QString& file) { return missingFile("2013", file); }},
        {"", true, false, [](const QString&) { return QString("No se puede abrir el curso «»: su código no es válido"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const QString file = rutas().carpetaCurso(c.code) + "/" + engine::SqliteBackend::databaseFileName();
        if (c.folder)
            QDir().mkpath(rutas().carpetaCurso(c.code));
        // Opening for writing creates the file, and leaving the block closes it with nothing
        // written, so its size is zero.
        if (c.emptyFile) {
            QFile empty(file);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        add(dm2()->dataset("empresas"), {{"CODIGO", c.code}, {"NOMBRE", "DAÑADO"}});
        Tbrwemp selector;
        ASSERT_TRUE(dm2()->dataset("empresas").locate("CODIGO", c.code));
        selector.seleccionarClick();
        EXPECT_NE(selector.result(), Tbrwemp::Seleccionado);
        ASSERT_FALSE(user.service.messages().empty());
        // Messages pile up over the cases, so the last one belongs to the current case.
        EXPECT_EQ(user.service.messages().back().text.toStdString(), c.message(file).toStdString());
        EXPECT_EQ(cursoActivo().toStdString(), "2014");
        // An empty code leads to the shared "db" folder, which has a real database, so these
        // checks suit only the other three cases.
        if (!c.code.isEmpty()) {
            // The file may exist only where the test made it; a failed selection must not create a
            // database. QFileInfo gives size 0 for a missing file too, so the next check holds in
            // all three cases.
            EXPECT_EQ(QFileInfo::exists(file), c.emptyFile);
            EXPECT_EQ(QFileInfo(file).size(), 0);
        }
    }
}

TEST_F(Courses, DeletingAsksTwiceAndRemovesTheCourseAndOnlyTheActiveOneFreesTheModule) {
    Tbrwemp selector;
    createThroughDialog(selector, "2015", "OTRO");
    engine::Table& empresas = dm2()->dataset("empresas");
    ASSERT_TRUE(empresas.locate("CODIGO", "2015"));

    // Answers are used in the order they are queued. Yes followed by No must keep the course,
    // which shows that the second question counts as well.
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queueAnswer(MessageButton::No);
    selector.borrarClick();
    EXPECT_TRUE(empresas.locate("CODIGO", "2015"));

    user.service.queueAnswer(MessageButton::Yes);
    user.service.queueAnswer(MessageButton::Yes);
    selector.borrarClick();
    EXPECT_FALSE(empresas.locate("CODIGO", "2015"));
    EXPECT_FALSE(QDir(rutas().carpetaCurso("2015")).exists());
    EXPECT_NE(dm1(), nullptr); // 2014 is still the active course

    // Now the active course is deleted. Its module goes with it, so dm1() is null afterwards,
    // while "empresas" can still be used because it belongs to dm2().
    ASSERT_TRUE(empresas.locate("CODIGO", "2014"));
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queueAnswer(MessageButton::Yes);
    selector.borrarClick();
    EXPECT_EQ(dm1(), nullptr);
    EXPECT_FALSE(QDir(rutas().carpetaCurso("2014")).exists());
}

TEST_F(Courses, ACourseRowWhoseCodeNamesNoCourseFolderOfItsOwnDeletesNothing) {
    engine::Table& empresas = dm2()->dataset("empresas");
    const struct {
        QString code, folder; // the folder "db" + code would name, under the data root
    } cases[] = {{"", "db"}, {"/..", "."}, {"../x", "db../x"}, {"a/b", "dba/b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // The marker file sits where simply joining "db" and the code would lead. For "/.." that
        // is the root itself; for "../x" it is "db../x", since "db.." is an ordinary folder name
        // and climbs nowhere.
        const QString kept = QDir::cleanPath(root.filePath(c.folder)) + "/guardado.txt";
        QDir().mkpath(QFileInfo(kept).path());
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // The row is added directly to the table, because the dialog refuses codes like these.
        add(empresas, {{"CODIGO", c.code}, {"NOMBRE", "MAL"}});

        ASSERT_TRUE(empresas.locate("CODIGO", c.code));
        // Both confirmations are Yes, so a missing answer cannot be what keeps the row and the
        // files.
        user.service.queueAnswer(MessageButton::Yes);
        user.service.queueAnswer(MessageButton::Yes);
        Tbrwemp selector;
        selector.borrarClick();
        EXPECT_EQ(user.service.messages().back().text.toStdString(),
                  ("Error al borrar empresa\nNo se puede borrar el curso «" + c.code + "»: su código no es válido").toStdString());
        EXPECT_TRUE(empresas.locate("CODIGO", c.code));
        EXPECT_TRUE(QFileInfo::exists(kept));
        // The shared database is checked in each case; with the empty code, the folder at risk is
        // the very one that holds it.
        EXPECT_TRUE(QFileInfo::exists(root.filePath("db/" + engine::SqliteBackend::databaseFileName())));
        EXPECT_EQ(cursoActivo(), "2014");
    }
}

TEST_F(Courses, ACourseOpenOnAnotherDesktopIsNotDeleted) {
    Tbrwemp selector;
    createThroughDialog(selector, "2015", "OTRO");
    // A second handle on the course database plays the other desktop. It has to stay in scope
    // until after borrarClick, or the course would no longer be in use.
    auto otherDesktop = engine::Database::openFolder(rutas().carpetaCurso("2015"));
    engine::Table& empresas = dm2()->dataset("empresas");
    ASSERT_TRUE(empresas.locate("CODIGO", "2015"));
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queueAnswer(MessageButton::Yes);
    selector.borrarClick();
    // The refused deletion must leave both halves of the course in place, its row here and its
    // database file on the next line.
    EXPECT_TRUE(empresas.locate("CODIGO", "2015"));
    EXPECT_TRUE(QDir(rutas().carpetaCurso("2015")).exists(engine::SqliteBackend::databaseFileName()));
    EXPECT_EQ(user.service.messages().back().text, "Error al borrar empresa");
}

} // namespace
