#pragma once

#include "core/message_service.h"

// Shows messages with QMessageBox and prompts with QInputDialog, with Spanish button texts, or with
// Qt's own button texts (those of the Qt catalogue installed) for a program that speaks another
// language. Install it once the QApplication exists: MessageService::install(&service).
class QtMessageService final : public MessageService {
public:
    enum class ButtonTexts { Spanish, Qt };
    explicit QtMessageService(ButtonTexts texts = ButtonTexts::Spanish) : m_texts(texts) {}

    MessageButton show(const MessageRequest &request) override;
    PromptAnswer prompt(const PromptRequest &request) override;

private:
    ButtonTexts m_texts;
};
