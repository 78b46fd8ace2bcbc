/*
 * Opens the viewer's modal dialogs from tests, answers them by code and checks what they show and
 * return. A test first hands alAbrirseModal a callback and the fixture's timer, then makes the
 * call that opens the dialog; the callback runs while that call waits and has to end the dialog so
 * that the call can return. Some tests build a form directly, others install a
 * ViewerMessageService and go through LangMessage. Language changes are made both before a dialog
 * opens and on one already built.
 */
#include "core/message_service.h"
#include "support/modal_driver.h"
#include "viewer_window_test.h"
#include "viewer/lang_message.h"
#include "viewer/ui/product_panel.h"
#include "viewer/ui/tabout_box.h"
#include "viewer/ui/tprompt_form.h"
#include "viewer/ui/viewer_message_service.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

class PromptForm : public ViewerWindowTest {
protected:
    // Kept in the fixture, not in a local scope, so the timer is still alive while the modal call
    // waits.
    std::unique_ptr<QTimer> driver;
};

} // namespace

TEST_F(PromptForm, YesAnswersYesNoAndEscapeAnswerNo) {
    struct Case {
        const char *press;
        bool yes;
    };
    for (const Case &c : {Case{"yes", true}, Case{"no", false}, Case{"escape", false}}) {
        const std::string press = c.press;
        alAbrirseModal(driver, [press](QWidget *modal) {
            auto *form = qobject_cast<TPromptForm *>(modal);
            ASSERT_NE(form, nullptr);
            // Yes must hold the focus on opening, so that a plain Space, as sent below, means Yes.
            EXPECT_EQ(QApplication::focusWidget(), form->yesButton());
            if (press == "yes")
                QTest::keyClick(form->yesButton(), Qt::Key_Space);
            else if (press == "no")
                form->noButton()->click();
            else
                QTest::keyClick(form, Qt::Key_Escape);
        });
        EXPECT_EQ(TPromptForm::ask(nullptr, QStringLiteral("Delete record?")), c.yes) << c.press;
    }
}

TEST_F(PromptForm, EachShowingStartsFromNo) {
    TPromptForm form;
    form.setQuestion(QStringLiteral("Delete record?"));
    alAbrirseModal(driver, [](QWidget *modal) { static_cast<TPromptForm *>(modal)->yesButton()->click(); });
    form.exec();
    EXPECT_TRUE(form.answeredYes());
    // The same form is shown again and closed without a button: the Yes of the first showing must
    // not survive into the second.
    alAbrirseModal(driver, [](QWidget *modal) { modal->close(); });
    form.exec();
    EXPECT_FALSE(form.answeredYes());
}

TEST_F(PromptForm, ShowsTheQuestionUnderTheTitleInTheRunsLanguage) {
    TPromptForm form;
    form.setQuestion(QStringLiteral("Delete record?"));
    EXPECT_EQ(form.windowTitle(), QLatin1String("Quillon"));
    EXPECT_EQ(form.yesButton()->text(), QLatin1String("&Yes"));
    const auto labels = form.findChildren<QLabel *>();
    // The question label is picked out as the first one that wraps its words.
    const auto question = std::find_if(labels.begin(), labels.end(), [](QLabel *l) { return l->wordWrap(); });
    ASSERT_NE(question, labels.end());
    EXPECT_EQ((*question)->size(), QSize(177, 65));
    // The form already exists here, so its buttons must change their texts in place.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(form.yesButton()->text(), QString::fromUtf8("&Так"));
    EXPECT_EQ(form.noButton()->text(), QString::fromUtf8("&Ні"));
}

TEST_F(PromptForm, TheViewersServiceAsksQuestionsInThePromptForm) {
    ViewerMessageService service;
    const ScopedMessageService installed(service);
    // Set before LangMessage is called, as the language decides which of its two texts is asked.
    switchLanguage(Language::Ukrainian);
    QString asked;
    alAbrirseModal(driver, [&asked](QWidget *modal) {
        auto *form = qobject_cast<TPromptForm *>(modal);
        ASSERT_NE(form, nullptr);
        asked = form->question();
        form->yesButton()->click();
    });
    EXPECT_TRUE(LangMessage(LangMessageKind::Question, "Delete record?", "Вилучити запис?"));
    EXPECT_EQ(asked, QString::fromUtf8("Вилучити запис?"));
}

TEST_F(PromptForm, TheViewersServiceShowsErrorsInAMessageBox) {
    ViewerMessageService service;
    const ScopedMessageService installed(service);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    alAbrirseModal(driver, [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        caption = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(LangMessage(LangMessageKind::Error, "Refresh failed.", "Помилка обновлення."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(caption, QLatin1String("Quillon"));
}

TEST_F(PromptForm, TheAboutBoxNamesTheProductAndVersionInTheRunsLanguage) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QLatin1String("About Quillon"));
    EXPECT_EQ(box.panel()->texts().mid(0, 2), (QStringList{"Quillon", "Version 1.51"}));
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Про програму..."));
    EXPECT_EQ(box.panel()->texts().mid(0, 2), (QStringList{"Quillon", QString::fromUtf8("Версія 1.51")}));
    // Armed before exec(), which returns only once the box is closed; Escape must count as a
    // rejection.
    alAbrirseModal(driver, [](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
}
