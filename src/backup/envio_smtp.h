#pragma once

#include "backup/sesion_curl.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// What the e-mail page gives a send: the server, the message's headers and the archive to attach.
struct DatosEnvioSmtp {
    QString host;
    QString puerto = QStringLiteral("smtp"); // number or service name
    QString de;                              // sender address, also the From header
    QString para;                            // recipients separated by ";", as typed
    QString asunto;
    QString usuario;
    QString clave;
    int autentificacion = 0; // 0 smtpAuthNone, 1 smtpAuthPlain, 2 smtpAuthLogin, 3 smtpAuthCramMD5
    QString adjunto;         // path of the archive sent base64-encoded
    bool sinTls = false;     // the settings say this server has no STARTTLS: the password may go in clear
};

// Sends one backup archive by SMTP (multipart MIME: an empty plain text part and the archive),
// authenticating when a method is chosen and switching to TLS when the server offers STARTTLS. With
// authentication STARTTLS is required: a server that does not offer it is refused before the
// password is sent, unless the settings say plainly that it has none.
// The log tells the exchange as the request chain connect (0), HELO (1), MAIL FROM (2),
// RCPT TO (4), DATA (5), QUIT (6): every server line, then "RequestDone Rq=<request> Error=<code>"
// as each request ends, and "*** MENSAJE ENVIADO ***" or "Error, finalizando proceso".
// Runs blocking on the caller's thread; `parar` may be called from any thread.
class EnvioSmtp {
public:
    std::function<void(const QString&)> AddLogLine;
    std::function<void(qint64 enviados, qint64 total)> alProgreso;

    // True when the message was accepted and the session closed.
    bool enviar(const DatosEnvioSmtp& datos);
    void parar();
    // Ready for a new send: called by the owner before its work starts, so a "Parar" pressed
    // after that is never forgotten.
    void rearma() { m_parado = false; }
    bool enviando() const { return m_enviando; }

    // The recipients of a "para" text: pieces between ";", trimmed; empty pieces are skipped.
    void SetRecipients(const QString& para);
    const QStringList& destinatarios() const { return m_destinatarios; }

private:
    bool envia(const DatosEnvioSmtp& datos);
    void anota(const QString& linea);

    QStringList m_destinatarios;
    std::atomic<bool> m_enviando{false};
    std::atomic<bool> m_parado{false};
};
