// The start of the program without windows: one instance, the data root, the first run.

#include "core/ini_file.h"
#include "core/password_hash.h"
#include "data/ajustes_impresion.h"
#include "data/modules.h"
#include "data/opciones_programa.h"
#include "data/rutas.h"
#include "engine/session.h"
#include "engine/table.h"
#include "shell/arranque.h"
#include "support/restauracion_a_medias.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Points the data, configuration, temporary and runtime folders of the program into one temporary
// folder per test. The folder is declared first because the variables take their paths from it,
// and members are destroyed in reverse order, so it also outlives them.
class StartUp : public testing::Test {
protected:
    TempFolder folder;
    ScopedEnvironment root{"PUMBREL_DIR", folder.filePath("datos")};
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", folder.filePath("config")};
    ScopedEnvironment temp{"PUMBREL_TEMP_DIR", folder.filePath("usuario")};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", folder.path()};
};

TEST_F(StartUp, OnlyOneInstanceRuns) {
    Arranque first;
    // The first object stays alive to the end of the test, so its lock is still held when the
    // second one asks.
    ASSERT_EQ(first.tomaInstancia(), Arranque::Instancia::Unica);
    Arranque second;
    const Arranque::Instancia result = second.tomaInstancia();
    EXPECT_EQ(result, Arranque::Instancia::YaEjecutandose);
    EXPECT_EQ(Arranque::mensajeInstancia(result), "Pumbrel ya está ejecutándose");
}

TEST_F(StartUp, ALockThatCannotBeCheckedCountsAsInUse) {
    // A runtime folder where no file can be made, not even by root: the lock can be neither taken
    // nor read.
    TempFolder ejecucion;
    // Hides the fixture's value of the same variable until the end of this test.
    ScopedEnvironment sinBloqueo{"XDG_RUNTIME_DIR", ejecucion.path()};
    // The immutable flag stops even root from making files in the folder. Setting it needs
    // privileges and a file system that supports it, so the test is skipped where chattr returns
    // anything but 0.
    const auto inmutable = [&](bool si) {
        return QProcess::execute("chattr", {si ? "+i" : "-i", ejecucion.path()}) == 0;
    };
    if (!inmutable(true))
        GTEST_SKIP() << "chattr +i no se admite aquí";
    // The answer is kept and checked later, so that the flag is taken off first. A folder still
    // marked immutable could not be deleted when the test ends.
    const bool enUso = Arranque::instanciaEnUso();
    ASSERT_TRUE(inmutable(false));
    EXPECT_TRUE(enUso);
}

// A restore the backup tool left half placed in the data is taken to its end before the data is
// opened, and the user is told; one that runs now, or cannot be taken to its end, stops the start.
TEST_F(StartUp, ARestoreLeftHalfPlacedIsFinishedBeforeTheDataOpens) {
    Arranque start;
    start.preparaRutas(QString());
    const QString db = folder.filePath("datos/db");
    folder.writeFile("datos/db/alumnos.txt", "viejo");
    // alumnos.txt is already there with an old text and notas.txt is not, so finishing the restore
    // has to replace one file and add another.
    restauracionMatada(db, {{"alumnos.txt", "nuevo"}, {"notas.txt", "nuevas"}}, 1);
    const QStringList avisos = start.terminaRestauraciones();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().startsWith(QStringLiteral("La restauración de la copia en %1 se interrumpió").arg(db)))
        << avisos.first().toStdString();
    EXPECT_TRUE(avisos.first().contains("se ha terminado"));
    EXPECT_EQ(folder.readFile("datos/db/alumnos.txt"), "nuevo");
    EXPECT_EQ(folder.readFile("datos/db/notas.txt"), "nuevas");
    // Nothing is left to finish, so a second call gives no notice.
    EXPECT_TRUE(start.terminaRestauraciones().isEmpty());

    restauracionMatada(db, {{"alumnos.txt", "otro"}}, 0);
    {
        // The lock file stands beside the data folder and carries its name, so db gives
        // .db.restaurando.lock. The inner block releases it at its end.
        QLockFile enCurso(folder.filePath("datos/.db.restaurando.lock"));
        ASSERT_TRUE(enCurso.tryLock(0));
        try {
            // With the lock held the call must throw. Reaching the next line means that the
            // running restore was ignored.
            start.terminaRestauraciones();
            ADD_FAILURE() << "the start goes on over a restore that runs";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Se está restaurando una copia en")) << e.what();
        }
        // The text is still that of the first restore, not "otro": the refusal moved no file.
        EXPECT_EQ(folder.readFile("datos/db/alumnos.txt"), "nuevo");
    }
}

