// Keyboard conventions, record dialogs' close rule and code-lookup edits.

#include "data/globales.h"
#include "framework/code_lookup.h"
#include "framework/db_date_edit.h"
#include "framework/key_conventions.h"
#include "framework/record_dialog.h"
#include "framework/record_rules.h"
#include "framework/window_settings.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"
#include "support/temp_folder.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Four controls in one column. The braced list is evaluated left to right, so the widgets are
// created in the order first, check, second, memo, and Qt's default tab order follows creation.
// The focus steps expected in the tests rest on that order.
class Form : public QDialog {
public:
    Form() {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{first = new QLineEdit(this), check = new QCheckBox(this),
                                                          second = new QLineEdit(this), memo = new QPlainTextEdit(this)})
            layout->addWidget(w);
        show();
        activateWindow();
        // QApplication::focusWidget() reports a widget of the active window, so focus checks mean
        // nothing before this. EXPECT is used because gtest's ASSERT macros return from the
        // function and can't stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
        first->setFocus();
    }
    QLineEdit* first;
    QCheckBox* check;
    QLineEdit* second;
    QPlainTextEdit* memo;
};

// SetUp runs before each test, so install() can be called several times in one process and must
// bear it. The application comes first, since widgets can't exist without one.
class Keys : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        KeyConventions::install();
    }
};

// Enter goes from first to check; were the key handled twice, the focus would land on second and
// the first expectation would fail. Up steps back the same way. In the memo Enter must stay a line
// break, with the focus unmoved.
TEST_F(Keys, EnterMovesExactlyOneControlAndMemosKeepIt) {
    Form form;
    QTest::keyClick(form.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.check);
    EXPECT_TRUE(sesion().pulsadoenter);
    QTest::keyClick(form.check, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.second);
    QTest::keyClick(form.second, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form.check);
    form.memo->setFocus();
    QTest::keyClicks(form.memo, "a");
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, "b");
    EXPECT_EQ(form.memo->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST_F(Keys, TheKeypadDecimalKeyTypesAComma) {
    Form form;
    QTest::keyClicks(form.first, "12");
    // QTest sends a point as this key's text, so the comma in 12,5 has to come from the key
    // conventions, which can tell the keypad by its modifier.
    QTest::keyClick(form.first, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(form.first, "5");
    EXPECT_EQ(form.first->text(), "12,5");
    QTest::keyClick(form.first, Qt::Key_Period); // the main keyboard's point stays a point
    EXPECT_EQ(form.first->text(), "12,5.");
}

// On a button Enter clicks that button once and must not reach the dialog, which would click its
// default button and close. From the last field it moves on to the default button and clicks it in
// the same press.
TEST_F(Keys, EnterPressesAFocusedButtonAndTheDefaultButtonItReaches) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    auto* password = new QLineEdit(&dialog);
    auto* ok = new QPushButton("Aceptar", &dialog);
    auto* other = new QPushButton("Otro", &dialog);
    auto* tool = new QToolButton(&dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{name, password, ok, other, tool})
        layout->addWidget(w);
    ok->setDefault(true);
    // Qt makes push buttons in a dialog auto-default and would itself click a focused one on
    // Enter. With that off, the click counted below depends on the key conventions.
    other->setAutoDefault(false);
    tool->setFocusPolicy(Qt::StrongFocus);
    int otherPressed = 0;
    int toolPressed = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherPressed; });
    QObject::connect(tool, &QToolButton::clicked, [&] { ++toolPressed; });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    for (auto [button, pressed] : {std::pair{static_cast<QAbstractButton*>(other), &otherPressed},
                                   std::pair{static_cast<QAbstractButton*>(tool), &toolPressed}}) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(*pressed, 1) << button->metaObject()->className();
    }
    EXPECT_TRUE(dialog.isVisible());

    name->setFocus();
    QTest::keyClicks(name, "ANA");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), password);
    QTest::keyClick(password, Qt::Key_Return); // the last field: on to the default button, pressed
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(Keys, F4OrAltDownOpensTheCalendarOfADateAndEscClosesIt) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* fecha = new QDateEdit(QDate(2024, 1, 15), &dialog);
    fecha->setCalendarPopup(true);
    auto* ficha = new DbDateEdit(nullptr, {}, &dialog);
    layout->addWidget(fecha);
    layout->addWidget(ficha);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    for (QWidget* campo : std::initializer_list<QWidget*>{fecha, ficha}) {
        for (auto [tecla, modificador] : {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
            campo->setFocus();
            QTest::keyClick(campo, tecla, modificador);
            QWidget* calendario = QApplication::activePopupWidget();
            ASSERT_NE(calendario, nullptr) << campo->metaObject()->className() << " " << tecla;
            EXPECT_TRUE(qobject_cast<QCalendarWidget*>(calendario) || calendario->findChild<QCalendarWidget*>());
            // Esc goes to whatever has the focus, as a real key press would. It must stop at the
            // calendar: a dialog that received it would reject itself, which the visibility check
            // below would catch.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(Keys, EnterInAFileNameAcceptsTheFileDialog) {
    TempFolder folder;
    QFileDialog dialog(nullptr, "Guardar", folder.path());
    // A native dialog has no Qt child widgets, so the name edit could be neither found nor typed
    // into; fileNameEdit is its object name in Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, "copia.zip");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{folder.filePath("copia.zip")});
}

class RecordDialogs : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        KeyConventions::install();
        CourseFixture::SetUp();
    }
};

