#pragma once

#include "framework/qt_message_service.h"

// How the viewer shows its messages: a Yes/No question in TPromptForm; any other message box and
// every prompt as the framework shows them, with the buttons of Qt's catalogue of the run's
// language. Install it once the application exists.
class ViewerMessageService final : public MessageService {
public:
    MessageButton show(const MessageRequest &request) override;
    PromptAnswer prompt(const PromptRequest &request) override;

private:
    QtMessageService m_boxes{QtMessageService::ButtonTexts::Qt};
};
