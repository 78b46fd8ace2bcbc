#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

class ViewerDatabase;

// The name proposed for a new file: `name` followed by 1, 2, 3, ... until no file of that name with
// `extension` (".db", ".dbf", ...) exists in `folder`.
QString UniqueFileName(const QString& folder, const QString& name, const QString& extension);

// The names a database's tables are known by when a new one is named: without the file
// extension ("orders.db" -> "orders"), system tables included.
QStringList tableNamesWithoutExtension(const ViewerDatabase& database);

// `name` itself, or `name` followed by 1, 2, ... until it matches none of `tables`; names are
// compared without regard to case, as the file systems and engines holding them may.
QString UniqueTableName(const QStringList& tables, const QString& name);
QString UniqueTableName(const ViewerDatabase& database, const QString& name);

// Whether `name` matches, without regard to case, one of the tables.
bool TableExists(const QStringList& tables, const QString& name);
bool TableExists(const ViewerDatabase& database, const QString& name);

} // namespace viewer
