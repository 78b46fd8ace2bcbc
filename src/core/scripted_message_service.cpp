/*
 * Each request is recorded before it is answered, and scripted answers are used up in the order
 * they were queued.
 */
#include "core/scripted_message_service.h"

MessageButton ScriptedMessageService::show(const MessageRequest &request) {
    m_messages.append(request);
    return m_answers.isEmpty() ? request.effectiveDefault() : m_answers.dequeue();
}

PromptAnswer ScriptedMessageService::prompt(const PromptRequest &request) {
    m_prompts.append(request);
    return m_promptAnswers.isEmpty() ? PromptAnswer{} : m_promptAnswers.dequeue();
}
