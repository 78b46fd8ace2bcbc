/*
 * Reserves a strip at the left through the contents margins, lets QMenu paint its items beside it,
 * then fills the strip and writes the product name over it.
 */
#include "framework/margin_menu.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kMargin = 24;
}

MarginMenu::MarginMenu(const QString& product, QWidget* parent) : QMenu(parent), m_product(product)
{
    setContentsMargins(kMargin, 0, 0, 0);
}

void MarginMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect strip(0, 0, kMargin, height());
    QLinearGradient gradient(strip.topLeft(), strip.bottomLeft());
    gradient.setColorAt(0, QColor(0, 255, 0));
    gradient.setColorAt(1, QColor(0, 255 / 4, 0));
    painter.fillRect(strip, gradient);
    QFont font(QStringLiteral("Courier New"), 15, QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The origin moves to the strip's foot before turning, so the text runs upwards. An ascent of
    // 16 puts the baseline at x = 12 + 8 - 2 = 18.
    painter.translate(strip.left() + kMargin / 2 + painter.fontMetrics().ascent() / 2 - 2, height() - 5);
    painter.rotate(-90);
    painter.drawText(0, 0, m_product);
}
