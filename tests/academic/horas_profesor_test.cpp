// The teacher hours window: the teacher filter (typed, picked, unknown, back to all) and new rows
// for the teacher of the filter.

#include "academic/ui/brwhorasprof.h"
#include "academic/ui/brwprof.h"
#include "academic/ui/dlghorasprof.h"
#include "academic_fixture.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace academico {
namespace {

// Drives the teacher hours window by keyboard and actions, then checks its filter, its grid and
// the stored rows together. SetUp seeds two teachers and three rows of hours, opens the window and
// keeps a pointer to it. The tests move the filter with filtra and read the grid's first column
// with profesoresEnRejilla. Window and tests share the data module's hprof table, so a range or
// row change made by one is seen by the other.
class TeacherHours : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", "MARTA"}});
        add(dm1()->dataset("prof"), {{"CODIGO", 5}, {"NOMBRE", "LUIS"}});
        // The rows go in as 3, 5, 3, so a grid that reads 3, 3, 5 proves ordering by teacher and
        // not by insertion.
        for (const auto& [profesor, cantidad] : std::vector<std::pair<int, double>>{{3, 2}, {5, 1}, {3, 4}})
            add(horas(), {{"Prof", profesor}, {"Fecha", QDate(2024, 3, 1)}, {"Horas", cantidad}});
        // The rights test grants on this same text, so the two must change together.
        sesion().opcionactual = "Control horario";
        abrirventanamodal<Tbrwhorasprof>(false);
        w = openers_detail::abierta<Tbrwhorasprof>();
        // A fatal failure in SetUp makes the framework skip the test body, which is why the tests
        // use w without checking it.
        ASSERT_NE(w, nullptr);
    }

    static engine::Table& horas() { return dm1()->dataset("hprof"); }

    // Types a number in the filter and leaves it for the grid, as a user would.
    void filtra(const QString& texto) {
        w->codprov->setFocus();
        // The selection makes the typed number replace the old one instead of being added to it.
        w->codprov->selectAll();
        QTest::keyClicks(w->codprov, texto);
        w->DBGrid1->setFocus();
        // Pending events run here so that the filter, or a refusal that sends the focus back, has
        // settled before the caller checks.
        QApplication::processEvents();
    }
    QStringList profesoresEnRejilla() const { return columna(w->DBGrid1, 0); }

    Tbrwhorasprof* w = nullptr;
};

TEST_F(TeacherHours, OpensOnEveryTeacher) {
    EXPECT_EQ(w->codprov->text(), "0");
    EXPECT_EQ(w->nomprov->text(), "TODOS LOS PROFESORES");
    EXPECT_EQ(profesoresEnRejilla(), (QStringList{"3", "3", "5"}));
    // The 1 belongs to teacher 5, who sorts last; teacher 3's rows hold 2 and 4.
    EXPECT_EQ(horas().field("Horas").asFloat(), 1); // on the last row
}

TEST_F(TeacherHours, NewAddsNothingUntilATeacherIsChosenThenARowOfTodayForThem) {
    struct Caso {
        const char* filtro;
        bool abreFicha;
        QStringList rejilla; // the Prof column afterwards
    };
    // The order matters: the second case adds a row, so running "0" after it would no longer give
    // three rows.
    const Caso casos[] = {
        {"0", false, {"3", "3", "5"}},
        {"3", true, {"3", "3", "3"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.filtro);
        filtra(QString::fromLatin1(caso.filtro));
        bool abierta = false;
        QTimer vigia; // closes a dialog that should not have opened
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            Tdlghorasprof* d = modalAbierta<Tdlghorasprof>();
            if (!d)
                return;
            abierta = true;
            EXPECT_EQ(d->vcodigo->text(), "3");
            EXPECT_EQ(d->vnombre->text(), "MARTA");
            EXPECT_EQ(d->vfecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
            // The comma is the decimal separator of the field; the stored value checked at the end
            // is 2.5.
            QTest::keyClicks(d->vhoras, "2,5");
            d->aceptar()->click();
        });
        // The timer must start before the trigger, because the dialog's own event loop is what
        // lets it fire. If no dialog opens, the timer goes out of scope unfired.
        vigia.start(0);
        w->nuevo->trigger();
        EXPECT_EQ(abierta, caso.abreFicha);
        EXPECT_EQ(profesoresEnRejilla(), caso.rejilla);
    }
    // The seeded rows are dated 1 March 2024, so teacher and today together find only the added
    // one.
    ASSERT_TRUE(horas().locate(QStringList{"Prof", "Fecha"}, {3, QDate::currentDate()}));
    EXPECT_EQ(horas().field("Horas").asFloat(), 2.5);
}

TEST_F(TeacherHours, AnUnknownTeacherIsRefusedAndTheListStays) {
    filtra("3");
    EXPECT_EQ(w->nomprov->text(), "MARTA");
    ASSERT_EQ(profesoresEnRejilla(), (QStringList{"3", "3"}));

    const qsizetype antes = user.service.messages().size();
    filtra("99");
    EXPECT_EQ(mensajesDesde(antes), QStringList{"Profesor inexistente"});
    EXPECT_EQ(QApplication::focusWidget(), w->codprov);
    EXPECT_EQ(w->nomprov->text(), "MARTA");
    EXPECT_EQ(profesoresEnRejilla(), (QStringList{"3", "3"}));
    // The refused 99 leaves the previous filter in force: name, rows and filter value still belong
    // to teacher 3.
    EXPECT_EQ(w->profesorFiltrado(), 3);

    filtra("0");
    EXPECT_EQ(w->nomprov->text(), "TODOS LOS PROFESORES");
    EXPECT_EQ(profesoresEnRejilla(), (QStringList{"3", "3", "5"}));
}

TEST_F(TeacherHours, F2PicksTheTeacherAndClosingLeavesTheHoursWhole) {
    // Cleared first, so the 5 read later can only come from the picker.
    sesion().profesorseleccionado = 0;
    cuandoAbra<Tbrwprof>([](Tbrwprof& picker) {
        ASSERT_TRUE(picker.table()->locate("CODIGO", 5));
        QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
    });
    w->codprov->setFocus();
    QTest::keyClick(w->codprov, Qt::Key_F2);
    EXPECT_EQ(sesion().profesorseleccionado, 5);
    EXPECT_EQ(w->codprov->text(), "5");
    EXPECT_EQ(w->nomprov->text(), "LUIS");
    EXPECT_EQ(profesoresEnRejilla(), QStringList{"5"});

    area->closeAllSubWindows();
    QApplication::processEvents();
    // The table outlives the window, so a range left on it would hide the other teachers from its
    // next user.
    EXPECT_FALSE(horas().hasRange());
}

TEST_F(TeacherHours, CommandsCheckTheRightsOfControlHorario) {
    grant(1, "Control horario", "V");
    filtra("3");
    // With a Yes waiting, a delete that got as far as asking would go through and change the grid.
    user.service.queueAnswer(MessageButton::Yes);
    const qsizetype antes = user.service.messages().size();
    for (QAction* orden : {w->nuevo, w->editar, w->borrar})
        orden->trigger();
    EXPECT_EQ(mensajesDesde(antes), QStringList(3, " Acceso denegado "));
    EXPECT_EQ(profesoresEnRejilla(), (QStringList{"3", "3"}));
}

} // namespace
} // namespace academico
