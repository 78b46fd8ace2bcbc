// The student dialog: a new student saved with the fee shown, the fee terms' rules (fee system,
// periodicity and month flags, daily lines), the IBAN check digits, the other-charge lines, the
// navigation buttons, and the group memberships written when the dialog closes.

#include "academic/ui/dlgalum1.h"
#include "academic/ui/dlglincon.h"
#include "academic_fixture.h"
#include "data/calc_rules.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace academico {
namespace {

// Each test opens the dialog over the current row of the same alumnos() table that it reads back.
// While the dialog is open, a field read there shows what the edits have put into the row so far;
// after OK or Cancel the row is located again, because closing may leave the table elsewhere.
class StudentRecord : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        registerCalcRules();
        grant(1, "Alumnos", "VMFBI");
        add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Nombre", "GENERAL"}, {"Pe1", 12.5}});
        add(dm1()->dataset("acti"), {{"Codigo", "COM"}, {"Nombre", "COMEDOR"}, {"Precio", "P1"}});
        // No Precio here, so this activity has no price list to look in, while COM leads through
        // P1 to the price 12.5 in Pe1.
        add(dm1()->dataset("acti"), {{"Codigo", "SIN"}, {"Nombre", "SIN LISTA"}});
        // These three are the only groups that exist, so any other number typed into a group edit,
        // such as 99, has to be refused.
        for (int grupo : {7, 12, 20})
            add(dm1()->dataset("grupos"), {{"Codigo", grupo}, {"Nombre", QString("GRUPO %1").arg(grupo)}});
    }

    engine::Table& alumnos() { return dm1()->dataset("alumnos"); }

    // The dialog over a new student (with the defaults the browser gives) or the student `codigo`.
    std::unique_ptr<Tdlgalum1> ficha(const QString& codigo = {}) {
        return fichaAlumno(codigo, {{"Pc", 1}, {"Eb", "B"}});
    }

    // Types into an edit and leaves it (Tab); the messages this gave.
    QStringList teclea(QWidget& dialogo, const QString& edit, const QString& texto) {
        // A wrong edit name fails the test and returns an empty list instead of typing into a null
        // pointer.
        auto* campo = dialogo.findChild<QLineEdit*>(edit);
        EXPECT_NE(campo, nullptr) << edit.toStdString();
        if (!campo)
            return {};
        // Counted before typing, so that messages from earlier steps are not returned as if this
        // edit had given them.
        const qsizetype antes = user.service.messages().size();
        campo->setFocus();
        campo->selectAll();
        // Deleting the selection first is what makes an empty text work: typing "" sends no keys,
        // so without this the old content would stay.
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        // Leaving the edit is what triggers the checks and lookups, so nothing can be expected of
        // the typed value before this key.
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
        return mensajesDesde(antes);
    }

    // Clicks the button as a user would, so what the dialog hangs on a change of choice runs too.
    // A text that matches no choice fails the test, so a renamed option cannot pass unnoticed.
    static void elige(DbRadioGroup* grupo, const QString& texto) {
        for (int i = 0; i < grupo->choices().size(); ++i)
            if (grupo->choices()[i].text == texto) {
                grupo->button(i)->click();
                return;
            }
        ADD_FAILURE() << "no hay opción " << texto.toStdString();
    }

    // The member rows of lgrupos.DB as "group:student:name", in table order.
    QStringList miembros() {
        // A table object of its own, opened at each call, so the rows come from what is stored and
        // the cursors used by the dialog are not moved.
        engine::Table lgrupos(session.database(kAliasCurso), "lgrupos.DB");
        lgrupos.open();
        QStringList filas;
        for (lgrupos.first(); !lgrupos.eof(); lgrupos.next())
            filas << QString("%1:%2:%3")
                         .arg(lgrupos.field("Codigo").asInteger())
                         .arg(lgrupos.field("Alumno").asString(), lgrupos.field("Nombre").asString());
        // The sort is by text, not by number: "12:" and "20:" come before "7:", and the expected
        // lists are written in that order.
        filas.sort();
        return filas;
    }

    void alumnoGuardado(const QString& codigo, const QString& nombre,
                        const std::vector<std::pair<QString, QVariant>>& mas = {}) {
        std::vector<std::pair<QString, QVariant>> valores = {{"Codigo", codigo}, {"Nombre", nombre}, {"Pc", 1}};
        // The extra values go after the defaults, so a test can override one: with {"Pc", 3} the
        // row is given 1 and then 3, and 3 is what it keeps.
        valores.insert(valores.end(), mas.begin(), mas.end());
        add(alumnos(), valores);
    }
};

