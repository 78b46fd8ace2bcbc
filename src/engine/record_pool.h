#pragma once

#include "engine/values.h"

#include <vector>

namespace engine {

// Records a cursor has let go of, for the next rows it reads. A wide row is one allocation of some
// kilobytes, and dropping the cached rows freed thousands of small values at once, which the
// allocator then sorted through at its next large allocation: reading a cold page cost more in the
// allocator than in the database. A record taken from here keeps its block, and its old values are
// freed a row at a time as the new ones are read into their place.
class RecordPool {
public:
    // A record of `width` values: the first `kept` as they were when the record was given back, for
    // the caller to overwrite each of them (each old value freed as its new one takes its place),
    // the rest null.
    Record take(int width, int kept);
    // Keeps the record while fewer than `limit` are kept: no more than the cursor caches, so that
    // the rows cached and the records kept together take no more room than a full cache.
    void give(Record&& record, size_t limit);
    void clear() { m_spare.clear(); }

private:
    std::vector<Record> m_spare;
};

} // namespace engine
