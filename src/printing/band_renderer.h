#pragma once

#include "printing/image_files.h"
#include "printing/prepared_band.h"
#include "printing/rendered_document.h"

#include <QDateTime>

namespace printing {

class ReportData;
class TextMetrics;

// Reads fields through the report's data, and totals from the component being evaluated.
class ReportScope : public ExpressionScope {
public:
    explicit ReportScope(ReportData& data) : m_data(data) {}

    QVariant evaluate(const Expression& expression, PreparedComponent* owner = nullptr);
    QVariant fieldValue(const FieldReference& field) override;
    QVariant aggregateValue(const AggregateCall& call) override;

private:
    ReportData& m_data;
    PreparedComponent* m_owner = nullptr;
};

// One printing of a band: its height (grown by stretching texts) and what it draws, with the
// band's top-left corner at (0, 0).
struct BandOutput {
    double height = 0;
    std::vector<PageItem> items;
    std::vector<size_t> pageNumberItems; // texts that still hold {pagina} or {paginas}
};

inline const QString kPageNumberMark = QStringLiteral("{pagina}");
inline const QString kPageCountMark = QStringLiteral("{paginas}");

class BandRenderer {
public:
    BandRenderer(ReportData& data, TextMetrics& metrics, QString imageFolder, QString title);

    ReportScope& scope() { return m_scope; }
    BandOutput render(const PreparedBand& band);
    // Adds the current row to the totals this band's rows feed.
    void feedTotals(const PreparedBand& band);
    void resetTotals(PreparedBand& band);

private:
    QString textOf(const PreparedComponent& c);
    void renderText(const PreparedComponent& c, BandOutput& out);
    void renderImage(const PreparedComponent& c, BandOutput& out);

    ReportData& m_data;
    TextMetrics& m_metrics;
    ReportScope m_scope;
    QString m_title;
    QDateTime m_now;
    ImageFiles m_imageFiles;
};

} // namespace printing
