// File encryption without windows: the old coding and generator against bytes worked out from
// their description (by hand and by a separate Python program), and our sealed format read back
// with libsodium directly, damaged in the ways a file gets damaged.

#include "support/temp_folder.h"
#include "viewer/file_cipher.h"
#include "viewer/tcipher.h"
#include "viewer/viewer_settings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <sodium.h>

#include <gtest/gtest.h>

using viewer::Argon2Limits;
using viewer::CipherResult;
using viewer::EncryptedKind;
using viewer::FileCipher;
using viewer::TCipher;

namespace {

// Argon2id at its least: the format is the same, the tests stay quick.
const Argon2Limits kQuick = Argon2Limits::least();

// Values are ints so that bytes above 0x7F can stand in the braces without a narrowing error; the
// cast keeps the low eight bits, so 0xFF is stored as the byte FF whether char is signed or not.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Some bytes of every value, not a repeating short pattern.
QByteArray sample(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    // A fixed start makes the bytes the same in each run, so a failure can be repeated. The
    // unsigned product wraps at 2^32, which is well defined.
    std::uint32_t x = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // The top byte of the state is taken because the low bits of such a generator repeat after
        // short periods.
        out[i] = char(x >> 24);
    }
    return out;
}

// Runs one direction wholly in memory. The target buffer writes straight into the caller's array,
// so `out` has to outlive the call, and the tests pass a fresh array to be able to tell that
// nothing was written.
CipherResult run(bool encrypting, const FileCipher& cipher, const QByteArray& in, QByteArray* out, const QString& password)
{
    QBuffer source;
    source.setData(in);
    source.open(QIODevice::ReadOnly);
    QBuffer target(out);
    target.open(QIODevice::WriteOnly);
    return encrypting ? cipher.encrypt(source, target, password) : cipher.decrypt(source, target, password);
}

QByteArray sealed(const QByteArray& plain, const QString& password, const Argon2Limits& limits = kQuick)
{
    QByteArray out;
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. A failed
    // encryption is reported here, and the caller then goes on with whatever bytes came out.
    EXPECT_EQ(run(true, FileCipher(limits), plain, &out, password).outcome, CipherResult::Done);
    return out;
}

