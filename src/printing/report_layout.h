#pragma once

#include "printing/rendered_document.h"
#include "printing/report_template.h"

#include <functional>
#include <optional>

namespace printing {

class ReportData;

// Called before each printing of a band; false leaves the band out this time. It may change the
// template's components (texts, pictures, visibility) and move other cursors.
using BandHook = std::function<bool(Band&)>;

// Lays out every page of a report at once: the page header, title and column header, the
// detail rows with their groups and sub-details, the summary, and the page footer, breaking pages
// where bands no longer fit and numbering them. The cursors it walks are put back where they were.
// Nothing (and the reason in *error) when a band's dataset, a query or an expression cannot be
// used; engine errors while reading rows are thrown (engine::DbError).
std::optional<RenderedDocument> layoutReport(ReportTemplate& report, ReportData& data, const BandHook& hook,
                                             const QString& imageFolder, QString* error = nullptr);

} // namespace printing
