#pragma once

#include "core/message_service.h"

// Shows messages with QMessageBox and prompts with QInputDialog, with Spanish button texts.
// Install it once the QApplication exists: MessageService::install(&service).
class QtMessageService final : public MessageService {
public:
    MessageButton show(const MessageRequest &request) override;
    PromptAnswer prompt(const PromptRequest &request) override;
};
