/*
 * Routes messages and prompts through one process-wide service pointer. The free functions build a
 * request and hand it to MessageService::instance(), which gives the installed service or, while
 * the pointer is null, the console fallback defined here. The pointer does not own its service, so
 * an installed one must stay alive until another takes its place.
 */
#include "core/message_service.h"

#include <QTextStream>

#include <atomic>

namespace {

class ConsoleMessageService final : public MessageService {
public:
    MessageButton show(const MessageRequest &request) override {
        QTextStream(stderr) << request.caption << ": " << request.text << Qt::endl;
        return request.effectiveDefault();
    }

    PromptAnswer prompt(const PromptRequest &) override { return {}; }
};

std::atomic<MessageService *> currentService{nullptr};

void showMessage(const QString &text, const QString &caption, MessageIcon icon) {
    MessageService::instance().show({text, caption, icon, MessageButton::Ok, MessageButton::Ok});
}

} // namespace

MessageButton MessageRequest::effectiveDefault() const {
    // testFlag(None) holds when no buttons are set, so None is ruled out separately; that case
    // then runs through the list below and ends at Ok.
    if (buttons.testFlag(defaultButton) && defaultButton != MessageButton::None)
        return defaultButton;
    // The order of this list decides: Yes | No with a default of Cancel gives Yes.
    for (MessageButton button :
         {MessageButton::Ok, MessageButton::Yes, MessageButton::No, MessageButton::Cancel,
          MessageButton::Retry, MessageButton::Abort, MessageButton::Ignore}) {
        if (buttons.testFlag(button))
            return button;
    }
    return MessageButton::Ok;
}

MessageService &MessageService::instance() {
    static ConsoleMessageService console;
    MessageService *service = currentService.load();
    return service ? *service : console;
}

MessageService *MessageService::install(MessageService *service) {
    // The swap is a single atomic step, so what ScopedMessageService later puts back is exactly
    // what it replaced.
    return currentService.exchange(service);
}

void mensajeInformacion(const QString &text, const QString &caption) {
    showMessage(text, caption, MessageIcon::Information);
}

void mensajeAviso(const QString &text, const QString &caption) {
    showMessage(text, caption, MessageIcon::Warning);
}

void mensajeError(const QString &text, const QString &caption) {
    showMessage(text, caption, MessageIcon::Error);
}

// A service that answers with the default button makes this true unless the caller passes No.
bool pregunta(const QString &text, const QString &caption, MessageButton defaultButton) {
    const MessageRequest request{text, caption, MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                                 defaultButton};
    return MessageService::instance().show(request) == MessageButton::Yes;
}

PromptAnswer pideTexto(const QString &caption, const QString &label, const QString &initialText) {
    return MessageService::instance().prompt({caption, label, initialText, false});
}

PromptAnswer pideClave(const QString &caption, const QString &label) {
    return MessageService::instance().prompt({caption, label, QString(), true});
}

std::optional<int> pideEntero(const QString &caption, const QString &label, int minimo, int maximo) {
    PromptRequest request{caption, label, QString::number(minimo), false};
    request.minimo = minimo;
    request.maximo = maximo;
    const PromptAnswer answer = MessageService::instance().prompt(request);
    bool ok = false;
    const int value = answer.text.trimmed().toInt(&ok);
    // The service hands back free text, so the range is checked here as well: for 1 to 10, " 7 "
    // gives 7, while "11" and "7a" give nothing.
    if (!answer.accepted || !ok || value < minimo || value > maximo)
        return std::nullopt;
    return value;
}
