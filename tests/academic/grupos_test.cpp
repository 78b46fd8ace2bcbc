// The groups: new numbers, deleting a group with its members, the group and member dialogs, and
// printing a group through its template.

#include "academic/ui/brwgrupos.h"
#include "academic/ui/brwprof.h"
#include "academic/ui/dlggrupos.h"
#include "academic/ui/dlggrupos1.h"
#include "academic/ui/registro_academico.h"
#include "academic/ui/selecciones.h"
#include "academic_fixture.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "framework/db_edit.h"
#include "printing/imprime_plantilla.h"
#include "printing/plantillas_por_defecto.h"
#include "printing/preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace academico {
namespace {

// The text of each page of a PDF, read with poppler's pdftotext.
QStringList paginasPdf(const QString& pdf)
{
    QProcess lector;
    lector.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                pdf, QStringLiteral("-")});
    // waitForFinished() is false both when the tool cannot start and when it takes more than 60
    // seconds, so either one fails the test here instead of passing for a document without text.
    if (!lector.waitForFinished(60000) || lector.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << lector.readAllStandardError().toStdString();
        return {};
    }
    // pdftotext ends each page with a form feed, so one page splits into its text and an empty
    // piece. Only that one last piece is dropped: "a\f\f" still counts as two pages, the second
    // blank.
    QStringList paginas = QString::fromUtf8(lector.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// The helpers of this fixture write rows straight into the shared datasets that the windows and
// dialogs work on, and read results back through tables of their own.
class Groups : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        grant(1, "Grupos", "VMFBI");
    }

    // These are the data module's own datasets, not copies. A test that calls append() or edit()
    // on them prepares the very row that a dialog built afterwards shows and saves.
    engine::Table& grupos() { return dm1()->dataset("grupos"); }
    engine::Table& lgrupos() { return dm1()->dataset("lgrupos"); }

    void grupo(int codigo, const char* nombre, int profesor = 0) {
        add(grupos(), {{"Codigo", codigo}, {"Nombre", QString::fromUtf8(nombre)}, {"Prof", profesor}});
    }
    // The row goes in without the checks of the member dialog, so the student need not exist in
    // "alumnos".
    void miembro(int grupo, const char* alumno, const char* nombre) {
        add(lgrupos(), {{"Codigo", grupo}, {"Alumno", alumno}, {"Nombre", QString::fromUtf8(nombre)}});
    }

    // The member rows of lgrupos.DB, whatever the group, as "group:student".
    QStringList todosLosMiembros() {
        // A separate table object sees the rows of every group and leaves the cursor and state of
        // lgrupos() alone, so it can be used while a dialog is open.
        engine::Table tabla(session.database(kAliasCurso), "lgrupos.DB");
        tabla.open();
        QStringList filas;
        for (tabla.first(); !tabla.eof(); tabla.next())
            filas << QString("%1:%2").arg(tabla.field("Codigo").asInteger()).arg(tabla.field("Alumno").asString());
        // Sorting makes the expected lists independent of table order. It compares text, so
        // "10:..." would come before "2:...".
        filas.sort();
        return filas;
    }
    QStringList codigosGrupo() {
        // The codes are not sorted afterwards, so the expected lists follow the order in which the
        // table gives its rows.
        engine::Table tabla(session.database(kAliasCurso), "grupos.db");
        tabla.open();
        QStringList codigos;
        for (tabla.first(); !tabla.eof(); tabla.next())
            codigos << tabla.field("Codigo").asString();
        return codigos;
    }

    Tbrwgrupos* abre() {
        // abrirbrowse() gives no window back here, so the open one is looked up by its type. The
        // check is an EXPECT because ASSERT macros need a function that returns void.
        abrirbrowse<Tbrwgrupos>();
        Tbrwgrupos* w = openers_detail::abierta<Tbrwgrupos>();
        EXPECT_NE(w, nullptr);
        return w;
    }
};

