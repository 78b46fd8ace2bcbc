#include "backup/compresion_copia.h"
#include "backup/escritor_zip.h"
#include "backup/restauracion.h"
#include "data/diario_colocacion.h"
#include "engine/record_locks.h"
#include "shell/arranque.h"

#include "herramientas.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Course databases, each given as "path|marca|filas" (with "|wal": the rows stay in its -wal file,
// as a desktop that stopped without closing leaves them), each with `filas` rows of text `marca`.
const char *kCreaBases = R"(
import os, sqlite3, sys
abiertas = []
for d in sys.argv[1:]:
    ruta, marca, filas, *wal = d.split('|')
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    con = sqlite3.connect(ruta, isolation_level=None)
    con.execute('PRAGMA journal_mode=WAL')
    con.execute('PRAGMA wal_autocheckpoint=0')
    con.execute('CREATE TABLE IF NOT EXISTS alumnos (id INTEGER PRIMARY KEY, texto TEXT)')
    con.execute('BEGIN')
    for i in range(int(filas)):
        con.execute('INSERT INTO alumnos (texto) VALUES (?)', (marca + ' ' + 'x' * 300,))
    con.execute('COMMIT')
    if wal:
        abiertas.append(con)
    else:
        con.close()
if abiertas:
    os._exit(0)
)";

// "ok (filas, 'marca')" of each database as python reads them, one per line.
const char *kLeeBases = R"(
import sqlite3, sys
for ruta in sys.argv[1:]:
    con = sqlite3.connect(ruta)
    print(con.execute('PRAGMA integrity_check').fetchone()[0],
          con.execute("SELECT count(*), group_concat(DISTINCT substr(texto, 1, instr(texto, ' ') - 1)) FROM alumnos").fetchone())
)";

void creaBases(const QStringList &bases) {
    const SalidaHerramienta r = ejecutar("python3", QStringList{"-c", kCreaBases} + bases);
    ASSERT_EQ(r.codigo, 0) << r.salida.toStdString();
}

QStringList leeBases(const QStringList &rutas) {
    return ejecutar("python3", QStringList{"-c", kLeeBases} + rutas).salida.trimmed().split('\n');
}

QString estado(int filas, const char *marca) { return QStringLiteral("ok (%1, '%2')").arg(filas).arg(QLatin1String(marca)); }

const QStringList kBases{"alumnos.db", "recibos.db", "caja.db"};

// A backup of three course databases ("nueva"), and the data folder they restore over ("vieja").
class Restauracion : public testing::Test {
protected:
    void SetUp() override {
        QStringList nuevas, viejas;
        for (const QString &nombre : kBases) {
            nuevas << copia.filePath("db/" + nombre) + "|nueva|400";
            viejas << destino(nombre) + "|vieja|100";
        }
        for (const QString &nombre : kBases)
            viejas << destino(nombre) + "|vieja|50|wal";
        creaBases(nuevas);
        copia.writeFile("db/notas.txt", "notas nuevas");
        archivo = zips.filePath("copia.zip");
        const QList<ArchivoZip> archivos = archivosDeSeleccion({copia.filePath("db")}, {});
        ASSERT_TRUE(escribirZip(archivo, archivos, {}).ok);
        // The old ones keep part of their rows in their -wal: those rows are the old data too.
        creaBases(viejas);
        datos.writeFile("db/notas.txt", "notas viejas");
    }

    QString destino(const QString &nombre = {}) const { return datos.filePath("db/" + nombre); }
    QStringList rutas() const {
        QStringList r;
        for (const QString &nombre : kBases)
            r << destino(nombre);
        return r;
    }
    // Back to the state before the restore, for one more case.
    void deNuevo() {
        for (const TempFolder *carpeta : {&copia, &datos})
            for (const QString &sub : QDir(carpeta->path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                QDir(carpeta->filePath(sub)).removeRecursively();
        SetUp();
    }

    PeticionRestauracion peticion() const {
        PeticionRestauracion p;
        p.archivo = archivo;
        p.opciones.destino = destino();
        p.raizDatos = datos.path();
        return p;
    }

    void esperaViejos() const {
        EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(150, "vieja")));
        EXPECT_EQ(datos.readFile("db/notas.txt"), "notas viejas");
    }

    // The main program's lock of this run only: other programs of the machine may hold theirs.
    TempFolder ejecucion;
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", ejecucion.path()};
    TempFolder copia, zips, datos;
    QString archivo;
};

} // namespace

