#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace viewer {

// Whether two names name one table: equal ignoring case, or one of them an engine table's bare
// name and the other the same name with an extension.
bool sameTable(const QString& a, const QString& b);

// Rename Table's OK rule: the new name is not empty, names no other folder ("/", "\" or ".."),
// differs (ignoring case) from the old name, has no extension or the old name's one (ignoring
// case), and names no table of the list (ignoring case; an engine table listed by its bare name
// is the same table with any extension).
bool renameAllowed(const QString& oldName, const QString& newName, const QStringList& listed);
// The name the table gets: the new name, with the old name's extension appended when the new name
// does not contain ".db" (ignoring case).
QString renamedTableName(const QString& oldName, const QString& newName);

// The files of a file table in its folder: the table's own file and its companions (Paradox .PX,
// .MB, .VAL and the secondary indexes .Xnn, .Ynn, .XGn, .YGn; dBase .DBT and .MDX; the side file
// .SCH of a text table), found without case. Empty for a name of another kind.
QStringList tableFiles(const QString& folder, const QString& listName);
// Renames one file; returns why it failed, empty when done.
using FileRename = std::function<QString(const QString& from, const QString& to)>;
QString renameFile(const QString& from, const QString& to);

// Renames the table's files to `newListName`'s base name, each keeping its extension as written;
// all or none (the files renamed so far go back when one fails). Returns why it failed, empty
// when done; the files that could not go back are named in it.
QString renameTableFiles(const QString& folder, const QString& listName, const QString& newListName,
                         const FileRename& rename = renameFile);

} // namespace viewer
