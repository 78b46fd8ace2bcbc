/*
 * Breaks text into lines and gives line heights as on a 1200 dpi device. A one-pixel image carries
 * that resolution: fonts measured against it yield pixels, which toMm turns into millimetres,
 * while wrap converts its width the other way.
 */
#include "printing/text_metrics.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace printing {

namespace {

constexpr double kDotsPerInch = 1200;
constexpr double kMmPerInch = 25.4;

} // namespace

TextMetrics::TextMetrics() : m_device(1, 1, QImage::Format_ARGB32)
{
    // QImage takes whole dots per metre: 1200 / 25.4 * 1000 = 47244.09, rounded to 47244.
    const int dotsPerMeter = qRound(kDotsPerInch / kMmPerInch * 1000);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

double TextMetrics::toMm(double pixels) const { return pixels * kMmPerInch / kDotsPerInch; }
double TextMetrics::toPixels(double mm) const { return mm * kDotsPerInch / kMmPerInch; }

double TextMetrics::lineHeight(const QFont& font)
{
    const QString key = font.key();
    auto it = m_lineHeights.constFind(key);
    if (it == m_lineHeights.constEnd())
        it = m_lineHeights.insert(key, toMm(QFontMetricsF(font, &m_device).lineSpacing()));
    return *it;
}

QStringList TextMetrics::wrap(const QString& text, const QFont& font, double width)
{
    QStringList lines;
    const double available = toPixels(width);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line = paragraph;
        line.remove(QLatin1Char('\r'));
        // Keeps blank lines, for which the layout is skipped; an empty text thus gives one empty
        // line, not none.
        if (line.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(line, font, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine textLine = layout.createLine(); textLine.isValid(); textLine = layout.createLine()) {
            textLine.setLineWidth(available);
            QString part = line.mid(textLine.textStart(), textLine.textLength());
            // Spaces at a break stay with the line before it, so they are cut here.
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace printing
