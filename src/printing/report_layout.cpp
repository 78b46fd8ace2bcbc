#include "printing/report_layout.h"

#include "printing/band_renderer.h"
#include "printing/report_data.h"
#include "printing/text_metrics.h"

#include <deque>

namespace printing {

namespace {

class LayoutError {
public:
    explicit LayoutError(QString message) : message(std::move(message)) {}
    QString message;
};

struct PreparedQuery {
    QString name;
    std::vector<std::pair<QString, QVariant>> fixedValues;
    std::vector<std::pair<QString, Expression>> expressions;
};

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// "alumnos.Nombre" -> ("alumnos", "Nombre"); the dataset may itself hold dots ("dm1.alumnos").
std::pair<QString, QString> splitFieldPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    return {path.left(dot).trimmed(), path.mid(dot + 1).trimmed()};
}

// ---------------------------------------------------------------------------------------------
// Turning the template into prepared bands, with their datasets, fields and totals bound.

class Preparation {
public:
    Preparation(ReportTemplate& report, ReportData& data, ReportScope& scope, TextMetrics& metrics)
        : m_report(report), m_data(data), m_scope(scope), m_metrics(metrics)
    {
    }

    std::deque<PreparedBand> bands;
    std::vector<PreparedQuery> queries;
    PreparedBand* title = nullptr;
    PreparedBand* pageHeader = nullptr;
    PreparedBand* columnHeader = nullptr;
    PreparedBand* detail = nullptr;
    PreparedBand* summary = nullptr;
    PreparedBand* pageFooter = nullptr;
    std::vector<PreparedBand*> groups; // outermost first

    void run()
    {
        openQueries();
        for (Band& band : m_report.bands)
            bands.emplace_back().band = &band;
        for (PreparedBand& band : bands)
            placeBand(band);
        for (PreparedBand& band : bands)
            linkBand(band);
        for (PreparedBand& band : bands)
            prepareComponents(band);
        for (PreparedBand& band : bands)
            for (PreparedComponent& component : band.components)
                routeTotals(band, component);
    }

    QVariantMap parameterValues(const PreparedQuery& query)
    {
        QVariantMap values;
        for (const auto& [name, value] : query.fixedValues)
            values.insert(name, value);
        for (const auto& [name, expression] : query.expressions)
            values.insert(name, m_scope.evaluate(expression));
        return values;
    }

private:
    Expression parse(const QString& text, const QString& where)
    {
        QString reason;
        std::optional<Expression> expression = Expression::parse(text, &reason);
        if (!expression)
            throw LayoutError(QStringLiteral("expresión no válida en %1: %2").arg(where, reason));
        for (FieldReference* field : expression->fields())
            field->slot = m_data.slotOf(field->dataset, field->field);
        return std::move(*expression);
    }

    void openQueries()
    {
        for (QuerySpec& spec : m_report.queries) {
            if (!spec.isReadOnly())
                throw LayoutError(QStringLiteral("la consulta %1 no es una consulta de lectura").arg(spec.name));
            m_data.addQuery(spec);
            PreparedQuery query{spec.name, {}, {}};
            for (const QueryParameter& parameter : spec.parameters) {
                if (parameter.value.isValid())
                    query.fixedValues.emplace_back(parameter.name, parameter.value);
                else
                    query.expressions.emplace_back(parameter.name, parse(parameter.expression, spec.name));
            }
            m_data.openQuery(spec.name, parameterValues(query));
            queries.push_back(std::move(query));
        }
    }

    PreparedBand* bandNamed(const QString& name)
    {
        for (PreparedBand& band : bands)
            if (sameName(band.band->name, name))
                return &band;
        return nullptr;
    }

    PreparedBand& ownerOf(PreparedBand& band)
    {
        PreparedBand* owner = bandNamed(band.band->owner);
        if (!owner)
            throw LayoutError(QStringLiteral("la banda %1 depende de %2, que no existe")
                                  .arg(band.band->name, band.band->owner));
        return *owner;
    }

    static void takeFirst(PreparedBand*& slot, PreparedBand& band)
    {
        if (!slot)
            slot = &band;
    }

