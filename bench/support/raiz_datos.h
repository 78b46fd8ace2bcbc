#pragma once

// A data root of the program on SQLite with a course of N students, made once per size and kept
// in a cache folder under the build tree (bench-cache/, or $PUMBREL_BENCH_CACHE), so that the
// benchmarks of 100,000 and 1,000,000 students do not spend minutes filling tables at every run.
//
// The root holds the shared folder "db" (user ADMIN with an empty password, the course list with
// the course "2024"), the course "db2024" and the work tables "tmp", all made from the catalogue by
// the engine. The course has N students in alumnos.db (about forty of its 166 fields filled, see
// generador.h), written through SQLite's C API with the engine's own triggers and indexes; the
// activities, teachers and banks they name; and 2,000 receipts with their 2,000 pending charges
// of students spread over the table. A root is kept while its signature holds: the schema the
// engine makes now from the catalogue (read from a fresh database), the generator's rows and the
// size; anything else makes it again (`scripts/bench --rebuild` empties the cache).
//
// Benchmarks that only read open it where it lies; those that write work on databases of their own.

#include <QString>
#include <QStringList>

namespace bench {

constexpr int kRecibosCurso = 2000;

struct RaizDatos {
    QString carpeta; // the data root
    int alumnos = 0;

    static QString codigoCurso() { return QStringLiteral("2024"); }
    QString carpetaComun() const { return carpeta + QStringLiteral("/db"); }
    QString carpetaCurso() const { return carpeta + QStringLiteral("/db") + codigoCurso(); }
    QString carpetaTrabajo() const { return carpeta + QStringLiteral("/tmp"); }
    QStringList parametrosCurso() const { return {QStringLiteral("PATH=") + carpetaCurso()}; }
    // The SQLite file of the course, for the bare sides.
    QString ficheroCurso() const;
};

// The root of `alumnos` students, made now when the cache has none that holds.
const RaizDatos& raizDatos(int alumnos);

// "alumnos", quoted: a table as SQL names it.
QString tablaSql(const QString& fichero);

} // namespace bench