// The fee comes from the lines: 4 units of COM at 12.5 make 50, and the SIN line adds nothing
// because its price is 0. Code and name are typed in lower case and must be stored in capitals,
// which is why the row is later found as "A1".
TEST_F(StudentRecord, ANewStudentIsSavedWithTheFeeShownAndDailyLinesTakeTheActivityPrice) {
    auto dialogo = ficha();
    EXPECT_TRUE(dialogo->vcodigo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialogo->vcodigo);
    teclea(*dialogo, "vcodigo", "a1");
    teclea(*dialogo, "vnombre", "garcia lopez, ana");
    elige(dialogo->sistemaacti, "Diario");
    EXPECT_EQ(dialogo->pc2->currentWidget(), dialogo->p2m);
    // The activity edits are on this page, and a control on a hidden page cannot take the focus
    // that typing needs.
    dialogo->pc1->setCurrentWidget(dialogo->p7);

    EXPECT_EQ(teclea(*dialogo, "vacti01", "com"), QStringList());
    EXPECT_EQ(alumnos().field("Pr01").asFloat(), 12.5);
    EXPECT_EQ(alumnos().field("Nom01").asString(), "COMEDOR");
    teclea(*dialogo, "vcant01", "4");
    teclea(*dialogo, "vacti02", "sin"); // no price list: price 0
    EXPECT_EQ(alumnos().field("Pr02").asFloat(), 0);
    EXPECT_EQ(teclea(*dialogo, "vacti03", "xx"), QStringList{"Actividad no válida"});
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "vacti03");
    // A refused code keeps the focus in its edit, so it has to be emptied before the test can go
    // on; an empty activity is accepted.
    teclea(*dialogo, "vacti03", "");
    // The fee is compared as it is displayed without the focus: two decimals and a decimal comma.
    dialogo->vcuota->clearFocus();
    EXPECT_EQ(dialogo->vcuota->text(), "50,00");

    dialogo->aceptar()->click();
    EXPECT_FALSE(dialogo->isVisible());
    ASSERT_TRUE(alumnos().locate("Codigo", "A1"));
    EXPECT_EQ(alumnos().field("Nombre").asString(), "GARCIA LOPEZ, ANA");
    EXPECT_EQ(alumnos().field("Importe").asFloat(), 50.0);
    EXPECT_EQ(alumnos().field("Diario").asString(), "D");
}

// The question is asked inside the click on Cancel, so the answer must be waiting before it.
// Closing also writes memberships, and for a student given up before the first save it must write
// none.
TEST_F(StudentRecord, CancelOnTheFirstNewStudentLeavesTheTableEmpty) {
    auto dialogo = ficha();
    teclea(*dialogo, "vcodigo", "A1");
    teclea(*dialogo, "vnombre", "ANA");
    user.service.queueAnswer(MessageButton::Yes); // "¿ Cancelar edición ?"
    dialogo->cancelar()->click();
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_TRUE(alumnos().isEmpty());
    EXPECT_TRUE(miembros().isEmpty());
}

// Three fee systems, three pages: Mensual shows p1a, Diario p2m and Otro p2o. Choosing Diario also
// turns the stored periodicity 3 into 1 and locks its group; going back to Mensual unlocks it.
TEST_F(StudentRecord, TheFeeSystemDecidesThePageAndDailyFixesThePeriodicity) {
    alumnoGuardado("A1", "ANA", {{"Diario", "M"}, {"Pc", 3}});
    auto dialogo = ficha("A1");
    EXPECT_FALSE(dialogo->vcodigo->isEnabled());
    EXPECT_EQ(dialogo->pc2->currentWidget(), dialogo->p1a);
    elige(dialogo->sistemaacti, "Diario");
    EXPECT_EQ(alumnos().field("Pc").asInteger(), 1);
    EXPECT_FALSE(dialogo->vpago->isEnabled());
    elige(dialogo->sistemaacti, "Otro");
    EXPECT_EQ(dialogo->pc2->currentWidget(), dialogo->p2o);
    elige(dialogo->sistemaacti, "Mensual");
    EXPECT_TRUE(dialogo->vpago->isEnabled());
    EXPECT_EQ(dialogo->pc2->currentWidget(), dialogo->p1a);
    user.service.queueAnswer(MessageButton::Yes);
    dialogo->reject();
}