TEST_F(Restauracion, EveryDatabaseIsReplacedWholeAndItsOldLogRemoved) {
    QStringList colocados;
    AvisosRestauracion a;
    a.colocado = [&](const QString &ruta) { colocados << QFileInfo(ruta).fileName(); };
    const ResultadoRestauracion r = restaurarCopia(peticion(), a);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 4);
    colocados.sort();
    EXPECT_EQ(colocados, (QStringList{"alumnos.db", "caja.db", "notas.txt", "recibos.db"}));
    EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(400, "nueva")));
    for (const QString &ruta : rutas())
        EXPECT_FALSE(QFile::exists(ruta + "-wal"));
    EXPECT_EQ(datos.readFile("db/notas.txt"), "notas nuevas");
    // No staging folder is left behind.
    EXPECT_EQ(QDir(datos.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"db"});
}

// A restore killed half way leaves its staging folder and the lock file of a dead process; the
// next restore into that destination removes the staging folders of its own name pattern, and
// none while another restore into it runs.
TEST_F(Restauracion, StagingFoldersOfAKilledRestoreGoAtTheNextRestoreButNotWhileAnotherRuns) {
    const QString bloqueo = datos.filePath(".db.restaurando.lock");
    const QString viejo = ".db.restaurando-Ab12Cd";
    datos.writeFile(viejo + "/alumnos.db", "a medias");
    const QStringList ajenos{".db.restaurando-mio", ".dbx.restaurando-Ab12Cd", "db.restaurando-Ab12Cd"};
    for (const QString &ajeno : ajenos)
        datos.writeFile(ajeno + "/x", "no es de una restauración en db");
    {
        QLockFile otra(bloqueo);
        ASSERT_TRUE(otra.tryLock(0));
        const ResultadoRestauracion r = restaurarCopia(peticion());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.enUso);
        EXPECT_TRUE(r.error.contains("otra restauración está en curso")) << r.error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(datos.filePath(viejo + "/alumnos.db")));
        esperaViejos();
        // The lock as the killed restore left it: its process is gone.
        QFile archivo(bloqueo);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        QByteArrayList lineas = archivo.readAll().split('\n');
        archivo.close();
        otra.unlock();
        QProcess muerto;
        muerto.start("true", {});
        ASSERT_TRUE(muerto.waitForStarted());
        lineas[0] = QByteArray::number(muerto.processId());
        ASSERT_TRUE(muerto.waitForFinished());
        datos.writeFile(".db.restaurando.lock", lineas.join('\n'));
    }
    const ResultadoRestauracion r = restaurarCopia(peticion());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(datos.filePath(viejo)));
    for (const QString &ajeno : ajenos)
        EXPECT_EQ(datos.readFile(ajeno + "/x"), "no es de una restauración en db") << ajeno.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bloqueo));
    EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(400, "nueva")));
}

TEST_F(Restauracion, EntriesOfOneNameInSeveralFoldersRestoreFlatAsTheFirstAndReportTheOthers) {
    const QString dos = zips.filePath("dos.zip");
    ASSERT_TRUE(escribirZip(dos, {{copia.filePath("db/notas.txt"), "db/notas.txt", {}}, {copia.filePath("db/alumnos.db"), "db2014/notas.txt", {}}},
                            {}).ok);
    PeticionRestauracion p = peticion();
    p.archivo = dos;
    const ResultadoRestauracion r = restaurarCopia(p);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 1);
    EXPECT_EQ(r.repetidas, QStringList{"db2014/notas.txt"});
    EXPECT_EQ(datos.readFile("db/notas.txt"), "notas nuevas");
}

TEST_F(Restauracion, AFilePartWayThatCannotBePutInPlacePutsTheOldOnesBack) {
    const QString tres = zips.filePath("tres.zip");
    ASSERT_TRUE(escribirZip(tres,
                            {{copia.filePath("db/alumnos.db"), "alumnos.db", {}},
                             {copia.filePath("db/caja.db"), "caja.db", {}},
                             {copia.filePath("db/notas.txt"), "notas.txt", {}},
                             {copia.filePath("db/recibos.db"), "recibos.db", {}}},
                            {})
                    .ok);
    PeticionRestauracion p = peticion();
    p.archivo = tres;
    QStringList colocados;
    AvisosRestauracion a;
    a.colocado = [&](const QString &ruta) {
        colocados << QFileInfo(ruta).fileName();
        // Once the second is in place, the third one's place is taken by a folder with a file of
        // its own: no rename can go there.
        if (colocados.size() == 2) {
            ASSERT_TRUE(QFile::remove(destino("notas.txt")));
            datos.writeFile("db/notas.txt/dentro.txt", "notas viejas");
        }
    };
    const ResultadoRestauracion r = restaurarCopia(p, a);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(colocados, (QStringList{"alumnos.db", "caja.db"}));
    EXPECT_EQ(r.archivos, 0);
    EXPECT_TRUE(r.error.startsWith("No se puede")) << r.error.toStdString();
    EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(150, "vieja")));
    EXPECT_EQ(datos.readFile("db/notas.txt/dentro.txt"), "notas viejas");
    EXPECT_EQ(QDir(datos.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"db"});

    // A folder in the place of a file is found before anything is put in place.
    colocados.clear();
    a.colocado = [&](const QString &ruta) { colocados << QFileInfo(ruta).fileName(); };
    const ResultadoRestauracion antes = restaurarCopia(p, a);
    EXPECT_FALSE(antes.ok);
    EXPECT_TRUE(antes.error.contains("hay una carpeta con ese nombre")) << antes.error.toStdString();
    EXPECT_TRUE(colocados.isEmpty());
    EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(150, "vieja")));
}

