// The data modules over databases created from the catalogue: datasets by name, master links,
// engine-error messages, and the course module's life.

#include "data/catalogue.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/session.h"
#include "support/course_fixture.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class DataModules : public CourseFixture {};

TEST_F(DataModules, ACourseDatabaseHoldsEveryCourseTableWithItsFieldsAndIndexes) {
    engine::Database &course = session.database(kAliasCurso);
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.scope != TableScope::Course)
            continue;
        if (engine::isDbaseFileName(entry.fileName)) {
            EXPECT_TRUE(QFileInfo::exists(QDir(course.folder()).filePath(entry.fileName))) << entry.fileName.toStdString();
            continue;
        }
        ASSERT_TRUE(course.hasTable(entry.fileName)) << entry.fileName.toStdString();
        const engine::TableDef &def = course.tableDef(entry.fileName);
        EXPECT_EQ(def.fields, entry.def.fields) << entry.fileName.toStdString();
        EXPECT_EQ(def.indexes, entry.def.indexes) << entry.fileName.toStdString();
    }
    // The shared folder keeps a template of every course table, its own parameters row apart.
    engine::Database &shared = session.database(kAliasComun);
    EXPECT_TRUE(shared.hasTable("alumnos.db"));
    EXPECT_EQ(shared.tableDef("Params.DB").fieldIndex("Curso"), -1);
    EXPECT_GE(shared.tableDef("Params.DB").fieldIndex("NOMBRE"), 0);
    EXPECT_TRUE(session.database(kAliasTrabajo).hasTable("tmpnotas.db"));
    EXPECT_FALSE(course.hasTable("tmpnotas.db"));
}

TEST_F(DataModules, AnOlderCourseGainsNewFieldsAndKeepsItsRows) {
    QDir().mkpath(root.filePath("db2013"));
    auto old = engine::Database::openFolder(root.filePath("db2013"));
    engine::TableDef students = catalogueEntry("alumnos.db")->def;
    students.fields.resize(5);
    old->createTable(students);
    engine::Table t(*old, "alumnos.db");
    t.open();
    add(t, {{"Codigo", "1"}, {"Nombre", "ANA"}});
    t.close();

    createCourseDatabase(*old);
    EXPECT_EQ(old->tableDef("alumnos.db").fields, catalogueEntry("alumnos.db")->def.fields);
    t.open();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Nombre").asString(), "ANA");
}

// Direct invoices kept their customer as a number in courses made before; the code is a text now.
TEST_F(DataModules, AnOlderCoursesNumericInvoiceCustomerBecomesTheStudentsTextCode) {
    engine::Database &course = session.database(kAliasCurso);
    freeCourseModule();
    const engine::TableDef ahora = catalogueEntry("cabfdir.DB")->def;
    engine::TableDef antes = ahora;
    antes.fields[antes.fieldIndex("Cliente")] = {"Cliente", engine::FieldKind::Number, 0};
    course.dropTable("cabfdir.DB");
    course.createTable(antes);
    {
        engine::Table t(course, "cabfdir.DB");
        t.open();
        add(t, {{"Serie", "B"}, {"Factura", 1}, {"Cliente", 101}, {"Nombre", "ANA"}});
        add(t, {{"Serie", "B"}, {"Factura", 2}, {"Cliente", 7}, {"Nombre", "LUIS"}});
    }

    course.createOrUpgradeTable(ahora);

    EXPECT_EQ(course.tableDef("cabfdir.DB").fields, ahora.fields);
    engine::Table t(course, "cabfdir.DB");
    t.setIndexName("CLIFEC");
    t.open();
    add(t, {{"Serie", "B"}, {"Factura", 3}, {"Cliente", "A101"}, {"Nombre", "EVA"}});
    QStringList clientes;
    for (t.first(); !t.eof(); t.next())
        clientes << t.field("Cliente").asString() + " " + t.field("Factura").asString();
    EXPECT_EQ(clientes, (QStringList{"101 1", "7 2", "A101 3"}));
    createCourseModule();
}

