#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

// A field's name on the Fields page: names of 18 characters or more show their first 17 and "...".
QString shownFieldName(const QString& name);
// Whether some index's ";"-separated field list holds the field as one whole item (names compared
// without case, as the engine compares them).
bool isIndexedField(const QString& field, const QStringList& indexFieldLists);

} // namespace viewer