TEST_F(Restauracion, AFolderLinkedOutOfTheDestinationIsNeverWrittenThrough) {
    TempFolder fuera;
    ASSERT_TRUE(QFile::link(fuera.path(), destino("enlace")));
    const QString conEnlace = zips.filePath("enlace.zip");
    ASSERT_TRUE(escribirZip(conEnlace,
                            {{copia.filePath("db/notas.txt"), "enlace/notas.txt", {}},
                             {copia.filePath("db/notas.txt"), "enlace/sub/otra.txt", {}},
                             {copia.filePath("db/caja.db"), "caja.db", {}}},
                            {})
                    .ok);
    PeticionRestauracion p = peticion();
    p.archivo = conEnlace;
    p.opciones.recrearCarpetas = true;
    const ResultadoRestauracion r = restaurarCopia(p);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rechazadas, (QStringList{"enlace/notas.txt", "enlace/sub/otra.txt"}));
    EXPECT_EQ(r.archivos, 1);
    EXPECT_TRUE(QDir(fuera.path()).isEmpty());
    EXPECT_EQ(leeBases({destino("caja.db")}), QStringList{estado(400, "nueva")});
}

TEST_F(Restauracion, AWrongPasswordOrADamagedDatabaseChangesNothing) {
    // The notes are archived in clear and the databases with a password: the wrong password
    // fails only after the notes were extracted.
    const QString mixto = zips.filePath("mixto.zip");
    ASSERT_EQ(ejecutar("zip", {"-q", "-j", mixto, copia.filePath("db/notas.txt")}).codigo, 0);
    ASSERT_EQ(ejecutar("zip", {"-q", "-j", "-P", "secreta", mixto, copia.filePath("db/alumnos.db")}).codigo, 0);
    PeticionRestauracion p = peticion();
    p.archivo = mixto;
    p.opciones.contrasena = "mala";
    ResultadoRestauracion r = restaurarCopia(p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.archivos, 0);
    esperaViejos();

    // A database whose pages were damaged after the header.
    TempFolder danada;
    creaBases({danada.filePath("alumnos.db") + "|nueva|400"});
    QFile f(danada.filePath("alumnos.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4096 * 3 + 100);
    f.write(QByteArray(9000, '\x5a'));
    f.close();
    p.archivo = zips.filePath("danada.zip");
    ASSERT_TRUE(escribirZip(p.archivo, {{danada.filePath("alumnos.db"), "alumnos.db", {}}, {copia.filePath("db/notas.txt"), "notas.txt", {}}}, {}).ok);
    p.opciones.contrasena.clear();
    r = restaurarCopia(p);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("La base de datos alumnos.db de la copia está dañada")) << r.error.toStdString();
    esperaViejos();
}

// Whatever its first bytes, a file that takes the place of one of the data's databases (by the
// engine's names, by its header, or because the file it replaces is one) must open and pass the
// integrity check; otherwise nothing is restored and the old database stays.
TEST_F(Restauracion, AFileThatIsNoSoundDatabaseNeverTakesThePlaceOfOne) {
    creaBases({destino("datos.sqlite") + "|vieja|50"});
    TempFolder buenas;
    creaBases({buenas.filePath("datos.sqlite") + "|nueva|400"});
    QFile buena(buenas.filePath("datos.sqlite"));
    ASSERT_TRUE(buena.open(QIODevice::ReadOnly));
    const QByteArray sana = buena.readAll();
    QByteArray primerBit = sana;
    primerBit[0] = char(primerBit[0] ^ 0x01);
    struct Caso {
        const char *nombre;
        const char *entrada;
        QByteArray contenido;
    };
    const Caso casos[] = {
        {"primer bit cambiado", "datos.sqlite", primerBit},
        {"vacía", "datos.sqlite", {}},
        {"cortada", "datos.sqlite", sana.left(sana.size() / 2)},
        {"texto", "bloqueos.sqlite", "no es una base de datos"},
        {"en el sitio de otra base", "alumnos.db", primerBit},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TempFolder danada;
        danada.writeFile(c.entrada, c.contenido);
        PeticionRestauracion p = peticion();
        p.archivo = zips.filePath("danada.zip");
        ASSERT_TRUE(escribirZip(p.archivo, {{danada.filePath(c.entrada), c.entrada, {}}, {copia.filePath("db/notas.txt"), "notas.txt", {}}}, {}).ok);
        const ResultadoRestauracion r = restaurarCopia(p);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("La base de datos %1 de la copia está dañada").arg(c.entrada))) << r.error.toStdString();
        esperaViejos();
        EXPECT_EQ(leeBases({destino("datos.sqlite")}), QStringList{estado(50, "vieja")});
    }
}

