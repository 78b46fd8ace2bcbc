#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

// Why a message could not be handed to the desktop's mail client. what() and mensaje() read
// "Imposible enviar email.\n\nMotivo <reason>.".
class tMailFileException : public std::runtime_error {
public:
    explicit tMailFileException(const QString& motivo);
    const QString& mensaje() const { return m_mensaje; }
    const QString& motivo() const { return m_motivo; }

private:
    QString m_motivo;
    QString m_mensaje;
};

// The text of a mail client's result code; "Unknown Error Code: <code>" for codes it does not know.
QString MapiErrorText(int codigo);

// The result code a run of xdg-email gives: not startable or 3 (no mail client) give 26, 2 (file
// not found) gives 11, 0 gives 0, any other exit gives 2.
int codigoCorreo(bool arrancado, int salida);

// Whether an address can go to the mail client as one plain recipient: one "@", and no blank,
// "?", "&", ",", ";", "<", ">", quote or control character (any of them could add recipients,
// headers or attachments to the mailto: the client builds).
bool direccionSimple(const QString& direccion);

// Hands one message with one recipient and at most one attached file to the desktop's mail client
// (xdg-email, started without a shell). An empty subject becomes "<Unspecified Subject>", an empty
// body with a file "Please see the attached file.". xdg-email always shows the message in the
// client's window before it goes, whatever `dialogo` says. Raises tMailFileException.
// xdg-email may end as soon as the client has the message or only when its window closes: when it
// is still running after esperaClienteCorreo(), the client is taken to have the message (its
// window is open and the user sends from there), and it is left running.
void SendMail(const QString& nombreDestinatario, const QString& direccionDestinatario,
              const QString& nombreRemitente, const QString& direccionRemitente,
              const QString& asunto, const QString& texto, const QString& fichero, bool dialogo);

// How long SendMail waits for xdg-email to end (20 seconds unless set).
std::chrono::milliseconds esperaClienteCorreo();
void ponEsperaClienteCorreo(std::chrono::milliseconds espera);

// The message a document's window hands to the e-mail dialog.
struct MensajeCorreo {
    QString para;
    QString de;
    QString asunto;
    QString texto;
    QString fichero;
};

// The e-mail dialog, opened by whoever registered it (its windows' library), so that a document's
// window fills and shows it without including it.
namespace dialogoCorreo {
using Abridor = std::function<void(const MensajeCorreo&)>;
void registra(Abridor abre);
bool registrado();
// Shows the dialog modally with the message; false when none is registered.
bool abre(const MensajeCorreo& mensaje);
} // namespace dialogoCorreo
