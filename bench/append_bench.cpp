// Appending rows to the catalogue's tables in one transaction: 100,000 students (alumnos.db, 166
// fields, about forty set per row), receipts (recibos.db) and pending charges (pendientea.DB) on
// SQLite; 10,000 of each on PostgreSQL, whose change triggers make one transaction of 100,000
// rows take minutes on either side. Beside the engine (append, the fields set by name, post), the
// same rows through SQLite's C API or libpq, and through Qt's bare driver, each with one prepared
// INSERT and with the engine's triggers in place. Names: see support/casos.h.
//
// Each side writes into a course database of its own, made from the catalogue. The rows of the
// first iteration are read back (untimed) and compared with the engine's: both sides must write
// the same rows, the numbers the engine gives to Autonum included; a difference fails the
// benchmark. After every iteration, untimed, the table is emptied and its highest values set back
// to 0, so that every iteration writes the same rows into the same state.

#include "backends.h"
#include "support/casos.h"
#include "support/conexiones.h"
#include "support/filas.h"
#include "support/generador.h"

#include "data/catalogue.h"
#include "data/database_setup.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/table.h"
#include "engine/values.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using bench::Backend;

constexpr int kBase = 10000; // distinct rows; later rows repeat them with a key of their own

int filas(Backend backend) { return backend == Backend::Sqlite ? 100000 : 10000; }

// What a benchmark appends to one table: its fields, ten thousand rows of values, the field that
// makes each row its own (and its value for row n), and whether the engine numbers Autonum.
struct Tabla {
    const char* caso;
    QString fichero;
    QStringList campos;
    QVector<engine::FieldKind> tipos;
    QVector<QVariantList> base;
    int propio = 0;
    std::function<QVariant(int)> valorPropio;
    bool autonum = false;
    QStringList orden; // fields that order the rows when they are compared

    const QVariant& valor(int n, int k, QVariant& propioDeFila) const
    {
        return k == propio ? propioDeFila : base[n % kBase][k];
    }
};

void tipos(Tabla& t) { t.tipos = bench::tiposDe(catalogueEntry(t.fichero)->def, t.campos); }

Tabla alumnos()
{
    Tabla t{"AltasAlumnos", QStringLiteral("alumnos.db"), bench::camposAlumno(), {}, {}, 0, {}, false, {"Codigo"}};
    for (int n = 0; n < kBase; ++n)
        t.base << bench::valoresAlumno(n);
    t.valorPropio = [](int n) { return QVariant(bench::codigoAlumno(n)); };
    tipos(t);
    return t;
}

// Receipts and pending charges as the monthly run writes them (see GrabadorRecibos).
Tabla documentos(const char* caso, const QString& fichero, bool recibo)
{
    QStringList campos{"Serie", "Factura", "Cliente", "Fechafra", "Vto",   "Total",       "Pendiente",
                       "Nomcli", "Eb",     "Dca",     "Diario",   "Descripcion"};
    campos << (recibo ? QStringList{"Enletra", "Tg", "Campa", "Des1", "Des2"} : QStringList{"Descripcion1", "Descripcion2"});
    Tabla t{caso, fichero, campos, {}, {}, 1, {}, true, {"Autonum"}};
    const QStringList alumno = bench::camposAlumno();
    const auto k = [&alumno](const char* campo) { return alumno.indexOf(QString::fromLatin1(campo)); };
    bench::Rng rng(11);
    for (int n = 0; n < kBase; ++n) {
        const QVariantList a = bench::valoresAlumno(n);
        const bool banco = a[k("Eb")].toString() == QLatin1String("B");
        const double total = 30 + rng.below(9000) / 100.0;
        const QDate fecha(2024, 10, 1);
        QVariantList v{banco ? "A" : "B", {}, a[k("Codigo")], fecha, fecha, total, total,
                       a[k("Nombre")].toString().left(35), a[k("Eb")], "CUOTA AMPA", "M"};
        if (recibo)
            v << "CUOTA MES DE OCTUBRE" << "treinta euros" << 1 << 12.5 << QStringLiteral("ACTIVIDAD %1").arg(1 + n % 20)
              << QStringLiteral("ACTIVIDAD %1").arg(1 + (n + 7) % 20);
        else
            v << QStringLiteral("N/Recibo:%1 CUOTA MES DE OCTUBRE").arg(n + 1)
              << QStringLiteral("ACTIVIDAD %1").arg(1 + n % 20) << QStringLiteral("ACTIVIDAD %1").arg(1 + (n + 7) % 20);
        t.base << v;
    }
    t.valorPropio = [](int n) { return QVariant(static_cast<double>(n + 1)); };
    tipos(t);
    return t;
}

