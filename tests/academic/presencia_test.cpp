// The attendance window: the day on top ranges the list, new rows take that day, and the student
// of a row must exist.

#include "academic/ui/brwpresen.h"
#include "academic/ui/dlgpresen.h"
#include "academic/ui/registro_academico.h"
#include "academic_fixture.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"

#include <QAction>
#include <QDate>
#include <QPushButton>

namespace academico {
namespace {

// Taken once at start-up, so the rows stored by SetUp() and the texts the tests expect speak of
// the same two days.
const QDate kHoy = QDate::currentDate();
const QDate kAyer = kHoy.addDays(-1);

// The text the date boxes show. guardadas() also matches stored rows by it, so it has to stay the
// form in which filas() prints a date.
QString texto(const QDate& dia) { return dia.toString("dd/MM/yyyy"); }

class Attendance : public AcademicWindows {
protected:
    // Students go in first, because an attendance row needs one that exists. Today then holds A1
    // and B2 and yesterday only B2, with yesterday's row added between the other two, so the lists
    // come out right only if the window really ranges by day.
    void SetUp() override {
        AcademicWindows::SetUp();
        add(dm1()->dataset("alumnos"), {{"Codigo", "A1"}, {"Nombre", "ANA"}});
        add(dm1()->dataset("alumnos"), {{"Codigo", "B2"}, {"Nombre", "BEA"}});
        add(presencias(), {{"Fecha", kHoy}, {"Codigo", "A1"}});
        add(presencias(), {{"Fecha", kAyer}, {"Codigo", "B2"}});
        add(presencias(), {{"Fecha", kHoy}, {"Codigo", "B2"}});
        // The opening by class name on the next line finds the window only once it is registered.
        registraVentanasAcademicas();
        ventanas::abre("Tbrwpresen");
        w = openers_detail::abierta<Tbrwpresen>();
        // A fatal failure in SetUp() keeps the test body from running, so the tests may use `w`
        // without checking it.
        ASSERT_NE(w, nullptr);
    }

    static engine::Table& presencias() { return dm1()->dataset("pres"); }
    QStringList codigos() const { return columna(w->DBGrid1, 0); }
    QStringList nombres() const { return columna(w->DBGrid1, 1); }

    // New, with `codigo` typed in the dialog and OK pressed; whether the dialog closed with it.
    bool anota(const QString& codigo) {
        // Written by the handler while trigger() is still running the dialog, and read after
        // trigger() returns. The handler therefore has to be in place before the command is
        // triggered.
        bool cerrada = false;
        cuandoAbra<Tdlgpresen>([&](Tdlgpresen& d) {
            // The dialog takes the day from the window and does not let the user change it.
            EXPECT_EQ(d.fecha->text(), texto(w->dia()));
            EXPECT_FALSE(d.fecha->isEnabled());
            QTest::keyClicks(d.cuenta, codigo);
            d.aceptar()->click();
            // Read straight after OK and before the Cancel below, which also hides the dialog and
            // would make a refusal look like a success.
            cerrada = !d.isVisible();
            // A refused dialog stays open, and trigger() would not return until something closed
            // it.
            if (!cerrada)
                d.cancelar()->click();
        });
        w->nuevo->trigger();
        return cerrada;
    }

    // The students stored for a day, read apart from the window's dataset.
    static QStringList guardadas(const QDate& dia) {
        // A stored row reads like "05/03/1950 | A1". The day with its separator selects the row,
        // and section() from part 1 on leaves "A1".
        QStringList codigos;
        for (const QString& fila : filas("presencia.db", {"Fecha", "Codigo"}))
            if (fila.startsWith(texto(dia) + " | "))
                codigos << fila.section(" | ", 1);
        return codigos;
    }

