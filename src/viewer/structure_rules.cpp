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
        for (const QString& item : list.split(QLatin1Char(';'))) {
            if (item.trimmed().compare(field, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool filterNamesAField(const QString& text, const QStringList& fieldNames)
{
    if (text.isEmpty())
        return false;
    for (const QString& name : fieldNames) {
        if (!name.isEmpty() && text.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace viewer
