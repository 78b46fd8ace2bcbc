// Verification and rebuild of a folder's tables, on SQLite and on the PostgreSQL test server.

#include "shell/regeneracion_tablas.h"

#include "data/modules.h"
#include "engine/errors.h"
#include "engine/postgres_backend.h"
#include "support/course_fixture.h"
#include "support/fallo_provocado.h"
#include "shell/indice_danado.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include <csignal>

namespace {

// Runs verifications and rebuilds through RegeneracionTablas, then reads the tables back with
// plain SQL to judge the result. The helpers damage a table on purpose or summarise its rows.
// While a RegeneracionTablas object lives, the tests read rows through its alias, kAlias; they
// read them through the course's alias before it is built or after it is gone. Damage to the
// course therefore comes first, the object second and the checks last.
class Regeneracion : public CourseFixture {
protected:
    engine::Database& curso() { return session.database(kAliasCurso); }
    QString carpetaCurso() const { return root.filePath("db2014"); }
    bool enServidor() { return curso().backend().driverName() == engine::PostgresBackend::kDriverName; }

    static qint64 cuenta(engine::Database& base, const QString& tabla)
    {
        // A table name cannot be a bound parameter, so it goes into the SQL text itself; pass only
        // names fixed in the tests.
        QSqlQuery q = base.run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla));
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    static QStringList codigos(engine::Database& base, const QString& tabla)
    {
        // Sorting by name as well as code gives rows with the same code a fixed order, so whole
        // lists can be compared.
        QSqlQuery q = base.run(QStringLiteral("SELECT Codigo, Nombre FROM %1 ORDER BY Codigo, Nombre").arg(tabla));
        QStringList filas;
        while (q.next())
            filas << q.value(0).toString() + " " + q.value(1).toString();
        return filas;
    }

    // The payment methods made again without their key, holding the rows given (code, name).
    static void fpagoSinClave(engine::Database& base, const QVector<std::pair<int, QString>>& filas)
    {
        // The definition has to be read before the drop, because the new table is made from it.
        engine::TableDef def = base.tableDef("fpago");
        def.primaryKey.clear();
        // Removing the primary key is not enough: a unique index over the code would still refuse
        // the second row with code 1.
        for (engine::IndexDef& indice : def.indexes)
            indice.unique = false;
        base.dropTable("fpago");
        base.createTable(def);
        for (const auto& [codigo, nombre] : filas)
            base.run("INSERT INTO fpago (Codigo, Nombre) VALUES (?, ?)", {codigo, nombre});
    }

    // Five rows over three codes: a rebuild can keep three and must set two aside.
    static const inline QVector<std::pair<int, QString>> kDuplicadas = {
        {1, "Efectivo"}, {1, "Efectivo otra vez"}, {2, "Banco"}, {2, "Banco otra vez"}, {3, "Tarjeta"}};
};

TEST_F(Regeneracion, TwoDuplicateKeysGoToKeyviolAndTheTableIsSoundWithItsKey)
{
    fpagoSinClave(curso(), kDuplicadas);
    RegeneracionTablas regeneracion(carpetaCurso());
    ASSERT_TRUE(regeneracion.tablas().contains("fpago.DB"));

    const Reconstruccion hecha = regeneracion.reconstruye("fpago.DB");
    // The 5 rows split into 3 kept and 2 violations. For each repeated code the row inserted first
    // stays and the later one goes to KEYVIOL_fpago, while Backup_fpago holds all 5.
    EXPECT_EQ(hecha.filas.rows, 3);
    EXPECT_EQ(hecha.filas.keyViolations, 2);
    engine::Database& base = session.database(RegeneracionTablas::kAlias);
    EXPECT_EQ(codigos(base, "fpago"), QStringList({"1 Efectivo", "2 Banco", "3 Tarjeta"}));
    EXPECT_EQ(codigos(base, "KEYVIOL_fpago"), QStringList({"1 Efectivo otra vez", "2 Banco otra vez"}));
    EXPECT_EQ(cuenta(base, "Backup_fpago"), 5);
    EXPECT_EQ(base.tableDef("fpago").primaryKey, QStringList({"Codigo"}));
    EXPECT_EQ(regeneracion.verifica("fpago.DB").resultado, 0);
    // The work tables are not the folder's tables.
    EXPECT_FALSE(regeneracion.tablas().contains("KEYVIOL_fpago", Qt::CaseInsensitive));
    EXPECT_FALSE(regeneracion.tablas().contains("Backup_fpago", Qt::CaseInsensitive));
    // A key taken again is a key violation: the key is back.
    EXPECT_THROW(base.run("INSERT INTO fpago (Codigo, Nombre) VALUES (3, 'Otra')"), engine::DbError);
}

