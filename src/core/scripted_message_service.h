#pragma once

#include "core/message_service.h"

#include <QList>
#include <QQueue>

// Stands in for the user: records every message and prompt, and answers from queues of scripted answers
// (the default button, or a declined prompt, once a queue runs out).
class ScriptedMessageService final : public MessageService {
public:
    void queueAnswer(MessageButton answer) { m_answers.enqueue(answer); }
    void queuePromptAnswer(const PromptAnswer &answer) { m_promptAnswers.enqueue(answer); }

    const QList<MessageRequest> &messages() const { return m_messages; }
    const QList<PromptRequest> &prompts() const { return m_prompts; }

    MessageButton show(const MessageRequest &request) override;
    PromptAnswer prompt(const PromptRequest &request) override;

private:
    QQueue<MessageButton> m_answers;
    QQueue<PromptAnswer> m_promptAnswers;
    QList<MessageRequest> m_messages;
    QList<PromptRequest> m_prompts;
};
