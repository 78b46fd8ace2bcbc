/*
 * Keeps process-wide counters by which a cursor can tell that rows it read earlier may have
 * changed. A write to a named table moves that table's counter, and a write with no table named
 * moves a shared one that each TableGeneration adds to its own. Both kinds also move the any-write
 * counter behind writeGeneration. Readers keep a value and compare it with a later one.
 */
#include "engine/table_generation.h"

#include "engine/database.h"
#include "engine/schema.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <unordered_map>

namespace engine {

namespace {

struct Generations {
    QAtomicInteger<quint64> anyWrite{1};
    QAtomicInteger<quint64> everything{1};
    QMutex mutex;
    // Never shrinks: a table's counter stays where TableGeneration found it.
    std::unordered_map<QString, std::unique_ptr<QAtomicInteger<quint64>>> tables;

    QAtomicInteger<quint64>& of(const QString& table)
    {
        const QString key = tableKey(table);
        // The lock covers only the map; the counter is atomic, so callers use the returned
        // reference after the lock is gone.
        QMutexLocker lock(&mutex);
        auto& counter = tables[key];
        if (!counter)
            counter = std::make_unique<QAtomicInteger<quint64>>(0);
        return *counter;
    }
};

Generations& generations()
{
    static Generations g;
    return g;
}

} // namespace

quint64 Database::writeGeneration() { return generations().anyWrite.loadRelaxed(); }

void Database::noteWrite()
{
    generations().everything.fetchAndAddRelaxed(1);
    generations().anyWrite.fetchAndAddRelaxed(1);
}

void Database::noteWrite(const QString& table)
{
    generations().of(table).fetchAndAddRelaxed(1);
    generations().anyWrite.fetchAndAddRelaxed(1);
}

TableGeneration::TableGeneration(const QString& table) : m_counter(&generations().of(table)) {}

// Both counters only grow, so their sum moves whenever either does.
quint64 TableGeneration::value() const { return generations().everything.loadRelaxed() + m_counter->loadRelaxed(); }

void TableGeneration::raise()
{
    m_counter->fetchAndAddRelaxed(1);
    generations().anyWrite.fetchAndAddRelaxed(1);
}

} // namespace engine
