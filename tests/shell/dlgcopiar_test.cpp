// "Copiar tablas": choosing the destination course and the groups, the question, the captions.

#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "shell/dos_cursos_fixture.h"
#include "shell/ui/dlgcopiar.h"
#include "support/gui_application.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

// Each course appears as its code followed by its name in brackets, origin first, so the text also
// proves which course was taken as the destination.
const QString kPregunta = QStringLiteral(
    "Va a copiar tablas desde la empresa\n2014  (CURSO 2014)\na la empresa\n2015  (CURSO 2015)");

// Drives the copy window with real clicks and keys between two courses, 2014 as origin and 2015 as
// destination. Results are read from both databases, and the colour of each group's caption tells
// how its copy went.
class CopiarTablasDlg : public DosCursos {
protected:
    void SetUp() override {
        guiApplication();
        DosCursos::SetUp();
    }

    // Focus checks mean something only in an active window, so this waits for activation before
    // the test goes on.
    static void abre(Tdlgcopiar &dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The destination grid starts on the first course (2014); Down moves to 2015.
    static void eligeDestino2015(Tdlgcopiar &dialog) { QTest::keyClick(dialog.DBGrid1, Qt::Key_Down); }

    // Gives null for an unknown title, and the colour helpers dereference what they get, so the
    // title must match a caption exactly.
    static QCheckBox *grupo(Tdlgcopiar &dialog, const QString &titulo) {
        for (QCheckBox *casilla : dialog.grupos)
            if (casilla->text() == titulo)
                return casilla;
        return nullptr;
    }

    static QColor color(QCheckBox *casilla) { return casilla->palette().color(QPalette::WindowText); }
    // The colour the application's palette gives this kind of widget, which a caption shows while
    // it has not been marked.
    static QColor colorNormal(QCheckBox *casilla) {
        return QApplication::palette(casilla).color(QPalette::WindowText);
    }

    QStringList textos() const {
        QStringList texts;
        for (const MessageRequest &message : user.service.messages())
            texts << message.text;
        return texts;
    }
};

TEST_F(CopiarTablasDlg, OnlyAlumnosCopiesItsRowsAndNothingElse) {
    Tdlgcopiar dialog;
    abre(dialog);
    EXPECT_EQ(dialog.origenCodigo->text(), "2014");
    EXPECT_EQ(dialog.origenNombre->text(), "CURSO 2014");
    EXPECT_EQ(dialog.origenYear->text(), "2014");
    EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
    // The groups all start checked, so copying only Alumnos means unchecking the rest.
    for (QCheckBox *casilla : dialog.grupos) {
        EXPECT_TRUE(casilla->isChecked()) << casilla->text().toStdString();
        // A check box reacts only over its box and text, so the click lands near the left edge;
        // the middle of a wide widget could miss.
        if (casilla->text() != "Alumnos")
            QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(4, casilla->height() / 2));
    }
    eligeDestino2015(dialog);

    // Queued before the click, because the question is asked while the click is being handled.
    user.service.queueAnswer(MessageButton::Yes);
    dialog.aceptar()->click();

    EXPECT_EQ(textos(), QStringList{kPregunta});
    const MessageRequest question = user.service.messages().value(0);
    EXPECT_EQ(question.caption, "Atención");
    EXPECT_EQ(question.buttons, MessageButton::Yes | MessageButton::No);
    // With No as the default, pressing Enter by reflex does not start a copy.
    EXPECT_EQ(question.defaultButton, MessageButton::No);
    EXPECT_FALSE(dialog.isVisible());

    // The destination held student 00009 before. Now it has just the two from 2014, so the copy
    // replaces the rows and does not append to them.
    EXPECT_EQ(valores(*destino, "alumnos.db", "Nombre"), (QStringList{"ANA", "LUIS"}));
    EXPECT_EQ(valores(*destino, "proveedo.DB", "NOMBRE"), QStringList{"PAPELERIA DESTINO"});
    EXPECT_EQ(valores(*destino, "profeso.DB", "NOMBRE"), QStringList{});
    EXPECT_EQ(color(grupo(dialog, "Alumnos")), QColor(Qt::darkGreen));
    EXPECT_EQ(color(grupo(dialog, "Proveedores")), colorNormal(grupo(dialog, "Proveedores")));
}

TEST_F(CopiarTablasDlg, TheOriginAsDestinationIsRefusedWithoutAsking) {
    Tdlgcopiar dialog;
    abre(dialog);
    // The grid has not been moved, so the destination is still 2014, the same as the origin. The
    // refusal is the only message, and focus goes back to the grid so another course can be
    // chosen.
    dialog.aceptar()->click();

    EXPECT_EQ(textos(), QStringList{"Empresa no válida"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
    EXPECT_EQ(valores(session.database(kAliasCurso), "alumnos.db", "Codigo"),
              (QStringList{"00001", "00002"}));
    EXPECT_EQ(valores(*destino, "alumnos.db", "Codigo"), QStringList{"00009"});
}

TEST_F(CopiarTablasDlg, AnsweringNoClosesWithoutCopying) {
    Tdlgcopiar dialog;
    abre(dialog);
    eligeDestino2015(dialog);
    // No ends the window just as a finished copy does, so the untouched rows and the unmarked
    // caption are what tell the two apart.
    user.service.queueAnswer(MessageButton::No);
    dialog.aceptar()->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(valores(*destino, "alumnos.db", "Codigo"), QStringList{"00009"});
    EXPECT_EQ(color(grupo(dialog, "Alumnos")), colorNormal(grupo(dialog, "Alumnos")));
}

TEST_F(CopiarTablasDlg, AFailedCopyIsReportedAndTheDestinationKeepsItsRows) {
    // Removing one destination table makes the copy fail at the Profesores group while the other
    // groups could still be copied.
    destino->dropTable("profeso");
    Tdlgcopiar dialog;
    abre(dialog);
    eligeDestino2015(dialog);
    user.service.queueAnswer(MessageButton::Yes);
    dialog.aceptar()->click();

    EXPECT_EQ(textos(), (QStringList{kPregunta, "No se han podido copiar las tablas a la empresa 2015:\n"
                                                "La empresa destino no tiene la tabla profeso\n"
                                                "La empresa destino queda como estaba."}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(color(grupo(dialog, "Profesores")), QColor(Qt::red));
    // Only the group that failed turns red. Alumnos is not left green, because none of its rows
    // stayed in the destination.
    EXPECT_EQ(color(grupo(dialog, "Alumnos")), colorNormal(grupo(dialog, "Alumnos")));
    // The copy is all or nothing: the destination keeps its own student 00009 and its own
    // supplier, although only the teachers' table was missing.
    EXPECT_EQ(valores(*destino, "alumnos.db", "Codigo"), QStringList{"00009"});
    EXPECT_EQ(valores(*destino, "proveedo.DB", "NOMBRE"), QStringList{"PAPELERIA DESTINO"});
}

} // namespace
