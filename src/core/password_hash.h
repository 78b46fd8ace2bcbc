#pragma once

#include <QString>

// Passwords are stored as salted, deliberately slow hashes (argon2id). Files written by older versions
// keep them in clear, so a stored value that is not a hash is compared as plain text.

// Empty only when the hash cannot be computed (not enough memory).
QString hashPassword(const QString &password);

bool isPasswordHash(const QString &stored);

// A hash verifies the typed text; any other stored value accepts exactly that text, so an empty stored
// value accepts only an empty entry.
bool verifyPassword(const QString &stored, const QString &typed);
