/*
 * Runs the message service against real modal Qt dialogs, with no user at hand. Each test first
 * queues a callback with whenShown and then calls show or prompt, which blocks until the callback
 * has found the visible dialog, read it and closed it; queued after the call, the callback would
 * never get its turn. What it reads comes back through locals captured by reference, still alive
 * because the blocked call sits in the same test function.
 */
#include "framework/qt_message_service.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

class QtMessageServiceTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they must live as long as it does. As
        // statics, all of them last until the process ends, and one application serves the whole
        // suite.
        static int argc = 1;
        static char name[] = "test_framework";
        static char *argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }

    // Runs `act` on the first top-level widget of type T once the modal dialog is running.
    template <typename T> static void whenShown(std::function<void(T *)> act) {
        // A zero timer fires when an event loop runs, and the next one to run is the modal
        // dialog's own.
        QTimer::singleShot(0, [act] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // Visibility matters as well as type: the catalogue test keeps a second
                // QMessageBox that is never shown, and clicking in that one would leave the real
                // dialog open.
                if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
                    return act(dialog);
            }
            // With no match the test fails, and the modal window is closed so that the blocked
            // call returns instead of hanging.
            ADD_FAILURE() << "no se ha mostrado la ventana esperada";
            QApplication::activeModalWidget()->close();
        });
    }

    QtMessageService service;
};

TEST_F(QtMessageServiceTest, MessageBoxHasSpanishButtonsAndHonoursTheDefault) {
    QStringList texts;
    whenShown<QMessageBox>([&texts](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            texts.append(button->text());
        box->defaultButton()->click();
    });

    const MessageButton answer =
        service.show({u"¿Seguro?"_qs, u"Atención"_qs, MessageIcon::Question,
                      MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::No});

    EXPECT_EQ(answer, MessageButton::No);
    // Button order depends on the platform's layout, so the texts are sorted before they are
    // compared.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Cancelar", "No", u"Sí"_qs}));
}

// The expected texts come from a plain QMessageBox, so the test holds for whichever language and
// shortcut marks Qt supplies.
TEST_F(QtMessageServiceTest, QtButtonTextsAreThoseOfQtsCatalogue) {
    QMessageBox plain;
    plain.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    const QStringList qtTexts{plain.button(QMessageBox::Yes)->text(), plain.button(QMessageBox::No)->text()};
    QStringList texts;
    whenShown<QMessageBox>([&texts](QMessageBox *box) {
        texts = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
        box->button(QMessageBox::Yes)->click();
    });

    QtMessageService qtTextsService(QtMessageService::ButtonTexts::Qt);
    const MessageButton answer = qtTextsService.show(
        {u"Sure?"_qs, u"Quillon"_qs, MessageIcon::Question, MessageButton::Yes | MessageButton::No, MessageButton::No});

    EXPECT_EQ(answer, MessageButton::Yes);
    EXPECT_EQ(texts, qtTexts);
    EXPECT_NE(texts.front(), u"Sí"_qs);
}

TEST_F(QtMessageServiceTest, PasswordPromptHidesTheTextAndReturnsIt) {
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenShown<QInputDialog>([&echo](QInputDialog *dialog) {
        echo = dialog->textEchoMode();
        dialog->setTextValue("clave");
        dialog->accept();
    });

    const PromptAnswer answer = service.prompt({"Borrado", "Clave:", "", true});

    EXPECT_EQ(answer, (PromptAnswer{true, "clave"}));
    EXPECT_EQ(echo, QLineEdit::Password);
}

TEST_F(QtMessageServiceTest, WholeNumberPromptKeepsToItsRange) {
    QInputDialog::InputMode modo = QInputDialog::TextInput;
    std::pair<int, int> limites;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        modo = dialog->inputMode();
        limites = {dialog->intMinimum(), dialog->intMaximum()};
        // 40 lies outside 1 to 12, so the dialog's spin box holds it to 12, which the prompt
        // returns as text.
        dialog->setIntValue(40);
        dialog->accept();
    });

    PromptRequest request{"Notas del mes", "Mes", "1", false};
    request.minimo = 1;
    request.maximo = 12;
    const PromptAnswer answer = service.prompt(request);

    EXPECT_EQ(modo, QInputDialog::IntInput);
    EXPECT_EQ(limites, std::make_pair(1, 12));
    EXPECT_EQ(answer, (PromptAnswer{true, "12"}));
}

} // namespace
