// The browse-window framework over a real table: single instance, pick mode, search, index
// cycling, rights around every command, and the house rule for new codes.

#include "framework/key_conventions.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

namespace {

// Opens a small browse window over three suppliers and drives it with keys and clicks as a user
// would. TestBrowse supplies the columns, the two orders and the hooks the framework calls;
// BrowseWindows supplies the MDI area, the rows and the rights of user 1. Tests open the window
// through abrirbrowse and fetch it with open(). A pick is modal and blocks its caller, so
// answerPick has to be called before the window is opened.
class TestBrowse : public Twndbrowers {
public:
    static QString tituloOpcion() { return QStringLiteral("Proveedores"); }
    explicit TestBrowse(const OpcionesVentana& opciones) : Twndbrowers(opciones) {
        setWindowTitle(QStringLiteral("Proveedores"));
        // The place of each order in the last list is its position in the `indice` box: 0 is the
        // code order, with an empty index name, and 1 is INOMBRE.
        configura(dm1()->dataSource("dspro"),
                  {{"CODIGO", "Código", 60, true, {}}, {"NOMBRE", "Nombre", 200, true, {}}},
                  {{"Código", "", true, "CODIGO"}, {"Nombre", "INOMBRE", false, "NOMBRE"}});
        setCampoCodigo(QStringLiteral("CODIGO"));
        preparaApertura();
    }
    int fichasAbiertas = 0;

protected:
    void guardaSeleccion() override { sesion().proveedorseleccionado = table()->field("CODIGO").asFloat(); }
    // Takes the place of a record form: it counts the call, fills in the name and posts. The row
    // is already being inserted when this runs, which is why there is no append() or edit() here.
    void abreFicha() override {
        ++fichasAbiertas;
        table()->field("NOMBRE").setValue("NUEVO");
        table()->post();
    }
};

class BrowseWindows : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        area = std::make_unique<QMdiArea>();
        setAreaMdi(area.get());
        engine::Table& pro = dm1()->dataset("pro");
        for (const auto& [code, name] : std::vector<std::pair<int, QString>>{{5, "PAPELERIA"}, {10, "LIBRERIA"}, {15, "ACADEMIA"}})
            add(pro, {{"CODIGO", code}, {"NOMBRE", name}});
        sesion().usuarioactual = 1;
        // B is left out, so deleting is refused unless a test grants it. User 2 gets nothing.
        grant(1, "Proveedores", "VMFI");
    }
    void TearDown() override {
        // The windows are closed and the framework's pointer cleared before the area is destroyed,
        // so nothing is left pointing at it.
        area->closeAllSubWindows();
        setAreaMdi(nullptr);
        area.reset();
        CourseFixture::TearDown();
    }
    // Gives null when no TestBrowse is open, which the tests use to check that a window has
    // closed.
    TestBrowse* open() { return openers_detail::abierta<TestBrowse>(); }

    // Answers the next modal pick window with a key on its grid.
    void answerPick(Qt::Key key) {
        // A zero timer fires only once an event loop runs, and the next one to run is that of the
        // modal window, which by then is on screen.
        QTimer::singleShot(0, [key] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            auto* browse = modal->findChild<TestBrowse*>();
            ASSERT_NE(browse, nullptr);
            // 10 is neither the first nor the last code, so getting it back shows that the chosen
            // row was used and not the one the window opened on.
            browse->table()->locate("CODIGO", 10);
            QTest::keyClick(browse->DBGrid1, key);
        });
    }

    std::unique_ptr<QMdiArea> area;
};

TEST_F(BrowseWindows, ASecondOpenBringsTheFirstToTheFront) {
    abrirbrowse<TestBrowse>();
    TestBrowse* first = open();
    ASSERT_NE(first, nullptr);
    // Minimised first, so that bringing the window to the front has an effect the test can see.
    area->subWindowList().first()->showMinimized();
    abrirbrowse<TestBrowse>();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(open(), first);
    EXPECT_FALSE(area->subWindowList().first()->isMinimized());
}

TEST_F(BrowseWindows, APickClosesTheOpenBrowserAndGivesTheCode) {
    abrirbrowse<TestBrowse>();
    ASSERT_NE(open(), nullptr);
    // Cleared first, so that the 10 below can only come from this pick.
    sesion().proveedorseleccionado = 0;
    answerPick(Qt::Key_Return);
    abrirbrowse<TestBrowse>(true);
    EXPECT_EQ(sesion().proveedorseleccionado, 10);
    QApplication::processEvents();
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(BrowseWindows, EscInPickModeLeavesTheSelectionEmpty) {
    sesion().proveedorseleccionado = 0;
    answerPick(Qt::Key_Escape);
    abrirbrowse<TestBrowse>(true);
    EXPECT_EQ(sesion().proveedorseleccionado, 0);
}

TEST_F(BrowseWindows, TypingACodeLandsOnItOrTheNextHigherAndF5Wraps) {
    abrirbrowse<TestBrowse>();
    TestBrowse* w = open();
    engine::Table& pro = *w->table();
    // The codes are 5, 10 and 15, so 12 has no row of its own and lands on 15.
    QTest::keyClicks(w->clave, "12");
    EXPECT_EQ(pro.field("CODIGO").asInteger(), 15);
    w->clave->clear();
    QTest::keyClicks(w->clave, "10");
    EXPECT_EQ(pro.field("CODIGO").asInteger(), 10);
    QTest::keyClicks(w->clave, "X"); // not a number: ignored
    EXPECT_EQ(pro.field("CODIGO").asInteger(), 10);

    // There are two orders: the first F5 goes from 0 to 1, the second wraps round to 0. Each
    // change also empties the search box, as its text belonged to the other order.
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentIndex(), 1);
    EXPECT_EQ(pro.indexName(), "INOMBRE");
    EXPECT_TRUE(w->clave->text().isEmpty());
    QTest::keyClicks(w->clave, "lib");
    EXPECT_EQ(pro.field("NOMBRE").asString(), "LIBRERIA");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentIndex(), 0);
    EXPECT_TRUE(w->clave->text().isEmpty());
    EXPECT_EQ(pro.indexName(), "");
}

