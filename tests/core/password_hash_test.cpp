/*
 * Hashes passwords and verifies typed text against a stored value, which may be a hash or plain
 * text. isPasswordHash tells the two forms apart and verifyPassword accepts either, so callers
 * need not distinguish them.
 */
#include "core/password_hash.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, HashVerifiesOnlyTheOriginalPassword) {
    const QString hash = hashPassword(u"Contraseña 1"_qs);

    ASSERT_TRUE(isPasswordHash(hash)) << hash.toStdString();
    EXPECT_TRUE(verifyPassword(hash, u"Contraseña 1"_qs));
    // Case, a missing ending and an empty text each make the check fail: the whole password has to
    // match.
    EXPECT_FALSE(verifyPassword(hash, u"contraseña 1"_qs));
    EXPECT_FALSE(verifyPassword(hash, u"Contraseña"_qs));
    EXPECT_FALSE(verifyPassword(hash, ""));
}

TEST(PasswordHash, HashIsSaltedAndDoesNotContainThePassword) {
    const QString first = hashPassword("secreta");
    const QString second = hashPassword("secreta");

    // Each hash carries its own random salt, so equal passwords give different texts. A typed
    // password must therefore go through verifyPassword and not be hashed again and compared.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains("secreta", Qt::CaseInsensitive));
    EXPECT_TRUE(first.startsWith("$argon2id$"));
}

TEST(PasswordHash, EmptyPasswordCanBeHashed) {
    const QString hash = hashPassword("");

    ASSERT_TRUE(isPasswordHash(hash));
    EXPECT_TRUE(verifyPassword(hash, ""));
    EXPECT_FALSE(verifyPassword(hash, " "));
}

// A stored plain text, what was typed, and whether they match. An empty stored text accepts only
// an empty entry.
struct ClearCase {
    const char *stored;
    const char *typed;
    bool accepted;
};

class ClearPassword : public testing::TestWithParam<ClearCase> {};

// Files written by older versions keep the password as it was typed.
TEST_P(ClearPassword, AcceptsExactlyTheStoredText) {
    const ClearCase &c = GetParam();
    EXPECT_FALSE(isPasswordHash(c.stored));
    EXPECT_EQ(verifyPassword(c.stored, c.typed), c.accepted);
}

// The last case resembles a hash but starts with $argon2i$ and not $argon2id$, so it is compared
// as plain text.
INSTANTIATE_TEST_SUITE_P(Casos, ClearPassword,
                         testing::Values(ClearCase{"", "", true}, ClearCase{"", "x", false},
                                         ClearCase{"secreta", "secreta", true},
                                         ClearCase{"secreta", "Secreta", false},
                                         ClearCase{"secreta", "", false},
                                         ClearCase{"secreta", "secreta ", false},
                                         ClearCase{"$argon2i$v=19$algo", "$argon2i$v=19$algo", true}));

} // namespace
