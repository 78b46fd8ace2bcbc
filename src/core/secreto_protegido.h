#pragma once

#include <QString>

#include <optional>

// Secrets kept in settings files (mail and FTP passwords) are sealed with a key of the user's own,
// kept in a file only its owner may read, and stored as "enc1:" + base64(nonce + sealed text).
// Older settings files hold them in clear; such a value reads as it is.
class GuardaSecretos {
public:
    explicit GuardaSecretos(QString ficheroClave);

    static bool estaProtegido(const QString &guardado);

    // The text to store; nothing when the key file cannot be made or read (never the clear text).
    std::optional<QString> protege(const QString &secreto) const;

    struct Lectura {
        QString secreto;
        bool danado = false; // a protected value that could not be opened: it reads as empty
    };
    Lectura abre(const QString &guardado) const;

private:
    // The key, made owner-only on first use when crear is set.
    std::optional<QByteArray> clave(bool crear) const;

    QString m_ficheroClave;
};
