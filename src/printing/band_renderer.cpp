/*
 * Prepared bands become lists of items to draw, using the data's current row and the totals
 * gathered so far. The caller feeds totals row by row, renders a band when it is due and resets
 * its totals afterwards; resetting first would lose them. Expressions read fields and totals
 * through one shared scope, which knows the component being evaluated only during that evaluation.
 * Page numbers are not known here, so their marks stay in the text and the items holding them are
 * listed.
 */
#include "printing/band_renderer.h"

#include "framework/display_format.h"
#include "printing/report_data.h"
#include "printing/text_metrics.h"


#include <cmath>

namespace printing {

namespace {

// Stands in for a field's kind when a format is applied to an expression result. Types not listed,
// an invalid value included, count as text.
engine::FieldKind kindOfValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return engine::FieldKind::Date;
    case QMetaType::QDateTime:
        return engine::FieldKind::Timestamp;
    case QMetaType::QTime:
        return engine::FieldKind::Time;
    case QMetaType::Double:
        return engine::FieldKind::Number;
    case QMetaType::LongLong:
    case QMetaType::Int:
        return engine::FieldKind::LongInt;
    default:
        return engine::FieldKind::Alpha;
    }
}

bool isTextComponent(ComponentKind kind)
{
    return kind != ComponentKind::Image && kind != ComponentKind::Line && kind != ComponentKind::Shape;
}

} // namespace

QVariant ReportScope::evaluate(const Expression& expression, PreparedComponent* owner)
{
    // An aggregate call carries only an index into its component's accumulators, so the owner must
    // be set while the expression runs. Without an owner, aggregates give an invalid value.
    m_owner = owner;
    const QVariant value = expression.evaluate(*this);
    m_owner = nullptr;
    return value;
}

QVariant ReportScope::fieldValue(const FieldReference& field) { return m_data.value(field.slot); }

QVariant ReportScope::aggregateValue(const AggregateCall& call)
{
    if (!m_owner || call.id >= static_cast<int>(m_owner->accumulators.size()))
        return {};
    return m_owner->accumulators[static_cast<size_t>(call.id)].result(call.function);
}

// The date and time are taken once, so {fecha} and {hora} are the same throughout the report even
// if printing passes midnight.
BandRenderer::BandRenderer(ReportData& data, TextMetrics& metrics, QString imageFolder, QString title)
    : m_data(data), m_metrics(metrics), m_scope(data), m_title(std::move(title)),
      m_now(QDateTime::currentDateTime()), m_imageFiles(std::move(imageFolder))
{
}

QString BandRenderer::textOf(const PreparedComponent& pc)
{
    const Component& c = *pc.component;
    switch (c.kind) {
    case ComponentKind::DataField:
        return formatValue(m_data.value(pc.fieldSlot), m_data.kind(pc.fieldSlot), c.format);
    case ComponentKind::Expression: {
        if (!pc.expression)
            return {};
        // The cast is needed because the scope holds a non-const owner; evaluation only asks its
        // accumulators for results.
        const QVariant value = m_scope.evaluate(*pc.expression, const_cast<PreparedComponent*>(&pc));
        return c.format.isEmpty() ? expressionText(value) : formatValue(value, kindOfValue(value), c.format);
    }
    case ComponentKind::SystemData: {
        // {pagina} and {paginas} are left as they are; renderText records which items hold them.
        QString text = c.text;
        text.replace(QLatin1String("{fecha}"), m_now.date().toString(QStringLiteral("dd/MM/yyyy")));
        text.replace(QLatin1String("{hora}"), m_now.time().toString(QStringLiteral("HH:mm")));
        text.replace(QLatin1String("{titulo}"), m_title);
        return text;
    }
    default:
        return c.text;
    }
}

