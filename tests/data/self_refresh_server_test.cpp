// Self-refreshing tables on a shared PostgreSQL server: another desktop's post reaches an open grid
// as soon as the server reports it, without waiting for the watcher's tick. Skips without a server.

#include "data/self_refresh.h"
#include "engine/database.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(SelfRefreshOnServer, AnotherProcessesPostReachesAnOpenGridBeforeTheTick) {
    if (!testserver::serverNamed())
        GTEST_SKIP() << "No hay servidor PostgreSQL de pruebas";
    int argc = 1;
    char name[] = "prueba";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv); // notifications arrive through the event loop
    TempFolder folder;
    const QString schema = testserver::newSchema();
    const QStringList params = testserver::postgresAliasParams(folder.path(), schema);
    {
        engine::Database mine(QString(), params);
        mine.createTable(engine::TableDef{
            "alumnos", {{"Codigo", engine::FieldKind::LongInt, 0}, {"Nombre", engine::FieldKind::Alpha, 30}}, {"Codigo"}, {}});
        TSelfRefreshTable grid(mine, "alumnos.db");
        grid.open();
        ASSERT_EQ(grid.recordCount(), 0);

        QProcess desktop;
        desktop.start(ROW_WRITER, QStringList{"alumnos", "7", "ANA"} + params);
        ASSERT_TRUE(desktop.waitForFinished(20000));
        ASSERT_EQ(desktop.exitCode(), 0) << desktop.readAllStandardError().toStdString();

        // Well inside the first tick (10 s after the grid registered): only the notification can do it.
        QDeadlineTimer deadline(TRefresher::kIntervalMs / 2);
        while (grid.recordCount() == 0 && !deadline.hasExpired())
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(grid.recordCount(), 1);
        EXPECT_EQ(grid.field("Nombre").asString(), "ANA");
    }
    testserver::dropSchema(schema);
}

} // namespace
