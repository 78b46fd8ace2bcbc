// The built program: a first run prepares an empty data root and waits at the login; a second
// start on the same desktop says so and ends.

#include "support/programa_en_consola.h"
#include "support/restauracion_a_medias.h"
#include "support/temp_folder.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(Program, AFirstRunPreparesTheDataAndASecondStartEnds) {
    TempFolder folder;
    const QProcessEnvironment env =
        entornoDePrueba(folder.filePath("datos"), folder.filePath("config"), folder.filePath("usuario"), folder.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(PUMBREL_BIN, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    for (int i = 0; i < 100 && !QFileInfo::exists(folder.filePath("datos/db/datos.sqlite")); ++i)
        QThread::msleep(100);
    QThread::msleep(500);
    EXPECT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString(); // at the login
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("datos/db/datos.sqlite")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("datos/REPORT")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(PUMBREL_BIN, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains("Pumbrel ya está ejecutándose"));
    EXPECT_EQ(first.state(), QProcess::Running); // the first is untouched

    first.kill();
    first.waitForFinished(10000);
}

// A restore of the backup tool killed while it placed its files is finished when the program
// starts, before it opens the data, and the user is told so.
TEST(Program, StartsByFinishingARestoreLeftHalfPlaced) {
    TempFolder folder;
    folder.writeFile("datos/db/notas.txt", "viejas");
    restauracionMatada(folder.filePath("datos/db"), {{"notas.txt", "nuevas"}, {"otras.txt", "otras"}}, 1);
    const QString dicho = esperaQueDiga(
        PUMBREL_BIN, entornoDePrueba(folder.filePath("datos"), folder.filePath("config"), folder.filePath("usuario"), folder.path()),
        "se ha terminado");
    EXPECT_TRUE(dicho.contains(QStringLiteral("La restauración de la copia en %1 se interrumpió").arg(folder.filePath("datos/db"))))
        << dicho.toStdString();
    EXPECT_EQ(folder.readFile("datos/db/notas.txt"), "nuevas");
    EXPECT_EQ(folder.readFile("datos/db/otras.txt"), "otras");
}

} // namespace
