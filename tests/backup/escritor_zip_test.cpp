/*
 * Writes small archives with escribirZip and has them judged from outside by python3, unzip and
 * 7z, and from inside by leerContenidoZip and comprobarZip. The outside tools matter because a
 * writer and reader that shared one mistake would still agree with each other. The later tests
 * follow a write through its callbacks and through cancelling, killing and an empty selection,
 * checking what is left in the target folder. The command-line tools, zip included, have to be
 * installed for these tests to pass.
 */
#include "backup/escritor_zip.h"
#include "backup/lector_zip.h"

#include "herramientas.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// GoogleTest builds a new fixture for each test, so both folders start fresh. Source and target
// are kept apart, so listings of the target show just what the writer left there.
class ArchivoZipEscrito : public testing::Test {
protected:
    void SetUp() override
    {
        // Two thousand near-identical lines give one file that compresses well, next to an empty
        // one and a 9-byte one in a subfolder.
        QByteArray repetido;
        for (int i = 0; i < 2000; ++i)
            repetido += "alumno " + QByteArray::number(i) + ";cuota 30,00\n";
        origen.writeFile("db/alumnos.txt", repetido);
        origen.writeFile("db/vacio.txt", "");
        origen.writeFile("db/db2014/recibos.txt", "recibo 1\n");
        archivos = archivosDeSeleccion({origen.filePath("db/*.*")}, {true, true, {}});
    }
    QString zip(const char* nombre = "copia.zip") const { return destino.filePath(nombre); }

    TempFolder origen;
    TempFolder destino;
    QList<ArchivoZip> archivos;
};

// The entries as python's zipfile reads them: name, method, size, one per line.
QString listadoPython(const QString& archivo)
{
    // The archive comment comes out first, as an empty line when there is none. The last column
    // tells whether the extra data holds bytes 01 99, the AES field's id in little-endian order.
    return ejecutar("python3", {"-c",
                                "import sys, zipfile\n"
                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                "print(z.comment.decode())\n"
                                "for i in sorted(z.infolist(), key=lambda i: i.filename):\n"
                                "    print(i.filename, i.compress_type, i.file_size, i.extra.find(b'\\x01\\x99') >= 0)\n",
                                archivo})
        .salida;
}

} // namespace

TEST_F(ArchivoZipEscrito, AFolderWithItsSubFoldersReadsBackWithInfoZipAndPython) {
    OpcionesZip opciones;
    opciones.comentario = "DIVIVI DE SEGURIDAD";
    opciones.nivel = 9;
    const ResultadoZip r = escribirZip(zip(), archivos, opciones);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The empty file counts as written.
    EXPECT_EQ(r.archivos, 3);
    const SalidaHerramienta prueba = ejecutar("unzip", {"-t", zip()});
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
    // Method 8 is deflate. The empty file has it too, with size 0, so it gets no special method.
    EXPECT_EQ(listadoPython(zip()), "DIVIVI DE SEGURIDAD\n"
                                    "alumnos.txt 8 " + QString::number(QFileInfo(origen.filePath("db/alumnos.txt")).size()) + " False\n"
                                    "db2014/recibos.txt 8 9 False\n"
                                    "vacio.txt 8 0 False\n");
    EXPECT_EQ(ejecutar("unzip", {"-p", zip(), "db2014/recibos.txt"}).salida, "recibo 1\n");
}

TEST_F(ArchivoZipEscrito, LevelZeroStoresTheFiles) {
    OpcionesZip opciones;
    opciones.nivel = 0;
    ASSERT_TRUE(escribirZip(zip(), archivos, opciones).ok);
    EXPECT_TRUE(listadoPython(zip()).contains("db2014/recibos.txt 0 9 False"));
    const ContenidoZip contenido = leerContenidoZip(zip());
    ASSERT_TRUE(contenido.ok);
    for (const EntradaZip& e : contenido.entradas)
        EXPECT_EQ(e.metodo, "Stored") << e.nombre.toStdString();
}

