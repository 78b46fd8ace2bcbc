// Data-aware check boxes, combo boxes, lookup combos and radio groups, and what every control
// shares: following the row, auto-edit, read-only, closed datasets and unbinding.

#include "db_controls_fixture.h"
#include "framework/db_check_box.h"
#include "framework/db_combo_box.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/db_lookup_combo.h"
#include "framework/db_memo.h"
#include "framework/db_radio_group.h"

#include <QRadioButton>

#include <functional>

namespace dbcontrols {
namespace {

using State = engine::Cursor::State;

// Each pair is the text shown and then the value stored. The order counts: Hombre is index 0 and
// Mujer index 1, which the radio group test checks by number. Row 3 of the fixture stores "Z",
// which is in neither pair.
const QVector<DbChoice> kSexes = {{"Hombre", "H"}, {"Mujer", "M"}};

class DbChoiceControls : public DbControlsTest {
protected:
    // The base SetUp has to run first, because it gives the window the layout that place() adds
    // to. The window is active before any control exists, so place() shows each control itself,
    // and setFocus() works in every test here.
    void SetUp() override {
        DbControlsTest::SetUp();
        showWindow();
    }
};

TEST_F(DbChoiceControls, CheckBoxShowsSAsCheckedAndAnyOtherValueUnchecked) {
    auto *becado = place(new DbCheckBox("Becado", &source, "Becado"));
    auto *activo = place(new DbCheckBox("Activo", &source, "Activo"));
    // Row 1 holds "S" and true, row 2 "N" and false. Row 3 holds "X" and a null Activo, so an
    // unknown text and a null must both read as unchecked.
    const std::vector<std::tuple<int, bool, bool>> rows = {
        {1, true, true}, {2, false, false}, {3, false, false}};
    for (const auto &[code, becadoChecked, activoChecked] : rows) {
        goToStudent(code);
        EXPECT_EQ(becado->isChecked(), becadoChecked) << "alumno " << code;
        EXPECT_EQ(activo->isChecked(), activoChecked) << "alumno " << code;
    }
}

TEST_F(DbChoiceControls, CheckBoxClicksStoreSNOrTruthValues) {
    // Row 2 starts with "N" and false, so the first click checks both boxes and the space bar then
    // unchecks them.
    goToStudent(2);
    auto *becado = place(new DbCheckBox("Becado", &source, "Becado"));
    auto *activo = place(new DbCheckBox("Activo", &source, "Activo"));

    QTest::mouseClick(becado, Qt::LeftButton);
    QTest::mouseClick(activo, Qt::LeftButton);
    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_EQ(value("Becado"), QVariant("S"));
    EXPECT_EQ(value("Activo"), QVariant(true));

    activo->setFocus();
    // keyClick delivers the key to the widget it is given, so becado toggles although activo has
    // the focus.
    QTest::keyClick(becado, Qt::Key_Space);
    QTest::keyClick(activo, Qt::Key_Space);
    EXPECT_EQ(value("Becado"), QVariant("N"));
    EXPECT_EQ(value("Activo"), QVariant(false));
}

TEST_F(DbChoiceControls, CheckBoxStoresItsOwnValuesWhenGiven) {
    goToStudent(1);
    auto *becado = place(new DbCheckBox("Becado", &source, "Becado"));
    // The box must read the field again at once: no row move comes between this call and the next
    // check, and row 1 still holds "S".
    becado->setStoredValues("B", "-");
    EXPECT_FALSE(becado->isChecked()); // "S" is no longer the checked value

    QTest::mouseClick(becado, Qt::LeftButton);
    EXPECT_EQ(value("Becado"), QVariant("B"));
    QTest::mouseClick(becado, Qt::LeftButton);
    EXPECT_EQ(value("Becado"), QVariant("-"));
}

TEST_F(DbChoiceControls, ComboBoxShowsTheChoiceOfTheStoredValueAndStoresThePickedOne) {
    auto *sexo = place(new DbComboBox(&source, "Sexo"));
    sexo->setChoices(kSexes);
    EXPECT_EQ(sexo->currentText(), "Mujer");
    students->next();
    EXPECT_EQ(sexo->currentText(), "Hombre");
    students->next();
    EXPECT_EQ(sexo->currentIndex(), -1); // "Z" is not a choice

    goToStudent(2);
    sexo->setFocus();
    // Row 2 stores "H", index 0, so Down moves to index 1 and writes "M" as a user's choice would.
    QTest::keyClick(sexo, Qt::Key_Down);
    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_EQ(value("Sexo"), QVariant("M"));
    EXPECT_EQ(sexo->currentText(), "Mujer");
}

TEST_F(DbChoiceControls, LookupComboShowsTheKeysNameAndReadsTheListOnlyWhenItOpens) {
    auto *curso = place(new DbLookupCombo(&source, "Curso", courses.get(), "Codigo", "Nombre"));
    EXPECT_EQ(curso->currentText(), "Segundo");
    // Until the list is opened, the choices hold just the pair of the current key, here course 2.
    EXPECT_EQ(curso->choices(), QVector<DbChoice>({{"Segundo", qlonglong(2)}}));
    students->next();
    EXPECT_EQ(curso->currentText(), "Avanzado");
    students->next();
    EXPECT_EQ(curso->currentIndex(), -1); // no course 9
    EXPECT_TRUE(curso->choices().isEmpty());

    goToStudent(1);
    curso->showPopup();
    // The order is by name and not by key, because the fixture opens the courses on the INOMBRE
    // index: Avanzado (3), Primero (1), Segundo (2).
    EXPECT_EQ(curso->choices(),
              QVector<DbChoice>(
                  {{"Avanzado", qlonglong(3)}, {"Primero", qlonglong(1)}, {"Segundo", qlonglong(2)}}));
    EXPECT_EQ(curso->currentText(), "Segundo");
    curso->hidePopup();
    EXPECT_EQ(courses->field("Codigo").asInteger(), 3); // reading the list left the courses where they were
}

TEST_F(DbChoiceControls, LookupComboStoresTheKeyOfThePickedName) {
    // Row 1 has course 2, Segundo, the last by name, so going to the first entry is a real change.
    goToStudent(1);
    auto *curso = place(new DbLookupCombo(&source, "Curso", courses.get(), "Codigo", "Nombre"));
    curso->setFocus();
    QTest::keyClick(curso, Qt::Key_Home); // the keyboard walks the whole list: Avanzado is first
    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_EQ(value("Curso"), QVariant(qlonglong(3)));
    EXPECT_EQ(curso->currentText(), "Avanzado");
}

TEST_F(DbChoiceControls, RadioGroupChecksTheStoredValuesButtonAndStoresTheClickedOne) {
    auto *sexo = place(new DbRadioGroup("Sexo", &source, "Sexo"));
    sexo->setChoices(kSexes);
    EXPECT_EQ(sexo->checkedIndex(), 1);
    students->next();
    EXPECT_EQ(sexo->checkedIndex(), 0);
    students->next();
    EXPECT_EQ(sexo->checkedIndex(), -1);

    // Still on row 3, where no button is checked: the click replaces the "Z" that matched no
    // choice.
    QTest::mouseClick(sexo->button(1), Qt::LeftButton);
    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_EQ(value("Sexo"), QVariant("M"));
}

// What every control shares, over one control of each kind bound to a field of its kind.
struct ControlCase {
    // Added to the failure messages, since one loop runs over all the kinds.
    const char *name;
    // Builds the control without a parent; place() then hands it to the window. The courses
    // argument serves the lookup combo, and the other kinds ignore it.
    std::function<QWidget *(engine::DataSource *, engine::Table *courses)> make;
};

const std::vector<ControlCase> &everyControl() {
    // Holds recipes and not widgets, so the list can be built once and each test makes fresh
    // controls from it. Each field named here differs between rows 1 and 2, as the test on
    // following the row needs: Foto, for example, goes from a picture to none.
    static const std::vector<ControlCase> cases = {
        {"DbEdit", [](auto *s, auto *) { return new DbEdit(s, "Nombre"); }},
        {"DbDateEdit", [](auto *s, auto *) { return new DbDateEdit(s, "Alta"); }},
        {"DbMemo", [](auto *s, auto *) { return new DbMemo(s, "Notas"); }},
        {"DbCheckBox", [](auto *s, auto *) { return new DbCheckBox("Becado", s, "Becado"); }},
        {"DbComboBox",
         [](auto *s, auto *) {
             auto *combo = new DbComboBox(s, "Sexo");
             // The combo is bound before it has choices, so setChoices has to show the current
             // row's value again.
             combo->setChoices(kSexes);
             return combo;
         }},
        {"DbLookupCombo",
         [](auto *s, auto *c) { return new DbLookupCombo(s, "Curso", c, "Codigo", "Nombre"); }},
        {"DbRadioGroup",
         [](auto *s, auto *) {
             auto *group = new DbRadioGroup("Sexo", s, "Sexo");
             group->setChoices(kSexes);
             return group;
         }},
        {"DbImage", [](auto *s, auto *) { return new DbImage(s, "Foto"); }},
    };
    return cases;
}

// A picture of what a control shows, to tell whether it changed.
QString shownBy(QWidget *control) {
    // Catches both DbEdit and DbDateEdit, just as the QComboBox branch below catches the plain and
    // the lookup combo.
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        return m->toPlainText();
    if (auto *c = qobject_cast<QCheckBox *>(control))
        return c->isChecked() ? "checked" : "unchecked";
    if (auto *c = qobject_cast<QComboBox *>(control))
        return c->currentText();
    if (auto *r = qobject_cast<DbRadioGroup *>(control))
        return QString::number(r->checkedIndex());
    if (auto *i = qobject_cast<DbImage *>(control))
        return i->picture().isNull() ? "none" : "picture";
    // A kind without a branch gives the same empty text for every row, so the ASSERT_NE on
    // following the row fails for it until a branch is added.
    return {};
}

TEST_F(DbChoiceControls, EveryControlIsDisabledWhileTheTableIsClosed) {
    for (const ControlCase &c : everyControl()) {
        QWidget *control = place(c.make(&source, courses.get()));
        EXPECT_TRUE(control->isEnabled()) << c.name;
        students->close();
        EXPECT_FALSE(control->isEnabled()) << c.name;
        students->open();
        EXPECT_TRUE(control->isEnabled()) << c.name;
        // Deleted within its round, so that each kind meets the closing table alone.
        delete control;
    }
}

TEST_F(DbChoiceControls, EveryControlStopsFollowingOnceUnboundOrGone) {
    for (const ControlCase &c : everyControl()) {
        // A round ends on row 2, so each one has to go back to row 1 before it takes its first
        // picture.
        goToStudent(1);
        QWidget *control = place(c.make(&source, courses.get()));
        const QString first = shownBy(control);
        students->next();
        // Fatal on purpose: if the control never followed the row, its standing still after
        // unbinding would prove nothing.
        ASSERT_NE(shownBy(control), first) << c.name << " does not follow the row";

        // A cast across the object, from its QWidget side to its DataControl side, which needs the
        // run-time type.
        dynamic_cast<DataControl *>(control)->setDataSource(nullptr, {});
        const QString unbound = shownBy(control);
        students->prior();
        EXPECT_EQ(shownBy(control), unbound) << c.name;

        // Gone while bound: the data source no longer reaches it.
        QWidget *gone = place(c.make(&source, courses.get()));
        delete gone;
        // No expectation follows this move: a notice sent to the deleted control would show as a
        // crash.
        students->next();
        delete control;
    }
}

TEST_F(DbChoiceControls, ReadOnlyControlsShowButNeverWrite) {
    // Row 2 holds "N" and "H", so each click or key below would change a value if it were let
    // through.
    goToStudent(2);
    auto *becado = place(new DbCheckBox("Becado", &source, "Becado"));
    auto *sexo = place(new DbRadioGroup("Sexo", &source, "Sexo"));
    sexo->setChoices(kSexes);
    auto *combo = place(new DbComboBox(&source, "Sexo"));
    combo->setChoices(kSexes);
    // The list type is written out because the three pointers have different types and none could
    // be deduced.
    for (DataControl *control : std::initializer_list<DataControl *>{becado, sexo, combo})
        control->setReadOnly(true);

    QTest::mouseClick(becado, Qt::LeftButton);
    QTest::mouseClick(sexo->button(1), Qt::LeftButton);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);

    // Browse shows that the controls did not even start an edit, let alone write.
    EXPECT_EQ(students->state(), State::Browse);
    EXPECT_FALSE(becado->isChecked());
    EXPECT_EQ(sexo->checkedIndex(), 0);
    EXPECT_EQ(combo->currentText(), "Hombre");
}

TEST_F(DbChoiceControls, AnotherDesktopsLockIsReportedAndTheControlShowsTheStoredValue) {
    goToStudent(2);
    auto *becado = place(new DbCheckBox("Becado", &source, "Becado"));
    // Stands in for a lock held elsewhere: the throw comes while the table is entering edit, so it
    // stays in browse.
    students->events.beforeEdit = [](engine::Table &) {
        throw engine::DbError(engine::ErrorCode::RecordLocked, "Registro bloqueado por otro usuario");
    };

    QTest::mouseClick(becado, Qt::LeftButton);

    EXPECT_EQ(shownMessages(), QList<MessageRequest>({errorBox("Registro bloqueado por otro usuario")}));
    EXPECT_EQ(students->state(), State::Browse);
    // The click itself would have checked the box, so the control must go back to the stored "N"
    // after the error.
    EXPECT_FALSE(becado->isChecked());
}

} // namespace
} // namespace dbcontrols
