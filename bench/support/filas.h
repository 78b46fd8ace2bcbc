#pragma once

// Whether two sides of a benchmark wrote the same rows: every column of a table but the row id,
// read back through the engine's connection, compared row by row.

#include <QString>
#include <QStringList>

#include <string>

namespace engine {
class Database;
}

namespace bench {

// The rows of a table in the order of `campos` (fields), each as "Campo=valor|..." with nulls told
// apart from empty texts.
QStringList filasDe(engine::Database& db, const QString& fichero, const QStringList& campos);

// "" when both lists hold the same rows; else where they first differ, for the benchmark's error.
std::string diferencia(const QString& tabla, const QStringList& esperadas, const QStringList& escritas);

} // namespace bench
