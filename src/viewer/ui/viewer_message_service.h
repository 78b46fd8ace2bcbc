#pragma once

#include "core/message_service.h"

// How the viewer shows its messages: errors and notices in a message box whose buttons speak the
// run's language (Qt's own catalogue), a Yes/No question in TPromptForm. Install it once the
// application exists.
class ViewerMessageService final : public MessageService {
public:
    MessageButton show(const MessageRequest &request) override;
    PromptAnswer prompt(const PromptRequest &request) override;
};
