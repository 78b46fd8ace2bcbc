#pragma once

#include <QStringView>

#include <optional>

// Reading numbers and yes/no answers typed by people or stored by older programs.

// Leading optional sign and digits, as Windows' GetPrivateProfileInt reads them ("12abc" -> 12); surrounding
// blanks are skipped. Empty when there is no digit; clamped to the int range.
std::optional<int> parseLeadingInteger(QStringView text);

// "1", "true", "yes", "s", "si", "sí", "on" are true; "0", "false", "no", "n", "off" are false, whatever the
// case; anything else is empty.
std::optional<bool> parseTruthValue(QStringView text);
