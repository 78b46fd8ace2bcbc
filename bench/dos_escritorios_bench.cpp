// Two desktops saving purchase lines at the same moment, on SQLite and on PostgreSQL (see
// backends.h): each is a process of its own (this program started again with "--escritorio"),
// saving kGuardados new lines on one of two notes of the same supplier, over four articles, as
// fast as it can. "UnEscritorioGuarda" is one such desktop alone; "DosEscritoriosGuardan" two at
// once, both started before either saves. Each iteration is timed from the start of the desktops
// to the end of the last; the counters give the saves a second of all the desktops together
// ("guardados_s") and the saves refused ("rechazos", which must stay 0: a desktop that finds the
// other writing waits for it).

#include "backends.h"
#include "support/raiz_datos.h"

#include "backoffice/albaranes_compra.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/session.h"
#include "engine/table.h"

#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using bench::Backend;

constexpr int kGuardados = 200;
const QString kArgumentoEscritorio = QStringLiteral("--escritorio");
const QString kArticulos[] = {QStringLiteral("ART1"), QStringLiteral("ART2"), QStringLiteral("ART3"),
                              QStringLiteral("ART4")};

// One desktop: saves `guardados` lines on the course the alias parameters name; prints the saves
// refused.
int escritorio(const QStringList& argumentos)
{
    const int guardados = argumentos.value(0).toInt();
    const quint64 semilla = argumentos.value(1).toULongLong();
    engine::Database curso(QString(), argumentos.mid(2));
    AlbaranesCompra reglas(curso);
    QRandomGenerator azar(semilla);
    int rechazos = 0;
    for (int i = 0; i < guardados; ++i) {
        LineaCompra linea;
        linea.ref = kArticulos[azar.bounded(4)];
        linea.concepto = QStringLiteral("ARTICULO ") + linea.ref;
        linea.cantidad = azar.bounded(1, 6);
        linea.precio = 6.5;
        linea.pcoste = azar.bounded(100, 900) / 100.0;
        linea.iva = 21;
        try {
            reglas.grabaLinea({7, azar.bounded(2) ? QStringLiteral("C-1") : QStringLiteral("C-2")}, linea);
        } catch (const engine::DbError&) {
            ++rechazos;
        }
    }
    std::printf("%d\n", rechazos);
    return 0;
}

struct Curso {
    bench::RaizNueva raiz;

    explicit Curso(Backend backend) : raiz(backend)
    {
        engine::Database& db = raiz.sesion.curso();
        engine::TransactionGuard transaccion(db);
        engine::Table articulos(db, "ARTICULO.DB"), notas(db, "cabcom.db");
        articulos.open();
        notas.open();
        for (const QString& ref : kArticulos)
            bench::anade(articulos, {{"Ref", ref}, {"Nombre", "ARTICULO " + ref}, {"Cstock", "S"}, {"Stock", 0},
                                     {"Pventa", 6.5}, {"Iva", "N"}});
        for (const char* albaran : {"C-1", "C-2"})
            bench::anade(notas, {{"Proveedor", 7}, {"Albaran", albaran}, {"Fecha", QDate(2024, 3, 1)}, {"Stock", "S"},
                                 {"Iva1", 21}, {"Iva2", 10}, {"Iva3", 4}});
        transaccion.commit();
    }

    QStringList parametros() { return raiz.sesion.session().aliasParams(kAliasCurso); }
};

std::map<Backend, std::unique_ptr<Curso>> g_cursos;

Curso& curso(Backend backend)
{
    std::unique_ptr<Curso>& c = g_cursos[backend];
    if (!c)
        c = std::make_unique<Curso>(backend);
    c->raiz.sesion.activa();
    return *c;
}

void guardan(benchmark::State& state, Backend backend, int escritorios)
{
    Curso& c = curso(backend);
    int rechazos = 0;
    quint64 semilla = 1;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (int i = 0; i < escritorios; ++i) {
            procesos.push_back(std::make_unique<QProcess>());
            procesos.back()->start(QCoreApplication::applicationFilePath(),
                                   QStringList{kArgumentoEscritorio, QString::number(kGuardados),
                                               QString::number(semilla++)} +
                                       c.parametros());
        }
        for (const auto& proceso : procesos) {
            if (!proceso->waitForFinished(600000) || proceso->exitCode() != 0) {
                state.SkipWithError("a desktop did not end well");
                return;
            }
            rechazos += QString::fromUtf8(proceso->readAllStandardOutput()).trimmed().toInt();
        }
    }
    const double guardados = double(kGuardados) * escritorios * double(state.iterations());
    state.counters["guardados_s"] = benchmark::Counter(guardados, benchmark::Counter::kIsRate);
    state.counters["rechazos"] = rechazos;
}

void registra(const std::vector<Backend>& backends)
{
    for (Backend backend : backends)
        for (const auto& [caso, escritorios] : {std::pair{"UnEscritorioGuarda", 1}, std::pair{"DosEscritoriosGuardan", 2}})
            benchmark::RegisterBenchmark((std::string(caso) + "/" + bench::backendName(backend)).c_str(),
                                         [backend, escritorios = escritorios](benchmark::State& s) {
                                             guardan(s, backend, escritorios);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == kArgumentoEscritorio) {
        QCoreApplication app(argc, argv);
        try {
            return escritorio(QCoreApplication::arguments().mid(2));
        } catch (const engine::DbError& e) {
            std::fprintf(stderr, "%s\n", e.error().displayText().toLocal8Bit().constData());
            return 1;
        }
    }
    return bench::runOnBackends(argc, argv, registra, [] { return bench::sueltaCursos(g_cursos); });
}
