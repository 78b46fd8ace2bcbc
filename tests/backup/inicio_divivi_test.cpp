// divivi's start on its data: a restore left half placed is taken to its end and the user told;
// what killed runs left behind goes, and nothing of a run that is alive.
#include "backup/inicio_divivi.h"
#include "backup/restos_copia.h"

#include "support/programa_en_consola.h"
#include "support/restauracion_a_medias.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Gives each test its own data, configuration and system temporary folders, and prepares carpetas
// before the test body runs.
struct Inicio : ::testing::Test {
    Inicio() { carpetas.prepara(); }

    // The temporary folders a run killed while it worked leaves: one in the system's temporary
    // folder, one in the work folder.
    void runMatado() {
        // The fast style forks at this point, so the child works in the same folders as the
        // parent. SIGKILL runs no destructors, which is why both temporary folders are still there
        // when the parent goes on.
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
                const CarpetaTemporal instantanea(QStringLiteral("instantanea"));
                const CarpetaTemporal zip(QStringLiteral("zip"), carpetas.trabajo);
                QFile copia(instantanea.filePath("1_datos.sqlite"));
                copia.open(QIODevice::WriteOnly);
                copia.write("copia a medias");
                copia.close();
                std::raise(SIGKILL);
            },
            testing::KilledBySignal(SIGKILL), "");
    }
    // Gives bare folder names, without their path; plain files and hidden entries are not counted.
    static QStringList temporales(const QString &carpeta) {
        return QDir(carpeta).entryList({"divivi-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The order of these members matters: sistema must exist before TMPDIR points to it, and
    // TMPDIR must be set before carpetas is worked out. They are destroyed in the reverse order.
    TempFolder raiz, config, sistema;
    ScopedEnvironment tmp{"TMPDIR", sistema.path()};
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());
};

} // namespace

TEST_F(Inicio, FinishesARestoreLeftHalfPlacedAndTellsTheUser) {
    // One file is already there and must be replaced, while otras.txt is new, so finishing the
    // restore has to handle both cases.
    raiz.writeFile("db/notas.txt", "viejas");
    restauracionMatada(raiz.filePath("db"), {{"notas.txt", "nuevas"}, {"otras.txt", "otras"}}, 0);
    const InicioDivivi inicio(carpetas);
    ASSERT_EQ(inicio.avisos().size(), 1);
    EXPECT_TRUE(inicio.avisos().first().contains("se ha terminado")) << inicio.avisos().first().toStdString();
    EXPECT_EQ(raiz.readFile("db/notas.txt"), "nuevas");
    EXPECT_EQ(raiz.readFile("db/otras.txt"), "otras");
    // Hidden folders are listed too, so a working folder left beside db by the restore would make
    // this fail.
    EXPECT_EQ(QDir(raiz.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), (QStringList{"db", "envios", "zip"}));
}

TEST_F(Inicio, WhatKilledRunsLeftGoesButNothingOfARunThatIsAlive) {
    runMatado();
    // Belongs to this living process, so it has to survive both starts below. With it the system
    // folder holds two temporary folders, and the work folder only the killed run's.
    const CarpetaTemporal viva(QStringLiteral("listado"));
    ASSERT_TRUE(viva.isValid());
    ASSERT_EQ(temporales(sistema.path()).size(), 2);
    ASSERT_EQ(temporales(carpetas.trabajo).size(), 1);
    // These carry six more characters after a complete file name, the mark of a write that never
    // finished. Those in ajenos have no such ending and must stay.
    const QStringList aMedias{"zip/20240131_1.zip.Ab12Cd", "envios/20240131_1.zip.x9Y8z7", "zip/descargas.txt.Qw3rTy"};
    const QStringList ajenos{"zip/20240131_1.zip", "zip/notas.backup", "envios/20240131_1.zip"};
    for (const QString &nombre : aMedias + ajenos)
        raiz.writeFile(nombre, "x");
    {
        // Another divivi works on the same data: the files it may be writing stay.
        QLockFile otro(QDir(carpetas.trabajo).filePath(".divivi-1.uso"));
        // Zero means no waiting: the lock is free or the test stops.
        ASSERT_TRUE(otro.tryLock(0));
        const InicioDivivi inicio(carpetas);
        EXPECT_TRUE(inicio.avisos().isEmpty());
        // Holding the lock protects half-written files only; the killed run's folders go even now.
        EXPECT_EQ(temporales(sistema.path()), QStringList{QFileInfo(viva.path()).fileName()});
        EXPECT_TRUE(temporales(carpetas.trabajo).isEmpty());
        for (const QString &nombre : aMedias)
            EXPECT_TRUE(QFileInfo::exists(raiz.filePath(nombre))) << nombre.toStdString();
    }
    // The lock was released at the end of the block, so this start finds no other divivi and may
    // remove the half-written files.
    const InicioDivivi inicio(carpetas);
    for (const QString &nombre : aMedias)
        EXPECT_FALSE(QFileInfo::exists(raiz.filePath(nombre))) << nombre.toStdString();
    for (const QString &nombre : ajenos)
        EXPECT_TRUE(QFileInfo::exists(raiz.filePath(nombre))) << nombre.toStdString();
    EXPECT_EQ(temporales(sistema.path()), QStringList{QFileInfo(viva.path()).fileName()});
}

// The built program does it before its window opens.
TEST_F(Inicio, TheProgramFinishesARestoreLeftHalfPlacedWhenItStarts) {
    raiz.writeFile("db/notas.txt", "viejas");
    restauracionMatada(raiz.filePath("db"), {{"notas.txt", "nuevas"}}, 0);
    const QString dicho = esperaQueDiga(DIVIVI_BIN, entornoDePrueba(raiz.path(), config.path(), sistema.path(), sistema.path()),
                                        "se ha terminado");
    // The message must give the full path of the folder, so the user knows which data was
    // completed.
    EXPECT_TRUE(dicho.contains(QStringLiteral("La restauración de la copia en %1 se interrumpió").arg(raiz.filePath("db"))))
        << dicho.toStdString();
    EXPECT_EQ(raiz.readFile("db/notas.txt"), "nuevas");
}