TEST_F(StartUp, AFirstRunCreatesTheSharedDataWithAdminAndEveryOption) {
    Arranque start;
    // The steps run in the order of a real start: paths, then engine, then data. Here
    // preparaDatos() returns true because it creates the data; the second call below returns
    // false.
    start.preparaRutas(QString());
    EXPECT_EQ(rutas().dirprograma, QDir(folder.filePath("datos")).absolutePath());
    start.preparaMotor();
    EXPECT_TRUE(start.preparaDatos());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("datos/db/datos.sqlite")));
    EXPECT_TRUE(QDir(rutas().dirtemporal).exists());
    for (const char* sub : {"fotos", "word", "remesas", "REPORT", "exportar"})
        EXPECT_TRUE(QDir(folder.filePath("datos")).exists(sub)) << sub;

    engine::Database& shared = start.session()->database(kAliasComun);
    engine::Table usuarios(shared, "usuarios.db");
    usuarios.open();
    ASSERT_EQ(usuarios.recordCount(), 1);
    EXPECT_EQ(usuarios.field("Usuario").asString(), "ADMIN");
    // The empty password is stored as a hash too, not as an empty field.
    EXPECT_TRUE(isPasswordHash(usuarios.field("Clave").asString()));
    EXPECT_TRUE(verifyPassword(usuarios.field("Clave").asString(), ""));

    engine::Table opciones(shared, "opciones.db");
    opciones.open();
    EXPECT_EQ(opciones.recordCount(), opcionesPrograma().size());
    engine::Table derechos(shared, "derechos.DB");
    derechos.open();
    EXPECT_EQ(derechos.recordCount(), opcionesPrograma().size());
    // Counts the rows where both B and V are S. With one user and one row per option, a count
    // equal to the number of options means that ADMIN has both rights on each of them.
    int granted = 0;
    for (derechos.first(); !derechos.eof(); derechos.next())
        granted += derechos.field("B").asString() == "S" && derechos.field("V").asString() == "S";
    EXPECT_EQ(granted, opcionesPrograma().size());

    // The alias of the shared folder is kept in the engine's configuration file.
    engine::Session later;
    EXPECT_EQ(later.aliasParams(kAliasComun).value(0), "PATH=" + rutas().carpetaComun());

    // A second start changes nothing.
    EXPECT_FALSE(start.preparaDatos());
    // The tables have been open since before the second call, so they are refreshed before their
    // rows are counted again.
    usuarios.refresh();
    opciones.refresh();
    EXPECT_EQ(usuarios.recordCount(), 1);
    EXPECT_EQ(opciones.recordCount(), opcionesPrograma().size());
}

