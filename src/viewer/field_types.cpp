#include "viewer/field_types.h"

namespace viewer {

const QStringList& fieldTypeNames()
{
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

} // namespace viewer
