#pragma once

// Whether two sides of a benchmark wrote the same rows: every column of a table but the row id,
// read back through the engine's connection, compared row by row. And the tables made empty again
// between iterations.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Database;
}

namespace bench {

// The rows of a table in the order of `campos` (fields), each as "Campo=valor|..." with nulls told
// apart from empty texts.
QStringList filasDe(engine::Database& db, const QString& fichero, const QStringList& campos);

// The tables emptied, the highest values of their numbered fields set back to 0 (the next row is
// numbered 1 again), and the space given back (a WAL checkpoint on SQLite, VACUUM on the server),
// so that every iteration of a benchmark writes into the same state.
void vacia(engine::Database& db, const QStringList& ficheros);

// "" when both lists hold the same rows; else where they first differ, for the benchmark's error.
std::string diferencia(const QString& tabla, const QStringList& esperadas, const QStringList& escritas);

// The rows the engine's side of a case wrote, which every bare side must write too.
class FilasDelMotor {
public:
    // `escribe` writes the rows through the engine into empty tables, untimed, and gives them back
    // (leaving the tables empty): for a bare side measured before the engine's own benchmark, or
    // without it.
    FilasDelMotor(QString caso, std::function<QStringList()> escribe);
    const QStringList& filas();
    bool hay() const { return m_filas.has_value(); }
    void guarda(QStringList filas) { m_filas = std::move(filas); }
    const QString& caso() const { return m_caso; }

private:
    QString m_caso;
    std::function<QStringList()> m_escribe;
    std::optional<QStringList> m_filas;
};

// What one side of a case does after each iteration, untimed: after the first, the rows it wrote
// read back (`lee`) and compared with the engine's (an engine side's own rows become those when
// there are none yet); after every one, its tables emptied (`vacia`).
class TrasIteracion {
public:
    TrasIteracion(FilasDelMotor& delMotor, bool esMotor, std::function<QStringList()> lee,
                  std::function<void()> vacia);
    // False when the rows differ: the benchmark has failed, saying where, and its loop must stop.
    bool operator()(benchmark::State& state);

private:
    FilasDelMotor& m_delMotor;
    bool m_esMotor;
    std::function<QStringList()> m_lee;
    std::function<void()> m_vacia;
    bool m_primera = true;
};

} // namespace bench
