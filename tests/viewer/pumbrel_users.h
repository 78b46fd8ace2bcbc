#pragma once

#include "engine/engine_fixture.h"

// pumbrel's users table, which makes a database pumbrel's shared one, with these users and their
// passwords (in clear: the login check still accepts that).
inline void createPumbrelUsers(engine::Database &db, const std::vector<std::pair<QString, QString>> &users) {
    engine::TableDef def;
    def.name = "usuarios";
    def.fields = {{"Codigo", engine::FieldKind::AutoInc, 0},
                  {"Usuario", engine::FieldKind::Alpha, 15},
                  {"Clave", engine::FieldKind::Alpha, 128}};
    def.primaryKey = {"Codigo"};
    db.createTable(def);
    engine::Table table(db, "usuarios");
    table.open();
    for (const auto &[user, password] : users)
        enginetest::appendRow(table, {{"Usuario", user}, {"Clave", password}});
}