// The archive's declared size, with some room to spare, must fit on the destination's disk: a
// restore that cannot is refused before a file is extracted.
TEST_F(Restauracion, ARestoreThatCannotFitOnTheDiskIsRefusedBeforeItStarts) {
    qint64 declarado = 0;
    for (const QString &nombre : kBases + QStringList{"notas.txt"})
        declarado += QFileInfo(copia.filePath("db/" + nombre)).size();
    for (const qint64 libre : {declarado, declarado + (qint64(10) << 20), qint64(0)}) {
        QStringList preguntados;
        AvisosRestauracion a;
        a.extraccion.espacioLibre = [&](const QString &carpeta) {
            preguntados << carpeta;
            return libre;
        };
        bool empezada = false;
        a.extraccion.inicio = [&](int, qint64, const QString &) { empezada = true; };
        const ResultadoRestauracion r = restaurarCopia(peticion(), a);
        EXPECT_FALSE(r.ok) << libre;
        EXPECT_FALSE(empezada);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("No hay espacio suficiente en %1").arg(QDir::toNativeSeparators(QDir::cleanPath(destino())))))
            << r.error.toStdString();
        ASSERT_EQ(preguntados.size(), 1);
        EXPECT_TRUE(preguntados.first().startsWith(datos.path())) << "the disk of the staging folder, beside the destination";
        esperaViejos();
    }
    AvisosRestauracion holgado;
    holgado.extraccion.espacioLibre = [&](const QString &) { return declarado * 2 + (qint64(20) << 20); };
    EXPECT_TRUE(restaurarCopia(peticion(), holgado).ok);
}

// A disk that fills up during the extraction (a file-size limit in a child process): the restore
// is refused naming the file, and nothing of the data changes.
TEST_F(Restauracion, ARestoreOntoADiskThatFillsUpIsRefusedAndChangesNothing) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder grandes;
    grandes.writeFile("fotos.bin", bytesAlAzar(2 << 20, 3));
    PeticionRestauracion p = peticion();
    p.archivo = zips.filePath("grande.zip");
    ASSERT_TRUE(zipSinComprimir(p.archivo, {{copia.filePath("db/notas.txt"), "notas.txt", {}}, {grandes.filePath("fotos.bin"), "fotos.bin", {}}}));
    const auto restauraConElDiscoLleno = [&] {
        limitaTamanoDeFicheros(512 << 10);
        const ResultadoRestauracion r = restaurarCopia(p);
        std::fputs(r.error.toUtf8().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(r.ok ? 0 : 3);
    };
    EXPECT_EXIT(restauraConElDiscoLleno(), testing::ExitedWithCode(3), "No se puede escribir .*fotos.bin");
    esperaViejos();
    EXPECT_FALSE(QFileInfo::exists(destino("fotos.bin")));
    EXPECT_EQ(QDir(datos.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"db"});
}

TEST_F(Restauracion, ARestoreKilledHalfWayLeavesEachDatabaseTheOldOrTheNewOne) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Caso {
        const char *momento;
        int extraidos; // killed when this file starts being extracted (0: never)
        int colocados; // killed once this many files are in place (0: never)
    };
    const Caso casos[] = {{"extrayendo", 2, 0}, {"colocando", 0, 1}, {"colocando", 0, 3}};
    for (const Caso &c : casos) {
        deNuevo();
        const PeticionRestauracion p = peticion();
        const auto restaurarYMorir = [&] {
            int extraidos = 0;
            int colocados = 0;
            AvisosRestauracion a;
            a.extraccion.archivo = [&](const QString &, const QString &) {
                if (++extraidos == c.extraidos)
                    std::raise(SIGKILL);
            };
            a.colocado = [&](const QString &) {
                if (++colocados == c.colocados)
                    std::raise(SIGKILL);
            };
            restaurarCopia(p, a);
            std::exit(0);
        };
        EXPECT_EXIT(restaurarYMorir(), testing::KilledBySignal(SIGKILL), "");
        int nuevas = 0;
        for (const QString &leido : leeBases(rutas())) {
            EXPECT_TRUE(leido == estado(150, "vieja") || leido == estado(400, "nueva")) << c.momento << ": " << leido.toStdString();
            nuevas += leido == estado(400, "nueva");
        }
        EXPECT_LE(nuevas, c.colocados) << c.momento;
        if (c.colocados == 0)
            esperaViejos();
    }
}

