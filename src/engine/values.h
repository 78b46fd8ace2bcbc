#pragma once

#include "engine/schema.h"

#include <QDate>
#include <QVariant>
#include <QVector>

namespace engine {

// One row's values, in field order. A null QVariant is a null field.
using Record = QVector<QVariant>;

// The in-memory value of a field: QString for text, double for numbers and money, qlonglong for
// whole numbers, bool, QDate, QTime, QDateTime, QByteArray. An empty text is null.
// Throws DbError when the value cannot be read as the kind.
QVariant toFieldValue(const FieldDef& field, const QVariant& value);

// What is bound to SQL for a field value, and what a stored value reads as.
QVariant toStorage(FieldKind kind, const QVariant& value);
QVariant fromStorage(FieldKind kind, const QVariant& stored);

// The day a stored date's text names when it begins "yyyy-MM-dd" (anything after is ignored), read
// digit by digit; an invalid date otherwise, for the general reading (variantToDate) to try.
QDate dateFromIsoText(const char* text, qsizetype size);
QDate dateFromIsoText(QStringView text);
// The stored text of a day of the years 1 to 9999, "yyyy-MM-dd", written into `out`; false for
// other days, whose text toStorage gives.
bool isoTextOfDate(QDate date, char (&out)[10]);

// A parameter without a known kind (local SQL): dates as ISO text, truth values as 0/1.
QVariant bindableValue(const QVariant& value);

// Desktop null rules for reading.
QString variantToText(const QVariant& v);
double variantToDouble(const QVariant& v);
qlonglong variantToInteger(const QVariant& v);
bool variantToBool(const QVariant& v);
QDate variantToDate(const QVariant& v);
QTime variantToTime(const QVariant& v);
QDateTime variantToDateTime(const QVariant& v);

// Orders two values of a kind as the engine's indexes do (nulls first; text by the collation).
int compareValues(FieldKind kind, const QVariant& a, const QVariant& b, bool namesCollation);

} // namespace engine
