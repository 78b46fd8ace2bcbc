/*
 * Checks column widths twice, at each typed key and again over the whole text, and copies the
 * properties that were set into a column.
 */
#include "viewer/column_properties.h"

namespace viewer {

bool widthKeyAccepted(QChar typed, int textLength, bool hasSelection) {
    if (typed == QChar(u'\b'))
        return true;
    if (typed < QChar(u'0') || typed > QChar(u'9'))
        return false;
    // At three digits a further one is taken only when it replaces a selection.
    return textLength < maximumWidthDigits || hasSelection;
}

WidthReading readWidth(const QString &text, std::optional<int> empty) {
    // Empty text is valid even if `empty` itself holds no number, so callers must test `valid` and
    // `millimetres` separately.
    if (text.isEmpty())
        return {true, empty};
    // The length limit keeps the number at 999 or less, so toInt() cannot overflow.
    if (text.size() > maximumWidthDigits)
        return {};
    for (QChar c : text)
        if (c < QChar(u'0') || c > QChar(u'9'))
            return {};
    return {true, text.toInt()};
}

void applyProperties(TClmn &column, const ColumnProperties &properties) {
    if (properties.caption)
        column.caption = *properties.caption;
    if (properties.visible)
        column.visible = *properties.visible;
    if (properties.wordWrap)
        column.wordWrap = *properties.wordWrap;
    if (properties.border)
        column.border = *properties.border;
    if (properties.alignment)
        column.alignment = *properties.alignment;
    if (properties.width)
        column.width = *properties.width;
}

} // namespace viewer