// Reads a sealed file as its layout says, with libsodium itself: the header line (layout 1,
// Argon2id, operations and memory little-endian, salt, stream header), then one chunk per line
// with "QLNENC2" + header as associated data, only the last tagged final. Empty when anything
// does not hold.
std::optional<QByteArray> openWithLibsodium(const QByteArray& file, const QString& password, Argon2Limits* used = nullptr)
{
    // sodium_init gives 1 when the library is already set up, so only a negative result counts as
    // failure.
    if (sodium_init() < 0)
        return std::nullopt;
    QList<QByteArray> lines = file.split('\n');
    // The order of the conditions matters: the count is checked before takeFirst, which also
    // removes the magic line. The last piece of the split has to be empty, which proves that the
    // file ends with a newline.
    if (lines.size() < 3 || lines.takeFirst() != "QLNENC2" || !lines.last().isEmpty())
        return std::nullopt;
    lines.removeLast();
    const QByteArray header = QByteArray::fromBase64(lines.takeFirst());
    // The size comes first so that the indexing after it stays inside the array. With a 16-byte
    // salt and a 24-byte stream header the sum is 58: layout at 0, algorithm at 1, operations at 2
    // to 9, memory at 10 to 17, salt at 18 to 33, stream header at 34 to 57.
    if (header.size() != 2 + 16 + crypto_pwhash_SALTBYTES + crypto_secretstream_xchacha20poly1305_HEADERBYTES ||
        header[0] != 1 || header[1] != crypto_pwhash_ALG_ARGON2ID13)
        return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    // The byte-pointer form of qFromLittleEndian needs no alignment and gives the same number on
    // any processor. The derivation below uses these values from the file, not the ones the caller
    // sealed with.
    const Argon2Limits limits{qFromLittleEndian<quint64>(h + 2), qFromLittleEndian<quint64>(h + 10)};
    if (used)
        *used = limits;
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    // The password enters the derivation as UTF-8, so letters outside ASCII count with several
    // bytes; another encoding would give another key.
    const QByteArray pw = password.toUtf8();
    if (crypto_pwhash(key, sizeof key, pw.constData(), pw.size(), h + 18, limits.operations, limits.memoryBytes,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, h + 18 + crypto_pwhash_SALTBYTES, key) != 0)
        return std::nullopt;
    // The associated data holds the decoded header bytes, not their base64 text, and the magic
    // without its newline. A changed header or magic therefore makes the chunks fail to
    // authenticate.
    const QByteArray ad = "QLNENC2" + header;
    QByteArray plain;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray chunk = QByteArray::fromBase64(lines[i]);
        // The chunk is longer than its text by the tag and authentication bytes, so a buffer of
        // the chunk's size has room enough; `length` then says how much of it is text. A chunk too
        // short to hold those extra bytes is refused by the pull itself.
        QByteArray part(chunk.size(), Qt::Uninitialized);
        unsigned long long length = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&state, reinterpret_cast<unsigned char*>(part.data()), &length, &tag,
                                                       reinterpret_cast<const unsigned char*>(chunk.constData()),
                                                       chunk.size(), reinterpret_cast<const unsigned char*>(ad.constData()),
                                                       ad.size()) != 0)
            return std::nullopt;
        // The comparison of two truths works both ways: a final tag before the last line fails,
        // and so does a last line without it. Without this check, a file cut between two chunks
        // would still authenticate chunk by chunk.
        if (length > 64 * 1024 || (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) != (i == lines.size() - 1))
            return std::nullopt;
        plain += part.left(qsizetype(length));
    }
    return plain;
}

} // namespace

TEST(LegacyCipher, TheCodingTakesThreeBytesToFourCharactersAndBack)
{
    struct Case {
        QByteArray plain;
        QByteArray text;
    };
    // ";" is 59: each byte's low six bits, then the top bits packed 4-2-0.
    const Case cases[] = {
        {{}, {}},
        {bytes({0x00}), ";;"},
        {bytes({0xC5}), "@k"},                 // 59+5, 59+(3<<4)
        {bytes({0x41, 0x82}), "<=S"},          // 59+1, 59+2, 59+(1<<4 | 2<<2)
        {bytes({0x00, 0xFF, 0x41}), ";z<H"},   // the packed 59 + (0<<4 | 3<<2 | 1)
        {bytes({0x00, 0xFF, 0x41, 0x7F}), ";z<HzK"}, // then 59+63, 59+(1<<4)
    };
    // Scramble is not called, so only the coding is under test. Encoding and decoding replace the
    // data inside the same object, which lets the second half start from the text just made.
    for (const Case& c : cases) {
        TCipher cipher(0);
        cipher.SetData(c.plain);
        cipher.EncodeText();
        EXPECT_EQ(cipher.GetData(), c.text) << c.plain.toHex().constData();
        // The length function has to agree with what the coding really produced, including the
        // group of one or two bytes at the end.
        EXPECT_EQ(cipher.GetData().size(), TCipher::encodedLength(c.plain.size()));
        cipher.DecodeText();
        EXPECT_EQ(cipher.GetData(), c.plain) << c.text.constData();
    }
    // Each group of up to three bytes costs one character more than its bytes: 3 bytes give 3 + 1
    // = 4 characters, and 4 bytes give 4 for the full group plus 2 for the byte left over, 6 in
    // all.
    const qsizetype lengths[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}};
    for (const auto& [plain, text] : lengths)
        EXPECT_EQ(TCipher::encodedLength(plain), text);
}

