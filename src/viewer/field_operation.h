#pragma once

#include <QString>
#include <QVector>

namespace engine {
class Cursor;
}

namespace viewer {

// The sum and the average of one numeric field over every record of a dataset, as the sum dialog
// shows them ("=3.7500", "=1.25000000", or "Too big value" once the running sum passes 1e9).
struct FieldOperationResult {
    QString sum;
    QString average;
};

// Walks the dataset from its first record with its display frozen and comes back to the record
// it was on. An empty value counts 0; the average divides by the records walked, so a filtered
// table averages what it shows.
FieldOperationResult computeFieldOperation(engine::Cursor &dataset, int fieldIndex);

// The fields the sum dialog offers, in field order: SmallInt, Integer, Word, Float and Currency.
QVector<int> numericFieldIndexes(engine::Cursor &dataset);

// The texts of the current language: "= calculating..." shown while the walk runs, and the
// result past the limit.
QString calculatingText();
QString tooBigValueText();

} // namespace viewer
