/*
 * Runs extraerZip on archives made by python's zipfile, by the zip tool and by the project's own
 * writers, then compares the files on disk with the counts, lists and error text in its result.
 * The options choose which entries go out, where they land and what happens to existing files,
 * while the callbacks report the start and ask about overwriting. A rejected or repeated entry is
 * listed and the run still succeeds; a wrong password, bad data or a failed write ends it with an
 * error. Existing files are planted in several tests to show that a failure leaves them alone.
 */
#include "backup/escritor_zip.h"
#include "backup/extraccion_zip.h"
#include "backup/lector_zip.h"
#include "backup/volumenes_zip.h"

#include "herramientas.h"
#include "support/temp_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// An archive written by python's zipfile, which keeps the names as given: entries "name=text",
// an optional Unix mode as "name=text@0o4755" and a date "name=text#2020".
QString zipPython(const TempFolder &carpeta, const QStringList &entradas, const QString &nombre = "copia.zip") {
    // Each argument is cut at its first "=", then at "#" and last at "@", so the text itself can
    // hold neither of these two. "programa=x@4755" gives the entry programa with text x, marked as
    // Unix, with mode 0o104755 in the upper half of its attributes. Dates are 31 January at 10:00,
    // in 2024 unless a year is given.
    const QString archivo = carpeta.filePath(nombre);
    const SalidaHerramienta r = ejecutar("python3", QStringList{"-c",
                                                                "import sys, zipfile\n"
                                                                "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                                                "for e in sys.argv[2:]:\n"
                                                                "    nombre, texto = e.split('=', 1)\n"
                                                                "    anyo = 2024\n"
                                                                "    if '#' in texto: texto, anyo = texto.split('#'); anyo = int(anyo)\n"
                                                                "    i = zipfile.ZipInfo(nombre, (anyo, 1, 31, 10, 0, 0))\n"
                                                                "    i.compress_type = zipfile.ZIP_DEFLATED\n"
                                                                "    if '@' in texto: texto, modo = texto.split('@'); i.create_system = 3; i.external_attr = (0o100000 | int(modo, 8)) << 16\n"
                                                                "    z.writestr(i, texto)\n",
                                                                archivo} + entradas);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    return archivo;
}

// Lists the files below a folder as relative paths, going down by calling itself. Folders add no
// line of their own, so an empty one does not show. Hidden files are included, so a leftover with
// a dotted name would be seen.
QStringList archivosEn(const QString &carpeta) {
    QStringList nombres;
    const QDir dir(carpeta);
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Dirs)) {
        if (f.isDir())
            for (const QString &n : archivosEn(f.filePath()))
                nombres << f.fileName() + "/" + n;
        else
            nombres << f.fileName();
    }
    // A fixed order, so expected lists must be written sorted too.
    nombres.sort();
    return nombres;
}

} // namespace

TEST(ExtraccionZip, EntriesThatLeadOutOfTheDestinationAreReportedAndNeverWritten) {
    TempFolder zips;
    TempFolder fuera;
    // An absolute path in a folder the test can write to, so the file's absence cannot be put down
    // to missing permissions, as it could under /etc.
    const QString absoluta = fuera.filePath("evil-absoluto");
    const QString archivo = zipPython(zips, {"../evil.txt=malo", "/etc/evil=malo", absoluta + "=malo", "a/../../evil2.txt=malo",
                                             "bueno.txt=bien", "sub/otro.txt=bien"});
    TempFolder destino;
    OpcionesExtraccion o;
    // The destination is one level below the temporary folder. An entry that climbed out with
    // "../" would land in destino, which is listed in full below. "a/../../evil2.txt" goes down
    // one level and up two, so it would end there as well.
    o.destino = destino.filePath("dentro");
    o.recrearCarpetas = true;
    const ResultadoExtraccion r = extraerZip(archivo, o);
    // Rejected names do not fail the run: the two good entries are extracted and the other four
    // are reported as they were stored, in archive order.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 2);
    EXPECT_EQ(r.rechazadas, (QStringList{"../evil.txt", "/etc/evil", absoluta, "a/../../evil2.txt"}));
    EXPECT_EQ(archivosEn(destino.path()), (QStringList{"dentro/bueno.txt", "dentro/sub/otro.txt"}));
    EXPECT_FALSE(QFile::exists("/etc/evil"));
    EXPECT_FALSE(QFile::exists(absoluta));
    EXPECT_FALSE(QFile::exists(zips.filePath("evil.txt")));
}