    void placeBand(PreparedBand& band)
    {
        switch (band.band->kind) {
        case BandKind::Title:
            takeFirst(title, band);
            break;
        case BandKind::PageHeader:
            takeFirst(pageHeader, band);
            break;
        case BandKind::ColumnHeader:
            takeFirst(columnHeader, band);
            break;
        case BandKind::Detail:
            takeFirst(detail, band);
            break;
        case BandKind::Summary:
            takeFirst(summary, band);
            break;
        case BandKind::PageFooter:
            takeFirst(pageFooter, band);
            break;
        case BandKind::GroupHeader:
            band.groupExpression = parse(band.band->expression, band.band->name);
            groups.push_back(&band);
            break;
        default:
            break;
        }
        if (band.band->kind == BandKind::Detail || band.band->kind == BandKind::SubDetail)
            bindRows(band);
        const BandKind kind = band.band->kind;
        band.resetsTotals = kind == BandKind::GroupFooter || kind == BandKind::SubDetailFooter || kind == BandKind::PageFooter;
    }

    void bindRows(PreparedBand& band)
    {
        const QString& name = band.band->dataset;
        if (name.isEmpty())
            return;
        band.cursor = m_data.cursor(name);
        if (!band.cursor)
            throw LayoutError(QStringLiteral("la banda %1 usa %2, que no existe").arg(band.band->name, name));
        band.runsQuery = band.band->kind == BandKind::SubDetail && m_data.isQuery(name);
    }

    void linkBand(PreparedBand& band)
    {
        switch (band.band->kind) {
        case BandKind::Child:
            ownerOf(band).child = &band;
            break;
        case BandKind::GroupFooter:
            ownerOf(band).groupFooter = &band;
            break;
        case BandKind::SubDetailHeader:
            ownerOf(band).header = &band;
            break;
        case BandKind::SubDetailFooter:
            ownerOf(band).footer = &band;
            break;
        case BandKind::SubDetail:
            if (band.band->owner.isEmpty()) {
                if (!detail)
                    throw LayoutError(QStringLiteral("la banda %1 no tiene banda de detalle").arg(band.band->name));
                detail->subDetails.push_back(&band);
            } else {
                ownerOf(band).subDetails.push_back(&band);
            }
            break;
        default:
            break;
        }
    }

    void prepareComponents(PreparedBand& band)
    {
        for (Component& component : band.band->components) {
            PreparedComponent pc;
            pc.component = &component;
            pc.font = component.style.font();
            pc.lineHeight = m_metrics.lineHeight(pc.font);
            const QString where = band.band->name + QLatin1Char('.') + component.name;
            switch (component.kind) {
            case ComponentKind::DataField:
            case ComponentKind::Image:
                if (!component.source.isEmpty()) {
                    const auto [dataset, field] = splitFieldPath(component.source);
                    pc.fieldSlot = m_data.slotOf(dataset, field);
                }
                if (component.kind == ComponentKind::Image && !component.imageData.isEmpty())
                    pc.storedImage = QImage::fromData(component.imageData);
                break;
            case ComponentKind::Expression:
                pc.expression = parse(component.source, where);
                pc.accumulators.resize(pc.expression->aggregates().size());
                break;
            default:
                break;
            }
            band.components.push_back(std::move(pc));
        }
    }

    // The band whose printed rows feed an aggregate call: the one named by the component, else
    // the detail or sub-detail over the first dataset the call reads, else the detail.
    PreparedBand* feedingBand(const PreparedComponent& component, const AggregateCall& call)
    {
        if (!component.component->aggregateBand.isEmpty())
            return bandNamed(component.component->aggregateBand);
        for (const QString& dataset : component.expression->datasetsOf(call))
            for (PreparedBand& band : bands)
                if ((band.band->kind == BandKind::Detail || band.band->kind == BandKind::SubDetail) &&
                    sameName(band.band->dataset, dataset))
                    return &band;
        return detail;
    }