// A restore killed while it puts the files in place (a test hook stops it after k renames, as
// kill -9 would) is taken to its end by the next program that starts on the data: finished when
// every new file is still there to put in place, undone when one is missing or a roll back had
// begun. Each database is then the old one or the new one, all of them alike, the user is told
// which, and nothing of the restore is left behind. A recovery killed in its turn is taken up again.
TEST_F(Restauracion, ARestoreKilledWhilePlacingIsFinishedOrUndoneAtTheNextStart) {
    GTEST_FLAG_SET(death_test_style, "fast");
    using Desenlace = RestauracionPendiente::Desenlace;
    struct Caso {
        const char *nombre;
        int colocados;          // killed once this many files are in place (0: the journal is written)
        int devueltos;          // a rename fails at the third file; killed once this many are put back (-1: no failure)
        bool pierdeUnNuevo;     // a new file not yet in place is lost before the next start
        int recuperacionMuere;  // the first recovery is killed after this many renames (-1: never)
        bool porRestauracion;   // taken up by the next restore into the folder rather than by a start
        Desenlace esperado;
    };
    const Caso casos[] = {
        {"diario escrito", 0, -1, false, -1, false, Desenlace::Terminada},
        {"dos de cuatro", 2, -1, false, -1, false, Desenlace::Terminada},
        {"todos colocados", 4, -1, false, -1, false, Desenlace::Terminada},
        {"falta un archivo nuevo", 2, -1, true, -1, false, Desenlace::Deshecha},
        {"muere deshaciendo", -1, 1, false, -1, false, Desenlace::Deshecha},
        {"la recuperación también muere", 1, -1, false, 1, false, Desenlace::Terminada},
        {"la siguiente restauración", 2, -1, false, -1, true, Desenlace::Terminada},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        deNuevo();
        PeticionRestauracion p = peticion();
        p.archivo = zips.filePath("ordenada.zip");
        ASSERT_TRUE(escribirZip(p.archivo,
                                {{copia.filePath("db/alumnos.db"), "alumnos.db", {}},
                                 {copia.filePath("db/caja.db"), "caja.db", {}},
                                 {copia.filePath("db/notas.txt"), "notas.txt", {}},
                                 {copia.filePath("db/recibos.db"), "recibos.db", {}}},
                                {})
                        .ok);
        const auto restaurarYMorir = [&] {
            DiarioColocacion::pasoDePrueba = [&](DiarioColocacion::Paso paso, int n) {
                if ((paso == DiarioColocacion::Paso::Colocado && n == c.colocados) ||
                    (paso == DiarioColocacion::Paso::Devuelto && n == c.devueltos))
                    std::raise(SIGKILL);
            };
            AvisosRestauracion a;
            int colocados = 0;
            a.colocado = [&](const QString &) {
                if (++colocados == 2 && c.devueltos >= 0) {
                    QFile::remove(destino("notas.txt"));
                    datos.writeFile("db/notas.txt/dentro.txt", "notas viejas");
                }
            };
            restaurarCopia(p, a);
            std::exit(0);
        };
        EXPECT_EXIT(restaurarYMorir(), testing::KilledBySignal(SIGKILL), "");
        const QStringList preparaciones = QDir(datos.path()).entryList({".db.restaurando-*"}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(preparaciones.size(), 1);
        if (c.pierdeUnNuevo)
            ASSERT_TRUE(QFile::remove(datos.filePath(preparaciones.first() + "/nuevos/recibos.db")));
        if (c.recuperacionMuere >= 0) {
            const auto recuperarYMorir = [&] {
                DiarioColocacion::pasoDePrueba = [&](DiarioColocacion::Paso, int n) {
                    if (n == c.recuperacionMuere)
                        std::raise(SIGKILL);
                };
                recuperaRestauraciones(datos.path());
                std::exit(0);
            };
            EXPECT_EXIT(recuperarYMorir(), testing::KilledBySignal(SIGKILL), "");
        }

        QList<RestauracionPendiente> pendientes;
        if (c.porRestauracion) {
            QStringList lineas;
            AvisosRestauracion a;
            a.linea = [&](const QString &l) { lineas << l; };
            PeticionRestauracion soloNotas = p;
            soloNotas.opciones.cuales = OpcionesExtraccion::Cuales::Mascaras;
            soloNotas.opciones.mascaras = {"notas.txt"};
            const ResultadoRestauracion r = restaurarCopia(soloNotas, a);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            ASSERT_EQ(lineas.size(), 1);
            EXPECT_TRUE(lineas.first().contains("se ha terminado")) << lineas.first().toStdString();
        } else {
            pendientes = recuperaRestauraciones(datos.path());
            ASSERT_EQ(pendientes.size(), 1);
            EXPECT_EQ(pendientes.first().desenlace, c.esperado) << pendientes.first().mensaje().toStdString();
            EXPECT_EQ(pendientes.first().destino, QDir::cleanPath(destino()));
            EXPECT_TRUE(pendientes.first().mensaje().contains(c.esperado == Desenlace::Terminada ? "se ha terminado" : "se ha deshecho"))
                << pendientes.first().mensaje().toStdString();
        }
        if (c.esperado == Desenlace::Terminada) {
            EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(400, "nueva")));
            EXPECT_EQ(datos.readFile("db/notas.txt"), "notas nuevas");
        } else {
            EXPECT_EQ(leeBases(rutas()), QStringList(3, estado(150, "vieja")));
            EXPECT_EQ(datos.readFile(c.devueltos >= 0 ? "db/notas.txt/dentro.txt" : "db/notas.txt"), "notas viejas");
        }
        EXPECT_EQ(QDir(datos.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"db"});
        EXPECT_TRUE(recuperaRestauraciones(datos.path()).isEmpty());
    }
}

