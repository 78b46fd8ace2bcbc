/*
 * Encrypts and decrypts whole streams with a key derived from a password. Encrypting writes a
 * magic line, a header line and then one line per sealed chunk; decrypting first finds out which
 * format the source has and goes to the matching reader. Both directions rebuild the key from the
 * password and the header's salt and limits, and feed the magic and the header into each chunk's
 * authentication. Keys, stream states and password bytes sit under guards that zero them on the
 * way out. The file versions wrap the stream versions in a save file.
 */
#include "viewer/file_cipher.h"

#include "core/code_page.h"
#include "viewer/tcipher.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <optional>

namespace viewer {

namespace {

// The layout of the header line; a file of another layout is not ours to read.
constexpr char kLayout = 1;
constexpr qsizetype kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr qsizetype kStreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
// One byte each for layout and algorithm, two 64-bit limits, 16 bytes of salt and 24 of stream
// header: 58 bytes. The offsets 0, 1, 2, 10, 18 and 34 used when writing and reading follow from
// this order.
constexpr qsizetype kHeaderBytes = 2 + 8 + 8 + kSaltBytes + kStreamHeaderBytes;
// Sealing adds 17 bytes, so a full chunk is 65553 bytes, or 87404 characters in base64.
constexpr qsizetype kSealedChunkBytes = FileCipher::kChunkBytes + crypto_secretstream_xchacha20poly1305_ABYTES;
// The longest line a chunk makes, its line end aside.
constexpr qsizetype kLongestLine = (kSealedChunkBytes + 2) / 3 * 4;

using Key = std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES>;

bool sodiumReady()
{
    // Initialized once, on first use. sodium_init() returns 1 when the library was already set up,
    // which is success too, hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Zeroes what it guards when it goes out of scope, whichever way that is.
class Wipe {
public:
    // Keeps a bare pointer, so the guarded memory must outlive the guard: declare the guard after
    // its buffer, and locals are then destroyed in the right order.
    Wipe(void* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    // data() detaches a shared array first, so the pointer is to this array's own bytes. Growing
    // or reassigning the array afterwards would leave the guard with a stale pointer.
    explicit Wipe(QByteArray& bytes) : m_bytes(bytes.data()), m_size(std::size_t(bytes.size())) {}
    ~Wipe() { sodium_memzero(m_bytes, m_size); }
    Wipe(const Wipe&) = delete;
    Wipe& operator=(const Wipe&) = delete;

private:
    void* m_bytes;
    std::size_t m_size;
};

// The const overload reads without detaching; the other one detaches, so writes through it reach
// no other copy.
const unsigned char* bytesOf(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
unsigned char* bytesOf(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

bool deriveKey(Key& key, const QByteArray& password, const unsigned char* salt, const Argon2Limits& limits)
{
    // The length is passed along, so a zero byte inside the password does not end it. The call
    // fails, for instance, when the memory the limits ask for cannot be had.
    return crypto_pwhash(key.data(), key.size(), password.constData(), static_cast<unsigned long long>(password.size()),
                         salt, limits.operations, static_cast<std::size_t>(limits.memoryBytes),
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

QByteArray withoutLineEnd(QByteArray line)
{
    // Strips "\n" as well as "\r\n", so a file whose line ends were converted still reads.
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    return line;
}

std::optional<QByteArray> fromBase64(const QByteArray& text)
{
    // Without the abort option Qt skips characters that are not base64; here a stray one makes the
    // whole line invalid. An empty line decodes to an empty array, which callers have to catch by
    // its size.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

CipherResult readFailure(const QIODevice& device) { return {CipherResult::ReadFailed, device.errorString()}; }
CipherResult writeFailure(const QIODevice& device) { return {CipherResult::WriteFailed, device.errorString()}; }
CipherResult damaged() { return {CipherResult::WrongPasswordOrDamaged, {}}; }

// A short write and the -1 of an error both count as failure.
bool writeAll(QIODevice& target, const QByteArray& data) { return target.write(data) == data.size(); }

// Runs `work` from the source file into a save file that is committed only when it succeeds.
template <typename Work>
CipherResult fileToFile(const QString& sourcePath, const QString& targetPath, Work work)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return readFailure(source);
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        return writeFailure(target);
    CipherResult result = work(source, target);
    if (result.outcome != CipherResult::Done) {
        // The temporary file is dropped, and a file already at the target path is left alone.
        target.cancelWriting();
        return result;
    }
    // Only here does the temporary file take the target's name, and that step can fail by itself.
    if (!target.commit())
        return writeFailure(target);
    return result;
}

} // namespace

Argon2Limits Argon2Limits::moderate()
{
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

Argon2Limits Argon2Limits::least()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

Argon2Limits Argon2Limits::most()
{
    // More passes are allowed than moderate() uses, but no more memory: both stop at 256 MiB.
    return {crypto_pwhash_OPSLIMIT_SENSITIVE, crypto_pwhash_MEMLIMIT_MODERATE};
}

bool Argon2Limits::accepted() const
{
    // Both ends are inclusive; moderate() sits exactly on the upper memory bound and has to pass.
    const Argon2Limits low = least(), high = most();
    return operations >= low.operations && operations <= high.operations && memoryBytes >= low.memoryBytes &&
           memoryBytes <= high.memoryBytes;
}

void wipePassword(QString& password)
{
    // data() detaches a string that shares its characters, and then only the fresh copy is zeroed.
    // Call this on the last QString that holds the password.
    if (!password.isEmpty() && sodiumReady())
        sodium_memzero(password.data(), std::size_t(password.size()) * sizeof(QChar));
    password.clear();
}

FileCipher::FileCipher(Argon2Limits limits, std::uint32_t legacyStart, int ansiCodePage)
    : m_limits(limits), m_legacyStart(legacyStart), m_ansiCodePage(ansiCodePage)
{
}

CipherResult FileCipher::encrypt(QIODevice& source, QIODevice& target, const QString& password) const
{
    if (!sodiumReady())
        return {CipherResult::WriteFailed, QStringLiteral("libsodium")};
    // A file sealed with limits a reader refuses could never be opened.
    if (!m_limits.accepted())
        return {CipherResult::WriteFailed, QStringLiteral("Argon2id")};
    QByteArray header(kHeaderBytes, Qt::Uninitialized);
    auto* at = bytesOf(header);
    at[0] = kLayout;
    at[1] = crypto_pwhash_ALG_ARGON2ID13;
    // The byte order is fixed, so a file sealed on one machine opens on any other.
    qToLittleEndian<quint64>(m_limits.operations, at + 2);
    qToLittleEndian<quint64>(m_limits.memoryBytes, at + 10);
    unsigned char* salt = at + 18;
    // A fresh salt for each run gives the same password a different key in each file.
    randombytes_buf(salt, kSaltBytes);

    Key key;
    const Wipe keyWipe(key.data(), key.size());
    {
        // The inner block ends the life of the password bytes as soon as the key exists, before
        // any data is processed.
        QByteArray passwordBytes = password.toUtf8();
        const Wipe passwordWipe(passwordBytes);
        if (!deriveKey(key, passwordBytes, salt, m_limits))
            return {CipherResult::WriteFailed, QStringLiteral("Argon2id")};
    }
    crypto_secretstream_xchacha20poly1305_state state;
    const Wipe stateWipe(&state, sizeof state);
    // Writes the stream's random header into the last 24 bytes of `header`. The associated data
    // and the header line must therefore be built after this call.
    crypto_secretstream_xchacha20poly1305_init_push(&state, at + 18 + kSaltBytes, key.data());
    // Goes into the authentication of each chunk, so a chunk opens only together with the header
    // it was sealed under.
    const QByteArray associated = QByteArray(kMagic) + header;

    if (!writeAll(target, QByteArray(kMagic) + '\n' + header.toBase64() + '\n'))
        return writeFailure(target);
    QByteArray plain(kChunkBytes, Qt::Uninitialized);
    const Wipe plainWipe(plain);
    QByteArray sealed(kSealedChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(plain.data(), kChunkBytes);
        if (read < 0)
            return readFailure(source);
        // Asked after the read, so a source of exactly 64 KiB makes one final chunk with no empty
        // one behind it. An empty source still makes one: 17 sealed bytes, 24 characters of
        // base64, which the reader needs in order to see the end.
        const bool last = source.atEnd();
        const unsigned char tag = last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0;
        unsigned long long sealedLength = 0;
        crypto_secretstream_xchacha20poly1305_push(&state, bytesOf(sealed), &sealedLength, bytesOf(plain),
                                                   static_cast<unsigned long long>(read), bytesOf(associated),
                                                   static_cast<unsigned long long>(associated.size()), tag);
        // fromRawData() does not copy; that works because the base64 text is made before the next
        // round overwrites `sealed`.
        if (!writeAll(target, QByteArray::fromRawData(sealed.constData(), qsizetype(sealedLength)).toBase64() + '\n'))
            return writeFailure(target);
        if (last)
            return {};
    }
}

EncryptedKind FileCipher::kindOf(QIODevice& source)
{
    // decrypt() reads on from the restored position, so the device should be handed over at its
    // start.
    const qint64 start = source.pos();
    EncryptedKind kind = EncryptedKind::Legacy;
    source.seek(0);
    // The limit leaves room for the seven characters and a "\r\n", and keeps a binary file without
    // line ends from being read whole as one line.
    if (withoutLineEnd(source.readLine(qstrlen(kMagic) + 3)) == kMagic) {
        kind = EncryptedKind::Sealed;
    } else {
        source.seek(0);
        // Blanks are allowed only as a tail: once one was seen, the next other character rules the
        // old format out. "abc\n" passes, "ab c" does not.
        bool blanks = false;
        bool characters = false;
        QByteArray part(kChunkBytes, Qt::Uninitialized);
        qint64 read = 0;
        while (kind == EncryptedKind::Legacy && (read = source.read(part.data(), part.size())) > 0) {
            for (qint64 i = 0; i < read; ++i) {
                const char c = part[i];
                if (isBlank(c))
                    blanks = true;
                else if (blanks || c < ';' || c > 'z') {
                    kind = EncryptedKind::NotEncrypted;
                    // Leaves only the inner loop; the changed `kind` then ends the outer one.
                    break;
                } else {
                    characters = true;
                }
            }
        }
        if (!characters)
            kind = EncryptedKind::NotEncrypted;
    }
    source.seek(start);
    return kind;
}

CipherResult FileCipher::kindOfFile(const QString& sourcePath, EncryptedKind* kind)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return readFailure(source);
    *kind = kindOf(source);
    // kindOf() cannot report a failed read, which looks to it like the end of the data. The
    // device's error decides, and `*kind` means nothing when this fails.
    if (source.error() != QFileDevice::NoError)
        return readFailure(source);
    return {};
}

CipherResult FileCipher::decrypt(QIODevice& source, QIODevice& target, const QString& password,
                                 std::optional<EncryptedKind> kind) const
{
    switch (kind ? *kind : kindOf(source)) {
    case EncryptedKind::Sealed:
        return decryptSealed(source, target, password);
    case EncryptedKind::Legacy:
        return decryptLegacy(source, target, password);
    case EncryptedKind::NotEncrypted:
        break;
    }
    // The target has not been touched at this point.
    return {CipherResult::NotEncrypted, {}};
}

CipherResult FileCipher::decryptSealed(QIODevice& source, QIODevice& target, const QString& password) const
{
    if (!sodiumReady())
        return {CipherResult::ReadFailed, QStringLiteral("libsodium")};
    // Skips the magic line without comparing it; the caller or kindOf() has already settled the
    // format.
    source.readLine(qstrlen(kMagic) + 3);
    const auto header = fromBase64(withoutLineEnd(source.readLine(kLongestLine + 3)));
    // The exact size is what keeps the fixed offsets below inside the array.
    if (!header || header->size() != kHeaderBytes)
        return damaged();
    const auto* at = bytesOf(*header);
    const Argon2Limits limits{qFromLittleEndian<quint64>(at + 2), qFromLittleEndian<quint64>(at + 10)};
    // Nothing in the header is authenticated yet, so the limits are checked before deriveKey()
    // spends time and memory on them.
    if (at[0] != kLayout || at[1] != crypto_pwhash_ALG_ARGON2ID13 || !limits.accepted())
        return damaged();

    Key key;
    const Wipe keyWipe(key.data(), key.size());
    {
        QByteArray passwordBytes = password.toUtf8();
        const Wipe passwordWipe(passwordBytes);
        if (!deriveKey(key, passwordBytes, at + 18, limits))
            return damaged();
    }
    crypto_secretstream_xchacha20poly1305_state state;
    const Wipe stateWipe(&state, sizeof state);
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, at + 18 + kSaltBytes, key.data()) != 0)
        return damaged();
    const QByteArray associated = QByteArray(kMagic) + *header;

    QByteArray plain(kChunkBytes, Qt::Uninitialized);
    const Wipe plainWipe(plain);
    unsigned char tag = 0;
    // Only the final tag ends the loop. If the file was cut after a whole chunk, the next line
    // reads as empty, decodes to 0 bytes and fails the size check below.
    while (tag != crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
        // A line missing (the file cut) or cut short fails like any other damage.
        const auto sealed = fromBase64(withoutLineEnd(source.readLine(kLongestLine + 3)));
        // The upper bound protects `plain`: 65553 sealed bytes open to 65536, exactly its size.
        // The lower one is the size of an empty chunk.
        if (!sealed || sealed->size() < crypto_secretstream_xchacha20poly1305_ABYTES || sealed->size() > kSealedChunkBytes)
            return damaged();
        unsigned long long plainLength = 0;
        // A wrong password fails at the first chunk, before anything is written. Later damage is
        // found after earlier chunks have reached the target: decryptFile() discards them, a
        // direct caller of decrypt() has to do so itself.
        if (crypto_secretstream_xchacha20poly1305_pull(&state, bytesOf(plain), &plainLength, &tag, bytesOf(*sealed),
                                                       static_cast<unsigned long long>(sealed->size()),
                                                       bytesOf(associated),
                                                       static_cast<unsigned long long>(associated.size())) != 0)
            return damaged();
        if (!writeAll(target, QByteArray::fromRawData(plain.constData(), qsizetype(plainLength))))
            return writeFailure(target);
    }
    // Nothing but blanks may follow the final chunk.
    for (QByteArray rest; !(rest = source.read(kChunkBytes)).isEmpty();) {
        if (!std::all_of(rest.cbegin(), rest.cend(), isBlank))
            return damaged();
    }
    return {};
}

CipherResult FileCipher::decryptLegacy(QIODevice& source, QIODevice& target, const QString& password) const
{
    // The old format is handled in one piece, so the whole text is held in memory.
    QByteArray text = source.readAll();
    const Wipe textWipe(text);
    // kindOf() accepts blanks at the end, but they are not part of the encrypted text.
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    auto passwordBytes = encodeCodePage(password, m_ansiCodePage);
    // The old program could not have been given a password outside its code page.
    if (!passwordBytes)
        return {CipherResult::WrongPasswordOrDamaged, {}, true};
    const Wipe passwordWipe(*passwordBytes);
    TCipher cipher(m_legacyStart);
    // The steps build on one another: key and text go in first, DecodeText() comes before
    // Scramble(), and the result is taken out last.
    cipher.SetKey(*passwordBytes);
    cipher.SetData(text);
    cipher.DecodeText();
    cipher.Scramble();
    QByteArray plain = cipher.TakeData();
    const Wipe plainWipe(plain);
    if (!writeAll(target, plain))
        return writeFailure(target);
    // Done says only that the write succeeded; the flag lets the caller tell the user that the
    // password was not verified.
    return {CipherResult::Done, {}, true};
}

CipherResult FileCipher::encryptFile(const QString& source, const QString& target, const QString& password) const
{
    return fileToFile(source, target,
                      [&](QIODevice& in, QIODevice& out) { return encrypt(in, out, password); });
}

CipherResult FileCipher::decryptFile(const QString& source, const QString& target, const QString& password,
                                     std::optional<EncryptedKind> kind) const
{
    // The source is freshly opened and so stands at its start, as the scan and the readers need.
    return fileToFile(source, target,
                      [&](QIODevice& in, QIODevice& out) { return decrypt(in, out, password, kind); });
}

} // namespace viewer