    void routeTotals(PreparedBand& band, PreparedComponent& component)
    {
        if (!component.expression)
            return;
        for (const AggregateCall& call : component.expression->aggregates())
            if (PreparedBand* feeder = feedingBand(component, call))
                feeder->feeds.emplace_back(&component, call.id);
    }

    ReportTemplate& m_report;
    ReportData& m_data;
    ReportScope& m_scope;
    TextMetrics& m_metrics;
};

// ---------------------------------------------------------------------------------------------
// The flow of bands down the pages.

class Flow {
public:
    Flow(ReportTemplate& report, ReportData& data, const BandHook& hook, Preparation& bands, BandRenderer& renderer)
        : m_report(report), m_data(data), m_hook(hook), m_bands(bands), m_renderer(renderer)
    {
        const QSizeF size = report.page.size();
        m_left = report.page.marginLeft;
        m_top = report.page.marginTop;
        m_y = m_top;
        m_footerTop = size.height() - report.page.marginBottom - heightWithChildren(bands.pageFooter);
        m_document.title = report.title;
        m_document.page = report.page;
    }

    RenderedDocument run()
    {
        engine::Cursor* rows = m_bands.detail ? m_bands.detail->cursor : nullptr;
        if (rows) {
            m_data.rememberPosition(rows);
            rows->first();
            if (rows->eof() && !m_report.printIfEmpty)
                return std::move(m_document);
        }
        startPage();
        if (m_bands.detail)
            printDetail(*m_bands.detail);
        if (m_bands.summary)
            print(*m_bands.summary);
        finishPage();
        numberPages();
        return std::move(m_document);
    }

private:
    static double heightWithChildren(const PreparedBand* band)
    {
        double height = 0;
        for (; band; band = band->child)
            height += band->band->height;
        return height;
    }

    void startPage()
    {
        m_document.pages.emplace_back();
        m_inFrame = true;
        if (m_bands.pageHeader)
            print(*m_bands.pageHeader);
        if (m_document.pages.size() == 1 && m_bands.title)
            print(*m_bands.title);
        if (m_bands.columnHeader)
            print(*m_bands.columnHeader);
        m_inFrame = false;
        m_contentTop = m_y;
    }

    void finishPage()
    {
        if (m_bands.pageFooter) {
            m_y = m_footerTop;
            m_inFrame = true;
            print(*m_bands.pageFooter);
            m_inFrame = false;
        }
    }

    void newPage()
    {
        finishPage();
        m_y = m_top;
        startPage();
    }

    // Prints a band (and its child) where it fits; false when it is not printed this time.
    bool print(PreparedBand& band)
    {
        if (!band.band->visible || (m_hook && !m_hook(*band.band)))
            return false;
        m_renderer.feedTotals(band);
        BandOutput out = m_renderer.render(band);
        if (!m_inFrame) {
            const bool pageStarted = m_y > m_contentTop + 1e-6;
            if (pageStarted && (band.band->newPage || m_y + out.height > m_footerTop + 1e-6))
                newPage();
        }
        place(out);
        if (band.resetsTotals)
            m_renderer.resetTotals(band);
        if (band.child)
            print(*band.child);
        return true;
    }

    void place(BandOutput& out)
    {
        const QPointF offset(m_left, m_y);
        const int pageNumber = static_cast<int>(m_document.pages.size());
        RenderedPage& page = m_document.pages.back();
        for (size_t i : out.pageNumberItems) {
            TextItem& text = std::get<TextItem>(out.items[i]);
            text.lines.replaceInStrings(kPageNumberMark, QString::number(pageNumber));
            if (text.lines.join(QLatin1Char('\n')).contains(kPageCountMark))
                m_pageCountItems.emplace_back(pageNumber - 1, page.items.size() + i);
        }
        for (PageItem& item : out.items) {
            std::visit([&](auto& i) { moveItem(i, offset); }, item);
            page.items.push_back(std::move(item));
        }
        m_y += out.height;
    }

    static void moveItem(TextItem& item, QPointF offset) { item.rect.translate(offset); }
    static void moveItem(LineItem& item, QPointF offset) { item.line.translate(offset); }
    static void moveItem(ShapeItem& item, QPointF offset) { item.rect.translate(offset); }
    static void moveItem(ImageItem& item, QPointF offset) { item.rect.translate(offset); }