TEST_F(DataModules, DatasetsAndFieldsAreFoundByNameAlsoAfterACourseChange) {
    ASSERT_NE(dm1(), nullptr);
    EXPECT_EQ(dm1()->datasetNames().size(), 57);
    EXPECT_NE(dm1()->dataSource("dsalumnos"), nullptr);
    EXPECT_TRUE(dm1()->dataset("ALUMNOS").isOpen());
    for (const char *closed : {"xdiario", "xsubcta", "tmpn", "etinotas", "cnotas"})
        EXPECT_FALSE(dm1()->dataset(closed).isOpen()) << closed;

    engine::Field *cuota = resolveField("alumnos.cuota");
    ASSERT_NE(cuota, nullptr);
    EXPECT_EQ(cuota->role(), engine::FieldRole::Calculated);
    EXPECT_NE(resolveField("dm3.derechos.TITULO"), nullptr);

    bool closing = false;
    QObject::connect(&DataModuleEvents::instance(), &DataModuleEvents::courseModuleClosing, [&] { closing = true; });
    createCourseModule();
    EXPECT_TRUE(closing);
    EXPECT_NE(resolveField("alumnos.cuota"), nullptr);
    EXPECT_EQ(resolveField("alumnos.nohay"), nullptr);
}

TEST_F(DataModules, ACopyOfADatasetHasItsFieldsAndValuesButMovesAlone) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", "PEDRO"}});
    add(alumnos, {{"Codigo", "00001"}, {"Nombre", "LUIS"}, {"Prof", 3}});
    add(alumnos, {{"Codigo", "00002"}, {"Nombre", "ANA"}});
    ASSERT_TRUE(alumnos.locate("Codigo", "00001"));

    for (const char* nombre : {"alumnos", "pena", "acti", "prof"}) {
        std::unique_ptr<engine::Table> copia = copiaDataset(nombre);
        ASSERT_NE(copia, nullptr) << nombre;
        copia->open();
        engine::Table& original = dm1()->dataset(nombre);
        ASSERT_EQ(copia->fieldCount(), original.fieldCount()) << nombre;
        for (int i = 0; i < copia->fieldCount(); ++i) {
            EXPECT_EQ(copia->field(i).name(), original.field(i).name()) << nombre;
            EXPECT_EQ(copia->field(i).role(), original.field(i).role()) << nombre;
        }
    }
    std::unique_ptr<engine::Table> copia = copiaDataset("alumnos");
    copia->setIndexName("INOMBRE");
    copia->open();
    copia->setRange({"ANA"}, {"ANA"});
    EXPECT_EQ(copia->field("Codigo").asString(), "00002");
    copia->cancelRange();
    ASSERT_TRUE(copia->locate("Codigo", "00001"));
    EXPECT_EQ(copia->field("nprof").asString(), "PEDRO");
    EXPECT_EQ(alumnos.field("Codigo").asString(), "00001");
    EXPECT_FALSE(alumnos.hasRange());
    EXPECT_EQ(copiaDataset("nohay"), nullptr);
}

TEST_F(DataModules, EveryDatasetNameListedIsFoundByThatNameAndOnlyThere) {
    const QStringList names = datasetNames();
    for (const char *expected : {"alumnos", "lalb", "empresas", "derechos"})
        EXPECT_TRUE(names.contains(expected)) << expected;
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    for (const QString &name : names)
        EXPECT_NE(resolveDataset(name), nullptr) << name.toStdString();

    freeCourseModule();
    EXPECT_FALSE(datasetNames().contains("alumnos"));
    EXPECT_TRUE(datasetNames().contains("empresas"));
}

TEST_F(DataModules, ANewCourseOpensItsMessageLogEmptyAndNumbersItsRows) {
    ASSERT_TRUE(session.database(kAliasCurso).hasTable("sms.db"));
    engine::Table &sms = dm1()->dataset("sms");
    EXPECT_TRUE(sms.isOpen());
    EXPECT_TRUE(sms.isEmpty());

    add(sms, {{"Fecha", QDate(2014, 10, 1)}, {"De", "ACADEMIA"}, {"A", "600111222"}, {"Texto", "Mañana no hay clase"}});
    add(sms, {{"Fecha", QDate(2014, 10, 2)}, {"A", "600333444"}, {"Entregado", "S"}});
    EXPECT_EQ(filas("sms.db", {"Auto", "A", "Texto", "Entregado"}),
              QStringList({"1 | 600111222 | Mañana no hay clase | ", "2 | 600333444 |  | S"}));
}