// A restore that runs now is left alone by a start on the same data, which is told to wait; a
// journal that names paths out of its folders is never followed.
TEST_F(Restauracion, AStartLeavesARunningRestoreAloneAndNeverFollowsAForeignJournal) {
    const QString preparacion = datos.filePath(".db.restaurando-Ab12Cd");
    datos.writeFile(".db.restaurando-Ab12Cd/nuevos/alumnos.db", "nueva");
    datos.writeFile(".db.restaurando-Ab12Cd/diario.json",
                    QStringLiteral(R"({"destino": "%1", "estado": "colocando", "archivos": [{"ruta": "alumnos.db", "anterior": false}], "carpetas": []})")
                        .arg(QDir::cleanPath(destino()))
                        .toUtf8());
    {
        QLockFile enCurso(datos.filePath(".db.restaurando.lock"));
        ASSERT_TRUE(enCurso.tryLock(0));
        const QList<RestauracionPendiente> pendientes = recuperaRestauraciones(datos.path());
        ASSERT_EQ(pendientes.size(), 1);
        EXPECT_EQ(pendientes.first().desenlace, RestauracionPendiente::Desenlace::EnCurso);
        EXPECT_TRUE(pendientes.first().mensaje().startsWith("Se está restaurando una copia en")) << pendientes.first().mensaje().toStdString();
        esperaViejos();
        EXPECT_TRUE(QFileInfo::exists(preparacion + "/diario.json"));
    }
    TempFolder fuera;
    fuera.writeFile("ajeno.txt", "de otro");
    datos.writeFile(".db.restaurando-Ab12Cd/diario.json",
                    QStringLiteral(R"({"destino": "%1", "estado": "deshaciendo", "archivos": [{"ruta": "../../%2/ajeno.txt", "anterior": false}], "carpetas": []})")
                        .arg(QDir::cleanPath(destino()), QFileInfo(fuera.path()).fileName())
                        .toUtf8());
    const QList<RestauracionPendiente> pendientes = recuperaRestauraciones(datos.path());
    ASSERT_EQ(pendientes.size(), 1);
    EXPECT_EQ(pendientes.first().desenlace, RestauracionPendiente::Desenlace::Fallida);
    EXPECT_TRUE(pendientes.first().mensaje().contains("su diario está dañado")) << pendientes.first().mensaje().toStdString();
    EXPECT_EQ(fuera.readFile("ajeno.txt"), "de otro");
    esperaViejos();
    // Nor does a restore into that folder go on over it.
    const ResultadoRestauracion r = restaurarCopia(peticion());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("no se ha podido terminar ni deshacer")) << r.error.toStdString();
    esperaViejos();
}

