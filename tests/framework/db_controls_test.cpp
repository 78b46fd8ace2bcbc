// Data-aware edits driven as a user would: they follow the row, put the table in edit and write
// the field as the user types, refuse texts that are not values, and memos and pictures.

#include "db_controls_fixture.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/db_memo.h"
#include "framework/form_rows.h"
#include "framework/key_conventions.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QLabel>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QImage>
#include <QTableView>
#include <QToolButton>

namespace dbcontrols {
namespace {

using State = engine::Cursor::State;

// The window is not shown by SetUp here. Tests that move the focus or type as a user call
// showWindow() first; those that only read what an edit shows leave it hidden.
class DbEdits : public DbControlsTest {
protected:
    // The window's layout takes the edit over, so a test need not delete it, but may do so early.
    DbEdit *edit(const QString &field) { return place(new DbEdit(&source, field)); }

    // Focuses the edit and replaces its text by typing.
    static void retype(QLineEdit *edit, const QString &text) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        // The deletion is a key of its own, so retyping with an empty text still reaches the edit
        // as a user's change. The cases that expect null depend on this.
        QTest::keyClick(edit, Qt::Key_Backspace);
        type(edit, text);
    }

    // Types the text key by key; unlike QTest::keyClicks, letters such as ñ are allowed.
    static void type(QWidget *widget, const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_F(DbEdits, ShowTheCurrentRowFormattedAndFollowTheTable) {
    const QStringList fields = {"Nombre", "Cuota", "Horas", "Alta", "Curso", "CuotaAnual"};
    QList<DbEdit *> edits;
    for (const QString &field : fields)
        edits << edit(field);
    auto shown = [&edits] {
        QStringList texts;
        for (const DbEdit *e : edits)
            texts << e->text();
        return texts;
    };

    // The yearly amount is 12345.5 * 12 = 148146. Money always shows two decimals, while the
    // Number field shows just those it has: "2,5" here and "3" on the next row.
    EXPECT_EQ(shown(), QStringList({"Ana", "12.345,50", "2,5", "01/09/2025", "2", "148.146,00"}));
    students->next();
    EXPECT_EQ(shown(), QStringList({"Blas", "40,00", "3", "15/01/2026", "3", "480,00"}));
    students->last();
    // Null fields show as empty texts, but the calculated one shows "0,00": its handler reads the
    // null Cuota as 0 and multiplies it by 12.
    EXPECT_EQ(shown(), QStringList({"Ciro", "", "", "", "9", "0,00"}));
}

TEST_F(DbEdits, TypingPutsTheTableInEditAndWritesTheFieldWhileCalculatedFieldsFollow) {
    showWindow();
    DbEdit *cuota = edit("Cuota");
    DbEdit *anual = edit("CuotaAnual");

    retype(cuota, "12,5");

    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_EQ(value("Cuota"), QVariant(12.5));
    // The calculated field is worked out again while the row is still being edited: 12.5 * 12 =
    // 150, before any post.
    EXPECT_EQ(anual->text(), "150,00");
    EXPECT_EQ(cuota->text(), "12,5"); // the typing is not overwritten by the written value
    students->post();
    // Finding the row again after the post reads the value from the table and not from the edit
    // buffer.
    goToStudent(1);
    EXPECT_EQ(value("Cuota"), QVariant(12.5));
}

// One text typed into a field of row 1 and the value the field must then hold. An empty QVariant
// as the stored value means null.
struct TypedValue {
    const char *field;
    QString typed;
    QVariant stored;
    // GoogleTest finds this friend by the argument's type and prints the case readably when it
    // fails.
    friend void PrintTo(const TypedValue &c, std::ostream *out) {
        *out << c.field << " <- '" << c.typed.toStdString() << "'";
    }
};

// DbEdits is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DbEditTypedValues : public DbEdits, public testing::WithParamInterface<TypedValue> {};

TEST_P(DbEditTypedValues, AreWrittenAsTheFieldsKind) {
    showWindow();
    const TypedValue &c = GetParam();
    retype(edit(c.field), c.typed);
    // Read while the table is still in edit: the value is in the field as soon as the last key is
    // typed, without leaving the edit or posting.
    EXPECT_EQ(value(c.field), c.stored);
}

// Both the comma and the point are taken as the decimal mark, and a date may leave out leading
// zeros. An emptied date or name is stored as null, not as an empty text.
INSTANTIATE_TEST_SUITE_P(Kinds, DbEditTypedValues,
                         testing::Values(TypedValue{"Nombre", "Zoe", QVariant("Zoe")},
                                         TypedValue{"Cuota", "12,5", QVariant(12.5)},
                                         TypedValue{"Cuota", "1234.75", QVariant(1234.75)},
                                         TypedValue{"Horas", "-3", QVariant(-3.0)},
                                         TypedValue{"Curso", "7", QVariant(qlonglong(7))},
                                         TypedValue{"Alta", "05/03/2026", QVariant(QDate(2026, 3, 5))},
                                         TypedValue{"Alta", "5/3/2026", QVariant(QDate(2026, 3, 5))},
                                         TypedValue{"Alta", "", QVariant()},
                                         TypedValue{"Nombre", "", QVariant()}));

struct InvalidText {
    const char *field;
    QString text;
    // A valid text for the same field, typed afterwards to show that the edit then lets the focus
    // go.
    QString correction;
    QString message;
    friend void PrintTo(const InvalidText &c, std::ostream *out) {
        *out << c.field << " <- '" << c.text.toStdString() << "'";
    }
};

class DbEditInvalidTexts : public DbEdits, public testing::WithParamInterface<InvalidText> {};

TEST_P(DbEditInvalidTexts, AreReportedOnLeavingWhichKeepsTheFocusAndWritesNothing) {
    showWindow();
    const InvalidText &c = GetParam();
    const QVariant before = value(c.field);
    DbEdit *invalid = edit(c.field);
    // Somewhere for the focus to go, bound to a field that none of the cases use.
    DbEdit *next = edit("Nombre");

    // Pasted over the whole text: no valid text on the way to write.
    invalid->setFocus(Qt::TabFocusReason);
    // Typed key by key, "12a" would have stored 1 and then 12 before the letter came, and the
    // field would no longer hold its old value.
    QGuiApplication::clipboard()->setText(c.text);
    invalid->selectAll();
    QTest::keyClick(invalid, Qt::Key_V, Qt::ControlModifier);
    // The edit has to accept the bad text as it is, since the check comes on leaving; otherwise
    // the rest would test some other text.
    ASSERT_EQ(invalid->text(), c.text);
    next->setFocus(Qt::TabFocusReason);

    const QList<MessageRequest> reported = {errorBox(c.message)};
    EXPECT_EQ(shownMessages(), reported);
    // The focus was sent to the other edit, so the invalid one must have taken it back.
    EXPECT_EQ(QApplication::focusWidget(), invalid);
    EXPECT_EQ(invalid->text(), c.text);
    EXPECT_EQ(value(c.field), before);

    // Put right, the edit can be left.
    retype(invalid, c.correction);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), next);
    // Still the same single message: leaving with the corrected text adds none.
    EXPECT_EQ(shownMessages(), reported);
}

// The texts fail in different ways: a letter, a second comma, a number that is valid but not
// whole, a well-formed date that does not exist, and a word. Whole number fields have a message of
// their own, which rules out decimals.
INSTANTIATE_TEST_SUITE_P(Kinds, DbEditInvalidTexts,
                         testing::Values(InvalidText{"Cuota", "12a", "12",
                                                     "'12a' no es un número válido para Cuota: escriba solo cifras "
                                                     "(con coma para los decimales)."},
                                         InvalidText{"Horas", "1,2,3", "1,2",
                                                     "'1,2,3' no es un número válido para Horas: escriba solo cifras "
                                                     "(con coma para los decimales)."},
                                         InvalidText{"Curso", "2,5", "2",
                                                     "'2,5' no es un número entero válido para Curso: escriba solo "
                                                     "cifras, sin decimales."},
                                         InvalidText{"Alta", "31/02/2026", "28/02/2026",
                                                     "'31/02/2026' no es una fecha válida para Alta: escríbala como "
                                                     "dd/mm/aaaa."},
                                         InvalidText{"Alta", u"mañana"_qs, "01/03/2026",
                                                     u"'mañana' no es una fecha válida para Alta: escríbala como "
                                                     "dd/mm/aaaa."_qs}));

TEST_F(DbEdits, AnInvalidTextNamesTheFieldByItsLabelInTheForm) {
    auto *form = new QFormLayout;
    // layout() returns a plain QLayout, which has no addLayout; the cast holds because the
    // fixture's SetUp made a QVBoxLayout.
    static_cast<QVBoxLayout *>(window.layout())->addLayout(form);
    auto *cuota = new DbEdit(&source, "Cuota");
    auto *nombre = new DbEdit(&source, "Nombre");
    // The edit shares its row with another label, so it is not itself the form's field and its
    // label has to be found through the row that holds it. The message must also drop the "&" and
    // the colon: "&Importe:" becomes "Importe".
    form->addRow(QStringLiteral("&Importe:"), controlRow({cuota, new QLabel(QStringLiteral("euros"))}));
    form->addRow(QStringLiteral("Nombre"), nombre);
    showWindow();

    retype(cuota, "2l");
    nombre->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(shownMessages(), QList<MessageRequest>{errorBox("'2l' no es un número válido para Importe: escriba solo "
                                                              "cifras (con coma para los decimales).")});
    EXPECT_EQ(QApplication::focusWidget(), cuota);
}

TEST_F(DbEdits, AValidTextIsWrittenKeyByKeyAndAnInvalidOneLeavesTheLastValidValue) {
    showWindow();
    DbEdit *horas = edit("Horas");
    retype(horas, "4");
    EXPECT_EQ(value("Horas"), QVariant(4.0));
    type(horas, "5");
    EXPECT_EQ(value("Horas"), QVariant(45.0));
    // The text is now "45h", which is no number, so the field keeps the 45 of the key before.
    type(horas, "h");
    EXPECT_EQ(value("Horas"), QVariant(45.0));
}

TEST_F(DbEdits, AmountsAreEditedWithoutThousandsSeparatorsAndShownWithThemAfterwards) {
    showWindow();
    DbEdit *cuota = edit("Cuota");
    DbEdit *other = edit("Nombre");
    EXPECT_EQ(cuota->text(), "12.345,50");

    cuota->setFocus(Qt::TabFocusReason);
    // Taking the focus drops the thousands separator, so the keys below work on plain digits.
    EXPECT_EQ(cuota->text(), "12345,50");
    QTest::keyClick(cuota, Qt::Key_End);
    QTest::keyClick(cuota, Qt::Key_Backspace);
    // The two deletions leave "12345,", and typing "75" makes it "12345,75". The separator returns
    // when the focus leaves.
    QTest::keyClick(cuota, Qt::Key_Backspace);
    QTest::keyClicks(cuota, "75");
    other->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(value("Cuota"), QVariant(12345.75));
    EXPECT_EQ(cuota->text(), "12.345,75");
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(DbEdits, UpperCaseTurnsTypedTextUpperKeepingTheCursor) {
    showWindow();
    DbEdit *nombre = edit("Nombre");
    nombre->setUpperCase(true);

    // retype() sends each character as text, which lets the ñ through and shows that it is turned
    // into Ñ as well.
    retype(nombre, "peña");
    QTest::keyClick(nombre, Qt::Key_Home);
    QTest::keyClick(nombre, Qt::Key_Right);
    type(nombre, "x");

    EXPECT_EQ(nombre->text(), u"PXEÑA"_qs);
    // Home and Right put the cursor after the P, and the new X moves it to 2. Setting a whole new
    // text on a QLineEdit sends the cursor to the end, 5 here, so the edit has to put it back.
    EXPECT_EQ(nombre->cursorPosition(), 2);
    EXPECT_EQ(value("Nombre"), QVariant(u"PXEÑA"_qs));
}

TEST_F(DbEdits, LengthIsLimitedByTheAlphaFieldsSizeOrASmallerLimit) {
    showWindow();
    const QString typed(25, QLatin1Char('a'));
    // Each pair is the limit set and the letters kept out of 25. A limit of 0 leaves the field's
    // own size of 20, 5 is the smaller and wins, and 30 cannot go beyond the 20.
    for (const auto &[limit, kept] : std::vector<std::pair<int, int>>{{0, 20}, {5, 5}, {30, 20}}) {
        DbEdit *nombre = edit("Nombre");
        nombre->setLengthLimit(limit);
        retype(nombre, typed);
        EXPECT_EQ(value("Nombre"), QVariant(typed.left(kept))) << "limit " << limit;
        // Back to browse with the stored name, so the next limit starts from the same row and not
        // from the text just typed.
        students->cancel();
        delete nombre;
    }
}

TEST_F(DbEdits, PasswordModeHidesTheText) {
    DbEdit *nombre = edit("Nombre");
    nombre->setPasswordMode(true);
    EXPECT_EQ(nombre->echoMode(), QLineEdit::Password);
    // The mode changes only what is drawn; text() still gives the real value.
    EXPECT_EQ(nombre->text(), "Ana");
}

TEST_F(DbEdits, ReadOnlyAndCalculatedFieldsTakeNoTyping) {
    showWindow();
    DbEdit *nombre = edit("Nombre");
    nombre->setReadOnly(true);
    DbEdit *anual = edit("CuotaAnual");

    // The second edit was never set read-only: being bound to a calculated field is enough for it
    // to refuse the keys.
    for (DbEdit *e : {nombre, anual}) {
        e->setFocus(Qt::TabFocusReason);
        const QString before = e->text();
        QTest::keyClicks(e, "99");
        EXPECT_EQ(e->text(), before);
    }
    // The keys must not start an edit either, or the row would be left in edit with nothing
    // changed.
    EXPECT_EQ(students->state(), State::Browse);
}

TEST_F(DbEdits, CancelShowsTheStoredValueAgain) {
    showWindow();
    DbEdit *nombre = edit("Nombre");
    retype(nombre, "Otra");
    students->cancel();
    // The edit keeps a user's typing while values are written, but a cancel must replace it even
    // though the edit still has the focus.
    EXPECT_EQ(nombre->text(), "Ana");
    EXPECT_EQ(value("Nombre"), QVariant("Ana"));
}

TEST_F(DbEdits, WritingThroughTheTableShowsInTheEdit) {
    DbEdit *nombre = edit("Nombre");
    // Nothing is typed here, so the test has to put the table in edit itself.
    students->edit();
    students->field("Nombre").setValue("Eva");
    EXPECT_EQ(nombre->text(), "Eva");
}

TEST_F(DbEdits, AnEditItsWindowDisabledStaysDisabledUntilTheTableClosesAndOpens) {
    DbEdit *nombre = edit("Nombre");
    DbEdit *horas = edit("Horas");
    nombre->setEnabled(false);
    // Moving, editing, writing and posting all make the edits refresh, and none of these may
    // enable the one its window disabled.
    students->next();
    students->edit();
    students->field("Nombre").setValue("Eva");
    students->post();
    EXPECT_FALSE(nombre->isEnabled());
    EXPECT_TRUE(horas->isEnabled());
    students->close();
    EXPECT_FALSE(horas->isEnabled());
    students->open();
    // Opening enables every edit again, so a window that wants one disabled has to disable it
    // after each opening.
    EXPECT_TRUE(nombre->isEnabled());
    EXPECT_TRUE(horas->isEnabled());
}

TEST_F(DbEdits, DateEditStoresNullForAnEmptyText) {
    showWindow();
    auto *alta = place(new DbDateEdit(&source, "Alta"));
    // The empty text counts as no date and not as an invalid one.
    retype(alta, "");
    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_TRUE(students->field("Alta").isNull());
}

TEST_F(DbEdits, DateEditButtonOpensACalendarOnTheDateAndWritesThePickedOne) {
    showWindow();
    auto *alta = place(new DbDateEdit(&source, "Alta"));
    auto *button = alta->findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    QCalendarWidget *calendar = alta->calendar();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 9, 1));
    // The day grid inside a QCalendarWidget is a QTableView, and it is the part that handles the
    // arrow and Return keys.
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right); // the next day
    QTest::keyClick(days, Qt::Key_Return);

    EXPECT_FALSE(calendar->isVisible());
    // One day after the 1 September 2025 of row 1. Picking it closes the calendar and writes the
    // field without any typing.
    EXPECT_EQ(value("Alta"), QVariant(QDate(2025, 9, 2)));
    EXPECT_EQ(alta->text(), "02/09/2025");
}