// Esc could set off the close rule both as a key and as a close, so the messages are counted after
// each press: one, then two. No leaves the dialog and the insert alone; Yes cancels the insert,
// which was never posted, and closes.
TEST_F(RecordDialogs, EscAsksTheCloseQuestionOnceAndNoKeepsTheEdit) {
    engine::Table& pro = dm1()->dataset("pro");
    pro.append();
    pro.field("CODIGO").setValue(1);
    TWndDatos dialog;
    dialog.setTable(&pro);
    auto* edit = new QLineEdit(&dialog);
    dialog.body()->addWidget(edit);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();

    // The answer is queued first because the question is asked and answered inside the key click.
    user.service.queueAnswer(MessageButton::No);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "¿ Cancelar edición ?");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(pro.state(), engine::Cursor::State::Insert);

    user.service.queueAnswer(MessageButton::Yes);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(user.service.messages().size(), 2u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(pro.state(), engine::Cursor::State::Browse);
    EXPECT_TRUE(pro.isEmpty());
}

// Code 1 is taken, so the post of the first click fails, is reported once and leaves the dialog
// and the edit in place. With the code changed to 2 the same pending record posts, which makes two
// records.
TEST_F(RecordDialogs, OkPostsAndAFailedPostKeepsTheDialogOpen) {
    engine::Table& pro = dm1()->dataset("pro");
    add(pro, {{"CODIGO", 1}, {"NOMBRE", "UNO"}});
    pro.append();
    pro.field("CODIGO").setValue(1); // exists: the table's error event says so
    TWndDatos dialog;
    dialog.setTable(&pro);
    dialog.show();
    dialog.aceptar()->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "Error en la tabla PROVEEDO\nCódigo ya existe");
    pro.field("CODIGO").setValue(2);
    dialog.aceptar()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(pro.recordCount(), 2);
}

// The code is checked when its edit loses the focus. Going to the cancel button is excepted, so
// that a wrong code doesn't stand in the way of giving up.
TEST_F(RecordDialogs, ACodeEditChecksItsCodeUnlessLeftForCancelar) {
    engine::Table& prof = dm1()->dataset("prof");
    add(prof, {{"CODIGO", 3}, {"NOMBRE", "MARTA"}});
    TWndDatos dialog;
    auto* code = new QLineEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    dialog.body()->addWidget(code);
    dialog.body()->addWidget(other);
    CodeLookup lookup(code, {&prof, "Profesor", "CODIGO", true, [] { return QVariant(3); }});
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    code->setFocus();
    QTest::keyClicks(code, "9");
    dialog.cancelar()->setFocus();
    EXPECT_TRUE(user.service.messages().empty()); // leaving for "cancelar" checks nothing

    code->setFocus();
    other->setFocus();
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "Profesor no válido");
    // Pending events run before the focus is checked, so a focus return that was posted during the
    // focus change has had its turn.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), code);

    code->clear();
    QTest::keyClicks(code, "3");
    other->setFocus();
    EXPECT_EQ(user.service.messages().size(), 1u);

    code->setFocus();
    code->clear();
    QTest::keyClick(code, Qt::Key_F2);
    EXPECT_EQ(code->text(), "3");
    dialog.reject();
}