TEST_F(Restauracion, RestoringOverDataInUseIsRefusedAndChangesNothing) {
    {
        Arranque pumbrel;
        ASSERT_EQ(pumbrel.tomaInstancia(), Arranque::Instancia::Unica);
        ASSERT_TRUE(Arranque::instanciaEnUso());
        const ResultadoRestauracion r = restaurarCopia(peticion());
        EXPECT_TRUE(r.enUso);
        EXPECT_EQ(r.error, QStringLiteral("No se puede restaurar en %1: Pumbrel está abierto sobre estos datos. Ciérrelo y vuelva a "
                                          "intentarlo.")
                               .arg(QDir::toNativeSeparators(destino().chopped(1))));
        esperaViejos();
        // The data seen from above, or through a link, is the same data.
        TempFolder enlaces;
        ASSERT_TRUE(QFile::link(datos.filePath("db"), enlaces.filePath("db")));
        const QString porEncima[][2] = {{destino(), datos.filePath("db/curso")}, {enlaces.filePath("db"), datos.path()}};
        for (const auto &[carpeta, raiz] : porEncima) {
            PeticionRestauracion p = peticion();
            p.opciones.destino = carpeta;
            p.raizDatos = raiz;
            EXPECT_TRUE(restaurarCopia(p).enUso) << carpeta.toStdString();
        }
        esperaViejos();
        // A folder outside the main program's data is not its data.
        PeticionRestauracion fuera = peticion();
        TempFolder otra;
        fuera.opciones.destino = otra.path();
        EXPECT_TRUE(restaurarCopia(fuera).ok);
    }
    EXPECT_FALSE(Arranque::instanciaEnUso());

    // Another desktop works on the course: its record-lock session is alive.
    auto otroPuesto = std::make_unique<engine::RecordLocks>(destino(), engine::SessionIdentity::ofThisProcess("otro"));
    ResultadoRestauracion r = restaurarCopia(peticion());
    EXPECT_TRUE(r.enUso);
    EXPECT_TRUE(r.error.contains("otro puesto está trabajando en")) << r.error.toStdString();
    esperaViejos();
    otroPuesto.reset();

    // A desktop that starts while the archive is being extracted stops the restore before any file
    // is put in place.
    AvisosRestauracion llegaOtro;
    llegaOtro.extraccion.inicio = [&](int, qint64, const QString &) {
        otroPuesto = std::make_unique<engine::RecordLocks>(destino(), engine::SessionIdentity::ofThisProcess("otro"));
    };
    r = restaurarCopia(peticion(), llegaOtro);
    EXPECT_TRUE(r.enUso);
    esperaViejos();
    otroPuesto.reset();

    r = restaurarCopia(peticion());
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(leeBases({destino("caja.db")}), QStringList{estado(400, "nueva")});
}

// A course's folder on the test server and a backup of it, taken before the test changes anything.
class RestauracionEnServidor : public testing::Test {
protected:
    void SetUp() override {
        if (!testserver::serverNamed())
            GTEST_SKIP() << "sin servidor PostgreSQL de pruebas";
        esquema = testserver::newSchema();
        carpeta = datos.filePath("db2014");
        QDir().mkpath(carpeta);
        alias = testserver::postgresAliasParams(carpeta, esquema);
        ASSERT_EQ(creaCursoEnServidor(esquema).codigo, 0);
        PeticionCompresion copia;
        copia.especificaciones = {carpeta + "/*.*"};
        copia.destino = zips.filePath("copia.zip");
        copia.aliases = {alias};
        ASSERT_TRUE(comprimirCopia(copia, {}).ok);
        ASSERT_EQ(psqlPrueba(QStringLiteral("DELETE FROM %1.alumnos WHERE codigo > 10").arg(esquema)).codigo, 0);
    }
    void TearDown() override {
        if (!esquema.isEmpty())
            testserver::dropSchema(esquema);
    }

    PeticionRestauracion peticion(Sobreescribir modo = Sobreescribir::Siempre) const {
        PeticionRestauracion p;
        p.archivo = zips.filePath("copia.zip");
        p.opciones.destino = carpeta;
        p.opciones.sobreescribir = modo;
        p.aliases = {alias};
        return p;
    }
    // A dump of one schema of the test server, as pg_dump writes it.
    static SalidaHerramienta vuelca(const QString &cual, const QString &ruta) {
        return ejecutar("pg_dump", {"--format=custom", "--schema=" + cual, "--file=" + ruta, "-h", qEnvironmentVariable("PUMBREL_TEST_PG_HOST"),
                                    "-p", qEnvironmentVariable("PUMBREL_TEST_PG_PORT"), "-U", qEnvironmentVariable("PUMBREL_TEST_PG_USER"),
                                    qEnvironmentVariable("PUMBREL_TEST_PG_DATABASE")});
    }
    QString alumnos() const { return psqlPrueba(QStringLiteral("SELECT count(*) FROM %1.alumnos").arg(esquema)).salida.trimmed(); }

    QString esquema, carpeta;
    QStringList alias;
    TempFolder datos, zips;
};

