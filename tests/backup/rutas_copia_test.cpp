// The routes of "Empezar" end to end: the standard archive of a page, sent by e-mail and FTP to
// loopback servers, copied to another folder, and cut over removable media; read back with Info-ZIP,
// 7-Zip and Python.
#include "backup/medio_extraible.h"
#include "backup/rutas_copia.h"

#include "herramientas.h"
#include "servidor_local.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Shared set-up for the route tests. The callbacks in avisos write into registro, mensajes and
// preguntas, so a test checks what a route told the user by reading those lists after the call.
// The lists grow over a whole test, so a test that makes several calls clears them before it
// counts entries or looks for a line from the last call.
class RutasCopia : public ::testing::Test {
protected:
    void SetUp() override {
        // Only a path is set here. A test makes the source folder itself, by writing a file under
        // db or with mkpath, while the work folder is created for all of them below.
        trabajo.origen = carpeta.filePath("db");
        trabajo.trabajo = carpeta.filePath("zip");
        trabajo.nombre = "20240131_1.zip";
        QDir().mkpath(trabajo.trabajo);
        avisos.compresion.linea = [this](const QString& l) { registro << l; };
        avisos.mensaje = [this](const QString& m) { mensajes << m; };
        // The answer is read when the question is asked, not when the callback is set, so a test
        // can change respuesta between two calls and get a refusal first and a consent afterwards.
        avisos.confirmar = [this](const QString& p) {
            preguntas << p;
            return respuesta;
        };
    }

    // Lists plain files only, in name order. An empty list therefore means that no archive is left
    // in the work folder, whatever sub-folders it may hold.
    QStringList enTrabajo() const { return QDir(trabajo.trabajo).entryList(QDir::Files); }

    // A mail to a port where no server listens: the send is tried and fails.
    static DatosEnvioSmtp correoSinServidor() {
        DatosEnvioSmtp datos;
        datos.host = "127.0.0.1";
        datos.puerto = QString::number(puertoSinServidor());
        datos.de = "copias@academia.es";
        datos.para = "a@x.es";
        return datos;
    }

    TempFolder carpeta;
    TrabajoCopia trabajo;
    AvisosRuta avisos;
    QStringList registro, mensajes, preguntas;
    bool respuesta = true;
};

