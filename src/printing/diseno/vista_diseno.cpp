/*
 * Turns a band's components into page items with no report data, so fields show their source, or
 * their name if it is empty. itemsDeDiseno makes one item per component, in the band's order, and
 * texto builds the text ones, including the box that stands in for a picture that gives no image.
 */
#include "printing/diseno/vista_diseno.h"

#include "printing/image_files.h"
#include "printing/text_metrics.h"

namespace printing::diseno {

namespace {

QString textoDeDiseno(const Component& c)
{
    switch (c.kind) {
    case ComponentKind::DataField:
    case ComponentKind::Expression:
        return c.source.isEmpty() ? c.name : c.source;
    default:
        return c.text;
    }
}

TextItem texto(const Component& c, const QString& contenido, TextMetrics& metricas)
{
    TextItem item;
    item.rect = c.rect;
    item.font = c.style.font();
    item.lineHeight = metricas.lineHeight(item.font);
    // A memo wraps to its width even without wordWrap; other texts break only at line feeds.
    item.lines = c.style.wordWrap || c.kind == ComponentKind::Memo ? metricas.wrap(contenido, item.font, c.rect.width())
                                                                    : contenido.split(QLatin1Char('\n'));
    // The 0.01 absorbs rounding: 14.99 / 5 is 2.998 and still counts as 3 lines. One line is kept
    // even in a lower box.
    const int caben = qMax(1, static_cast<int>(c.rect.height() / item.lineHeight + 0.01));
    while (item.lines.size() > caben)
        item.lines.removeLast();
    item.color = c.style.color;
    item.background = c.style.background;
    item.align = c.style.align;
    item.frame = c.frame;
    return item;
}

QImage imagenDe(const Component& c, ImageFiles& imagenes)
{
    // A named file takes precedence: if it gives no image, the embedded data is not tried.
    if (!c.imageFile.isEmpty())
        return imagenes.image(c.imageFile);
    if (!c.imageData.isEmpty())
        return QImage::fromData(c.imageData);
    return {};
}

} // namespace

std::vector<PageItem> itemsDeDiseno(const Band& banda, TextMetrics& metricas, ImageFiles& imagenes)
{
    std::vector<PageItem> items;
    for (const Component& c : banda.components) {
        switch (c.kind) {
        case ComponentKind::Line:
            items.emplace_back(LineItem{QLineF(c.rect.topLeft(), c.rect.bottomRight()), c.penWidth, c.penColor});
            break;
        case ComponentKind::Shape:
            items.emplace_back(ShapeItem{c.rect, c.shape, c.penWidth, c.penColor, c.fillColor});
            break;
        case ComponentKind::Image: {
            const QImage imagen = imagenDe(c, imagenes);
            if (!imagen.isNull()) {
                items.emplace_back(ImageItem{c.rect, imagen, c.fit});
                break;
            }
            // A copy, so that the grey frame and centring do not reach the template.
            Component caja = c;
            caja.frame = FrameStyle{true, true, true, true, 0.2, Qt::gray};
            caja.style.align = HAlign::Center;
            caja.style.color = Qt::gray;
            items.emplace_back(texto(caja, c.source.isEmpty() ? c.name : c.source, metricas));
            break;
        }
        default:
            items.emplace_back(texto(c, textoDeDiseno(c), metricas));
            break;
        }
    }
    return items;
}

} // namespace printing::diseno
