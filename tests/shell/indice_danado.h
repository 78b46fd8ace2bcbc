#pragma once

#include "data/data_module.h"
#include "data/modules.h"
#include "engine/session.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

// Overwrites the root page of one of a course table's indexes in the course's SQLite file, the
// course's database closed: the page keeps the header of an empty leaf page, garbage follows, so
// the index has lost its entries. (A page whose header is garbage too stops SQLite's check itself.)
inline void danaIndice(engine::Session& session, const QString& fichero, const QString& tabla)
{
    engine::Database& curso = session.database(kAliasCurso);
    QSqlQuery q = curso.run("SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY name LIMIT 1",
                            {tabla});
    ASSERT_TRUE(q.next());
    const qint64 pagina = q.value(0).toLongLong();
    q.finish();
    QSqlQuery tam = curso.run("PRAGMA page_size");
    ASSERT_TRUE(tam.next());
    const qint64 tamano = tam.value(0).toLongLong();
    tam.finish();
    curso.run("PRAGMA wal_checkpoint(TRUNCATE)").finish();
    freeCourseModule();
    session.closeDatabase(kAliasCurso);
    QFile datos(fichero);
    ASSERT_TRUE(datos.open(QIODevice::ReadWrite));
    ASSERT_TRUE(datos.seek((pagina - 1) * tamano));
    QByteArray basura(tamano, '\x55');
    basura.replace(0, 8, QByteArray("\x0a\0\0\0\0\0\0\0", 8));
    datos.write(basura);
}
