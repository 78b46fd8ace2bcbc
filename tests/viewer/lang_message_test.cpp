/*
 * Checks the two-language message helper against a scripted message service that records requests
 * and hands back queued answers. A call passes the English and the Ukrainian text, and the current
 * language picks the one recorded.
 */
#include "support/scripted_messages.h"
#include "viewer/lang_message.h"
#include "viewer/language.h"

#include <gtest/gtest.h>

namespace {

class LangMessageTest : public testing::Test {
protected:
    // The language is global state, so a test that leaves it Ukrainian would change the texts seen
    // by the next one.
    void TearDown() override { setCurrentLanguage(Language::English); }
    ScriptedMessages user;
};

} // namespace

TEST_F(LangMessageTest, ShowsTheCurrentLanguagesTextUnderTheApplicationTitle) {
    EXPECT_TRUE(LangMessage(LangMessageKind::Error, "Table not found", "Таблицю не знайдено"));
    setCurrentLanguage(Language::Ukrainian);
    EXPECT_TRUE(LangMessage(LangMessageKind::Information, "Done", "Виконано"));
    EXPECT_EQ(user.textosConTitulo(), (QStringList{"Quillon: Table not found", "Quillon: Виконано"}));
    ASSERT_EQ(user.service.messages().size(), 2);
    EXPECT_EQ(user.service.messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(user.service.messages()[0].buttons, MessageButtons(MessageButton::Ok));
    EXPECT_EQ(user.service.messages()[1].icon, MessageIcon::Information);
}

TEST_F(LangMessageTest, AQuestionIsTrueOnlyForYes) {
    // Answers are queued before the calls and used in order: Yes goes to the first question, No to
    // the second.
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queueAnswer(MessageButton::No);
    EXPECT_TRUE(LangMessage(LangMessageKind::Question, "Delete?", "Видалити?"));
    EXPECT_FALSE(LangMessage(LangMessageKind::Question, "Delete?", "Видалити?"));
    const MessageRequest &asked = user.service.messages().front();
    EXPECT_EQ(asked.icon, MessageIcon::Question);
    EXPECT_EQ(asked.buttons, MessageButton::Yes | MessageButton::No);
}