TEST_F(Regeneracion, ARebuildKeepsTheRowsTheirIdsAndNumbersTheNextOnes)
{
    engine::Table alumnos(curso(), "alumnos.db");
    alumnos.open();
    for (int i = 1; i <= 30; ++i)
        add(alumnos, {{"Codigo", QString::number(i)}, {"Nombre", QStringLiteral("Alumno %1").arg(i)}});
    alumnos.close();
    const QStringList antes = codigos(curso(), "alumnos");
    {
        // The inner scope destroys this object before the course is read again through its own
        // alias.
        RegeneracionTablas regeneracion(carpetaCurso());
        QVector<int> creacion;
        // The callback also receives other stages, so only the creation percentages are collected.
        // They must start at 0, end at 100 and never go down; repeated values are accepted.
        regeneracion.reconstruye("alumnos.db", [&creacion](Etapa etapa, int porcentaje) {
            if (etapa == Etapa::Creacion)
                creacion << porcentaje;
        });
        EXPECT_EQ(creacion.front(), 0);
        EXPECT_EQ(creacion.back(), 100);
        EXPECT_TRUE(std::is_sorted(creacion.begin(), creacion.end()));
        EXPECT_EQ(regeneracion.verifica("alumnos.db").resultado, 0);
    }
    EXPECT_EQ(codigos(curso(), "alumnos"), antes);
    // A new row gets an id of its own.
    engine::Table otra(curso(), "alumnos.db");
    otra.open();
    add(otra, {{"Codigo", "31"}, {"Nombre", "Alumno nuevo"}});
    // The 30 rows kept by the rebuild plus the new one.
    EXPECT_EQ(cuenta(curso(), "alumnos"), 31);
}

TEST_F(Regeneracion, AFailureHalfWayLeavesTheTableAsItWas)
{
    fpagoSinClave(curso(), kDuplicadas);
    RegeneracionTablas primera(carpetaCurso());
    // This first rebuild succeeds and is needed only to create the table in which the next one is
    // made to fail.
    primera.reconstruye("fpago.DB"); // KEYVIOL_fpago now exists
    engine::Database& base = session.database(RegeneracionTablas::kAlias);
    // The rebuild gave fpago its key back, so the duplicates are planted again, this time through
    // the alias now in use.
    fpagoSinClave(base, kDuplicadas);
    haceFallar(base, "KEYVIOL_fpago", {"INSERT"});

    EXPECT_THROW(primera.reconstruye("fpago.DB"), engine::DbError);
    EXPECT_EQ(codigos(base, "fpago").size(), 5);
    EXPECT_TRUE(base.tableDef("fpago").primaryKey.isEmpty());
    // These 2 rows come from the first rebuild: the failed one neither cleared them nor added its
    // own.
    EXPECT_EQ(cuenta(base, "KEYVIOL_fpago"), 2);
    base.run("INSERT INTO fpago (Codigo, Nombre) VALUES (1, 'Sin clave')"); // still the table without its key
}

TEST_F(Regeneracion, ASecondProcessHoldingTheCourseIsRefused)
{
    QProcess otro;
    otro.start(LOCK_HOLDER, QStringList{"alumnos", "1"} + session.aliasParams(kAliasCurso));
    // Output from the helper is the sign that it is up; verifying earlier could find the course
    // still free.
    ASSERT_TRUE(otro.waitForReadyRead(10000)) << otro.readAllStandardError().toStdString();
    RegeneracionTablas regeneracion(carpetaCurso());
    // A plain try is used instead of EXPECT_THROW because the message must also name the course
    // that is in use.
    try {
        regeneracion.verifica("alumnos.db");
        ADD_FAILURE() << "verified while another desktop has the course open";
    } catch (const engine::DbError& e) {
        EXPECT_TRUE(e.error().message.contains("del curso 2014")) << e.error().message.toStdString();
    }
    EXPECT_THROW(regeneracion.reconstruye("alumnos.db"), engine::DbError);
    ::kill(static_cast<pid_t>(otro.processId()), SIGKILL);
    // Waiting makes sure the helper has ended before the fixture is taken down.
    otro.waitForFinished(10000);
}

