#pragma once

#include "printing/expression.h"
#include "printing/report_template.h"

#include <QFont>
#include <QImage>

#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Cursor;
}

namespace printing {

// A component ready for layout. It keeps a pointer to the template's component, whose text,
// picture file and visibility the printing code may change while the report is laid out.
struct PreparedComponent {
    Component* component = nullptr;
    QFont font;
    double lineHeight = 0;
    std::optional<Expression> expression; // Expression components
    int fieldSlot = -1;                   // DataField, and Image from a field
    QImage storedImage;                   // Image stored in the template
    std::vector<Accumulator> accumulators; // one per aggregate call of the expression
};

struct PreparedBand {
    Band* band = nullptr;
    std::vector<PreparedComponent> components;
    PreparedBand* child = nullptr;
    // Detail and SubDetail: the rows; a query of the template is run again before each walk.
    engine::Cursor* cursor = nullptr;
    bool runsQuery = false;
    // GroupHeader: the group's value and footer.
    std::optional<Expression> groupExpression;
    QString groupValue;
    PreparedBand* groupFooter = nullptr;
    // Detail and SubDetail: the sub-details under it; SubDetail: its header and footer.
    std::vector<PreparedBand*> subDetails;
    PreparedBand* header = nullptr;
    PreparedBand* footer = nullptr;
    // The aggregate calls that each printed row of this band adds to.
    std::vector<std::pair<PreparedComponent*, int>> feeds;
    // Totals of this band's components start again after it prints (group, sub-detail and
    // page footers).
    bool resetsTotals = false;
};

} // namespace printing