TEST(LegacyCipher, NoCharactersDecodeToNoBytes)
{
    TCipher cipher(0);
    cipher.SetData({});
    cipher.DecodeText();
    EXPECT_TRUE(cipher.GetData().isEmpty());
    EXPECT_EQ(TCipher::decodedLength(0), 0);
    // A lone character cannot carry a byte, because the smallest group is one character for the
    // low bits and one for the packed bits. Six characters are a full group of four, worth 3
    // bytes, and a pair worth 1, so 4.
    EXPECT_EQ(TCipher::decodedLength(1), 0);
    EXPECT_EQ(TCipher::decodedLength(6), 4);
}

TEST(LegacyCipher, TheGeneratorSeedsFromTheKeyAndScramblesByExclusiveOr)
{
    // Start 0, empty key: x1 = 1 draws (1*256)>>32 = 0; x2 = 134775814 draws 8; then by the formula.
    std::uint32_t x = 0;
    QByteArray expected;
    // The expected bytes come from the formula written out here, not from the class. The product
    // is widened to 64 bits before the shift; in 32 bits its upper half, which is the draw, would
    // be lost.
    for (int b : {0x00, 0xFF, 0x41}) {
        x = x * 134775813u + 1u;
        expected.append(char(b ^ int((std::uint64_t(x) * 256) >> 32)));
    }
    // Checks the test's own formula against the values worked by hand: 0x00 ^ 0 stays 0x00, and
    // 0xFF ^ 8 is 0xF7. Otherwise a slip in the loop above could pass as the expected result.
    EXPECT_EQ(expected.left(2), bytes({0x00, 0xF7}));
    TCipher cipher(0);
    cipher.SetKey({});
    cipher.SetData(bytes({0x00, 0xFF, 0x41}));
    cipher.Scramble();
    EXPECT_EQ(cipher.GetData(), expected);
    // Setting the key again puts the generator back at its beginning, so the second pass draws the
    // same values. Exclusive or with the same value twice restores the byte: 0xF7 ^ 8 is 0xFF
    // again.
    cipher.SetKey({});
    cipher.Scramble();
    EXPECT_EQ(cipher.GetData(), bytes({0x00, 0xFF, 0x41}));
}

TEST(LegacyCipher, FilesOfTheOldProgramDecryptToTheirBytes)
{
    // Made from the description by a separate program, with the default start value 0x2F6B1D35;
    // the Ukrainian password is taken in code page 1251.
    struct Case {
        const char* text;
        const char* password;
    };
    // Seven bytes with a zero and 0xFF among them, so that code stopping at a zero byte or
    // mishandling signed chars would show. They encode to 7 + 3 = 10 characters, two full groups
    // and a single byte.
    const QByteArray plain = bytes({0x48, 0x6F, 0x6C, 0x61, 0x00, 0xFF, 0x21});
    // The second text ends in a line break and blanks, which the decryption has to ignore rather
    // than decode.
    for (const Case& c : {Case{"zWcb;ZtZSK", "clave"}, Case{"CMKx@tsJkk\r\n  ", "ключ"}}) {
        QByteArray out;
        const CipherResult result = run(false, FileCipher(kQuick), c.text, &out, QString::fromUtf8(c.password));
        EXPECT_EQ(result.outcome, CipherResult::Done) << c.password;
        EXPECT_TRUE(result.legacy);
        EXPECT_EQ(out, plain) << c.password;
        QByteArray wrong;
        // The outcome is left unchecked on purpose: the old format carries nothing to verify a
        // password with, so only the bytes can tell.
        run(false, FileCipher(kQuick), c.text, &wrong, QStringLiteral("otra"));
        EXPECT_NE(wrong, plain) << "a wrong password gives other bytes, without a message";
    }
    QByteArray other;
    run(false, FileCipher(kQuick, 1), "zWcb;ZtZSK", &other, QStringLiteral("clave"));
    EXPECT_NE(other, plain) << "another start value gives other bytes";
}

