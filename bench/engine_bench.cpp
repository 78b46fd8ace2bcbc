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

#include <sqlite3.h>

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

Datos& datos(int alumnos)
{
    std::unique_ptr<Datos>& d = g_datos[alumnos];
    if (!d)
        d = std::make_unique<Datos>(alumnos);
    return *d;
}

std::unique_ptr<engine::Table> cursor(Datos& d, const QString& indice)
{
    auto t = std::make_unique<engine::Table>(d.db, kAlumnos);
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
        benchmark::DoNotOptimize(cursor(d, kIndiceNombre)->recordCount());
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

void paginaMotor(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    Paginas paginas(alumnos);
    std::unique_ptr<engine::Table> t = cursor(d, kIndiceNombre);
    const int campos = t->fieldCount();
    for (auto _ : state) {
        if (paginas.agotadas()) {
            state.PauseTiming();
            t.reset();
            t = cursor(d, kIndiceNombre);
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
QString paginaSql()
{
    QStringList columnas;
    for (const engine::FieldDef& f : definicion().fields)
        columnas << engine::quoteName(f.name);
    return QStringLiteral("SELECT %1 FROM alumnos WHERE rowid IN (%2)")
        .arg(columnas.join(QStringLiteral(", ")), bench::marcas(kPagina, false));
}

void paginaC(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    const QVector<engine::FieldKind> tipos = bench::tiposDe(definicion());
    bench::SentenciaC q(d.c.handle(), paginaSql());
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

void paginaQt(benchmark::State& state, int alumnos)
{
    Datos& d = datos(alumnos);
    const QVector<engine::FieldKind> tipos = bench::tiposDe(definicion());
    QSqlQuery q(d.qt.db());
    q.setForwardOnly(true);
    q.prepare(paginaSql());
    Paginas paginas(alumnos);
    for (auto _ : state) {
        const int desde = paginas.siguiente();
        for (int i = 0; i < kPagina; ++i)
            q.bindValue(i, d.ordenNombre[static_cast<size_t>(desde + i)]);
        q.exec();
        while (q.next())
            bench::leeFilaQt(q, tipos);
        q.finish();
    }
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
    std::unique_ptr<engine::Table> t = cursor(d, indice);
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
    std::unique_ptr<engine::Table> t = cursor(d, kIndiceNombre);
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

void registra()
{
    using Funcion = void (*)(benchmark::State&, int);
    const auto lados = [](const char* caso, std::initializer_list<int> tamanos, Funcion motor, Funcion c, Funcion qt,
                          benchmark::TimeUnit unidad) {
        for (int n : tamanos)
            for (benchmark::internal::Benchmark* b :
                 bench::registraLados(caso, n, Backend::Sqlite, [motor, n](benchmark::State& s) { motor(s, n); },
                                      [c, n](benchmark::State& s) { c(s, n); }, [qt, n](benchmark::State& s) { qt(s, n); }))
                b->Unit(unidad)->UseRealTime()->MinTime(0.5);
    };
    lados("Abrir", {10000, 100000, 1000000}, abrirMotor, abrirC, abrirQt, benchmark::kMillisecond);
    lados("PaginaFria", {10000, 100000, 1000000}, paginaMotor, paginaC, paginaQt, benchmark::kMicrosecond);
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registra();
    benchmark::RunSpecifiedBenchmarks();
    g_datos.clear();
    benchmark::Shutdown();
    return 0;
}
