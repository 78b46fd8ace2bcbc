/*
 * Converts a libmdb index into the viewer's form, turning column numbers into names, or gives
 * nothing when it is not one to list.
 */
#include "viewer/access_indexes.h"

namespace viewer {

namespace {

// libmdb's index_type: 1 the primary key, 2 the foreign-key side of a relationship.
constexpr unsigned char kPrimaryKey = 1;
constexpr unsigned char kForeignKey = 2;

} // namespace

std::optional<ViewerIndex> accessIndex(const MdbIndex& index, const QStringList& columnNames)
{
    // The upper limit keeps the loop inside libmdb's fixed key arrays.
    if (index.index_type == kForeignKey || index.num_keys == 0 || index.num_keys > MDB_MAX_IDX_COLS)
        return std::nullopt;
    QStringList keys;
    // Holds only if every key is descending; a mixed index counts as ascending.
    bool descending = true;
    for (unsigned int i = 0; i < index.num_keys; ++i) {
        const int column = index.key_col_num[i]; // from 1
        if (column < 1 || column > columnNames.size())
            return std::nullopt;
        // Keys 2 and 1 over the columns Id and Name give "Name;Id".
        keys << columnNames[column - 1];
        descending = descending && index.key_col_order[i] == MDB_DESC;
    }
    ViewerIndex out;
    out.name = QString::fromUtf8(index.name);
    out.fields = keys.join(QLatin1Char(';'));
    out.primary = index.index_type == kPrimaryKey;
    // A primary key is unique even without the flag.
    out.unique = out.primary || (index.flags & MDB_IDX_UNIQUE);
    out.descending = descending;
    return out;
}

} // namespace viewer