    void numberPages()
    {
        const QString count = QString::number(m_document.pageCount());
        for (const auto& [page, item] : m_pageCountItems)
            std::get<TextItem>(m_document.pages[page].items[item]).lines.replaceInStrings(kPageCountMark, count);
    }

    QString groupValue(PreparedBand& group)
    {
        return expressionText(m_renderer.scope().evaluate(*group.groupExpression));
    }

    // The outermost group whose value differs on the current row; the number of groups if none.
    size_t firstChangedGroup()
    {
        for (size_t level = 0; level < m_bands.groups.size(); ++level)
            if (groupValue(*m_bands.groups[level]) != m_bands.groups[level]->groupValue)
                return level;
        return m_bands.groups.size();
    }

    void printDetail(PreparedBand& detail)
    {
        if (!detail.cursor) {
            if (print(detail))
                printSubDetails(detail);
            return;
        }
        engine::Cursor& rows = *detail.cursor;
        const size_t groupCount = m_bands.groups.size();
        size_t startingGroup = 0;
        while (!rows.eof()) {
            for (size_t level = startingGroup; level < groupCount; ++level) {
                PreparedBand& group = *m_bands.groups[level];
                group.groupValue = groupValue(group);
                print(group);
            }
            if (print(detail))
                printSubDetails(detail);
            rows.next();
            startingGroup = rows.eof() ? 0 : firstChangedGroup();
            if (startingGroup < groupCount)
                printGroupFooters(rows, startingGroup);
        }
    }

    // Footers from the innermost group out to `outermost`, on the group's last row.
    void printGroupFooters(engine::Cursor& rows, size_t outermost)
    {
        const bool stepBack = !rows.eof();
        if (stepBack)
            rows.prior();
        for (size_t level = m_bands.groups.size(); level-- > outermost;)
            if (PreparedBand* footer = m_bands.groups[level]->groupFooter)
                print(*footer);
        if (stepBack)
            rows.next();
    }

    void printSubDetails(PreparedBand& owner)
    {
        for (PreparedBand* sub : owner.subDetails) {
            if (!sub->band->visible || !sub->cursor)
                continue;
            if (sub->runsQuery)
                for (const PreparedQuery& query : m_bands.queries)
                    if (sameName(query.name, sub->band->dataset))
                        m_data.openQuery(query.name, m_bands.parameterValues(query));
            engine::Cursor& rows = *sub->cursor;
            m_data.rememberPosition(&rows);
            rows.first();
            if (rows.eof() && !sub->band->printIfEmpty)
                continue;
            if (sub->header)
                print(*sub->header);
            for (; !rows.eof(); rows.next())
                if (print(*sub))
                    printSubDetails(*sub);
            if (sub->footer)
                print(*sub->footer);
        }
    }

    ReportTemplate& m_report;
    ReportData& m_data;
    const BandHook& m_hook;
    Preparation& m_bands;
    BandRenderer& m_renderer;
    RenderedDocument m_document;
    double m_left = 0, m_top = 0, m_footerTop = 0;
    double m_y = 0;
    double m_contentTop = 0;
    bool m_inFrame = false; // page header, title, column header and page footer: no page breaks
    std::vector<std::pair<int, size_t>> m_pageCountItems;
};

} // namespace

std::optional<RenderedDocument> layoutReport(ReportTemplate& report, ReportData& data, const BandHook& hook,
                                             const QString& imageFolder, QString* error)
{
    TextMetrics metrics;
    BandRenderer renderer(data, metrics, imageFolder, report.title);
    Preparation bands(report, data, renderer.scope(), metrics);
    try {
        bands.run();
    } catch (const LayoutError& e) {
        if (error)
            *error = e.message;
        return std::nullopt;
    }
    try {
        RenderedDocument document = Flow(report, data, hook, bands, renderer).run();
        data.restorePositions();
        return document;
    } catch (...) {
        data.restorePositions();
        throw;
    }
}

} // namespace printing
