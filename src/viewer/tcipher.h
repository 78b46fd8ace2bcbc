#pragma once

#include <QByteArray>

#include <utility>

#include <cstdint>

namespace viewer {

// The old encryption of files, kept to read files made by earlier versions (nothing writes it
// any more): a key-seeded linear congruential generator whose draws are combined with the data by
// exclusive or, and a coding of every three bytes into four characters from ";" to "z". It has no
// salt and no integrity check, and fewer than 256 key streams exist whatever the password.
class TCipher {
public:
    // The value the generator starts from before the key is folded in; files decode only with
    // the start value they were made with.
    explicit TCipher(std::uint32_t startValue) : m_start(startValue), m_state(startValue) {}

    void SetKey(const QByteArray& key);
    void SetData(const QByteArray& data) { m_data = data; }
    const QByteArray& GetData() const { return m_data; }
    // The data, leaving none behind (for the caller to wipe).
    QByteArray TakeData() { return std::exchange(m_data, {}); }
    // Combines every byte with the generator; the same scramble from the same key undoes it.
    void Scramble();
    // Three bytes to four characters (";" + low six bits each, then their top bits packed).
    void EncodeText();
    // The reverse; characters outside ";".."z" give meaningless bytes, as the coding never
    // checked them.
    void DecodeText();

    // The number of characters EncodeText makes of n bytes, and of bytes DecodeText makes of n
    // characters.
    static qsizetype encodedLength(qsizetype bytes) { return bytes + (bytes + 2) / 3; }
    static qsizetype decodedLength(qsizetype characters) {
        return characters == 0 ? 0 : characters - (characters - 1) / 4 - 1;
    }

private:
    // Steps the generator, then a number from 0 to n - 1 (0 when n is 0).
    std::uint32_t drawBelow(std::uint32_t n);

    std::uint32_t m_start;
    std::uint32_t m_state;
    QByteArray m_data;
};

} // namespace viewer
