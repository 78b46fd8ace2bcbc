// Reading the students table of the catalogue (alumnos.db, 166 fields) at 10,000, 100,000 and
// 1,000,000 students, each engine operation beside the same work through SQLite's C API and through
// Qt's bare QSQLITE driver, in the same run (names: see support/casos.h):
//
//   Abrir       a cursor on the name index, every row id of its order read
//   PaginaFria  50 rows at a position never read before, every field
//   Lookup      the name of a student by code (Cursor::lookup), the cursor in code order and, as
//               "engine-orden-nombre", in name order; bare: WHERE Codigo = ?
//   FindNearest the first name at or after a typed prefix on the name index; bare: >= ? LIMIT 1
//
// The data are the cached data roots of support/raiz_datos.h. The bare sides have connections of
// their own to the same file with the engine's pragmas and collations.

#include "backends.h"
#include "support/casos.h"
#include "support/conexiones.h"
#include "support/generador.h"
#include "support/raiz_datos.h"

#include "data/catalogue.h"
#include "engine/database.h"
#include "engine/table.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using bench::Backend;

constexpr int kPagina = 50;
// Pages are taken from slots this many rows apart, so that no page lies in the rows a cursor read
// around an earlier one (its read-ahead window is well under this).
constexpr int kHueco = 250;
const QString kAlumnos = QStringLiteral("alumnos.db");
const QString kIndiceNombre = QStringLiteral("INOMBRE");

const engine::TableDef& definicion() { return catalogueEntry(kAlumnos)->def; }

// The file read through once, so that the system's cache holds it: a cold page is one no cursor
// has read, not one the disk has to find.
void leeEntero(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fichero.toStdString());
    while (!f.read(1 << 20).isEmpty()) {
    }
}

// One size: the engine's database on the cached course, the bare connections to the same file,
// and what the bare sides need to know beforehand (the name order, read untimed).
struct Datos {
    explicit Datos(int alumnos)
        : raiz(bench::raizDatos(alumnos)), db(QString(), raiz.parametrosCurso()), c(raiz.ficheroCurso()),
          qt(bench::ConexionQt::sqlite(raiz.ficheroCurso()))
    {
        leeEntero(raiz.ficheroCurso());
        bench::SentenciaC orden(c.handle(), ordenNombreSql());
        while (orden.step())
            ordenNombre.push_back(sqlite3_column_int64(orden.handle(), 0));
        if (static_cast<int>(ordenNombre.size()) != alumnos)
            throw std::runtime_error("the cached course does not hold the students it should");
    }

    static QString ordenNombreSql()
    {
        return QStringLiteral("SELECT rowid FROM alumnos ORDER BY \"Nombre\" COLLATE ES, rowid");
    }

    const bench::RaizDatos& raiz;
    engine::Database db;
    bench::SqliteC c;
    bench::ConexionQt qt;
    std::vector<qint64> ordenNombre;
};

// Freed before the application object: the connections need it.
std::map<int, std::unique_ptr<Datos>> g_datos;

// On the server: the students of the cached root of that size copied into a schema of this
// process (once per run, through libpq, with the engine's triggers), the engine's database on it,
// and the row ids in name order as the engine orders them.
struct DatosServidor {
    explicit DatosServidor(int alumnos) : esquema(bench::benchSchema("paginas")),
        db(QString(), bench::aliasParams(Backend::Postgres, carpeta.path(), esquema))
    {
        db.createTable(definicion());
        const QStringList& campos = bench::camposAlumno();
        const QVector<engine::FieldKind> tipos = bench::tiposDe(definicion(), campos);
        {
            bench::PostgresC c(esquema);
            c.prepare("alta", bench::insertStatement(db, kAlumnos, campos, true), static_cast<int>(campos.size()));
            c.exec(QStringLiteral("BEGIN"));
            for (int n = 0; n < alumnos; ++n) {
                const QVariantList v = bench::valoresAlumno(n);
                for (int k = 0; k < v.size(); ++k)
                    c.bindCampo(k, tipos[k], v[k]);
                c.runBound("alta", static_cast<int>(v.size()));
            }
            c.exec(QStringLiteral("COMMIT"));
            c.exec(QStringLiteral("ANALYZE alumnos"));
        }
        QSqlQuery orden = db.run(QStringLiteral("SELECT %1 FROM alumnos ORDER BY %2%3%4, %1")
                                     .arg(db.backend().rowIdColumn(), db.backend().columnName(QStringLiteral("Nombre")),
                                          db.backend().collate(engine::Collation::Names), db.backend().nullsOrder(false)));
        while (orden.next())
            ordenNombre.push_back(orden.value(0).toLongLong());
    }

