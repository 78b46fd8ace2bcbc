/*
 * Draws laid-out pages, measured in millimetres, on any paint device. Each item of a page goes by
 * its type to the matching overload of PagePainter, in list order, so later items cover earlier
 * ones. The scale is taken from the device when a page starts, and pen, font and brush are set by
 * the items that need them.
 */
#include "printing/page_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace printing {

namespace {

constexpr double kMmPerInch = 25.4;

class PagePainter {
public:
    // Dots per millimetre for each axis, as the two resolutions may differ: 300 dots per inch
    // gives about 11.81.
    explicit PagePainter(QPainter& painter)
        : m_p(painter), m_dotsX(painter.device()->logicalDpiX() / kMmPerInch),
          m_dotsY(painter.device()->logicalDpiY() / kMmPerInch)
    {
    }

    void operator()(const TextItem& item)
    {
        const QRectF rect = toDevice(item.rect);
        if (item.background.isValid())
            m_p.fillRect(rect, item.background);
        m_p.setFont(item.font);
        m_p.setPen(item.color);
        // TextDontClip lets a line wider than its box run past the edge instead of being cut.
        const int flags = alignment(item.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        for (int i = 0; i < item.lines.size(); ++i) {
            // Lines are placed by their height in millimetres: in a box at y 20 with lines of 5,
            // the third starts at 30.
            const QRectF line(item.rect.x(), item.rect.y() + i * item.lineHeight, item.rect.width(), item.lineHeight);
            m_p.drawText(toDevice(line), flags, item.lines[i]);
        }
        // After the text, so that the background and the letters don't cover the frame.
        if (item.frame.any())
            drawFrame(rect, item.frame);
    }

    void operator()(const LineItem& item)
    {
        m_p.setPen(pen(item.color, item.width));
        m_p.drawLine(QLineF(toDevice(item.line.p1()), toDevice(item.line.p2())));
    }

    void operator()(const ShapeItem& item)
    {
        m_p.setPen(pen(item.penColor, item.penWidth));
        m_p.setBrush(item.fillColor.isValid() ? QBrush(item.fillColor) : QBrush(Qt::NoBrush));
        const QRectF rect = toDevice(item.rect);
        switch (item.shape) {
        case ShapeKind::Rectangle:
            m_p.drawRect(rect);
            break;
        case ShapeKind::RoundedRectangle:
            m_p.drawRoundedRect(rect, 2 * m_dotsX, 2 * m_dotsY);
            break;
        case ShapeKind::Ellipse:
            m_p.drawEllipse(rect);
            break;
        }
        // Keeps this fill from carrying over to whatever the same painter draws next.
        m_p.setBrush(Qt::NoBrush);
    }

    void operator()(const ImageItem& item)
    {
        const QRectF box = toDevice(item.rect);
        QRectF target = box;
        if (item.fit != ImageFit::Stretch) {
            QSizeF size = item.image.size();
            if (item.fit == ImageFit::KeepAspect)
                size.scale(box.size(), Qt::KeepAspectRatio);
            else // the picture's own size at 96 dots per inch, centred and cut to the box
                size = QSizeF(size.width() * m_dotsX * kMmPerInch / 96, size.height() * m_dotsY * kMmPerInch / 96);
            target = QRectF(QPointF(), size);
            target.moveCenter(box.center());
        }
        // The clip would otherwise remain for the following items and cut them to this box.
        m_p.save();
        m_p.setClipRect(box);
        m_p.drawImage(target, item.image);
        m_p.restore();
    }

private:
    QPointF toDevice(QPointF mm) const { return {mm.x() * m_dotsX, mm.y() * m_dotsY}; }
    QRectF toDevice(const QRectF& mm) const { return {toDevice(mm.topLeft()), toDevice(mm.bottomRight())}; }

    QPen pen(const QColor& color, double widthMm) const
    {
        QPen p(color);
        // At least one device dot: a line of 0.05 mm at 300 dots per inch would be 0.59 wide and
        // is raised to 1. The horizontal scale serves lines in both directions.
        p.setWidthF(qMax(1.0, widthMm * m_dotsX));
        return p;
    }

    static int alignment(HAlign align)
    {
        switch (align) {
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Left:
            break;
        }
        return Qt::AlignLeft;
    }

    void drawFrame(const QRectF& r, const FrameStyle& frame)
    {
        m_p.setPen(pen(frame.color, frame.width));
        if (frame.top)
            m_p.drawLine(r.topLeft(), r.topRight());
        if (frame.bottom)
            m_p.drawLine(r.bottomLeft(), r.bottomRight());
        if (frame.left)
            m_p.drawLine(r.topLeft(), r.bottomLeft());
        if (frame.right)
            m_p.drawLine(r.topRight(), r.bottomRight());
    }

    QPainter& m_p;
    double m_dotsX;
    double m_dotsY;
};

} // namespace

void paintPage(QPainter& painter, const RenderedPage& page)
{
    PagePainter draw(painter);
    for (const PageItem& item : page.items)
        std::visit(draw, item);
}

void paintDocument(QPainter& painter, QPagedPaintDevice& device, const RenderedDocument& document, int first,
                   int last)
{
    // Pages count from 1, and zero or less means no limit. With 5 pages, 0 to 9 paints 1 to 5; 4
    // to 2 paints nothing.
    first = first > 0 ? first : 1;
    last = last > 0 ? qMin(last, document.pageCount()) : document.pageCount();
    for (int page = first; page <= last; ++page) {
        // The painter already stands on a first page, so a new one is started only between pages;
        // otherwise a blank sheet would lead.
        if (page > first)
            device.newPage();
        paintPage(painter, document.pages[static_cast<size_t>(page - 1)]);
    }
}

} // namespace printing
