#pragma once

namespace engine {
class Database;
}

// Creates the tables a database of each kind must hold, from the catalogue; a database made by
// an older version gains the tables and fields added since, keeping its rows. One already made
// from this catalogue is only read (see engine::Database::ensureTables).
// A course: every course table (and its dBase files in the folder).
void createCourseDatabase(engine::Database& db);
// The shared folder: its own tables, and a template copy of every course table for new courses.
void createSharedDatabase(engine::Database& db);
// The user's work tables.
void createWorkDatabase(engine::Database& db);
