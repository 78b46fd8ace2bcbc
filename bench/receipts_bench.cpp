// Generating the receipts of 5,000 students, beside writing the same receipt and pending-charge
// rows and the counters with plain prepared INSERTs in one transaction, on SQLite and on
// PostgreSQL (see backends.h).

#include "backends.h"

#include "data/calc_rules.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/generacion_recibos.h"
#include "receipts/recibo_generado.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;

constexpr int kAlumnos = 5000;

OpcionesRecibo opciones()
{
    OpcionesRecibo o;
    o.fecha = QDate(2024, 3, 15);
    o.concepto = conceptoDelMes(o.fecha);
    o.detalle = DetalleRecibo::Todo;
    return o;
}

// A course of 5,000 active students, made once per backend: odd codes pay by bank with two
// monthly activities, even codes pay cash with two daily lines; all pay the association fee.
struct Curso {
    Backend backend;
    QTemporaryDir dir;
    engine::Session session{dir.filePath("motor.ini")};
    QStringList schemas;

    explicit Curso(Backend b) : backend(b)
    {
        for (const auto& [alias, folder] : {std::pair{kAliasComun, "db"}, {kAliasCurso, "curso"}, {kAliasTrabajo, "tmp"}}) {
            QDir(dir.path()).mkpath(folder);
            schemas << bench::benchSchema(folder);
            session.setAlias(alias, bench::aliasParams(backend, dir.filePath(folder), schemas.last()), false);
        }
        engine::Session::setCurrent(&session);
        createSharedDatabase(session.database(kAliasComun));
        createCourseDatabase(session.database(kAliasCurso));
        createWorkDatabase(session.database(kAliasTrabajo));
        llena(session.database(kAliasCurso));
        registerCalcRules();
    }

    // The current session and the course's data module: the run works through both.
    void activa()
    {
        static Curso* activo = nullptr;
        if (activo == this)
            return;
        engine::Session::setCurrent(&session);
        createCourseModule();
        activo = this;
    }

    static void llena(engine::Database& db)
    {
        engine::TransactionGuard transaccion(db);
        engine::Table params(db, "PARAMS.DB"), prea(db, "precacti.db"), acti(db, "actividades.db"),
            alumnos(db, "alumnos.db");
        for (engine::Table* t : {&params, &prea, &acti, &alumnos})
            t->open();
        const auto add = [](engine::Table& t, const std::vector<std::pair<QString, QVariant>>& values) {
            t.append();
            for (const auto& [field, value] : values)
                t.field(field).setValue(value);
            t.post();
        };
        add(params, {{"Reciboa", 0}, {"Recibo", 0}});
        add(prea, {{"Codigo", "P1"}, {"Pe1", 30}, {"Pd1", 40}});
        add(acti, {{"Codigo", "ING"}, {"Nombre", "INGLES"}, {"Precio", "P1"}});
        add(acti, {{"Codigo", "MUS"}, {"Nombre", "MUSICA"}, {"Precio", "P1"}});
        for (int i = 1; i <= kAlumnos; ++i) {
            const bool banco = i % 2 == 1;
            std::vector<std::pair<QString, QVariant>> alumno = {
                {"Codigo", QString::number(i).rightJustified(5, QLatin1Char('0'))},
                {"Nombre", QStringLiteral("ALUMNO NUMERO %1").arg(i)},
                {"Activo", "S"}, {"Pc", 1}, {"Sc", "S"}, {"Cuotaampa", 12.5}};
            if (banco)
                alumno.insert(alumno.end(), {{"Eb", "B"}, {"Diario", "M"}, {"Acti1", "ING"}, {"Acti2", "MUS"}});
            else
                alumno.insert(alumno.end(), {{"Eb", "E"}, {"Diario", "D"}, {"Nom01", "CLASE"}, {"Cant01", 4},
                                             {"Pr01", 10.125}, {"Nom02", "COMEDOR"}, {"Cant02", 20}, {"Pr02", 5}});
            add(alumnos, alumno);
        }
        transaccion.commit();
    }

    engine::Database& db() { return session.database(kAliasCurso); }

    // Back to no receipts and both counters at 0.
    void vacia()
    {
        db().emptyTable("recibos.db");
        db().emptyTable("pendientea.DB");
        db().run(QStringLiteral("UPDATE %1 SET Reciboa = 0, Recibo = 0").arg(engine::quoteName("params")));
        db().run(backend == Backend::Sqlite ? QStringLiteral("PRAGMA wal_checkpoint(RESTART)")
                                            : QStringLiteral("VACUUM recibos, pendientea, params"));
    }
};

std::map<Backend, std::unique_ptr<Curso>> g_cursos;

Curso& curso(Backend backend)
{
    std::unique_ptr<Curso>& c = g_cursos[backend];
    if (!c)
        c = std::make_unique<Curso>(backend);
    c->activa();
    return *c;
}

