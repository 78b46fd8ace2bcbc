/*
 * Reads and writes go through the owning cursor by field index; no value is kept here, so a Field
 * follows the cursor's row and must not be used once the cursor is gone.
 */
#include "engine/field.h"

#include "engine/cursor.h"

namespace engine {

QVariant Field::value() const { return m_owner->currentValue(m_index); }
QString Field::asString() const { return variantToText(value()); }
double Field::asFloat() const { return variantToDouble(value()); }
qlonglong Field::asInteger() const { return variantToInteger(value()); }
bool Field::asBoolean() const { return variantToBool(value()); }
QDate Field::asDate() const { return variantToDate(value()); }
QTime Field::asTime() const { return variantToTime(value()); }
QDateTime Field::asDateTime() const { return variantToDateTime(value()); }
// QVariant's own conversion: a null gives an empty array, a text its UTF-8 bytes.
QByteArray Field::asBytes() const { return value().toByteArray(); }
void Field::setValue(const QVariant& value) { m_owner->setFieldValue(m_index, value); }

} // namespace engine
