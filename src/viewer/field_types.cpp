/*
 * Holds the display names of field types and maps engine kinds onto them. The names are plain
 * strings that are compared elsewhere by their exact spelling, so a change to one has to be made
 * in the list, in the mapping and in the picture test together.
 */
#include "viewer/field_types.h"

namespace viewer {

const QStringList& fieldTypeNames()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList names{
        QStringLiteral("String"),   QStringLiteral("SmallInt"),   QStringLiteral("Integer"),
        QStringLiteral("Word"),     QStringLiteral("Boolean"),    QStringLiteral("Float"),
        QStringLiteral("Currency"), QStringLiteral("BCD"),        QStringLiteral("Date"),
        QStringLiteral("Time"),     QStringLiteral("DateTime"),   QStringLiteral("Bytes"),
        QStringLiteral("VarBytes"), QStringLiteral("AutoInc"),    QStringLiteral("Blob"),
        QStringLiteral("Memo"),     QStringLiteral("Graphic"),    QStringLiteral("FmtMemo"),
        QStringLiteral("ParadoxOle"), QStringLiteral("DBaseOle"), QStringLiteral("TypedBinary"),
    };
    return names;
}

// Covers only part of the list: "Word", "BCD", "Bytes" and "Graphic", for example, do not come
// from here.
QString engineTypeName(engine::FieldKind kind)
{
    // Without a default label, a compiler that checks switches can point out a kind added to the
    // enum but not here.
    switch (kind) {
    case engine::FieldKind::Alpha:
        return QStringLiteral("String");
    case engine::FieldKind::Number:
        return QStringLiteral("Float");
    case engine::FieldKind::Money:
        return QStringLiteral("Currency");
    case engine::FieldKind::Short:
        return QStringLiteral("SmallInt");
    case engine::FieldKind::LongInt:
        return QStringLiteral("Integer");
    case engine::FieldKind::AutoInc:
        return QStringLiteral("AutoInc");
    case engine::FieldKind::Logical:
        return QStringLiteral("Boolean");
    case engine::FieldKind::Date:
        return QStringLiteral("Date");
    case engine::FieldKind::Time:
        return QStringLiteral("Time");
    case engine::FieldKind::Timestamp:
        return QStringLiteral("DateTime");
    case engine::FieldKind::Memo:
        return QStringLiteral("Memo");
    case engine::FieldKind::Blob:
        return QStringLiteral("Blob");
    }
    // Reached only by a value outside the listed kinds; the empty string is the mark of an unknown
    // type.
    return {};
}

bool isPictureType(const QString& typeName)
{
    // The comparison is case-sensitive: "Blob" matches, "blob" does not.
    return typeName == QLatin1String("Blob") || typeName == QLatin1String("Graphic") ||
           typeName == QLatin1String("TypedBinary");
}

} // namespace viewer
