#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>

namespace printing {

// Measures text in millimetres at a fixed fine resolution, so that a page is laid out the same
// whatever it is later drawn on; lines are broken here and drawn as they are.
class TextMetrics {
public:
    TextMetrics();

    double lineHeight(const QFont& font);
    // The lines of a text in a width: explicit line ends are kept; long lines break between
    // words (inside a word only when the word alone is too wide).
    QStringList wrap(const QString& text, const QFont& font, double width);

private:
    double toMm(double pixels) const;
    double toPixels(double mm) const;

    QImage m_device;
    QHash<QString, double> m_lineHeights; // by QFont::key()
};

} // namespace printing