TEST_F(BrowseWindows, EnteringTheSearchBoxFromTheWindowEmptiesIt) {
    area->show();
    abrirbrowse<TestBrowse>();
    TestBrowse* w = open();
    w->activateWindow();
    // Focus changes reach the widgets only in an active window, so the test waits for it before
    // moving the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    w->seleccionaIndice(1); // the name order, focused on the search box
    QTest::keyClicks(w->clave, "LIB");
    ASSERT_EQ(w->table()->field("NOMBRE").asString(), "LIBRERIA");
    w->DBGrid1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->clave->text(), "LIB");
    // Only coming back empties the box. Leaving it for the grid kept the text, and emptying it
    // must not move the row found.
    w->clave->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(w->clave->text().isEmpty());
    EXPECT_EQ(w->table()->field("NOMBRE").asString(), "LIBRERIA");
}

TEST_F(BrowseWindows, ItOpensOnTheSearchBoxWhichEnterLeavesForTheGridAndEscCloses) {
    KeyConventions::install();
    area->show();
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    abrirbrowse<TestBrowse>();
    TestBrowse* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w->clave);
    QTest::keyClicks(w->clave, "10");
    QTest::keyClick(w->clave, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DBGrid1);
    EXPECT_EQ(w->table()->field("CODIGO").asInteger(), 10); // on the row found
    QTest::keyClick(w->DBGrid1, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(open(), nullptr);
}

TEST_F(BrowseWindows, DeleteWithoutTheRightShowsAccessDeniedAndDeletesNothing) {
    abrirbrowse<TestBrowse>();
    TestBrowse* w = open();
    user.service.queueAnswer(MessageButton::Yes); // would confirm the delete
    w->borrarClick();
    // With Yes already queued, a missing check would leave 2 rows. The single message shows that
    // the refusal comes before any question is asked.
    EXPECT_EQ(w->table()->recordCount(), 3);
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, " Acceso denegado ");
}

TEST_F(BrowseWindows, WithoutVTheWindowDoesNotOpen) {
    sesion().usuarioactual = 2;
    abrirbrowse<TestBrowse>();
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, " Acceso denegado ");
}

TEST_F(BrowseWindows, ANewCodeIsNeverOneGivenBefore) {
    abrirbrowse<TestBrowse>();
    TestBrowse* w = open();
    engine::Table& pro = *w->table();
    // 15 is the highest code. With it deleted, the highest row left is 10, so counting up from the
    // rows alone would give 11 instead of 16.
    ASSERT_TRUE(pro.findKey({15}));
    grant(1, "Proveedores", "VMFBI");
    user.service.queueAnswer(MessageButton::Yes);
    w->borrarClick();
    ASSERT_EQ(pro.recordCount(), 2);
    w->nuevoClick();
    EXPECT_EQ(w->fichasAbiertas, 1);
    EXPECT_EQ(pro.field("CODIGO").asInteger(), 16); // 15 was deleted, and is not given again
}

TEST_F(BrowseWindows, AWindowOpenedWithoutATitleChecksNoLetter) {
    sesion().usuarioactual = 2; // no rights at all
    abrirbrowsestd<TestBrowse>();
    TestBrowse* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->opcion().isEmpty());
    user.service.queueAnswer(MessageButton::Yes);
    w->borrarClick();
    // The delete goes through although user 2 has no rights: with an empty option there is nothing
    // to check them against.
    EXPECT_EQ(w->table()->recordCount(), 2);
    // Looks for the refusal by its text instead of counting messages, because the delete question
    // may be among them.
    EXPECT_TRUE(std::none_of(user.service.messages().begin(), user.service.messages().end(),
                             [](const MessageRequest& m) { return m.text == " Acceso denegado "; }));
}

TEST(RecordRules, AjustafinalStepsBackFromTheEnd) {
    TempFolder folder;
    auto db = engine::Database::openFolder(folder.path());
    db->createTable({"t", {{"Codigo", engine::FieldKind::LongInt, 0}}, {"Codigo"}, {}});
    engine::Table t(*db, "t");
    t.open();
    // An empty table has no row to step back to, so the call must leave the cursor at the end
    // without failing.
    ajustafinal(t);
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.isEmpty());
    for (int i = 1; i <= 3; ++i) {
        t.append();
        t.field("Codigo").setValue(i);
        t.post();
    }
    // last() stands on row 3 and next() goes past it, the position from which ajustafinal has to
    // return to 3.
    t.last();
    t.next();
    ASSERT_TRUE(t.eof());
    ajustafinal(t);
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.field("Codigo").asInteger(), 3);
}

} // namespace