    // Found through the openers and not owned here; it must not be used once the window has been
    // closed.
    Tbrwpresen* w = nullptr;
};

TEST_F(Attendance, OpensOnTodaysRowsThenFollowsTheDatePicked) {
    EXPECT_EQ(w->windowTitle(), "Presencia alumnos");
    EXPECT_EQ(w->mfecha->text(), texto(kHoy));
    EXPECT_EQ(codigos(), (QStringList{"A1", "B2"}));
    EXPECT_EQ(nombres(), (QStringList{"ANA", "BEA"}));

    // A whole date with a four-digit year takes effect as soon as the text changes, with no
    // editingFinished.
    w->mfecha->setText(texto(kAyer));
    EXPECT_EQ(codigos(), QStringList{"B2"});
    w->mfecha->setText("3/"); // half typed: the list stays
    EXPECT_EQ(codigos(), QStringList{"B2"});
    // A complete date without rows empties the list, unlike half-typed text, which leaves the
    // previous day's rows in place.
    w->mfecha->setText(texto(kHoy.addDays(-30)));
    EXPECT_TRUE(codigos().isEmpty());
}

TEST_F(Attendance, TwoDigitYearsRunFrom1950WhenTheTypingEnds) {
    // One row at each end of the hundred years that two digits can name, 1950 and 2049, so a year
    // read in the wrong century finds nothing.
    add(presencias(), {{"Fecha", QDate(1950, 3, 5)}, {"Codigo", "A1"}});
    add(presencias(), {{"Fecha", QDate(2049, 3, 5)}, {"Codigo", "B2"}});
    // 50 becomes 1950 and 49 becomes 2049. Four digits are taken as typed: 1949 stays 1949, where
    // there is no row, and does not turn into 2049.
    const std::pair<const char*, QStringList> casos[] = {
        {"5/3/50", {"A1"}}, {"05/03/49", {"B2"}}, {"5/3/1949", {}}, {"05/03/1950", {"A1"}}};
    for (const auto& [tecleado, rejilla] : casos) {
        w->mfecha->setText(QString::fromLatin1(tecleado));
        // setText() does not emit this signal, so the test sends it to stand for leaving the box.
        emit w->mfecha->editingFinished();
        EXPECT_EQ(codigos(), rejilla) << tecleado;
    }
}

TEST_F(Attendance, TypingAFourDigitYearDoesNotStopOnItsFirstTwoDigits) {
    // This row lies on the day that "17/12/20" would mean if it were read at once. A list that did
    // not wait would show A1 at the first check after the typing.
    add(presencias(), {{"Fecha", QDate(2020, 12, 17)}, {"Codigo", "A1"}});
    w->mfecha->setText(texto(kAyer));
    ASSERT_EQ(codigos(), QStringList{"B2"});
    // "17/12/20" is on the way to "17/12/2026": the list waits for the whole year.
    w->mfecha->setText("17/12/20");
    EXPECT_EQ(codigos(), QStringList{"B2"});
    emit w->mfecha->editingFinished();
    EXPECT_EQ(codigos(), QStringList{"A1"});
}

TEST_F(Attendance, NewTakesTheDayShownAndTheSameStudentMayComeTwice) {
    w->mfecha->setText(texto(kAyer));
    ASSERT_TRUE(anota("A1"));
    // The new row follows the one already there for that day, and the window shows it without
    // being reopened.
    EXPECT_EQ(codigos(), (QStringList{"B2", "A1"}));
    // Nothing refuses a student entered twice on one day.
    ASSERT_TRUE(anota("A1"));
    EXPECT_EQ(codigos(), (QStringList{"B2", "A1", "A1"}));
    EXPECT_EQ(guardadas(kAyer), (QStringList{"B2", "A1", "A1"}));
    // The other day keeps its rows, which shows that the new ones took the day on top and not
    // today's date.
    EXPECT_EQ(guardadas(kHoy), (QStringList{"A1", "B2"}));
}

TEST_F(Attendance, AnUnknownOrEmptyStudentIsRefusedAndNothingIsWritten) {
    for (const char* codigo : {"ZZ", ""}) {
        SCOPED_TRACE(codigo);
        const qsizetype antes = user.service.messages().size();
        // anota() presses Cancel after the refusal, and the question that may follow needs its
        // answer queued beforehand.
        user.service.queueAnswer(MessageButton::Yes); // Cancel: "¿ Cancelar edición ?" when typed
        EXPECT_FALSE(anota(QString::fromLatin1(codigo)));
        const QStringList mensajes = mensajesDesde(antes);
        // Stops the test before at(antes) below would read past the end of the messages.
        ASSERT_FALSE(mensajes.isEmpty());
        // Counted rather than compared as a whole list, since cancelling a typed code adds its own
        // question after the notice.
        EXPECT_EQ(mensajes.count("Alumnos no válido"), 1);
        const MessageRequest& aviso = user.service.messages().at(antes);
        EXPECT_EQ(aviso.text, "Alumnos no válido");
        EXPECT_EQ(aviso.caption, "Aviso");
        EXPECT_EQ(aviso.icon, MessageIcon::Error);
        EXPECT_EQ(codigos(), (QStringList{"A1", "B2"}));
        EXPECT_EQ(guardadas(kHoy), (QStringList{"A1", "B2"}));
    }
}

TEST_F(Attendance, F2PicksTheStudentAndTheCommandOpensTheWindowOnce) {
    // Stands in for the student browser: it leaves the dataset on the chosen student and the code
    // in the session, and the dialog fills both the code and the name from that.
    ventanas::registraSeleccion("Tbrwalum", [] {
        ASSERT_TRUE(dm1()->dataset("alumnos").locate("Codigo", "B2"));
        sesion().alumnoseleccionado = "B2";
    });
    cuandoAbra<Tdlgpresen>([](Tdlgpresen& d) {
        QTest::keyClick(d.cuenta, Qt::Key_F2);
        EXPECT_EQ(d.cuenta->text(), "B2");
        EXPECT_EQ(d.nomcta->text(), "BEA");
        d.aceptar()->click();
    });
    w->nuevo->trigger();
    EXPECT_EQ(codigos(), (QStringList{"A1", "B2", "B2"}));

    // Moved off today first, so that a second opening which went back to today would show three
    // rows instead of one.
    w->mfecha->setText(texto(kAyer));
    ventanas::abre("Tbrwpresen");
    EXPECT_EQ(openers_detail::abierta<Tbrwpresen>(), w);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(codigos(), QStringList{"B2"}); // the open window keeps its day
}

TEST_F(Attendance, ClosingLeavesTheRegisterWhole) {
    area->closeAllSubWindows();
    // Lets the events posted by the closing run before the dataset is looked at.
    QApplication::processEvents();
    // The dataset is shared through dm1(), so a range left behind would hide rows from whoever
    // uses it next. The count below reads the stored file to show that closing removed no rows.
    EXPECT_FALSE(presencias().hasRange());
    EXPECT_EQ(filas("presencia.db", {"Codigo"}).size(), 3);
}

} // namespace
} // namespace academico