// The row holds a combination the dialog itself would not leave, daily with periodicity 3. Opening
// must not correct it, or Cancel would ask about a change nobody made; the correction to 1 comes
// with OK.
TEST_F(StudentRecord, OpeningADailyStudentChangesNothingAndSavingStoresMonthly) {
    alumnoGuardado("A1", "ANA", {{"Diario", "D"}, {"Pc", 3}});
    {
        // The block destroys the first dialog before the second one opens over the same row.
        auto dialogo = ficha("A1");
        EXPECT_EQ(dialogo->pc2->currentWidget(), dialogo->p2m);
        EXPECT_FALSE(alumnos().modified());
        const qsizetype antes = user.service.messages().size();
        dialogo->cancelar()->click();
        EXPECT_FALSE(dialogo->isVisible());
        EXPECT_EQ(mensajesDesde(antes), QStringList()); // nothing to cancel
    }
    ASSERT_TRUE(alumnos().locate("Codigo", "A1"));
    EXPECT_EQ(alumnos().field("Pc").asInteger(), 3);
    auto dialogo = ficha("A1");
    dialogo->aceptar()->click();
    ASSERT_TRUE(alumnos().locate("Codigo", "A1"));
    EXPECT_EQ(alumnos().field("Pc").asInteger(), 1);
}