// `nombre` becomes part of the test's name, so it must be unique and hold only letters and digits.
// `existentes` may be empty, which is the case of the very first group.
struct CasoNumero {
    const char* nombre;
    QVector<int> existentes;
    int esperado;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one that Groups already has.
class NewGroupNumbers : public Groups, public testing::WithParamInterface<CasoNumero> {};

TEST_P(NewGroupNumbers, FollowTheHighestNumberGiven) {
    for (int codigo : GetParam().existentes)
        grupo(codigo, "GRUPO");
    Tbrwgrupos* w = abre();
    QString propuesto;
    // The handler must be registered before trigger(), because the dialog opens and closes inside
    // that call. By the time trigger() returns, `propuesto` has been filled.
    cuandoAbra<Tdlggrupos>([&](Tdlggrupos& d) {
        propuesto = d.vcodigo->text();
        EXPECT_FALSE(d.vcodigo->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.vnombre);
        QTest::keyClicks(d.vnombre, "ingles b1");
        d.aceptar()->click();
    });
    w->nuevo->trigger();
    // With groups 1, 2 and 7 the number is 8: the gap at 3 is not filled. With no groups it is 1.
    EXPECT_EQ(propuesto, QString::number(GetParam().esperado));
    ASSERT_TRUE(grupos().locate("Codigo", GetParam().esperado));
    // The name was typed in lower case and is stored in capitals.
    EXPECT_EQ(grupos().field("Nombre").asString(), "INGLES B1");
}

INSTANTIATE_TEST_SUITE_P(Grupos, NewGroupNumbers,
                         testing::Values(CasoNumero{"ElPrimero", {}, 1}, CasoNumero{"TrasUnHueco", {1, 2, 7}, 8}),
                         [](const testing::TestParamInfo<CasoNumero>& info) { return std::string(info.param.nombre); });

TEST_F(Groups, DeletingAGroupDeletesItsMembersAndADeletedNumberNeverReturns) {
    grupo(1, "INGLES");
    grupo(2, "FRANCES");
    miembro(1, "00001", "ANA");
    miembro(1, "00002", "LUIS");
    miembro(2, "00003", "EVA");
    Tbrwgrupos* w = abre();
    // Deleting acts on the current row of the browser, so the cursor has to be on group 2 first.
    ASSERT_TRUE(w->table()->locate("Codigo", 2));

    // Answers are queued before the action that asks, since the question is put and answered
    // inside trigger(). "No" must leave both groups in place.
    user.service.queueAnswer(MessageButton::No);
    w->borrar->trigger();
    EXPECT_EQ(codigosGrupo(), (QStringList{"1", "2"}));

    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(codigosGrupo(), QStringList{"1"});
    EXPECT_EQ(todosLosMiembros(), (QStringList{"1:00001", "1:00002"}));
    EXPECT_EQ(columna(w->DBGrid2, 0), (QStringList{"00001", "00002"})); // the members of group 1 now

    // The next group is 3, not 2 again: the receipts and hours of group 2 stay its own.
    QString propuesto;
    // Only group 1 is left in the table, so the highest remaining code plus one would give 2.
    // Expecting 3 shows that the number of a deleted group is remembered.
    cuandoAbra<Tdlggrupos>([&](Tdlggrupos& d) {
        propuesto = d.vcodigo->text();
        EXPECT_TRUE(columna(d.DBGrid1, 0).isEmpty());
        // This answers the question that reject() asks before it drops the new group.
        user.service.queueAnswer(MessageButton::Yes);
        d.reject();
    });
    w->nuevo->trigger();
    EXPECT_EQ(propuesto, "3");
}

// The parameter says which row the other desktop holds, "grupo" or "miembro". The outcome must be
// the same for both.
class DeleteThatFails : public Groups, public testing::WithParamInterface<const char*> {};

TEST_P(DeleteThatFails, LeavesTheGroupAndAllItsMembers) {
    grupo(1, "INGLES");
    miembro(1, "00001", "ANA");
    miembro(1, "00002", "LUIS");
    // Another desktop is editing a row: the group itself, or its last member.
    auto otroEscritorio = CourseFixture::otroEscritorio();
    // Wrapping the parameter in QByteArray compares the text. A plain == between two const char*
    // would compare addresses.
    const bool bloqueaGrupo = QByteArray(GetParam()) == "grupo";
    engine::Table suya(*otroEscritorio, bloqueaGrupo ? "grupos.db" : "lgrupos.DB");
    suya.open();
    // For the member case the last one is held, not the first. A delete that takes the members in
    // order has already removed 00001 when it meets 00002, so finding both afterwards proves that
    // the work was undone.
    ASSERT_TRUE(bloqueaGrupo ? suya.locate("Codigo", 1) : suya.locate("Alumno", "00002"));
    // edit() holds the row until suya.cancel() below, so the first delete runs against it and the
    // second does not.
    suya.edit();

    Tbrwgrupos* w = abre();
    const qsizetype antes = user.service.messages().size();
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    const QStringList mensajes = mensajesDesde(antes); // the question, then why nothing was deleted
    ASSERT_EQ(mensajes.size(), 2);
    EXPECT_TRUE(mensajes.last().contains("bloqueado")) << mensajes.last().toStdString();
    EXPECT_EQ(codigosGrupo(), QStringList{"1"});
    EXPECT_EQ(todosLosMiembros(), (QStringList{"1:00001", "1:00002"}));
    // Restoring the rows is not enough: the failed delete must also have ended its transaction.
    EXPECT_FALSE(session.database(kAliasCurso).inTransaction());
    EXPECT_EQ(columna(w->DBGrid2, 0), (QStringList{"00001", "00002"}));

    // Once the row is released, the same window must be able to delete the group, so the failure
    // has left nothing behind that blocks a second try.
    suya.cancel();
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_TRUE(codigosGrupo().isEmpty());
    EXPECT_TRUE(todosLosMiembros().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Grupos, DeleteThatFails, testing::Values("grupo", "miembro"));

class GroupDialogs : public Groups {
protected:
    void SetUp() override {
        Groups::SetUp();
        add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", "MARTA"}});
        engine::Table& alumnos = dm1()->dataset("alumnos");
        add(alumnos, {{"Codigo", "00012"}, {"Nombre", QString::fromUtf8("ANA PEÑA")}});
        add(alumnos, {{"Codigo", "00034"}, {"Nombre", "LUIS GIL"}});
        // This code has six characters where the others have five. It is the one that does not fit
        // in a member row.
        add(alumnos, {{"Codigo", "A00056"}, {"Nombre", "CODIGO LARGO"}});
    }

    // Makes "Tbrwalum" pick the student `codigo` (the real browser lives elsewhere).
    static void alumnoElegido(const QString& codigo) {
        // The lambda keeps its own copy of `codigo`, as it runs later, when a dialog asks for a
        // student. It leaves the cursor of "alumnos" on the student and the code in the session.
        // Calling this again changes the student picked next.
        ventanas::registraSeleccion("Tbrwalum", [codigo] {
            ASSERT_TRUE(dm1()->dataset("alumnos").locate("Codigo", codigo));
            sesion().alumnoseleccionado = codigo;
        });
    }

    // Types into an edit and leaves it for `destino`; the messages this gave.
    QStringList tecleaYSal(QLineEdit* campo, const QString& texto, QWidget* destino) {
        const qsizetype antes = user.service.messages().size();
        campo->setFocus();
        campo->selectAll();
        // Deleting first matters for an empty `texto`: keyClicks() then types nothing, and the old
        // code would stay in the field.
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        // The check runs when the focus leaves the field, so the choice of `destino` is part of
        // the test: going to "aceptar" checks the code, going to "cancelar" does not.
        destino->setFocus();
        QApplication::processEvents();
        return mensajesDesde(antes);
    }

    // QApplication::focusWidget() is null unless a window of the program is active, so the tests
    // that move or check the focus wait here first.
    static void muestra(QDialog& dialogo) {
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }
};

TEST_F(GroupDialogs, TheMemberCodeIsAKnownStudentOrEmpty) {
    struct Caso {
        const char* texto;
        const char* mensaje; // "" for none
        const char* nombre;  // the member's name afterwards
    };
    // The order of the cases counts, because they share one dialog. The name left by one is the
    // starting point of the next: 99999 keeps LUIS GIL from 00034, and the empty code keeps ANA
    // PEÑA from 00012.
    const Caso casos[] = {
        {"00034", "", "LUIS GIL"},
        {"99999", "Alumno no válido", "LUIS GIL"},
        {"00012", "", "ANA PEÑA"},
        {"", "", "ANA PEÑA"},
    };
    grupo(1, "INGLES");
    // The new row must be open before the dialog is built, since the dialog edits the current row
    // of this dataset.
    lgrupos().append();
    Tdlggrupos1 dialogo;
    muestra(dialogo);
    EXPECT_EQ(dialogo.vnombrerutina->text(), "INGLES");
    EXPECT_EQ(QApplication::focusWidget(), dialogo.vcodigo);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const QStringList mensajes = tecleaYSal(dialogo.vcodigo, QString::fromUtf8(caso.texto), dialogo.aceptar());
        EXPECT_EQ(mensajes, *caso.mensaje ? QStringList{QString::fromUtf8(caso.mensaje)} : QStringList());
        EXPECT_EQ(dialogo.vnombre->text(), QString::fromUtf8(caso.nombre));
        // A rejected code also brings the focus back to the field, though it was sent to
        // "aceptar".
        if (*caso.mensaje) {
            EXPECT_EQ(QApplication::focusWidget(), dialogo.vcodigo);
        }
    }
    // Leaving for "cancelar" checks nothing.
    EXPECT_EQ(tecleaYSal(dialogo.vcodigo, "99999", dialogo.cancelar()), QStringList());

    // OK checks the code once more; an empty one is saved as it is.
    const qsizetype antes = user.service.messages().size();
    // The field still holds 99999 from the step above, which was let through only because the
    // focus went to "cancelar".
    dialogo.aceptar()->click();
    EXPECT_EQ(mensajesDesde(antes), QStringList{"Alumno no válido"});
    EXPECT_TRUE(dialogo.isVisible());
    dialogo.vcodigo->selectAll();
    QTest::keyClick(dialogo.vcodigo, Qt::Key_Delete);
    dialogo.aceptar()->click();
    EXPECT_FALSE(dialogo.isVisible());
    // "1:" is group 1 with an empty student code. The name stays that of the last valid student.
    EXPECT_EQ(todosLosMiembros(), QStringList{"1:"});
    EXPECT_EQ(lgrupos().field("Nombre").asString(), QString::fromUtf8("ANA PEÑA"));
}

TEST_F(GroupDialogs, PickingAStudentCopiesItsCodeAndNameUnlessTheCodeDoesNotFit) {
    grupo(1, "INGLES");
    lgrupos().append();
    {
        Tdlggrupos1 sinNavegador; // no student browser registered
        EXPECT_FALSE(sinNavegador.bacti1->isEnabled());
        // Rejecting drops the row appended above; the single member expected at the end depends on
        // it. That is why a second append() follows.
        sinNavegador.reject();
    }
    lgrupos().append();
    alumnoElegido("00034");
    Tdlggrupos1 dialogo;
    muestra(dialogo);
    ASSERT_TRUE(dialogo.bacti1->isEnabled());
    // F2 in the code field makes the same pick as the button bacti1.
    QTest::keyClick(dialogo.vcodigo, Qt::Key_F2);
    EXPECT_EQ(lgrupos().field("Alumno").asString(), "00034");
    EXPECT_EQ(lgrupos().field("Nombre").asString(), "LUIS GIL");
    EXPECT_EQ(QApplication::focusWidget(), dialogo.vcodigo);

    alumnoElegido("A00056");
    const qsizetype antes = user.service.messages().size();
    dialogo.bacti1->click();
    // The code that does not fit gives one message and changes neither field: the row keeps both
    // the code and the name of the earlier pick.
    EXPECT_EQ(mensajesDesde(antes).size(), 1);
    EXPECT_EQ(lgrupos().field("Alumno").asString(), "00034");
    EXPECT_EQ(lgrupos().field("Nombre").asString(), "LUIS GIL");
    dialogo.aceptar()->click();
    EXPECT_EQ(todosLosMiembros(), QStringList{"1:00034"});
}

TEST_F(GroupDialogs, TheTeacherMustExistAndItsNameShowsAtOnce) {
    grupo(1, "INGLES");
    grupos().edit();
    Tdlggrupos dialogo;
    muestra(dialogo);
    EXPECT_FALSE(dialogo.vcodigo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialogo.vnombre);
    EXPECT_EQ(tecleaYSal(dialogo.vprof, "99", dialogo.vhorario), QStringList{"Profesor no válido"});
    EXPECT_EQ(QApplication::focusWidget(), dialogo.vprof);
    // Zero stands for no teacher and passes without a message, though no such row exists in
    // "prof".
    EXPECT_EQ(tecleaYSal(dialogo.vprof, "0", dialogo.vhorario), QStringList());
    EXPECT_EQ(tecleaYSal(dialogo.vprof, "3", dialogo.vhorario), QStringList());
    EXPECT_EQ(dialogo.vnomprof->text(), "MARTA");

    cuandoAbra<Tbrwprof>([](Tbrwprof& picker) {
        picker.table()->locate("CODIGO", 3);
        QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
    });
    // The field already holds 3 from the typing above. Setting it to 0 makes sure that the 3 found
    // below comes from the picker.
    grupos().field("Prof").setValue(0);
    dialogo.bprof->click();
    EXPECT_EQ(grupos().field("Prof").asInteger(), 3);
    EXPECT_EQ(dialogo.vnomprof->text(), "MARTA");
    EXPECT_EQ(dialogo.focusWidget(), dialogo.vprof);
    dialogo.aceptar()->click();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(grupos().field("Prof").asInteger(), 3);
}

TEST_F(GroupDialogs, MembersAreAddedEditedAndDeletedFromTheGroupDialog) {
    grupo(1, "INGLES");
    miembro(1, "00012", "ANA PEÑA");
    Tbrwgrupos* w = abre();
    // Handlers nest here: this one runs while the group dialog is open, and inside it another is
    // registered just before each action that opens the member dialog.
    cuandoAbra<Tdlggrupos>([&](Tdlggrupos& d) {
        EXPECT_EQ(columna(d.DBGrid1, 1), QStringList{QString::fromUtf8("ANA PEÑA")});
        cuandoAbra<Tdlggrupos1>([](Tdlggrupos1& m) {
            QTest::keyClicks(m.vcodigo, "00034");
            m.aceptar()->click();
        });
        QTest::keyClick(d.DBGrid1, Qt::Key_Plus);
        EXPECT_EQ(columna(d.DBGrid1, 1), (QStringList{QString::fromUtf8("ANA PEÑA"), "LUIS GIL"}));

        // Editing works on the current member row, so the cursor is put on 00012 first.
        ASSERT_TRUE(lgrupos().locate("Alumno", "00012"));
        cuandoAbra<Tdlggrupos1>([](Tdlggrupos1& m) {
            EXPECT_EQ(m.vcodigo->text(), "00012");
            m.vcodigo->selectAll();
            // Changing 00012 to 00034 gives the group two rows with the same student, and nothing
            // objects. The delete that follows takes one of them, which leaves the single
            // "1:00034" checked at the end.
            QTest::keyClicks(m.vcodigo, "00034");
            m.aceptar()->click();
        });
        d.editar->click();

        user.service.queueAnswer(MessageButton::Yes);
        d.borrar->click();
        d.aceptar()->click();
    });
    w->editar->trigger();
    EXPECT_EQ(todosLosMiembros(), QStringList{"1:00034"});
}

TEST_F(GroupDialogs, CancellingANewGroupDiscardsTheMembersEnteredForIt) {
    grupo(1, "INGLES");
    miembro(1, "00012", "ANA PEÑA");
    Tbrwgrupos* w = abre();
    cuandoAbra<Tdlggrupos>([&](Tdlggrupos& d) {
        EXPECT_TRUE(columna(d.DBGrid1, 0).isEmpty());
        // Edit on an empty list starts a new member.
        cuandoAbra<Tdlggrupos1>([](Tdlggrupos1& m) {
            QTest::keyClicks(m.vcodigo, "00034");
            m.aceptar()->click();
        });
        d.editar->click();
        // The member is already in the file under the proposed number 2 while the group itself is
        // still unsaved. Cancelling therefore has to remove it, and must not touch the member of
        // group 1.
        EXPECT_EQ(todosLosMiembros(), (QStringList{"1:00012", "2:00034"}));
        user.service.queueAnswer(MessageButton::Yes); // "¿ Cancelar edición ?"
        d.cancelar()->click();
    });
    w->nuevo->trigger();
    EXPECT_EQ(codigosGrupo(), QStringList{"1"});
    EXPECT_EQ(todosLosMiembros(), QStringList{"1:00012"});

    // Number 2 comes again, with no members.
    cuandoAbra<Tdlggrupos>([&](Tdlggrupos& d) {
        // Unlike the number of a deleted group, one that was only proposed and then cancelled is
        // free to be given again. Members left under it would show up in this new group.
        EXPECT_EQ(d.vcodigo->text(), "2");
        EXPECT_TRUE(columna(d.DBGrid1, 0).isEmpty());
        QTest::keyClicks(d.vnombre, "frances");
        d.aceptar()->click();
    });
    w->nuevo->trigger();
    EXPECT_EQ(codigosGrupo(), (QStringList{"1", "2"}));
}

class GroupPrinting : public Groups {
protected:
    void SetUp() override {
        Groups::SetUp();
        // The paths are pointed at the fixture's own folder before the templates are installed.
        inicializarrutas(root.path());
        // The print settings are shared by the whole program, so they are reset to their defaults
        // to keep one test from changing the next.
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
        add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", "MARTA SOLE"}});
        // The names are chosen so that the two orders differ: by code PIANO, ALEMAN, INGLES, and
        // by name ALEMAN, INGLES, PIANO. Group 2 has no members, and only group 3 has a teacher.
        grupo(1, "PIANO");
        grupo(2, "ALEMAN");
        grupo(3, "INGLES", 3);
        miembro(3, "00012", "ANA PENA");
        miembro(3, "00034", "LUIS GIL");
        miembro(1, "00056", "OTRO GRUPO");
    }
    void TearDown() override {
        // Previews are top-level windows that outlive the test body. They are deleted before the
        // base fixture is taken down, and the loop runs over a separate list, so deleting is
        // allowed inside it.
        for (printing::PreviewWindow* vista : vistasPrevias())
            delete vista;
        Groups::TearDown();
    }

