/*
 * Hashes passwords with libsodium and checks typed ones, the prefix of the stored string deciding
 * between hash verification and plain comparison.
 */
#include "core/password_hash.h"

#include <sodium.h>

namespace {

bool sodiumReady() {
    // Runs once per process, so a failure is remembered too; sodium_init() returns 1 when already
    // initialised, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString hashPassword(const QString &password) {
    if (!sodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The resulting string carries its own salt and cost limits, so verifyPassword needs nothing
    // else and hashes made under other limits still verify.
    if (crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool isPasswordHash(const QString &stored) {
    return stored.startsWith(u"$argon2id$");
}

bool verifyPassword(const QString &stored, const QString &typed) {
    if (!isPasswordHash(stored))
        return stored == typed;
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}