    QTemporaryDir carpeta;
    QString esquema;
    engine::Database db;
    std::vector<qint64> ordenNombre;
};

std::map<int, std::unique_ptr<DatosServidor>> g_servidor;

DatosServidor& servidor(int alumnos)
{
    std::unique_ptr<DatosServidor>& d = g_servidor[alumnos];
    if (!d)
        d = std::make_unique<DatosServidor>(alumnos);
    return *d;
}

Datos& datos(int alumnos)
{
    std::unique_ptr<Datos>& d = g_datos[alumnos];
    if (!d)
        d = std::make_unique<Datos>(alumnos);
    return *d;
}

std::unique_ptr<engine::Table> cursor(engine::Database& db, const QString& indice)
{
    auto t = std::make_unique<engine::Table>(db, kAlumnos);
    t->setIndexName(indice);
    t->open();
    return t;
}

// ---------------------------------------------------------------------------------------------
// Abrir: a cursor on the name index.

void abrirMotor(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    for (auto _ : state)
        benchmark::DoNotOptimize(cursor(d.db, kIndiceNombre)->recordCount());
}

void abrirC(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    bench::SentenciaC q(d.c.handle(), Datos::ordenNombreSql());
    for (auto _ : state) {
        std::vector<qint64> ids;
        ids.reserve(static_cast<size_t>(alumnos));
        while (q.step())
            ids.push_back(sqlite3_column_int64(q.handle(), 0));
        q.reset();
        benchmark::DoNotOptimize(ids.data());
    }
}

void abrirQt(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    QSqlQuery q(d.qt.db());
    q.setForwardOnly(true);
    q.prepare(Datos::ordenNombreSql());
    for (auto _ : state) {
        std::vector<qint64> ids;
        ids.reserve(static_cast<size_t>(alumnos));
        q.exec();
        while (q.next())
            ids.push_back(q.value(0).toLongLong());
        q.finish();
        benchmark::DoNotOptimize(ids.data());
    }
}

// ---------------------------------------------------------------------------------------------
// PaginaFria: 50 rows of the name order at a position whose rows no cursor has read before, every
// field. The engine's cursor is a fresh one (opened untimed) whenever its slots run out: rows it
// has cached, prefetched or looked up are never read again by the timed part.

class Paginas {
public:
    explicit Paginas(int filas) : m_huecos((filas - kPagina) / kHueco + 1), m_orden(m_huecos) {}
    bool agotadas() const { return m_usados == m_huecos; }
    void reinicia() { m_usados = 0; }
    int siguiente()
    {
        ++m_usados;
        return m_orden.next() * kHueco;
    }
    int huecos() const { return m_huecos; }

private:
    int m_huecos;
    bench::Dispersion m_orden;
    int m_usados = 0;
};

void paginaMotor(benchmark::State& state, engine::Database& db, int alumnos)
{
    Paginas paginas(alumnos);
    std::unique_ptr<engine::Table> t = cursor(db, kIndiceNombre);
    const int campos = t->fieldCount();
    for (auto _ : state) {
        if (paginas.agotadas()) {
            state.PauseTiming();
            t.reset();
            t = cursor(db, kIndiceNombre);
            paginas.reinicia();
            state.ResumeTiming();
        }
        const int desde = paginas.siguiente();
        for (int p = desde; p < desde + kPagina; ++p)
            for (int k = 0; k < campos; ++k)
                benchmark::DoNotOptimize(t->valueAt(p, k));
    }
    state.counters["paginas_por_cursor"] = paginas.huecos();
}

// The 50 rows by row id, every column: the bare floor of what a cursor that knows its order's row
// ids does for a page.
QString paginaSql(const engine::Database& db, bool postgres = false)
{
    QStringList columnas;
    for (const engine::FieldDef& f : definicion().fields)
        columnas << db.backend().columnName(f.name);
    return QStringLiteral("SELECT %1 FROM alumnos WHERE %2 IN (%3)")
        .arg(columnas.join(QStringLiteral(", ")), db.backend().rowIdColumn(), bench::marcas(kPagina, postgres));
}

void paginaC(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    const QVector<engine::FieldKind> tipos = bench::tiposDe(definicion());
    bench::SentenciaC q(d.c.handle(), paginaSql(d.db));
    Paginas paginas(alumnos);
    for (auto _ : state) {
        const int desde = paginas.siguiente();
        for (int i = 0; i < kPagina; ++i)
            q.bindInt(i, d.ordenNombre[static_cast<size_t>(desde + i)]);
        while (q.step())
            bench::leeFila(q, tipos);
        q.reset();
    }
}

