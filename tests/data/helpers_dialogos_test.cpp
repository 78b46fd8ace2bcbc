/*
 * Runs the delete confirmation against a scripted user and checks both the returned decision and
 * the exact question shown. Answers are queued before the call, because the question is answered
 * while it runs.
 */
#include "data/helpers_dialogos.h"
#include "support/qt_printers.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct AnswerCase {
    std::optional<MessageButton> answer; // empty: the user just accepts the default
    bool deletes;
};

class Confirmaborrado : public testing::TestWithParam<AnswerCase> {};

TEST_P(Confirmaborrado, AsksYesOrNoWithNoByDefault) {
    ScriptedMessages user;
    if (GetParam().answer)
        user.service.queueAnswer(*GetParam().answer);

    EXPECT_EQ(confirmaborrado(), GetParam().deletes);

    // The default button is part of the comparison, since accepting without choosing must not
    // delete.
    const MessageRequest expected{u"¿Seguro que quiere borrar el registro?"_qs, u"Atención"_qs,
                                  MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                                  MessageButton::No};
    // Stops here unless exactly one message was shown, as first() needs a non-empty list.
    ASSERT_EQ(user.service.messages().size(), 1);
    EXPECT_EQ(user.service.messages().first(), expected);
}

INSTANTIATE_TEST_SUITE_P(Casos, Confirmaborrado,
                         testing::Values(AnswerCase{MessageButton::Yes, true},
                                         AnswerCase{MessageButton::No, false},
                                         AnswerCase{std::nullopt, false}));

} // namespace
