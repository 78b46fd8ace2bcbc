#pragma once

#include "printing/report_template.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QStringList>

#include <variant>
#include <vector>

// Laid-out pages: what each page draws, in millimetres from the paper's top-left corner. The
// screen, printer and PDF outputs only draw these.
namespace printing {

struct TextItem {
    QRectF rect;
    QStringList lines; // already broken to the width
    double lineHeight = 0;
    QFont font;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    HAlign align = HAlign::Left;
    FrameStyle frame;
};

struct LineItem {
    QLineF line;
    double width = 0.2;
    QColor color = Qt::black;
};

struct ShapeItem {
    QRectF rect;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2;
    QColor penColor = Qt::black;
    QColor fillColor;
};

struct ImageItem {
    QRectF rect;
    QImage image;
    ImageFit fit = ImageFit::KeepAspect;
};

using PageItem = std::variant<TextItem, LineItem, ShapeItem, ImageItem>;

struct RenderedPage {
    std::vector<PageItem> items;
};

struct RenderedDocument {
    QString title;
    PageSetup page;
    std::vector<RenderedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
};

} // namespace printing
