/*
 * Presents a dBase file as a foreign table: describe() turns its header into fields and indexes,
 * readRows() passes on the live records, and writeTemporary() builds a replacement beside the
 * original. The replacement is returned as pairs of temporary and final path; nothing here moves
 * them into place. Text is read and written through opened(), which supplies the code page for
 * files that do not name one.
 */
#include "viewer/dbase_format.h"
#include "viewer/dbase_indexes.h"

#include "engine/dbf_file.h"
#include "engine/errors.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace viewer {

namespace {

QString typeName(const engine::DbfField& field)
{
    switch (field.type) {
    case 'C':
        return QStringLiteral("String");
    case 'D':
        return QStringLiteral("Date");
    case 'L':
        return QStringLiteral("Boolean");
    case 'M':
        return QStringLiteral("Memo");
    default:
        return QStringLiteral("Float");
    }
}

} // namespace

DbaseFormat::DbaseFormat(const QString& path, const OpenOptions& options)
    : m_path(path), m_unmarkedCodePage(options.oemCodePage)
{
}

// Go through here wherever text is read or written: a DbfFile made directly, as in
// writeTemporary(), lacks the configured page and serves there only for its header data and memo
// path.
engine::DbfFile DbaseFormat::opened(const QString& path) const
{
    engine::DbfFile file(path);
    file.setUnmarkedCodePage(m_unmarkedCodePage);
    return file;
}

ForeignTable DbaseFormat::describe()
{
    const engine::DbfFile file = opened(m_path);
    // codePage() answers with the initial 1252 until describe() has run.
    m_codePage = file.codePage();
    ForeignTable table;
    table.def = file.definition();
    for (const engine::DbfField& field : file.fields()) {
        // Only character fields carry a length here; the widths of N and F fields go into the
        // number members instead.
        ViewerField described{field.name, typeName(field), field.type == 'C' ? field.length : 0, false};
        if (field.type == 'N' || field.type == 'F') {
            described.numberWidth = field.length;
            described.numberDecimals = field.decimals;
        }
        table.structure.fields << described;
    }
    table.structure.indexes = productionIndexes(file);
    // Rewriting the file would leave its production index behind (no .mdx writer here).
    if (!table.structure.indexes.isEmpty())
        table.readOnlyReason = productionIndexReadOnlyReason();
    return table;
}

void DbaseFormat::readRows(const std::function<void(engine::Record&)>& row)
{
    for (engine::DbfRecord& record : opened(m_path).readAll())
        if (!record.deleted)
            row(record.values);
}

std::vector<PendingFile> DbaseFormat::writeTemporary(const std::vector<engine::Record>& rows)
{
    const engine::DbfFile original(m_path);
    const QString temporary = temporaryBeside(m_path);
    std::vector<PendingFile> pending{{temporary, m_path}};
    // The memo file travels with the table: a temporary "x.dbf" is paired with "x.dbt" in the same
    // folder, bound for the original memo path.
    if (!original.memoPath().isEmpty()) {
        const QFileInfo info(temporary);
        pending.push_back({info.dir().filePath(info.completeBaseName() + QStringLiteral(".dbt")), original.memoPath()});
    }
    try {
        // Fields and code page byte come from the original, so the new file keeps its structure
        // and its text encoding; only the date is today's.
        engine::createDbaseFile(temporary, original.fields(), original.codePageByte(), QDate::currentDate());
        engine::DbfFile written = opened(temporary);
        written.setStrictText(true);
        written.appendAll(rows);
    } catch (const engine::DbError& error) {
        // Both temporaries were listed before anything was created, so a failure at any step can
        // discard them together.
        discardPending(pending);
        if (error.is(engine::ErrorCode::CodePage))
            throw ViewerError(ViewerErrorCode::CodePage, error.error().message); // checked before: a backstop
        throw;
    }
    return pending;
}

QStringList DbaseFormat::files() const
{
    QStringList files{m_path};
    const QFileInfo info(m_path);
    // The memo is looked up by the table's base name and listed only if it exists.
    const QString memo = engine::findDbaseFile(info.path(), info.completeBaseName() + QStringLiteral(".dbt"));
    if (QFileInfo::exists(memo))
        files << memo;
    return files;
}

} // namespace viewer
