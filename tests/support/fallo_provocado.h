#pragma once

#include "engine/database.h"
#include "engine/postgres_backend.h"

#include <QString>
#include <QStringList>

// A fault injected into a table for tests of failures half-way through a write: while it is in
// place every insert, update and delete of the table (or only those of `sucesos`) fails with
// "fallo provocado".
inline const QStringList kTodosLosSucesos = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")};

inline void haceFallar(engine::Database& base, const QString& tabla, const QStringList& sucesos = kTodosLosSucesos)
{
    if (base.backend().driverName() == engine::PostgresBackend::kDriverName) {
        base.run(QStringLiteral("CREATE OR REPLACE FUNCTION falla_provocada() RETURNS trigger LANGUAGE plpgsql "
                                "AS $f$ BEGIN RAISE EXCEPTION 'fallo provocado'; END $f$"));
        base.run(QStringLiteral("CREATE TRIGGER falla_%1 BEFORE %2 ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION falla_provocada()")
                     .arg(tabla, sucesos.join(QStringLiteral(" OR "))));
        return;
    }
    for (const QString& suceso : sucesos)
        base.run(QStringLiteral("CREATE TRIGGER falla_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END")
                     .arg(tabla, suceso));
}

// The same for the rows of a table whose numeric field holds `valor` only: changing or deleting one
// of them fails with "fallo provocado", every other row is written as usual. Stays until the
// database is dropped.
inline void haceFallarFila(engine::Database& base, const QString& tabla, const QString& campo, double valor)
{
    const QString columna = base.backend().columnName(campo);
    const QString numero = QString::number(valor, 'f', 0);
    if (base.backend().driverName() == engine::PostgresBackend::kDriverName) {
        base.run(QStringLiteral("CREATE OR REPLACE FUNCTION falla_provocada() RETURNS trigger LANGUAGE plpgsql "
                                "AS $f$ BEGIN RAISE EXCEPTION 'fallo provocado'; END $f$"));
        base.run(QStringLiteral("CREATE TRIGGER falla_fila_%1 BEFORE UPDATE OR DELETE ON %1 FOR EACH ROW "
                                "WHEN (OLD.%2 = %3) EXECUTE FUNCTION falla_provocada()")
                     .arg(tabla, columna, numero));
        return;
    }
    for (const char* suceso : {"UPDATE", "DELETE"})
        base.run(QStringLiteral("CREATE TRIGGER falla_fila_%1_%2 BEFORE %2 ON %1 WHEN OLD.%3 = %4 "
                                "BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END")
                     .arg(tabla, QLatin1String(suceso), columna, numero));
}

inline void dejaDeFallar(engine::Database& base, const QString& tabla, const QStringList& sucesos = kTodosLosSucesos)
{
    if (base.backend().driverName() == engine::PostgresBackend::kDriverName) {
        base.run(QStringLiteral("DROP TRIGGER falla_%1 ON %1").arg(tabla));
        return;
    }
    for (const QString& suceso : sucesos)
        base.run(QStringLiteral("DROP TRIGGER falla_%1_%2").arg(tabla, suceso));
}
