/*
 * Turns table rows into text and compares them, so that the sides of a benchmark can be held to
 * the same result. TrasIteracion drives the check: after the first iteration it reads the rows,
 * empties the tables and only then compares. FilasDelMotor holds the rows to compare with, and
 * writes them through its callback only if none were stored before they are asked for.
 */
#include "support/filas.h"

#include "engine/backend.h"
#include "engine/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace bench {

// The fields must give a complete order: rows tied on all of them may come back in a different
// order on each side and be reported as different. At least one is needed, or ORDER BY is left
// without a column.
QStringList filasDe(engine::Database& db, const QString& fichero, const QStringList& campos)
{
    QStringList orden;
    for (const QString& campo : campos)
        orden << db.backend().columnName(campo);
    QSqlQuery q = db.run(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                             .arg(engine::quoteName(engine::tableKey(fichero)), orden.join(QStringLiteral(", "))));
    const QSqlRecord columnas = q.record();
    const QString filaId = db.backend().rowIdColumn();
    QStringList filas;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < columnas.count(); ++i) {
            if (columnas.fieldName(i).compare(filaId, Qt::CaseInsensitive) == 0)
                continue;
            const QVariant v = q.value(i);
            valores << columnas.fieldName(i) + QLatin1Char('=') + (v.isNull() ? QStringLiteral("(nulo)") : v.toString());
        }
        filas << valores.join(QLatin1Char('|'));
    }
    return filas;
}

void vacia(engine::Database& db, const QStringList& ficheros)
{
    QStringList tablas;
    for (const QString& fichero : ficheros) {
        db.emptyTable(fichero);
        db.run(QStringLiteral("UPDATE %1 SET valor = 0 WHERE tabla = ?").arg(engine::quoteName(engine::Backend::highestTable())),
               {engine::tableKey(fichero)});
        tablas << engine::quoteName(engine::tableKey(fichero));
    }
    // TRUNCATE also cuts the WAL file to zero bytes. An empty list would leave a bare VACUUM,
    // which on PostgreSQL goes through the whole database. Neither command belongs inside an open
    // transaction.
    db.run(db.backend().qtDriver() == QLatin1String("QSQLITE")
               ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
               : QStringLiteral("VACUUM %1").arg(tablas.join(QStringLiteral(", "))));
}

std::string diferencia(const QString& tabla, const QStringList& esperadas, const QStringList& escritas)
{
    if (esperadas == escritas)
        return {};
    if (esperadas.size() != escritas.size())
        return QStringLiteral("%1: %2 rows written where the engine wrote %3")
            .arg(tabla)
            .arg(escritas.size())
            .arg(esperadas.size())
            .toStdString();
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        if (esperadas[i] == escritas[i])
            continue;
        const QStringList a = esperadas[i].split(QLatin1Char('|')), b = escritas[i].split(QLatin1Char('|'));
        // A "|" inside a value adds pieces, so the two rows may split into different counts and
        // only the shared positions are compared. Both values go into one arg() call so that a
        // "%4" within the first is not taken for a placeholder.
        for (qsizetype k = 0; k < std::min(a.size(), b.size()); ++k)
            if (a[k] != b[k])
                return QStringLiteral("%1, row %2: the engine wrote %3, this side %4")
                    .arg(tabla)
                    .arg(i + 1)
                    .arg(a[k], b[k])
                    .toStdString();
        // Reached when the shared pieces agree and one row merely has more of them.
        return QStringLiteral("%1, row %2 differs").arg(tabla).arg(i + 1).toStdString();
    }
    return {};
}

FilasDelMotor::FilasDelMotor(QString caso, std::function<QStringList()> escribe)
    : m_caso(std::move(caso)), m_escribe(std::move(escribe))
{
}

const QStringList& FilasDelMotor::filas()
{
    // The callback runs at most once, and not at all if guarda() came first. It needs empty
    // tables, so callers empty theirs before asking.
    if (!m_filas)
        m_filas = m_escribe();
    return *m_filas;
}

TrasIteracion::TrasIteracion(FilasDelMotor& delMotor, bool esMotor, std::function<QStringList()> lee,
                             std::function<void()> vacia)
    : m_delMotor(delMotor), m_esMotor(esMotor), m_lee(std::move(lee)), m_vacia(std::move(vacia))
{
}

bool TrasIteracion::operator()(benchmark::State& state)
{
    state.PauseTiming();
    std::optional<QStringList> escritas;
    if (m_primera) {
        m_primera = false;
        escritas = m_lee();
    }
    // Emptied before the engine's rows may be written: a side may share the engine's tables.
    m_vacia();
    if (escritas) {
        // An engine side that finds rows already there, because a bare side ran first and had them
        // written, is compared like the others.
        if (m_esMotor && !m_delMotor.hay()) {
            m_delMotor.guarda(std::move(*escritas));
        } else if (const std::string error = diferencia(m_delMotor.caso(), m_delMotor.filas(), *escritas);
                   !error.empty()) {
            state.SkipWithError(error.c_str());
            return false;
        }
    }
    state.ResumeTiming();
    return true;
}

} // namespace bench