TEST_F(Regeneracion, TheSharedFolderClosesTheProgramsModulesAndMakesThemAgain)
{
    {
        // Working on the shared folder needs the program's own modules closed. They stay null for
        // as long as this object lives and are made again when it is destroyed, which is why the
        // last checks stand outside the block.
        RegeneracionTablas regeneracion(root.filePath("db"));
        EXPECT_EQ(dm2(), nullptr);
        EXPECT_EQ(dm1(), nullptr);
        EXPECT_TRUE(regeneracion.tablas().contains("empresas.db"));
        EXPECT_EQ(regeneracion.verifica("empresas.db").resultado, 0);
    }
    EXPECT_NE(dm2(), nullptr);
    EXPECT_NE(dm3(), nullptr);
}

TEST_F(Regeneracion, AFolderWithoutTablesListsNoneAndAMissingOneIsRefused)
{
    QDir().mkpath(root.filePath("vacia"));
    RegeneracionTablas vacia(root.filePath("vacia"));
    EXPECT_TRUE(vacia.tablas().isEmpty());
    // SQLite can create a database file just by opening it, so this checks that listing an empty
    // folder leaves nothing behind.
    EXPECT_FALSE(QFile::exists(root.filePath("vacia/datos.sqlite")));
    EXPECT_THROW(RegeneracionTablas(root.filePath("no_existe")), engine::DbError);
}

TEST_F(Regeneracion, PropertiesOfATable)
{
    RegeneracionTablas regeneracion(carpetaCurso());
    const PropiedadesTabla propiedades = regeneracion.propiedades("fpago.DB");
    EXPECT_EQ(propiedades.campos, 18);
    // The sum is 166. Its four single terms and the fourteen of 8 match the 18 fields checked
    // above.
    EXPECT_EQ(propiedades.longRegistro, 40 + 1 + 12 + 1 + 14 * 8);
    EXPECT_EQ(propiedades.indices, 2);
    EXPECT_GT(propiedades.longBloque, 0);
    if (!enServidor()) {
        EXPECT_EQ(propiedades.codigoPagina, "UTF-8");
        EXPECT_GT(propiedades.versionEstructura, 0);
    }
}

// An index page of the course file overwritten: the verification finds it and the rebuild mends it.
TEST_F(Regeneracion, AnOverwrittenIndexPageIsFoundAndMended)
{
    if (enServidor())
        GTEST_SKIP() << "the file's pages are SQLite's";
    engine::Table alumnos(curso(), "alumnos.db");
    alumnos.open();
    for (int i = 1; i <= 40; ++i)
        add(alumnos, {{"Codigo", QString::number(i)}, {"Nombre", QStringLiteral("Alumno %1").arg(i)}});
    alumnos.close();
    // This closes the course's database and frees its module, so the table is closed beforehand
    // and the rebuild object is made only afterwards.
    danaIndice(session, root.filePath("db2014/datos.sqlite"), "alumnos");

    RegeneracionTablas regeneracion(carpetaCurso());
    const Verificacion dañada = regeneracion.verifica("alumnos.db");
    EXPECT_EQ(dañada.resultado, 1);
    ASSERT_FALSE(dañada.errores.isEmpty());
    // The error gives the table's name and its extension apart, although verifica() was called
    // with both together.
    EXPECT_EQ(dañada.errores.front().tabla, "alumnos");
    EXPECT_EQ(dañada.errores.front().extension, ".db");

    regeneracion.reconstruye("alumnos.db");
    EXPECT_EQ(regeneracion.verifica("alumnos.db").resultado, 0);
    // All 40 rows survive because only an index page was overwritten; the table's own pages were
    // left alone.
    EXPECT_EQ(cuenta(session.database(RegeneracionTablas::kAlias), "alumnos"), 40);
}

} // namespace