// The 50 rows of each page by row id through Qt's driver.
void paginaQtEn(benchmark::State& state, bench::ConexionQt& c, const QString& sql, const std::vector<qint64>& orden)
{
    const QVector<engine::FieldKind> tipos = bench::tiposDe(definicion());
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    Paginas paginas(static_cast<int>(orden.size()));
    for (auto _ : state) {
        const int desde = paginas.siguiente();
        for (int i = 0; i < kPagina; ++i)
            q.bindValue(i, orden[static_cast<size_t>(desde + i)]);
        q.exec();
        while (q.next())
            bench::leeFilaQt(q, tipos);
        q.finish();
    }
}

void paginaQt(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    paginaQtEn(state, d.qt, paginaSql(d.db), d.ordenNombre);
}

void paginaMotorSqlite(benchmark::State& state, int alumnos) { paginaMotor(state, datos(alumnos).db, alumnos); }

void paginaServidorMotor(benchmark::State& state, int alumnos)
{
    paginaMotor(state, servidor(alumnos).db, alumnos);
}

void paginaServidorC(benchmark::State& state, int alumnos)
{
    DatosServidor& d = servidor(alumnos);
    const QVector<engine::FieldKind> tipos = bench::tiposDe(definicion());
    bench::PostgresC c(d.esquema);
    c.prepare("pagina", paginaSql(d.db, true), kPagina);
    Paginas paginas(alumnos);
    for (auto _ : state) {
        const int desde = paginas.siguiente();
        for (int i = 0; i < kPagina; ++i)
            c.bindCampo(i, engine::FieldKind::LongInt, d.ordenNombre[static_cast<size_t>(desde + i)]);
        const int filas = c.consulta("pagina", kPagina);
        for (int f = 0; f < filas; ++f)
            c.leeFila(f, tipos);
    }
}

void paginaServidorQt(benchmark::State& state, int alumnos)
{
    DatosServidor& d = servidor(alumnos);
    bench::ConexionQt qt = bench::ConexionQt::de(d.db);
    paginaQtEn(state, qt, paginaSql(d.db), d.ordenNombre);
}

// ---------------------------------------------------------------------------------------------
// Lookup: a student's name by code. Each code is asked once before any is asked again (a scattered
// walk over every student), so that no answer comes from a row read for an earlier one.

QString lookupSql() { return QStringLiteral("SELECT \"Nombre\" FROM alumnos WHERE \"Codigo\" = ?"); }

QString nombreC(bench::SentenciaC& q, const QString& codigo)
{
    q.bindText(0, codigo.toUtf8());
    QString nombre;
    if (q.step())
        nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), 0)),
                                   sqlite3_column_bytes(q.handle(), 0));
    q.reset();
    return nombre;
}

void lookupEnOrden(benchmark::State& state, int alumnos, const QString& indice)
{
    Datos& d = datos(alumnos);
    std::unique_ptr<engine::Table> t = cursor(d.db, indice);
    bench::SentenciaC comprueba(d.c.handle(), lookupSql());
    for (int n : {0, alumnos / 2, alumnos - 1}) {
        const QString codigo = bench::codigoAlumno(n);
        if (t->lookup({QStringLiteral("Codigo")}, {codigo}, QStringLiteral("Nombre")).toString() != nombreC(comprueba, codigo)) {
            state.SkipWithError("the engine's lookup does not find the student the bare statement finds");
            return;
        }
    }
    bench::Dispersion codigos(alumnos);
    for (auto _ : state) {
        const QVariant nombre =
            t->lookup({QStringLiteral("Codigo")}, {bench::codigoAlumno(codigos.next())}, QStringLiteral("Nombre"));
        if (nombre.isNull())
            state.SkipWithError("a student was not found");
    }
}

void lookupMotor(benchmark::State& state, int alumnos) { lookupEnOrden(state, alumnos, QString()); }
void lookupMotorOrdenNombre(benchmark::State& state, int alumnos) { lookupEnOrden(state, alumnos, kIndiceNombre); }

void lookupC(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    bench::SentenciaC q(d.c.handle(), lookupSql());
    bench::Dispersion codigos(alumnos);
    for (auto _ : state)
        if (nombreC(q, bench::codigoAlumno(codigos.next())).isEmpty())
            state.SkipWithError("a student was not found");
}

void lookupQt(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    QSqlQuery q(d.qt.db());
    q.setForwardOnly(true);
    q.prepare(lookupSql());
    bench::Dispersion codigos(alumnos);
    for (auto _ : state) {
        q.bindValue(0, bench::codigoAlumno(codigos.next()));
        q.exec();
        if (!q.next() || q.value(0).toString().isEmpty())
            state.SkipWithError("a student was not found");
        q.finish();
    }
}

