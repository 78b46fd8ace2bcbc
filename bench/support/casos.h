#pragma once

// How the benchmarks are named, so that scripts/bench can set each engine figure beside the bare
// ones of the same work: "<case>/<side>/<rows>/<backend>", the side being "engine" (or a variant,
// "engine-<how>"), "capi" (SQLite's C API), "libpq" (PostgreSQL's C library) or "qt" (Qt's bare
// driver, QSQLITE or QPSQL). Every benchmark also publishes the counter "filas": the rows of the
// table it works on (or writes).

#include "backends.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

inline const char* ladoMotor() { return "engine"; }
inline const char* ladoC(Backend backend) { return backend == Backend::Sqlite ? "capi" : "libpq"; }
inline const char* ladoQt() { return "qt"; }

inline std::string nombreCaso(const std::string& caso, const std::string& lado, int filas, Backend backend)
{
    return caso + "/" + lado + "/" + std::to_string(filas) + "/" + backendName(backend);
}

// Registers one side of a case; the rows go into the counter "filas" after the run.
inline benchmark::internal::Benchmark* registra(const std::string& caso, const std::string& lado, int filas,
                                                Backend backend, std::function<void(benchmark::State&)> funcion)
{
    return benchmark::RegisterBenchmark(nombreCaso(caso, lado, filas, backend).c_str(),
                                        [funcion, filas](benchmark::State& state) {
                                            funcion(state);
                                            state.counters["filas"] = filas;
                                        });
}

using Lado = std::function<void(benchmark::State&)>;

// Registers the three sides of a case: the engine, the C library of the backend, Qt's driver.
inline std::vector<benchmark::internal::Benchmark*> registraLados(const std::string& caso, int filas, Backend backend,
                                                                 const Lado& motor, const Lado& c, const Lado& qt)
{
    return {registra(caso, ladoMotor(), filas, backend, motor), registra(caso, ladoC(backend), filas, backend, c),
            registra(caso, ladoQt(), filas, backend, qt)};
}

// The three sides of a case at each size on each backend, timed in milliseconds of real time.
using LadoPorTamano = std::function<void(benchmark::State&, Backend, int)>;
inline void registraPorTamanos(const std::string& caso, const std::vector<Backend>& backends,
                               const std::vector<int>& tamanos, const LadoPorTamano& motor, const LadoPorTamano& c,
                               const LadoPorTamano& qt, int iteraciones)
{
    for (Backend backend : backends)
        for (int n : tamanos)
            for (benchmark::internal::Benchmark* b : registraLados(
                     caso, n, backend, [=](benchmark::State& s) { motor(s, backend, n); },
                     [=](benchmark::State& s) { c(s, backend, n); }, [=](benchmark::State& s) { qt(s, backend, n); }))
                b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iteraciones);
}

} // namespace bench