void BM_Generate_Run(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    for (auto _ : state) {
        const ResultadoGeneracion r = GeneracionRecibos(opciones()).porAlumnos("00001", "99999");
        if (r.fallo || r.recibos != kAlumnos)
            state.SkipWithError("the run did not write every receipt");
        state.PauseTiming();
        c.vacia();
        state.ResumeTiming();
    }
    state.counters["receipts"] = kAlumnos;
}

// The rows the run writes, computed beforehand: only their writing is timed.
std::vector<ReciboGenerado> recibosCalculados()
{
    std::vector<ReciboGenerado> recibos;
    engine::Table& alumnos = dm1()->dataset("alumnos");
    double numeroA = 0, numeroB = 0;
    for (int posicion = 0; posicion < alumnos.recordCount(); ++posicion) {
        const AlumnoRecibo a = AlumnoRecibo::lee(alumnos, posicion);
        recibos.push_back(ReciboGenerado::compone(a, opciones(), a.serie() == "A" ? ++numeroA : ++numeroB));
    }
    return recibos;
}

QString insert(const engine::Database& db, const QString& table, const QStringList& fields)
{
    QStringList quoted, marks;
    for (const QString& f : fields) {
        quoted << db.backend().columnName(f);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(engine::quoteName(table), quoted.join(", "), marks.join(", "));
}

void BM_Generate_RawInserts(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    const std::vector<ReciboGenerado> recibos = recibosCalculados();
    QStringList lineas;
    for (int i = 1; i <= 9; ++i)
        for (const char* prefijo : {"Des", "D", "P"})
            lineas << QStringLiteral("%1%2").arg(prefijo).arg(i, 2, 10, QLatin1Char('0'));
    const QStringList comunes = QStringList{"Serie", "Factura", "Cliente", "Fechafra", "Vto", "Total", "Pendiente",
                                            "Nomcli", "Eb", "Dca", "Dseg", "Diario", "Descripcion"} + lineas;
    const QStringList delRecibo = comunes + QStringList{"Enletra", "Tg", "Campa", "Csegur", "Des1", "Des2", "Des3",
                                                        "Des4", "Des5", "Des6", "Des7"};
    const QStringList delPendiente =
        comunes + QStringList{"Descripcion1", "Descripcion2", "Descripcion3", "Descripcion4", "Descripcion5",
                              "Descripcion6"};
    for (auto _ : state) {
        engine::TransactionGuard transaccion(c.db());
        QSqlQuery recibo(c.db().connection()), pendiente(c.db().connection()), contador(c.db().connection());
        recibo.prepare(insert(c.db(), "recibos", delRecibo));
        pendiente.prepare(insert(c.db(), "pendientea", delPendiente));
        contador.prepare(QStringLiteral("UPDATE params SET Reciboa = ?, Recibo = ?"));
        double ultimoA = 0, ultimoB = 0;
        for (const ReciboGenerado& r : recibos) {
            QVariantList valores = {r.serie, r.numero, r.cliente, r.fecha, r.fecha, r.total, r.total, r.nombre,
                                    r.formaPago, r.tituloAmpa, r.tituloSeguro, r.diario};
            QVariantList reciboValores = valores, pendienteValores = valores;
            reciboValores << r.concepto;
            pendienteValores << r.textoPendiente();
            for (const AlumnoRecibo::LineaDiaria& l : r.lineas) {
                for (QVariantList* v : {&reciboValores, &pendienteValores})
                    *v << l.descripcion << l.dias << l.precio;
            }
            reciboValores << r.enLetra << r.tg << r.ampa.value_or(0) << r.seguro.value_or(0);
            for (const QString& nombre : r.actividades)
                reciboValores << nombre;
            for (int i = 0; i < 6; ++i)
                pendienteValores << r.actividades[i];
            for (int i = 0; i < reciboValores.size(); ++i)
                recibo.bindValue(i, reciboValores[i]);
            for (int i = 0; i < pendienteValores.size(); ++i)
                pendiente.bindValue(i, pendienteValores[i]);
            if (!recibo.exec() || !pendiente.exec())
                state.SkipWithError("insert failed");
            (r.serie == "A" ? ultimoA : ultimoB) = r.numero;
            contador.bindValue(0, ultimoA);
            contador.bindValue(1, ultimoB);
            contador.exec();
        }
        transaccion.commit();
        state.PauseTiming();
        c.vacia();
        state.ResumeTiming();
    }
    state.counters["receipts"] = kAlumnos;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<Backend> backends = bench::backendsToRun();
    using Function = void (*)(benchmark::State&, Backend);
    for (const auto& [name, function] : {std::pair<const char*, Function>{"BM_Generate_Run", BM_Generate_Run},
                                          {"BM_Generate_RawInserts", BM_Generate_RawInserts}})
        for (benchmark::internal::Benchmark* b : bench::registerOnBackends(name, function, backends))
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    QStringList schemas;
    for (auto& [backend, c] : g_cursos) {
        if (backend == Backend::Postgres)
            schemas << c->schemas;
    }
    freeCourseModule();
    engine::Session::setCurrent(nullptr);
    g_cursos.clear();
    bench::dropSchemas(schemas);
    benchmark::Shutdown();
    return 0;
}