// The same source is prepared twice. With its only file one level down it is refused and no
// archive appears; once a file lies at the top, the archive holds that file and the one in the
// sub-folder as well.
TEST_F(RutasCopia, AFolderWithOnlySubFoldersHasNothingToSendAndAFullOneIsArchivedWithThem) {
    carpeta.writeFile("db/curso/alumnos.db", "datos");
    ResultadoRuta r = preparar(trabajo, avisos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(mensajes, QStringList{"No hay información para enviar"});
    EXPECT_TRUE(enTrabajo().isEmpty());

    carpeta.writeFile("db/notas.txt", "notas");
    // These bytes are not a ZIP file but bear the name of the archive to come. The listing below
    // works only if preparar replaces them instead of keeping the old file or adding to it.
    carpeta.writeFile("zip/20240131_1.zip", "un archivo viejo de hoy");
    r = preparar(trabajo, avisos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivo, carpeta.filePath("zip/20240131_1.zip"));
    // The -Z1 option makes unzip print bare entry names, one per line, so the output can be split
    // and compared directly. Names are relative to the source folder, without the leading db.
    const SalidaHerramienta lista = ejecutar("unzip", {"-Z1", r.archivo});
    EXPECT_EQ(lista.salida.split('\n', Qt::SkipEmptyParts), (QStringList{"curso/alumnos.db", "notas.txt"}));
}

// Follows one archive through preparation, sending and receipt. The attachment is compared with
// the bytes prepared and then opened with the password, and the work folder must end empty while
// envios keeps the copy.
TEST_F(RutasCopia, EmailReachesTwoRecipientsAndLeavesItsCopyInEnvios) {
    carpeta.writeFile("db/alumnos.db", QByteArray(40000, 'a') + "fin");
    trabajo.clave = "Cl4ve-copia";
    const QString recibidos = carpeta.filePath("recibidos");
    QDir().mkpath(recibidos);
    ServidorLocal servidor("smtp.py", {recibidos});
    ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();

    const ResultadoRuta hecho = preparar(trabajo, avisos);
    ASSERT_TRUE(hecho.ok) << hecho.error.toStdString();
    DatosEnvioSmtp datos;
    datos.host = "127.0.0.1";
    datos.puerto = QString::number(servidor.puerto());
    datos.de = "copias@academia.es";
    datos.para = "; a@x.es ; b@y.es ;";
    datos.asunto = "DIVIVI DE SEGURIDAD";
    EnvioSmtp envio;
    const QString envios = carpeta.filePath("envios");
    // Read before sending, because a successful send takes the archive out of the work folder and
    // there would be nothing left there to compare with.
    const QByteArray archivo = carpeta.readFile("zip/20240131_1.zip");
    const ResultadoRuta r = enviarPorCorreo(hecho.archivo, datos, envios, envio, avisos);
    ASSERT_TRUE(r.ok) << registro.join('\n').toStdString();

    // The server leaves two files per mail here: 1.json, with the recipients it was given, and
    // 1.eml, the message from which the script extracts the attachment.
    const QJsonObject sobre = QJsonDocument::fromJson(carpeta.readFile("recibidos/1.json")).object();
    EXPECT_EQ(sobre.value("para").toArray(), (QJsonArray{"a@x.es", "b@y.es"}));
    const QString adjunto = carpeta.filePath("adjunto.zip");
    ejecutar("/usr/bin/python3", {PUMBREL_FIXTURES "/servidores/lee_correo.py", carpeta.filePath("recibidos/1.eml"), adjunto});
    EXPECT_EQ(carpeta.readFile("adjunto.zip"), archivo);
    const SalidaHerramienta prueba = ejecutar("7z", {"t", "-pCl4ve-copia", adjunto});
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
    EXPECT_EQ(registro.last(), "*** MENSAJE ENVIADO ***");
    EXPECT_TRUE(enTrabajo().isEmpty());
    EXPECT_EQ(QDir(envios).entryList(QDir::Files), QStringList{"20240131_1.zip"});
    EXPECT_EQ(carpeta.readFile("envios/20240131_1.zip"), archivo);
}

// The counterpart of a successful send: the archive must stay in the work folder, so that it can
// be sent again, and the copy in envios is there even though the mail never left.
TEST_F(RutasCopia, AFailedEmailKeepsTheArchiveInTheWorkFolderAndInEnvios) {
    carpeta.writeFile("db/alumnos.db", "datos");
    const ResultadoRuta hecho = preparar(trabajo, avisos);
    ASSERT_TRUE(hecho.ok);
    const DatosEnvioSmtp datos = correoSinServidor();
    EnvioSmtp envio;
    EXPECT_FALSE(enviarPorCorreo(hecho.archivo, datos, carpeta.filePath("envios"), envio, avisos).ok);
    EXPECT_EQ(registro.last(), "Error, finalizando proceso");
    EXPECT_EQ(enTrabajo(), QStringList{"20240131_1.zip"});
    EXPECT_TRUE(QFile::exists(carpeta.filePath("envios/20240131_1.zip")));
}

TEST_F(RutasCopia, AnArchiveChosenInsideEnviosIsSentFromThereAndKept) {
    carpeta.writeFile("envios/elegido.zip", "archivo elegido");
    const DatosEnvioSmtp datos = correoSinServidor();
    EnvioSmtp envio;
    const QString archivo = carpeta.filePath("envios/elegido.zip");
    // The result is not checked because the send fails in any case with no server. The last log
    // line is what tells a failed connection from a refusal to copy the file onto itself.
    enviarPorCorreo(archivo, datos, carpeta.filePath("envios"), envio, avisos);
    EXPECT_EQ(registro.last(), "Error, finalizando proceso") << "the send was tried, not refused by its own copy";
    EXPECT_EQ(carpeta.readFile("envios/elegido.zip"), "archivo elegido");
}

// Uses one SubidaFtp for two uploads, the first to a live server and the second to a closed port.
// Unlike the mail route, a successful upload leaves the archive in the work folder, which is why
// it can be compared afterwards and sent again.
TEST_F(RutasCopia, FtpDeliversTheArchiveByteForByteAndNeverLogsThePassword) {
    carpeta.writeFile("db/alumnos.db", bytesAlAzar(200000, 7));
    QDir().mkpath(carpeta.filePath("servidor/copias"));
    const QString clave = "Zx9-clave";
    ServidorLocal servidor("ftp.py", {carpeta.filePath("servidor"), "copiador", clave});
    ASSERT_TRUE(servidor.enMarcha()) << servidor.error().toStdString();
    const ResultadoRuta hecho = preparar(trabajo, avisos);
    ASSERT_TRUE(hecho.ok);
    DatosSubidaFtp datos;
    datos.host = "127.0.0.1";
    datos.puerto = QString::number(servidor.puerto());
    datos.usuario = "copiador";
    datos.clave = clave;
    datos.directorio = "copias";
    datos.sinTls = true; // as the settings say of the loopback server
    SubidaFtp subida;
    const ResultadoRuta r = subirPorFtp(hecho.archivo, datos, subida, avisos);
    ASSERT_TRUE(r.ok) << registro.join('\n').toStdString();
    EXPECT_EQ(carpeta.readFile("servidor/copias/20240131_1.zip"), carpeta.readFile("zip/20240131_1.zip"));
    EXPECT_EQ(registro.last(), "Proceso terminado");
    // Every line is searched, not just the one for the login, since the password could also slip
    // in through an address or an error text.
    for (const QString& linea : registro)
        EXPECT_FALSE(linea.contains(clave)) << linea.toStdString();

    // Cleared so that the connection error looked for below can only come from the second attempt.
    registro.clear();
    datos.puerto = QString::number(puertoSinServidor());
    EXPECT_FALSE(subirPorFtp(hecho.archivo, datos, subida, avisos).ok);
    EXPECT_TRUE(registro.contains("Error al conectar con ftp")) << registro.join('\n').toStdString();
}

// Three copies in a row: one refused at the question, one accepted and one that cannot be made.
// The closing message may appear only after the second.
TEST_F(RutasCopia, OtherMediumAsksBeforeReplacingAndSaysFinishedOnlyAfterACopy) {
    carpeta.writeFile("zip/20240131_1.zip", "archivo nuevo");
    const QString destino = carpeta.filePath("destino");
    carpeta.writeFile("destino/20240131_1.zip", "copia anterior");

    // With the answer set to no, the route must ask once, leave the earlier file as it was and
    // report failure without the closing message.
    respuesta = false;
    EXPECT_FALSE(copiarAOtroMedio(trabajo.archivo(), destino, avisos).ok);
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_EQ(carpeta.readFile("destino/20240131_1.zip"), "copia anterior");
    EXPECT_FALSE(mensajes.contains(" Proceso finalizado "));

    respuesta = true;
    EXPECT_TRUE(copiarAOtroMedio(trabajo.archivo(), destino, avisos).ok);
    EXPECT_EQ(carpeta.readFile("destino/20240131_1.zip"), "archivo nuevo");
    EXPECT_EQ(mensajes.last(), " Proceso finalizado ");

    mensajes.clear();
    // The destination lies below a regular file, so no folder can be created there and the copy
    // must fail whatever the permissions. Exactly one message is expected, the error, with no
    // closing message after it.
    const ResultadoRuta fallo = copiarAOtroMedio(trabajo.archivo(), carpeta.filePath("zip/20240131_1.zip/no"), avisos);
    EXPECT_FALSE(fallo.ok);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes.first().startsWith("No se ha podido copiar el archivo")) << mensajes.first().toStdString();
}

