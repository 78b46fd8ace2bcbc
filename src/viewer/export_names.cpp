/*
 * Finds names that are still free by appending a counter and probing until nothing matches. Files
 * are probed on disk, tables in a list of names. The overloads that take a database fetch that
 * list once, strip the extensions and hand over to the list versions, so the comparison rule lives
 * in one place.
 */
#include "viewer/export_names.h"

#include "viewer/viewer_database.h"

#include <QDir>
#include <QFileInfo>

namespace viewer {

QString UniqueFileName(const QString& folder, const QString& name, const QString& extension) {
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString candidate = name + QString::number(n);
        // The extension takes part in the check but not in the result, so the caller has to append
        // it again.
        if (!QFileInfo::exists(dir.filePath(candidate + extension)))
            return candidate;
    }
}

QStringList tableNamesWithoutExtension(const ViewerDatabase& database) {
    QStringList names;
    for (const QString& table : database.tableNames(true)) {
        const qsizetype dot = table.lastIndexOf(u'.');
        // Only the last extension goes ("a.b.db" gives "a.b"), and a name whose only dot comes
        // first stays whole.
        names << (dot > 0 ? table.left(dot) : table);
    }
    return names;
}

bool TableExists(const QStringList& tables, const QString& name) {
    return tables.contains(name, Qt::CaseInsensitive);
}

bool TableExists(const ViewerDatabase& database, const QString& name) {
    return TableExists(tableNamesWithoutExtension(database), name);
}

QString UniqueTableName(const QStringList& tables, const QString& name) {
    // The bare name is tried first: with "orders" and "Orders1" taken, "orders" becomes "orders2".
    QString candidate = name;
    for (int n = 1; TableExists(tables, candidate); ++n)
        candidate = name + QString::number(n);
    return candidate;
}

QString UniqueTableName(const ViewerDatabase& database, const QString& name) {
    return UniqueTableName(tableNamesWithoutExtension(database), name);
}

} // namespace viewer