void BandRenderer::renderText(const PreparedComponent& pc, BandOutput& out)
{
    const Component& c = *pc.component;
    const QString text = textOf(pc);
    TextItem item;
    item.rect = c.rect;
    item.lines = c.style.wordWrap || c.kind == ComponentKind::Memo ? m_metrics.wrap(text, pc.font, c.rect.width())
                                                                      : text.split(QLatin1Char('\n'));
    item.lineHeight = pc.lineHeight;
    const double needed = item.lines.size() * pc.lineHeight;
    if (c.autoStretch) {
        // Stretching never shrinks the component. With its top at 2, a height of 5 and three lines
        // of 4, it becomes 12 high and ends at 14, so a band of 10 grows to 14.
        item.rect.setHeight(qMax(c.rect.height(), needed));
        out.height = qMax(out.height, item.rect.bottom());
    } else {
        // The lines that fit in the component (always the first one).
        const int fitting = qMax(1, static_cast<int>(std::floor(c.rect.height() / pc.lineHeight + 0.01)));
        // The 0.01 in the count absorbs rounding: a height of 11.99 with lines of 4 gives 2.9975,
        // which would floor to 2 but counts as 3. The line height must be above zero, since it
        // divides.
        while (item.lines.size() > fitting)
            item.lines.removeLast();
    }
    item.font = pc.font;
    item.color = c.style.color;
    item.background = c.style.background;
    item.align = c.style.align;
    item.frame = c.frame;
    // The index is taken before the item is added, so it is the position the item will have. Only
    // system data is listed: a mark inside a field's value prints as plain text.
    if (c.kind == ComponentKind::SystemData && (text.contains(kPageNumberMark) || text.contains(kPageCountMark)))
        out.pageNumberItems.push_back(out.items.size());
    out.items.emplace_back(std::move(item));
}

void BandRenderer::renderImage(const PreparedComponent& pc, BandOutput& out)
{
    const Component& c = *pc.component;
    QImage image;
    // A named file wins over a field, and a field over the image stored in the template; a
    // negative slot means no field.
    if (!c.imageFile.isEmpty())
        image = m_imageFiles.image(c.imageFile);
    else if (pc.fieldSlot >= 0)
        image = QImage::fromData(m_data.value(pc.fieldSlot).toByteArray());
    else
        image = pc.storedImage;
    // An image that could not be read leaves its place blank.
    if (!image.isNull())
        out.items.emplace_back(ImageItem{c.rect, image, c.fit});
}

BandOutput BandRenderer::render(const PreparedBand& band)
{
    BandOutput out;
    out.height = band.band->height;
    // Items keep the order of the components, which is the order a painter must follow for
    // overlaps to come out the same.
    for (const PreparedComponent& pc : band.components) {
        const Component& c = *pc.component;
        if (!c.visible)
            continue;
        if (isTextComponent(c.kind))
            renderText(pc, out);
        else if (c.kind == ComponentKind::Image)
            renderImage(pc, out);
        else if (c.kind == ComponentKind::Line)
            out.items.emplace_back(LineItem{QLineF(c.rect.topLeft(), c.rect.bottomRight()), c.penWidth, c.penColor});
        else
            out.items.emplace_back(ShapeItem{c.rect, c.shape, c.penWidth, c.penColor, c.fillColor});
    }
    return out;
}

// Each feed pairs a component with the index of one of its aggregates. Call this once for each row
// while that row is current: a second call would count it twice. The accumulators must already
// match the expression's aggregates, as the index is not checked.
void BandRenderer::feedTotals(const PreparedBand& band)
{
    for (const auto& [component, call] : band.feeds) {
        const AggregateCall& aggregate = component->expression->aggregates()[static_cast<size_t>(call)];
        const QVariant value = component->expression->evaluateArgument(aggregate, m_scope);
        component->accumulators[static_cast<size_t>(call)].add(value);
    }
}

// Clears the totals shown by this band's own components, not those its rows feed, which may belong
// to other bands.
void BandRenderer::resetTotals(PreparedBand& band)
{
    for (PreparedComponent& pc : band.components)
        for (Accumulator& accumulator : pc.accumulators)
            accumulator.reset();
}

} // namespace printing