// A 250 KB archive over 100 KB media: three volumes, two prompts for the next medium; each full
// medium is taken out (its volumes moved away) before the next goes in, as a user would.
TEST_F(RutasCopia, RemovableMediumSpansTheArchiveAndAsksForEachNextMedium) {
    carpeta.writeFile("db/alumnos.db", bytesAlAzar(250000, 11));
    carpeta.writeFile("medio/viejo.zip", "de otra copia");
    carpeta.writeFile("medio/fotos/foto.jpg", "se queda");
    const QString retirados = carpeta.filePath("retirados");
    QDir().mkpath(retirados);
    // Stands for the user taking the medium out. It moves plain files only, so the fotos folder
    // stays behind. If viejo.zip were still there at the first prompt it would be moved too and
    // show up in the list of retirados, which holds just the three volumes.
    auto retira = [&] {
        for (const QString& f : QDir(carpeta.filePath("medio")).entryList(QDir::Files))
            QFile::rename(carpeta.filePath("medio/" + f), retirados + "/" + f);
    };
    // Replaces the fixture's callback. The medium is emptied before the answer is given, so the
    // next volume finds its full capacity again.
    avisos.confirmar = [&](const QString& p) {
        preguntas << p;
        retira();
        return true;
    };
    MedioExtraible medio;
    medio.carpeta = carpeta.filePath("medio");
    // Reports the same size whatever folder is asked about. Random data hardly shrinks, so about
    // 250000 bytes are cut into 100000, 100000 and the remaining 50000 or so: three volumes.
    medio.capacidad = [](const QString&) { return qint64(100000); };
    medio.libreEnPrimero = 0;

    const ResultadoMedio r = copiarAMedioExtraible(trabajo, medio, avisos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // No question follows the last volume, so it is still on the medium and has to be moved by
    // hand before the set is complete.
    retira();
    EXPECT_EQ(r.volumenes.size(), 3);
    EXPECT_EQ(preguntas, (QStringList{textoSiguienteDisco(2, "20240131_1.zip"), textoSiguienteDisco(3, "20240131_1.zip")}));
    // In a split ZIP the last volume bears the .zip extension and the earlier ones are numbered,
    // so three volumes are z01, z02 and zip, not z03.
    EXPECT_EQ(QDir(retirados).entryList(QDir::Files), (QStringList{"20240131_1.z01", "20240131_1.z02", "20240131_1.zip"}));
    EXPECT_TRUE(QFile::exists(carpeta.filePath("medio/fotos/foto.jpg")));

    // A split size of 0 makes zip join the volumes into one ordinary archive, which unzip can then
    // test. It finds the other volumes beside the .zip, so they must all be in the same folder.
    const SalidaHerramienta unido = ejecutar("zip", {"-s", "0", "20240131_1.zip", "--out", "unido.zip"}, retirados);
    ASSERT_EQ(unido.codigo, 0) << unido.salida.toStdString();
    const SalidaHerramienta prueba = ejecutar("unzip", {"-t", "unido.zip"}, retirados);
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
    EXPECT_TRUE(enTrabajo().isEmpty()) << "the whole archive is only a step";
}

// The refusal comes at the question for the second medium, when the first volume is already
// written. That volume is of no use without the others, so it must be removed, and the result must
// say cancelled as well as failed.
TEST_F(RutasCopia, RefusingTheNextMediumStopsAndLeavesNoHalfSet) {
    carpeta.writeFile("db/alumnos.db", bytesAlAzar(250000, 13));
    QDir().mkpath(carpeta.filePath("medio"));
    respuesta = false;
    MedioExtraible medio;
    medio.carpeta = carpeta.filePath("medio");
    medio.capacidad = [](const QString&) { return qint64(100000); };
    medio.libreEnPrimero = 0;
    const ResultadoMedio r = copiarAMedioExtraible(trabajo, medio, avisos);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_TRUE(QDir(medio.carpeta).entryList(QDir::Files).isEmpty());
}

// The medium's earlier copy goes only once a new archive is there to take its place.
TEST_F(RutasCopia, TheMediumKeepsItsEarlierCopyWhenNoNewArchiveIsMade) {
    carpeta.writeFile("medio/20240130_1.zip", "copia de ayer");
    MedioExtraible medio;
    medio.carpeta = carpeta.filePath("medio");
    medio.capacidad = [](const QString&) { return qint64(1440000); };

    // The source folder exists but is empty, so this run stops for lack of information and not
    // because of a missing folder.
    QDir().mkpath(trabajo.origen);
    EXPECT_FALSE(copiarAMedioExtraible(trabajo, medio, avisos).ok) << "nothing to archive";
    EXPECT_EQ(mensajes, QStringList{textoSinInformacion});

    carpeta.writeFile("db/alumnos.db", bytesAlAzar(50000, 3));
    // The flag is already raised when the call begins, so the archive cannot be completed. It is a
    // local whose address stays in avisos, so it must outlive every route called from this test.
    std::atomic_bool parar{true};
    avisos.compresion.cancelar = &parar;
    EXPECT_FALSE(copiarAMedioExtraible(trabajo, medio, avisos).ok) << "stopped";
    EXPECT_EQ(carpeta.readFile("medio/20240130_1.zip"), "copia de ayer");
}

// Another desktop keeps committing rows into the course's database while the page's backup runs.
TEST_F(RutasCopia, ACourseBeingWrittenIsArchivedWholeWithEveryRowCommittedBefore) {
    const QString base = carpeta.filePath("db/curso.db");
    QDir().mkpath(trabajo.origen);
    QProcess escritor;
    // With isolation_level=None each INSERT is committed on its own, so rows go on arriving during
    // the backup. The word printed at row 200 tells the test that the table exists and has rows to
    // count.
    escritor.start("python3", {"-c", R"(
import sqlite3, sys
con = sqlite3.connect(sys.argv[1], timeout=30, isolation_level=None)
con.execute('PRAGMA journal_mode=wal')
con.execute('CREATE TABLE IF NOT EXISTS alumnos (id INTEGER PRIMARY KEY, nombre TEXT)')
n = 0
while True:
    n += 1
    con.execute('INSERT INTO alumnos (nombre) VALUES (?)', ('alumno %d' % n,))
    if n == 200:
        print('empezado', flush=True)
)", base});
    // The script loops without end, so it has to be killed. The guard also does this when an
    // ASSERT leaves the test early.
    const auto parar = qScopeGuard([&] {
        escritor.kill();
        escritor.waitForFinished();
    });
    ASSERT_TRUE(escritor.waitForReadyRead(60000)) << escritor.readAllStandardError().toStdString();
    const char* lector = "import sqlite3, sys\ncon = sqlite3.connect(sys.argv[1])\n"
                         "print(con.execute('PRAGMA integrity_check').fetchone()[0], con.execute('SELECT count(*) FROM alumnos').fetchone()[0])";
    // The reader prints the check and the count on one line. From "ok 200" the split gives "ok"
    // and "200", and value(1) is the count; a missing second word would give 0.
    const int antes = ejecutar("python3", {"-c", lector, base}).salida.split(' ').value(1).trimmed().toInt();

    const ResultadoRuta r = preparar(trabajo, avisos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const SalidaHerramienta extraido = ejecutar("unzip", {"-o", "-q", r.archivo, "-d", carpeta.filePath("x")});
    ASSERT_EQ(extraido.codigo, 0) << extraido.salida.toStdString();
    // The database must come alone: no -wal or -shm file may be archived beside it, so the rows
    // committed to the log have to be inside curso.db itself.
    EXPECT_EQ(QDir(carpeta.filePath("x")).entryList(QDir::Files), QStringList{"curso.db"});
    const QStringList leido = ejecutar("python3", {"-c", lector, carpeta.filePath("x/curso.db")}).salida.trimmed().split(' ');
    EXPECT_EQ(leido.value(0), "ok");
    // At least, not exactly: the writer goes on between the count and the copy. If 200 rows were
    // counted, 200 or 350 in the archive are both right, but 199 would mean a committed row was
    // lost.
    EXPECT_GE(leido.value(1).toInt(), antes);
}

// A course kept on the server has no file in its folder, yet it is information to send.
TEST_F(RutasCopia, AServerCourseFolderWithNoFileIsArchivedAsItsDump) {
    if (!testserver::serverNamed())
        GTEST_SKIP() << "sin servidor PostgreSQL de pruebas";
    const QString esquema = testserver::newSchema();
    QDir().mkpath(trabajo.origen);
    trabajo.aliases = {testserver::postgresAliasParams(trabajo.origen, esquema)};
    // ON_ERROR_STOP makes psql end with a non-zero code when a statement fails, which the check
    // below relies on; -X keeps the user's own psqlrc from changing the outcome.
    const SalidaHerramienta creado = ejecutar(
        "psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", qEnvironmentVariable("PUMBREL_TEST_PG_HOST"), "-p",
                 qEnvironmentVariable("PUMBREL_TEST_PG_PORT"), "-U", qEnvironmentVariable("PUMBREL_TEST_PG_USER"), "-d",
                 qEnvironmentVariable("PUMBREL_TEST_PG_DATABASE"), "-c",
                 QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.alumnos (codigo int);").arg(esquema)});
    ASSERT_EQ(creado.codigo, 0) << creado.salida.toStdString();
    const ResultadoRuta r = preparar(trabajo, avisos);
    // Dropped before the result is checked, so that a failed ASSERT does not leave the schema on
    // the server.
    testserver::dropSchema(esquema);
    ASSERT_TRUE(r.ok) << r.error.toStdString() << mensajes.join('\n').toStdString();
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_EQ(ejecutar("unzip", {"-Z1", r.archivo}).salida.trimmed(), esquema + ".dump");
}

// One row of the format test: the state of the medium and the command to run, then the text and
// the folder that must be found afterwards.
struct CasoFormato {
    const char* nombre;
    QStringList comando;
    bool vacio;         // the medium holds nothing at all
    const char* linea;  // under "Formatear disquete"; empty: not formatted or formatted well
    bool formateado;
};

TEST_F(RutasCopia, OnlyAnEmptyMediumIsFormattedAndAFailedFormatGoesOn) {
    // The medium's folder reaches the command as one more argument, which sh -c takes as $0. The
    // folder formateado is thus the trace that the command ran, and on which medium.
    const CasoFormato casos[] = {
        {"empty medium, the command works", {"sh", "-c", "mkdir \"$0/formateado\""}, true, "", true},
        {"empty medium, the command fails", {"sh", "-c", "exit 1"}, true, "Error en el formateo del disquete", false},
        {"a medium with files is never formatted", {"sh", "-c", "mkdir \"$0/formateado\""}, false, "", false},
    };
    carpeta.writeFile("db/alumnos.db", "datos");
    for (const CasoFormato& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a new medium, so a trace or an archive from the case before cannot make
        // this one pass. The source and work folders are shared by all three.
        TempFolder montaje;
        if (!c.vacio)
            montaje.writeFile("fotos/foto.jpg", "foto");
        MedioExtraible medio;
        medio.carpeta = montaje.filePath("medio");
        QDir().mkpath(medio.carpeta);
        if (!c.vacio)
            QFile::rename(montaje.filePath("fotos"), montaje.filePath("medio/fotos"));
        medio.capacidad = [](const QString&) { return qint64(1440000); };
        medio.comandoFormato = c.comando;
        medio.formatear = true;
        const ResultadoMedio r = copiarAMedioExtraible(trabajo, medio, avisos);
        // All three cases must succeed: a failed format is reported in resultadoFormato but does
        // not stop the copy, and the archive still has to be on the medium.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.resultadoFormato, QString::fromUtf8(c.linea));
        EXPECT_TRUE(QFile::exists(medio.carpeta + "/20240131_1.zip"));
        EXPECT_EQ(QFileInfo(medio.carpeta + "/formateado").isDir(), c.formateado);
    }
}

} // namespace
