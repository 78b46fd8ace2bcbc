#pragma once

#include <QString>
#include <QVector>

namespace engine {
class Cursor;
}

namespace viewer {

// The four stored options of Find, Replace and Search Again.
struct SearchOptions {
    bool allFields = true; // else only the chosen field
    bool caseSensitive = false;
    bool entireScope = true; // from the first (backward: last) record, else from the cursor
    bool forward = true;
};

// Where the last hit of a grid stands: its field (an index in the dataset) and the 1-based position
// of the hit in that field's value; position 0 when the record has no hit yet. Field -1 names no
// field: nothing was searched in the record yet, and the next search starts at the first field
// searched (as does a field that is not among those searched).
struct SearchCursor {
    int field = -1;
    int position = 0;
    void reset() { *this = {}; }
};

// One record: the fields from the cursor's field on (or the chosen field alone), left to right,
// each after the previous hit; Blob fields are skipped. `fields`: the fields searched, in the
// order the grid shows them, Blob ones included (empty: every field, in field order). On a hit the cursor names it;
// otherwise the cursor is reset.
bool searching(engine::Cursor &dataset, const QString &text, const SearchOptions &options, int chosenField,
               SearchCursor &cursor, const QVector<int> &fields = {});

// The search over the records in the options' direction. `selectedField` is the grid's selected
// field (-1 when none), where a search from the cursor goes on. Found: the dataset stays on the
// hit's record. Not found: it goes back to the record it was on.
bool MainSearch(engine::Cursor &dataset, const QString &text, const SearchOptions &options, int chosenField,
                int selectedField, SearchCursor &cursor, const QVector<int> &fields = {});

// The information message of a search that found nothing: String "text" not found.
void tellTextNotFound(const QString &text);

} // namespace viewer
