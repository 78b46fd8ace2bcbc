#include "engine/record_pool.h"

#include <algorithm>

namespace engine {

Record RecordPool::take(int width, int kept)
{
    if (m_spare.empty())
        return Record(width);
    Record record = std::move(m_spare.back());
    m_spare.pop_back();
    record.resize(width);
    QVariant* values = record.data();
    for (int i = std::min(kept, width); i < width; ++i)
        values[i] = QVariant();
    return record;
}

void RecordPool::give(Record&& record, size_t limit)
{
    // A record that shares its values with a copy would be copied at its first write anyway.
    if (m_spare.size() < limit && record.isDetached())
        m_spare.push_back(std::move(record));
}

} // namespace engine