TEST(ExtraccionZip, TheChosenEntriesAreExtractedAndTheStoredFoldersKeptOnlyWhenAsked) {
    TempFolder zips;
    const QString archivo = zipPython(zips, {"db/alumnos.db=a", "db/recibos.db=r", "db/notas.txt=n", "db/db2014/caja.db=c"});
    // One selection and the files it should leave. The positions in marcadas count from 0, and
    // raiz is the leading folder to drop from the stored paths.
    struct Caso {
        const char *nombre;
        OpcionesExtraccion::Cuales cuales;
        QStringList mascaras;
        QList<int> marcadas;
        bool recrear;
        QString raiz;
        QStringList esperados;
    };
    // The same four entries serve all cases. Root "db" turns db/db2014/caja.db into
    // db2014/caja.db; mask *.TXT finds notas.txt, so case is ignored; positions 1 and 3 are
    // db/recibos.db and db/db2014/caja.db.
    const Caso casos[] = {
        {"todos planos", OpcionesExtraccion::Cuales::Todos, {}, {}, false, {}, {"alumnos.db", "caja.db", "notas.txt", "recibos.db"}},
        {"todos con carpetas", OpcionesExtraccion::Cuales::Todos, {}, {}, true, {}, {"db/alumnos.db", "db/db2014/caja.db", "db/notas.txt", "db/recibos.db"}},
        {"raiz relativa quitada", OpcionesExtraccion::Cuales::Todos, {}, {}, true, "db", {"alumnos.db", "db2014/caja.db", "notas.txt", "recibos.db"}},
        {"mascara", OpcionesExtraccion::Cuales::Mascaras, {"*.TXT"}, {}, false, {}, {"notas.txt"}},
        {"mascara de todo", OpcionesExtraccion::Cuales::Mascaras, {"*.*"}, {}, false, {}, {"alumnos.db", "caja.db", "notas.txt", "recibos.db"}},
        {"dos marcadas", OpcionesExtraccion::Cuales::Marcadas, {}, {1, 3}, false, {}, {"caja.db", "recibos.db"}},
    };
    for (const Caso &c : casos) {
        // A new folder for each case, so files from the one before cannot hide a missing result.
        TempFolder destino;
        OpcionesExtraccion o;
        o.cuales = c.cuales;
        o.mascaras = c.mascaras;
        o.marcadas = c.marcadas;
        o.recrearCarpetas = c.recrear;
        o.raizRelativa = c.raiz;
        o.destino = destino.path();
        const ResultadoExtraccion r = extraerZip(archivo, o);
        ASSERT_TRUE(r.ok) << c.nombre << ": " << r.error.toStdString();
        EXPECT_EQ(archivosEn(destino.path()), c.esperados) << c.nombre;
        EXPECT_EQ(r.archivos, c.esperados.size()) << c.nombre;
    }
}

TEST(ExtraccionZip, TheListingsRowsAreThePlacesTheExtractionMarks) {
    // A folder stored with a backslash, as some Windows tools write it, is neither a row nor a place.
    TempFolder zips;
    // The archive holds three entries and the listing shows two rows.
    const QString archivo = zipPython(zips, {"a.txt=a", "viejo\\=", "b.txt=b"});
    const ContenidoZip contenido = leerContenidoZip(archivo);
    ASSERT_TRUE(contenido.ok) << contenido.error.toStdString();
    QStringList filas;
    for (const EntradaZip &e : contenido.entradas)
        filas << e.nombre;
    EXPECT_EQ(filas, (QStringList{"a.txt", "b.txt"}));
    TempFolder destino;
    OpcionesExtraccion o;
    o.cuales = OpcionesExtraccion::Cuales::Marcadas;
    // Row 1 is b.txt, although it is the archive's third entry. If the extraction counted raw
    // entries, this mark would fall on the folder and the user would get something other than the
    // chosen row.
    o.marcadas = {1};
    o.destino = destino.path();
    ASSERT_TRUE(extraerZip(archivo, o).ok);
    EXPECT_EQ(archivosEn(destino.path()), QStringList{"b.txt"});
}

