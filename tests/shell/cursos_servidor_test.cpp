// Several desktops: the start keeps the server the shared alias names, and each course is a schema
// of that server, created, activated and dropped with the course. Skipped without a test server.

#include "core/ini_file.h"
#include "data/alias_datos.h"
#include "data/catalogue.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/backend.h"
#include "engine/postgres_backend.h"
#include "engine/table.h"
#include "shell/arranque.h"
#include "shell/cursos.h"
#include "support/course_fixture.h"
#include "support/test_server.h"

#include <QSqlQuery>

namespace {

// The first argument may be any open database of the server, since the question is about the
// server and not about the schema that connection uses.
bool schemaExists(engine::Database& anyOnServer, const QString& schema)
{
    return engine::PostgresBackend::schemaExists(anyOnServer, schema);
}

// Runs the start against a schema of its own on the test server, with the local folders inside a
// temporary one. A skip in SetUp() also skips the test body, but TearDown() still runs.
class StartUpOnServer : public testing::Test {
protected:
    void SetUp() override {
        if (!testserver::serverNamed())
            GTEST_SKIP() << "No hay servidor PostgreSQL de pruebas";
    }
    void TearDown() override {
        // Course schemas begin with the shared schema's name, so one prefix drops them together.
        // An empty prefix would match every schema, hence the condition.
        if (!schema.isEmpty())
            testserver::dropSchemasStartingWith(schema);
    }
    TempFolder folder;
    ScopedEnvironment root{"PUMBREL_DIR", folder.filePath("datos")};
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", folder.filePath("config")};
    ScopedEnvironment temp{"PUMBREL_TEMP_DIR", folder.filePath("usuario")};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", folder.path()};
    QString schema = testserver::newSchema() + "_";
};

TEST_F(StartUpOnServer, TheStartKeepsTheServerOfTheSharedAliasAndMovesOnlyItsFolder) {
    const QStringList server = testserver::postgresAliasParams("/otra/carpeta/db", schema);
    {
        IniFile ini(engine::Session::defaultConfigPath());
        // Each line is split at its first equals sign: "PATH=/otra/carpeta/db" gives the key PATH
        // and the rest as its value, even if that held another equals sign.
        for (const QString& line : server)
            ini.writeString(kAliasComun, line.section('=', 0, 0), line.section('=', 1));
        ASSERT_TRUE(ini.save());
    }
    {
        // This block ends before the later session is built, so what that session reads has come
        // through the configuration file.
        Arranque start;
        start.preparaRutas(QString());
        start.preparaMotor();
        // The schema name is new, so the data has to be created on the server and the answer is
        // true.
        EXPECT_TRUE(start.preparaDatos());
        engine::Database& shared = start.session()->database(kAliasComun);
        EXPECT_EQ(shared.backend().driverName(), engine::PostgresBackend::kDriverName);
        EXPECT_TRUE(schemaExists(shared, schema));
        // The working alias stays on the local machine even when the shared data is on a server.
        EXPECT_EQ(start.session()->database(kAliasTrabajo).backend().driverName(), "SQLITE");
    }
    engine::Session later;
    QStringList expected = server;
    // PATH is the first parameter of the list. It is the one value expected to change, and the
    // comparison covers the others as well.
    expected[0] = "PATH=" + rutas().carpetaComun();
    EXPECT_EQ(later.aliasParams(kAliasComun), expected);
}

class CoursesOnServer : public CourseFixture {
protected:
    bool onServer() const override { return true; }
    void SetUp() override {
        // The skip returns before the base SetUp() runs, so nothing is prepared without a server
        // to hold it.
        if (!testserver::serverNamed())
            GTEST_SKIP() << "No hay servidor PostgreSQL de pruebas";
        CourseFixture::SetUp();
        inicializarrutas(root.path());
        preparardirectorios();
        add(dm2()->dataset("empresas"), {{"CODIGO", "2014"}, {"NOMBRE", "CURSO 2014"}, {"YEAR", 2014}});
    }
    // Leaves the new row filled in but not posted, and hands the table to creaCurso() while it
    // stands on that row.
    void creaCursoNuevo(const QString& code) {
        engine::Table& empresas = dm2()->dataset("empresas");
        empresas.append();
        empresas.field("CODIGO").setValue(code);
        empresas.field("NOMBRE").setValue("CURSO " + code);
        creaCurso(empresas);
    }
    engine::Database& shared() { return session.database(kAliasComun); }
};

TEST_F(CoursesOnServer, ACourseIsASchemaOfTheServerFromCreationToDeletion) {
    engine::Table template_(shared(), "Params.DB");
    template_.open();
    // This row of the shared Params.DB is the template: the 500 must turn up in the new course's
    // own table further down.
    add(template_, {{"Recibo", 500}});

    // A message in course 2014. The log found empty after the change shows that the open table
    // moved to the new course.
    add(dm1()->dataset("sms"), {{"A", "600111222"}, {"Texto", "del curso 2014"}});
    creaCursoNuevo("A15");
    // The schema is the shared one's name followed by the course code in lower case, so A15 ends
    // in a15.
    const QString courseSchema = schema + "a15";
    ASSERT_TRUE(schemaExists(shared(), courseSchema));
    EXPECT_TRUE(QDir(rutas().carpetaCurso("A15")).exists()); // the files that are not tables

    activarempresa("A15");
    const QStringList params = session.aliasParams(kAliasCurso);
    // The connection is that of the shared alias; the schema and the folder are what belong to the
    // course.
    for (const QString& key : {"DRIVER", "HOST", "PORT", "DATABASE", "USER"})
        EXPECT_EQ(engine::aliasParam(params, key), engine::aliasParam(session.aliasParams(kAliasComun), key))
            << key.toStdString();
    EXPECT_EQ(engine::aliasParam(params, "SCHEMA"), courseSchema);
    EXPECT_EQ(engine::aliasParam(params, "PATH"), rutas().carpetaCurso("A15"));
    EXPECT_EQ(engine::Session(session.configPath()).aliasParams(kAliasCurso), params); // saved

    engine::Database& course = session.database(kAliasCurso);
    // Entries with a dBase file name are passed over. Each other table of course scope must exist
    // in the new schema.
    for (const CatalogueEntry& entry : catalogue())
        if (entry.scope == TableScope::Course && !engine::isDbaseFileName(entry.fileName))
            EXPECT_TRUE(course.hasTable(entry.fileName)) << entry.fileName.toStdString();
    engine::Table params_(course, "PARAMS.DB");
    params_.open();
    EXPECT_EQ(params_.field("Recibo").asInteger(), 500);
    EXPECT_TRUE(dm1()->dataset("sms").isOpen()); // the new course's message log, empty
    EXPECT_TRUE(dm1()->dataset("sms").isEmpty());

    // Another desktop has the course open: the deletion is refused and nothing goes.
    engine::Table& empresas = dm2()->dataset("empresas");
    {
        // A second connection with the course's parameters plays the other desktop, and it lasts
        // until the end of this block.
        engine::Database otherDesktop(QString(), params);
        ASSERT_TRUE(empresas.locate("CODIGO", "2014"));
        // The program leaves A15 first, so that the other connection is the one still using it.
        // The cursor is then put back on A15, because borraCurso() deletes the course of the
        // current row.
        activarempresa("2014");
        ASSERT_TRUE(empresas.locate("CODIGO", "A15"));
        try {
            borraCurso(empresas);
            ADD_FAILURE() << "borrado con otro puesto usándolo";
        } catch (const engine::DbError& e) {
            EXPECT_STREQ(e.what(), "Error al borrar empresa");
        }
        EXPECT_TRUE(empresas.locate("CODIGO", "A15"));
        EXPECT_TRUE(schemaExists(shared(), courseSchema));
    }
    ASSERT_TRUE(empresas.locate("CODIGO", "A15"));
    // The other connection has closed with its block, so the same call now goes through and takes
    // the row, the schema and the folder.
    borraCurso(empresas);
    EXPECT_FALSE(empresas.locate("CODIGO", "A15"));
    EXPECT_FALSE(schemaExists(shared(), courseSchema));
    EXPECT_FALSE(QDir(rutas().carpetaCurso("A15")).exists());
}

TEST_F(CoursesOnServer, ACourseThatCannotBeCreatedLeavesNoSchemaBehind) {
    // A file of the shared folder that cannot be copied (a folder stands in its place in the
    // course's folder) makes the creation fail after the schema is made.
    QFile plantilla(root.filePath("db/plantilla.txt"));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.close();
    // The folder in the file's place has another folder inside, so it cannot simply be removed to
    // make room for the copy.
    ASSERT_TRUE(QDir().mkpath(root.filePath("dbB16/plantilla.txt/dentro")));
    EXPECT_THROW(creaCursoNuevo("B16"), engine::DbError);
    // The row added for the course must be gone as well, not just the schema.
    EXPECT_FALSE(dm2()->dataset("empresas").locate("CODIGO", "B16"));
    EXPECT_FALSE(schemaExists(shared(), schema + "b16"));
}

TEST_F(CoursesOnServer, ACourseWhoseSchemaIsMissingOrEmptyIsRefusedAndNotMadeAnew) {
    const struct {
        QString code;
        bool emptySchema;
    } cases[] = {{"C17", false}, {"D18", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const QString courseSchema = schema + c.code.toLower();
        // The course folder and its row are both there, which leaves the schema as the reason for
        // the refusal.
        QDir().mkpath(rutas().carpetaCurso(c.code));
        if (c.emptySchema)
            shared().run("CREATE SCHEMA " + engine::quoteName(courseSchema));
        add(dm2()->dataset("empresas"), {{"CODIGO", c.code}, {"NOMBRE", "SIN ESQUEMA"}});
        try {
            activarempresa(c.code);
            ADD_FAILURE() << "abierto";
        } catch (const engine::DbError& e) {
            const QString host = engine::aliasParam(session.aliasParams(kAliasComun), "HOST");
            EXPECT_EQ(e.error().message.toStdString(), ("No se puede abrir el curso " + c.code + ": el esquema " +
                                                        courseSchema + " del servidor " + host + " no existe o está vacío")
                                                           .toStdString());
        }
        // The refusal changes nothing: a missing schema is still missing and an empty one is still
        // there.
        EXPECT_EQ(schemaExists(shared(), courseSchema), c.emptySchema);
        if (c.emptySchema)
            EXPECT_FALSE(engine::Database::exists(parametrosCurso(session.aliasParams(kAliasComun), c.code)));
    }
}

// With an empty code the course's schema name would be the shared schema's name with nothing
// added, so dropping it would take the data of all courses. The deletion must throw before that
// and keep the row.
TEST_F(CoursesOnServer, DeletingACourseRowWithoutACodeLeavesTheSharedSchema) {
    engine::Table& empresas = dm2()->dataset("empresas");
    add(empresas, {{"CODIGO", ""}, {"NOMBRE", "SIN CODIGO"}});
    ASSERT_TRUE(empresas.locate("CODIGO", ""));
    EXPECT_THROW(borraCurso(empresas), engine::DbError);
    EXPECT_TRUE(schemaExists(shared(), schema));
    EXPECT_TRUE(dm2()->dataset("empresas").locate("CODIGO", ""));
}

} // namespace
