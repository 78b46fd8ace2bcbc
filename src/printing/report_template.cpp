/*
 * Works out the values that the report model derives from its stored fields: paper sizes, fonts,
 * lookups by name and the test a query's SQL must pass. The lookups return the first match, or
 * null, as a pointer into the template's own vectors, so adding or removing elements there can
 * leave it dangling.
 */
#include "printing/report_template.h"

#include <QRegularExpression>

namespace printing {

QSizeF PageSetup::portraitSize() const
{
    switch (paper) {
    case PaperKind::A4:
        return {210, 297};
    case PaperKind::Letter:
        return {215.9, 279.4};
    case PaperKind::Custom:
        break;
    }
    return {width, height};
}

QSizeF PageSetup::size() const
{
    const QSizeF s = portraitSize();
    // Custom paper turns too: 100 x 150 in landscape becomes 150 x 100.
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

QFont TextStyle::font() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

Band* ReportTemplate::findBand(const QString& name)
{
    for (Band& band : bands)
        if (band.name.compare(name, Qt::CaseInsensitive) == 0)
            return &band;
    return nullptr;
}

Component* ReportTemplate::findComponent(const QString& name)
{
    for (Band& band : bands)
        for (Component& component : band.components)
            if (component.name.compare(name, Qt::CaseInsensitive) == 0)
                return &component;
    return nullptr;
}

QuerySpec* ReportTemplate::findQuery(const QString& name)
{
    for (QuerySpec& query : queries)
        if (query.name.compare(name, Qt::CaseInsensitive) == 0)
            return &query;
    return nullptr;
}

bool QuerySpec::isReadOnly() const
{
    static const QRegularExpression reading(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writing(QStringLiteral("\\b(INSERT|UPDATE|DELETE|DROP|ALTER|CREATE|ATTACH|PRAGMA)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Both tests are needed, since a WITH may lead into a DELETE. The word boundaries let a column
    // called "deleted" through, while DELETE as a whole word is refused even inside a quoted
    // string.
    return reading.match(sql).hasMatch() && !writing.match(sql).hasMatch();
}

} // namespace printing