TEST_F(RestauracionEnServidor, ACourseOnTheServerGetsItsSchemaBackInOneStep) {
    // Work done after the backup, which the restore takes back.
    ASSERT_EQ(psqlPrueba(QStringLiteral("CREATE TABLE %1.nueva (a int);").arg(esquema)).codigo, 0);
    const QString contar = QStringLiteral("SELECT count(*) FROM %1.alumnos").arg(esquema);
    const QString tablas = QStringLiteral("SELECT string_agg(table_name, ',' ORDER BY table_name) FROM information_schema.tables "
                                          "WHERE table_schema = '%1'")
                               .arg(esquema);
    const QString sobrantes = QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE schema_name LIKE '%1%'").arg(esquema);

    // A dump the server cannot load leaves the schema as it was.
    TempFolder mala;
    mala.writeFile(esquema + ".dump", "no es un volcado");
    PeticionRestauracion p;
    p.archivo = zips.filePath("mala.zip");
    ASSERT_TRUE(escribirZip(p.archivo, {{mala.filePath(esquema + ".dump"), esquema + ".dump", {}}}, {}).ok);
    p.opciones.destino = carpeta;
    p.aliases = {{"PATH=/otra"}, alias};
    ResultadoRestauracion r = restaurarCopia(p);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se puede restaurar el esquema %1 en el servidor: ").arg(esquema))) << r.error.toStdString();
    EXPECT_EQ(psqlPrueba(contar).salida.trimmed(), "10");
    EXPECT_EQ(psqlPrueba(tablas).salida.trimmed(), "alumnos,nueva");

    p.archivo = zips.filePath("copia.zip");
    r = restaurarCopia(p);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 1);
    EXPECT_EQ(psqlPrueba(contar).salida.trimmed(), "250");
    EXPECT_EQ(psqlPrueba(tablas).salida.trimmed(), "alumnos");
    EXPECT_EQ(psqlPrueba(sobrantes).salida.trimmed(), "1");
    EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath(esquema + ".dump")));
}

TEST_F(RestauracionEnServidor, ACourseWhoseSchemaIsNotOnTheServerGetsItBack) {
    testserver::dropSchema(esquema);
    const ResultadoRestauracion r = restaurarCopia(peticion());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(alumnos(), "250");
}

TEST_F(RestauracionEnServidor, ADumpThatDoesNotBringTheSchemaBackLeavesTheOldOne) {
    // The dump of another schema under the course's name.
    const QString otro = testserver::newSchema();
    ASSERT_EQ(creaCursoEnServidor(otro).codigo, 0);
    TempFolder volcados;
    const SalidaHerramienta volcado = vuelca(otro, volcados.filePath(esquema + ".dump"));
    testserver::dropSchema(otro);
    ASSERT_EQ(volcado.codigo, 0) << volcado.salida.toStdString();
    PeticionRestauracion p = peticion();
    p.archivo = zips.filePath("otro.zip");
    ASSERT_TRUE(escribirZip(p.archivo, {{volcados.filePath(esquema + ".dump"), esquema + ".dump", {}}}, {}).ok);
    const ResultadoRestauracion r = restaurarCopia(p);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("la copia no trae el esquema")) << r.error.toStdString();
    EXPECT_EQ(alumnos(), "10");
}

TEST_F(RestauracionEnServidor, TheSchemaFollowsTheOverwriteMode) {
    struct Caso {
        Sobreescribir modo;
        bool respuesta; // to "Preguntar"
        const char *alumnos;
    };
    const Caso casos[] = {{Sobreescribir::Nunca, false, "10"},       {Sobreescribir::SiMasNuevo, false, "10"},
                          {Sobreescribir::SiMasAntiguo, false, "10"}, {Sobreescribir::Preguntar, false, "10"},
                          {Sobreescribir::Preguntar, true, "250"}};
    for (const Caso &c : casos) {
        ASSERT_EQ(psqlPrueba(QStringLiteral("DELETE FROM %1.alumnos WHERE codigo > 10").arg(esquema)).codigo, 0);
        QStringList preguntas;
        AvisosRestauracion a;
        a.extraccion.preguntarSobreescribir = [&](const QString &ruta) {
            preguntas << ruta;
            return c.respuesta;
        };
        const ResultadoRestauracion r = restaurarCopia(peticion(c.modo), a);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(alumnos(), c.alumnos) << static_cast<int>(c.modo);
        EXPECT_EQ(preguntas.size(), c.modo == Sobreescribir::Preguntar ? 1 : 0) << static_cast<int>(c.modo);
    }
}

TEST_F(RestauracionEnServidor, ADumpCarryingCommandsOfPsqlRunsNoneOfThem) {
    // A dump whose table definition was rewritten, the same length, to hold a shell command.
    TempFolder volcados;
    const QString ruta = volcados.filePath(esquema + ".dump");
    const SalidaHerramienta volcado = vuelca(esquema, ruta);
    ASSERT_EQ(volcado.codigo, 0) << volcado.salida.toStdString();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QByteArray columnas = "    codigo integer,\n    nombre text\n);\n";
    const QByteArray orden = "codigo int);\n\\! touch pumbrel-orden\n--\n";
    ASSERT_EQ(orden.size(), columnas.size());
    ASSERT_TRUE(bytes.contains(columnas));
    bytes.replace(columnas, orden);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    PeticionRestauracion p = peticion();
    p.archivo = zips.filePath("orden.zip");
    ASSERT_TRUE(escribirZip(p.archivo, {{ruta, esquema + ".dump", {}}}, {}).ok);
    const ResultadoRestauracion r = restaurarCopia(p);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFile::exists("pumbrel-orden"));
    QFile::remove("pumbrel-orden");
    EXPECT_EQ(alumnos(), "10");
}