const std::vector<Tabla>& tablas()
{
    static const std::vector<Tabla> todas = {alumnos(), documentos("AltasRecibos", QStringLiteral("recibos.db"), true),
                                             documentos("AltasPendientes", QStringLiteral("pendientea.DB"), false)};
    return todas;
}

// ---------------------------------------------------------------------------------------------
// A course database per backend and side.

struct Bases {
    QTemporaryDir dir;
    std::map<std::pair<Backend, std::string>, std::unique_ptr<engine::Database>> bases;
    QStringList schemas;

    engine::Database& de(Backend backend, const std::string& lado)
    {
        std::unique_ptr<engine::Database>& db = bases[{backend, lado}];
        if (!db) {
            const QString nombre = QStringLiteral("%1_%2").arg(QString::fromLatin1(bench::backendName(backend)).toLower(),
                                                               QString::fromStdString(lado));
            const QString folder = dir.filePath(nombre);
            QDir().mkpath(folder);
            const QString schema = bench::benchSchema(("altas_" + lado).c_str());
            if (backend == Backend::Postgres)
                schemas << schema;
            db = std::make_unique<engine::Database>(QString(), bench::aliasParams(backend, folder, schema));
            createCourseDatabase(*db);
        }
        return *db;
    }
};

Bases& bases()
{
    static Bases b;
    return b;
}

void escribeMotor(engine::Database& db, const Tabla& t, int cuantas)
{
    engine::Table tabla(db, t.fichero);
    tabla.open();
    engine::TransactionGuard transaccion(db);
    for (int n = 0; n < cuantas; ++n) {
        QVariant propio = t.valorPropio(n);
        tabla.append();
        for (int k = 0; k < t.campos.size(); ++k)
            tabla.field(t.campos[k]).setValue(t.valor(n, k, propio));
        tabla.post();
    }
    transaccion.commit();
}

// The engine's rows of each table on each backend.
bench::FilasDelMotor& delMotor(Backend backend, const Tabla& t)
{
    static std::map<std::pair<Backend, QString>, std::unique_ptr<bench::FilasDelMotor>> todas;
    std::unique_ptr<bench::FilasDelMotor>& f = todas[{backend, t.fichero}];
    if (!f)
        f = std::make_unique<bench::FilasDelMotor>(QString::fromLatin1(t.caso), [backend, &t] {
            engine::Database& db = bases().de(backend, bench::ladoMotor());
            escribeMotor(db, t, filas(backend));
            const QStringList escritas = bench::filasDe(db, t.fichero, t.orden);
            bench::vacia(db, {t.fichero});
            return escritas;
        });
    return *f;
}

// What a side does after each iteration on its own database (see support/filas.h).
bench::TrasIteracion trasIteracion(engine::Database& db, Backend backend, const Tabla& t, bool esMotor)
{
    return bench::TrasIteracion(
        delMotor(backend, t), esMotor, [&db, &t] { return bench::filasDe(db, t.fichero, t.orden); },
        [&db, &t] { bench::vacia(db, {t.fichero}); });
}

void motor(benchmark::State& state, Backend backend, const Tabla& t)
{
    engine::Database& db = bases().de(backend, bench::ladoMotor());
    bench::TrasIteracion tras = trasIteracion(db, backend, t, true);
    for (auto _ : state) {
        escribeMotor(db, t, filas(backend));
        if (!tras(state))
            break;
    }
}

