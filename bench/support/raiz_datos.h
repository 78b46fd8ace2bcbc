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
// Benchmarks that only read open it where it lies; those that write make a root of their own
// (RaizNueva), on SQLite or on the server, and fill it with the rows they need.

#include "backends.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Database;
class Session;
class Table;
} // namespace engine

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

// The engine's session of a data root in `carpeta`: the shared ("db"), course ("db2024") and work
// ("tmp") aliases, on SQLite in those folders or on the server, each in a schema of this process
// (the folders still hold what is not a table). It becomes the current session.
class SesionRaiz {
public:
    explicit SesionRaiz(const QString& carpeta, Backend backend = Backend::Sqlite);
    ~SesionRaiz();
    SesionRaiz(const SesionRaiz&) = delete;
    SesionRaiz& operator=(const SesionRaiz&) = delete;

    // The three databases made from the catalogue, as the program's first start makes them (the
    // shared one with the user ADMIN, whose password is empty).
    void creaBases();
    // Current again, for a benchmark that works on several roots.
    void activa();

    engine::Session& session();
    engine::Database& comun();
    engine::Database& curso();
    engine::Database& trabajo();
    Backend backend() const { return m_backend; }
    // The schemas on the server, to drop when the run ends.
    const QStringList& esquemas() const { return m_esquemas; }

private:
    Backend m_backend;
    QStringList m_esquemas;
    std::unique_ptr<engine::Session> m_session;
};

// A data root of its own, in a temporary folder, with its databases made and its session current.
struct RaizNueva {
    explicit RaizNueva(Backend backend);
    QTemporaryDir carpeta;
    SesionRaiz sesion;
};

// Lets go of the courses a benchmark kept by backend and returns the server schemas they made,
// for runOnBackends to drop.
template <class Cursos>
QStringList sueltaCursos(Cursos& cursos)
{
    QStringList esquemas;
    for (auto& [backend, curso] : cursos)
        esquemas << curso->raiz.sesion.esquemas();
    engine::Session::setCurrent(nullptr);
    cursos.clear();
    return esquemas;
}

// Appends one row with these fields set, and posts it.
void anade(engine::Table& t, const std::vector<std::pair<QString, QVariant>>& valores);

// "alumnos", quoted: a table as SQL names it.
QString tablaSql(const QString& fichero);

} // namespace bench
