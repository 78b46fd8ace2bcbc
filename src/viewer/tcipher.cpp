/*
 * Scrambles bytes with a keyed generator and codes bytes as printable text, both in place on one
 * buffer. Each scrambled byte uses up one draw, so the key must be set again before a Scramble
 * that has to repeat or undo an earlier one. The text coding does not touch the generator.
 */
#include "viewer/tcipher.h"

#include <algorithm>

namespace viewer {

namespace {

constexpr char kFirst = ';';

unsigned char low6(char byte) { return static_cast<unsigned char>(byte) & 63; }
unsigned char top2(char byte) { return static_cast<unsigned char>(byte) >> 6; }

} // namespace

std::uint32_t TCipher::drawBelow(std::uint32_t n)
{
    // Unsigned 32-bit overflow is the generator's modulus. The high half of the 64-bit product
    // scales the state to the range: state 0x80000000 with n = 256 gives 128.
    m_state = m_state * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_state) * n) >> 32);
}

void TCipher::SetKey(const QByteArray& key)
{
    m_state = m_start;
    // The negation wraps: a draw of 5 leaves the state 0xFFFFFFFB.
    for (const char c : key)
        m_state = 0u - drawBelow(static_cast<unsigned char>(c));
}

void TCipher::Scramble()
{
    for (char& byte : m_data)
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ drawBelow(256));
}

void TCipher::EncodeText()
{
    QByteArray text;
    text.reserve(encodedLength(m_data.size()));
    for (qsizetype at = 0; at < m_data.size(); at += 3) {
        const qsizetype group = std::min<qsizetype>(3, m_data.size() - at);
        int packed = 0;
        for (qsizetype i = 0; i < group; ++i) {
            text.append(static_cast<char>(kFirst + low6(m_data[at + i])));
            // The first byte's top bits land highest. Bytes FF 01 80 give "z<;", then 3 << 4 | 0
            // << 2 | 2 = 50, written as "m".
            packed |= top2(m_data[at + i]) << (4 - 2 * i);
        }
        text.append(static_cast<char>(kFirst + packed));
    }
    m_data = text;
}

void TCipher::DecodeText()
{
    const qsizetype length = m_data.size();
    QByteArray bytes;
    bytes.reserve(decodedLength(length));
    for (qsizetype at = 0; at < length; at += 4) {
        // A last group of two or three characters yields one or two bytes, a lone character none.
        const qsizetype group = std::min<qsizetype>(4, length - at);
        // A full group carries its packed character fourth; a shorter last one, last of the text.
        const int packed = (group == 4 ? m_data[at + 3] : m_data[length - 1]) - kFirst;
        for (qsizetype i = 0; i < group - 1; ++i) {
            const int value = (m_data[at + i] - kFirst) | (((packed >> (4 - 2 * i)) & 3) << 6);
            bytes.append(static_cast<char>(value & 0xFF));
        }
    }
    m_data = bytes;
}

} // namespace viewer