TEST(ExtraccionZip, FlattenedEntriesOfOneNameKeepTheFirstAndReportTheOthers) {
    TempFolder zips;
    const QString archivo = zipPython(zips, {"db/notas.txt=uno", "db2014/notas.txt=dos", "db2015/notas.txt=tres", "db/caja.db=c"});
    TempFolder plano;
    OpcionesExtraccion o;
    o.destino = plano.path();
    // Without folders, three entries want the name notas.txt. The first in archive order gets it
    // and the other two go to repetidas under their full stored names, leaving two files written.
    ResultadoExtraccion r = extraerZip(archivo, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 2);
    EXPECT_EQ(r.repetidas, (QStringList{"db2014/notas.txt", "db2015/notas.txt"}));
    EXPECT_EQ(plano.readFile("notas.txt"), "uno");
    EXPECT_EQ(textoEntradaRepetida("db2014/notas.txt"),
              "No se extrae db2014/notas.txt: otro archivo de la copia va al mismo nombre en la carpeta destino");

    TempFolder carpetas;
    o.destino = carpetas.path();
    // With folders recreated the same entries have different paths, so nothing clashes and all
    // four are written.
    o.recrearCarpetas = true;
    r = extraerZip(archivo, o);
    EXPECT_EQ(r.archivos, 4);
    EXPECT_TRUE(r.repetidas.isEmpty());
}

