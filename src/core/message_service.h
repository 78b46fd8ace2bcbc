#pragma once

#include <QFlags>
#include <QString>

#include <optional>

// Every message box and text prompt of the programs goes through the current MessageService, so business
// code never depends on widgets and tests can script the user's answers.

enum class MessageIcon { Information, Warning, Error, Question };

enum class MessageButton {
    None = 0,
    Ok = 0x01,
    Yes = 0x02,
    No = 0x04,
    Cancel = 0x08,
    Retry = 0x10,
    Abort = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::Ok;

    // The requested default when it is one of the buttons, else the first button offered (Ok if none).
    MessageButton effectiveDefault() const;
    bool operator==(const MessageRequest &) const = default;
};

struct PromptRequest {
    QString caption;
    QString label;
    QString initialText;
    bool password = false; // hide what is typed
    // When maximo > minimo, a whole number from minimo to maximo is asked instead of a text.
    int minimo = 0;
    int maximo = 0;

    bool operator==(const PromptRequest &) const = default;
};

struct PromptAnswer {
    bool accepted = false;
    QString text;

    bool operator==(const PromptAnswer &) const = default;
};

class MessageService {
public:
    virtual ~MessageService() = default;

    // Returns the button pressed.
    virtual MessageButton show(const MessageRequest &request) = 0;
    virtual PromptAnswer prompt(const PromptRequest &request) = 0;

    // The service in use: the one installed last, or one without windows that writes the messages to
    // stderr, answers with the default button and declines prompts.
    static MessageService &instance();
    // Does not take ownership; nullptr goes back to the service without windows. Returns the previous one.
    static MessageService *install(MessageService *service);
};

// Installs a service for the lifetime of this object, then puts back the previous one.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService &service) : m_previous(MessageService::install(&service)) {}
    ~ScopedMessageService() { MessageService::install(m_previous); }
    ScopedMessageService(const ScopedMessageService &) = delete;
    ScopedMessageService &operator=(const ScopedMessageService &) = delete;

private:
    MessageService *m_previous;
};

void mensajeInformacion(const QString &text, const QString &caption = QStringLiteral("Información"));
void mensajeAviso(const QString &text, const QString &caption = QStringLiteral("Atención"));
void mensajeError(const QString &text, const QString &caption = QStringLiteral("Error"));
// Yes/No question; true when the answer is Yes.
bool pregunta(const QString &text, const QString &caption = QStringLiteral("Atención"),
              MessageButton defaultButton = MessageButton::Yes);
PromptAnswer pideTexto(const QString &caption, const QString &label, const QString &initialText = {});
PromptAnswer pideClave(const QString &caption, const QString &label);
// A whole number from minimo to maximo; nothing when the box was cancelled or what came back is
// not such a number.
std::optional<int> pideEntero(const QString &caption, const QString &label, int minimo, int maximo);
