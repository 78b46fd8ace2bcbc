// The built program: a first run prepares an empty data root and waits at the login; a second
// start on the same desktop says so and ends.

#include "support/temp_folder.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(Program, AFirstRunPreparesTheDataAndASecondStartEnds) {
    TempFolder folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PUMBREL_DIR", folder.filePath("datos"));
    env.insert("PUMBREL_CONFIG_DIR", folder.filePath("config"));
    env.insert("PUMBREL_TEMP_DIR", folder.filePath("usuario"));
    env.insert("XDG_RUNTIME_DIR", folder.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PUMBREL_MENSAJES_CONSOLA", "1");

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

} // namespace