TEST_F(DbEdits, ADateEditWithoutADataSourceIsAPlainEditThatKeepsItsText) {
    showWindow();
    // With no data source and no field name there is no row to show, so the text belongs to the
    // edit alone.
    auto *desde = place(new DbDateEdit(nullptr, {}));
    auto *hasta = place(new DbDateEdit(nullptr, {}));
    hasta->setText("31/01/2024");
    desde->setFocus();
    QTest::keyClicks(desde, "01/01/2024");
    // Leaving is where a bound edit checks and reformats its text; here the text must come through
    // unchanged.
    QTest::keyClick(desde, Qt::Key_Tab);
    EXPECT_EQ(desde->text(), "01/01/2024");
    EXPECT_EQ(hasta->text(), "31/01/2024");
    QTest::keyClick(hasta, Qt::Key_Tab);
    EXPECT_EQ(hasta->text(), "31/01/2024");
    EXPECT_EQ(students->state(), State::Browse);

    hasta->showCalendar();
    QTest::keyClick(hasta->calendar()->findChild<QTableView *>(), Qt::Key_Right);
    QTest::keyClick(hasta->calendar()->findChild<QTableView *>(), Qt::Key_Return);
    // The calendar opened on the typed 31/01/2024, so one day on crosses into February.
    EXPECT_EQ(hasta->text(), "01/02/2024");
}

