/*
 * Finds a text in a dataset by walking records in one direction and, within each record, the
 * searched fields in their given order. MainSearch() picks the starting record and cursor, then
 * calls searching() on each record until one hits. The SearchCursor carries the last hit between
 * calls, so repeating a search with it goes on behind that hit.
 */
#include "viewer/text_search.h"

#include "engine/cursor.h"
#include "engine/field.h"
#include "viewer/frozen_walk.h"
#include "viewer/lang_message.h"

namespace viewer {
namespace {

// The 1-based position of the text in the value from the character after the previous hit at
// `after` (0: from the start); 0 when it is not there.
int findIn(const QString &value, const QString &text, int after, bool caseSensitive) {
    // Hits never overlap: after a hit at 1 for "aa" in "aaa" the search resumes at index 2 and
    // finds nothing.
    const int from = after > 0 ? after - 1 + static_cast<int>(text.size()) : 0;
    if (from > value.size())
        return 0;
    const qsizetype at =
        caseSensitive ? value.indexOf(text, from) : value.toLower().indexOf(text.toLower(), from);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

} // namespace

bool searching(engine::Cursor &dataset, const QString &text, const SearchOptions &options, int chosenField,
               SearchCursor &cursor, const QVector<int> &fields) {
    if (text.isEmpty())
        return false;
    QVector<int> order = fields;
    if (order.isEmpty())
        for (int field = 0; field < dataset.fieldCount(); ++field)
            order << field;
    // A chosen field that is not searched leaves the order empty, so the record counts as a miss.
    if (!options.allFields)
        order = order.contains(chosenField) ? QVector<int>{chosenField} : QVector<int>{};
    const qsizetype start = options.allFields ? std::max<qsizetype>(order.indexOf(cursor.field), 0) : 0;
    int after = options.allFields || cursor.field == chosenField ? cursor.position : 0;
    if (options.allFields && !order.contains(cursor.field))
        after = 0;
    for (qsizetype at = start; at < order.size(); ++at) {
        const engine::Field &value = dataset.field(order[at]);
        if (value.kind() != engine::FieldKind::Blob) {
            if (const int hit = findIn(value.asString(), text, after, options.caseSensitive)) {
                cursor = {order[at], hit};
                return true;
            }
        }
        // The previous position counts only in the field where the search starts; later fields are
        // read from their beginning.
        after = 0;
    }
    cursor.reset();
    return false;
}

bool MainSearch(engine::Cursor &dataset, const QString &text, const SearchOptions &options, int chosenField,
                int selectedField, SearchCursor &cursor, const QVector<int> &fields) {
    if (dataset.isEmpty())
        return false;
    // Made before first() or last() moves the dataset, so that it holds the record to return to on
    // a miss.
    FrozenWalk walk(dataset);
    if (options.entireScope) {
        options.forward ? dataset.first() : dataset.last();
        cursor.reset();
    } else if (selectedField >= 0) {
        // The position is kept, so the search continues behind the last hit.
        cursor.field = selectedField;
    } else {
        cursor.reset();
    }
    const int step = options.forward ? 1 : -1;
    // The current record is searched before any move. A miss resets the cursor, so the next record
    // starts at its first field.
    do {
        if (searching(dataset, text, options, chosenField, cursor, fields)) {
            walk.stayHere();
            return true;
        }
    } while (dataset.moveBy(step) != 0);
    return false;
}

void tellTextNotFound(const QString &text) {
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    LangMessage(LangMessageKind::Information, QStringLiteral("String ") + quoted + QStringLiteral(" not found."),
                QStringLiteral("Текст ") + quoted + QStringLiteral(" не знайдено."));
}

} // namespace viewer