// F2 writes the picked 3, checks it and calls found, which moves the focus to other. That move is
// itself a leaving of the edit and could check the code a second time, so a single MARTA in the
// list shows that it didn't.
TEST_F(RecordDialogs, ACodePickedIsCheckedOnceEvenWhenWhatItFindsMovesTheFocus) {
    engine::Table& prof = dm1()->dataset("prof");
    add(prof, {{"CODIGO", 3}, {"NOMBRE", "MARTA"}});
    TWndDatos dialog;
    auto* code = new QLineEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    dialog.body()->addWidget(code);
    dialog.body()->addWidget(other);
    QStringList hallados;
    bool vaAOtro = true;
    CodeLookup::Options options;
    options.entity = &prof;
    options.entityName = "Profesor";
    options.codeField = "CODIGO";
    options.numeric = true;
    options.pick = [] { return QVariant(3); };
    // The lambda holds the locals by reference; they are declared before lookup and so outlive it.
    options.found = [&] {
        hallados << prof.field("NOMBRE").asString();
        if (vaAOtro)
            other->setFocus(); // as a filter showing what was found does
    };
    // Makes the picker check the code it brings, which is why found runs before the edit is left.
    options.checksPick = true;
    CodeLookup lookup(code, std::move(options));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    code->setFocus();
    QTest::keyClick(code, Qt::Key_F2);
    EXPECT_EQ(code->text(), "3");
    EXPECT_EQ(hallados, QStringList{"MARTA"});
    EXPECT_EQ(QApplication::focusWidget(), other);

    // From here the list grows by one name for the second pick, by none for leaving right after
    // it, and by one more for coming back and leaving again: three in all.
    vaAOtro = false;
    lookup.openPicker(); // the focus stays on the code: leaving it with that code checks nothing again
    EXPECT_EQ(QApplication::focusWidget(), code);
    other->setFocus();
    EXPECT_EQ(hallados, (QStringList{"MARTA", "MARTA"}));

    code->setFocus();
    other->setFocus(); // a later leaving is a check as any
    EXPECT_EQ(hallados, (QStringList{"MARTA", "MARTA", "MARTA"}));
    EXPECT_TRUE(user.service.messages().empty());
    dialog.reject();
}

TEST_F(RecordDialogs, WindowPlacementAndGridLayoutAreKeptPerWindow) {
    const GridLayout designed = {{"CODIGO", "Código", 60, true, {}}, {"NOMBRE", "Nombre", 200, true, {}},
                                 {"CIF", "CIF", 80, true, {}}};
    // NOMBRE now comes first and CIF is absent, so what is stored differs from the design in
    // order, in a width of 321 and in a hidden CODIGO.
    GridLayout changed = {designed[1], designed[0]};
    changed[0].width = 321;
    changed[1].visible = false;
    window_settings::saveGrid("Tbrwprov", changed);
    // The length is given because the data is binary: two control bytes and eight letters make 10.
    // The second escape ends at the g, which isn't a hex digit.
    window_settings::saveGeometry("Tbrwprov", QByteArray("\x01\x02geometry", 10));
    const GridLayout loaded = window_settings::loadGrid("Tbrwprov", designed);
    ASSERT_EQ(loaded.size(), 3); // the stored two in their order, then the one the store lacked
    EXPECT_EQ(loaded[0].field, "NOMBRE");
    EXPECT_EQ(loaded[0].width, 321);
    EXPECT_FALSE(loaded[1].visible);
    EXPECT_EQ(loaded[2].field, "CIF");
    EXPECT_EQ(window_settings::loadGeometry("Tbrwprov"), QByteArray("\x01\x02geometry", 10));
    // A window with nothing stored gets its designed layout back unchanged.
    EXPECT_TRUE(window_settings::loadGrid("Tbrwotra", designed) == designed);
}

} // namespace
