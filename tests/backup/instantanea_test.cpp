/*
 * Backs up folders holding SQLite databases or PostgreSQL courses and reads the archives back with
 * independent tools. Most tests take the same path: a script or helper leaves the source in an
 * awkward state, comprimirCopia writes the archive described by a PeticionCompresion, and unzip
 * with python or pg_restore shows what it really contains. Two tests go straight to
 * InstantaneaCopia and esCarpetaDeServidor instead. The sources live in temporary folders, and the
 * course test is skipped when no test server is named.
 */
#include "backup/compresion_copia.h"
#include "backup/instantanea.h"

#include "herramientas.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Another desktop that keeps writing rows into a course's database, one transaction per row,
// until it is stopped. It says "empezado" once its first rows are committed.
const char* kEscritor = R"(
import sqlite3, sys
con = sqlite3.connect(sys.argv[1], timeout=30, isolation_level=None)
con.execute('PRAGMA journal_mode=' + sys.argv[2])
con.execute('PRAGMA synchronous=NORMAL')
con.execute('CREATE TABLE IF NOT EXISTS recibos (id INTEGER PRIMARY KEY, texto TEXT)')
n = 0
while True:
    n += 1
    con.execute('BEGIN IMMEDIATE')
    con.execute('INSERT INTO recibos (texto) VALUES (?)', ('recibo %d ' % n + 'x' * 200,))
    con.execute('COMMIT')
    if n == 300:
        print('empezado', flush=True)
)";

// Prints the integrity check and the row count on one line, such as "ok 50", so one comparison
// covers both. Opening a database this way also lets SQLite recover from a journal lying beside
// it, which may change the files.
const char* kLector = R"(
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
print(con.execute('PRAGMA integrity_check').fetchone()[0], con.execute('SELECT count(*) FROM recibos').fetchone()[0])
)";

// The names are sorted before joining, so the tests do not depend on the order of entries in the
// archive. If python fails, its error text comes back instead and the comparison fails.
QString entradas(const QString& zip)
{
    return ejecutar("python3", {"-c", "import sys, zipfile; print(' '.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))", zip})
        .salida.trimmed();
}

// Takes the second word of the reader's line, so "ok 300" gives 300. A missing or non-numeric word
// gives 0, which the caller's minimum then rejects.
int filasConfirmadas(const QString& base)
{
    return ejecutar("python3", {"-c", kLector, base}).salida.split(' ').value(1).trimmed().toInt();
}

} // namespace

// The writer keeps committing while the backup runs, so the exact number of archived rows cannot
// be known; the test can only demand a sound database with at least the rows counted beforehand.
TEST(InstantaneaCopia, ADatabaseBeingWrittenIsArchivedWholeWithEveryCommittedRow) {
    TempFolder origen;
    TempFolder destino;
    const QString base = origen.filePath("db/pumbrel.db");
    // Comes before the writer starts, because SQLite creates the database file but not the folder
    // around it.
    origen.writeFile("db/notas.txt", "notas");
    QProcess escritor;
    escritor.start("python3", {"-c", kEscritor, base, "wal"});  // the engine's journal mode
    // The script loops for ever, so it has to be killed on each way out, including an ASSERT that
    // returns early. Being declared after escritor, the guard runs before the process object is
    // destroyed.
    const auto parar = qScopeGuard([&] {
        escritor.kill();
        escritor.waitForFinished();
    });
    // The script prints its word only at row 300, after that commit, so output here means 300 rows
    // are already in the database.
    ASSERT_TRUE(escritor.waitForReadyRead(60000)) << escritor.readAllStandardError().toStdString();
    // Counted before the backup begins: these rows must be in the archive, while later ones may or
    // may not be.
    const int antes = filasConfirmadas(base);
    ASSERT_GE(antes, 300);

    PeticionCompresion peticion;
    peticion.especificaciones = {origen.filePath("db/*.*")};
    peticion.destino = destino.filePath("copia.zip");
    const ResultadoCompresion r = comprimirCopia(peticion, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(QFile::exists(base + "-wal"));  // it was live all along

    EXPECT_EQ(entradas(peticion.destino), "notas.txt pumbrel.db");  // never its -wal or -shm
    const SalidaHerramienta extraido = ejecutar("unzip", {"-o", "-q", peticion.destino, "-d", destino.filePath("x")});
    ASSERT_EQ(extraido.codigo, 0) << extraido.salida.toStdString();
    // Split in two because the first word must match exactly and the count only has a lower limit.
    const QStringList leido = ejecutar("python3", {"-c", kLector, destino.filePath("x/pumbrel.db")}).salida.trimmed().split(' ');
    EXPECT_EQ(leido.value(0), "ok");
    EXPECT_GE(leido.value(1).toInt(), antes);
}

// A desktop killed in the middle of a transaction, whose changed pages already reached the
// database's file (a small cache spills them): it leaves a hot journal, or uncommitted frames in
// its -wal, beside 50 committed rows.
const char* kEscritorMatado = R"(
import os, sqlite3, sys
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute('PRAGMA journal_mode=' + sys.argv[2])
con.execute('PRAGMA wal_autocheckpoint=0')
con.execute('CREATE TABLE recibos (id INTEGER PRIMARY KEY, texto TEXT)')
con.execute('BEGIN')
for n in range(50):
    con.execute('INSERT INTO recibos (texto) VALUES (?)', ('recibo %d ' % n + 'x' * 200,))
con.execute('COMMIT')
con.execute('PRAGMA cache_size=2')
con.execute('BEGIN')
for n in range(3000):
    con.execute('INSERT INTO recibos (texto) VALUES (?)', ('a medias %d ' % n + 'y' * 200,))
con.execute('UPDATE recibos SET texto = ? WHERE id <= 50', ('cambiado',))
os.kill(os.getpid(), 9)
)";