// Starts with all twelve months on, so a step that wrongly touches the flags shows at once.
// Choosing a periodicity sets the flags anew; a change in another group, here iva, must leave a
// month ticked by hand alone.
TEST_F(StudentRecord, OnlyThePeriodicitySetsTheMonthFlags) {
    std::vector<std::pair<QString, QVariant>> todos;
    for (const char* mes : {"Oct", "Nov", "Dic", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep"})
        todos.emplace_back(mes, "S");
    alumnoGuardado("A1", "ANA", todos);
    auto dialogo = ficha("A1");
    // Reads the check boxes and not the fields, in the order the group holds them, so the expected
    // lists follow the school year from Oct.
    const auto marcados = [&] {
        QStringList meses;
        for (QCheckBox* c : dialogo->vmeses->findChildren<QCheckBox*>())
            if (c->isChecked())
                meses << c->text();
        return meses;
    };
    // This choice has no months of its own to set, so all twelve stay ticked.
    elige(dialogo->vpago, "Bi Mensual");
    EXPECT_EQ(marcados().size(), 12);
    elige(dialogo->vpago, "Trimestral");
    EXPECT_EQ(marcados(), (QStringList{"Oct", "Ene", "Abr"}));
    EXPECT_EQ(alumnos().field("Nov").asString(), "N");
    dialogo->findChild<QCheckBox*>("vmay")->click(); // by hand
    elige(dialogo->iva, "General");
    EXPECT_EQ(marcados(), (QStringList{"Oct", "Ene", "Abr", "May"}));
    // From four ticked months to nine: the choice turns months on as well as off, and Sep stays
    // off.
    elige(dialogo->vpago, "Mensual");
    EXPECT_EQ(marcados().size(), 9);
    EXPECT_EQ(alumnos().field("Sep").asString(), "N");
    user.service.queueAnswer(MessageButton::Yes);
    dialogo->reject();
}

// Without the ten-digit account number the button leaves the old "00". With it, the account
// followed by 142800 (E and S as 14 and 28, then 00) leaves 7 when divided by 97, and 98 - 7 gives
// the stored 91.
TEST_F(StudentRecord, TheIbanButtonStoresTheCheckDigitsOnlyWithTheWholeAccount) {
    alumnoGuardado("A1", "ANA", {{"ENTIDAD", "2100"}, {"OFICINA", "0418"}, {"DC", "45"}, {"Ibann", "00"}});
    auto dialogo = ficha("A1");
    dialogo->chkiban->click();
    EXPECT_EQ(alumnos().field("Ibann").asString(), "00"); // no account number yet
    teclea(*dialogo, "vccc", "0200051332");
    dialogo->chkiban->click();
    EXPECT_EQ(alumnos().field("Ibann").asString(), "91");
    dialogo->aceptar()->click();
}

TEST_F(StudentRecord, AnAccountWithWrongControlDigitsGetsNoIbanDigitsAndIsSavedWithAWarning) {
    alumnoGuardado("A1", "ANA");
    const QString incorrecta = "Datos bancarios no son correctos: los dígitos de control (DC) no corresponden a "
                               "la entidad, la oficina y el número de cuenta";
    auto dialogo = ficha("A1");
    // The control digits of this account are 45; 54 is the same pair swapped, a likely typing
    // slip.
    for (const auto& [edit, texto] : {std::pair{"ventidad", "2100"}, {"voficina", "0418"}, {"vdc", "54"},
                                      {"vccc", "0200051332"}})
        teclea(*dialogo, edit, texto);
    QTest::mouseClick(dialogo->chkiban, Qt::LeftButton);
    // Counting from 0 takes in everything since the test began, so this also proves that leaving
    // the four edits gave no message: the digits are checked by the button and again by OK.
    EXPECT_EQ(mensajesDesde(0), QStringList{incorrecta});
    EXPECT_EQ(alumnos().field("Ibann").asString(), "");

    QTest::mouseClick(dialogo->aceptar(), Qt::LeftButton);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(mensajesDesde(1), QStringList{incorrecta + ".\nEl alumno queda guardado, pero sus recibos no podrán "
                                                         "ir en una remesa hasta que se corrija la cuenta."});
    EXPECT_EQ(filas("alumnos.db", {"Codigo", "DC", "Ibann"}), QStringList{"A1 | 54 | "});

    // The new dialog is built before the pointer lets go of the old one, which is possible because
    // OK has already closed that one.
    dialogo = ficha("A1");
    teclea(*dialogo, "vdc", "45");
    QTest::mouseClick(dialogo->chkiban, Qt::LeftButton);
    QTest::mouseClick(dialogo->aceptar(), Qt::LeftButton);
    // Two messages came before, one from the button and one from OK; with 45 neither of them
    // complains again.
    EXPECT_EQ(mensajesDesde(2), QStringList());
    EXPECT_EQ(filas("alumnos.db", {"Codigo", "DC", "Ibann"}), QStringList{"A1 | 45 | 91"});
}

TEST_F(StudentRecord, EditsKeepToTheirFieldsWidths) {
    auto dialogo = ficha();
    const std::pair<const char*, int> anchos[] = {{"vcodigo", 5}, {"vnif", 10}, {"vcpostal", 5}, {"vdc", 2}};
    for (const auto& [edit, ancho] : anchos)
        EXPECT_EQ(dialogo->findChild<QLineEdit*>(edit)->maxLength(), ancho) << edit;
    dialogo->reject();
}

// No must keep both the row and the typed text. Yes drops the text, moves to A2 and leaves that
// row in edit, ready for typing. The last lines prove that the dropped name never reached A1.
TEST_F(StudentRecord, NavigationAsksBeforeDroppingTypedChanges) {
    alumnoGuardado("A1", "ANA");
    alumnoGuardado("A2", "LUIS");
    auto dialogo = ficha("A1");
    teclea(*dialogo, "vnombre", "ANA MARIA");
    user.service.queueAnswer(MessageButton::No);
    dialogo->findChild<QToolButton*>("bproximo")->click();
    EXPECT_EQ(alumnos().field("Codigo").asString(), "A1");
    EXPECT_EQ(dialogo->vnombre->text(), "ANA MARIA");

    user.service.queueAnswer(MessageButton::Yes);
    dialogo->findChild<QToolButton*>("bproximo")->click();
    EXPECT_EQ(alumnos().field("Codigo").asString(), "A2");
    EXPECT_EQ(alumnos().state(), engine::Cursor::State::Edit);
    dialogo->aceptar()->click();
    ASSERT_TRUE(alumnos().locate("Codigo", "A1"));
    EXPECT_EQ(alumnos().field("Nombre").asString(), "ANA");
}

// The discount is an amount, not a percentage: 30 - 5 plus 40 - 0 gives 65, where five per cent
// off would give 68.5.
TEST_F(StudentRecord, OtherChargeLinesAreAddedAndDeletedOneByOneAndGiveTheFee) {
    alumnoGuardado("A101", "ANA", {{"Diario", "O"}});
    alumnoGuardado("A102", "LUIS");
    auto dialogo = ficha("A101");
    dialogo->pc1->setCurrentWidget(dialogo->p7);
    for (const auto& [texto, pvp, dto] : {std::tuple{"LIBRO", "30", "5"}, std::tuple{"MATRICULA", "40", "0"}}) {
        // Set up before the click, because the click does not return until the line dialog closes.
        // The copies in the capture list are there because a lambda cannot portably capture
        // structured bindings by name.
        cuandoAbra<Tdlglincon>([&, texto = texto, pvp = pvp, dto = dto](Tdlglincon& linea) {
            QTest::keyClicks(linea.vdescripcion, texto);
            QTest::keyClicks(linea.vpvp, pvp);
            QTest::keyClicks(linea.vdto, dto);
            linea.aceptar()->click();
        });
        dialogo->nuevoc->click();
    }
    EXPECT_EQ(alumnos().field("Totalc").asFloat(), 65.0);
    EXPECT_EQ(alumnos().field("cuota").asFloat(), 65.0);

    user.service.queueAnswer(MessageButton::Yes); // confirmaborrado
    dialogo->borrarc->click();
    EXPECT_EQ(columna(dialogo->gridOtros, 0).size(), 1);
    // Compares the two totals with each other, so the test does not depend on which of the two
    // lines was deleted.
    EXPECT_EQ(alumnos().field("Totalc").asFloat(), alumnos().field("cuota").asFloat());
    dialogo->aceptar()->click();
    EXPECT_TRUE(alumnos().locate("Codigo", "A101")); // the student itself stays
    engine::Table lineas(session.database(kAliasCurso), "lincon.DB");
    lineas.open();
    EXPECT_EQ(lineas.recordCount(), 1);
    EXPECT_EQ(lineas.field("Codigo").asString(), "A101");
}

// Group 12 is named in two fields and gets one row; group 20 is named in none and keeps the row it
// had. Later saves must bring the name up to date in the rows for 12 and 7 without adding second
// ones, and leave the row for 20 as ANA.
TEST_F(StudentRecord, ClosingWritesOneMemberRowPerGroupNamed) {
    alumnoGuardado("A1", "ANA");
    // A membership entered in the group's own window stays whatever the student's fields say.
    engine::Table lgrupos(session.database(kAliasCurso), "lgrupos.DB");
    lgrupos.open();
    add(lgrupos, {{"Codigo", 20}, {"Alumno", "A1"}, {"Nombre", "ANA"}});

    auto dialogo = ficha("A1");
    dialogo->pc1->setCurrentWidget(dialogo->p7);
    EXPECT_EQ(teclea(*dialogo, "vgm1", "99"), QStringList{"Grupo no válido"});
    teclea(*dialogo, "vgm1", "12");
    dialogo->pc2->setCurrentWidget(dialogo->p2m);
    teclea(*dialogo, "vgd3", "7");
    teclea(*dialogo, "vgd4", "12"); // the same group twice
    dialogo->aceptar()->click();
    EXPECT_EQ(miembros(), (QStringList{"12:A1:ANA", "20:A1:ANA", "7:A1:ANA"}));

    for (int vez = 0; vez < 2; ++vez) { // saved again, and renamed
        auto otra = ficha("A1");
        teclea(*otra, "vnombre", "ANA MARIA");
        otra->aceptar()->click();
    }
    EXPECT_EQ(miembros(), (QStringList{"12:A1:ANA MARIA", "20:A1:ANA", "7:A1:ANA MARIA"}));

    auto ultima = ficha("A1");
    // Emptying the field removes the row for group 7 at closing, while 20, which no field ever
    // named, is still there.
    ultima->findChild<QToolButton*>("svgd3")->click(); // "Suprimir grupo"
    EXPECT_EQ(alumnos().field("Ngd3").asInteger(), 0);
    ultima->aceptar()->click();
    EXPECT_EQ(miembros(), (QStringList{"12:A1:ANA MARIA", "20:A1:ANA"}));
}

// The stored fee 10 disagrees with the other charges of 80, and group 12 is named without a member
// row. Nothing is typed, so Cancel asks nothing, yet closing still puts both right.
TEST_F(StudentRecord, CancelStillRefreshesTheStoredFeeAndMemberships) {
    alumnoGuardado("A1", "ANA", {{"Diario", "O"}, {"Totalc", 80}, {"Importe", 10}, {"Nga2", 12}});
    auto dialogo = ficha("A1");
    dialogo->cancelar()->click();
    ASSERT_TRUE(alumnos().locate("Codigo", "A1"));
    EXPECT_EQ(alumnos().field("Importe").asFloat(), 80.0);
    EXPECT_EQ(miembros(), QStringList{"12:A1:ANA"});
}

} // namespace
} // namespace academico