// ---------------------------------------------------------------------------------------------
// FindNearest on the name index, with prefixes of real names as typed (lower case, capitals or as
// stored).

QString nearestSql()
{
    return QStringLiteral("SELECT \"Nombre\" FROM alumnos WHERE \"Nombre\" COLLATE ES >= ? "
                          "ORDER BY \"Nombre\" COLLATE ES, rowid LIMIT 1");
}

const QStringList& prefijos(int alumnos)
{
    static std::map<int, QStringList> hechos;
    QStringList& p = hechos[alumnos];
    if (p.isEmpty())
        p = bench::prefijosNombre(alumnos, 1024);
    return p;
}

void nearestMotor(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    std::unique_ptr<engine::Table> t = cursor(d.db, kIndiceNombre);
    const QStringList& p = prefijos(alumnos);
    bench::SentenciaC comprueba(d.c.handle(), nearestSql());
    for (int i = 0; i < 8; ++i) {
        comprueba.bindText(0, p[i].toUtf8());
        const QString esperado = comprueba.step() ? QString::fromUtf8(reinterpret_cast<const char*>(
                                                        sqlite3_column_text(comprueba.handle(), 0)))
                                                  : QString();
        comprueba.reset();
        if (!t->findNearest({p[i]}) || t->field(QStringLiteral("Nombre")).asString() != esperado) {
            state.SkipWithError("findNearest lands on another name than the bare statement");
            return;
        }
    }
    qsizetype i = 0;
    for (auto _ : state)
        if (!t->findNearest({p[i++ % p.size()]}))
            state.SkipWithError("findNearest refused a prefix");
}

void nearestC(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    const QStringList& p = prefijos(alumnos);
    bench::SentenciaC q(d.c.handle(), nearestSql());
    qsizetype i = 0;
    for (auto _ : state) {
        q.bindText(0, p[i++ % p.size()].toUtf8());
        if (q.step())
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), 0))));
        q.reset();
    }
}

void nearestQt(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    const QStringList& p = prefijos(alumnos);
    QSqlQuery q(d.qt.db());
    q.setForwardOnly(true);
    q.prepare(nearestSql());
    qsizetype i = 0;
    for (auto _ : state) {
        q.bindValue(0, p[i++ % p.size()]);
        q.exec();
        if (q.next())
            benchmark::DoNotOptimize(q.value(0).toString());
        q.finish();
    }
}

// ---------------------------------------------------------------------------------------------

void registra(const std::vector<Backend>& backends)
{
    using Funcion = void (*)(benchmark::State&, int);
    const auto lados = [](const char* caso, std::initializer_list<int> tamanos, Funcion motor, Funcion c, Funcion qt,
                          benchmark::TimeUnit unidad, Backend backend = Backend::Sqlite) {
        for (int n : tamanos)
            for (benchmark::internal::Benchmark* b :
                 bench::registraLados(caso, n, backend, [motor, n](benchmark::State& s) { motor(s, n); },
                                      [c, n](benchmark::State& s) { c(s, n); }, [qt, n](benchmark::State& s) { qt(s, n); }))
                b->Unit(unidad)->UseRealTime()->MinTime(0.5);
    };
    lados("Abrir", {10000, 100000, 1000000}, abrirMotor, abrirC, abrirQt, benchmark::kMillisecond);
    lados("PaginaFria", {10000, 100000, 1000000}, paginaMotorSqlite, paginaC, paginaQt, benchmark::kMicrosecond);
    // On the server the cold pages of 100,000 students (their copy there takes a while).
    if (std::find(backends.begin(), backends.end(), Backend::Postgres) != backends.end())
        lados("PaginaFria", {100000}, paginaServidorMotor, paginaServidorC, paginaServidorQt, benchmark::kMicrosecond,
              Backend::Postgres);
    lados("Lookup", {10000, 100000, 1000000}, lookupMotor, lookupC, lookupQt, benchmark::kMicrosecond);
    // The same lookups with the cursor in name order: the order a list left the shared dataset in.
    for (int n : {10000, 100000, 1000000})
        bench::registra("Lookup", "engine-orden-nombre", n, Backend::Sqlite,
                        [n](benchmark::State& s) { lookupMotorOrdenNombre(s, n); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.5);
    lados("FindNearest", {10000, 100000, 1000000}, nearestMotor, nearestC, nearestQt, benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnBackends(argc, argv, registra, [] {
        QStringList schemas;
        for (const auto& [alumnos, d] : g_servidor)
            schemas << d->esquema;
        g_datos.clear();
        g_servidor.clear();
        return schemas;
    });
}
