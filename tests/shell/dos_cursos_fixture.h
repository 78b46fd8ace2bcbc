#pragma once

// Two courses in one data root: "2014", the working course with the course module over it, and
// "2015", a course of its own folder, both in the course list; each with some master rows.

#include "data/rutas.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support/course_fixture.h"

#include <QDir>
#include <QStringList>

#include <memory>

class DosCursos : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        inicializarrutas(root.path());
        QDir().mkpath(root.filePath("db2015"));
        destino = engine::Database::openFolder(root.filePath("db2015"));
        createCourseDatabase(*destino);

        engine::Table &empresas = dm2()->dataset("empresas");
        add(empresas, {{"CODIGO", "2014"}, {"NOMBRE", "CURSO 2014"}, {"YEAR", 2014}});
        add(empresas, {{"CODIGO", "2015"}, {"NOMBRE", "CURSO 2015"}, {"YEAR", 2015}});
        empresas.first();

        add(dm1()->dataset("alumnos"), {{"Codigo", "00001"}, {"Nombre", "ANA"}});
        add(dm1()->dataset("alumnos"), {{"Codigo", "00002"}, {"Nombre", "LUIS"}});
        add(dm1()->dataset("pro"), {{"CODIGO", 1}, {"NOMBRE", "PAPELERIA ORIGEN"}});
        add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", "MARTA"}, {"TELEFONO", "555"}});
        add(dm1()->dataset("prea"), {{"Codigo", "ING"}, {"Nombre", "INGLES"}});

        engine::Table alumnos(*destino, "alumnos.db");
        alumnos.open();
        add(alumnos, {{"Codigo", "00009"}, {"Nombre", "VIEJO"}});
        engine::Table proveedores(*destino, "proveedo.DB");
        proveedores.open();
        add(proveedores, {{"CODIGO", 7}, {"NOMBRE", "PAPELERIA DESTINO"}});
    }

    void TearDown() override {
        destino.reset();
        CourseFixture::TearDown();
    }

    // One field of every row of a table, in the table's order, read afresh from the database.
    static QStringList valores(engine::Database &db, const QString &tabla, const QString &campo) {
        engine::Table table(db, tabla);
        table.open();
        QStringList values;
        for (table.first(); !table.eof(); table.next())
            values << table.field(campo).asString();
        return values;
    }

    std::unique_ptr<engine::Database> destino;
};