TEST_F(ArchivoZipEscrito, APasswordGivesAes256ThatSevenZipOpensOnlyWithIt) {
    OpcionesZip opciones;
    // The space and the non-ASCII letter make the test depend on the writer and 7z turning the
    // password into the same bytes.
    opciones.contrasena = "clave ñ1";
    ASSERT_TRUE(escribirZip(zip(), archivos, opciones).ok);
    // WinZip AES: method 99 with the 0x9901 extra field, strength 3 (256 bits).
    EXPECT_TRUE(listadoPython(zip()).contains("db2014/recibos.txt 99 9 True"));
    const QByteArray bytes = [&] {
        QFile f(zip());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The id 0x9901 and the data size 7, both little-endian. The length 4 is passed because the
    // pattern ends in a zero byte.
    const qsizetype extra = bytes.indexOf(QByteArray("\x01\x99\x07\x00", 4));
    ASSERT_GE(extra, 0);
    // Two bytes each of id, size, version and vendor come first, so the strength byte is at offset
    // 8.
    EXPECT_EQ(bytes.at(extra + 8), 3);
    const SalidaHerramienta bien = ejecutar("7z", {"t", "-pclave ñ1", zip()});
    EXPECT_EQ(bien.codigo, 0) << bien.salida.toStdString();
    EXPECT_NE(ejecutar("7z", {"t", "-potra", zip()}).codigo, 0);
    EXPECT_TRUE(comprobarZip(zip(), "clave ñ1").ok);
    EXPECT_FALSE(comprobarZip(zip(), "otra").ok);
}

TEST_F(ArchivoZipEscrito, TheListShowsEachEntryAsStored) {
    ASSERT_TRUE(escribirZip(zip(), archivos, {}).ok);
    const ContenidoZip contenido = leerContenidoZip(zip());
    ASSERT_TRUE(contenido.ok) << contenido.error.toStdString();
    ASSERT_EQ(contenido.entradas.size(), 3);
    // Points into contenido.entradas, which is const and outlives it.
    const EntradaZip* recibos = nullptr;
    for (const EntradaZip& e : contenido.entradas)
        if (e.nombre == "recibos.txt")
            recibos = &e;
    ASSERT_NE(recibos, nullptr);
    EXPECT_EQ(recibos->ruta, "db2014/");
    EXPECT_EQ(recibos->tamano, 9);
    EXPECT_EQ(recibos->metodo, "Deflate");
    // An archive in one piece is shown as disk 1, although the zip format counts disks from 0.
    EXPECT_EQ(recibos->disco, 1);
    EXPECT_FALSE(recibos->cifrada);
    const QDateTime modificado = QFileInfo(origen.filePath("db/db2014/recibos.txt")).lastModified();
    // Zip's basic DOS time has two-second steps, so the stored time may differ slightly from the
    // file's.
    EXPECT_LE(std::abs(recibos->fecha.secsTo(modificado)), 2);
}

TEST_F(ArchivoZipEscrito, OlderZipCryptoArchivesStillReadWithTheirPassword) {
    // Run inside db so that names are relative to it. With -r, zip also stores an entry for the
    // folder db2014/, so the three rows expected below are files alone.
    const SalidaHerramienta hecho = ejecutar("zip", {"-q", "-r", "-P", "vieja", zip("antiguo.zip"), "."}, origen.filePath("db"));
    ASSERT_EQ(hecho.codigo, 0) << hecho.salida.toStdString();
    const ContenidoZip contenido = leerContenidoZip(zip("antiguo.zip"));
    ASSERT_TRUE(contenido.ok) << contenido.error.toStdString();
    ASSERT_EQ(contenido.entradas.size(), 3);
    EXPECT_TRUE(contenido.entradas.first().cifrada);
    const ComprobacionZip bien = comprobarZip(zip("antiguo.zip"), "vieja");
    EXPECT_TRUE(bien.ok) << bien.error.toStdString();
    EXPECT_EQ(bien.archivos, 3);
    // ZipCrypto's own password check is very short and a wrong password can pass it by chance; the
    // CRC then has to catch it.
    EXPECT_FALSE(comprobarZip(zip("antiguo.zip"), "otra").ok);
}

TEST_F(ArchivoZipEscrito, ADamagedEntryFailsItsCrc) {
    OpcionesZip opciones;
    // Without compression the text stands in the archive as it is, so it can be found and changed.
    opciones.nivel = 0;
    ASSERT_TRUE(escribirZip(zip(), archivos, opciones).ok);
    QFile f(zip());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype dato = bytes.indexOf("recibo 1\n");
    ASSERT_GE(dato, 0);
    // Same length, so sizes and offsets stay right and the CRC is what no longer matches.
    bytes[dato] = 'R';
    // Reading left the position at the end; without this the bytes would be appended.
    f.seek(0);
    f.write(bytes);
    f.close();
    const ComprobacionZip r = comprobarZip(zip());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("db2014/recibos.txt")) << r.error.toStdString();
}