TEST_F(DbEdits, MemoKeepsEnterAsANewLineUnderTheProgramsKeyConventions) {
    // Without the conventions Return would make a new line anyway, and the test would show
    // nothing.
    KeyConventions::install();
    showWindow();
    // Row 2 has no notes, so the stored value is exactly what is typed.
    goToStudent(2);
    auto *notas = place(new DbMemo(&source, "Notas"));
    place(new DbEdit(&source, "Nombre")); // somewhere Enter could move to

    notas->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(notas, "uno");
    QTest::keyClick(notas, Qt::Key_Return);
    QTest::keyClicks(notas, "dos");

    EXPECT_EQ(QApplication::focusWidget(), notas);
    EXPECT_EQ(students->state(), State::Edit);
    EXPECT_EQ(value("Notas"), QVariant("uno\ndos"));
}

TEST_F(DbEdits, MemoShowsTheRowsTextWithItsLines) {
    auto *notas = place(new DbMemo(&source, "Notas"));
    // The row stores "\r\n", but the memo shows each line end as a single "\n".
    EXPECT_EQ(notas->toPlainText(), "Alergia\nal polen");
    students->next();
    EXPECT_EQ(notas->toPlainText(), "");
    // Filling the memo from a row must not count as typing, or just moving through the table would
    // start edits.
    EXPECT_EQ(students->state(), State::Browse);
}

