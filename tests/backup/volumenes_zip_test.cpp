/*
 * Cuts a ZIP archive into volumes, joins them again and reads the directory from the last volume,
 * checking the results against the Info-ZIP tools. The fixture writes one archive of known size in
 * `trabajo`, and its tests cut that into `medios` through a callback that names the folder and
 * capacity of each volume. Joined archives go to a folder other than the one holding the volumes.
 * The last test builds its own archive of many small files and varies the capacity.
 */
#include "backup/escritor_zip.h"
#include "backup/lector_zip.h"
#include "backup/volumenes_zip.h"

#include "herramientas.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMedio = 100 * 1024;

// An archive of about 250 KB that does not compress: five files of 50 KB of noise.
class ConjuntoDeVolumenes : public testing::Test {
protected:
    // A failed ASSERT here ends the set-up and gtest then skips the test body, so no test runs on
    // an archive of the wrong size.
    void SetUp() override
    {
        // The fixed seed gives the same noise on each run, which keeps the archive size and the
        // volume boundaries stable.
        QRandomGenerator azar(33);
        for (int i = 1; i <= 5; ++i) {
            QByteArray ruido(50 * 1024, '\0');
            for (char& c : ruido)
                c = static_cast<char>(azar.bounded(256));
            origen.writeFile(QStringLiteral("db/tabla%1.db").arg(i), ruido);
        }
        archivo = trabajo.filePath("20240131_1.zip");
        OpcionesZip opciones;
        opciones.comentario = "DIVIVI DE SEGURIDAD";
        ASSERT_TRUE(escribirZip(archivo, archivosDeSeleccion({origen.filePath("db/*.*")}, {}), opciones).ok);
        // These bounds are what makes three volumes certain: 77400 bytes on the first and 102400
        // on the second leave between 76200 and 86440 for the third, which holds 102400.
        ASSERT_GT(QFileInfo(archivo).size(), 250 * 1024);
        ASSERT_LT(QFileInfo(archivo).size(), 260 * 1024);
    }

    // Cuts the archive onto media of 100 KB in the folder `medios`, counting the prompts.
    ResultadoVolumenes cortar(int cancelarEn = 0)
    {
        // Volume numbers start at 1, so the default `cancelarEn` of 0 cancels nothing. The lambda
        // holds references to this call's locals, so the options must not outlive it.
        OpcionesVolumenes opciones;
        opciones.pedirVolumen = [&](int numero) -> std::optional<DestinoVolumen> {
            // The first volume is requested through the same callback but does not count as a
            // change of medium, so three volumes give two prompts.
            if (numero > 1)
                ++avisos;
            if (numero == cancelarEn)
                return std::nullopt;
            return DestinoVolumen{medios.path(), kMedio};
        };
        return cortarEnVolumenes(archivo, "20240131_1.zip", opciones);
    }

    TempFolder origen;
    TempFolder trabajo;
    TempFolder medios;
    QString archivo;
    int avisos = 0;
};

// Sorting by name gives a fixed order to compare with: .z01, .z02, and then .zip, which is the
// last volume.
QStringList ficheros(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST_F(ConjuntoDeVolumenes, A250KbArchiveOn100KbMediaTakesThreeVolumesAndTwoPrompts) {
    const ResultadoVolumenes r = cortar();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(ficheros(medios.path()), (QStringList{"20240131_1.z01", "20240131_1.z02", "20240131_1.zip"}));
    // 102400 - 25000 = 77400 bytes, an exact size because the archive goes on after this volume.
    EXPECT_EQ(QFileInfo(r.volumenes[0]).size(), kMedio - 25000);  // the first keeps its free space
    for (const QString& v : r.volumenes)
        EXPECT_LE(QFileInfo(v).size(), kMedio) << v.toStdString();
    // These four bytes are the marker that opens a split ZIP set, ahead of the first entry.
    EXPECT_EQ(medios.readFile("20240131_1.z01").left(4), QByteArray("PK\x07\x08", 4));

    // Info-ZIP joins the set into an archive that tests whole and matches the original files.
    const SalidaHerramienta union_ = ejecutar("zip", {"-s", "0", "20240131_1.zip", "--out", trabajo.filePath("unido.zip")}, medios.path());
    ASSERT_EQ(union_.codigo, 0) << union_.salida.toStdString();
    const SalidaHerramienta prueba = ejecutar("unzip", {"-t", trabajo.filePath("unido.zip")});
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
    // The fourth entry starts near byte 153600 and runs past the cut at 179800, so its bytes come
    // from volumes 2 and 3 and show that the join lost nothing at the boundary.
    EXPECT_EQ(ejecutar("unzip", {"-p", trabajo.filePath("unido.zip"), "tabla4.db"}).bytes,
              origen.readFile("db/tabla4.db"));
}

TEST_F(ConjuntoDeVolumenes, OurJoinGivesBackAPlainArchiveAndTheListKnowsEachEntrysVolume) {
    ASSERT_TRUE(cortar().ok);
    const QString ultimo = medios.filePath("20240131_1.zip");
    const ContenidoZip contenido = leerContenidoZip(ultimo);
    ASSERT_TRUE(contenido.ok) << contenido.error.toStdString();
    EXPECT_EQ(contenido.comentario, "DIVIVI DE SEGURIDAD");
    QList<int> discos;
    for (const EntradaZip& e : contenido.entradas)
        discos << e.disco;
    // An entry belongs to the volume where it starts. The entries start near 0, 51200, 102400,
    // 153600 and 204800, and the volumes end at 77400 and 179800, hence 1, 1, 2, 2, 3.
    EXPECT_EQ(discos, (QList<int>{1, 1, 2, 2, 3}));

    QString error;
    ASSERT_TRUE(unirVolumenes(ultimo, trabajo.filePath("unido.zip"), &error)) << error.toStdString();
    const SalidaHerramienta prueba = ejecutar("unzip", {"-t", trabajo.filePath("unido.zip")});
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
    EXPECT_TRUE(comprobarZip(trabajo.filePath("unido.zip")).ok);
}

TEST_F(ConjuntoDeVolumenes, ASetCutByInfoZipJoinsWithOurs) {
    // The command runs inside `db` and writes its set to `trabajo`, so the archive does not take
    // itself in as an entry.
    const SalidaHerramienta corte = ejecutar("zip", {"-q", "-s", "64k", "-r", trabajo.filePath("izip.zip"), "."}, origen.filePath("db"));
    ASSERT_EQ(corte.codigo, 0) << corte.salida.toStdString();
    EXPECT_GT(volumenesDelConjunto(trabajo.filePath("izip.zip")).size(), 1);
    QString error;
    ASSERT_TRUE(unirVolumenes(trabajo.filePath("izip.zip"), medios.filePath("unido.zip"), &error)) << error.toStdString();
    const SalidaHerramienta prueba = ejecutar("unzip", {"-t", medios.filePath("unido.zip")});
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
}

TEST_F(ConjuntoDeVolumenes, ACancelledPromptLeavesNoVolumeBehind) {
    // Cancelling at number 3 comes after two volumes have been granted, so the empty folder shows
    // that what was already written is removed too.
    const ResultadoVolumenes r = cortar(3);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelado);
    EXPECT_TRUE(ficheros(medios.path()).isEmpty());
}

