// Single-byte code pages: the bytes a code page leaves unassigned survive a reading and a writing.

#include "core/code_page.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, BytesACodePageLeavesUnassignedReadAsTheirControlAndGoBackAsThemselves) {
    const struct {
        int codePage;
        QByteArray holes;
    } cases[] = {{1252, QByteArray("\x81\x8D\x8F\x90\x9D")}, {1251, QByteArray("\x98")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const QByteArray bytes = "a" + c.holes + "b";
        const QString text = decodeCodePage(bytes, c.codePage);
        ASSERT_EQ(text.size(), bytes.size());
        for (qsizetype i = 0; i < c.holes.size(); ++i)
            EXPECT_EQ(text[i + 1].unicode(), static_cast<unsigned char>(c.holes[i]));
        EXPECT_EQ(encodeCodePage(text, c.codePage), bytes);
    }
    // A control the code page assigns elsewhere is no hole: it has no place in the code page.
    QString bad;
    EXPECT_EQ(encodeCodePage(QString(QChar(0x0080)), 1252, &bad), std::nullopt);
    EXPECT_EQ(bad, QString(QChar(0x0080)));
    EXPECT_EQ(decodeCodePage("\x80", 1252), QString(QChar(0x20AC)));
}

} // namespace
