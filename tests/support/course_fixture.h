#pragma once

#include "data/database_setup.h"
#include "data/modules.h"
#include "engine/session.h"
#include "support/scripted_messages.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QSqlQuery>

#include <gtest/gtest.h>

// A data root in a temporary folder: the shared folder, one course and the work tables created
// from the catalogue, their aliases in a session of the test's own, and the data modules; a
// scripted user answers every message; the settings folder is inside the temporary folder too.
// With PUMBREL_TEST_BACKEND=postgres the shared folder and the courses are fresh schemas of the
// test server (the shared one's name followed by each course's code), dropped at the end.
class CourseFixture : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"db", "db2014", "tmp", "config"})
            QDir().mkpath(root.filePath(folder));
        if (onServer()) {
            schema = testserver::newSchema() + "_";
            session.setAlias(kAliasComun, testserver::postgresAliasParams(root.filePath("db"), schema), false);
            session.setAlias(kAliasCurso, testserver::postgresAliasParams(root.filePath("db2014"), schema + "2014"),
                             false);
        } else {
            session.setAlias(kAliasComun, {"PATH=" + root.filePath("db")}, false);
            session.setAlias(kAliasCurso, {"PATH=" + root.filePath("db2014")}, false);
        }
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
        session.closeAll();
        if (!schema.isEmpty())
            testserver::dropSchemasStartingWith(schema);
    }

    // Whether the data goes to the test server: when the program was asked to run on PostgreSQL.
    virtual bool onServer() const { return testserver::postgresAvailable(); }

    // The course's database as another desktop opens it: a connection of its own, on either backend.
    std::unique_ptr<engine::Database> otroEscritorio() {
        return std::make_unique<engine::Database>(kAliasCurso, session.aliasParams(kAliasCurso));
    }

    // On the server: ends the connection of `base` as the server's administrator (or a network cut)
    // would, from another connection.
    void cortaConexion(engine::Database& base) {
        QSqlQuery pid = base.run(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid.next());
        otroEscritorio()->run(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.value(0)}).finish();
    }
    // The course opened again on its data as it is, as the program does when it starts again.
    void reabreCurso() {
        freeCourseModule();
        session.closeDatabase(kAliasCurso);
        createCourseModule();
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

    // The rows of a course table in its primary order, each as its fields' texts joined by " | ",
    // read apart from the windows' datasets.
    static QStringList filas(const QString& fichero, const QStringList& campos) {
        engine::Table tabla(kAliasCurso, fichero);
        return filas(tabla, campos);
    }
    // The same through a connection of the caller's (another desktop's).
    static QStringList filas(engine::Database& base, const QString& fichero, const QStringList& campos) {
        engine::Table tabla(base, fichero);
        return filas(tabla, campos);
    }
    static QStringList filas(engine::Table& tabla, const QStringList& campos) {
        tabla.open();
        QStringList filas;
        for (tabla.first(); !tabla.eof(); tabla.next()) {
            QStringList valores;
            for (const QString& campo : campos)
                valores << tabla.field(campo).asString();
            filas << valores.join(QStringLiteral(" | "));
        }
        return filas;
    }
    // One column of a course table, the same way.
    static QStringList columna(const QString& fichero, const QString& campo) { return filas(fichero, {campo}); }

    TempFolder root;
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", root.filePath("config")};
    engine::Session session{root.filePath("motor.ini")};
    ScriptedMessages user;
    QString schema; // the shared schema on the test server, "" on SQLite
};
