/*
 * Finds a row's place in a view from two numbers: where it stood when the table of positions was
 * built, and how many rows erased since then stood before it. find() builds the table when needed
 * and checks its answer against the view. removing() must be told of each erasure, and only notes
 * it.
 */
#include "engine/row_positions.h"

#include <algorithm>

namespace engine {

namespace {
// Past this many rows erased since the positions were built, building them again is cheaper.
constexpr size_t kMaxRemoved = 1024;
} // namespace

void RowPositions::reset()
{
    m_built = false;
    m_dense.clear();
    m_sparse.clear();
    m_removed.clear();
}

void RowPositions::build(const std::vector<RowId>& rows)
{
    reset();
    m_built = true;
    if (rows.empty())
        return;
    const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
    const RowId span = *high - *low + 1;
    // Ids may leave gaps: 100 rows allow a span of 1424, so ids 1 to 1400 use the array and ids 1
    // to 1500 the hash.
    if (span <= static_cast<RowId>(rows.size()) * 4 + 1024) {
        m_base = *low;
        m_dense.assign(static_cast<size_t>(span), -1);
        for (size_t i = 0; i < rows.size(); ++i)
            m_dense[static_cast<size_t>(rows[i] - m_base)] = static_cast<int>(i);
    } else {
        m_sparse.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            m_sparse.emplace(rows[i], static_cast<int>(i));
    }
}

int RowPositions::builtPosition(RowId id) const
{
    if (!m_dense.empty()) {
        const RowId slot = id - m_base;
        return slot < 0 || slot >= static_cast<RowId>(m_dense.size()) ? -1 : m_dense[static_cast<size_t>(slot)];
    }
    const auto it = m_sparse.find(id);
    return it == m_sparse.end() ? -1 : it->second;
}

void RowPositions::forget(RowId id)
{
    if (!m_dense.empty())
        m_dense[static_cast<size_t>(id - m_base)] = -1;
    else
        m_sparse.erase(id);
}

int RowPositions::find(const std::vector<RowId>& rows, RowId id)
{
    if (!m_built)
        build(rows);
    const int built = builtPosition(id);
    // An unknown id gets -1 without a look at the view, so a row added after the build needs
    // reset() first.
    if (built < 0)
        return -1;
    // Built from ids 10, 11, 12, 13 and with 11 erased, m_removed is {1}: id 13 was built at 3,
    // one removal precedes it, and it now stands at 2.
    const auto before = std::lower_bound(m_removed.begin(), m_removed.end(), built);
    const int position = built - static_cast<int>(before - m_removed.begin());
    if (position < static_cast<int>(rows.size()) && rows[static_cast<size_t>(position)] == id)
        return position;
    // The view changed in a way nobody told: the positions are built again from it.
    build(rows);
    return builtPosition(id);
}

void RowPositions::removing(RowId id)
{
    if (!m_built)
        return;
    const int built = builtPosition(id);
    if (built < 0)
        return;
    if (m_removed.size() >= kMaxRemoved) {
        reset();
        return;
    }
    forget(id);
    m_removed.insert(std::lower_bound(m_removed.begin(), m_removed.end(), built), built);
}

} // namespace engine