TEST(LegacyCipher, FilesOfEveryShortLengthFromAnIndependentProgramDecrypt)
{
    // The interpreter is optional for the suite: where it is not found the test counts as skipped,
    // not failed.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    TempFolder folder;
    // Written from the description alone: the generator, the seeding, the scramble, the coding.
    const QString script = folder.writeFile(QStringLiteral("old.py"), R"(
import sys
folder, start = sys.argv[1], int(sys.argv[2], 0)
def encrypt(data, key):
    x = start
    def draw(n):
        nonlocal x
        x = (x * 134775813 + 1) % 2**32
        return (x * n) >> 32
    for c in key:
        x = (-draw(c)) % 2**32
    data = bytes(b ^ draw(256) for b in data)
    text = bytearray()
    for i in range(0, len(data), 3):
        group, packed = data[i:i + 3], 0
        for j, b in enumerate(group):
            text.append((b & 63) + 59)
            packed |= (b >> 6) << (4 - 2 * j)
        text.append(packed + 59)
    return bytes(text)
for n in range(51):
    data = bytes((i * 37 + n * 11) % 256 for i in range(n))
    with open(f"{folder}/{n}.enc", "wb") as f:
        f.write(encrypt(data, ("k" * (n % 7) + "ї").encode("cp1251")))
)");
    QProcess process;
    // The start value travels as an argument and is parsed with its 0x prefix. It has to equal the
    // default of FileCipher, since the decryption below passes no start value of its own.
    process.start(python, {script, folder.path(), QStringLiteral("0x2F6B1D35")});
    // ASSERT for both checks, because the loop below reads the files the script leaves; without
    // them it would only add dozens of misleading failures. The script's error output is shown
    // when it exits with a failure.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // Lengths 0 to 50 pass through the three remainders of a division by three many times, so full
    // groups and both short endings are met at many positions.
    for (int n = 0; n <= 50; ++n) {
        QByteArray data;
        // The same formula as in the script: the two must change together, or the comparison below
        // fails for a reason that has nothing to do with the cipher.
        for (int i = 0; i < n; ++i)
            data.append(char((i * 37 + n * 11) % 256));
        const QString name = QString::number(n) + QStringLiteral(".enc");
        EXPECT_EQ(folder.readFile(name).size(), TCipher::encodedLength(n));
        // Mirrors the script's key, whose length runs from 1 to 7 characters. The last letter lies
        // outside ASCII, so the conversion to code page 1251 takes part at each length.
        const QString password = QString(n % 7, QLatin1Char('k')) + QString::fromUtf8("ї");
        const CipherResult result =
            FileCipher(kQuick).decryptFile(folder.filePath(name), folder.filePath(name + ".out"), password);
        if (n == 0) { // no characters: nothing tells it from any empty file
            EXPECT_EQ(result.outcome, CipherResult::NotEncrypted);
            continue;
        }
        EXPECT_EQ(result.outcome, CipherResult::Done) << n;
        EXPECT_EQ(folder.readFile(name + ".out"), data) << n;
    }
}

