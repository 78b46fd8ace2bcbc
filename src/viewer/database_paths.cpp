/*
 * Splits paths as text, without looking at the disk, and finds the folder in an alias's
 * parameters. Slash and backslash both count as separators on every platform.
 */
#include "viewer/database_paths.h"

#include <algorithm>
#include <optional>

namespace viewer {

namespace {
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

bool isDriveRoot(const QString& folder)
{
    return folder.size() == 3 && folder.at(1) == QLatin1Char(':');
}
} // namespace

QString folderOfPath(const QString& path)
{
    const qsizetype separator = lastSeparator(path);
    if (separator < 0)
        return {};
    // "C:\orders.db" keeps its separator and gives "C:\", while "C:\data\orders.db" gives
    // "C:\data".
    const QString withSeparator = path.left(separator + 1);
    if (separator == 0 || isDriveRoot(withSeparator))
        return withSeparator;
    return path.left(separator);
}

QString lastPartOfPath(const QString& path)
{
    // Without a separator the position is -1, so the part starts at 0 and the whole path is
    // returned.
    return path.mid(lastSeparator(path) + 1);
}

QString commandLinePath(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

bool isAccessFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

QString aliasFolder(const QStringList& aliasParams)
{
    // Keys must be passed in lower case, since only the line is lowered. The first matching line
    // wins, and its value keeps its own case.
    const auto valueOf = [&](const QString& key) -> std::optional<QString> {
        for (const QString& line : aliasParams) {
            if (line.toLower().startsWith(key))
                return line.mid(line.indexOf(QLatin1Char('=')) + 1);
        }
        return std::nullopt;
    };
    // An empty "path=" still counts as found, so the other keys are not tried.
    if (const auto path = valueOf(QStringLiteral("path=")))
        return *path;
    for (const QString& key : {QStringLiteral("server name="), QStringLiteral("database name=")}) {
        if (const auto value = valueOf(key))
            return folderOfPath(*value);
    }
    return {};
}

} // namespace viewer
