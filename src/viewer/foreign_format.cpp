/*
 * Picks the reader for a table file by its extension and gives a rewrite its file-level helpers:
 * errors, names, cleanup and a change stamp. The new and the old file get dotted names in the
 * original's own directory. replacedBy undoes temporaryBeside, so both must keep the same prefix
 * and suffix.
 */
#include "viewer/foreign_format.h"

#include "viewer/dbase_format.h"
#include "viewer/paradox_format.h"
#include "viewer/text_format.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace viewer {

std::unique_ptr<ForeignFormat> foreignFormatFor(const QString& path, const OpenOptions& options)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("db"))
        return std::make_unique<ParadoxFormat>(path, options);
    if (suffix == QLatin1String("dbf"))
        return std::make_unique<DbaseFormat>(path, options);
    if (suffix == QLatin1String("txt"))
        return std::make_unique<TextFormat>(path, options);
    return nullptr;
}

void throwUnreadable(const QString& path, const QString& why)
{
    const QString message = viewerMessage(ViewerErrorCode::ForeignFile, QFileInfo(path).fileName());
    throw ViewerError(ViewerErrorCode::ForeignFile, why.isEmpty() ? message : message + QLatin1Char(' ') + why);
}

void throwUnwritable(const QString& path, const QString& why)
{
    throw ViewerError(ViewerErrorCode::WriteBack, viewerMessage(ViewerErrorCode::WriteBack, path, why));
}

constexpr QLatin1StringView kTemporarySuffix(".quillon-new");

QString temporaryBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + kTemporarySuffix);
}

QString replacedBy(const QString& temporary)
{
    const QFileInfo info(temporary);
    const QString name = info.fileName();
    const qsizetype suffix = kTemporarySuffix.size();
    // The size test also turns away a name with nothing between the dot and the suffix.
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(kTemporarySuffix) || name.size() <= suffix + 1)
        return temporary;
    // "a.db" was written as ".a.db.quillon-new", 17 characters; 17 - 1 - 12 leaves the 4 of
    // "a.db".
    return info.dir().filePath(name.mid(1, name.size() - 1 - suffix));
}

QString backupBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".quillon-old"));
}

void discardPending(const std::vector<PendingFile>& files)
{
    for (const PendingFile& file : files)
        QFile::remove(file.temporary);
}

FileStamp FileStamp::of(const QString& path)
{
    const QFileInfo info(path);
    // The default stamp differs from that of any existing file, so a file that appears or vanishes
    // counts as changed.
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

} // namespace viewer
