/*
 * Builds the viewer's errors as engine errors and supplies their translated texts. A caller
 * usually passes the same code twice, once to viewerMessage() for the text and once to the
 * constructor, which does not look up a text itself.
 */
#include "viewer/viewer_error.h"

#include <QCoreApplication>

namespace viewer {

// The code is stored as a plain int among the engine's codes, and viewerCode() casts it back.
ViewerError::ViewerError(ViewerErrorCode code, const QString& message)
    : engine::DbError(engine::Error{{static_cast<int>(code)}, message, {}, {}})
{
}

QString viewerMessage(ViewerErrorCode code, const QString& detail, const QString& detail2)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Viewer", text); };
    switch (code) {
    case ViewerErrorCode::FileChanged:
        return tr("The file was changed by another program.");
    case ViewerErrorCode::AccessReadOnly:
        return tr("Microsoft Access databases are read-only.");
    case ViewerErrorCode::ReadOnlyTable:
        return detail;
    case ViewerErrorCode::CodePage:
        // The text uses %2 before %1, so the arguments stay in the order field, character.
        return tr("The character \"%2\" of field %1 has no place in the file's code page.").arg(detail, detail2);
    case ViewerErrorCode::BadFilter:
        return detail;
    case ViewerErrorCode::UnknownDatabase:
        return tr("There is no database, folder or file named %1.").arg(detail);
    case ViewerErrorCode::ForeignFile:
        return tr("The file %1 cannot be read.").arg(detail);
    case ViewerErrorCode::AdminRefused:
        return tr("Without ADMIN's password this database is read-only.");
    case ViewerErrorCode::WriteBack:
        return tr("The file %1 could not be written: %2").arg(detail, detail2);
    case ViewerErrorCode::IndexNotWritable:
        return tr("Index files of this format cannot be written here.");
    case ViewerErrorCode::KeyNotLeading:
        return tr("The fields of a Paradox primary key must be the table's first fields, in their order.");
    }
    // Reached only by a value outside the enumeration, whose detail is then the whole message.
    return detail;
}

} // namespace viewer
