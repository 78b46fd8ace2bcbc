#pragma once

#include "viewer/report_model.h"

#include <QChar>
#include <QString>

#include <optional>

namespace viewer {

// What the column properties dialog stores: every property it has a value for.
struct ColumnProperties {
    std::optional<QString> caption;
    std::optional<bool> visible;
    std::optional<bool> wordWrap;
    std::optional<bool> border;
    std::optional<int> alignment;
    std::optional<int> width; // millimetres
};

// Widths are typed with at most three digits: 0 to 999 mm.
constexpr int maximumWidthDigits = 3;

// Whether the width edit takes a typed character: digits and backspace only, and no fourth digit
// unless part of the text is selected (it is replaced).
bool widthKeyAccepted(QChar typed, int textLength, bool hasSelection);

// The width edit's text read as millimetres: empty is `empty`; nullopt when it holds anything but
// up to three digits (a pasted text can).
struct WidthReading {
    bool valid = false;
    std::optional<int> millimetres;
};
WidthReading readWidth(const QString &text, std::optional<int> empty);

// Stores every property given into the column, leaving the others as they are.
void applyProperties(TClmn &column, const ColumnProperties &properties);

} // namespace viewer