TEST_F(DataModules, MovingAStudentMovesItsDetailsWithoutWindowCode) {
    engine::Database &course = session.database(kAliasCurso);
    const auto fill = [&](const char *table, const std::vector<std::pair<QString, QVariant>> &values) {
        engine::Table t(course, table);
        t.open();
        add(t, values);
    };
    for (const char *student : {"1", "2"})
        fill("alumnos.db", {{"Codigo", student}, {"Nombre", QString("ALUMNO ") + student}});
    fill("recibos.db", {{"Serie", "A"}, {"Factura", 1}, {"Cliente", "2"}});
    fill("pendientea.DB", {{"Cliente", "2"}, {"Fechafra", QDate(2026, 10, 1)}});
    fill("cobrosa.db", {{"Cliente", "2"}, {"Importe", 10}});
    fill("lalumnos.db", {{"Codigo", "2"}, {"Codh", "1"}});
    fill("lincon.DB", {{"Codigo", 2}});

    engine::Table &alumnos = dm1()->dataset("alumnos");
    alumnos.refresh();
    const QStringList details = {"apena", "copiapenda", "ccobrosa", "lalumnos", "lincon"};
    for (const QString &name : details)
        dm1()->dataset(name).refresh();
    ASSERT_TRUE(alumnos.locate("Codigo", "1"));
    for (const QString &name : details)
        EXPECT_EQ(dm1()->dataset(name).recordCount(), 0) << name.toStdString();
    alumnos.next();
    for (const QString &name : details)
        EXPECT_EQ(dm1()->dataset(name).recordCount(), 1) << name.toStdString();
    EXPECT_EQ(dm1()->dataset("lalumnos").field("mnombre").asString(), "ALUMNO 1");
    EXPECT_EQ(dm1()->dataset("apena").field("nentidad").asString(), "");
}

TEST_F(DataModules, ADuplicateSupplierShowsItsTableAndStaysInInsert) {
    engine::Table &pro = dm1()->dataset("pro");
    add(pro, {{"CODIGO", 1}, {"NOMBRE", "PAPELERIA"}});
    pro.append();
    pro.field("CODIGO").setValue(1);
    EXPECT_THROW(pro.post(), engine::Abort);
    EXPECT_EQ(pro.state(), engine::Cursor::State::Insert);
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "Error en la tabla PROVEEDO\nCódigo ya existe");
    pro.cancel();
}

TEST_F(DataModules, ALockedCashRowNamesCaixa) {
    engine::Table &caixa = dm1()->dataset("caixa");
    add(caixa, {{"Fecha", QDate(2026, 12, 1)}, {"Concept", "VENTA"}});
    auto other = otroEscritorio();
    engine::Table theirs(*other, "caixa");
    theirs.open();
    theirs.edit();
    EXPECT_THROW(caixa.edit(), engine::Abort);
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "Error en la tabla CAIXA\nRegistro está bloqueado por otro usuario");
    theirs.cancel();
}

TEST_F(DataModules, TwoCashRowsWithOneNumberBothGoIn) {
    engine::Table &caixa = dm1()->dataset("caixa");
    add(caixa, {{"Fecha", QDate(2026, 12, 1)}, {"Autonum", 7}, {"Concept", "PRIMERA"}});
    add(caixa, {{"Fecha", QDate(2026, 12, 1)}, {"Autonum", 7}, {"Concept", "SEGUNDA"}});
    EXPECT_EQ(caixa.field("Autonum").asInteger(), 8);
    EXPECT_EQ(caixa.recordCount(), 2);
    EXPECT_TRUE(user.service.messages().empty());
}

TEST_F(DataModules, ADuplicateCourseCodeSaysSo) {
    engine::Table &empresas = dm2()->dataset("empresas");
    add(empresas, {{"CODIGO", "2014"}, {"NOMBRE", "CURSO 2014"}});
    empresas.append();
    empresas.field("CODIGO").setValue("2014");
    EXPECT_THROW(empresas.post(), engine::Abort);
    ASSERT_EQ(user.service.messages().size(), 1u);
    EXPECT_EQ(user.service.messages()[0].text, "Código de empresa ya existe");
    empresas.cancel();
}

} // namespace
