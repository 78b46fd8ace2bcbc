/*
 * Checks the conversion between Windows-1252 bytes and Qt strings in both directions, first on
 * chosen characters, then on all 256 byte values, and last on characters the code page lacks.
 */
#include "core/windows1252.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    char byte;
    char16_t character;
};

class Windows1252Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Windows1252Code, MapsBothWays) {
    const CodeCase &c = GetParam();
    EXPECT_EQ(decodeWindows1252(QByteArray(1, c.byte)), QString(QChar(c.character)));
    EXPECT_EQ(encodeWindows1252(QString(QChar(c.character))), QByteArray(1, c.byte));
}

// Byte 0x81 has no character in Windows-1252, so it maps to the control character of the same
// number; this keeps the round trip below lossless.
INSTANTIATE_TEST_SUITE_P(Casos, Windows1252Code,
                         testing::Values(CodeCase{'A', u'A'}, CodeCase{'\x80', u'€'}, CodeCase{'\x91', u'‘'},
                                         CodeCase{'\x9F', u'Ÿ'}, CodeCase{'\x81', u'\x81'},
                                         CodeCase{'\xA0', u'\xA0'}, CodeCase{'\xC9', u'É'},
                                         CodeCase{'\xF1', u'ñ'}, CodeCase{'\xFF', u'ÿ'}));

TEST(Windows1252, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(char(value));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(all)), all);
}

TEST(Windows1252, UnrepresentableCharactersBecomeOneQuestionMarkEach) {
    // The emoji takes two UTF-16 units but must yield a single question mark.
    EXPECT_EQ(encodeWindows1252(u"aΩb😀c\x0100"), QByteArray("a?b?c?"));
}

} // namespace
