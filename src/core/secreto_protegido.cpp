/*
 * Seals secrets with libsodium's secretbox under a key read from a file, and opens them again.
 * protege() makes the key file on first use, while abre() only reads it, since a new key could
 * open nothing sealed before. Both rely on the same byte layout: nonce, authentication tag,
 * ciphertext.
 */
#include "core/secreto_protegido.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString prefijo = QStringLiteral("enc1:");

bool sodiumListo() { return sodium_init() >= 0; }

// Writes a fresh random key to a file that did not exist, readable by its owner only.
bool creaClave(const QString &fichero) {
    QDir().mkpath(QFileInfo(fichero).absolutePath());
    const QByteArray ruta = QFile::encodeName(fichero);
    // O_EXCL joins the check for an existing file and its creation in one step, so two processes
    // cannot both write a key.
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST; // another process made it first
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    randombytes_buf(bytes, sizeof bytes);
    // fsync comes before success is reported, so that no secret is sealed with a key not yet
    // flushed to disk.
    const bool escrita = ::write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes) && ::fsync(fd) == 0;
    sodium_memzero(bytes, sizeof bytes);
    ::close(fd);
    // A partial file left in place would block any later creation, and clave() would refuse it for
    // its length.
    if (!escrita)
        ::unlink(ruta.constData());
    return escrita;
}

} // namespace

GuardaSecretos::GuardaSecretos(QString ficheroClave) : m_ficheroClave(std::move(ficheroClave)) {}

bool GuardaSecretos::estaProtegido(const QString &guardado) { return guardado.startsWith(prefijo); }

std::optional<QByteArray> GuardaSecretos::clave(bool crear) const {
    if (!sodiumListo())
        return std::nullopt;
    if (crear && !QFileInfo::exists(m_ficheroClave) && !creaClave(m_ficheroClave))
        return std::nullopt;
    QFile fichero(m_ficheroClave);
    if (!fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte more than a key holds, so that an overlong file shows up as the wrong size
    // just as a short one does.
    QByteArray bytes = fichero.read(crypto_secretbox_KEYBYTES + 1);
    if (bytes.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return bytes;
}

std::optional<QString> GuardaSecretos::protege(const QString &secreto) const {
    const auto llave = clave(true);
    if (!llave)
        return std::nullopt;
    const QByteArray claro = secreto.toUtf8();
    // With a 24-byte nonce and a 16-byte tag, "hola" takes 44 bytes, which become 60 base64
    // characters after the prefix.
    QByteArray sellado(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + claro.size(), Qt::Uninitialized);
    auto *salida = reinterpret_cast<unsigned char *>(sellado.data());
    // The nonce must be new for each sealing, since secretbox loses its secrecy when one is reused
    // under the same key; it is stored in front because opening needs it.
    randombytes_buf(salida, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(salida + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(claro.constData()),
                          static_cast<unsigned long long>(claro.size()), salida,
                          reinterpret_cast<const unsigned char *>(llave->constData()));
    return prefijo + QString::fromLatin1(sellado.toBase64());
}

GuardaSecretos::Lectura GuardaSecretos::abre(const QString &guardado) const {
    if (!estaProtegido(guardado))
        return {guardado, false};
    const auto decodificado = QByteArray::fromBase64Encoding(guardado.mid(prefijo.size()).toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &sellado = decodificado.decoded;
    const qsizetype cabecera = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    const auto llave = clave(false);
    // Even an empty secret seals to 40 bytes, so anything shorter is damaged; this check also
    // keeps the sizes computed below from going negative.
    if (!decodificado || sellado.size() < cabecera || !llave)
        return {QString(), true};
    QByteArray claro(sellado.size() - cabecera, Qt::Uninitialized);
    const auto *entrada = reinterpret_cast<const unsigned char *>(sellado.constData());
    // The length leaves out the nonce but includes the tag. The call fails when the key is a
    // different one or the sealed bytes were altered.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(claro.data()), entrada + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sellado.size() - crypto_secretbox_NONCEBYTES), entrada,
                                   reinterpret_cast<const unsigned char *>(llave->constData())) != 0)
        return {QString(), true};
    return {QString::fromUtf8(claro), false};
}
