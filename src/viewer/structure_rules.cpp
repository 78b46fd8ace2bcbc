/*
 * Shortens long field names for display and looks a field up in the indexes' field lists.
 */
#include "viewer/structure_rules.h"

namespace viewer {

QString shownFieldName(const QString& name)
{
    constexpr int shown = 17;
    return name.size() > shown ? name.left(shown) + QStringLiteral("...") : name;
}

bool isIndexedField(const QString& field, const QStringList& indexFieldLists)
{
    for (const QString& list : indexFieldLists) {
        // Trimming lets "ID; Name" hold Name just as "ID;Name" does.
        for (const QString& item : list.split(QLatin1Char(';'))) {
            if (item.trimmed().compare(field, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace viewer
