#pragma once

#include <QtGlobal>

#include <unordered_map>
#include <vector>

namespace engine {

using RowId = qint64;

// Where each row of a view stands, found in constant time: built from the view on first use and
// kept right while rows are taken out of the view, without building it again for each one.
class RowPositions {
public:
    // The view was read again: the positions are built anew when next asked for.
    void reset();
    // The position of the row in `rows` (the view the positions follow), or -1.
    int find(const std::vector<RowId>& rows, RowId id);
    // The row is about to be erased from the view.
    void removing(RowId id);

private:
    void build(const std::vector<RowId>& rows);
    int builtPosition(RowId id) const; // where the row stood when built; -1 when it did not or left
    void forget(RowId id);

    bool m_built = false;
    // Row ids are mostly consecutive: a plain array by id when they are, a hash otherwise.
    RowId m_base = 0;
    std::vector<int> m_dense;
    std::unordered_map<RowId, int> m_sparse;
    std::vector<int> m_removed; // built positions of the rows erased since, in order
};

} // namespace engine