// The two modes fail in different ways if only the main file is copied. In delete mode it holds
// uncommitted pages that the journal must undo; in wal mode automatic checkpoints are off, so the
// 50 committed rows are still in the -wal and would be lost.
TEST(InstantaneaCopia, ADatabaseLeftWithAHotJournalIsArchivedAtItsLastCommit) {
    for (const char* modo : {"delete", "wal"}) {
        SCOPED_TRACE(modo);
        TempFolder origen;
        TempFolder destino;
        const QString base = origen.filePath("db/datos.sqlite");
        QDir().mkpath(origen.filePath("db"));
        // The script ends by killing itself, so its exit code says nothing. The journal checked
        // next is the proof that it got as far as the open transaction.
        ejecutar("python3", {"-c", kEscritorMatado, base, modo});
        ASSERT_TRUE(QFile::exists(base + (QString(modo) == "wal" ? "-wal" : "-journal")));

        PeticionCompresion peticion;
        peticion.especificaciones = {origen.filePath("db/*.*")};
        peticion.destino = destino.filePath("copia.zip");
        const ResultadoCompresion r = comprimirCopia(peticion, {});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The journal stays out of the archive, since the archived database already stands at its
        // last commit.
        EXPECT_EQ(entradas(peticion.destino), "datos.sqlite");
        ASSERT_EQ(ejecutar("unzip", {"-o", "-q", peticion.destino, "-d", destino.filePath("x")}).codigo, 0);
        // The 50 committed rows remain and none of the 3000 from the unfinished transaction; any
        // other count means the recovery was wrong or missing.
        EXPECT_EQ(ejecutar("python3", {"-c", kLector, destino.filePath("x/datos.sqlite")}).salida.trimmed(), "ok 50");
        // The source holds the same committed rows: the backup changed nothing SQLite's own
        // recovery would not.
        EXPECT_EQ(ejecutar("python3", {"-c", kLector, base}).salida.trimmed(), "ok 50");
    }
}