// The fields a bare side writes: the benchmark's, and Autonum numbered as the engine numbers it.
QStringList camposEscritos(const Tabla& t)
{
    return t.autonum ? t.campos + QStringList{QStringLiteral("Autonum")} : t.campos;
}

void ladoC(benchmark::State& state, Backend backend, const Tabla& t)
{
    engine::Database& db = bases().de(backend, bench::ladoC(backend));
    const int cuantas = filas(backend);
    const int columnas = static_cast<int>(t.campos.size()) + (t.autonum ? 1 : 0);
    bench::TrasIteracion tras = trasIteracion(db, backend, t, false);
    if (backend == Backend::Sqlite) {
        bench::SqliteC c(bench::ficheroDe(db));
        bench::SentenciaC insert(c.handle(), bench::insertStatement(db, t.fichero, camposEscritos(t)));
        for (auto _ : state) {
            c.exec(QStringLiteral("BEGIN"));
            for (int n = 0; n < cuantas; ++n) {
                QVariant propio = t.valorPropio(n);
                for (int k = 0; k < t.campos.size(); ++k)
                    insert.bindCampo(k, t.tipos[k], t.valor(n, k, propio));
                if (t.autonum)
                    insert.bindInt(columnas - 1, n + 1);
                insert.run();
            }
            c.exec(QStringLiteral("COMMIT"));
            if (!tras(state))
                break;
        }
    } else {
        bench::PostgresC c(bench::esquemaDe(db));
        c.prepare("alta", bench::insertStatement(db, t.fichero, camposEscritos(t), true), columnas);
        for (auto _ : state) {
            c.exec(QStringLiteral("BEGIN"));
            for (int n = 0; n < cuantas; ++n) {
                QVariant propio = t.valorPropio(n);
                for (int k = 0; k < t.campos.size(); ++k)
                    c.bindCampo(k, t.tipos[k], t.valor(n, k, propio));
                if (t.autonum)
                    c.bindCampo(columnas - 1, engine::FieldKind::AutoInc, n + 1);
                c.runBound("alta", columnas);
            }
            c.exec(QStringLiteral("COMMIT"));
            if (!tras(state))
                break;
        }
    }
}

void ladoQt(benchmark::State& state, Backend backend, const Tabla& t)
{
    engine::Database& db = bases().de(backend, bench::ladoQt());
    const int cuantas = filas(backend);
    const int columnas = static_cast<int>(t.campos.size()) + (t.autonum ? 1 : 0);
    bench::ConexionQt c = bench::ConexionQt::de(db);
    bench::TrasIteracion tras = trasIteracion(db, backend, t, false);
    for (auto _ : state) {
        const bool escrito = c.enTransaccion(state, [&] {
            QSqlQuery insert(c.db());
            insert.prepare(bench::insertStatement(db, t.fichero, camposEscritos(t)));
            for (int n = 0; n < cuantas; ++n) {
                QVariant propio = t.valorPropio(n);
                for (int k = 0; k < t.campos.size(); ++k)
                    insert.bindValue(k, engine::toStorage(t.tipos[k], t.valor(n, k, propio)));
                if (t.autonum)
                    insert.bindValue(columnas - 1, n + 1);
                if (!insert.exec())
                    return insert.lastError().text();
            }
            return QString();
        });
        if (!escrito || !tras(state))
            break;
    }
}

void registra(const std::vector<Backend>& backends)
{
    for (Backend backend : backends) {
        // Each iteration writes the whole table; the servers' iterations are long.
        const int iteraciones = backend == Backend::Sqlite ? 3 : 1;
        for (const Tabla& t : tablas()) {
            for (benchmark::internal::Benchmark* b : bench::registraLados(
                     t.caso, filas(backend), backend, [backend, &t](benchmark::State& s) { motor(s, backend, t); },
                     [backend, &t](benchmark::State& s) { ladoC(s, backend, t); },
                     [backend, &t](benchmark::State& s) { ladoQt(s, backend, t); }))
                b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iteraciones);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnBackends(argc, argv, registra, [] {
        const QStringList schemas = bases().schemas;
        bases().bases.clear();
        return schemas;
    });
}
