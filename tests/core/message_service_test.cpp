/*
 * Checks the messages and prompts shown to the user without opening windows. The helper functions
 * build a request and hand it to the current MessageService, which is the windowless one unless a
 * ScriptedMessages object is alive. The scripted service records each request and answers from a
 * queue, then with the default once the queue is empty. Tests queue their answers first, call the
 * helper, and then inspect what was recorded.
 */
#include "core/message_service.h"
#include "core/scripted_message_service.h"
#include "support/qt_printers.h"
#include "support/scripted_messages.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The buttons offered, the default requested and the one that applies. They differ when the
// requested button is not among those offered.
struct DefaultCase {
    MessageButtons buttons;
    MessageButton requested;
    MessageButton expected;
};

class DefaultButton : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultButton, WindowlessServiceAnswersWithTheDefaultOffered) {
    const DefaultCase &c = GetParam();
    const MessageRequest request{"texto", "título", MessageIcon::Question, c.buttons, c.requested};

    EXPECT_EQ(request.effectiveDefault(), c.expected);
    EXPECT_EQ(MessageService::instance().show(request), c.expected);
}

// A requested default that is offered is kept. Otherwise one of the offered buttons is taken: Yes
// from Yes and No, Cancel from Retry and Cancel. With no buttons at all the answer is Ok.
INSTANTIATE_TEST_SUITE_P(
    Casos, DefaultButton,
    testing::Values(
        DefaultCase{MessageButton::Yes | MessageButton::No, MessageButton::No, MessageButton::No},
        DefaultCase{MessageButton::Yes | MessageButton::No, MessageButton::Ok, MessageButton::Yes},
        DefaultCase{MessageButton::Retry | MessageButton::Cancel, MessageButton::None, MessageButton::Cancel},
        DefaultCase{MessageButton::Abort | MessageButton::Retry | MessageButton::Ignore,
                    MessageButton::Ignore, MessageButton::Ignore},
        DefaultCase{MessageButtons(), MessageButton::Yes, MessageButton::Ok}));

TEST(MessageService, WindowlessServiceDeclinesPrompts) {
    // The initial text "inicial" is not returned as an answer: without a window, the prompt counts
    // as declined.
    EXPECT_EQ(MessageService::instance().prompt({"Clave", "Escriba la clave", "inicial", true}),
              PromptAnswer{});
}

TEST(MessageService, ScopedServiceIsUsedUntilItGoesAway) {
    // The address is kept so that the end of the test can show that the same object is back, not
    // an equal one.
    MessageService *windowless = &MessageService::instance();
    {
        ScriptedMessages outer;
        {
            // Scopes nest: the inner service replaces the outer one, and leaving each block brings
            // back the one that was in use before.
            ScriptedMessages inner;
            EXPECT_EQ(&MessageService::instance(), &inner.service);
        }
        EXPECT_EQ(&MessageService::instance(), &outer.service);
    }
    EXPECT_EQ(&MessageService::instance(), windowless);
}

TEST(MessageService, ScriptedServiceAnswersInOrderThenWithTheDefault) {
    ScriptedMessages user;
    user.service.queueAnswer(MessageButton::No);
    user.service.queueAnswer(MessageButton::Yes);

    // The queue gives No and then Yes, the second against its own default of No. The third and
    // fourth questions find it empty and take their defaults, No and Yes.
    EXPECT_FALSE(pregunta("¿Primera?"));
    EXPECT_TRUE(pregunta("¿Segunda?", "Dudas", MessageButton::No));
    EXPECT_FALSE(pregunta("¿Tercera?", "Dudas", MessageButton::No));
    EXPECT_TRUE(pregunta("¿Cuarta?"));

    ASSERT_EQ(user.service.messages().size(), 4);
    const MessageRequest expected{"¿Segunda?", "Dudas", MessageIcon::Question,
                                  MessageButton::Yes | MessageButton::No, MessageButton::No};
    EXPECT_EQ(user.service.messages()[1], expected);
    EXPECT_EQ(user.service.messages()[0].caption, "Atención");
}

// One helper with the caption and icon it should produce. The lambdas give a single signature to
// calls made with and without a caption.
struct NoticeCase {
    const char *name;
    std::function<void(const QString &)> notify;
    QString caption;
    MessageIcon icon;
};

class Notice : public testing::TestWithParam<NoticeCase> {};

TEST_P(Notice, ShowsAnOkBoxWithItsIconAndCaption) {
    ScriptedMessages user;
    GetParam().notify("Proceso terminado");

    ASSERT_EQ(user.service.messages().size(), 1);
    const MessageRequest expected{"Proceso terminado", GetParam().caption, GetParam().icon, MessageButton::Ok,
                                  MessageButton::Ok};
    EXPECT_EQ(user.service.messages().first(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Notice,
    testing::Values(
        NoticeCase{"Informacion", [](const QString &t) { mensajeInformacion(t); }, u"Información"_qs,
                   MessageIcon::Information},
        NoticeCase{"Aviso", [](const QString &t) { mensajeAviso(t); }, u"Atención"_qs, MessageIcon::Warning},
        NoticeCase{"Error", [](const QString &t) { mensajeError(t); }, "Error", MessageIcon::Error},
        NoticeCase{"TituloPropio", [](const QString &t) { mensajeAviso(t, "Recibos"); }, "Recibos",
                   MessageIcon::Warning}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MessageService, PromptsAreRecordedAndAnsweredFromTheScript) {
    ScriptedMessages user;
    user.service.queuePromptAnswer({true, "Ana"});

    EXPECT_EQ(pideTexto("Alumno", "Nombre:", "Juan"), (PromptAnswer{true, "Ana"}));
    // The queue held one answer, so this prompt is declined. The request is still recorded, with
    // its last field true to mark it as a password.
    EXPECT_EQ(pideClave("Borrado", "Clave:"), PromptAnswer{});

    ASSERT_EQ(user.service.prompts().size(), 2);
    EXPECT_EQ(user.service.prompts()[0], (PromptRequest{"Alumno", "Nombre:", "Juan", false}));
    EXPECT_EQ(user.service.prompts()[1], (PromptRequest{"Borrado", "Clave:", "", true}));
}

} // namespace