TEST_F(StartUp, AnEngineConfigurationItCannotTrustStopsTheStartAndStaysAsItIs) {
    struct Case {
        const char *name;
        QByteArray contents; // empty: a folder where the file should be, which cannot be read
        const char *message; // part of the message
    };
    // The damaged contents give their length, 12, because they begin with a zero byte: without it
    // QByteArray would stop there and be empty, which in this table means a folder.
    const Case cases[] = {
        {"unreadable", {}, "No se puede leer la configuración del motor de base de datos (No se puede leer "},
        {"without the shared alias", "[pumbrel]\nPATH=/datos/db2014\nDRIVER=POSTGRES\n",
         "no tiene el alias pumbrel_ini de los datos comunes."},
        {"damaged", QByteArray("\x00\x13\xff\xfe\x01garbage", 12),
         "no tiene el alias pumbrel_ini de los datos comunes."},
        {"with the server's password",
         "[pumbrel_ini]\nPATH=/datos/db\nDRIVER=POSTGRES\nHOST=servidor\nUSER=academia\nPASSWORD=secreto\n",
         "guarda la contraseña del servidor (PASSWORD=) en el alias pumbrel_ini, y no se admite: quite esa línea y "
         "ponga la contraseña en el fichero .pgpass del usuario."},
    };
    const QString config = engine::Session::defaultConfigPath();
    for (const Case &c : cases) {
        // The first case leaves a folder at the path of the file, and the next one could not write
        // its file there unless it was removed.
        QDir(folder.filePath("config")).removeRecursively();
        if (c.contents.isEmpty()) {
            QDir().mkpath(config);
        } else {
            QDir().mkpath(QFileInfo(config).path());
            // The file closes at the end of this block, so its contents are on disk before the
            // start reads them.
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        Arranque start;
        start.preparaRutas(QString());
        try {
            start.preparaMotor();
            ADD_FAILURE() << c.name << ": the start went on";
        } catch (const std::runtime_error &e) {
            // Only a part is compared, since the full message can carry paths that change from run
            // to run.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message))) << c.name << ": " << e.what();
        }
        // A failed start must leave no current session, or the next case would begin with it.
        EXPECT_EQ(engine::Session::current(), nullptr) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("datos/db/datos.sqlite"))) << c.name; // no new ADMIN
        if (c.contents.isEmpty()) {
            EXPECT_TRUE(QFileInfo(config).isDir()) << c.name;
        } else {
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Byte for byte equality shows that the start did not rewrite the file, not even to
            // repair it.
            EXPECT_EQ(file.readAll(), c.contents) << c.name;
        }
    }
}

TEST_F(StartUp, TheDataRootIsTheVariableThenAPortableFolderThenTheUsersData) {
    // While the variable is set, the program's folder given as argument does not count.
    EXPECT_EQ(raizDatos("/opt/pumbrel"), QDir(folder.filePath("datos")).absolutePath());
    ScopedEnvironment none("PUMBREL_DIR", std::nullopt);
    ScopedEnvironment data("XDG_DATA_HOME", folder.filePath("share"));
    // The db folder inside is what makes a program folder portable. "instalado" has none, so the
    // last check falls back to XDG_DATA_HOME with /pumbrel added.
    QDir().mkpath(folder.filePath("portable/db"));
    EXPECT_EQ(raizDatos(folder.filePath("portable")), QDir(folder.filePath("portable")).absolutePath());
    EXPECT_EQ(raizDatos(folder.filePath("instalado")), folder.filePath("share") + "/pumbrel");
}

TEST_F(StartUp, PrintSettingsReadTheirDefaultsAndCustomPaperOnlyWhenChosen) {
    IniFile ini(ficheroIniEscritorio());
    ini.writeString("Listados", "Ancho", "200");
    ini.writeString("Listados", "Alto", "280");
    ini.writeString("Impresoras", "Listados", "HP LaserJet");
    // The settings are read from the file and not from this object, so each change has to be saved
    // before cargaAjustesImpresion() is called.
    ASSERT_TRUE(ini.save());
    Arranque start;
    start.cargaAjustesImpresion();
    // No Papel was written, so the kind is 0 and the stored 200 by 280 is ignored.
    EXPECT_EQ(ajustesimpresion().papel, 0);
    EXPECT_EQ(ajustesimpresion().ancho, 0); // custom sizes count only with paper kind 2
    EXPECT_TRUE(ajustesimpresion().visualizar);
    EXPECT_FALSE(ajustesimpresion().borrador);
    EXPECT_EQ(ajustesimpresion().impresoraListados, "HP LaserJet");
    ini.writeString("Listados", "Papel", "2");
    ASSERT_TRUE(ini.save());
    // Loading again replaces the earlier values, and with kind 2 the same stored sizes now count.
    start.cargaAjustesImpresion();
    EXPECT_EQ(ajustesimpresion().ancho, 200);
    EXPECT_EQ(ajustesimpresion().alto, 280);
}

} // namespace