class DbImages : public DbControlsTest {
protected:
    // A 60x20 PNG written by Qt, as a user's picture file.
    QString pngFile() {
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = folder.filePath("foto.png");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns one.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

TEST_F(DbImages, LoadStoresTheFilesBytesAndShowsThemScaledKeepingProportions) {
    goToStudent(2);
    auto *foto = place(new DbImage(&source, "Foto"));
    foto->resize(90, 90);
    const QString path = pngFile();

    ASSERT_TRUE(foto->loadFromFile(path));

    EXPECT_EQ(students->state(), State::Edit);
    // The field holds the file's own bytes; the picture is not encoded again.
    EXPECT_EQ(students->field("Foto").asBytes(), folder.readFile("foto.png"));
    EXPECT_EQ(foto->picture().size(), QSize(60, 20));
    ASSERT_FALSE(foto->pixmap().isNull());
    const QSize shown = foto->pixmap().size();
    // The box is 90 by 90 and the picture 60 by 20. The width is the tighter side, 90 / 60 = 1.5,
    // so the height becomes 20 * 1.5 = 30.
    EXPECT_EQ(shown, QSize(90, 30));
    EXPECT_TRUE(shownMessages().isEmpty());

    ASSERT_TRUE(foto->saveToFile(folder.filePath("copia.png")));
    EXPECT_EQ(folder.readFile("copia.png"), folder.readFile("foto.png"));

    students->post();
    // Row 3 has no picture. Going there and back makes the control read the posted bytes from the
    // table, instead of keeping what it loaded.
    students->last();
    EXPECT_TRUE(foto->picture().isNull());
    goToStudent(2);
    EXPECT_EQ(foto->picture().size(), QSize(60, 20));
    ASSERT_TRUE(foto->clear());
    EXPECT_TRUE(students->field("Foto").isNull());
    EXPECT_TRUE(foto->picture().isNull());
}

TEST_F(DbImages, ABoxBesideFieldsKeepsItsSizeInsideItsWindow) {
    // A separate window, local to the test, so the image box in it is gone before the fixture's
    // data source.
    QWidget pagina;
    auto *layout = new QHBoxLayout(&pagina);
    // The stretch gives this edit the spare width, so the image box should stay at its minimum.
    layout->addWidget(new QLineEdit(&pagina), 1);
    auto *foto = new DbImage(&source, "Foto", &pagina);
    foto->setMinimumSize(160, 120);
    layout->addWidget(foto);
    // Only 40 pixels above the minimum width, so a box that asked for more than its 160 would
    // squeeze the edit or run over the side.
    pagina.resize(pagina.minimumSizeHint().width() + 40, 200);
    pagina.show();
    QApplication::processEvents();
    EXPECT_EQ(foto->width(), 160);
    EXPECT_TRUE(pagina.rect().contains(foto->geometry())) << foto->x() << " + " << foto->width() << " in " << pagina.width();
}

TEST_F(DbImages, FilesThatAreNotStorablePicturesGiveAnErrorAndWriteNothing) {
    // Row 2 has no picture, so a field that is still null shows that nothing was written.
    goToStudent(2);
    auto *foto = place(new DbImage(&source, "Foto"));
    const QStringList files = {
        folder.filePath("no_existe.png"),
        folder.writeFile("texto.png", "no soy una imagen"),
        // An enhanced metafile header: a picture format that is not stored.
        folder.writeFile("dibujo.emf", QByteArray::fromHex("0100000084000000") + QByteArray(32, '\0') +
                                           QByteArray(" EMF") + QByteArray(100, '\0')),
        // SVG is a picture Qt reads, but not one of the stored formats.
        folder.writeFile("dibujo.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>"),
    };
    for (const QString &path : files) {
        EXPECT_FALSE(foto->loadFromFile(path)) << path.toStdString();
        EXPECT_TRUE(students->field("Foto").isNull()) << path.toStdString();
    }
    // One box for each file.
    EXPECT_EQ(shownMessages(), QList<MessageRequest>(files.size(), errorBox("Error al cargar imagen")));
}

TEST_F(DbImages, PasteStoresTheClipboardPictureAsPng) {
    goToStudent(2);
    auto *foto = place(new DbImage(&source, "Foto"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The clipboard holds pixels and no file, so the control has to encode them itself before it
    // stores them.
    QGuiApplication::clipboard()->setImage(image);

    ASSERT_TRUE(foto->pasteFromClipboard());

    const QByteArray stored = students->field("Foto").asBytes();
    // These are the first bytes of the PNG signature. The hex escape ends before the P, which is
    // not a hex digit.
    EXPECT_TRUE(stored.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(8, 6));
}

} // namespace
} // namespace dbcontrols