// A source the backup cannot write (a read-only medium): the database and its journal are
// recovered in a private copy, and the source is left as it is.
TEST(InstantaneaCopia, AHotJournalOnAReadOnlySourceIsRecoveredInAPrivateCopy) {
    TempFolder origen;
    TempFolder destino;
    const QString carpeta = origen.filePath("db");
    const QString base = origen.filePath("db/datos.sqlite");
    QDir().mkpath(carpeta);
    // Delete mode is the hard case here: a hot journal has to be rolled back into the database
    // file before its rows can be read, and this source allows no writing.
    ejecutar("python3", {"-c", kEscritorMatado, base, "delete"});
    ASSERT_TRUE(QFile::exists(base + "-journal"));
    const auto leeBytes = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Both files are read before SQLite opens the database again, because opening it would roll
    // the journal back and change them.
    const QByteArray antes = leeBytes(base);
    const QByteArray diarioAntes = leeBytes(base + "-journal");
    // Read-only for whoever runs the tests, root included (chattr), or the case cannot be made here.
    const QStringList inmutables{base, base + "-journal", carpeta};
    // Permissions go first, because a file with the immutable flag refuses any change to them.
    QFile(carpeta).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const QString& ruta : {base, base + "-journal"})
        QFile(ruta).setPermissions(QFileDevice::ReadOwner);
    // Without the privilege or the tool this fails, and the permission bits alone must then do the
    // job, which they do for an ordinary user.
    const bool conChattr = ejecutar("chattr", QStringList{"+i"} + inmutables).codigo == 0;
    // Undone in reverse: the flag comes off before the permissions can change, and the folder must
    // be writable again before origen deletes its contents. The guard is declared after origen, so
    // it runs first.
    const auto devuelve = qScopeGuard([&] {
        if (conChattr)
            ejecutar("chattr", QStringList{"-i"} + inmutables);
        QFile(carpeta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // Permission bits do not stop root, so only a real attempt to create a file tells whether the
    // folder is read-only. When it succeeds the file is removed and the test skipped.
    QFile prueba(carpeta + "/escribible");
    if (prueba.open(QIODevice::WriteOnly)) {
        prueba.remove();
        GTEST_SKIP() << "no se puede dejar una carpeta de solo lectura para quien ejecuta las pruebas";
    }

    PeticionCompresion peticion;
    peticion.especificaciones = {origen.filePath("db/*.*")};
    peticion.destino = destino.filePath("copia.zip");
    const ResultadoCompresion r = comprimirCopia(peticion, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(ejecutar("unzip", {"-o", "-q", peticion.destino, "-d", destino.filePath("x")}).codigo, 0);
    EXPECT_EQ(ejecutar("python3", {"-c", kLector, destino.filePath("x/datos.sqlite")}).salida.trimmed(), "ok 50");
    // Equal bytes, and not just equal rows, show that the rollback happened somewhere else.
    EXPECT_EQ(leeBytes(base), antes);
    EXPECT_EQ(leeBytes(base + "-journal"), diarioAntes);
}

// A database is known by its content, not by its extension: falso.db holds plain text, so it and
// its -wal are archived as ordinary files, while a -wal beside a real database is not.
TEST(InstantaneaCopia, OnlyRealDatabasesAreCopiedAndTheirCompanionsLeftOut) {
    TempFolder origen;
    origen.writeFile("db/alumnos.db-wal", "no es de una base");
    origen.writeFile("db/falso.db", "texto que no es una base");
    origen.writeFile("db/falso.db-wal", "se archiva: falso.db no es una base");
    ASSERT_EQ(ejecutar("python3", {"-c", "import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute('CREATE TABLE t (a)')",
                                   origen.filePath("db/alumnos.db")}).codigo, 0);
    QList<ArchivoZip> archivos = archivosDeSeleccion({origen.filePath("db")}, {});
    InstantaneaCopia instantanea;
    // Works on the list in place: it takes entries out and fills in copia where a copy was made.
    ASSERT_TRUE(instantanea.preparar(archivos, {origen.filePath("db")}, {})) << instantanea.error().toStdString();
    QStringList nombres;
    for (const ArchivoZip& a : archivos) {
        nombres << a.nombre;
        // Both sides are false for alumnos.db, which must have a copy, and true for the two
        // falso.db files, which must not.
        EXPECT_EQ(a.copia.isEmpty(), a.nombre != "alumnos.db") << a.nombre.toStdString();
    }
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{"alumnos.db", "falso.db", "falso.db-wal"}));
}

TEST(InstantaneaCopia, ACourseOnTheServerIsArchivedAsADumpOfItsSchema) {
    if (!testserver::serverNamed())
        GTEST_SKIP() << "sin servidor PostgreSQL de pruebas";
    const QString esquema = testserver::newSchema();
    TempFolder origen;
    const QString carpeta = origen.filePath("db2014");
    // The folder is left empty, so the single archived file counted below can only be the dump.
    QDir().mkpath(carpeta);
    const QStringList alias = testserver::postgresAliasParams(carpeta, esquema);
    const SalidaHerramienta creado = creaCursoEnServidor(esquema);
    ASSERT_EQ(creado.codigo, 0) << creado.salida.toStdString();

    TempFolder destino;
    PeticionCompresion peticion;
    peticion.especificaciones = {carpeta + "/*.*"};
    peticion.destino = destino.filePath("copia.zip");
    // The first alias belongs to another folder, so the right one has to be found by its PATH and
    // not by its position.
    peticion.aliases = {{"PATH=/otra/carpeta"}, alias};
    const ResultadoCompresion r = comprimirCopia(peticion, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 1);
    EXPECT_EQ(entradas(peticion.destino), esquema + ".dump");

    // The dump loads back into a fresh schema of that name with the same rows.
    testserver::dropSchema(esquema);
    const QString volcado = destino.filePath(esquema + ".dump");
    ASSERT_EQ(ejecutar("unzip", {"-q", peticion.destino, "-d", destino.path()}).codigo, 0);
    // The schema was dropped before this, so the dump has to create it again by itself. With
    // --no-password a server that asks for one causes an error instead of a prompt that would hang
    // the test.
    const SalidaHerramienta cargado = ejecutar("pg_restore", {"--no-password", "-h", qEnvironmentVariable("PUMBREL_TEST_PG_HOST"),
                                                              "-p", qEnvironmentVariable("PUMBREL_TEST_PG_PORT"), "-U",
                                                              qEnvironmentVariable("PUMBREL_TEST_PG_USER"), "-d",
                                                              qEnvironmentVariable("PUMBREL_TEST_PG_DATABASE"), volcado});
    EXPECT_EQ(cargado.codigo, 0) << cargado.salida.toStdString();
    // The codes 1 to 250 add up to 250 * 251 / 2 = 31375, so a changed or repeated code shows even
    // when the count is right.
    EXPECT_EQ(psqlPrueba(QStringLiteral("SELECT count(*), sum(codigo) FROM %1.alumnos").arg(esquema)).salida.trimmed(), "250|31375");
    testserver::dropSchema(esquema);
}

TEST(InstantaneaCopia, AServerThatCannotBeReachedStopsTheBackupWithItsReason) {
    TempFolder origen;
    origen.writeFile("db2014/notas.txt", "n");
    TempFolder destino;
    PeticionCompresion peticion;
    peticion.especificaciones = {origen.filePath("db2014/*.*")};
    peticion.destino = destino.filePath("copia.zip");
    // Nothing normally listens on port 1 of the local machine, so the connection is refused at
    // once. The alias gives no schema, and the error is expected to use the folder's name, db2014.
    peticion.aliases = {{"PATH=" + origen.filePath("db2014"), "DRIVER=POSTGRES", "HOST=127.0.0.1", "PORT=1", "USER=nadie"}};
    const ResultadoCompresion r = comprimirCopia(peticion, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("No se puede volcar el esquema db2014 del servidor: ")) << r.error.toStdString();
    // A failed dump must not leave an archive that could be taken for a good backup.
    EXPECT_FALSE(QFile::exists(peticion.destino));
}

TEST(InstantaneaCopia, AFolderIsAServersWhenItsAliasNamesAPostgresServer) {
    // The second PATH ends in a slash and must still match the folder asked for without one.
    // /datos/db is also the beginning of /datos/db2014, so a comparison by prefix would give a
    // wrong answer.
    const QList<QStringList> aliases{{"PATH=/datos/db"}, {"PATH=/datos/db2014/", "DRIVER=POSTGRES", "HOST=servidor"}};
    EXPECT_TRUE(esCarpetaDeServidor("/datos/db2014", aliases));
    EXPECT_FALSE(esCarpetaDeServidor("/datos/db", aliases));
    EXPECT_FALSE(esCarpetaDeServidor("/datos/db2015", aliases));
}
