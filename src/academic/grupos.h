#pragma once

namespace engine {
class Database;
class Table;
} // namespace engine

// Deletes the current group of `grupos` together with its member rows of lgrupos.DB, in one
// transaction: either both go or, when anything fails (a row locked by another desktop), both
// stay as they were and the error is thrown. An empty table: nothing.
void borraGrupo(engine::Table& grupos);

// Deletes every member row of a group, all or none.
void borraMiembrosGrupo(engine::Database& curso, double grupo);