TEST_F(ConjuntoDeVolumenes, AMissingVolumeIsNamed) {
    ASSERT_TRUE(cortar().ok);
    QFile::remove(medios.filePath("20240131_1.z02"));
    QString error;
    EXPECT_FALSE(unirVolumenes(medios.filePath("20240131_1.zip"), trabajo.filePath("unido.zip"), &error));
    EXPECT_EQ(error, "Falta el volumen 2 (20240131_1.z02)");
    // A failed join must not leave a partial archive under the destination name.
    EXPECT_FALSE(QFileInfo::exists(trabajo.filePath("unido.zip")));
}

TEST_F(ConjuntoDeVolumenes, AnArchiveThatFitsStaysOnePlainFile) {
    OpcionesVolumenes opciones;
    int pedidos = 0;
    opciones.pedirVolumen = [&](int) {
        ++pedidos;
        // 1440 * 1024 = 1474560 bytes hold the whole archive even with 25000 kept free, so volume
        // 1 is the only one requested and it takes the .zip name directly.
        return std::optional<DestinoVolumen>(DestinoVolumen{medios.path(), 1440 * 1024});
    };
    const ResultadoVolumenes r = cortarEnVolumenes(archivo, "20240131_1.zip", opciones);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(ficheros(medios.path()), QStringList{"20240131_1.zip"});
    EXPECT_EQ(ejecutar("unzip", {"-t", medios.filePath("20240131_1.zip")}).codigo, 0);
}

// The directory goes on the last volume with the end record, wherever the data ends: the last
// volume alone lists the whole set.
TEST(VolumenesZip, TheLastVolumeAloneListsTheSetWhateverTheMediumSize)
{
    TempFolder origen, trabajo;
    QList<ArchivoZip> archivos;
    for (int i = 0; i < 40; ++i) {
        const QString nombre = QStringLiteral("tabla_con_un_nombre_largo_%1.db").arg(i);
        origen.writeFile(nombre, bytesAlAzar(300, static_cast<quint32>(i)));
        archivos.append({origen.filePath(nombre), nombre, {}});
    }
    const QString archivo = trabajo.filePath("todo.zip");
    ASSERT_TRUE(escribirZip(archivo, archivos, {}).ok);
    // Twelve capacities, from 6000 to 8750, move the point where the data ends within a volume.
    // The directory needs at least 3070 bytes (40 records of 46 bytes plus names of 30 or 31), so
    // the smallest medium still has room for it.
    for (qint64 capacidad = 6000; capacidad < 9000; capacidad += 250) {
        TempFolder medios, solo;
        OpcionesVolumenes opciones;
        opciones.pedirVolumen = volumenesFijos(medios.path(), capacidad);
        // The default reserve of 25000 bytes is larger than any of these media.
        opciones.libreEnPrimero = 0;
        const ResultadoVolumenes v = cortarEnVolumenes(archivo, "20240131_1.zip", opciones);
        ASSERT_TRUE(v.ok) << v.error.toStdString();
        // Moving the last volume to a folder of its own keeps the others out of reach of the
        // reader. `solo` is new on each pass, because QFile::rename fails if the target exists.
        ASSERT_TRUE(QFile::rename(v.volumenes.last(), solo.filePath("20240131_1.zip")));
        const ContenidoZip contenido = leerContenidoZip(solo.filePath("20240131_1.zip"));
        ASSERT_TRUE(contenido.ok) << capacidad << ": " << contenido.error.toStdString();
        EXPECT_EQ(contenido.entradas.size(), 40) << capacidad;
        EXPECT_EQ(contenido.entradas.last().disco, v.discos.last().second) << capacidad;
    }
}
