/*
 * Routes message requests: exactly Yes and No go to TPromptForm, everything else to m_boxes.
 */
#include "viewer/ui/viewer_message_service.h"

#include "viewer/ui/tprompt_form.h"

#include <QApplication>

MessageButton ViewerMessageService::show(const MessageRequest &request) {
    // The whole button set is compared, so Yes/No/Cancel also goes to m_boxes.
    if (request.buttons != (MessageButton::Yes | MessageButton::No))
        return m_boxes.show(request);
    TPromptForm form(QApplication::activeWindow());
    form.setQuestion(request.text);
    form.setWindowTitle(request.caption);
    form.exec();
    return form.answeredYes() ? MessageButton::Yes : MessageButton::No;
}

PromptAnswer ViewerMessageService::prompt(const PromptRequest &request) { return m_boxes.prompt(request); }
