#pragma once

#include "data/database_setup.h"
#include "data/modules.h"
#include "engine/session.h"
#include "support/scripted_messages.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

// A data root in a temporary folder: the shared folder, one course and the work tables created
// from the catalogue, their aliases in a session of the test's own, and the data modules; a
// scripted user answers every message; the settings folder is inside the temporary folder too.
class CourseFixture : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"db", "db2014", "tmp", "config"})
            QDir().mkpath(root.filePath(folder));
        session.setAlias(kAliasComun, {"PATH=" + root.filePath("db")}, false);
        session.setAlias(kAliasCurso, {"PATH=" + root.filePath("db2014")}, false);
        session.setAlias(kAliasTrabajo, {"PATH=" + root.filePath("tmp")}, false);
        engine::Session::setCurrent(&session);
        createSharedDatabase(session.database(kAliasComun));
        createCourseDatabase(session.database(kAliasCurso));
        createWorkDatabase(session.database(kAliasTrabajo));
        createSharedModules();
        createCourseModule();
    }
    void TearDown() override {
        freeCourseModule();
        freeSharedModules();
        engine::Session::setCurrent(nullptr);
    }

    // Appends a row to a dataset of the modules (or any table) and posts it.
    static void add(engine::Table& table, const std::vector<std::pair<QString, QVariant>>& values) {
        table.append();
        for (const auto& [field, value] : values)
            table.field(field).setValue(value);
        table.post();
    }

    // Gives a user the rights of an option ("VMFBEI" letters granted, the rest "N").
    static void grant(int user, const QString& option, const QString& letters) {
        engine::Table& opciones = dm3()->dataset("opciones");
        QVariant number = opciones.lookup({"Titulo"}, {option}, "Opcion");
        if (number.isNull()) {
            number = opciones.recordCount() + 1;
            add(opciones, {{"Opcion", number}, {"Titulo", option}});
        }
        engine::Table& derechos = dm3()->dataset("derechos");
        if (derechos.locate({"Usuario", "Opcion"}, {user, number})) {
            derechos.edit();
        } else {
            derechos.append();
            derechos.field("Usuario").setValue(user);
            derechos.field("Opcion").setValue(number);
        }
        for (const QString letter : {"V", "M", "F", "B", "E", "I"})
            derechos.field(letter).setValue(letters.contains(letter) ? "S" : "N");
        derechos.post();
    }

    TempFolder root;
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", root.filePath("config")};
    engine::Session session{root.filePath("motor.ini")};
    ScriptedMessages user;
};
