#pragma once

// Tables of a benchmark's course kept aside as they were made (in "<table>_modelo"), put back
// after every iteration of a case that changes them: every row, then the space given back (a WAL
// checkpoint on SQLite, VACUUM on the server), so that each iteration works on the same state.

#include "backends.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace engine {
class Database;
}

namespace bench {

class CopiasTablas {
public:
    // The tables by file name, each with the fields that order its rows; copied now.
    using Tablas = std::vector<std::pair<QString, QStringList>>;
    CopiasTablas(engine::Database& db, Backend backend, Tablas tablas);

    void repone();
    // Every row of the tables, in their order (see filasDe).
    QStringList filas();

private:
    engine::Database& m_db;
    Backend m_backend;
    Tablas m_tablas;
};

// "?" marks numbered "$1, $2 ..." as libpq wants them.
QString numeradaPostgres(QString sql);

} // namespace bench