    static std::vector<printing::PreviewWindow*> vistasPrevias() {
        std::vector<printing::PreviewWindow*> vistas;
        for (QWidget* ventana : QApplication::topLevelWidgets())
            if (auto* vista = qobject_cast<printing::PreviewWindow*>(ventana))
                vistas.push_back(vista);
        return vistas;
    }

    // Prints the current group of the browser to a PDF; the text of its pages.
    QStringList imprime(Tbrwgrupos* w) {
        const QString pdf = root.filePath("grupo.pdf");
        // A PDF left by an earlier call must not be read as the result of this one.
        QFile::remove(pdf);
        bool escrito = false;
        // The callback takes the place of the usual output and tells the browser whether it
        // worked. If it is never called, or the export fails, `escrito` stays false and the result
        // is an empty list.
        w->imprimeGrupo([&](const printing::ImpresionPlantilla& peticion) {
            escrito = printing::exportaPlantillaPdf(peticion, pdf);
            return escrito;
        });
        return escrito ? paginasPdf(pdf) : QStringList();
    }
};

TEST_F(GroupPrinting, PrintsTheCurrentGroupAndItsMembersOnly) {
    Tbrwgrupos* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", 3));
    const QStringList paginas = imprime(w);
    ASSERT_EQ(paginas.size(), 1);
    for (const char* texto : {"INGLES", "MARTA SOLE", "00012", "ANA PENA", "00034", "LUIS GIL"})
        EXPECT_TRUE(paginas.first().contains(texto)) << texto;
    // These belong to the other groups, and OTRO GRUPO is a member of group 1, so both the group
    // and its members must have been narrowed down.
    for (const char* texto : {"PIANO", "ALEMAN", "OTRO GRUPO"})
        EXPECT_FALSE(paginas.first().contains(texto)) << texto;
}

TEST_F(GroupPrinting, AGroupWithoutMembersStillPrintsAPage) {
    Tbrwgrupos* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", 2));
    const QStringList paginas = imprime(w);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas.first().contains("ALEMAN"));
    EXPECT_FALSE(paginas.first().contains("ANA PENA"));
}

