/*
 * Adds up one field of a cursor in a single pass and turns the total and the mean into display
 * text; it also picks out the fields that can be summed. The pass moves the cursor itself, so it
 * runs inside the scope of a FrozenWalk, which ends before the results are formatted.
 */
#include "viewer/field_operation.h"

#include "engine/cursor.h"
#include "engine/field.h"
#include "viewer/frozen_walk.h"

#include <QCoreApplication>

#include <cmath>

namespace viewer {
namespace {

// Compared with the absolute value, so it bounds negative sums too; a sum of exactly this much
// still passes.
constexpr long double kLargestSum = 1000000000.0L;

// QString::asprintf writes in the C locale: "." whatever the user's locale.
QString formatted(const char *format, long double value) {
    // "%f" reads a double from the variable arguments, so a long double has to be narrowed first.
    return QString::asprintf(format, static_cast<double>(value));
}

} // namespace

QString calculatingText() {
    return QCoreApplication::translate("TFieldOpForm", "= calculating...");
}

QString tooBigValueText() {
    return QCoreApplication::translate("TFieldOpForm", "Too big value");
}

QVector<int> numericFieldIndexes(engine::Cursor &dataset) {
    QVector<int> indexes;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        switch (dataset.field(i).kind()) {
        case engine::FieldKind::Short:
        case engine::FieldKind::LongInt:
        case engine::FieldKind::Number:
        case engine::FieldKind::Money:
            indexes << i;
            break;
        default:
            break;
        }
    }
    return indexes;
}

FieldOperationResult computeFieldOperation(engine::Cursor &dataset, int fieldIndex) {
    long double sum = 0;
    long long walked = 0;
    {
        // Tied to the block, so the early return below ends it as well.
        FrozenWalk walk(dataset);
        for (dataset.first(); !dataset.eof(); dataset.next()) {
            engine::Field &field = dataset.field(fieldIndex);
            if (!field.isNull())
                sum += static_cast<long double>(field.asFloat());
            // Null records count too: 3, null and 6 give the sum 9 and the average 3.
            ++walked;
            // Tested after each record, so 2e9 followed by -2e9 ends here although the full total
            // would be 0.
            if (std::fabs(static_cast<double>(sum)) > kLargestSum)
                return {tooBigValueText(), tooBigValueText()};
        }
    }
    // With no records this avoids a division by zero and shows "=0.0000" and "=0.00000000".
    const long double average = walked < 1 ? 0.0L : sum / walked;
    return {QStringLiteral("=") + formatted("%.4f", sum), QStringLiteral("=") + formatted("%.8f", average)};
}

} // namespace viewer
