#pragma once

#include <QAtomicInteger>
#include <QString>

namespace engine {

// How often the rows of one table (by name, in any database of the process) may have changed:
// moved by the writes to it (Database::noteWrite(table), raise()) and by Database::noteWrite().
// Cheap to read, as cursors ask at every row they hand out.
class TableGeneration {
public:
    explicit TableGeneration(const QString& table);
    quint64 value() const;
    // The same as Database::noteWrite(table), without finding the table's counter again.
    void raise();

private:
    QAtomicInteger<quint64>* m_counter;
};

} // namespace engine