TEST_F(GroupPrinting, AfterPrintingTheGridShowsEveryGroupInTheChosenOrder) {
    Tbrwgrupos* w = abre();
    w->seleccionaIndice(1); // "Nombre"
    ASSERT_TRUE(w->table()->locate("Codigo", 3));
    w->imprimir->trigger(); // [Impresion] Visualizar is missing: a preview
    const std::vector<printing::PreviewWindow*> vistas = vistasPrevias();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas.front()->pageCount(), 1);

    // The print must leave no trace in the browser: no range on the table, the name index still
    // chosen, the cursor back on group 3 and its two members in the lower grid.
    EXPECT_FALSE(w->table()->hasRange());
    EXPECT_EQ(w->table()->indexName(), "INOMBRE");
    EXPECT_EQ(w->indice->currentIndex(), 1);
    EXPECT_EQ(columna(w->DBGrid1, 1), (QStringList{"ALEMAN", "INGLES", "PIANO"}));
    EXPECT_EQ(w->table()->field("Codigo").asInteger(), 3);
    EXPECT_EQ(columna(w->DBGrid2, 0), (QStringList{"00012", "00034"}));
}

TEST_F(GroupPrinting, WithoutTheTemplateNothingPrintsAndTheGridComesBack) {
    QFile::remove(printing::ficheroPlantilla("grupos.qr2"));
    Tbrwgrupos* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", 3));
    // An empty list here means that no PDF was written, and the next check shows that the user is
    // told nothing about it.
    EXPECT_TRUE(imprime(w).isEmpty());
    EXPECT_TRUE(user.service.messages().isEmpty());
    EXPECT_FALSE(w->table()->hasRange());
    EXPECT_EQ(columna(w->DBGrid1, 0), (QStringList{"1", "2", "3"}));
}

TEST_F(Groups, TheGroupsWindowOpensByClassNameAndPicksForOtherWindows) {
    // The windows have to be registered before one can be opened by its class name.
    registraVentanasAcademicas();
    grupo(4, "INGLES");
    grupo(9, "FRANCES");
    ASSERT_TRUE(ventanas::abre("Tbrwgrupos"));
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_STREQ(area->activeSubWindow()->widget()->metaObject()->className(), "Tbrwgrupos");
    area->closeAllSubWindows();

    ASSERT_TRUE(hayEleccionGrupo());
    // The handler is set before eligeGrupo(), which opens the picker and returns only once a group
    // is chosen.
    cuandoAbra<Tbrwgrupos>([](Tbrwgrupos& picker) {
        EXPECT_EQ(picker.table()->indexName(), "INOMBRE");
        ASSERT_TRUE(picker.table()->locate("Codigo", 9));
        QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
    });
    // The chosen code comes back twice, as the return value and in the session.
    EXPECT_EQ(eligeGrupo(), QVariant(9.0));
    EXPECT_EQ(sesion().gruposeleccionado, 9);
}

} // namespace
} // namespace academico