TEST(FileCipherKinds, TheFirstLineOrTheCharactersTellTheFormat)
{
    struct Case {
        QByteArray content;
        EncryptedKind kind;
    };
    // The coding's characters run from ';' (59) to 'z' (59 + 63 = 122). Blanks and line breaks are
    // allowed after them but not among them, and one character outside the range is enough to rule
    // the old format out.
    const Case cases[] = {
        {"QLNENC2\nAAAA\n", EncryptedKind::Sealed},
        {"QLNENC2\r\nAAAA\r\n", EncryptedKind::Sealed},
        {"", EncryptedKind::NotEncrypted},      // nothing to decrypt
        {" \r\n", EncryptedKind::NotEncrypted},
        {";z<H", EncryptedKind::Legacy},
        {";z<H \r\n\t", EncryptedKind::Legacy},
        {";z <H", EncryptedKind::NotEncrypted}, // a blank inside
        {";z:H", EncryptedKind::NotEncrypted},  // ':' is below ';'
        {";z{H", EncryptedKind::NotEncrypted},  // '{' is above 'z'
        {"QLNENC1\nAAAA\n", EncryptedKind::NotEncrypted},
        {bytes({0x50, 0x4B, 0x03, 0x04}), EncryptedKind::NotEncrypted},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.content);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(FileCipher::kindOf(buffer), c.kind) << c.content.constData();
        // The look at the content has to leave the device at its beginning, so that a caller can
        // go on to decrypt from the same device.
        EXPECT_EQ(buffer.pos(), 0);
    }
    // Content of neither format, an empty one included, has to be told apart before the first byte
    // of output, hence the check that the target stayed empty.
    for (const QByteArray plain : {QByteArray("plain text.\n"), QByteArray()}) {
        QByteArray out;
        EXPECT_EQ(run(false, FileCipher(kQuick), plain, &out, "x").outcome, CipherResult::NotEncrypted) << plain.constData();
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(SealedFiles, RoundTripAtTheChunkEdgesAndLibsodiumReadsTheLayout)
{
    // The sizes lie on both sides of the 64 KiB chunk: 65535 and 65536 bytes make one chunk, 65537
    // makes two, 300 KiB makes five with a short last one, and 1 MiB makes exactly sixteen.
    const qsizetype sizes[] = {0, 1, 64 * 1024 - 1, 64 * 1024, 64 * 1024 + 1, 300 * 1024, 1024 * 1024};
    for (const qsizetype size : sizes) {
        const QByteArray plain = sample(size);
        const QString password = QString::fromUtf8("contraseña ключ");
        const QByteArray file = sealed(plain, password);
        const QList<QByteArray> lines = file.split('\n');
        // Magic, header, one line per chunk (an empty file still has its final chunk), final newline.
        EXPECT_EQ(lines.size(), 2 + std::max<qsizetype>(1, (size + 65535) / 65536) + 1) << size;
        Argon2Limits used;
        const auto opened = openWithLibsodium(file, password, &used);
        // ASSERT, because reading the value of an empty optional on the next line would be
        // undefined behaviour.
        ASSERT_TRUE(opened.has_value()) << size;
        EXPECT_EQ(*opened, plain) << size;
        EXPECT_EQ(used, kQuick);
        QByteArray back;
        // Only after the independent reader has agreed is the class's own decryption tried. A
        // round trip alone would also pass if both directions shared the same mistake.
        const CipherResult result = run(false, FileCipher(kQuick), file, &back, password);
        EXPECT_EQ(result.outcome, CipherResult::Done) << size;
        EXPECT_FALSE(result.legacy);
        EXPECT_EQ(back, plain) << size;
    }
    // Same text and same password, yet the files differ; a fixed salt or stream header would make
    // equal files recognisable as equal.
    EXPECT_NE(sealed("same", "pw"), sealed("same", "pw")) << "a fresh salt and stream header each time";
    EXPECT_EQ(FileCipher().limits(), Argon2Limits::moderate());
    EXPECT_EQ(Argon2Limits::moderate(), (Argon2Limits{crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE}));
}

TEST(SealedFiles, LimitsAReaderWouldRefuseSealNothing)
{
    const Argon2Limits least = Argon2Limits::least(), most = Argon2Limits::most();
    EXPECT_TRUE(kQuick.accepted());
    // Each entry steps just one past a single bound and keeps the other value acceptable, so a
    // refusal can only come from the bound it is meant for.
    const Argon2Limits refused[] = {
        {least.operations - 1, least.memoryBytes},
        {least.operations, least.memoryBytes - 1},
        {most.operations + 1, least.memoryBytes},
        {least.operations, most.memoryBytes + 1},
    };
    for (const Argon2Limits& limits : refused) {
        QByteArray out;
        EXPECT_EQ(run(true, FileCipher(limits), "secret", &out, "pw").outcome, CipherResult::WriteFailed)
            << limits.operations << " " << limits.memoryBytes;
        // The refusal has to come before the magic line is written, or a useless beginning of a
        // file would stay behind.
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(SealedFiles, AWrongPasswordOrDamageGivesTheMessageAndNoFile)
{
    TempFolder folder;
    // 150 KiB gives three chunks, of 64, 64 and 22 KiB, so there is a first one to drop and a
    // final one to cut away.
    const QByteArray plain = sample(150 * 1024);
    const QByteArray file = sealed(plain, "secreto");
    const qsizetype secondLine = file.indexOf('\n') + 1;
    const qsizetype thirdLine = file.indexOf('\n', secondLine) + 1;
    // The search begins one character before the closing newline and runs backwards, so it finds
    // the newline that ends the last but one chunk; the final chunk starts right after it.
    const qsizetype lastLine = file.lastIndexOf('\n', file.size() - 2) + 1;
    auto flipped = [&](qsizetype at) {
        QByteArray damaged = file;
        // Another base64 character, so the line still decodes.
        damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
        return damaged;
    };
    auto withLimits = [&](quint64 operations, quint64 memory) {
        // The length leaves out the header's newline, and the rest of the file is taken from
        // thirdLine - 1, so that same newline follows the new header. Only bytes 2 to 17 change,
        // and the line keeps its length.
        QByteArray header = QByteArray::fromBase64(file.mid(secondLine, thirdLine - secondLine - 1));
        qToLittleEndian<quint64>(operations, header.data() + 2);
        qToLittleEndian<quint64>(memory, header.data() + 10);
        return file.left(secondLine) + header.toBase64() + file.mid(thirdLine - 1);
    };
    struct Case {
        const char* what;
        QByteArray content;
        QString password;
    };
    // In the salt case, base64 character 30 holds bits 180 to 185, which fall in bytes 22 and 23,
    // within the salt at 18 to 33. In the cut before the final chunk, both chunks that remain are
    // authentic, and only the missing final tag gives the cut away.
    const Case cases[] = {
        {"wrong password", file, QStringLiteral("Secreto")},
        {"flipped byte in a chunk", flipped(thirdLine + 100), QStringLiteral("secreto")},
        {"flipped byte in the salt", flipped(secondLine + 30), QStringLiteral("secreto")},
        {"chunks cut before the final one", file.left(lastLine), QStringLiteral("secreto")},
        {"cut inside the final chunk", file.left(file.size() - 40), QStringLiteral("secreto")},
        {"cut after the header", file.left(thirdLine), QStringLiteral("secreto")},
        {"a chunk left out", file.left(thirdLine) + file.mid(file.indexOf('\n', thirdLine) + 1), QStringLiteral("secreto")},
        {"text after the final chunk", file + "QUFB\n", QStringLiteral("secreto")},
        {"memory of a terabyte asked", withLimits(kQuick.operations, quint64(1) << 40), QStringLiteral("secreto")},
        {"four billion passes asked", withLimits(0xFFFFFFFFu, kQuick.memoryBytes), QStringLiteral("secreto")},
        {"no passes", withLimits(0, kQuick.memoryBytes), QStringLiteral("secreto")},
        {"header not base64", file.left(secondLine) + "@@@@\n" + file.mid(thirdLine), QStringLiteral("secreto")},
    };
    for (const Case& c : cases) {
        const QString source = folder.writeFile(QStringLiteral("sealed.qln"), c.content);
        const QString target = folder.filePath(QStringLiteral("plain.out"));
        const CipherResult result = FileCipher(kQuick).decryptFile(source, target, c.password);
        EXPECT_EQ(result.outcome, CipherResult::WrongPasswordOrDamaged) << c.what;
        // The target's name is the same for all cases, so a file left behind by one case would
        // also show in those after it.
        EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
        EXPECT_EQ(folder.readFile(QStringLiteral("sealed.qln")), c.content) << c.what;
        // A file already of that name stays as it was.
        folder.writeFile(QStringLiteral("kept.out"), "kept");
        // The outcome was checked above with the same source and password; this second run only
        // asks whether an existing target survives a failed decryption.
        FileCipher(kQuick).decryptFile(source, folder.filePath(QStringLiteral("kept.out")), c.password);
        EXPECT_EQ(folder.readFile(QStringLiteral("kept.out")), "kept") << c.what;
    }
    const QString source = folder.writeFile(QStringLiteral("sealed.qln"), file);
    // The undamaged file with the right password has to succeed in the same folder. This shows
    // that the failures above came from the changes and not from the setup.
    ASSERT_EQ(FileCipher(kQuick).decryptFile(source, folder.filePath("plain.out"), "secreto").outcome, CipherResult::Done);
    EXPECT_EQ(folder.readFile(QStringLiteral("plain.out")), plain);
}

TEST(SealedFiles, FilesThatCannotBeReadOrWrittenGiveTheSystemsText)
{
    TempFolder folder;
    // The two outcomes are kept apart by what is absent: here the source does not exist, while
    // further down the source is good and the target's folder does not exist.
    const CipherResult missing =
        FileCipher(kQuick).encryptFile(folder.filePath("none"), folder.filePath("out"), "pw");
    EXPECT_EQ(missing.outcome, CipherResult::ReadFailed);
    EXPECT_FALSE(missing.systemError.isEmpty());
    const QString source = folder.writeFile("in", "data");
    const CipherResult unwritable =
        FileCipher(kQuick).encryptFile(source, folder.filePath("no such folder/out"), "pw");
    EXPECT_EQ(unwritable.outcome, CipherResult::WriteFailed);
    EXPECT_FALSE(unwritable.systemError.isEmpty());
}

TEST(LegacyCipherSetting, TheStartValueIsAStoredWordNeverZeroByDefault)
{
    TempFolder folder;
    const QString ini = folder.filePath(QStringLiteral("quillon.ini"));
    // No settings file exists yet at this point, so both reads have to fall back to the built-in
    // value.
    EXPECT_NE(ViewerSettings::read(ini).legacyCipherStart, 0u);
    EXPECT_EQ(ViewerSettings::read(ini).legacyCipherStart, viewer::kDefaultLegacyCipherStart);
    struct Case {
        const char* stored;
        std::uint32_t read;
    };
    // 4294967295 is 2^32 - 1, the largest word, and is kept. One more would wrap to 0 and -1 would
    // wrap to 0xFFFFFFFF if simply cut to 32 bits; both have to give the default instead, as does
    // text that is no number.
    for (const Case& c : {Case{"0xDEADBEEF", 0xDEADBEEFu}, Case{"12345", 12345u}, Case{"4294967295", 0xFFFFFFFFu},
                          Case{"4294967296", viewer::kDefaultLegacyCipherStart},
                          Case{"-1", viewer::kDefaultLegacyCipherStart}, Case{"x", viewer::kDefaultLegacyCipherStart}}) {
        folder.writeFile(QStringLiteral("quillon.ini"), QByteArray("[Settings]\nLegacyCipherStart=") + c.stored + "\n");
        EXPECT_EQ(ViewerSettings::read(ini).legacyCipherStart, c.read) << c.stored;
    }
    ViewerSettings settings;
    settings.legacyCipherStart = 0xCAFEF00Du;
    ASSERT_TRUE(settings.write(ini));
    // The text in the file is checked as well as the value read back, since a round trip alone
    // would not notice a change from hexadecimal to decimal.
    EXPECT_TRUE(folder.readFile(QStringLiteral("quillon.ini")).contains("LegacyCipherStart=0xCAFEF00D"));
    EXPECT_EQ(ViewerSettings::read(ini).legacyCipherStart, 0xCAFEF00Du);
}
