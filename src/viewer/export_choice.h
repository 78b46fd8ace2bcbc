#pragma once

#include "viewer/table_export.h"

#include <QString>

namespace viewer {

// Why a file chosen in the export's save dialog is refused before anything is asked.
enum class ExportRefusal {
    None,
    TableBusy,       // the table shown in the window itself
    EmptyName,
    WrongExtension,  // an extension typed that is not the chosen type's
    MissingDatabase, // an engine database that does not exist
};

struct ExportChoice {
    QString file;        // as the dialog gives it (with the type's extension when none was typed)
    ExportFormat format; // the type chosen in the dialog
};

// `tableFile`: the Table page's table file name ("orders.db", empty when none) and
// `databaseFolder` its folder; compared without case. An engine database is its folder's
// `engineFileName` and must exist.
ExportRefusal exportRefusal(const ExportChoice& choice, const QString& tableFile, const QString& databaseFolder,
                            const QString& engineFileName);

// The lower-case extension of a file name with its dot (".db"), empty when it has none.
QString lowerExtension(const QString& file);

// The extension a save dialog's filter gives its n-th type (1-based): the text from the "." to
// the ")" after the n-th "(".
QString filterExtension(const QString& filter, int type);

} // namespace viewer
