#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

namespace viewer {

// The Argon2id cost of turning a password into a file's key.
struct Argon2Limits {
    std::uint64_t operations = 0;
    std::uint64_t memoryBytes = 0;

    // What new files are sealed with.
    static Argon2Limits moderate();
    // The least and the most a file's header may ask: below is not Argon2id, above is damage
    // (a header must not make the reader spend gigabytes).
    static Argon2Limits least();
    static Argon2Limits most();
    // Between least() and most(): what a file may ask and new files may be sealed with.
    bool accepted() const;
    bool operator==(const Argon2Limits&) const = default;
};

// A start value of the old generator when the settings name none.
constexpr std::uint32_t kDefaultLegacyCipherStart = 0x2F6B1D35u;

// What a file to decrypt holds.
enum class EncryptedKind {
    Sealed,      // our format: the line "QLNENC2" first
    Legacy,      // only the characters ";" to "z" (blanks at its end aside): the old encryption
    NotEncrypted // anything else
};

struct CipherResult {
    enum Outcome {
        Done,
        WrongPasswordOrDamaged,
        NotEncrypted,
        ReadFailed,  // the system's text in `systemError`
        WriteFailed, // the same
    };
    Outcome outcome = Done;
    QString systemError;
    // The file was of the old encryption, whose wrong passwords go undetected.
    bool legacy = false;
};

// Encryption of whole files into new files. New files are our format: the line "QLNENC2", a base64
// line of the header (layout version, Argon2id limits, random salt, the stream's header), then
// one base64 line per chunk of at most 64 KiB of a crypto_secretstream_xchacha20poly1305 stream,
// the last chunk tagged final; every chunk is authenticated together with the header. Decrypting
// also reads the old format (`TCipher`). Files stream in chunks; the result goes through a save
// file, so a failure leaves no new file and an old file of that name as it was.
class FileCipher {
public:
    static constexpr const char* kMagic = "QLNENC2";
    static constexpr qsizetype kChunkBytes = 64 * 1024;

    // `limits` seal new files; `legacyStart` and `ansiCodePage` read old ones (their passwords
    // were bytes of the ANSI code page; ours are UTF-8).
    explicit FileCipher(Argon2Limits limits = Argon2Limits::moderate(),
                        std::uint32_t legacyStart = kDefaultLegacyCipherStart, int ansiCodePage = 1251);

    const Argon2Limits& limits() const { return m_limits; }

    CipherResult encrypt(QIODevice& source, QIODevice& target, const QString& password) const;
    // `kind` when the caller already asked kindOf(); otherwise the source is scanned for it.
    CipherResult decrypt(QIODevice& source, QIODevice& target, const QString& password,
                         std::optional<EncryptedKind> kind = std::nullopt) const;

    // The same from file to file; the target is written only when the whole run succeeded.
    CipherResult encryptFile(const QString& source, const QString& target, const QString& password) const;
    CipherResult decryptFile(const QString& source, const QString& target, const QString& password,
                             std::optional<EncryptedKind> kind = std::nullopt) const;

    // Reads the device from its start (a scan for the old format) and goes back there. A file
    // with nothing but blanks is not encrypted.
    static EncryptedKind kindOf(QIODevice& source);
    // Of a file; ReadFailed when it cannot be read.
    static CipherResult kindOfFile(const QString& source, EncryptedKind* kind);

private:
    CipherResult decryptSealed(QIODevice& source, QIODevice& target, const QString& password) const;
    CipherResult decryptLegacy(QIODevice& source, QIODevice& target, const QString& password) const;

    Argon2Limits m_limits;
    std::uint32_t m_legacyStart;
    int m_ansiCodePage;
};

// Overwrites a password's characters with zeros, then empties it.
void wipePassword(QString& password);

} // namespace viewer
