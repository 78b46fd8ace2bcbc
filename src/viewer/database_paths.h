#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

// A path without its last part and without a trailing separator, except right after a drive
// ("C:\" stays) or at the root ("/").
QString folderOfPath(const QString& path);
// The last part of a path (a table's file name).
QString lastPartOfPath(const QString& path);
// The command line's parameters joined with single blanks, so a path with blanks arrives whole.
QString commandLinePath(const QStringList& arguments);
// Whether a file is opened as a Microsoft Access database (".mdb" in any case).
bool isAccessFile(const QString& path);
// The folder an alias's parameters name: "path=" as it stands, else the folder of "server name="
// or "database name=" (keys compared without case); empty when none.
QString aliasFolder(const QStringList& aliasParams);

} // namespace viewer
