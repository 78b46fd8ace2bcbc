/*
 * Shows a message in the current language and reports the answer as a bool; errors and
 * informations share the call at the end, while a question returns from its own case.
 */
#include "viewer/lang_message.h"

#include "core/message_service.h"
#include "viewer/language.h"

bool LangMessage(LangMessageKind kind, const QString &english, const QString &ukrainian) {
    MessageRequest request;
    request.text = languageText(english, ukrainian);
    request.caption = applicationTitle();
    switch (kind) {
    case LangMessageKind::Error:
        request.icon = MessageIcon::Error;
        break;
    case LangMessageKind::Information:
        request.icon = MessageIcon::Information;
        break;
    case LangMessageKind::Question:
        request.icon = MessageIcon::Question;
        request.buttons = MessageButton::Yes | MessageButton::No;
        request.defaultButton = MessageButton::Yes;
        // Any answer other than Yes counts as a refusal.
        return MessageService::instance().show(request) == MessageButton::Yes;
    }
    MessageService::instance().show(request);
    return true;
}
