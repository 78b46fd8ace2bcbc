#pragma once

#include "engine/dbf_file.h"
#include "viewer/field_types.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>

namespace viewer {

// The tags of a dBase table's production index: the .mdx beside the .dbf, used when byte 28 of the
// .dbf header is set. Read from the dBase IV multiple-index header (tag names, key expressions,
// unique and descending flags); nothing of the index pages. A tag whose key is one of the table's
// fields lists that field; any other key is an expression. A missing, short or damaged .mdx lists
// nothing: the table itself is still read.
QVector<ViewerIndex> productionIndexes(const engine::DbfFile& dbf);

// Why a table with a production index is read-only: no .mdx writer here, and a rewrite or an edit
// in place would leave the index behind its table.
QString productionIndexReadOnlyReason();

// The tags of an .mdx read from `mdx` (open for reading); empty when it is damaged.
QVector<ViewerIndex> mdxTags(QIODevice& mdx, const QStringList& fieldNames, int codePage);

} // namespace viewer
