#pragma once

#include "engine/database.h"
#include "engine/postgres_backend.h"

#include <QString>

// A fault injected into a table for tests of failures half-way through a write: while it is in
// place every insert, update and delete of the table fails with "fallo provocado".
inline void haceFallar(engine::Database& base, const QString& tabla)
{
    if (base.backend().driverName() == engine::PostgresBackend::kDriverName) {
        base.run(QStringLiteral("CREATE OR REPLACE FUNCTION falla_provocada() RETURNS trigger LANGUAGE plpgsql "
                                "AS $f$ BEGIN RAISE EXCEPTION 'fallo provocado'; END $f$"));
        base.run(QStringLiteral("CREATE TRIGGER falla_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION falla_provocada()")
                     .arg(tabla));
        return;
    }
    for (const char* suceso : {"INSERT", "UPDATE", "DELETE"})
        base.run(QStringLiteral("CREATE TRIGGER falla_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END")
                     .arg(tabla, QLatin1String(suceso)));
}

inline void dejaDeFallar(engine::Database& base, const QString& tabla)
{
    if (base.backend().driverName() == engine::PostgresBackend::kDriverName) {
        base.run(QStringLiteral("DROP TRIGGER falla_%1 ON %1").arg(tabla));
        return;
    }
    for (const char* suceso : {"INSERT", "UPDATE", "DELETE"})
        base.run(QStringLiteral("DROP TRIGGER falla_%1_%2").arg(tabla, QLatin1String(suceso)));
}
