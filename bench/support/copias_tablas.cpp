/*
 * Makes the changes to a set of tables undoable. The constructor copies them, so it must run once
 * they are filled; repone() then empties each one and refills it from its copy. The originals are
 * refilled, not swapped for the copies, because CREATE TABLE AS carries over no keys or indexes.
 */
#include "support/copias_tablas.h"

#include "support/filas.h"
#include "support/raiz_datos.h"

#include "engine/database.h"
#include "engine/schema.h"

namespace bench {

namespace {

QString modelo(const QString& fichero) { return engine::quoteName(engine::tableKey(fichero) + QStringLiteral("_modelo")); }

} // namespace

CopiasTablas::CopiasTablas(engine::Database& db, Backend backend, Tablas tablas)
    : m_db(db), m_backend(backend), m_tablas(std::move(tablas))
{
    for (const auto& [fichero, orden] : m_tablas)
        m_db.run(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(modelo(fichero), tablaSql(fichero)));
}

void CopiasTablas::repone()
{
    QStringList tablas;
    for (const auto& [fichero, orden] : m_tablas) {
        m_db.run(QStringLiteral("DELETE FROM %1").arg(tablaSql(fichero)));
        m_db.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(tablaSql(fichero), modelo(fichero)));
        tablas << tablaSql(fichero);
    }
    // VACUUM is refused inside a transaction block, so no transaction may be open here.
    m_db.run(m_backend == Backend::Sqlite ? QStringLiteral("PRAGMA wal_checkpoint(RESTART)")
                                          : QStringLiteral("VACUUM %1").arg(tablas.join(QStringLiteral(", "))));
}

QStringList CopiasTablas::filas()
{
    QStringList filas;
    for (const auto& [fichero, orden] : m_tablas)
        filas << filasDe(m_db, fichero, orden);
    return filas;
}

QString numeradaPostgres(QString sql)
{
    int n = 0;
    // Turns "a = ? AND b = ?" into "a = $1 AND b = $2". Every "?" counts as a mark, even within
    // quotes, so the statement may use it for nothing else.
    for (qsizetype i = sql.indexOf(QLatin1Char('?')); i >= 0; i = sql.indexOf(QLatin1Char('?'), i)) {
        const QString marca = QStringLiteral("$%1").arg(++n);
        sql.replace(i, 1, marca);
        i += marca.size();
    }
    return sql;
}

} // namespace bench