TEST_F(ArchivoZipEscrito, ProgressNamesEveryFileInTurnAndEndsAtAHundred) {
    QStringList anunciados;
    int ultimoTotal = -1;
    bool retrocede = false;
    int inicioArchivos = 0;
    qint64 inicioBytes = 0;
    AvisosZip avisos;
    avisos.inicio = [&](int n, qint64 b) { inicioArchivos = n; inicioBytes = b; };
    avisos.archivo = [&](const ArchivoZip& a) { anunciados << a.nombre; };
    avisos.progreso = [&](int archivo, int total) {
        // Gathers any breach in one flag: a total that falls, or a file percentage outside 0 to
        // 100. Starting ultimoTotal at -1 lets a first total of 0 through.
        retrocede = retrocede || total < ultimoTotal || archivo < 0 || archivo > 100;
        ultimoTotal = total;
    };
    ASSERT_TRUE(escribirZip(zip(), archivos, {}, avisos).ok);
    EXPECT_EQ(inicioArchivos, 3);
    EXPECT_EQ(inicioBytes, QFileInfo(origen.filePath("db/alumnos.txt")).size() + 9);
    QStringList esperados;
    for (const ArchivoZip& a : archivos)
        esperados << a.nombre;
    EXPECT_EQ(anunciados, esperados);
    EXPECT_EQ(ultimoTotal, 100);
    EXPECT_FALSE(retrocede);
}

TEST_F(ArchivoZipEscrito, ACancelLeavesTheEarlierArchiveAsItWas) {
    destino.writeFile("copia.zip", "anterior");
    std::atomic_bool cancelar = false;
    AvisosZip avisos;
    avisos.cancelar = &cancelar;
    // Cancels as the first file is announced, with the write already under way.
    avisos.archivo = [&](const ArchivoZip&) { cancelar = true; };
    const ResultadoZip r = escribirZip(zip(), archivos, {}, avisos);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(destino.readFile("copia.zip"), "anterior");
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.zip"});
}

// A backup killed while it writes the archive leaves nothing beside the archive's name but a
// temporary folder of its run, which the next archive written there removes.
TEST_F(ArchivoZipEscrito, AWriterKilledHalfWayLeavesOnlyAFolderTheNextWriteRemoves) {
    // The fast style forks without running the test again from the start, so the child writes in
    // the very folders the parent inspects afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");
    destino.writeFile("copia.zip", "anterior");
    const auto escribeYMuere = [&] {
        AvisosZip avisos;
        int empezados = 0;
        avisos.archivo = [&](const ArchivoZip&) {
            // SIGKILL cannot be caught, so no destructor or cleanup runs in the child.
            if (++empezados == 2)
                std::raise(SIGKILL);
        };
        escribirZip(zip(), archivos, {}, avisos);
        // Reached if the kill did not happen; a normal exit then fails the expectation below.
        std::exit(0);
    };
    EXPECT_EXIT(escribeYMuere(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.zip"});
    EXPECT_EQ(destino.readFile("copia.zip"), "anterior");
    ASSERT_EQ(QDir(destino.path()).entryList({"divivi-zip-*"}, QDir::Dirs).size(), 1);

    ASSERT_TRUE(escribirZip(zip(), archivos, {}).ok);
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"copia.zip"});
    EXPECT_EQ(ejecutar("unzip", {"-t", zip()}).codigo, 0);
}

TEST_F(ArchivoZipEscrito, NoFileWritesNothingAndKeepsTheEarlierArchive) {
    ASSERT_TRUE(escribirZip(zip(), archivos, {}).ok);
    const ResultadoZip r = escribirZip(zip(), {}, {});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.archivos, 0);
    // unzip reports an archive without entries as a problem, so exit code 0 shows that the earlier
    // one is still there.
    EXPECT_EQ(ejecutar("unzip", {"-t", zip()}).codigo, 0);
}