TEST(ExtraccionZip, TheOverwriteModesDecideByTheExistingFile) {
    TempFolder zips;
    // Both entries are dated 2020 in the archive; the existing files are older and newer.
    const QString archivo = zipPython(zips, {"viejo.txt=nuevo#2020", "reciente.txt=nuevo#2020"});
    // The starting text is "antes" and the entries hold "nuevo", so the last two fields say which
    // files should have been replaced.
    struct Caso {
        Sobreescribir modo;
        bool respuesta; // "Preguntar"'s answer
        QByteArray viejo, reciente;
    };
    // SiMasNuevo replaces when the entry is newer than the file: 2020 beats the file from 2010 but
    // not the one just written. SiMasAntiguo gives the opposite pair.
    const Caso casos[] = {
        {Sobreescribir::Preguntar, true, "nuevo", "nuevo"},
        {Sobreescribir::Preguntar, false, "antes", "antes"},
        {Sobreescribir::Siempre, false, "nuevo", "nuevo"},
        {Sobreescribir::Nunca, false, "antes", "antes"},
        {Sobreescribir::SiMasNuevo, false, "nuevo", "antes"},
        {Sobreescribir::SiMasAntiguo, false, "antes", "nuevo"},
    };
    for (const Caso &c : casos) {
        TempFolder destino;
        destino.writeFile("viejo.txt", "antes");
        destino.writeFile("reciente.txt", "antes");
        // The file is opened again because setFileTime needs an open file. ReadWrite keeps the
        // content, and reciente.txt stays with the current time.
        QFile viejo(destino.filePath("viejo.txt"));
        ASSERT_TRUE(viejo.open(QIODevice::ReadWrite));
        viejo.setFileTime(QDateTime(QDate(2010, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
        viejo.close();
        OpcionesExtraccion o;
        o.destino = destino.path();
        o.sobreescribir = c.modo;
        QStringList preguntadas;
        AvisosExtraccion a;
        // Records each question, so the test can also tell that the other modes never ask.
        a.preguntarSobreescribir = [&](const QString &ruta) {
            preguntadas << QFileInfo(ruta).fileName();
            return c.respuesta;
        };
        const ResultadoExtraccion r = extraerZip(archivo, o, a);
        const int modo = static_cast<int>(c.modo);
        ASSERT_TRUE(r.ok) << modo;
        EXPECT_EQ(destino.readFile("viejo.txt"), c.viejo) << modo;
        EXPECT_EQ(destino.readFile("reciente.txt"), c.reciente) << modo;
        EXPECT_EQ(preguntadas.size(), c.modo == Sobreescribir::Preguntar ? 2 : 0) << modo;
        // Counts replaced files, not entries seen: 1 for SiMasNuevo and 0 for Nunca.
        EXPECT_EQ(r.archivos, int(c.viejo == "nuevo") + int(c.reciente == "nuevo")) << modo;
    }
}

TEST(ExtraccionZip, OnlyThePermissionBitsAreKeptNeverSetIdOrSticky) {
    TempFolder zips;
    // The leading digits 4, 2 and 1 are set-user-id, set-group-id and sticky.
    const QString archivo = zipPython(zips, {"programa=x@4755", "guion=x@2750", "privado=x@1600"});
    for (const bool conservar : {true, false}) {
        TempFolder destino;
        OpcionesExtraccion o;
        o.destino = destino.path();
        o.conservarAtributos = conservar;
        ASSERT_TRUE(extraerZip(archivo, o).ok);
        const auto modo = [&](const char *n) {
            struct stat s {};
            ::stat(QFile::encodeName(destino.filePath(n)).constData(), &s);
            // Drops the file type and keeps the twelve mode bits, so the special ones remain
            // visible to the check.
            return s.st_mode & 07777;
        };
        for (const char *n : {"programa", "guion", "privado"})
            EXPECT_EQ(modo(n) & 07000, 0u) << n;
        // The exact mode is checked just when attributes are kept: 4755 must end as 0755, 2750 as
        // 0750 and 1600 as 0600. Otherwise the special bits being clear is all that is asked.
        if (conservar) {
            EXPECT_EQ(modo("programa"), 0755u);
            EXPECT_EQ(modo("guion"), 0750u);
            EXPECT_EQ(modo("privado"), 0600u);
        }
    }
}

TEST(ExtraccionZip, AWrongPasswordExtractsNothing) {
    TempFolder origen;
    origen.writeFile("alumnos.txt", QByteArray(5000, 'a'));
    origen.writeFile("recibos.txt", QByteArray(5000, 'r'));
    TempFolder zips;
    const QString aes = zips.filePath("aes.zip");
    OpcionesZip opciones;
    opciones.contrasena = "secreta";
    ASSERT_TRUE(escribirZip(aes, {{origen.filePath("alumnos.txt"), "alumnos.txt", {}}, {origen.filePath("recibos.txt"), "recibos.txt", {}}},
                            opciones).ok);
    // ZipCrypto, as older tools wrote it.
    const QString zipCrypto = zips.filePath("zipcrypto.zip");
    // -j drops the folder names, so the entries match those of the AES archive.
    ASSERT_EQ(ejecutar("zip", {"-q", "-j", "-P", "secreta", zipCrypto, origen.filePath("alumnos.txt"), origen.filePath("recibos.txt")}).codigo, 0);
    for (const QString &archivo : {aes, zipCrypto}) {
        // A null string stands for giving no password at all, which must fail like a wrong one.
        for (const QString &clave : {QStringLiteral("mala"), QString()}) {
            TempFolder destino;
            // Has the name of the first entry, so writing or emptying the target before the
            // password is proved would show here.
            destino.writeFile("alumnos.txt", "lo de antes");
            OpcionesExtraccion o;
            o.destino = destino.path();
            o.contrasena = clave;
            const ResultadoExtraccion r = extraerZip(archivo, o);
            EXPECT_FALSE(r.ok) << archivo.toStdString();
            EXPECT_EQ(r.archivos, 0);
            EXPECT_FALSE(r.error.isEmpty());
            EXPECT_EQ(archivosEn(destino.path()), QStringList{"alumnos.txt"});
            EXPECT_EQ(destino.readFile("alumnos.txt"), "lo de antes");
        }
        // The same archives open with the right password, so the failures above come from the
        // password and not from the archive.
        TempFolder destino;
        OpcionesExtraccion o;
        o.destino = destino.path();
        o.contrasena = "secreta";
        const ResultadoExtraccion r = extraerZip(archivo, o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(destino.readFile("recibos.txt"), QByteArray(5000, 'r'));
    }
}

TEST(ExtraccionZip, ASpannedSetIsReadJoinedAndOnlyAMissingLastVolumeMakesItIncomplete) {
    TempFolder origen;
    // Thirty thousand numbers of mostly five digits make about 147,000 bytes, enough for three
    // volumes of 60000.
    QByteArray datos;
    for (int i = 0; i < 30000; ++i)
        datos += QByteArray::number(qint64(i) * 7919 % 100003);
    origen.writeFile("alumnos.txt", datos);
    TempFolder zips;
    const QString plano = zips.filePath("plano.zip");
    ASSERT_TRUE(zipSinComprimir(plano, {{origen.filePath("alumnos.txt"), "alumnos.txt", {}}}));
    TempFolder medio;
    OpcionesVolumenes ov;
    ov.pedirVolumen = volumenesFijos(medio.path(), 60000);
    ov.libreEnPrimero = 0;
    const ResultadoVolumenes v = cortarEnVolumenes(plano, "20240131_1.zip", ov);
    ASSERT_TRUE(v.ok) << v.error.toStdString();
    ASSERT_GT(v.volumenes.size(), 1);
    const QString ultimo = v.volumenes.last();
    EXPECT_FALSE(archivoIncompleto(ultimo));
    TempFolder destino;
    OpcionesExtraccion o;
    o.destino = destino.path();
    AvisosExtraccion a;
    QString inicio;
    a.inicio = [&](int n, qint64 bytes, const QString &) { inicio = QStringLiteral("%1 %2").arg(n).arg(bytes); };
    // The extraction is given the last volume's path and finds the others from there.
    const ResultadoExtraccion r = extraerZip(ultimo, o, a);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The notice gives one file and the size of the joined data, not of a single volume.
    EXPECT_EQ(inicio, QStringLiteral("1 %1").arg(datos.size()));
    EXPECT_EQ(destino.readFile("alumnos.txt"), datos);

    // The last volume alone lists the set; extracting it needs the others, asked for by name.
    ASSERT_GT(v.volumenes.size(), 2);
    // A zip keeps its directory at the end, so the set still counts as complete without volume 1.
    // The loss shows when the data is read, and the error says which volume is needed.
    ASSERT_TRUE(QFile::remove(v.volumenes.first()));
    EXPECT_FALSE(archivoIncompleto(ultimo));
    const ResultadoExtraccion sinPrimero = extraerZip(ultimo, o);
    EXPECT_FALSE(sinPrimero.ok);
    EXPECT_TRUE(sinPrimero.error.startsWith("Falta el volumen 1")) << sinPrimero.error.toStdString();
    // A medium without the last volume: the set cannot be listed.
    ASSERT_TRUE(QFile::rename(ultimo, zips.filePath("guardado")));
    EXPECT_TRUE(archivoIncompleto(ultimo));
    // An archive in one piece is complete by itself.
    EXPECT_FALSE(archivoIncompleto(plano));
}

// A damaged entry or one that holds more than it declares stops the extraction with a Spanish
// message naming it; the file it would replace stays as it was.
TEST(ExtraccionZip, ADamagedEntryOrOneLargerThanItDeclaresIsNeverWritten) {
    // A declarado of -1 leaves the size unchanged, and motivo is the part of the message that
    // tells one failure from another.
    struct Caso {
        const char *nombre;
        QByteArray contenido;
        qint64 declarado;
        bool danarDatos;
        const char *motivo;
    };
    // The second case holds 5 MiB of zeros and declares 10 bytes; the third holds 1000 bytes and
    // declares 5000. So both an excess and a shortage must stop the run.
    const Caso casos[] = {
        {"CRC", bytesAlAzar(200000, 7), -1, true, "está dañado. Detalle: CRC error"},
        {"más de lo declarado", QByteArray(5 << 20, '\0'), 10, false, "ocupa más de lo que declara"},
        {"menos de lo declarado", QByteArray(1000, 'a'), 5000, false, "está dañado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TempFolder zips;
        const QString archivo = zipRetocado(zips.filePath("copia.zip"), "alumnos.db", c.contenido, c.declarado, c.danarDatos);
        ASSERT_FALSE(archivo.isEmpty());
        TempFolder destino;
        destino.writeFile("alumnos.db", "lo de antes");
        OpcionesExtraccion o;
        o.destino = destino.path();
        qint64 avisados = -1;
        AvisosExtraccion a;
        a.inicio = [&](int, qint64 bytes, const QString &) { avisados = bytes; };
        const ResultadoExtraccion r = extraerZip(archivo, o, a);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.archivos, 0);
        EXPECT_TRUE(r.error.contains("alumnos.db")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.motivo))) << r.error.toStdString();
        // The listing would also show a partial or temporary file left beside the old one.
        EXPECT_EQ(archivosEn(destino.path()), QStringList{"alumnos.db"});
        EXPECT_EQ(destino.readFile("alumnos.db"), "lo de antes");
        // The start notice repeats the declared size, 10 for the 5 MiB entry, so the mismatch has
        // to be found while the data is read.
        if (c.declarado >= 0)
            EXPECT_EQ(avisados, c.declarado);
    }
}

// A disk that fills up half way through a file (here a file-size limit in a child process): the
// write that falls short stops the extraction, and no part of the file is left.
TEST(ExtraccionZip, AWriteTheDiskCannotTakeStopsTheExtractionNamingTheFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder origen;
    // Three MiB against a limit of one MiB below, so the write fails after part of the file could
    // already be on disk.
    origen.writeFile("grande.bin", bytesAlAzar(3 << 20, 11));
    TempFolder zips;
    const QString archivo = zips.filePath("copia.zip");
    ASSERT_TRUE(zipSinComprimir(archivo, {{origen.filePath("grande.bin"), "grande.bin", {}}}));
    TempFolder destino;
    const auto extraeConElDiscoLleno = [&] {
        // Set inside the child, because the limit applies to the whole process and would hit the
        // tests that follow.
        limitaTamanoDeFicheros(1 << 20);
        OpcionesExtraccion o;
        o.destino = destino.path();
        const ResultadoExtraccion r = extraerZip(archivo, o);
        // The death test matches its pattern against the child's stderr, so the message has to be
        // printed there.
        std::fputs(r.error.toUtf8().constData(), stderr);
        std::fflush(stderr);
        // Ends the child at once, without exit handlers. Code 3 marks the expected failure, and 0
        // would mean that the extraction succeeded.
        std::_Exit(r.ok ? 0 : 3);
    };
    EXPECT_EXIT(extraeConElDiscoLleno(), testing::ExitedWithCode(3), "No se puede escribir .*grande.bin");
    EXPECT_EQ(archivosEn(destino.path()), QStringList{});
}

TEST(ExtraccionZip, LibraryErrorsReadInSpanishWithTheLibrarysTextAsDetail) {
    TempFolder zips;
    zips.writeFile("texto.zip", "esto no es un zip, aunque se llame así y ocupe lo bastante para tener cabecera");
    TempFolder destino;
    OpcionesExtraccion o;
    o.destino = destino.path();
    const ResultadoExtraccion r = extraerZip(zips.filePath("texto.zip"), o);
    EXPECT_FALSE(r.ok);
    // The Spanish sentence comes first and the library's English text follows "Detalle:". The
    // English part is matched word for word, so new wording in the library would break this test.
    EXPECT_TRUE(r.error.contains(QString::fromUtf8("no es un archivo zip. Detalle: Not a zip archive"))) << r.error.toStdString();
    EXPECT_FALSE(r.error.startsWith("Not a zip")) << r.error.toStdString();
    // Listing and extracting must explain the same bad file in the same way.
    const ContenidoZip contenido = leerContenidoZip(zips.filePath("texto.zip"));
    EXPECT_TRUE(contenido.error.contains(QString::fromUtf8("no es un archivo zip. Detalle: Not a zip archive")))
        << contenido.error.toStdString();

    // A password the entries do not open with.
    TempFolder origen;
    origen.writeFile("alumnos.txt", "a");
    OpcionesZip conClave;
    conClave.contrasena = "secreta";
    ASSERT_TRUE(escribirZip(zips.filePath("clave.zip"), {{origen.filePath("alumnos.txt"), "alumnos.txt", {}}}, conClave).ok);
    // The options are used again with just the password changed, now on an archive that opens but
    // whose entry does not.
    o.contrasena = "mala";
    const ResultadoExtraccion mala = extraerZip(zips.filePath("clave.zip"), o);
    EXPECT_TRUE(mala.error.contains(QString::fromUtf8("la contraseña no es correcta. Detalle: Wrong password provided")))
        << mala.error.toStdString();
}
